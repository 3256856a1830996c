// The peasant: arrival, greeting and his spot at the campfire; a hired
// peasant fades into his new type and walks to work.
#include "people/workers/economy_town.h"

#include "buildings/entrances.h"
#include "people/workers/peasant.h"
#include "people/workers/pitchman.h"

#include <functional>
#include <vector>

namespace vk {
namespace {

using test::EconomyTown;

class Peasant : public EconomyTown {};

TEST_F(Peasant, AnImmigrantFadesInWalksToTheArrivalPointGreetsAndTakesHisSpot) {
    ASSERT_EQ(headless_add_peasants(1, 1), 1);
    const int32_t p = first_of_type(PERSON_PEASANT);
    headless_run_ticks(1);
    // The arrival fade counts as arriving and at the campfire.
    EXPECT_EQ(chimp(p).ai_status, AI_FADE);
    EXPECT_EQ(chimp(p).resume_ai_status, PEASANT_ARRIVING);
    EXPECT_EQ(lord().peasants_arriving, 1);
    // 32 ticks of fade, then the walk to the campground's point (3, 1).
    ASSERT_GT(run_until([&] { return chimp(p).ai_status == PEASANT_ARRIVING; }, 40), 25);
    ASSERT_EQ(campground_point(1), 1);
    EXPECT_EQ(chimp(p).dest_x, g_structure_table.ring_dx);
    EXPECT_EQ(chimp(p).dest_y, g_structure_table.ring_dy);
    ASSERT_GE(run_until([&] { return chimp(p).ai_status == PEASANT_GREETING; }, 400), 0);
    // The greeting: 51 entries of 3 ticks.
    const int32_t greeting = run_until([&] { return chimp(p).ai_status != PEASANT_GREETING; }, 400);
    EXPECT_GE(greeting, 150);
    EXPECT_LE(greeting, 156);
    // To spot 0 (the first peasant of the tick has ordinal 1) and at the fire.
    ASSERT_GE(run_until([&] { return chimp(p).ai_status == PEASANT_AT_FIRE; }, 400), 0);
    EXPECT_EQ(chimp(p).campfire_ordinal(), 1);
    ASSERT_EQ(campground_spot(town.campground, 0), 1);
    EXPECT_EQ(chimp(p).tile_x, g_structure_table.ring_dx);
    EXPECT_EQ(chimp(p).tile_y, g_structure_table.ring_dy);
    EXPECT_EQ(chimp(p).building, town.campground);
    headless_run_ticks(1);
    EXPECT_EQ(lord().peasants_total, 1);
    EXPECT_EQ(lord().peasants_at_campfire, 1);
    EXPECT_EQ(lord().peasants_arriving, 0);
}

TEST_F(Peasant, EachPeasantTakesTheSpotOfHisOrdinalAndTheLastOnesShareSpot23) {
    ASSERT_EQ(headless_add_peasants(1, 26), 26);
    // Nobody takes a job: every building's workers are off.
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (building(s).state != STRUCTURE_FREE) building(s).workers_off = 1;
    ASSERT_GE(run_until(
                  [&] {
                      for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
                          if (chimp(s).status != CHIMP_FREE && chimp(s).type == PERSON_PEASANT &&
                              chimp(s).ai_status != PEASANT_AT_FIRE)
                              return false;
                      return true;
                  },
                  1600),
              0);
    int32_t k = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        if (chimp(s).status == CHIMP_FREE || chimp(s).type != PERSON_PEASANT) continue;
        ASSERT_EQ(campground_spot(town.campground, std::min(k, 23)), 1);
        EXPECT_EQ(chimp(s).work_point_x, g_structure_table.ring_dx) << "peasant " << k;
        EXPECT_EQ(chimp(s).work_point_y, g_structure_table.ring_dy) << "peasant " << k;
        ++k;
    }
    EXPECT_EQ(k, 26);
}

TEST_F(Peasant, WithoutACampgroundAnArrivingPeasantStaysPutAndIsRemoved) {
    ASSERT_EQ(headless_add_peasants(1, 1), 1);
    const int32_t p = first_of_type(PERSON_PEASANT);
    building(town.campground).state = STRUCTURE_REMOVING;
    // He fades in (32 ticks) where he appeared and is removed at once.
    ASSERT_GE(run_until([&] { return chimp(p).status == CHIMP_FREE; }, 60), 30);
}

TEST_F(Peasant, AHiredPeasantFadesIntoAPitchmanAndWalksToTheDigger) {
    ASSERT_EQ(headless_add_peasants(1, 1), 1);
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (building(s).state != STRUCTURE_FREE && s != town.pitch_digger) building(s).workers_off = 1;
    const int32_t p = first_of_type(PERSON_PEASANT);
    // The assignment of phase 95 sends him; the fade out runs 32 ticks.
    ASSERT_GE(run_until([&] { return chimp(p).ai_status == AI_FADE && chimp(p).fade_step > 0; }, 800), 0);
    EXPECT_EQ(chimp(p).building, town.pitch_digger);
    ASSERT_GE(run_until([&] { return chimp(p).type == PERSON_PITCHMAN; }, 40), 30);
    EXPECT_EQ(chimp(p).new_job, 1);
    // The fade-in has run its first tick.
    EXPECT_EQ(chimp(p).fade, 31);
    // The fade-in (33 ticks), then the walk to the digger's entrance.
    ASSERT_GE(run_until([&] { return chimp(p).ai_status == PITCHMAN_WALK_HOME; }, 40), 32);
    EXPECT_EQ(chimp(p).new_job, 0);
    const Structure& d = building(town.pitch_digger);
    ASSERT_GE(run_until([&] { return chimp(p).ai_status == PITCHMAN_DIGGING; }, 1500), 0);
    EXPECT_EQ(chimp(p).tile_x, d.entrance_x);
    EXPECT_EQ(chimp(p).tile_y, d.entrance_y);
    // Taken off the map by the door fade.
    EXPECT_EQ(chimp(p).hidden, 1);
}

// A worker whose workplace is removed or switched off while he fades
// through its door becomes a peasant drawn whole: he does not sit at the
// campfire half see-through for good.
class WorkerLosingHisWorkplace : public EconomyTown {
protected:
    // A hired pitchman four ticks into his fade through the digger's door
    // (+2 a tick) when `end_workplace` runs; his slot 500 ticks later.
    int32_t caught_in_his_door_fade(const std::function<void()>& end_workplace) {
        if (headless_add_peasants(1, 1) != 1) return 0;
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
            if (building(s).state != STRUCTURE_FREE && s != town.pitch_digger) building(s).workers_off = 1;
        const int32_t p = first_of_type(PERSON_PEASANT);
        if (run_until([&] { return chimp(p).type == PERSON_PITCHMAN; }, 800) < 0) return 0;
        const auto fading_in = [&] {
            const Chimp& c = chimp(p);
            return c.ai_status == AI_FADE && c.fade_step > 0 && c.fade == 8;
        };
        if (run_until(fading_in, 3000) < 0) return 0;
        end_workplace();
        if (run_until([&] { return chimp(p).type == PERSON_PEASANT; }, 10) < 0) return 0;
        headless_run_ticks(500);
        return p;
    }
};

TEST_F(WorkerLosingHisWorkplace, ItsRemovalDuringHisDoorFadeLeavesHimAWholePeasantAtTheFire) {
    const int32_t p = caught_in_his_door_fade([&] { g_structure_table.delete_structure(town.pitch_digger); });
    ASSERT_GT(p, 0);
    const Chimp& c = chimp(p);
    ASSERT_NE(c.status, CHIMP_FREE);
    EXPECT_EQ(c.type, PERSON_PEASANT);
    EXPECT_EQ(c.fade, 0);
    EXPECT_EQ(c.ai_status, PEASANT_AT_FIRE);
}

TEST_F(WorkerLosingHisWorkplace, ItsWorkersSentOffDuringHisDoorFadeLeavesHimAWholePeasantAtTheFire) {
    const int32_t p = caught_in_his_door_fade([&] { building(town.pitch_digger).workers_off = 1; });
    ASSERT_GT(p, 0);
    const Chimp& c = chimp(p);
    ASSERT_NE(c.status, CHIMP_FREE);
    EXPECT_EQ(c.type, PERSON_PEASANT);
    EXPECT_EQ(c.fade, 0);
    EXPECT_EQ(c.ai_status, PEASANT_AT_FIRE);
}

// The door fade of a worker: in, from 0 by 2 a tick, held at 31, and off
// the map once it has run 16 ticks; out, from 32 by 2 a tick down to 0, and
// on to his work once it has run 16 ticks.
TEST_F(WorkerLosingHisWorkplace, ADoorFadeRunsSixteenTicksByTwo) {
    ASSERT_EQ(headless_add_peasants(1, 1), 1);
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (building(s).state != STRUCTURE_FREE && s != town.pitch_digger) building(s).workers_off = 1;
    const int32_t p = first_of_type(PERSON_PEASANT);
    ASSERT_GE(run_until([&] { return chimp(p).type == PERSON_PITCHMAN; }, 800), 0);
    const Chimp& c = chimp(p);
    for (const int32_t step : {2, -2}) {
        ASSERT_GE(run_until([&] { return c.ai_status == AI_FADE && c.fade_step == step; }, 5000), 0) << step;
        std::vector<int32_t> fades;
        for (int32_t t = 0; t < 40 && c.ai_status == AI_FADE; ++t) {
            headless_run_ticks(1);
            fades.push_back(c.fade);
        }
        const std::vector<int32_t> in = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 31, 0};
        const std::vector<int32_t> out = {30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0, 0};
        EXPECT_EQ(fades, step > 0 ? in : out) << step;
        EXPECT_EQ(c.hidden, step > 0 ? 1 : 0) << step;
    }
}

