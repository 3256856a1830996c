// The map editor's menus: a new map of each size and kind, the editor
// menu's buttons with and without a map, the castle builder's save buttons,
// the map options, and a map saved from the editor menu that loads again
// and saves byte for byte the same.
#include "ui/editor_menus.h"

#include "buildings/lords.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_file_reader.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/editor/editor_tools.h"
#include "ui/file_lists.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vk {
namespace {

class EditorMenusTest : public test::ScratchFolder {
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
        map_ready = map_modified = map_named = map_multiplayer = castle_has_keep = 0;
        map_size = 0;
        g_world_map.set_playable_size(400);
    }
    void TearDown() override {
        g_display.shutdown_display();
        screen_registry = saved_registry_;
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        g_net_session = NetSession{};
        test::reset_front_end_state();
        map_ready = map_modified = map_named = map_multiplayer = castle_has_keep = 0;
        map_size = 0;
        g_world_map.set_playable_size(400);
        g_file_panel_notice[0] = '\0';
        g_save_file_reader.progress_callback = nullptr;
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }

    // The screen made current as a change of screen makes it, one frame run.
    static void enter(int32_t screen) {
        g_screen_state.request_delay = -1;
        g_screen_state.screen = screen;
        select_widget_list(screen);
        redraw_all = screen_entered = 1;
        screens_run_frame();
    }
    static int32_t requested() { return g_screen_state.request_delay == -1 ? -1 : g_screen_state.requested_screen; }

    // A new map from the builder menu: kind 2 landscape, 4 scenario.
    static void new_map(int32_t kind, int32_t size_button, int32_t type_button) {
        enter(SCREEN_BUILDER_MENU);
        builder_menu_action(kind);
        enter(SCREEN_NEW_MAP_SIZE);
        new_map_size_action(size_button);
        ASSERT_EQ(requested(), SCREEN_SCENARIO_TYPE);
        enter(SCREEN_SCENARIO_TYPE);
        scenario_type_action(type_button);
        ASSERT_EQ(requested(), SCREEN_EDITOR_MENU);
        enter(SCREEN_EDITOR_MENU);
    }

    // Saves the map from the editor menu under the name.
    static void save_map(const char* name) {
        enter(SCREEN_EDITOR_MENU);
        editor_menu_action(EDITOR_MENU_SAVE);
        ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_SAVE_GAME);
        g_edit_fields.set_text_field(FIELD_SAVE_NAME, name);
        file_panel_action(3);
        ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_PROGRESS) << g_file_panel_notice;
        progress_panel_action(0);
        ASSERT_EQ(g_menu_panel_stack.open_panel, 0) << g_file_panel_notice;
    }

    static std::vector<char> bytes(const char* path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
};

// Every size of each scenario type, from both new-map buttons: the world's
// playable size, the header the map is saved with, a map ready to edit.
TEST_F(EditorMenusTest, ANewMapOfEachSizeAndKind) {
    const int32_t sizes[4] = {160, 200, 300, 400};
    const int32_t types[4][2] = {
        {EDITOR_MENU_SIEGE, 0}, {EDITOR_MENU_INVASION, 1}, {EDITOR_MENU_ECONOMIC, 2}, {EDITOR_MENU_FREE_BUILD, 3}};
    for (int32_t kind : {2, 4})
        for (int32_t s = 0; s < 4; ++s)
            for (const auto& type : types) {
                map_ready = 0;
                new_map(kind, s + 1, type[0]);
                EXPECT_EQ(map_size, sizes[s]);
                EXPECT_EQ(g_world_map.playable_size, sizes[s]);
                EXPECT_EQ(scenario_type, type[1]);
                EXPECT_EQ(map_ready, 1);
                EXPECT_EQ(map_multiplayer, 0);
                const SaveHeaderValues& h = g_save_file_reader.game;
                EXPECT_EQ(h.scenario_type, static_cast<uint32_t>(type[1]));
                EXPECT_EQ(h.multiplayer, 0u);
                EXPECT_EQ(h.map_kind, 0u) << "an editable map";
                EXPECT_EQ(h.briefing_text[0], '\0') << "an empty description";
            }
    // Back from the size and the type screens.
    enter(SCREEN_NEW_MAP_SIZE);
    new_map_size_action(EDITOR_MENU_BACK);
    EXPECT_EQ(requested(), SCREEN_BUILDER_MENU);
    enter(SCREEN_SCENARIO_TYPE);
    scenario_type_action(EDITOR_MENU_BACK);
    EXPECT_EQ(requested(), SCREEN_NEW_MAP_SIZE);
}

// Without a map the editor menu's map buttons do nothing; with one, Edit
// Map opens the editor view in the map editor's mode with slot 1 alone.
TEST_F(EditorMenusTest, TheEditorMenuNeedsAMapAndEditMapOpensTheView) {
    enter(SCREEN_EDITOR_MENU);
    for (int32_t id : {EDITOR_MENU_EDIT_MAP, EDITOR_MENU_SCENARIO, EDITOR_MENU_DESCRIPTION, EDITOR_MENU_SAVE}) {
        editor_menu_action(id);
        EXPECT_EQ(requested(), -1) << id;
        EXPECT_EQ(g_menu_panel_stack.open_panel, 0) << id;
        EXPECT_EQ(g_popup_main.open_id, -1) << id;
    }
    new_map(2, 1, EDITOR_MENU_FREE_BUILD);
    g_net_session.slot_dpid[3] = 7;
    g_world_map.pointer_mode = 60;
    editor_menu_action(EDITOR_MENU_EDIT_MAP);
    EXPECT_EQ(requested(), SCREEN_EDITOR_VIEW);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_MAP_EDITOR);
    EXPECT_EQ(g_game_facts.mission, 27);
    EXPECT_EQ(g_world_map.pointer_mode, 0);
    EXPECT_EQ(g_net_session.local_slot, 1);
    EXPECT_EQ(g_net_session.slot_dpid[3], -1);
    EXPECT_EQ(g_screen_state.editor_page, 237);
    EXPECT_EQ(map_modified, 1);
    EXPECT_EQ(g_editor_tools.editor_unit_count, 1);
    // The scenario editor for a single-player map.
    enter(SCREEN_EDITOR_MENU);
    editor_menu_action(EDITOR_MENU_SCENARIO);
    EXPECT_EQ(requested(), SCREEN_SCENARIO_EDITOR);
}

