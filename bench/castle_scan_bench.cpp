// Speed of the siege planner's full replan of a castle: the zone and
// distance layers, the scan of every tile near the castle into the point
// lists, the scores, the rings and the archer, support and tent point
// tables. The castle: a keep inside a square of stone walls 41 tiles across
// with a gatehouse, a moat before the south wall and 40 defending archers,
// on a flat map with the attacking force's entry 100 tiles away. The set-up
// runs once, outside the timed loop.
#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/siege_ai.h"
#include "military/siege_scan.h"
#include "military/siege_tasks.h"
#include "military/tribes.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

namespace {

using namespace vk;

constexpr int32_t CX = 200, CY = 200, HALF = 20;

void castle_on_a_flat_map() {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(400);
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if ((m.tile_flags[t] & TILE_BORDER_MASK) != 0) continue;
        m.height[t] = m.base_height[t] = 8;
    }
    for (int32_t i = -HALF; i <= HALF; ++i) {
        for (const auto& p : {std::pair{CX + i, CY - HALF}, std::pair{CX + i, CY + HALF}, std::pair{CX - HALF, CY + i},
                              std::pair{CX + HALF, CY + i}}) {
            const int32_t t = tile_at(p.first, p.second);
            m.tile_flags[t] |= TILE_WALL;
            m.height[t] = 40;
        }
        const int32_t moat = tile_at(CX + i, CY + HALF + 2);
        m.tile_flags[moat] |= TILE_MOAT;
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
    StructureTable& table = g_structure_table;
    const int32_t keep = table.create_structure(1, CX - 3, CY - 3, 8, BUILDING_KEEP_1, 7, 0, 0);
    LordRecord& lord = g_lords_state.lords[1];
    lord.key_buildings[KEY_BUILDING_KEEP].slot = keep;
    lord.key_buildings[KEY_BUILDING_KEEP].x = CX - 3;
    lord.key_buildings[KEY_BUILDING_KEEP].y = CY - 3;
    table.create_structure(1, CX - 2, CY - HALF - 2, 8, BUILDING_GATE_MAIN, 5, 0, 0);
    EntryPoint& e = g_lords_state.game.entry_points[0];
    e.x = CX, e.y = CY + 100, e.tile = tile_at(e.x, e.y);
    for (int32_t i = 0; i < 40; ++i) {
        const int32_t x = CX - 15 + i % 20, y = CY - 10 + (i / 20) * 10;
        const int32_t c = g_chimp_manager.spawn_chimp(1, 0, x * 8 + 4, y * 8 + 4, 8, PERSON_ARCHER);
        g_chimp_manager.slots[c].status = CHIMP_ACTIVE;
        g_chimp_manager.slots[c].hidden = 0;
        g_chimp_manager.slots[c].military = 1;
        g_chimp_manager.place_chimp_at_tile(c, x, y, 8);
    }
    g_siege_ai.current_owner = 2;
    siege_ai_new_force(2, 1);
}

void BM_castle_replan(benchmark::State& state) {
    castle_on_a_flat_map();
    const int32_t force = g_siege_ai.force_counter;
    for (auto _ : state) siege_ai_replan(1, force);
    const SiegeAi& s = g_siege_ai;
    state.counters["hack"] = s.point_lists[POINTS_HACK].count;
    state.counters["scale"] = s.point_lists[POINTS_SCALE].count;
    state.counters["gate"] = s.point_lists[POINTS_GATE].count;
    state.counters["moat"] = s.point_lists[POINTS_MOAT].count;
    state.counters["people"] = s.point_lists[POINTS_PEOPLE].count;
    state.counters["archer_points"] = s.archer_point_count;
    state.counters["tent_points"] = s.tent_point_count;
}
BENCHMARK(BM_castle_replan)->Unit(benchmark::kMillisecond);

void BM_castle_replan_light(benchmark::State& state) {
    castle_on_a_flat_map();
    const int32_t force = g_siege_ai.force_counter;
    siege_ai_replan(1, force);
    for (auto _ : state) siege_ai_replan_light(force);
}
BENCHMARK(BM_castle_replan_light)->Unit(benchmark::kMillisecond);

}  // namespace
