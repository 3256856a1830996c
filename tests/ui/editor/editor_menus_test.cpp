// The map editor's menus: a new map of each size and kind, the editor
// menu's buttons with and without a map, the castle builder's save buttons,
// the map options, and a map saved from the editor menu that loads again
// and saves byte for byte the same; the description box with its scroll
// bar, its clipping and a description from the message library.
#include "ui/editor_menus.h"
#include "../../../tools/datakit/text_table_image.h"

#include "buildings/game_tick.h"
#include "buildings/goods.h"
#include "buildings/building_types.h"
#include "buildings/footprints.h"
#include "buildings/placement.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "missions/message_library.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scenario_editor.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/gfx/pictures.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/text/text_fixture.h"
#include "support/front_end_state.h"
#include "support/map_files.h"
#include "support/scripted_host.h"
#include "ui/editor/editor_tools.h"
#include "ui/editor/scenario_editor_screen.h"
#include "ui/editor/scenario_event_popups.h"
#include "ui/file_lists.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/help.h"
#include "ui/hint_line.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/sector_map.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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
        g_save_file_reader.game.briefing_from_library = 0;
        g_save_file_reader.game.briefing_message = 0;
        g_save_file_reader.game.briefing_text[0] = '\0';
        description_text_height = description_scroll_offset = 0;
        open_popup(g_popup_main, POPUP_NONE, 0);
        g_scenario_editor = ScenarioEditor{};
        g_message_library.clear();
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

    // A new map from the builder menu: kind 2 a landscape (a multiplayer
    // map: the size screen leads to the editor menu at once), 4 a scenario
    // (a single-player map, whose type screen comes between).
    static void new_map(int32_t kind, int32_t size_button, int32_t type_button = 0) {
        enter(SCREEN_BUILDER_MENU);
        builder_menu_action(kind);
        enter(SCREEN_NEW_MAP_SIZE);
        new_map_size_action(size_button);
        if (kind == 4) {
            ASSERT_EQ(requested(), SCREEN_SCENARIO_TYPE);
            enter(SCREEN_SCENARIO_TYPE);
            scenario_type_action(type_button);
        }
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

// Every size of each scenario type from the new scenario, a single-player
// map: the world's playable size, the header the map is saved with, a map
// ready to edit.
TEST_F(EditorMenusTest, ANewMapOfEachSizeAndKind) {
    const int32_t sizes[4] = {160, 200, 300, 400};
    const int32_t types[4][2] = {
        {EDITOR_MENU_SIEGE, 0}, {EDITOR_MENU_INVASION, 1}, {EDITOR_MENU_ECONOMIC, 2}, {EDITOR_MENU_FREE_BUILD, 3}};
    for (int32_t s = 0; s < 4; ++s)
        for (const auto& type : types) {
            map_ready = 0;
            new_map(4, s + 1, type[0]);
            EXPECT_EQ(map_size, sizes[s]);
            EXPECT_EQ(g_world_map.playable_size, sizes[s]);
            EXPECT_EQ(scenario_type, type[1]);
            EXPECT_EQ(map_ready, 1);
            EXPECT_EQ(map_multiplayer, 0);
            const SaveHeaderValues& h = g_save_file_reader.game;
            EXPECT_EQ(h.scenario_type, static_cast<uint32_t>(type[1]));
            EXPECT_EQ(h.map_option_first, 0u) << "a single-player map";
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

// The builder menu's two new maps through the real input pass (a press at
// the place each screen draws its button, after its frame is drawn): a new
// landscape is a multiplayer map, ready on the editor menu once its size is
// chosen; a new scenario a single-player map whose type screen comes first.
// On the editor menu a multiplayer map keeps no start goods: neither its
// lords' nor the game's; a single-player map keeps them.
TEST_F(EditorMenusTest, TheNewMapsKindDecidesTheSizeScreensWay) {
    struct Case {
        const char* what;
        int32_t builder_x;  // the builder menu's button (150 x 40 at y 127)
        int32_t after_size, multiplayer, ready;
    };
    CursorSet& c = g_cursor_set;
    // A frame as the main loop runs it: the screen change due, the screen
    // and its widgets drawn, then the mouse and the buttons' input.
    auto frame = [&](int32_t x, int32_t y, int32_t event) {
        apply_screen_request();
        screens_run_frame();
        widget_list_run(*g_ui_root.active_list, WIDGET_PASS_DRAW);
        if (event != 0) c.set_mouse_event(x, y, event);
        c.update_mouse_state();
        widget_list_input(*g_ui_root.active_list);
    };
    auto press = [&](int32_t x, int32_t y) {
        frame(x, y, 0);
        frame(x, y, MOUSE_LEFT_DOWN);
        frame(x, y, MOUSE_LEFT_UP);
    };
    for (const Case& k : {Case{"new landscape", 233, SCREEN_EDITOR_MENU, 1, 1},
                          Case{"new scenario", 551, SCREEN_SCENARIO_TYPE, 0, 0}}) {
        SCOPED_TRACE(k.what);
        map_ready = 0;
        map_multiplayer = 1 - k.multiplayer;
        set_screen(SCREEN_BUILDER_MENU, 0);
        press(k.builder_x + 75, 147);
        ASSERT_EQ(g_screen_state.screen, SCREEN_NEW_MAP_SIZE);
        press(225, 227);  // 160 x 160: the first size button, 300 x 35 at (75, 210)
        EXPECT_EQ(g_screen_state.screen, k.after_size);
        EXPECT_EQ(map_multiplayer, k.multiplayer);
        EXPECT_EQ(map_ready, k.ready);
        EXPECT_EQ(g_world_map.playable_size, 160);
        EXPECT_EQ(g_save_file_reader.game.map_option_first, static_cast<uint32_t>(k.multiplayer));
        if (k.multiplayer == 0) {
            press(225, 362);  // free build: (75, 345)
            EXPECT_EQ(g_screen_state.screen, SCREEN_EDITOR_MENU);
            EXPECT_EQ(map_ready, 1);
        }
        // The editor menu entered again with start goods in hand.
        ASSERT_EQ(g_screen_state.screen, SCREEN_EDITOR_MENU);
        for (int32_t lord = 1; lord <= 8; ++lord) g_lord_records[lord].start_goods[GOOD_GOLD] = 100 + lord;
        g_lords_state.game.start_goods[GOOD_WOOD] = 50;
        screen_entered = 1;
        frame(0, 0, 0);
        for (int32_t lord = 1; lord <= 8; ++lord)
            EXPECT_EQ(g_lord_records[lord].start_goods[GOOD_GOLD], k.multiplayer != 0 ? 0 : 100 + lord) << lord;
        EXPECT_EQ(g_lords_state.game.start_goods[GOOD_WOOD], k.multiplayer != 0 ? 0 : 50);
        g_lords_state.game.start_goods[GOOD_WOOD] = 0;
        for (int32_t lord = 1; lord <= 8; ++lord) g_lord_records[lord].start_goods[GOOD_GOLD] = 0;
    }
}

// While the description is edited the menu's box is empty: the editor holds
// the text, and writes it back (as the map's own text) when it closes.
TEST_F(EditorMenusTest, TheDescriptionIsEmptyWhileItIsEdited) {
    new_map(4, 1, EDITOR_MENU_FREE_BUILD);
    SaveHeaderValues& h = g_save_file_reader.game;
    std::snprintf(h.briefing_text, sizeof h.briefing_text, "%s", "Hills and a river.");
    h.briefing_from_library = 1;
    enter(SCREEN_EDITOR_MENU);
    editor_menu_action(EDITOR_MENU_DESCRIPTION);
    ASSERT_EQ(g_popup_main.open_id, POPUP_HELP_TEXT_EDIT);
    EXPECT_STREQ(h.briefing_text, "") << "emptied while it is edited";
    EXPECT_EQ(h.briefing_from_library, 0u) << "the map's own text";
    EXPECT_EQ(g_help_viewer.cell_count, 18) << "the editor holds it";
    help_editor_key(KEY_CODE_END);
    help_editor_key('!');
    close_help();
    EXPECT_STREQ(h.briefing_text, "Hills and a river.!");
}

// The Map Options button, as its key (Alt+comma), refuses a scenario with an
// invasion event: it is drawn grey and opens nothing; without one it opens
// the options.
TEST_F(EditorMenusTest, TheMapOptionsButtonRefusesAScenarioWithInvasions) {
    new_map(4, 1, EDITOR_MENU_INVASION);
    ScenarioEvent raid{};
    raid.kind = EVENT_INVASION;
    raid.year = 1066;
    ASSERT_TRUE(scenario_add_event(raid));
    enter(SCREEN_EDITOR_MENU);
    editor_menu_action(EDITOR_MENU_OPTIONS);
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    scenario_clear();
    editor_menu_action(EDITOR_MENU_OPTIONS);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MAP_SAVE_OPTIONS);
}

// A new map's sectors are counted whole: the castle zone and the staging
// marks of the map before are worked out anew, not kept.
TEST_F(EditorMenusTest, ANewMapWorksOutItsCastleZoneAndStagingAnew) {
    for (Sector& s : g_sector_map.sectors) s.castle_zone = s.staging_mark = 9;
    new_map(4, 1, EDITOR_MENU_SIEGE);
    int32_t stale = 0;
    for (const Sector& s : g_sector_map.sectors) stale += (s.castle_zone != 0 || s.staging_mark != 0) ? 1 : 0;
    EXPECT_EQ(stale, 0);
}

// The map editor's pause panel: the play area dithered, a white box of
// 600 x 400 centred on the display, the logo picture (pool slot 0) with its
// top-left corner at the origin + (100, 100).
TEST_F(EditorMenusTest, ThePausePanelShowsItsLogoInAWhiteBox) {
    // A 32 x 24 logo of one colour: each line one repeat run of 32 pixels.
    std::string logo(8, '\0');
    const uint32_t w = 32, h = 24;
    std::memcpy(logo.data(), &w, 4);
    std::memcpy(logo.data() + 4, &h, 4);
    for (uint32_t y = 0; y < h; ++y) logo += std::string("\x5F\x00\x7C\x80", 4);
    put("gfx/builder_logo.tgx", logo);
    enter(SCREEN_EDITOR_PAUSE);
    int32_t lw = 0, lh = 0;
    ASSERT_TRUE(pooled_image_size(0, lw, lh));
    EXPECT_EQ(lw, 32);
    EXPECT_EQ(lh, 24);
    const Display& d = g_display;
    auto at = [&d](int32_t x, int32_t y) {
        return d.back_pixels[(d.game_origin_y + y) * d.width + d.game_origin_x + x];
    };
    const uint16_t white = d.ui_colours[COLOUR_WHITE], logo_px = at(100, 100);
    EXPECT_NE(logo_px, white);
    EXPECT_EQ(at(131, 123), logo_px) << "the logo's far corner";
    EXPECT_EQ(at(132, 123), white) << "the box beside the logo";
    EXPECT_EQ(at(131, 124), white) << "the box below the logo";
    EXPECT_EQ(at(600, 150), white);
    EXPECT_EQ(at(698, 498), white);
    // Outside, the dither darkens every other pixel of a row.
    auto dithered = [&](int32_t x, int32_t y) { return at(x, y) != white || at(x + 1, y) != white; };
    EXPECT_TRUE(dithered(700, 300)) << "right of the box";
    EXPECT_TRUE(dithered(300, 500)) << "below the box";
    EXPECT_TRUE(dithered(98, 300)) << "left of the box";
    EXPECT_TRUE(dithered(300, 98)) << "above the box";
}

// Each size button runs one game tick on the new map, whose blend request
// (1) that tick spends.
TEST_F(EditorMenusTest, TheSizeButtonsRunOneTickWithTheBlendsAsked) {
    for (int32_t button = 1; button <= 4; ++button) {
        enter(SCREEN_BUILDER_MENU);
        builder_menu_action(2);
        enter(SCREEN_NEW_MAP_SIZE);
        g_world_map.blend_request = 0;
        const int32_t ticks = g_game_tick.ticks_run;
        new_map_size_action(button);
        EXPECT_EQ(g_game_tick.ticks_run, ticks + 1) << "size button " << button;
        EXPECT_EQ(g_world_map.blend_request, 0) << "the tick recomputed the blends";
    }
}

// The builder menu edits no map: entering it leaves none ready and none
// with changes that Back would ask about.
TEST_F(EditorMenusTest, TheBuilderMenuClearsTheEditorsTwoWords) {
    new_map(4, 1, EDITOR_MENU_SIEGE);
    editor_menu_action(EDITOR_MENU_EDIT_MAP);
    ASSERT_EQ(map_ready, 1);
    ASSERT_EQ(map_modified, 1);
    enter(SCREEN_BUILDER_MENU);
    EXPECT_EQ(map_ready, 0);
    EXPECT_EQ(map_modified, 0);
    // A map loaded from its list is ready again, and Back leaves at once.
    map_list_result = 1;
    enter(SCREEN_EDITOR_MENU);
    EXPECT_EQ(map_ready, 1);
    editor_menu_action(EDITOR_MENU_BACK);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0) << "nothing to ask about";
    EXPECT_EQ(requested(), SCREEN_BUILDER_MENU);
}

// A new map after a multiplayer game and a saved game in the same run: the
// map is saved as a single-player map the custom list offers (no map
// options, no multiplayer or mission marks, no scenario name of the game
// before), and its title is "Untitled" until it is saved itself.
TEST_F(EditorMenusTest, ANewMapCarriesNothingOfTheGameBefore) {
    SaveHeaderValues& h = g_save_file_reader.game;
    h.map_option_first = 1;
    h.map_options[0] = 4;
    h.map_option_last = 1;
    h.multiplayer = 1;
    h.settings_word = 1;
    h.map_kind = 2;
    h.scenario_kind_word = 7;
    std::snprintf(h.scenario_name, sizeof h.scenario_name, "%s", "Four Keeps");
    h.save_check_tick = 99;
    map_saved = 1;  // "mygame" saved from the game before
    g_edit_fields.set_text_field(FIELD_SAVE_NAME, "mygame");

    new_map(4, 1, EDITOR_MENU_FREE_BUILD);
    EXPECT_EQ(h.map_option_first, 0u);
    EXPECT_EQ(h.map_options[0], 0);
    EXPECT_EQ(h.map_option_last, 0u);
    EXPECT_EQ(h.multiplayer, 0u);
    EXPECT_EQ(h.settings_word, 0u);
    EXPECT_EQ(h.map_kind, 0u);
    EXPECT_EQ(h.scenario_kind_word, 0u);
    EXPECT_EQ(h.scenario_name[0], '\0');
    EXPECT_EQ(h.save_check_tick, 0u);
    EXPECT_EQ(h.scenario_type, 3u);
    enter(SCREEN_EDITOR_MENU);
    EXPECT_EQ(map_named, 0) << "the earlier saved game does not name the new map";

    save_map("gmap");
    const std::vector<char> file = bytes("maps/gmap.map");
    ASSERT_EQ(
        g_save_file_reader.read_save_header_from(reinterpret_cast<const uint8_t*>(file.data()), file.size(), false),
        SAVE_OK);
    const SaveHeaderValues& v = g_save_file_reader.preview.values;
    EXPECT_EQ(v.map_option_first, 0u);
    EXPECT_EQ(v.multiplayer, 0u);
    EXPECT_EQ(v.map_kind, 0u);
    EXPECT_EQ(v.scenario_type, 3u);
    enter(SCREEN_EDITOR_MENU);
    EXPECT_EQ(map_named, 1) << "saved, the map is named";
}

// New on the castle builder's load screen: the landscape "mission22.map"
// with the castle builder's start: gold 1500, stone 1000, a siege map the
// player attacks with a bought army, played in game mode 6.
TEST_F(EditorMenusTest, TheCastleBuildersNewStartsWithItsGoldAndStone) {
    test::write_running_tables("maps/mission22.map", test::MapHeader{.scenario_type = 3});
    g_net_session.local_slot = 1;
    scenario_type = 3;
    army_purchase_map = 0;
    g_editor_tools.editor_unit_count = 0;
    g_chimp_manager.high_water = 1500;
    g_siege_ai.ai_troops = 7;
    g_siege_ai.force_counter = 9;
    enter(SCREEN_EDITOR_LOAD);
    editor_load_action(EDITOR_MENU_NEW);
    EXPECT_EQ(g_chimp_manager.high_water, 0) << "the person high-water count is cleared";
    EXPECT_EQ(g_siege_ai.ai_troops, -1) << "the siege planner starts anew";
    EXPECT_EQ(g_siege_ai.force_counter, 1);
    const LordRecord* local = g_lords_state.lord(1);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->start_goods[GOOD_GOLD], 1500);
    EXPECT_EQ(local->start_goods[GOOD_STONE], 1000);
    EXPECT_EQ(scenario_type, 0);
    EXPECT_EQ(army_purchase_map, 1);
    EXPECT_EQ(castle_has_keep, 1);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_SCENARIO_EDITOR);
    EXPECT_EQ(g_editor_tools.editor_unit_count, 1) << "an editor troop item places one person";
}

