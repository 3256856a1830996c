// Vegetation: trees, shrubs, orchard trees and rocks, and the wind that sways
// them. Only the wind's gust flags and the calls of the new map and the
// load exist so far.
#pragma once

#include <cstdint>

namespace vk {

struct Vegetation {
    int32_t gust_fast = 0;  // 1 in the step where the wind took a level-2 value
    int32_t gust_slow = 0;  // 1 in the step where it took a level-1 value
};

extern Vegetation g_vegetation;

// Built with the vegetation.
void vegetation_clear();
void vegetation_clear_counters();
void vegetation_validate(int32_t loaded_version, int32_t current_version);
void vegetation_reset_timers();
// The game tick's vegetation passes: the sway table every 32 ticks, the
// growth of every plant, and the seedings allowed in the next cycle.
void vegetation_wind_cycle();
void vegetation_tick();
void vegetation_spread_limit();

// The growing plant of a tile, drawn by the renderer's terrain pass at the
// tile's drawing position (x, y) and drawn height; counts the tile's ambient
// sources (wind in the trees, birds).
void draw_tile_plant(int32_t tile, int32_t x, int32_t y, int32_t tile_height);

}  // namespace vk
