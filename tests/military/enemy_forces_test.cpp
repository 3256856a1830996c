// The enemies that arrive: the start army in batches at the invasion
// points with the level's percentage, the siege planner's forces through
// their states (the horn, the bandits' shortcut, the beaten rule, no
// planner in a multiplayer game), the herds' regrowth chance, the troop
// values, and the planner's saved block.
#include "../buildings/buildings_fixture.h"

#include "buildings/lords.h"
#include "military/herds.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "missions/mission_start.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "net/state_list.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "world/sector_map.h"
#include "world/tile_searches.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include "support/printed_lists.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vk {
namespace {

// Each test starts from an empty group table, an empty planner and no waiting waves, forms its
// forces with group_of, steps the simulation with tick and then reads the outcome straight from
// the globals. StartArmyTest builds on this set-up for the armies that arrive at the start of a
// game.
class EnemyForcesTest : public test::SimulationTest {
protected:
    // The base set-up has to come first, so that the values written here are the ones the test
    // begins with.
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        siege_ai_clear();
        g_troop_waves = TroopWaves{};
        g_herd_points = HerdPoints{};
        g_spaced_points = SpacedPointTables{};
        // The bound is inclusive, so slot 0 and the last slot are emptied too. Giving slot 1 an id
        // afterwards leaves the local player as the one occupied slot.
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
        g_net_session.slot_dpid[1] = 1;
        g_net_session.local_slot = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        // At level 1 both the defender's and the attacker's start army come at 100 % (12 stay 12
        // in the cases below), so counts are unscaled until a test picks another level.
        level_choice = 1;
        start_tunnellers = 0;
        // The local lord holds his castle (the planner attacks it).
        lord1.key_buildings[KEY_BUILDING_KEEP].slot = 1;
        lord1.siege_countdown = -1000;
    }
    // The level and the tables are globals that outlive the fixture object, so they are put back
    // here before the base fixture takes down its own part.
    void TearDown() override {
        tribe_table_clear();
        siege_ai_clear();
        g_troop_waves = TroopWaves{};
        level_choice = 1;
        test::SimulationTest::TearDown();
    }

    // A group of `count` persons of the type for the owner at the tile; it
    // joins the force being formed.
    int32_t group_of(int32_t owner, int32_t kind, int32_t type, int32_t count, int32_t x = 200, int32_t y = 200) {
        // Returns the group's number, 0 when none was made, which is why callers assert on 0.
        // Which force the group joins is not passed in: it depends on the planner's current force,
        // so the force has to be created before its groups are spawned.
        return spawn_troop_group(0, kind, x, y, owner, type, 0, count, 0);
    }
    // One tick of the planner and the groups (their tasks count them for
    // their forces).
    void tick() {
        // The planner goes first, so it decides on what the groups left behind in earlier ticks.
        // Groups spawned by a test are therefore not yet counted on the first call, and the tests
        // allow some ticks of slack.
        siege_ai_tick();
        validate_groups();
        tribe_table_tick();
    }
    // The states a force passes through in n ticks, each once in order.
    std::vector<int32_t> states_seen(int32_t force, int32_t n, int32_t stop_at = -1) {
        std::vector<int32_t> seen{g_siege_ai.force_state[force]};
        for (int32_t i = 0; i < n; ++i) {
            tick();
            const int32_t st = g_siege_ai.force_state[force];
            if (st != seen.back()) seen.push_back(st);
            if (st == stop_at) break;
        }
        return seen;
    }
    // The sizes come out in the order of the table's slots, not sorted, and the expected lists
    // such as 9, 9, 5 rely on that. The scan begins at 1 because 0 is the number that means no
    // group.
    std::vector<int32_t> group_sizes(int32_t owner, int32_t kind) const {
        std::vector<int32_t> out;
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe& t = g_tribe_table.records[g];
            if (t.state == TRIBE_ACTIVE && t.owner == owner && t.group_type == kind) out.push_back(t.member_count);
        }
        return out;
    }
    // Only spearmen are summed. That fits the scaling tests, which fill just the spearmen's entry
    // of the start army: 20 men arrive as 9, 9 and 2 and are added up again here.
    int32_t members_of(int32_t owner) const {
        int32_t n = 0;
        for (const int32_t s : group_sizes(owner, TRIBE_KIND_SPEARMEN)) n += s;
        return n;
    }
};

// --- The siege planner's forces ---

TEST_F(EnemyForcesTest, AScriptedInvasionPassesPrepareLaunchApproachAndAssaultWithTheHorn) {
    // Owner 4: no prepare wait, approach wait 400.
    const int32_t force = siege_ai_new_force(4, 1);
    EXPECT_EQ(force, 2) << "the counter starts at 1 and hands out the next number";
    EXPECT_EQ(g_siege_ai.current_force, force) << "the force being formed";
    // Both groups are spawned while the new force is still the one being formed, so they belong to
    // it; the check on record 1 below confirms this for the first of them.
    ASSERT_NE(group_of(4, TRIBE_KIND_ARCHERS, PERSON_ARCHER, 5), 0);
    ASSERT_NE(group_of(4, TRIBE_KIND_MACEMEN, PERSON_MACEMAN, 5), 0);
    EXPECT_EQ(g_tribe_table.records[1].force, force);

    int32_t horn_at_assault = -1, approach_ticks = 0;
    std::vector<int32_t> seen{g_siege_ai.force_state[force]};
    // The bound of 500 covers the approach wait of 400 with some ticks to spare. A force that
    // never reaches the assault ends the loop as well, and the comparison of the state lists then
    // fails.
    for (int32_t i = 0; i < 500 && seen.back() != FORCE_ASSAULT; ++i) {
        tick();
        const int32_t st = g_siege_ai.force_state[force];
        // The state is read after the tick, so this counts the ticks that end in the approach. The
        // horn is sampled in the very tick in which the assault begins.
        if (st == FORCE_APPROACH) ++approach_ticks;
        if (st != seen.back()) seen.push_back(st);
        if (st == FORCE_ASSAULT) horn_at_assault = g_siege_ai.horn;
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{FORCE_PREPARE, FORCE_LAUNCH, FORCE_APPROACH, FORCE_ASSAULT}));
    EXPECT_EQ(horn_at_assault, 1) << "the horn sounded once half the groups had settled";
    // The approach counts to owner 4's wait of 400 before the assault.
    EXPECT_GE(approach_ticks, 399);
    // One tick either way is allowed, since the tick that enters the approach and the one that
    // leaves it may each be counted or not.
    EXPECT_LE(approach_ticks, 401);
    // Owner 4 replans every 400 ticks of the assault, so a timer of 10000 is already far past the
    // interval and no first wait has to run out.
    EXPECT_EQ(g_siege_ai.force_timer[force], 10000) << "the assault replans at its first call";
    EXPECT_EQ(g_siege_ai.forces_prepared, 1);
    EXPECT_EQ(g_siege_ai.force_owner[force], 4);
}

