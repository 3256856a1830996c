// Speed of a battle at a wall: one game tick (persons, then missiles) with
// 1,000 troops of two lords. Lord 1's macemen hack a long stone wall while
// its archers shoot over it; lord 2's archers and spearmen hold the other
// side. The troops' first tick, the wall rebuilt and the dead replaced are
// outside the timing, so every measured tick has the same fight.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "people/troops/foot_troops.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace {

using vk::g_chimp_manager;
using vk::g_world_map;

constexpr int32_t WALL_X = 200;
constexpr int32_t WALL_Y0 = 150;
constexpr int32_t WALL_LENGTH = 100;
constexpr int32_t WALL_HEIGHT = 8 + 40;

void flat_full_map() {
    vk::WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < vk::MAP_TILES; ++t) {
        if ((m.tile_flags[t] & vk::TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
}

void build_wall() {
    vk::WorldMap& m = g_world_map;
    for (int32_t y = WALL_Y0; y < WALL_Y0 + WALL_LENGTH; ++y) {
        const int32_t t = vk::tile_at(WALL_X, y);
        if (t < 0) continue;
        m.tile_flags[t] |= vk::TILE_WALL;
        m.height[t] = WALL_HEIGHT;
        m.wall_damage[t] = 0;
    }
    vk::g_tile_searcher.clear_region_links();
    vk::g_tile_searcher.refresh_all_tiles();
    vk::g_tile_searcher.relabel_regions(vk::RELABEL_NOW);
}

struct Post {
    int32_t lord, type, x, y;
};

// The k-th of the 1,000 posts: lord 1 west of the wall, lord 2 east.
Post post_of(int32_t k) {
    const int32_t half = k % 500;
    const int32_t row = WALL_Y0 + half % WALL_LENGTH;
    const int32_t rank = half / WALL_LENGTH;  // 0..4
    if (k < 500) {
        // Rank 0 at the wall's foot hacks it, the ranks behind shoot over it.
        return {1, rank <= 1 ? vk::PERSON_MACEMAN : vk::PERSON_ARCHER, WALL_X - 1 - 2 * rank, row};
    }
    return {2, rank <= 2 ? vk::PERSON_ARCHER : vk::PERSON_SPEARMAN, WALL_X + 2 + 2 * rank, row};
}

int32_t place(int32_t k) {
    const Post p = post_of(k);
    const int32_t slot = g_chimp_manager.spawn_chimp(p.lord, p.lord, p.x * 8, p.y * 8, 8, p.type);
    if (slot == 0) return 0;
    vk::Chimp& c = g_chimp_manager.slots[slot];
    c.status = vk::CHIMP_ACTIVE;
    c.tribe_member = static_cast<int16_t>(k);
    if (p.type == vk::PERSON_MACEMAN && p.x == WALL_X - 1) {
        c.target_tile = vk::tile_at(WALL_X, p.y);
        c.target_x = static_cast<int16_t>(WALL_X);
        c.target_y = static_cast<int16_t>(p.y);
        c.ai_status = vk::AI_HACK_STRUCTURE;
    }
    return slot;
}

// The fight as the timed ticks find it: the troops placed, then their first
// tick, in which every one of them looks for its first target and plans its
// first way (a hundred times a usual tick's work, and set-up, not battle).
void setup();
void engage() {
    setup();
    vk::update_all_chimps();
    vk::update_missiles();
}

void setup() {
    flat_full_map();
    build_wall();
    g_chimp_manager.clear_all_chimps();
    vk::g_structure_table.clear_structure_slots();
    vk::g_lords_state.clear_lord_records();
    for (int32_t k = 0; k < vk::LORD_RECORDS; ++k) vk::g_lords_state.game.teams[k] = k;
    vk::g_missile_table.missile_table_reset();
    std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
    for (int32_t k = 0; k < 1000; ++k) place(k);
    vk::build_enemy_list(1);
    vk::build_enemy_list(2);
    for (int32_t s = 1; s < vk::CHIMP_SLOTS; ++s) {
        vk::Chimp& c = g_chimp_manager.slots[s];
        if (c.status == vk::CHIMP_ACTIVE) c.enemyD = static_cast<int16_t>(vk::nearest_enemy_and_target(s));
    }
}

// Replaces the fallen and rebuilds the broken wall (outside the timing).
int32_t restore() {
    int32_t live = 0;
    for (int32_t s = 1; s < vk::CHIMP_SLOTS; ++s)
        if (g_chimp_manager.slots[s].status == vk::CHIMP_ACTIVE && g_chimp_manager.slots[s].dying == 0) ++live;
    bool broken = false;
    for (int32_t y = WALL_Y0; y < WALL_Y0 + WALL_LENGTH && !broken; ++y)
        broken = (g_world_map.tile_flags[vk::tile_at(WALL_X, y)] & vk::TILE_WALL) == 0;
    if (live < 900 || broken) engage();
    return live;
}

void BM_battle_at_a_wall_1000_troops(benchmark::State& state) {
    engage();
    int64_t ticks = 0, troops = 0, flying = 0, fighting = 0, hacking = 0;
    for (auto _ : state) {
        vk::update_all_chimps();
        vk::update_missiles();
        state.PauseTiming();
        ++ticks;
        if ((ticks & 63) == 0) {
            vk::build_enemy_list(1);
            vk::build_enemy_list(2);
        }
        for (int32_t m = 1; m < vk::MISSILE_SLOTS; ++m)
            if (vk::g_missile_table.slots[m].state != vk::MISSILE_FREE) ++flying;
        for (int32_t s = 1; s < vk::CHIMP_SLOTS; ++s) {
            const vk::Chimp& c = g_chimp_manager.slots[s];
            if (c.status != vk::CHIMP_ACTIVE) continue;
            if (c.ai_status == vk::AI_FIGHTING) ++fighting;
            if (c.ai_status == vk::AI_HACK_STRUCTURE) ++hacking;
        }
        troops += restore();
        state.ResumeTiming();
    }
    state.counters["troops"] = ticks > 0 ? static_cast<double>(troops) / static_cast<double>(ticks) : 0.0;
    const double n = ticks > 0 ? static_cast<double>(ticks) : 1.0;
    state.counters["missiles"] = static_cast<double>(flying) / n;
    state.counters["fighting"] = static_cast<double>(fighting) / n;
    state.counters["hacking"] = static_cast<double>(hacking) / n;
    g_chimp_manager.clear_all_chimps();
    vk::g_missile_table.missile_table_reset();
}
BENCHMARK(BM_battle_at_a_wall_1000_troops)->Unit(benchmark::kMicrosecond);

}  // namespace
