/*
 * Drives the widget system as a game loop would, with a scripted clock, hand-set cursor globals
 * and small static widget tables. Callbacks append text to one shared log, so a test checks who
 * was called, how often and in what order by comparing the whole log. Building a WidgetList fills
 * in fields of the table itself, and later passes write pressed, slider and position state back
 * into it, so tests read results from the array. The last tests look at the layout and tooltip
 * data directly, checking chosen rows, lookups that find nothing, and table lengths.
 */
#include "ui/widgets.h"

#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "ui/screens.h"
#include "ui/uc_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

// Shared by the callbacks below. The fixture empties it before a test, but a test that checks
// several passes has to clear it between them, or old entries end up in the comparison.
std::vector<std::string> g_calls;

void on_click(int32_t id) { g_calls.push_back("click " + std::to_string(id)); }
void on_draw(int32_t id) { g_calls.push_back("draw " + std::to_string(id)); }
void on_wheel(int32_t direction) { g_calls.push_back("wheel " + std::to_string(direction)); }
// Clearing consumed tells the running input pass that the click was not taken, so it goes on to
// the next widget. on_click leaves the field alone, and the pass then ends at a button that calls
// it.
void passes_on(int32_t id) {
    g_calls.push_back("pass " + std::to_string(id));
    current_control.consumed = 0;
}

// The fixture does not reset these, so a slider test sets minimum, maximum and value itself before
// the init pass. Otherwise it would inherit what an earlier test left.
int32_t g_slider_min = 0, g_slider_max = 9, g_slider_value = 0, g_page_step_seen = 0;

void on_slider(int32_t, int32_t sub, int32_t* min, int32_t* max, int32_t* value) {
    // Refresh calls stay out of the log, so the expected lists hold only calls caused by init,
    // clicks, drags or the wheel.
    if (sub != SLIDER_REFRESH) g_calls.push_back("slider " + std::to_string(sub));
    if (sub == SLIDER_INIT) {
        *min = g_slider_min;
        *max = g_slider_max;
        *value = g_slider_value;
    }
    // The step is read but not changed here, so the widget goes on with the step it worked out
    // itself.
    if (sub == SLIDER_PAGE_STEP) g_page_step_seen = *value;
}

// Puts the global UI state back to defaults around a test, because the widget code works on
// globals and one test's pointer, page or popup would otherwise leak into the next.
class WidgetTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        // The clock moves only when a test changes it, so passes run without a change in between
        // happen at the same instant.
        host_.clock_ms = 10000;
        g_calls.clear();
        g_cursor_set = CursorSet{};
        g_key_scroll = KeyScroll{};
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_ui_root = UiRoot{};
        g_popup_main = PopupWindow{};
        current_control = CurrentControl{};
    }
    void TearDown() override {
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        // host_ is a member and dies with the fixture, so the global pointer to it has to be
        // dropped first.
        set_host(nullptr);
    }
    // Moves the pointer only. Buttons and wheel keep their state, which the drag and tooltip tests
    // rely on.
    void point(int32_t x, int32_t y) {
        g_cursor_set.mouse_x = x;
        g_cursor_set.mouse_y = y;
    }
    // Sets up the frame in which the button goes down: both the press edge and the held state. To
    // play a later frame of the same press, a test clears left_pressed and leaves left_held set.
    void click(int32_t x, int32_t y) {
        point(x, y);
        g_cursor_set.left_pressed = 1;
        g_cursor_set.left_held = 1;
    }
    void release() {
        g_cursor_set.left_pressed = 0;
        g_cursor_set.left_held = 0;
    }
};

