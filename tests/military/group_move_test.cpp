// Groups that move and fight: the formation a move hands out (places by
// spacing, numbers by the flood distance from the target), patrols of one
// pass and in a loop, the stance's reach, the melee troops' spots at a
// building, the moat orders and the crew leaving its engine.
#include "../buildings/buildings_fixture.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_marks_draw.h"
#include "military/group_move.h"
#include "military/group_orders.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimp_update.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/ranged_targeting.h"
#include "people/troops/engineer.h"
#include "people/troops/shooters.h"
#include "world/camera.h"
#include "world/screen_order.h"
#include "world/tile_flags.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace vk {
namespace {

class GroupMoveTest : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        // Lord 1 is the player at this machine: his groups run the
        // player's group tick.
        g_net_session.slot_dpid[1] = 1;
    }
    void TearDown() override {
        g_net_session.slot_dpid[1] = -1;
        tribe_table_clear();
        test::SimulationTest::TearDown();
    }
    int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y) {
        const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8, y * 8, 8, type);
        Chimp& c = g_chimp_manager.slots[p];
        c.status = CHIMP_ACTIVE;
        c.military = 1;
        c.enemyD = 32000;
        return p;
    }
    Chimp& at_slot(int32_t p) { return g_chimp_manager.slots[p]; }
};

int32_t manhattan(const Chimp& c, int32_t x, int32_t y) { return std::abs(c.order_x - x) + std::abs(c.order_y - y); }

TEST_F(GroupMoveTest, TwelveSpearmenTakePlacesZeroToElevenAtSpacingTwoNumberedByFloodDistance) {
    // Spawned farthest first, so that the member order (by slot) is the
    // reverse of the order of their distances from the target.
    std::vector<int32_t> men;
    for (int32_t k = 11; k >= 0; --k) men.push_back(person(1, PERSON_SPEARMAN, 150 + k, 170));
    const int32_t g = create_group(1, 0);
    for (const int32_t p : men) add_group_member(p, g);
    ASSERT_EQ(order_group_move(g, 150, 150, 0, 1, 0), 1);
    // On open ground the flood's distance from (150, 150) to (150 + k, 170)
    // is 21 + k: the man standing nearest is number 0, the farthest 11.
    for (int32_t k = 0; k <= 11; ++k) {
        const Chimp& c = at_slot(men[static_cast<size_t>(11 - k)]);
        EXPECT_EQ(c.tribe_member, k) << "the man at x " << 150 + k;
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
        EXPECT_EQ(c.target_type, TARGET_CANCELLED);
        EXPECT_EQ(c.sloth, 0);
    }
    // Their places: the flood runs ring by ring from the target, and the
    // tiles at an even Manhattan distance within two rings are the target,
    // its four diagonals, the four tiles two straight steps away and the
    // four corners two away: 13 tiles, of which the first 12 are taken.
    std::set<std::pair<int32_t, int32_t>> places;
    for (const int32_t p : men) {
        const Chimp& c = at_slot(p);
        EXPECT_EQ(manhattan(c, 150, 150) % 2, 0) << p;
        EXPECT_LE(std::max(std::abs(c.order_x - 150), std::abs(c.order_y - 150)), 2) << p;
        places.insert({c.order_x, c.order_y});
    }
    EXPECT_EQ(places.size(), 12u) << "every man has his own place";
    EXPECT_EQ(places.count({150, 150}), 1u) << "the first place is the target itself";
    const Tribe& t = g_tribe_table.records[g];
    EXPECT_EQ(t.waypoint_count, 2);
    EXPECT_EQ(t.waypoint_index, 1);
    EXPECT_EQ(t.waypoints[0][0], at_slot(t.leader).tile_x);
    EXPECT_EQ(t.waypoints[1][0], 150);
    EXPECT_EQ(t.waypoints[1][1], 150);
}

TEST_F(GroupMoveTest, TheSpacingGoesByKindAndTarget) {
    struct Case {
        int32_t type;
        int16_t crew;
        int16_t herd;
        uint32_t target_flag;
        int32_t spacing;
    };
    const Case cases[] = {
        {PERSON_SPEARMAN, 0, 0, 0, 2},
        {PERSON_ARCHER, 0, 0, 0, 2},
        {PERSON_SPEARMAN, 0, 0, TILE_WALL, 1},
        {PERSON_SPEARMAN, 0, 0, TILE_MOAT, 1},
        {PERSON_CATAPULT, 2, 0, 0, 4},
        {PERSON_SIEGE_TOWER, 4, 0, 0, 4},
        {PERSON_BATTERING_RAM, 4, 0, 0, 4},
        {PERSON_PORTABLE_SHIELD, 1, 0, 0, 4},
        {PERSON_DEER, 0, 1, 0, 3},
    };
    for (const Case& k : cases) {
        tribe_table_clear();
        EXPECT_EQ(group_move_spacing(k.herd, k.target_flag, k.type), k.spacing) << "type " << k.type;
        std::vector<int32_t> members;
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t p = person(k.herd != 0 ? 0 : 1, k.type, 140 + 2 * i, 180);
            at_slot(p).crew = k.crew;
            members.push_back(p);
        }
        const int32_t g = create_group(k.herd != 0 ? 0 : 1, 0);
        for (const int32_t p : members) add_group_member(p, g);
        g_tribe_table.records[g].is_herd = k.herd;
        const int32_t target = tile_at(150, 150);
        const uint32_t held = g_world_map.tile_flags[target];
        g_world_map.tile_flags[target] |= k.target_flag;
        EXPECT_EQ(order_group_move(g, 150, 150, 0, 1, 0), 1) << "type " << k.type;
        g_world_map.tile_flags[target] = held;
        int32_t nearest = 1000;
        std::set<std::pair<int32_t, int32_t>> places;
        for (const int32_t p : members) {
            const Chimp& c = at_slot(p);
            EXPECT_EQ(manhattan(c, 150, 150) % k.spacing, 0) << "type " << k.type;
            if (manhattan(c, 150, 150) > 0) nearest = std::min(nearest, manhattan(c, 150, 150));
            places.insert({c.order_x, c.order_y});
        }
        EXPECT_EQ(nearest, k.spacing) << "type " << k.type << ": the nearest place after the target";
        EXPECT_EQ(places.size(), members.size()) << "type " << k.type;
        for (const int32_t p : members) at_slot(p).status = CHIMP_FREE;
    }
    // Engines without their crew stay where they are.
    tribe_table_clear();
    const int32_t ram = person(1, PERSON_BATTERING_RAM, 140, 180);
    const int32_t g = create_group(1, 0);
    add_group_member(ram, g);
    ASSERT_EQ(order_group_move(g, 150, 150, 0, 1, 0), 1);
    EXPECT_NE(at_slot(ram).ai_status, AI_WALK_TO_ORDER);
}

