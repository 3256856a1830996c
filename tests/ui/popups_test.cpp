#include "ui/popups.h"

#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

class PopupTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    int32_t held_width_ = 0, held_height_ = 0;
    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 5000;
        held_width_ = g_display.width;
        held_height_ = g_display.height;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_cursor_set = CursorSet{};
        g_menu_panel_stack = MenuPanelStack{};
        popup_window_init(g_popup_main, 0);
        popup_window_init(g_popup_slider, 1);
        screen(800, 600, SCREEN_GAME);
    }
    void TearDown() override {
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_slider, POPUP_NONE, 0);
        g_display.width = held_width_;
        g_display.height = held_height_;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_cursor_set = CursorSet{};
        g_menu_panel_stack = MenuPanelStack{};
        set_host(nullptr);
    }
    static void screen(int32_t w, int32_t h, int32_t id) {
        g_display.width = w;
        g_display.height = h;
        g_screen_state.screen = id;
    }
};

struct Placement {
    int32_t width, height, screen, id;
    int32_t x, y, w, h;
};

TEST_F(PopupTest, PlacesCentredAboveThePanelOnGameViewsAndByTheLayoutElsewhere) {
    // The confirmation (450 x 150 in a 24-pixel frame) is raised to 456 x 168.
    const Placement cases[] = {
        {800, 600, SCREEN_GAME, POPUP_CONFIRM, 172, 152, 456, 168},  // (600 - 128) / 2 - 84
        {800, 600, SCREEN_GAME_INFO, POPUP_CONFIRM, 172, 152, 456, 168},
        {800, 600, SCREEN_MAIN_MENU, POPUP_CONFIRM, 172, 216, 456, 168},      // 300 - 84
        {1024, 768, SCREEN_GAME, POPUP_CONFIRM, 284, 236, 456, 168},          // (768 - 128) / 2 - 84
        {1024, 768, SCREEN_MAIN_MENU, POPUP_MP_CONNECT, 262, 164, 504, 408},  // (150, 80) + the layout's offset
        {1024, 768, SCREEN_MAIN_MENU, POPUP_PROGRESS, 308, 164, 408, 120},    // x centred, y 80 + 84
        {800, 600, SCREEN_GAME, POPUP_TUTORIAL, 100, 20, 600, 150},           // no frame: no rounding
        // Kept whole on the screen: the events list (408 x 552 in its frame)
        // centred above the panel would start at 236 - 276 = -40; the load
        // list (720 x 408) at 640 x 480 at x 320 - 360 = -40; the side help
        // at 640 x 480 at (400 - 80, 0 - 60), its right 80 columns off the
        // screen.
        {800, 600, SCREEN_GAME, POPUP_FREEBUILD_EVENTS, 196, 0, 408, 552},
        {800, 600, SCREEN_MAIN_MENU, POPUP_FREEBUILD_EVENTS, 196, 24, 408, 552},  // 300 - 276
        {640, 480, SCREEN_MAIN_MENU, POPUP_LOAD_GAME, 0, 36, 720, 408},
        {640, 480, SCREEN_MAIN_MENU, POPUP_HELP_SIDE, 240, 0, 400, 600},
        {1024, 768, SCREEN_GAME, POPUP_FREEBUILD_EVENTS, 308, 44, 408, 552},  // (768 - 128) / 2 - 276
    };
    for (const Placement& c : cases) {
        screen(c.width, c.height, c.screen);
        open_popup(g_popup_main, c.id, 0);
        const PopupTemplate& t = g_popup_main.shown;
        EXPECT_EQ(g_popup_main.open_id, c.id);
        EXPECT_EQ(t.x, c.x) << c.id << " on " << c.screen;
        EXPECT_EQ(t.y, c.y) << c.id << " on " << c.screen;
        EXPECT_EQ(t.width, c.w);
        EXPECT_EQ(t.height, c.h);
        EXPECT_EQ(g_popup_main.fade, 32);
        EXPECT_EQ(g_popup_main.open_time, 5000u);
    }
}

TEST_F(PopupTest, UnknownIdsAndMinusOneCloseTheWindow) {
    open_popup(g_popup_main, POPUP_CONFIRM, 0);
    for (int32_t id : {16, 20, 106, 107, 9999, -7, -1}) {
        open_popup(g_popup_main, POPUP_CONFIRM, 0);
        open_popup(g_popup_main, id, 0);
        EXPECT_EQ(g_popup_main.open_id, POPUP_NONE) << id;
        int32_t x, y, w, h;
        EXPECT_FALSE(popup_client_rect(g_popup_main, x, y, w, h));
    }
    EXPECT_EQ(find_popup_template(16), nullptr);
    EXPECT_NE(find_popup_template(POPUP_DEBUG_TILE), nullptr);
}

