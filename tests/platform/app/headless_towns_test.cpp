// The headless runner's towns for up to eight lords: each lord's town, its
// larder and its works stand in a square of their own, so every building of
// every lord is placed; a town that cannot be placed whole makes the run
// fail with a line naming the lord; and the audit reports a town whose
// people or popularity collapse.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "platform/app/headless_audit.h"
#include "platform/app/headless_run.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vk {
namespace {

class HeadlessTowns : public ::testing::Test {
protected:
    void SetUp() override {
        chimp_behaviour_override[PERSON_PEASANT] = nullptr;
        headless_new_world(3);
    }
    void TearDown() override { headless_new_world(3); }

    // headless_place_towns with its lines of complaint.
    static int32_t place(int32_t lords, bool works, std::string* lines) {
        std::FILE* err = std::tmpfile();
        const int32_t r = headless_place_towns(lords, works, err);
        std::rewind(err);
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, err) != nullptr) *lines += buffer;
        std::fclose(err);
        return r;
    }
};

TEST_F(HeadlessTowns, EightLordsEachGetTheirWholeTownLarderAndWorks) {
    std::string lines;
    ASSERT_EQ(place(8, true, &lines), 1) << lines;
    EXPECT_EQ(lines, "");
    for (int32_t k = 1; k <= 8; ++k) {
        const LordRecord& l = g_lords_state.lords[k];
        EXPECT_NE(l.key_buildings[KEY_BUILDING_KEEP].slot, 0) << "lord " << k;
        int32_t buildings = 0;
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
            if (g_structure_table.slots[s].state != STRUCTURE_FREE && g_structure_table.slots[s].owner == k)
                ++buildings;
        EXPECT_GT(buildings, 60) << "lord " << k;
    }
    // The squares lie apart: every lord's works start working.
    headless_run_ticks(3000);
    for (int32_t k = 1; k <= 8; ++k) EXPECT_GT(g_lords_state.lords[k].workers_seen, 20) << "lord " << k;
}

// Water laid where lord 3's keep goes: its town cannot stand, the run says
// so and fails; the other lords' towns stand.
TEST_F(HeadlessTowns, ATownThatCannotBePlacedFailsTheRun) {
    int32_t cx = 0, cy = 0;
    ASSERT_EQ(headless_town_centre(3, &cx, &cy), 1);
    for (int32_t y = cy; y < cy + 7; ++y)
        for (int32_t x = cx; x < cx + 7; ++x) g_world_map.tile_flags[tile_at(x, y)] |= TILE_WATER;
    std::string lines;
    EXPECT_EQ(place(4, false, &lines), 0);
    EXPECT_EQ(lines, "lord 3: some buildings of the town could not be placed\n");
    EXPECT_EQ(g_lords_state.lords[3].key_buildings[KEY_BUILDING_KEEP].slot, 0);
    EXPECT_NE(g_lords_state.lords[4].key_buildings[KEY_BUILDING_KEEP].slot, 0);
}

// The audit's watch on the people: half the highest population, or a
// popularity of 4,000, is a collapse; one person or one point more is not.
TEST_F(HeadlessTowns, TheAuditReportsATownWhosePeopleOrPopularityCollapse) {
    std::string lines;
    ASSERT_EQ(place(1, false, &lines), 1) << lines;
    LordRecord& l = g_lords_state.lords[1];
    struct Step {
        int32_t population, popularity;
        bool fault;
    };
    const Step steps[] = {{9, 9000, false}, {3, 9000, false},  {30, 9000, false}, {15, 9000, false},
                          {14, 9000, true}, {30, 4000, false}, {30, 3999, true}};
    headless_audit_begin();
    char fault[1024] = {};
    for (const Step& s : steps) {
        l.population = s.population;
        l.popularity = s.popularity;
        EXPECT_EQ(headless_audit_tick(1 << 30, fault, sizeof fault), s.fault ? 1 : 0)
            << s.population << " people, popularity " << s.popularity << ": " << fault;
    }
    // Below ten people at its highest a small town's losses are no collapse.
    headless_audit_begin();
    l.population = 9;
    l.popularity = 9000;
    EXPECT_EQ(headless_audit_tick(1 << 30, fault, sizeof fault), 0) << fault;
    l.population = 2;
    EXPECT_EQ(headless_audit_tick(1 << 30, fault, sizeof fault), 0) << fault;
    // From ten, the losses count.
    headless_audit_begin();
    l.population = 10;
    EXPECT_EQ(headless_audit_tick(1 << 30, fault, sizeof fault), 0) << fault;
    l.population = 4;
    EXPECT_EQ(headless_audit_tick(1 << 30, fault, sizeof fault), 1);
}

}  // namespace
}  // namespace vk
