// Helpers shared by the walker (chimp_walk.cpp) and the step terrain
// (step_terrain.cpp).
#pragma once

#include "people/chimps.h"
#include "world/world_map.h"

#include <cstdint>

namespace vk {

// Steps a path holds (two 4-bit codes per byte).
constexpr int32_t CHIMP_PATH_STEPS = 2 * CHIMP_PATH_BYTES;

// Region id of a tile index, 0 for an index outside the map.
inline int32_t region_of_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    return g_world_map.region_id[tile];
}

// Step i of a person's path, -1 outside the buffer.
inline int32_t chimp_path_step(const Chimp& c, int32_t i) {
    if (i < 0 || i >= CHIMP_PATH_STEPS) return -1;
    const uint8_t b = c.path[i / 2];
    return (i & 1) != 0 ? (b >> 4) : (b & 0x0F);
}

// The tile index of (x, y) split back: the row of a valid index, or -1.
inline int32_t row_of(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return -1;
    return TILE_ROW[static_cast<size_t>(tile)];
}

// The sprite offset of a fine position inside its tile for the view
// rotation: dx = 14 + 2u - 2v, dy = u + v.
void sprite_offset_for(int32_t fine_x, int32_t fine_y, int32_t rotation, int16_t& dx, int16_t& dy);

}  // namespace vk
