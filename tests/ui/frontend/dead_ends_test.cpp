// Every screen a player can reach draws itself and has its way back; the
// briefing goes on to the game; the hub screens and the tutorial's start.
#include "ui/frontend/briefing.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/frontend/hub_screens.h"

#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_system.h"
#include "support/front_end_state.h"
#include "support/map_files.h"
#include "support/scripted_host.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vk {
namespace {

constexpr uint16_t UNTOUCHED = 0x1234;

class DeadEnds : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    Screen* saved_registry_ = nullptr;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 5000;
        test::reset_front_end_state();
        saved_registry_ = screen_registry;
        register_all_screens();
        g_ui_root = UiRoot{};
        g_ui_root.screen_widget_table = SCREEN_WIDGET_TABLE;
        g_cursor_set = CursorSet{};
        g_net_session = NetSession{};
        g_display.create_display("test");
        redraw_all = screen_entered = 0;
    }
    void TearDown() override {
        g_display.shutdown_display();
        screen_registry = saved_registry_;
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        g_net_session = NetSession{};
        test::reset_front_end_state();
        redraw_all = screen_entered = 0;
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }

    // The screen made current as a change of screen makes it, and its first
    // frame run over a screen of one colour.
    void enter(int32_t screen) {
        const Display& d = g_display;
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, UNTOUCHED);
        g_screen_state.request_delay = -1;
        g_screen_state.screen = screen;
        select_widget_list(screen);
        redraw_all = screen_entered = 1;
        screens_run_frame();
    }
    static int32_t touched_pixels() {
        const Display& d = g_display;
        return static_cast<int32_t>(std::count_if(d.back_pixels, d.back_pixels + d.width * d.height,
                                                  [](uint16_t p) { return p != UNTOUCHED; }));
    }
    // A left press in one frame and its release in the next, given to the
    // screen's per-frame widget.
    static void click_anywhere(const Widget& w) {
        CursorSet& c = g_cursor_set;
        c.left_pressed = 1;
        w.on_input(w.user_id);
        c.left_pressed = 0;
        c.left_released = 1;
        w.on_input(w.user_id);
        c.left_released = 0;
    }
};

// The screens the menus lead to whose own work is not built yet: each draws
// its whole screen, and its Back button (or a click anywhere, where the
// screen is left by a click) leads where its text sends the player.
TEST_F(DeadEnds, EveryReachableScreenDrawsItselfAndHasItsWayBack) {
    // The way back: the screen's first button, a click anywhere (a widget
    // over the whole screen), or a press anywhere (the credits, whose text
    // window takes the press from the screen's widgets, watch the button).
    enum How { BUTTON, CLICK, PRESS };
    struct Case {
        int32_t screen;
        int32_t back;
        How how;
        int32_t mode = GAME_MODE_MILITARY;
    };
    const Case cases[] = {
        {SCREEN_EDITOR_MENU, SCREEN_BUILDER_MENU, BUTTON},
        {SCREEN_NEW_MAP_SIZE, SCREEN_BUILDER_MENU, BUTTON},
        {SCREEN_SCENARIO_TYPE, SCREEN_NEW_MAP_SIZE, BUTTON},
        {SCREEN_EDITOR_LOAD, SCREEN_BUILDER_MENU, BUTTON},
        {SCREEN_MILITARY_MISSIONS, SCREEN_COMBAT_MENU, BUTTON},
        {SCREEN_ECONOMIC_MISSIONS, SCREEN_ECONOMICS_MENU, BUTTON},
        {SCREEN_CREDITS, SCREEN_MAIN_MENU, PRESS},
        // Outside the campaigns and custom maps the end of a game leads to
        // the main menu.
        {SCREEN_VICTORY, SCREEN_MAIN_MENU, CLICK, GAME_MODE_TUTORIAL},
        {SCREEN_DEFEAT, SCREEN_MAIN_MENU, CLICK, GAME_MODE_TUTORIAL},
    };
    for (const Case& c : cases) {
        g_game_facts.game_mode = c.mode;
        enter(c.screen);
        EXPECT_EQ(touched_pixels(), g_display.width * g_display.height) << "screen " << c.screen << " draws itself";
        const Widget* t = g_ui_root.active_list->table;
        ASSERT_NE(t, nullptr) << c.screen;
        g_screen_state.requested_screen = -1;
        g_screen_state.request_delay = -1;
        if (c.how == PRESS) {
            g_cursor_set.left_down = 1;
            screens_run_frame();
            g_cursor_set.left_down = 0;
        } else if (c.how == CLICK) {
            ASSERT_EQ(t[0].kind, WIDGET_FRAME) << c.screen;
            click_anywhere(t[0]);
        } else {
            ASSERT_EQ(t[0].kind, WIDGET_BUTTON) << c.screen;
            ASSERT_NE(t[0].on_input, nullptr) << c.screen;
            // The button stands inside the layout.
            EXPECT_GE(t[0].x, 0);
            EXPECT_LE(t[0].y + 40, 600);
            t[0].on_input(t[0].user_id);
        }
        EXPECT_EQ(g_screen_state.requested_screen, c.back) << "the way back from screen " << c.screen;
        EXPECT_EQ(g_screen_state.request_delay, 0);
    }
}

