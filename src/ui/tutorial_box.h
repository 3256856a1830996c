// The tutorial's box at the top of the game view (popups 113 and 114): the
// step's title and page, or a refused action's notice; the go-on button
// once the step's goal is met and, in the last step's box, the leave
// button; the animated hand that points at the control to use.
#pragma once

#include <cstdint>

namespace vk {

// Attaches the box's drawing and buttons to popups 113 and 114.
void register_tutorial_popups();
// Every frame before the ticks: in the tutorial's game, publishes what the
// steps look at of the screens and opens or closes the box as they ask.
void tutorial_frame();
// The tutorial starts: its steps from the first, the box open.
void start_tutorial_box();
// The draw callback of popups 113 and 114.
void tutorial_draw_box(int32_t x, int32_t y, int32_t width, int32_t height);
// The box's buttons (1 go on, 2 leave the tutorial for the main menu).
void tutorial_button(int32_t button);
// The hand at (x, y) of the 800 x 600 layout.
void tutorial_draw_pointer(int32_t x, int32_t y);

}  // namespace vk
