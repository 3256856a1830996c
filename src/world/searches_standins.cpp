/*
 * Answers the searches' calls with fixed values: no troop value, no siege point found, every siege
 * point free, force entry 0.
 */
#include "world/searches_standins.h"

#include "buildings/lords.h"
#include "military/tribes.h"
#include "people/chimps.h"
#include "world/world_map.h"

namespace vk {

int32_t troop_points_of_type(int32_t) { return 0; }

int32_t find_archer_point(int32_t) { return 0; }
int32_t find_support_point(int32_t) { return 0; }
int32_t find_tent_point(int32_t) { return 0; }
int32_t siege_point_free_for_group(int32_t, int32_t, int32_t) { return 1; }
// Both references alias g_siege_ai, so writes here change it.
int32_t& siege_castle_distance_limit = g_siege_ai.castle_distance_limit;
int32_t (&siege_zone_histogram)[80] = g_siege_ai.zone_histogram;
int32_t siege_force_entry(int32_t) { return 0; }
void siege_force_reset_entry(int32_t) {}

}  // namespace vk
