// The custom scenario list: its scroll bars, the scrolling description in
// its own box, the chosen map's preview picture, the column headers and the
// way back; and Restart after a saved custom game was loaded.
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/custom_start_steps.h"

#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/gfx/current_control.h"
#include "platform/files/scratch_folder.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/text/text_fixture.h"
#include "support/front_end_state.h"
#include "support/map_files.h"
#include "support/scripted_host.h"
#include "ui/frontend/army_purchase.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/file_lists.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/camera.h"
#include "world/world_map.h"
#include "military/siege_ai.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace vk {
namespace {

class CustomScenarioList : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 20000;
        test::reset_front_end_state();
        g_net_session = NetSession{};
        g_world_map.reset_world_for_new_map();
        g_world_map.set_playable_size(160);
        scenario_clear();
        last_map_name[0] = '\0';
        held_tab_ = scenario_list_tab;
    }
    void TearDown() override {
        scenario_clear();
        g_lords_state.clear_lord_records();
        g_world_map.reset_world_for_new_map();
        g_scenario_list = ScenarioList{};
        scenario_list_tab = held_tab_;
        last_map_name[0] = '\0';
        g_net_session = NetSession{};
        clear_army();
        army_purchase_map = 0;
        level_choice = 1;
        test::reset_front_end_state();
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }
    // The list of the tab built afresh.
    static void open_list(int32_t tab) {
        scenario_list_tab = tab;
        scenario_list_fresh = 1;
        scenario_list_enter(SCREEN_SCENARIO_LIST);
        build_scenario_list();
    }
    int32_t held_tab_ = 0;
};

// The free-build tab lists the free-build maps a player may play alone:
// not a mission map (the kit keeps its developer's maps so), not a
// multiplayer map (by either word of the header that marks one), not
// another tab's map.
TEST_F(CustomScenarioList, OnlyTheTabsSinglePlayerMapsAreListed) {
    test::write_running_tables("maps/town.map", test::MapHeader{});
    test::write_running_tables("maps/played.map", test::MapHeader{.map_kind = 1});
    test::write_running_tables("maps/fixture.map", test::MapHeader{.map_kind = 2});
    test::write_running_tables("maps/four.map", test::MapHeader{.map_kind = 1, .map_options = 1});
    test::write_running_tables("maps/edited.map", test::MapHeader{.settings = 1});
    test::write_running_tables("maps/trade.map", test::MapHeader{.scenario_type = 2});
    open_list(CUSTOM_TAB_FREE_BUILD);
    const ScenarioList& l = g_scenario_list;
    std::set<std::string> names;
    for (int32_t i = 0; i < l.count; ++i) names.insert(scenario_list_name(i));
    EXPECT_EQ(names, (std::set<std::string>{"played", "town"}));
}

// 20 maps: the scroll bar's range is 0 .. 7 with a page of 12; moving it
// shows later maps and chooses the map now under the selected row; the
// wheel moves one map.
TEST_F(CustomScenarioList, TheListScrollsByItsScrollBar) {
    for (int32_t i = 0; i < 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "maps/m%02d.map", i);
        test::write_running_tables(name, test::MapHeader{.scenario_type = 2});
    }
    open_list(CUSTOM_TAB_ECONOMIC);
    ScenarioList& l = g_scenario_list;
    ASSERT_EQ(l.count, 20);
    EXPECT_EQ(l.selected, 0);
    int32_t lo = -1, hi = -1, value = -1;
    scenario_list_scroll(0, SLIDER_INIT, &lo, &hi, &value);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 7);
    EXPECT_EQ(value, 0);
    scenario_list_scroll(0, SLIDER_PAGE_STEP, &lo, &hi, &value);
    EXPECT_EQ(value, 12);
    value = 5;
    scenario_list_scroll(0, SLIDER_DRAGGED, &lo, &hi, &value);
    EXPECT_EQ(l.top, 5);
    EXPECT_EQ(l.selected, 0);
    EXPECT_STREQ(scenario_list_name(l.top + l.selected), "m05");
    value = 30;
    scenario_list_scroll(0, SLIDER_PAGED, &lo, &hi, &value);
    EXPECT_EQ(l.top, 7);
    EXPECT_EQ(value, 7);
    scenario_list_scroll(0, SLIDER_WHEEL_TOWARD, &lo, &hi, &value);
    EXPECT_EQ(l.top, 7) << "not past the end";
    scenario_list_scroll(0, SLIDER_WHEEL_AWAY, &lo, &hi, &value);
    EXPECT_EQ(l.top, 6);
    // Nothing moves while a menu panel is open over the list.
    g_menu_panel_stack.open_panel = POPUP_CONFIRM;
    value = 0;
    scenario_list_scroll(0, SLIDER_DRAGGED, &lo, &hi, &value);
    EXPECT_EQ(l.top, 6);
    g_menu_panel_stack.open_panel = 0;
}

