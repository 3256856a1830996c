// Test worlds for persons: the flat 400 map with empty person, building and
// lord tables, single player, and small helpers to make persons.
#pragma once

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "ui/screens.h"
#include "world/world_map.h"
#include "../world/world_fixture.h"

#include <gtest/gtest.h>

namespace vk::test {

class PeopleWorld : public ::testing::Test {
protected:
    static constexpr uint32_t WORLD_SEED = 31337;
    void SetUp() override {
        // The map's reset draws its tile values from the random table: seed
        // it first, so that the world does not depend on the table the
        // process started with or an earlier test left.
        g_random_table.seed = WORLD_SEED;
        flat_world();
        g_chimp_manager.clear_all_chimps();
        g_chimp_manager.lost_chimps = 0;
        g_structure_table.clear_structure_slots();
        g_structure_table.high_water = 1;
        g_lords_state.clear_lord_records();
        g_net_session.networked = 0;
        game_setup_flags = 0;
        g_game_facts.game_mode = GAME_MODE_MILITARY;
        g_game_facts.battle_activity = 0;
        g_siege_ai.keep_intruders = 0;
        g_random_table.fill_random_table();
        serial_counter = 1000;
        // The core's tests walk peasants about as plain persons, with no
        // campground to send them to.
        chimp_behaviour_override[PERSON_PEASANT] = behave_shared;
        // Their cows stand alone, with no cattle farm that would keep them.
        chimp_behaviour_override[PERSON_COW] = behave_shared;
    }
    void TearDown() override {
        chimp_behaviour_override[PERSON_PEASANT] = nullptr;
        chimp_behaviour_override[PERSON_COW] = nullptr;
        g_chimp_manager.clear_all_chimps();
        g_structure_table.clear_structure_slots();
        g_lords_state.clear_lord_records();
        flat_world();
    }

    // A person of the type at the centre of the tile, made active by one
    // update of its own (status 1 becomes 2).
    static int32_t spawn(int32_t type, int32_t x, int32_t y, int32_t player = 1) {
        return g_chimp_manager.spawn_chimp(player, player, x * 8, y * 8, 8, type);
    }
    static Chimp& at(int32_t slot) { return g_chimp_manager.slots[slot]; }
    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) update_all_chimps();
    }
};

}  // namespace vk::test