TEST_F(EnemyForcesTest, BanditsSkipLaunchAndApproachAndAssaultAfterTheirWait) {
    const int32_t force = siege_ai_new_force(FORCE_OWNER_BANDITS, 0);
    ASSERT_NE(group_of(FORCE_OWNER_BANDITS, TRIBE_KIND_MACEMEN, PERSON_MACEMAN, 4), 0);
    int32_t ticks = 0;
    std::vector<int32_t> seen{g_siege_ai.force_state[force]};
    // After the loop this holds the number of calls to tick, the one that began the assault
    // included. The limit is twice the expected wait of 200, so a force that took in a further
    // long wait would show in the range check below.
    for (; ticks < 400 && seen.back() != FORCE_ASSAULT; ++ticks) {
        tick();
        if (g_siege_ai.force_state[force] != seen.back()) seen.push_back(g_siege_ai.force_state[force]);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{FORCE_PREPARE, FORCE_ASSAULT}));
    EXPECT_EQ(g_siege_ai.horn, 1);
    // The bandits' prepare wait is 200 ticks of the timer.
    EXPECT_GE(ticks, 195);
    EXPECT_LE(ticks, 205);
}

// Two forces of different owners are used because the rule weighs all computer troops together
// and, once it applies, changes the state of both forces.
TEST_F(EnemyForcesTest, TheBeatenRuleSendsEveryForceHomeAndNotBefore) {
    const int32_t a = siege_ai_new_force(2, 1);
    ASSERT_NE(group_of(2, TRIBE_KIND_ARCHERS, PERSON_ARCHER, 2), 0);
    const int32_t b = siege_ai_new_force(3, 2);
    ASSERT_NE(group_of(3, TRIBE_KIND_ARCHERS, PERSON_ARCHER, 2, 215, 215), 0);
    // Four computer archers (28 points) against 10 of the local lord's own:
    // not yet more than three times as many.
    g_siege_ai.current_force = -1;
    // The current force was set to -1 just before, otherwise these defenders would be spawned into
    // force b, the last one formed. Ten men are fewer than 3 × 4 = 12, and their 10 × 4 = 40
    // points are fewer than 3 × 28 = 84.
    ASSERT_NE(group_of(1, TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN, 10, 180, 180), 0);
    for (int32_t i = 0; i < 40; ++i) tick();
    EXPECT_EQ(g_siege_ai.beaten, 0);
    EXPECT_NE(g_siege_ai.force_state[a], FORCE_RETREAT);
    EXPECT_NE(g_siege_ai.force_state[b], FORCE_RETREAT);
    EXPECT_EQ(siege_ai_all_forces_retreating(), 0);

    // Three more groups of the local lord: 40 troops against 4.
    for (int32_t k = 0; k < 3; ++k)
        ASSERT_NE(group_of(1, TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN, 10, 180, 190 + 5 * k), 0);
    // Now 40 men stand against 3 × 4 = 12, and 40 × 4 = 160 points against 3 × 28 = 84, so the
    // lead is beyond three times whether heads or points are compared.
    for (int32_t i = 0; i < 40; ++i) tick();
    EXPECT_EQ(g_siege_ai.beaten, 1);
    EXPECT_EQ(g_siege_ai.force_state[a], FORCE_RETREAT);
    EXPECT_EQ(g_siege_ai.force_state[b], FORCE_RETREAT);
    // One more tick passes before the question is put, so the answer rests on a tick that began
    // with both forces already retreating.
    tick();
    EXPECT_EQ(siege_ai_all_forces_retreating(), 1);
}

TEST_F(EnemyForcesTest, NoPlannerRunsInTheEditorsOrAMultiplayerGame) {
    // Every mode begins with an empty planner and table. Creating the force and spawning its group
    // still work in these modes; it is the planner's tick that must do nothing.
    for (const int32_t mode : {GAME_MODE_MAP_EDITOR, GAME_MODE_MULTIPLAYER, GAME_MODE_SCENARIO_EDITOR}) {
        siege_ai_clear();
        tribe_table_clear();
        g_game_facts.game_mode = mode;
        const int32_t force = siege_ai_new_force(4, 1);
        ASSERT_NE(group_of(4, TRIBE_KIND_ARCHERS, PERSON_ARCHER, 5), 0);
        // Owner 4 has a prepare wait of 0, so a force that is still preparing after 50 ticks
        // cannot merely be waiting for its time to run out.
        for (int32_t i = 0; i < 50; ++i) tick();
        EXPECT_EQ(g_siege_ai.force_state[force], FORCE_PREPARE) << "mode " << mode;
        EXPECT_EQ(g_siege_ai.force_timer[force], 0) << "mode " << mode;
        EXPECT_EQ(g_siege_ai.forces_prepared, 0) << "mode " << mode;
        EXPECT_EQ(g_siege_ai.ai_troops, -1) << "mode " << mode << ": nothing counted";
    }
}