// The map started last is chosen again when the list is built: at list
// position p below 13 as row p; further down the list starts at p - 12 so
// that it stands in the last row, 12.
TEST_F(CustomScenarioList, TheRememberedMapIsChosenInItsRow) {
    for (int32_t i = 0; i < 25; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "maps/m%02d.map", i);
        test::write_running_tables(name, test::MapHeader{.scenario_type = 2});
    }
    struct Case {
        const char* remembered;
        int32_t top, row;
    };
    for (const Case c :
         {Case{"m20", 8, 12}, Case{"M13", 1, 12}, Case{"m12", 0, 12}, Case{"m05", 0, 5}, Case{"gone", 0, 0}}) {
        SCOPED_TRACE(c.remembered);
        std::snprintf(last_map_name, sizeof last_map_name, "%s", c.remembered);
        open_list(CUSTOM_TAB_ECONOMIC);
        const ScenarioList& l = g_scenario_list;
        ASSERT_EQ(l.count, 25);
        EXPECT_EQ(l.top, c.top);
        EXPECT_EQ(l.selected, c.row);
        EXPECT_EQ(last_map_name[0], '\0') << "the name is used once";
    }
}

// A description longer than its box scrolls within 0 .. its height - 204,
// by the arrows and by its own scroll bar; a short one does not.
TEST_F(CustomScenarioList, ALongDescriptionScrolls) {
    std::string text;
    for (int32_t i = 0; i < 60; ++i) text += "The river runs past the old mill and the hills beyond it. ";
    test::write_running_tables("maps/long.map", test::MapHeader{.scenario_type = 3, .description = text.c_str()});
    test::write_running_tables("maps/short.map", test::MapHeader{.scenario_type = 3, .description = "Short."});
    // The game's text system measures with glyphs of the test's own.
    test::TextFixture glyphs;
    struct Fonts {
        SpriteStore* held = g_text_system.sprites;
        explicit Fonts(SpriteStore& store) {
            g_text_system.sprites = &store;
            g_text_system.set_up_fonts();
        }
        ~Fonts() {
            g_text_system.sprites = held;
            g_text_system.set_up_fonts();
        }
    } fonts(glyphs.store);
    open_list(CUSTOM_TAB_FREE_BUILD);
    ScenarioList& l = g_scenario_list;
    ASSERT_EQ(l.count, 2);
    int32_t row_long = std::string(scenario_list_name(0)) == "long" ? 0 : 1;
    select_scenario_row(row_long);
    ASSERT_GT(l.description_height, 204 + 14) << "the long text is higher than its box";
    const int32_t range = l.description_height - 204;
    int32_t lo = -1, hi = -1, value = -1;
    description_scroll(0, SLIDER_INIT, &lo, &hi, &value);
    EXPECT_EQ(hi, range);
    scenario_list_action(-101);
    EXPECT_EQ(l.description_scroll, 14);
    scenario_list_action(-100);
    scenario_list_action(-100);
    EXPECT_EQ(l.description_scroll, 0);
    value = 100000;
    description_scroll(0, SLIDER_DRAGGED, &lo, &hi, &value);
    EXPECT_EQ(l.description_scroll, range);
    scenario_list_action(-101);
    EXPECT_EQ(l.description_scroll, range);
    description_scroll(0, SLIDER_WHEEL_AWAY, &lo, &hi, &value);
    EXPECT_EQ(l.description_scroll, range - 14);
    // Another map: its own description from the top.
    select_scenario_row(1 - row_long);
    EXPECT_EQ(l.description_scroll, 0);
    description_scroll(0, SLIDER_INIT, &lo, &hi, &value);
    EXPECT_EQ(hi, 0);
    scenario_list_action(-101);
    EXPECT_EQ(l.description_scroll, 0);
}

