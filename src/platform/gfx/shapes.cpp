#include "platform/gfx/shapes.h"

namespace vk {

void shade_rect(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void draw_rect_outline(int32_t, int32_t, int32_t, int32_t, uint16_t) {}
void fill_rect(int32_t, int32_t, int32_t, int32_t, uint16_t) {}
void darken_rect(int32_t, int32_t, int32_t, int32_t) {}
void draw_scroll_bar(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
