// Entrances, footprint rings, spots and reachability of buildings.
//
// Persons reach a building at one tile, its entrance, found on the rings of
// cells around its square footprint. The ring of side s is the 4 s cells
// touching the sides of an s x s square at (0, 0), clockwise from the
// middle of the north edge; the corner ring adds the four corners. Also
// here: the adjacency and passability questions about buildings, the spot
// lists where troops, engineers, laddermen, tunnellers and peasants stand,
// and whether a person can reach a building or a tile. All of it is map
// geometry: no random numbers.
#pragma once

#include <cstdint>

namespace vk {

// Flags that make a tile unusable as an entrance.
constexpr uint32_t ENTRANCE_BLOCKING = 0x50501481u;

// The parade spot lists' classes and their length.
constexpr int32_t PARADE_CLASSES = 6;
constexpr int32_t PARADE_SPOTS = 72;
constexpr int32_t LORD_SPOTS = 25;
constexpr int32_t WORK_SPOTS = 16;
constexpr int32_t CAMPGROUND_SPOTS = 24;

// --- Rings ---

// Cell `index` of the ring around a square of the side, moved along its
// side by the shift and out by distance - 1; left in the structure table's
// scratch cell (ring_dx, ring_dy). Indexes wrap around the ring; a side
// below 1 counts as 1.
void footprint_ring_cell(int32_t side, int32_t distance, int32_t index, int32_t shift);
// The same on the corner ring (4 s + 4 cells).
void footprint_corner_ring_cell(int32_t side, int32_t distance, int32_t index, int32_t shift);

// --- Entrances ---

void set_entrance_search_start(int32_t slot, int32_t distance);
// Searches the ring `distance` out from the footprint for the wanted-th
// acceptable cell (0 and 1: the first); 1 found (entrance_x, entrance_y
// set), 0 none (entrance (0, 0)).
int32_t find_structure_entrance(int32_t slot, int32_t wanted, int32_t distance);
// 1 when the building's entrance is usable, possibly after a new search;
// 0 (and the usable flag cleared) when it has none. Slot 0 answers 0.
int32_t check_structure_entrance(int32_t slot, int32_t wanted = 0);
void recheck_all_entrances();
// After a view rotation: every building's door cells again.
void recompute_all_entrances();
void recheck_entrances_after_load(int32_t loaded_version, int32_t current_version);

// --- Adjacency and passability ---

// 1 and the scratch cell = the lord's campground origin + (3, 1); 0 without one.
int32_t campground_point(int32_t lord);
// The first live building of the type (not the excepted slot) on a ring
// cell around the square (x, y, size), in ring order; 0 none.
int32_t find_adjacent_structure_of_type(int32_t ignored, int32_t x, int32_t y, int32_t size, int32_t type,
                                        int32_t except_slot);
// 1 when a ring cell around the square holds a live building of the lord and type.
int32_t adjoins_structure_of_lord(int32_t lord, int32_t x, int32_t y, int32_t size, int32_t type);
// Runs the placement rule of the code on the cells of the ring `distance`
// out (moved by the shift) from its quarter point onwards until one is
// refused; 1 when every cell passed, 0 when one was refused (the refusal
// stays in the placement result).
int32_t test_ring_placement(int32_t code, int32_t x, int32_t y, int32_t size, int32_t distance, int32_t shift,
                            int32_t variant);
// 1 when a person of a lord played by a human stands on the footprint.
int32_t footprint_has_human_players_unit(int32_t slot);
// Whether the building blocks a person of the lord at the tile: gates and
// towers unless their inside joins the tile's region for the lord, other
// types by their type. Slot 0 blocks nothing.
int32_t structure_blocks_person_at(int32_t slot, int32_t tile, int32_t lord);
int32_t structure_is_solid(int32_t slot);
// Whether the person reaches the building (a cell of its corner ring) or the
// tile (one of its eight neighbours); may_climb: ladder links count.
int32_t person_can_reach_structure(int32_t slot, int32_t person, int32_t may_climb);
int32_t person_can_reach_tile(int32_t tile, int32_t person, int32_t may_climb);

// --- Spot lists ---
// The spot functions leave the chosen tile in the structure table's
// scratch cell and answer 1 when the person still has to walk there, 0
// when it stands there already or there is no spot.

void build_parade_spot_lists(int32_t lord);
void build_engineer_spot_list(int32_t lord);
void build_tunneller_spot_list(int32_t lord);
int32_t next_free_parade_spot(int32_t lord, int32_t troop_class, int32_t person);
// The engineers' list (laddermen read it from its last entry down).
int32_t next_free_lord_spot_for_person(int32_t lord, int32_t person);
// The tunnellers' list.
int32_t next_free_lord_spot(int32_t lord, int32_t person);
// The 16 work spots of a siege-engine site into its tile list.
void build_work_spots(int32_t slot);
// The same spots from another origin: the oil smelter's lie on its 4x4
// ground in front of it, the open tiles its engineers can walk to.
void build_work_spots_at(int32_t slot, int32_t origin_x, int32_t origin_y);
// Work spot `index` (0..15) of the site: the first spot for a person with
// the first-spot flag, 15 - index for one with the mirror flag. The flags
// are the person's; its record does not name them yet, so the caller passes
// them.
int32_t structure_work_spot(int32_t slot, int32_t person, int32_t index, int32_t first_spot = 0, int32_t mirror = 0);
// Spot `index` (capped at 23) of a campground's tile list, with the
// direction toward its centre in the scratch.
int32_t campground_spot(int32_t slot, int32_t index);
// Makes the lord's live campground the person's building and spot
// (spot number - 1, held to 0..23) its work point and facing: 1 when it has
// to walk there, 0 when it stands there, -1 without a campground.
int32_t send_person_to_campground(int32_t person, int32_t spot_number);

}  // namespace vk