// The chosen map's preview picture shows in its box centred on (630, 122);
// the description box hides the picture behind it.
TEST_F(CustomScenarioList, TheChosenMapShowsItsPreviewAndItsDescriptionInItsOwnBox) {
    g_display.create_display("test");
    const Display& d = g_display;
    ASSERT_NE(d.back_pixels, nullptr);
    test::write_running_tables("maps/blue.map", test::MapHeader{.scenario_type = 2, .preview_colour = 0x001F});
    test::write_running_tables("maps/red.map", test::MapHeader{.scenario_type = 2, .preview_colour = 0x7C00});
    open_list(CUSTOM_TAB_ECONOMIC);
    ASSERT_EQ(g_scenario_list.count, 2);
    auto centre_after_frame = [&](int32_t row) {
        select_scenario_row(row);
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, static_cast<uint16_t>(0x4210));
        menu_fade_direction = 0;
        menu_fade_level = 0;
        scenario_list_frame();
        const int32_t x = d.game_origin_x, y = d.game_origin_y;
        // The description box is drawn over the picture: no grey is left in it.
        EXPECT_NE(d.back_pixels[(y + 100) * d.width + x + 300], 0x4210);
        return d.back_pixels[(y + 122) * d.width + x + 630];
    };
    const uint16_t a = centre_after_frame(0), b = centre_after_frame(1);
    EXPECT_NE(a, b) << "each map shows its own picture";
    EXPECT_NE(a, 0x4210);
    g_display.shutdown_display();
}

// The two list blocks (every tab but the siege's, and the siege's) each
// have their two column headers where the list's frame puts them.
TEST_F(CustomScenarioList, BothListBlocksHaveTheirColumnHeaders) {
    const Widget* t = g_scenario_list_widgets.table;
    int32_t page = -1;
    int32_t found[2][2] = {};
    for (; t->kind != WIDGET_END; ++t) {
        if (t->kind == WIDGET_PAGE) page = t->user_id;
        if (t->on_draw != draw_scenario_list_header || page < 0) continue;
        ASSERT_LE(page, 1);
        EXPECT_EQ(t->y, 253);
        EXPECT_EQ(t->height, 20);
        const int32_t expected_x[2][2] = {{360, 560}, {500, 640}};
        EXPECT_EQ(t->x, expected_x[page][t->user_id]) << page << " " << t->user_id;
        ++found[page][t->user_id];
    }
    for (auto& block : found)
        for (int32_t n : block) EXPECT_EQ(n, 1);
    // And the two scroll bars.
    int32_t sliders = 0;
    for (t = g_scenario_list_widgets.table; t->kind != WIDGET_END; ++t)
        if (t->kind == WIDGET_VSLIDER) {
            ++sliders;
            EXPECT_TRUE((t->x == 761 && t->y == 274 && t->height == 240) ||
                        (t->x == 454 && t->y == 37 && t->height == 168));
        }
    EXPECT_EQ(sliders, 2);
}

// Back goes to the menu of the tab: the economics menu for the free-build
// and economic tabs, the combat menu for the siege and invasion tabs.
TEST_F(CustomScenarioList, BackGoesToTheMenuOfTheTab) {
    struct Case {
        int32_t tab, back_id, screen;
    };
    for (const Case& c :
         {Case{CUSTOM_TAB_FREE_BUILD, -1000, SCREEN_ECONOMICS_MENU},
          Case{CUSTOM_TAB_ECONOMIC, -1000, SCREEN_ECONOMICS_MENU}, Case{CUSTOM_TAB_SIEGE, 2, SCREEN_COMBAT_MENU},
          Case{CUSTOM_TAB_INVASION, 2, SCREEN_COMBAT_MENU}}) {
        scenario_list_tab = c.tab;
        g_screen_state.requested_screen = -1;
        scenario_list_action(c.back_id);
        EXPECT_EQ(g_screen_state.requested_screen, c.screen) << c.tab;
        EXPECT_EQ(menu_fade_direction, 1);
    }
}

