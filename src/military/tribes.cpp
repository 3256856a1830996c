#include "military/tribes.h"

#include "buildings/structures.h"
#include "people/tunneller.h"

namespace vk {

SiegeAi g_siege_ai;

void tribe_table_clear() {}
void clear_spawn_points() {}
void upgrade_group_data(int32_t, int32_t) {}
void siege_ai_loaded(int32_t, int32_t) {}

void validate_groups() {}
void tribe_table_tick() {}
void launch_ai_troop_waves() {}
void respawn_deer_herd() {}
void siege_ai_tick() {}
// Until the groups land, a dig order (21) sends the site owner's first free
// tunneller that can reach it; other orders do nothing.
void do_group_order(int32_t, int32_t order, int32_t slot, int32_t serial) {
    if (order != 21) return;
    const Structure* site = g_structure_table.used(slot);
    if (site == nullptr || site->serial != serial) return;
    if (const int32_t tunneller = free_tunneller_for_site(site->owner, slot)) send_tunneller_to_site(tunneller, slot);
}
void make_force_group(int32_t, int32_t, int32_t) {}
// No force is planned yet, so none has gone.
int32_t siege_force_activity(int32_t) { return 1; }
void arrange_campfire_peasants(int32_t, int32_t, int32_t) {}
void speak_tunneller_line39() {}
void reassign_group_owner(int32_t, int32_t) {}
int32_t group_member(int32_t, int32_t) { return 0; }
void note_group_member_killed(int32_t) {}
int32_t group_stance(int32_t) { return 0; }
int32_t group_move_mode(int32_t) { return 0; }
int32_t group_allows_rabbits(int32_t) { return 0; }
int32_t group_herd_released(int32_t) { return 1; }
void note_group_attacker(int32_t, int32_t, int32_t) {}
void note_group_shooting(int32_t) {}
// Until the groups are built no group is active and no herd is made.
int32_t group_owner(int32_t) { return 0; }
int32_t spawn_animal_group(int32_t, int32_t, int32_t, int32_t) { return 0; }

}  // namespace vk
