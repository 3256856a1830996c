// Work cycles, pauses by the work rate and the work bonus, by hand; the
// store warnings by the wall clock.
#include "buildings/lords.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/work_cycles.h"
#include "people/workers/economy_town.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_director.h"
#include "support/scripted_host.h"

#include <string>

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

// Each of the three warnings speaks at once the first time in a game, then
// only when more than 60,000 ms have passed since its stamp, which is put
// back by the random table's value mod 5,000 when it speaks; the granary's
// and the armoury's only for a local lord who owns one.
TEST_F(WorkCycles, EachStoreWarningSpeaksFirstAtOnceThenOnceAMinuteOrSo) {
    test::ScriptedHost scripted;
    Host* before = vk::host();
    set_host(&scripted);
    struct Case {
        void (*warn)();
        const char* speech;
        int32_t building;  // the store the local lord must own, 0 none
    };
    const Case cases[] = {
        {warn_placement11, "placement_warning11.wav", 0},
        {warn_placement10, "placement_warning10.wav", BUILD_CODE_GRANARY},
        {warn_placement12, "placement_warning12.wav", BUILD_CODE_ARMOURY},
    };
    ASSERT_EQ(g_net_session.local_slot, 1);
    for (const Case& k : cases) {
        auto spoken = [&] {
            g_sound_director.last_speech_name[0] = '\0';
            k.warn();
            return std::string(g_sound_director.last_speech_name) == k.speech;
        };
        scripted.clock_ms = 0x40000000u;
        if (k.building == BUILD_CODE_ARMOURY) {
            // The town has no armoury: no warning until it has one.
            EXPECT_FALSE(spoken()) << k.speech;
            ASSERT_GT(place_free(BUILD_CODE_ARMOURY, CX - 10, CY + 26), 0);
        }
        // The first of the game at once, whatever the clock says.
        const int16_t value = 6234;  // 6,234 mod 5,000: the stamp goes back 1,234 ms
        g_random_table.value_a = value;
        EXPECT_TRUE(spoken()) << k.speech;
        const uint32_t first = scripted.clock_ms;
        scripted.clock_ms = first + 60000 - 1234;
        EXPECT_FALSE(spoken()) << k.speech << ": 60,000 ms since the stamp, not more";
        scripted.clock_ms = first + 60000 - 1234 + 1;
        g_random_table.value_a = 0;
        EXPECT_TRUE(spoken()) << k.speech;
        // Without the spread the next one waits more than the full minute.
        const uint32_t second = scripted.clock_ms;
        scripted.clock_ms = second + 60000;
        EXPECT_FALSE(spoken()) << k.speech;
        scripted.clock_ms = second + 60001;
        EXPECT_TRUE(spoken()) << k.speech;
    }
    set_host(before);
}

}  // namespace
}  // namespace vk
