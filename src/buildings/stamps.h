// Stamps: creating the record(s) of a newly placed building and writing its
// footprint into the world map's layers (footprint flags, building id and
// code, the level height, worn ground, door cells), so that persons, the
// search engine and the renderer see it. `place_building` calls exactly one
// stamp per placement, after it levelled the ground.
#pragma once

#include <cstdint>

namespace vk {

// The keep's extra areas by keep type (40..44): the three door cells, the
// 7x7 campground and the 5x5 goods yard, as offsets from the keep's corner.
struct KeepLayout {
    int32_t doors[3][2];
    int32_t campground[2];
    int32_t goods_yard[2];
};
const KeepLayout& keep_layout(int32_t keep_type);

// The stair table of the lookout tower: steps 0..4 of orientation 0..7.
extern const int8_t LOOKOUT_STAIRS[8][5][2];
// The cattle farm's fence tiles (offset and fence byte) and cow spots.
struct FenceTile {
    int8_t dx;
    int8_t dy;
    uint8_t fence;
};
extern const FenceTile CATTLE_FENCE[23];
extern const int8_t CATTLE_COW_SPOTS[4][4][2];
extern const int8_t APPLE_TREE_SPOTS[8][2];
extern const int8_t CAMPGROUND_RING[24][2];
// The field tiles of wheat (36) and hops (24) layouts 0 and 1, by offset.
int32_t wheat_field_cell(int32_t layout, int32_t i, int32_t& dx, int32_t& dy);
int32_t hops_field_cell(int32_t layout, int32_t i, int32_t& dx, int32_t& dy);
constexpr int32_t WHEAT_FIELD_TILES = 36;
constexpr int32_t HOPS_FIELD_TILES = 24;
// The goods yard's nine divider cells and four 2x2 piles.
extern const int8_t GOODS_YARD_DIVIDERS[9][2];
extern const int8_t GOODS_YARD_PILES[4][2];

// Stamps the building of the type by its rule (the default stamp for most
// types). Returns the main building's slot, 0 when the stamp created
// nothing (`WorldMap.last_placed` is written as each stamp says).
int32_t stamp_by_type(int32_t lord, int32_t x, int32_t y, int32_t type, int32_t size, int32_t variant, int32_t level);

// The default stamp.
int32_t stamp_building(int32_t lord, int32_t x, int32_t y, int32_t type, int32_t size, int32_t variant, int32_t level);
// The lookout tower (2x2) with its five-step staircase by orientation.
int32_t stamp_lookout_tower(int32_t lord, int32_t x, int32_t y, int32_t type, int32_t size, int32_t variant,
                            int32_t level);
// The goods yard: four 2x2 piles and the dividers between them.
int32_t stamp_goods_yard(int32_t lord, int32_t x, int32_t y, int32_t type, int32_t size, int32_t variant,
                         int32_t level);

// How many records a stamp of the type creates at most (a keep: nine):
// placement asks the table for that many free slots before it changes
// anything.
int32_t stamp_record_count(int32_t type);

// Clears a tile for a building: the wall, stairs and ditch bits, the base
// height back, no wall damage, a small plant gone, appearance bits 0x3c0.
void clear_tile_for_building(int32_t tile);
// Sets TILE_FARM_AREA on every cell of the square.
void mark_footprint_reserved(int32_t x, int32_t y, int32_t size);
// Clears a keep's site for the multiplayer start: whatever stands on the
// keep's cells, its doors, campground and goods-yard area is removed at once.
void clear_keep_site(int32_t x, int32_t y, int32_t keep_type);

}  // namespace vk
