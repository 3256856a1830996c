// The shape painter.
#pragma once

#include <cstdint>

namespace vk {

void shade_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t level);
void draw_rect_outline(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour);

}  // namespace vk
