#include "military/tribes.h"

namespace vk {

void tribe_table_clear() {}
void clear_spawn_points() {}
void upgrade_group_data(int32_t, int32_t) {}
void siege_ai_loaded(int32_t, int32_t) {}

}  // namespace vk
