#include "military/siege_task_standins.h"

namespace vk {

void run_group_task(int32_t) {}

}  // namespace vk
