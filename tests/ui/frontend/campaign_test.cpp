#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/sprites/sprite_store.h"
#include "platform/files/scratch_folder.h"
#include "../../platform/sprites/sprite_fixture.h"
#include "support/front_end_state.h"
#include "support/map_files.h"
#include "support/scripted_host.h"
#include "ui/frontend/briefing.h"
#include "ui/frontend/briefing_progress.h"
#include "ui/frontend/campaign_progress.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/mission_lists.h"
#include "ui/menu_panels.h"
#include "ui/notice_receiver.h"
#include "ui/screens.h"
#include "ui/settings.h"
#include "ui/widgets.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <utility>
#include <iterator>
#include <vector>

namespace vk {
namespace {

class CampaignTest : public test::ScratchFolder {
protected:
    Screen* saved_registry_ = nullptr;
    void SetUp() override {
        test::ScratchFolder::SetUp();
        saved_registry_ = screen_registry;
        test::reset_front_end_state();
        all_missions_open = 0;
        mission_from_list = 0;
        for (int32_t& f : panel_option_flags) f = 0;
        g_lords_state.game.jester_switch = g_lords_state.game.lady_switch = 0;
        g_net_session.local_slot = 1;
    }
    void TearDown() override {
        screen_registry = saved_registry_;  // a test may register the briefing
        test::reset_front_end_state();
        all_missions_open = 0;
        test::ScratchFolder::TearDown();
    }
    static std::vector<uint8_t> settings_bytes() {
        std::ifstream in(SETTINGS_FILE_NAME, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static int32_t i32_at(const std::vector<uint8_t>& b, size_t offset) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(b[offset + k]) << (8 * k);
        return static_cast<int32_t>(v);
    }
    // A fresh program start: the start-up values, then the settings file.
    static void restart_program() {
        test::reset_front_end_state();
        load_settings();
    }
    // The list screen shows (its enter has run) with mission n clicked and
    // Start pressed.
    static void start_from_list(int32_t screen, int32_t mission) {
        g_screen_state.screen = screen;
        g_game_facts.mission = mission;
        mission_list_action(MISSION_LIST_START);
    }
};

// The list's frame: four one-pixel lines in the interface's frame colour,
// RGB (215, 210, 164), x 229 to 570 and y 89 to 510 (military) or 189 to
// 290 (economic); nothing of it one pixel outside.
TEST_F(CampaignTest, TheListsFrameIsDrawnInTheFrameColour) {
    test::ScriptedHost host;
    set_host(&host);
    Display& d = g_display;
    d.create_display("test");
    register_mission_list_screens();
    g_ui_root = UiRoot{};
    g_ui_root.screen_widget_table = SCREEN_WIDGET_TABLE;
    const uint16_t frame = d.pixel_from_rgb(215, 210, 164);
    struct Case {
        int32_t screen, top, bottom;
    };
    for (const Case c : {Case{SCREEN_MILITARY_MISSIONS, 89, 510}, Case{SCREEN_ECONOMIC_MISSIONS, 189, 290}}) {
        g_screen_state.screen = c.screen;
        select_widget_list(c.screen);
        redraw_all = screen_entered = 1;
        screens_run_frame();
        auto at = [&d](int32_t x, int32_t y) {
            return d.back_pixels[(d.game_origin_y + y) * d.width + d.game_origin_x + x];
        };
        const int32_t middle = (c.top + c.bottom) / 2;
        for (const auto& [x, y] :
             {std::pair{229, c.top}, std::pair{570, c.top}, std::pair{229, c.bottom}, std::pair{570, c.bottom},
              std::pair{400, c.top}, std::pair{400, c.bottom}, std::pair{229, middle}, std::pair{570, middle},
              std::pair{229, c.top + 1}, std::pair{229, c.bottom - 1}, std::pair{570, c.top + 1},
              std::pair{570, c.bottom - 1}})
            EXPECT_EQ(at(x, y), frame) << c.screen << ": " << x << ", " << y;
        for (const auto& [x, y] : {std::pair{228, c.top}, std::pair{571, c.top}, std::pair{228, c.bottom},
                                   std::pair{571, c.bottom}, std::pair{400, c.top - 1}, std::pair{400, c.bottom + 1}})
            EXPECT_NE(at(x, y), frame) << c.screen << ": " << x << ", " << y;
    }
    g_ui_root = UiRoot{};
    d.shutdown_display();
    set_host(nullptr);
}

// The rows' tiles go on the back surface whatever target the last drawer
// left the sprites on: the selected row (mission 1) in its lit left,
// middle and right pieces (frames 73, 74, 75 of the interface pieces), the
// others plain by their parity (row 2 odd: 71; row 3 even: 69).
TEST_F(CampaignTest, TheListsRowsAreTiledOnTheBackSurface) {
    test::SpriteFixture fx{PIXEL_FORMAT_565};
    ASSERT_TRUE(alloc_sprite_button_mask(0, 0));
    test::Gm1File icons;
    for (int f = 1; f <= 77; ++f) {
        const bool mask = f == 70 || f == 72 || f == 76 || f == 77;
        const uint16_t px = mask ? 0x001F : static_cast<uint16_t>(f);
        icons.add(20, 20, test::Rle::image(20, 20, [px](int, int) { return px; }).bytes);
    }
    SpriteStore& store = g_sprite_store;
    ASSERT_TRUE(store.load_gm1_bytes(INTERFACE_ICONS3, icons.bytes().data(), icons.bytes().size()));
    all_missions_open = 1;
    g_screen_state.screen = SCREEN_MILITARY_MISSIONS;
    g_game_facts.mission = 1;
    fx.clear(0);
    store.draw_target = 1;
    widget_list_run(g_military_missions_list, WIDGET_PASS_DRAW);
    auto piece = [](int f) { return pixel_555_to_565(static_cast<uint16_t>(f)); };
    EXPECT_EQ(test::SpriteFixture::back(230, 95), piece(73));
    EXPECT_EQ(test::SpriteFixture::back(250, 95), piece(74));
    EXPECT_EQ(test::SpriteFixture::back(530, 95), piece(74));
    EXPECT_EQ(test::SpriteFixture::back(550, 95), piece(75));
    EXPECT_EQ(test::SpriteFixture::back(230, 115), piece(71));
    EXPECT_EQ(test::SpriteFixture::back(230, 135), piece(69));
    EXPECT_EQ(store.draw_target, 1) << "the sprites are left on the view";
    store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
}

// Winning military mission n opens n + 1 in the list, in the settings file
// too, so a restarted program still offers it.
TEST_F(CampaignTest, WinningAMissionOpensTheNextAndSurvivesARestart) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 1;
    g_screen_state.screen = SCREEN_MILITARY_MISSIONS;
    EXPECT_TRUE(mission_list_row_open(1));
    EXPECT_FALSE(mission_list_row_open(2));

