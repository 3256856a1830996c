// Stand-ins for services the walker calls that are being built elsewhere
// (the behaviour states, the search engine's free-tile and moat searches,
// the attack spots, plants, the killing pit, area digging and the unit
// groups). Each is declared under its own name with the least the walker
// needs; the bodies in person_walk_standins.cpp find nothing and change
// nothing. They go when their owners' work lands.
#pragma once

#include <cstdint>

namespace vk {

// Shared behaviour states of `Chimp.ai_status`.
constexpr int16_t AI_WALK_TO_ORDER = 101;
constexpr int16_t AI_CLIMB_LINK = 104;
constexpr int16_t AI_FIGHTING = 106;
constexpr int16_t AI_STAND = 108;
constexpr int16_t AI_FADE_OUT = 110;
constexpr int16_t AI_DEATH_FALL = 112;
constexpr int16_t AI_DEATH_OTHER = 114;

// Search engine: floods through dug moat tiles to the first passable
// neighbour whose region joins the target region; that region (its x, y in
// the searcher's result_x, result_y), or 0.
int32_t find_land_beyond_moat(int32_t player, int32_t region, int32_t x, int32_t y);
// Search engine: 1 when the person's region holds only wall and footprint tiles.
int32_t unit_is_on_structure_top(int32_t chimp);
// Search engine: the first neighbour without blocking flags, 1 found, its
// x, y and tile in the searcher's result_c; 0 none.
int32_t free_neighbour_tile(int32_t x, int32_t y);
// Search engine: the nearest free tile of the same building or region, or of
// the wall and footprint tiles, into the searcher's result_c (tile 0 none).
void find_free_tile_same_building(int32_t chimp, int32_t x, int32_t y);
void find_free_wall_tile(int32_t chimp, int32_t x, int32_t y);
// Search engine: a spot beside the walls around the target tile and the next
// target tile, into the searcher's result_a[0] and result_a[1] (0 none).
void attack_spots_near_walls(int32_t tile, int32_t mode, int32_t region, int32_t player, int32_t flag,
                             int32_t facing);
// Vegetation: the plants around a walker raise their birds.
void plants_around_person(int32_t chimp);
// Vegetation: a growing plant trodden on (its state 3).
void mark_plant_trampled(int32_t plant);
// Killing pit: a walker has moved onto a new tile.
void spring_killing_pit(int32_t chimp);
// Terrain edits: raises or lowers the 3 x 3 tiles around a tile.
void adjust_area_height(int32_t tile, int32_t x, int32_t y, int32_t amount);
// Defence: a tile of danger (a pitch ditch walked on).
void note_castle_danger_tile(int32_t tile);
// Unit groups: the group's march step delay when its members keep its pace
// (an active group without the free-pace flag and without a double-click
// move), else -1.
int32_t group_march_delay(int32_t group);

}  // namespace vk
