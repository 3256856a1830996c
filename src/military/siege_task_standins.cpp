/*
 * Empty bodies let callers link while these two steps do nothing.
 */
#include "military/siege_task_standins.h"

namespace vk {

void build_tunneller_groups(int32_t) {}
void castle_defence_tick() {}

}  // namespace vk