    campaign_mission_won();
    EXPECT_EQ(g_screen_state.highest_military_mission, 2);
    const std::vector<uint8_t> file = settings_bytes();
    ASSERT_EQ(file.size(), 451u);
    EXPECT_EQ(i32_at(file, 327), 2);   // the military progress
    EXPECT_EQ(i32_at(file, 331), 33);  // the economic one untouched

    restart_program();
    g_screen_state.screen = SCREEN_MILITARY_MISSIONS;
    EXPECT_EQ(g_screen_state.highest_military_mission, 2);
    EXPECT_TRUE(mission_list_row_open(2));
    EXPECT_FALSE(mission_list_row_open(3));

    // An economic win opens the economic list's next mission only.
    g_game_facts.game_mode = GAME_MODE_ECONOMIC;
    g_game_facts.mission = 33;
    campaign_mission_won();
    EXPECT_EQ(g_screen_state.highest_economic_mission, 34);
    EXPECT_EQ(g_screen_state.highest_military_mission, 2);
    g_screen_state.screen = SCREEN_ECONOMIC_MISSIONS;
    EXPECT_TRUE(mission_list_row_open(34));
    EXPECT_FALSE(mission_list_row_open(35));
}

// The scenario runtime's victory of a campaign mission, as the interface
// receives it: the victory screen is next and the following mission is open.
TEST_F(CampaignTest, TheRuntimesVictoryOpensTheNextMission) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 1;
    post_game_notice(NOTICE_MISSION_OUTCOME, SCREEN_VICTORY, 0, 0);
    drain_game_notices();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_VICTORY);
    EXPECT_EQ(g_screen_state.highest_military_mission, 2);
    EXPECT_EQ(i32_at(settings_bytes(), 327), 2);

    // A defeat opens nothing.
    g_game_facts.mission = 2;
    post_game_notice(NOTICE_MISSION_OUTCOME, SCREEN_DEFEAT, 0, 0);
    drain_game_notices();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_DEFEAT);
    EXPECT_EQ(g_screen_state.highest_military_mission, 2);
}

// Replaying an early mission never lowers the progress; a custom game's win
// changes nothing.
TEST_F(CampaignTest, ProgressNeverFallsAndCustomGamesDoNotCount) {
    g_screen_state.highest_military_mission = 9;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 3;
    campaign_mission_won();
    EXPECT_EQ(g_screen_state.highest_military_mission, 9);
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_game_facts.mission = 9;
    campaign_mission_won();
    EXPECT_EQ(g_screen_state.highest_military_mission, 9);
    EXPECT_TRUE(settings_bytes().empty());  // nothing was written
}

