#include "platform/gfx/pictures.h"

namespace vk {

// The picture loader arrives with the sprite work; until then no picture loads.
int32_t load_image_to_pool(const char*) { return -1; }
bool pooled_image_size(int32_t, int32_t& width, int32_t& height) {
    width = height = 0;
    return false;
}
void draw_pooled_image_clipped(int32_t, int32_t, int32_t) {}
void copy_rect_set_to_view_buffer() {}
void clear_saved_rect_set() {}

}  // namespace vk