// The scenario type's and the castle builder's buttons explain themselves
// in the screen's hint box (texts 314..317 and 344..349 of group 8) while
// the pointer rests on them.
TEST_F(EditorMenusTest, TheButtonsHintsGoToTheHintBox) {
    struct Case {
        int32_t screen, x, y, text;
    };
    for (const Case c : {Case{SCREEN_SCENARIO_TYPE, 90, 220, 314}, Case{SCREEN_SCENARIO_TYPE, 90, 265, 315},
                         Case{SCREEN_SCENARIO_TYPE, 90, 310, 316}, Case{SCREEN_SCENARIO_TYPE, 90, 355, 317},
                         Case{SCREEN_EDITOR_LOAD, 20, 470, 344}, Case{SCREEN_EDITOR_LOAD, 200, 430, 345},
                         Case{SCREEN_EDITOR_LOAD, 200, 480, 346}, Case{SCREEN_EDITOR_LOAD, 500, 430, 347},
                         Case{SCREEN_EDITOR_LOAD, 500, 480, 348}, Case{SCREEN_EDITOR_LOAD, 500, 530, 349}}) {
        SCOPED_TRACE(c.text);
        g_hint_line = HintLine{};
        g_cursor_set.mouse_x = c.x;
        g_cursor_set.mouse_y = c.y;
        enter(c.screen);
        ASSERT_NE(g_ui_root.active_list, nullptr);
        widget_list_input(*g_ui_root.active_list);
        widget_list_tooltip(*g_ui_root.active_list);
        EXPECT_EQ(g_hint_line.kind, HINT_WRAPPED);
        EXPECT_EQ(g_hint_line.text_group, 8);
        EXPECT_EQ(g_hint_line.text_index, c.text);
    }
    g_hint_line = HintLine{};
}