// A damaged progress in the settings file is refused field by field: the
// progress the program holds stays as it was.
TEST_F(CampaignTest, DamagedProgressInTheFileChangesNothing) {
    g_screen_state.highest_military_mission = 4;
    g_screen_state.highest_economic_mission = 35;
    save_settings();
    std::vector<uint8_t> file = settings_bytes();
    ASSERT_EQ(file.size(), 451u);
    struct Case {
        int32_t military, economic;
    };
    const Case cases[] = {{0, 32}, {23, 41}, {-5, 0}, {1000000, -33}};
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) {
            file[327 + k] = static_cast<uint8_t>(static_cast<uint32_t>(c.military) >> (8 * k));
            file[331 + k] = static_cast<uint8_t>(static_cast<uint32_t>(c.economic) >> (8 * k));
        }
        std::FILE* f = std::fopen(SETTINGS_FILE_NAME, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
        test::reset_front_end_state();
        g_screen_state.highest_military_mission = 4;
        g_screen_state.highest_economic_mission = 35;
        load_settings();
        EXPECT_EQ(g_screen_state.highest_military_mission, 4) << c.military;
        EXPECT_EQ(g_screen_state.highest_economic_mission, 35) << c.economic;
    }
    // A file cut short before the progress keeps it too.
    file.resize(300);
    std::FILE* f = std::fopen(SETTINGS_FILE_NAME, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    test::reset_front_end_state();
    g_screen_state.highest_military_mission = 4;
    load_settings();
    EXPECT_EQ(g_screen_state.highest_military_mission, 4);
}

// Starting mission n from a list plays mission n (not n + 1), records it as
// reached and goes on to its opening story (military) or briefing
// (economic).
TEST_F(CampaignTest, StartingFromTheListPlaysTheChosenMission) {
    g_screen_state.highest_military_mission = 5;
    start_from_list(SCREEN_MILITARY_MISSIONS, 5);
    EXPECT_EQ(g_game_facts.mission, 5);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_MILITARY);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_STORY);
    EXPECT_EQ(mission_from_list, 0);
    EXPECT_EQ(i32_at(settings_bytes(), 327), 5);

    g_screen_state.highest_economic_mission = 34;
    start_from_list(SCREEN_ECONOMIC_MISSIONS, 34);
    EXPECT_EQ(g_game_facts.mission, 34);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_ECONOMIC);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_BRIEFING);
}

// Locked rows take no clicks and cannot be started; with every mission
// open the progress is not raised, though the settings are still written.
TEST_F(CampaignTest, LockedRowsAndTheAllMissionsSwitch) {
    g_screen_state.screen = SCREEN_MILITARY_MISSIONS;
    g_game_facts.mission = 1;
    mission_list_row_click(2, 1000);
    EXPECT_EQ(g_game_facts.mission, 1);
    mission_list_row_click(2, 1100);
    EXPECT_EQ(g_screen_state.requested_screen, 0);
    start_from_list(SCREEN_MILITARY_MISSIONS, 2);
    EXPECT_EQ(g_screen_state.requested_screen, 0);
    EXPECT_EQ(g_screen_state.highest_military_mission, 1);

    all_missions_open = 1;
    g_screen_state.highest_military_mission = 3;
    EXPECT_TRUE(mission_list_row_open(21));
    start_from_list(SCREEN_MILITARY_MISSIONS, 15);
    EXPECT_EQ(g_game_facts.mission, 15);
    EXPECT_EQ(g_screen_state.highest_military_mission, 3);
    EXPECT_EQ(i32_at(settings_bytes(), 327), 3);
}

// Two clicks on one row less than 500 ms apart start it; 500 ms apart, or on
// two rows, they only select.
TEST_F(CampaignTest, DoubleClickOnARowStarts) {
    struct Case {
        int32_t first_row, second_row;
        uint32_t gap;
        bool starts;
    };
    const Case cases[] = {{1, 1, 499, true}, {1, 1, 500, false}, {1, 2, 100, false}, {2, 2, 0, true}};
    for (const Case& c : cases) {
        test::reset_front_end_state();
        g_screen_state.highest_military_mission = 3;
        g_screen_state.screen = SCREEN_MILITARY_MISSIONS;
        mission_list_last_row = -1;
        mission_list_last_click = 0;
        mission_list_row_click(c.first_row, 20000);
        mission_list_row_click(c.second_row, 20000 + c.gap);
        EXPECT_EQ(g_screen_state.requested_screen == SCREEN_STORY, c.starts) << c.first_row << " " << c.gap;
        EXPECT_EQ(g_game_facts.mission, c.second_row);
    }
}

