// The type handler table and the production workshops: the work cycle
// that a worker drives through his per-tick entry, holding, the brewer's
// switch, the work overlay, the parts and the owner's flag.
#include "buildings/building_handlers.h"
#include "buildings/economy_fixture.h"
#include "buildings/workshops.h"
#include "net/net_session.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_game_hooks.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace vk {
namespace {

// Hears every effect played near a tile: each effect group gets one sample
// slot of its own, and the listener stands on the tile.
class EffectEar {
public:
    EffectEar(int32_t x, int32_t y) {
        SoundDirector& d = g_sound_director;
        groups_.assign(std::begin(d.effect_groups), std::end(d.effect_groups));
        slots_.assign(std::begin(d.sample_slots), std::end(d.sample_slots));
        listener_ = g_sound_game_hooks.listener;
        for (int32_t g = 0; g < EFFECT_GROUP_COUNT; ++g) d.effect_groups[g] = EffectGroup{g + 1, 1, 1, 0};
        for (SampleSlot& slot : d.sample_slots) slot.requests = 0;
        at_x = x;
        at_y = y;
        g_sound_game_hooks.listener = [] { return SoundListener{at_x, at_y, 0}; };
    }
    ~EffectEar() {
        SoundDirector& d = g_sound_director;
        std::copy(groups_.begin(), groups_.end(), std::begin(d.effect_groups));
        std::copy(slots_.begin(), slots_.end(), std::begin(d.sample_slots));
        d.request_count = 0;
        g_sound_game_hooks.listener = listener_;
    }
    // The groups played since the last call, once per play.
    std::vector<int32_t> heard() {
        std::vector<int32_t> out;
        SoundDirector& d = g_sound_director;
        for (int32_t g = 0; g < EFFECT_GROUP_COUNT; ++g) {
            for (int32_t k = 0; k < d.sample_slots[g + 1].requests; ++k) out.push_back(g);
            d.sample_slots[g + 1].requests = 0;
        }
        d.request_count = 0;
        return out;
    }

private:
    static inline int32_t at_x = 0, at_y = 0;
    std::vector<EffectGroup> groups_;
    std::vector<SampleSlot> slots_;
    SoundListener (*listener_)() = nullptr;
};

class WorkshopTest : public test::EconomyTest {
protected:
    // One tick of the worker's side: he writes his entry, keeps the clock
    // running and, told that the cycle is complete, carries the product to
    // the armoury and rewinds. Then the structure pass runs.
    int32_t work_tick(int32_t shop, int32_t man, int32_t product) {
        int32_t made = 0;
        at(shop).worker_entries[chimp(man).crew_slot] = static_cast<int16_t>(man);
        if (table.set_structure_work_state(shop, 1) != 0) {
            made = table.store_goods(1, product, 1);
            table.set_structure_work_state(shop, 2);
        }
        table.update_structures();
        return made;
    }
};

TEST_F(WorkshopTest, AFletcherCycleRunsItsStepsAndYieldsItsProduct) {
    struct Case {
        int16_t product;
        int32_t ticks;  // ticks of running clock per cycle
    };
    for (const Case c : {Case{GOOD_BOWS, 330 * 4}, Case{GOOD_CROSSBOWS, 415 * 4}}) {
        test::reset_simulation();
        building(BUILDING_ARMOURY, 1, 160, 110);
        const int32_t shop = building(BUILDING_FLETCHER, 1, 130, 110);
        at(shop).product = c.product;
        const int32_t man = worker(shop, PERSON_FLETCHER, 0, 5);
        int32_t ticks = 0, made = 0;
        while (made == 0 && ticks < 5000) {
            made = work_tick(shop, man, c.product);
            ++ticks;
        }
        // The clock runs from his first tick; he learns of the end on the
        // tick after it.
        EXPECT_EQ(ticks, c.ticks + 1) << c.product;
        EXPECT_EQ(lord1.goods[c.product], 1);
        EXPECT_EQ(at(shop).cycles_done, 0) << "the rewind cleared the cycle";
        // A second cycle takes as long again.
        int32_t second = 0;
        made = 0;
        while (made == 0 && second < 5000) {
            made = work_tick(shop, man, c.product);
            ++second;
        }
        EXPECT_EQ(second, c.ticks) << c.product;
        EXPECT_EQ(lord1.goods[c.product], 2);
        g_chimp_manager.clear_all_chimps();
    }
}

TEST_F(WorkshopTest, EveryWorkshopCycleHasItsNumberOfSteps) {
    struct Case {
        int32_t type, product, steps, sequences;
    };
    const Case cases[] = {
        {BUILDING_FLETCHER, GOOD_BOWS, 330, 2},
        {BUILDING_FLETCHER, GOOD_CROSSBOWS, 415, 2},
        {BUILDING_BLACKSMITH, GOOD_SWORDS, 433, 8},
        {BUILDING_BLACKSMITH, GOOD_MACES, 385, 3},
        {BUILDING_POLETURNER, GOOD_SPEARS, 163, 2},
        {BUILDING_POLETURNER, GOOD_PIKES, 511, 4},
        {BUILDING_ARMOURER, 0, 463, 2},
        {BUILDING_TANNER, 0, 580, 11},
        {BUILDING_BAKER, 0, 408, 2},
        {BUILDING_BREWER, 0, 668, 8},
    };
    for (const Case& c : cases) {
        const WorkAnimation* a = workshop_animation(c.type, c.product);
        ASSERT_NE(a, nullptr) << c.type;
        EXPECT_EQ(work_cycle_steps(*a), c.steps) << c.type << " " << c.product;
        EXPECT_EQ(a->sequences, c.sequences) << c.type;
    }
    // An unknown product runs the first product's animation.
    EXPECT_EQ(workshop_animation(BUILDING_FLETCHER, 99), workshop_animation(BUILDING_FLETCHER, GOOD_BOWS));
    EXPECT_EQ(workshop_animation(BUILDING_INN, 0), nullptr);
}

// The sound cues of every workshop, as the table of the workshops gives
// them: each sound once per cycle, at its step of its sequence, on the
// tick on which the step begins. (The blacksmith's bellows, a sound of his
// forge rather than of a step, is left out.)
TEST_F(WorkshopTest, EveryWorkshopPlaysItsCuesAtTheirStepsOnce) {
    using Cue = std::tuple<int32_t, int32_t, int32_t>;  // sequence, step, effect group
    auto cues = [](std::initializer_list<int32_t> sequences, std::initializer_list<int32_t> steps, int32_t sound) {
        std::vector<Cue> out;
        for (int32_t k : sequences)
            for (int32_t step : steps) out.emplace_back(k, step, sound);
        return out;
    };
    auto join = [](std::initializer_list<std::vector<Cue>> parts) {
        std::vector<Cue> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        int32_t type, product, person, status;
        std::vector<Cue> cues;
    };
    const Case cases[] = {
        {BUILDING_FLETCHER, GOOD_BOWS, PERSON_FLETCHER, 4, cues({0}, {8, 58, 120}, 59)},
        {BUILDING_FLETCHER, GOOD_CROSSBOWS, PERSON_FLETCHER, 5, {}},
        {BUILDING_BLACKSMITH, GOOD_SWORDS, PERSON_BLACKSMITH, 5,
         join({cues({1, 3, 5, 6}, {24, 34, 44}, 44), cues({7}, {30}, 46)})},
        {BUILDING_BLACKSMITH, GOOD_MACES, PERSON_BLACKSMITH, 6,
         join({cues({1}, {24}, 47), cues({1}, {60}, 48), cues({2}, {5, 30, 55, 80, 109, 134, 170, 222}, 49)})},
        {BUILDING_POLETURNER, GOOD_SPEARS, PERSON_POLETURNER, 5, cues({0}, {7, 39, 74, 106}, 67)},
        {BUILDING_POLETURNER, GOOD_PIKES, PERSON_POLETURNER, 6, cues({1, 2}, {2, 98}, 68)},
        {BUILDING_ARMOURER, GOOD_METAL_ARMOUR, PERSON_ARMOURER, 5,
         cues({0}, {4,   15,  27,  40,  51,  60,  61,  74,  85,  96,  112, 123, 134, 159, 167, 178, 189, 201,
                    214, 228, 244, 255, 266, 297, 305, 316, 327, 339, 352, 366, 382, 391, 392, 403, 411, 422},
              96)},
        {BUILDING_TANNER, GOOD_LEATHER_ARMOUR, PERSON_TANNER, 6,
         join({cues({1, 3, 5}, {14, 26, 41}, 57), cues({1, 3, 5}, {7, 21, 33, 47}, 58),
               cues({7}, {15, 24, 30, 40, 46}, 56)})},
        {BUILDING_BAKER, GOOD_BREAD, PERSON_BAKER, 3,
         join({cues({0}, {21, 98, 115, 192, 209, 286, 303, 380}, 51), cues({0}, {35, 129, 223, 317}, 50)})},
        {BUILDING_BREWER, GOOD_ALE, PERSON_BREWER, 5,
         join({cues({0}, {5, 52, 100, 150, 200, 250, 300, 350, 400}, 62), cues({2, 4, 7}, {5}, 62)})},
    };
    for (const Case& c : cases) {
        test::reset_simulation();
        const int32_t shop = building(c.type, 1, 130, 110);
        at(shop).product = static_cast<int16_t>(c.product);
        const int32_t man = worker(shop, c.person, 0, static_cast<int16_t>(c.status));
        EffectEar ear(130, 110);
        std::vector<Cue> heard;
        int32_t ticks = 0;
        for (; ticks < 4000; ++ticks) {
            at(shop).worker_entries[0] = static_cast<int16_t>(man);
            if (table.set_structure_work_state(shop, 1) != 0) break;  // the cycle is complete
            table.update_structures();
            for (const int32_t g : ear.heard())
                if (!(c.type == BUILDING_BLACKSMITH && g == 45))
                    heard.emplace_back(at(shop).work_state, at(shop).production_points, g);
        }
        EXPECT_LT(ticks, 4000) << c.type << " " << c.product;
        std::vector<Cue> want = c.cues;
        std::sort(want.begin(), want.end());
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, want) << c.type << " " << c.product;
        g_chimp_manager.clear_all_chimps();
    }
}

