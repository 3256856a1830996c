// The gates' and drawbridges' controls that the panel's commands set.
#pragma once

#include <cstdint>

namespace vk {

// Raises (raise 1) or lowers (0) the drawbridge that belongs to the gate or
// drawbridge building in the slot; `from_bridge` 1 when the drawbridge's own
// page asked.
void set_drawbridge_of_gate(int32_t structure, int32_t raise, int32_t from_bridge);

}  // namespace vk
