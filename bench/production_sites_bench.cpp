// Speed of the production buildings' own handlers: one structure pass over
// 900 raw-material sites, farms, food-chain buildings and stores of 8 lords,
// every worker entry set as if every worker were at work (the iron mines'
// and quarries' parts run, the mills grind, the cattle farms milk) and
// every farm with its fields listed. Goal: a pass under 0.3 ms.
#include "buildings/farm_fields.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/stamps.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "ui/screens.h"
#include "world/screen_order.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using namespace vk;

constexpr int32_t LORDS = 8;
constexpr int32_t PER_LORD = 112;

constexpr int32_t SITES[] = {
    BUILDING_WOODCUTTERS_HUT, BUILDING_IRON_MINE, BUILDING_QUARRY,     BUILDING_PITCH_DIGGER,
    BUILDING_HUNTERS_HUT,     BUILDING_OXEN_BASE, BUILDING_WHEAT_FARM, BUILDING_HOPS_FARM,
    BUILDING_CATTLE_FARM,     BUILDING_MILL,      BUILDING_GRANARY,    BUILDING_INN,
    BUILDING_GOODS_YARD,      BUILDING_ARMOURY,   BUILDING_STABLES,    BUILDING_HOUSE,
};
constexpr int32_t KINDS = sizeof SITES / sizeof SITES[0];

void build_sites(benchmark::State& state) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_net_session.networked = 0;
    StructureTable& table = g_structure_table;
    table.clear_structure_slots();
    g_lords_state.clear_lord_records();
    int32_t made = 0;
    for (int32_t lord = 1; lord <= LORDS; ++lord) {
        LordRecord& l = g_lords_state.lords[lord];
        l.ale_interval = 36;
        l.start_goods[GOOD_STONE] = 1000000;
        l.start_goods[GOOD_BREAD] = 1000000;
        for (int32_t i = 0; i < PER_LORD; ++i) {
            const int32_t type = SITES[(i + lord) % KINDS];
            const int32_t n = (lord - 1) * PER_LORD + i;
            const int32_t x = 110 + (n % 36) * 5, y = 110 + (n / 36) * 7;
            const int32_t slot = table.create_structure(lord, x, y, 8, type, 3, 0, 0);
            if (slot == 0) continue;
            ++made;
            Structure& s = table.slots[slot];
            // Fields of farms: the tiles beside the farm.
            for (int32_t k = 0; k < WHEAT_FIELD_TILES; ++k) s.tile_list[k] = tile_at(x + 3 + k % 6, y + k / 6 % 4);
            if (type == BUILDING_QUARRY) s.parent_slot = static_cast<int16_t>(slot);  // a pile of its own kind
        }
    }
    run_game_tick();
    if (made != LORDS * PER_LORD) {
        const std::string why = "only " + std::to_string(made) + " sites were built";
        state.SkipWithError(why.c_str());
    }
}

void BM_production_sites_pass(benchmark::State& state) {
    build_sites(state);
    StructureTable& table = g_structure_table;
    auto pass = [&] {
        for (int32_t i = 1; i < table.high_water; ++i)
            for (int16_t& e : table.slots[i].worker_entries) e = 1;
        ++tick_counter;
        table.update_structures();
    };
    pass();  // the first pass, untimed
    for (auto _ : state) pass();
    state.counters["buildings"] = table.live_count;
}
BENCHMARK(BM_production_sites_pass)->Unit(benchmark::kMicrosecond);

}  // namespace
