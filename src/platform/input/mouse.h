// Mouse state, cursors, the drag box, right-button gestures and key scrolling.
#pragma once

#include <cstdint>

namespace vk {

struct CursorSet {
    int32_t busy = 0;
    int32_t mouse_x = 0;
    int32_t mouse_y = 0;
};

extern CursorSet g_cursor_set;

void load_cursors();
void update_mouse_state();
void reset_mouse_clicks();
void reset_mouse_tracker();
void key_scroll_update();
void draw_drag_box();
void draw_gesture_marks();

}  // namespace vk
