// The frame's input over the game view: a press on a control that lies over
// the map (a popup's, or a button of the lag notice or the resynchronisation
// box) is that control's to its release. The screen's widgets, the map
// pointer among them, never see its press, its holding or its release, so
// a click on the lag notice's Remove button sends no troops to the tile
// under it; the control acts once.
#include "platform/app/win_main.h"

#include "buildings/lords.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "ui/menu_panels.h"
#include "ui/net_overlays.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

uint32_t g_notice_now = 0;
uint32_t notice_clock() { return g_notice_now; }

class FrameInputTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    int32_t held_width_ = 0, held_height_ = 0;
    WidgetList* held_list_ = nullptr;
    uint32_t (*held_clock_)() = nullptr;
    GameBlock held_game_{};
    Widget screen_table_[2] = {};
    WidgetList screen_list_;
    static inline int32_t seen_pressed = 0, seen_held = 0, seen_released = 0;

    // The game view's per-frame entry (where the map pointer runs): what it sees.
    static void screen_frame(int32_t) {
        const CursorSet& c = g_cursor_set;
        seen_pressed += c.left_pressed;
        seen_held += c.left_held;
        seen_released += c.left_released;
    }

    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 5000;
        held_width_ = g_display.width;
        held_height_ = g_display.height;
        g_display.width = 800;
        g_display.height = 600;
        g_display.view_origin_x = g_display.view_origin_y = 0;
        g_screen_state = ScreenState{};
        g_screen_state.screen = SCREEN_GAME;
        g_screen_state.sub_screen = 10;
        g_cursor_set = CursorSet{};
        g_menu_panel_stack = MenuPanelStack{};
        popup_window_init(g_popup_main, 0);
        popup_window_init(g_popup_slider, 1);
        g_world_view.pointer_over_map = 0;
        screen_table_[0].kind = WIDGET_FRAME;
        screen_table_[0].on_input = screen_frame;
        widget_list_bind(screen_list_, screen_table_);
        held_list_ = g_ui_root.active_list;
        g_ui_root.active_list = &screen_list_;
        held_clock_ = g_lag_notice_clock;
        g_lag_notice_clock = notice_clock;
        g_notice_now = 300000;
        held_game_ = g_lords_state.game;
        g_net_session = NetSession{};
        reset_overlays();
        seen_pressed = seen_held = seen_released = 0;
    }
    void TearDown() override {
        open_popup(g_popup_main, POPUP_NONE, 0);
        open_popup(g_popup_slider, POPUP_NONE, 0);
        reset_overlays();
        g_net_session = NetSession{};
        g_lords_state.game = held_game_;
        g_lag_notice_clock = held_clock_;
        g_ui_root.active_list = held_list_;
        g_display.width = held_width_;
        g_display.height = held_height_;
        g_screen_state = ScreenState{};
        g_cursor_set = CursorSet{};
        set_host(nullptr);
    }

    // A networked game this machine hosts, with player 2 silent for 20 s:
    // the lag notice about him shows the host's Remove button.
    static void silent_player_on_host() {
        NetSession& s = g_net_session;
        s.networked = 1;
        s.is_host = 1;
        s.local_slot = 1;
        s.local_dpid = 11;
        s.host_dpid = 11;
        s.slot_dpid[1] = 11;
        s.slot_dpid[2] = 12;
        s.lag_warning_slot = 2;
        s.heard_ms[2] = g_notice_now - 20000;
        show_overlay(OVERLAY_LAG_NOTICE, 1);
    }
    // The host during a resynchronisation: the box with its End button.
    static void repair_on_host() {
        NetSession& s = g_net_session;
        sent.clear();
        s.packet_sink = record;
        s.networked = 1;
        s.is_host = 1;
        s.local_slot = 1;
        s.slot_dpid[1] = 11;
        s.slot_dpid[2] = 12;
        show_overlay(OVERLAY_MP_WAITING, 1);
    }
    // The commands sent to the other players, by type.
    static inline std::vector<int32_t> sent;
    static void record(void*, int32_t type, int32_t, const uint8_t*, int32_t, int32_t) { sent.push_back(type); }
    static int32_t end_game_commands() {
        int32_t n = 0;
        for (const int32_t type : sent) n += type == CHORE_END_GAME ? 1 : 0;
        return n;
    }

    void frame(const std::vector<int32_t>& events, int32_t x, int32_t y) {
        g_cursor_set.set_mouse_event(x, y, MOUSE_MOVE);
        for (int32_t e : events) g_cursor_set.set_mouse_event(x, y, e);
        host_.clock_ms += 16;
        g_cursor_set.update_mouse_state();
        frame_input();
    }
    int32_t seen() const { return seen_pressed + seen_held + seen_released; }
};

