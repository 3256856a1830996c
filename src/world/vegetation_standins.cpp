/*
 * Answers whether a spot is clear of trees by a breadth-first flood over the map's tiles; two
 * entry points share it and differ only in the flags that stop it. The other functions are inert:
 * they change nothing, and those with a result return 0. Two shared counters are defined last.
 */
#include "world/vegetation_standins.h"

#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>

namespace vk {

namespace {

// A small ring flood of its own: the limits the vegetation passes (2 to 4)
// reach at most a 7 x 7 block, far below the queue.
constexpr int32_t QUEUE = 256;

bool holds_tree(int32_t tile) {
    const int32_t id = g_world_map.plant_id[tile];
    // Rocks share this layer, with ids from ROCK_ID_BASE up, and must not reach the plant lookup.
    if (id <= 0 || id >= ROCK_ID_BASE) return false;
    const Plant* p = g_vegetation.plant(id);
    return p != nullptr && p->type >= 1 && p->type <= 4;
}

int32_t tree_flood(int32_t limit, int32_t x, int32_t y, uint32_t block) {
    const WorldMap& m = g_world_map;
    const int32_t start = tile_at(x, y);
    if (start < 0) return 0;
    limit = std::min(limit, 6);
    int32_t qt[QUEUE], qx[QUEUE], qy[QUEUE], qd[QUEUE];
    qt[0] = start, qx[0] = x, qy[0] = y, qd[0] = 1;
    int32_t len = 1;
    for (int32_t head = 0; head < len; ++head) {
        // Distances leave the queue in rising order. With limit 2, the first tile at 3 comes out
        // after all at 2 have had their neighbours tested.
        if (qd[head] > limit) return 1;
        for (int32_t d = 0; d < 8; ++d) {
            const int32_t nx = qx[head] + DIRECTION_STEPS[d].dx;
            const int32_t ny = qy[head] + DIRECTION_STEPS[d].dy;
            const int32_t t = tile_at(nx, ny);
            if (t < 0) continue;
            // The queue doubles as the visited list, so a tree on the start tile itself is never
            // counted.
            if (std::find(qt, qt + len, t) != qt + len) continue;
            // Must precede the plant test below, which would skip the tree's tile.
            if (holds_tree(t)) return 0;
            if (m.plant_id[t] != 0 || (m.tile_flags[t] & block) != 0) continue;
            if (len == QUEUE) continue;
            qt[len] = t, qx[len] = nx, qy[len] = ny, qd[len] = qd[head] + 1;
            ++len;
        }
    }
    // An enclosed spot without trees ends here too, with the same answer as a tree found.
    return 0;
}

}  // namespace

int32_t no_tree_near_seed_tile(int32_t limit, int32_t x, int32_t y) {
    return tree_flood(limit, x, y, SEED_BLOCK_MASK);
}

int32_t no_tree_within(int32_t limit, int32_t x, int32_t y) {
    return tree_flood(limit, x, y, TILE_BORDER_MASK);
}

void set_fire_around(int32_t, int32_t) {}

int32_t enemy_unit_within(int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t signpost_within(int32_t, int32_t, int32_t) { return 0; }
int32_t breaks_castle_distance_rule(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t spawn_missile(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t, int32_t, int32_t) {
    return 0;
}

}  // namespace vk

namespace vk {

// Zero means ok, so a read before any preview finds no obstacle.
int32_t map_placement_result = 0;
int32_t pointer_marker_anim = 0;

}  // namespace vk
