// Until the unit groups land (see troop_order_standins.h): no group is made,
// no siege target is given and no oil target is chosen.
#include "military/troop_order_standins.h"

namespace vk {

void ensure_chimp_group(int32_t) {}

int32_t group_move_facing(int32_t) { return -1; }

int32_t give_chimp_task_target(int32_t, int32_t) { return 0; }

int32_t engineer_pick_oil_target(int32_t) { return 0; }

}  // namespace vk
