// Stand-ins for the unit groups' services the troops call, under their real
// names with the least the troops need, until the groups and their siege
// tasks are built. A person-played lord's troops act only on their
// player's orders, so for them these do nothing in any case.
#pragma once

#include <cstdint>

namespace vk {

// Gives a computer lord's troop a group of its kind when it has none.
void ensure_chimp_group(int32_t person);
// The facing (0..7) the group was last moved with (`Tribe.move_facing`);
// -1 for no group.
int32_t group_move_facing(int32_t group);
// Sets the next target of the troop's siege task; 1 when one was set.
int32_t give_chimp_task_target(int32_t person, int32_t task);

// An engineer holding boiling oil: chooses an enemy's tile to pour it on
// (`Chimp.target_type` 20 and the target tile); 1 when one was chosen.
int32_t engineer_pick_oil_target(int32_t person);

// The group task that sends a troop home (it fades out of the game).
constexpr int16_t TASK_GO_HOME = 1024;
// The siege task of moat filling.
constexpr int16_t TASK_MOAT = 1015;

}  // namespace vk