// The map's description takes 1000 characters typed; 999 are kept.
TEST_F(EditorMenusTest, TheDescriptionTakesATypingLimitOf1000) {
    new_map(4, 1, EDITOR_MENU_FREE_BUILD);
    editor_menu_action(EDITOR_MENU_DESCRIPTION);
    ASSERT_EQ(g_popup_main.open_id, POPUP_HELP_TEXT_EDIT);
    for (int32_t k = 0; k < 1001; ++k) help_editor_key('a' + k % 26);
    EXPECT_EQ(g_help_viewer.cell_count, 1000) << "the 1001st character is refused";
    close_help();
    EXPECT_EQ(std::string(g_save_file_reader.game.briefing_text).size(), 999u);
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
    new_map(4, 1, EDITOR_MENU_FREE_BUILD);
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
    new_map(4, 1, EDITOR_MENU_SIEGE);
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
    new_map(4, 2, EDITOR_MENU_SIEGE);
    editor_menu_action(EDITOR_MENU_OPTIONS);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MAP_SAVE_OPTIONS);
    map_options_action(11);
    map_options_action(5);
    EXPECT_EQ(map_multiplayer, 1);
    EXPECT_EQ(scenario_type, 2);
    // The header's map-options section marks a multiplayer map; the
    // King of the Hill word stays clear until that button is pressed.
    EXPECT_EQ(g_save_file_reader.game.map_option_first, 1u);
    EXPECT_EQ(g_save_file_reader.game.multiplayer, 0u);
    EXPECT_EQ(g_save_file_reader.game.scenario_type, 2u);
    map_options_action(17);
    EXPECT_EQ(g_popup_main.open_id, -1);
    editor_menu_action(EDITOR_MENU_SCENARIO);
    EXPECT_EQ(requested(), -1) << "no scenario editor for a multiplayer map";
    editor_menu_action(EDITOR_MENU_EDIT_MAP);
    EXPECT_EQ(g_screen_state.editor_page, 239);
}

