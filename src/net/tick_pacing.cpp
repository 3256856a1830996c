#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "net/tick_pacing.h"
#include "platform/core/stopwatch.h"
#include "net/game_facts.h"
#include "net/host_loss.h"

#include <algorithm>

namespace vk {

FrameTicks g_frame_ticks;

int32_t& tick_accumulator = g_net_session.tick_accumulator;

void NetSession::peer_lag_status(int32_t slot) {
    low_peer_tick = high_peer_tick = -1;
    bool first = true;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s) {
        if (slot_dpid[s] == -1 || peer_gone[s] != 0) continue;
        if (peer_tick[s] == -1) peer_tick[s] = session_tick();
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
        high_peer_tick = session_tick();
        return std::max(g_game_facts.game_speed, 1);
    }
    int32_t rate = session_speed;
    relative_time = 0;
    peer_lag_status(slot);
    if (ticks_behind < 0) {
        relative_time = ticks_behind;
    } else if (ticks_ahead > 0) {
        relative_time = ticks_ahead;
        // The load's tick on the lock-step clock.
        const int32_t loaded_at = load_tick + tick_offset;
        if ((low_peer_tick - loaded_at < 5 && ticks_ahead > 5) || ticks_ahead > chore_latency + 75) {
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
        return gated(2);
    }
    if (cost > 7 * interval / 10 && owed >= 2 * interval) {
        owed = 0;
        return gated(3);
    }
    if (owed > 10 * interval) {
        owed = 0;
        return gated(11);
    }
    if (owed > interval) {
        const int32_t n = owed / interval + 1;
        owed %= interval;
        return gated(n);
    }
    return gated(1);
}

int32_t NetSession::gated(int32_t ticks) {
    // Lock-step: a tick runs only once no peer's command for it can still
    // come. The time owed for the ticks held back stays owed.
    const int32_t allowed = gate_ticks_allowed();
    if (ticks <= allowed) return ticks;
    tick_accumulator += (ticks - allowed) * std::max(1000 / std::max(session_speed, 1), 1);
    tick_accumulator = std::min(tick_accumulator, 11 * 1000);
    return allowed;
}

void NetSession::net_frame_duties() {
    if (!networked) {
        chore_latency = 0;
        return;
    }
    // The lobby runs no ticks: nothing to pace and nobody to judge; nor
    // while the players find a new host.
    if (networked != 1 || !game_started || migration) return;
    const uint32_t now = net_clock_ms();
    if (sync_state != 0 || wait_state != 0) {
        // No pings or heartbeats while every world stands still: the
        // time-outs count again once the ticks run.
        for (int32_t s = 0; s <= MAX_PLAYER_SLOTS; ++s) {
            ping[s].last_reply_ms = 0;
            heard_ms[s] = 0;
        }
        // Except the tick this world stopped at, told once: the others must
        // reach it too, and the gate lets none of them run further than a
        // peer's last heartbeat plus its lead. A machine that ran several
        // ticks since its last heartbeat and stopped at the repair's (or the
        // save's) tick would otherwise hold a machine behind it for good.
        if (link && session_tick() != last_heartbeat_tick) {
            last_heartbeat_ms = now;
            last_heartbeat_tick = session_tick();
            send_heartbeat(CHORE_HEARTBEAT);
        }
        return;
    }
    // Stalled itself since it last listened: out of the game past the drop
    // limit, else the judgement waits for the next listen.
    const uint32_t lag_time = lag_now();
    if (out_after_own_stall(lag_time)) return;
    if (listened_ms == 0 || lag_time - listened_ms <= JUDGE_AFTER_LISTEN_MS) judge_lag(lag_time);
    if (networked != 1 || !link || migration) return;
    if (now - last_ping_ms > 1000) {
        last_ping_ms = now;
        send_ping();
    }
    const bool moved = heartbeat_each_tick != 0 && session_tick() != last_heartbeat_tick;
    if (now - last_heartbeat_ms >= 100 || moved) {
        last_heartbeat_ms = now;
        last_heartbeat_tick = session_tick();
        send_heartbeat(CHORE_HEARTBEAT);
    }
}

void NetSession::judge_lag(uint32_t now) {
    const int32_t host_slot = slot_of_dpid(host_dpid);
    bool counting_anew = false;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s) {
        if (s == local_slot || slot_dpid[s] == -1 || peer_gone[s] != 0) continue;
        // A player's silence counts from the first frame its ticks may run.
        if (heard_ms[s] == 0) {
            heard_ms[s] = now;
            counting_anew = true;
        }
        const uint32_t silent = now - heard_ms[s];
        if (silent > LAG_DROP_MS) {
            // The host removes a silent player for everyone (the link reports
            // it after every packet of his it passed on); a client can only
            // give up on the host itself.
            if (!is_host && s != host_slot) continue;
            drop_reason = DROP_REASON_TIMED_OUT;
            if (!is_host) {
                // The host itself is silent: the players look for a new one
                // (or the game ends here as on every other machine that
                // gives up on him).
                host_connection_lost(DROP_REASON_TIMED_OUT);
                return;
            }
            if (link) link->drop_peer(slot_dpid[s], DROP_REASON_TIMED_OUT);
            peer_left(s, DROP_REASON_TIMED_OUT);
            if (networked != 1) return;
        } else if (silent > LAG_WARN_MS && is_host && lag_warning_slot == 0) {
            ring.chore_params[0] = s;
            lag_warning_slot = s;
            queue_chore(CHORE_LAG_WARNING);
        }
    }
    // From here these rules, not the transport, decide about a silence.
    // (A heartbeat may have armed every count before the first judgement.)
    if ((counting_anew || silence_limit_set == 0) && link && g_net_link_maker.set_silence_limit) {
        g_net_link_maker.set_silence_limit(link, GAME_SILENCE_LIMIT_MS);
        silence_limit_set = 1;
    }
}

}  // namespace vk
