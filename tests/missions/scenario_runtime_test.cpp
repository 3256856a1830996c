// The scenario runtime: dated events on the event passes, the countdown
// condition, victory and defeat with their countdowns to the outcome's
// screen, invasions scaled by level with their warnings, and the scores.
#include "missions/scenario_runtime.h"

#include "buildings/game_tick.h"
#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "missions/message_queue.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scores.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/game_sync.h"
#include "net/state_list.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "platform/host_interface.h"
#include "world/minimap_marks.h"
#include "platform/text/fonts.h"
#include "support/scripted_host.h"
#include "world/tile_searcher.h"
#include "world/tile_searches.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int32_t START_YEAR = 1200;

class ScenarioRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_host(&host_);
        held_mode_ = g_game_facts.game_mode;
        held_mission_ = g_game_facts.mission;
        held_level_ = level_choice;
        held_slot_ = g_net_session.local_slot;
        held_type_ = scenario_type;
        fresh();
    }
    // A new game of the test's: the local lord 1 in the military campaign,
    // month 4 of 1200, nothing on the map.
    static void fresh() {
        g_random_table.seed = 51;
        g_random_table.fill_random_table();
        g_game_tick.serial_counter = 1;
        g_net_session.local_slot = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        g_game_facts.mission = 1;
        g_game_facts.mission_script_flag = 0;
        level_choice = 1;
        scenario_type = 0;
        g_world_map.reset_world_for_new_map();
        g_world_map.set_playable_size(160);
        g_tile_searcher.refresh_all_tiles();
        clear_all_chimps();
        tribe_table_clear();
        g_lords_state.clear_lord_records();
        scenario_clear();
        g_scenario_runtime = ScenarioRuntime{};
        siege_ai_clear();
        g_message_queue = MessageQueue{};
        g_game_notices.clear();
        time_frozen = 0;
        attack_warnings_off = 0;
        outcome_popup_state = 0;
        g_lords_state.set_cycle_counters(4, START_YEAR);
        g_lords_state.phase = 0;
        g_lords_state.clear_entry_tables();
        g_spaced_points = SpacedPointTables{};
    }
    void TearDown() override {
        clear_all_chimps();
        tribe_table_clear();
        scenario_clear();
        g_lords_state.clear_lord_records();
        g_world_map.reset_world_for_new_map();
        g_lords_state.clear_entry_tables();
        g_spaced_points = SpacedPointTables{};
        g_scenario_runtime = ScenarioRuntime{};
        siege_ai_clear();
        g_message_queue = MessageQueue{};
        g_game_notices.clear();
        time_frozen = 0;
        attack_warnings_off = 0;
        outcome_popup_state = 0;
        g_game_facts.game_mode = held_mode_;
        g_game_facts.mission = held_mission_;
        level_choice = held_level_;
        g_net_session.local_slot = held_slot_;
        scenario_type = held_type_;
        // The invasions' minimap alerts are stamped by the host's clock: none
        // may outlive the host into the next suite's ticks.
        g_minimap_marks = MinimapMarks{};
        set_host(nullptr);
    }

    // One logic tick of the calendar (the lords' cycle) and the runtime.
    static void tick() {
        LordsState& l = g_lords_state;
        if (++l.phase >= 200) l.phase = 0;
        l.update_cycle_flags(l.phase == 0 ? 1 : 0, l.phase);
        scenario_tick();
    }
    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) tick();
    }
    static ScenarioEvent trigger(int32_t month, int32_t year, int32_t action) {
        ScenarioEvent e{};
        e.kind = EVENT_TRIGGER;
        e.month = month;
        e.year = year;
        e.message = 0;
        e.trigger.action = action;
        e.trigger.all_conditions = 1;
        return e;
    }
    static ScenarioEvent invasion(int32_t month, int32_t year, int32_t lord) {
        ScenarioEvent e{};
        e.kind = EVENT_INVASION;
        e.month = month;
        e.year = year;
        e.invasion.lord = lord;
        e.invasion.entry_choice = 1;  // entry slot 0
        return e;
    }
    static LordRecord& local() { return g_lord_records[1]; }
    // The notice of the kind waiting in the queue (its args), or false.
    static bool notice_waiting(int32_t kind, GameNotice& out) {
        const GameNoticeQueue& q = g_game_notices;
        for (int32_t i = 0; i < q.count; ++i) {
            const GameNotice& n = q.entries[(q.first + i) % GAME_NOTICE_SLOTS];
            if (n.kind == kind) {
                out = n;
                return true;
            }
        }
        return false;
    }
    int32_t held_mode_ = 0, held_mission_ = 0, held_level_ = 1, held_slot_ = 1, held_type_ = 0;
    test::ScriptedHost host_;
};

// A trigger dated month 6 fires at the first event pass of month 6 (its
// first week's tick 1), not at the last pass of month 5.
TEST_F(ScenarioRuntimeTest, AnEventFiresAtTheFirstPassOfItsMonth) {
    ASSERT_TRUE(scenario_add_event(trigger(6, START_YEAR, TRIGGER_ACTION_ATTACK_WARNINGS_OFF)));
    int32_t month = -1, week = -1, phase = -1;
    for (int32_t t = 0; t < 3 * 800 && month < 0; ++t) {
        tick();
        if (g_scenario.events[0].fired != 0) {
            month = g_lords_state.game.scenario_month;
            week = g_lords_state.game.scenario_week;
            phase = g_lords_state.phase;
        }
    }
    EXPECT_EQ(month, 6);
    EXPECT_EQ(week, 0);
    EXPECT_EQ(phase, 1);
    EXPECT_EQ(attack_warnings_off, 1);
}

// Events of later months wait; a message event is spoken (announced and
// played) once.
TEST_F(ScenarioRuntimeTest, LaterEventsWaitAndMessagesAreSpokenOnce) {
    ScenarioEvent message{};
    message.kind = EVENT_MESSAGE;
    message.month = 4;
    message.year = START_YEAR;
    ASSERT_TRUE(scenario_add_event(message));
    ASSERT_TRUE(scenario_add_event(trigger(5, START_YEAR, TRIGGER_ACTION_FREEZE_TIME)));
    ticks(50);
    EXPECT_EQ(g_scenario.events[0].fired, 1);
    EXPECT_EQ(g_message_queue.playing, 1);
    EXPECT_EQ(g_scenario.events[1].fired, 0);
    EXPECT_EQ(time_frozen, 0);
}