// The budgets depend on three counts alone, which are written straight into the planner here, so
// no groups have to exist.
TEST_F(EnemyForcesTest, BudgetsFollowTheGroupCounts) {
    struct Case {
        int32_t groups, spear_mace, pike;
        int32_t camp, town, moat, people, gate;
    };
    // Taking the row of 12 groups, 5 of spear or mace and 2 of pike: the camp gets 5 - 1 = 4
    // capped at 3, the town 3 because more than one pike group is there, the moat 3, the people 2
    // and the gate 2.
    const Case cases[] = {
        {3, 2, 0, 2, 1, 1, 1, 1},   {7, 3, 1, 2, 2, 2, 1, 1},    {7, 5, 0, 2, 1, 3, 0, 0},  {12, 5, 2, 3, 3, 3, 2, 2},
        {25, 11, 9, 3, 4, 6, 5, 2}, {35, 13, 11, 4, 5, 8, 6, 3}, {35, 6, 0, 4, 2, 3, 3, 2}, {22, 1, 4, 1, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        g_siege_ai.ai_troop_groups = c.groups;
        g_siege_ai.spear_mace_groups = c.spear_mace;
        g_siege_ai.pike_sword_monk_groups = c.pike;
        siege_ai_compute_budgets();
        // Both arrays list camp, town, moat, people and gate in the same order, so the index
        // printed on a failure tells which budget is off.
        const int32_t got[] = {g_siege_ai.budget_camp, g_siege_ai.budget_town, g_siege_ai.budget_moat,
                               g_siege_ai.budget_people, g_siege_ai.budget_gate};
        const int32_t want[] = {c.camp, c.town, c.moat, c.people, c.gate};
        for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(got[k], want[k]) << "G=" << c.groups << " budget " << k;
        EXPECT_EQ(g_siege_ai.budget_lord, 3);
    }
}

// The budget table whole: every column's bounds of G (5/6, 9/10, 19/20,
// 29/30) against every count of spear/mace (S) and pike/sword/monk (P)
// groups, each cell written as the table prints it.
TEST_F(EnemyForcesTest, TheBudgetTableAsPrinted) {
    // "S-1 up to n": 0 when S is 0, 1 when S is 1, else S - 1 capped at n.
    auto minus_one_up_to = [](int32_t s, int32_t n) { return s <= 0 ? 0 : s == 1 ? 1 : std::min(s - 1, n); };
    // The group counts lie on both sides of each bound, with 0 and 60 as the far ends. S runs past
    // its highest threshold of 12 and P past its highest of 10, so each branch of the table is
    // entered: 10 × 15 × 13 = 1950 cells.
    for (const int32_t g : {0, 5, 6, 9, 10, 19, 20, 29, 30, 60}) {
        for (int32_t s = 0; s <= 14; ++s) {
            for (int32_t p = 0; p <= 12; ++p) {
                int32_t camp = 0, town = 0, moat = 0, people = 0, gate = 0;
                if (g <= 5) {
                    // The camp takes S without a cap in this column. As the three counts are set
                    // independently, S may even exceed G here: G=5 with S=14 expects a camp budget
                    // of 14.
                    camp = s, town = 1, moat = 1, people = 1, gate = 1;
                } else if (g <= 9) {
                    // This is the same rule as the helper with a cap of 2, written out: S of 1 and
                    // 2 both give 1, and from 3 on it stays at 2.
                    camp = s == 0 ? 0 : s == 1 ? 1 : s == 2 ? 1 : 2;
                    town = p > 0 ? 2 : 1, moat = s > 4 ? 3 : 2, people = p > 0 ? 1 : 0, gate = p > 0 ? 1 : 0;
                } else if (g <= 19) {
                    // With the cap of 3, S=3 gives 2 and everything from S=4 on gives 3.
                    camp = minus_one_up_to(s, 3);
                    town = p > 1 ? 3 : 2, moat = s > 6 ? 4 : 3, people = p > 4 ? 3 : 2, gate = p > 0 ? 2 : 1;
                } else if (g <= 29) {
                    camp = minus_one_up_to(s, 3);
                    // Town and people both step up at P=5, but people step once more at P=9: P=8
                    // gives 4 and 4, P=9 gives 4 and 5. The moat follows S alone, with 2 up to 5,
                    // 4 from 6 to 10 and 6 from 11.
                    town = p < 5 ? 2 : 4;
                    moat = s < 6 ? 2 : (s > 10 ? 6 : 4);
                    people = p < 5 ? 2 : (p > 8 ? 5 : 4);
                    gate = 2;
                } else {
                    camp = minus_one_up_to(s, 4);
                    // The thresholds lie higher than in the column before. P=8 already gives the
                    // town 5 while the people stay at 3; they get 5 at P=9 and 10, and 6 from
                    // P=11.
                    town = p < 6 ? 2 : 5;
                    moat = s < 7 ? 3 : (s > 12 ? 8 : 5);
                    people = p < 9 ? 3 : (p > 10 ? 6 : 5);
                    gate = p > 0 ? 3 : 2;
                }
                g_siege_ai.ai_troop_groups = g;
                g_siege_ai.spear_mace_groups = s;
                g_siege_ai.pike_sword_monk_groups = p;
                siege_ai_compute_budgets();
                // The cell's three inputs are built into the message, because a bare line number
                // could not tell which of the many combinations failed.
                const std::string at = "G=" + std::to_string(g) + " S=" + std::to_string(s) + " P=" + std::to_string(p);
                EXPECT_EQ(g_siege_ai.budget_lord, 3) << at;
                EXPECT_EQ(g_siege_ai.budget_camp, camp) << at;
                EXPECT_EQ(g_siege_ai.budget_town, town) << at;
                EXPECT_EQ(g_siege_ai.budget_moat, moat) << at;
                EXPECT_EQ(g_siege_ai.budget_people, people) << at;
                EXPECT_EQ(g_siege_ai.budget_gate, gate) << at;
            }
        }
    }
}

// The per-owner waits and thresholds as their table prints them; owners 0
// and 1 have 0 in every column.
TEST_F(EnemyForcesTest, TheOwnersWaitsAsPrinted) {
    // The owners are kept as text, so one row can stand for several: the helper in the loop below
    // turns "6-9" into the single owners to look up.
    struct Row {
        const char* owners;
        int32_t prepare_wait, launch_threshold, approach_wait, assault_interval, archer_point_extra;
    };
    // The tick counts in other tests follow from these rows. Owner 3 assaults after 300 of prepare
    // and 100 of approach, and owner 4 goes without a prepare wait but approaches for 400.
    const Row rows[] = {
        {"0, 1", 0, 0, 0, 0, 0},  {"2", 800, 100, 0, 300, 0}, {"3", 300, 4, 100, 400, 2},
        {"4", 0, 5, 400, 400, 4}, {"5", 100, 5, 800, 400, 8}, {"6-9", 200, 5, 200, 400, 400},
    };
    for (const Row& r : rows)
        for (const int32_t owner : test::listed(r.owners)) {
            const SiegeOwnerRow& o = siege_owner_row(owner);
            EXPECT_EQ(o.prepare_wait, r.prepare_wait) << owner;
            EXPECT_EQ(o.launch_threshold, r.launch_threshold) << owner;
            EXPECT_EQ(o.approach_wait, r.approach_wait) << owner;
            EXPECT_EQ(o.assault_interval, r.assault_interval) << owner;
            EXPECT_EQ(o.archer_point_extra, r.archer_point_extra) << owner;
        }
}

// --- Start armies ---

class StartArmyTest : public EnemyForcesTest {
protected:
    // The mode must be set after the inherited set-up, which chooses the military game. In a
    // custom game the computer's army uses the invasion points, whereas the multiplayer test below
    // switches to the campgrounds.
    void SetUp() override {
        EnemyForcesTest::SetUp();
        g_game_facts.game_mode = GAME_MODE_CUSTOM;
        // The invasion points of entry slot 0.
        for (int32_t n = 0; n < 3; ++n) g_spaced_points.lord_points[0][n] = PointXY{170 + 30 * n, 200};
        // A countdown of 0 makes the army due at once: in the custom game a single call to
        // launch_ai_troop_waves brings in everything.
        g_troop_waves.countdown = 0;
    }
};

TEST_F(StartArmyTest, ACountArrivesInBatchesOfNine) {
    struct Case {
        int32_t count;
        std::vector<int32_t> groups;
    };
    // Full nines are filled first and the rest forms a group of its own, even if it is one man: 10
    // become 9 and 1, not two groups of five. An exact 9 leaves no empty group behind.
    const Case cases[] = {{23, {9, 9, 5}}, {9, {9}}, {10, {9, 1}}};
    for (const Case& c : cases) {
        // The launch consumes the count and ends the countdown, so both are set again for each
        // case. Clearing the table makes the new groups start at record 1, which the checks below
        // read.
        tribe_table_clear();
        g_troop_waves.countdown = 0;
        g_lords_state.game.start_army[0] = c.count;
        launch_ai_troop_waves();
        EXPECT_EQ(group_sizes(2, TRIBE_KIND_ARCHERS), c.groups) << c.count << " archers";
        // The countdown stands at -1 once the army is in, which is different from the 0 that makes
        // it due.
        EXPECT_EQ(g_troop_waves.countdown, -1);
        EXPECT_EQ(g_lords_state.game.start_army[0], 0) << "consumed in one tick";
        const Tribe& first = g_tribe_table.records[1];
        EXPECT_EQ(first.task_ticks, 50);
        EXPECT_EQ(first.march_order, 1);
        EXPECT_EQ(first.spot, 0);
        // The persons are dropped only after the group records have been checked; the groups
        // themselves are cleared when the next case begins.
        g_chimp_manager.reset_manager();
    }
}

TEST_F(StartArmyTest, TheLevelScalesTheArmyInTheCustomAndTutorialGames) {
    struct Case {
        int32_t mode, local_slot, level, purchased, expected;
    };
    // 12 spearmen: defending lord 1 at level 3 gets 167 % (20), attacking
    // at level 3 50 % (6), a bought army 100 % (12); level 0 defending 67 %.
    const Case cases[] = {
        {GAME_MODE_CUSTOM, 1, 3, 0, 20},  {GAME_MODE_TUTORIAL, 1, 3, 0, 20}, {GAME_MODE_CUSTOM, 2, 3, 0, 6},
        {GAME_MODE_TUTORIAL, 2, 3, 0, 6}, {GAME_MODE_CUSTOM, 2, 3, 1, 12},   {GAME_MODE_CUSTOM, 1, 0, 0, 8},
        {GAME_MODE_CUSTOM, 2, 0, 0, 20},  {GAME_MODE_CUSTOM, 1, 1, 0, 12},
    };
    for (const Case& c : cases) {
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        g_game_facts.game_mode = c.mode;
        // Slot 1 makes the local player the defender, slot 2 the attacker. The army's owner is 2
        // either way, so the same call to members_of counts it in both cases.
        g_net_session.local_slot = c.local_slot;
        level_choice = c.level;
        // A bought army skips the level's percentage: the attacker at level 3 keeps his 12 men
        // instead of being cut to 6.
        g_troop_waves.army_purchased = c.purchased;
        g_troop_waves.countdown = 0;
        g_lords_state.game.start_army[2] = 12;
        launch_ai_troop_waves();
        EXPECT_EQ(members_of(2), c.expected)
            << "mode " << c.mode << " slot " << c.local_slot << " level " << c.level << " bought " << c.purchased;
    }
    g_net_session.local_slot = 1;
}

// A hundred spearmen by level: the defender (player 1) faces 67, 100, 133
// and 167 of them, the attacker leads 167, 100, 75 and 50.
TEST_F(StartArmyTest, AHundredSpearmenScaleByLevelAndSide) {
    // Batches of nine: 19 invasion points for 167.
    for (int32_t n = 0; n < 20; ++n)
        g_spaced_points.lord_points[0][n] = PointXY{120 + 10 * (n % 8), 180 + 20 * (n / 8)};
    struct Case {
        int32_t slot, level, expected;
    };
    // With 100 men the expected number is the percentage itself. The largest army needs the most
    // points, as 167 = 18 × 9 + 5 makes 19 batches. The defender's column rises with the level,
    // the attacker's falls, and they meet at level 1.
    const Case cases[] = {{1, 0, 67},  {1, 1, 100}, {1, 2, 133}, {1, 3, 167},
                          {2, 0, 167}, {2, 1, 100}, {2, 2, 75},  {2, 3, 50}};
    for (const Case& k : cases) {
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        g_net_session.local_slot = k.slot;
        level_choice = k.level;
        g_troop_waves.army_purchased = 0;
        g_troop_waves.countdown = 0;
        g_lords_state.game.start_army[2] = 100;
        launch_ai_troop_waves();
        EXPECT_EQ(members_of(2), k.expected) << "local slot " << k.slot << " level " << k.level;
    }
    g_net_session.local_slot = 1;
}

TEST_F(StartArmyTest, OtherGamesGiveEveryPlayerABatchAtHisCampEvery201Ticks) {
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_net_session.networked = 1;
    // Three players take part, with their campgrounds at x = 180, 200 and 220. All draw on the
    // same start army, and each gets the full numbers rather than a share.
    for (int32_t p = 1; p <= 3; ++p) {
        g_net_session.slot_dpid[p] = p;
        g_lords_state.lords[p].key_buildings[KEY_BUILDING_CAMPGROUND].x = 160 + 20 * p;
        g_lords_state.lords[p].key_buildings[KEY_BUILDING_CAMPGROUND].y = 200;
    }
    g_lords_state.game.start_army[0] = 10;  // archers: 9, then 1
    g_lords_state.game.start_army[7] = 5;   // laddermen never come this way
    g_lords_state.game.start_army[9] = 2;   // monks
    std::vector<int32_t> arrivals;
    // The ticks are counted from 1, so the first arrival at 201 means 200 calls that brought
    // nobody. Running to 1000 passes tick 804, where a fourth batch would have come.
    for (int32_t t = 1; t <= 1000; ++t) {
        const int32_t before = g_tribe_table.active_count;
        launch_ai_troop_waves();
        // The groups are validated before the count is read again, so a change in it is credited
        // to the same tick as the launch.
        validate_groups();
        if (g_tribe_table.active_count != before) arrivals.push_back(t);
    }
    // Nine archers, one archer and two monks make three batches for each player and so three
    // arrivals. The five laddermen between them in the list use up no arrival of their own.
    EXPECT_EQ(arrivals, (std::vector<int32_t>{201, 402, 603}));
    for (int32_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(group_sizes(p, TRIBE_KIND_ARCHERS), (std::vector<int32_t>{9, 1})) << "player " << p;
        EXPECT_EQ(group_sizes(p, TRIBE_KIND_MONKS), (std::vector<int32_t>{2})) << "player " << p;
    }
    EXPECT_EQ(g_troop_waves.countdown, -1);
    g_net_session.networked = 0;
}

TEST_F(StartArmyTest, EntryPointsRotateAndFallBackToTheBorderPoints) {
    int32_t x = 0, y = 0;
    EXPECT_EQ(next_entry_point(&x, &y), 0) << "nothing set, no border points";
    // Only entry 3 has a border point, so the fallback has to look past the empty entries before
    // it to find one.
    g_spaced_points.lord_point_count[3] = 1;
    g_spaced_points.lord_points[3][0] = PointXY{33, 44};
    EXPECT_EQ(next_entry_point(&x, &y), 1);
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 44);
    remember_wolf_point(50, 60);
    // A reference to the array, not a copy: the writes to entry 1 below change the saved entries
    // that next_entry_point goes through.
    int16_t(&e)[4][2] = g_lords_state.game.remembered_entry_points;
    EXPECT_EQ(e[3][0], 50) << "the first spawn fills every empty entry";
    e[1][0] = 70;
    e[1][1] = 80;
    // Five calls go through entries 0, 1, 2, 3 and back to 0, and only entry 1 was changed, so 70,
    // 80 turns up once. The border point at 33, 44 is still set but no longer used, as remembered
    // points come first.
    const int32_t expect[][2] = {{50, 60}, {70, 80}, {50, 60}, {50, 60}, {50, 60}};
    for (const auto& p : expect) {
        ASSERT_EQ(next_entry_point(&x, &y), 1);
        EXPECT_EQ(x, p[0]);
        EXPECT_EQ(y, p[1]);
    }
}

