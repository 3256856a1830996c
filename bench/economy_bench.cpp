// Speed of a lords' economy: one game tick with 8 lords, each with a keep,
// a campground and 73 working buildings (600 buildings in all), and 1,000
// persons: the workers of those buildings (workshop workers at work, writing
// their entries) and idle peasants. Persons whose behaviour is not built yet
// run the shared minimum. The mean over the ticks includes every periodic
// job of the 200-tick week (worker assignment, families, chickens, the
// weekly and monthly economy). Goal: a tick under 0.5 ms.
#include "buildings/game_tick.h"
#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "buildings/workers.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "ui/screens.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vk;

constexpr int32_t LORDS = 8;
constexpr int32_t BUILDINGS_PER_LORD = 73;  // + keep and campground: 75
constexpr int32_t PERSONS = 1000;

// Working buildings of a town, in turn.
constexpr int32_t TOWN[] = {
    BUILDING_HOUSE,       BUILDING_WOODCUTTERS_HUT, BUILDING_FLETCHER,   BUILDING_HOUSE,        BUILDING_WHEAT_FARM,
    BUILDING_BLACKSMITH,  BUILDING_HUNTERS_HUT,     BUILDING_POLETURNER, BUILDING_HOUSE,        BUILDING_APPLE_FARM,
    BUILDING_ARMOURER,    BUILDING_QUARRY,          BUILDING_TANNER,     BUILDING_MILL,         BUILDING_BAKER,
    BUILDING_HOUSE,       BUILDING_BREWER,          BUILDING_INN,        BUILDING_WELL,         BUILDING_GRANARY,
    BUILDING_IRON_MINE,   BUILDING_HOPS_FARM,       BUILDING_CHURCH_1,   BUILDING_GARDEN,       BUILDING_GOODS_YARD,
    BUILDING_CATTLE_FARM, BUILDING_STOCKS,          BUILDING_ARMOURY,    BUILDING_PITCH_DIGGER,
};
constexpr int32_t TOWN_KINDS = sizeof TOWN / sizeof TOWN[0];

std::vector<int32_t> workshop_workers;

void flat_map() {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = 8;
        m.base_height[t] = 8;
    }
    g_tile_searcher.clear_region_links();
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
}

int32_t place(int32_t type, int32_t lord, int32_t x, int32_t y) {
    StructureTable& table = g_structure_table;
    const int32_t slot = table.create_structure(lord, x, y, 8, type, 3, 0, 0);
    if (slot == 0) return 0;
    Structure& s = table.slots[slot];
    if (s.entrance_x == 0 && s.entrance_y == 0) {
        s.entrance_x = static_cast<int16_t>(x);
        s.entrance_y = static_cast<int16_t>(y + 3);
    }
    return slot;
}

int32_t spawn_active(int32_t lord, int32_t type, int32_t x, int32_t y) {
    ChimpManager& people = g_chimp_manager;
    const int32_t c = people.spawn_chimp(lord, lord, x * 8, y * 8, 8, type);
    if (c != 0) people.slots[c].status = CHIMP_ACTIVE;
    return c;
}

bool is_workshop(int32_t type) { return type >= BUILDING_FLETCHER && type <= BUILDING_BREWER; }