// A countdown condition of 2 months holds amount x 800 ticks after the pass
// that started it: not 50 ticks before, and at that pass.
TEST_F(ScenarioRuntimeTest, ACountdownConditionLastsAmountTimes800Ticks) {
    ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_ATTACK_WARNINGS_OFF);
    e.trigger.conditions[TRIGGER_COND_COUNTDOWN] = {2, 0, 1};
    ASSERT_TRUE(scenario_add_event(e));
    tick();  // the first pass: the countdown starts
    ASSERT_EQ(g_scenario.countdown_running, 1);
    EXPECT_EQ(g_scenario.countdown_start, 1600);
    GameNotice n;
    ASSERT_TRUE(notice_waiting(NOTICE_OVERLAY, n));
    EXPECT_EQ(n.args[0], 26);
    EXPECT_EQ(n.args[1], 1);
    ticks(1600 - 50);
    EXPECT_EQ(g_scenario.events[0].fired, 0);
    ticks(49);
    EXPECT_EQ(g_scenario.events[0].fired, 0);
    tick();
    EXPECT_EQ(g_scenario.events[0].fired, 1);
    EXPECT_EQ(attack_warnings_off, 1);
}

// A countdown whose other condition stops holding stops (its overlay
// hidden) and starts again from the whole amount when it holds again.
TEST_F(ScenarioRuntimeTest, ACountdownRestartsWhenItsOtherConditionsFail) {
    ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_ATTACK_WARNINGS_OFF);
    e.trigger.conditions[TRIGGER_COND_GOLD] = {100, 0, 1};
    e.trigger.conditions[TRIGGER_COND_COUNTDOWN] = {1, 0, 1};
    ASSERT_TRUE(scenario_add_event(e));
    local().goods[GOOD_GOLD] = 100;
    tick();
    ASSERT_EQ(g_scenario.countdown_running, 1);
    ticks(400);
    EXPECT_EQ(g_scenario.countdown_left, 400);
    local().goods[GOOD_GOLD] = 99;
    g_game_notices.clear();
    ticks(50);
    EXPECT_EQ(g_scenario.countdown_running, 0);
    GameNotice n;
    ASSERT_TRUE(notice_waiting(NOTICE_OVERLAY, n));
    EXPECT_EQ(n.args[0], 26);
    EXPECT_EQ(n.args[1], 0);
    local().goods[GOOD_GOLD] = 100;
    ticks(50);
    EXPECT_EQ(g_scenario.countdown_running, 1);
    EXPECT_EQ(g_scenario.countdown_left, 800);
    EXPECT_EQ(g_scenario.events[0].fired, 0);
}

// A victory in the military campaign: outcome 1, overlay 17 with 1 and a
// countdown of 240 ticks that stands while a message waits; at its end the
// victory screen (29) is asked for.
TEST_F(ScenarioRuntimeTest, VictoryCountsDown240TicksPausedWhileAMessageWaits) {
    ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY);
    e.trigger.conditions[TRIGGER_COND_GOLD] = {500, 0, 1};
    ASSERT_TRUE(scenario_add_event(e));
    local().goods[GOOD_GOLD] = 500;
    tick();
    EXPECT_EQ(local().outcome, 1);
    EXPECT_EQ(g_scenario_runtime.message_countdown, 240);
    EXPECT_EQ(g_scenario.victory_kind, 2);
    GameNotice n;
    ASSERT_TRUE(notice_waiting(NOTICE_OVERLAY, n));
    EXPECT_EQ(n.args[0], 17);
    EXPECT_EQ(n.args[1], 1);
    // One message plays, a second waits: the countdown stands.
    message_queue_push("first", "", "");
    message_queue_push("second", "", "");
    ASSERT_EQ(g_message_queue.pending_count, 1);
    ticks(300);
    EXPECT_EQ(g_scenario_runtime.message_countdown, 240);
    message_queue_next();  // the box closed: the second plays, none waits
    g_game_notices.clear();
    ticks(239);
    EXPECT_EQ(g_scenario_runtime.message_countdown, 1);
    EXPECT_FALSE(notice_waiting(NOTICE_MISSION_OUTCOME, n));
    tick();
    ASSERT_TRUE(notice_waiting(NOTICE_MISSION_OUTCOME, n));
    EXPECT_EQ(n.args[0], 29);
    // Nothing more: the outcome's screen is asked for once.
    g_game_notices.clear();
    ticks(400);
    EXPECT_FALSE(notice_waiting(NOTICE_MISSION_OUTCOME, n));
}

// A defeat on a custom siege map counts 640 ticks, then the defeat screen.
TEST_F(ScenarioRuntimeTest, ADefeatOnACustomSiegeMapCounts640) {
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    scenario_type = 0;
    ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_DEFEAT);
    e.trigger.conditions[TRIGGER_COND_NO_UNITS_LEFT] = {0, 0, 1};
    ASSERT_TRUE(scenario_add_event(e));
    tick();
    EXPECT_EQ(local().outcome, 2);
    EXPECT_EQ(g_scenario_runtime.message_countdown, 640);
    ticks(639);
    GameNotice n;
    EXPECT_FALSE(notice_waiting(NOTICE_MISSION_OUTCOME, n));
    tick();
    ASSERT_TRUE(notice_waiting(NOTICE_MISSION_OUTCOME, n));
    EXPECT_EQ(n.args[0], 30);
    EXPECT_EQ(n.args[2], 1);
    EXPECT_EQ(g_game_facts.campaign_phase, 2);
}

// A won economic custom map asks the continue-or-finish question and holds
// the runtime; playing on marks the outcome triggers fired and adds a
// defeat check for next month.
TEST_F(ScenarioRuntimeTest, AWonEconomicMapAsksToPlayOn) {
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    scenario_type = 2;
    ASSERT_TRUE(scenario_add_event(trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY)));
    tick();
    ticks(240);
    EXPECT_EQ(outcome_popup_state, 1);
    GameNotice n;
    ASSERT_TRUE(notice_waiting(NOTICE_MISSION_OUTCOME, n));
    EXPECT_EQ(n.args[1], 1);
    // What the question's "no" does.
    local().outcome = 0;
    scenario_mark_outcome_triggers_fired();
    scenario_add_next_month_defeat();
    outcome_popup_state = 2;
    ASSERT_EQ(g_scenario.event_count, 2);
    EXPECT_EQ(g_scenario.events[1].month, 5);
    EXPECT_EQ(g_scenario.events[1].trigger.action, TRIGGER_ACTION_DEFEAT);
    // Next month the lord lives: nothing; killed, the defeat comes.
    ticks(800);
    EXPECT_EQ(local().outcome, 0);
    local().defeated_by = 10;
    ticks(50);
    EXPECT_EQ(local().outcome, 2);
}

