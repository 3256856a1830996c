// The world's per-tick passes that the game tick's map upkeep runs and the
// map services the buildings call, until the world's own parts build them.
#pragma once

#include <cstdint>

namespace vk {

// Once per second turns the preview direction and cycles the selected build
// code through its variant group.
void cycle_build_preview();
// The incremental passes over the dirty tiles of the changed rows.
void update_tile_shadows();
void recompute_terrain_blends();
void update_tile_appearance();
void update_terrain_textures();
// Grows the building exclusion radius over 40 ticks.
void exclusion_radius_tick();
// Hands a lord's walls to another lord / removes a lord's walls.
void reassign_wall_owner(int32_t from, int32_t to);
void remove_lord_walls(int32_t lord);

// A blow of the amount at a tile. 1 when nothing is left to hit there,
// else 0. A building on the tile loses the amount in hit points and is
// marked for removal at 0 or less; a tile with neither a building nor a wall
// gives 1. Walls take no damage until the wall damage is built (0).
int32_t damage_tile(int32_t tile, int32_t x, int32_t y, int32_t amount, int32_t parity, int32_t lord,
                    int32_t flag);

}  // namespace vk
