// The in-game control panel: the pages of screen 16 (a building, a person
// or a report). Built with the control panel pages; until then the screen
// draws its background only.
#pragma once

#include <cstdint>

namespace vk {

// Screen 16's enter and frame callbacks.
void panel_enter(int32_t screen);
void panel_draw_page();

}  // namespace vk
