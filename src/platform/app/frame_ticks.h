// The main loop's per-frame tick counters and the play-time reminders.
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

// Play-time reminders: the clock at the end of start-up and six flags
// (0, 1, 4 and 5 are the reminders'; 2 and 3 belong to the dated greetings).
extern uint32_t play_start_time;
extern int32_t reminder_flags[6];

// Toggled on alternate frames: the panel minimap is redrawn every second frame.
extern int32_t panel_minimap_phase;

void play_time_reminders();
// The local hour of the day (0 to 23) for the reminders; tests may replace it.
using HourSource = int32_t (*)();
void set_hour_source(HourSource source);

// One frame of the main loop.
void run_frame();
// The next frame measures its time from its own start, not from the start of
// the previous frame (after a wait for messages, and at start-up).
void break_frame_chain();

}  // namespace vk
