// The structure pass: production clock, housing sums, the working fade, the
// monthly growth of houses, and fire.
#include "buildings/buildings_fixture.h"
#include "people/chimps.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace vk {
namespace {

class BuildingUpdateTest : public test::SimulationTest {};

TEST_F(BuildingUpdateTest, TheProductionClockStepsByThePeriod) {
    const int32_t slot = build_live(BUILDING_FLETCHER);  // period 4
    EXPECT_EQ(table.set_structure_work_state(slot, 1), 0);
    std::vector<int32_t> steps;
    for (int32_t t = 1; t <= 12; ++t) {
        at(slot).worker_entries[0] = 1;  // its worker at work, as every tick
        table.update_structures();
        if (at(slot).production_step) steps.push_back(t);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{4, 8, 12}));
    EXPECT_EQ(at(slot).production_points, 3);
    EXPECT_EQ(at(slot).age, 12);
    EXPECT_EQ(at(slot).cycle_100, 12);

    // A building that may not work never switches on; state 2 clears the cycle.
    at(slot).cycles_done = 5;
    at(slot).cycle_complete = 1;
    EXPECT_EQ(table.set_structure_work_state(slot, 1), 1);
    EXPECT_EQ(table.set_structure_work_state(slot, 2), 0);
    EXPECT_EQ(at(slot).production_points, 0);
    EXPECT_EQ(at(slot).cycles_done, 0);
    at(slot).may_work = 0;
    table.set_structure_work_state(slot, 1);
    EXPECT_EQ(at(slot).production_switch, 0);
}

TEST_F(BuildingUpdateTest, HousingIsSummedPerLordEveryTick) {
    build(BUILDING_HOUSE, 1, 120, 150);
    build(BUILDING_HOUSE, 1, 125, 150);
    build(2, 1, 130, 150);   // the second house type houses nobody
    build(43, 1, 140, 150);  // keep4 houses 14
    build(BUILDING_HOUSE, 2, 160, 150);
    ticks(1);
    EXPECT_EQ(lord1.housing, 0) << "new buildings only become live on their first pass";
    ticks(2);
    EXPECT_EQ(lord1.housing, 8 + 8 + 14);
    EXPECT_EQ(lords.lords[2].housing, 8);
}

TEST_F(BuildingUpdateTest, TheWorkingFlagOutlastsTheWorkByAFixedNumberOfTicks) {
    const int32_t slot = build_live(BUILDING_INN);
    // The handler sets the flag on every tick it works and clears it on
    // every other, then lets the fade run.
    for (int32_t t = 0; t < 7; ++t) {
        at(slot).working = 1;
        table.fade_working_animation(slot);
    }
    EXPECT_EQ(at(slot).working_fade, 5);
    int32_t lingering = 0;
    for (int32_t t = 0; t < 20 && at(slot).working_fade > 0; ++t) {
        at(slot).working = 0;
        table.fade_working_animation(slot);
        if (at(slot).working) ++lingering;
    }
    // The same on every machine, whatever the frames ran.
    EXPECT_EQ(lingering, 4);
    EXPECT_EQ(at(slot).working, 0);
}

TEST_F(BuildingUpdateTest, HousesGrowByAgeAndPeople) {
    // 40 people: two houses at level 1, none at level 2.
    int32_t houses[4];
    const int32_t months[4] = {0, 5, 20, 30};
    for (int32_t k = 0; k < 4; ++k) {
        houses[k] = build_live(BUILDING_HOUSE, 1, 120 + 4 * k, 150);
        at(houses[k]).creation_month = static_cast<int16_t>(months[k]);
    }
    lords.game.scenario_year = 2;
    lords.game.scenario_month = 8;  // month 32
    lord1.population = 40;
    table.update_housing_levels();
    EXPECT_EQ(at(houses[0]).house_level, 1);
    EXPECT_EQ(at(houses[1]).house_level, 1);
    EXPECT_EQ(at(houses[2]).house_level, 0);
    EXPECT_EQ(at(houses[3]).house_level, 0);

    // 200 people: 24 wanted at level 2: only houses 24 months old qualify.
    lord1.population = 200;
    table.update_housing_levels();
    EXPECT_EQ(at(houses[0]).house_level, 2);
    EXPECT_EQ(at(houses[1]).house_level, 2);
    EXPECT_EQ(at(houses[2]).house_level, 1);
    EXPECT_EQ(at(houses[3]).house_level, 0);

    // The keep's own housing does not count; 16 people or fewer change nothing.
    const int32_t young = build_live(BUILDING_HOUSE, 2, 160, 150);
    at(young).creation_month = 0;
    const int32_t keep = build_live(BUILDING_KEEP_1, 2, 170, 150);
    lords.register_key_building(keep, 2, KEY_BUILDING_KEEP);
    lords.lords[2].population = 24;  // 24 - 8
    table.update_housing_levels();
    EXPECT_EQ(at(young).house_level, 0);
}

