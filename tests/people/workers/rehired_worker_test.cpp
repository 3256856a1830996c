// A worker hired from a peasant who once had another job keeps nothing of
// that job: the miller, the baker and the brewer of a town with a low work
// rate take their work pauses in their own idle animation and go back to
// work, however the same person worked before (here as a woodcutter, whose
// idle animation is his state 10).
#include "people/workers/economy_town.h"

#include "buildings/building_types.h"
#include "buildings/goods.h"
#include "buildings/structures.h"
#include "missions/delivery_stats.h"
#include "people/ai_states.h"
#include "people/workers/food_processing.h"
#include "people/workers/woodcutter.h"

#include <ostream>
#include <string>

namespace vk {
namespace {

using test::EconomyTown;

struct RehireCase {
    const char* name;
    int32_t HeadlessTown::*workplace;
    int32_t person;
    int32_t material;
    int32_t product;
    int32_t per_material;  // product units of one unit of material
    int16_t idle_state;
};

void PrintTo(const RehireCase& c, std::ostream* os) { *os << c.name; }

class RehiredWorker : public EconomyTown, public ::testing::WithParamInterface<RehireCase> {
protected:
    void only_staff(std::initializer_list<int32_t> staffed) {
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
            if (building(s).state == STRUCTURE_FREE) continue;
            bool keep = false;
            for (int32_t k : staffed) keep = keep || k == s;
            building(s).workers_off = keep ? 0 : 1;
        }
    }
    // The product made so far: the goods in store, or for bread (which the
    // people eat) the loaves delivered.
    static int32_t made(int32_t good) {
        if (good == GOOD_BREAD) return g_delivery_stats.delivered[DELIVERY_FOOD][1];
        g_structure_table.recount_lord_goods(1);
        return lord().goods[good];
    }
    static void stock_yard(int32_t good, int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t yard = g_structure_table.find_store_with_room(good, 1, 1);
            ASSERT_GT(yard, 0);
            ASSERT_EQ(g_structure_table.change_structure_stock(yard, building(yard).serial, good, 1,
                                                               pile_capacity(good), STOCK_COMMIT),
                      1);
        }
    }
};

TEST_P(RehiredWorker, TakesHisPausesInHisOwnIdleAnimationAndWorksOn) {
    const RehireCase& w = GetParam();
    // Ten gardens for a town of fewer than 32: the fear factor is +5, the
    // work rate 50.
    for (int32_t k = 0; k < 10; ++k)
        ASSERT_GT(place_free(BUILD_CODE_GARDEN_FIRST, CX + 4 + 4 * (k % 5), CY + 30 + 4 * (k / 5)), 0);
    const int32_t hut = place_free(BUILD_CODE_WOODCUTTERS_HUT, CX + 4, CY + 24);
    ASSERT_GT(hut, 0);
    only_staff({hut});
    headless_add_peasants(1, 1);
    // He works as a woodcutter for a while...
    ASSERT_GE(run_until(
                  [&] {
                      const int32_t p = first_of_type(PERSON_WOODCUTTER);
                      return p != 0 && chimp(p).pause_idle_status == WOODCUTTER_IDLE;
                  },
                  3000),
              0);
    const int32_t person = first_of_type(PERSON_WOODCUTTER);
    const int32_t serial = chimp(person).serial;
    // ... and the hut closes: a peasant again, then hired at the workplace.
    const int32_t work = town.*w.workplace;
    stock_yard(w.material, 2);
    only_staff({work});
    ASSERT_GE(run_until([&] { return chimp(person).type == w.person; }, 3000), 0);
    ASSERT_EQ(chimp(person).serial, serial);
    ASSERT_EQ(lord().work_rate, 50);
    // Both units are worked; when the material runs out he walks home with a
    // work pause at the gardens, played in his own idle animation.
    int32_t stuck = 0, paused = 0, idle_in_pause = 0;
    auto watch = [&] {
        const Chimp& c = chimp(person);
        if (c.ai_status == AI_WORK_PAUSE) ++paused;
        if (c.pause_anim_playing != 0 && c.ai_status == w.idle_state) ++idle_in_pause;
        // A state of his own beyond the type's last (8) is none of his.
        stuck = c.ai_status > 8 && c.ai_status < AI_WALK_TO_ORDER ? stuck + 1 : 0;
        return stuck > 200;
    };
    ASSERT_GE(run_until([&] { return watch() || (paused > 0 && idle_in_pause > 0); }, 20000), 0);
    EXPECT_LE(stuck, 200);
    EXPECT_GT(idle_in_pause, 0);
    // More material: he goes back to work.
    const int32_t before = made(w.product);
    stock_yard(w.material, 1);
    ASSERT_GE(run_until([&] { return watch() || made(w.product) >= before + w.per_material; }, 12000), 0);
    EXPECT_LE(stuck, 200);
    EXPECT_GE(made(w.product), before + w.per_material);
}

INSTANTIATE_TEST_SUITE_P(
    FoodProcessors, RehiredWorker,
    ::testing::Values(
        RehireCase{"Miller", &HeadlessTown::mill, PERSON_MILLER, GOOD_WHEAT, GOOD_FLOUR, 1, MILLER_RESTING},
        RehireCase{"Baker", &HeadlessTown::bakery, PERSON_BAKER, GOOD_FLOUR, GOOD_BREAD, 8, BAKER_SEATED},
        RehireCase{"Brewer", &HeadlessTown::brewery, PERSON_BREWER, GOOD_HOPS, GOOD_ALE, 1, BREWER_SWEEPING}),
    [](const ::testing::TestParamInfo<RehireCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vk
