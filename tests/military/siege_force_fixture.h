// A computer lord's siege force on the simulation fixture: force 3 of lord
// 4 (with gold enough for its sites), the local lord 1 alone in the game,
// a military campaign; the group table and the planner cleared before and
// after each test; troops spawned standing on a tile.
#pragma once

#include "../buildings/buildings_fixture.h"

#include "buildings/goods.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"

#include <gtest/gtest.h>

namespace vk::test {

class SiegeForceTest : public SimulationTest {
protected:
    static constexpr int32_t FORCE = 3;
    static constexpr int32_t OWNER = 4;  // a computer lord

    void SetUp() override {
        SimulationTest::SetUp();
        tribe_table_clear();
        siege_ai_clear();
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
        g_net_session.slot_dpid[1] = 1;
        g_net_session.local_slot = 1;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        g_siege_ai.force_owner[FORCE] = OWNER;
        lords.lords[OWNER].goods[GOOD_GOLD] = 10000;
    }
    void TearDown() override {
        tribe_table_clear();
        siege_ai_clear();
        SimulationTest::TearDown();
    }
    // A military person of the lord standing on tile (x, y); `param` is the
    // spawn's parameter word.
    int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y, int32_t param = 0) {
        const int32_t slot = g_chimp_manager.spawn_chimp(lord, param, x * 8 + 4, y * 8 + 4, 8, type);
        EXPECT_NE(slot, 0);
        Chimp& c = g_chimp_manager.slots[slot];
        c.status = CHIMP_ACTIVE;
        c.hidden = 0;
        c.military = 1;
        g_chimp_manager.place_chimp_at_tile(slot, x, y, 8);
        return slot;
    }
    Chimp& chimp(int32_t slot) { return g_chimp_manager.slots[slot]; }
    Tribe& rec(int32_t g) { return g_tribe_table.records[g]; }
};

}  // namespace vk::test
