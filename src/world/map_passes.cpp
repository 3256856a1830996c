/*
 * Runs the four map passes on the given map, one after another in a fixed order.
 */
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

}  // namespace vk
