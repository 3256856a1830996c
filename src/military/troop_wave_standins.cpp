/*
 * Counts the living deer, makes groups of new persons at a tile and hands out remembered entry
 * points in turn. Both spawn functions create the group first, fill in its record through the
 * tribe table and only then add persons. The entry cursor is kept in the lords' game block, so it
 * carries over from call to call.
 */
#include "military/troop_wave_standins.h"

#include "buildings/lords.h"
#include "military/siege_force_standins.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/tile_searcher.h"

namespace vk {

TroopWaves g_troop_waves;

void count_deer() {
    const ChimpManager& people = g_chimp_manager;
    int32_t n = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = people.slots[c];
        if (p.status == CHIMP_ACTIVE && p.type == PERSON_DEER && p.dying == 0) ++n;
    }
    g_troop_waves.start_deer = n;
}

int32_t spawn_ai_wave_group(int32_t, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t type,
                            int32_t count) {
    if (x <= 0 && y <= 0) return 0;
    const int32_t group = create_group(owner, 0);
    Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return 0;
    t->group_type = static_cast<int16_t>(group_kind);
    // The flood has to run first, because the spawn takes its spaced points from it.
    g_tile_searcher.flood_avoiding_units(x, y, -1, -1, 2000, FLOOD_FRESH);
    g_tile_searcher.spawn_wave_at_spaced_points(owner, 0, count, type, group);
    return group;
}

namespace {

constexpr int32_t TROOP_SPAWN_HEIGHT = 8;
constexpr int32_t ENTRY_POINTS_REMEMBERED = 4;

void spawn_members(int32_t group, int32_t owner, int32_t x, int32_t y, int32_t type, int32_t count) {
    ChimpManager& people = g_chimp_manager;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = people.spawn_chimp(owner, 0, x * 8, y * 8, TROOP_SPAWN_HEIGHT, type);
        // The first failed spawn ends this type's run, and the members already made stay in the
        // group.
        if (c == 0) return;
        add_group_member(c, group);
    }
}

}  // namespace

int32_t spawn_troop_group(int32_t spot, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t first_type,
                          int32_t second_type, int32_t first_count, int32_t second_count) {
    if (x <= 0 && y <= 0) return 0;
    const int32_t group = create_group(owner, 0);
    Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return 0;
    t->group_type = static_cast<int16_t>(group_kind);
    t->spot = static_cast<int16_t>(spot);
    t->force = static_cast<int16_t>(g_siege_forces.force_counter);
    spawn_members(group, owner, x, y, first_type, first_count);
    spawn_members(group, owner, x, y, second_type, second_count);
    t->march_order = 1;
    return group;
}

int32_t next_entry_point(int32_t& x, int32_t& y) {
    GameBlock& g = g_lords_state.game;
    int32_t cursor = g.entry_point_cursor;
    // A cursor outside 0..3 restarts at 0, which keeps the index below inside the table.
    if (cursor < 0 || cursor >= ENTRY_POINTS_REMEMBERED) cursor = 0;
    for (int32_t k = 0; k < ENTRY_POINTS_REMEMBERED; ++k) {
        const int32_t i = (cursor + k) % ENTRY_POINTS_REMEMBERED;
        // Only x is tested, so a point with x 0 counts as unset whatever its y.
        if (g.remembered_entry_points[i][0] == 0) continue;
        x = g.remembered_entry_points[i][0];
        y = g.remembered_entry_points[i][1];
        // With the cursor at 2, point 2 unset and point 3 set, point 3 is returned and the cursor
        // becomes (3 + 1) % 4 = 0.
        g.entry_point_cursor = static_cast<int16_t>((i + 1) % ENTRY_POINTS_REMEMBERED);
        return 1;
    }
    return 0;
}

}  // namespace vk