TEST_F(WidgetTest, AClickGoesToTheFirstWidgetThatTakesIt) {
    Widget table[] = {
        {WIDGET_BUTTON, 0, 0, 100, 100, passes_on, 1},  // lets the pass go on
        {WIDGET_BUTTON, 10, 10, 50, 50, on_click, 2},
        {WIDGET_BUTTON, 10, 10, 50, 50, on_click, 3},  // under the second: never reached
        {WIDGET_BUTTON, 200, 0, 50, 50, on_click, 4},
        {},
    };
    WidgetList list(table);
    list.origin_x = 100;
    // The list's origin is added to the widget positions, so screen x 159 is x 59 in the table.
    // That is the last column of a widget that starts at 10 and is 50 wide (10 to 59).
    click(100 + 59, 59);
    EXPECT_EQ(widget_list_input(list), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pass 1", "click 2"}));
    EXPECT_EQ(list.hovered, &table[1]);
    EXPECT_EQ(table[1].pressed, 1);
    EXPECT_EQ(g_ui_root.pointer_over_widget, 1);

    g_calls.clear();
    click(100 + 60, 60);  // just outside the second and third (half-open rectangles)
    // The first button still contains the point and is called, but it passes the click on and
    // nothing else lies there, so the pass reports 0.
    EXPECT_EQ(widget_list_input(list), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pass 1"}));

    // A pressed widget without activity lets go after the press timeout.
    release();
    // The clock has not moved since the press, so this puts the next pass 1001 ms after it. That
    // ordinary input pass is what clears the flag.
    host_.clock_ms += 1001;
    widget_list_input(list);
    EXPECT_EQ(table[1].pressed, 0);
}

TEST_F(WidgetTest, RightButtonsAndFramesAndDisabledOrBlockedWidgets) {
    Widget table[] = {
        {WIDGET_FRAME, 500, 500, 1, 1, on_click, 9},  // every pass, wherever the pointer is
        {WIDGET_RIGHT_BUTTON, 0, 0, 50, 50, on_click, 1},
        {WIDGET_BUTTON, 0, 0, 50, 50, on_click, 2},
        {},
    };
    WidgetList list(table);
    point(10, 10);
    g_cursor_set.right_pressed = 1;
    // The frame's callback runs first without clearing consumed, yet the right button after it is
    // still reached: a frame does not take the click.
    EXPECT_EQ(widget_list_input(list), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"click 9", "click 1"}));

    g_calls.clear();
    g_cursor_set.right_pressed = 0;
    table[1].disabled = 1;
    table[2].blocked = 1;
    click(10, 10);
    // The frame callback ran, but that does not count as taking the click, so the result is 0.
    EXPECT_EQ(widget_list_input(list), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"click 9"}));
}

TEST_F(WidgetTest, AHeldRepeatButtonFiresAtThePressThenFasterAndFaster) {
    Widget table[] = {{WIDGET_REPEAT_BUTTON, 0, 0, 20, 20, on_click, 5}, {}};
    WidgetList list(table);
    const uint32_t start = host_.clock_ms;
    std::vector<uint32_t> fired;
    click(5, 5);
    // Frames are 10 ms apart, so frames 0 to 420 cover 4200 ms and a 40 ms repeat step falls on
    // every fourth frame.
    for (int32_t frame = 0; frame <= 420; ++frame) {
        g_calls.clear();
        widget_list_input(list);
        // The time is noted before the clock advances, so the press itself is recorded as 0.
        if (!g_calls.empty()) fired.push_back(host_.clock_ms - start);
        g_cursor_set.left_pressed = 0;  // held from the second frame on
        host_.clock_ms += 10;
    }
    // One repeat step per 40 ms; repeats at these steps, then every step from 99.
    const int32_t steps[] = {10, 20, 25, 30, 35, 40, 44, 48, 52, 56, 60, 63, 66, 69,
                             72, 75, 78, 80, 82, 84, 86, 88, 90, 92, 94, 96, 98, 99};
    std::vector<uint32_t> expected = {0};
    for (int32_t step : steps) expected.push_back(static_cast<uint32_t>(step) * 40);
    for (uint32_t t = 100 * 40; t <= 4200; t += 40) expected.push_back(t);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(fired[1], 400u) << "the first repeat comes after 400 ms";
}