TEST_F(EnemyForcesTest, AnInvasionComesInGroupsOfAboutTenAtTheEdgePointsOfItsEntry) {
    const int32_t force = siege_ai_new_force(3, 2);
    // The force was created with 2 and uses entry slot 1, so the edge points below have to be
    // recorded under 1.
    ASSERT_EQ(siege_force_entry(force), 1);
    set_edge_point(1, 0, EdgePoint{190, 200, tile_at(190, 200), 0});
    set_edge_point(1, 1, EdgePoint{210, 200, tile_at(210, 200), 0});
    g_spaced_points.edge_point_count = 2;
    // The cursor is handed from call to call and keeps the running spot, so further troops of the
    // same invasion would go on at the next point instead of starting over.
    InvasionCursor cursor;
    // 23 spearmen: 23 / (23 / 10 + 1) = 7 a group.
    EXPECT_EQ(spawn_invasion_troops(force, 3, TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN, 23, cursor), 4);
    // In whole numbers 23 / 10 + 1 is 3 and 23 / 3 is 7. Three groups of 7 leave 2 men over, and
    // they form a fourth group.
    EXPECT_EQ(group_sizes(3, TRIBE_KIND_SPEARMEN), (std::vector<int32_t>{7, 7, 7, 2}));
    EXPECT_EQ(cursor.spot, 4);
    // Two points serve four groups, so the spots take turns: 0 and 2 stand at x = 190, 1 and 3 at
    // x = 210.
    const int32_t expect_x[] = {190, 210, 190, 210};
    for (int32_t g = 1; g <= 4; ++g) {
        const Tribe& t = g_tribe_table.records[g];
        EXPECT_EQ(t.force, force) << "group " << g;
        EXPECT_EQ(t.spot, g - 1);
        const Chimp* leader = chimp_at(t.leader);
        ASSERT_NE(leader, nullptr);
        EXPECT_EQ(leader->tile_x, expect_x[g - 1]) << "group " << g;
    }
    // An entry without recorded edge points brings nobody in.
    g_spaced_points.edge_point_count = 0;
    // The count is 0 and the first point is blank again. Point 1 is still recorded, yet the call
    // makes no group.
    set_edge_point(1, 0, EdgePoint{});
    EXPECT_EQ(spawn_invasion_troops(force, 3, TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN, 5, cursor), 0);
}

