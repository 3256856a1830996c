// The siege tasks' targets of a computer lord's troops: each able member of
// a group on a siege task, and any troop that needs its next target, gets
// the nearest free entry of its task's list from the castle scan and walks
// to it; the engineers holding boiling oil choose an enemy to pour it on.
#pragma once

#include <cstdint>

namespace vk {

// The group task that sends a troop home (it fades out of the game).
constexpr int16_t TASK_GO_HOME = 1024;
// The siege task of moat filling.
constexpr int16_t TASK_MOAT = 1015;

// Gives each able member of a computer group a target from the task's
// finder (nothing in a networked game or for a person-played lord).
void assign_group_task_targets(int32_t group, int32_t task);
// The next target of one troop's siege task; 1 when one was set and the
// troop sent there.
int32_t give_chimp_task_target(int32_t person, int32_t task);
// An engineer holding boiling oil whose group has a stance: with enough
// enemies around him (one at stance 2, three otherwise) the first enemy's
// tile becomes his target (`Chimp.target_type` 20); 1 when one was chosen.
// The engineer's behaviour asks every 8 ticks (it keeps the count).
int32_t engineer_pick_oil_target(int32_t person);

}  // namespace vk