void build_economy(benchmark::State& state) {
    flat_map();
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_net_session.networked = 0;
    g_net_session.local_slot = 1;
    game_paused = 0;
    StructureTable& table = g_structure_table;
    LordsState& lords = g_lords_state;
    table.clear_structure_slots();
    g_chimp_manager.clear_all_chimps();
    lords.clear_lord_records();
    lords.reset_teams();
    lords.phase = 0;
    clear_lord_statistics();
    lords.set_default_market_prices();
    workshop_workers.clear();

    int32_t persons = 0;
    for (int32_t lord = 1; lord <= LORDS; ++lord) {
        const int32_t x0 = 100 + ((lord - 1) % 4) * 50, y0 = 120 + ((lord - 1) / 4) * 65;
        const int32_t keep = place(BUILDING_KEEP_1, lord, x0, y0);
        g_world_map.building_id[table.slots[keep].tile] = static_cast<int16_t>(keep);
        place(BUILDING_CAMPGROUND, lord, x0 + 10, y0);
        LordRecord& l = lords.lords[lord];
        l.popularity = 6000;
        l.tax_level = 3;
        // Until the granaries count their food the people go hungry; a long
        // festival makes up for it, so the towns neither empty nor grow.
        l.popularity_modifiers[4] = 30000;
        l.ration_level = 2;
        l.goods[GOOD_GOLD] = 1000;
        for (int32_t i = 0; i < BUILDINGS_PER_LORD; ++i) {
            const int32_t type = TOWN[(i + lord) % TOWN_KINDS];
            const int32_t x = x0 + (i % 9) * 5, y = y0 + 8 + (i / 9) * 5;
            const int32_t slot = place(type, lord, x, y);
            if (slot == 0) continue;
            int32_t types[WORKER_SLOTS];
            const int32_t n = worker_types_for_slots(type, table.slots[slot].workers_wanted, types);
            for (int32_t k = 0; k < n && persons < PERSONS; ++k) {
                const int32_t c = spawn_active(lord, types[k], x, y + 3);
                if (c == 0) continue;
                table.set_worker_slot(slot, c, k);
                ++persons;
                if (is_workshop(type)) {
                    g_chimp_manager.slots[c].ai_status = 5;
                    workshop_workers.push_back(c);
                }
            }
        }
        table.store_goods(lord, GOOD_BREAD, 200);
        table.store_goods(lord, GOOD_STONE, 40);
    }
    // The rest are idle peasants at the campgrounds.
    for (int32_t i = 0; persons < PERSONS && i < 4 * PERSONS; ++i) {
        const int32_t lord = 1 + i % LORDS;
        const int32_t x0 = 100 + ((lord - 1) % 4) * 50, y0 = 120 + ((lord - 1) / 4) * 65;
        if (spawn_active(lord, PERSON_PEASANT, x0 + 11 + (i / LORDS) % 6, y0 + 3 + (i / 48) % 4) != 0) ++persons;
    }
    run_game_tick();  // every building live
    if (table.live_count != LORDS * (BUILDINGS_PER_LORD + 2) || persons != PERSONS) {
        const std::string why = "the economy was not built whole: " + std::to_string(table.live_count) +
                                " buildings, " + std::to_string(persons) + " persons";
        state.SkipWithError(why.c_str());
    }
}

// The workshop workers at work: each writes his entry, as his behaviour will.
void workers_write_entries() {
    StructureTable& table = g_structure_table;
    for (int32_t c : workshop_workers) {
        const Chimp& w = g_chimp_manager.slots[c];
        if (Structure* s = table.used(w.building)) {
            s->worker_entries[w.crew_slot & 3] = static_cast<int16_t>(c);
            table.set_structure_work_state(w.building, 1);
        }
    }
}

void BM_lord_economy_tick(benchmark::State& state) {
    build_economy(state);
    workers_write_entries();  // the first tick, untimed
    run_game_tick();
    for (auto _ : state) {
        workers_write_entries();
        run_game_tick();
    }
    state.counters["buildings"] = g_structure_table.live_count;
    state.counters["persons"] = g_chimp_manager.live_count;
}
BENCHMARK(BM_lord_economy_tick)->Unit(benchmark::kMicrosecond);

// The phase-95 job alone: every lord collects, orders and serves the
// buildings that lack workers (all of them, nobody idle to send).
void BM_assign_workers_8_lords(benchmark::State& state) {
    build_economy(state);
    StructureTable& table = g_structure_table;
    for (int32_t i = 1; i < table.high_water; ++i) table.slots[i].workers_missing = table.slots[i].workers_wanted;
    for (int32_t lord = 1; lord <= LORDS; ++lord) {
        g_lords_state.lords[lord].workers_missing = 100;
        g_lords_state.lords[lord].peasants_at_campfire = 1;
    }
    g_lords_state.assign_workers();  // the first run, untimed
    for (auto _ : state) g_lords_state.assign_workers();
}
BENCHMARK(BM_assign_workers_8_lords)->Unit(benchmark::kMicrosecond);

}  // namespace
