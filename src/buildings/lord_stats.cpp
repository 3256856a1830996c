#include "buildings/lord_stats.h"

namespace vk {

void record_lord_stats() {}

}  // namespace vk
