// Stand-ins for the services of other parts that the searches, area marks,
// moat list and pitch ditches call, declared at their final names and homes
// until those parts are built. Each does the least its callers need.
#pragma once

#include <cstdint>

namespace vk {

// --- Persons and missiles ---

// Troop value of a person type.
int32_t troop_points_of_type(int32_t type);

// --- Unit groups and the siege planner ---
// The siege planner's point at a tile carrying the mark bit, or 0.
int32_t find_archer_point(int32_t tile);
int32_t find_support_point(int32_t tile);
int32_t find_tent_point(int32_t tile);
// 1 when a point of the kind (0x10, 0x40, 0x80) is neither one of the
// group's own points nor reserved.
int32_t siege_point_free_for_group(int32_t kind_bit, int32_t point, int32_t group);
// The siege planner's castle-distance limit and zone histogram (fields of
// `SiegeAi`).
extern int32_t& siege_castle_distance_limit;
extern int32_t (&siege_zone_histogram)[80];
// The chosen map entry (0..7) of a force, and its reset to 0.
int32_t siege_force_entry(int32_t force);
void siege_force_reset_entry(int32_t force);

}  // namespace vk
