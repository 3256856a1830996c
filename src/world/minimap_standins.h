// Calls from the minimap and the sector map into parts of the game that are
// not built yet, each with a do-nothing body in minimap_standins.cpp until
// its owner provides it.
#pragma once

#include <cstdint>

namespace vk {

// The siege planner's current force: its point (tile x, y), 0 when there
// is no current force.
int32_t siege_current_force_point(int32_t* x, int32_t* y);

}  // namespace vk
