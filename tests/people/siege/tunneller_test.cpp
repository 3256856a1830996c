// The tunneller: sent to a construction site placed near an enemy wall, it
// digs in (the site becomes a tunnel entrance), walks under ground to the
// wall pushing up a ridge of earth, breaks out and brings the wall down;
// then it and its entrance are gone. A search that finds nothing ends the
// dig without harm to the tunneller's own side.
#include "people/combat_fixture.h"

#include "buildings/building_types.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "people/person_queries.h"
#include "people/tunneller.h"
#include "world/screen_order.h"
#include "world/tile_flags.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace vk {
namespace {

using test::flag;
using test::tile;

constexpr int32_t WALL_X = 170;
constexpr int32_t GROUND = 8;

class Tunneller : public test::CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        for (int32_t& d : g_net_session.slot_dpid) d = -1;
        g_net_session.slot_dpid[1] = 1;  // lord 1 is played by a person
        g_world_map.last_placed = 0;
    }
    void TearDown() override {
        g_structure_table.placement_extra = 0;
        tribe_table_clear();
        CombatWorld::TearDown();
    }
    // Lord 2's straight stone wall along x = WALL_X, 30 above the ground.
    static void enemy_wall() {
        for (int32_t y = 140; y <= 160; ++y) {
            flag(WALL_X, y, TILE_WALL);
            g_world_map.height[tile(WALL_X, y)] = GROUND + 30;
            g_world_map.owner[tile(WALL_X, y)] = 1;  // lord 2 (owner + 1)
        }
    }
    static int32_t tunneller(int32_t x, int32_t y) {
        const int32_t p = spawn_at(PERSON_TUNNELER, x, y, 1);
        at(p).status = CHIMP_ACTIVE;
        at(p).enemyD = 10000;
        at(p).new_job = 0;
        at(p).change_after_fade = 0;
        return p;
    }
    // The tunneller is the lord's selection when he places a site: the
    // site's order goes to this group.
    static void select_for_site(int32_t p) {
        tribe_table_clear();
        const int32_t g = create_group(1, 0);
        add_group_member(p, g);
        g_structure_table.placement_extra = g;
    }
    // Game ticks: buildings first, then persons and missiles.
    static void game_ticks(int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            g_structure_table.update_structures();
            update_all_chimps();
            update_missiles();
        }
    }
    static int32_t ticks_until(const std::function<bool()>& done, int32_t limit) {
        for (int32_t t = 1; t <= limit; ++t) {
            game_ticks(1);
            if (done()) return t;
        }
        return -1;
    }
};