struct Frame {
    std::vector<int32_t> events;
    bool on_button;  // else over the open map
};
struct Sequence {
    const char* what;
    std::vector<Frame> frames;
};
const Sequence SEQUENCES[] = {
    {"a click", {{{MOUSE_LEFT_DOWN}, true}, {{MOUSE_LEFT_UP}, true}, {{}, true}}},
    {"a tap within one frame", {{{MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, true}, {{}, true}, {{}, true}}},
    {"a slow click", {{{MOUSE_LEFT_DOWN}, true}, {{}, true}, {{}, true}, {{MOUSE_LEFT_UP}, true}}},
    {"released over the map", {{{MOUSE_LEFT_DOWN}, true}, {{}, false}, {{MOUSE_LEFT_UP}, false}, {{}, false}}},
};

// The lag notice (400, 10, from the top, centred): its Remove button at
// (400, 62), 180 x 28. The map at (100, 300).
TEST_F(FrameInputTest, APressOnTheLagNoticesRemoveButtonIsTheButtonsAlone) {
    for (const Sequence& q : SEQUENCES) {
        SCOPED_TRACE(q.what);
        g_net_session = NetSession{};
        g_cursor_set = CursorSet{};
        seen_pressed = seen_held = seen_released = 0;
        silent_player_on_host();
        for (const Frame& f : q.frames) frame(f.events, f.on_button ? 450 : 100, f.on_button ? 70 : 300);
        EXPECT_EQ(g_net_session.lag_notice_text, 66) << "the host's choice: he is removed";
        EXPECT_EQ(seen(), 0) << "the map saw none of it";
        // The next click on the map is the map's.
        frame({MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, 100, 300);
        frame({}, 100, 300);
        EXPECT_EQ(seen_pressed, 1);
        EXPECT_EQ(seen_released, 1);
    }
}

// The resynchronisation box (400, 10): the host's End button at (300, 160),
// 200 x 28; with a hill 65 pixels lower.
TEST_F(FrameInputTest, APressOnTheRepairBoxsEndButtonIsTheButtonsAlone) {
    for (const int32_t hill : {0, 3}) {
        for (const Sequence& q : SEQUENCES) {
            SCOPED_TRACE(std::string(q.what) + (hill != 0 ? ", a hill" : ""));
            g_net_session = NetSession{};
            g_cursor_set = CursorSet{};
            seen_pressed = seen_held = seen_released = 0;
            g_lords_state.game.hill_lord = hill;
            repair_on_host();
            const int32_t by = 170 + (hill != 0 ? 65 : 0);
            for (const Frame& f : q.frames) frame(f.events, f.on_button ? 350 : 100, f.on_button ? by : 400);
            EXPECT_EQ(end_game_commands(), 1);
            EXPECT_EQ(seen(), 0);
        }
    }
    // Where the button is not (above the dropped box's button), the map has
    // the click.
    g_net_session = NetSession{};
    g_cursor_set = CursorSet{};
    seen_pressed = seen_held = seen_released = 0;
    g_lords_state.game.hill_lord = 3;
    repair_on_host();
    frame({MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, 350, 170);
    frame({}, 350, 170);
    EXPECT_EQ(end_game_commands(), 0);
    EXPECT_EQ(seen_pressed, 1);
}

// The others see the buttons greyed: a press there is the map's; so is a
// press on the notice of a host whose player was heard lately.
TEST_F(FrameInputTest, AGreyedButtonTakesNoClick) {
    silent_player_on_host();
    g_net_session.is_host = 0;
    frame({MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, 450, 70);
    frame({}, 450, 70);
    EXPECT_EQ(g_net_session.lag_notice_text, 0);
    EXPECT_EQ(seen_pressed, 1);
    EXPECT_EQ(seen_released, 1);
}

// A popup over the game view takes a press over it the same way (its own
// buttons are tried by its list; here it has none there).
TEST_F(FrameInputTest, APressOverAPopupIsThePopupsAlone) {
    open_popup(g_popup_main, POPUP_CONFIRM, 0);  // (172, 152) 456 x 168 on the game view
    ASSERT_EQ(g_popup_main.open_id, POPUP_CONFIRM);
    frame({MOUSE_LEFT_DOWN}, 300, 200);
    frame({}, 100, 500);
    frame({MOUSE_LEFT_UP}, 100, 500);
    frame({}, 100, 500);
    EXPECT_EQ(seen(), 0);
    open_popup(g_popup_main, POPUP_NONE, 0);
    frame({MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, 100, 500);
    frame({}, 100, 500);
    EXPECT_EQ(seen_pressed, 1);
    EXPECT_EQ(seen_released, 1);
}

}  // namespace
}  // namespace vk
