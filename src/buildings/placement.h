// Placement: whether a lord may put a building of a build code at a map
// position (`check_placement` and its smaller tests), and `place_building`,
// the one operation that puts a building on the map.
//
// The checks keep their answers in the world map (`placement_result`,
// `placement_reason`, `height_reason`, `placement_variant`,
// `demolish_target`), because the pointer control, the preview and the
// stamps read them afterwards. They read only simulation state (tile
// layers, persons, buildings, lords) and the arguments, so the check that
// `place_building` runs inside a command at its tick gives the same answer
// on every machine; the pointer's own answer is never trusted.
#pragma once

#include "buildings/building_types.h"
#include "platform/text/text_groups.h"

#include <cstdint>

namespace vk {

// `WorldMap.placement_result`.
constexpr int32_t PLACEMENT_OK = 0;
constexpr int32_t PLACEMENT_BLOCKED = 1;
constexpr int32_t PLACEMENT_OUTSIDE = 2;

// `WorldMap.placement_reason`: items of text group 77.
constexpr int32_t PLACEMENT_REASON_NONE = 0;
constexpr int32_t PLACEMENT_REASON_WORKERS = 1;  // the stamps' worker hint
constexpr int32_t PLACEMENT_REASON_GOODS_YARD = 3;
constexpr int32_t PLACEMENT_REASON_ARMOURY = 4;
constexpr int32_t PLACEMENT_REASON_IRON = 5;
constexpr int32_t PLACEMENT_REASON_PITCH = 6;
constexpr int32_t PLACEMENT_REASON_GRANARY = 7;
constexpr int32_t PLACEMENT_REASON_ENEMIES_NEAR = 17;
constexpr int32_t PLACEMENT_REASON_CASTLE_RULE = 18;
constexpr int32_t PLACEMENT_REASON_DEMOLISH_ENEMIES = 20;
constexpr int32_t PLACEMENT_REASON_EXCLUSION = 21;

// `WorldMap.height_reason`: the farm that stands too high.
constexpr int32_t HEIGHT_REASON_CATTLE = 1;
constexpr int32_t HEIGHT_REASON_APPLES = 2;
constexpr int32_t HEIGHT_REASON_HOPS = 3;
constexpr int32_t HEIGHT_REASON_WHEAT = 4;

// `WorldMap.placement_variant` when no test chose one.
constexpr int32_t PLACEMENT_NO_VARIANT = 15;
// The axes of stone gates.
constexpr int32_t GATE_AXIS_80 = 80;
constexpr int32_t GATE_AXIS_81 = 81;

// The per-type values a check fetches through the build code, and the
// lowest and highest ground under the footprint.
struct PlacementScratch {
    int32_t max_height;       // negative: the minimum height
    int32_t slope_tolerance;  // above the lowest footprint height
    int32_t stone_land;       // stone, rough or blocking land allowed
    int32_t iron_land;
    int32_t pitch_rule;  // 0 pitch sites refused, 1 required, 2 either
    int32_t moat;        // moat tiles allowed
    int32_t lowest;
    int32_t highest;
    int32_t type;
    int32_t code;
    // Whether the last check refused the building as a whole, by a rule that
    // is no single cell's (enemies or a signpost near, the castle rule, a
    // store that touches none of its kind or one too many, a quarry off
    // stone, a mine off iron, a pitch rig off pitch, a drawbridge too high,
    // a tunnel with nothing to dig under), whatever its cells answer.
    bool whole_refused;
};
extern PlacementScratch g_placement_scratch;

// An extra area a code's building needs beyond its square: a square of the
// side at (dx, dy) from the footprint corner (side 1: a single cell).
struct PlacementArea {
    int8_t dx;
    int8_t dy;
    int8_t side;
};
constexpr int32_t PLACEMENT_AREAS_MAX = 8;
// The extra areas of the code (keeps: doors, campground, goods yard; the
// wooden gate: two tower squares and six wing cells; barracks, guilds and
// the oil smelter: their parade grounds), in the order the checks walk
// them; the count.
int32_t placement_extra_areas(int32_t code, PlacementArea (&areas)[PLACEMENT_AREAS_MAX]);

// --- The checks ---

// Whether the lord may place the code's building with its corner at (x, y):
// the answer in `WorldMap.placement_result`, a reason in
// `WorldMap.placement_reason` on the refusals that have one (never
// cleared here), `WorldMap.height_reason` for the farms, and
// `WorldMap.placement_variant` 15. A footprint side above 13 or a cell off
// the map answers PLACEMENT_OUTSIDE.
void check_placement(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size);
// The lowest (from 1,000) and highest (from 0) ground height over the
// footprint, into the scratch.
void footprint_height_range(int32_t x, int32_t y, int32_t size);
// 1 when the tile refuses the code's building for the lord, else 0.
int32_t check_placement_tile(int32_t tile, int32_t lord, int32_t code);
// Which of the tile's rules refuses it (the rules of `check_placement_tile`,
// in their order), for the refusals that have no reason word: the
// interface names the cause to the player.
enum TileRefusal : int32_t {
    TILE_REFUSAL_NONE = 0,
    TILE_REFUSAL_HEIGHT,  // too high (or too low) for the building
    TILE_REFUSAL_SLOPE,   // too far above the footprint's lowest ground
    TILE_REFUSAL_BUILT,   // a building, a wall, a pitch ditch or another footprint
    TILE_REFUSAL_PERSON,  // somebody stands on it
    TILE_REFUSAL_WATER,   // water or a river
    TILE_REFUSAL_PLANT,   // a tree or a crop
    TILE_REFUSAL_FIELD,   // a farm's field or a ford
    TILE_REFUSAL_GROUND,  // stone, rough, iron, moat or marsh land the building may not stand on
};
int32_t placement_tile_refusal(int32_t tile, int32_t lord, int32_t code);
// The lookout tower's staircase orientation 0..7 at (x, y), or -1 (the
// placement result then describes the refusal).
int32_t choose_stair_orientation(int32_t lord, int32_t code, int32_t x, int32_t y);
// The wall side of a 4x4 workshop (written to `placement_variant`, also
// returned): 0, 2, 4, 6 for one full side, 1, 3, 5, 7 for two, 8 none.
// Only while the placement result is 0.
int32_t workshop_wall_side(int32_t x, int32_t y);
// The side 0, 2, 4, 6 of a 2x2 footprint with the most wooden walls
// beside it, 8 for none (also written to `placement_variant`).
int32_t wooden_wall_side(int32_t x, int32_t y);
// The 5x5 drawbridge's gatehouse: result 0 and the variant 2 * side when a
// live gatehouse lies along one side, else result 1. Only while the
// result is 0.
void find_drawbridge_gatehouse(int32_t x, int32_t y);
// The demolish pointer's test at the tile (x, y): result, reason 20 and
// `demolish_target` (negative: a pitch-ditch entry).
void check_demolish_target(int32_t lord, int32_t x, int32_t y);
// The removal test of a building's origin tile: result and `demolish_target`.
void check_removal_target(int32_t owner, int32_t x, int32_t y);

// --- Placing ---

// Puts the code's building of the lord on the map with its corner at (x, y),
// unless validation refuses. Runs only inside a logic tick. Returns the
// placement result (1 or 2) of a refusal, 3 when the lord cannot pay, the
// structure table is full, the payload is not a placement the code allows
// or the tutorial refuses; otherwise 0 (the building is placed, or a stamp
// of its own refused without changing anything). Nothing changes on a
// refusal: no stamp, no charge, no undo. The lord is 1..8; nobody (0) may
// place only the signpost code, free and without undo.
// The tower ruins (codes 115-119) are not placed here: `place_ruin`.
int32_t place_building(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t size, int32_t variant);
constexpr int32_t PLACE_REFUSED = 3;
// The ruin (codes 115-119, variant 15) that the damage leaves at the origin
// of a destroyed tower of the owner: placed as `place_building` places, but
// without the enemy tests, the cost, the undo and the tutorial's gate, for
// nobody chose to build it. Refuses any other code.
int32_t place_ruin(int32_t owner, int32_t x, int32_t y, int32_t code, int32_t size);

// 1 when a placement command's values name a placement the code allows: a
// code with a building type or a pitch ditch, the code's own footprint side
// (any side 1..13 for codes without one), a variant the code takes and a
// corner tile on the map. The command handler asks before it places;
// `place_building` asks again.
int32_t placement_payload_valid(int32_t code, int32_t size, int32_t variant, int32_t x, int32_t y);

}  // namespace vk
