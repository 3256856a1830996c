// The eight integers through which the world renderer hands a tile to the
// terrain tile blits.
#pragma once

#include <cstdint>

namespace vk {

struct TileDrawRequest {
    int32_t image = 0;        // global image index of the tile top, or of strip image A
    int32_t strip_image = 0;  // global image index of strip image B
    int32_t x = 0;            // view-surface column of the tile's left edge
    int32_t row = 0;          // view-surface row of the tile's reference line
    int32_t rise = 0;         // rows added to row
    int32_t elevation = 0;    // displayed height in pixels, subtracted from row
    int32_t strip_part = 0;   // 0 all, 1 right half, 2 left half, 3 centre pair
    int32_t strip_rows = 0;   // chevrons to draw; the strip blits set it to 0
};

extern TileDrawRequest g_tile_draw_request;

}  // namespace vk
