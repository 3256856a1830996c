// The main loop's play-time reminders and frame; the per-frame tick
// counters are the tick pacing's (net/tick_pacing.h).
#pragma once

#include "net/tick_pacing.h"

#include <cstdint>

namespace vk {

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

// The empty loading bar of start-up at the layout origin (ox, oy): a shade
// over (ox + 231, oy + 486) to (ox + 569, oy + 514), outlined in black.
void draw_loading_bar(int32_t ox, int32_t oy);

// One frame of the main loop.
void run_frame();
// The main loop's turn when no message waits: the frame when it is due
// (g_frame_pace), else a wait for a message or the frame's time, during
// which a networked game keeps reading its packets.
void run_frame_when_due();
// The next frame measures its time from its own start, not from the start of
// the previous frame (after a wait for messages, and at start-up).
void break_frame_chain();

}  // namespace vk
