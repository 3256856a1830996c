// The map's row table, the row of every tile, the table of usable tiles and
// the screen order of the four view rotations.
//
// The world is a diamond of 80,400 tiles inside the 400 x 400 square of
// (x, y): row y < 200 holds 2(y + 1) tiles from x = 199 - y, row y >= 200
// holds 2(400 - y) tiles from x = y - 200; tiles are numbered row after row,
// so a tile's index is x + base(y).
//
// ROW_TABLE and TILE_ROW depend on nothing and are fixed at compile time.
// TILE_EXISTS depends on the border rings of the map and the order tables
// are filled at run time (`world_view_build_tables`).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t MAP_TILES = 80400;
constexpr int32_t MAP_ROWS = 400;
constexpr int32_t MAP_SQUARE = 400;  // side of the (x, y) square

// Tile count of row y (0..399).
constexpr int32_t map_row_length(int32_t y) { return y < 200 ? 2 * (y + 1) : 2 * (400 - y); }
// x of the first tile of row y.
constexpr int32_t map_row_first_x(int32_t y) { return y < 200 ? 199 - y : y - 200; }

struct RowRecord {
    int32_t first_x;     // x of the row's first tile
    int32_t first_tile;  // index of the row's first tile
    int32_t base;        // first_tile - first_x: tile = x + base
};

namespace detail {
constexpr std::array<RowRecord, MAP_ROWS + 1> make_row_table() {
    std::array<RowRecord, MAP_ROWS + 1> rows{};
    int32_t count = 0;
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t fx = map_row_first_x(y);
        rows[static_cast<size_t>(y)] = RowRecord{fx, count, count - fx};
        count += map_row_length(y);
    }
    // The closing record lets a scan for the first row whose first tile
    // exceeds an index stop for every valid tile.
    rows[MAP_ROWS] = RowRecord{199, count, count - 199};
    return rows;
}

constexpr std::array<int16_t, MAP_TILES> make_tile_row() {
    std::array<int16_t, MAP_TILES> rows{};
    int32_t t = 0;
    for (int32_t y = 0; y < MAP_ROWS; ++y)
        for (int32_t k = 0; k < map_row_length(y); ++k) rows[static_cast<size_t>(t++)] = static_cast<int16_t>(y);
    return rows;
}
}  // namespace detail

// One record per map row and a closing record for y = 400.
inline constexpr std::array<RowRecord, MAP_ROWS + 1> ROW_TABLE = detail::make_row_table();
static_assert(ROW_TABLE[MAP_ROWS].first_tile == MAP_TILES);

// The map row y of every tile.
inline constexpr std::array<int16_t, MAP_TILES> TILE_ROW = detail::make_tile_row();

// The index of (x, y), or -1 when (x, y) is not one of the 80,400 tiles.
constexpr int32_t tile_at(int32_t x, int32_t y) {
    if (y < 0 || y >= MAP_ROWS) return -1;
    const RowRecord& r = ROW_TABLE[static_cast<size_t>(y)];
    if (x < r.first_x || x >= r.first_x + map_row_length(y)) return -1;
    return x + r.base;
}

// The x of a tile of row y (no checks).
constexpr int32_t tile_x(int32_t tile, int32_t y) { return tile - ROW_TABLE[static_cast<size_t>(y)].base; }

// Entries of the order tables: 8 leading zeros, then one table of 80,400
// entries for each rotation.
constexpr int32_t TILE_ORDER_LEAD = 8;
constexpr int32_t TILE_ORDER_ENTRIES = TILE_ORDER_LEAD + 4 * MAP_TILES;

// The tables built at run time.
class ScreenOrder {
public:
    // 1 where (x, y), index x + 400 y, is a tile that may be shown and used:
    // a tile of the map that is not the top corner (index 0) and carries no
    // border-ring bit.
    uint8_t tile_exists[MAP_SQUARE * MAP_SQUARE];
    // The screen order of the four rotations (table 0: rotation 0, 1: 6,
    // 2: 4, 3: 2); screen row r of a table starts at entry
    // 401 (r div 2) + (200 when r is odd).
    int32_t tile_order[TILE_ORDER_ENTRIES];
};

extern ScreenOrder g_screen_order;

// TILE_EXISTS under its usual name.
inline uint8_t (&TILE_EXISTS)[MAP_SQUARE * MAP_SQUARE] = g_screen_order.tile_exists;

// 1 when (x, y) lies in the square and TILE_EXISTS marks it.
inline bool tile_exists(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= MAP_SQUARE || y >= MAP_SQUARE) return false;
    return g_screen_order.tile_exists[x + MAP_SQUARE * y] != 0;
}

// The order table's number of a rotation 0, 2, 4 or 6 (0 for any other).
int32_t tile_order_table_of_rotation(int32_t rotation);
// The first entry of a rotation's order table inside `tile_order`.
int32_t tile_order_start(int32_t rotation);

// Builds the four order tables and TILE_EXISTS (every tile but index 0).
void world_view_build_tables();
// Clears TILE_EXISTS on every tile of the world map's border rings. Runs
// after the rings of the map size are set.
void world_view_mark_tiles();
// TILE_EXISTS anew from the current rings: every tile but index 0, less the
// ring tiles. Run after every change of the rings.
void refresh_tile_exists();

}  // namespace vk
