// Test worlds for fights, missiles and fires: the flat 400 map of the
// person tests with an empty missile table, every lord its own team, and the
// tick's person and missile passes in their order.
#pragma once

#include "people/combat.h"
#include "people/missiles.h"
#include "people/people_fixture.h"
#include "people/ranged_targeting.h"

#include <cstring>

namespace vk::test {

class CombatWorld : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        // A fixed table: the same draws on every run.
        g_random_table.seed = 31337;
        g_random_table.fill_random_table();
        clear_missiles();
        for (int32_t k = 0; k < LORD_RECORDS; ++k) g_lords_state.game.teams[k] = k;
        g_lords_state.phase = 1;
        g_game_facts.mission = 0;
        g_game_facts.hit_hint_given = 0;
        g_world_map.rotation = 0;
    }
    void TearDown() override {
        clear_missiles();
        PeopleWorld::TearDown();
    }
    static void clear_missiles() {
        g_missile_table.missile_table_reset();
        std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
    }
    // A person of the type at (x, y) standing at the tile's height.
    static int32_t spawn_at(int32_t type, int32_t x, int32_t y, int32_t player) {
        const int32_t t = tile(x, y);
        return g_chimp_manager.spawn_chimp(player, player, x * 8, y * 8, g_world_map.height[t], type);
    }
    // The lords' enemy lists, as the periodic job keeps them.
    static void enemy_lists() {
        for (int32_t k = 0; k < LORD_RECORDS; ++k) build_enemy_list(k);
    }
    // The persons spawned so far made active (as their first update would),
    // the enemy lists built and every distance to the nearest enemy taken,
    // as the periodic jobs and the 64-tick refresh keep them in a game.
    static void activate() {
        ChimpManager& people = g_chimp_manager;
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
            if (people.slots[s].status == CHIMP_NEW) people.slots[s].status = CHIMP_ACTIVE;
        enemy_lists();
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
            Chimp& c = people.slots[s];
            if (c.status != CHIMP_ACTIVE) continue;
            c.enemyD = static_cast<int16_t>(c.player != 0 ? nearest_enemy_and_target(s) : nearest_enemy_distance(s));
        }
    }
    // Game ticks: the persons, then the missiles.
    static void world_ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            update_all_chimps();
            update_missiles();
        }
    }
    // Missiles of a kind that are not free.
    static int32_t count_kind(int32_t kind) {
        int32_t n = 0;
        for (int32_t s = 1; s < MISSILE_SLOTS; ++s)
            if (g_missile_table.slots[s].state != MISSILE_FREE && g_missile_table.slots[s].kind == kind) ++n;
        return n;
    }
    static Missile& missile(int32_t slot) { return g_missile_table.slots[slot]; }
};

}  // namespace vk::test