TEST_F(WorkshopTest, HoldingKeepsTheStepAndAStopRewinds) {
    const int32_t shop = building(BUILDING_POLETURNER, 1, 130, 110);
    const int32_t man = worker(shop, PERSON_POLETURNER, 0, 5);
    for (int32_t t = 0; t < 31; ++t) work_tick(shop, man, GOOD_SPEARS);
    EXPECT_EQ(at(shop).production_points, 10);  // 3 ticks per step
    for (int32_t t = 0; t < 30; ++t) {
        at(shop).worker_entries[0] = static_cast<int16_t>(man);
        table.set_structure_work_state(shop, 3);
        table.update_structures();
    }
    EXPECT_EQ(at(shop).production_points, 10) << "the clock runs but the step stays";
    EXPECT_EQ(at(shop).work_state, 0);
    table.set_structure_work_state(shop, 0);
    EXPECT_EQ(at(shop).production_switch, 0);
    EXPECT_EQ(at(shop).production_points, 0);
}

TEST_F(WorkshopTest, TheBrewerBrewsOnlyWhileHisWorkerIsAtWork) {
    const int32_t shop = building(BUILDING_BREWER, 1, 130, 110);
    const int32_t man = worker(shop, PERSON_BREWER, 0, 2);  // not a working state
    for (int32_t t = 0; t < 20; ++t) {
        at(shop).worker_entries[0] = static_cast<int16_t>(man);
        table.update_structures();
        EXPECT_EQ(at(shop).production_switch, 0);
    }
    EXPECT_EQ(at(shop).production_points, 0);
    chimp(man).ai_status = 6;
    at(shop).worker_entries[0] = static_cast<int16_t>(man);
    table.update_structures();
    EXPECT_EQ(at(shop).production_switch, 1);
    EXPECT_EQ(at(shop).working, 1);
    // The other workshops switch on by the entry alone.
    const int32_t baker = building(BUILDING_BAKER, 1, 140, 110);
    worker(baker, PERSON_BAKER, 0, 9);
    at(baker).worker_entries[0] = 1;
    table.update_structures();
    EXPECT_EQ(at(baker).production_switch, 1);
    EXPECT_EQ(at(baker).working, 0);
}

