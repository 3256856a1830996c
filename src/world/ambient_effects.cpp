#include "world/ambient_effects.h"

namespace vk {

void collect_ambient_emitters() {}

}  // namespace vk
