// The castle's own buildings: keeps and their doors, gatehouses, the wooden
// gate, drawbridges and towers. Gates and drawbridges carry out their
// commands (10 close or raise, 11 open or lower, 12 none) as animations whose
// end opens or shuts the way through; keeps pay the lord's start gold into
// the treasury and, in the King of the Hill game, count the hill.
//
// Every value written into a record here is the same on every machine: the
// frames that depend on the view's rotation are kept as the unrotated view
// sees them (the gates' axis, the drawbridge's facing, the towers' joins),
// and the drawing turns them.
#pragma once

#include <cstdint>

namespace vk {

struct Structure;

// Steps of the gate's and the drawbridge's animations (4 ticks a step).
constexpr int32_t GATE_MOVE_STEPS = 24;
constexpr int32_t BRIDGE_RAISE_STEPS = 28;
constexpr int32_t BRIDGE_LOWER_STEPS = 32;

// The cracks a damaged gate (4 places) or tower (8 places) shows: frames of
// the `places` crack slots starting at `first_part`, filled from the record's
// random value.
void show_cracks(Structure& s, int32_t first_part, int32_t places);
// The number of cracks of a building at its hit points (at most places).
int32_t crack_count(const Structure& s, int32_t places);
// The start gold a keep moves into the treasury at once.
int32_t keep_gold_step(int32_t start_gold);
// The footprint cells of a stone tower that carry the top-edge mark under
// the view rotation (0, 2, 4, 6): their count, the cells in `cells`.
int32_t tower_top_edge_cells(int32_t type, int32_t rotation, const int8_t** cells);

// The hill flag's colour while nobody, or more than one lord, holds the hill.
constexpr int32_t HILL_FLAG_NOBODY = 5;
// The hill of a networked King of the Hill game, as the multiplayer start
// sets it up for the computer lord it gives the first empty player slot: that
// lord's keep (keep 42: build code 62, side 7, variant 15) at the first start
// position (x, y) without the placement rules, the hill flag above it (a
// flag of kind 11 in colour 5 at eighth-tile (8x + 55, 8y), 124 above the
// ground), kept in the keep's record, and the lord recorded as the hill's
// owner (`GameBlock.hill_lord`). The keep's slot, 0 when none was placed
// (nothing is recorded then).
int32_t start_hill_keep(int32_t lord, int32_t x, int32_t y);

}  // namespace vk