TEST_F(WorkshopTest, TheWorkOverlayFadesInAndOut) {
    const int32_t shop = building(BUILDING_ARMOURER, 1, 130, 110);
    const int32_t man = worker(shop, PERSON_ARMOURER, 0, 5);
    work_tick(shop, man, GOOD_METAL_ARMOUR);
    EXPECT_EQ(at(shop).overlay_fade, 31) << "step 0 of the first sequence";
    for (int32_t t = 0; t < 4; ++t) work_tick(shop, man, GOOD_METAL_ARMOUR);  // step 1 reached
    const int32_t level = at(shop).overlay_fade;
    work_tick(shop, man, GOOD_METAL_ARMOUR);
    EXPECT_EQ(at(shop).overlay_fade, level - 1);
    for (int32_t t = 0; t < 100; ++t) work_tick(shop, man, GOOD_METAL_ARMOUR);
    EXPECT_EQ(at(shop).overlay_fade, 0);
    // The last sequence fades out at twice its step.
    at(shop).work_state = 1;
    at(shop).production_points = 7;
    work_tick(shop, man, GOOD_METAL_ARMOUR);
    EXPECT_EQ(at(shop).overlay_fade, 14);
    at(shop).production_points = 16;
    work_tick(shop, man, GOOD_METAL_ARMOUR);
    EXPECT_EQ(at(shop).overlay_fade, 31) << "clamped";
}