TEST_F(GroupMoveTest, OrdersToTheCornerTileOrTheBorderAreRefused) {
    const int32_t p = person(1, PERSON_SPEARMAN, 150, 150);
    const int32_t g = create_group(1, 0);
    add_group_member(p, g);
    EXPECT_EQ(order_group_move(g, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(order_group_move(g, 400, 150, 0, 1, 0), 0);
    // The map's diamond leaves the square's corners out.
    EXPECT_EQ(order_group_move(g, 5, 5, 0, 1, 0), 0);
    const int32_t border = tile_at(150, 152);
    const uint32_t held = g_world_map.tile_flags[border];
    g_world_map.tile_flags[border] |= 0x10;
    EXPECT_EQ(order_group_move(g, 150, 152, 0, 1, 0), 0);
    g_world_map.tile_flags[border] = held;
    EXPECT_EQ(g_tribe_table.records[g].waypoint_count, 0) << "a refused move keeps nothing";
    EXPECT_NE(at_slot(p).ai_status, AI_WALK_TO_ORDER);
}

TEST_F(GroupMoveTest, AOnePassPatrolStopsAndALoopPatrolLoops) {
    for (const int16_t mode : {int16_t{-1}, int16_t{1}}) {
        tribe_table_clear();
        const int32_t p = person(1, PERSON_SPEARMAN, 150, 150);
        const int32_t g = create_group(1, 0);
        add_group_member(p, g);
        ASSERT_EQ(order_group_move(g, 156, 150, mode, 1, 0), 1);
        const Tribe& t = g_tribe_table.records[g];
        // Walking there, resting 50 ticks and turning for the next waypoint
        // takes well under 600 ticks for six tiles.
        int32_t turned = -1;
        for (int32_t i = 0; i < 600 && turned < 0; ++i) {
            ticks(1);
            if (t.waypoint_index == 0) turned = i;
        }
        ASSERT_GE(turned, 0) << "mode " << mode;
        EXPECT_GT(turned, 50) << "mode " << mode << ": it rests at least 50 ticks";
        if (mode == -1) {
            EXPECT_EQ(t.move_mode, 0) << "the one pass is over";
            ticks(300);
            EXPECT_EQ(at_slot(p).tile_x, 156) << "he stays at the end";
            EXPECT_EQ(t.move_mode, 0);
        } else {
            EXPECT_EQ(t.move_mode, 1);
            EXPECT_EQ(at_slot(p).order_x, 150) << "back to the first waypoint";
            int32_t again = -1;
            for (int32_t i = 0; i < 600 && again < 0; ++i) {
                ticks(1);
                if (t.waypoint_index == 1) again = i;
            }
            EXPECT_GE(again, 0) << "and on to the second again";
            EXPECT_EQ(at_slot(p).order_x, 156);
        }
        at_slot(p).status = CHIMP_FREE;
    }
}

TEST_F(GroupMoveTest, StanceTwoHitsBackOnlyWithinItsReach) {
    struct Case {
        int32_t distance;  // tiles east of the leader
        bool hits_back;
    };
    // 500 fine units are 62.5 tiles.
    for (const Case k : {Case{20, true}, Case{60, true}, Case{64, false}, Case{90, false}}) {
        tribe_table_clear();
        const int32_t a = person(1, PERSON_SPEARMAN, 120, 150), b = person(1, PERSON_SPEARMAN, 121, 150);
        const int32_t enemy = person(2, PERSON_ARCHER, 120 + k.distance, 150);
        const int32_t g = create_group(1, 0);
        add_group_member(a, g);
        add_group_member(b, g);
        Tribe& t = g_tribe_table.records[g];
        t.stance = 2;
        note_group_attacker(g, enemy, at_slot(enemy).serial);
        current_group = g;
        player_group_tick();
        current_group = 0;
        EXPECT_EQ(t.person_target == enemy, k.hits_back) << k.distance << " tiles";
        if (k.hits_back) {
            EXPECT_EQ(at_slot(a).ai_status, AI_WALK_TO_ORDER) << k.distance << " tiles";
        }
        for (const int32_t p : {a, b, enemy}) at_slot(p).status = CHIMP_FREE;
    }
    // Stance 0 and 1 never hit back.
    tribe_table_clear();
    const int32_t a = person(1, PERSON_SPEARMAN, 120, 150), enemy = person(2, PERSON_ARCHER, 130, 150);
    const int32_t g = create_group(1, 0);
    add_group_member(a, g);
    note_group_attacker(g, enemy, at_slot(enemy).serial);
    for (const int16_t stance : {int16_t{0}, int16_t{1}}) {
        g_tribe_table.records[g].stance = stance;
        current_group = g;
        player_group_tick();
        current_group = 0;
        EXPECT_EQ(g_tribe_table.records[g].person_target, 0) << "stance " << stance;
    }
}

// Stance 2 hits back at an attacker whose squared distance from the leader
// in fine units is below 250,000 (500 fine units): at 500 it does not.
TEST_F(GroupMoveTest, StanceTwoHitsBackBelowFiveHundredFineUnits) {
    struct Case {
        int32_t dx, dy;  // fine units from the leader
        bool hits_back;
    };
    const Case cases[] = {{499, 0, true}, {500, 0, false}, {0, -499, true}, {0, -500, false},
                          {300, 399, true}, {300, 400, false}, {-400, -299, true}, {-400, -300, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dx * 1000 + k.dy);
        tribe_table_clear();
        const int32_t a = person(1, PERSON_SPEARMAN, 150, 150);
        const int32_t enemy = person(2, PERSON_ARCHER, 150 + k.dx / 8, 150 + k.dy / 8);
        at_slot(enemy).fine_x = static_cast<int16_t>(at_slot(a).fine_x + k.dx);
        at_slot(enemy).fine_y = static_cast<int16_t>(at_slot(a).fine_y + k.dy);
        const int32_t g = create_group(1, 0);
        add_group_member(a, g);
        Tribe& t = g_tribe_table.records[g];
        t.stance = 2;
        note_group_attacker(g, enemy, at_slot(enemy).serial);
        current_group = g;
        player_group_tick();
        current_group = 0;
        EXPECT_EQ(t.person_target == enemy, k.hits_back);
        for (const int32_t p : {a, enemy}) at_slot(p).status = CHIMP_FREE;
    }
}

// A patrolling group whose members have all finished their routes rests 50
// ticks of its counter, and walks on to the next waypoint at the 51st.
TEST_F(GroupMoveTest, APatrolRestsFiftyTicksBetweenItsWaypoints) {
    const int32_t p = person(1, PERSON_SPEARMAN, 150, 150);
    const int32_t g = create_group(1, 0);
    add_group_member(p, g);
    Tribe& t = g_tribe_table.records[g];
    const int16_t route[2][2] = {{150, 150}, {156, 150}};
    group_set_waypoints(g, route, 2);
    t.waypoint_index = 0;
    t.move_mode = 1;
    t.task_ticks = 0;
    current_group = g;
    for (int32_t i = 1; i <= 50; ++i) {
        player_group_tick();
        ASSERT_EQ(t.waypoint_index, 0) << "tick " << i;
    }
    player_group_tick();
    current_group = 0;
    EXPECT_EQ(t.waypoint_index, 1);
    EXPECT_EQ(t.task_ticks, 0);
    EXPECT_EQ(at_slot(p).order_x, 156) << "on the way to the next waypoint";
}

// A move's flood grows by 500 tiles until every member stands in it; toward
// a wall tile only while the grown flood stays below 2,000 tiles (so up to
// 1,500), from a leader in a moat below 4,000 (up to 3,500). The flood runs
// square ring by ring from the target: 1,500 tiles reach ring 19 of it,
// 2,000 ring 21; 3,500 ring 30, 4,000 ring 32. A member the flood reached
// numbers the group by flood distance (the near man first); one it never
// reached leaves the member order (the far man, added first, first).
TEST_F(GroupMoveTest, TheFloodTowardAWallOrFromAMoatStopsBelowItsCap) {
    struct Case {
        const char* what;
        int32_t ring;
        bool wall, moat, by_distance;
    };
    const Case cases[] = {
        {"open ground", 40, false, false, true}, {"a wall, ring 19", 19, true, false, true},
        {"a wall, ring 21", 21, true, false, false}, {"from a moat, ring 30", 30, false, true, true},
        {"from a moat, ring 32", 32, false, true, false},
    };
    WorldMap& m = g_world_map;
    const int32_t target = tile_at(150, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tribe_table_clear();
        const int32_t far = person(1, PERSON_SPEARMAN, 150 + c.ring, 150);
        const int32_t near = person(1, PERSON_SPEARMAN, 152, 150);
        const int32_t g = create_group(1, 0);
        add_group_member(far, g);
        add_group_member(near, g);
        ASSERT_EQ(g_tribe_table.records[g].leader, far);
        // The flags alone: the ground stays walkable.
        if (c.wall) m.tile_flags[target] |= TILE_WALL;
        if (c.moat) m.tile_flags[at_slot(far).tile] |= TILE_MOAT;
        ASSERT_EQ(order_group_move(g, 150, 150, 0, 1, 0), 1);
        m.tile_flags[target] &= ~TILE_WALL;
        m.tile_flags[at_slot(far).tile] &= ~TILE_MOAT;
        EXPECT_EQ(at_slot(near).tribe_member, c.by_distance ? 0 : 1);
        EXPECT_EQ(at_slot(far).tribe_member, c.by_distance ? 1 : 0);
        for (const int32_t p : {far, near}) at_slot(p).status = CHIMP_FREE;
    }
}

TEST_F(GroupMoveTest, AWalkingLeaderWithAStanceHasHisShootersLooseAVolley) {
    struct Case {
        const char* what;
        int32_t lord;  // 1 is the player at this machine, 3 a computer lord
        int16_t mode;  // the group's move mode
        int16_t stance;
        bool leader_walks;  // else a follower walks and the leader stands idle
        int32_t clock_xor;  // the leader's random value XOR the game clock
        bool volley;
    };
    const Case cases[] = {
        {"a player's patrol with a stance", 1, 1, 1, true, 0, true},
        {"a player's group without a patrol", 1, 0, 1, true, 0, false},
        {"a player's patrol in stance 0", 1, 1, 0, true, 0, false},
        {"a computer lord's group without a patrol", 3, 0, 2, true, 0, true},
        {"only once in 32 ticks", 1, 1, 1, true, 5, false},
        {"only once in 32 ticks (bit 4)", 1, 1, 1, true, 16, false},
        {"a bit above 31 does not matter", 1, 1, 1, true, 64, true},
        {"a follower does not call the volley", 1, 1, 1, false, 0, false},
    };
    for (const Case& k : cases) {
        tribe_table_clear();
        const int32_t enemy_lord = k.lord == 1 ? 2 : 1;
        const int32_t leader = person(k.lord, PERSON_ARCHER, 120, 150);
        const int32_t second = person(k.lord, PERSON_ARCHER, 120, 152);
        const int32_t spear = person(k.lord, PERSON_SPEARMAN, 120, 154);
        const int32_t enemy = person(enemy_lord, PERSON_SPEARMAN, 128, 150);
        const int32_t g = create_group(k.lord, 0);
        for (const int32_t p : {leader, second, spear}) add_group_member(p, g);
        Tribe& t = g_tribe_table.records[g];
        ASSERT_EQ(t.leader, leader);
        t.move_mode = k.mode;
        t.stance = k.stance;
        build_enemy_list(k.lord);
        g_lords_state.game.game_clock = 1000;
        const int32_t walker = k.leader_walks ? leader : second;
        at_slot(walker).random = 1000 ^ k.clock_xor;
        at_slot(walker).ai_status = AI_WALK_TO_ORDER;
        at_slot(walker).target_type = TARGET_CANCELLED;
        for (const int32_t p : {leader, second}) at_slot(p).target_alert = 1;
        current_chimp = walker;
        behave_archer();
        current_chimp = 0;
        // A volley: both archers take the enemy as their order and stop
        // waiting; the spearman is left alone.
        for (const int32_t p : {leader, second}) {
            EXPECT_EQ(at_slot(p).target_type == TARGET_PERSON && at_slot(p).order_target == enemy, k.volley) << k.what;
            EXPECT_EQ(at_slot(p).target_alert == 0, k.volley) << k.what;
        }
        EXPECT_NE(at_slot(spear).target_type, TARGET_PERSON) << k.what;
        EXPECT_NE(at_slot(spear).order_target, enemy) << k.what;
        EXPECT_EQ(t.person_target == enemy, k.volley) << k.what;
        // The volley is all the leader does that tick (without it he has
        // no route left and stops).
        if (k.volley) {
            EXPECT_EQ(at_slot(walker).ai_status, AI_WALK_TO_ORDER) << k.what;
        }
        for (const int32_t p : {leader, second, spear, enemy}) at_slot(p).status = CHIMP_FREE;
    }
    g_lords_state.game.game_clock = 0;
}

TEST_F(GroupMoveTest, MeleeTroopsAtABuildingTakeItsSpotsNearestFirst) {
    const int32_t b = build_live(BUILDING_ARMOURY, 2, 160, 150);
    ASSERT_NE(b, 0);
    const Structure& s = at(b);
    // The leader stands west of the building, level with it.
    const int32_t leader = person(1, PERSON_SWORDSMAN, 150, s.tile_y + 1);
    const int32_t m2 = person(1, PERSON_MACEMAN, 149, s.tile_y + 1), m3 = person(1, PERSON_PIKEMAN, 148, s.tile_y + 1);
    const int32_t archer = person(1, PERSON_ARCHER, 147, s.tile_y + 1);
    const int32_t g = create_group(1, 0);
    for (const int32_t p : {leader, m2, m3, archer}) add_group_member(p, g);
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_BUILDING, b, s.serial, 0), 1);
    EXPECT_EQ(at_slot(archer).target_type, TARGET_BUILDING);
    EXPECT_NE(at_slot(archer).ai_status, AI_WALK_TO_ORDER) << "the archer shoots from where he stands";
    const int32_t n = s.footprint_size;
    int32_t previous = -1;
    for (const int32_t p : {leader, m2, m3}) {
        const Chimp& c = at_slot(p);
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER) << p;
        EXPECT_EQ(c.target_type, TARGET_BUILDING) << p;
        EXPECT_EQ(c.target_building, b) << p;
        // On the ring around the footprint...
        const int32_t dx = c.order_x < s.tile_x ? s.tile_x - c.order_x : std::max(0, c.order_x - (s.tile_x + n - 1));
        const int32_t dy = c.order_y < s.tile_y ? s.tile_y - c.order_y : std::max(0, c.order_y - (s.tile_y + n - 1));
        EXPECT_EQ(std::max(dx, dy), 1) << p << " at " << c.order_x << ", " << c.order_y;
        // ...touching the footprint cell that becomes its target...
        if (c.target_tile != 0) {
            const int32_t ty = TILE_ROW[static_cast<size_t>(c.target_tile)], tx = tile_x(c.target_tile, ty);
            EXPECT_EQ(std::abs(tx - c.order_x) + std::abs(ty - c.order_y), 1) << p;
        }
        // ...the nearer to the leader the earlier in member order (on open
        // ground west of the building: the smaller the distance).
        const int32_t d = std::abs(c.order_x - 150) + std::abs(c.order_y - (s.tile_y + 1));
        EXPECT_GE(d, previous) << p;
        previous = d;
    }
    EXPECT_EQ(at_slot(leader).order_x, s.tile_x - 1) << "the first spot is on the west side";
}

