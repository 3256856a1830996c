/*
 * Looks up a tile's row, then subtracts that row's base from the index to get x; direction finding
 * converts both tiles this way and stops if either is outside.
 */
#include "world/tile_positions.h"

#include "world/screen_order.h"

#include <cstddef>

namespace vk {

bool tile_to_xy(int32_t tile, int32_t& x, int32_t& y) {
    if (tile < 0 || tile >= MAP_TILES) return false;
    y = TILE_ROW[static_cast<size_t>(tile)];
    x = tile - ROW_TABLE[static_cast<size_t>(y)].base;
    return true;
}

void direction8_between_tiles(MathScratch& m, int32_t tile0, int32_t tile1) {
    int32_t x0, y0, x1, y1;
    if (!tile_to_xy(tile0, x0, y0) || !tile_to_xy(tile1, x1, y1)) {
        m.direction = DIRECTION_NONE;
        return;
    }
    m.direction8_by_sign(x0, y0, x1, y1);
}

}  // namespace vk
