#include "world/screen_order.h"

#include "world/world_map.h"

#include <cstring>

namespace vk {

ScreenOrder g_screen_order;

int32_t tile_order_table_of_rotation(int32_t rotation) {
    switch (rotation) {
        case 6: return 1;
        case 4: return 2;
        case 2: return 3;
        default: return 0;
    }
}

int32_t tile_order_start(int32_t rotation) {
    return TILE_ORDER_LEAD + tile_order_table_of_rotation(rotation) * MAP_TILES;
}

namespace {

// One screen-order table: 200 pairs of a 200-entry and a 201-entry row,
// then a last 200-entry row. `short_row` and `long_row` give the (x, y) of
// entry j of the pair m; `last_row` of entry j of the closing row.
template <typename ShortRow, typename LongRow, typename LastRow>
void fill_order_table(int32_t* out, ShortRow short_row, LongRow long_row, LastRow last_row) {
    int32_t n = 0;
    int32_t x = 0, y = 0;
    for (int32_t m = 0; m < 200; ++m) {
        for (int32_t j = 0; j < 200; ++j) {
            short_row(m, j, x, y);
            out[n++] = tile_at(x, y);
        }
        for (int32_t j = 0; j < 201; ++j) {
            long_row(m, j, x, y);
            out[n++] = tile_at(x, y);
        }
    }
    for (int32_t j = 0; j < 200; ++j) {
        last_row(j, x, y);
        out[n++] = tile_at(x, y);
    }
}

// Every tile but the top corner (index 0) may be shown until the border
// rings are marked.
void mark_all_tiles_existing() {
    ScreenOrder& s = g_screen_order;
    std::memset(s.tile_exists, 0, sizeof(s.tile_exists));
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const RowRecord& r = ROW_TABLE[static_cast<size_t>(y)];
        for (int32_t k = 0; k < map_row_length(y); ++k) {
            const int32_t x = r.first_x + k;
            if (x + r.base > 0) s.tile_exists[x + MAP_SQUARE * y] = 1;
        }
    }
}

}  // namespace

void world_view_build_tables() {
    ScreenOrder& s = g_screen_order;
    int32_t* order = s.tile_order;
    for (int32_t i = 0; i < TILE_ORDER_LEAD; ++i) order[i] = 0;
    order += TILE_ORDER_LEAD;

    // Rotation 0: screen rows x + y = 199 .. 599, increasing x.
    fill_order_table(
        order, [](int32_t k, int32_t j, int32_t& x, int32_t& y) { x = k + j, y = 199 + k - j; },
        [](int32_t k, int32_t j, int32_t& x, int32_t& y) { x = k + j, y = 200 + k - j; },
        [](int32_t j, int32_t& x, int32_t& y) { x = 200 + j, y = 399 - j; });
    order += MAP_TILES;
    // Rotation 6: x - y = -200 .. 200, decreasing x.
    fill_order_table(
        order, [](int32_t m, int32_t j, int32_t& x, int32_t& y) { x = 199 + m - j, y = 399 - m - j; },
        [](int32_t m, int32_t j, int32_t& x, int32_t& y) { x = 200 + m - j, y = 399 - m - j; },
        [](int32_t j, int32_t& x, int32_t& y) { x = 399 - j, y = 199 - j; });
    order += MAP_TILES;
    // Rotation 4: x + y = 599 .. 199, decreasing x.
    fill_order_table(
        order, [](int32_t m, int32_t j, int32_t& x, int32_t& y) { x = 399 - m - j, y = 200 - m + j; },
        [](int32_t m, int32_t j, int32_t& x, int32_t& y) { x = 399 - m - j, y = 199 - m + j; },
        [](int32_t j, int32_t& x, int32_t& y) { x = 199 - j, y = j; });
    order += MAP_TILES;
    // Rotation 2: x - y = 200 .. -200, increasing x.
    fill_order_table(
        order, [](int32_t m, int32_t j, int32_t& x, int32_t& y) { x = 200 - m + j, y = m + j; },
        [](int32_t m, int32_t j, int32_t& x, int32_t& y) { x = 199 - m + j, y = m + j; },
        [](int32_t j, int32_t& x, int32_t& y) { x = j, y = 200 + j; });

    mark_all_tiles_existing();
}

void world_view_mark_tiles() {
    ScreenOrder& s = g_screen_order;
    const WorldMap& map = g_world_map;
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const RowRecord& r = ROW_TABLE[static_cast<size_t>(y)];
        for (int32_t k = 0; k < map_row_length(y); ++k) {
            const int32_t x = r.first_x + k;
            if ((map.tile_flags[x + r.base] & TILE_BORDER_MASK) != 0) s.tile_exists[x + MAP_SQUARE * y] = 0;
        }
    }
}

void refresh_tile_exists() {
    mark_all_tiles_existing();
    world_view_mark_tiles();
}

}  // namespace vk
