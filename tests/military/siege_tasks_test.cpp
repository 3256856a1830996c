// The computer groups' task codes: selection by the preference lists and the
// troop budget, the staggered assignment, the delays of the task codes, the
// bandits' assault cycle, the engine build list, the horn flag and the
// danger list of the computer castles' defence.
#include "../buildings/buildings_fixture.h"

#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "military/siege_engines.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/screen_order.h"

#include <gtest/gtest.h>

#include "support/printed_lists.h"

#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

// Each test writes group records and planner fields directly, calls one or two planner functions,
// and reads both tables back. Selection fills the planner's assign list from the group table, and
// assignment then works on that list, so it needs a selection before it. The assault cycle tests
// go through the same steps in a single call. The danger list tests use a derived fixture, and the
// last test needs no state because it only asks for a type's place in a task's list.
constexpr int32_t FORCE = 3;

class SiegeTasksTest : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        siege_ai_clear();
        // This must run before slot 1 is set, or it would wipe the local lord's entry. The bound
        // is inclusive, so entry 0 is reset too.
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
        g_net_session.slot_dpid[1] = 1;
        g_net_session.local_slot = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        // A non-zero slot means that the local lord has a keep. The danger list fixture sets it
        // back to 0.
        lord1.key_buildings[KEY_BUILDING_KEEP].slot = 1;
        // Assigned groups are stamped with this number, and selection skips groups that already
        // carry it. It has to differ from the 0 that group() writes.
        g_siege_ai.wave = 7;
    }
    void TearDown() override {
        tribe_table_clear();
        siege_ai_clear();
        test::SimulationTest::TearDown();
    }
    // A computer group of the force (owner 4) with the type and member count.
    int32_t group(int32_t type, int32_t members, int32_t task = 6, int32_t force = FORCE) {
        // The record gets a member count but no persons, so budgets are tested on the number alone
        // and no chimp slots are used.
        const int32_t g = create_group(4, 0);
        EXPECT_NE(g, 0);
        Tribe& t = g_tribe_table.records[g];
        t.group_type = static_cast<int16_t>(type);
        t.member_count = static_cast<int16_t>(members);
        t.force = static_cast<int16_t>(force);
        t.task = static_cast<int16_t>(task);
        t.wave = 0;
        return g;
    }
    Tribe& rec(int32_t g) { return g_tribe_table.records[g]; }
    // Copies only the first assign_length entries, in selection order; what lies beyond that
    // length is not part of the list.
    std::vector<int32_t> listed() {
        const SiegeAi& s = g_siege_ai;
        return std::vector<int32_t>(s.assign_groups, s.assign_groups + s.assign_length);
    }
};

TEST_F(SiegeTasksTest, TheTownListOrdersTwelveNineAndLeavesTypeThreeTheFallback) {
    // The groups are created in the reverse of the expected order, so table order alone cannot
    // pass. In the list of 1013 type 12 has place 0 and type 9 place 2, while type 3 is absent and
    // sorts last.
    const int32_t archers = group(3, 5);
    const int32_t mace = group(9, 5);
    const int32_t monks = group(12, 5);
    // Ten groups and 10000 troops are limits far above what exists here, so nothing is cut.
    select_groups_for_task(FORCE, 10, 10000, 1013);
    EXPECT_EQ(listed(), (std::vector<int32_t>{monks, mace, archers}));
    assign_task_to_selected(1013, 1, 20, 10);
    EXPECT_EQ(rec(monks).task, 1013);
    EXPECT_EQ(rec(monks).start_delay, 30);  // 20 + 10 x 1
    EXPECT_EQ(rec(mace).task, 1013);
    EXPECT_EQ(rec(mace).start_delay, 40);  // 20 + 10 x 2
    EXPECT_EQ(rec(archers).task, 1);       // not on the list: the fallback
    EXPECT_EQ(rec(archers).start_delay, 0);
    EXPECT_EQ(rec(monks).wave, 7);
    EXPECT_EQ(rec(mace).wave, 7);
    // The fallback does not stamp the wave, so the wave check would not bar this group from a
    // later selection in wave 7.
    EXPECT_EQ(rec(archers).wave, 0);
    // Three groups were listed, but only the two that got the task are counted.
    EXPECT_EQ(g_siege_ai.assign_count, 2);
    EXPECT_EQ(rec(monks).planner_030, 0);  // assignment indexes
    EXPECT_EQ(rec(mace).planner_030, 1);
}

