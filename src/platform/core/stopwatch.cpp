/*
 * Measures elapsed milliseconds and holds frames to a minimum length by polling the host's clocks.
 * The pacer picks its clock once at the start, and each wait measures from the mark left by the
 * previous one.
 */
#include "platform/core/stopwatch.h"

#include "platform/host_interface.h"

namespace vk {

Stopwatch g_frame_timer;
Stopwatch g_siege_stopwatch;
FramePacer g_frame_pacer;

namespace {
uint32_t now_ms() { return host() ? host()->millis() : 0; }
}  // namespace

void Stopwatch::stopwatch_clear() {
    elapsed = 0;
    running = 0;
}

void Stopwatch::stopwatch_start() {
    // The earlier elapsed value stays readable until the next stop.
    start_time = now_ms();
    running = 1;
}

void Stopwatch::stopwatch_stop() {
    if (!running) return;
    stop_time = now_ms();
    running = 0;
    elapsed = static_cast<int32_t>(stop_time - start_time);
}

uint32_t FramePacer::read_clock() const {
    Host* h = host();
    if (h == nullptr) return 0;
    // Keeping the low 32 bits is enough, as only unsigned differences between readings are used.
    if (pacing_clock == 0) return static_cast<uint32_t>(h->perf_counter());
    return h->millis();
}

void FramePacer::start_frame_pacing() {
    Host* h = host();
    const uint64_t frequency = h ? h->perf_frequency() : 0;
    // The counter serves only when its rate is known and a 1/60 s interval
    // is at least one count.
    const uint32_t interval = static_cast<uint32_t>(frequency) / 60;
    if (frequency != 0 && interval != 0) {
        frame_interval = interval;
        pacing_clock = 0;
    } else {
        pacing_clock = 1;
        frame_interval = 16;
    }
    // Must follow the choice of clock, since read_clock depends on pacing_clock.
    frame_mark = read_clock();
    pacing_factor = 1.0f;
    pacing_scale = 1.0f;
}

int32_t FramePacer::wait_frame_pacing() {
    // Without a host the clock would stay at 0 and the loop below would never end.
    if (host() == nullptr) return 1;
    if (frame_interval == 0) start_frame_pacing();  // never started
    uint32_t now = read_clock();
    while (now - frame_mark < frame_interval) now = read_clock();
    pacing_factor = static_cast<float>(frame_interval) / static_cast<float>(now - frame_mark);
    frame_mark = now;
    // With an interval of 16, a 32 ms frame gives factor 0.5 and scale 2; the lower limit caps the
    // scale at 5.
    if (pacing_factor > 0.95f) pacing_factor = 1.0f;
    else if (pacing_factor < 0.2f) pacing_factor = 0.2f;
    pacing_scale = 1.0f / pacing_factor;
    return 1;
}

}  // namespace vk
