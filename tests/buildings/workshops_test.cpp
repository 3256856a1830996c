// The type handler table and the production workshops: the work cycle
// that a worker drives through his per-tick entry, holding, the brewer's
// switch, the work overlay, the parts and the owner's flag.
#include "buildings/building_handlers.h"
#include "buildings/economy_fixture.h"
#include "buildings/workshops.h"
#include "net/net_session.h"

namespace vk {
namespace {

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
