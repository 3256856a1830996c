// Troops attacking a wall: laddermen have raised their ladders against a
// battlement wall, spearmen are on the rungs, macemen hack the wall
// between the ladders. The scene is run by the troops' own behaviours for
// a few ticks and drawn with plain test art (a golden image, compared
// exactly; VK_UPDATE_GOLDEN=1 rewrites it, a mismatch leaves the drawn
// image in VK_TEST_TMP).
#include "people/combat_fixture.h"
#include "world/object_fixture.h"
#include "world/golden_scene.h"
#include "world/render_fixture.h"

#include "net/net_session.h"
#include "support/scripted_host.h"
#include "world/region_links.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using object_fixture::ArtPlan;

// The fixture world's battlement wall runs along row 202 from x 202 to 212,
// 40 high; the attackers come from the south.
constexpr int32_t WALL_Y = 202, FOOT_Y = 203;
constexpr int32_t LADDER_X[3] = {204, 207, 210};
constexpr int32_t ATTACKER = 2;

// Every frame of the troops' collections a block in the lord's colour.
const ArtPlan TROOP_ART[] = {
    {"body_ladder_bearer", 1000, 10, 30, true, 0, 0, 0, 5, 28},
    {"body_spearman", 1000, 10, 28, true, 0, 0, 0, 5, 26},
    {"body_maceman", 1000, 12, 26, true, 0, 0, 0, 6, 24},
};

class WallAssaultDraw : public test::CombatWorld {
protected:
    void SetUp() override {
        CombatWorld::SetUp();
        held_display_[0] = g_display.screen_mode;
        held_display_[1] = g_display.width;
        held_display_[2] = g_display.height;
        held_display_[3] = g_display.pixel_format;
        ASSERT_TRUE(render_fixture::load_terrain_art());
        ASSERT_TRUE(object_fixture::add_object_art());
        ASSERT_TRUE(golden_scene::load_art(TROOP_ART));
        host_.clock_ms = 5000;
        set_host(&host_);
        render_fixture::build_fixture_world();
        // The fixture world draws its own table: the scene's draws start afresh.
        g_random_table.seed = 31337;
        g_random_table.fill_random_table();
        g_world_view = WorldView{};
        world_view_init();
        golden_scene::draw_offline();
    }
    void TearDown() override {
        set_host(nullptr);
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
        g_display.screen_mode = held_display_[0];
        g_display.width = held_display_[1];
        g_display.height = held_display_[2];
        g_display.pixel_format = held_display_[3];
        g_tile_searcher.reset_search_state();
        CombatWorld::TearDown();
    }
    static int32_t troop(int32_t type, int32_t x, int32_t y) {
        const int32_t p = spawn_at(type, x, y, ATTACKER);
        at(p).status = CHIMP_ACTIVE;
        at(p).enemyD = 10000;
        return p;
    }
    test::ScriptedHost host_;
    int32_t held_display_[4] = {};
    // Game ticks as the game runs them here: the link pass (the ladders'
    // ends), the persons, the missiles.
    static void assault_ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            g_tile_searcher.update_region_links();
            world_ticks(1);
        }
    }
};

TEST_F(WallAssaultDraw, GoldenImageOfTroopsClimbingRaisedLaddersAtAWall) {
    // The laddermen have reached the wall's foot: each raises his ladder.
    int32_t laddermen[3] = {};
    for (int32_t k = 0; k < 3; ++k) {
        laddermen[k] = troop(PERSON_LADDERMAN, LADDER_X[k], FOOT_Y);
        at(laddermen[k]).ai_status = AI_WALK_TO_WALL;
    }
    assault_ticks(2);
    for (int32_t k = 0; k < 3; ++k) {
        const Chimp& l = at(laddermen[k]);
        ASSERT_EQ(l.ai_status, AI_LADDERMAN_HOLDING) << k;
        ASSERT_NE(g_world_map.tile_flags[tile_at(LADDER_X[k], FOOT_Y)] & TILE_LADDER, 0u) << k;
        ASSERT_GT(l.ladder_link, 0) << k;
    }
    // Spearmen step onto the ladders one after another, a rung's time (96
    // ticks) apart, so that they hang at different rungs.
    int32_t climbers[3] = {};
    for (int32_t k = 0; k < 3; ++k) {
        climbers[k] = troop(PERSON_SPEARMAN, LADDER_X[k], FOOT_Y);
        Chimp& c = at(climbers[k]);
        const int32_t link = at(laddermen[k]).ladder_link;
        c.route_link = static_cast<int16_t>(link);
        c.route_link_serial = g_tile_searcher.links[link].serial;
        c.link_direction = 0;
        ASSERT_NE(g_chimp_manager.start_teleport(climbers[k]), 0) << k;
        ASSERT_EQ(c.ai_status, AI_CLIMB_LINK) << k;
        if (k < 2) assault_ticks(100);
    }
    // Meanwhile macemen have come up to hack the wall between the ladders.
    for (int32_t x : {205, 209}) {
        const int32_t m = troop(PERSON_MACEMAN, x, FOOT_Y);
        Chimp& c = at(m);
        c.target_tile = tile_at(x, WALL_Y);
        c.target_x = static_cast<int16_t>(x);
        c.target_y = WALL_Y;
        c.anim_frame_no = 0;
        c.ai_status = AI_HACK_STRUCTURE;
    }
    assault_ticks(12);
    // All three still hold their ladders. The spearmen have been on them
    // 212, 112 and 12 ticks: a rung (15 up) every 96 ticks puts them at
    // rungs 2, 1 and 0, heights 38, 23 and 8, below the wall's top (40).
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(at(laddermen[k]).ai_status, AI_LADDERMAN_HOLDING) << k;
        const Chimp& c = at(climbers[k]);
        EXPECT_EQ(c.ai_status, AI_CLIMB_LINK) << k;
        EXPECT_EQ(c.teleport_rung, 2 - k) << k;
        EXPECT_EQ(c.z, 8 + 15 * (2 - k)) << k;
    }

    render_fixture::ViewSurface surface;
    golden_scene::expect_scene(surface, {207, FOOT_Y, 250, 130, 300, 220}, "wall_assault_ladders.png", "../golden");
}

}  // namespace
}  // namespace vk