TEST_F(SiegeTasksTest, ATroopBudgetOfTwentyKeepsTheGroupsOfFifteenAndTen) {
    const int32_t a = group(5, 15);
    const int32_t b = group(5, 10);
    const int32_t c = group(5, 8);
    // A group is kept by the number of members ahead of it, not by the total with its own. The
    // second has 15 ahead, below 20, and stays although the sum becomes 25; the third has 25 ahead
    // and goes.
    select_groups_for_task(FORCE, 10, 20, 1010);
    assign_task_to_selected(1010, 0, 0, 10);
    EXPECT_EQ(rec(a).task, 1010);
    EXPECT_EQ(rec(b).task, 1010);
    EXPECT_EQ(rec(c).task, 6);  // 25 members before it: dropped, no fallback
}

TEST_F(SiegeTasksTest, SelectionsSkipOtherForcesTheCurrentWaveAndEngineAndTunnelWork) {
    const int32_t kept = group(5, 5);
    group(5, 5, 1040);
    group(2, 1, 1045);
    group(5, 5, 6, FORCE + 1);
    // Type 9 is on the list of 1010 and the group's task and force would fit, so only its wave
    // keeps it out.
    rec(group(9, 5)).wave = 7;
    select_groups_for_task(FORCE, 1000, 10000, 1010);
    EXPECT_EQ(listed(), (std::vector<int32_t>{kept}));
}

// A force-wide task skips the groups of the planner's current wave (7 here),
// whatever force is being formed.
TEST_F(SiegeTasksTest, AForceWideTaskSkipsTheGroupsOfTheCurrentWave) {
    const int32_t old_wave = group(3, 10), this_wave = group(3, 10), other = group(3, 10, 6, FORCE + 1);
    rec(this_wave).wave = 7;
    rec(old_wave).wave = 3;
    g_siege_ai.current_force = 3;  // the wave number of the old group: not what is compared
    set_force_groups_task(FORCE, 1024);
    EXPECT_EQ(rec(old_wave).task, 1024);
    EXPECT_EQ(rec(this_wave).task, 6);
    EXPECT_EQ(rec(other).task, 6);
}

TEST_F(SiegeTasksTest, MaxGroupsCutsTheSortedListAndEqualPlacesKeepTableOrder) {
    const int32_t a = group(9, 1);
    const int32_t b = group(5, 1);
    const int32_t c = group(9, 1);
    // Type 5 has place 0 and leads, though it was created second. The two groups of type 9 tie at
    // place 1, and the one created first takes the last of the two openings.
    select_groups_for_task(FORCE, 2, 10000, 1010);  // list 5, 9, 8, 6
    EXPECT_EQ(listed(), (std::vector<int32_t>{b, a}));
    (void)c;
}

TEST_F(SiegeTasksTest, DelayedTasksStartWhenTheirTicksReachTheDelay) {
    struct Case {
        int16_t task;
        int16_t stance_after;
    };
    for (const Case k : {Case{1019, 2}, Case{1011, 0}}) {
        // With no members there is nobody to give orders to, so the test looks only at the
        // record's own fields.
        const int32_t g = group(9, 0, k.task);
        rec(g).start_delay = 3;
        rec(g).stance = 0;
        run_group_task(g);
        run_group_task(g);
        // The delay is not counted down. The ticks count up to it, and on the third call they
        // reach 3 and both fields return to 0.
        EXPECT_EQ(rec(g).start_delay, 3) << k.task;
        run_group_task(g);
        EXPECT_EQ(rec(g).start_delay, 0) << k.task;
        EXPECT_EQ(rec(g).task_ticks, 0) << k.task;
        EXPECT_EQ(rec(g).stance, k.stance_after) << k.task;
    }
}