TEST_F(GroupMoveTest, MoatOrdersSendTheDiggersToTheirPlace) {
    const int32_t archer = person(1, PERSON_ARCHER, 150, 150), spear = person(1, PERSON_SPEARMAN, 151, 150);
    const int32_t knight = person(1, PERSON_KNIGHT, 152, 150);
    const int32_t g = create_group(1, 0);
    for (const int32_t p : {archer, spear, knight}) add_group_member(p, g);
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_DIG_MOAT, 140, 160, 1000), 1);
    for (const int32_t p : {archer, spear}) {
        const Chimp& c = at_slot(p);
        EXPECT_EQ(c.target_type, GROUP_ORDER_DIG_MOAT) << p;
        EXPECT_EQ(c.target_x, 140) << p;
        EXPECT_EQ(c.target_y, 160) << p;
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER) << p;
        EXPECT_LE(manhattan(c, 140, 160), 4) << p << " walks to the place";
    }
    EXPECT_NE(at_slot(knight).target_type, GROUP_ORDER_DIG_MOAT) << "knights do not dig";
    EXPECT_EQ(at_slot(knight).ai_status, AI_WALK_TO_ORDER) << "but walk there with the group";
    // Filling: a dug moat across the way (x 145, rows 140..170); the place
    // becomes the land beside it.
    for (int32_t y = 140; y <= 170; ++y) g_world_map.tile_flags[tile_at(145, y)] |= TILE_MOAT;
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_FILL_MOAT, 145, 155, 1000), 1);
    for (int32_t y = 140; y <= 170; ++y) g_world_map.tile_flags[tile_at(145, y)] &= ~TILE_MOAT;
    for (const int32_t p : {archer, spear}) {
        const Chimp& c = at_slot(p);
        EXPECT_EQ(c.target_type, GROUP_ORDER_FILL_MOAT) << p;
        EXPECT_EQ(std::abs(c.target_x - 145), 1) << p << ": the crossing beside the moat";
        EXPECT_LE(std::abs(c.target_y - 155), 1) << p;
    }
}

