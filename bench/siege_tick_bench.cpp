// Speed of a whole game tick during a siege: `run_game_tick`, as the frame
// loop calls it, over a world at the tables' limits: 1,499 persons (every
// slot of the person table) and about 2,000 missiles in flight (1,899 at the
// start of each tick, with room left for the 100 shots the troops may loose
// in it). Goal: under 1.5 ms a tick.
//
// The world: a castle (a keep inside a square of stone walls 41 tiles
// across with a gatehouse and a moat before the south wall) held by
// archers and crossbowmen on the walls and archers, macemen and spearmen in
// the bailey. In the first benchmark the castle is the local lord's and the
// other seven lords, every one a computer lord, besiege it, each with a
// force of archers, crossbowmen, spearmen, pikemen, macemen, swordsmen,
// knights, laddermen and engineers camped 30 to 42 tiles out in its own
// direction; the seven are one team. Each force starts in its assault, so
// the siege planner replans and hands out its task codes at once and again
// every assault interval. In the second the castle is computer lord 2's and
// the local lord, who has no keep, attacks it with the same seven armies
// ordered at the walls: the computer castle's defence (wall archers, tower
// posts, keep groups, dogs, oil, the danger list) runs instead of the
// planner.
//
// The steady state: before every timed tick (untimed) the missiles that
// stopped flying are taken off and new arrows and bolts shot from behind the
// camps to the castle's foot fill the table up to 1,899 in flight. The
// world is built anew (untimed) every 400 ticks, the planner's assault
// interval, and when fewer than 1,200 persons live; each new world first
// runs 150 ticks (untimed) for the armies to close in, so that the timed
// ticks run the siege in its fighting. Each set-up checks the counts, and a
// tick after which the missiles cannot be refilled reports an error.
#include "world/world_fixture.h"

#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_orders.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "people/person_types.h"
#include "platform/core/random_table.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

namespace {

using namespace vk;

constexpr int32_t CX = 200, CY = 200, HALF = 20, WALL_HEIGHT = 40;
constexpr int32_t ATTACKERS = 7;  // lords 2..8
constexpr int32_t PERSONS = CHIMP_SLOTS - 1;
constexpr int32_t MISSILES = MISSILE_SLOTS - 1;
constexpr int32_t ROOM = 100;
constexpr int32_t TICKS_PER_WORLD = 400;
constexpr int32_t WARM_UP_TICKS = 150;
constexpr int32_t FEWEST_PERSONS = 1200;

// The direction of lord 2 + k's camp, in eighths of a turn.
constexpr int32_t DIRS[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// One attacking army: (group kind, person type, members) per group.
struct ArmyGroup {
    int32_t kind, type, members;
};
constexpr ArmyGroup ARMY[] = {
    {TRIBE_KIND_ARCHERS, PERSON_ARCHER, 20},          {TRIBE_KIND_ARCHERS, PERSON_ARCHER, 20},
    {TRIBE_KIND_CROSSBOWMEN, PERSON_CROSSBOWMAN, 20}, {TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN, 15},
    {TRIBE_KIND_SPEARMEN, PERSON_SPEARMAN, 15},       {TRIBE_KIND_PIKEMEN, PERSON_PIKEMAN, 20},
    {TRIBE_KIND_MACEMEN, PERSON_MACEMAN, 15},         {TRIBE_KIND_MACEMEN, PERSON_MACEMAN, 15},
    {TRIBE_KIND_SWORDSMEN, PERSON_SWORDSMAN, 10},     {TRIBE_KIND_KNIGHTS, PERSON_KNIGHT, 5},
    {TRIBE_KIND_LADDERMEN, PERSON_LADDERMAN, 8},      {TRIBE_KIND_ENGINEERS, PERSON_ENGINEER, 8},
};

int32_t count_persons() {
    int32_t n = 0;
    for (int32_t p = 1; p < CHIMP_SLOTS; ++p) {
        const Chimp& c = g_chimp_manager.slots[p];
        n += c.status != CHIMP_FREE && c.dying == 0 ? 1 : 0;
    }
    return n;
}

// A new missile flies from the next missile pass on.
bool flying(const Missile& m) { return (m.state == MISSILE_NEW || m.state == MISSILE_LIVE) && m.lodged == 0; }

int32_t count_flying() {
    int32_t n = 0;
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) n += flying(g_missile_table.slots[s]) ? 1 : 0;
    return n;
}

// The missiles that stopped flying are taken off, and new arrows and bolts
// of the attackers, shot from behind their camps to the foot of the
// castle's wall on their side, fill the table up to all but ROOM slots: the
// room the troops' own shots of the next tick take.
void rearm_missiles(bool planner) {
    MissileTable& table = g_missile_table;
    int32_t live = 0;
    for (int32_t s = 1; s < MISSILE_SLOTS; ++s) {
        const Missile& m = table.slots[s];
        if (flying(m)) ++live;
        else if (m.state != MISSILE_FREE) table.free_missile(s);
    }
    // The free-slot search starts again from the first slot.
    table.search_start = 1;
    for (int32_t i = live; i < MISSILES - ROOM; ++i) {
        const int32_t k = i % ATTACKERS, side = i % 21 - 10;
        const int32_t dx = DIRS[k][0], dy = DIRS[k][1];
        const int32_t x0 = CX + 75 * dx - side * dy, y0 = CY + 75 * dy + side * dx;
        const int32_t x1 = CX + 27 * dx - side * dy, y1 = CY + 27 * dy + side * dx;
        spawn_missile(0, planner ? 2 + k : 1, 0, x0 * 8 + i % 8, y0 * 8 + 4, 24, x1 * 8 + 4, y1 * 8 + i % 8, 8,
                      i % 3 == 0 ? MISSILE_KIND_BOLT : MISSILE_KIND_ARROW, 0);
    }
}

void spawn_at(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t type) {
    g_chimp_manager.spawn_chimp(owner, 0, x * 8, y * 8, z, type);
}

// The castle of `castle_lord` and its garrison; the attackers' armies of
// the other lords (the local lord 1 attacks with the whole army when he is
// not the castle's lord).
void siege_world(int32_t castle_lord) {
    // The same random values every time: the new map's tile values are
    // drawn from the table as well.
    g_random_table.seed = 4711;
    g_random_table.fill_random_table();
    test::flat_world();
    WorldMap& m = g_world_map;
    g_random_table.seed = 4711;
    g_random_table.fill_random_table();
    for (int32_t i = -HALF; i <= HALF; ++i) {
        for (const auto& p : {std::pair{CX + i, CY - HALF}, std::pair{CX + i, CY + HALF}, std::pair{CX - HALF, CY + i},
                              std::pair{CX + HALF, CY + i}}) {
            const int32_t t = tile_at(p.first, p.second);
            m.tile_flags[t] |= TILE_WALL;
            m.height[t] = WALL_HEIGHT;
        }
        m.tile_flags[tile_at(CX + i, CY + HALF + 2)] |= TILE_MOAT;
    }
    g_tile_searcher.clear_region_links();
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);