// Retreating, a force dismisses its siege engines: each crew steps out and
// the engine fades away; another force's engines stay.
TEST_F(EnemyForcesTest, DismissedEnginesLetTheirCrewOutAndFade) {
    // The force created last stays the current one, so without the explicit assignment in the loop
    // both engines' groups could end up with the second force.
    const int32_t mine = siege_ai_new_force(2, 1), other = siege_ai_new_force(3, 2);
    int32_t engines[2] = {}, crews[2] = {};
    for (int32_t k = 0; k < 2; ++k) {
        // Positions are passed as eight times the tile. The engine and its engineer share one
        // tile, and the two pairs stand ten tiles apart.
        engines[k] = g_chimp_manager.spawn_chimp(2 + k, 0, (200 + 10 * k) * 8, 200 * 8, 8, PERSON_CATAPULT);
        crews[k] = g_chimp_manager.spawn_chimp(2 + k, 0, (200 + 10 * k) * 8, 200 * 8, 8, PERSON_ENGINEER);
        ASSERT_NE(engines[k], 0);
        ASSERT_NE(crews[k], 0);
        // Both have run their first tick.
        chimp_at(engines[k])->status = chimp_at(crews[k])->status = CHIMP_ACTIVE;
        // The crew is entered by hand: the number of men, the engineer's slot and his serial. The
        // link consists of slot and serial together, so both have to match the same person.
        Chimp& e = *chimp_at(engines[k]);
        e.crew = 1;
        e.crew_members[0] = static_cast<int16_t>(crews[k]);
        e.crew_serials[0] = chimp_at(crews[k])->serial;
        const int32_t g = create_group(2 + k, 0);
        ASSERT_NE(g, 0);
        g_tribe_table.records[g].group_type = static_cast<int16_t>(TRIBE_KIND_SIEGE_FIRST + k);
        g_tribe_table.records[g].force = static_cast<int16_t>(k == 0 ? mine : other);
        add_group_member(engines[k], g);
    }
    dismiss_siege_groups(mine);
    EXPECT_EQ(chimp_at(engines[0])->ai_status, AI_FADE_OUT);
    EXPECT_EQ(chimp_at(engines[0])->crew, 0) << "the crew stepped out";
    EXPECT_EQ(chimp_at(crews[0])->ai_status, AI_FADE) << "and fades in beside the engine";
    // The second engine was built in exactly the same way and differs in owner, place, group type
    // and force, so its crew still being aboard shows that the dismissal goes by force.
    EXPECT_NE(chimp_at(engines[1])->ai_status, AI_FADE_OUT);
    EXPECT_EQ(chimp_at(engines[1])->crew, 1);
}