// A custom game saved and loaded again knows its map: Restart starts that
// map again, on its own tab.
// Start with no map chosen is half transparent (level 16 once the screen
// is steady, the fade's level while that is higher) and not lit; with a
// map it follows the fade. Back never changes.
TEST_F(CustomScenarioList, StartIsHalfTransparentWithoutAMap) {
    struct Case {
        int32_t id, selected, fade, level;
    };
    for (const Case c : {Case{65, -1, 0, 16}, Case{-1100, -1, 0, 16}, Case{65, -1, 24, 24}, Case{65, 0, 0, 0},
                         Case{-1100, 3, 10, 10}, Case{2, -1, 0, 0}}) {
        SCOPED_TRACE(c.id * 100 + c.selected);
        g_scenario_list.selected = c.selected;
        current_control.hover = 1;
        EXPECT_EQ(start_button_level(c.id, c.fade), c.level);
        const bool unchosen_start = c.id != 2 && c.selected < 0;
        EXPECT_EQ(current_control.hover, unchosen_start ? 0 : 1);
    }
    current_control.hover = 0;
}

// A custom game runs as mission 28, whichever side is played.
TEST_F(CustomScenarioList, ACustomGameRunsAsMission28) {
    test::write_running_tables("maps/keep.map", test::MapHeader{.scenario_type = 0});
    scenario_clear();
    g_game_facts.mission = 3;
    open_list(CUSTOM_TAB_SIEGE);
    ASSERT_EQ(g_scenario_list.count, 1);
    ASSERT_EQ(start_custom_scenario(0), SAVE_OK);
    EXPECT_EQ(g_game_facts.mission, 28);
}

// The attacker's view opens on the map's first attack point, when both its
// coordinates are set; the defender's is left where the keep put it.
TEST_F(CustomScenarioList, TheAttackerLooksAtTheFirstAttackPoint) {
    auto view_on = [](int32_t x, int32_t y) {
        world_view_centre_on_xy(x, y);
        world_view_clamp();
        return std::pair{g_world_view.scroll_x, g_world_view.scroll_y};
    };
    const auto point = view_on(190, 210), elsewhere = view_on(230, 170);
    ASSERT_NE(point, elsewhere);
    auto view = [] { return std::pair{g_world_view.scroll_x, g_world_view.scroll_y}; };

    g_lords_state.game.remembered_entry_points[0][0] = 190;
    g_lords_state.game.remembered_entry_points[0][1] = 210;
    view_on(230, 170);
    finish_custom_start_view(true, false);
    EXPECT_EQ(view(), point);
    EXPECT_EQ(g_game_facts.mission, 28);

    view_on(230, 170);
    finish_custom_start_view(false, false);
    EXPECT_EQ(view(), elsewhere) << "the defender";

    g_lords_state.game.remembered_entry_points[0][1] = 0;
    view_on(230, 170);
    finish_custom_start_view(true, false);
    EXPECT_EQ(view(), elsewhere) << "no attack point";
    g_lords_state.game.remembered_entry_points[0][0] = 0;
}

TEST_F(CustomScenarioList, RestartAfterLoadingASavedCustomGameStartsItsMapAgain) {
    g_scenario.start_year = 1160;
    test::write_running_tables("maps/town.map", test::MapHeader{.name = "Old Name", .scenario_type = 3});
    scenario_clear();
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    level_choice = 1;
    open_list(CUSTOM_TAB_FREE_BUILD);
    ASSERT_EQ(g_scenario_list.count, 1);
    ASSERT_EQ(start_custom_scenario(0), SAVE_OK);
    EXPECT_STREQ(g_save_file_reader.game.scenario_name, "town") << "the header a save writes names the map";

    std::filesystem::create_directories("saves");
    ASSERT_TRUE(g_file_paths.make_data_path(FOLDER_SAVES, "game.sav"));
    ASSERT_EQ(g_save_file_reader.write_saved_game(g_save_chunk_table), SAVE_OK);
    // Back in the menus: another tab, no map remembered.
    last_map_name[0] = '\0';
    scenario_list_tab = CUSTOM_TAB_SIEGE;
    g_scenario.start_year = 1000;

    list_saved_games(POPUP_LOAD_GAME);
    ASSERT_EQ(g_menu_panel_stack.file_count, 1);
    file_panel_action(2);
    progress_panel_action(0);
    ASSERT_EQ(g_menu_panel_stack.open_panel, 0) << g_file_panel_notice;
    EXPECT_STREQ(last_map_name, "town");
    EXPECT_EQ(scenario_list_tab, CUSTOM_TAB_FREE_BUILD);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_CUSTOM);

    g_scenario.map_name[0] = '\0';
    g_menu_panel_stack.question = MENU_QUESTION_RESTART;
    push_menu_panel(POPUP_CONFIRM);
    g_screen_state.requested_screen = -1;
    menu_confirm(MENU_ANSWER_YES);
    EXPECT_STREQ(g_scenario.map_name, "town.map");
    EXPECT_EQ(g_lords_state.game.scenario_year, 1160);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_STREQ(last_map_name, "town");
}

