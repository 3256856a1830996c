// The shape painter.
#pragma once

#include <cstdint>

namespace vk {

void shade_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t level);
void draw_rect_outline(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour);
void fill_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour);
void darken_rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void draw_scroll_bar(int32_t x, int32_t top, int32_t length, int32_t thumb_offset, int32_t plain,
                     int32_t thumb_length, int32_t level);

}  // namespace vk
