// The mouse as the game sees it: the raw state the window procedure stores
// and the stable per-frame picture made from it (position, held buttons,
// press and release edges, the click tracker, the idle time, the wheel); the
// pointer's cursors; the drag box of the game views; the right-button
// gestures; and the scrolling by arrow keys and screen edges. The game's
// views tell what the mouse needs of them: their zoom to the drag box, the
// map's rotation to the gestures, an open menu to the key scrolling.
#pragma once

#include <cstdint>

namespace vk {

// Raw button bits.
constexpr uint8_t RAW_LEFT = 0x01;
constexpr uint8_t RAW_RIGHT = 0x10;
constexpr uint8_t RAW_MIDDLE = 0x40;

// Mouse events of set_mouse_event.
constexpr int32_t MOUSE_MOVE = 0;
constexpr int32_t MOUSE_LEFT_DOWN = 1, MOUSE_LEFT_UP = 2;
constexpr int32_t MOUSE_RIGHT_DOWN = 3, MOUSE_RIGHT_UP = 4;
constexpr int32_t MOUSE_MIDDLE_DOWN = 5, MOUSE_MIDDLE_UP = 6;

// Wheel values of the frame.
constexpr int32_t WHEEL_TOWARD_USER = 7, WHEEL_AWAY_FROM_USER = 8, WHEEL_STILL = 9;

// click_state after the left button's release.
constexpr int32_t CLICK_MOVED_WHILE_HELD = -1;
constexpr int32_t CLICK_IN_PLACE = -2;
constexpr int32_t CLICK_ELSEWHERE = -3;

// Gesture events.
constexpr int32_t GESTURE_PULL_DOWN_FULL = 1;
constexpr int32_t GESTURE_PULL_DOWN_PARTIAL = 2;
constexpr int32_t GESTURE_ROTATION_CHANGED = 3;
constexpr int32_t GESTURE_PUSHED_RIGHT = 4;
constexpr int32_t GESTURE_PUSHED_LEFT = 5;

// Cursor kinds (set_cursor_kind).
constexpr int32_t CURSOR_KIND_DEFAULT = 0;
constexpr int32_t CURSOR_KIND_OBJECT = 1;
constexpr int32_t CURSOR_KIND_DEMOLISH = 2;
constexpr int32_t CURSOR_KIND_BUSY = 3;
constexpr int32_t CURSOR_KIND_EDITOR = 4;
constexpr int32_t CURSOR_KIND_REFUSED = 5;

// The cursors' images: slot 0 is none. Each slot is a system cursor or a
// still or animated image made on the host.
constexpr int32_t CURSOR_SLOTS = 16;
constexpr int32_t CURSOR_MAX_FRAMES = 32;
constexpr int32_t CURSOR_MAX_STEPS = 128;

struct CursorImage {
    int32_t system = 0;       // with no frames: the host's own cursor (arrow or wait)
    int32_t frame_count = 0;  // host cursor handles
    int32_t frames[CURSOR_MAX_FRAMES] = {};
    int32_t step_count = 0;  // the animation: frame and duration (1/60 s) per step
    uint8_t step_frame[CURSOR_MAX_STEPS] = {};
    uint16_t step_jiffies[CURSOR_MAX_STEPS] = {};
    int32_t total_jiffies = 0;
};

struct CursorSet {
    int32_t idle_ms = 0;
    uint32_t last_change_time = 0;
    int32_t changed = 0;
    int32_t mouse_x = 0, mouse_y = 0;
    int32_t screen_x = 0, screen_y = 0;
    int32_t prev_x = 0, prev_y = 0;
    // This frame's button edges and held states.
    int32_t left_released = 0, middle_released = 0, right_released = 0;
    int32_t left_pressed = 0, middle_pressed = 0, right_pressed = 0;
    int32_t left_held = 0, middle_held = 0, right_held = 0;
    int32_t prev_left_held = 0, prev_middle_held = 0, prev_right_held = 0;
    int32_t wheel = WHEEL_STILL;
    // The left button as sampled (the edges are made from it): left_held
    // shows it unless the press is hidden (below).
    int32_t left_down = 0;
    // The left button's current press was taken by a window over the
    // screen (a popup or a menu panel): the screen's own widgets and the map
    // do not see it, nor its holding or its release (hide_taken_left).
    int32_t left_taken = 0;
    // The left button's current press was made on a screen that has since
    // given way to another (hand_over): the new screen sees neither its
    // holding nor its release.
    int32_t left_handed_over = 0;
    // The drag box: corners in view-surface pixels (for drawing), the same
    // in unzoomed pixels (for selecting), and a fixed box around the pointer.
    int32_t view_box[4] = {};
    int32_t world_box[4] = {};
    int32_t fixed_box[4] = {};
    int32_t drag_state = 0;  // 0 none, 1 dragging, 2 released
    int32_t drag_large = 0;  // larger than 16 pixels in its larger dimension
    int32_t gesture_active = 0;
    // The gesture tracker.
    int32_t gesture_x = 0, gesture_y = 0;
    int32_t gesture_event = 0;
    int32_t gesture_strength = 0;
    int32_t gesture_state = 0;  // 0 none, 1 down, 2 up, 3 right, 4 left
    int32_t block_up = 0, block_down = 0, block_right = 0, block_left = 0;
    uint32_t window_start = 0;
    int32_t window_ms = 2000;
    int32_t rotation_fired = 0, right_fired = 0, left_fired = 0;
    int32_t gesture_rotation = 0, last_rotation = 0;
    int32_t gesture_frames = 0;
    // The map's rotation, which a push up turns on from: read at each reset
    // of the tracker. Pointed at by the interface at start-up; with nothing
    // to point at the gestures turn from rotation 0.
    const int32_t* map_rotation = nullptr;
    // The click tracker.
    int32_t click_state = 0;
    int32_t press_x = 0, press_y = 0;
    // The map pointer's class of the frame (-1 none; 0..5 from what a click
    // would do, 1000 and 1001 while a wall is dragged): 0..999 chooses the
    // object cursor.
    int32_t hover_kind = -1;
    int32_t busy = 0;
    int32_t cursor_group = 0;  // 0 not chosen, 1 animated cursors, 2 plain cursors
    // Cursor slots: the current cursors of kinds 0 to 5, and the two groups
    // of five (entries 1 to 5 at index 0 to 4).
    int32_t current_cursors[6] = {};
    int32_t group1_cursors[5] = {};
    int32_t group2_cursors[5] = {};
    int32_t kind1_cursor = 0;
    int32_t spare_cursors[2] = {};
    CursorImage cursor_images[CURSOR_SLOTS];
    int32_t shown_kind = 0;    // the kind last set
    int32_t shown_slot = -1;   // the slot on the pointer, -1 none yet
    int32_t shown_frame = -1;  // its host frame shown
    uint32_t shown_since = 0;  // clock when the slot was put on
    // The raw state from the window procedure.
    int16_t raw_x = 0, raw_y = 0;
    int16_t raw_wheel = 0;
    uint8_t raw_buttons = 0;
    // Changes of each button's raw bit not shown yet (left, right, middle):
    // a press and release between two frames is two changes.
    uint8_t raw_changes[3] = {};