    NetSession& s = g_net_session;
    s.networked = 0;
    s.local_slot = 1;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
    s.slot_dpid[1] = 1;
    GameFacts& facts = g_game_facts;
    facts.game_mode = GAME_MODE_MILITARY;
    facts.mission = 0;
    facts.game_in_progress = 1;
    facts.game_view_shown = 1;
    g_lords_state.game.teams[1] = 1;
    for (int32_t lord = 2; lord <= MAX_PLAYER_SLOTS; ++lord) g_lords_state.game.teams[lord] = 2;

    StructureTable& table = g_structure_table;
    const int32_t keep = table.create_structure(castle_lord, CX - 3, CY - 3, 8, BUILDING_KEEP_1, 7, 0, 0);
    LordRecord& lord = g_lords_state.lords[castle_lord];
    lord.key_buildings[KEY_BUILDING_KEEP].slot = keep;
    lord.key_buildings[KEY_BUILDING_KEEP].x = CX - 3;
    lord.key_buildings[KEY_BUILDING_KEEP].y = CY - 3;
    table.create_structure(castle_lord, CX - 2, CY - HALF - 2, 8, BUILDING_GATE_MAIN, 5, 0, 0);
    for (int32_t k = 0; k < ENTRY_SIGNPOSTS; ++k) {
        EntryPoint& e = g_lords_state.game.entry_points[k];
        e.x = CX + 120 * DIRS[k][0], e.y = CY + 120 * DIRS[k][1], e.tile = tile_at(e.x, e.y);
    }

