// The millisecond stopwatch and the 60-per-second frame pacer of the story
// screens. Both read the machine's clocks through the host.
#pragma once

#include <cstdint>

namespace vk {

struct Stopwatch {
    int32_t elapsed = 0;      // milliseconds between the last start and stop
    int32_t running = 0;      // 1 between start and stop
    uint32_t start_time = 0;  // millisecond clock at start
    uint32_t stop_time = 0;   // millisecond clock at stop

    void stopwatch_clear();
    void stopwatch_start();
    // Does nothing unless running; the difference is taken unsigned, so a
    // clock wrap between start and stop still measures correctly.
    void stopwatch_stop();
};

extern Stopwatch g_frame_timer;      // started and stopped once per frame by the main loop
extern Stopwatch g_siege_stopwatch;  // the siege planner's

struct FramePacer {
    int32_t pacing_clock = 0;     // 0 = high-resolution counter, 1 = millisecond clock
    uint32_t frame_interval = 0;  // clock units per 1/60 s (16 on the millisecond clock)
    uint32_t frame_mark = 0;      // the clock at the last mark
    float pacing_factor = 1.0f;   // 0.2 to 1.0: 1/60 s over the last frame's length
    float pacing_scale = 1.0f;    // 1 / pacing_factor: animation steps per frame

    // Picks the clock and marks the start.
    void start_frame_pacing();
    // Spins until 1/60 s has passed since the mark, then measures the frame,
    // moves the mark and sets the factor and scale. Returns 1.
    int32_t wait_frame_pacing();

private:
    uint32_t read_clock() const;
};

extern FramePacer g_frame_pacer;

}  // namespace vk
