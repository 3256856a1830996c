// Removal: what the stamps wrote, taken out of the world map again when the
// structure table deletes a building (quietly: worn ground and no building
// code; destroyed: the code stays and the cells show rubble), and the
// operations that change a standing footprint: raising and lowering a
// drawbridge over its moat, re-marking a tower's flags, a building's door
// cells, and removing one wall tile.
#pragma once

#include "world/tile_flags.h"

#include <cstdint>

namespace vk {

// The door cells are the cells the renderer draws a building's icons (B,
// APPEARANCE_BUILDING_ICONS) and parts (A, APPEARANCE_BUILDING_PARTS) at;
// removal marks destroyed cells with APPEARANCE_RUIN_1 (border) and
// APPEARANCE_RUIN_2 (inner), quietly removed ones with TEXTURE_WORN.

// Takes a building's footprint out of the map (its record is still there).
// Cells that name another building are left alone; no cell names the
// building afterwards.
void unstamp_building(int32_t slot);

// The bridge cells of a drawbridge of the variant (0 and 4: the middle three
// rows of the 5x5; 2 and 6: the middle three columns).
bool drawbridge_bridge_cell(int32_t variant, int32_t dx, int32_t dy);
void raise_drawbridge(int32_t slot);
void lower_drawbridge(int32_t slot);
int32_t drawbridge_blocked(int32_t slot);
void remove_drawbridge_footprint(int32_t x, int32_t y);
void remark_building_footprint(int32_t slot);
void mark_door_cells(int32_t slot);
void clear_footprint_marks(int32_t slot, int32_t drop_missiles);
void remove_wall_tile(int32_t tile, int32_t ignored);

}  // namespace vk