// The features of the military missions by number, and the economic ones.
TEST_F(CampaignTest, MissionUnlocks) {
    struct Case {
        int32_t mission;
        int32_t fletcher, poleturner, blacksmith;
        int16_t jester, lady;
    };
    const Case cases[] = {{6, 0, 0, 0, 0, 0},  {7, 0, 0, 0, 1, 0},  {10, 0, 0, 0, 1, 0}, {11, 0, 0, 0, 1, 1},
                          {12, 1, 0, 0, 1, 1}, {17, 1, 1, 0, 1, 1}, {19, 1, 1, 1, 1, 1}};
    for (const Case& c : cases) {
        g_game_facts.mission = c.mission;
        apply_military_mission_unlocks();
        EXPECT_EQ(panel_option_flags[0], c.fletcher) << c.mission;
        EXPECT_EQ(panel_option_flags[1], c.poleturner) << c.mission;
        EXPECT_EQ(panel_option_flags[2], c.blacksmith) << c.mission;
        EXPECT_EQ(g_lords_state.game.jester_switch, c.jester) << c.mission;
        EXPECT_EQ(g_lords_state.game.lady_switch, c.lady) << c.mission;
    }
    // Mission 6 keeps its stage flag and forgets that the hit hint was
    // played; any other mission clears the stage flag.
    g_game_facts.mission_script_flag = 1;
    g_game_facts.hit_hint_given = 1;
    g_game_facts.mission = 6;
    apply_military_mission_unlocks();
    EXPECT_EQ(g_game_facts.mission_script_flag, 1);
    EXPECT_EQ(g_game_facts.hit_hint_given, 0);
    g_game_facts.mission = 5;
    apply_military_mission_unlocks();
    EXPECT_EQ(g_game_facts.mission_script_flag, 0);

    for (int32_t m : {33, 34, 35, 36}) {
        g_game_facts.mission = m;
        apply_economic_mission_unlocks();
        EXPECT_EQ(panel_option_flags[0], m == 35 ? 0 : 1) << m;
        EXPECT_EQ(panel_option_flags[1], 1);
        EXPECT_EQ(panel_option_flags[2], 1);
        EXPECT_EQ(g_lords_state.game.jester_switch, 0);
    }
}

// Restarting a campaign mission from the game menu switches the features of
// that mission again (whatever the last mission played left switched on)
// before its briefing shows.
TEST_F(CampaignTest, RestartSwitchesTheMissionsFeaturesAgain) {
    test::ScriptedHost host;
    set_host(&host);
    struct Case {
        int32_t mode, mission;
        int32_t fletcher, poleturner, blacksmith;
        int16_t jester, lady;
    };
    const Case cases[] = {{GAME_MODE_MILITARY, 12, 1, 0, 0, 1, 1},
                          {GAME_MODE_MILITARY, 5, 0, 0, 0, 0, 0},
                          {GAME_MODE_ECONOMIC, 35, 0, 1, 1, 0, 0},
                          {GAME_MODE_ECONOMIC, 34, 1, 1, 1, 0, 0}};
    for (const Case& c : cases) {
        // The opposite of what the mission allows is switched on.
        panel_option_flags[0] = 1 - c.fletcher;
        panel_option_flags[1] = 1 - c.poleturner;
        panel_option_flags[2] = 1 - c.blacksmith;
        g_lords_state.game.jester_switch = static_cast<int16_t>(1 - c.jester);
        g_lords_state.game.lady_switch = static_cast<int16_t>(1 - c.lady);
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        g_screen_state.briefing_from_game = 1;
        g_menu_panel_stack.question = MENU_QUESTION_RESTART;
        push_menu_panel(POPUP_CONFIRM);
        menu_confirm(MENU_ANSWER_YES);
        EXPECT_EQ(g_screen_state.requested_screen, SCREEN_BRIEFING) << c.mission;
        EXPECT_EQ(g_screen_state.briefing_from_game, 0);
        EXPECT_EQ(panel_option_flags[0], c.fletcher) << c.mission;
        EXPECT_EQ(panel_option_flags[1], c.poleturner) << c.mission;
        EXPECT_EQ(panel_option_flags[2], c.blacksmith) << c.mission;
        EXPECT_EQ(g_lords_state.game.jester_switch, c.jester) << c.mission;
        EXPECT_EQ(g_lords_state.game.lady_switch, c.lady) << c.mission;
    }
    set_host(nullptr);
}

