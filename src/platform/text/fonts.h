// Fonts and text drawing.
#pragma once

#include <cstdint>

namespace vk {

void set_up_fonts();

// The text of (group, index) of the text table; never null.
const char* get_text(int32_t group, int32_t index);
// Draws the text (width > 0 centres it in width from x, < 0 ends it at x,
// 0 starts it at x plus the running width); returns the x after it.
int32_t draw_text(const char* text, int32_t x, int32_t y, int32_t width, int32_t colour,
                  int32_t font, int32_t continue_run, int32_t fade);
// Pixel width of the text's widest line in the font, 0 for a null text.
int32_t text_width(const char* text, int32_t font);

}  // namespace vk