// --- Herds ---

TEST_F(EnemyForcesTest, AHerdRegrowsByItsChance) {
    // This one deer group serves the rabbit cases too, because regrow_herd is told the type and
    // interval by its caller and takes the limits from the group record.
    const int32_t deer = spawn_animal_group(ANIMAL_GROUP_DEER, 200, 200, 8);
    ASSERT_NE(deer, 0);
    Tribe& t = g_tribe_table.records[deer];
    EXPECT_EQ(g_herd_points.deer[3][0], 200) << "the first herd fills every deer point";

    struct Case {
        int32_t type, interval, min, max, boom, tries_per_attempt, births_of_128;
    };
    // Deer at or above their minimum: every 100 ticks, 28 in 128. Rabbits
    // below their minimum: every 20 ticks of 80, 103 in 128; in a rabbit
    // boom every tick, 18 in 128.
    const Case cases[] = {
        {PERSON_DEER, 100, 5, 200, 0, 100, 28},
        {PERSON_RABBIT, 80, 200, 400, 0, 20, 103},
        {PERSON_RABBIT, 3, 200, 400, 1, 1, 18},
    };
    // The limits decide the branch. A deer herd is born with 9 to 12 animals, above the minimum of
    // 5. Even with all 28 + 103 + 18 = 149 births added it reaches at most 161, so it stays below
    // the rabbits' minimum of 200.
    for (const Case& c : cases) {
        t.herd_min = static_cast<int16_t>(c.min);
        t.herd_max = static_cast<int16_t>(c.max);
        rabbit_boom_countdown = c.boom ? 1200 : 0;
        int32_t births = 0;
        // Each possible draw from 0 to 127 is tried once, so the births are an exact count out of
        // 128 and not a sample that could vary from run to run.
        for (int32_t v = 0; v < 128; ++v) {
            t.regrow_counter = 0;
            // The calls before the due tick are given 127, a draw that does bring a birth when the
            // attempt is due, so a 0 here can only come from the counter.
            for (int32_t k = 1; k < c.tries_per_attempt; ++k) {
                g_random_table.value_a = 127;
                ASSERT_EQ(regrow_herd(deer, c.interval, c.type), 0) << "no attempt before its tick";
            }
            g_random_table.value_a = static_cast<int16_t>(v);
            births += regrow_herd(deer, c.interval, c.type);
        }
        EXPECT_EQ(births, c.births_of_128) << "type " << c.type << " boom " << c.boom;
    }
    rabbit_boom_countdown = 0;
}

// Deer are born to the herd's first doe (herd role 1), where she stands: a
// herd that has lost its does has no young, however its chance falls.
TEST_F(EnemyForcesTest, DeerAreBornOnlyToADoe) {
    const int32_t deer = spawn_animal_group(ANIMAL_GROUP_DEER, 200, 200, 8);
    ASSERT_NE(deer, 0);
    Tribe& t = g_tribe_table.records[deer];
    t.herd_min = 5;
    t.herd_max = 200;
    const int32_t members = t.member_count;
    for (int32_t n = 0; n < members; ++n) {
        Chimp& c = *chimp_at(group_member(deer, n));
        // The first deer gets role 0 and all others role 2, which leaves no animal with role 1 in
        // the herd.
        c.variant = static_cast<uint8_t>(n == 0 ? 0 : 2);  // a leader and young: no doe
    }
    for (int32_t attempt = 0; attempt < 10; ++attempt) {
        // A counter of 99 against an interval of 100 makes the next call the attempt, and 127 is a
        // successful draw. With both conditions met, only the missing doe keeps the herd from
        // growing.
        t.regrow_counter = 99;
        g_random_table.value_a = 127;
        EXPECT_EQ(regrow_herd(deer, 100, PERSON_DEER), 0) << attempt;
    }
    EXPECT_EQ(t.member_count, members);
    // One of them grows into a doe, away from the leader: the fawn is born
    // at her tile.
    Chimp& doe = *chimp_at(group_member(deer, members - 1));
    doe.variant = 1;
    // She is moved off the spot where the herd was spawned, so the fawn's tile tells whether it
    // was born at the doe or at the leader.
    g_chimp_manager.place_chimp_at_tile(group_member(deer, members - 1), 206, 203, 8);
    ASSERT_EQ(doe.tile_x, 206);
    t.regrow_counter = 99;
    g_random_table.value_a = 127;
    ASSERT_EQ(regrow_herd(deer, 100, PERSON_DEER), 1);
    ASSERT_EQ(t.member_count, members + 1);
    // New members are added at the end of the group, so the old member count is the index of the
    // fawn.
    const Chimp& fawn = *chimp_at(group_member(deer, members));
    EXPECT_EQ(fawn.tile_x, 206);
    EXPECT_EQ(fawn.tile_y, 203);
}

