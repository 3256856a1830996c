// Tile faces, slope shade and standing heights: which tiles hide behind
// higher ground, how tall each visible side face is and which of its sides
// are covered, whether a tile shows its terrain texture, the brightness class
// of the ground toward the light, and the heights at which units stand.
#pragma once

#include "world/world_map.h"

#include <cstdint>

namespace vk {

// The side-face pass: once per game tick in the map upkeep; works on the
// changed-row window when its request is pending.
void update_tile_faces(WorldMap& map);
// Height + 4 on a pitch ditch.
int32_t effective_height(const WorldMap& map, int32_t tile);
// Writes the slope shade (0..7, 2 = level) of a tile of row y.
void compute_slope_shade(WorldMap& map, int32_t tile, int32_t y);

// The height at which a unit stands or a missile lands on a tile: the
// ground, raised by the building of a footprint cell or by a large rock.
int32_t standing_height(const WorldMap& map, int32_t tile);
// The ground plus the top of the tile's building.
int32_t tile_top_height(const WorldMap& map, int32_t tile);
// The top height T of the tile's building, wall or rock: T when a unit of the
// player (0: of any player) may stand on it, -1 - T when not.
int32_t tile_top_height_for_player(const WorldMap& map, int32_t tile, int32_t player);
// The height of a keep, tower or gate top, or of a wall of the player's (any
// player's for 0), that a unit may stand on; 0 when none.
int32_t standing_platform_height(const WorldMap& map, int32_t tile, int32_t player);

// Set by the side-face pass whenever it runs: the farms re-check their fields.
extern int32_t& map_faces_changed;  // WorldMap.faces_changed

}  // namespace vk
