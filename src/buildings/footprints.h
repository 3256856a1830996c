// Footprints: the square of tiles a building, plant or preview covers. One
// set of precomputed cell tables serves every walk over a footprint: cell i
// of a footprint of side n is (i mod n, i div n) from the corner tile, and
// its piece order under each view rotation tells which piece of the
// building's picture belongs there (the cell drawn first has the highest
// number). Also here: the footprint side of each build code, the preview
// of a building held on the pointer, and the ground pieces of a standing
// building.
#pragma once

#include "world/tile_flags.h"

#include <cstdint>

namespace vk {

constexpr int32_t FOOTPRINT_SIDE_MAX = 13;
constexpr int32_t FOOTPRINT_CELLS_MAX = FOOTPRINT_SIDE_MAX * FOOTPRINT_SIDE_MAX;

// Preview markers (`WorldMap.preview_marker`) of the marker pass.
constexpr int16_t PREVIEW_MARKER_BLOCKED = 55;
constexpr int16_t PREVIEW_MARKER_FREE = 62;

struct FootprintCell {
    int32_t x;
    int32_t y;
    int32_t piece[4];  // piece order under the rotations 0, 2, 4, 6
};

// Table n (side 0..13) holds n * n cells in cell order; tables 0 and 1 are
// all zero (a 1x1 footprint is the cell (0, 0), piece 0).
extern FootprintCell FOOTPRINT_TABLES[FOOTPRINT_SIDE_MAX + 1][FOOTPRINT_CELLS_MAX];

// Fills the tables once (the world map's constructor calls it).
void build_footprint_tables();
void build_footprint_table(int32_t n);
// Leaves cell i of side n in the world map's scratch fields
// (`footprint_count` n * n, `footprint_x`, `footprint_y`, and
// `footprint_piece` for the current rotation; a rotation other than
// 0, 2, 4, 6 leaves the piece as it was). A side outside 0..13 or a cell
// outside the square leaves a count of 0 and the cell (0, 0).
void footprint_cell(int32_t i, int32_t n);
// The cell of a table without the scratch fields (the same checks).
FootprintCell footprint_table_cell(int32_t i, int32_t n);
// 1 for every cell of sides below 3 and for the cells of the first and last
// row and column of larger sides, else 0.
int32_t is_footprint_border_cell(int32_t i, int32_t n);

// The footprint side the pointer, the computer lords and the start
// buildings pass for a build code; -1 for a code without a side of its own
// (the ruins, the moat and land tools keep the size their callers give).
int32_t footprint_side_of_code(int32_t code);

// The frame index 0..5 of a direction under the view rotation: 80 and 81
// are the two axes, 1, 3, 5, 7 the diagonal directions; 0 for any other.
int32_t rotate_sprite_direction(int32_t direction);

// Writes the ground pieces of a standing building into the ground-sprite
// layer (and clears its edge pieces). Presentation only: the pieces come
// from the sprite store and the view rotation.
void draw_building_footprint(int32_t slot);

// The force flag of the preview: set by the map markers before they show
// the ghost of a pending placement command; the next preview draws the
// ghost whatever the placement result, marks its tiles for the next frame
// (FRAME_MARK_PLACEMENT, a drawing layer) and clears the flag.
extern int32_t placement_preview_marker_once;
// The preview of a building held on the pointer at the footprint corner
// (x, y), after `check_placement` of the same code and size: the ghost of
// an accepted building, free and blocked markers on a refused one, nothing
// outside the playable area. Writes only `WorldMap.preview_marker` (and the
// lookout tower's placement result).
void show_placement_preview(int32_t x, int32_t y, int32_t code, int32_t size);

}  // namespace vk
