#include "world/vegetation.h"

namespace vk {

Vegetation g_vegetation;

void vegetation_clear() {}
void vegetation_clear_counters() {}
void vegetation_validate(int32_t, int32_t) {}
void vegetation_reset_timers() {}
void vegetation_wind_cycle() {}
void vegetation_tick() {}
void vegetation_spread_limit() {}
void draw_tile_plant(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
