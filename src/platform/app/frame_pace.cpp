/*
 * Computes how long the main loop may wait before its next frame, from the clock values and the
 * frame results handed to it.
 */
#include "platform/app/frame_pace.h"

#include <algorithm>

namespace vk {

FramePace g_frame_pace;

void FramePace::set_refresh_rate(int32_t rate) {
    // A rate beyond what any display shows is taken for a wrong report.
    if (rate <= 0 || rate > 240) rate = DEFAULT_REFRESH_RATE;
    // A rate of 60 gives 16 ms; a rate of 10 is raised to 24 and gives 41 ms.
    frame_ms = std::max<uint32_t>(1000u / static_cast<uint32_t>(std::max(rate, 24)), 1u);
}

void FramePace::reset() {
    started = false;
    changed_run = 0;
}

void FramePace::note_activity(uint32_t now) { last_activity = now; }

void FramePace::frame_started(uint32_t now) {
    if (!started) last_activity = now;
    started = true;
    last_frame_start = now;
}

void FramePace::frame_done(uint32_t start, bool moved, bool picture_changed) {
    changed_run = picture_changed ? changed_run + 1 : 0;
    if (moved || changed_run >= ANIMATION_FRAMES) last_activity = start;
}

// The unsigned difference stays right when the millisecond clock wraps past zero.
bool FramePace::idle(uint32_t now) const { return started && now - last_activity >= IDLE_AFTER_MS; }

uint32_t FramePace::wait_ms(uint32_t now) const {
    if (!started) return 0;
    const uint32_t period = idle(now) && changed_run == 0 ? IDLE_FRAME_MS : frame_ms;
    const uint32_t since = now - last_frame_start;
    // With a period of 16, a frame begun at 1000 and now at 1010, 6 ms remain.
    return since >= period ? 0 : period - since;
}

}  // namespace vk
