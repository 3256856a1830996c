#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "net/tick_pacing.h"
#include "platform/core/stopwatch.h"
#include "net/game_facts.h"

#include <algorithm>

namespace vk {

FrameTicks g_frame_ticks;

int32_t& tick_accumulator = g_net_session.tick_accumulator;

void NetSession::peer_lag_status(int32_t slot) {
    low_peer_tick = high_peer_tick = -1;
    bool first = true;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s) {
        if (slot_dpid[s] == -1) continue;
        if (peer_tick[s] == -1) peer_tick[s] = tick_counter;
        if (first) {
            low_peer_tick = high_peer_tick = peer_tick[s];
            first = false;
        } else {
            low_peer_tick = std::min(low_peer_tick, peer_tick[s]);
            high_peer_tick = std::max(high_peer_tick, peer_tick[s]);
        }
    }
    peer_tick_spread = high_peer_tick - low_peer_tick;
    own_peer_tick = (slot >= 0 && slot <= MAX_PLAYER_SLOTS) ? peer_tick[slot] : -1;
    ticks_ahead = ticks_behind = 0;
    if (own_peer_tick == low_peer_tick) ticks_behind = own_peer_tick - high_peer_tick;
    else ticks_ahead = own_peer_tick - low_peer_tick;
}

int32_t NetSession::tick_rate(int32_t slot) {
    if (!networked) {
        high_peer_tick = tick_counter;
        return std::max(g_game_facts.game_speed, 1);
    }
    int32_t rate = session_speed;
    relative_time = 0;
    peer_lag_status(slot);
    if (ticks_behind < 0) {
        relative_time = ticks_behind;
    } else if (ticks_ahead > 0) {
        relative_time = ticks_ahead;
        if ((low_peer_tick - load_tick < 5 && ticks_ahead > 5) || ticks_ahead > chore_latency + 75) {
            if (catch_up_speed < 1) catch_up_speed = 1;
            rate = std::min(catch_up_speed, 40);
        } else if (ticks_ahead > 5) {
            rate = std::max(40 + (2 * (5 - ticks_ahead)) / 3, 15);
        }
    }
    // A speed of 0 or less would make the interval infinite or negative.
    return std::max(rate, 1);
}

int32_t NetSession::ticks_to_run(int32_t slot) {
    if (g_game_facts.game_in_progress != 1) return 0;
    if (stop_ticks) return 0;
    const int32_t rate = tick_rate(slot);
    // Above 1,000 ticks a second the interval would be 0 ms.
    const int32_t interval = std::max(1000 / rate, 1);
    const int32_t frame_ms = g_frame_timer.elapsed;
    const int64_t cost = g_frame_ticks.tick_cost_ms;
    int32_t& owed = tick_accumulator;
    owed += frame_ms - interval;
    if (owed < 0) {
        owed += interval;
        return 0;
    }
    if (cost > interval && owed >= 2 * interval) {
        owed = 0;
        return 2;
    }
    if (cost > 7 * interval / 10 && owed >= 2 * interval) {
        owed = 0;
        return 3;
    }
    if (owed > 10 * interval) {
        owed = 0;
        return 11;
    }
    if (owed > interval) {
        const int32_t n = owed / interval + 1;
        owed %= interval;
        return n;
    }
    return 1;
}

void NetSession::net_frame_duties() {
    if (!networked) {
        chore_latency = 0;
        return;
    }
    // Pings, heartbeats, lag warnings and time-outs join with the transport.
}

}  // namespace vk