// A release without a press on the screen (the click that brought the
// player there) does not leave it; a popup over a screen keeps it.
TEST_F(DeadEnds, OnlyAWholeClickOnTheScreenLeavesIt) {
    // The credits entered with the button still held; its release.
    g_cursor_set.left_down = 1;
    enter(SCREEN_CREDITS);
    g_screen_state.request_delay = -1;
    g_cursor_set.left_down = 0;
    g_cursor_set.left_released = 1;
    screens_run_frame();
    g_cursor_set.left_released = 0;
    EXPECT_EQ(g_screen_state.request_delay, -1);

    enter(SCREEN_EDITOR_LOAD);
    g_popup_main.open_id = POPUP_CONFIRM;
    const Widget& back = g_ui_root.active_list->table[0];
    back.on_input(back.user_id);
    EXPECT_EQ(g_screen_state.request_delay, -1);
    g_popup_main.open_id = -1;
}

// Entered from the panel's briefing button, the briefing's Start returns to
// the running game.
TEST_F(DeadEnds, TheBriefingOpenedFromTheGameReturnsToIt) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 4;
    g_screen_state.briefing_from_game = 1;
    enter(SCREEN_BRIEFING);
    briefing_action(BRIEFING_START);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_screen_state.request_delay, 0);
    EXPECT_EQ(g_game_facts.campaign_phase, 0) << "the running game is left as it was";
}

// Before a mission (and after Restart in a campaign) it starts the mission's
// map and goes on to the game; a mission without its map leaves for the
// main menu.
TEST_F(DeadEnds, TheBriefingStartsTheMissionAndGoesOnToTheGame) {
    g_world_map.reset_world_for_new_map();
    g_world_map.set_playable_size(160);
    scenario_clear();
    g_scenario.start_year = 1150;
    test::write_running_tables("maps/mission4.map");
    g_scenario.start_year = 1000;

    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 4;
    g_game_facts.game_page = 0;
    g_game_facts.game_in_progress = 0;
    g_screen_state.briefing_from_game = 0;
    enter(SCREEN_BRIEFING);
    briefing_action(BRIEFING_START);
    EXPECT_STREQ(g_scenario.map_name, "mission4.map");
    EXPECT_EQ(g_game_facts.game_in_progress, 1) << "the mission's world runs";
    EXPECT_EQ(g_lords_state.game.scenario_year, 1150);
    EXPECT_EQ(g_game_facts.campaign_phase, 1);
    EXPECT_EQ(g_screen_state.editor_page, EDITOR_PAGE_DEFAULT);
    // The castle page, which the game view shows as the keeps' page while
    // the lord has no keep.
    EXPECT_EQ(g_game_facts.game_page, BUILD_PAGE_KEEPS);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);

    g_game_facts.mission = 5;
    g_game_facts.campaign_phase = 0;
    enter(SCREEN_BRIEFING);
    briefing_action(BRIEFING_START);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MAIN_MENU);
    EXPECT_EQ(g_game_facts.campaign_phase, 0);
    EXPECT_EQ(g_game_facts.game_in_progress, 0) << "no mission runs";
    EXPECT_STREQ(g_scenario.map_name, "mission4.map") << "the world is as it was";
    scenario_clear();
    g_lords_state.clear_lord_records();
    g_world_map.reset_world_for_new_map();
}