// A mission without the jester sends the local lord's live jester away; a
// stale reference (the slot's serial moved on) is left as it is.
TEST_F(CampaignTest, JesterReleasedOnlyWhenTheReferenceIsLive) {
    ChimpManager& people = g_chimp_manager;
    LordRecord& lord = g_lords_state.lords[1];
    people.slots[40].status = CHIMP_ACTIVE;
    people.slots[40].serial = 777;
    lord.jester = 40;
    lord.jester_serial = 777;
    g_game_facts.mission = 5;
    apply_military_mission_unlocks();
    EXPECT_EQ(people.slots[40].status, CHIMP_REMOVED);
    EXPECT_EQ(lord.jester, 0);
    EXPECT_EQ(lord.jester_serial, 0);

    people.slots[41].status = CHIMP_ACTIVE;
    people.slots[41].serial = 900;
    lord.jester = 41;
    lord.jester_serial = 899;
    apply_military_mission_unlocks();
    EXPECT_EQ(people.slots[41].status, CHIMP_ACTIVE);
    EXPECT_EQ(lord.jester, 41);
    EXPECT_EQ(lord.jester_serial, 899);
    people.slots[40] = Chimp{};
    people.slots[41] = Chimp{};
    lord.jester = lord.jester_serial = 0;

    // The jester stays from mission 7 on and is sent away before it.
    for (const int32_t m : {7, 6}) {
        people.slots[43].status = CHIMP_ACTIVE;
        people.slots[43].serial = 321;
        lord.jester = 43;
        lord.jester_serial = 321;
        g_game_facts.mission = m;
        apply_military_mission_unlocks();
        EXPECT_EQ(people.slots[43].status, m >= 7 ? CHIMP_ACTIVE : CHIMP_REMOVED) << m;
        EXPECT_EQ(lord.jester, m >= 7 ? 43 : 0) << m;
    }
    people.slots[43] = Chimp{};
    lord.jester = lord.jester_serial = 0;

    // The lady stays from mission 11 on and is sent away before it.
    for (const int32_t m : {11, 10}) {
        people.slots[42].status = CHIMP_ACTIVE;
        people.slots[42].serial = 555;
        lord.lady = 42;
        lord.lady_serial = 555;
        g_game_facts.mission = m;
        apply_military_mission_unlocks();
        EXPECT_EQ(people.slots[42].status, m >= 11 ? CHIMP_ACTIVE : CHIMP_REMOVED) << m;
        EXPECT_EQ(lord.lady, m >= 11 ? 42 : 0) << m;
    }
    people.slots[42] = Chimp{};
    lord.lady = lord.lady_serial = 0;
}

// The briefing lists the conditions of the scenario's first victory
// trigger, its population, gold and goods amounts scaled by the level (50,
// 100, 150 and 200 %); a defeat trigger before it is not listed.
TEST_F(CampaignTest, BriefingObjectivesComeFromTheVictoryTrigger) {
    scenario_clear();
    ScenarioEvent lose{};
    lose.kind = EVENT_TRIGGER;
    lose.year = 1066;
    lose.trigger.action = TRIGGER_ACTION_DEFEAT;
    lose.trigger.conditions[TRIGGER_COND_LORD_KILLED].on = 1;
    scenario_add_event(lose);
    ScenarioEvent win{};
    win.kind = EVENT_TRIGGER;
    win.year = 1066;
    win.month = 1;
    win.trigger.action = TRIGGER_ACTION_VICTORY;
    win.trigger.conditions[TRIGGER_COND_GOLD] = {2000, 0, 1};
    win.trigger.conditions[TRIGGER_COND_FOOD] = {100, 10, 1};
    win.trigger.conditions[TRIGGER_COND_NO_ENEMY_TROOPS] = {0, 0, 1};
    scenario_add_event(win);
    struct Case {
        int32_t level, gold, food;
    };
    const Case cases[] = {{0, 1000, 50}, {1, 2000, 100}, {2, 3000, 150}, {3, 4000, 200}};
    for (const Case& c : cases) {
        level_choice = c.level;
        briefing_collect_objectives();
        EXPECT_EQ(objective_enabled[TRIGGER_COND_GOLD], 1);
        EXPECT_EQ(objective_amount[TRIGGER_COND_GOLD], c.gold) << c.level;
        EXPECT_EQ(objective_amount[TRIGGER_COND_FOOD], c.food) << c.level;
        EXPECT_EQ(objective_param[TRIGGER_COND_FOOD], 10);
        EXPECT_EQ(objective_enabled[TRIGGER_COND_NO_ENEMY_TROOPS], 1);
        EXPECT_EQ(objective_enabled[TRIGGER_COND_LORD_KILLED], 0) << "the defeat trigger is not an objective";
        EXPECT_EQ(objective_enabled[TRIGGER_COND_POPULATION], 0);
    }
    // No victory trigger: nothing to list.
    scenario_clear();
    briefing_collect_objectives();
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k) EXPECT_EQ(objective_enabled[k], 0) << k;
    level_choice = 1;
}

// The spoken briefing of each mission: missions 1-21 and 33-39 have one;
// mission 6 speaks its prelude's take until the prelude is won.
TEST_F(CampaignTest, BriefingSpeechOfEachMission) {
    struct Case {
        int32_t mission, stage;
        const char* name;  // nullptr: none
    };
    const Case cases[] = {{1, 0, "fx\\speech\\M1_Brief1.wav"},
                          {6, 0, "fx\\speech\\M6_Brief1.wav"},
                          {6, 1, "fx\\speech\\M6_Brief2.wav"},
                          {21, 0, "fx\\speech\\M21_Brief1.wav"},
                          {22, 0, nullptr},
                          {32, 0, nullptr},
                          {33, 0, "fx\\speech\\M33_Brief1.wav"},
                          {39, 0, "fx\\speech\\M39_Brief1.wav"},
                          {40, 0, nullptr},
                          {0, 0, nullptr}};
    for (const Case& c : cases) {
        g_game_facts.mission = c.mission;
        g_game_facts.mission_script_flag = c.stage;
        char name[40];
        const char* got = briefing_speech_name(name, sizeof name);
        if (c.name == nullptr) {
            EXPECT_EQ(got, nullptr) << c.mission;
        } else {
            ASSERT_NE(got, nullptr) << c.mission;
            EXPECT_STREQ(got, c.name);
        }
    }
    g_game_facts.mission_script_flag = 0;
}

