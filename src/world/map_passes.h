// The map passes of the map upkeep, in their order: side faces, blend
// recompute, appearance, textures. Each uses one pending request and works
// on the changed-row window, which the upkeep empties afterwards.
//
// Beside them, the map services of the upkeep and the buildings that the
// world's later parts build (preview cycle, exclusion radius, wall hand-over,
// terrain damage) in their least form.
#pragma once

#include "world/world_map.h"

#include <cstdint>

namespace vk {

void run_map_passes(WorldMap& map);

// Once per second turns the preview direction and cycles the selected build
// code through its variant group.
void cycle_build_preview();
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
