// The siege planner's per-tick handler of a computer lord's group, under its
// real name with the least the groups' tick needs. The task codes and their
// targets replace it here.
#pragma once

#include <cstdint>

namespace vk {

// Runs the group's task (its `Tribe.task` with its delay and ticks). Does
// nothing yet.
void run_group_task(int32_t group);

}  // namespace vk