// The campfire's modes: the next animation of a seated and of a standing
// peasant when his animation ends, as the table prints it.
TEST(CampfireModes, TheNextAnimationByModeSeatedOrStanding) {
    struct Case {
        int16_t mode;
        bool seated, chosen;
        int16_t ended, next;
    };
    const Case cases[] = {
        // 1: 102 either way.
        {1, true, false, 106, 102},
        {1, false, false, 103, 102},
        // 2: seated 100 (stand up); standing 103 after 102, else 102.
        {2, true, false, 106, 100},
        {2, false, false, 102, 103},
        {2, false, false, 103, 102},
        {2, false, false, 120, 102},
        // 3: seated 107 after 106, else 106; standing 101 (sit down).
        {3, true, false, 106, 107},
        {3, true, false, 107, 106},
        {3, true, false, 101, 106},
        {3, false, false, 102, 101},
        // 4: seated 100; standing 120.
        {4, true, false, 106, 100},
        {4, false, false, 102, 120},
        // 5, 6, chosen: seated 100; standing 114, 115, 116, 117 in turn.
        {5, true, true, 106, 100},
        {5, false, true, 114, 115},
        {5, false, true, 115, 116},
        {5, false, true, 116, 117},
        {5, false, true, 117, 114},
        {6, false, true, 100, 114},
        {6, true, true, 110, 100},
        {6, false, true, 116, 117},
        // 5, 6, not chosen: seated 110 after 106, 111 after 110, else 106;
        // standing 101.
        {5, true, false, 106, 110},
        {5, true, false, 110, 111},
        {5, true, false, 111, 106},
        {6, true, false, 106, 110},
        {6, true, false, 107, 106},
        {6, false, false, 114, 101},
        {5, false, false, 102, 101},
        // Any other mode: unchanged.
        {0, true, false, 106, 106},
        {7, false, true, 115, 115},
    };
    for (const Case& k : cases)
        EXPECT_EQ(next_campfire_animation(k.mode, k.seated, k.chosen, k.ended), k.next)
            << "mode " << k.mode << " seated " << k.seated << " chosen " << k.chosen << " after " << k.ended;
}

}  // namespace
}  // namespace vk
