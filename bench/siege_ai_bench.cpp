// Speed of the siege planner's tick: the 49 forces owned by the seven
// computer lords beside the local one (every lord slot 2..8), each force
// with two groups of ten troops (980 persons), every force running through
// its states and the troops recounted every 16 ticks. Goal: under 0.3 ms a
// tick.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace vk;

void forces_on_a_flat_map() {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = m.base_height[t] = 8;
    }
    g_tile_searcher.clear_region_links();
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    g_chimp_manager.reset_manager();
    tribe_table_clear();
    siege_ai_clear();
    NetSession& s = g_net_session;
    s.networked = 0;
    s.local_slot = 1;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
    s.slot_dpid[1] = 1;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.game_in_progress = 1;
    g_lords_state.lords[1].key_buildings[KEY_BUILDING_KEEP].slot = 1;
    g_lords_state.lords[1].siege_countdown = -1000;
    for (int32_t f = 1; f <= SIEGE_LAST_FORCE; ++f) {
        const int32_t owner = 2 + f % 7;
        const int32_t force = siege_ai_new_force(owner, 1 + f % 8);
        const int32_t x = 170 + 8 * (force % 7), y = 170 + 8 * (force / 7);
        spawn_troop_group(0, TRIBE_KIND_ARCHERS, x, y, owner, PERSON_ARCHER, 0, 10, 0);
        spawn_troop_group(1, TRIBE_KIND_MACEMEN, x + 3, y, owner, PERSON_MACEMAN, 0, 10, 0);
    }
    validate_groups();
}

// The group tasks count each force's groups every tick.
void count_groups() {
    for (int32_t f = 1; f <= SIEGE_LAST_FORCE; ++f) {
        g_siege_ai.force_groups[f] = 2;
        g_siege_ai.force_idle_groups[f] = 2;
    }
}

void BM_siege_ai_tick_49_forces(benchmark::State& state) {
    forces_on_a_flat_map();
    for (auto _ : state) {
        count_groups();
        siege_ai_tick();
    }
    int32_t running = 0;
    for (int32_t f = 1; f <= SIEGE_LAST_FORCE; ++f) running += g_siege_ai.force_state[f] != FORCE_PREPARE ? 1 : 0;
    if (g_tribe_table.active_count != 2 * SIEGE_LAST_FORCE) state.SkipWithError("groups were lost");
    state.counters["groups"] = g_tribe_table.active_count;
    state.counters["forces_past_prepare"] = running;
    state.counters["ai_troops"] = g_siege_ai.ai_troops;
}
BENCHMARK(BM_siege_ai_tick_49_forces)->Unit(benchmark::kMicrosecond);

}  // namespace
