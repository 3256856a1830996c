// The service people in a running town: the priest blesses at most four
// people an outing and only after his 300 ticks in the church; each unit
// of ale the innkeeper carries adds 160 to his inn, and a full inn keeps
// him inside; the drunkard staggers six times and fades out, and has no
// death of his own.
#include "people/workers/economy_town.h"

#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/placement.h"
#include "people/chimp_update.h"
#include "people/service/service_folk.h"
#include "world/world_map.h"

namespace vk {
namespace {

using test::EconomyTown;

void stay_put() {}

class ServiceFolk : public EconomyTown {
protected:
    void TearDown() override {
        chimp_behaviour_override[PERSON_PEASANT] = nullptr;
        EconomyTown::TearDown();
    }

    // A worker of the building, arriving on his first tick with his job.
    int32_t hire(int32_t workplace, int32_t type) {
        const Structure& b = building(workplace);
        const int32_t slot = person(type, b.entrance_x, b.entrance_y + 2);
        g_structure_table.set_worker_slot(workplace, slot, 0);
        chimp(slot).work_point_x = b.entrance_x;
        chimp(slot).work_point_y = b.entrance_y;
        chimp(slot).new_job = 1;
        return slot;
    }
    static int32_t person(int32_t type, int32_t x, int32_t y) {
        const int32_t slot = g_chimp_manager.spawn_chimp(1, 0, x * 8, y * 8, 8, type);
        if (slot == 0) return 0;
        Chimp& c = chimp(slot);
        c.status = CHIMP_ACTIVE;
        c.fade = 0;
        c.change_after_fade = 0;
        return slot;
    }
    void stock_ale(int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t yard = g_structure_table.find_store_with_room(GOOD_ALE, 1, 1);
            ASSERT_GT(yard, 0);
            ASSERT_EQ(
                g_structure_table.change_structure_stock(yard, building(yard).serial, GOOD_ALE, 1, 16, STOCK_COMMIT),
                1);
        }
    }
    int32_t ale_in_stores() {
        g_structure_table.recount_lord_goods(1);
        return lord().goods[GOOD_ALE];
    }
};

TEST_F(ServiceFolk, InnkeeperAddsAlePerDeliveryAndStaysInsideWhileTheInnIsFull) {
    const int32_t inn = place_free(BUILD_CODE_INN, CX + 30, CY);
    ASSERT_NE(inn, 0);
    stock_ale(3);
    const int32_t keeper = hire(inn, PERSON_INNKEEPER);
    ASSERT_NE(keeper, 0);
    int32_t deliveries = 0;
    int16_t last_state = chimp(keeper).ai_status;
    for (int32_t t = 0; t < 6000 && deliveries < 3; ++t) {
        const int32_t before = building(inn).ale_held;
        headless_run_ticks(1);
        const int16_t now = chimp(keeper).ai_status;
        // The inn serves one unit every so many ticks while it holds ale.
        const int32_t served = before > 0 && building(inn).ale_idle_ticks == 0 ? 1 : 0;
        // A delivery ends the carrying state (inside, or at once out again
        // to the next yard).
        const bool delivered = last_state == INNKEEPER_CARRYING && now != INNKEEPER_CARRYING;
        deliveries += delivered ? 1 : 0;
        EXPECT_EQ(building(inn).ale_held - before, (delivered ? 160 : 0) - served) << "tick " << t;
        last_state = now;
    }
    ASSERT_EQ(deliveries, 3);
    EXPECT_GE(building(inn).ale_held, 400);
    EXPECT_EQ(ale_in_stores(), 0);
    // At least 400: new ale in the yard does not bring him out.
    stock_ale(2);
    headless_run_ticks(300);
    EXPECT_EQ(chimp(keeper).ai_status, INNKEEPER_INSIDE);
    EXPECT_EQ(ale_in_stores(), 2);
    // Exactly 400 still keeps him in; below 400 with ale in a yard he goes
    // to fetch it.
    building(inn).ale_held = 400;
    building(inn).ale_idle_ticks = 0;
    headless_run_ticks(1);
    EXPECT_EQ(chimp(keeper).ai_status, INNKEEPER_INSIDE);
    building(inn).ale_held = 399;
    headless_run_ticks(2);
    EXPECT_EQ(chimp(keeper).ai_status, INNKEEPER_FETCHING);
}

TEST_F(ServiceFolk, PriestBlessesAtMostFourPeopleAnOutingAfterHisTimeInside) {
    const int32_t church = place_free(BUILD_CODE_CHURCH_1, CX + 30, CY);
    ASSERT_NE(church, 0);
    // Six people to bless who stand where they are.
    chimp_behaviour_override[PERSON_PEASANT] = stay_put;
    const Structure& ch = building(church);
    int32_t flock[6] = {};
    for (int32_t k = 0; k < 6; ++k) {
        flock[k] = person(PERSON_PEASANT, ch.entrance_x - 3 + k, ch.entrance_y + 6);
        ASSERT_NE(flock[k], 0);
    }
    const int32_t priest = hire(church, PERSON_PRIEST);
    ASSERT_NE(priest, 0);
    // Into the church.
    ASSERT_GE(run_until([&] { return chimp(priest).ai_status == PRIEST_INSIDE; }, 2000), 0);
    int32_t inside = 0;
    while (chimp(priest).ai_status == PRIEST_INSIDE && inside < 1000) {
        headless_run_ticks(1);
        ++inside;
    }
    // He comes out on his 301st tick inside.
    EXPECT_EQ(inside, 301);
    for (int32_t k : flock) EXPECT_EQ(chimp(k).bless, 0);
    // One outing: every blessing sets 8000 on its person the tick the
    // priest is near enough, before its animation plays.
    int32_t blessings = 0;
    int16_t last = chimp(priest).ai_status;
    for (int32_t t = 0; t < 5000; ++t) {
        headless_run_ticks(1);
        const Chimp& p = chimp(priest);
        if (p.ai_status == PRIEST_BLESSING && last != PRIEST_BLESSING) {
            ++blessings;
            EXPECT_GE(chimp(p.order_target).bless, 7999);
        }
        last = p.ai_status;
        if (p.ai_status == PRIEST_INSIDE) break;
    }
    EXPECT_EQ(blessings, 4);
    int32_t blessed = 0;
    for (int32_t k : flock) blessed += chimp(k).bless > 4000 ? 1 : 0;
    EXPECT_EQ(blessed, 4);
}

TEST_F(ServiceFolk, DrunkardStaggersSixTimesThenFadesOut) {
    const int32_t inn = place_free(BUILD_CODE_INN, CX + 30, CY);
    ASSERT_NE(inn, 0);
    const Structure& b = building(inn);
    const int32_t d = person(PERSON_DRUNKARD, b.entrance_x, b.entrance_y);
    ASSERT_NE(d, 0);
    chimp(d).ai_status = DRUNKARD_WANDERING;
    chimp(d).phase = 1;
    const int32_t serial = chimp(d).serial;
    int32_t staggers = 0;
    int16_t last = chimp(d).ai_status;
    bool gone = false;
    for (int32_t t = 0; t < 8000 && !gone; ++t) {
        headless_run_ticks(1);
        const Chimp& c = chimp(d);
        gone = c.status == CHIMP_FREE || c.serial != serial;
        if (gone) break;
        if (c.ai_status == DRUNKARD_STAGGERING && last != DRUNKARD_STAGGERING) ++staggers;
        if (c.ai_status == AI_FADE_OUT) {
            EXPECT_EQ(staggers, DRUNKARD_STAGGERS);
        }
        last = c.ai_status;
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(staggers, DRUNKARD_STAGGERS);
}

TEST_F(ServiceFolk, DrunkardHasNoDeathOfHisOwn) {
    const int32_t d = person(PERSON_DRUNKARD, CX + 30, CY + 10);
    ASSERT_NE(d, 0);
    for (int16_t death : {AI_DEATH_FIRST, AI_DEATH_SLAIN, AI_DEATH_BURNING}) {
        chimp(d).ai_status = death;
        chimp(d).state_ticks = 5;
        const int32_t held = current_chimp;
        current_chimp = d;
        behave_drunkard();
        current_chimp = held;
        EXPECT_EQ(chimp(d).ai_status, AI_FADE_OUT) << death;
        EXPECT_EQ(chimp(d).state_ticks, 0);
    }
}

}  // namespace
}  // namespace vk