TEST_F(GroupMoveTest, TheCrewLeavesItsEngineAndFadesInBesideIt) {
    const int32_t engine = person(1, PERSON_CATAPULT, 150, 150);
    const int32_t a = person(1, PERSON_ENGINEER, 150, 150), b = person(1, PERSON_ENGINEER, 150, 150);
    Chimp& e = at_slot(engine);
    e.crew = 2;
    e.crew_members[0] = static_cast<int16_t>(a);
    e.crew_members[1] = static_cast<int16_t>(b);
    e.crew_serials[0] = at_slot(a).serial;
    e.crew_serials[1] = at_slot(b).serial;
    at_slot(a).ai_status = at_slot(b).ai_status = ENGINEER_IN_ENGINE;
    const int32_t g = create_group(1, 0);
    add_group_member(engine, g);
    order_group_action(g, GROUP_ORDER_CREW_LEAVES, engine, e.serial + 1, 0);
    EXPECT_EQ(e.crew, 2) << "a stale serial changes nothing";
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_CREW_LEAVES, engine, e.serial, 0), 1);
    EXPECT_EQ(e.crew, 0);
    EXPECT_EQ(e.ai_status, 6) << "the engine waits for a crew";
    for (const int32_t p : {a, b}) {
        const Chimp& c = at_slot(p);
        EXPECT_EQ(c.ai_status, AI_FADE) << p;
        EXPECT_EQ(c.resume_ai_status, AI_DECIDE) << p;
        EXPECT_LE(std::max(std::abs(c.tile_x - 150), std::abs(c.tile_y - 150)), 2) << p;
    }
}