// The background's animation steps every 250 ms through its 60 frames and
// starts again.
TEST_F(CampaignTest, BriefingAnimationSteps) {
    struct Case {
        uint32_t ms;
        int32_t frame;
    };
    const Case cases[] = {{0, 0},     {249, 0},   {250, 1},   {750, 2},   {1750, 1},
                          {9000, 12}, {9250, 11}, {14999, 0}, {15000, 0}, {15250, 1}};
    for (const Case& c : cases) EXPECT_EQ(briefing_animation_frame(c.ms), c.frame) << c.ms;
}

// Hints are shown one at a time, kept in the game block; the hints and
// help pages are not offered before mission 6's prelude is won, and the
// level changes only on the objectives page.
TEST_F(CampaignTest, BriefingHintsAndPages) {
    scenario_clear();
    uint8_t* revealed = g_lords_state.game.hints_revealed;
    for (int32_t i = 0; i < BRIEFING_HINTS; ++i) revealed[i] = 0;
    const uint8_t expect[3][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    for (const auto& e : expect) {
        briefing_reveal_next_hint();
        for (int32_t i = 0; i < BRIEFING_HINTS; ++i) EXPECT_EQ(revealed[i], e[i]) << i;
    }
    briefing_reveal_next_hint();  // nothing more to show
    for (int32_t i = 0; i < BRIEFING_HINTS; ++i) EXPECT_EQ(revealed[i], 1);
    for (int32_t i = 0; i < BRIEFING_HINTS; ++i) revealed[i] = 0;

    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 6;
    g_game_facts.mission_script_flag = 0;
    briefing_page = BRIEFING_PAGE_OBJECTIVES;
    EXPECT_FALSE(briefing_page_button_shown(BRIEFING_HINTS_PAGE));
    EXPECT_FALSE(briefing_page_button_shown(BRIEFING_HELP));
    EXPECT_TRUE(briefing_page_button_shown(BRIEFING_OBJECTIVES_PAGE));
    briefing_action(BRIEFING_HINTS_PAGE);
    EXPECT_EQ(briefing_page, BRIEFING_PAGE_OBJECTIVES);
    g_game_facts.mission_script_flag = 1;
    EXPECT_TRUE(briefing_page_button_shown(BRIEFING_HINTS_PAGE));
    briefing_action(BRIEFING_HINTS_PAGE);
    EXPECT_EQ(briefing_page, BRIEFING_PAGE_HINTS);
    level_choice = 1;
    briefing_action(BRIEFING_LEVEL);
    EXPECT_EQ(level_choice, 1) << "no level on the hints page";
    briefing_action(BRIEFING_OBJECTIVES_PAGE);
    EXPECT_EQ(briefing_page, BRIEFING_PAGE_OBJECTIVES);
    briefing_action(BRIEFING_LEVEL);
    EXPECT_EQ(level_choice, 2);
    g_game_facts.mission_script_flag = 0;
    level_choice = 1;
}

// The time bar: a dated defeat 24 months after the start is its subject
// (label 20), empty before play and one third full 8 months in; a one-shot
// invasion before it takes its place (label 15, 16 in military mission 15).
TEST_F(CampaignTest, BriefingTimeBar) {
    scenario_clear();
    briefing_has_deadline = 0;
    g_scenario.start_year = 1100;
    g_scenario.start_month = 2;
    ScenarioEvent lose{};
    lose.kind = EVENT_TRIGGER;
    lose.year = 1102;
    lose.month = 2;
    lose.trigger.action = TRIGGER_ACTION_DEFEAT;
    lose.trigger.conditions[TRIGGER_COND_DATE].on = 1;
    scenario_add_event(lose);
    briefing_collect_objectives();
    EXPECT_EQ(briefing_has_deadline, 1);
    int32_t label = 0, full = 0, done = 0;
    ASSERT_TRUE(briefing_time_bar(label, full, done));
    EXPECT_EQ(label, 20);
    EXPECT_EQ(full, 24);
    EXPECT_EQ(done, 0);
    g_screen_state.briefing_from_game = 1;
    g_lords_state.game.scenario_year = 1100;
    g_lords_state.game.scenario_month = 10;
    ASSERT_TRUE(briefing_time_bar(label, full, done));
    EXPECT_EQ(done, 8);
    g_screen_state.briefing_from_game = 0;

    ScenarioEvent raid{};
    raid.kind = EVENT_INVASION;
    raid.year = 1100;
    raid.month = 8;
    raid.invasion.repeat_months = 0;
    scenario_add_event(raid);  // dated before the defeat
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 15;
    ASSERT_TRUE(briefing_time_bar(label, full, done));
    EXPECT_EQ(label, 16);
    EXPECT_EQ(full, 6);
    g_game_facts.mission = 14;
    ASSERT_TRUE(briefing_time_bar(label, full, done));
    EXPECT_EQ(label, 15);

    // Without a deadline or a waiting condition there is no bar.
    scenario_clear();
    briefing_has_deadline = 0;
    briefing_collect_objectives();
    EXPECT_FALSE(briefing_time_bar(label, full, done));
}

// The briefing's level button: not before the fourth military mission; from
// it on it steps the level round and remembers it for the campaign.
TEST_F(CampaignTest, BriefingLevelButton) {
    scenario_clear();
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    level_choice = 1;
    for (int32_t m : {1, 2, 3}) {
        g_game_facts.mission = m;
        briefing_page = BRIEFING_PAGE_OBJECTIVES;
        EXPECT_FALSE(briefing_page_button_shown(BRIEFING_LEVEL)) << m;
        briefing_action(BRIEFING_LEVEL);
        EXPECT_EQ(level_choice, 1) << m;
    }
    g_game_facts.mission = 4;
    EXPECT_TRUE(briefing_page_button_shown(BRIEFING_LEVEL));
    for (int32_t expected : {2, 3, 0, 1}) {
        briefing_action(BRIEFING_LEVEL);
        EXPECT_EQ(level_choice, expected);
        EXPECT_EQ(g_screen_state.levels[0], expected);
    }
    // The back button leads to the main menu.
    briefing_action(BRIEFING_BACK);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MAIN_MENU);
}

