/*
 * Each of the four tick handlers just sets is_herd on its group, skipping a group that is not
 * active; no rabbit point is reported and none respawn.
 */
#include "military/herd_standins.h"

#include "military/tribe_table.h"

namespace vk {

namespace {
void mark_herd(int32_t group) {
    if (Tribe* t = g_tribe_table.active(group)) t->is_herd = 1;
}
}  // namespace

void deer_herd_tick(int32_t group) { mark_herd(group); }
void wolf_pack_tick(int32_t group) { mark_herd(group); }
void rabbit_herd_tick(int32_t group) { mark_herd(group); }
void bear_tick(int32_t group) { mark_herd(group); }
int32_t rabbit_point_available() { return 0; }
void respawn_rabbits() {}

}  // namespace vk
