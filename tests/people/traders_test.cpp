// Market visits in a running world: the trader walks to the tradepost, goes
// in and reports his arrival, comes out when his time is up, and once he
// and his horse have left the world the next trader comes; a tradepost
// without a usable entrance ends the visit at once.
#include "people/workers/economy_town.h"

#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/market.h"
#include "buildings/placement.h"
#include "buildings/game_tick.h"
#include "people/traders.h"
#include "world/world_map.h"

#include <cstring>
#include <vector>

namespace vk {
namespace {

using test::EconomyTown;

class Traders : public EconomyTown {
protected:
    void SetUp() override {
        EconomyTown::SetUp();
        GameBlock& g = g_lords_state.game;
        g.trader_arrival_delay = 1;
        g.trader_return_delay = 1;
        const int32_t point[2] = {CX + 30, CY + 30};
        std::memcpy(g.edge_points, point, sizeof point);
    }
    int32_t place_tradepost() { return place_free(BUILD_CODE_TRADEPOST, CX + 30, CY); }
    static int32_t live_of_type(int32_t type) {
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
            const Chimp& c = g_chimp_manager.slots[s];
            if (c.status != CHIMP_FREE && c.status != CHIMP_REMOVED && c.type == type) return s;
        }
        return 0;
    }
};

TEST_F(Traders, ATraderVisitsLeavesAndTheNextOneComes) {
    ASSERT_NE(place_tradepost(), 0);
    const GameBlock& g = g_lords_state.game;
    std::vector<int32_t> states;
    std::vector<int32_t> serials;
    int32_t trader_inside_while_not_visiting = 0;
    for (int32_t t = 0; t < 40 * PHASES_PER_WEEK && serials.size() < 2; ++t) {
        headless_run_ticks(1);
        if (states.empty() || states.back() != g.trader_state) states.push_back(g.trader_state);
        const int32_t trader = live_of_type(PERSON_TRADER);
        if (trader == 0) continue;
        const Chimp& c = chimp(trader);
        if (serials.empty() || serials.back() != c.serial) serials.push_back(c.serial);
        // He stays in while the state is not 1 again.
        if (c.ai_status == TRADER_LEAVING && g.trader_state == TRADER_ARRIVED) ++trader_inside_while_not_visiting;
    }
    ASSERT_EQ(serials.size(), 2u) << "a second trader came";
    const std::vector<int32_t> first_visit = {TRADER_VISITING, TRADER_ARRIVED, TRADER_VISITING, TRADER_NONE,
                                              TRADER_VISITING};
    ASSERT_GE(states.size(), first_visit.size());
    // The world may start without a visit (state 0).
    const size_t from = states.front() == TRADER_NONE ? 1 : 0;
    for (size_t k = 0; k < first_visit.size(); ++k) EXPECT_EQ(states[from + k], first_visit[k]) << k;
    EXPECT_EQ(trader_inside_while_not_visiting, 0);
}

TEST_F(Traders, NoUsableTradepostEndsTheVisitAtOnce) {
    // A visit for a lord who has no tradepost: the trader leaves the world
    // at his first tick, the horse after him, and the state is free again.
    GameBlock& g = g_lords_state.game;
    g.trading_lord = 1;
    g.trader_state = TRADER_VISITING;
    const int32_t trader = g_chimp_manager.spawn_chimp(0, 0, (CX + 30) * 8, (CY + 30) * 8, 8, PERSON_TRADER);
    const int32_t horse = g_chimp_manager.spawn_chimp(0, 0, (CX + 30) * 8, (CY + 30) * 8, 8, PERSON_TRADER_HORSE);
    ASSERT_NE(trader, 0);
    ASSERT_NE(horse, 0);
    chimp(horse).leader_chimp = static_cast<int16_t>(trader);
    chimp(horse).building_serial = chimp(trader).serial;
    headless_run_ticks(3);
    EXPECT_EQ(live_of_type(PERSON_TRADER), 0);
    EXPECT_EQ(live_of_type(PERSON_TRADER_HORSE), 0);
    EXPECT_EQ(g.trader_state, TRADER_NONE);
}

}  // namespace
}  // namespace vk