TEST_F(SiegeTasksTest, HoldClearsDelayAndTicksAndStandsFirm) {
    const int32_t g = group(9, 0, 1022);
    rec(g).start_delay = 50;
    // One call is enough: a delay of 50 does not hold this task back.
    run_group_task(g);
    EXPECT_EQ(rec(g).start_delay, 0);
    EXPECT_EQ(rec(g).task_ticks, 0);
    EXPECT_EQ(rec(g).stance, 2);
}

TEST_F(SiegeTasksTest, ATentGroupWithoutItsLinkWaits) {
    // group() sets no linked group, which task 1041 needs, so the first call drops it to task 1.
    const int32_t g = group(21, 0, 1041);
    run_group_task(g);
    EXPECT_EQ(rec(g).task, 1);
}

TEST_F(SiegeTasksTest, BanditsInAssaultSendTheirHackTypesToHackAndTheRestWait) {
    // The force's owner makes these bandits; the group records themselves still carry owner 4.
    g_siege_ai.force_owner[FORCE] = 8;
    g_siege_ai.force_state[FORCE] = FORCE_ASSAULT;
    g_siege_ai.point_lists[0].free = 100;  // Hack
    const int32_t spears = group(5, 5);
    const int32_t archers = group(3, 5);
    const int32_t swords = group(8, 5);
    const int32_t knights = group(10, 5);
    run_assault_cycle(FORCE);
    EXPECT_EQ(rec(spears).task, 1010);
    EXPECT_EQ(rec(spears).start_delay, 10);  // first of the sorted list
    EXPECT_EQ(rec(swords).task, 1010);
    // The delay follows the position among the chosen groups, not the place in the preference
    // list. Type 8 has place 2 there but comes second here, so it gets 10 x 2.
    EXPECT_EQ(rec(swords).start_delay, 20);
    EXPECT_EQ(rec(archers).task, 1);
    EXPECT_EQ(rec(knights).task, 1);
}

TEST_F(SiegeTasksTest, BanditsRetreatAfterTheirNinthWave) {
    g_siege_ai.force_owner[FORCE] = 8;
    g_siege_ai.force_state[FORCE] = FORCE_ASSAULT;
    // The cycle test above still attacks at wave 7; wave 10 means that nine are over.
    g_siege_ai.wave = 10;
    group(5, 5);
    run_assault_cycle(FORCE);
    EXPECT_EQ(g_siege_ai.force_state[FORCE], FORCE_RETREAT);
}

TEST_F(SiegeTasksTest, TheEngineBuildListHasOneEntryPerEngineAndSumsTheCrews) {
    const uint8_t engines[5] = {2, 1, 1, 0, 3};  // catapults, trebuchets, rams, towers, shields
    std::copy(engines, engines + 5, g_siege_ai.force_engines[FORCE]);
    // The return value is the sum of the crews, 4 + 3 + 4 + 3 = 14, while the number of entries is
    // kept apart in build_list_count.
    EXPECT_EQ(fill_engine_build_list(FORCE), 2 * 2 + 3 + 4 + 3 * 1);
    const int32_t want[7][2] = {{190, 2}, {190, 2}, {191, 3}, {193, 4}, {194, 1}, {194, 1}, {194, 1}};
    // A wrong count ends the test here, before the loop reads entries that this call did not
    // write.
    ASSERT_EQ(g_siege_ai.build_list_count, 7);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(g_siege_ai.build_list[i][0], want[i][0]) << i;
        EXPECT_EQ(g_siege_ai.build_list[i][1], want[i][1]) << i;
    }
}

// One engine of each kind: the build code and the engineers each entry of
// the list takes, as printed.
TEST_F(SiegeTasksTest, EachEngineKindHasItsPrintedCodeAndCrew) {
    const uint8_t engines[5] = {1, 1, 1, 1, 1};  // catapult, trebuchet, ram, tower, shield
    std::copy(engines, engines + 5, g_siege_ai.force_engines[FORCE]);
    EXPECT_EQ(fill_engine_build_list(FORCE), 2 + 3 + 4 + 4 + 1);
    // The codes do not follow the order of the engine array: the ram at index 2 has 193 and the
    // tower at index 3 has 192.
    const int32_t want[5][2] = {{190, 2}, {191, 3}, {193, 4}, {192, 4}, {194, 1}};
    ASSERT_EQ(g_siege_ai.build_list_count, 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g_siege_ai.build_list[i][0], want[i][0]) << i;
        EXPECT_EQ(g_siege_ai.build_list[i][1], want[i][1]) << i;
    }
}

