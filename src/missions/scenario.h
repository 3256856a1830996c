// The scenario runtime: events, triggers and goals of a mission.
#pragma once

namespace vk {

// Built with the missions.
void scenario_sort_events();

}  // namespace vk
