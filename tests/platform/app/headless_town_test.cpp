// The headless runner's long run of a whole free-build town: a quarry with
// its oxen base, an iron mine, a pitch digger, the wheat, hops, apple and
// cattle farms, the mill, bakery and brewery, a woodcutter, the five weapon
// and armour workshops, an armoury and troops recruited from it. Tick by
// tick no good is lost (the goods held equal the start's, plus what was
// made, less what was used) and no worker stays in one state longer than
// the longest cycle of its job while its material is there and its stores
// have room. The people work harder than the full work rate, so every load
// carries its work bonus.
#include "buildings/goods_ledger.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/app/headless_audit.h"
#include "platform/app/headless_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vk {
namespace {

// The run is 100,000 ticks in an optimised build; under the sanitizers and
// without optimisation it is a fifth of that (the same checks every tick).
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr int32_t RUN_TICKS = 20000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int32_t RUN_TICKS = 20000;
#else
constexpr int32_t RUN_TICKS = 100000;
#endif
#else
constexpr int32_t RUN_TICKS = 100000;
#endif

// The longest any worker may stay in one state while its material is there
// and its stores have room: its longest cycle. The longest is the
// brewer's: a fetch of the hops and the walk back (under 1,000 ticks), the
// wait of 30 ticks and the brew of 668 steps of 4 ticks (2,672), the ale
// carried out: under 4,000 ticks.
constexpr int32_t LONGEST_CYCLE = 4000;

// The lord plays as a player would: a troop recruited every 4,000 ticks,
// food bought when the granaries hold fewer than 60 units.
constexpr int32_t RECRUIT_EVERY = 4000;
constexpr int32_t FOOD_CHECK_EVERY = 200;

constexpr int32_t CX = 110, CY = 170;

TEST(HeadlessTown, AFreeBuildTownLosesNoGoodAndStickNoWorker) {
    chimp_behaviour_override[PERSON_PEASANT] = nullptr;
    headless_new_world(5);
    HeadlessTown town;
    ASSERT_EQ(headless_place_town(1, CX, CY, &town), 1);
    HeadlessWorks works;
    ASSERT_EQ(headless_place_works(1, CX, CY, &works), 1);
    // The gallows make the people work at 120 % or more: loads carry bonuses.
    headless_run_ticks(200);
    EXPECT_GT(g_lords_state.lords[1].work_rate, 100);
    ASSERT_EQ(headless_add_peasants(1, 30), 30);
    headless_audit_begin();
    int32_t recruits = 0;
    char report[4096] = {};
    for (int32_t t = 1; t <= RUN_TICKS; ++t) {
        headless_run_ticks(1);
        if (t % RECRUIT_EVERY == 0 && headless_recruit(1) != 0) ++recruits;
        if (t % FOOD_CHECK_EVERY == 0) headless_buy_food(1, 60, 40);
        ASSERT_EQ(headless_audit_tick(LONGEST_CYCLE, report, sizeof report), 0) << report;
    }
    // The whole economy ran: every chain made its goods, and the troops used
    // the armoury's.
    const GoodsLedger& l = g_goods_ledger;
    for (const int32_t good :
         {GOOD_STONE, GOOD_IRON, GOOD_PITCH, GOOD_WHEAT, GOOD_FLOUR, GOOD_BREAD, GOOD_HOPS, GOOD_ALE, GOOD_APPLES,
          GOOD_CHEESE, GOOD_WOOD, GOOD_BOWS, GOOD_SPEARS, GOOD_MACES, GOOD_METAL_ARMOUR, GOOD_LEATHER_ARMOUR})
        EXPECT_GT(l.made[1][good], 0) << "good " << good;
    for (const int32_t good : {GOOD_WHEAT, GOOD_FLOUR, GOOD_HOPS, GOOD_WOOD, GOOD_IRON, GOOD_BOWS, GOOD_SPEARS})
        EXPECT_GT(l.used[1][good], 0) << "good " << good;
    EXPECT_GT(recruits, 0);
    for (int32_t good = 1; good < 25; ++good) EXPECT_EQ(l.dropped[1][good], 0) << "good " << good;
    headless_new_world(5);
}

// The audit itself: a unit taken out of a store behind the ledger's back is
// named as lost, and a worker frozen in a state of no job as stuck once the
// limit has passed, not before.
TEST(HeadlessTown, TheAuditNamesALostGoodAndAStuckWorker) {
    chimp_behaviour_override[PERSON_PEASANT] = nullptr;
    headless_new_world(5);
    HeadlessTown town;
    ASSERT_EQ(headless_place_town(1, CX, CY, &town), 1);
    ASSERT_EQ(headless_add_peasants(1, 12), 12);
    headless_run_ticks(3000);
    headless_audit_begin();
    char report[4096] = {};
    headless_run_ticks(1);
    ASSERT_EQ(headless_audit_tick(LONGEST_CYCLE, report, sizeof report), 0) << report;
    Structure& granary = g_structure_table.slots[town.granary];
    ASSERT_GT(granary.stock[GOOD_APPLES], 0);
    --granary.stock[GOOD_APPLES];
    headless_run_ticks(1);
    ASSERT_EQ(headless_audit_tick(LONGEST_CYCLE, report, sizeof report), 1);
    EXPECT_NE(std::strstr(report, "of good 13"), nullptr) << report;

    headless_audit_begin();
    int32_t pitchman = 0;
    for (int32_t k = 1; k < CHIMP_SLOTS && pitchman == 0; ++k)
        if (g_chimp_manager.slots[k].status != CHIMP_FREE && g_chimp_manager.slots[k].type == PERSON_PITCHMAN)
            pitchman = k;
    ASSERT_NE(pitchman, 0);
    g_chimp_manager.slots[pitchman].ai_status = 99;  // a state of no job: nothing moves it on
    for (int32_t t = 0; t <= LONGEST_CYCLE; ++t) {
        headless_run_ticks(1);
        ASSERT_EQ(headless_audit_tick(LONGEST_CYCLE, report, sizeof report), 0) << t << ": " << report;
    }
    headless_run_ticks(1);
    ASSERT_EQ(headless_audit_tick(LONGEST_CYCLE, report, sizeof report), 1);
    EXPECT_NE(std::strstr(report, "state 99"), nullptr) << report;
    const std::string who = "person " + std::to_string(pitchman) + " (type 10";
    EXPECT_NE(std::strstr(report, who.c_str()), nullptr) << report;
    headless_new_world(5);
}

}  // namespace
}  // namespace vk