TEST_F(GroupMoveTest, EngineersSentToCrewAnEngineTakeTheTilesAroundItInTurn) {
    // A catapult short of its two crewmen, three engineers in the group. Of
    // the tiles around the engine, north stands 20 above it and north-east
    // lies in a region that does not join the engine's: the first engineer
    // walks east (the third tile tried), the second south-east; the third
    // stays, the crew being complete.
    const int32_t engine = person(1, PERSON_CATAPULT, 150, 150);
    const int32_t a = person(1, PERSON_ENGINEER, 140, 150), b = person(1, PERSON_ENGINEER, 141, 150);
    const int32_t c3 = person(1, PERSON_ENGINEER, 142, 150);
    WorldMap& m = g_world_map;
    m.height[tile_at(150, 149)] = 8 + 20;
    m.region_id[tile_at(151, 149)] = 999;
    Chimp& e = at_slot(engine);
    e.crew_spot_turn = 0;
    const int32_t g = create_group(1, 0);
    for (const int32_t p : {a, b, c3}) add_group_member(p, g);
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_CREW_ENGINE, engine, e.serial, 0), 1);
    struct Sent {
        int32_t person, x, y;
    };
    for (const Sent& k : {Sent{a, 151, 150}, Sent{b, 151, 151}}) {
        const Chimp& c = at_slot(k.person);
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER) << k.person;
        EXPECT_EQ(c.target_type, TARGET_CREW_ENGINE) << k.person;
        EXPECT_EQ(c.order_target, engine) << k.person;
        EXPECT_EQ(c.order_x, k.x) << k.person;
        EXPECT_EQ(c.order_y, k.y) << k.person;
    }
    EXPECT_NE(at_slot(c3).target_type, TARGET_CREW_ENGINE);
    EXPECT_EQ(e.crew_spot_turn, 4) << "four directions were tried";
    // With every tile around too high, the engineer goes to the last one
    // tried: from direction 5 round to direction 4 (south).
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx)
            if (dx != 0 || dy != 0) m.height[tile_at(150 + dx, 150 + dy)] = 8 + 30;
    e.crew_spot_turn = 5;
    const int32_t g2 = create_group(1, 0);
    add_group_member(c3, g2);
    ASSERT_EQ(order_group_action(g2, GROUP_ORDER_CREW_ENGINE, engine, e.serial, 0), 1);
    EXPECT_EQ(at_slot(c3).target_type, TARGET_CREW_ENGINE);
    EXPECT_EQ(at_slot(c3).order_x, 150);
    EXPECT_EQ(at_slot(c3).order_y, 151);
    EXPECT_EQ(e.crew_spot_turn, 5) << "all sixteen were tried";
}

