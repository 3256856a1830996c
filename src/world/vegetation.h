// Vegetation: trees, shrubs, orchard trees and rocks.
#pragma once

#include <cstdint>

namespace vk {

// Built with the vegetation.
void vegetation_clear();
void vegetation_clear_counters();
void vegetation_validate(int32_t loaded_version, int32_t current_version);
void vegetation_reset_timers();

}  // namespace vk