// The tutorial button starts mission 30's map in game mode 4 and goes on to
// the game; without the map the player stays on the main menu.
TEST_F(DeadEnds, TheTutorialStartsItsMission) {
    g_world_map.reset_world_for_new_map();
    g_world_map.set_playable_size(160);
    scenario_clear();
    g_scenario.start_year = 1077;
    test::write_running_tables("maps/mission30.map");
    scenario_clear();

    g_screen_state.screen = SCREEN_MAIN_MENU;
    main_menu_action(6);
    EXPECT_STREQ(g_scenario.map_name, "mission30.map");
    EXPECT_EQ(g_lords_state.game.scenario_year, 1077);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_TUTORIAL);
    EXPECT_EQ(g_game_facts.mission, 30);
    EXPECT_EQ(g_net_session.local_slot, 1);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_popup_main.open_id, POPUP_TUTORIAL);
    open_popup(g_popup_main, -1, 0);

    std::filesystem::remove("maps/mission30.map");
    g_screen_state.requested_screen = -1;
    main_menu_action(6);
    EXPECT_EQ(g_screen_state.requested_screen, -1) << "no map: the main menu stays";
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_MILITARY);
    EXPECT_EQ(g_popup_main.open_id, -1);
    scenario_clear();
    g_lords_state.clear_lord_records();
    g_world_map.reset_world_for_new_map();
}

// The hub screens draw their picture and buttons; the buttons that need a
// name do nothing without one; each leads where its text says.
TEST_F(DeadEnds, TheHubScreensLeadWhereTheirButtonsSay) {
    for (int32_t screen : {SCREEN_HUB_MAIN, SCREEN_HUB_SINGLE_PLAYER, SCREEN_HUB_START}) {
        enter(screen);
        EXPECT_EQ(touched_pixels(), g_display.width * g_display.height) << screen;
        EXPECT_NE(g_ui_root.active_list->table[0].kind, WIDGET_END) << screen;
    }
    EditFieldSet& f = g_edit_fields;
    f.set_text_field(FIELD_PLAYER_NAME, "");
    for (int32_t id : {1, 2, 4}) {
        g_screen_state.request_delay = -1;
        EXPECT_FALSE(hub_button_available(id)) << id;
        hub_action(id);
        EXPECT_EQ(g_screen_state.request_delay, -1) << id;
        EXPECT_EQ(g_menu_panel_stack.open_panel, 0) << id;
    }
    EXPECT_FALSE(hub_button_available(3)) << "there is no lobby program to return to";
    f.set_text_field(FIELD_PLAYER_NAME, "Edmund");
    struct Case {
        int32_t id;
        int32_t screen;
    };
    for (const Case& c : {Case{1, SCREEN_HUB_SINGLE_PLAYER}, Case{2, SCREEN_MP_ENTRY},
                          Case{9, SCREEN_MILITARY_MISSIONS}, Case{10, SCREEN_EDITOR_MENU},
                          Case{11, SCREEN_SCENARIO_LIST}, Case{12, SCREEN_HUB_MAIN}, Case{14, SCREEN_MAIN_MENU}}) {
        g_screen_state.requested_screen = -1;
        hub_action(c.id);
        EXPECT_EQ(g_screen_state.requested_screen, c.screen) << c.id;
    }
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_CUSTOM) << "the custom scenarios' button";
    EXPECT_EQ(panel_option_flags[0], 1);
    // Load: the load list of saved games.
    hub_action(4);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_LOAD_GAME);
    // Nothing acts while a panel is open.
    g_screen_state.requested_screen = -1;
    hub_action(12);
    EXPECT_EQ(g_screen_state.requested_screen, -1);
    close_menu_panels();
    // The change of name: field 0 edited in popup 22; OK goes to the main menu.
    hub_action(6);
    EXPECT_EQ(g_popup_main.open_id, POPUP_HUB_NAME);
    EXPECT_EQ(f.current_field, FIELD_PLAYER_NAME);
    hub_name_ok(8);
    EXPECT_EQ(g_popup_main.open_id, -1);
    EXPECT_EQ(f.current_field, FIELD_IDLE);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MAIN_MENU);
    // Quit.
    hub_action(5);
    EXPECT_EQ(g_display.quit_state, 1);
    g_display.quit_state = 0;
}

// The start hub starts the chosen mission and joins it.
TEST_F(DeadEnds, TheStartHubStartsTheChosenMission) {
    g_world_map.reset_world_for_new_map();
    g_world_map.set_playable_size(160);
    scenario_clear();
    test::write_running_tables("maps/mission7.map");
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 7;
    hub_action(13);
    EXPECT_STREQ(g_scenario.map_name, "mission7.map");
    EXPECT_EQ(g_game_facts.campaign_phase, 1);
    EXPECT_EQ(g_screen_state.editor_page, EDITOR_PAGE_DEFAULT);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    scenario_clear();
    g_lords_state.clear_lord_records();
    g_world_map.reset_world_for_new_map();
}

}  // namespace
}  // namespace vk