// Two victory triggers due in one pass: the earlier is marked fired, only
// the later decides.
TEST_F(ScenarioRuntimeTest, OfTwoVictoriesDueOnlyTheLaterCanWin) {
    ScenarioEvent first = trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY);
    first.trigger.conditions[TRIGGER_COND_POPULATION] = {50, 0, 1};
    ScenarioEvent second = trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY);
    second.trigger.conditions[TRIGGER_COND_GOLD] = {50, 0, 1};
    ASSERT_TRUE(scenario_add_event(first));
    ASSERT_TRUE(scenario_add_event(second));
    local().population = 10;
    tick();
    EXPECT_EQ(g_scenario.events[0].fired, 1);
    EXPECT_EQ(g_scenario.events[1].fired, 0);
    EXPECT_EQ(local().outcome, 0);
    local().population = 100;
    local().goods[GOOD_GOLD] = 50;
    ticks(50);
    EXPECT_EQ(local().outcome, 1);
    EXPECT_EQ(g_scenario.victory_kind, 2);
}

// An all-conditions trigger with slot 16 enabled never fires.
TEST_F(ScenarioRuntimeTest, SlotSixteenMakesAnAllConditionsTriggerUnreachable) {
    ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_FREEZE_TIME);
    e.trigger.conditions[TRIGGER_COND_DATE] = {0, 0, 1};
    e.trigger.conditions[16] = {1, 0, 1};
    ASSERT_TRUE(scenario_add_event(e));
    ticks(800);
    EXPECT_EQ(g_scenario.events[0].fired, 0);
    EXPECT_EQ(time_frozen, 0);
    EXPECT_EQ(g_scenario.condition_status[0][TRIGGER_COND_DATE], 0);
}

// Units lost to player 3 (parameter 2): the condition holds at the amount
// and clears that counter only.
TEST_F(ScenarioRuntimeTest, UnitsLostCountByKillerAndClearWhenMet) {
    ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_FREEZE_TIME);
    e.trigger.conditions[TRIGGER_COND_UNITS_LOST] = {3, 2, 1};
    ASSERT_TRUE(scenario_add_event(e));
    scenario_note_unit_lost(1, 3);
    scenario_note_unit_lost(1, 3);
    scenario_note_unit_lost(1, 2);
    scenario_note_unit_lost(4, 1);  // a kill of the local player
    tick();
    EXPECT_EQ(g_scenario.events[0].fired, 0);
    scenario_note_unit_lost(1, 3);
    ticks(50);
    EXPECT_EQ(g_scenario.events[0].fired, 1);
    EXPECT_EQ(g_scenario_runtime.units_lost_to[3], 0);
    EXPECT_EQ(g_scenario_runtime.units_lost_to[2], 1);
    EXPECT_EQ(g_scenario_runtime.enemies_killed_of[4], 1);
}

// A repeating random event with a delay of 8 comes back after 8 or 9
// months; 10 repeats are endless.
TEST_F(ScenarioRuntimeTest, ARepeatingEventComesBackAfterItsDelay) {
    ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_TREE_BLIGHT);
    e.trigger.repeat_delay = 8;
    e.trigger.repeats_left = 10;
    ASSERT_TRUE(scenario_add_event(e));
    tick();
    const ScenarioEvent& after = g_scenario.events[0];
    EXPECT_EQ(after.fired, 0);
    const int32_t months = (after.year - START_YEAR) * 12 + after.month - 4;
    EXPECT_GE(months, 8);
    EXPECT_LE(months, 9);
    EXPECT_EQ(after.trigger.repeats_left, 10);
}

// Holding the wolf packs holds every pack; releasing with a count of 0
// lets one loose, the lowest first.
TEST_F(ScenarioRuntimeTest, WolfPacksAreHeldAndReleased) {
    int32_t packs[2];
    for (int32_t& g : packs) {
        g = create_group(0, 0);
        ASSERT_GT(g, 0);
        g_tribe_table.live(g)->group_type = TRIBE_KIND_WOLVES;
    }
    ASSERT_TRUE(scenario_add_event(trigger(4, START_YEAR, TRIGGER_ACTION_HOLD_WOLF_PACKS)));
    ASSERT_TRUE(scenario_add_event(trigger(5, START_YEAR, TRIGGER_ACTION_RELEASE_WOLF_PACKS)));
    tick();
    EXPECT_EQ(g_tribe_table.live(packs[0])->herd_held, 1);
    EXPECT_EQ(g_tribe_table.live(packs[1])->herd_held, 1);
    ticks(800);
    EXPECT_EQ(g_tribe_table.live(packs[0])->herd_held, 0);
    EXPECT_EQ(g_tribe_table.live(packs[0])->herd_released, 1);
    EXPECT_EQ(g_tribe_table.live(packs[1])->herd_held, 1);
}

// The plague: its popularity effect, half of the popularity above 6,000
// lost, its notice with video and speech; the action's recent mark ages
// with every pass.
TEST_F(ScenarioRuntimeTest, ThePlagueStrikesTheLord) {
    ASSERT_TRUE(scenario_add_event(trigger(4, START_YEAR, TRIGGER_ACTION_PLAGUE)));
    local().popularity = 8000;
    tick();
    EXPECT_EQ(local().popularity, 7000);
    EXPECT_EQ(local().popularity_modifiers[0], 24);
    EXPECT_STREQ(g_message_queue.video, "action_plague.bik");
    EXPECT_STREQ(g_message_queue.speech, "Random_Events2.wav");
    EXPECT_EQ(recent_action_age[TRIGGER_ACTION_PLAGUE], 1);
    ticks(100);
    EXPECT_EQ(recent_action_age[TRIGGER_ACTION_PLAGUE], 3);
}

// The invasion sizes of the four levels, and any other level at 100 %.
TEST(InvasionSizes, PercentByLevel) {
    const int32_t expected[][2] = {{0, 50}, {1, 100}, {2, 140}, {3, 200}, {4, 100}, {-1, 100}};
    for (const auto& row : expected) EXPECT_EQ(invasion_percent(row[0]), row[1]) << "level " << row[0];
}

// The warning text by size and lord: 198/(lord x 4 + 1 + size band).
TEST(InvasionSizes, WarningTextsBySizeAndLord) {
    const int32_t rows[][3] = {{2, 24, 9}, {0, 150, 4}, {0, 0, 1},    {0, 25, 2},
                               {1, 74, 6}, {1, 75, 7},  {3, 149, 15}, {3, 1000, 16}};
    for (const auto& r : rows) EXPECT_EQ(invasion_warning_item(r[0], r[1]), r[2]) << r[0] << " " << r[1];
    EXPECT_STREQ(attack_speech(9), "enemy_attack9.wav");
    EXPECT_STREQ(attack_speech(16), "enemy_attack16.wav");
    EXPECT_EQ(attack_speech(17), nullptr);
    EXPECT_STREQ(invasion_lord_video(2), "pig_attack.bik");
    EXPECT_STREQ(invasion_lord_speech(0), "rat_attack.wav");
}

