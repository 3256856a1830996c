// Stand-ins for the placement rules and the removal tests that the map
// pointer and the building commands call, each under its real name with the
// least the callers need. The placement work replaces them at their own
// home; nothing else should call these.
#pragma once

#include <cstdint>

namespace vk {

// The reason of the last refusal (an item of text group 77), 0 none. Never
// cleared by check_placement: callers clear it before they ask.
extern int32_t placement_reason;
// The height reason of the last check (1 cattle, 2 apple, 3 hops, 4 wheat
// farm too high), 0 none.
extern int32_t placement_height_reason;
// The orientation or wall side the last check chose; 15 none.
extern int32_t placement_variant;
// The building slot (a negative pitch-ditch entry) the last demolish test chose.
extern int32_t demolish_target;

// Whether the lord may put the build code's square footprint of the size
// with its corner at (x, y): the result (0 ok, 1 blocked, 2 outside) is
// returned and left in WorldMap.placement_result. Stand-in: a footprint
// cell on the border rings or off the map answers 2; a cell holding a
// building, a wall, water or a moat answers 1.
int32_t check_placement(int32_t lord, int32_t x, int32_t y, int32_t build_code, int32_t size);
// The wall side of a 4x4 workshop at (x, y) into placement_variant.
// Stand-in: none (8).
void workshop_wall_side(int32_t x, int32_t y);
// The gatehouse side of a drawbridge at (x, y): the result and
// placement_variant. Stand-in: none found (result 1).
void find_drawbridge_gatehouse(int32_t x, int32_t y);
// The demolish test of what lies under the pointer at (x, y): the result
// (0 a target in demolish_target, 1 refused) in WorldMap.placement_result.
// Stand-in: the lord's own building on the tile is the target.
int32_t check_demolish_target(int32_t lord, int32_t x, int32_t y);
// Takes one wall piece off the tile (the second argument is not used).
// Stand-in: clears the wall flags and restores the ground height.
void remove_wall_tile(int32_t tile, int32_t unused);

}  // namespace vk
