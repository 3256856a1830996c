// The undo of the last building placement.
#pragma once

#include <cstdint>

namespace vk {

struct BuildUndo {
    int32_t ticks_left = 0;  // 0: disarmed
};

extern BuildUndo g_build_undo;

}  // namespace vk
