// The computer castles' defence while the local lord attacks: nothing
// without a computer castle, the archers spread over the wall list and the
// tower posts, a lost post taken by a wall archer, the macemen's keep
// groups and their sally, an archer by a fire source lighting the ditch
// where many attackers stand, engineers pouring boiling oil, dog cages
// opening, and the regroup at the keep door.
#include "../buildings/buildings_fixture.h"

#include "buildings/lords.h"
#include "buildings/building_types.h"
#include "military/castle_defence.h"
#include "military/siege_ai.h"
#include "military/siege_engines.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/missile_kinds.h"
#include "people/missiles.h"
#include "people/person_types.h"
#include "people/troops/engineer.h"
#include "platform/core/random_table.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vk {
namespace {

class CastleDefenceTest : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        siege_ai_clear();
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
        g_net_session.slot_dpid[1] = 1;
        g_net_session.local_slot = 1;
    }
    void TearDown() override {
        tribe_table_clear();
        siege_ai_clear();
        test::SimulationTest::TearDown();
    }
    void castle_of(int32_t lord) { lords.lords[lord].key_buildings[KEY_BUILDING_KEEP].slot = 1; }
    int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y) {
        const int32_t slot = g_chimp_manager.spawn_chimp(lord, 0, x * 8 + 4, y * 8 + 4, 8, type);
        EXPECT_NE(slot, 0);
        Chimp& c = g_chimp_manager.slots[slot];
        c.status = CHIMP_ACTIVE;
        c.hidden = 0;
        c.military = 1;
        g_chimp_manager.place_chimp_at_tile(slot, x, y, 8);
        return slot;
    }
    Chimp& chimp(int32_t slot) { return g_chimp_manager.slots[slot]; }
    Tribe& rec(int32_t g) { return g_tribe_table.records[g]; }
    // Runs the defence from its step `step` (past the step-0 lists).
    void tick_at(int32_t step) {
        g_siege_ai.defence_step = step;
        castle_defence_tick();
    }
    int32_t count_of(int32_t type) {
        int32_t n = 0;
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
            if (g_chimp_manager.slots[s].status != CHIMP_FREE && g_chimp_manager.slots[s].type == type) ++n;
        return n;
    }
    // A new case of a table: no groups, no persons (on no tile), the
    // planner's block cleared.
    void fresh() {
        tribe_table_clear();
        siege_ai_clear();
        g_chimp_manager.reset_manager();
        std::fill(std::begin(g_world_map.unit_list_head), std::end(g_world_map.unit_list_head), 0);
    }
    // Where a person is walking to lies within `reach` of (x, y).
    bool heads_for(int32_t slot, int32_t x, int32_t y, int32_t reach = 2) {
        const Chimp& c = chimp(slot);
        return g_chimp_manager.chimp_route_finished(slot) == 0 &&
               std::max(std::abs(c.dest_x - x), std::abs(c.dest_y - y)) <= reach;
    }
};

TEST_F(CastleDefenceTest, WithoutAComputerCastleTheDefenceDoesNothing) {
    person(2, PERSON_ARCHER, 150, 150);
    for (int32_t i = 0; i < 20; ++i) castle_defence_tick();
    EXPECT_EQ(g_siege_ai.defender, 0);
    EXPECT_EQ(g_siege_ai.defence_step, 0);
    EXPECT_EQ(g_siege_ai.wall_archer_count, 0);
}