TEST_F(GroupMoveTest, OnlyEngineersWhoCanReachAUsableEntranceGoIn) {
    const int32_t smelter = build_live(BUILDING_OIL_SMELTER, 1, 160, 160);
    ASSERT_NE(smelter, 0);
    const int32_t a = person(1, PERSON_ENGINEER, 150, 150), b = person(1, PERSON_ENGINEER, 151, 150);
    // The second stands in a region of his own, joined to nothing.
    g_world_map.region_id[tile_at(151, 150)] = 999;
    const int32_t g = create_group(1, 0);
    for (const int32_t p : {a, b}) add_group_member(p, g);
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ENTER_BUILDING, smelter, at(smelter).serial, 0), 1);
    EXPECT_EQ(at_slot(a).ai_status, AI_ENGINEER_AT_SMELTER);
    EXPECT_EQ(at_slot(a).target_building, smelter);
    EXPECT_NE(at_slot(b).ai_status, AI_ENGINEER_AT_SMELTER);
    EXPECT_EQ(at_slot(b).target_building, 0);
    // Water all around the smelter leaves it no entrance: nobody goes.
    const int32_t c = person(1, PERSON_ENGINEER, 150, 152);
    const Structure& s = at(smelter);
    for (int32_t y = s.tile_y - 6; y < s.tile_y + s.footprint_size + 6; ++y)
        for (int32_t x = s.tile_x - 6; x < s.tile_x + s.footprint_size + 6; ++x)
            if (g_world_map.building_id[tile_at(x, y)] != smelter) g_world_map.tile_flags[tile_at(x, y)] |= TILE_WATER;
    const int32_t g2 = create_group(1, 0);
    add_group_member(c, g2);
    ASSERT_EQ(order_group_action(g2, GROUP_ORDER_ENTER_BUILDING, smelter, at(smelter).serial, 0), 1);
    EXPECT_NE(at_slot(c).ai_status, AI_ENGINEER_AT_SMELTER);
    EXPECT_EQ(at_slot(c).target_building, 0);
}

TEST_F(GroupMoveTest, AttackersOfAWalkingPersonTakeSpotsWhereTheyCanCutHimOff) {
    // An enemy spearman walks east along row 150 from x 120; the group's
    // leader stands at (150, 160), both at one pace. After k steps the enemy
    // is at (120 + k, 150) and the leader needs max(|120 + k - 150|, 10)
    // steps to get there: first in time at k = 15, (135, 150). The spots
    // are the tiles a short flood around that point reaches (a few tiles;
    // around the enemy's own tile they would end near x 124), the leader's
    // the nearest to him.
    const int32_t enemy = person(2, PERSON_SPEARMAN, 120, 150);
    ASSERT_NE(g_chimp_manager.walk_to_tile(enemy, 170, 150, ROUTE_NEW_SEARCH), 0);
    ASSERT_EQ(at_slot(enemy).walk_state, WALK_PATH);
    const int32_t leader = person(1, PERSON_SPEARMAN, 150, 160), second = person(1, PERSON_MACEMAN, 151, 160);
    at_slot(second).step_delay = at_slot(leader).step_delay = at_slot(enemy).step_delay;
    const int32_t g = create_group(1, 0);
    for (const int32_t p : {leader, second}) add_group_member(p, g);
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_PERSON, enemy, at_slot(enemy).serial, 0), 1);
    const Chimp& c = at_slot(leader);
    EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
    EXPECT_LE(std::max(std::abs(c.order_x - 135), std::abs(c.order_y - 150)), 4) << c.order_x << ", " << c.order_y;
    EXPECT_GT(c.order_x, 135) << "on the leader's side of the point";
    // A person standing still is met where he stands.
    const int32_t still = person(2, PERSON_SPEARMAN, 130, 150);
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_PERSON, still, at_slot(still).serial, 0), 1);
    EXPECT_LE(std::max(std::abs(c.order_x - 130), std::abs(c.order_y - 150)), 4) << c.order_x << ", " << c.order_y;
}

