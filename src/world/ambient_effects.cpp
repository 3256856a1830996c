/*
 * Turns marked map tiles into a capped emitter list and, on each tick, spawns effects from the
 * entries whose turn has come. The list and its timers live in the map, while the rebuild request
 * and the spawn hook live in the effects object. A pending request is served at the start of the
 * tick, so that tick already fires from the new list.
 */
#include "world/ambient_effects.h"

#include "net/net_session.h"
#include "people/missiles.h"
#include "platform/core/random_table.h"
#include "world/world_map.h"

namespace vk {

AmbientEffects g_ambient_effects;

namespace {

// The neighbours of the waterfall test, in the order they are tried:
// N, NE, NW, E, W, SE, SW, S.
constexpr int32_t FALL_ORDER[8] = {0, 1, 7, 2, 6, 3, 5, 4};

int32_t spawn_effect(int32_t fine_x, int32_t fine_y, int32_t height, int32_t variant) {
    return spawn_missile(0, 0, 0, fine_x, fine_y, height, 0, 0, 0, MISSILE_KIND_STEAM, variant);
}

// A river tile below a neighbouring river tile more than 80 units higher.
bool below_waterfall(const WorldMap& m, int32_t t, int32_t y) {
    // The height test is strict: beside a tile at height 100, a neighbour at 181 counts and one at
    // 180 does not.
    for (int32_t d : FALL_ORDER) {
        const int32_t n = neighbour_of(m, t, y, d);
        if (n < 0) continue;
        if ((m.tile_flags[n] & TILE_RIVER) != 0 && m.height[n] > m.height[t] + 80) return true;
    }
    return false;
}

}  // namespace

void AmbientEffects::collect_ambient_emitters(WorldMap& m) {
    AmbientEmitters& e = m.ambient_emitters;
    e.count = 0;
    auto add = [&](int32_t t, int32_t kind) {
        // The loops check the limit only between tiles, and one tile can add three entries, so
        // each add must check it too.
        if (e.count >= AMBIENT_EMITTER_SLOTS) return;
        e.tiles[e.count] = t;
        e.kinds[e.count] = kind;
        ++e.count;
    };
    for (int32_t y = 0; y < MAP_ROWS && e.count < AMBIENT_EMITTER_SLOTS; ++y) {
        const int32_t first = ROW_TABLE[static_cast<size_t>(y)].first_tile;
        // The row ends where the next one starts, so the last row reads one entry past the map's
        // rows.
        const int32_t end = ROW_TABLE[static_cast<size_t>(y) + 1].first_tile;
        for (int32_t t = first; t < end && e.count < AMBIENT_EMITTER_SLOTS; ++t) {
            const uint32_t f = m.tile_flags[t];
            if ((f & TILE_BORDER_MASK) != 0) continue;
            const uint8_t k = m.texture_kind[t];
            if ((f & TILE_RIVER) != 0 && (k & RIVER_EDGE_FALL) != 0) add(t, below_waterfall(m, t, y) ? 0 : 1);
            if (((f & TILE_RIVER) != 0 && (k & RIVER_EDGE_RUN) != 0) ||
                ((f & TILE_WATER) != 0 && (k & RIVER_EDGE_JOIN) != 0))
                add(t, 1);
            if ((f & TILE_PITCH_GROUND) != 0) add(t, 2);
        }
    }
}

void AmbientEffects::ambient_effects_tick(WorldMap& m, RandomTable& r) {
    AmbientEmitters& e = m.ambient_emitters;
    if (collect_requested != 0) {
        // Requests come from the synchronised simulation's map changes, so
        // every machine rebuilds at the same tick.
        collect_ambient_emitters(m);
        collect_requested = 0;
    }
    // The value is read before the table advances, exactly once per tick, however many emitters
    // fire.
    const int32_t v = r.value_a;
    r.next_random_a();
    ++e.tick_counter;
    const int32_t counter = e.tick_counter;
    // With v 1234 and counter 734 both remainders are 234, so the quiet time becomes 154 and drops
    // to 153 in this same tick.
    if (v % 500 == counter % 500) e.quiet_time_1 = v % 180;
    if (v % 1200 == counter % 1200) e.quiet_time_2 = v % 180;
    if (e.quiet_time_1 > 0) --e.quiet_time_1;
    if (e.quiet_time_2 > 0) --e.quiet_time_2;

    const int32_t phase = counter % 64;
    const int32_t count = e.count < 0 ? 0 : (e.count > AMBIENT_EMITTER_SLOTS ? AMBIENT_EMITTER_SLOTS : e.count);
    Spawner spawn = spawner != nullptr ? spawner : spawn_effect;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t t = e.tiles[i];
        if (t < 0 || t >= MAP_TILES) continue;
        // A negative result has a remainder of zero or below, so while the counter is non-negative
        // it can match only phase 0.
        const int16_t mixed = static_cast<int16_t>(m.tile_random[t] ^ v);
        if (mixed % 64 != phase) continue;
        const int32_t kind = e.kinds[i];
        // Kind 0 has its own quiet time; kinds 1 and 2 share the other.
        const int32_t quiet = kind == 0 ? e.quiet_time_2 : e.quiet_time_1;
        if (quiet != 0 || kind < 0 || kind > 2) continue;
        const int32_t y = TILE_ROW[static_cast<size_t>(t)];
        const int32_t x = tile_x(t, y);
        spawn(x * 8 + 4, y * 8 + 4, m.height[t], kind);
    }
}

void collect_ambient_emitters() { g_ambient_effects.collect_ambient_emitters(g_world_map); }

void ambient_effects_tick() { g_ambient_effects.ambient_effects_tick(g_world_map, g_random_table); }

void request_ambient_emitter_collect() { g_ambient_effects.request_collect(); }

}  // namespace vk