TEST_F(EnemyForcesTest, DeerRespawnOnlyBelowSixAndBearsStopAtFour) {
    g_troop_waves.start_deer = 10;
    remember_deer_point(210, 210);
    // The number of living deer is written directly into the lords' state, and respawn_deer_herd
    // goes by that number rather than by animals on the map. Five is the highest count that still
    // lets a herd come.
    g_lords_state.game.animal_counts[0] = 6;
    respawn_deer_herd();
    EXPECT_EQ(g_tribe_table.records[1].state, TRIBE_FREE) << "6 deer alive: none respawns";
    g_lords_state.game.animal_counts[0] = 5;
    respawn_deer_herd();
    EXPECT_EQ(g_tribe_table.records[1].group_type, TRIBE_KIND_DEER);

    tribe_table_clear();
    g_chimp_manager.reset_manager();
    const int32_t bear = spawn_animal_group(ANIMAL_GROUP_BEAR, 200, 200, 8);
    ASSERT_NE(bear, 0);
    int32_t made = 0;
    // Each round sets the counter one short of the interval and fixes a successful draw, so all
    // six calls are real attempts. The first three take the bears from 1 to 4, and the rest fail
    // because of the limit.
    for (int32_t k = 0; k < 6; ++k) {
        g_tribe_table.records[bear].spawn_counter = 999;
        g_random_table.value_a = 127;
        made += bear_spawn_check(bear, 1000, MAX_BEARS, PERSON_BEAR);
    }
    EXPECT_EQ(made, 3) << "a fourth bear appears, a fifth does not";
}

// Every animal draws a sub-kind 0..3 as it is born (the variant of its
// animations it starts with); a deer also has its herd role (its variant:
// the first leads, the next two are grown), which leaves the sub-kind as
// drawn.
TEST_F(EnemyForcesTest, AnimalsAreBornWithASubKindAndDeerWithTheirRole) {
    struct Case {
        int32_t kind, min_count, max_count;
    };
    for (const Case k :
         {Case{ANIMAL_GROUP_RABBITS, 14, 21}, Case{ANIMAL_GROUP_WOLVES, 3, 4}, Case{ANIMAL_GROUP_DEER, 9, 12}}) {
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        const int32_t g = spawn_animal_group(k.kind, 200, 200, 8);
        ASSERT_NE(g, 0) << k.kind;
        const Tribe& t = g_tribe_table.records[g];
        EXPECT_GE(t.member_count, k.min_count);
        EXPECT_LE(t.member_count, k.max_count);
        bool seen[4] = {};
        for (int32_t n = 0; n < t.member_count; ++n) {
            const Chimp* c = chimp_at(group_member(g, n));
            ASSERT_NE(c, nullptr);
            ASSERT_GE(c->anim_sub_state, 0) << k.kind;
            ASSERT_LE(c->anim_sub_state, 3) << k.kind;
            // The range checks above must stop the test before this line, since the sub-kind is
            // used as an index into an array of four.
            seen[c->anim_sub_state] = true;
            if (k.kind == ANIMAL_GROUP_DEER) {
                ASSERT_LE(c->variant, 2);
                // The first three deer must have roles 0, 1 and 1; for the rest only the upper
                // limit of 2 is checked.
                if (n < 3) {
                    EXPECT_EQ(c->variant, n == 0 ? 0 : 1) << n;
                }
            } else {
                EXPECT_EQ(c->variant, 0) << "only a deer has a role";
            }
        }
        // Wolves are left out because a pack of three or four may well draw the same sub-kind for
        // every animal.
        if (k.kind != ANIMAL_GROUP_WOLVES) {
            EXPECT_GE(seen[0] + seen[1] + seen[2] + seen[3], 2) << "nine or more animals are not all alike";
        }
    }
}

// Wolves, people or the deer of an attacked herd (the sector's panic count)
// near the leader alarm a calm deer herd; deer of calm herds do not.
TEST_F(EnemyForcesTest, WolvesPeopleOrHuntedDeerAlarmADeerHerd) {
    struct Case {
        int32_t wolves, panic, deer, alarmed;
    };
    for (const Case k : {Case{0, 0, 0, 0}, Case{0, 0, 5, 0}, Case{2, 0, 0, 1}, Case{0, 3, 0, 1}}) {
        tribe_table_clear();
        g_chimp_manager.reset_manager();
        const int32_t g = spawn_animal_group(ANIMAL_GROUP_DEER, 205, 205, 8);
        ASSERT_NE(g, 0);
        // The herd's tile 205, 205 lies in this sector. The counts are written by hand, so no
        // wolves or other deer have to be spawned to alarm it.
        Sector& s = g_sector_map.at(20, 20);
        s.wolf_tiles = k.wolves;
        s.panic_tiles = k.panic;
        s.deer_tiles = k.deer;
        deer_herd_tick(g);
        // Both sides are reduced to true or false, so any state other than 0 counts as alarmed.
        EXPECT_EQ(g_tribe_table.records[g].herd_state != 0, k.alarmed != 0)
            << "wolves " << k.wolves << " panic " << k.panic << " deer " << k.deer;
        // The sector map is not among the things cleared at the top of the loop, so the counts
        // must be taken back or they would carry over into the next case.
        s.wolf_tiles = s.panic_tiles = s.deer_tiles = 0;
    }
}

// A plant on the deer point makes way for the respawned herd.
TEST_F(EnemyForcesTest, ARespawnedHerdClearsAPlantFromItsPoint) {
    g_troop_waves.start_deer = 10;
    g_lords_state.game.animal_counts[0] = 0;
    remember_deer_point(210, 210);
    const int32_t plant = g_vegetation.plant_add(210, 210, 5, 1, 0, 0, 3);
    ASSERT_NE(plant, 0);
    const int32_t tile = tile_at(210, 210);
    // The plant's own record and the id on the tile are separate, and plant_add is followed by
    // this write to tie them together. Respawning has to undo both: the id goes back to 0 and the
    // record becomes free.
    g_world_map.plant_id[tile] = static_cast<int16_t>(plant);
    respawn_deer_herd();
    EXPECT_EQ(g_world_map.plant_id[tile], 0);
    EXPECT_EQ(g_vegetation.plants[plant].status, 0) << "the plant's slot is free";
    EXPECT_EQ(g_tribe_table.records[1].group_type, TRIBE_KIND_DEER);
    const Chimp* leader = chimp_at(g_tribe_table.records[1].leader);
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->tile_x, 210);
    EXPECT_EQ(leader->tile_y, 210);
}

