/*
 * Answers whether a footprint fits or a tile's building may be demolished, from the tile flags and
 * building ids of the world map. Answers go to `placement_result` and the globals below, which
 * stay until the next test overwrites them. Callers must therefore read them before asking again.
 */
#include "buildings/placement_standins.h"

#include "buildings/structures.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {

int32_t placement_reason = 0;
int32_t placement_height_reason = 0;
int32_t placement_variant = 15;
int32_t demolish_target = 0;

int32_t check_placement(int32_t, int32_t x, int32_t y, int32_t, int32_t size) {
    WorldMap& m = g_world_map;
    placement_variant = 15;
    placement_height_reason = 0;
    int32_t result = 0;
    // A blocked cell does not end the scan, because a later cell off the map must still raise the
    // answer from 1 to 2. The inner break leaves one row only, so the outer condition stops the
    // rest.
    for (int32_t dy = 0; dy < size && result != 2; ++dy)
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t t = tile_at(x + dx, y + dy);
            if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) {
                result = 2;
                break;
            }
            if (m.building_id[t] != 0 || (m.tile_flags[t] & (TILE_WALL | TILE_WATER | TILE_MOAT)) != 0) result = 1;
        }
    m.placement_result = result;
    return result;
}

void workshop_wall_side(int32_t, int32_t) { placement_variant = 8; }

void find_drawbridge_gatehouse(int32_t, int32_t) { g_world_map.placement_result = 1; }

int32_t check_demolish_target(int32_t lord, int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    demolish_target = 0;
    m.placement_result = 1;
    const int32_t t = tile_at(x, y);
    if (t < 0) return 1;
    const Structure* s = structure_at(m.building_id[t]);
    if (s == nullptr || s->owner != lord || s->state == STRUCTURE_FREE || s->state == STRUCTURE_REMOVING) return 1;
    demolish_target = m.building_id[t];
    m.placement_result = 0;
    return 0;
}

void remove_wall_tile(int32_t tile, int32_t) {
    WorldMap& m = g_world_map;
    // A tile without the wall flag is left alone, so a second call on the same tile changes
    // nothing.
    if (tile < 0 || tile >= MAP_TILES || (m.tile_flags[tile] & TILE_WALL) == 0) return;
    m.tile_flags[tile] &= 0xffbef4ffu;
    m.height[tile] = m.base_height[tile];
    m.wall_damage[tile] = 0;
    const int32_t y = TILE_ROW[static_cast<size_t>(tile)];
    g_tile_searcher.refresh_tile(y, tile);
    g_tile_searcher.mark_tiles_dirty_around(7, tile_x(tile, y), y);
}

}  // namespace vk
