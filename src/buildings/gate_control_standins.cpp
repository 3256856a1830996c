#include "buildings/gate_controls.h"

namespace vk {

// The drawbridge moves with the gates' own behaviour; until it lands the
// building's recorded command is all that changes.
void set_drawbridge_of_gate(int32_t, int32_t, int32_t) {}

}  // namespace vk
