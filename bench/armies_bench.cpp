// Speed of a player's army: 500 troops box-selected, sent as the selection
// command and formed into one group at its tick (the selection), then
// ordered to a tile 30 tiles away (the order: every member gets its place
// and its route); and the groups' per-tick passes (validation and the
// table's tick) over a full table of 499 groups. Goal: each under 0.2 ms.
// And a battle of two lords' armies at a wall: 1,000 troops in two groups,
// lord 1's ordered to assault the wall and lord 2's to attack his first
// troop, then one game tick of the fight (persons, missiles and the groups'
// passes with the pursuit of the person target). Goal: under 1 ms.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_orders.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/input/mouse.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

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
    g_chimp_manager.reset_manager();
    tribe_table_clear();
    NetSession& s = g_net_session;
    s.reset_chore_ring();
    s.handlers = chore_handler_table;
    s.networked = 0;
    s.local_slot = 1;
    s.sender_slot = 1;
    s.chore_latency = 0;
    g_game_facts.game_in_progress = 1;
}

// 500 troops of lord 1 in a block of 25 x 20 tiles, each drawn on screen.
void troops_on_screen() {
    flat_map();
    for (int32_t i = 0; i < 500; ++i) {
        const int32_t x = 150 + i % 25, y = 150 + i / 25;
        const int32_t p =
            g_chimp_manager.spawn_chimp(1, 1, x * 8 + 4, y * 8 + 4, 8, i % 2 == 0 ? PERSON_ARCHER : PERSON_SPEARMAN);
        Chimp& c = g_chimp_manager.slots[p];
        c.status = CHIMP_ACTIVE;
        c.military = 1;
        c.screen_rect[0] = static_cast<int16_t>(10 + 20 * (i % 25));
        c.screen_rect[1] = static_cast<int16_t>(10 + 20 * (i / 25));
        c.screen_rect[2] = 10;
        c.screen_rect[3] = 20;
    }
    int32_t* box = g_cursor_set.world_box;
    box[0] = 0, box[1] = 0, box[2] = 600, box[3] = 500;
}

void run_commands() {
    ++tick_counter;
    g_net_session.run_due_chores();
}

void BM_select_500_troops(benchmark::State& state) {
    troops_on_screen();
    int32_t members = 0;
    for (auto _ : state) {
        box_select();
        count_selection_categories();
        send_local_selection();
        run_commands();
        members = g_tribe_table.records[local_selection_group()].member_count;
        // The slot the command took is given back for the next round.
        state.PauseTiming();
        tribe_table_clear();
        state.ResumeTiming();
    }
    if (members != 500) state.SkipWithError("the group does not hold the 500");
    state.counters["members"] = members;
}
BENCHMARK(BM_select_500_troops)->Unit(benchmark::kMicrosecond);

void BM_order_500_troops(benchmark::State& state) {
    troops_on_screen();
    box_select();
    send_local_selection();
    run_commands();
    const int32_t group = local_selection_group();
    int32_t k = 0;
    for (auto _ : state) {
        // Back and forth between two tiles 30 tiles from the block.
        send_move_order(group, TilePlace{k % 2 == 0 ? 190 : 160, k % 2 == 0 ? 160 : 190}, 0, 1);
        run_commands();
        ++k;
    }
    int32_t walking = 0;
    for (int32_t p = 1; p < CHIMP_SLOTS; ++p) walking += g_chimp_manager.slots[p].ai_status == AI_WALK_TO_ORDER;
    if (walking != 500) state.SkipWithError("not every member walks");
    state.counters["walking"] = walking;
}
BENCHMARK(BM_order_500_troops)->Unit(benchmark::kMicrosecond);

void BM_group_tick_499_groups(benchmark::State& state) {
    flat_map();
    // Every slot of the table in use: 499 groups of two, half of them a
    // player's, half a computer lord's.
    for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
        const int32_t owner = g % 2 == 0 ? 1 : 2;
        const int32_t made = create_group(owner, 0);
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t i = 2 * (g - 1) + k;
            const int32_t p =
                g_chimp_manager.spawn_chimp(owner, owner, (100 + i % 40) * 8, (100 + i / 40) * 8, 8, PERSON_SPEARMAN);
            g_chimp_manager.slots[p].status = CHIMP_ACTIVE;
            add_group_member(p, made);
        }
    }
    for (auto _ : state) {
        validate_groups();
        tribe_table_tick();
        ++tick_counter;
    }
    if (g_tribe_table.active_count != TRIBE_SLOTS - 1) state.SkipWithError("groups were lost");
    state.counters["groups"] = g_tribe_table.active_count;
}
BENCHMARK(BM_group_tick_499_groups)->Unit(benchmark::kMicrosecond);

