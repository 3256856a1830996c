// The terrain brushes: raise or lower, smooth, set a height, paint a ground
// kind, clear, and paint a land class (water, river, ford, rough land, stone,
// iron, marsh, pitch ground, texture kinds, moat marks and moats).
//
// The brushes are operations of the world map (`WorldMap::brush_*`); the
// map editor runs them as lock-step commands, the moat brush also serves the
// game, and the building stamps and pitch ditches paint worn ground with the
// land brush. A brush changes only its layers and sets the tiles' pass
// counters; the caller marks the area for the map passes.
#pragma once

#include "world/screen_order.h"
#include "world/tile_flags.h"

#include <cstdint>

namespace vk {

// 1 when the index is a tile of row y: the brushes' check of their centre.
constexpr bool is_tile_of_row(int32_t tile, int32_t y) {
    if (y < 0 || y >= MAP_ROWS) return false;
    const RowRecord& r = ROW_TABLE[static_cast<size_t>(y)];
    return tile >= r.first_tile && tile < r.first_tile + map_row_length(y);
}

// Heights the brushes keep.
constexpr int32_t BRUSH_LAND_FLOOR = 8;
constexpr int32_t BRUSH_RAISE_CEILING = 128;
constexpr int32_t BRUSH_MARSH_CEILING = 20;
constexpr int32_t BRUSH_HIGH_CEILING = 156;  // smoothing and set height
constexpr int32_t BRUSH_HIGH_GROUND = 130;   // smoothing above this marks high ground
// A river tile is stored this far below the height the brushes work with.
constexpr int32_t RIVER_DEPTH = 8;
// The moat brush works on tiles up to this height.
constexpr int32_t MOAT_BRUSH_MAX_HEIGHT = 12;

// The brush fill (the editor's raise of an area, `raise_region_area`): a
// size-4 brush raised on every tile of the start's region up to a flood
// distance, then the tiles within BRUSH_FILL_MARK_RADIUS of the start are
// marked for the map passes. A tile at distance d stands d - 1 steps from
// the start and its brush reaches 3 steps further, while the marks reach
// 15: distance 13 is the farthest whose raise the marks cover, and the fill
// never goes farther.
constexpr int32_t BRUSH_FILL_SIZE = 4;
constexpr int32_t BRUSH_FILL_MARK_RADIUS = 16;
constexpr int32_t BRUSH_FILL_MAX_DISTANCE = BRUSH_FILL_MARK_RADIUS - 1 - 3 + 1;
static_assert(BRUSH_FILL_MAX_DISTANCE == 13);

// Heights of the ground-kind brush's plateau kinds.
constexpr int32_t PLATEAU_HEIGHT = 80;
constexpr int32_t HIGH_PLATEAU_HEIGHT = 130;

// Modes of `brush_set_height`.
constexpr int32_t SET_HEIGHT_LOW = 0;
constexpr int32_t SET_HEIGHT_HIGH = 1;
constexpr int32_t SET_HEIGHT_GROW = 2;
constexpr int32_t SET_HEIGHT_HUNDRED = 5;

// Variants of the moat brush (class TILE_MOAT).
constexpr int32_t MOAT_BRUSH_MARK = 0;
constexpr int32_t MOAT_BRUSH_UNMARK = 1;
constexpr int32_t MOAT_BRUSH_DIG_NOW = 2;
constexpr int32_t MOAT_BRUSH_REMOVE = 3;

// Appearance bits the brushes clear.
constexpr uint16_t APPEARANCE_CLEARED_BY_BRUSH = APPEARANCE_CORNERS | APPEARANCE_NO_DEMOLISH;

}  // namespace vk