TEST_F(GroupMoveTest, DisbandingDismantlesTheEnginesExceptInTheLaterMissions) {
    struct Case {
        int32_t mission;
        bool dismantled;
    };
    for (const Case k : {Case{1, true}, Case{36, true}, Case{37, false}}) {
        tribe_table_clear();
        g_game_facts.mission = k.mission;
        const int32_t engine = person(1, PERSON_CATAPULT, 150, 150), man = person(1, PERSON_ENGINEER, 150, 150);
        Chimp& e = at_slot(engine);
        e.crew = 1;
        e.crew_members[0] = static_cast<int16_t>(man);
        e.crew_serials[0] = at_slot(man).serial;
        at_slot(man).ai_status = ENGINEER_IN_ENGINE;
        const int32_t g = create_group(1, 0);
        add_group_member(engine, g);
        ASSERT_EQ(order_group_action(g, GROUP_ORDER_DISBAND, 0, 0, 0), 1);
        EXPECT_EQ(e.ai_status == AI_FADE_OUT, k.dismantled) << "mission " << k.mission;
        EXPECT_EQ(at_slot(man).ai_status == AI_FADE, k.dismantled) << "mission " << k.mission << ": the crew steps out";
        for (const int32_t p : {engine, man}) at_slot(p).status = CHIMP_FREE;
    }
    g_game_facts.mission = 0;
}

TEST_F(GroupMoveTest, DisbandingAnEngineInTheScenarioEditorGivesItsPriceBack) {
    struct Case {
        int32_t game_mode;
        int32_t refund;
    };
    // The catapult's price is its site's gold: 150 here.
    g_structure_table.costs[80].amount[COST_GOLD] = 150;
    const int32_t held_mode = g_game_facts.game_mode, held_slot = g_net_session.local_slot;
    g_net_session.local_slot = 1;
    for (const Case k : {Case{GAME_MODE_SCENARIO_EDITOR, 150}, Case{2, 0}}) {
        tribe_table_clear();
        g_game_facts.game_mode = k.game_mode;
        g_lord_records[1].start_goods[GOOD_GOLD] = 1000;
        const int32_t engine = person(1, PERSON_CATAPULT, 150, 150);
        const int32_t g = create_group(1, 0);
        add_group_member(engine, g);
        ASSERT_EQ(order_group_action(g, GROUP_ORDER_DISBAND, 0, 0, 0), 1);
        EXPECT_EQ(at_slot(engine).ai_status, AI_FADE_OUT) << "mode " << k.game_mode;
        EXPECT_EQ(g_lord_records[1].start_goods[GOOD_GOLD], 1000 + k.refund) << "mode " << k.game_mode;
        at_slot(engine).status = CHIMP_FREE;
    }
    g_game_facts.game_mode = held_mode;
    g_net_session.local_slot = held_slot;
}

TEST_F(GroupMoveTest, AtAWallTheTowerDocksOrTheMeleeTroopsTakeSpotsBesideIt) {
    // Lord 2's wall along x 160, rows 140..160.
    WorldMap& m = g_world_map;
    for (int32_t y = 140; y <= 160; ++y) {
        m.tile_flags[tile_at(160, y)] |= TILE_WALL;
        m.owner[tile_at(160, y)] = 1;  // lord 2
    }
    struct Case {
        int32_t kind;
        bool tower;
        bool engines_fire;
    };
    for (const Case k : {Case{GROUP_ORDER_ATTACK_WALL, true, true}, Case{GROUP_ORDER_ATTACK_WALL, false, true},
                         Case{GROUP_ORDER_ATTACK_WALL_NO_ENGINES, false, false}}) {
        tribe_table_clear();
        const int32_t g = create_group(1, 0);
        std::vector<int32_t> men;
        for (int32_t i = 0; i < 3; ++i) men.push_back(person(1, PERSON_MACEMAN, 150, 149 + i));
        const int32_t catapult = person(1, PERSON_CATAPULT, 148, 150);
        at_slot(catapult).crew = 2;
        int32_t tower = 0;
        if (k.tower) {
            tower = person(1, PERSON_SIEGE_TOWER, 150, 154);
            at_slot(tower).crew = 4;
        }
        for (const int32_t p : men) add_group_member(p, g);
        add_group_member(catapult, g);
        if (tower != 0) add_group_member(tower, g);
        ASSERT_EQ(order_group_action(g, k.kind, tile_at(160, 150), 0, 0), 1);
        EXPECT_EQ(at_slot(catapult).target_type == TARGET_WALL_TILE, k.engines_fire) << "kind " << k.kind;
        auto beside_the_wall = [&](int32_t spot_x, int32_t spot_y, int32_t wall) {
            const int32_t wy = TILE_ROW[static_cast<size_t>(wall)], wx = tile_x(wall, wy);
            return wx == 160 && wy >= 140 && wy <= 160 && std::abs(wx - spot_x) + std::abs(wy - spot_y) == 1;
        };
        if (k.tower) {
            Chimp& t = at_slot(tower);
            EXPECT_EQ(t.target_type, TARGET_WALL_TILE);
            EXPECT_EQ(t.ai_status, AI_WALK_TO_ORDER);
            EXPECT_EQ(t.dock_tile(), tile_at(t.order_x, t.order_y));
            EXPECT_TRUE(beside_the_wall(t.order_x, t.order_y, t.target_tile)) << t.order_x << ", " << t.order_y;
            for (const int32_t p : men)
                EXPECT_NE(at_slot(p).target_type, TARGET_WALL_TILE) << "the order ends with the tower";
        } else {
            // The finder lists the tiles beside the wall, then the others
            // near it; ordered by their distance from the leader at (150,
            // 149) they begin (158, 149) at 8, then (159, 149), a tile
            // beside the wall, at 9 before the other tiles at 9.
            int32_t touching = 0;
            std::set<std::pair<int32_t, int32_t>> spots;
            for (const int32_t p : men) {
                const Chimp& c = at_slot(p);
                EXPECT_EQ(c.target_type, TARGET_WALL_TILE) << p;
                EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER) << p;
                EXPECT_TRUE(c.order_x == 158 || c.order_x == 159) << c.order_x;
                EXPECT_LE(std::abs(c.order_y - 149), 1) << c.order_y;
                spots.insert({c.order_x, c.order_y});
                if (c.target_tile != 0) {
                    EXPECT_TRUE(beside_the_wall(c.order_x, c.order_y, c.target_tile)) << c.order_x << ", " << c.order_y;
                    ++touching;
                }
            }
            EXPECT_EQ(spots.size(), men.size());
            EXPECT_EQ(at_slot(men[0]).order_x, 158) << "the leader's nearest spot";
            EXPECT_EQ(at_slot(men[1]).order_x, 159);
            EXPECT_EQ(at_slot(men[1]).order_y, 149);
            EXPECT_EQ(touching, 1);
        }
        for (const int32_t p : men) at_slot(p).status = CHIMP_FREE;
        at_slot(catapult).status = CHIMP_FREE;
        if (tower != 0) at_slot(tower).status = CHIMP_FREE;
    }
    for (int32_t y = 140; y <= 160; ++y) {
        m.tile_flags[tile_at(160, y)] &= ~TILE_WALL;
        m.owner[tile_at(160, y)] = 0;
    }
}

