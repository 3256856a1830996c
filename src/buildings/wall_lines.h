// Wall lines: a wall is a property of map tiles (flags, height, damage and
// owner layers). A player drags a line from a start tile to an end tile;
// while he drags, the line is tested and previewed; on release a command
// builds every tile of the line the lord can pay for, on every machine.
// Also the tile-pattern tests that recognise walls, crenellations and
// stairs, and the two operations that hand over or remove a lord's walls.
#pragma once

#include "buildings/structure_types.h"

#include <cstdint>

namespace vk {

class WorldMap;

// The state of the last wall-line test and preview (placement fields of the
// world map; the preview's are the local player's only).
struct WallLineState {
    int32_t placement_reason = 0;  // 17, 19 or 21 of text group 77 on a refusal
    int32_t blocked = 1;           // 1 while the line is not accepted
    int32_t started = 0;           // the start tile passed the kind's precondition
    int32_t stair_height = 0;      // stairs: the height of the wall they start from
    int32_t limit = 0;             // wall pieces the lord can pay for
    int32_t count = 0;             // pieces counted by the preview
    int32_t no_cost = 0;
    int32_t start_row = 0;
    int32_t start_tile = 0;
};

extern WallLineState g_wall_line;

// The wall build codes: stone, crenellated, stairs, wooden.
constexpr bool is_wall_build_code(int32_t code) {
    return code == BUILD_CODE_WALL_STONE || code == BUILD_CODE_WALL_CRENELLATED || code == BUILD_CODE_STAIRS ||
           code == BUILD_CODE_WALL_WOOD;
}

// Refusal reasons (items of text group 77).
constexpr int32_t WALL_REFUSED_ENEMY_NEAR = 17;
constexpr int32_t WALL_REFUSED_CASTLE_RULE = 19;
constexpr int32_t WALL_REFUSED_SIGNPOST = 21;

// Heights a wall piece adds to the ground.
constexpr int32_t WALL_STONE_HEIGHT = 90;
constexpr int32_t WALL_CRENELLATED_HEIGHT = 98;
constexpr int32_t WALL_WOOD_HEIGHT = 80;

// The tiles of a line from (x0, y0) to (x1, y1) in walk order: stairs step
// one axis at a time (the longer remaining one), other walls both axes at
// once while they differ; the end tile comes twice (the walk visits it once
// more after reaching it). At most `capacity` tiles; the count.
int32_t wall_line_tiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code, int32_t* xs, int32_t* ys,
                        int32_t capacity);

void check_wall_line(int32_t lord, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code);
void preview_wall_line(int32_t lord, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code);
// Builds the line for the lord, at most `segment_limit` tiles visited and
// never more pieces than the lord can pay for; charges the pieces placed.
void build_wall_line(int32_t lord, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t build_code,
                     int32_t segment_limit);

// Hands every wall of the old lord to the new one.
void recolour_player_walls(int32_t old_lord, int32_t new_lord);
// Removes every wall of the lord.
void remove_player_walls(int32_t lord);

// --- Tile tests (a tile and its row) ---
// The highest ground among the four nearest tiles with a player's plain wall; 0 none.
int32_t highest_adjacent_wall(const WorldMap& m, int32_t tile, int32_t row);
// 1 when N, S, E or W has the wall flag and none of 0x10202 (stone walls only).
int32_t adjacent_stone_wall(const WorldMap& m, int32_t tile, int32_t row);
// The same with crenellations allowed (mask 0x10002).
int32_t adjacent_solid_wall(const WorldMap& m, int32_t tile, int32_t row);
// How many of N, E, S, W have flags intersecting the mask.
int32_t count_flagged_neighbours(const WorldMap& m, int32_t tile, int32_t row, uint32_t mask);
// The first direction of 0, 4, 2, 6, 1, 7, 3, 5 whose neighbour has the wall
// flag and none of 0x400002; 15 none.
int32_t first_wall_direction(const WorldMap& m, int32_t x, int32_t y);

}  // namespace vk
