/*
 * Both choosers report no target, and the group call changes nothing.
 */
#include "military/group_standins.h"

namespace vk {

int32_t give_chimp_task_target(int32_t, int32_t) { return 0; }
int32_t engineer_pick_oil_target(int32_t) { return 0; }
void assign_group_task_targets(int32_t, int32_t) {}

}  // namespace vk
