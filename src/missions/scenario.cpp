#include "missions/scenario.h"

namespace vk {

void scenario_sort_events() {}
void scenario_tick() {}
void scenario_apply_start_values() {}
void scenario_reset_availability() {}
int32_t may_build(int32_t) { return 1; }

}  // namespace vk