TEST_F(CastleDefenceTest, ArchersOnTheGroundJoinTheWallListAndOneTakesALostTowerPost) {
    castle_of(3);
    test::flag(160, 150, TILE_WALL);
    const int32_t on_wall = person(3, PERSON_ARCHER, 160, 150);
    const int32_t ground_a = person(3, PERSON_ARCHER, 150, 150);
    const int32_t ground_b = person(3, PERSON_CROSSBOWMAN, 151, 150);
    person(1, PERSON_ARCHER, 152, 150);  // the attacker's: not listed
    castle_defence_tick();               // step 0
    const SiegeAi& s = g_siege_ai;
    EXPECT_EQ(s.defender, 3);
    EXPECT_EQ(s.attacker, 1);
    ASSERT_EQ(s.wall_archer_count, 2);
    EXPECT_EQ(s.wall_archers[0], ground_a);
    EXPECT_EQ(s.wall_archers[1], ground_b);
    ASSERT_EQ(s.tower_post_count, 1);
    EXPECT_EQ(s.tower_posts[0][1], on_wall);
    // The archer on the wall falls; at step 8 the last of the wall list goes up.
    chimp(on_wall).status = CHIMP_REMOVED;
    for (int32_t step = 1; step <= 8; ++step) castle_defence_tick();
    EXPECT_EQ(s.tower_posts[0][1], ground_b);
    EXPECT_EQ(chimp(ground_b).ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(s.wall_archer_count, 1);
}

TEST_F(CastleDefenceTest, TheMacemenWaitAtTheKeepInGroupsSizedByTheirNumber) {
    struct Case {
        int32_t macemen;
        std::vector<int32_t> groups;
    };
    const Case cases[] = {{4, {4}}, {12, {5, 5, 2}}, {25, {8, 8, 8, 1}}, {41, {10, 10, 10, 10, 1}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.macemen);
        fresh();
        castle_of(2);
        for (int32_t i = 0; i < k.macemen; ++i) person(2, PERSON_MACEMAN, 120 + i % 20, 150 + i / 20);
        const int32_t knight = person(2, PERSON_KNIGHT, 140, 160);
        castle_defence_tick();
        std::vector<int32_t> sizes;
        for (int32_t i = 0; i < g_siege_ai.keep_group_count; ++i)
            sizes.push_back(g_tribe_table.records[g_siege_ai.keep_groups[i]].member_count);
        EXPECT_EQ(sizes, k.groups);
        EXPECT_EQ(chimp(knight).tribe, 0);
    }
}

TEST_F(CastleDefenceTest, ManyAttackersOnANewDangerTileMakeTheNearestArcherByAFireLightTheDitch) {
    castle_of(2);
    const int32_t far_archer = person(2, PERSON_ARCHER, 100, 100);  // beyond 56 tiles
    const int32_t archer = person(2, PERSON_ARCHER, 150, 140);
    const int32_t unlit = person(2, PERSON_ARCHER, 150, 145);
    g_siege_ai.defence_step = 5;  // past the lists
    g_siege_ai.archer_fire_source[far_archer] = 1;
    g_siege_ai.archer_fire_source[archer] = 1;
    for (int32_t i = 0; i < 4; ++i) person(1, PERSON_SPEARMAN, 150 + i, 160);  // 4 enemies: more than 3
    const int32_t ditch = test::tile(151, 160);
    g_siege_ai.danger[0][0] = ditch;
    g_siege_ai.danger[0][1] = 100;
    g_siege_ai.danger_count = 1;
    castle_defence_tick();
    EXPECT_EQ(chimp(archer).target_type, 34);
    EXPECT_EQ(chimp(archer).ai_status, 6);
    EXPECT_EQ(chimp(archer).aim_x, 151 * 8 + 4);
    EXPECT_EQ(chimp(archer).aim_y, 160 * 8 + 4);
    EXPECT_NE(chimp(far_archer).target_type, 34);
    EXPECT_NE(chimp(unlit).target_type, 34);
    EXPECT_EQ(g_siege_ai.danger[0][1], 99);
    for (int32_t i = 0; i < 99; ++i) castle_defence_tick();
    EXPECT_EQ(g_siege_ai.danger_count, 0);
}

// The defence runs from the planner's tick only while the local lord has
// no keep (he attacks) in a single-player game that is no editor.
TEST_F(CastleDefenceTest, ThePlannersTickDefendsTheComputerCastleOnlyWhileTheLocalLordAttacks) {
    struct Case {
        const char* name;
        bool local_keep;
        int32_t networked;
        int32_t mode;
        bool defends;
    };
    const Case cases[] = {
        {"the local lord attacks", false, 0, GAME_MODE_MILITARY, true},
        {"the local lord has a keep", true, 0, GAME_MODE_MILITARY, false},
        {"a networked game", false, 1, GAME_MODE_MILITARY, false},
        {"the scenario editor", false, 0, GAME_MODE_SCENARIO_EDITOR, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        castle_of(3);
        lord1.key_buildings[KEY_BUILDING_KEEP].slot = k.local_keep ? 1 : 0;
        g_net_session.networked = k.networked;
        g_game_facts.game_mode = k.mode;
        const int32_t archer = person(3, PERSON_ARCHER, 150, 150);
        siege_ai_tick();
        EXPECT_EQ(g_siege_ai.wall_archer_count, k.defends ? 1 : 0);
        if (k.defends) {
            EXPECT_EQ(g_siege_ai.wall_archers[0], archer);
        }
        g_net_session.networked = 0;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
    }
}

// A post whose tower fell is no post: the wall archer stays for one that
// stands. A slot of the wall list that now holds somebody else (the archer
// died and the slot went to an attacker) sends nobody.
TEST_F(CastleDefenceTest, AFallenTowerTakesNoArcherAndAReusedSlotIsNobodysToSend) {
    castle_of(3);
    test::flag(160, 150, TILE_WALL);
    test::flag(170, 150, TILE_WALL);
    const int32_t first_post = person(3, PERSON_ARCHER, 160, 150);
    const int32_t second_post = person(3, PERSON_ARCHER, 170, 150);
    const int32_t ground_a = person(3, PERSON_ARCHER, 150, 150);
    const int32_t ground_b = person(3, PERSON_ARCHER, 151, 150);
    castle_defence_tick();  // step 0
    SiegeAi& s = g_siege_ai;
    ASSERT_EQ(s.tower_post_count, 2);
    ASSERT_EQ(s.wall_archer_count, 2);
    // Both posts are lost; the first post's tower falls with its archer.
    chimp(first_post).status = CHIMP_REMOVED;
    chimp(second_post).status = CHIMP_REMOVED;
    g_world_map.tile_flags[test::tile(160, 150)] &= ~TILE_WALL;
    // The last slot of the wall list now holds an attacker.
    chimp(ground_b).status = CHIMP_REMOVED;
    const int32_t attacker = g_chimp_manager.spawn_chimp(1, 0, 152 * 8, 150 * 8, 8, PERSON_ARCHER);
    ASSERT_NE(attacker, 0);
    s.wall_archers[1] = attacker;
    Chimp& a = chimp(attacker);
    a.status = CHIMP_ACTIVE;
    a.military = 1;
    for (int32_t step = 1; step <= 8; ++step) castle_defence_tick();
    EXPECT_EQ(s.tower_posts[0][1], first_post);  // fallen: left as it was
    EXPECT_EQ(s.tower_posts[1][1], ground_a);
    EXPECT_EQ(chimp(ground_a).ai_status, AI_WALK_TO_ORDER);
    EXPECT_NE(chimp(attacker).ai_status, AI_WALK_TO_ORDER);
    EXPECT_EQ(s.wall_archer_count, 0);
}

// --- Boiling oil ---

// Every sixteenth step an engineer of the castle holding a pot of oil
// (state 11) sums the attackers of a flood of radius 3, 5 once an engineer
// standing higher than 110 is met (the start counts 1, so radius r reaches
// r - 1 steps, and the first tile beyond, which these cases leave empty):
// with 10 threat units, 2 enemies and a nearest one, he pours on that
// enemy's tile.
TEST_F(CastleDefenceTest, AnEngineerHoldingOilPoursOnTheNearestOfEnoughAttackers) {
    struct Enemy {
        int32_t type;
        int32_t dx;
    };
    struct Case {
        const char* name;
        int32_t z;
        std::vector<Enemy> enemies;
        int16_t status;
        int32_t step;
        int32_t target_dx;  // 0: no pour
    };
    const int16_t HOLD = ENGINEER_HOLDING_OIL;
    const Case cases[] = {
        {"three spearmen, twelve units",
         8,
         {{PERSON_SPEARMAN, 2}, {PERSON_SPEARMAN, 1}, {PERSON_SPEARMAN, 1}},
         HOLD,
         16,
         1},
        {"two spearmen, eight units", 8, {{PERSON_SPEARMAN, 2}, {PERSON_SPEARMAN, 1}}, HOLD, 16, 0},
        {"a swordsman alone", 8, {{PERSON_SWORDSMAN, 1}}, HOLD, 16, 0},
        {"a swordsman and a spearman", 8, {{PERSON_SPEARMAN, 2}, {PERSON_SWORDSMAN, 1}}, HOLD, 16, 1},
        {"four tiles off, standing low", 8, {{PERSON_SWORDSMAN, 4}, {PERSON_SPEARMAN, 4}}, HOLD, 16, 0},
        {"four tiles off, standing above 110", 111, {{PERSON_SWORDSMAN, 4}, {PERSON_SPEARMAN, 4}}, HOLD, 16, 4},
        {"four tiles off, standing at 110", 110, {{PERSON_SWORDSMAN, 4}, {PERSON_SPEARMAN, 4}}, HOLD, 16, 0},
        {"six tiles off, standing high", 111, {{PERSON_SWORDSMAN, 6}, {PERSON_SPEARMAN, 6}}, HOLD, 16, 0},
        {"no pot in hand", 8, {{PERSON_SWORDSMAN, 2}, {PERSON_SPEARMAN, 2}}, ENGINEER_IDLE, 16, 0},
        {"step 24", 8, {{PERSON_SWORDSMAN, 2}, {PERSON_SPEARMAN, 2}}, HOLD, 24, 0},
        {"step 32", 8, {{PERSON_SWORDSMAN, 2}, {PERSON_SPEARMAN, 2}}, HOLD, 32, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        castle_of(2);
        const int32_t e = person(2, PERSON_ENGINEER, 150, 150);
        chimp(e).ai_status = k.status;
        chimp(e).carried = 1;
        chimp(e).z = static_cast<int16_t>(k.z);
        for (const Enemy& n : k.enemies) person(1, n.type, 150 + n.dx, 150);
        tick_at(k.step);
        const Chimp& c = chimp(e);
        if (k.target_dx == 0) {
            EXPECT_NE(c.target_type, 20);
            continue;
        }
        EXPECT_EQ(c.target_type, 20);
        EXPECT_EQ(c.target_x, 150 + k.target_dx);
        EXPECT_EQ(c.target_y, 150);
        EXPECT_EQ(c.anim_offset, 4);
    }
}

// The whole pour: the defence names the target at step 16 (the seventeenth
// tick of the game), the engineer tips his pot and the boiling oil flies
// from him to the attackers' tile; the pot is then empty. The pot goes to
// the tile, not to a person: when the attackers there fall once it is
// named, he still pours and is not left holding it.
TEST_F(CastleDefenceTest, TheEngineerOnTheWallPoursHisPotOnTheAttackersBelow) {
    for (const bool attackers_fall : {false, true}) {
        SCOPED_TRACE(attackers_fall ? "the attackers fall" : "the attackers stay");
        fresh();
        g_missile_table.missile_table_reset();
        castle_of(2);
        const int32_t e = person(2, PERSON_ENGINEER, 150, 150);
        Chimp& c = chimp(e);
        c.ai_status = ENGINEER_HOLDING_OIL;
        c.carried = 1;
        std::vector<int32_t> attackers;
        for (int32_t i = 0; i < 3; ++i) attackers.push_back(person(1, PERSON_SPEARMAN, 151, 150));
        auto oil = [] {
            for (int32_t m = 1; m < MISSILE_SLOTS; ++m) {
                const Missile& p = g_missile_table.slots[m];
                if (p.state != MISSILE_FREE && p.kind == MISSILE_KIND_BOILING_OIL) return m;
            }
            return 0;
        };
        int32_t elapsed = 0;
        bool fallen = false;
        while (oil() == 0 && elapsed < 300) {
            ticks(1);
            ++elapsed;
            if (attackers_fall && !fallen &&
                (c.target_type == OIL_TARGET_CHOSEN || c.target_type == OIL_TARGET_TAKEN)) {
                for (int32_t a : attackers) g_chimp_manager.delete_chimp(a);
                fallen = true;
            }
        }
        ASSERT_NE(oil(), 0);
        EXPECT_EQ(fallen, attackers_fall);
        EXPECT_GE(elapsed, 17);
        const Missile& m = g_missile_table.slots[oil()];
        EXPECT_EQ(m.owner, 2);
        EXPECT_EQ(m.target[0] / 8, 151);
        EXPECT_EQ(m.target[1] / 8, 150);
        EXPECT_EQ(c.carried, 0);
    }
}

// The wider reach, once met, holds for the later engineers of the same pass
// only: the one before the high engineer keeps 3 tiles.
TEST_F(CastleDefenceTest, TheWiderOilReachHoldsFromTheFirstHighEngineerOn) {
    castle_of(2);
    const int32_t rows[3] = {150, 160, 170};
    const int32_t heights[3] = {8, 120, 8};
    int32_t engineers[3];
    for (int32_t i = 0; i < 3; ++i) {
        engineers[i] = person(2, PERSON_ENGINEER, 150, rows[i]);
        chimp(engineers[i]).ai_status = ENGINEER_HOLDING_OIL;
        chimp(engineers[i]).carried = 1;
        chimp(engineers[i]).z = static_cast<int16_t>(heights[i]);
    }
    for (int32_t y : rows) {
        person(1, PERSON_SWORDSMAN, 154, y);
        person(1, PERSON_SPEARMAN, 154, y);
    }
    tick_at(16);
    EXPECT_NE(chimp(engineers[0]).target_type, 20);
    EXPECT_EQ(chimp(engineers[1]).target_type, 20);
    EXPECT_EQ(chimp(engineers[2]).target_type, 20);
    EXPECT_EQ(chimp(engineers[2]).target_y, 170);
    // The next pass starts again at 3 tiles for the low engineers before him.
    chimp(engineers[1]).z = 8;
    chimp(engineers[2]).target_type = 0;
    tick_at(32);
    EXPECT_NE(chimp(engineers[2]).target_type, 20);
}

// --- Dog cages ---

// At steps 50 and 100, a castle's dog cage opens (four dogs) when, by its
// first open side tile, the castle's own threat within 15 tiles is below 101
// and the enemies there exceed the band of the attacker's army (below 10
// troops: more than 8 units or 3 enemies; below 40: 20 or 5).
TEST_F(CastleDefenceTest, ADogCageOpensWhenEnoughAttackersComeNearAndTheCastleHasFewDefendersThere) {
    struct Case {
        const char* name;
        int32_t owner;
        int32_t near_type;
        int32_t near_count;
        int32_t near_x;      // column of the attackers (the side tile is at 153)
        int32_t far_troops;  // more of the attacker's troops far away
        int32_t own_swords;  // the castle's swordsmen beside the cage
        bool walled;         // every side tile a wall
        int32_t step;
        bool opens;
    };
    const Case cases[] = {
        {"three spearmen, twelve units", 2, PERSON_SPEARMAN, 3, 156, 0, 0, false, 50, true},
        {"two spearmen, eight units", 2, PERSON_SPEARMAN, 2, 156, 0, 0, false, 50, false},
        {"four laddermen, four enemies", 2, PERSON_LADDERMAN, 4, 156, 0, 0, false, 50, true},
        {"three laddermen, three enemies", 2, PERSON_LADDERMAN, 3, 156, 0, 0, false, 50, false},
        {"at step 100", 2, PERSON_SPEARMAN, 3, 156, 0, 0, false, 100, true},
        {"at step 60", 2, PERSON_SPEARMAN, 3, 156, 0, 0, false, 60, false},
        {"sixteen tiles off", 2, PERSON_SPEARMAN, 3, 169, 0, 0, false, 50, false},
        {"a bigger army: the band is 20 units", 2, PERSON_SPEARMAN, 3, 156, 17, 0, false, 50, false},
        {"a bigger army, six swordsmen", 2, PERSON_SWORDSMAN, 6, 156, 17, 0, false, 50, true},
        {"three own swordsmen, 90 units", 2, PERSON_SPEARMAN, 3, 156, 0, 3, false, 50, true},
        {"four own swordsmen, 120 units", 2, PERSON_SPEARMAN, 3, 156, 0, 4, false, 50, false},
        {"every side walled", 2, PERSON_SPEARMAN, 3, 156, 0, 0, true, 50, false},
        {"the attacker's own cage", 1, PERSON_SPEARMAN, 3, 156, 0, 0, false, 50, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        table.clear_structure_slots();
        castle_of(2);
        const int32_t cage = build_live(BUILDING_DOG_CAGE, k.owner, 150, 150);
        ASSERT_NE(cage, 0);
        for (const auto& o : {std::pair{153, 150}, std::pair{150, 153}, std::pair{149, 150}, std::pair{150, 149}}) {
            const int32_t t = test::tile(o.first, o.second);
            if (k.walled) g_world_map.tile_flags[t] |= TILE_WALL;
            else g_world_map.tile_flags[t] &= ~TILE_WALL;
        }
        const int32_t attacker = k.owner == 1 ? 2 : 1;
        for (int32_t i = 0; i < k.near_count; ++i) person(attacker, k.near_type, k.near_x, 150 + i % 3);
        for (int32_t i = 0; i < k.far_troops; ++i) person(attacker, PERSON_SPEARMAN, 100 + i, 200);
        for (int32_t i = 0; i < k.own_swords; ++i) person(k.owner, PERSON_SWORDSMAN, 152, 152 + i);
        tick_at(k.step);
        EXPECT_EQ(count_of(PERSON_CAGE_DOG), k.opens ? 4 : 0);
        EXPECT_EQ(table.used(cage) == nullptr, k.opens);
    }
}

// An open cage is gone: the next release step lets no more dogs out.
TEST_F(CastleDefenceTest, AnOpenedCageReleasesNoSecondPack) {
    castle_of(2);
    ASSERT_NE(build_live(BUILDING_DOG_CAGE, 2, 150, 150), 0);
    for (int32_t i = 0; i < 3; ++i) person(1, PERSON_SPEARMAN, 156, 150 + i);
    tick_at(50);
    ASSERT_EQ(count_of(PERSON_CAGE_DOG), 4);
    tick_at(100);
    EXPECT_EQ(count_of(PERSON_CAGE_DOG), 4);
}

// --- The keep groups' sally ---

// At step 70, once more than three cycles have passed and the low three
// bits of the current random value are clear, the last keep group goes out
// in stance 2 toward the attacker's first troop; in missions 1 to 14 of the
// military campaign it only takes the stance, where it stands.
TEST_F(CastleDefenceTest, TheLastKeepGroupSalliesTowardTheAttackersFirstTroop) {
    struct Case {
        const char* name;
        int32_t step;
        int32_t cycles;
        int16_t random;
        int32_t mode;
        int32_t mission;
        bool sallies;
        bool marches;
    };
    const Case cases[] = {
        {"four cycles, low bits clear", 70, 4, 8, GAME_MODE_MILITARY, 0, true, true},
        {"three cycles", 70, 3, 8, GAME_MODE_MILITARY, 0, false, false},
        {"random bit 0 set", 70, 4, 9, GAME_MODE_MILITARY, 0, false, false},
        {"random bit 2 set", 70, 4, 12, GAME_MODE_MILITARY, 0, false, false},
        {"step 69", 69, 4, 8, GAME_MODE_MILITARY, 0, false, false},
        {"military mission 14", 70, 4, 8, GAME_MODE_MILITARY, 14, true, false},
        {"military mission 1", 70, 4, 8, GAME_MODE_MILITARY, 1, true, false},
        {"military mission 15", 70, 4, 8, GAME_MODE_MILITARY, 15, true, true},
        {"economic mission 3", 70, 4, 8, GAME_MODE_ECONOMIC, 3, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        castle_of(2);
        for (int32_t i = 0; i < 12; ++i) person(2, PERSON_MACEMAN, 120 + i, 150);
        const int32_t target = person(1, PERSON_SPEARMAN, 170, 150);
        castle_defence_tick();  // step 0: groups of 5, 5 and 2
        SiegeAi& s = g_siege_ai;
        ASSERT_EQ(s.keep_group_count, 3);
        const int32_t last = s.keep_groups[2];
        const int16_t stance = rec(last).stance;
        ASSERT_NE(stance, 2);
        s.defence_cycles = k.cycles;
        g_random_table.value_a = k.random;
        g_game_facts.game_mode = k.mode;
        g_game_facts.mission = k.mission;
        tick_at(k.step);
        EXPECT_EQ(s.keep_group_count, k.sallies ? 2 : 3);
        EXPECT_EQ(rec(last).stance, k.sallies ? 2 : stance);
        EXPECT_EQ(heads_for(rec(last).leader, 170, 150, 3), k.marches);
        EXPECT_NE(rec(s.keep_groups[0]).stance, 2);
        EXPECT_EQ(chimp(target).status, CHIMP_ACTIVE);
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        g_game_facts.mission = 0;
    }
}

// A keep group that is gone (its men fell, its slot went to another lord's
// group) cannot sally: it leaves the list and the one before it goes.
TEST_F(CastleDefenceTest, AKeepGroupThatIsGoneGivesTheSallyToTheOneBeforeIt) {
    castle_of(2);
    for (int32_t i = 0; i < 12; ++i) person(2, PERSON_MACEMAN, 120 + i, 150);
    person(1, PERSON_SPEARMAN, 170, 150);
    castle_defence_tick();
    SiegeAi& s = g_siege_ai;
    ASSERT_EQ(s.keep_group_count, 3);
    const int32_t reused = s.keep_groups[2], before = s.keep_groups[1];
    Tribe& r = rec(reused);
    r.owner = 1;  // the slot now holds the attacker's group
    const int16_t kept_stance = r.stance;
    s.defence_cycles = 4;
    g_random_table.value_a = 0;
    tick_at(70);
    EXPECT_EQ(r.stance, kept_stance);
    EXPECT_EQ(rec(before).stance, 2);
    EXPECT_TRUE(heads_for(rec(before).leader, 170, 150, 3));
    EXPECT_EQ(s.keep_group_count, 1);
}

// --- The regroup at the keep door ---

class KeepRegroupTest : public CastleDefenceTest {
protected:
    void SetUp() override {
        CastleDefenceTest::SetUp();
        const int32_t keep = build_live(BUILDING_KEEP_1, 2, 140, 140);
        ASSERT_NE(keep, 0);
        KeyBuilding& k = lords.lords[2].key_buildings[KEY_BUILDING_KEEP];
        k.slot = keep, k.x = 140, k.y = 140;
        // The attacker's camp and the first entry share the open ground.
        KeyBuilding& camp = lord1.key_buildings[KEY_BUILDING_CAMPGROUND];
        camp.x = 200, camp.y = 150;
        EntryPoint& e = lords.game.entry_points[0];
        e.x = 210, e.y = 150, e.tile = test::tile(210, 150);
    }
    static constexpr int32_t DOOR_X = 143, DOOR_Y = 148;  // a keep of type 40: + (3, 8)
    int32_t groups_of(int32_t kind, int32_t state) {
        int32_t n = 0;
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g)
            if (rec(g).state == state && rec(g).owner == 2 && rec(g).group_type == kind) ++n;
        return n;
    }
};

// Once the attacker's camp shares a region with the first entry, the
// castle's macemen, swordsmen and spearmen, and its archers and
// crossbowmen on open ground, closer than 30 to the keep door gather
// there: the swordsmen one tile below it.
TEST_F(KeepRegroupTest, TheCastlesMenNearTheKeepGatherAtItsDoorOnce) {
    const int32_t mace = person(2, PERSON_MACEMAN, DOOR_X + 29, DOOR_Y);
    const int32_t spear_far = person(2, PERSON_SPEARMAN, DOOR_X + 30, DOOR_Y);
    const int32_t sword = person(2, PERSON_SWORDSMAN, DOOR_X, DOOR_Y - 8);
    const int32_t archer = person(2, PERSON_ARCHER, 150, 150);
    test::flag(151, 151, TILE_WALL);
    const int32_t archer_on_wall = person(2, PERSON_ARCHER, 151, 151);
    const int32_t crossbow = person(2, PERSON_CROSSBOWMAN, 145, 152);
    const int32_t spear = person(2, PERSON_SPEARMAN, DOOR_X - 29, DOOR_Y + 29);
    const int32_t knight = person(2, PERSON_KNIGHT, 144, 152);
    const int32_t pike = person(2, PERSON_PIKEMAN, 146, 152);
    const int32_t foreign = person(1, PERSON_MACEMAN, 147, 152);
    castle_defence_tick();
    EXPECT_EQ(g_siege_ai.defence_regroup, 1);
    const int32_t swords = chimp(sword).tribe;
    ASSERT_NE(swords, 0);
    EXPECT_EQ(rec(swords).group_type, TRIBE_KIND_SWORDSMEN);
    EXPECT_EQ(rec(swords).member_count, 1);
    EXPECT_TRUE(heads_for(sword, DOOR_X, DOOR_Y + 1, 1));
    const int32_t others = chimp(mace).tribe;
    ASSERT_NE(others, 0);
    EXPECT_EQ(rec(others).group_type, TRIBE_KIND_ARCHERS);
    EXPECT_EQ(rec(others).member_count, 4);
    for (int32_t m : {mace, archer, crossbow, spear}) {
        EXPECT_EQ(chimp(m).tribe, others) << m;
        EXPECT_TRUE(heads_for(m, DOOR_X, DOOR_Y, 3)) << m;
    }
    for (int32_t m : {spear_far, archer_on_wall, knight, pike, foreign})
        EXPECT_TRUE(chimp(m).tribe != swords && chimp(m).tribe != others) << m;
    // Once only: the next ticks make no more groups.
    const int32_t made = groups_of(TRIBE_KIND_ARCHERS, TRIBE_ACTIVE);
    for (int32_t i = 0; i < 5; ++i) castle_defence_tick();
    EXPECT_EQ(groups_of(TRIBE_KIND_ARCHERS, TRIBE_ACTIVE), made);
}

TEST_F(KeepRegroupTest, WithoutSwordsmenTheirGroupIsDisbandedAndWhileTheCampIsCutOffNobodyMoves) {
    const int32_t mace = person(2, PERSON_MACEMAN, DOOR_X + 5, DOOR_Y);
    // The camp on ground of its own: no regroup.
    g_world_map.region_id[test::tile(200, 150)] = 900;
    castle_defence_tick();
    EXPECT_EQ(g_siege_ai.defence_regroup, 0);
    EXPECT_EQ(groups_of(TRIBE_KIND_SWORDSMEN, TRIBE_ACTIVE) + groups_of(TRIBE_KIND_SWORDSMEN, TRIBE_DISBANDING), 0);
    // The way opens.
    g_world_map.region_id[test::tile(200, 150)] = g_world_map.region_id[test::tile(210, 150)];
    castle_defence_tick();
    EXPECT_EQ(g_siege_ai.defence_regroup, 1);
    EXPECT_EQ(groups_of(TRIBE_KIND_SWORDSMEN, TRIBE_DISBANDING), 1);
    EXPECT_EQ(rec(chimp(mace).tribe).group_type, TRIBE_KIND_ARCHERS);
    EXPECT_TRUE(heads_for(mace, DOOR_X, DOOR_Y, 3));
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The ditch is shot at only by an archer within 56 tiles of it: a squared
// distance of 3,136 reaches, 3,137 does not.
TEST_F(CastleDefenceTest, TheDitchShotReachesFiftySixTiles) {
    struct Case {
        int32_t dx, dy;
        bool shoots;
    };
    for (const Case k : {Case{56, 0, true}, Case{56, 1, false}, Case{0, 56, true}, Case{40, 40, false}}) {
        SCOPED_TRACE(std::to_string(k.dx) + ", " + std::to_string(k.dy));
        fresh();
        castle_of(2);
        const int32_t ditch_x = 151, ditch_y = 160;
        const int32_t archer = person(2, PERSON_ARCHER, ditch_x - k.dx, ditch_y - k.dy);
        g_siege_ai.defence_step = 5;  // past the lists
        g_siege_ai.archer_fire_source[archer] = 1;
        for (int32_t i = 0; i < 4; ++i) person(1, PERSON_SPEARMAN, 150 + i, 162);  // 4 enemies: more than 3
        g_siege_ai.danger[0][0] = test::tile(ditch_x, ditch_y);
        g_siege_ai.danger[0][1] = 100;
        g_siege_ai.danger_count = 1;
        castle_defence_tick();
        EXPECT_EQ(chimp(archer).target_type == 34, k.shoots);
    }
}

}  // namespace
}  // namespace vk