// Button 12 makes a multiplayer map a King of the Hill map: not drawn and
// without effect on a single-player map, a switch on a multiplayer one,
// written to the header's computer-lord word and read back with the map.
TEST_F(EditorMenusTest, KingOfTheHillIsASwitchOfMultiplayerMaps) {
    new_map(4, 2, EDITOR_MENU_SIEGE);
    editor_menu_action(EDITOR_MENU_OPTIONS);
    ASSERT_EQ(g_popup_main.open_id, POPUP_MAP_SAVE_OPTIONS);
    const Widget* hill = nullptr;
    for (const Widget* w = g_popup_main.shown.list != nullptr ? g_popup_main.shown.list->table : nullptr;
         w != nullptr && w->kind != WIDGET_END; ++w)
        if (w->user_id == 12 && w->on_input != nullptr) hill = w;
    ASSERT_NE(hill, nullptr) << "the map options have a King of the Hill button";
    // Single-player: the button is not drawn and does nothing.
    current_control = CurrentControl{};
    hill->on_draw(12);
    EXPECT_EQ(current_control.blocked, 1);
    map_options_action(12);
    EXPECT_EQ(map_king_of_hill, 0);
    EXPECT_EQ(g_save_file_reader.game.multiplayer, 0u);
    // Multiplayer: a switch, into the header.
    map_options_action(11);
    current_control = CurrentControl{};
    hill->on_draw(12);
    EXPECT_EQ(current_control.blocked, 0);
    map_options_action(12);
    EXPECT_EQ(map_king_of_hill, 1);
    EXPECT_EQ(g_save_file_reader.game.multiplayer, 1u);
    EXPECT_EQ(g_save_file_reader.game.map_option_first, 1u);
    map_options_action(12);
    EXPECT_EQ(map_king_of_hill, 0);
    EXPECT_EQ(g_save_file_reader.game.multiplayer, 0u);
    map_options_action(12);
    // Back to a single-player map: no hill in the header.
    map_options_action(10);
    EXPECT_EQ(g_save_file_reader.game.multiplayer, 0u);
    EXPECT_EQ(g_save_file_reader.game.map_option_first, 0u);
    map_options_action(11);
    // A header read back gives the switches again; a map of earlier editors
    // (multiplayer marked in the last section alone) has no hill.
    map_multiplayer = map_king_of_hill = 0;
    take_map_header();
    EXPECT_EQ(map_multiplayer, 1);
    EXPECT_EQ(map_king_of_hill, 1);
    g_save_file_reader.game.map_option_first = 0;
    take_map_header();
    EXPECT_EQ(map_multiplayer, 1);
    EXPECT_EQ(map_king_of_hill, 0);
    map_options_action(17);
    map_king_of_hill = 0;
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
    new_map(4, 1, EDITOR_MENU_ECONOMIC);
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

// The game's text system measuring and drawing with glyphs of the test's
// own while it lives.
struct TestFonts {
    test::TextFixture glyphs;
    SpriteStore* held = g_text_system.sprites;
    TestFonts() {
        g_text_system.sprites = &glyphs.store;
        g_text_system.set_up_fonts();
    }
    ~TestFonts() {
        g_text_system.sprites = held;
        g_text_system.set_up_fonts();
    }
    TestFonts(const TestFonts&) = delete;
    TestFonts& operator=(const TestFonts&) = delete;
};

// A message library of the given texts, all spoken by the civil adviser.
void load_library(const std::vector<std::u16string>& texts) {
    std::vector<uint8_t> lib;
    auto put = [&lib](int32_t v) {
        for (int32_t b = 0; b < 4; ++b) lib.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
    };
    put(static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        put(SPEAKER_CIVIL);
        put(static_cast<int32_t>(i) + 1);
        put(0);
        put(static_cast<int32_t>(texts[i].size()));
        for (char16_t c : texts[i]) {
            lib.push_back(static_cast<uint8_t>(c));
            lib.push_back(static_cast<uint8_t>(c >> 8));
        }
        lib.push_back(0);
        lib.push_back(0);
    }
    ASSERT_TRUE(g_message_library.load_from(lib.data(), lib.size(), "test.mlb"));
}

const char* const LONG_LINE = "The river runs past the old mill and the hills beyond it. ";

// A message of many lines: 60 words of 46 letters, each (at the test
// glyphs' 4 pixels) wider than half the box's 360 pixels, one to a line.
std::u16string tall_message() {
    std::u16string text;
    for (int32_t i = 0; i < 60; ++i) text += std::u16string(46, u'm') + u" ";
    return text;
}

Widget* find_slider(WidgetList& list) {
    for (Widget* w = list.table; w->kind != WIDGET_END; ++w)
        if ((w->kind & WIDGET_KIND_MASK) == WIDGET_VSLIDER) return w;
    return nullptr;
}

// The description box has its own scroll bar beside it at (420, 125),
// 20 x 195; it and the arrows move the text by 14 pixels within 0 ..
// height - 231, the bar's page is 252; a short text does not move.
TEST_F(EditorMenusTest, TheDescriptionScrollsByItsArrowsAndItsScrollBar) {
    Widget* bar = find_slider(g_editor_menu_list);
    ASSERT_NE(bar, nullptr) << "the description's scroll bar";
    EXPECT_EQ(bar->x, 420);
    EXPECT_EQ(bar->y, 125);
    EXPECT_EQ(bar->width, 20);
    EXPECT_EQ(bar->height, 195);
    EXPECT_EQ(bar->on_slider, map_description_scroll);

    new_map(4, 1, EDITOR_MENU_SIEGE);
    // A text 500 pixels high: 500 - 231 = 269 to scroll.
    description_text_height = 500;
    description_scroll_offset = 0;
    int32_t lo = -1, hi = -1, value = -1;
    map_description_scroll(0, SLIDER_INIT, &lo, &hi, &value);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 269);
    EXPECT_EQ(value, 0);
    struct Step {
        int32_t kind;  // 0 arrow (value = id), 1 slider sub-command with value
        int32_t arg, value, scroll;
    };
    const Step steps[] = {
        {0, -2, 0, 14},
        {0, -2, 0, 28},
        {0, -1, 0, 14},
        {0, -1, 0, 0},
        {0, -1, 0, 0},
        {1, SLIDER_WHEEL_TOWARD, 0, 14},
        {1, SLIDER_WHEEL_AWAY, 0, 0},
        {1, SLIDER_WHEEL_AWAY, 0, 0},
        {1, SLIDER_DRAGGED, 100000, 269},
        {0, -2, 0, 269},
        {1, SLIDER_WHEEL_TOWARD, 0, 269},
        {1, SLIDER_WHEEL_AWAY, 0, 255},
        {1, SLIDER_PAGED, 3, 3},
        {1, SLIDER_DRAGGED, -50, 0},
    };
    for (const Step& s : steps) {
        if (s.kind == 0) {
            editor_menu_action(s.arg);
        } else {
            value = s.value;
            map_description_scroll(0, s.arg, &lo, &hi, &value);
        }
        EXPECT_EQ(description_scroll_offset, s.scroll) << s.kind << " " << s.arg << " " << s.value;
    }
    value = 0;
    map_description_scroll(0, SLIDER_PAGE_STEP, &lo, &hi, &value);
    EXPECT_EQ(value, 252);

    // A text lower than the box's 231 rows stays where it is.
    description_text_height = 200;
    description_scroll_offset = 0;
    map_description_scroll(0, SLIDER_INIT, &lo, &hi, &value);
    EXPECT_EQ(hi, 0);
    editor_menu_action(-2);
    map_description_scroll(0, SLIDER_WHEEL_TOWARD, &lo, &hi, &value);
    EXPECT_EQ(description_scroll_offset, 0);
}

