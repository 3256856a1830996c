// The cattle farm's herd on its own: the farm breeds its cows up to its
// herd of three and no more, milks them in the barn, and the farmer carries
// the cheese to the granary.
#include "../workers/economy_town.h"

#include "buildings/food_chain.h"
#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/placement.h"
#include "missions/delivery_stats.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {
namespace {

class CattleHerd : public test::EconomyTown {};

// The farm steps its calf and milking every second tick. A farmer arrives
// within 1,500 ticks. Each calf: the 400-tick wait, 32 ticks of fade, 194
// steps to the calf's last pose (388 ticks) and 32 more of fade, 853 ticks;
// the herd of three within 2,559. The milking: the wait again (401), 32,
// 398 steps (796), 32 and the press's 108 steps (216), 1,477 ticks; the
// farmer's trip to the granary within 1,000. The first cheese is in within
// 1,500 + 2,559 + 1,477 + 1,000 = 6,536 ticks.
TEST_F(CattleHerd, TheFarmBreedsThreeCowsAndTheirCheeseReachesTheGranary) {
    const int32_t held = debug_free_build;
    debug_free_build = 1;
    WorldMap& m = g_world_map;
    m.last_placed = 0;
    place_building(1, CX + 18, CY - 30, BUILD_CODE_CATTLE_FARM, footprint_side_of_code(BUILD_CODE_CATTLE_FARM),
                   PLACEMENT_NO_VARIANT);
    debug_free_build = held;
    const int32_t farm = m.last_placed;
    ASSERT_GT(farm, 0);
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (building(s).state != STRUCTURE_FREE) building(s).workers_off = s == farm ? 0 : 1;
    headless_add_peasants(1, 1);
    const int32_t before = g_delivery_stats.delivered[DELIVERY_FOOD][1];
    ASSERT_GE(run_until([&] { return g_delivery_stats.delivered[DELIVERY_FOOD][1] > before; }, 6536), 0);
    EXPECT_EQ(lord().cows, 3);
    // The herd stays at three while the milking goes on.
    int32_t most = 0;
    const int32_t delivered = g_delivery_stats.delivered[DELIVERY_FOOD][1];
    for (int32_t t = 0; t < 6000; ++t) {
        headless_run_ticks(1);
        most = std::max(most, g_chimp_manager.count_player_chimps_of_type(PERSON_COW, 1));
    }
    EXPECT_EQ(most, 3);
    EXPECT_GT(g_delivery_stats.delivered[DELIVERY_FOOD][1], delivered);
}

}  // namespace
}  // namespace vk