TEST_F(GroupMoveTest, QueriesOfTheLivingMembers) {
    std::vector<int32_t> men;
    for (int32_t i = 0; i < 4; ++i) men.push_back(person(1, PERSON_SPEARMAN, 150 + 3 * i, 150));
    const int32_t g = create_group(1, 0);
    for (const int32_t p : men) add_group_member(p, g);
    // The share of walkers: none 100, up to half 50, more than half 1, all 0.
    const int32_t shares[] = {100, 50, 50, 1, 0};
    for (int32_t walking = 0; walking <= 4; ++walking) {
        for (int32_t i = 0; i < 4; ++i) at_slot(men[static_cast<size_t>(i)]).walk_state = i < walking ? WALK_PATH : 0;
        EXPECT_EQ(group_walking_share(g), shares[walking]) << walking << " walking";
        EXPECT_EQ(group_all_standing(g), walking == 0 ? 1 : 0) << walking << " walking";
    }
    for (const int32_t p : men) at_slot(p).walk_state = WALK_STANDING;
    // A dying member counts for nothing.
    at_slot(men[3]).dying = 1;
    at_slot(men[3]).walk_state = WALK_PATH;
    EXPECT_EQ(group_walking_share(g), 100);
    at_slot(men[3]).walk_state = WALK_STANDING;
    EXPECT_EQ(group_moat_member(g), 0);
    for (const int32_t p : men) at_slot(p).can_climb_ladders = 0;
    EXPECT_EQ(group_has_climbers(g), 0);
    at_slot(men[1]).can_climb_ladders = 1;
    EXPECT_EQ(group_has_climbers(g), 1);
    // A stranger standing on a member's tile crowds the group.
    EXPECT_EQ(group_member_crowded(g), 0);
    const int32_t stranger = person(1, PERSON_ARCHER, 153, 150);
    EXPECT_EQ(group_member_crowded(g), 1);
    at_slot(stranger).status = CHIMP_FREE;
    set_group_status(g, AI_STAND);
    EXPECT_EQ(at_slot(men[0]).ai_status, AI_STAND);
    EXPECT_NE(at_slot(men[3]).ai_status, AI_STAND) << "the dying are left alone";
}

TEST_F(GroupMoveTest, TheSelectedGroupShowsItsWaypointsAndItsTarget) {
    const int32_t a = person(1, PERSON_SPEARMAN, 150, 150), enemy = person(2, PERSON_SPEARMAN, 160, 150);
    const int32_t g = create_group(1, 0);
    add_group_member(a, g);
    Tribe& t = g_tribe_table.records[g];
    const int16_t points[3][2] = {{150, 150}, {156, 150}, {156, 156}};
    struct Case {
        int16_t mode;
        int32_t marks;  // a one-pass route skips its first point
    };
    for (const Case k : {Case{1, 3}, Case{-1, 2}, Case{0, 0}}) {
        group_set_waypoints(g, points, 3);
        t.move_mode = k.mode;
        tile_overlays_clear();
        draw_selected_group(g);
        int32_t marks = 0;
        for (int32_t e = 1; e < g_world_view.overlay_next; ++e) {
            const TileOverlay& o = g_world_view.overlays[e];
            if (o.collection != 172) continue;
            ++marks;
            EXPECT_GE(o.frame, 97) << "mode " << k.mode;
            EXPECT_LE(o.frame, 106) << "mode " << k.mode;
        }
        EXPECT_EQ(marks, k.marks) << "mode " << k.mode;
    }
    tile_overlays_clear();
    // The person the member is ordered at carries the ring mark this frame.
    ASSERT_EQ(order_group_action(g, GROUP_ORDER_ATTACK_PERSON, enemy, at_slot(enemy).serial, 0), 1);
    at_slot(a).target_type = TARGET_PERSON;
    draw_selected_group(g);
    EXPECT_EQ(at_slot(enemy).order_mark, 1);
    at_slot(enemy).order_mark = 0;
}

}  // namespace
}  // namespace vk
