// The picture area (.tgx pictures) and the panel rectangle sets.
#pragma once

#include <cstdint>

namespace vk {

// Loads a picture into the picture area; its slot, or -1 when it failed.
int32_t load_image_to_pool(const char* name);
// Width and height of a loaded picture; false for a slot that holds none.
bool pooled_image_size(int32_t slot, int32_t& width, int32_t& height);
void draw_pooled_image_clipped(int32_t slot, int32_t x, int32_t y);
void copy_rect_set_to_view_buffer();
void clear_saved_rect_set();

}  // namespace vk