// The house-level table as the text prints it: with people just above a
// row's threshold (and no more than the threshold of the row above), 40
// houses old enough for both levels rise to the row's numbers; with people
// at the threshold itself the row below decides; at 16 or fewer nothing.
TEST_F(BuildingUpdateTest, TheHouseLevelTableRaisesHousesByPeople) {
    struct Row {
        int32_t threshold, level1, level2;
    };
    const Row rows[] = {
        {256, 0, 10000}, {248, 1, 31}, {240, 1, 30}, {232, 1, 29}, {224, 2, 27}, {216, 2, 26}, {208, 2, 25},
        {200, 2, 24},    {192, 2, 23}, {184, 4, 19}, {176, 6, 15}, {168, 7, 12}, {160, 8, 10}, {152, 8, 8},
        {144, 8, 6},     {136, 7, 5},  {128, 6, 5},  {120, 5, 4},  {112, 4, 4},  {104, 4, 3},  {96, 3, 3},
        {88, 3, 2},      {72, 2, 2},   {64, 3, 1},   {48, 2, 1},   {40, 3, 0},   {24, 2, 0},   {16, 1, 0},
    };
    constexpr int32_t HOUSES = 40;
    int32_t houses[HOUSES];
    for (int32_t k = 0; k < HOUSES; ++k)
        houses[k] = build_live(BUILDING_HOUSE, 1, 100 + 4 * (k % 10), 100 + 4 * (k / 10));
    lords.game.scenario_year = 3;  // month 36: every house 24 months old
    lords.game.scenario_month = 0;
    // Counts of houses at levels 1 and 2 after a monthly update from all at 0.
    auto levels_for = [&](int32_t people) {
        for (const int32_t h : houses) {
            at(h).house_level = 0;
            at(h).creation_month = 0;
        }
        lord1.population = people;
        table.update_housing_levels();
        std::pair<int32_t, int32_t> n{0, 0};
        for (const int32_t h : houses) {
            if (at(h).house_level == 1) ++n.first;
            if (at(h).house_level == 2) ++n.second;
        }
        return n;
    };
    for (size_t r = 0; r < std::size(rows); ++r) {
        const Row& row = rows[r];
        const auto got = levels_for(row.threshold + 1);
        EXPECT_EQ(got.first, row.level1) << "people " << row.threshold + 1;
        EXPECT_EQ(got.second, std::min(row.level2, HOUSES - row.level1)) << "people " << row.threshold + 1;
        // At the threshold itself the next row decides.
        const auto at_threshold = levels_for(row.threshold);
        const int32_t below1 = r + 1 < std::size(rows) ? rows[r + 1].level1 : 0;
        const int32_t below2 = r + 1 < std::size(rows) ? rows[r + 1].level2 : 0;
        EXPECT_EQ(at_threshold.first, below1) << "people " << row.threshold;
        EXPECT_EQ(at_threshold.second, below2) << "people " << row.threshold;
    }
    // Far above the first row: every house at level 2.
    EXPECT_EQ(levels_for(5000), (std::pair<int32_t, int32_t>{0, HOUSES}));
}

