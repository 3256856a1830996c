// The siege planner's castle scan and castle defence, under their real
// names with the least the planner's states and group tasks need. The
// castle scan with its point lists and finders, and the castle defence,
// replace them here.
#pragma once

#include <cstdint>

namespace vk {

// --- Castle scan ---
// The target region and castle values of the force's entry. Finds nothing
// yet.
void siege_ai_find_target_region(int32_t force);
// The castle scan and its point tables (full: with the tent points). Scan
// nothing yet.
void siege_ai_replan(int32_t full, int32_t force);
void siege_ai_replan_light(int32_t force);
// The High and Arch finders for a group (measured from its leader): the
// target tile, its x and y in `SiegeAi.finder_result`; 0 none (always yet).
int32_t find_high_target(int32_t group);
int32_t find_arch_target(int32_t group);
// Sends the group to the nearest free attack point of the archer table, or
// to the nearest free support point around (x, y). Send nowhere yet.
void send_group_to_archer_point(int32_t group);
void send_group_to_support_point(int32_t x, int32_t y, int32_t group);
// The leader's position of the first computer group working on the moat;
// 0 when none (always yet).
int32_t find_moat_group_position(int32_t* x, int32_t* y);

// --- Engines and castle defence ---
// One-man tunnelling groups. Make none yet.
void build_tunneller_groups(int32_t force);
// The computer castles' defence while the local lord has no keep. Does
// nothing yet.
void castle_defence_tick();

}  // namespace vk
