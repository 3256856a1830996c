// The logic ticks of each frame: how many the frame owes (decided by
// `ticks_to_run`, net/net_session.h), the one being run and what they cost.
#pragma once

#include <cstdint>

namespace vk {

struct FrameTicks {
    int32_t ticks_this_frame = 0;  // logic ticks owed this frame (0 to 11)
    int32_t ticks_last_frame = 0;
    int32_t tick_index = 0;         // index of the tick being run within the frame
    uint32_t tick_batch_start = 0;  // millisecond clock before the frame's first tick
    uint32_t tick_cost_ms = 0;      // average milliseconds of one tick in the last frame that ran ticks
};

extern FrameTicks g_frame_ticks;

}  // namespace vk