// The battle: a stone wall of 100 tiles at x 200; lord 1's macemen and
// archers west of it, lord 2's archers and spearmen east.
constexpr int32_t WALL_X = 200, WALL_Y0 = 150, WALL_LENGTH = 100, WALL_HEIGHT = 48;
int32_t g_armies[3] = {};

void battle() {
    flat_map();
    WorldMap& m = g_world_map;
    for (int32_t y = WALL_Y0; y < WALL_Y0 + WALL_LENGTH; ++y) {
        const int32_t t = tile_at(WALL_X, y);
        m.tile_flags[t] |= TILE_WALL;
        m.height[t] = WALL_HEIGHT;
        m.wall_damage[t] = 0;
    }
    g_tile_searcher.clear_region_links();
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    g_structure_table.clear_structure_slots();
    g_lords_state.clear_lord_records();
    for (int32_t k = 0; k < LORD_RECORDS; ++k) g_lords_state.game.teams[k] = k;
    g_missile_table.missile_table_reset();
    std::memset(m.missile_list_head, 0, sizeof m.missile_list_head);
    // Both lords play at machines of a networked game: their groups run the
    // player's group tick.
    NetSession& s = g_net_session;
    s.networked = 1;
    for (int32_t lord = 1; lord <= 2; ++lord) {
        s.slot_dpid[lord] = lord;
        g_armies[lord] = create_group(lord, 0);
    }
    for (int32_t k = 0; k < 1000; ++k) {
        const int32_t lord = k < 500 ? 1 : 2, half = k % 500;
        const int32_t row = WALL_Y0 + half % WALL_LENGTH, rank = half / WALL_LENGTH;
        const int32_t type =
            lord == 1 ? (rank <= 1 ? PERSON_MACEMAN : PERSON_ARCHER) : (rank <= 2 ? PERSON_ARCHER : PERSON_SPEARMAN);
        const int32_t x = lord == 1 ? WALL_X - 1 - 2 * rank : WALL_X + 2 + 2 * rank;
        const int32_t p = g_chimp_manager.spawn_chimp(lord, lord, x * 8 + 4, row * 8 + 4, 8, type);
        if (p == 0) continue;
        g_chimp_manager.slots[p].status = CHIMP_ACTIVE;
        g_chimp_manager.slots[p].military = 1;
        add_group_member(p, g_armies[lord]);
    }
    build_enemy_list(1);
    build_enemy_list(2);
    for (int32_t p = 1; p < CHIMP_SLOTS; ++p) {
        Chimp& c = g_chimp_manager.slots[p];
        if (c.status == CHIMP_ACTIVE) c.enemyD = static_cast<int16_t>(nearest_enemy_and_target(p));
    }
    order_group_action(g_armies[1], GROUP_ORDER_ATTACK_WALL, tile_at(WALL_X, WALL_Y0 + 50), 0, 0);
    const int32_t first = group_member(g_armies[1], 0);
    order_group_action(g_armies[2], GROUP_ORDER_ATTACK_PERSON, first, g_chimp_manager.slots[first].serial, 0);
    // The first tick plans every member's way: set-up, not battle.
    update_all_chimps();
    update_missiles();
}

void BM_battle_of_two_armies_at_a_wall_1000_troops(benchmark::State& state) {
    battle();
    int64_t ticks = 0, live = 0;
    for (auto _ : state) {
        update_all_chimps();
        update_missiles();
        validate_groups();
        tribe_table_tick();
        ++tick_counter;
        state.PauseTiming();
        ++ticks;
        if ((ticks & 63) == 0) {
            build_enemy_list(1);
            build_enemy_list(2);
        }
        int32_t n = 0;
        for (int32_t p = 1; p < CHIMP_SLOTS; ++p)
            n += g_chimp_manager.slots[p].status == CHIMP_ACTIVE && g_chimp_manager.slots[p].dying == 0;
        live += n;
        bool broken = false;
        for (int32_t y = WALL_Y0; y < WALL_Y0 + WALL_LENGTH && !broken; ++y)
            broken = (g_world_map.tile_flags[tile_at(WALL_X, y)] & TILE_WALL) == 0;
        if (n < 900 || broken) battle();
        state.ResumeTiming();
    }
    state.counters["troops"] = ticks > 0 ? static_cast<double>(live) / static_cast<double>(ticks) : 0.0;
    g_chimp_manager.clear_all_chimps();
    g_missile_table.missile_table_reset();
    NetSession& s = g_net_session;
    s.networked = 0;
    s.slot_dpid[2] = -1;
}
BENCHMARK(BM_battle_of_two_armies_at_a_wall_1000_troops)->Unit(benchmark::kMicrosecond);

}  // namespace
