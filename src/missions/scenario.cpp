#include "missions/scenario.h"

namespace vk {

void scenario_sort_events() {}

}  // namespace vk