TEST_F(SiegeTasksTest, TheEngineBuildListStopsAt250) {
    g_siege_ai.force_engines[FORCE][0] = 200;
    g_siege_ai.force_engines[FORCE][3] = 200;
    // Of 400 engines wanted, the 200 catapults fit and 50 towers fill the rest. The crew sum, 400
    // + 200 = 600, covers only the engines listed.
    EXPECT_EQ(fill_engine_build_list(FORCE), 200 * 2 + 50 * 4);
    EXPECT_EQ(g_siege_ai.build_list_count, 250);
    EXPECT_EQ(g_siege_ai.build_list[249][0], 192);
}

TEST_F(SiegeTasksTest, EveryOwnerSetsTheHornFlag) {
    for (int32_t owner : {2, 5, 6, 8}) {
        // Cleared for each owner, so a flag left by the owner before cannot pass the check.
        g_siege_ai.horn = 0;
        g_siege_ai.current_owner = owner;
        sound_attack_horn();
        EXPECT_EQ(g_siege_ai.horn, 1) << owner;
    }
}

class DangerListTest : public SiegeTasksTest {
protected:
    void SetUp() override {
        SiegeTasksTest::SetUp();
        // This must follow the base SetUp, which gives the lord a keep; with a keep no tile is
        // noted.
        lord1.key_buildings[KEY_BUILDING_KEEP].slot = 0;  // the local lord attacks
        // The slot is filled by hand and not placed on the map, since the tests pass the tile
        // themselves.
        Chimp& c = g_chimp_manager.slots[PERSON];
        c.status = CHIMP_ACTIVE;
        c.player = 1;
        c.military = 1;
        c.type = PERSON_MACEMAN;
    }
    static constexpr int32_t PERSON = 7;
};

TEST_F(DangerListTest, ATileJoinsOnceWithLifeOneHundred) {
    note_castle_danger_tile(PERSON, tile_at(200, 210));
    note_castle_danger_tile(PERSON, tile_at(200, 210));
    ASSERT_EQ(g_siege_ai.danger_count, 1);
    EXPECT_EQ(g_siege_ai.danger[0][0], tile_at(200, 210));
    EXPECT_EQ(g_siege_ai.danger[0][1], 100);
}

TEST_F(DangerListTest, TheHundredAndFirstTileIsIgnored) {
    // The tiles run from x = 150 to 250, all different. The hundredth, x = 249, fills entry 99,
    // and x = 250 finds the list full.
    for (int32_t i = 0; i < 101; ++i) note_castle_danger_tile(PERSON, tile_at(150 + i, 200));
    EXPECT_EQ(g_siege_ai.danger_count, 100);
    EXPECT_EQ(g_siege_ai.danger[99][0], tile_at(249, 200));
}

