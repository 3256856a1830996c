// The frame's cursor kind, first rule that applies: busy (3), the plain
// arrow (0) under a menu panel or the help, the object pointer (1) for a
// pointer class of 0..999 and on the start-up screen, the demolish pointer
// (2, or 5 near enemies) on the game screen in pointer mode 39, the editor's
// (4) in game mode 1, else 0. The map pointer hands its class to the cursor
// set and the world drawing spends it.
#include "buildings/building_types.h"
#include "net/game_facts.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "support/scripted_host.h"
#include "world/render_fixture.h"
#include "ui/help.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

class CursorShape : public ::testing::Test {
protected:
    test::ScriptedHost host_;

    void SetUp() override {
        host_.clock_ms = 5000;
        set_host(&host_);
        reset();
    }
    void TearDown() override {
        reset();
        set_host(nullptr);
    }
    static void reset() {
        g_cursor_set = CursorSet{};
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_menu_panel_stack.open_panel = 0;
        g_help_viewer.help_open = 0;
        g_world_map.pointer_mode = 0;
        g_map_pointer.hover_blocked = 0;
        g_cursor_set.hover_kind = -1;
    }
};

TEST_F(CursorShape, TheFirstRuleThatAppliesChoosesTheKind) {
    struct Case {
        const char* what;
        int32_t busy, panel, help, cls, screen, pointer_mode, blocked, game_mode, kind;
    };
    constexpr int32_t GAME = SCREEN_GAME, EDITOR_VIEW = SCREEN_EDITOR_VIEW, MENU = SCREEN_MAIN_MENU;
    constexpr int32_t MIL = GAME_MODE_MILITARY, ED = GAME_MODE_MAP_EDITOR;
    const Case cases[] = {
        {"nothing applies", 0, 0, 0, -1, MENU, 0, 0, MIL, 0},
        {"busy over everything", 1, 11, 1, 3, GAME, 39, 1, ED, 3},
        {"a menu panel", 0, 11, 0, 3, GAME, 39, 1, ED, 0},
        {"the help viewer", 0, 0, 1, 3, GAME, 39, 1, ED, 0},
        {"pointer class 0", 0, 0, 0, 0, MENU, 0, 0, MIL, 1},
        {"pointer class 999", 0, 0, 0, 999, MENU, 0, 0, MIL, 1},
        {"a wall's class 1000 is no object", 0, 0, 0, 1000, MENU, 0, 0, MIL, 0},
        {"the start-up screen", 0, 0, 0, -1, SCREEN_STARTUP, 0, 0, MIL, 1},
        {"a class comes before demolishing", 0, 0, 0, 5, GAME, 39, 1, MIL, 1},
        {"demolishing", 0, 0, 0, -1, GAME, 39, 0, MIL, 2},
        {"demolishing near enemies", 0, 0, 0, -1, GAME, 39, 1, MIL, 5},
        {"demolishing in the editor", 0, 0, 0, -1, GAME, 39, 0, ED, 2},
        {"another pointer mode", 0, 0, 0, -1, GAME, 38, 1, MIL, 0},
        {"mode 39 off the game screen", 0, 0, 0, -1, EDITOR_VIEW, 39, 1, ED, 4},
        {"mode 39 on the info screen", 0, 0, 0, -1, SCREEN_GAME_INFO, 39, 1, MIL, 0},
        {"the map editor", 0, 0, 0, -1, EDITOR_VIEW, 0, 0, ED, 4},
        {"the editor on a scenario map", 0, 0, 0, -1, GAME, 0, 0, GAME_MODE_SCENARIO_EDITOR, 0},
    };
    for (const Case& c : cases) {
        reset();
        g_cursor_set.shown_kind = -1;
        g_cursor_set.busy = c.busy;
        g_menu_panel_stack.open_panel = c.panel;
        g_help_viewer.help_open = c.help;
        g_cursor_set.hover_kind = c.cls;
        g_screen_state.screen = c.screen;
        g_world_map.pointer_mode = c.pointer_mode;
        g_map_pointer.hover_blocked = c.blocked;
        g_game_facts.game_mode = c.game_mode;
        update_cursor_shape();
        EXPECT_EQ(g_cursor_set.shown_kind, c.kind) << c.what;
    }
}

// The pointer control's class of the frame (nothing hovered: 0; a wall
// line: 1000) reaches the cursor set.
TEST_F(CursorShape, ThePointerHandsItsClassToTheCursorSet) {
    g_world_view.pointer_over_map = 0;
    g_cursor_set.hover_kind = -1;
    on_map_pointer_frame(0);
    EXPECT_EQ(g_cursor_set.hover_kind, 0);
    g_screen_state.screen = SCREEN_GAME;
    update_cursor_shape();
    EXPECT_EQ(g_cursor_set.shown_kind, CURSOR_KIND_OBJECT);
    g_world_map.pointer_mode = BUILD_CODE_WALL_STONE;
    drag_place(0);
    EXPECT_EQ(g_cursor_set.hover_kind, 1000);
    g_world_map.pointer_mode = 0;
}

// The world drawing draws the pointer's class and spends it: the next
// frame's cursor follows the other rules (here the demolish pointer).
TEST_F(CursorShape, TheWorldDrawingSpendsTheClass) {
    ASSERT_TRUE(render_fixture::load_terrain_art());
    render_fixture::build_fixture_world();
    g_world_view = WorldView{};
    world_view_init();
    {
        render_fixture::ViewSurface surface;
        render_fixture::aim_camera(1, 800, 600, 0, 200, 200);
        g_cursor_set.hover_kind = 0;
        world_draw();
    }
    EXPECT_EQ(g_cursor_set.hover_kind, -1);
    g_screen_state.screen = SCREEN_GAME;
    g_world_map.pointer_mode = BUILD_CODE_DEMOLISH;
    update_cursor_shape();
    EXPECT_EQ(g_cursor_set.shown_kind, CURSOR_KIND_DEMOLISH);
    g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
    g_world_view = WorldView{};
}

}  // namespace
}  // namespace vk