TEST_F(WidgetTest, AWheelNotchCallsAWheelAreaTenTimes) {
    // The callback gets the wheel direction (2 or 1) instead of the widget's own param, which is 0
    // here. No mouse button needs to be pressed.
    Widget table[] = {{WIDGET_BUTTON, 0, 0, 100, 100, on_wheel, 0, nullptr, 0, WIDGET_STYLE_INVISIBLE}, {}};
    WidgetList list(table);
    struct Case {
        int32_t wheel, middle;
        size_t calls;
        const char* call;
    };
    const Case cases[] = {
        {7, 0, 10, "wheel 2"},   // toward the player
        {8, 0, 10, "wheel 1"},   // away
        {8, 1, 100, "wheel 1"},  // the middle button held
        {9, 0, 0, ""},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        point(50, 50);
        g_cursor_set.wheel = c.wheel;
        g_cursor_set.middle_held = c.middle;
        widget_list_input(list);
        // Has to be an ASSERT: front() and back() on an empty log would be undefined, so a wrong
        // count must end the test here.
        ASSERT_EQ(g_calls.size(), c.calls) << c.wheel;
        if (c.calls) {
            EXPECT_EQ(g_calls.front(), c.call);
            EXPECT_EQ(g_calls.back(), c.call);
        }
    }
    g_calls.clear();
    point(150, 50);
    g_cursor_set.wheel = 7;
    widget_list_input(list);
    EXPECT_TRUE(g_calls.empty()) << "only over the area";
}

TEST_F(WidgetTest, SliderStepsAndDrags) {
    Widget table[] = {{WIDGET_HSLIDER, 0, 0, 100, 10, nullptr, 1, nullptr, 0, WIDGET_STYLE_SLIDER, 0, on_slider}, {}};
    WidgetList list(table);
    Widget& w = table[0];
    g_slider_min = 0, g_slider_max = 9, g_slider_value = 0;
    // Asks the next input pass to fetch range and value through the slider callback, so that pass
    // has to run before any click is tested.
    list.needs_init = 1;
    widget_list_input(list);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"slider 1"}));
    EXPECT_EQ(w.slider_max, 9);
    // -1000 is the value for "not being dragged". Real values are the pixel offset inside the knob
    // where it was grabbed, so 0 could not serve.
    EXPECT_EQ(w.slider_drag, -1000);

    // Knob: 100 / 10 = 10 pixels at 0. A click after it pages up by
    // 9 x 10 / 90 = 1; a click before it pages down.
    g_calls.clear();
    click(80, 5);
    widget_list_input(list);
    EXPECT_EQ(w.slider_value, 1);
    EXPECT_EQ(g_page_step_seen, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"slider 7", "slider 2"}));
    // A pass with the button up separates the two clicks, so the second one counts as a new press.
    release();
    widget_list_input(list);
    click(3, 5);  // knob now at 10..19
    widget_list_input(list);
    EXPECT_EQ(w.slider_value, 0);

    // Grab the knob 5 pixels in, drag to x 50: (90 / 9 / 2 + 50 - 5) x 9 / 90 = 5.
    release();
    widget_list_input(list);
    g_calls.clear();
    click(5, 5);
    widget_list_input(list);
    EXPECT_EQ(w.slider_drag, 5);
    g_cursor_set.left_pressed = 0;
    // y 40 is below the 10-pixel-high slider. Once slider_drag holds a grab offset, the pointer no
    // longer has to be over the widget.
    point(50, 40);  // dragging goes on off the slider
    widget_list_input(list);
    EXPECT_EQ(w.slider_value, 5);
    // The same sum gives (5 + 500 - 5) x 9 / 90 = 50, far above the maximum of 9, so the clamp
    // decides the result.
    point(500, 40);
    widget_list_input(list);
    EXPECT_EQ(w.slider_value, 9) << "clamped to the range";
    // One call for the grab and one for each of the two moves.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"slider 3", "slider 3", "slider 3"}));
    release();
    widget_list_input(list);
    EXPECT_EQ(w.slider_drag, -1000);

    g_calls.clear();
    // The pointer is still at (500, 40), off the slider. Unlike the wheel area above, a slider
    // takes the wheel without being pointed at.
    g_cursor_set.wheel = 7;
    widget_list_input(list);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"slider 6"}));
}

