#include "military/siege_task_standins.h"

namespace vk {

void siege_ai_find_target_region(int32_t) {}
void siege_ai_replan(int32_t, int32_t) {}
void siege_ai_replan_light(int32_t) {}
int32_t find_high_target(int32_t) { return 0; }
int32_t find_arch_target(int32_t) { return 0; }
void send_group_to_archer_point(int32_t) {}
void send_group_to_support_point(int32_t, int32_t, int32_t) {}
int32_t find_moat_group_position(int32_t*, int32_t*) { return 0; }
void build_tunneller_groups(int32_t) {}
void castle_defence_tick() {}

}  // namespace vk
