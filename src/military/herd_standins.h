// The herd keeper's per-tick handlers that the groups' tick hands the wild
// animals' groups to, under their real names with the least the tick needs:
// each marks its group as a herd. The herds' rest, travel, alarm and
// regrowth replace them here.
#pragma once

#include <cstdint>

namespace vk {

void deer_herd_tick(int32_t group);
void wolf_pack_tick(int32_t group);
void rabbit_herd_tick(int32_t group);
void bear_tick(int32_t group);
// A remembered rabbit point exists for the rabbits' boom (none yet: 0).
int32_t rabbit_point_available();
// New rabbit herds at the remembered rabbit points (none yet).
void respawn_rabbits();

}  // namespace vk
