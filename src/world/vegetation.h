// Vegetation: trees, shrubs, orchard trees and rocks, and the wind that sways
// them. Only the wind's gust flags exist so far.
#pragma once

#include <cstdint>

namespace vk {

struct Vegetation {
    int32_t gust_fast = 0;  // 1 in the step where the wind took a level-2 value
    int32_t gust_slow = 0;  // 1 in the step where it took a level-1 value
};

extern Vegetation g_vegetation;

}  // namespace vk
