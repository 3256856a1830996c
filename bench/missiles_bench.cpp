// Speed of a battle tick: 1,999 missiles in flight over 1,499 persons, half
// of them fighting in pairs; one tick is the person update and the missile
// pass, as the game tick runs them.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimp_behaviours.h"
#include "people/chimps.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace {

using vk::g_chimp_manager;
using vk::g_missile_table;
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

// 375 pairs of knights of lords 1 and 2 side by side (too strong to fall),
// and 749 of lord 1's peasants on the ground the arrows cross.
void fill_persons() {
    g_chimp_manager.clear_all_chimps();
    vk::g_structure_table.clear_structure_slots();
    vk::g_lords_state.clear_lord_records();
    for (int32_t k = 0; k < vk::LORD_RECORDS; ++k) vk::g_lords_state.game.teams[k] = k;
    for (int32_t i = 0; i < 375; ++i) {
        const int32_t x = 150 + 3 * (i % 25), y = 150 + 2 * (i / 25);
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t s =
                g_chimp_manager.spawn_chimp(1 + side, 1 + side, (x + side) * 8, y * 8, 8, vk::PERSON_KNIGHT);
            if (s != 0) g_chimp_manager.slots[s].hps = g_chimp_manager.slots[s].max_hps = 1000000000;
        }
    }
    for (int32_t i = 0; i < 749; ++i)
        g_chimp_manager.spawn_chimp(1, 1, (100 + i % 40) * 8, (150 + i / 40) * 8, 8, vk::PERSON_PEASANT);
    vk::update_all_chimps();  // every new person becomes active
    for (int32_t k = 0; k < vk::LORD_RECORDS; ++k) vk::build_enemy_list(k);
}

// Lord 1's arrows on long flights across the peasants and the fight.
int32_t arm_arrows() {
    int32_t armed = 0;
    for (int32_t s = 1; s < vk::MISSILE_SLOTS; ++s) {
        const vk::Missile& m = g_missile_table.slots[s];
        if (m.state == vk::MISSILE_LIVE && m.lodged == 0 && m.kind == vk::MISSILE_KIND_ARROW) continue;
        if (m.state != vk::MISSILE_FREE) g_missile_table.free_missile(s);
        const int32_t y = 140 + s % 60;
        if (vk::spawn_missile(0, 1, 0, 60 * 8 + s % 8, y * 8, 40, 260 * 8, (y + s % 5) * 8, 8, vk::MISSILE_KIND_ARROW,
                              0) != 0)
            ++armed;
    }
    return armed;
}

int32_t count_flying() {
    int32_t n = 0;
    for (int32_t s = 1; s < vk::MISSILE_SLOTS; ++s)
        n += g_missile_table.slots[s].state == vk::MISSILE_LIVE && g_missile_table.slots[s].lodged == 0 ? 1 : 0;
    return n;
}

int32_t count_fighting() {
    int32_t n = 0;
    for (int32_t s = 1; s < vk::CHIMP_SLOTS; ++s) n += g_chimp_manager.slots[s].ai_status == vk::AI_FIGHTING ? 1 : 0;
    return n;
}

void BM_battle_tick_1999_missiles_1499_persons(benchmark::State& state) {
    flat_full_map();
    vk::g_random_table.seed = 99;
    vk::g_random_table.fill_random_table();
    g_missile_table.missile_table_reset();
    fill_persons();
    arm_arrows();
    vk::update_missiles();  // the new arrows become live
    arm_arrows();
    // The first tick, untimed: the fighters' first choice of targets.
    vk::update_all_chimps();
    vk::update_missiles();
    arm_arrows();
    int64_t flying = 0, fighting = 0, ticks = 0;
    double persons_us = 0, missiles_us = 0;  // wall time of each pass
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        vk::update_all_chimps();
        auto t1 = std::chrono::steady_clock::now();
        vk::update_missiles();
        auto t2 = std::chrono::steady_clock::now();
        persons_us += std::chrono::duration<double, std::micro>(t1 - t0).count();
        missiles_us += std::chrono::duration<double, std::micro>(t2 - t1).count();
        benchmark::DoNotOptimize(g_missile_table.live_count);
        state.PauseTiming();
        flying += count_flying();
        fighting += count_fighting();
        ++ticks;
        arm_arrows();
        state.ResumeTiming();
    }
    const double n = ticks > 0 ? static_cast<double>(ticks) : 1.0;
    state.counters["persons_us"] = persons_us / n;
    state.counters["missiles_us"] = missiles_us / n;
    state.counters["persons"] = g_chimp_manager.live_count;
    state.counters["flying"] = static_cast<double>(flying) / n;
    state.counters["fighting"] = static_cast<double>(fighting) / n;
    g_chimp_manager.clear_all_chimps();
    g_missile_table.missile_table_reset();
    std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
}
BENCHMARK(BM_battle_tick_1999_missiles_1499_persons)->Unit(benchmark::kMicrosecond);

}  // namespace