// The description drawn from (x + 5, y + 11 - scroll) shows only inside
// the box (50, 100), 365 x 280: nothing above or below it and not over its
// frame, even scrolled and longer than the box.
TEST_F(EditorMenusTest, TheDescriptionIsClippedToItsBox) {
    TestFonts fonts;
    const Display& d = g_display;
    ASSERT_NE(d.back_pixels, nullptr);
    load_library({tall_message()});
    new_map(4, 1, EDITOR_MENU_SIEGE);
    g_save_file_reader.game.briefing_from_library = 1;
    g_save_file_reader.game.briefing_message = 0;
    enter(SCREEN_EDITOR_MENU);
    ASSERT_GT(description_text_height, 11 + 280 + 70) << "the text runs past the box's bottom";
    for (int32_t i = 0; i < 5; ++i) editor_menu_action(-2);
    ASSERT_EQ(description_scroll_offset, 70) << "five steps of 14";

    const int32_t left = d.game_origin_x + 50, top = d.game_origin_y + 100;
    const uint16_t untouched = 0x0841;
    auto draw = [&](int32_t ready) {
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, untouched);
        map_ready = ready;
        current_control = CurrentControl{};
        current_control.x = left;
        current_control.y = top;
        current_control.width = 365;
        current_control.height = 280;
        draw_map_description_box(0);
        return std::vector<uint16_t>(d.back_pixels, d.back_pixels + d.width * d.height);
    };
    const std::vector<uint16_t> empty = draw(0), shown = draw(1);
    auto at = [&](const std::vector<uint16_t>& p, int32_t x, int32_t y) { return p[y * d.width + x]; };
    int32_t outside = 0, frame = 0, inside = 0;
    for (int32_t x = left; x < left + 365; ++x) {
        for (int32_t y = std::max(top - 80, 0); y < top; ++y) outside += at(shown, x, y) != untouched;
        for (int32_t y = top + 280; y < std::min(top + 400, d.height); ++y) outside += at(shown, x, y) != untouched;
        frame += at(shown, x, top) != at(empty, x, top);
        frame += at(shown, x, top + 279) != at(empty, x, top + 279);
        for (int32_t y = top + 1; y < top + 279; ++y) inside += at(shown, x, y) != at(empty, x, y);
    }
    EXPECT_EQ(outside, 0) << "no text above or below the box";
    EXPECT_EQ(frame, 0) << "no text over the box's frame";
    EXPECT_GT(inside, 0) << "the text inside the box";
}

