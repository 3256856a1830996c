#include "world/minimap_standins.h"
#include "world/sector_map.h"

namespace vk {

int32_t group_leader_tile(int32_t, int32_t*, int32_t*) { return 0; }
int32_t group_type_of(int32_t) { return 0; }
int32_t group_attacked(int32_t) { return 0; }
void group_set_waypoints(int32_t, const int16_t (*)[2], int32_t) {}
int32_t siege_current_force_point(int32_t*, int32_t*) { return 0; }

}  // namespace vk
