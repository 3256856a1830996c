// Workers for buildings; built with their issue.
#pragma once

#include <cstdint>

namespace vk {

// Recounts the workers present and missing of a building (per tick).
void recount_workers(int32_t slot);
// Sends idle peasants to the buildings that want workers (phase 95).
void assign_workers();

}  // namespace vk
