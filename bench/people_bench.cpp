// Speed of the person update: one tick of 1,499 persons on the full 400 map,
// each sent on a walk across the map when it was made and sent back whenever
// its walk has ended, so that all of them walk in every measured tick.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using vk::g_chimp_manager;
using vk::g_world_map;

void flat_full_map() {
    vk::WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < vk::MAP_TILES; ++t) {
        if ((m.tile_flags[t] & vk::TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
    vk::g_tile_searcher.clear_region_links();
    vk::g_tile_searcher.refresh_all_tiles();
    vk::g_tile_searcher.relabel_regions(vk::RELABEL_NOW);
}

// An ordered walk to the point mirrored through the map's centre (there and
// back again for a person that has arrived).
void send_across(int32_t slot) {
    vk::Chimp& c = g_chimp_manager.slots[slot];
    c.ai_status = vk::AI_WALK_TO_ORDER;
    g_chimp_manager.walk_to_tile(slot, 400 - c.tile_x, 400 - c.tile_y, vk::ROUTE_NEW_SEARCH);
}

// 1,499 persons of lords 1 to 8 on a block around the centre, each walking
// some 80 tiles to the mirrored point on the other side of the centre.
void fill_persons() {
    g_chimp_manager.clear_all_chimps();
    vk::g_structure_table.clear_structure_slots();
    vk::g_lords_state.clear_lord_records();
    for (int32_t i = 1; i < vk::CHIMP_SLOTS; ++i) {
        const int32_t x = 140 + i % 40, y = 160 + i / 40;
        const int32_t slot = g_chimp_manager.spawn_chimp(1 + i % 8, 1, x * 8, y * 8, 8, vk::PERSON_PEASANT);
        if (slot != 0) send_across(slot);
    }
    vk::update_all_chimps();  // every new person becomes active
}

int32_t resend_finished() {
    int32_t sent = 0;
    for (int32_t s = 1; s < vk::CHIMP_SLOTS; ++s) {
        const vk::Chimp& c = g_chimp_manager.slots[s];
        if (c.status != vk::CHIMP_ACTIVE || c.ai_status == vk::AI_WALK_TO_ORDER) continue;
        send_across(s);
        ++sent;
    }
    return sent;
}

int32_t count_walking() {
    int32_t n = 0;
    for (int32_t s = 1; s < vk::CHIMP_SLOTS; ++s)
        if (g_chimp_manager.slots[s].status == vk::CHIMP_ACTIVE && g_chimp_manager.slots[s].walk_state == 2) ++n;
    return n;
}

void BM_update_all_chimps_1499(benchmark::State& state) {
    flat_full_map();
    fill_persons();
    // The first tick, untimed: every new person becomes active and plans
    // its first way.
    vk::update_all_chimps();
    resend_finished();
    int64_t walking = 0, ticks = 0, resent = 0;
    for (auto _ : state) {
        vk::update_all_chimps();
        benchmark::DoNotOptimize(g_chimp_manager.live_count);
        state.PauseTiming();
        walking += count_walking();
        ++ticks;
        resent += resend_finished();
        state.ResumeTiming();
    }
    state.counters["persons"] = g_chimp_manager.live_count;
    state.counters["walking"] = ticks > 0 ? static_cast<double>(walking) / static_cast<double>(ticks) : 0.0;
    state.counters["resent"] = static_cast<double>(resent);
    g_chimp_manager.clear_all_chimps();
}
BENCHMARK(BM_update_all_chimps_1499)->Unit(benchmark::kMicrosecond);

}  // namespace
