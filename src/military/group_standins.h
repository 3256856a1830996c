// Services of the siege planner's task targets that the pointer and the troops call,
// under their real names with the least their callers need; each goes when
// its owner is built.
#pragma once

#include <cstdint>

namespace vk {

// Sets the next target of the troop's siege task; 1 when one was set.
int32_t give_chimp_task_target(int32_t person, int32_t task);
// An engineer holding boiling oil: chooses an enemy's tile to pour it on
// (`Chimp.target_type` 20 and the target tile); 1 when one was chosen.
int32_t engineer_pick_oil_target(int32_t person);
// Gives each able member of a computer group a target from the task's
// finder. Gives none yet.
void assign_group_task_targets(int32_t group, int32_t task);

// The group task that sends a troop home (it fades out of the game).
constexpr int16_t TASK_GO_HOME = 1024;
// The siege task of moat filling.
constexpr int16_t TASK_MOAT = 1015;

}  // namespace vk