// The poleturner's first sequence fades his overlay in, 31 at step 0 and one
// less a tick, and holds it at 0 from step 30 on; making pikes, the overlay
// fades out again, one more a tick, for as long as the step shows entry 61
// (his pose with the pole carried out of sight), and is 0 again after it.
TEST_F(WorkshopTest, ThePoleturnersPikeOverlayFadesOutWhileThePoleIsCarriedOff) {
    for (const int16_t product : {GOOD_PIKES, GOOD_SPEARS}) {
        test::reset_simulation();
        const int32_t shop = building(BUILDING_POLETURNER, 1, 130, 110);
        at(shop).product = product;
        const WorkAnimation& anim = *workshop_animation(BUILDING_POLETURNER, product);
        const int32_t man = worker(shop, PERSON_POLETURNER, 0, 5);
        int32_t previous = 0, carried_ticks = 0;
        while (at(shop).work_state == 0 && carried_ticks < 1000) {
            work_tick(shop, man, product);
            const int32_t step = at(shop).production_points, level = at(shop).overlay_fade;
            if (at(shop).work_state != 0) break;
            if (work_step_entry(anim, 0, step) == 61) {
                ++carried_ticks;
                EXPECT_EQ(level, std::min(previous + 1, 31)) << "step " << step;
            } else if (step >= 30) {
                EXPECT_EQ(level, 0) << "step " << step;
            } else if (step == 0) {
                EXPECT_EQ(level, 31);
            }
            previous = level;
        }
        EXPECT_EQ(at(shop).work_state, 1) << product;
        if (product == GOOD_PIKES) {
            // The pose lasts long enough for the overlay to fade out whole.
            EXPECT_GE(carried_ticks, 31);
        } else {
            EXPECT_EQ(carried_ticks, 0) << "the spears' turner never carries his pole off";
        }
        g_chimp_manager.clear_all_chimps();
    }
}

