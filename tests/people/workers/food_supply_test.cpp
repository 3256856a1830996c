// Food made, delivered and eaten at the rates of the farms, the bakery and
// the rations, and a town whose farms and bakeries stand in the proportion
// those rates give feeds its people year after year.
//
// The rates, by hand:
// - eating: at normal rations P people add 3 x P points a tick and eat one
//   unit per 12,000 points: 20 people eat a unit every 200 ticks, 48 in a
//   year of 9,600 ticks; 40 people one every 100 ticks.
// - an orchard: its trees go round in 500 + 300 + 200 + 1,000 + 40 + 40 =
//   2,080 ticks and are ripe for 1,000 of them; its farmer picks a ripe tree
//   four times (24 frames of 3 ticks, 72 ticks a pick) and carries 3 apples
//   to the granary: at 15 to 25 tiles from the granary his round trip keeps
//   him out past the ripe time, one load a round, 3/2,080 a tick.
// - a bakery: one unit of flour becomes 8 loaves in a bake of 408 steps of
//   4 ticks (1,632 ticks), plus the baker's walks for the flour and to the
//   granary: about 8/2,300 a tick while there is flour.
// The headless town (forty places) has one orchard and one bakery: with its
// far wheat farm about 3/2,080 + 8/2,900 = 0.004 a tick, food for 17 of its
// 40 people. Its larder adds three orchards and two bakeries: about
// 4 x 3/2,080 + 3 x 8/2,300 x 2/3 (the bakers short of flour a third of the
// time) = 0.0127 a tick, more than the 0.0100 forty people eat.
#include "people/workers/economy_town.h"

#include "buildings/goods_ledger.h"
#include "buildings/popularity.h"
#include "people/workers/farmers.h"
#include "platform/app/headless_audit.h"
#include "world/vegetation.h"

#include <algorithm>

