#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "platform/app/frame_ticks.h"
#include "platform/core/stopwatch.h"
#include "ui/screens.h"

namespace vk {

int32_t tick_accumulator = 0;

// The single-player rate: the game speed in ticks per second. A networked
// game's hold-back and catch-up rates join with the session.
int32_t ticks_to_run(int32_t /*slot*/) {
    if (g_screen_state.game_in_progress != 1) return 0;
    if (g_net_session.stop_ticks) return 0;
    int32_t rate = g_screen_state.game_speed;
    if (rate <= 0) rate = 40;
    const int32_t interval = 1000 / rate;
    const int32_t frame_ms = g_frame_timer.elapsed;
    const int32_t cost = static_cast<int32_t>(g_frame_ticks.tick_cost_ms);

    tick_accumulator += frame_ms - interval;
    if (tick_accumulator < 0) {
        tick_accumulator += interval;
        return 0;
    }
    if (cost > interval && tick_accumulator >= 2 * interval) {
        tick_accumulator = 0;
        return 2;
    }
    if (cost > 7 * interval / 10 && tick_accumulator >= 2 * interval) {
        tick_accumulator = 0;
        return 3;
    }
    if (tick_accumulator > 10 * interval) {
        tick_accumulator = 0;
        return 11;
    }
    if (tick_accumulator > interval) {
        int32_t n = tick_accumulator / interval + 1;
        tick_accumulator %= interval;
        return n;
    }
    return 1;
}

}  // namespace vk
