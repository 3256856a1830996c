// The siege planner's group tasks, castle scan, engine building and castle
// defence, under their real names with the least the planner's states
// need. The task codes and their targets, the castle scan with its point
// lists, and the castle defence replace them here.
#pragma once

#include <cstdint>

namespace vk {

// --- Group tasks ---
// Runs the group's task (its `Tribe.task` with its delay and ticks). For now
// it only counts the group for its force (idle when no member walks) and
// adds to its task ticks.
void run_group_task(int32_t group);
// Fills the assignment list with the force's active computer groups not of
// the current wave (engineers and tunnellers at work excepted), in table
// order; every group counts as well placed for the task. The members of the
// groups before one beyond the troop budget drop it; the list is cut to
// max_groups (when above 0).
void select_groups_for_task(int32_t force, int32_t max_groups, int32_t troop_budget, int32_t task);
// Every listed group placed for the task gets it with the start delay
// start + step x (position + 1) and the current wave; the others the
// fallback (when not 0); each restarts its task ticks.
void assign_task_to_selected(int32_t task, int32_t fallback, int32_t start, int32_t step);
// 1 when at least `percent` % of the force's groups have settled (at most
// half of their members walking); 1 for a force without groups.
int32_t enough_healthy_groups(int32_t force, int32_t percent);
// The assignments of an assault cycle and of a sustain cycle. Assign
// nothing yet.
void run_assault_cycle(int32_t force);
void run_sustain_cycle(int32_t force);

// --- Castle scan ---
// The target region and castle values of the force's entry. Finds nothing
// yet.
void siege_ai_find_target_region(int32_t force);
// The castle scan and its point tables (full: with the tent points). Scan
// nothing yet.
void siege_ai_replan(int32_t full, int32_t force);
void siege_ai_replan_light(int32_t force);

// --- Engines, horn and castle defence ---
// The battle music starts and the horn flag is set.
void sound_attack_horn();
// Engineer groups for the force's engines and one-man tunnelling groups.
// Make none yet.
void build_engine_groups(int32_t force);
void build_tunneller_groups(int32_t force);
// The computer castles' defence while the local lord has no keep. Does
// nothing yet.
void castle_defence_tick();

}  // namespace vk
