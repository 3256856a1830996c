// The per-frame mouse picture, the drag box, the right-button gestures and
// the key scrolling, driven by a scripted clock and pointer.
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vk {
namespace {

class Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        host.mouse_x = 500;  // far from the desktop's edges
        host.mouse_y = 400;
        set_host(&host);
        g_display.desktop_width = 1024;
        g_display.desktop_height = 768;
        g_key_scroll = KeyScroll{};
        c = std::make_unique<CursorSet>();
        c->map_rotation = &map_rotation;
    }
    void TearDown() override {
        g_key_scroll = KeyScroll{};
        g_display.desktop_width = g_display.desktop_height = 0;
        set_host(nullptr);
    }
    // One frame: the messages, then the frame's update.
    void frame(uint32_t ms = 16) {
        host.clock_ms += ms;
        c->update_mouse_state();
    }

    test::ScriptedHost host;
    std::unique_ptr<CursorSet> c;
    int32_t map_rotation = 0;  // the map's rotation the gestures read
};

TEST_F(Mouse, EdgesAreFrameStates) {
    c->set_mouse_event(10, 10, MOUSE_RIGHT_DOWN);
    frame();
    EXPECT_EQ(c->right_pressed, 1);
    EXPECT_EQ(c->right_held, 1);
    frame();
    EXPECT_EQ(c->right_pressed, 0);  // an edge lasts one frame
    EXPECT_EQ(c->right_held, 1);
    EXPECT_EQ(c->prev_right_held, 1);
    c->set_mouse_event(10, 10, MOUSE_RIGHT_UP);
    c->set_mouse_event(10, 10, MOUSE_MIDDLE_DOWN);
    frame();
    EXPECT_EQ(c->right_released, 1);
    EXPECT_EQ(c->middle_pressed, 1);

    c->reset_mouse_clicks();
    EXPECT_EQ(c->middle_held, 0);
    EXPECT_EQ(c->raw_buttons, 0);
    frame();
    EXPECT_EQ(c->middle_pressed + c->middle_released, 0);
}

// A press and release between two frames (a fast click, a touchpad tap)
// is not lost: the press shows in the first frame, the release in the next.
TEST_F(Mouse, APressAndReleaseWithinOneFrameBothCount) {
    struct Case {
        const char* button;
        int32_t down, up;
        const int32_t CursorSet::*pressed;
        const int32_t CursorSet::*held;
        const int32_t CursorSet::*released;
    };
    const Case cases[] = {
        {"left", MOUSE_LEFT_DOWN, MOUSE_LEFT_UP, &CursorSet::left_pressed, &CursorSet::left_held,
         &CursorSet::left_released},
        {"right", MOUSE_RIGHT_DOWN, MOUSE_RIGHT_UP, &CursorSet::right_pressed, &CursorSet::right_held,
         &CursorSet::right_released},
        {"middle", MOUSE_MIDDLE_DOWN, MOUSE_MIDDLE_UP, &CursorSet::middle_pressed, &CursorSet::middle_held,
         &CursorSet::middle_released},
    };
    for (const Case& e : cases) {
        SCOPED_TRACE(e.button);
        c = std::make_unique<CursorSet>();
        c->set_mouse_event(10, 10, e.down);
        c->set_mouse_event(10, 10, e.up);
        frame();
        EXPECT_EQ((*c).*e.pressed, 1);
        EXPECT_EQ((*c).*e.held, 1);
        EXPECT_EQ((*c).*e.released, 0);
        frame();
        EXPECT_EQ((*c).*e.pressed, 0);
        EXPECT_EQ((*c).*e.held, 0);
        EXPECT_EQ((*c).*e.released, 1);
        frame();
        EXPECT_EQ((*c).*e.pressed + (*c).*e.held + (*c).*e.released, 0);
    }
    // A left tap is a click in place.
    c = std::make_unique<CursorSet>();
    c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
    c->set_mouse_event(40, 50, MOUSE_LEFT_UP);
    frame();
    EXPECT_EQ(c->click_state, static_cast<int32_t>(host.clock_ms));
    frame();
    EXPECT_EQ(c->click_state, CLICK_IN_PLACE);
    // A second press while the button was released since the last frame:
    // the release, then the press.
    c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
    frame();
    c->set_mouse_event(40, 50, MOUSE_LEFT_UP);
    c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
    frame();
    EXPECT_EQ(c->left_released, 1);
    EXPECT_EQ(c->left_held, 0);
    frame();
    EXPECT_EQ(c->left_pressed, 1);
    EXPECT_EQ(c->left_held, 1);
    frame();
    EXPECT_EQ(c->left_pressed + c->left_released, 0);
    EXPECT_EQ(c->left_held, 1);
    // Two taps between two frames: two clicks, one change a frame.
    c->set_mouse_event(40, 50, MOUSE_LEFT_UP);
    frame();
    for (int32_t i = 0; i < 2; ++i) {
        c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
        c->set_mouse_event(40, 50, MOUSE_LEFT_UP);
    }
    const int32_t expected[4][2] = {{1, 0}, {0, 1}, {1, 0}, {0, 1}};  // pressed, released
    for (const auto& e : expected) {
        frame();
        EXPECT_EQ(c->left_pressed, e[0]);
        EXPECT_EQ(c->left_released, e[1]);
    }
    frame();
    EXPECT_EQ(c->left_pressed + c->left_held + c->left_released, 0);
    c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
    frame();
    // A message that repeats the button's state is no change.
    c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
    frame();
    EXPECT_EQ(c->left_pressed + c->left_released, 0);
    // Reset after a tap's press: the release is not shown.
    c->set_mouse_event(40, 50, MOUSE_LEFT_UP);
    frame();
    c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
    c->set_mouse_event(40, 50, MOUSE_LEFT_UP);
    frame();
    EXPECT_EQ(c->left_pressed, 1);
    c->reset_mouse_clicks();
    frame();
    EXPECT_EQ(c->left_pressed + c->left_held + c->left_released, 0);
}

