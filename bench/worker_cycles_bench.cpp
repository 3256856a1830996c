// Speed of a working economy: one game tick with 8 lords, each with a town
// of the headless runner (keep, stockpiles, granary, quarry and oxen base,
// iron mine, pitch digger, farms, mill, bakery and brewery) and 125
// persons: the town's workers in their job cycles (fetching, working,
// delivering, pausing) and the peasants at the campfire. The towns run
// 1,500 ticks before the measurement, so every worker is at work.
// Goal: a tick under 1 ms.
#include "buildings/game_tick.h"
#include "buildings/structures.h"
#include "platform/app/headless_run.h"
#include "people/chimps.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vk;

void BM_WorkerCyclesTick(benchmark::State& state) {
    headless_new_world(3);
    for (int32_t k = 1; k <= 8; ++k) {
        const int32_t cx = 110 + ((k - 1) % 4) * 60, cy = 170 + ((k - 1) / 4) * 70;
        if (headless_place_town(k, cx, cy, nullptr) == 0) {
            state.SkipWithError("a town could not be placed");
            return;
        }
        headless_add_peasants(k, 125);
    }
    headless_run_ticks(1500);
    int32_t persons = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
        if (g_chimp_manager.slots[s].status != CHIMP_FREE) ++persons;
    for (auto _ : state) {
        for (int32_t k = 1; k <= 8; ++k) g_lords_state.lords[k].popularity = 7000;
        run_game_tick();
    }
    state.counters["persons"] = persons;
    int32_t buildings = 0;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (g_structure_table.slots[s].state != STRUCTURE_FREE) ++buildings;
    state.counters["buildings"] = buildings;
    headless_new_world(3);
}
BENCHMARK(BM_WorkerCyclesTick)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
