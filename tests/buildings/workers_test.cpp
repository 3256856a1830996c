// Workers for buildings: the per-tick recount, the serving order at phase 95
// and the several-worker buildings.
#include "buildings/economy_fixture.h"
#include "buildings/workers.h"

namespace vk {
namespace {

class WorkersTest : public test::EconomyTest {
protected:
    // n idle peasants of lord 1 at the campground.
    std::vector<int32_t> peasants(int32_t n) {
        std::vector<int32_t> made;
        for (int32_t i = 0; i < n; ++i) made.push_back(person(1, PERSON_PEASANT, 112 + i, 104));
        return made;
    }
    // The worker recount of one structure pass, then the phase-95 job with
    // the idle peasants counted.
    void assign() {
        lords.reset_lord_tick_counters();
        table.update_structures();
        int32_t idle = 0;
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
            if (chimp(s).status == CHIMP_ACTIVE && chimp(s).type == PERSON_PEASANT && chimp(s).player == 1) ++idle;
        lord1.peasants_at_campfire = idle;
        lords.assign_workers();
    }
    // The building each given peasant was sent to (0 none).
    std::vector<int32_t> sent_to(const std::vector<int32_t>& people) {
        std::vector<int32_t> r;
        for (int32_t p : people) r.push_back(chimp(p).ai_status == AI_FADE ? chimp(p).building : 0);
        return r;
    }
};

TEST_F(WorkersTest, IdlePeasantsGoFirstToTheBuildingsThatComeFirstInTheOrder) {
    give_castle(1);
    const int32_t fletcher = building(BUILDING_FLETCHER, 1, 130, 110);
    const int32_t woodcutter = building(BUILDING_WOODCUTTERS_HUT, 1, 135, 110);
    const int32_t well = building(BUILDING_WELL, 1, 140, 110);
    const int32_t apples = building(BUILDING_APPLE_FARM, 1, 145, 110);
    const int32_t stables = building(BUILDING_STABLES, 1, 150, 110);  // wants nobody
    const std::vector<int32_t> p = peasants(3);
    assign();
    // Apple farm (1st), woodcutter (7th), fletcher (12th); the well (17th) waits.
    EXPECT_EQ(sent_to(p), (std::vector<int32_t>{apples, woodcutter, fletcher}));
    EXPECT_EQ(at(apples).worker_slots[0], p[0]);
    EXPECT_EQ(at(apples).worker_serials[0], chimp(p[0]).serial);
    EXPECT_EQ(chimp(p[0]).crew_slot, 0);
    EXPECT_EQ(chimp(p[0]).queued_type, PERSON_FARMER_APPLES);
    EXPECT_EQ(chimp(p[2]).queued_type, PERSON_FLETCHER);
    EXPECT_EQ(at(well).worker_slots[0], 0);
    EXPECT_EQ(at(stables).worker_slots[0], 0);

    // While a building of the lord burns, the well comes before every farm.
    at(fletcher).burn_counter = 1;
    const std::vector<int32_t> q = peasants(1);
    assign();
    EXPECT_EQ(sent_to(q), (std::vector<int32_t>{well}));
    EXPECT_EQ(chimp(q[0]).queued_type, PERSON_FIREMAN);
    at(fletcher).burn_counter = 0;
}

TEST_F(WorkersTest, TheTwoOrdersAsTheirPositions) {
    struct Case {
        int32_t type, normal, fire;
    };
    const Case cases[] = {
        {BUILDING_APPLE_FARM, 0, 1},  {BUILDING_WELL, 16, 0},    {BUILDING_INN, 19, 19},
        {BUILDING_HOPS_FARM, 17, 17}, {BUILDING_BREWER, 18, 18}, {BUILDING_HEALER, 30, 30},
        {BUILDING_CHURCH_1, 30, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.work_priority_of_type(c.type, 0), c.normal) << c.type;
        EXPECT_EQ(table.work_priority_of_type(c.type, 1), c.fire) << c.type;
    }
}

TEST_F(WorkersTest, AQuarryAsksOnlyForItsEmptySlots) {
    give_castle(1);
    const int32_t quarry = building(BUILDING_QUARRY, 1, 130, 110);
    const int32_t mason = worker(quarry, PERSON_QUARRY_MASON, 1);
    const std::vector<int32_t> p = peasants(3);
    assign();
    EXPECT_EQ(at(quarry).worker_slots[0], p[0]);
    EXPECT_EQ(at(quarry).worker_slots[1], mason);
    EXPECT_EQ(at(quarry).worker_slots[2], p[1]);
    EXPECT_EQ(chimp(p[1]).crew_slot, 2);
    EXPECT_EQ(chimp(p[1]).queued_type, PERSON_QUARRY_MASON);
    EXPECT_EQ(chimp(p[2]).ai_status, 0) << "the third peasant stays idle";

    // The iron mine asks for a miner and a carrier.
    int32_t types[WORKER_SLOTS];
    ASSERT_EQ(worker_types_for_slots(BUILDING_IRON_MINE, 2, types), 2);
    EXPECT_EQ(types[0], PERSON_MINER_1);
    EXPECT_EQ(types[1], PERSON_MINER_2);
}

// The chapel has one priest, the church two and the cathedral three: a new
// building wants them all, asks a priest for each slot and counts each one.
TEST_F(WorkersTest, AChurchAsksForTwoPriestsAndACathedralForThree) {
    give_castle(1);
    struct Case {
        int32_t type, priests;
    };
    const Case cases[] = {{BUILDING_CHURCH_1, 1}, {BUILDING_CHURCH_2, 2}, {BUILDING_CHURCH_3, 3}};
    int32_t x = 130;
    for (const Case& c : cases) {
        const int32_t church = building(c.type, 1, x, 110);
        x += 15;
        EXPECT_EQ(at(church).workers_wanted, c.priests) << c.type;
        int32_t types[WORKER_SLOTS];
        ASSERT_EQ(worker_types_for_slots(c.type, at(church).workers_wanted, types), c.priests) << c.type;
        for (int32_t k = 0; k < c.priests; ++k) EXPECT_EQ(types[k], PERSON_PRIEST) << c.type << " slot " << k;
        EXPECT_EQ(types[c.priests], 0) << c.type;
    }
    // Peasants enough for all six: every slot gets its priest and stays counted.
    const std::vector<int32_t> p = peasants(7);
    assign();
    lords.reset_lord_tick_counters();
    table.update_structures();
    int32_t hired = 0;
    for (const int32_t k : p)
        if (chimp(k).queued_type == PERSON_PRIEST) ++hired;
    EXPECT_EQ(hired, 6);
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        if (table.slots[s].state == STRUCTURE_FREE || is_church_type(table.slots[s].type) == 0) continue;
        EXPECT_EQ(at(s).workers_present, at(s).workers_wanted) << "type " << at(s).type;
        EXPECT_EQ(at(s).workers_missing, 0) << "type " << at(s).type;
    }
}

TEST_F(WorkersTest, TheRecountKeepsOnlyWorkersStillThere) {
    give_castle(1);
    const int32_t mill = building(BUILDING_MILL, 1, 130, 110);
    const int32_t a = worker(mill, PERSON_MILLER, 0);
    const int32_t b = worker(mill, PERSON_MILLER, 1);
    const int32_t c = worker(mill, PERSON_MILLER, 2);
    chimp(b).status = CHIMP_REMOVED;  // going away
    chimp(c).serial += 1000;          // the slot holds someone else now
    lords.reset_lord_tick_counters();
    table.update_structures();
    EXPECT_EQ(at(mill).workers_present, 1);
    EXPECT_EQ(at(mill).workers_missing, 2);
    EXPECT_EQ(lord1.workers_missing, 2);
    EXPECT_EQ(at(mill).worker_slots[0], a);
    EXPECT_EQ(at(mill).worker_slots[1], 0);
    EXPECT_EQ(at(mill).worker_serials[2], 0);

    // Closing the type for the lord: its buildings count no workers.
    lord1.type_options[BUILDING_MILL] = 1;
    table.reset_structures_of_type(1, BUILDING_MILL);
    lords.reset_lord_tick_counters();
    table.update_structures();
    EXPECT_EQ(at(mill).workers_off, 1);
    EXPECT_EQ(at(mill).workers_missing, 0);
    EXPECT_EQ(lord1.workers_missing, 0);
}

TEST_F(WorkersTest, SwitchingWorkOffKeepsTheStock) {
    const int32_t mine = building(BUILDING_IRON_MINE, 1, 130, 110);
    at(mine).stock[GOOD_IRON] = 3;
    at(mine).production_points = 40;
    lord1.type_options[BUILDING_IRON_MINE] = 1;
    table.reset_structures_of_type(1, BUILDING_IRON_MINE);
    EXPECT_EQ(at(mine).stock[GOOD_IRON], 3);
    EXPECT_EQ(at(mine).production_points, 0);
    // Types past the option bytes have no option and nothing is read past them.
    const int32_t pond = building(BUILDING_POND, 1, 140, 110);
    table.reset_structures_of_type(1, BUILDING_POND);
    EXPECT_EQ(at(pond).workers_off, 0);
}

TEST_F(WorkersTest, ABuildingCutOffFromTheCampgroundGetsNoWorker) {
    give_castle(1);
    const int32_t woodcutter = building(BUILDING_WOODCUTTERS_HUT, 1, 130, 110);
    // The hut and every tile around it lie in a region of their own, so no
    // other entrance joins the campground's region either.
    for (int32_t y = 107; y <= 116; ++y)
        for (int32_t x = 127; x <= 136; ++x) set_region(x, y, 7777);
    const std::vector<int32_t> p = peasants(1);
    assign();
    EXPECT_EQ(at(woodcutter).worker_slots[0], 0);
    EXPECT_EQ(chimp(p[0]).ai_status, 0);
}

TEST_F(WorkersTest, NoPeasantNoRecordAndNoCastleNoJob) {
    give_castle(1);
    const int32_t hut = building(BUILDING_HUNTERS_HUT, 1, 130, 110);
    lords.reset_lord_tick_counters();
    table.update_structures();
    lord1.peasants_at_campfire = 1;  // counted, but nobody is idle any more
    lords.assign_workers();
    EXPECT_EQ(at(hut).worker_slots[0], 0);
    EXPECT_EQ(chimp(0).building, 0) << "person 0 is never written";

    // Lord 2 without a keep gets no workers however many peasants idle.
    const int32_t other = building(BUILDING_HUNTERS_HUT, 2, 140, 110);
    const int32_t idle = person(2, PERSON_PEASANT);
    lords.reset_lord_tick_counters();
    table.update_structures();
    lords.lords[2].peasants_at_campfire = 1;
    lords.assign_workers();
    EXPECT_EQ(at(other).worker_slots[0], 0);
    EXPECT_EQ(chimp(idle).ai_status, 0);
}

TEST_F(WorkersTest, TheSiteEngineerIsTheFirstCrewWhenReady) {
    const int32_t smelter = building(BUILDING_OIL_SMELTER, 1, 130, 110);
    const int32_t e = worker(smelter, PERSON_ENGINEER, 0, 3);
    EXPECT_EQ(table.assigned_engineer_of_structure(smelter), e);
    chimp(e).ai_status = AI_FADE;
    EXPECT_EQ(table.assigned_engineer_of_structure(smelter), 0);
    chimp(e).ai_status = 3;
    chimp(e).dying = 1;
    EXPECT_EQ(table.assigned_engineer_of_structure(smelter), 0);
    chimp(e).dying = 0;
    chimp(e).type = PERSON_PEASANT;
    EXPECT_EQ(table.assigned_engineer_of_structure(smelter), 0);
}

}  // namespace
}  // namespace vk
