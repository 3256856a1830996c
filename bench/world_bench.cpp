// Speed of the map search engine on the full 400 map: the worst path
// searches and the whole-map rebuilds of step masks and regions.
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

using vk::g_tile_searcher;
using vk::g_world_map;

// A flat full map with one water tile that breaks the straight line from
// the left corner to the right corner.
void flat_full_map() {
    vk::WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < vk::MAP_TILES; ++t) {
        if ((m.tile_flags[t] & vk::TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
    m.tile_flags[vk::tile_at(10, 200)] |= vk::TILE_WATER;
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(vk::RELABEL_NOW);
}

// Corner to corner: the straight line fails and a counted flood reaches the
// far corner after visiting nearly every tile (the 100,000-visit flood),
// then the trace writes about 400 steps.
void BM_find_path_full_flood(benchmark::State& state) {
    flat_full_map();
    vk::TileSearcher& s = g_tile_searcher;
    std::array<uint8_t, vk::PATH_BYTES> path{};
    int64_t steps = 0;
    auto search = [&] {
        s.set_path_buffer(path.data());
        s.from_x = 2, s.from_y = 199, s.to_x = 397, s.to_y = 200;
        s.ignore_units = 1;
        steps = s.find_path(1, 1);
        s.ignore_units = 0;
        benchmark::DoNotOptimize(path.data());
    };
    search();  // the first search, untimed
    for (auto _ : state) search();
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["visits"] = static_cast<double>(s.flood_visits);
}
BENCHMARK(BM_find_path_full_flood)->Unit(benchmark::kMicrosecond);

// The worst of all: the far corner is occupied, so the unit-avoiding flood
// covers the whole region in vain before the full flood finds the way.
void BM_find_path_occupied_target(benchmark::State& state) {
    flat_full_map();
    g_world_map.presence_bits[vk::tile_at(397, 200)] = 1;
    vk::TileSearcher& s = g_tile_searcher;
    std::array<uint8_t, vk::PATH_BYTES> path{};
    int64_t steps = 0;
    auto search = [&] {
        s.set_path_buffer(path.data());
        s.from_x = 2, s.from_y = 199, s.to_x = 397, s.to_y = 200;
        steps = s.find_path(1, 1);
        benchmark::DoNotOptimize(path.data());
    };
    search();  // the first search, untimed
    for (auto _ : state) search();
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_find_path_occupied_target)->Unit(benchmark::kMicrosecond);

void BM_relabel_regions_full_map(benchmark::State& state) {
    flat_full_map();
    g_tile_searcher.relabel_regions(vk::RELABEL_NOW);  // the first run, untimed
    for (auto _ : state) benchmark::DoNotOptimize(g_tile_searcher.relabel_regions(vk::RELABEL_NOW));
    state.counters["tiles"] = static_cast<double>(g_tile_searcher.region_sizes[1]);
}
BENCHMARK(BM_relabel_regions_full_map)->Unit(benchmark::kMicrosecond);

void BM_refresh_all_tiles(benchmark::State& state) {
    flat_full_map();
    g_tile_searcher.refresh_all_tiles();  // the first run, untimed
    for (auto _ : state) {
        g_tile_searcher.refresh_all_tiles();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_refresh_all_tiles)->Unit(benchmark::kMicrosecond);

// A wall or building change: the dirty marks of radius 9 around a tile.
void BM_mark_tiles_dirty_around_9(benchmark::State& state) {
    flat_full_map();
    g_tile_searcher.mark_tiles_dirty_around(9, 200, 200);  // the first run, untimed
    for (auto _ : state) {
        g_tile_searcher.mark_tiles_dirty_around(9, 200, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_mark_tiles_dirty_around_9)->Unit(benchmark::kMicrosecond);

}  // namespace
