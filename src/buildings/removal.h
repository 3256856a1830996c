// Removal: what the stamps wrote, taken out of the world map again when the
// structure table deletes a building (quietly: worn ground and no building
// code; destroyed: the code stays and the cells show rubble), and the
// operations that change a standing footprint: raising and lowering a
// drawbridge over its moat, re-marking a tower's flags, a building's door
// cells, and removing one wall tile.
#pragma once

#include <cstdint>

namespace vk {

// Appearance bits of the removal and the door cells.
constexpr uint16_t APPEARANCE_DOOR_B = 0x4;
constexpr uint16_t APPEARANCE_DOOR_A = 0x8;
constexpr uint16_t APPEARANCE_DOORS = 0xc;
constexpr uint16_t APPEARANCE_ON_WALL = 0x20;
constexpr uint16_t APPEARANCE_CLEARED_BY_PLACEMENT = 0x3c0;
constexpr uint16_t APPEARANCE_NOT_DEMOLISHABLE = 0x400;
constexpr uint16_t APPEARANCE_RUBBLE_BORDER = 0x2000;
constexpr uint16_t APPEARANCE_RUBBLE_INNER = 0x4000;
// Texture bit of the worn ground a quiet removal leaves.
constexpr uint8_t TEXTURE_WORN_GROUND = 0x2;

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