// Closing a window readies the list of the popup it showed, as opening
// does: no control left hovered, pressed or dragging, no tooltip, buttons
// shown pressed only in the frame of the press, the sliders to ask their
// range again. The same for every way of closing.
TEST_F(PopupTest, ClosingReadiesTheClosedPopupsList) {
    static Widget table[3] = {};
    static WidgetList list;
    static PopupTemplate popup;
    constexpr int32_t ID = 4250;
    static const bool registered = [] {
        table[0].kind = WIDGET_BUTTON;
        table[0].width = table[0].height = 20;
        table[1].kind = WIDGET_HSLIDER;
        table[1].width = 100;
        table[1].height = 10;
        widget_list_bind(list, table);
        register_popup_template(popup, ID, 100, 100, 200, 100, 0, nullptr, &list);
        return true;
    }();
    (void)registered;
    struct Case {
        const char* what;
        void (*close)();
    };
    const Case cases[] = {
        {"open_popup -1", [] { open_popup(g_popup_main, POPUP_NONE, 0); }},
        {"open_popup of an id without a template", [] { open_popup(g_popup_main, 16, 0); }},
        {"open_popup_at -1", [] { open_popup_at(g_popup_main, POPUP_NONE, 10, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_popup(g_popup_main, ID, 0);
        table[0].hovered = table[0].pressed = 1;
        table[1].slider_drag = 7;
        table[1].slider_value = 40;
        list.tooltip_state = 2;
        list.press_timeout = 1000;
        list.needs_init = 0;
        c.close();
        EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
        EXPECT_EQ(table[0].hovered, 0);
        EXPECT_EQ(table[0].pressed, 0);
        EXPECT_EQ(table[1].slider_drag, -1000);
        EXPECT_EQ(table[1].slider_value, 0);
        EXPECT_EQ(list.tooltip_state, 0);
        EXPECT_EQ(list.press_timeout, 0);
        EXPECT_EQ(list.needs_init, 1);
    }
}

TEST_F(PopupTest, OpeningClosesTheMenuPanelsUnlessKept) {
    g_menu_panel_stack.open_panel = 5;
    open_popup(g_popup_main, POPUP_CONFIRM, 1);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 5);
    open_popup(g_popup_main, POPUP_CONFIRM, 0);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
}

TEST_F(PopupTest, OpenAtKeepsTheWindowInsideTheScreen) {
    open_popup_at(g_popup_slider, POPUP_SLIDER, 790, 595);
    EXPECT_EQ(g_popup_slider.shown.x, 800 - 204);
    EXPECT_EQ(g_popup_slider.shown.y, 600 - 17);
    open_popup_at(g_popup_slider, POPUP_SLIDER, -30, -4);
    EXPECT_EQ(g_popup_slider.shown.x, 0);
    EXPECT_EQ(g_popup_slider.shown.y, 0);
    open_popup_at(g_popup_slider, POPUP_SLIDER, 100, 200);
    EXPECT_EQ(g_popup_slider.shown.x, 100);
    EXPECT_EQ(g_popup_slider.shown.y, 200);
}

TEST_F(PopupTest, BlocksTheScreenEverywhereOnTheFrontEndButOnlyUnderThePointerInGame) {
    open_popup(g_popup_main, POPUP_CONFIRM, 0);  // (172, 152) 456 x 168 on the game view
    g_cursor_set.mouse_x = 20;
    g_cursor_set.mouse_y = 20;
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_main.pointer_over, 0);
    g_cursor_set.mouse_x = 300;
    g_cursor_set.mouse_y = 200;
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_main.pointer_over, 1);

    screen(800, 600, SCREEN_MAIN_MENU);
    open_popup(g_popup_main, POPUP_CONFIRM, 0);
    g_cursor_set.mouse_x = 5;
    g_cursor_set.mouse_y = 5;
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_main.pointer_over, 1);

    // The tutorial box lets clicks through except on its own widgets; the
    // briefing's help page never holds the pointer.
    screen(800, 600, SCREEN_GAME);
    open_popup(g_popup_main, POPUP_TUTORIAL, 0);
    g_cursor_set.mouse_x = 300;
    g_cursor_set.mouse_y = 60;
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_main.pointer_over, 0);
    screen(800, 600, SCREEN_MAIN_MENU);
    open_popup(g_popup_main, POPUP_HELP_BRIEFING, 0);
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_main.pointer_over, 0);
}