TEST_F(Tunneller, DigsInWalksUnderTheWallAndBringsItDown) {
    enemy_wall();
    const int32_t p = tunneller(150, 150);
    game_ticks(1);
    // The site placed by its lord sends the selected tunneller there.
    select_for_site(p);
    ASSERT_EQ(place_building(1, 160, 148, BUILD_CODE_TUNNEL_CONSTRUCTION, 4, 0), 0);
    const int32_t site = g_world_map.last_placed;
    const Structure* s = g_structure_table.used(site);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->type, BUILDING_TUNNEL_CONSTRUCTION);
    const int32_t site_serial = s->serial;
    Chimp& c = at(p);
    ASSERT_EQ(c.ai_status, TUNNELLER_TO_SITE);
    EXPECT_EQ(c.target_serial, site_serial);

    ASSERT_GT(ticks_until([&] { return c.ai_status == TUNNELLER_DIGGING; }, 2000), 0);
    // Digging in: 96 entries of six ticks each.
    const int32_t dig = ticks_until([&] { return c.ai_status != TUNNELLER_DIGGING; }, 2000);
    EXPECT_NEAR(dig, 96 * 6, 6);
    EXPECT_EQ(c.ai_status, AI_FADE);
    EXPECT_EQ(c.target_x, 160);
    EXPECT_EQ(c.target_y, 148);
    // The entrance stands where the site stood from the first tick of the fade.
    game_ticks(1);
    const Structure* e = g_structure_table.used(c.building);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, BUILDING_TUNNEL_ENTRANCE);
    EXPECT_EQ(e->tile_x, 160);
    EXPECT_EQ(e->tile_y, 148);
    EXPECT_EQ(e->recorded_person, p);
    EXPECT_EQ(e->recorded_serial, c.serial);
    EXPECT_EQ(c.building_serial, e->serial);
    const Structure* old_site = g_structure_table.at(site);
    EXPECT_TRUE(old_site == nullptr || old_site->serial != site_serial || old_site->state != STRUCTURE_LIVE);
    const int32_t entrance = c.building;

    // Under the entrance: off the map, then released on its way under ground.
    ASSERT_GT(ticks_until([&] { return c.ai_status == AI_TUNNELER_DIGGING_IN; }, 40), 0);
    EXPECT_EQ(c.hidden, 1);
    ASSERT_GT(ticks_until([&] { return c.ai_status == AI_TUNNELER_DIG_ON; }, 1000), 0);
    EXPECT_EQ(c.underground, 1);
    const int32_t tx = c.dest_x, ty = c.dest_y;
    EXPECT_EQ(tx, WALL_X);
    const int32_t target = tile(tx, ty);
    ASSERT_NE(g_world_map.tile_flags[target] & TILE_WALL, 0u);

    // The walk raises a ridge of earth behind the entrance; under ground he
    // takes a step every 5 ticks.
    int32_t step_delay = -1;
    ASSERT_GT(ticks_until(
                  [&] {
                      if (c.ai_status == AI_TUNNELER_DIG_ON) step_delay = c.base_step_delay;
                      return c.ai_status == TUNNELLER_BREAK_OUT;
                  },
                  3000),
              0);
    EXPECT_EQ(step_delay, 5);
    int32_t raised = 0;
    for (int32_t x = 150; x < WALL_X; ++x)
        for (int32_t y = 140; y <= 160; ++y)
            if (g_world_map.height[tile(x, y)] > GROUND && (g_world_map.tile_flags[tile(x, y)] & TILE_WALL) == 0)
                ++raised;
    EXPECT_GT(raised, 0);

    // The break-out: 59 ticks of waiting, a blow on each of the 60th to the
    // 64th, the tunnel's fall on the 65th.
    game_ticks(58);
    EXPECT_NE(g_world_map.tile_flags[target] & TILE_WALL, 0u);
    // The first blow on the 60th: 10 on the area and 10 on the tile he
    // stands under; this light wall breaks at the next.
    game_ticks(1);
    EXPECT_EQ(g_world_map.wall_damage[target], 0);
    game_ticks(1);
    EXPECT_EQ(g_world_map.wall_damage[target], 20);
    EXPECT_NE(g_world_map.tile_flags[target] & TILE_WALL, 0u);
    game_ticks(4);
    EXPECT_NE(c.status, CHIMP_REMOVED) << "the fall comes on the 65th tick";
    game_ticks(1);
    EXPECT_EQ(g_world_map.tile_flags[target] & TILE_WALL, 0u);
    // The tunnel has fallen in along its way: the ground sinks.
    EXPECT_LE(g_world_map.height[target], g_world_map.base_height[target]);
    EXPECT_LT(g_world_map.height[tile(tx - 2, ty)], GROUND);
    // The tunneller and his entrance are gone.
    EXPECT_EQ(c.status, CHIMP_REMOVED);
    const Structure* gone = g_structure_table.at(entrance);
    EXPECT_TRUE(gone == nullptr || gone->state != STRUCTURE_LIVE);
    game_ticks(1);
    EXPECT_EQ(c.status, CHIMP_FREE);
}

TEST_F(Tunneller, NewTunnellersTakeConsecutiveSpotsOfTheirGroundAndFaceSouthThere) {
    LordRecord& l = g_lords_state.lords[1];
    for (int32_t i = 0; i < 25; ++i) {
        l.tunneller_spots[i].x = static_cast<int16_t>(170 + i % 5);
        l.tunneller_spots[i].y = static_cast<int16_t>(150 + i / 5);
    }
    l.tunneller_spot_count = 25;
    l.spot_cursor = 0;
    const int32_t a = tunneller(150, 150), b = tunneller(150, 152);
    at(a).new_job = at(b).new_job = 1;
    // Both arrive in one tick: each takes the spot after the other's.
    update_all_chimps();
    EXPECT_EQ(at(a).ai_status, AI_GO_TO_SPOT);
    EXPECT_EQ(at(b).ai_status, AI_GO_TO_SPOT);
    EXPECT_EQ(at(a).dest_x, 170);
    EXPECT_EQ(at(a).dest_y, 150);
    EXPECT_EQ(at(b).dest_x, 171);
    EXPECT_EQ(at(b).dest_y, 150);
    // There they stand facing south, until an order moves them.
    for (int32_t t = 0; t < 400; ++t) {
        l.spot_cursor = 0;  // cleared every tick by the lords' pass
        update_all_chimps();
    }
    EXPECT_EQ(at(a).tile_x, 170);
    EXPECT_EQ(at(b).tile_x, 171);
    EXPECT_EQ(at(a).facing, 4);
    EXPECT_EQ(at(b).facing, 4);
    EXPECT_EQ(at(a).ai_status, AI_GO_TO_SPOT);
}