// Back with unsaved changes asks first; the answer leaves for the builder
// menu. Without changes Back leaves at once.
TEST_F(EditorMenusTest, BackWithUnsavedChangesAsksFirst) {
    new_map(2, 1, EDITOR_MENU_SIEGE);
    map_modified = 1;
    editor_menu_action(EDITOR_MENU_BACK);
    EXPECT_EQ(requested(), -1);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_CONFIRM_WIDE);
    EXPECT_EQ(g_menu_panel_stack.question, MENU_QUESTION_LEAVE_EDITOR);
    menu_confirm(MENU_ANSWER_YES);
    EXPECT_EQ(requested(), SCREEN_BUILDER_MENU);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);

    enter(SCREEN_EDITOR_MENU);
    map_modified = 0;
    editor_menu_action(EDITOR_MENU_BACK);
    EXPECT_EQ(requested(), SCREEN_BUILDER_MENU);
}

// The map options: single or multiplayer and the scenario type, into the
// header; a multiplayer map has no scenario editor and its own page.
TEST_F(EditorMenusTest, TheMapOptionsSetThePlayerKindAndTheType) {
    new_map(2, 2, EDITOR_MENU_SIEGE);
    editor_menu_action(EDITOR_MENU_OPTIONS);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MAP_SAVE_OPTIONS);
    map_options_action(11);
    map_options_action(5);
    EXPECT_EQ(map_multiplayer, 1);
    EXPECT_EQ(scenario_type, 2);
    EXPECT_EQ(g_save_file_reader.game.multiplayer, 1u);
    EXPECT_EQ(g_save_file_reader.game.scenario_type, 2u);
    map_options_action(17);
    EXPECT_EQ(g_popup_main.open_id, -1);
    editor_menu_action(EDITOR_MENU_SCENARIO);
    EXPECT_EQ(requested(), -1) << "no scenario editor for a multiplayer map";
    editor_menu_action(EDITOR_MENU_EDIT_MAP);
    EXPECT_EQ(g_screen_state.editor_page, 239);
}

// The castle builder saves only while the local lord owns a keep.
TEST_F(EditorMenusTest, TheCastleBuilderSavesOnlyWithAKeep) {
    g_net_session.local_slot = 1;
    enter(SCREEN_EDITOR_LOAD);
    EXPECT_EQ(castle_has_keep, 0);
    editor_load_action(EDITOR_MENU_SAVE_EDITABLE);
    editor_load_action(EDITOR_MENU_SAVE_PLAYABLE);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    castle_has_keep = 1;
    editor_load_action(EDITOR_MENU_SAVE_PLAYABLE);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_SAVE_GAME);
    EXPECT_EQ(g_menu_panel_stack.temp_list, 0) << "a playable map is a .map";
    EXPECT_EQ(map_save_kind, 1);
    EXPECT_EQ(scenario_type, 0) << "a siege";
}

// A map made in the editor and saved from its menu is listed, loads again
// for editing with its header, and saved again is the same file.
TEST_F(EditorMenusTest, ASavedMapLoadsAgainAndSavesByteForByte) {
    new_map(2, 1, EDITOR_MENU_ECONOMIC);
    WorldMap& m = g_world_map;
    const int32_t t = tile_at(80, 80);
    m.brush_raise_lower(t, 80, 3, 20);
    std::snprintf(g_save_file_reader.game.briefing_text, sizeof g_save_file_reader.game.briefing_text,
                  "A quiet valley.");
    save_map("Valley");
    ASSERT_TRUE(std::filesystem::exists("maps/Valley.map"));
    enter(SCREEN_EDITOR_MENU);
    EXPECT_EQ(map_modified, 0);
    EXPECT_EQ(map_named, 1);

    // Loaded for editing from the builder menu's list.
    map_ready = 0;
    scenario_type = 0;
    m.brush_raise_lower(t, 80, 3, -20);
    g_save_file_reader.game.briefing_text[0] = '\0';
    enter(SCREEN_BUILDER_MENU);
    builder_menu_action(1);
    ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_LOAD_GAME);
    ASSERT_EQ(g_menu_panel_stack.file_count, 1);
    file_panel_action(2);
    ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_PROGRESS);
    progress_panel_action(0);
    ASSERT_EQ(requested(), SCREEN_EDITOR_MENU) << g_file_panel_notice;
    enter(SCREEN_EDITOR_MENU);
    EXPECT_EQ(map_ready, 1);
    EXPECT_EQ(scenario_type, 2);
    EXPECT_EQ(map_size, 160);
    EXPECT_STREQ(g_save_file_reader.game.briefing_text, "A quiet valley.");

    save_map("Again");
    const std::vector<char> first = bytes("maps/Valley.map"), second = bytes("maps/Again.map");
    ASSERT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == second) << "sizes " << first.size() << " and " << second.size();
}

}  // namespace
}  // namespace vk
