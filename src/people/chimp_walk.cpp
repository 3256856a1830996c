// Walking, routes, step terrain and link climbing of persons: placeholders
// that keep every person standing where it is until the walker lands.
#include "people/chimps.h"

namespace vk {

int32_t ChimpManager::walk_to_tile(int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t ChimpManager::walk_wander_route(int32_t, int32_t, int32_t, int32_t) { return 0; }
void ChimpManager::advance_path(int32_t, int32_t) {}
void ChimpManager::advance_path_if_pending(int32_t) {}
void ChimpManager::path_until_stairs(int32_t) {}
int32_t ChimpManager::step_chimp(int32_t, int32_t) { return 0; }
void ChimpManager::suspend_walk(int32_t) {}
void ChimpManager::resume_walk(int32_t) {}
void ChimpManager::climb_check(int32_t) {}
int32_t ChimpManager::destination_differs(int32_t, int32_t, int32_t) const { return 0; }
int32_t ChimpManager::at_destination(int32_t) const { return 1; }
int32_t ChimpManager::chimp_route_finished(int32_t) const { return 1; }
int32_t ChimpManager::chimp_is_standing(int32_t) const { return 1; }
int32_t ChimpManager::chimp_on_moat(int32_t) const { return 0; }
int32_t ChimpManager::route_via_region_link(int32_t, int32_t) { return 0; }
int32_t ChimpManager::check_target_next_to(int32_t) { return -1; }
int32_t ChimpManager::check_group_target_next_to(int32_t) { return -1; }
int32_t ChimpManager::is_next_to_own_building(int32_t) const { return 0; }
int32_t ChimpManager::chimp_building_entrance(int32_t, int32_t) { return 0; }
int32_t ChimpManager::unblock_chimp(int32_t) { return 0; }

void ChimpManager::apply_step_terrain(int32_t) {}
void ChimpManager::update_terrain_state(int32_t) {}
void ChimpManager::update_jump_height(int32_t) {}
int32_t ChimpManager::start_teleport(int32_t) { return 1; }
void ChimpManager::teleport_tick(int32_t) {}
void ChimpManager::end_teleport_move(int32_t) {}
void ChimpManager::update_sprite_offset(int32_t) {}
void ChimpManager::apply_facing_offset(int32_t) {}
void ChimpManager::mark_tunnel_path(int32_t) {}

}  // namespace vk
