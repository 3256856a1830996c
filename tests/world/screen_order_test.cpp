// The row table, the row of every tile, the usable tiles and the screen
// order of the four rotations.
#include "platform/core/math_scratch.h"
#include "world/screen_order.h"
#include "world/tile_positions.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

TEST(ScreenOrder, TileIndexAtTheCornersAndTheWideRows) {
    struct Case {
        int32_t x, y, tile;
    };
    const Case cases[] = {
        {199, 0, 0},       {200, 0, 1},       {200, 399, 80399}, {0, 199, 39800},
        {199, 199, 39999}, {399, 199, 40199}, {0, 200, 40200},   {399, 200, 40599},
    };
    for (const Case& c : cases) EXPECT_EQ(tile_at(c.x, c.y), c.tile) << c.x << "," << c.y;
    // Outside the diamond or the square.
    for (const auto& [x, y] : {std::pair{198, 0}, {201, 0}, {-1, 199}, {400, 199}, {0, 198}, {200, 400}, {199, -1}})
        EXPECT_EQ(tile_at(x, y), -1) << x << "," << y;
    EXPECT_EQ(ROW_TABLE[400].first_tile, 80400);
    EXPECT_EQ(ROW_TABLE[400].first_x, 199);
}

TEST(ScreenOrder, EveryTileKnowsItsRowAndColumn) {
    int32_t t = 0;
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        for (int32_t k = 0; k < map_row_length(y); ++k, ++t) {
            const int32_t x = map_row_first_x(y) + k;
            ASSERT_EQ(TILE_ROW[static_cast<size_t>(t)], y);
            ASSERT_EQ(tile_at(x, y), t);
            int32_t gx = -1, gy = -1;
            ASSERT_TRUE(tile_to_xy(t, gx, gy));
            ASSERT_EQ(gx, x);
            ASSERT_EQ(gy, y);
        }
    }
    EXPECT_EQ(t, MAP_TILES);
}

// Each rotation's table lists every tile once, screen row by screen row
// along the diagonals of its rotation.
TEST(ScreenOrder, RotationTablesWalkTheDiagonals) {
    world_view_build_tables();
    struct Rotation {
        int32_t rotation;
        int32_t sign;   // +1: rows are x + y, -1: rows are x - y
        int32_t first;  // diagonal value of screen row 0
        int32_t step;   // change of the diagonal per screen row
        int32_t dx;     // change of x along a row
    };
    const Rotation rotations[] = {{0, 1, 199, 1, 1}, {6, -1, -200, 1, -1}, {4, 1, 599, -1, -1}, {2, -1, 200, -1, 1}};
    for (const Rotation& r : rotations) {
        const int32_t* table = g_screen_order.tile_order + tile_order_start(r.rotation);
        std::vector<uint8_t> seen(MAP_TILES, 0);
        int32_t entry = 0;
        for (int32_t row = 0; row <= 400; ++row) {
            const int32_t count = (row & 1) != 0 ? 201 : 200;
            ASSERT_EQ(entry, 401 * (row / 2) + ((row & 1) != 0 ? 200 : 0));
            int32_t last_x = 0;
            for (int32_t j = 0; j < count; ++j, ++entry) {
                const int32_t t = table[entry];
                ASSERT_GE(t, 0);
                ASSERT_LT(t, MAP_TILES);
                ASSERT_EQ(seen[static_cast<size_t>(t)], 0) << "rotation " << r.rotation;
                seen[static_cast<size_t>(t)] = 1;
                int32_t x, y;
                tile_to_xy(t, x, y);
                ASSERT_EQ(x + r.sign * y, r.first + r.step * row) << "rotation " << r.rotation << " row " << row;
                if (j > 0) {
                    ASSERT_EQ(x - last_x, r.dx);
                }
                last_x = x;
            }
        }
        EXPECT_EQ(entry, MAP_TILES);
    }
    // The eight leading entries, and the top corner of rotation 0 at row 0,
    // column 199.
    for (int32_t i = 0; i < TILE_ORDER_LEAD; ++i) EXPECT_EQ(g_screen_order.tile_order[i], 0);
    EXPECT_EQ(tile_order_start(0), 8);
    EXPECT_EQ(tile_order_start(6), 80408);
    EXPECT_EQ(tile_order_start(4), 160808);
    EXPECT_EQ(tile_order_start(2), 241208);
    EXPECT_EQ(g_screen_order.tile_order[8 + 199], 0);
}

TEST(ScreenOrder, UsableTilesExcludeTheTopCornerAndTheRings) {
    WorldMap& m = g_world_map;
    m.reset_world_for_new_map();
    m.set_playable_size(200);
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        for (int32_t x = 0; x < MAP_SQUARE; ++x) {
            const int32_t t = tile_at(x, y);
            const bool usable = t > 0 && (m.tile_flags[t] & TILE_BORDER_MASK) == 0;
            ASSERT_EQ(tile_exists(x, y), usable) << x << "," << y;
        }
    }
    // Growing the map again makes the former band usable.
    m.set_playable_size(400);
    EXPECT_TRUE(tile_exists(199, 60));
    EXPECT_FALSE(tile_exists(199, 0));
    EXPECT_FALSE(tile_exists(-1, 5));
}

}  // namespace
}  // namespace vk