// The heading over the goals: text 81 item 0 over the list; a player
// playing on after winning a custom scenario sees item 26 alone. The
// countdown's slot (39) is its bar, never a row of the list.
TEST_F(CampaignTest, BriefingHeadingAndTheCountdownsBar) {
    const int32_t held = outcome_popup_state;
    outcome_popup_state = 0;
    EXPECT_EQ(briefing_heading_item(), 0);
    EXPECT_TRUE(briefing_lists_objectives());
    outcome_popup_state = 2;
    EXPECT_EQ(briefing_heading_item(), 26);
    EXPECT_FALSE(briefing_lists_objectives());
    outcome_popup_state = 1;
    EXPECT_EQ(briefing_heading_item(), 0);
    outcome_popup_state = held;

    g_game_facts.game_mode = GAME_MODE_MILITARY;
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k) objective_enabled[k] = 1;
    EXPECT_TRUE(briefing_objective_listed(38));
    EXPECT_FALSE(briefing_objective_listed(TRIGGER_COND_COUNTDOWN));
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k) objective_enabled[k] = 0;
}

// The buttons stand where the screen's art has them, each with its own
// sprite-button entry: Start 330 at (675, 495), Back 334 at (20, 492), the
// objectives 335 at (218, 473), the hints 336 at (336, 474), help 337 at
// (435, 470); the level is a text button of 200 x 28 at (20, 367).
TEST_F(CampaignTest, BriefingButtonsAndTheirSprites) {
    struct Case {
        int32_t id, x, y, sprite;
    };
    const Case cases[] = {{BRIEFING_START, 675, 495, 330},
                          {BRIEFING_BACK, 20, 492, 334},
                          {BRIEFING_OBJECTIVES_PAGE, 218, 473, 335},
                          {BRIEFING_HINTS_PAGE, 336, 474, 336},
                          {BRIEFING_HELP, 435, 470, 337}};
    for (const Case& c : cases) {
        const Widget* w = briefing_widget(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->x, c.x) << c.id;
        EXPECT_EQ(w->y, c.y) << c.id;
        EXPECT_EQ(w->style, WIDGET_STYLE_SPRITE) << c.id;
        EXPECT_EQ(w->param & WIDGET_KIND_MASK, c.sprite) << c.id;
    }
    const Widget* level = briefing_widget(BRIEFING_LEVEL);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->x, 20);
    EXPECT_EQ(level->y, 367);
    EXPECT_EQ(level->width, 200);
    EXPECT_EQ(level->height, 28);
    EXPECT_EQ(level->style, WIDGET_STYLE_DRAWN);
}

// A speaker's message still open when the briefing is entered is closed;
// another popup of the slider window is left open.
TEST_F(CampaignTest, EnteringTheBriefingClosesTheSpeakersMessage) {
    test::ScriptedHost host;
    set_host(&host);
    register_briefing_screen();
    const Screen* briefing = find_screen(SCREEN_BRIEFING);
    ASSERT_NE(briefing, nullptr);
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 4;
    g_screen_state.screen = SCREEN_BRIEFING;
    g_screen_state.briefing_from_game = 0;
    scenario_clear();
    g_popup_slider.open_id = POPUP_SPEAKER_MESSAGE;
    briefing->on_enter(SCREEN_BRIEFING);
    EXPECT_NE(g_popup_slider.open_id, POPUP_SPEAKER_MESSAGE);
    g_popup_slider.open_id = -1;
    g_game_facts.mission = 1;
    set_host(nullptr);
}

