// The computer castles' defence while the local lord attacks: nothing
// without a computer castle, the archers spread over the wall list and the
// tower posts, a lost post taken by a wall archer, the macemen's keep
// groups, and an archer by a fire source lighting the ditch where many
// attackers stand.
#include "../buildings/buildings_fixture.h"

#include "buildings/lords.h"
#include "military/castle_defence.h"
#include "military/siege_ai.h"
#include "military/siege_engines.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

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
        tribe_table_clear();
        siege_ai_clear();
        g_chimp_manager.reset_manager();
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

}  // namespace
}  // namespace vk