// Three months ahead an invasion of 24 troops of lord 2 is announced with
// text 198/9, the pig's video and "enemy_attack9.wav"; the alert is raised.
TEST_F(ScenarioRuntimeTest, TheThreeMonthWarningOfAnInvasion) {
    ScenarioEvent e = invasion(7, START_YEAR, 2);
    e.invasion.troops[0] = 20;
    e.invasion.troops[4] = 4;
    ASSERT_TRUE(scenario_add_event(e));
    tick();
    EXPECT_EQ(g_scenario.events[0].warned, 1);
    EXPECT_EQ(g_scenario_runtime.invasion_alert, 1);
    ASSERT_EQ(g_message_queue.playing, 1);
    EXPECT_EQ(g_message_queue.text, static_cast<const void*>(get_text(198, 9)));
    EXPECT_STREQ(g_message_queue.speech, "enemy_attack9.wav");
    // Warned once.
    message_queue_next();
    ticks(50);
    EXPECT_EQ(g_message_queue.playing, 0);
}

// 25 archers at level 3 come as 50 archers in seven groups (six of 8 and
// one of 2) of player 4 (lord 2 + 2) at the force's entry slot.
TEST_F(ScenarioRuntimeTest, AnInvasionIsScaledAndSplitIntoGroups) {
    level_choice = 3;
    for (int32_t i = 0; i < 5; ++i) set_edge_point(0, i, EdgePoint{190 + 2 * i, 200, 0, 0});
    g_spaced_points.edge_point_count = 5;
    ScenarioEvent e = invasion(4, START_YEAR, 2);
    e.invasion.troops[0] = 25;
    e.invasion.troops[9] = 2;  // catapults: to be built by the force
    ASSERT_TRUE(scenario_add_event(e));
    tick();
    EXPECT_EQ(g_scenario.events[0].fired, 1);
    int32_t archers = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = g_chimp_manager.slots[c];
        if (p.status != CHIMP_FREE && p.type == PERSON_ARCHER && p.player == 4) ++archers;
    }
    EXPECT_EQ(archers, 50);
    int32_t groups = 0, eights = 0, twos = 0;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.live(g);
        if (t == nullptr || t->owner != 4 || t->group_type != 3) continue;
        ++groups;
        eights += t->member_count == 8;
        twos += t->member_count == 2;
    }
    EXPECT_EQ(groups, 7);
    EXPECT_EQ(eights, 6);
    EXPECT_EQ(twos, 1);
    const int32_t force = g_siege_ai.force_counter;
    EXPECT_EQ(g_siege_ai.force_owner[force], 4);
    EXPECT_EQ(g_siege_ai.force_engines[force][0], 4);
    EXPECT_EQ(local().siege_countdown, -200);
    // The lord's video and speech announce it.
    EXPECT_STREQ(g_message_queue.video, "pig_attack.bik");
}

// The invasion troop slots as printed: each slot alone, 3 of it at level 1,
// comes as one group of its group type of 3 persons of its person type for
// the invading lord's player (lord 1: player 3); the engine slots add 3 to
// the force's engine count of their kind and spawn nobody; the spare
// seventeenth slot spawns nothing whatever it holds.
TEST_F(ScenarioRuntimeTest, EachInvasionTroopSlotBringsItsTroops) {
    struct Slot {
        int32_t group_type, person_type, engine;  // engine: -1 troops
    };
    const Slot printed[16] = {{3, 22, -1},  {7, 23, -1}, {5, 24, -1},  {6, 25, -1}, {9, 26, -1}, {8, 27, -1},
                              {10, 28, -1}, {4, 29, -1}, {11, 30, -1}, {22, 39, 0}, {23, 40, 1}, {19, 59, 2},
                              {20, 58, 3},  {21, 60, 4}, {12, 37, -1}, {2, 5, -1}};
    for (int32_t slot = 0; slot <= 16; ++slot) {
        SCOPED_TRACE(slot);
        fresh();
        set_edge_point(0, 0, EdgePoint{200, 200, 0, 0});
        g_spaced_points.edge_point_count = 1;
        ScenarioEvent e = invasion(4, START_YEAR, 1);
        if (slot < 16) e.invasion.troops[slot] = 3;
        else e.invasion.spare = 3;
        ASSERT_TRUE(scenario_add_event(e));
        tick();
        ASSERT_EQ(g_scenario.events[0].fired, 1);
        int32_t persons = 0, of_type = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            if (p.status == CHIMP_FREE || p.player != 3) continue;
            ++persons;
            if (slot < 16 && p.type == printed[slot].person_type) ++of_type;
        }
        int32_t groups = 0, of_group_type = 0;
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe* t = g_tribe_table.live(g);
            if (t == nullptr || t->owner != 3) continue;
            ++groups;
            if (slot < 16 && t->group_type == printed[slot].group_type && t->member_count == 3) ++of_group_type;
        }
        const int32_t force = g_siege_ai.force_counter;
        EXPECT_EQ(g_siege_ai.force_owner[force], 3);
        int32_t engines = 0;
        for (int32_t k = 0; k < 5; ++k) engines += g_siege_ai.force_engines[force][k];
        if (slot == 16 || printed[slot].engine >= 0) {
            EXPECT_EQ(persons, 0);
            EXPECT_EQ(groups, 0);
            if (slot < 16) {
                EXPECT_EQ(g_siege_ai.force_engines[force][printed[slot].engine], 3);
            }
            EXPECT_EQ(engines, slot < 16 ? 3 : 0);
        } else {
            EXPECT_EQ(persons, 3);
            EXPECT_EQ(of_type, 3);
            EXPECT_EQ(groups, 1);
            EXPECT_EQ(of_group_type, 1);
            EXPECT_EQ(engines, 0);
        }
    }
}