TEST_F(WidgetTest, ASliderWithNoRoomForItsKnobKeepsItsValue) {
    // The 60 is larger than the slider's 50-pixel length, so the travel left for the knob is 50 -
    // 60 = -10. The drag formula divides by that travel, so neither the click nor the drag may
    // change the value of 4.
    Widget table[] = {{WIDGET_VSLIDER, 0, 0, 10, 50, nullptr, 1, nullptr, 60, WIDGET_STYLE_SLIDER, 0, on_slider}, {}};
    WidgetList list(table);
    g_slider_min = 0, g_slider_max = 9, g_slider_value = 4;
    list.needs_init = 1;
    widget_list_input(list);
    click(5, 45);
    widget_list_input(list);
    g_cursor_set.left_pressed = 0;
    point(5, 49);
    widget_list_input(list);
    EXPECT_EQ(table[0].slider_value, 4);
}

// Widgets name a row by its index, given as the last value in their table entry. Row 0 stands for
// no tooltip and mode -1 ends the table.
const TooltipEntry TEST_TOOLTIPS[] = {
    {0, 0, 0, 0},
    {1, 8, 302, 0},  // a floating box
    {2, 77, 3, 0},   // a hint-line text
    {-1, 0, 0, 0},
};

TEST_F(WidgetTest, ATooltipBoxAppearsAfterThePointerRests) {
    g_ui_root.tooltip_table = TEST_TOOLTIPS;
    Widget table[] = {
        {WIDGET_BUTTON, 0, 0, 50, 50, on_click, 1, nullptr, 0, 2, 1},
        {WIDGET_BUTTON, 100, 0, 50, 50, on_click, 2, nullptr, 0, 2, 2},
        {WIDGET_BUTTON, 200, 0, 50, 50, on_click, 3, nullptr, 0, 2, 9},  // beyond the table
        {WIDGET_BUTTON, 300, 0, 50, 50, on_click, 4, nullptr, 0, 2, 1},
        {},
    };
    WidgetList list(table);
    // Plays one frame. The clock moves before both passes, so advance is the time that has gone by
    // since the previous call.
    auto frame = [&](uint32_t advance) {
        host_.clock_ms += advance;
        widget_list_input(list);
        widget_list_tooltip(list);
    };
    point(10, 10);
    frame(0);
    // State 0 means no box, 1 means the rest time is running and 2 means the box is shown.
    EXPECT_EQ(list.tooltip_state, 1);
    frame(200);
    EXPECT_EQ(list.tooltip_state, 1) << "not before more than 200 ms";
    frame(1);
    EXPECT_EQ(list.tooltip_state, 2);
    EXPECT_EQ(list.tooltip_group, 8);
    EXPECT_EQ(list.tooltip_index, 302);
    frame(500);
    EXPECT_EQ(list.tooltip_state, 2) << "stays while the pointer stays on the widget";
    point(11, 10);
    frame(10);
    EXPECT_EQ(list.tooltip_state, 2) << "still the same widget";
    // This widget uses the same tooltip row as the first one, but the box still goes: it belongs
    // to the widget, not to the text.
    point(310, 10);
    frame(10);
    EXPECT_EQ(list.tooltip_state, 0) << "another widget under the pointer: the box goes";
    point(110, 10);
    frame(10);
    EXPECT_EQ(list.tooltip_state, 0) << "a hint-line tooltip shows no box";
    point(10, 10);
    frame(10);
    EXPECT_EQ(list.tooltip_state, 1) << "timing starts again";
    // 300 ms would be long enough, but the pointer moved 2 pixels while the time was running.
    // Movement matters only before the box appears; above, a shown box survived it.
    point(12, 10);
    frame(300);
    EXPECT_EQ(list.tooltip_state, 0) << "a moving pointer starts again";

    // Never while a button is held; never with tooltips off; briefing text swap.
    g_cursor_set.left_held = 1;
    // Two frames are needed for a fair check: the first would start the timing and the second
    // would show the box, as they do further down once nothing prevents it.
    frame(0);
    frame(300);
    EXPECT_EQ(list.tooltip_state, 0);
    g_cursor_set.left_held = 0;
    g_screen_state.show_tooltips = 0;
    frame(0);
    frame(300);
    EXPECT_EQ(list.tooltip_state, 0);
    g_screen_state.show_tooltips = 1;
    // The widget still names row 1, but the box now shows group 74, index 10 in place of 8 and
    // 302.
    g_screen_state.briefing_from_game = 1;
    frame(0);
    frame(300);
    EXPECT_EQ(list.tooltip_state, 2);
    EXPECT_EQ(list.tooltip_group, 74);
    EXPECT_EQ(list.tooltip_index, 10);
    point(210, 10);
    frame(0);
    frame(300);
    EXPECT_EQ(list.tooltip_state, 0) << "an index past the table shows nothing";
}