namespace vk {
namespace {

using test::EconomyTown;

constexpr int32_t YEAR = 9600;

// Runs the ticks and keeps the lowest population and popularity seen.
struct Watch {
    int32_t lowest_population = 1 << 30, lowest_popularity = 1 << 30;
    void run(int32_t ticks) {
        for (int32_t t = 0; t < ticks; ++t) {
            headless_run_ticks(1);
            const LordRecord& l = g_lords_state.lords[1];
            lowest_population = std::min(lowest_population, l.population);
            lowest_popularity = std::min(lowest_popularity, l.popularity);
        }
    }
};

// A town of forty places with its larder: once the houses are full (within
// a year) the people stay and stay content for four more years.
TEST(FoodSupply, TheTownWithItsLarderFeedsItsFortyPeopleYearAfterYear) {
    chimp_behaviour_override[PERSON_PEASANT] = nullptr;
    headless_new_world(11);
    int32_t cx = 0, cy = 0;
    ASSERT_EQ(headless_town_centre(1, &cx, &cy), 1);
    ASSERT_EQ(headless_place_town(1, cx, cy, nullptr), 1);
    ASSERT_EQ(headless_place_larder(1, cx, cy, nullptr), 1);
    headless_add_peasants(1, 12);
    headless_run_ticks(YEAR);
    const LordRecord& l = g_lords_state.lords[1];
    ASSERT_EQ(l.housing, 40);
    EXPECT_EQ(l.population, 40);
    Watch w;
    w.run(4 * YEAR);
    EXPECT_GE(w.lowest_population, 36);
    EXPECT_GE(w.lowest_popularity, 7000);
    EXPECT_GT(l.granary_food_total, 0);
    headless_new_world(11);
}

// The same town without its larder eats more than it makes: within five
// years its people go hungry, its popularity falls below the half at which
// people leave, and fewer than half of them stay.
TEST(FoodSupply, WithoutItsLarderTheTownStarves) {
    chimp_behaviour_override[PERSON_PEASANT] = nullptr;
    headless_new_world(11);
    int32_t cx = 0, cy = 0;
    ASSERT_EQ(headless_town_centre(1, &cx, &cy), 1);
    ASSERT_EQ(headless_place_town(1, cx, cy, nullptr), 1);
    headless_add_peasants(1, 12);
    Watch w;
    w.run(5 * YEAR);
    EXPECT_LT(w.lowest_popularity, 5000);
    EXPECT_LT(w.lowest_population, 20);
    headless_new_world(11);
}

class FarmRates : public EconomyTown {
protected:
    // Only these buildings take workers.
    void only_staff(std::initializer_list<int32_t> staffed) {
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
            if (building(s).state == STRUCTURE_FREE) continue;
            bool keep = false;
            for (int32_t k : staffed) keep = keep || k == s;
            building(s).workers_off = keep ? 0 : 1;
        }
    }
};

// When the trees of his orchard ripen, the apple farmer picks four times,
// 24 frames of 3 ticks a pick, and sets off with a load of 3 apples; at the
// full work rate there is no bonus.
TEST_F(FarmRates, TheAppleFarmerPicksFourTimesAndCarriesThreeApples) {
    only_staff({town.apple_farm});
    lord().work_rate = 100;
    for (int32_t i = 1; i < PLANT_SLOTS; ++i) {
        Plant& p = g_vegetation.plants[i];
        if (p.status != 0 && p.type == PLANT_TYPE_ORCHARD) p.stage = 0, p.growth = 0;
    }
    headless_add_peasants(1, 1);
    int32_t farmer = 0;
    ASSERT_GE(run_until([&] { return (farmer = first_of_type(PERSON_FARMER_APPLES)) != 0; }, 3000), 0);
    // The trees ripen: 500 + 300 + 200 ticks from their start.
    ASSERT_GE(run_until([&] { return chimp(farmer).ai_status == APPLE_PICKING; }, 2500), 0);
    const int64_t made = g_goods_ledger.made[1][GOOD_APPLES];
    int32_t picking = 0, picks = 0;
    int16_t before = APPLE_PICKING;
    ASSERT_GE(run_until(
                  [&] {
                      const Chimp& c = chimp(farmer);
                      if (c.ai_status == APPLE_PICKING) ++picking;
                      if (before != APPLE_PICKING && c.ai_status == APPLE_PICKING) ++picks;
                      before = c.ai_status;
                      return c.ai_status == APPLE_DELIVERING || c.ai_status == APPLE_WAITING;
                  },
                  3000),
              0);
    EXPECT_EQ(picks + 1, 4);
    // The frame clock runs on from his walk: the first of a pick's 24 frames
    // comes after 1 to 3 ticks, the others 3 ticks apart.
    EXPECT_GE(picking, 4 * 70);
    EXPECT_LE(picking, 4 * 72);
    EXPECT_EQ(chimp(farmer).carried, 3);
    EXPECT_EQ(g_goods_ledger.made[1][GOOD_APPLES] - made, 3);
}

// Twenty people at normal rations eat 48 units in a year, at double rations
// 96, at half rations 24; the granary's count falls by as much.
TEST_F(FarmRates, TwentyPeopleEatFortyEightUnitsAYearAtNormalRations) {
    struct Case {
        int32_t level, eaten;
    };
    for (const Case c : {Case{2, 48}, Case{3, 96}, Case{1, 24}, Case{4, 72}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        only_staff({});
        LordRecord& l = lord();
        // The town's start apples in the granary, and more to last the year.
        headless_run_ticks(450);
        ASSERT_EQ(g_structure_table.store_goods(1, GOOD_APPLES, 150), 1);
        l.ration_level = c.level;
        l.food_accumulator = 0;
        const int64_t used = g_goods_ledger.used[1][GOOD_APPLES];
        for (int32_t t = 0; t < YEAR; ++t) {
            // The count of people as the person pass would leave it.
            headless_run_ticks(1);
            l.population = 20;
        }
        EXPECT_NEAR(g_goods_ledger.used[1][GOOD_APPLES] - used, c.eaten, 1);
    }
}

}  // namespace
}  // namespace vk
