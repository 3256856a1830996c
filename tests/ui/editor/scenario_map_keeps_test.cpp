// A scenario map made in the map editor offers the keep of its scenarios
// alone: the builder menu's New Scenario, pressed where the menu draws it,
// marks the map, and its castle page then offers keep 62 and no other keep
// kind; New Landscape and a map loaded for editing offer all five.
#include "missions/availability.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/editor_menus.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace vk {
namespace {

class ScenarioMapKeepsTest : public test::ScratchFolder {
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
        std::filesystem::create_directories("maps");
        g_world_map.set_playable_size(400);
    }
    void TearDown() override {
        g_display.shutdown_display();
        screen_registry = saved_registry_;
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        g_net_session = NetSession{};
        test::reset_front_end_state();
        g_world_map.set_playable_size(400);
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }

    // The screen made current as a change of screen makes it, one frame
    // run (its widgets drawn).
    static void enter(int32_t screen) {
        g_screen_state.request_delay = -1;
        g_screen_state.screen = screen;
        select_widget_list(screen);
        redraw_all = screen_entered = 1;
        screens_run_frame();
    }
    static int32_t requested() { return g_screen_state.request_delay == -1 ? -1 : g_screen_state.requested_screen; }

    // A left press at the point of the layout, through the builder menu's
    // widget list as the frame after the drawn one reads it.
    static void press(int32_t x, int32_t y) {
        CursorSet& c = g_cursor_set;
        c.mouse_x = g_display.game_origin_x + x;
        c.mouse_y = g_display.game_origin_y + y;
        c.left_pressed = 1;
        c.left_held = 1;
        ASSERT_NE(g_ui_root.active_list, nullptr);
        widget_list_input(*g_ui_root.active_list);
        c.left_pressed = 0;
        c.left_held = 0;
    }

    // From the builder menu's button (2 New Landscape at (233, 127), 4 New
    // Scenario at (551, 127), 150 x 40 each) through the size and type
    // screens to the edited map's test run, on its castle page.
    static void new_map_by_press(int32_t button_x) {
        enter(SCREEN_BUILDER_MENU);
        press(button_x + 20, 127 + 20);
        ASSERT_EQ(requested(), SCREEN_NEW_MAP_SIZE);
        enter(SCREEN_NEW_MAP_SIZE);
        new_map_size_action(1);
        enter(SCREEN_SCENARIO_TYPE);
        scenario_type_action(EDITOR_MENU_SIEGE);
        enter(SCREEN_EDITOR_MENU);
        editor_menu_action(EDITOR_MENU_EDIT_MAP);
        ASSERT_EQ(g_game_facts.game_mode, GAME_MODE_MAP_EDITOR);
    }

    // The keep kinds 60..64 the castle page offers: its build buttons draw
    // a button may_build allows and hold back the others.
    static std::array<int32_t, 5> keeps_offered() {
        std::array<int32_t, 5> offered{};
        for (int32_t k = 0; k < 5; ++k) {
            current_control = CurrentControl{};
            draw_build_button(60 + k);
            offered[static_cast<size_t>(k)] = current_control.blocked == 0 ? 1 : 0;
        }
        return offered;
    }
};

TEST_F(ScenarioMapKeepsTest, ANewScenarioOffersOnlyItsKeepANewLandscapeAndALoadedMapAllFive) {
    new_map_by_press(551);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_game_facts.editor_scenario_map, 1);
    EXPECT_EQ(keeps_offered(), (std::array<int32_t, 5>{0, 0, 1, 0, 0}));

    new_map_by_press(233);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_game_facts.editor_scenario_map, 0);
    EXPECT_EQ(keeps_offered(), (std::array<int32_t, 5>{1, 1, 1, 1, 1}));

    // A scenario map, then back to the builder menu: a map loaded from its
    // list there is no new scenario.
    new_map_by_press(551);
    ASSERT_FALSE(HasFatalFailure());
    enter(SCREEN_BUILDER_MENU);
    EXPECT_EQ(g_game_facts.editor_scenario_map, 0);
    EXPECT_EQ(keeps_offered(), (std::array<int32_t, 5>{1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace vk
