// A town of working buildings on a flat world, built by the headless
// runner's library: each test starts from a new world and leaves a new,
// empty one behind.
#pragma once

#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "platform/app/headless_run.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <functional>

namespace vk::test {

class EconomyTown : public ::testing::Test {
protected:
    static constexpr int32_t CX = 110, CY = 170;

    void SetUp() override {
        chimp_behaviour_override[PERSON_PEASANT] = nullptr;
        headless_new_world(7);
        ASSERT_EQ(headless_place_town(1, CX, CY, &town), 1);
        lord().popularity = 7000;
        // The buildings' first pass makes them live.
        headless_run_ticks(1);
    }
    void TearDown() override { headless_new_world(7); }

    static LordRecord& lord(int32_t k = 1) { return g_lords_state.lords[k]; }
    static Chimp& chimp(int32_t slot) { return g_chimp_manager.slots[slot]; }
    static Structure& building(int32_t slot) { return g_structure_table.slots[slot]; }

    // Runs ticks until the condition holds; the ticks it took, or -1 when
    // it did not hold within the limit.
    static int32_t run_until(const std::function<bool()>& done, int32_t limit) {
        for (int32_t t = 0; t < limit; ++t) {
            if (done()) return t;
            headless_run_ticks(1);
        }
        return done() ? limit : -1;
    }
    // A building of lord 1 placed through the placement rules, its cost not
    // charged, live after one tick; its slot, 0 when it was not placed.
    static int32_t place_free(int32_t code, int32_t x, int32_t y) {
        const int32_t held = debug_free_build;
        debug_free_build = 1;
        g_world_map.last_placed = 0;
        place_building(1, x, y, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT);
        debug_free_build = held;
        const int32_t slot = g_world_map.last_placed;
        headless_run_ticks(1);
        return g_structure_table.used(slot) != nullptr ? slot : 0;
    }
    // The first person of the type, 0 none.
    static int32_t first_of_type(int32_t type) {
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
            if (g_chimp_manager.slots[s].status != CHIMP_FREE && g_chimp_manager.slots[s].type == type) return s;
        return 0;
    }

    HeadlessTown town;
};

}  // namespace vk::test
