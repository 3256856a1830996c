#include "platform/core/math_scratch.h"
#include "world/tile_positions.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TilePositions, TilesTurnIntoDiamondPositions) {
    struct Case {
        int32_t tile, x, y;
    } cases[] = {
        {0, 199, 0},       {1, 200, 0},       {2, 198, 1},
        {5, 201, 1},       {40199, 399, 199},  // the last tile of the widest upper row
        {40200, 0, 200},                       // the first tile of the widest lower row
        {80399, 200, 399},                     // the last tile
    };
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        ASSERT_TRUE(vk::tile_to_xy(c.tile, x, y)) << c.tile;
        EXPECT_EQ(x, c.x) << c.tile;
        EXPECT_EQ(y, c.y) << c.tile;
    }
    int32_t x, y;
    EXPECT_FALSE(vk::tile_to_xy(-1, x, y));
    EXPECT_FALSE(vk::tile_to_xy(80400, x, y));

    vk::MathScratch m;
    vk::direction8_between_tiles(m, 0, 2);  // (199,0) to (198,1): south-west
    EXPECT_EQ(m.direction, 5);
    vk::direction8_between_tiles(m, 40200, 40199);  // (0,200) to (399,199): north-east
    EXPECT_EQ(m.direction, 1);
    vk::direction8_between_tiles(m, 7, 7);
    EXPECT_EQ(m.direction, 15);
    vk::direction8_between_tiles(m, 0, 80400);
    EXPECT_EQ(m.direction, 15);
}

}  // namespace