// The side chosen on the siege list is the side played: Start's
// single-player join leaves the attacker on slot 2 (with this machine's id),
// the outcome triggers are the attacker's (defeat only with every unit lost,
// victory with the enemy lord killed or no enemy left), the attacker's
// colour is the first and its army comes: the map's 10 archers x 8 / 10 = 8,
// or the 11 archers bought on a bought-army map, whose Side button is not
// there. A defender keeps slot 1 and leads no army of the map's.
TEST_F(CustomScenarioList, TheSideChosenOnTheListIsTheSidePlayed) {
    struct Case {
        const char* map;
        uint32_t army_purchase;
        bool press_side;
        int32_t slot, archers;
    };
    const Case cases[] = {
        {"stone", 0, true, 2, 8},
        {"stone", 0, false, 1, 10},
        {"raven", 1, false, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map + std::string(c.press_side ? " with the side pressed" : ""));
        scenario_clear();
        g_scenario.starting_troops[0] = 10;
        test::write_running_tables(std::string("maps/") + c.map + ".map",
                                   test::MapHeader{.scenario_type = 0, .army_purchase = c.army_purchase});
        scenario_clear();
        g_net_session = NetSession{};
        clear_army();
        level_choice = 1;
        open_list(CUSTOM_TAB_SIEGE);
        ASSERT_EQ(g_scenario_list.count, 1);
        if (c.army_purchase != 0) {
            // Eleven archers bought from the purse (7 gold each).
            g_army.army_values[0] = 11;
            g_army.army_gold -= 11 * 7;
            rebalance_siege_army(1);
        }
        if (c.press_side) scenario_list_action(77);
        ASSERT_EQ(start_custom_scenario(0), SAVE_OK);
        const NetSession& net = g_net_session;
        EXPECT_EQ(net.local_slot, c.slot);
        EXPECT_EQ(net.slot_dpid[c.slot], 1);
        EXPECT_EQ(net.slot_dpid[3 - c.slot], -1);
        EXPECT_EQ(lord_colours[c.slot], 1);
        EXPECT_EQ(g_lords_state.game.start_army[0], c.archers);
        // The outcome triggers appended for the side.
        bool lord_flag_victory = false, all_lost_defeat = false;
        for (int32_t i = 0; i < g_scenario.event_count; ++i) {
            const TriggerBody& t = g_scenario.events[i].trigger;
            if (g_scenario.events[i].kind != EVENT_TRIGGER) continue;
            if (t.action == TRIGGER_ACTION_VICTORY && t.conditions[TRIGGER_COND_LORD_FLAG].on != 0)
                lord_flag_victory = true;
            if (t.action == TRIGGER_ACTION_DEFEAT && t.all_conditions != 0 &&
                t.conditions[TRIGGER_COND_NO_UNITS_LEFT].on != 0 && t.conditions[TRIGGER_COND_LORD_KILLED].on == 0)
                all_lost_defeat = true;
        }
        EXPECT_EQ(lord_flag_victory, c.slot == 2);
        EXPECT_EQ(all_lost_defeat, c.slot == 2);
        std::filesystem::remove(std::string("maps/") + c.map + ".map");
    }
}

