// Stand-ins for the searches and services the vegetation calls whose owners
// are being built elsewhere: declared under their own names, with the least
// behaviour the vegetation needs. They go when their owners arrive.
#pragma once

#include <cstdint>

namespace vk {

// Nearest-tile area tests (map search engine). A ring flood over the eight
// directions from (x, y), start distance 1: 0 as soon as a reached tile's
// neighbour holds a tree (a growing plant of type 1 to 4), 1 when a tile
// beyond the limit is dequeued, 0 when the flood runs out. The seed test
// enters neighbours without a plant and without SEED_BLOCK_MASK; the other
// enters neighbours without a plant and without the border flags.
int32_t no_tree_near_seed_tile(int32_t limit, int32_t x, int32_t y);
int32_t no_tree_within(int32_t limit, int32_t x, int32_t y);

// Sets fires on the tiles within `radius` flood steps of the tile (area
// marks). Does nothing until the fires exist.
void set_fire_around(int32_t tile, int32_t radius);

// Tests of the build preview outside the editor (nearest-tile searches);
// 0 until their owner arrives.
int32_t enemy_unit_within(int32_t player, int32_t steps, int32_t x, int32_t y);
int32_t signpost_within(int32_t radius, int32_t x, int32_t y);
int32_t breaks_castle_distance_rule(int32_t player, int32_t x, int32_t y, int32_t d,
                                    int32_t a, int32_t b);

// The missile table's full spawn (shooter person, owner, extra, start and
// target in eighths of a tile with heights, kind, shooter kind) -> missile
// slot or 0. Does nothing until the missiles exist.
int32_t spawn_missile(int32_t shooter, int32_t owner, int32_t extra, int32_t start_x,
                      int32_t start_y, int32_t start_z, int32_t target_x, int32_t target_y,
                      int32_t target_z, int32_t kind, int32_t shooter_kind);

}  // namespace vk

namespace vk {

// WorldMap.placement_result (0 ok, 1 blocked, 2 outside), which the world
// map does not hold yet; the brush preview writes it here.
extern int32_t map_placement_result;
// The map pointer control's marker animation counter (in-game interface).
extern int32_t pointer_marker_anim;

}  // namespace vk