// A goods goal whose parameter is 0 counts its condition's whole class of
// goods: food 10 to 13, weapons 17 to 24 (both weapon slots), materials 14,
// 2, 3, 4, 6, 7 and 9. One unit of a good in store meets a goal of 1 only
// when the good is of the class.
TEST_F(ScenarioRuntimeTest, AWholeClassGoalCountsItsPrintedGoods) {
    struct Class {
        int32_t slot;
        std::vector<int32_t> goods;
    };
    const Class classes[] = {{TRIGGER_COND_FOOD, {10, 11, 12, 13}},
                             {TRIGGER_COND_WEAPONS, {17, 18, 19, 20, 21, 22, 23, 24}},
                             {TRIGGER_COND_WEAPONS_2, {17, 18, 19, 20, 21, 22, 23, 24}},
                             {TRIGGER_COND_MATERIALS, {14, 2, 3, 4, 6, 7, 9}}};
    for (const Class& k : classes) {
        for (int32_t good = 1; good < 25; ++good) {
            SCOPED_TRACE(std::to_string(k.slot) + " good " + std::to_string(good));
            fresh();
            ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_FREEZE_TIME);
            e.trigger.conditions[k.slot] = {1, 0, 1};
            ASSERT_TRUE(scenario_add_event(e));
            local().goods[good] = 1;
            tick();
            const bool counted = std::find(k.goods.begin(), k.goods.end(), good) != k.goods.end();
            EXPECT_EQ(g_scenario.events[0].fired, counted ? 1 : 0);
            EXPECT_EQ(scenario_goods_counted(k.slot, 0), counted ? 1 : 0);
        }
    }
}

// No units left: the local player's laddermen (29), catapults (39),
// trebuchets (40), mangonels (41), siege towers (58), battering rams (59),
// portable shields (60) and ballistas (61) do not count, nor an engineer
// (30) without a pot of oil; every other person of his does.
TEST_F(ScenarioRuntimeTest, NoUnitsLeftLeavesOutTheEnginesLaddermenAndEmptyHandedEngineers) {
    struct Case {
        int32_t type;
        int32_t carried;
        bool counts;
    };
    const Case cases[] = {{PERSON_KNIGHT, 0, true},         {PERSON_LADDERMAN, 0, false},
                          {PERSON_ENGINEER, 0, false},      {PERSON_ENGINEER, 1, true},
                          {PERSON_MONK, 0, true},           {PERSON_UNUSED_38, 0, true},
                          {PERSON_CATAPULT, 0, false},      {PERSON_TREBUCHET, 0, false},
                          {PERSON_MANGONEL, 0, false},      {PERSON_TRADER, 0, true},
                          {PERSON_JESTER, 0, true},         {PERSON_SIEGE_TOWER, 0, false},
                          {PERSON_BATTERING_RAM, 0, false}, {PERSON_PORTABLE_SHIELD, 0, false},
                          {PERSON_BALLISTA, 0, false},      {PERSON_SWORDSMAN, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " carrying " + std::to_string(c.carried));
        fresh();
        ScenarioEvent e = trigger(4, START_YEAR, TRIGGER_ACTION_FREEZE_TIME);
        e.trigger.conditions[TRIGGER_COND_NO_UNITS_LEFT] = {0, 0, 1};
        ASSERT_TRUE(scenario_add_event(e));
        const int32_t p = g_chimp_manager.spawn_chimp(1, 0, 200 * 8 + 4, 200 * 8 + 4, 8, c.type);
        ASSERT_GT(p, 0);
        g_chimp_manager.slots[p].status = CHIMP_ACTIVE;
        g_chimp_manager.slots[p].carried = c.carried;
        tick();
        EXPECT_EQ(g_scenario.events[0].fired, c.counts ? 0 : 1);
    }
}

// Mission 20's script brings 20 knights for the local lord at the first
// edge point; member i walks with the slowness of place 2i of the column
// table: 0, 4, 8, 11, 13, 15, 17, 19, 19, 21 and then 22 for the other ten.
TEST_F(ScenarioRuntimeTest, MissionTwentysKnightsStringOutAlongTheRoad) {
    g_game_facts.mission = 20;
    set_edge_point(0, 0, EdgePoint{200, 200, 0, 0});
    ASSERT_TRUE(scenario_add_event(trigger(5, START_YEAR, TRIGGER_ACTION_MISSION_SCRIPT)));
    for (int32_t t = 0; t < 2 * 800 && g_scenario.events[0].fired == 0; ++t) tick();
    ASSERT_NE(g_scenario.events[0].fired, 0);
    std::vector<int32_t> sloths;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = g_chimp_manager.slots[c];
        if (p.status != CHIMP_FREE && p.player == 1 && p.type == PERSON_KNIGHT) sloths.push_back(p.sloth);
    }
    std::sort(sloths.begin(), sloths.end());
    std::vector<int32_t> expected = {0, 4, 8, 11, 13, 15, 17, 19, 19, 21};
    expected.resize(20, 22);
    EXPECT_EQ(sloths, expected);
}

// The bandits of a random event with count n are one wave group (type 9)
// of n + 1 macemen of the bandits' lord (8) at an entry signpost.
TEST_F(ScenarioRuntimeTest, BanditsComeOneMoreThanTheirCount) {
    GameBlock& g = g_lords_state.game;
    const int32_t post = g_structure_table.create_structure(0, 196, 196, 8, BUILDING_SIGNPOST, 2, 0, 15);
    ASSERT_GT(post, 0);
    g_structure_table.slots[post].state = STRUCTURE_LIVE;
    g.entry_signposts[0] = post;
    ASSERT_EQ(g_lords_state.any_entry_signpost(), 1);
    g.entry_points[0].x = 200;
    g.entry_points[0].y = 200;
    for (int32_t n : {1, 4}) {
        clear_all_chimps();
        tribe_table_clear();
        ASSERT_TRUE(freebuild_run_event(FREEBUILD_BANDITS, n));
        int32_t macemen = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            macemen += p.status != CHIMP_FREE && p.player == 8 && p.type == PERSON_MACEMAN;
        }
        EXPECT_EQ(macemen, n + 1) << n;
        int32_t groups = 0;
        for (int32_t t = 1; t < TRIBE_SLOTS; ++t) {
            const Tribe* tribe = g_tribe_table.live(t);
            if (tribe == nullptr || tribe->owner != 8) continue;
            ++groups;
            EXPECT_EQ(tribe->group_type, 9) << n;
        }
        EXPECT_EQ(groups, 1) << n;
    }
    g_structure_table.clear_structure_slots();
}

// A scenario with a fire event reminds a lord without a well of it once, at
// the start of the month one year after the scenario's start.
TEST_F(ScenarioRuntimeTest, TheWellHintComesOneYearAfterTheStart) {
    g_scenario.start_month = 4;
    g_scenario.start_year = START_YEAR;
    ASSERT_TRUE(scenario_add_event(trigger(4, START_YEAR + 5, TRIGGER_ACTION_FIRE)));
    int32_t month = -1, year = -1, week = -1;
    for (int32_t t = 0; t < 14 * 800 && month < 0; ++t) {
        tick();
        if (std::strcmp(g_message_queue.video, "ap_civil12.bik") == 0) {
            month = g_lords_state.game.scenario_month;
            year = g_lords_state.game.scenario_year;
            week = g_lords_state.game.scenario_week;
        }
    }
    EXPECT_EQ(month, 4);
    EXPECT_EQ(year, START_YEAR + 1);
    EXPECT_EQ(week, 0);
}