// A description taken from the message library is measured and shown (the
// map's own text is not), as high as the same words typed as the own text.
TEST_F(EditorMenusTest, ADescriptionFromTheLibraryIsShown) {
    TestFonts fonts;
    std::string text;
    for (int32_t i = 0; i < 8; ++i) text += LONG_LINE;
    load_library({u"A short word.", std::u16string(text.begin(), text.end())});
    new_map(4, 1, EDITOR_MENU_SIEGE);
    SaveHeaderValues& h = g_save_file_reader.game;
    std::snprintf(h.briefing_text, sizeof h.briefing_text, "%s", text.c_str());
    enter(SCREEN_EDITOR_MENU);
    const int32_t own_height = description_text_height;
    ASSERT_GT(own_height, 2 * 9) << "a text of several lines";

    h.briefing_text[0] = '\0';
    h.briefing_from_library = 1;
    h.briefing_message = 1;
    enter(SCREEN_EDITOR_MENU);
    EXPECT_EQ(description_text_height, own_height) << "message 1 measured";

    // Drawn: the box holds text although the own text is empty.
    const Display& d = g_display;
    auto draw = [&](uint32_t from_library) {
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, static_cast<uint16_t>(0x0841));
        h.briefing_from_library = from_library;
        current_control = CurrentControl{};
        current_control.x = d.game_origin_x + 50;
        current_control.y = d.game_origin_y + 100;
        current_control.width = 365;
        current_control.height = 280;
        draw_map_description_box(0);
        return std::vector<uint16_t>(d.back_pixels, d.back_pixels + d.width * d.height);
    };
    EXPECT_TRUE(draw(1) != draw(0)) << "the library's message drawn";
}