TEST_F(WidgetTest, PageBlocksStopsAndGroups) {
    Widget table[] = {
        {WIDGET_GROUP_HEADER, 0, 0, 0, 0, on_click, 0, on_draw},
        {WIDGET_BUTTON | WIDGET_GROUP_MEMBER, 0, 0, 10, 10, nullptr, 1, nullptr, 0, 1},
        {WIDGET_BUTTON | WIDGET_GROUP_MEMBER, 20, 0, 10, 10, nullptr, 2, nullptr, 0, 1},
        {WIDGET_PAGE, 0, 0, 0, 0, nullptr, 5},
        {WIDGET_BUTTON, 40, 0, 10, 10, on_click, 3, on_draw, 0, 1},
        {WIDGET_STOP},
        {WIDGET_PAGE, 0, 0, 0, 0, nullptr, 6},
        {WIDGET_BUTTON | WIDGET_TOP_LAYER, 60, 0, 10, 10, on_click, 4, on_draw, 0, 1},
        {WIDGET_STOP_ON_PAGE, 0, 0, 0, 0, nullptr, 7},
        {WIDGET_BUTTON, 80, 0, 10, 10, on_click, 5, on_draw, 0, 1},
        {static_cast<int32_t>(0x80000000u) | WIDGET_BUTTON, 100, 0, 10, 10, on_click, 6, on_draw, 0, 1},
        {},
    };
    WidgetList list(table);
    // The constructor has already worked on the table here: the header's param, given as 0, now
    // holds its number of members.
    EXPECT_EQ(table[0].param, 2) << "members counted";
    EXPECT_EQ(table[2].on_input, on_click) << "members take the header's callbacks";
    // The page was written with param 5. After construction param is the number of entries to skip
    // when the page is hidden, here the button and its stop, while the page number still decides
    // when the block shows.
    EXPECT_EQ(table[3].param, 2) << "a block ended by a stop counts the stop";
    // WIDGET_STOP_ON_PAGE does not close a block, so this one runs to the end of the table:
    // entries 7 to 10.
    EXPECT_EQ(table[6].param, 4);

    // Returns a copy of the log, so the result stays valid when the next call clears it.
    auto drawn = [&](int32_t pass) {
        g_calls.clear();
        widget_list_run(list, pass);
        return g_calls;
    };
    g_screen_state.sub_screen = 4;
    EXPECT_EQ(drawn(WIDGET_PASS_DRAW), (std::vector<std::string>{"draw 1", "draw 2"}));
    g_screen_state.sub_screen = 5;
    EXPECT_EQ(drawn(WIDGET_PASS_DRAW), (std::vector<std::string>{"draw 1", "draw 2", "draw 3"}))
        << "a shown block ending with a stop is the last thing run";
    g_screen_state.sub_screen = 6;
    // Button 4 is missing because it belongs to the top layer, which only the top pass below
    // draws. The stop for page 7 does not apply on page 6, so button 5 is reached; the entry with
    // the high bit set is not drawn in either pass.
    EXPECT_EQ(drawn(WIDGET_PASS_DRAW), (std::vector<std::string>{"draw 1", "draw 2", "draw 5"}));
    EXPECT_EQ(drawn(WIDGET_PASS_TOP), (std::vector<std::string>{"draw 4"}));

    // A click on a hidden page's button does nothing; the reset pass still reaches it.
    g_screen_state.sub_screen = 4;
    click(42, 5);
    g_calls.clear();
    widget_list_input(list);
    EXPECT_TRUE(g_calls.empty());
    table[4].pressed = 1;
    table[4].slider_value = 7;
    widget_list_run(list, WIDGET_PASS_RESET);
    EXPECT_EQ(table[4].pressed, 0);
    EXPECT_EQ(table[4].slider_value, 0);
}

