#include "world/map_passes.h"

#include "buildings/structures.h"
#include "world/terrain_textures.h"
#include "world/tile_appearance.h"
#include "world/tile_faces.h"
#include "world/tile_searcher.h"

namespace vk {

void run_map_passes(WorldMap& map) {
    update_tile_faces(map);
    recompute_terrain_blends(map);
    update_tile_appearance(map);
    update_terrain_textures(map);
}

void cycle_build_preview() {}
void reassign_wall_owner(int32_t, int32_t) {}
void remove_lord_walls(int32_t) {}

int32_t damage_tile(int32_t tile, int32_t x, int32_t y, int32_t amount, int32_t, int32_t, int32_t) {
    if (tile < 0 || tile >= MAP_TILES) return 1;
    const WorldMap& m = g_world_map;
    const uint32_t flags = m.tile_flags[tile];
    const int32_t slot = m.building_id[tile];
    if (slot != 0 || (flags & (TILE_FOOTPRINT_SOLID | TILE_FOOTPRINT_OPEN)) != 0) {
        Structure* s = structure_at(slot);
        if (s == nullptr || s->state == STRUCTURE_FREE || s->state == STRUCTURE_REMOVING || s->hit_points <= 0)
            return 1;
        if (type_blocks_movement(s->type) == 0) return 1;
        if ((flags & (TILE_FIELD_WHEAT | TILE_FIELD_HOPS | TILE_FIELD_APPLES | TILE_FIELD_CATTLE)) != 0) return 1;
        const int32_t left = s->hit_points - amount;
        s->hit_points = static_cast<int16_t>(left < -32768 ? -32768 : left);
        g_tile_searcher.mark_tiles_dirty_around(7, x, y);
        if (left > 0) return 0;
        g_structure_table.mark_structure_removed(slot);
        return 1;
    }
    if ((flags & TILE_WALL) != 0) return 0;
    return 1;
}

}  // namespace vk