TEST_F(PopupTest, DebugWindowsDragByTheirTitleBarAndStayAboveThePanel) {
    // Frame by frame as the main loop runs it: the mouse's frame state,
    // then the window's input.
    open_popup(g_popup_main, POPUP_DEBUG_TILE, 0);  // (267, 3) 400 x 142
    CursorSet& c = g_cursor_set;
    c.set_mouse_event(300, 8, MOUSE_LEFT_DOWN);
    c.update_mouse_state();
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_main.dragging, 1);
    c.set_mouse_event(300, 590, MOUSE_MOVE);
    c.update_mouse_state();
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_main.shown.y, 600 - 128 - 142);
    c.set_mouse_event(300, 590, MOUSE_LEFT_UP);
    c.update_mouse_state();
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_main.dragging, 0);
}

// The frame's input as the main loop runs it: the slider window, the main
// window unless the pointer is over the slider, then the screen's list
// unless the pointer is over a popup. The screen's list records what it
// saw of the left button.
class PopupClickTest : public PopupTest {
protected:
    static constexpr int32_t POPUP_ID = 4242;
    static inline int32_t closes = 0;
    static inline int32_t seen_pressed = 0, seen_held = 0, seen_released = 0;

    static void close_window(int32_t) {
        ++closes;
        open_popup(g_popup_main, POPUP_NONE, 0);
    }
    static void screen_frame(int32_t) {
        const CursorSet& c = g_cursor_set;
        seen_pressed += c.left_pressed;
        seen_held += c.left_held;
        seen_released += c.left_released;
    }

    Widget screen_table_[2] = {};
    WidgetList screen_list_;

    void SetUp() override {
        PopupTest::SetUp();
        closes = seen_pressed = seen_held = seen_released = 0;
        // A 200 x 100 popup (216 x 120 in its frame) centred above the
        // panel at (292, 176), with a button at (20, 20), 60 x 30, that
        // closes it. Registered once for the program (the registry keeps it).
        static Widget popup_table[2] = {};
        static WidgetList popup_list;
        static PopupTemplate popup;
        static const bool registered = [] {
            popup_table[0].kind = WIDGET_BUTTON;
            popup_table[0].x = 20;
            popup_table[0].y = 20;
            popup_table[0].width = 60;
            popup_table[0].height = 30;
            popup_table[0].on_input = close_window;
            widget_list_bind(popup_list, popup_table);
            register_popup_template(popup, POPUP_ID, POPUP_CENTRED, POPUP_CENTRED, 200, 100, POPUP_FLAG_FRAME24,
                                    nullptr, &popup_list);
            return true;
        }();
        (void)registered;
        screen_table_[0].kind = WIDGET_FRAME;
        screen_table_[0].on_input = screen_frame;
        widget_list_bind(screen_list_, screen_table_);
    }

    void frame(const std::vector<int32_t>& events, int32_t x, int32_t y) {
        for (int32_t e : events) g_cursor_set.set_mouse_event(x, y, e);
        host_.clock_ms += 16;
        g_cursor_set.update_mouse_state();
        popup_input(g_popup_slider);
        if (!g_popup_slider.pointer_over) popup_input(g_popup_main);
        if (!g_popup_slider.pointer_over && !g_popup_main.pointer_over) widget_list_input(screen_list_);
    }
    int32_t seen() const { return seen_pressed + seen_held + seen_released; }
};