// A free-build game's invasion on demand: the counts come unscaled (the
// level does not count), 25 archers as groups of 8, 8, 8 and 1, 5
// crossbowmen as one group, the engines into the new force's counts, all of
// the chosen lord (1: player 3) and with no warning; all counts 0 still
// make the force and spawn nothing.
TEST_F(ScenarioRuntimeTest, AFreeBuildInvasionComesUnscaledInGroups) {
    level_choice = 3;
    for (int32_t i = 0; i < 5; ++i) set_edge_point(0, i, EdgePoint{190 + 2 * i, 200, 0, 0});
    g_spaced_points.edge_point_count = 5;
    int32_t troops[INVASION_TROOP_SLOTS] = {};
    troops[0] = 25;
    troops[1] = 5;
    troops[9] = 2;    // catapults
    troops[13] = 3;   // portable shields
    troops[6] = 900;  // knights: held to their limit of 50
    freebuild_launch_invasion(1, troops);
    int32_t archers = 0, crossbowmen = 0, knights = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = g_chimp_manager.slots[c];
        if (p.status == CHIMP_FREE || p.player != 3) continue;
        archers += p.type == PERSON_ARCHER;
        crossbowmen += p.type == PERSON_CROSSBOWMAN;
        knights += p.type == PERSON_KNIGHT;
    }
    EXPECT_EQ(archers, 25);
    EXPECT_EQ(crossbowmen, 5);
    EXPECT_EQ(knights, 50);
    std::vector<int32_t> archer_groups, crossbow_groups;
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const Tribe* t = g_tribe_table.live(g);
        if (t == nullptr || t->owner != 3) continue;
        if (t->group_type == 3) archer_groups.push_back(t->member_count);
        if (t->group_type == 7) crossbow_groups.push_back(t->member_count);
    }
    std::sort(archer_groups.begin(), archer_groups.end());
    EXPECT_EQ(archer_groups, (std::vector<int32_t>{1, 8, 8, 8}));
    EXPECT_EQ(crossbow_groups, (std::vector<int32_t>{5}));
    const int32_t force = g_siege_ai.force_counter;
    EXPECT_EQ(g_siege_ai.force_owner[force], 3);
    EXPECT_EQ(g_siege_ai.force_engines[force][0], 2);
    EXPECT_EQ(g_siege_ai.force_engines[force][4], 3);
    EXPECT_EQ(g_message_queue.playing, 0) << "no warning";
    EXPECT_EQ(g_message_queue.pending_count, 0);

    const int32_t persons = [] {
        int32_t n = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) n += g_chimp_manager.slots[c].status != CHIMP_FREE;
        return n;
    }();
    const int32_t none[INVASION_TROOP_SLOTS] = {};
    freebuild_launch_invasion(0, none);
    EXPECT_EQ(g_siege_ai.force_counter, force + 1);
    EXPECT_EQ(g_siege_ai.force_owner[force + 1], 2);
    int32_t after = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) after += g_chimp_manager.slots[c].status != CHIMP_FREE;
    EXPECT_EQ(after, persons);
}

// The launcher's events run their trigger's action for the local lord: the
// jester arrives with his message; a button that is no event runs nothing.
TEST_F(ScenarioRuntimeTest, FreeBuildEventsRunTheirTriggersAction) {
    EXPECT_EQ(freebuild_event_trigger(FREEBUILD_JESTER), TRIGGER_ACTION_JESTER);
    EXPECT_EQ(freebuild_event_trigger(FREEBUILD_PLAGUE), TRIGGER_ACTION_PLAGUE);
    EXPECT_EQ(freebuild_event_max(FREEBUILD_PLAGUE), 10);
    EXPECT_EQ(freebuild_event_max(FREEBUILD_ARCHERS), 50);
    EXPECT_EQ(freebuild_event_max(FREEBUILD_FAIR), 0);
    EXPECT_FALSE(freebuild_run_event(140, 1));
    EXPECT_EQ(g_lords_state.game.jester_switch, 0);
    EXPECT_TRUE(freebuild_run_event(FREEBUILD_JESTER, 0));
    EXPECT_EQ(g_lords_state.game.jester_switch, 1);
    EXPECT_STREQ(g_message_queue.video, "action_jester.bik");
}

// A repeating invasion comes again after its interval; stopping invasions
// ends it and leaves one-shot invasions alone.
TEST_F(ScenarioRuntimeTest, RepeatingInvasionsAndTheirStop) {
    ScenarioEvent repeating = invasion(4, START_YEAR, 0);
    repeating.invasion.repeat_months = 2;
    ASSERT_TRUE(scenario_add_event(repeating));
    ASSERT_TRUE(scenario_add_event(invasion(11, START_YEAR, 1)));
    tick();
    ASSERT_EQ(g_scenario.events[0].kind, EVENT_INVASION);
    EXPECT_EQ(g_scenario.events[0].month, 6);
    EXPECT_EQ(g_scenario.events[0].fired, 0);
    ASSERT_TRUE(scenario_add_event(trigger(5, START_YEAR, TRIGGER_ACTION_STOP_INVASIONS)));
    ticks(800);
    int32_t stopped = 0, waiting = 0;
    for (int32_t i = 0; i < g_scenario.event_count; ++i) {
        const ScenarioEvent& e = g_scenario.events[i];
        if (e.kind != EVENT_INVASION) continue;
        if (e.invasion.lord == 0) stopped += e.fired == 1 && e.invasion.repeat_months == 0 && e.year == 1066;
        if (e.invasion.lord == 1) waiting += e.fired == 0 && e.month == 11;
    }
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(waiting, 1);
}