// A press taken by a window over the screen: what runs after the windows
// sees neither it, nor its holding, nor its release; the next press is seen.
TEST_F(Mouse, APressTakenByAWindowIsHiddenToItsRelease) {
    struct Step {
        int32_t event;                    // before the frame; MOUSE_MOVE for none
        bool take;                        // the window takes the frame's press
        int32_t pressed, held, released;  // as seen after the windows
    };
    // A slow click taken, a tap taken, then a click the window leaves.
    const Step steps[] = {
        {MOUSE_LEFT_DOWN, true, 0, 0, 0},
        {MOUSE_MOVE, false, 0, 0, 0},
        {MOUSE_MOVE, false, 0, 0, 0},
        {MOUSE_LEFT_UP, false, 0, 0, 0},
        {-1, true, 0, 0, 0},
        {MOUSE_MOVE, false, 0, 0, 0},
        {MOUSE_LEFT_DOWN, false, 1, 1, 0},
        {MOUSE_LEFT_UP, false, 0, 0, 1},
        {MOUSE_MOVE, false, 0, 0, 0},
    };
    int32_t n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        if (s.event == -1) {
            c->set_mouse_event(10, 10, MOUSE_LEFT_DOWN);
            c->set_mouse_event(10, 10, MOUSE_LEFT_UP);
        } else {
            c->set_mouse_event(10, 10, s.event);
        }
        frame();
        if (s.take) c->take_left_press();
        c->hide_taken_left();
        EXPECT_EQ(c->left_pressed, s.pressed);
        EXPECT_EQ(c->left_held, s.held);
        EXPECT_EQ(c->left_released, s.released);
    }
    // Taking without a press this frame takes nothing.
    c->set_mouse_event(10, 10, MOUSE_LEFT_DOWN);
    frame();
    frame();
    c->take_left_press();
    c->hide_taken_left();
    EXPECT_EQ(c->left_held, 1);
}

