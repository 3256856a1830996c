// Speed of a working economy: one game tick with 8 lords, 600 buildings and
// about 1,000 workers in their job cycles. Each lord has a town of the
// headless runner (keep, stockpiles, granary, houses, quarry and oxen base,
// iron mine, pitch digger, three farms, mill, bakery and brewery: 33
// buildings) and a block of 20 more iron mines (two miners each, who work
// without supplies) and 22 more mills (three millers each, who look for
// wheat in the stores and rest while there is none): 75 buildings and 121
// jobs a lord. 125 peasants arrive at each campground; the towns run 3,000 ticks
// before the measurement, so every worker has arrived and is at work.
// Goal: a tick under 1 ms.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "platform/app/headless_run.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vk;

constexpr int32_t EXTRA_MINES = 20;
constexpr int32_t EXTRA_MILLS = 22;

void BM_WorkerCyclesTick(benchmark::State& state) {
    headless_new_world(3);
    for (int32_t k = 1; k <= 8; ++k) {
        const int32_t cx = 110 + ((k - 1) % 4) * 60, cy = 170 + ((k - 1) / 4) * 70;
        if (headless_place_town(k, cx, cy, nullptr) == 0) {
            state.SkipWithError("a town could not be placed");
            return;
        }
        // The block lies north of the first row of towns, south of the second.
        const int32_t bx = cx - 2 + ((k - 1) % 4 == 3 ? -26 : 0), by = k <= 4 ? 100 : 272;
        if (headless_place_works_block(k, bx, by, EXTRA_MINES, EXTRA_MILLS) != EXTRA_MINES + EXTRA_MILLS) {
            state.SkipWithError("a block of workplaces could not be placed");
            return;
        }
        headless_add_peasants(k, 125);
    }
    headless_run_ticks(3000);  // includes the first ticks, untimed
    for (auto _ : state) {
        for (int32_t k = 1; k <= 8; ++k) g_lords_state.lords[k].popularity = 7000;
        run_game_tick();
    }
    int32_t persons = 0, workers = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        const Chimp& c = g_chimp_manager.slots[s];
        if (c.status == CHIMP_FREE) continue;
        ++persons;
        const bool town_worker = c.type >= PERSON_QUARRY_MASON && c.type <= PERSON_BREWER && c.type != PERSON_QUARRY_OX;
        if (town_worker || c.type == PERSON_MINER_1 || c.type == PERSON_MINER_2) ++workers;
    }
    int32_t buildings = 0;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (g_structure_table.slots[s].state != STRUCTURE_FREE) ++buildings;
    state.counters["persons"] = persons;
    state.counters["workers"] = workers;
    state.counters["buildings"] = buildings;
    headless_new_world(3);
}
BENCHMARK(BM_WorkerCyclesTick)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