TEST_F(PopupClickTest, AClickAPopupTakesNeverReachesTheScreen) {
    constexpr int32_t BX = 320, BY = 210, MAP_X = 20, MAP_Y = 20;  // on the button; on the map
    struct Frame {
        std::vector<int32_t> events;
        int32_t x, y;
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"a click", {{{MOUSE_LEFT_DOWN}, BX, BY}, {{MOUSE_LEFT_UP}, BX, BY}, {{}, BX, BY}}},
        {"a tap within one frame", {{{MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, BX, BY}, {{}, BX, BY}, {{}, BX, BY}}},
        {"a slow click", {{{MOUSE_LEFT_DOWN}, BX, BY}, {{}, BX, BY}, {{}, BX, BY}, {{MOUSE_LEFT_UP}, BX, BY}}},
        {"released over the map",
         {{{MOUSE_LEFT_DOWN}, BX, BY},
          {{MOUSE_MOVE}, MAP_X, MAP_Y},
          {{MOUSE_LEFT_UP}, MAP_X, MAP_Y},
          {{}, MAP_X, MAP_Y}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_cursor_set = CursorSet{};
        closes = seen_pressed = seen_held = seen_released = 0;
        open_popup(g_popup_main, POPUP_ID, 0);
        ASSERT_EQ(g_popup_main.shown.x, 292);
        ASSERT_EQ(g_popup_main.shown.y, 176);
        for (const Frame& f : c.frames) frame(f.events, f.x, f.y);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
        EXPECT_EQ(seen(), 0);
        // The next click on the map is the map's.
        frame({MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, MAP_X, MAP_Y);
        frame({}, MAP_X, MAP_Y);
        EXPECT_EQ(seen_pressed, 1);
        EXPECT_EQ(seen_released, 1);
    }
}

TEST_F(PopupClickTest, APressOverThePopupIsItsOwnEvenWhereNothingTakesIt) {
    open_popup(g_popup_main, POPUP_ID, 0);
    frame({MOUSE_LEFT_DOWN}, 480, 270);  // inside the frame, beside the button
    frame({MOUSE_MOVE}, 20, 20);
    frame({MOUSE_LEFT_UP}, 20, 20);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(seen(), 0);
    // Beside the popup on the game view the map takes the click.
    frame({MOUSE_LEFT_DOWN}, 20, 20);
    frame({MOUSE_LEFT_UP}, 20, 20);
    EXPECT_EQ(seen_pressed, 1);
    EXPECT_EQ(seen_released, 1);
}

TEST_F(PopupClickTest, AClickOutsideThatClosesTheSliderGoesOnToTheScreen) {
    int32_t target = 0;
    init_slider_popup(g_popup_slider, 0, 10, 5, &target, nullptr);
    open_popup_at(g_popup_slider, POPUP_SLIDER, 100, 100);
    frame({MOUSE_LEFT_DOWN}, 20, 20);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE);
    frame({MOUSE_LEFT_UP}, 20, 20);
    EXPECT_EQ(seen_pressed, 1);
    EXPECT_EQ(seen_released, 1);
}

TEST(SliderScale, NarrowRangesAreLinearWideOnesGiveTheLowestFifthFourPositionsAUnit) {
    EXPECT_EQ(slider_scale_end(0, 100), 100);
    EXPECT_EQ(slider_position_of(0, 100, 37), 37);
    EXPECT_EQ(slider_value_at(0, 100, 37), 37);
    // 0..1000: the scale runs 0..1600; values 0..200 use positions 0..800.
    EXPECT_EQ(slider_scale_end(0, 1000), 1600);
    EXPECT_EQ(slider_position_of(0, 1000, 0), 0);
    EXPECT_EQ(slider_position_of(0, 1000, 100), 400);
    EXPECT_EQ(slider_position_of(0, 1000, 200), 800);
    EXPECT_EQ(slider_position_of(0, 1000, 600), 1200);
    EXPECT_EQ(slider_position_of(0, 1000, 1000), 1600);
    EXPECT_EQ(slider_value_at(0, 1000, 400), 100);
    EXPECT_EQ(slider_value_at(0, 1000, 800), 200);
    EXPECT_EQ(slider_value_at(0, 1000, 1200), 600);
    EXPECT_EQ(slider_value_at(0, 1000, 1600), 1000);
    // 200 units is the widest linear range; 201 is compressed.
    EXPECT_EQ(slider_scale_end(0, 200), 200);
    EXPECT_EQ(slider_position_of(0, 200, 150), 150);
    EXPECT_EQ(slider_value_at(0, 200, 150), 150);
    EXPECT_EQ(slider_scale_end(0, 201), 321);         // 201 + 603 / 5
    EXPECT_EQ(slider_position_of(0, 201, 150), 270);  // 150 + 120
    EXPECT_EQ(slider_position_of(0, 201, 40), 160);   // 4 x 40: 40 is the lowest fifth's top
    EXPECT_EQ(slider_value_at(0, 201, 270), 150);
    EXPECT_EQ(slider_value_at(0, 201, 160), 40);
    // Inside the lowest fifth, four positions a unit; up to half the scale a
    // position is a quarter unit.
    EXPECT_EQ(slider_position_of(0, 1000, 190), 760);
    EXPECT_EQ(slider_value_at(0, 1000, 600), 150);
    // With an offset range the values keep their minimum.
    EXPECT_EQ(slider_position_of(50, 1050, 250), 800);
    EXPECT_EQ(slider_value_at(50, 1050, 1200), 650);
}

TEST_F(PopupTest, TheSliderPopupWritesItsTargetOnTheCompressedScaleAndClosesOnAClickOutside) {
    int32_t target = -1;
    static int32_t closes = 0;
    closes = 0;
    init_slider_popup(g_popup_slider, 0, 1000, 200, &target, [] { ++closes; });
    open_popup_at(g_popup_slider, POPUP_SLIDER, 100, 100);
    const PopupTemplate* t = find_popup_template(POPUP_SLIDER);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->list, nullptr);
    Widget& slider = t->list->table[1];
    ASSERT_EQ(slider.kind, WIDGET_HSLIDER);
    int32_t min = -1, max = -1, value = -1;
    slider.on_slider(0, SLIDER_INIT, &min, &max, &value);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 1600);
    EXPECT_EQ(value, 800);
    value = 1200;
    slider.on_slider(0, SLIDER_DRAGGED, &min, &max, &value);
    EXPECT_EQ(target, 600);
    int32_t step = 700;
    slider.on_slider(0, SLIDER_PAGE_STEP, &min, &max, &step);
    EXPECT_EQ(step, 4);
    step = 900;
    slider.on_slider(0, SLIDER_PAGE_STEP, &min, &max, &step);
    EXPECT_EQ(step, 1);

    // A narrow range pages by one unit.
    int16_t small = 0;
    init_slider_popup_short(g_popup_slider, 0, 50, 20, &small, nullptr);
    step = 20;
    slider.on_slider(0, SLIDER_PAGE_STEP, &min, &max, &step);
    EXPECT_EQ(step, 1);
    init_slider_popup_short(g_popup_slider, 0, 50, 20, &small, nullptr);
    value = 33;
    slider.on_slider(0, SLIDER_DRAGGED, &min, &max, &value);
    EXPECT_EQ(small, 33);
    EXPECT_EQ(target, 600);

    init_slider_popup(g_popup_slider, 0, 1000, 200, &target, [] { ++closes; });
    open_popup_at(g_popup_slider, POPUP_SLIDER, 100, 100);
    g_cursor_set.mouse_x = 10;
    g_cursor_set.mouse_y = 10;
    g_cursor_set.left_pressed = 1;
    popup_input(g_popup_slider);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(g_popup_slider.pointer_over, 0);
}

