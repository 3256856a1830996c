// Unit groups (tribes) and the siege planner's load hook.
#pragma once

#include <cstdint>

namespace vk {

// Built with the unit groups and the siege planner.
void tribe_table_clear();
void clear_spawn_points();
void upgrade_group_data(int32_t loaded_version, int32_t current_version);
void siege_ai_loaded(int32_t loaded_version, int32_t current_version);

}  // namespace vk
