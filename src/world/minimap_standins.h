// Calls from the minimap and the sector map into parts of the game that are
// not built yet, each with a do-nothing body in minimap_standins.cpp until
// its owner provides it.
#pragma once

#include <cstdint>

namespace vk {

// Unit groups: the leader's tile (0 when the group has no live leader), the
// group's type, its attacked flag (a melee hit on a member sets it) and its
// waypoints (replaced whole, count 0 clears them).
int32_t group_leader_tile(int32_t group, int32_t* x, int32_t* y);
int32_t group_type_of(int32_t group);
int32_t group_attacked(int32_t group);
void group_set_waypoints(int32_t group, const int16_t (*points)[2], int32_t count);

// The siege planner's current force: its point (tile x, y), 0 when there
// is no current force.
int32_t siege_current_force_point(int32_t* x, int32_t* y);

}  // namespace vk