// A custom map started from the custom list goes through the briefing: the
// objectives only (at the list's level, which the briefing does not change),
// Start and the level (except on the free-build tab) and no Back: Start, the
// only way on, enters the game.
TEST_F(CampaignTest, BriefingOfACustomGame) {
    g_world_map.reset_world_for_new_map();
    g_world_map.set_playable_size(160);
    scenario_clear();
    ScenarioEvent win{};
    win.kind = EVENT_TRIGGER;
    win.year = 1066;
    win.trigger.action = TRIGGER_ACTION_VICTORY;
    win.trigger.conditions[TRIGGER_COND_GOLD] = {2000, 0, 1};
    scenario_add_event(win);
    test::write_running_tables("maps/town.map", test::MapHeader{.scenario_type = 2, .description = "A town."});
    scenario_clear();
    const int32_t held_tab = scenario_list_tab;
    register_briefing_screen();
    const Screen* briefing = find_screen(SCREEN_BRIEFING);
    ASSERT_NE(briefing, nullptr);

    scenario_list_tab = CUSTOM_TAB_ECONOMIC;
    scenario_list_fresh = 1;
    scenario_list_enter(SCREEN_SCENARIO_LIST);
    build_scenario_list();
    ASSERT_EQ(g_scenario_list.count, 1);
    level_choice = 2;
    g_screen_state.requested_screen = -1;
    ASSERT_EQ(start_custom_scenario(0), SAVE_OK);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_BRIEFING) << "the briefing comes before the game";

    g_screen_state.screen = SCREEN_BRIEFING;
    g_screen_state.requested_screen = -1;
    briefing->on_enter(SCREEN_BRIEFING);
    EXPECT_EQ(g_screen_state.requested_screen, -1) << "the briefing stays on the screen";
    EXPECT_EQ(g_game_facts.game_in_progress, 0);
    EXPECT_EQ(briefing_page, BRIEFING_PAGE_OBJECTIVES_ONLY);
    EXPECT_EQ(level_choice, 2);
    EXPECT_EQ(objective_enabled[TRIGGER_COND_GOLD], 1);
    EXPECT_EQ(objective_amount[TRIGGER_COND_GOLD], 3000) << "2000 at 150 %";
    struct Shown {
        int32_t id;
        bool shown;
    };
    for (const Shown& c :
         {Shown{BRIEFING_START, true}, Shown{BRIEFING_BACK, false}, Shown{BRIEFING_LEVEL, true},
          Shown{BRIEFING_OBJECTIVES_PAGE, false}, Shown{BRIEFING_HINTS_PAGE, false}, Shown{BRIEFING_HELP, false}})
        EXPECT_EQ(briefing_page_button_shown(c.id), c.shown) << c.id;
    // The level and the pages stay as the list left them.
    briefing_action(BRIEFING_LEVEL);
    briefing_action(BRIEFING_HINTS_PAGE);
    EXPECT_EQ(level_choice, 2);
    EXPECT_EQ(briefing_page, BRIEFING_PAGE_OBJECTIVES_ONLY);
    // No level on a bought-army siege map or on the free-build tab.
    army_purchase_map = 1;
    EXPECT_FALSE(briefing_page_button_shown(BRIEFING_LEVEL));
    army_purchase_map = 0;
    scenario_list_tab = CUSTOM_TAB_FREE_BUILD;
    EXPECT_FALSE(briefing_page_button_shown(BRIEFING_LEVEL));
    scenario_list_tab = CUSTOM_TAB_ECONOMIC;

    // The briefing's Start: the game.
    g_screen_state.requested_screen = -1;
    briefing_action(BRIEFING_START);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_game_facts.game_in_progress, 1);
    EXPECT_STREQ(g_scenario.map_name, "town.map");
    scenario_clear();
    g_lords_state.clear_lord_records();
    g_world_map.reset_world_for_new_map();
    g_scenario_list = ScenarioList{};
    scenario_list_tab = held_tab;
    level_choice = 1;
}

// The description box runs from the objective list's end to y 377 in whole
// 23-pixel lines; a longer text fills more pages.
TEST_F(CampaignTest, BriefingDescriptionPagesOfACustomMap) {
    struct Case {
        int32_t list_end, box, text_height, pages;
    };
    const Case cases[] = {
        {100, 276, 0, 1}, {100, 276, 276, 1}, {100, 276, 277, 2}, {160, 207, 460, 3},
        {355, 0, 230, 1}, {377, 0, 46, 1},    {354, 23, 46, 2},   {354, 23, 23, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(briefing_description_box_height(c.list_end), c.box) << c.list_end;
        EXPECT_EQ(briefing_description_page_count(c.list_end, c.text_height), c.pages)
            << c.list_end << " " << c.text_height;
    }
}

}  // namespace
}  // namespace vk
