// The map's plant and rock marks and the editor's plant, rock and eraser
// tools: putting vegetation and rocks onto the tile layers of the global
// world map and taking them off again, the brush preview and the outline of
// the ring of markers the selection display draws around a target tile.
//
// The records belong to the vegetation; these operations write the world
// map's flags, plant ids, heights, textures, ground sprites and preview
// markers for them.
#pragma once

#include <cstdint>

namespace vk {

// The editor's rock kind k 0..15 is rock type k + 1 of size 1 (k 0-3),
// 2 (4-7), 3 (8-11) or 4 (12-15).
int32_t rock_kind_size(int32_t kind);

// Cell i of a square footprint of side n, counted in rows from the corner
// tile: its (dx, dy) and the piece of the sprite drawn on it under the view
// rotation (the diagonal order in which the view draws the cells).
struct FootprintCellPos {
    int32_t dx;
    int32_t dy;
    int32_t piece;
};
FootprintCellPos footprint_cell_at(int32_t i, int32_t n, int32_t rotation);

// Sets (clear 0) or clears TILE_PLANT_AREA over the plant's area: the
// brush cells of plant_size(type, stage) in flood order around its tile; a
// border cell ends the walk, water, marsh and moat cells are skipped.
void mark_plant_area(int32_t slot, int32_t clear);
// Takes a growing plant's marks off its tile and its square footprint.
void remove_plant_footprint(int32_t slot);
// Takes a rock off its cells (flag and plant id of the cells it holds).
void remove_rock_footprint(int32_t slot);
// Writes the rock's ground sprites for the view rotation.
void stamp_rock_footprint(int32_t slot);

// The editor's tools (run inside lock-step commands).
void place_growing_plant(int32_t x, int32_t y, int32_t build_code);
// One rock of kind 0..15 facing the world's preview direction, or the
// facing given (0, 2, 4 or 6).
void editor_place_rock(int32_t x, int32_t y, int32_t kind);
void editor_place_rock_facing(int32_t x, int32_t y, int32_t kind, int32_t facing);
// The plant brush: over the brush area of the size (1..7) around (x, y),
// a young forest: about one cell in four, chosen by the tile's fixed random
// value, gets a tree of one of the four kinds (build codes 40..43), the
// kind chosen by the same value; a cell a tree cannot take is left. Every
// machine chooses the same cells from the map alone.
void editor_place_plant(int32_t x, int32_t y, int32_t size);

// The kind byte of the editor's plant command: the plant brush, and the
// rocks (the kind 0..15 above the first; the facing rides in the size byte).
constexpr int32_t EDITOR_PLANT_BRUSH_KIND = 20;
constexpr int32_t EDITOR_ROCK_KIND_FIRST = 240;
constexpr int32_t EDITOR_ROCK_KIND_LAST = 255;
void editor_erase(int32_t x, int32_t y, int32_t size);
// Preview markers under the pointer for the pointer mode.
void editor_brush_preview(int32_t x, int32_t y, int32_t mode);
// The outline cells of a ring of radius 0..7, as (dx, dy) from the corner
// of its (2r + 1) square (the waypoint ring of world/world_view.h).
struct RingCell {
    int8_t dx;
    int8_t dy;
};
int32_t ring_outline(int32_t r, const RingCell** cells);

}  // namespace vk