// Every row of the siege list (chosen by a click on the row, the third row
// as any other) shows its own map's army and gold, whatever the row before
// it set up: Stonewatch attacked shows its troops x 8 / 10
// (10 archers, 5 tunnellers: 8 and 4) with no gold; Ravenhold, a bought-army
// map, then shows no troops and the purse of 2000, attacked at level 1; a
// bought army stays with its map only (another bought-army map starts from
// 2000 again, the same row chosen again or the list re-entered from the
// briefing keeps it); back on Stonewatch the player's own side and level
// come back, and Start plays Stonewatch with its own army and Ravenhold with
// what was bought for it (the lord's 600 gold).
TEST_F(CustomScenarioList, EachSiegeRowShowsItsOwnArmyAndGold) {
    auto write_map = [](const char* name, uint32_t army_purchase, int32_t archers, int32_t tunnellers) {
        scenario_clear();
        g_scenario.starting_troops[0] = archers;
        g_scenario.starting_siege[5] = tunnellers;
        test::write_running_tables(std::string("maps/") + name + ".map",
                                   test::MapHeader{.scenario_type = 0, .army_purchase = army_purchase});
    };
    write_map("stonewatch", 0, 10, 5);
    write_map("ravenhold", 1, 0, 0);
    write_map("kestrel", 1, 0, 0);
    scenario_clear();
    level_choice = 2;
    open_list(CUSTOM_TAB_SIEGE);
    ASSERT_EQ(g_scenario_list.count, 3);
    auto row_of = [](const char* name) {
        for (int32_t i = 0; i < g_scenario_list.count; ++i)
            if (std::string(scenario_list_name(i)) == name) return i;
        return -1;
    };
    const int32_t stone = row_of("stonewatch"), raven = row_of("ravenhold"), kestrel = row_of("kestrel");
    ASSERT_GE(stone, 0);
    ASSERT_GE(raven, 0);
    ASSERT_GE(kestrel, 0);
    // A click on a row of the list (its widget's input, as the player's
    // click runs it), whichever row it is: the third row is no button.
    auto click_row = [](int32_t row) {
        const Widget* w = g_scenario_list_widgets.table;
        for (; w->kind != WIDGET_END; ++w)
            if (w->on_draw == draw_scenario_row && w->user_id == row) break;
        ASSERT_NE(w->kind, WIDGET_END) << row;
        g_screen_state.requested_screen = -1;
        w->on_input(row);
        EXPECT_EQ(g_screen_state.requested_screen, -1) << "row " << row << " changed the screen";
        EXPECT_EQ(g_scenario_list.selected, row);
    };
    struct Shown {
        int32_t archers, tunnellers, swordsmen, gold, custom, slot, level;
    };
    auto shown = [] {
        const ArmyPurchase& a = g_army;
        return Shown{a.army_values[0], a.army_values[10],        a.army_values[5], a.army_gold,
                     a.custom_army_on, g_net_session.local_slot, level_choice};
    };
    auto expect = [&](const char* what, Shown want) {
        SCOPED_TRACE(what);
        const Shown got = shown();
        EXPECT_EQ(got.archers, want.archers);
        EXPECT_EQ(got.tunnellers, want.tunnellers);
        EXPECT_EQ(got.swordsmen, want.swordsmen);
        EXPECT_EQ(got.gold, want.gold);
        EXPECT_EQ(got.custom, want.custom);
        EXPECT_EQ(got.slot, want.slot);
        EXPECT_EQ(got.level, want.level);
    };
    click_row(stone);
    scenario_list_action(77);  // attack
    // Level 2 keeps 75 % of the level-1 army: 8 x 75 / 100 = 6 archers, 4 x 75 / 100 = 3 tunnellers.
    expect("Stonewatch attacked", {6, 3, 0, 0, 0, 2, 2});
    click_row(raven);
    expect("Ravenhold after Stonewatch", {0, 0, 0, 2000, 1, 2, 1});
    // Ten swordsmen bought at 30 gold each.
    army_set_count(5, 10, level_choice);
    expect("Ravenhold with its army", {0, 0, 10, 1700, 1, 2, 1});
    click_row(raven);
    expect("Ravenhold chosen again", {0, 0, 10, 1700, 1, 2, 1});
    click_row(kestrel);
    expect("another bought-army map", {0, 0, 0, 2000, 1, 2, 1});
    click_row(stone);
    expect("Stonewatch again", {6, 3, 0, 0, 0, 2, 2});
    scenario_list_action(77);  // defend
    click_row(raven);
    expect("Ravenhold after defending Stonewatch", {0, 0, 0, 2000, 1, 2, 1});
    click_row(stone);
    expect("Stonewatch defended", {6, 3, 0, 0, 0, 1, 2});

    // Start plays the chosen map with its own army.
    scenario_list_action(77);  // attack
    ASSERT_EQ(start_custom_scenario(0), SAVE_OK);
    EXPECT_STREQ(g_scenario.map_name, "stonewatch.map");
    EXPECT_EQ(g_lords_state.game.start_army[0], 8) << "the map's 10 archers x 8 / 10";
    EXPECT_EQ(g_lords_state.game.start_army[5], 0);

    // Back from the briefing: the list kept, the bought army kept with its map.
    click_row(raven);
    army_set_count(5, 10, level_choice);
    scenario_list_enter(SCREEN_SCENARIO_LIST);
    expect("Ravenhold back from the briefing", {0, 0, 10, 1700, 1, 2, 1});
    ASSERT_EQ(start_custom_scenario(0), SAVE_OK);
    EXPECT_STREQ(g_scenario.map_name, "ravenhold.map");
    EXPECT_EQ(g_lords_state.game.start_army[5], 10);
    EXPECT_EQ(g_lords_state.game.start_army[0], 0);
    ASSERT_NE(g_lords_state.lord(2), nullptr);
    EXPECT_EQ(g_lords_state.lord(2)->goods[GOOD_GOLD], 600);
}

