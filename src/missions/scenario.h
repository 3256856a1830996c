// The scenario of the running game. Only its type exists so far.
#pragma once

#include <cstdint>

namespace vk {

// 0 siege, 1 invasion, 2 economic, 3 free build.
extern int32_t scenario_type;

}  // namespace vk