TEST_F(BuildingUpdateTest, FireBurnsLightBuildingsFasterAndImmunityFollowsPuttingItOut) {
    const int32_t house = build_live(BUILDING_HOUSE, 1, 120, 150);
    const int32_t smithy = build_live(BUILDING_BLACKSMITH, 1, 130, 150);
    const int32_t keep = build_live(BUILDING_KEEP_1, 1, 140, 150);
    g_world_map.building_id[at(house).tile] = static_cast<int16_t>(house);
    g_world_map.building_id[at(smithy).tile] = static_cast<int16_t>(smithy);
    EXPECT_EQ(table.set_structure_on_fire(house), 1);
    EXPECT_EQ(table.set_structure_on_fire(smithy), 1);
    EXPECT_EQ(table.set_structure_on_fire(keep), 0) << "fireproof";
    EXPECT_EQ(table.structure_fire_weight(smithy), 5);
    EXPECT_EQ(table.lord_has_burning_structure(1), 1);
    // Phase 5, 25, 45: three blows.
    for (int32_t phase = 0; phase < 60; ++phase) {
        lords.phase = phase;
        table.update_structures();
    }
    EXPECT_EQ(at(house).hit_points, 100 - 3 * 4);
    EXPECT_EQ(at(smithy).hit_points, 300 - 3 * 1);
    EXPECT_EQ(at(house).burn_counter, 61);

    table.extinguish_structure(house);
    EXPECT_EQ(at(house).burn_counter, 0);
    EXPECT_EQ(at(house).fire_immunity, 200);
    EXPECT_EQ(table.set_structure_on_fire(house), 0);
    for (int32_t t = 0; t < 199; ++t) table.update_structures();
    EXPECT_EQ(table.set_structure_on_fire(house), 0);
    table.update_structures();
    EXPECT_EQ(table.set_structure_on_fire(house), 1);

    // A burning building falls at 0 hit points and goes at the next pass.
    at(smithy).hit_points = 1;
    lords.phase = 5;
    table.update_structures();
    EXPECT_EQ(at(smithy).state, STRUCTURE_REMOVING);
    table.update_structures();
    EXPECT_EQ(at(smithy).state, STRUCTURE_FREE);
    g_world_map.building_id[at(house).tile] = 0;
    g_world_map.building_id[tile_at(130, 150)] = 0;
}

TEST_F(BuildingUpdateTest, BurningDebrisFallsOnItsPeriod) {
    // Size 4: period 20; with 500 hit points debris falls when the counter
    // plus 500 is a multiple of 20, and each fall draws on cursor b.
    const int32_t slot = build_live(BUILDING_GRANARY, 1, 150, 150);
    at(slot).footprint_size = 4;
    at(slot).hit_points = 500;
    at(slot).burn_counter = 400;
    std::vector<int32_t> falls;
    for (int32_t t = 0; t < 45; ++t) {
        const int32_t cursor = g_random_table.cursor_b;
        table.drop_burning_debris(slot);
        if (g_random_table.cursor_b != cursor) falls.push_back(at(slot).burn_counter);
        ++at(slot).burn_counter;
    }
    EXPECT_EQ(falls, (std::vector<int32_t>{400, 420, 440}));
    at(slot).burn_counter = 399;
    const int32_t cursor = g_random_table.cursor_b;
    table.drop_burning_debris(slot);
    EXPECT_EQ(g_random_table.cursor_b, cursor) << "nothing before the fourth hundred ticks";
}

TEST_F(BuildingUpdateTest, TheNearestBurningBuildingOfThePersonsLord) {
    Chimp& c = g_chimp_manager.slots[7];
    c = Chimp{};
    c.status = CHIMP_ACTIVE;
    c.player = 1;
    c.tile_x = 100;
    c.tile_y = 150;
    const int32_t near = build_live(BUILDING_HOUSE, 1, 110, 150), far = build_live(BUILDING_HOUSE, 1, 130, 150);
    const int32_t enemy = build_live(BUILDING_HOUSE, 2, 101, 150);
    for (int32_t s : {near, far, enemy}) at(s).burn_counter = 1;
    EXPECT_EQ(table.find_nearest_burning_structure(7), near);
    at(near).burn_counter = 0;
    EXPECT_EQ(table.find_nearest_burning_structure(7), far);
    c = Chimp{};
}

}  // namespace
}  // namespace vk
