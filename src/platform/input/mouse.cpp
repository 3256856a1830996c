#include "platform/input/mouse.h"

namespace vk {

CursorSet g_cursor_set;
KeyScroll g_key_scroll;

int32_t point_in_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const CursorSet& c = g_cursor_set;
    return (c.mouse_x >= x && c.mouse_x < x + width && c.mouse_y >= y && c.mouse_y < y + height) ? 1
                                                                                               : 0;
}

// The mouse and cursor handling arrives with the input work.
void load_cursors() {}
void update_mouse_state() {}
void reset_mouse_clicks() {}
void reset_mouse_tracker() {}
void key_scroll_update() {}
void draw_drag_box() {}
void clear_drag_box() {}
void draw_gesture_marks() {}

}  // namespace vk