// The runtime is synchronised state: the same scenario gives the same
// checksum whatever this machine's speaker queue holds, and the runtime's
// own values, the forces and the question's state are in the list.
TEST_F(ScenarioRuntimeTest, TheRuntimeIsSynchronisedState) {
    const auto play = [](bool busy_machine) {
        fresh();
        g_spaced_points.edge_point_count = 5;
        for (int32_t i = 0; i < 5; ++i) set_edge_point(0, i, EdgePoint{190 + 2 * i, 200, 0, 0});
        ScenarioEvent raid = invasion(5, START_YEAR, 1);
        raid.invasion.troops[2] = 12;
        raid.invasion.troops[11] = 1;
        raid.invasion.repeat_months = 3;
        EXPECT_TRUE(scenario_add_event(raid));
        ScenarioEvent alarm = trigger(5, START_YEAR, TRIGGER_ACTION_ATTACK_WARNINGS_OFF);
        alarm.trigger.conditions[TRIGGER_COND_ENEMY_TROOPS_PRESENT] = {0, 0, 1};
        alarm.trigger.conditions[TRIGGER_COND_UNITS_LOST] = {2, 0, 1};
        alarm.trigger.all_conditions = 0;
        EXPECT_TRUE(scenario_add_event(alarm));
        std::vector<uint32_t> sums;
        for (int32_t t = 0; t < 2000; ++t) {
            if (busy_machine && t % 70 == 3) message_queue_push("a local line", "", "");
            if (busy_machine && t % 190 == 5) message_queue_next();
            if (t == 900) scenario_note_unit_lost(1, 3);
            if (t == 950) scenario_note_unit_lost(1, 2);
            tick();
            if (t % 100 == 99) sums.push_back(sync_state_checksum());
        }
        const SaveChunkTable& table = g_save_chunk_table;
        for (int32_t i = 0; i < table.count; ++i) sums.push_back(sync_entry_checksum(table.entries[i]));
        for (int32_t i = 0; i < table.unsaved_count; ++i) sums.push_back(sync_entry_checksum(table.unsaved[i]));
        return sums;
    };
    const std::vector<uint32_t> plain = play(false);
    const int32_t fired_alarm = attack_warnings_off;
    const std::vector<uint32_t> busy = play(true);
    ASSERT_EQ(plain.size(), busy.size());
    const SaveChunkTable& table = g_save_chunk_table;
    for (size_t i = 0; i < plain.size(); ++i) {
        const size_t k = i < 20 ? 0 : i - 20;
        const char* name = i < 20                                 ? "the whole state"
                           : k < static_cast<size_t>(table.count) ? table.entries[k].name
                                                                  : table.unsaved[k - table.count].name;
        EXPECT_EQ(plain[i], busy[i]) << name << " (" << i << ")";
    }
    EXPECT_EQ(fired_alarm, 1);
    EXPECT_GT(g_siege_ai.force_counter, 1);
    // Each piece of the runtime's state counts in the sum.
    const uint32_t before = sync_state_checksum();
    ++g_scenario_runtime.invasion_alert;
    EXPECT_NE(sync_state_checksum(), before);
    --g_scenario_runtime.invasion_alert;
    ++g_siege_ai.force_engines[3][1];
    EXPECT_NE(sync_state_checksum(), before);
    --g_siege_ai.force_engines[3][1];
    outcome_popup_state = 2;
    EXPECT_NE(sync_state_checksum(), before);
    outcome_popup_state = 0;
    EXPECT_EQ(sync_state_checksum(), before);
}

// The scores, computed by hand.
class ScoreTest : public ScenarioRuntimeTest {};

int32_t ten_points(int32_t type) { return type == PERSON_SPEARMAN ? 10 : 0; }

// Level 2: bonus 10,000; a deadline 8 months ahead: 800; an army of 10
// points alive and 10 lost: 50 % lost, 5,000; the gold goal of 1,000 is
// scaled to 1,500 and met exactly (no line): 15,800.
TEST_F(ScoreTest, AMilitaryScore) {
    level_choice = 2;
    ScenarioEvent deadline = trigger(0, START_YEAR + 1, TRIGGER_ACTION_DEFEAT);
    deadline.trigger.conditions[TRIGGER_COND_DATE] = {0, 0, 1};
    ScenarioEvent victory = trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY);
    victory.trigger.conditions[TRIGGER_COND_GOLD] = {1000, 0, 1};
    ASSERT_TRUE(scenario_add_event(victory));
    ASSERT_TRUE(scenario_add_event(deadline));
    local().goods[GOOD_GOLD] = 1500;
    local().units_lost_value = 10;
    const int32_t c = g_chimp_manager.spawn_chimp(1, 0, 200 * 8 + 4, 200 * 8 + 4, 8, PERSON_SPEARMAN);
    ASSERT_GT(c, 0);
    g_chimp_manager.slots[c].status = CHIMP_ACTIVE;
    scenario_score(ten_points);
    EXPECT_EQ(g_scenario.score_months_left, 8);
    EXPECT_EQ(g_scenario.score_months_points, 800);
    EXPECT_EQ(g_scenario.score_line_count, 0);
    EXPECT_EQ(g_scenario.score_army_lost_percent, 50);
    EXPECT_EQ(g_scenario.score_army_points, 5000);
    EXPECT_EQ(g_scenario.score_total, 15800);
}

// Goal lines of the last victory trigger only: 3 iron over the goal 60
// points, 3 swords 150, 40 gold 40, 7 people 7; level 1 bonus 5,000; no
// deadline, no army: 5,257. A victory after the deadline gives no months.
TEST_F(ScoreTest, GoalLinesOfTheLastVictory) {
    ScenarioEvent earlier = trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY);
    earlier.trigger.conditions[TRIGGER_COND_FOOD] = {1, 10, 1};
    ScenarioEvent last = trigger(5, START_YEAR, TRIGGER_ACTION_MESSAGE_THEN_VICTORY);
    last.trigger.conditions[TRIGGER_COND_MATERIALS] = {10, GOOD_IRON, 1};
    last.trigger.conditions[TRIGGER_COND_WEAPONS] = {20, 22, 1};
    last.trigger.conditions[TRIGGER_COND_WEAPONS_2] = {5, 0, 1};  // a whole class: no line
    last.trigger.conditions[TRIGGER_COND_GOLD] = {100, 0, 1};
    last.trigger.conditions[TRIGGER_COND_POPULATION] = {50, 0, 1};
    ASSERT_TRUE(scenario_add_event(earlier));
    ASSERT_TRUE(scenario_add_event(last));
    ScenarioEvent deadline = trigger(2, START_YEAR, TRIGGER_ACTION_DEFEAT);
    deadline.trigger.conditions[TRIGGER_COND_DATE] = {0, 0, 1};
    ASSERT_TRUE(scenario_add_event(deadline));
    LordRecord& l = local();
    l.goods[10] = 500;
    l.goods[GOOD_IRON] = 13;
    l.goods[22] = 23;
    l.goods[GOOD_GOLD] = 140;
    l.population = 57;
    scenario_score(ten_points);
    EXPECT_EQ(g_scenario.score_months_left, 0);
    ASSERT_EQ(g_scenario.score_line_count, 4);
    const int32_t goods[] = {22, GOOD_IRON, GOOD_GOLD, -1};
    const int32_t points[] = {150, 60, 40, 7};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(g_scenario.score_line_good[k], goods[k]);
        EXPECT_EQ(g_scenario.score_line_points[k], points[k]);
    }
    EXPECT_EQ(g_scenario.score_army_points, 0);
    EXPECT_EQ(g_scenario.score_total, 5000 + 150 + 60 + 40 + 7);
}

