/*
 * Turns raw mouse events into one steady state per frame and derives the drag box, the gestures
 * and the scrolling from it. set_mouse_event and set_wheel_delta only store raw values;
 * update_mouse_state samples them, and the code that runs later in the frame reads the sampled
 * fields. The same update raises the screen-edge requests in g_key_scroll, which key_scroll_update
 * uses up. The free functions at the end forward to the two global objects that hold this state.
 */
#include "platform/input/mouse.h"

#include "platform/core/math_scratch.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"

#include <algorithm>

namespace vk {

CursorSet g_cursor_set;
KeyScroll g_key_scroll;

namespace {

// The constructor of the global g_cursor_set already asks for the time during static
// initialisation, so a missing host has to give 0 instead of a null access.
uint32_t now_ms() { return host() != nullptr ? host()->millis() : 0; }

}  // namespace

CursorSet::CursorSet() {
    last_change_time = now_ms();
    reset_mouse_tracker();
    hover_kind = -1;
}

// --- raw state ---

void CursorSet::set_mouse_event(int32_t x, int32_t y, int32_t event) {
    raw_x = static_cast<int16_t>(x);
    raw_y = static_cast<int16_t>(y);
    // The old bits show below which button really changed: a move, or a second down event for a
    // button already held, counts as no change.
    const uint8_t held = raw_buttons;
    switch (event) {
        case MOUSE_LEFT_DOWN: raw_buttons |= RAW_LEFT; break;
        case MOUSE_LEFT_UP: raw_buttons &= static_cast<uint8_t>(~RAW_LEFT); break;
        case MOUSE_RIGHT_DOWN: raw_buttons |= RAW_RIGHT; break;
        case MOUSE_RIGHT_UP: raw_buttons &= static_cast<uint8_t>(~RAW_RIGHT); break;
        case MOUSE_MIDDLE_DOWN: raw_buttons |= RAW_MIDDLE; break;
        case MOUSE_MIDDLE_UP: raw_buttons &= static_cast<uint8_t>(~RAW_MIDDLE); break;
        default: break;
    }
    // Each change waits to be shown; beyond four, a press and release
    // between them are dropped.
    const uint8_t bits[3] = {RAW_LEFT, RAW_RIGHT, RAW_MIDDLE};
    // A fifth change would make the count 5; taking a press and release away leaves 3. Both are
    // odd, so once the changes are played out the shown state still agrees with the raw bit.
    for (int32_t i = 0; i < 3; ++i)
        if (((held ^ raw_buttons) & bits[i]) != 0)
            raw_changes[i] = static_cast<uint8_t>(raw_changes[i] < 4 ? raw_changes[i] + 1 : 3);
}

// The clamp keeps the sign: 40000 is stored as 32767, where a bare cast to 16 bits would turn it
// negative and reverse the wheel. A second delta before the next frame replaces the first.
void CursorSet::set_wheel_delta(int32_t delta) { raw_wheel = static_cast<int16_t>(std::clamp(delta, -32768, 32767)); }

// --- per frame ---

void CursorSet::edge(int32_t now_held, int32_t& held, int32_t& prev, int32_t& pressed, int32_t& released) {
    // The old state is saved before `held` is overwritten, and at most one of pressed and released
    // becomes 1. Both states have to be 0 or 1 for the comparison to work.
    prev = held;
    pressed = released = 0;
    if (now_held != held) {
        changed = 1;
        if (now_held) pressed = 1;
        else released = 1;
    }
    held = now_held;
}

// With changes waiting, the shown state flips once per call and the raw bit is not read. A fast
// click leaves the bit at 0 with 2 changes: from shown 0 the calls give 1, then 0, and after that
// the raw bit is read again.
int32_t CursorSet::sampled(uint8_t bit, int32_t shown, uint8_t& changes) {
    if (changes == 0) return (raw_buttons & bit) ? 1 : 0;
    --changes;
    return 1 - shown;
}

void CursorSet::update_mouse_state() {
    const uint32_t now = now_ms();
    prev_x = mouse_x;
    prev_y = mouse_y;
    changed = 0;
    mouse_x = raw_x;
    mouse_y = raw_y;
    if (mouse_x != prev_x || mouse_y != prev_y) changed = 1;

    // Edge scrolling works on the desktop's edges, also in a window.
    const Display& d = g_display;
    // An unknown desktop size skips the test, since a width of 0 would put every pointer position
    // at the right edge. The requests are only raised here; key_scroll_update clears them.
    if (host() != nullptr && d.desktop_width > 0 && d.desktop_height > 0) {
        host()->global_mouse(screen_x, screen_y);
        KeyScroll& k = g_key_scroll;
        if (screen_x <= 0) k.left = 1;
        if (screen_x >= d.desktop_width - 1) k.right = 1;
        if (screen_y <= 0) k.up = 1;
        if (screen_y >= d.desktop_height - 1) k.down = 1;
    }

    edge(sampled(RAW_RIGHT, right_held, raw_changes[1]), right_held, prev_right_held, right_pressed, right_released);
    edge(sampled(RAW_MIDDLE, middle_held, raw_changes[2]), middle_held, prev_middle_held, middle_pressed,
         middle_released);

    // The left button is compared with left_down and not left_held, because left_held is zeroed
    // while a press is hidden and would then give a new press each frame. The click tracker needs
    // the old left_down, so it runs before edge.
    const int32_t left_now = sampled(RAW_LEFT, left_down, raw_changes[0]);
    if (left_now && !left_down) {
        // While the button is held still, click_state is the time of the press; the negative
        // CLICK_ values replace it on a move or a release.
        click_state = static_cast<int32_t>(now);
        press_x = raw_x;
        press_y = raw_y;
    } else if (left_now) {
        // Coming back to the press point while still holding does not undo this.
        if (raw_x != press_x || raw_y != press_y) click_state = CLICK_MOVED_WHILE_HELD;
    } else {
        click_state = (raw_x == press_x && raw_y == press_y && click_state != CLICK_MOVED_WHILE_HELD) ? CLICK_IN_PLACE
                                                                                                      : CLICK_ELSEWHERE;
    }
    edge(left_now, left_down, prev_left_held, left_pressed, left_released);
    left_held = left_down;
    // A press handed over with its screen: nothing of it shows, its release
    // included.
    if (left_handed_over) {
        left_pressed = left_held = left_released = 0;
        // The flag falls only after the release has been zeroed above, so the release frame stays
        // hidden and the next press shows normally.
        if (!left_down) left_handed_over = 0;
    }

    if (changed) {
        last_change_time = now;
        idle_ms = 0;
    } else {
        // Unsigned subtraction gives the right span even when the millisecond clock wraps. The
        // wheel does not set `changed`, so turning it alone does not end the idle time.
        idle_ms = static_cast<int32_t>(now - last_change_time);
    }
    wheel = raw_wheel < 0 ? WHEEL_TOWARD_USER : raw_wheel > 0 ? WHEEL_AWAY_FROM_USER : WHEEL_STILL;
    // Cleared once read, so a turn of the wheel shows in one frame only.
    raw_wheel = 0;
    animate_cursor();
}

int32_t CursorSet::point_in_rect(int32_t x, int32_t y, int32_t width, int32_t height) const {
    // The right and bottom edges are outside: x = 10 with width 5 covers 10 to 14. A width or
    // height of 0 or less contains no point.
    return (mouse_x >= x && mouse_x < x + width && mouse_y >= y && mouse_y < y + height) ? 1 : 0;
}

// The raw bits go too, so a button still physically down counts as up until its next down event;
// its later up event changes no bit and shows no release.
void CursorSet::reset_mouse_clicks() {
    left_released = middle_released = right_released = 0;
    left_pressed = middle_pressed = right_pressed = 0;
    left_held = middle_held = right_held = 0;
    prev_left_held = prev_middle_held = prev_right_held = 0;
    left_down = 0;
    left_taken = 0;
    left_handed_over = 0;
    raw_buttons = 0;
    for (uint8_t& n : raw_changes) n = 0;
}

// Unlike reset_mouse_clicks this keeps raw_buttons and brings the held states in line with them.
// With the waiting changes dropped, a held state that differed from its raw bit would show as an
// edge in the next frame.
void CursorSet::hand_over() {
    for (uint8_t& n : raw_changes) n = 0;
    right_held = (raw_buttons & RAW_RIGHT) != 0 ? 1 : 0;
    middle_held = (raw_buttons & RAW_MIDDLE) != 0 ? 1 : 0;
    left_down = (raw_buttons & RAW_LEFT) != 0 ? 1 : 0;
    left_handed_over = left_down;
    // The rest of the frame that changed the screen sees no edge either.
    left_pressed = left_released = right_pressed = right_released = middle_pressed = middle_released = 0;
    left_held = 0;
}

void CursorSet::take_left_press() {
    // Works on the frame's sampled press, so it belongs after update_mouse_state and before
    // hide_taken_left.
    if (left_pressed) left_taken = 1;
}

void CursorSet::hide_taken_left() {
    if (!left_taken) return;
    // update_mouse_state writes these fields anew, so the hiding has to be repeated in each frame
    // of the press. left_down stays untouched because it tells when the press has ended.
    left_pressed = left_held = left_released = 0;
    if (!left_down) left_taken = 0;
}

// --- the drag box ---
// In view-surface pixels: (vx, vy) = the view origin plus the pointer. The
// world copy is the same unzoomed and doubled while zoomed out.

void CursorSet::begin_drag_box(int32_t zoomed) {
    // The box starts as a small square around the pointer: vx = 100 gives 99 to 101 in the view,
    // and 198 to 202 in the world copy when zoomed.
    const int32_t vx = g_display.view_origin_x + mouse_x, vy = g_display.view_origin_y + mouse_y;
    view_box[0] = vx - 1;
    view_box[1] = vy - 1;
    view_box[2] = vx + 1;
    view_box[3] = vy + 1;
    if (zoomed) {
        world_box[0] = 2 * vx - 2;
        world_box[1] = 2 * vy - 2;
        world_box[2] = 2 * vx + 2;
        world_box[3] = 2 * vy + 2;
    } else {
        for (int32_t i = 0; i < 4; ++i) world_box[i] = view_box[i];
    }
    drag_large = 0;
    drag_state = 1;
}

void CursorSet::end_drag_box(int32_t zoomed) {
    const int32_t vx = g_display.view_origin_x + mouse_x, vy = g_display.view_origin_y + mouse_y;
    view_box[2] = vx;
    view_box[3] = vy;
    if (zoomed) {
        // Only the second corner moves; the first stays where begin_drag_box put it. With zoom, vx
        // = 100 gives 202.
        world_box[2] = 2 * vx + 2;
        world_box[3] = 2 * vy + 2;
    } else {
        world_box[2] = vx;
        world_box[3] = vy;
    }
    drag_state = 2;
    // The size is taken from the world copy, so a zoomed-out drag passes the 16 pixel mark after
    // about half as many view pixels. draw_drag_box draws nothing until drag_large is set here.
    g_math.delta_sum(world_box[0], world_box[1], world_box[2], world_box[3]);
    drag_large = g_math.max_delta > 16 ? 1 : 0;
}

void CursorSet::set_drag_box_around(int32_t w, int32_t h, int32_t zoomed) {
    // The halves are whole numbers: w = 5 around x = 100 with origin 0 gives 98 to 102, doubled to
    // 196 to 204 when zoomed. The dragged box and drag_state are not touched.
    const int32_t box[4] = {mouse_x - w / 2 + g_display.view_origin_x, mouse_y - h / 2 + g_display.view_origin_y,
                            mouse_x + w / 2 + g_display.view_origin_x, mouse_y + h / 2 + g_display.view_origin_y};
    for (int32_t i = 0; i < 4; ++i) fixed_box[i] = zoomed ? 2 * box[i] : box[i];
}

void CursorSet::clear_drag_box() {
    for (int32_t i = 0; i < 4; ++i) view_box[i] = world_box[i] = 0;
    drag_state = 0;
    drag_large = 0;
}

void CursorSet::draw_drag_box() {
    if (!drag_large) return;
    // The box is still drawn in the release frame. After that, or when the left button's states
    // have been hidden, it is cleared.
    if (!left_held && !left_released) {
        clear_drag_box();
        return;
    }
    ShapePainter& p = g_shape_painter;
    // The painter is shared, so its target is put back after the two outlines.
    const int32_t held_target = p.draw_to_view;
    p.draw_to_view = 1;
    // A drag to the left or upwards puts the second corner before the first. Only these copies are
    // sorted; view_box keeps the order of the drag.
    const int32_t x0 = std::min(view_box[0], view_box[2]), x1 = std::max(view_box[0], view_box[2]);
    const int32_t y0 = std::min(view_box[1], view_box[3]), y1 = std::max(view_box[1], view_box[3]);
    p.draw_rect_outline(x0, y0, x1, y1, g_display.ui_colours[COLOUR_BLACK]);
    p.draw_rect_outline(x0 + 1, y0 + 1, x1 - 1, y1 - 1, g_display.ui_colours[COLOUR_WHITE]);
    p.draw_to_view = held_target;
}

// --- gestures ---

void CursorSet::reset_mouse_tracker() {
    gesture_x = mouse_x;
    gesture_y = mouse_y;
    // Both rotations start equal, so no rotation event comes before a push up has turned one of
    // them.
    gesture_rotation = last_rotation = map_rotation != nullptr ? *map_rotation : 0;
    rotation_fired = right_fired = left_fired = 0;
    gesture_event = gesture_state = gesture_strength = 0;
    gesture_frames = 0;
    block_up = block_down = block_right = block_left = 0;
    window_start = now_ms();
}

void CursorSet::track_mouse_gesture() {
    const uint32_t now = now_ms();
    MathScratch& m = g_math;
    // Travel is measured from the point of the last reset_mouse_tracker, not from the last frame.
    // The last argument names the direction as scroll_direction does: 0 up, 2 right, 4 down, 6
    // left.
    const int32_t down = m.axis_travel(gesture_x, gesture_y, mouse_x, mouse_y, 4);
    const int32_t up = m.axis_travel(gesture_x, gesture_y, mouse_x, mouse_y, 0);
    const int32_t right = m.axis_travel(gesture_x, gesture_y, mouse_x, mouse_y, 2);
    const int32_t left = m.axis_travel(gesture_x, gesture_y, mouse_x, mouse_y, 6);

    gesture_event = gesture_strength = gesture_state = 0;
    ++gesture_frames;
    if (now - window_start > static_cast<uint32_t>(window_ms)) {
        window_start = now;
        rotation_fired = right_fired = left_fired = 0;
    }
    if (down >= 12 && !block_down) {
        // A travel of 12 to 27 is a partial pull with half the travel as strength (27 gives 13)
        // and leaves the other directions open. From 28 on the pull is full and blocks them until
        // the tracker is reset.
        if (down < 28) {
            gesture_event = GESTURE_PULL_DOWN_PARTIAL;
            gesture_strength = down / 2;
        } else {
            gesture_state = 1;
            block_up = block_right = block_left = 1;
            gesture_strength = 40;
            gesture_event = GESTURE_PULL_DOWN_FULL;
        }
    }
    if (up >= 22 && !block_up) {
        block_down = block_right = block_left = 1;
        gesture_state = 2;
        window_ms = 1500;
        // One push turns the map once per window. If it is held on, the window check above clears
        // rotation_fired after more than 1500 ms and it turns again. Adding 6 modulo 8 goes two
        // steps back: 0 becomes 6, then 4.
        if (rotation_fired == 0) {
            rotation_fired = 1;
            gesture_rotation = (gesture_rotation + 6) % 8;
        }
    } else {
        gesture_frames = 0;
        rotation_fired = 0;
        if (gesture_state == 2 || up < 22) window_start = now;
    }
    if (gesture_rotation != last_rotation) {
        last_rotation = gesture_rotation;
        gesture_event = GESTURE_ROTATION_CHANGED;
    }
    if (right >= 55 && !block_right) {
        block_down = block_left = block_up = 1;
        window_ms = 2000;
        gesture_state = 3;
        if (right_fired != 2) {
            gesture_event = GESTURE_PUSHED_RIGHT;
            right_fired = 1;
        }
    } else {
        gesture_frames = 0;
        if (gesture_state == 3) window_start = now;
    }
    if (left >= 55 && !block_left) {
        block_down = block_right = block_up = 1;
        window_ms = 2000;
        gesture_state = 4;
        if (left_fired != 2) {
            gesture_event = GESTURE_PUSHED_LEFT;
            left_fired = 1;
        }
    } else {
        gesture_frames = 0;
        if (gesture_state == 4) window_start = now;
    }
}

// --- key scrolling ---

void KeyScroll::key_scroll_update(bool arrow_keys) {
    const uint32_t now = now_ms();
    if (arrow_keys) {
        if (right_key) right = 1;
        if (left_key) left = 1;
        if (down_key) down = 1;
        if (up_key) up = 1;
    }
    // Up wins over down, and left over right.
    if (up) scroll_direction = left ? 7 : right ? 1 : 0;
    else if (down) scroll_direction = left ? 5 : right ? 3 : 4;
    else scroll_direction = left ? 6 : right ? 2 : 15;
    scrolling = scroll_direction != 15 ? 1 : 0;
    if (!scrolling) {
        // Without a direction the start time moves along with the clock, so the acceleration of
        // the next scroll counts from the last still frame.
        step = base_step;
        scroll_start = now;
        scroll_elapsed = static_cast<int32_t>(now);
    } else {
        int32_t ms = step_ms;
        // With step_cap 40 the cap is 26 and a step grows by 1 every 20 ms: 5 after 100 ms. Speed
        // 1 gives 14 ms and cap 34, speed 2 gives 30 ms and cap 13.
        int32_t cap = 2 * step_cap / 3;
        if (speed == 1) {
            ms = ms - ms / 3;
            cap = cap * 133 / 100;
        } else if (speed == 2) {
            ms = ms + ms / 2;
            cap = cap / 2;
        }
        scroll_elapsed = static_cast<int32_t>(now - scroll_start);
        // A time per step of 0 or less goes straight to the cap, which also avoids dividing by
        // zero.
        step = std::min(ms > 0 ? scroll_elapsed / ms : cap, cap);
    }
    // Requests last one update; the held arrow keys live in the *_key fields and raise theirs
    // again.
    right = left = down = up = 0;
}

// --- the operations on the one cursor set and key scroll ---

int32_t point_in_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    return g_cursor_set.point_in_rect(x, y, width, height);
}
void clear_drag_box() { g_cursor_set.clear_drag_box(); }
void load_cursors(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) { g_cursor_set.load_cursors(a, b, c, d, e); }
void apply_cursor_group() { g_cursor_set.apply_cursor_group(); }
void set_cursor_kind(int32_t kind) { g_cursor_set.set_cursor_kind(kind); }
void set_mouse_event(int32_t x, int32_t y, int32_t event) { g_cursor_set.set_mouse_event(x, y, event); }
void set_wheel_delta(int32_t delta) { g_cursor_set.set_wheel_delta(delta); }
void update_mouse_state() { g_cursor_set.update_mouse_state(); }
void reset_mouse_clicks() { g_cursor_set.reset_mouse_clicks(); }
void reset_mouse_tracker() { g_cursor_set.reset_mouse_tracker(); }
void track_mouse_gesture() { g_cursor_set.track_mouse_gesture(); }
void begin_drag_box(int32_t zoomed) { g_cursor_set.begin_drag_box(zoomed); }
void end_drag_box(int32_t zoomed) { g_cursor_set.end_drag_box(zoomed); }
void set_drag_box_around(int32_t w, int32_t h, int32_t zoomed) { g_cursor_set.set_drag_box_around(w, h, zoomed); }
// Meant for one call a frame, after update_mouse_state: a second call finds the edge requests gone
// and, with no arrow key held, resets the step.
void key_scroll_update(bool arrow_keys) { g_key_scroll.key_scroll_update(arrow_keys); }
int32_t key_scroll_step() { return g_key_scroll.key_scroll_step(); }
void draw_drag_box() { g_cursor_set.draw_drag_box(); }

}  // namespace vk