    // The attackers: one force for each computer lord, adopted by its first
    // group and so in its assault from the first tick.
    tribe_table_clear();
    siege_ai_clear();
    const bool planner = castle_lord == 1;
    for (int32_t k = 0; k < ATTACKERS; ++k) {
        const int32_t owner = planner ? 2 + k : 1;
        if (planner) g_siege_ai.current_force = siege_ai_new_force(0, k + 1);
        int32_t n = 0;
        for (const ArmyGroup& a : ARMY) {
            const int32_t r = 30 + (n % 4) * 4, side = (n / 4) * 8 - 8;
            const int32_t x = CX + r * DIRS[k][0] - side * DIRS[k][1], y = CY + r * DIRS[k][1] + side * DIRS[k][0];
            spawn_troop_group(n, a.kind, x, y, owner, a.type, 0, a.members, 0);
            ++n;
        }
    }
    // The garrison fills the person table: archers and crossbowmen along
    // the walls, the rest archers, macemen and spearmen in the bailey.
    for (int32_t i = 0; count_persons() < PERSONS && i < 8 * HALF; ++i) {
        const int32_t side = i % 4, along = i / 4 - HALF + 1;
        const int32_t x = side == 0 ? CX + along : side == 1 ? CX + HALF : side == 2 ? CX + along : CX - HALF;
        const int32_t y = side == 0 ? CY - HALF : side == 1 ? CY + along : side == 2 ? CY + HALF : CY + along;
        spawn_at(castle_lord, x, y, WALL_HEIGHT, i % 3 == 0 ? PERSON_CROSSBOWMAN : PERSON_ARCHER);
    }
    for (int32_t i = 0; count_persons() < PERSONS && i < 1000; ++i)
        spawn_at(castle_lord, CX - 15 + i % 31, CY + 6 + (i / 31) % 12, 8,
                 i % 4 == 0   ? PERSON_ARCHER
                 : i % 2 == 0 ? PERSON_MACEMAN
                              : PERSON_SPEARMAN);
    // The new persons step onto the map as at any tick before the siege.
    update_all_chimps();
    validate_groups();
    if (!planner) {
        // The local lord's army is ordered at the wall on its side.
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe* t = g_tribe_table.active(g);
            if (t == nullptr || t->owner != 1 || t->member_count == 0) continue;
            const Chimp& c = g_chimp_manager.slots[group_member(g, 0)];
            const int32_t dx = c.tile_x > CX + HALF ? 1 : c.tile_x < CX - HALF ? -1 : 0;
            const int32_t dy = c.tile_y > CY + HALF ? 1 : c.tile_y < CY - HALF ? -1 : 0;
            order_group_action(g, GROUP_ORDER_ATTACK_WALL, tile_at(CX + HALF * dx, CY + HALF * dy), 0, 0);
        }
    }
    rearm_missiles(planner);
}

struct Totals {
    int64_t ticks = 0, worlds = 0, persons = 0, flying = 0;
};

// A new world; false (with the benchmark's error) when its counts are short.
bool new_world(benchmark::State& state, int32_t castle_lord, Totals& totals) {
    siege_world(castle_lord);
    ++totals.worlds;
    if (count_persons() != PERSONS || count_flying() != MISSILES - ROOM) {
        state.SkipWithError("the siege's world is short of persons or missiles");
        return false;
    }
    // The armies close in before the timed ticks: they fight from the first.
    for (int32_t t = 0; t < WARM_UP_TICKS; ++t) {
        run_game_tick();
        rearm_missiles(castle_lord == 1);
    }
    if (count_persons() < FEWEST_PERSONS || count_flying() < MISSILES - ROOM) {
        state.SkipWithError("the siege's armies did not last the warm-up");
        return false;
    }
    return true;
}

void run_siege(benchmark::State& state, int32_t castle_lord) {
    Totals totals;
    if (!new_world(state, castle_lord, totals)) return;
    int32_t age = 0;
    for (auto _ : state) {
        run_game_tick();
        state.PauseTiming();
        ++totals.ticks;
        const int32_t persons = count_persons();
        totals.persons += persons;
        totals.flying += count_flying();
        bool ok = true;
        if (++age >= TICKS_PER_WORLD || persons < FEWEST_PERSONS) {
            age = 0;
            ok = new_world(state, castle_lord, totals);
        } else {
            rearm_missiles(castle_lord == 1);
            if (count_flying() < MISSILES - ROOM) {
                state.SkipWithError("the missiles could not be kept in flight");
                ok = false;
            }
        }
        if (!ok) break;
        state.ResumeTiming();
    }
    const double n = totals.ticks > 0 ? static_cast<double>(totals.ticks) : 1.0;
    state.counters["persons"] = static_cast<double>(totals.persons) / n;
    state.counters["still_flying"] = static_cast<double>(totals.flying) / n;
    state.counters["worlds"] = static_cast<double>(totals.worlds);
    g_chimp_manager.clear_all_chimps();
    g_missile_table.missile_table_reset();
    g_game_facts.game_view_shown = 0;
}

void BM_siege_tick_seven_computer_lords_attack(benchmark::State& state) { run_siege(state, 1); }
BENCHMARK(BM_siege_tick_seven_computer_lords_attack)->Unit(benchmark::kMicrosecond);

void BM_siege_tick_computer_castle_defends(benchmark::State& state) { run_siege(state, 2); }
BENCHMARK(BM_siege_tick_computer_castle_defends)->Unit(benchmark::kMicrosecond);

}  // namespace
