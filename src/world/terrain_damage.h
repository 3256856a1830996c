// Terrain damage, digging and height edits: walls knocked down a height unit
// per point of damage, buildings losing hit points and falling (some leave
// ruins), the ground lowered or raised by tunnellers, the attackers' target
// test, and the lodged-missile queries of the demolish pointer.
//
// Every operation works on the world map (`g_world_map`) and refuses tiles
// outside the playable area (off the map, on a border ring, or a tile index
// that is not the tile of (x, y)). They run inside logic ticks, in the game
// tick's lock-step order.
#pragma once

#include "buildings/structure_types.h"

#include <cstdint>

namespace vk {

// The owner of a tile: a wooden gate or first tower whose tile list holds the
// tile (a gate before any tower, of several towers the last in table order),
// else the tile's building slot.
int32_t find_building_at_tile(int32_t tile);

// Digging: the tile's height changes by delta (never below 0, never above
// 255) on open ground whose height or base height is below 16.
void adjust_tile_height(int32_t tile, int32_t x, int32_t y, int32_t delta);
// The same on the 3 x 3 block around the tile.
void adjust_area_height(int32_t tile, int32_t x, int32_t y, int32_t delta);

// A blow at a tile. 1 when nothing is left to attack there (no target, a
// fallen wall, a destroyed or dying building, an open building type), else 0.
// A spared wall takes nothing (still counted as hit); a melee blow on a main
// or inner gate also brings down its drawbridges.
enum WallSpare : int32_t { WALL_TAKES_BLOW = 0, WALL_SPARED = 1 };
enum BlowKind : int32_t { BLOW_PLAIN = 0, BLOW_MELEE = 1 };
int32_t damage_tile(int32_t tile, int32_t x, int32_t y, int32_t damage, WallSpare spare, int32_t player,
                    BlowKind melee);
// A blow on every wall and building of the 3 x 3 block around the tile.
void damage_area(int32_t tile, int32_t x, int32_t y, int32_t damage, int32_t player);
// Takes a wall tile back to its base height (tunnellers' collapse).
void restore_wall_tile(int32_t tile, int32_t x, int32_t y);
// What a tile offers an attacker: 0 nothing, 1 a wooden target, 2 a stone one.
int32_t classify_target_tile(int32_t tile);

// The lodged missiles of the player within 4 tiles: the first one found (1)
// or none (0); and their removal.
int32_t player_has_lodged_missiles_near(int32_t player, int32_t x, int32_t y);
void clear_lodged_missiles_near(int32_t player, int32_t x, int32_t y);

}  // namespace vk