// Over the game view the window's list draws on the view surface, its
// corner already turned into the view's coordinates: the slider's knob (at
// 0, two pixels in from the window's corner) stands on the window's frame,
// not shifted by the view's origin a second time.
TEST_F(PopupTest, TheSliderWindowOverTheGameViewDrawsItsSliderOnItsFrame) {
    std::vector<uint16_t> view(static_cast<size_t>(VIEW_PITCH) * VIEW_HEIGHT, 0);
    uint16_t* held_view = g_display.view_pixels;
    const int32_t held_x = g_display.view_origin_x, held_y = g_display.view_origin_y;
    const uint16_t held_knob = g_display.ui_colours[COLOUR_PARCHMENT];
    g_display.view_pixels = view.data();
    g_display.view_origin_x = 40;
    g_display.view_origin_y = 30;
    g_display.ui_colours[COLOUR_PARCHMENT] = 0x7FFF;
    int32_t target = 0;
    init_slider_popup(g_popup_slider, 0, 100, 0, &target, nullptr);
    open_popup_at(g_popup_slider, POPUP_SLIDER, 200, 300);
    ASSERT_EQ(g_popup_slider.shown.x, 200);
    ASSERT_EQ(g_popup_slider.shown.y, 300);
    draw_popup(g_popup_slider);
    auto at = [&](int32_t x, int32_t y) { return view[static_cast<size_t>(y) * VIEW_PITCH + x]; };
    EXPECT_EQ(at(200 + 40 + 2, 300 + 30 + 2), 0x7FFF);
    EXPECT_EQ(at(200 + 40 + 2 + 5, 300 + 30 + 2 + 7), 0x7FFF);
    EXPECT_NE(at(200 + 80 + 2, 300 + 60 + 2), 0x7FFF);
    g_display.view_pixels = held_view;
    g_display.view_origin_x = held_x;
    g_display.view_origin_y = held_y;
    g_display.ui_colours[COLOUR_PARCHMENT] = held_knob;
}

}  // namespace
}  // namespace vk
