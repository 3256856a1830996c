// The computer groups' task codes and how the siege planner hands them out.
// A computer lord's group does what its `Tribe.task` says, once per tick;
// the planner places a force's free groups by a preference list of group
// types for a task, keeps as many as a budget of troops allows and staggers
// their start with delays that grow with their position in the selection.
#pragma once

#include <cstdint>

namespace vk {

// A group type absent from a task's preference list places here; places
// below 11 are taken by an assignment.
constexpr int32_t TASK_PLACE_NOT_TAKEN = 12;

// The castle scan's point lists, by their number in `SiegeAi.point_lists`.
enum SiegePointListId : int32_t {
    POINTS_HACK = 0,
    POINTS_SCALE = 1,
    POINTS_TOWN = 2,
    POINTS_GATE = 3,
    POINTS_MOAT = 4,
    POINTS_LORD = 5,
    POINTS_HIGH = 6,
    POINTS_ARCH = 7,
    POINTS_PEOPLE = 8,
    POINTS_WIDE = 9,
};

// The place (0..) of a group type in the preference list of a task, 12
// when the type is not on it. Tasks without their own list use the list
// of task 5.
int32_t task_place_of_type(int32_t task, int32_t group_type);

// Runs the group's task for this tick: counts it for its force (idle when
// no member moves), adds to its task ticks, clears its shot flag word and
// acts by its task code.
void run_group_task(int32_t group);

// The tile before the door of a lord's keep, by the keep's building type;
// false when the lord has no keep.
bool keep_door_tile(int32_t lord, int32_t* x, int32_t* y);

// Fills the assignment list with the force's selectable groups (active,
// of a computer owner, not of the current wave, not building an engine or
// tunnelling). With max_groups above 0 the list is sorted by the groups'
// places for the task (equal places keep table order), a group is dropped
// when the members of the groups before it exceed the troop budget, and the
// list is cut to max_groups. Groups beyond the list's room are not taken.
void select_groups_for_task(int32_t force, int32_t max_groups, int32_t troop_budget, int32_t task);
// Each listed group placed below 11 gets the task, the start delay
// start + step x (position + 1), the current wave and its assignment index;
// the others the fallback (when not 0); every listed group restarts its
// task ticks.
void assign_task_to_selected(int32_t task, int32_t fallback, int32_t start, int32_t step);
// As above, but only groups whose leader's region connects to the enemy
// lord's region take the task (no fallback), and at most five.
void assign_task_to_connected(int32_t task, int32_t fallback, int32_t start, int32_t step);
// Frees every group of the owner (0 or below: 2) from support duty, then
// gives the listed groups the task, each linked to a free catapult or
// trebuchet group of the owner (or, outside the sustain state, a free
// archer group); a listed group that still follows a live group ends it.
void pair_support_groups(int32_t force, int32_t owner, int32_t task, int32_t start, int32_t step);
// 1 when at least `percent` % of the force's computer groups are settled
// (at most half of their living members walking); 1 when it has none.
int32_t enough_healthy_groups(int32_t force, int32_t percent);

// The task assignments of an assault cycle (force state 3) and of a
// sustain cycle (state 4).
void run_assault_cycle(int32_t force);
void run_sustain_cycle(int32_t force);

}  // namespace vk