TEST_F(Tunneller, AnEntranceThatFindsNothingEndsTheDigQuietly) {
    const int32_t p = tunneller(158, 150);
    Chimp& c = at(p);
    // An entrance with no enemy anywhere near: the tunneller in it.
    ASSERT_EQ(place_building(1, 160, 148, BUILD_CODE_TUNNEL_ENTRANCE, 4, 15), 0);
    const int32_t entrance = g_world_map.last_placed;
    Structure& e = g_structure_table.slots[entrance];
    ASSERT_EQ(e.type, BUILDING_TUNNEL_ENTRANCE);
    e.recorded_person = static_cast<int16_t>(p);
    e.recorded_serial = c.serial;
    enemy_search_step(e) = 0;
    c.building = static_cast<int16_t>(entrance);
    c.building_serial = e.serial;
    g_chimp_manager.stop_and_unlink_chimp(p);
    c.ai_status = AI_TUNNELER_DIGGING_IN;
    const int32_t own_height = g_world_map.height[tile(160, 150)];
    // Six search attempts, then the end: no break-out where he stands.
    ASSERT_GT(ticks_until([&] { return c.status != CHIMP_ACTIVE; }, 20), 0);
    EXPECT_NE(c.ai_status, TUNNELLER_BREAK_OUT);
    EXPECT_EQ(g_world_map.height[tile(160, 150)], own_height);
    EXPECT_NE(e.state, STRUCTURE_LIVE);
}

TEST_F(Tunneller, KilledBeforeDiggingInHeTakesHisSiteWithHim) {
    enemy_wall();
    const int32_t p = tunneller(150, 150);
    game_ticks(1);
    select_for_site(p);
    ASSERT_EQ(place_building(1, 160, 148, BUILD_CODE_TUNNEL_CONSTRUCTION, 4, 0), 0);
    const int32_t site = g_world_map.last_placed;
    Chimp& c = at(p);
    ASSERT_EQ(c.ai_status, TUNNELLER_TO_SITE);
    c.dying = 1;
    c.ai_status = AI_DEATH_SLAIN;
    c.anim_frame_no = 0;
    ASSERT_GT(ticks_until([&] { return c.status != CHIMP_ACTIVE; }, 400), 0);
    const Structure* s = g_structure_table.at(site);
    EXPECT_TRUE(s == nullptr || s->state != STRUCTURE_LIVE);
}


// His end counts as a troop's: the local lord's loss to the killer, or
// the local lord's kill.
TEST_F(Tunneller, HisDeathCountsAsTheLocalLordsLossOrKill) {
    GameBlock& g = g_lords_state.game;
    const int32_t local = g_net_session.local_slot;
    struct Case {
        int32_t lord, attacker;
        int32_t losses_to_2, kills_of_2;
    };
    const Case cases[] = {
        {1, 2, 1, 0},  // the local lord's, killed by lord 2
        {2, 1, 0, 1},  // lord 2's, killed by the local lord
        {2, 3, 0, 0},  // neither
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        std::fill(std::begin(g.lord_table_a), std::end(g.lord_table_a), 0);
        std::fill(std::begin(g.lord_table_b), std::end(g.lord_table_b), 0);
        g_net_session.local_slot = 1;
        const int32_t p = spawn_at(PERSON_TUNNELER, 150, 150, k.lord);
        Chimp& c = at(p);
        c.status = CHIMP_ACTIVE;
        c.new_job = 0;
        c.change_after_fade = 0;
        game_ticks(1);
        c.last_attacker_player = static_cast<int16_t>(k.attacker);
        c.dying = 1;
        c.ai_status = AI_DEATH_SLAIN;
        c.anim_frame_no = 0;
        ASSERT_GT(ticks_until([&] { return c.status != CHIMP_ACTIVE; }, 400), 0);
        game_ticks(5);
        EXPECT_EQ(g.lord_table_a[2], k.losses_to_2) << k.lord;
        EXPECT_EQ(g.lord_table_b[2], k.kills_of_2) << k.lord;
        int32_t all = 0;
        for (int32_t i = 0; i < LORD_RECORDS; ++i) all += g.lord_table_a[i] + g.lord_table_b[i];
        EXPECT_EQ(all, k.losses_to_2 + k.kills_of_2) << k.lord;
    }
    g_net_session.local_slot = local;
}

}  // namespace
}  // namespace vk