    CursorSet();

    // --- raw state ---
    void set_mouse_event(int32_t x, int32_t y, int32_t event);
    void set_wheel_delta(int32_t delta);

    // --- per frame ---
    // Every press and release counts, one change of a button a frame: a
    // press and release between two frames (a fast click, a tap) shows the
    // press in this frame and the release in the next.
    void update_mouse_state();
    int32_t point_in_rect(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void reset_mouse_clicks();
    // A window over the screen took this frame's left press: the press, the
    // holding and the release are its own.
    void take_left_press();
    // Hides the frame's left-button states from what runs after the windows
    // (the screen's widgets, the map) while the press is a window's; the
    // press is the window's until its release has been hidden.
    void hide_taken_left();
    // Another screen is shown: what the player did with the buttons was
    // done to the screen he saw. The changes not shown yet (a click made
    // while the old screen was on show, queued behind a slow frame) are
    // dropped, each button keeping its state without an edge, and a left
    // press still held is the old screen's to its release.
    void hand_over();

    // --- cursors ---
    // Loads the two groups: the animated cursor files and the built-in
    // cursors a, b, c (and spares d, e when not 0).
    void load_cursors(int32_t a, int32_t b, int32_t c, int32_t d = 0, int32_t e = 0);
    void apply_cursor_group();
    void set_cursor_kind(int32_t kind);
    // Steps an animated cursor; once per frame.
    void animate_cursor();

    // --- the drag box ---
    // `zoomed`: the view is zoomed out (1), its pixels twice the world's.
    void begin_drag_box(int32_t zoomed);
    void end_drag_box(int32_t zoomed);
    void set_drag_box_around(int32_t w, int32_t h, int32_t zoomed);
    void clear_drag_box();
    void draw_drag_box();

    // --- gestures ---
    void reset_mouse_tracker();
    void track_mouse_gesture();

private:
    void edge(int32_t now_held, int32_t& held, int32_t& prev, int32_t& pressed, int32_t& released);
    // The state a button shows this frame (see update_mouse_state).
    int32_t sampled(uint8_t bit, int32_t shown, uint8_t& changes);
    void show_slot(int32_t slot);
    int32_t load_ani_slot(int32_t slot, const char* name);
    void load_builtin_slot(int32_t slot, int32_t resource);
};

extern CursorSet g_cursor_set;

// Arrow-key and screen-edge scrolling.
struct KeyScroll {
    int32_t scrolling = 0;                                          // a direction is active
    int32_t scroll_direction = 15;                                  // 0..7 (N .. NW), 15 none
    int32_t right = 0, left = 0, down = 0, up = 0;                  // this frame's requests
    int32_t right_key = 0, left_key = 0, down_key = 0, up_key = 0;  // arrow keys held
    int32_t base_step = 1;
    int32_t step_ms = 20;
    int32_t step_cap = 40;
    int32_t speed = 0;  // 0 normal, 1 faster, 2 slower
    int32_t step = 0;
    uint32_t scroll_start = 0;
    int32_t scroll_elapsed = 0;

    // `arrow_keys`: the held arrow keys scroll (false while a menu panel
    // takes them).
    void key_scroll_update(bool arrow_keys);
    int32_t key_scroll_step() const { return step; }
};

extern KeyScroll g_key_scroll;

// The operations on the one cursor set and key scroll, as the frame loop,
// the screens and the map pointer call them.
int32_t point_in_rect(int32_t x, int32_t y, int32_t width, int32_t height);
void clear_drag_box();
void load_cursors(int32_t a = 104, int32_t b = 105, int32_t c = 114, int32_t d = 0, int32_t e = 0);
void apply_cursor_group();
void set_cursor_kind(int32_t kind);
void set_mouse_event(int32_t x, int32_t y, int32_t event);
void set_wheel_delta(int32_t delta);
void update_mouse_state();
void reset_mouse_clicks();
void reset_mouse_tracker();
void track_mouse_gesture();
void begin_drag_box(int32_t zoomed);
void end_drag_box(int32_t zoomed);
void set_drag_box_around(int32_t w, int32_t h, int32_t zoomed);
void key_scroll_update(bool arrow_keys);
int32_t key_scroll_step();
void draw_drag_box();

}  // namespace vk
