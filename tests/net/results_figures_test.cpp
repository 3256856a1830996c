// The networked results table's goods columns read what each player's own
// workers stored: two towns of a networked game as the kit's multiplayer
// maps lay them out (each keep with its quarry, iron mine and pitch
// digger already standing, so a player who built neither still stores
// some iron and pitch), each with three woodcutters by a wood; nothing uses
// wood, stone, iron or pitch, so each figure is what the player's stores
// gained of that good.
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/goods.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "net/game_facts.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "platform/app/headless_run.h"
#include "support/scripted_host.h"
#include "world/editor_plants.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(ResultsFigures, TheGoodsFiguresAreWhatEachPlayersWorkersStored) {
    test::ScriptedHost host;
    set_host(&host);
    headless_new_world(11);
    constexpr int32_t TOWNS[3] = {0, 110, 250};
    for (int32_t k = 1; k <= 2; ++k) {
        ASSERT_EQ(headless_place_town(k, TOWNS[k], 170, nullptr), 1);
        ASSERT_EQ(headless_add_peasants(k, 20), 20);
    }
    headless_set_networked(2);
    game_stats_start(g_net_session);
    game_stats_reset_session();
    constexpr Good GOODS[] = {GOOD_WOOD, GOOD_STONE, GOOD_IRON, GOOD_PITCH};
    int32_t before[3][GOOD_SLOTS] = {};
    for (int32_t k = 1; k <= 2; ++k) {
        // A wood south of the yards, and three huts by it.
        for (int32_t dx = 0; dx < 16; dx += 2)
            for (int32_t dy = 0; dy < 8; dy += 2) place_growing_plant(TOWNS[k] + 12 + dx, 186 + dy, 41);
        debug_free_build = 1;
        for (int32_t i = 0; i < 3; ++i)
            ASSERT_EQ(place_building(k, TOWNS[k] + 12 + 5 * i, 181, BUILD_CODE_WOODCUTTERS_HUT, 3, 0), 0);
        debug_free_build = 0;
        for (Good g : GOODS) before[k][g] = g_lords_state.lords[k].goods[g];
    }
    headless_run_ticks(4000);
    const GameStats& s = g_game_stats;
    for (int32_t k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const LordRecord& l = g_lords_state.lords[k];
        EXPECT_EQ(s.wood[k], l.goods[GOOD_WOOD] - before[k][GOOD_WOOD]);
        EXPECT_EQ(s.stone[k], l.goods[GOOD_STONE] - before[k][GOOD_STONE]);
        EXPECT_EQ(s.iron[k], l.goods[GOOD_IRON] - before[k][GOOD_IRON]);
        EXPECT_EQ(s.pitch[k], l.goods[GOOD_PITCH] - before[k][GOOD_PITCH]);
        EXPECT_GT(s.wood[k], 0) << "the woodcutters' planks";
        EXPECT_GT(s.iron[k], 0) << "the map's iron mine";
        EXPECT_GT(s.pitch[k], 0) << "the map's pitch digger";
    }
    headless_set_networked(0);
    g_net_session.is_host = 0;
    set_host(nullptr);
}

}  // namespace
}  // namespace vk
