/*
 * Always reports no current force, leaving the caller's coordinates unwritten.
 */
#include "world/minimap_standins.h"
#include "world/sector_map.h"

namespace vk {

int32_t siege_current_force_point(int32_t*, int32_t*) { return 0; }

}  // namespace vk
