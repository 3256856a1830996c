// Work cycles, pauses by the work rate and the work bonus, by hand.
#include "buildings/lords.h"
#include "people/chimps.h"
#include "people/work_cycles.h"
#include "people/workers/economy_town.h"

namespace vk {
namespace {

using test::EconomyTown;

class WorkCycles : public EconomyTown {
protected:
    int32_t worker() {
        const int32_t p = g_chimp_manager.spawn_chimp(1, 0, (CX + 2) * 8, (CY + 12) * 8, 8, PERSON_PITCHMAN);
        chimp(p).status = CHIMP_ACTIVE;
        return p;
    }
};

TEST_F(WorkCycles, TheAverageCountsTheNonZeroSlots) {
    const int32_t p = worker();
    for (int32_t i = 0; i < 199; ++i) record_work_cycle(p, 0);
    EXPECT_EQ(record_work_cycle(p, 1), 200);
    for (int32_t i = 0; i < 399; ++i) record_work_cycle(p, 0);
    EXPECT_EQ(record_work_cycle(p, 1), 300);  // (200 + 400) / 2
}

TEST_F(WorkCycles, APauseOwesItsShareOfTheAverageAndBanksWhatRanOver) {
    const int32_t p = worker();
    Chimp& c = chimp(p);
    lord().work_rate = 50;
    c.av = 300;
    c.phase = 1;
    c.ai_status = 4;
    EXPECT_EQ(start_work_pause(p, 4), 1);
    EXPECT_EQ(c.target, 150);
    EXPECT_EQ(c.ai_status, AI_WORK_PAUSE);
    // Banked time pays a later pause in advance.
    c.ai_status = 4;
    c.banked = 180;
    EXPECT_EQ(start_work_pause(p, 4), 0);
    EXPECT_EQ(c.banked, 30);
    // Cycles of 100 ticks or less never pause, nor a full work rate, nor a
    // walk that is not after a trip.
    c.banked = 0;
    c.av = 100;
    EXPECT_EQ(start_work_pause(p, 4), 0);
    c.av = 300;
    c.phase = 2;
    EXPECT_EQ(start_work_pause(p, 4), 0);
    c.phase = 1;
    lord().work_rate = 100;
    EXPECT_EQ(start_work_pause(p, 4), 0);
}

TEST_F(WorkCycles, APauseRunsItsLengthAndWithoutAnAmenityEndsAtOnce) {
    const int32_t p = worker();
    Chimp& c = chimp(p);
    lord().work_rate = 50;
    c.av = 300;
    c.phase = 1;
    c.ai_status = 4;
    ASSERT_EQ(start_work_pause(p, 4), 1);
    work_pause_tick(p);
    EXPECT_EQ(c.ai_status, 4);
    EXPECT_EQ(c.banked, 0);
    EXPECT_EQ(c.phase, 2);
}

TEST_F(WorkCycles, AHugeAverageOwesTheLongestPauseTheFieldHolds) {
    const int32_t p = worker();
    Chimp& c = chimp(p);
    lord().work_rate = 0;
    c.av = 1000000;
    c.phase = 1;
    EXPECT_EQ(start_work_pause(p, 4), 1);
    EXPECT_EQ(c.target, 32767);
}

TEST_F(WorkCycles, TheBonusCarriesHundredths) {
    const int32_t p = worker();
    lord().work_rate = 150;
    EXPECT_EQ(add_work_bonus(p, 1), 1);
    EXPECT_EQ(add_work_bonus(p, 1), 2);
    EXPECT_EQ(add_work_bonus(p, 1), 1);
    EXPECT_EQ(add_work_bonus(p, 1), 2);
    EXPECT_EQ(add_work_bonus(p, 8), 12);  // 8 + 400 / 100
    lord().work_rate = 80;
    EXPECT_EQ(add_work_bonus(p, 8), 8);
}

}  // namespace
}  // namespace vk