// The economic score: level 1 bonus 4,000, 11 months left and no surplus:
// 4,000 + 50 x (0 + 22) = 5,100. After the deadline the months count
// against it.
TEST_F(ScoreTest, TheEconomicScore) {
    ScenarioEvent deadline = trigger(3, START_YEAR + 1, TRIGGER_ACTION_DEFEAT);
    deadline.trigger.conditions[TRIGGER_COND_DATE] = {0, 0, 1};
    ScenarioEvent victory = trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY);
    victory.trigger.conditions[TRIGGER_COND_WEAPONS] = {30, 22, 1};
    victory.trigger.conditions[TRIGGER_COND_WEAPONS_2] = {20, 17, 1};
    ASSERT_TRUE(scenario_add_event(victory));
    ASSERT_TRUE(scenario_add_event(deadline));
    local().goods[22] = 25;
    local().goods[17] = 25;
    scenario_score_economic();
    EXPECT_EQ(g_scenario.score_months_left, 11);
    EXPECT_EQ(g_scenario.score_surplus, 0);
    EXPECT_EQ(g_scenario.score_total, 5100);
    // Two months after the deadline with 10 over the goals, level 3:
    // 12,000 + 50 x (10 - 4) = 12,300; no months are shown.
    level_choice = 3;
    g_lords_state.set_cycle_counters(5, START_YEAR + 1);
    local().goods[22] = 60 + 10;
    local().goods[17] = 40;
    scenario_score_economic();
    EXPECT_EQ(g_scenario.score_months_left, 0);
    EXPECT_EQ(g_scenario.score_surplus, 10);
    EXPECT_EQ(g_scenario.score_surplus_points, 500);
    EXPECT_EQ(g_scenario.score_total, 12300);
}

TEST_F(ScoreTest, GoalsScaleByLevelExceptInMissionEight) {
    level_choice = 2;
    EXPECT_EQ(scale_by_level(1000), 1500);
    level_choice = 0;
    EXPECT_EQ(scale_by_level(1001), 500);
    g_game_facts.mission = 8;
    level_choice = 2;
    EXPECT_EQ(scale_by_level(1000), 1000);
    EXPECT_EQ(score_points_per_unit(GOOD_IRON) * 3, 60);
    EXPECT_EQ(score_points_per_unit(22) * 3, 150);
    EXPECT_EQ(score_points_per_unit(GOOD_WOOD), 5);
    EXPECT_EQ(score_points_per_unit(GOOD_STONE), 10);
}

// The level tables as printed, by level: the goal scale, the score's level
// bonus and the economic score's level bonus. A score with nothing else to
// count is the level's bonus alone; an economic score at its deadline month
// with no goods goal is the economic bonus alone.
TEST_F(ScoreTest, TheLevelTablesAsPrinted) {
    struct Level {
        int32_t level, scale_percent, bonus, economic_bonus;
    };
    const Level levels[] = {{0, 50, 0, 0}, {1, 100, 5000, 4000}, {2, 150, 10000, 8000}, {3, 200, 15000, 12000}};
    ScenarioEvent deadline = trigger(4, START_YEAR, TRIGGER_ACTION_DEFEAT);  // this month
    deadline.trigger.conditions[TRIGGER_COND_DATE] = {0, 0, 1};
    ASSERT_TRUE(scenario_add_event(deadline));
    for (const Level& l : levels) {
        SCOPED_TRACE(l.level);
        level_choice = l.level;
        EXPECT_EQ(scale_by_level(1000), 10 * l.scale_percent);
        EXPECT_EQ(scale_by_level(3), 3 * l.scale_percent / 100);
        scenario_score(ten_points);
        EXPECT_EQ(g_scenario.score_total, l.bonus);
        scenario_score_economic();
        EXPECT_EQ(g_scenario.score_total, l.economic_bonus);
    }
    // Only mission 8 of the military campaign keeps its goals as set.
    level_choice = 3;
    for (int32_t mission : {7, 8, 9}) {
        g_game_facts.mission = mission;
        EXPECT_EQ(scale_by_level(1000), mission == 8 ? 1000 : 2000) << mission;
    }
    g_game_facts.mission = 8;
    g_game_facts.game_mode = GAME_MODE_ECONOMIC;
    EXPECT_EQ(scale_by_level(1000), 2000);
}

// Points per unit of surplus, good by good: wood 5, the foods 10 to 13 5
// each, iron 20, goods 17 to 24 50 each, every other good 10. Each good is
// the goal of a goods condition of the victory trigger, met with 3 to spare.
TEST_F(ScoreTest, PointsPerUnitOfEveryGood) {
    const int32_t printed[25] = {10, 10, 5,  10, 10, 10, 20, 10, 10, 10, 5,  5, 5,
                                 5,  10, 10, 10, 50, 50, 50, 50, 50, 50, 50, 50};
    for (int32_t good = 1; good < 25; ++good) {
        SCOPED_TRACE(good);
        scenario_clear();
        ScenarioEvent victory = trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY);
        victory.trigger.conditions[TRIGGER_COND_MATERIALS] = {10, static_cast<uint8_t>(good), 1};
        ASSERT_TRUE(scenario_add_event(victory));
        g_lords_state.clear_lord_records();
        local().goods[good] = 13;
        scenario_score(ten_points);
        ASSERT_EQ(g_scenario.score_line_count, 1);
        EXPECT_EQ(g_scenario.score_line_good[0], good);
        EXPECT_EQ(g_scenario.score_line_surplus[0], 3);
        EXPECT_EQ(g_scenario.score_line_points[0], 3 * printed[good]);
        EXPECT_EQ(score_points_per_unit(good), printed[good]);
    }
    // Gold and population goals give one point a unit.
    scenario_clear();
    ScenarioEvent victory = trigger(4, START_YEAR, TRIGGER_ACTION_VICTORY);
    victory.trigger.conditions[TRIGGER_COND_GOLD] = {100, 0, 1};
    victory.trigger.conditions[TRIGGER_COND_POPULATION] = {20, 0, 1};
    ASSERT_TRUE(scenario_add_event(victory));
    local().goods[GOOD_GOLD] = 103;
    local().population = 23;
    scenario_score(ten_points);
    ASSERT_EQ(g_scenario.score_line_count, 2);
    EXPECT_EQ(g_scenario.score_line_points[0], 3);
    EXPECT_EQ(g_scenario.score_line_points[1], 3);
}

}  // namespace
}  // namespace vk