// The message picker opened for the map's description stores the chosen
// message as the description and enters the editor menu again, which then
// measures it; closing it without a message leaves the description.
TEST_F(EditorMenusTest, ThePickerSetsTheDescriptionsMessage) {
    TestFonts fonts;
    load_library({u"A short word.", tall_message(), u"Another."});
    new_map(4, 1, EDITOR_MENU_SIEGE);
    map_modified = 0;
    SaveHeaderValues& h = g_save_file_reader.game;
    ASSERT_EQ(h.briefing_from_library, 0u);
    editor_open_description_picker(1);
    ASSERT_EQ(g_popup_main.open_id, POPUP_EDITOR_MESSAGE_PICKER);
    editor_message_event_action(EDITOR_BUTTON_OK);
    EXPECT_EQ(h.briefing_from_library, 1u);
    EXPECT_EQ(h.briefing_message, 1u);
    EXPECT_EQ(map_modified, 1);
    EXPECT_EQ(g_popup_main.open_id, -1);
    EXPECT_EQ(requested(), SCREEN_EDITOR_MENU) << "the menu entered again";
    enter(SCREEN_EDITOR_MENU);
    EXPECT_GT(description_text_height, 231) << "the long message measured";

    // Closed with the close button: nothing changes.
    editor_open_description_picker(2);
    editor_message_event_action(PICKER_CLOSE);
    EXPECT_EQ(h.briefing_message, 1u);
    // OK with no message chosen keeps the description.
    editor_open_description_picker(-1);
    g_scenario_editor.picker_message = -1;
    editor_message_event_action(EDITOR_BUTTON_OK);
    EXPECT_EQ(h.briefing_from_library, 1u);
    EXPECT_EQ(h.briefing_message, 1u);
    // Another message replaces it.
    editor_open_description_picker(2);
    editor_message_event_action(EDITOR_BUTTON_OK);
    EXPECT_EQ(h.briefing_message, 2u);
}

