// Speed of the placement-style area tests: the radius-30 searches the
// placement rules run for each footprint cell while the player drags a
// building. The worst case is open land with nothing to find, so every
// flood runs to its radius.
#include "world/tile_searches.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using vk::g_tile_searcher;
using vk::g_world_map;

constexpr int32_t RADIUS = 30;

void open_land() {
    vk::WorldMap& m = g_world_map;
    static bool ready = false;
    if (ready) return;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < vk::MAP_TILES; ++t) {
        if ((m.tile_flags[t] & vk::TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(vk::RELABEL_NOW);
    ready = true;
}

// Each iteration tests one cell of a 5x5 footprint, moving over the cells.
template <class Search>
void run(benchmark::State& state, Search search) {
    open_land();
    int32_t cell = 0, hits = 0;
    for (int32_t c = 0; c < 25; ++c) hits += search(200 + c % 5, 200 + c / 5);  // the first round, untimed
    for (auto _ : state) {
        const int32_t x = 200 + cell % 5, y = 200 + cell / 5;
        hits += search(x, y);
        cell = (cell + 1) % 25;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

void BM_first_hostile_structure_near_r30(benchmark::State& state) {
    run(state, [](int32_t x, int32_t y) { return g_tile_searcher.first_hostile_structure_near(1, RADIUS, x, y); });
}
void BM_enemy_structure_within_r30(benchmark::State& state) {
    run(state, [](int32_t x, int32_t y) { return g_tile_searcher.enemy_structure_within(1, x, y, RADIUS); });
}
void BM_signpost_within_r30(benchmark::State& state) {
    run(state, [](int32_t x, int32_t y) { return g_tile_searcher.signpost_within(x, y, RADIUS); });
}
void BM_no_own_castle_within_r30(benchmark::State& state) {
    run(state, [](int32_t x, int32_t y) { return g_tile_searcher.no_own_castle_within(1, x, y, RADIUS); });
}
void BM_breaks_castle_distance_rule_r30(benchmark::State& state) {
    run(state, [](int32_t x, int32_t y) {
        return g_tile_searcher.breaks_castle_distance_rule(1, x, y, RADIUS, RADIUS, RADIUS);
    });
}
// The same rule told as its three separate tests, for comparison.
void BM_castle_rule_as_three_tests_r30(benchmark::State& state) {
    run(state, [](int32_t x, int32_t y) {
        if (g_tile_searcher.breaks_castle_distance_rule(1, x, y, RADIUS, -1, -1) != 0) return 1;
        const int32_t r = g_tile_searcher.no_own_castle_within(1, x, y, RADIUS);
        return r == 1 ? g_tile_searcher.no_own_keep_within(1, x, y, RADIUS) : r;
    });
}
void BM_enemy_unit_within_r30(benchmark::State& state) {
    run(state, [](int32_t x, int32_t y) { return g_tile_searcher.enemy_unit_within(1, x, y, RADIUS); });
}

BENCHMARK(BM_first_hostile_structure_near_r30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_enemy_structure_within_r30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_signpost_within_r30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_no_own_castle_within_r30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_breaks_castle_distance_rule_r30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_castle_rule_as_three_tests_r30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_enemy_unit_within_r30)->Unit(benchmark::kMicrosecond);

}  // namespace