// Another screen is shown (hand_over): what the player did with the
// buttons before he saw it was done to the old screen. Clicks queued behind
// a slow frame are dropped, a left press still held shows neither its
// holding nor its release, and the first click after it is seen whole.
TEST_F(Mouse, AScreenChangeHandsTheClicksMadeBeforeItToTheOldScreen) {
    using Events = std::vector<int32_t>;
    struct Case {
        const char* what;
        Events shown;                   // events, one frame each, before the change
        Events queued;                  // events queued, not shown yet, when the screen changes
        Events after;                   // events, one frame each, after the change
        int32_t left_seen, right_seen;  // left / right edges and held frames shown after the change
    };
    const int32_t D = MOUSE_LEFT_DOWN, U = MOUSE_LEFT_UP, RD = MOUSE_RIGHT_DOWN, RU = MOUSE_RIGHT_UP;
    const Case cases[] = {
        {"a tap queued", {}, {D, U}, {MOUSE_MOVE, MOUSE_MOVE, MOUSE_MOVE}, 0, 0},
        {"three taps queued", {}, {D, U, D, U, D, U}, {MOUSE_MOVE, MOUSE_MOVE, MOUSE_MOVE, MOUSE_MOVE}, 0, 0},
        {"the press shown, its release queued", {D}, {U}, {MOUSE_MOVE, MOUSE_MOVE}, 0, 0},
        {"the press shown and held, released later", {D}, {}, {MOUSE_MOVE, MOUSE_MOVE, U, MOUSE_MOVE}, 0, 0},
        {"a press queued and held, released later", {}, {D}, {MOUSE_MOVE, U, MOUSE_MOVE}, 0, 0},
        {"a right tap queued", {}, {RD, RU}, {MOUSE_MOVE, MOUSE_MOVE}, 0, 0},
        {"the right press shown, its release queued", {RD}, {RU}, {MOUSE_MOVE, MOUSE_MOVE}, 0, 0},
        // Nothing of the old screen's: the new screen's own click is seen:
        // a press (pressed and held), then a release.
        {"a click after the change", {}, {}, {D, U, MOUSE_MOVE}, 3, 0},
        {"a right click after the change", {}, {}, {RD, RU, MOUSE_MOVE}, 0, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c = std::make_unique<CursorSet>();
        for (const int32_t e : k.shown) {
            c->set_mouse_event(10, 10, e);
            frame();
        }
        for (const int32_t e : k.queued) c->set_mouse_event(10, 10, e);
        c->hand_over();
        EXPECT_EQ(c->left_pressed + c->left_held + c->left_released, 0) << "the rest of the changing frame";
        int32_t left = 0, right = 0;
        for (const int32_t e : k.after) {
            c->set_mouse_event(10, 10, e);
            frame();
            left += c->left_pressed + c->left_held + c->left_released;
            right += c->right_pressed + c->right_held + c->right_released;
        }
        EXPECT_EQ(left, k.left_seen);
        EXPECT_EQ(right, k.right_seen);
        // The next click is the new screen's, whole.
        c->set_mouse_event(10, 10, D);
        frame();
        EXPECT_EQ(c->left_pressed, 1);
        EXPECT_EQ(c->left_held, 1);
        c->set_mouse_event(10, 10, U);
        frame();
        EXPECT_EQ(c->left_released, 1);
    }
}

TEST_F(Mouse, ClickTracker) {
    c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
    frame();
    EXPECT_EQ(c->click_state, static_cast<int32_t>(host.clock_ms));
    EXPECT_EQ(c->press_x, 40);
    c->set_mouse_event(40, 50, MOUSE_LEFT_UP);
    frame();
    EXPECT_EQ(c->click_state, CLICK_IN_PLACE);
    c->set_mouse_event(41, 50, MOUSE_MOVE);  // moving afterwards
    frame();
    EXPECT_EQ(c->click_state, CLICK_ELSEWHERE);

    // Moved while held and back: not a click.
    c->set_mouse_event(40, 50, MOUSE_LEFT_DOWN);
    frame();
    c->set_mouse_event(60, 50, MOUSE_MOVE);
    frame();
    EXPECT_EQ(c->click_state, CLICK_MOVED_WHILE_HELD);
    c->set_mouse_event(40, 50, MOUSE_LEFT_UP);
    frame();
    EXPECT_EQ(c->click_state, CLICK_ELSEWHERE);
}

TEST_F(Mouse, IdleTimeAndWheel) {
    c->set_mouse_event(5, 5, MOUSE_MOVE);
    frame();
    EXPECT_EQ(c->changed, 1);
    EXPECT_EQ(c->idle_ms, 0);
    frame(100);
    frame(50);
    EXPECT_EQ(c->changed, 0);
    EXPECT_EQ(c->idle_ms, 150);
    EXPECT_EQ(c->point_in_rect(5, 5, 1, 1), 1);
    EXPECT_EQ(c->point_in_rect(0, 0, 5, 5), 0);

    c->set_wheel_delta(-120);
    frame();
    EXPECT_EQ(c->wheel, WHEEL_TOWARD_USER);
    frame();
    EXPECT_EQ(c->wheel, WHEEL_STILL);
    c->set_wheel_delta(1 << 20);  // held in 16 bits
    frame();
    EXPECT_EQ(c->wheel, WHEEL_AWAY_FROM_USER);
}

// Edge scrolling follows the pointer on the desktop, not in the window.
TEST_F(Mouse, EdgeScrollingAtTheDesktopEdges) {
    struct Case {
        int32_t x, y;
        int32_t direction;
    };
    const Case cases[] = {{0, 400, 6}, {1023, 400, 2}, {500, 0, 0}, {500, 767, 4},
                          {0, 0, 7},   {1023, 767, 3}, {1, 1, 15},  {1022, 766, 15}};
    for (const Case& e : cases) {
        host.mouse_x = e.x;
        host.mouse_y = e.y;
        frame();
        g_key_scroll.key_scroll_update(true);
        EXPECT_EQ(g_key_scroll.scroll_direction, e.direction) << e.x << "," << e.y;
    }
}

TEST_F(Mouse, KeyScrollDirectionsAndSteps) {
    KeyScroll& k = g_key_scroll;
    struct Case {
        int32_t up, down, left, right;
        int32_t direction;
    };
    const Case cases[] = {{1, 1, 0, 0, 0}, {0, 0, 1, 1, 6}, {1, 0, 1, 0, 7}, {1, 0, 0, 1, 1},
                          {0, 1, 1, 0, 5}, {0, 1, 0, 1, 3}, {0, 1, 0, 0, 4}, {0, 0, 0, 0, 15}};
    for (const Case& e : cases) {
        k.up_key = e.up, k.down_key = e.down, k.left_key = e.left, k.right_key = e.right;
        k.key_scroll_update(true);
        EXPECT_EQ(k.scroll_direction, e.direction);
        EXPECT_EQ(k.scrolling, e.direction != 15 ? 1 : 0);
        EXPECT_EQ(k.up + k.down + k.left + k.right, 0);  // requests last one frame
    }
    // 20 ms per step, cap field 40: step 0 on the first frame, 26 from 520 ms.
    k.key_scroll_update(true);
    EXPECT_EQ(k.step, k.base_step);
    k.up_key = 1;
    host.clock_ms += 10;
    k.key_scroll_update(true);
    EXPECT_EQ(k.step, 0);
    host.clock_ms += 300;
    k.key_scroll_update(true);
    EXPECT_EQ(k.step, 15);
    host.clock_ms += 210;
    k.key_scroll_update(true);
    EXPECT_EQ(k.step, 26);
    host.clock_ms += 1000;
    k.key_scroll_update(true);
    EXPECT_EQ(k.key_scroll_step(), 26);
    k.speed = 1;  // faster: 14 ms per step, cap 34
    k.key_scroll_update(true);
    EXPECT_EQ(k.step, 34);
    k.speed = 2;  // slower: 30 ms per step, cap 13
    k.key_scroll_update(true);
    EXPECT_EQ(k.step, 13);
    // An open in-game menu keeps the keys from scrolling.
    k.key_scroll_update(false);
    EXPECT_EQ(k.scrolling, 0);
}

TEST_F(Mouse, DragBoxSizes) {
    g_display.view_origin_x = 150;
    g_display.view_origin_y = 16;
    c->set_mouse_event(100, 100, MOUSE_MOVE);
    frame();
    c->begin_drag_box(0);
    EXPECT_EQ(c->drag_state, 1);
    EXPECT_EQ(c->view_box[0], 249);
    EXPECT_EQ(c->view_box[3], 117);
    // 17 x 3 world pixels: large. 16 x 16: not.
    c->set_mouse_event(116, 101, MOUSE_MOVE);
    frame();
    c->end_drag_box(0);
    EXPECT_EQ(c->drag_state, 2);
    EXPECT_EQ(c->drag_large, 1);
    c->begin_drag_box(0);
    c->set_mouse_event(115, 115, MOUSE_MOVE);
    frame();
    c->end_drag_box(0);
    EXPECT_EQ(c->drag_large, 0);
    // Zoomed out, the world box is doubled.
    c->set_mouse_event(100, 100, MOUSE_MOVE);
    frame();
    c->begin_drag_box(1);
    EXPECT_EQ(c->world_box[0], 2 * 250 - 2);
    c->set_mouse_event(110, 100, MOUSE_MOVE);
    frame();
    c->end_drag_box(1);
    EXPECT_EQ(c->world_box[2], 2 * 260 + 2);
    EXPECT_EQ(c->drag_large, 1);
    c->set_drag_box_around(10, 6, 1);
    EXPECT_EQ(c->fixed_box[0], 2 * (110 - 5 + 150));
    EXPECT_EQ(c->fixed_box[3], 2 * (100 + 3 + 16));
    c->clear_drag_box();
    EXPECT_EQ(c->drag_state + c->drag_large + c->view_box[2], 0);
}

// The box is drawn while the left button holds it (or has just let go);
// otherwise it is cleared.
TEST_F(Mouse, DrawDragBox) {
    g_display.shutdown_display();
    g_display = Display{};
    g_display.create_display("Valdremark");
    g_display.desktop_width = 1024;
    g_display.desktop_height = 768;
    std::fill_n(g_display.view_pixels, VIEW_PITCH * VIEW_HEIGHT, uint16_t{0x0421});
    c->view_box[0] = 200, c->view_box[1] = 100, c->view_box[2] = 230, c->view_box[3] = 120;
    c->drag_large = 1;
    c->left_held = 1;
    c->draw_drag_box();
    auto view = [](int x, int y) { return g_display.view_pixels[y * VIEW_PITCH + x]; };
    EXPECT_EQ(view(200, 100), g_display.ui_colours[COLOUR_BLACK]);
    EXPECT_EQ(view(230, 110), g_display.ui_colours[COLOUR_BLACK]);
    EXPECT_EQ(view(201, 101), g_display.ui_colours[COLOUR_WHITE]);
    EXPECT_EQ(view(202, 102), 0x0421);
    c->left_held = 0;
    c->draw_drag_box();
    EXPECT_EQ(c->drag_large, 0);
    g_display.shutdown_display();
}

class Gestures : public Mouse {
protected:
    void start(int32_t x, int32_t y) {
        c->set_mouse_event(x, y, MOUSE_RIGHT_DOWN);
        frame();
        c->reset_mouse_tracker();
    }
    void drag_to(int32_t x, int32_t y) {
        c->set_mouse_event(x, y, MOUSE_MOVE);
        frame();
        c->track_mouse_gesture();
    }
};

// A pull of 30 pixels straight down flattens the heights and blocks the
// other three gestures until the next start.
TEST_F(Gestures, PullDown) {
    start(300, 200);
    drag_to(300, 210);
    EXPECT_EQ(c->gesture_event, 0);
    drag_to(300, 220);
    EXPECT_EQ(c->gesture_event, GESTURE_PULL_DOWN_PARTIAL);
    EXPECT_EQ(c->gesture_strength, 10);
    drag_to(300, 230);
    EXPECT_EQ(c->gesture_event, GESTURE_PULL_DOWN_FULL);
    EXPECT_EQ(c->gesture_strength, 40);
    EXPECT_EQ(c->block_up + c->block_right + c->block_left, 3);
    drag_to(400, 150);  // far right and up: blocked
    EXPECT_EQ(c->gesture_event, 0);
    EXPECT_EQ(c->gesture_state, 0);
}

TEST_F(Gestures, PushUpRotatesOncePerWindow) {
    map_rotation = 2;
    start(300, 200);
    drag_to(300, 178);
    EXPECT_EQ(c->gesture_event, GESTURE_ROTATION_CHANGED);
    EXPECT_EQ(c->gesture_rotation, 0);
    EXPECT_EQ(c->block_down, 1);
    drag_to(300, 170);  // still up: the rotation has fired
    EXPECT_EQ(c->gesture_event, 0);
    EXPECT_EQ(c->gesture_state, 2);
    drag_to(300, 190);  // back below the threshold, then up again
    drag_to(300, 170);
    EXPECT_EQ(c->gesture_event, GESTURE_ROTATION_CHANGED);
    EXPECT_EQ(c->gesture_rotation, 6);
}

// A push right toggles the zoom once: the pointer control marks it consumed
// (2) and the push then raises no event until the window runs out.
TEST_F(Gestures, PushRightActsOnce) {
    start(300, 200);
    drag_to(356, 200);
    EXPECT_EQ(c->gesture_event, GESTURE_PUSHED_RIGHT);
    EXPECT_EQ(c->gesture_state, 3);
    EXPECT_EQ(c->window_ms, 2000);
    c->right_fired = 2;
    drag_to(360, 200);
    EXPECT_EQ(c->gesture_event, 0);
    host.clock_ms += 2100;  // the window ends: the push may act again
    drag_to(360, 200);
    EXPECT_EQ(c->gesture_event, GESTURE_PUSHED_RIGHT);
    // Left is blocked by the push right.
    drag_to(200, 200);
    EXPECT_EQ(c->gesture_event, 0);
    start(300, 200);
    drag_to(244, 200);
    EXPECT_EQ(c->gesture_event, GESTURE_PUSHED_LEFT);
}

// Each gesture's threshold on both sides: a pull down of 11 pixels does
// nothing, of 12 to 27 flattens partly (strength half the pull), of 28
// wholly; a push up of 21 does nothing, of 22 turns the view; a push right or
// left of 54 does nothing, of 55 acts.
TEST_F(Gestures, EachGestureActsFromItsPrintedThreshold) {
    struct Case {
        int32_t dx, dy, event, strength;
    };
    const Case printed[] = {
        {0, 11, 0, 0},
        {0, 12, GESTURE_PULL_DOWN_PARTIAL, 6},
        {0, 27, GESTURE_PULL_DOWN_PARTIAL, 13},
        {0, 28, GESTURE_PULL_DOWN_FULL, 40},
        {0, -21, 0, 0},
        {0, -22, GESTURE_ROTATION_CHANGED, 0},
        {54, 0, 0, 0},
        {55, 0, GESTURE_PUSHED_RIGHT, 0},
        {-54, 0, 0, 0},
        {-55, 0, GESTURE_PUSHED_LEFT, 0},
    };
    for (const Case& e : printed) {
        SCOPED_TRACE(std::to_string(e.dx) + ", " + std::to_string(e.dy));
        start(300, 200);
        drag_to(300 + e.dx, 200 + e.dy);
        EXPECT_EQ(c->gesture_event, e.event);
        EXPECT_EQ(c->gesture_strength, e.strength);
        c->set_mouse_event(300 + e.dx, 200 + e.dy, MOUSE_RIGHT_UP);
        frame();
    }
}

// A push up held turns the view again once its window of 1500 ms from the
// gesture's start has passed; a push right acts again after a frame that
// comes more than its window of 2000 ms after the one before.
TEST_F(Gestures, HeldPushesActAgainAfterTheirWindows) {
    auto drag_after = [&](uint32_t ms, int32_t x, int32_t y) {
        c->set_mouse_event(x, y, MOUSE_MOVE);
        frame(ms);
        c->track_mouse_gesture();
    };
    map_rotation = 0;
    start(300, 200);
    const uint32_t started = host.clock_ms;
    drag_after(16, 300, 170);
    EXPECT_EQ(c->gesture_event, GESTURE_ROTATION_CHANGED);
    EXPECT_EQ(c->window_ms, 1500);
    drag_after(started + 1500 - host.clock_ms, 300, 170);
    EXPECT_EQ(c->gesture_event, 0);
    drag_after(1, 300, 170);
    EXPECT_EQ(c->gesture_event, GESTURE_ROTATION_CHANGED);
    c->set_mouse_event(300, 170, MOUSE_RIGHT_UP);
    frame();

    start(300, 200);
    drag_after(16, 360, 200);
    EXPECT_EQ(c->gesture_event, GESTURE_PUSHED_RIGHT);
    EXPECT_EQ(c->window_ms, 2000);
    c->right_fired = 2;  // the pointer control took the push
    drag_after(2000, 360, 200);
    EXPECT_EQ(c->gesture_event, 0);
    drag_after(2001, 360, 200);
    EXPECT_EQ(c->gesture_event, GESTURE_PUSHED_RIGHT);
}

// While a push right is held, an up travel that the push blocks restarts the
// push's window only below 22 pixels; from 22 on the window runs on from its
// last restart, so the push acts again once 2000 ms have passed since then.
TEST_F(Gestures, ABlockedUpTravelRestartsThePushsWindowOnlyBelowItsThreshold) {
    auto drag_after = [&](uint32_t ms, int32_t x, int32_t y) {
        c->set_mouse_event(x, y, MOUSE_MOVE);
        frame(ms);
        c->track_mouse_gesture();
    };
    for (const int32_t up : {21, 22}) {
        SCOPED_TRACE(up);
        start(300, 200);
        drag_after(16, 360, 200);
        ASSERT_EQ(c->gesture_event, GESTURE_PUSHED_RIGHT);
        c->right_fired = 2;  // the pointer control took the push
        drag_after(1000, 360, 200 - up);
        EXPECT_EQ(c->gesture_event, 0);
        drag_after(1000, 360, 200 - up);
        EXPECT_EQ(c->gesture_event, 0);
        drag_after(500, 360, 200 - up);
        EXPECT_EQ(c->gesture_event, up < 22 ? 0 : GESTURE_PUSHED_RIGHT);
        c->set_mouse_event(360, 200 - up, MOUSE_RIGHT_UP);
        frame();
    }
}

}  // namespace
}  // namespace vk
