// A tile's (x, y) on the world diamond, and the direction from one tile to
// another (see world/screen_order.h for the diamond's rows).
#pragma once

#include "platform/core/math_scratch.h"

#include <cstdint>

namespace vk {

// The world diamond's (x, y) of a tile index 0..80399; false outside.
bool tile_to_xy(int32_t tile, int32_t& x, int32_t& y);

// Sets m.direction from the signs of the differences of the two tiles' (x, y)
// (MathScratch::direction8_by_sign). A tile outside 0..80399 gives no
// direction (15).
void direction8_between_tiles(MathScratch& m, int32_t tile0, int32_t tile1);

}  // namespace vk
