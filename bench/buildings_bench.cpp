// Speed of the simulation spine: one game tick with the structure table
// full (999 buildings of every type, a third producing, some burning), and
// the structure pass alone. Goal: a tick under 0.2 ms.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "ui/screens.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace vk;

void full_table() {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);

    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_net_session.networked = 0;
    game_paused = 0;
    StructureTable& table = g_structure_table;
    table.clear_structure_slots();
    // Types that are neither keeps nor signposts nor key buildings, so the
    // creations keep each other.
    static constexpr int32_t TYPES[] = {1,  2,  3,  5,  7,  12, 13, 14, 15, 16, 17, 18, 20, 22,
                                        23, 27, 30, 31, 32, 33, 34, 36, 62, 65, 66, 74, 91, 100};
    constexpr int32_t KINDS = sizeof TYPES / sizeof TYPES[0];
    for (int32_t i = 0; i < STRUCTURE_LAST_CREATABLE; ++i) {
        const int32_t x = 120 + (i % 40) * 4, y = 110 + (i / 40) * 4;
        const int32_t slot = table.create_structure(1 + i % 8, x, y, 8, TYPES[i % KINDS], 3, 0, 0);
        if (slot == 0) continue;
        if (i % 3 == 0) table.set_structure_work_state(slot, 1);
        if (i % 97 == 0) table.slots[slot].burn_counter = 1;
    }
    // Slot 999 is never handed out; a loaded file may still hold it.
    Structure& last = table.slots[999];
    last = table.slots[998];
    last.serial = serial_counter++;
    table.high_water = STRUCTURE_SLOTS;
    run_game_tick();  // every building live
}

void BM_run_game_tick_999_buildings(benchmark::State& state) {
    full_table();
    run_game_tick();  // the first run, untimed: what it does once is set-up
    for (auto _ : state) run_game_tick();
    state.counters["live"] = g_structure_table.live_count;
}
BENCHMARK(BM_run_game_tick_999_buildings)->Unit(benchmark::kMicrosecond);

void BM_update_structures_999_buildings(benchmark::State& state) {
    full_table();
    g_structure_table.update_structures();  // the first run, untimed
    for (auto _ : state) g_structure_table.update_structures();
}
BENCHMARK(BM_update_structures_999_buildings)->Unit(benchmark::kMicrosecond);

}  // namespace
