// Fonts and text drawing.
#pragma once

namespace vk {

void set_up_fonts();

}  // namespace vk