TEST_F(WidgetTest, TheLeaveCallbackAndThePopupStop) {
    Widget table[] = {
        {WIDGET_SET_LEAVE_CALLBACK, 0, 0, 0, 0, on_click},
        {WIDGET_STOP_IF_POPUP},
        {WIDGET_BUTTON, 0, 0, 10, 10, on_click, 1, on_draw, 0, 1},
        {},
    };
    WidgetList list(table);
    g_popup_main.open_id = 3;
    widget_list_run(list, WIDGET_PASS_DRAW);
    // The draw pass stores the callback without calling it, which is why the log stays empty. The
    // entry comes before the popup stop, so it takes effect even with a popup open.
    EXPECT_EQ(g_screen_state.on_screen_applied, on_click);
    EXPECT_TRUE(g_calls.empty());
    // -1 means no popup is open; with 3 above, the run ended at the stop and the button was not
    // drawn.
    g_popup_main.open_id = -1;
    widget_list_run(list, WIDGET_PASS_DRAW);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"draw 1"}));
}

TEST(UcLayout, PositionsAndStatesByMission) {
    struct Case {
        int32_t id, mission, x, y, disabled;
    };
    // Missions without an entry of their own, including out-of-range ones such as 1000 and -1,
    // fall back to the default position. Disabling is separate from moving: mission 29 keeps the
    // default position but is disabled, while mission 2 has both.
    const Case cases[] = {
        {UC_KEEPS, 0, 467, 527, 0},         {UC_KEEPS, 1, 51, 503, 0},
        {UC_KEEPS, 2, 118, 506, 1},         {UC_KEEPS, 29, 467, 527, 1},
        {UC_KEEPS, 7, 467, 527, 0},         {UC_KEEPS, 1000, 467, 527, 0},
        {UC_KEEPS, 41, 467, 527, 0},        {UC_KEEPS, -1, 467, 527, 0},
        {UC_BLD_STABLES, 15, 299, 498, 1},  {UC_BLD_STABLES, 24, 299, 498, 0},
        {UC_SIEGE_TENT_1, 12, 592, 476, 0}, {UC_BACK, 21, 88, 558, 0},
        {UC_BACK, 20, 87, 558, 0},          {139, 3, 0, 0, 0},  // no such id
    };
    for (const Case& c : cases) {
        // The start value -5 is expected in no case, so a result left unwritten shows up. An
        // unknown id has to write zeros too.
        int32_t x = -5, y = -5, disabled = -5;
        find_uc_entry(UC_LAYOUT_TABLE, c.id, x, y, disabled, c.mission);
        EXPECT_EQ(x, c.x) << c.id << "/" << c.mission;
        EXPECT_EQ(y, c.y) << c.id << "/" << c.mission;
        EXPECT_EQ(disabled, c.disabled) << c.id << "/" << c.mission;
    }
    // The end row is recognised by default_x being -1, so no real row may use that as its default.
    int32_t rows = 0;
    while (UC_LAYOUT_TABLE[rows].default_x != -1) ++rows;
    EXPECT_EQ(rows, 279);
}