TEST_F(DangerListTest, OnlyTheLocalLordsAttackersWithoutAKeepCount) {
    lord1.key_buildings[KEY_BUILDING_KEEP].slot = 1;
    note_castle_danger_tile(PERSON, tile_at(200, 210));
    EXPECT_EQ(g_siege_ai.danger_count, 0);
    // Each condition is put right again before the next is broken, so every refusal has a single
    // cause.
    lord1.key_buildings[KEY_BUILDING_KEEP].slot = 0;
    g_chimp_manager.slots[PERSON].military = 0;
    note_castle_danger_tile(PERSON, tile_at(200, 210));
    EXPECT_EQ(g_siege_ai.danger_count, 0);
    g_chimp_manager.slots[PERSON].military = 1;
    g_chimp_manager.slots[PERSON].player = 4;  // a computer lord's
    note_castle_danger_tile(PERSON, tile_at(200, 210));
    EXPECT_EQ(g_siege_ai.danger_count, 0);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Assault step 8: with archer points, the archer groups go to them from the
// second assault cycle on (R > 1), in a custom siege map from the seventh
// (R > 6).
TEST_F(SiegeTasksTest, ArchersTakeTheirPointsFromTheSecondAssaultCycleOrTheSeventhInACustomSiege) {
    struct Case {
        int32_t mode, type, cycles;
        bool sent;
    };
    // The pairs 1 and 2, and 6 and 7, stand on both sides of each limit. The third row shows that
    // custom mode alone does not delay the archers; scenario type 0 is needed as well.
    const Case cases[] = {{GAME_MODE_MILITARY, 0, 1, false},
                          {GAME_MODE_MILITARY, 0, 2, true},
                          {GAME_MODE_CUSTOM, 1, 2, true},
                          {GAME_MODE_CUSTOM, 0, 6, false},
                          {GAME_MODE_CUSTOM, 0, 7, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + " type " + std::to_string(k.type) + " R " + std::to_string(k.cycles));
        // Groups and cycle counts of the case before must not carry over. The clear also wipes the
        // wave from SetUp, so it is set again below.
        tribe_table_clear();
        siege_ai_clear();
        g_game_facts.game_mode = k.mode;
        g_game_facts.scenario_type = k.type;
        SiegeAi& s = g_siege_ai;
        s.wave = 7;
        s.force_owner[FORCE] = 4;
        s.force_state[FORCE] = FORCE_ASSAULT;
        s.archer_point_count = 1;  // points exist
        s.archer_base_cycle = 0;
        s.assault_cycles = k.cycles;
        const int32_t archers = group(3, 5);
        run_assault_cycle(FORCE);
        EXPECT_EQ(s.archer_cycles, k.sent ? 1 : 0);
        EXPECT_EQ(rec(archers).task == 1020, k.sent);
        if (k.sent) {
            // The only group has position 0, so its delay is 5 x 1.
            EXPECT_EQ(rec(archers).start_delay, 5) << "delay 5 x (position + 1)";
        }
    }
    // SetUp sets the game mode for each test but not the scenario type, so both are put back here.
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.scenario_type = 0;
}

// Which group types each task wants, in order, as the preference lists print
// them: a type's place is its position in the task's list, 12 when absent.
TEST(SiegeTaskLists, ThePreferenceListsAsPrinted) {
    const std::pair<const char*, const char*> rows[] = {
        {"5, 1, 3, 4, 6, 8, 1022, 1024, 1030", "10, 9, 5, 3, 7, 12, 6, 4, 11, 8"},  // 5 and the tasks without a list
        {"7", "8, 6, 9, 5, 12"},
        {"1010", "5, 9, 8, 6"},
        {"1011", "5, 9"},
        {"1012", "4"},
        {"1013, 1019", "12, 10, 9, 5, 6, 8"},
        {"1014", "19, 8, 6, 9, 5"},
        {"1015", "5, 9, 11, 3, 6"},
        {"1016", "9, 5, 8, 6"},
        {"1017, 1020, 1042, 1046", "3, 7"},
        {"1018", "9, 5, 3"},
        {"1021", "8, 9, 5, 6, 12"},
        {"1023", "10, 9, 5, 3, 7, 12, 6, 4, 11, 8, 2"},
        {"1025", "10, 12, 9, 8, 6, 5, 3, 7"},
        {"1040", "11"},
        {"1041", "21"},
        {"1043", "19"},
        {"1044", "20"},
        {"1045", "2"},
        {"1047", "10"},
    };
    for (const auto& [tasks, types] : rows) {
        const std::vector<int32_t> order = test::listed(types);
        for (const int32_t task : test::listed(tasks))
            for (int32_t type = 0; type <= 23; ++type) {
                // The longest list has 11 types, places 0 to 10, so 12 can never be a real place
                // and sorts behind them all.
                int32_t place = 12;
                for (size_t i = 0; i < order.size(); ++i)
                    if (order[i] == type) place = static_cast<int32_t>(i);
                // For task 1013, type 9 gives place 2 and type 3 gives 12. Types on no list are
                // asked for too, so an extra entry in the planner's lists would show.
                EXPECT_EQ(task_place_of_type(task, type), place) << "task " << task << " type " << type;
            }
    }
}

}  // namespace
}  // namespace vk