TEST_F(WorkshopTest, TheBakersLoavesAndSmokeFollowHisWork) {
    const int32_t shop = building(BUILDING_BAKER, 1, 130, 110);
    table.update_structures();
    EXPECT_EQ(at(shop).work_fields[WORKSHOP_PART_MAIN], 0);
    EXPECT_EQ(at(shop).work_fields[WORKSHOP_PART_SMOKE], 0) << "no worker, no smoke";
    EXPECT_EQ(at(shop).parts_shown, 1);
    const int32_t man = worker(shop, PERSON_BAKER, 0, 3);
    struct Case {
        int16_t sequence, step;
        int32_t loaves;
    };
    for (const Case c :
         {Case{0, 99, 0}, Case{0, 100, 1}, Case{0, 194, 2}, Case{0, 288, 3}, Case{0, 382, 4}, Case{1, 3, 5}}) {
        at(shop).work_state = c.sequence;
        at(shop).production_points = c.step;
        at(shop).worker_entries[0] = static_cast<int16_t>(man);
        table.update_structures();
        EXPECT_EQ(at(shop).work_fields[WORKSHOP_PART_MAIN], c.loaves) << c.sequence << " " << c.step;
    }
    // The smoke steps every fourth tick.
    const int32_t before = at(shop).work_fields[WORKSHOP_SMOKE_STEP];
    for (int32_t t = 0; t < 8; ++t) table.update_structures();
    EXPECT_EQ(at(shop).work_fields[WORKSHOP_SMOKE_STEP], (before + 2) % 16);
}

TEST_F(WorkshopTest, InANetworkedGameTheOwnersFlagRunsWithoutAWorker) {
    g_net_session.networked = 1;
    const int32_t shop = building(BUILDING_TANNER, 1, 130, 110);
    const int32_t yard = building(BUILDING_GOODS_YARD, 1, 140, 110);
    std::vector<int32_t> frames;
    for (int32_t t = 0; t < 66; ++t) {
        table.update_structures();
        frames.push_back(at(shop).flag_frame);
    }
    EXPECT_EQ(at(shop).parts_shown, 1);
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[1], 2);
    EXPECT_EQ(frames[2], 2);
    EXPECT_EQ(frames[62], 32);
    EXPECT_EQ(frames[63], 1) << "a loop of 64 ticks";
    EXPECT_EQ(frames[64], 1);
    EXPECT_EQ(at(yard).flag_frame, 0) << "the goods yard has no flag";
    g_net_session.networked = 0;
    table.update_structures();
    EXPECT_EQ(at(shop).flag_frame, 0);
}

TEST_F(WorkshopTest, EveryTypeHasAHandlerAndTheEmptySlotsDoNothing) {
    for (int32_t type : {0, 2, 29, 54, 64, 68, 70, 79, 85, 86, 87, 88, 89, 90, 106, 107, 108, 109})
        EXPECT_EQ(STRUCTURE_TYPE_HANDLERS[static_cast<size_t>(type)], &structure_handler_none) << type;
    for (int32_t type = 12; type <= 18; ++type)
        EXPECT_NE(STRUCTURE_TYPE_HANDLERS[static_cast<size_t>(type)], &structure_handler_none) << type;
    for (int32_t type : {21, 39, 48, 51, 52, 53, 59, 60, 61, 66})
        EXPECT_EQ(STRUCTURE_TYPE_HANDLERS[static_cast<size_t>(type)], &tick_idle_building) << type;
    for (int32_t type : {91, 96, 100, 102, 104, 105})
        EXPECT_EQ(STRUCTURE_TYPE_HANDLERS[static_cast<size_t>(type)], &tick_idle_decoration) << type;
    for (int32_t type : {24, 32, 36, 37, 38})
        EXPECT_EQ(STRUCTURE_TYPE_HANDLERS[static_cast<size_t>(type)], &tick_shared_animation) << type;
    // An idle building's clock never runs; a decoration shows no parts.
    const int32_t statue = building(BUILDING_STATUE, 1, 130, 110);
    at(statue).production_switch = 1;
    at(statue).parts_shown = 1;
    table.update_structures();
    EXPECT_EQ(at(statue).production_switch, 0);
    EXPECT_EQ(at(statue).parts_shown, 0);
}

}  // namespace
}  // namespace vk