TEST_F(WidgetTest, LayoutWidgetsMoveAndDisappearByMission) {
    g_ui_root.uc_layout = UC_LAYOUT_TABLE;
    // WIDGET_FROM_LAYOUT in the x field marks the widget as placed by the layout table, and the y
    // field then carries the layout id. The constructor moves that id to uc_id, leaving x and y
    // free for real positions.
    Widget table[] = {{WIDGET_BUTTON, WIDGET_FROM_LAYOUT, UC_KEEPS, 30, 20, on_click, 1, on_draw, 0, 1}, {}};
    WidgetList list(table);
    EXPECT_EQ(table[0].uc_id, UC_KEEPS);
    apply_uc_layout(list, 1);
    EXPECT_EQ(table[0].x, 51);
    click(60, 510);
    widget_list_input(list);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"click 1"}));
    apply_uc_layout(list, 2);
    g_calls.clear();
    // Mission 2 puts the widget at (118, 506), so this click would hit it if it were not disabled.
    click(120, 510);
    widget_list_input(list);
    widget_list_run(list, WIDGET_PASS_DRAW);
    EXPECT_TRUE(g_calls.empty()) << "withheld in mission 2";
}

TEST_F(WidgetTest, ThePanelSlideOutFadesAndComesBackFromTheOtherSide) {
    init_panel_slide(17, 516);
    EXPECT_EQ(g_ui_root.slide_direction, -1);
    // Each start flips the direction, so the -1 set by init becomes 1 for the first slide.
    start_panel_slide(300);
    EXPECT_EQ(g_ui_root.slide_direction, 1);
    struct Step {
        uint32_t at;
        int32_t progress, shift;
    };
    // Progress is elapsed x 100 / 300, but at least 1. The shift is progress x 376 / 100, rounded
    // down: 20 gives 75. From 50 on, 376 is taken off, so the panel jumps to the far side and runs
    // back to 0: 80 gives 300 - 376 = -76.
    const Step steps[] = {{0, 1, 3},     {60, 20, 75}, {147, 49, 184}, {150, 50, 188 - 376}, {240, 80, 300 - 376},
                          {300, 100, 0}, {600, 100, 0}};
    const uint32_t start = host_.clock_ms;
    for (const Step& s : steps) {
        host_.clock_ms = start + s.at;
        update_panel_slide();
        EXPECT_EQ(g_ui_root.slide_progress, s.progress) << s.at;
        EXPECT_EQ(g_ui_root.slide_shift, s.shift) << s.at;
        // The slide still counts as active at 300 ms, when progress has reached 100; by 600 ms it
        // is over.
        EXPECT_EQ(g_ui_root.slide_active, s.at < 600 ? 1 : 0) << s.at;
    }

    // The next slide goes the other way.
    start_panel_slide(300);
    EXPECT_EQ(g_ui_root.slide_direction, -1);
    host_.clock_ms += 60;
    update_panel_slide();
    EXPECT_EQ(g_ui_root.slide_shift, -75);

    // The sliding widgets: no input while sliding, not drawn mid-slide.
    Widget table[] = {
        {WIDGET_BUTTON, 0, 0, 10, 10, on_click, 1, on_draw, 0, 1},
        {WIDGET_SLIDE_MARKER},
        {WIDGET_BUTTON, 100, 0, 10, 10, on_click, 2, on_draw, 0, 1},
        {},
    };
    WidgetList list(table);
    // Hits the button after the slide marker. The slide begun above is still active, so the click
    // is ignored.
    click(105, 5);
    g_calls.clear();
    widget_list_input(list);
    EXPECT_TRUE(g_calls.empty());
    // Progress and shift are set by hand from here on, without update_panel_slide, to pick exact
    // points of the slide for drawing.
    g_ui_root.slide_progress = 50;
    widget_list_run(list, WIDGET_PASS_DRAW);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"draw 1"}));
    g_calls.clear();
    g_ui_root.slide_progress = 20;
    g_ui_root.slide_shift = -75;
    widget_list_run(list, WIDGET_PASS_DRAW);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"draw 1", "draw 2"}));
    // The shift is subtracted from the widget's position: 100 - (-75) = 175. Button 2 is drawn
    // last, so current_control still describes it.
    EXPECT_EQ(current_control.x, 175);
    // Whole-number division: 640 / 45 gives 14.
    EXPECT_EQ(current_control.tint, 20 * 32 / 45);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The game's tooltip rows: 355 of them and the end row; every build button's
