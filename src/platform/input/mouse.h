// Mouse state, cursors, the drag box, right-button gestures and key scrolling.
#pragma once

#include <cstdint>

namespace vk {

struct CursorSet {
    int32_t busy = 0;
    int32_t mouse_x = 0;
    int32_t mouse_y = 0;
    // This frame's button edges and held states.
    int32_t left_released = 0, middle_released = 0, right_released = 0;
    int32_t left_pressed = 0, middle_pressed = 0, right_pressed = 0;
    int32_t left_held = 0, middle_held = 0, right_held = 0;
    int32_t wheel = 9;       // 7 turned towards the user, 8 away, 9 not turned
    int32_t drag_state = 0;  // 0 none, 1 dragging, 2 released
};

extern CursorSet g_cursor_set;

// Arrow-key and screen-edge scrolling.
struct KeyScroll {
    int32_t scrolling = 0;  // a direction is active
};

extern KeyScroll g_key_scroll;

// 1 when x <= mouse x < x + width and y <= mouse y < y + height.
int32_t point_in_rect(int32_t x, int32_t y, int32_t width, int32_t height);
void clear_drag_box();

void load_cursors();
void update_mouse_state();
void reset_mouse_clicks();
void reset_mouse_tracker();
void key_scroll_update();
void draw_drag_box();
void draw_gesture_marks();

}  // namespace vk