// A new map starts with no goods (the scenario's defaults): saving a map
// whose lord would have nothing to build with says so in the save list,
// before the save; once its starting goods hold wood, stone or gold, or for
// a siege (its attacker builds nothing) or a multiplayer map (the game setup
// gives the goods), the list says nothing. The save goes on either way.
// A lord given his keep on the map but no granary is held at the start on
// the granary's page, his troops taking no orders, until he places one,
// which costs wood: the list says so and names the ways to give him one as
// the editor shows them (the kit's words: the Castle page's Granary, the
// Scenario Editor's Starting goods). With a granary too, or with no keep,
// it says that he could build nothing and where his goods are set.
TEST_F(EditorMenusTest, SavingAMapWithNothingToBuildWithSaysSo) {
    enum Notice { NONE, NOTHING, NO_GRANARY };
    enum Castle { EMPTY, KEEP, KEEP_AND_GRANARY };
    struct Case {
        int32_t type_button;
        int32_t multiplayer;
        int32_t good, amount;  // one starting good set before the save (0: none)
        Castle castle;         // lord 1's buildings placed on the map
        Notice notice;
    };
    const Case cases[] = {
        {EDITOR_MENU_FREE_BUILD, 0, 0, 0, EMPTY, NOTHING},
        {EDITOR_MENU_ECONOMIC, 0, 0, 0, EMPTY, NOTHING},
        {EDITOR_MENU_INVASION, 0, 0, 0, EMPTY, NOTHING},
        {EDITOR_MENU_FREE_BUILD, 0, GOOD_WOOD, 100, EMPTY, NONE},
        {EDITOR_MENU_FREE_BUILD, 0, GOOD_WOOD, 1, EMPTY, NONE},
        {EDITOR_MENU_FREE_BUILD, 0, GOOD_STONE, 20, EMPTY, NONE},
        {EDITOR_MENU_FREE_BUILD, 0, GOOD_GOLD, 500, EMPTY, NONE},
        {EDITOR_MENU_FREE_BUILD, 0, GOOD_BREAD, 50, EMPTY, NOTHING},
        {EDITOR_MENU_SIEGE, 0, 0, 0, EMPTY, NONE},
        {EDITOR_MENU_FREE_BUILD, 1, 0, 0, EMPTY, NONE},
        {EDITOR_MENU_INVASION, 0, 0, 0, KEEP, NO_GRANARY},
        {EDITOR_MENU_ECONOMIC, 0, GOOD_BREAD, 50, KEEP, NO_GRANARY},
        {EDITOR_MENU_INVASION, 0, GOOD_WOOD, 100, KEEP, NONE},
        {EDITOR_MENU_INVASION, 0, 0, 0, KEEP_AND_GRANARY, NOTHING},
        {EDITOR_MENU_SIEGE, 0, 0, 0, KEEP, NONE},
    };
    using datakit::text_of_item;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type_button << " multiplayer " << c.multiplayer << " good " << c.good
                                        << " castle " << c.castle);
        map_ready = 0;
        new_map(4, 1, c.type_button);
        EXPECT_EQ(g_scenario.starting_goods[GOOD_WOOD], 0) << "a new map's goods";
        map_multiplayer = c.multiplayer;
        if (c.amount != 0) g_scenario.starting_goods[c.good] = c.amount;
        const auto place = [](int32_t code, int32_t x, int32_t y) {
            g_world_map.skip_next_check = 1;
            g_world_map.last_placed = 0;
            place_building(1, x, y, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT);
            ASSERT_NE(g_world_map.last_placed, 0) << code;
        };
        const int32_t held_free = debug_free_build;
        debug_free_build = 1;
        if (c.castle != EMPTY) place(BUILD_CODE_KEEP_1, 196, 196);
        if (c.castle == KEEP_AND_GRANARY) place(BUILD_CODE_GRANARY, 188, 196);
        debug_free_build = held_free;
        enter(SCREEN_EDITOR_MENU);
        editor_menu_action(EDITOR_MENU_SAVE);
        ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_SAVE_GAME);
        const std::string notice = g_file_panel_notice;
        const auto says = [&notice](const std::string& words) { return notice.find(words) != std::string::npos; };
        switch (c.notice) {
            case NONE: EXPECT_EQ(notice, ""); break;
            case NOTHING:
                EXPECT_TRUE(says("could build nothing")) << notice;
                EXPECT_TRUE(says(std::string(text_of_item(11, 25)) + "'s " + text_of_item(199, 41))) << notice;
                break;
            case NO_GRANARY:
                EXPECT_TRUE(says("granary")) << notice;
                EXPECT_TRUE(says("troops take no orders")) << notice;
                EXPECT_TRUE(says(std::string(text_of_item(11, 185)) + " (" + text_of_item(11, 68) + ")")) << notice;
                EXPECT_TRUE(says(text_of_item(199, 41))) << notice;
                break;
        }
        g_edit_fields.set_text_field(FIELD_SAVE_NAME, "Plain");
        file_panel_action(3);
        if (g_menu_panel_stack.open_panel == POPUP_CONFIRM) menu_confirm(MENU_ANSWER_YES);
        ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_PROGRESS) << g_file_panel_notice;
        progress_panel_action(0);
        ASSERT_EQ(g_menu_panel_stack.open_panel, 0) << g_file_panel_notice;
    }
}

}  // namespace
}  // namespace vk