// What a custom start takes from the map, as printed: the level is
// remembered in the tab's own level word (tab 0, 1, 2, 3: words 5, 4, 2, 3
// of the six, the fourth, third, first and second custom words); the map's
// three panel options go to the flags in the order first, third, second;
// each of the seven feature words sets its printed flags of the second row.
TEST_F(CustomScenarioList, ACustomStartTakesTheMapsLevelWordPanelOptionsAndFeatures) {
    g_net_session.local_slot = 1;
    const int32_t word_of_tab[4] = {5, 4, 2, 3};
    for (int32_t tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        for (int32_t& l : g_screen_state.levels) l = 1;
        level_choice = 3;
        apply_custom_start(tab);
        for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(g_screen_state.levels[k], k == word_of_tab[tab] ? 3 : 1) << k;
        scenario_clear();
        g_lords_state.clear_lord_records();
    }
    const int32_t flag_of_option[3] = {0, 2, 1};
    for (int32_t option = 0; option < 3; ++option) {
        for (int16_t& p : g_scenario.panel_options) p = 0;
        g_scenario.panel_options[option] = 1;
        apply_custom_start(CUSTOM_TAB_ECONOMIC);
        for (int32_t f = 0; f < 3; ++f) EXPECT_EQ(panel_option_flags[f], f == flag_of_option[option] ? 1 : 0);
    }
    const std::vector<int32_t> flags_of_word[7] = {{0}, {1, 6}, {2}, {3, 7}, {4, 6}, {5, 7}, {5, 7, 8}};
    for (int32_t word = 0; word < 7; ++word) {
        SCOPED_TRACE("word " + std::to_string(word));
        for (int16_t& f : g_scenario.feature_switches) f = 0;
        g_scenario.feature_switches[word] = 1;
        apply_custom_start(CUSTOM_TAB_ECONOMIC);
        const GameBlock& game = g_lords_state.game;
        for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(game.map_option_flags[k], k == word ? 1 : 0) << k;
        for (int32_t f = 0; f < 9; ++f) {
            const bool set =
                std::find(flags_of_word[word].begin(), flags_of_word[word].end(), f) != flags_of_word[word].end();
            EXPECT_EQ(game.derived_flags[f], set ? 1 : 0) << "flag " << f;
        }
    }
}

// The defender of a custom siege faces a force of player 4 whose engines to
// build (catapults, trebuchets, battering rams, siege towers, portable
// shields) are the map's starting siege units 0, 1, 3, 2 and 4, scaled by
// 66, 100, 133 and 166 % by level.
TEST_F(CustomScenarioList, TheDefendersAttackersBuildTheMapsEnginesByLevel) {
    const int32_t percent[4] = {66, 100, 133, 166};
    for (int32_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        siege_ai_clear();
        const int32_t engines[5] = {100, 10, 20, 30, 40};
        const int32_t force = siege_ai_start_custom_defence(level, engines);
        ASSERT_GT(force, 0);
        EXPECT_EQ(g_siege_ai.force_owner[force], 4);
        for (int32_t k = 0; k < 5; ++k)
            EXPECT_EQ(g_siege_ai.force_engines[force][k], percent[level] * engines[k] / 100) << k;
    }
    // The start hands the map's units over in the printed order.
    siege_ai_clear();
    g_net_session.local_slot = 1;
    level_choice = 1;
    const int32_t siege[5] = {1, 2, 3, 4, 5};
    for (int32_t k = 0; k < 5; ++k) g_scenario.starting_siege[k] = siege[k];
    apply_custom_start(CUSTOM_TAB_SIEGE);
    const int32_t force = g_siege_ai.force_counter;
    const int32_t expected[5] = {1, 2, 4, 3, 5};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(g_siege_ai.force_engines[force][k], expected[k]) << k;
    siege_ai_clear();
}

}  // namespace
}  // namespace vk
