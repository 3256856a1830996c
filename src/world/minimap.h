// The minimap.
#pragma once

#include <cstdint>

namespace vk {

struct Minimap {
    int32_t force_redraw = 0;
};

extern Minimap g_minimap;

void minimap_rebuild_terrain_band(int32_t first_row, int32_t rows);
void minimap_rebuild_feature_band(int32_t first_row, int32_t rows);
void minimap_draw_at(int32_t x, int32_t y, int32_t width, int32_t height);
void minimap_draw_panel();
// Drops alerts older than 20,000 ms (per tick).
void minimap_expire_alerts();

}  // namespace vk
