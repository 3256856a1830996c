// The tile-under-pointer debug window's content: six lines of numbers about
// the tile and the objects under the mouse.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t TILE_DEBUG_FONT = 18;
constexpr int32_t TILE_DEBUG_COLOUR = 0xffffff;

// Fills the six lines as the window shows them (each at most 63 characters).
struct TileDebugLines {
    char text[6][64];
};
TileDebugLines tile_debug_lines();

// The draw routine of the tile-under-pointer debug window: the six lines at
// (x, y).
void debug_overlay_draw(int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace vk
