// The scenario runtime: events, triggers and goals of a mission.
#pragma once

#include <cstdint>

namespace vk {

// Built with the missions.
void scenario_sort_events();
// The per-tick scenario runtime (outcome countdown, dated events, invasions,
// messages and triggers).
void scenario_tick();
// Copies the scenario's start values and default market prices into the
// game block.
void scenario_apply_start_values();
// Allows all buildings and items, then applies the scenario's switches.
void scenario_reset_availability();
// 1 when the running scenario allows the building type or feature number.
int32_t may_build(int32_t what);

}  // namespace vk