TEST_F(EnemyForcesTest, BirdsAreNoHerd) {
    // Group number 0 means no group was made, and record 1, the first that would be used, stays
    // free.
    EXPECT_EQ(spawn_animal_group(ANIMAL_GROUP_PERCHED_BIRDS, 200, 200, 8), 0);
    EXPECT_EQ(spawn_animal_group(ANIMAL_GROUP_CIRCLING_BIRD, 200, 200, 8), 0);
    EXPECT_EQ(g_tribe_table.records[1].state, TRIBE_FREE);
}

// --- Troop values and the saved block ---

TEST_F(EnemyForcesTest, TroopValuesOfThePersonTypes) {
    // These are the points the beaten rule's example adds up: four archers at 7 make 28. Peasants,
    // animals and siege engines are worth nothing in themselves.
    const int32_t table[][2] = {
        {PERSON_ARCHER, 7},    {PERSON_CROSSBOWMAN, 12}, {PERSON_SPEARMAN, 4},  {PERSON_PIKEMAN, 10},
        {PERSON_MACEMAN, 10},  {PERSON_SWORDSMAN, 30},   {PERSON_KNIGHT, 30},   {PERSON_LADDERMAN, 1},
        {PERSON_ENGINEER, 10}, {PERSON_MONK, 8},         {PERSON_TUNNELER, 10}, {PERSON_PEASANT, 0},
        {PERSON_DEER, 0},      {PERSON_CATAPULT, 0},
    };
    for (const auto& row : table) EXPECT_EQ(troop_points_of_type(row[0]), row[1]) << "type " << row[0];
}

// The troop value of every person type: the listed ones as printed, 0 for
// every other type.
TEST_F(EnemyForcesTest, EveryTypesTroopValueAsPrinted) {
    const std::map<int32_t, int32_t> value = {{22, 7},  {23, 12}, {24, 4},  {25, 10}, {26, 10}, {27, 30},
                                              {28, 30}, {29, 1},  {30, 10}, {37, 8},  {5, 10}};
    for (int32_t type = 0; type < 70; ++type) {
        // The lookup goes through find because the map is constant and cannot add missing entries;
        // a type that is not listed then counts as 0.
        const auto it = value.find(type);
        EXPECT_EQ(troop_points_of_type(type), it != value.end() ? it->second : 0) << "type " << type;
    }
}

TEST_F(EnemyForcesTest, ThePlannerBlockIsChunks1027And1091WholeAndChecked) {
    int32_t found = 0;
    for (const SaveChunkEntry& e : g_save_chunk_table.entries) {
        // An entry without a target marks the end of the table in use, so the search stops there.
        if (e.target == nullptr) break;
        if (e.id != 1027 && e.id != 1091) continue;
        ++found;
        // Both chunks describe the same object in memory; they differ in their id, their flag and
        // in whether the data is compressed.
        EXPECT_EQ(e.target, static_cast<void*>(&g_siege_ai));
        // The size is a fixed number rather than sizeof, so a planner block that grows or shrinks
        // is noticed here instead of quietly changing the saved form.
        EXPECT_EQ(e.size, 293136u);
        EXPECT_EQ(e.compressed, e.id == 1091 ? 1 : 0);
        EXPECT_EQ(e.flag, e.id == 1027 ? 1u : 0u);
        ASSERT_NE(e.validate, nullptr);
    }
    // Without this count the test would pass even if one or both chunks were gone from the table,
    // as the loop would just check nothing.
    EXPECT_EQ(found, 2);
    SiegeAi& s = g_siege_ai;
    // The untouched block has to be valid first. Each wrong value below is then taken back before
    // the next one is set, so every refusal comes from a single field.
    EXPECT_TRUE(siege_ai_block_valid(s));
    // Entry slots run from 0 to 7, so 8 is the first value out of range.
    s.force_entry_slot[7] = 8;
    EXPECT_FALSE(siege_ai_block_valid(s)) << "an entry slot beyond the eight";
    s.force_entry_slot[7] = 0;
    s.point_lists[3].count = 1001;
    EXPECT_FALSE(siege_ai_block_valid(s)) << "a point list beyond its 1,000 entries";
    s.point_lists[3].count = 0;
    s.force_state[2] = 7;
    EXPECT_FALSE(siege_ai_block_valid(s));
}

TEST_F(EnemyForcesTest, TwoRunsOfOneInvasionGiveTheSameBlock) {
    std::vector<uint8_t> first;
    for (int32_t run = 0; run < 2; ++run) {
        // This wipes what the fixture had prepared, so the groups, the planner and the lord's keep
        // are set up anew in each run, the first one included.
        test::reset_simulation();
        tribe_table_clear();
        siege_ai_clear();
        lord1.key_buildings[KEY_BUILDING_KEEP].slot = 1;
        // Refilling the random table before anything is spawned lets both runs draw the same
        // numbers from the start.
        g_random_table.fill_random_table();
        siege_ai_new_force(3, 2);
        group_of(3, TRIBE_KIND_ARCHERS, PERSON_ARCHER, 6);
        group_of(3, TRIBE_KIND_PIKEMEN, PERSON_PIKEMAN, 6, 215, 215);
        // Owner 3 needs 300 + 100 ticks to reach the assault, so 700 ticks also take in a good
        // part of the assault itself.
        for (int32_t i = 0; i < 700; ++i) tick();
        const auto* b = reinterpret_cast<const uint8_t*>(&g_siege_ai);
        // The first run's block is copied because the second run writes over the same global. The
        // comparison covers every byte, padding between fields included, so even a leftover value
        // that no rule reads would count as a difference.
        if (run == 0) first.assign(b, b + sizeof(SiegeAi));
        else EXPECT_EQ(std::memcmp(first.data(), b, sizeof(SiegeAi)), 0);
    }
    EXPECT_EQ(g_siege_ai.force_state[2], FORCE_ASSAULT) << "owner 3: 300 prepare ticks, then 100 of approach";
}

}  // namespace
}  // namespace vk
