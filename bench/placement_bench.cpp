// Speed of the placement check as the pointer asks it every frame: the
// largest footprint (13x13) beside an enemy castle whose troops stand just
// beyond the unit radius, so every flood runs to its full reach and none
// refuses. Goal: under 1 ms. Also a 7x7 gatehouse in a multiplayer game,
// whose own-castle tests run cell by cell.
#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "ui/screens.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace vk;

void flat_map() {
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
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_net_session.networked = 0;
    g_structure_table.clear_structure_slots();
    g_lords_state.reset_teams();
    debug_free_build = 1;
}

void wall_ring(int32_t lord, int32_t x0, int32_t y0, int32_t side) {
    WorldMap& m = g_world_map;
    for (int32_t k = 0; k < side; ++k)
        for (const auto& [x, y] :
             {std::pair{x0 + k, y0}, {x0 + k, y0 + side - 1}, {x0, y0 + k}, {x0 + side - 1, y0 + k}}) {
            const int32_t t = tile_at(x, y);
            m.tile_flags[t] |= TILE_WALL;
            m.owner[t] = static_cast<uint8_t>(lord - 1);
            m.height[t] = 48;
        }
}

// An enemy keep in its walls east of the footprint at (180, 150), with
// twenty troops inside 33 or more steps from it.
void enemy_castle() {
    flat_map();
    g_world_map.skip_next_check = 1;
    place_building(2, 215, 150, 62, 7, PLACEMENT_NO_VARIANT);
    wall_ring(2, 200, 140, 40);
    ChimpManager& cm = g_chimp_manager;
    for (int32_t i = 1; i <= 20; ++i) {
        Chimp& c = cm.slots[i];
        c = Chimp{};
        c.status = CHIMP_ACTIVE;
        c.type = PERSON_ARCHER;
        c.player = 2;
        c.tile_x = static_cast<int16_t>(226 + i % 5);
        c.tile_y = static_cast<int16_t>(150 + i);
        c.tile = tile_at(c.tile_x, c.tile_y);
        c.next_chimp = g_world_map.unit_list_head[c.tile];
        g_world_map.unit_list_head[c.tile] = static_cast<int16_t>(i);
    }
}

void BM_check_placement_13x13_beside_enemy_castle(benchmark::State& state) {
    enemy_castle();
    check_placement(1, 180, 150, 97, 13);  // the first run, untimed
    int32_t result = -1;
    for (auto _ : state) {
        g_world_map.placement_reason = 0;
        check_placement(1, 180, 150, 97, 13);
        result = g_world_map.placement_result;
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = result;
    state.counters["reason"] = g_world_map.placement_reason;
}
BENCHMARK(BM_check_placement_13x13_beside_enemy_castle)->Unit(benchmark::kMicrosecond);

void BM_check_and_preview_13x13_beside_enemy_castle(benchmark::State& state) {
    enemy_castle();
    check_placement(1, 180, 150, 97, 13);  // the first run, untimed
    show_placement_preview(180, 150, 97, 13);
    for (auto _ : state) {
        g_world_map.placement_reason = 0;
        check_placement(1, 180, 150, 97, 13);
        show_placement_preview(180, 150, 97, 13);
    }
    if (g_world_map.placement_result != PLACEMENT_OK) state.SkipWithError("the placement was refused");
}
BENCHMARK(BM_check_and_preview_13x13_beside_enemy_castle)->Unit(benchmark::kMicrosecond);

void BM_check_placement_gatehouse_multiplayer(benchmark::State& state) {
    enemy_castle();
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    wall_ring(1, 150, 160, 20);            // an own castle south of the gatehouse
    check_placement(1, 160, 150, 146, 7);  // the first run, untimed
    for (auto _ : state) {
        g_world_map.placement_reason = 0;
        check_placement(1, 160, 150, 146, 7);
        benchmark::DoNotOptimize(g_world_map.placement_result);
    }
    if (g_world_map.placement_result != PLACEMENT_OK) state.SkipWithError("the placement was refused");
    g_game_facts.game_mode = GAME_MODE_MILITARY;
}
BENCHMARK(BM_check_placement_gatehouse_multiplayer)->Unit(benchmark::kMicrosecond);

}  // namespace
