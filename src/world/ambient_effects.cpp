#include "world/ambient_effects.h"

namespace vk {

void collect_ambient_emitters() {}
void ambient_effects_tick() {}

}  // namespace vk
