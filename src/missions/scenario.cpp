#include "missions/scenario.h"

namespace vk {

int32_t scenario_type = 0;

}  // namespace vk