// code has its one building-cost row; the rows whose hint kind carries a
// key carry the right one.
TEST(TooltipTable, RowsForEveryNamedWidget) {
    int32_t rows = 0;
    while (TOOLTIP_TABLE[rows].mode != -1) ++rows;
    EXPECT_EQ(rows, 355);
    EXPECT_EQ(TOOLTIP_TABLE[0].mode, 0) << "index 0 is no tooltip";
    for (int32_t i = 0; i < rows; ++i) {
        EXPECT_GE(TOOLTIP_TABLE[i].mode, 0) << i;
        EXPECT_LE(TOOLTIP_TABLE[i].mode, 11) << i;
    }

    const int32_t build_codes[] = {
        80,  25,  26,  27,  46,  81,  87, 86, 110, 111, 112, 113, 114, 106, 107, 105, 148, 98,  99,  312, 140, 141, 142,
        143, 144, 145, 146, 147, 60,  61, 62, 63,  64,  65,  88,  89,  180, 210, 211, 120, 122, 123, 121, 175, 160, 166,
        169, 313, 318, 324, 325, 327, 77, 51, 52,  56,  55,  90,  91,  54,  93,  95,  96,  97,  330, 177, 176, 301, 305,
        306, 307, 308, 310, 311, 129, 78, 70, 72,  71,  73,  74,  75,  76,  92,  83,  84,  85,  50,  82};
    for (int32_t code : build_codes) {
        const int32_t i = tooltip_of_build_code(code);
        // Row 0 is the "nothing found" answer, so a valid result must be above it. Ending the test
        // here also keeps a bad index from being used on the table.
        ASSERT_GT(i, 0) << code;
        EXPECT_EQ(TOOLTIP_TABLE[i].mode, TOOLTIP_MODE_BUILD_COST) << code;
        int32_t found = 0;
        // The lookup returns a single row and cannot reveal a duplicate, so the whole table is
        // counted for each code.
        for (int32_t k = 0; k < rows; ++k)
            found += TOOLTIP_TABLE[k].mode == TOOLTIP_MODE_BUILD_COST && TOOLTIP_TABLE[k].key == code ? 1 : 0;
        EXPECT_EQ(found, 1) << code;
    }
    for (int32_t code = 248; code <= 286; ++code) {
        // Codes 261 to 269 are left out, so this loop says nothing about them.
        if (code <= 260 || code >= 270) {
            EXPECT_GT(tooltip_of_build_code(code), 0) << code;
        }
    }
    EXPECT_EQ(tooltip_of_build_code(0), 0);
    EXPECT_EQ(tooltip_of_build_code(287), 0) << "a stance command is no building";

    struct Named {
        int32_t index, mode, key;
    };
    // Pins fixed row numbers, since widgets refer to rows by index and an inserted or removed row
    // would shift those after it. Keys need not follow row order: rows 76 and 77 carry keys 2 and
    // 3, while 78 and 79 carry 0 and 1.
    const Named named[] = {
        {1, 2, 0},   {4, 2, 0},   {127, 2, 0}, {318, 2, 0}, {129, 2, 0},  {131, 2, 0},  {78, 6, 0},
        {79, 6, 1},  {76, 6, 2},  {77, 6, 3},  {80, 6, 4},  {81, 6, 5},   {82, 6, 6},   {85, 2, 0},
        {226, 2, 0}, {218, 2, 0}, {225, 2, 0}, {264, 8, 0}, {351, 11, 0}, {352, 11, 1}, {353, 11, 2},
        {314, 7, 0}, {317, 7, 0}, {344, 7, 0}, {349, 7, 0}, {325, 1, 0},  {326, 1, 0},
    };
    for (const Named& n : named) {
        EXPECT_EQ(TOOLTIP_TABLE[n.index].mode, n.mode) << n.index;
        EXPECT_EQ(TOOLTIP_TABLE[n.index].key, n.key) << n.index;
        EXPECT_EQ(TOOLTIP_TABLE[n.index].group, 8) << n.index;
    }
}

}  // namespace
}  // namespace vk
