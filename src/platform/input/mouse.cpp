#include "platform/input/mouse.h"

namespace vk {

CursorSet g_cursor_set;

// The mouse and cursor handling arrives with the input work.
void load_cursors() {}
void update_mouse_state() {}
void reset_mouse_clicks() {}
void reset_mouse_tracker() {}
void key_scroll_update() {}
void draw_drag_box() {}
void draw_gesture_marks() {}

}  // namespace vk
