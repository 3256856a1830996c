// The tile appearance pass: turns what the map knows about each changed tile
// (flags, heights, owner, slope shade, building, ditch and moat entries, the
// random value) into the sprite numbers the renderer draws: ground, side,
// edge, second layer and the appearance bits. Land, cliffs, walls and
// corner pieces, water with its shores, river, ford and dug moat.
#pragma once

#include "world/world_map.h"

#include <cstdint>

namespace vk {

// gm1 collection numbers of the terrain.
constexpr int32_t COLL_TILE_LAND8 = 2;
constexpr int32_t COLL_TILE_CHEVRONS = 3;
constexpr int32_t COLL_TILE_SEA8 = 5;
constexpr int32_t COLL_TILE_CLIFFS = 9;
constexpr int32_t COLL_TILE_WALLS = 10;
constexpr int32_t COLL_TILE_LAND3 = 12;
constexpr int32_t COLL_TILE_FARMLAND = 14;
constexpr int32_t COLL_FLOATS = 16;
constexpr int32_t COLL_TILE_LAND_MACROS = 55;
constexpr int32_t COLL_TILE_ROCKS8 = 56;
constexpr int32_t COLL_TILE_LAND_AND_STONES = 60;
constexpr int32_t COLL_PITCH_DITCHES = 140;
constexpr int32_t COLL_TILE_RUINS = 149;
constexpr int32_t COLL_TILE_SEA_NEW_01 = 166;

// The global image of frame k (from 0) of a collection.
int32_t terrain_frame(int32_t collection, int32_t k);

// Runs passes A to D over the changed-row window when an appearance request
// is pending (and uses one request).
void update_tile_appearance(WorldMap& map);

int32_t has_lower_neighbour(const WorldMap& map, int32_t tile, int32_t x, int32_t y);
// Cliff case 0..4 of a tile; the cliff frame (1..31) is left in `cliff_frame`.
int32_t analyse_cliff(const WorldMap& map, int32_t tile, int32_t x, int32_t y, int32_t& cliff_frame);
int32_t back_neighbour_drops(const WorldMap& map, int32_t tile, int32_t y);
// Frame of `tile_walls` (from 1) of the wall tile (tile, y).
int32_t wall_body_frame(const WorldMap& map, int32_t tile, int32_t x, int32_t y);
// 8-neighbour mask of tiles with a wall or a solid building cell.
uint8_t wall_neighbour_mask(WorldMap& map, int32_t x, int32_t y);

// Set whenever the pass redraws a wheat or hops tile: the farms rewrite
// their field sprites.
extern int32_t& map_fields_changed;  // WorldMap.fields_changed

}  // namespace vk
