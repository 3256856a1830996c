// Heartbeats, pings and the command latency of a networked game.
//
// Every machine tells the others its tick counter (a heartbeat, on the
// ordered channel, so it also says that every command sent before it has
// arrived), measures the round trip to each of them once a second (a ping),
// and keeps the latency, the ticks between queueing a command and running
// it, between 20 and 55: it rises at once to cover the worst lag reported
// plus 10, and falls by one every seventh heartbeat but never below the
// ping's target.
#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "net/packets.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

constexpr int32_t MAX_LAG = 45;
constexpr int32_t LATENCY_STEP = 5;

}  // namespace

int32_t NetSession::latency_target() const {
    int32_t p = 0;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (slot_dpid[s] != -1 && peer_gone[s] == 0) p = std::max(p, ping[s].average_ticks);
    if (p <= 1) return 20;
    if (p == 2) return 25;
    return std::min(p + 27, 50);
}

void NetSession::send_heartbeat(int32_t type) {
    if (!networked) return;
    // The type byte says the epoch's parity: after a load the other type.
    if (type == CHORE_HEARTBEAT || type == CHORE_HEARTBEAT_ALT)
        type = (load_epoch & 1) != 0 ? CHORE_HEARTBEAT_ALT : CHORE_HEARTBEAT;
    uint8_t packet[PACKET_HEARTBEAT_BYTES];
    build_heartbeat_packet(type, session_tick(), own_lag, packet);
    if (link) {
        // On the ordered channel: it must come after the commands sent before it.
        link->send(0, LINK_CHANNEL_ORDERED, packet, PACKET_HEARTBEAT_BYTES);
        ++packets_sent;
    }
    if (local_slot >= 1 && local_slot <= MAX_PLAYER_SLOTS) peer_tick[local_slot] = session_tick();
    if (++heartbeat_count > 6) {
        heartbeat_count = 0;
        --chore_latency;
        chore_latency = std::max(chore_latency, latency_target());
    }
    own_lag = std::max(own_lag - 1, 0);
}

void NetSession::on_heartbeat(int32_t slot, int32_t tick, int32_t lag) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return;
    const int32_t entry_latency = chore_latency;
    peer_tick[slot] = tick + ping[slot].average_ticks;
    // An honest machine never reports more than 45.
    const int32_t reported = std::clamp(lag, 0, MAX_LAG) + 10;
    if (reported > chore_latency) chore_latency = std::min(reported, entry_latency + LATENCY_STEP);
    const int32_t d = std::abs(session_tick() - peer_tick[slot]);
    if (own_lag < d) own_lag = std::min({d, own_lag + LATENCY_STEP, MAX_LAG});
    const int32_t own = own_lag + 10;
    if (own > chore_latency) chore_latency = std::min(own, entry_latency + LATENCY_STEP);
}

void NetSession::send_ping() {
    if (!networked || !link || !game_started) return;
    ++ping_sequence;
    const uint32_t now = net_clock_ms();
    for (PingRecord& p : ping) {
        p.sent_tick = session_tick();
        p.sequence = ping_sequence;
        p.sent_ms = now;
    }
    uint8_t packet[PACKET_PING_BYTES];
    build_ping_packet(PACKET_PING, ping_sequence, packet);
    link->send(0, LINK_CHANNEL_ORDERED, packet, PACKET_PING_BYTES);
    ++packets_sent;
}

void NetSession::on_ping(int32_t slot, bool is_reply, int32_t sequence, uint32_t now_ms) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return;
    if (!is_reply) {
        if (!link) return;
        uint8_t packet[PACKET_PING_BYTES];
        build_ping_packet(PACKET_PING_REPLY, static_cast<uint8_t>(sequence), packet);
        link->send(slot_dpid[slot], LINK_CHANNEL_ORDERED, packet, PACKET_PING_BYTES);
        ++packets_sent;
        return;
    }
    PingRecord& p = ping[slot];
    p.last_reply_ms = now_ms == 0 ? 1 : now_ms;
    if (sequence != (p.sequence & 0xFF)) return;  // an older ping's reply
    // Measured on the clock and counted in ticks of the session's speed: the
    // local tick counter stands still while this machine is held back.
    p.half_ms = static_cast<int32_t>((now_ms - p.sent_ms) / 2);
    p.half_ticks = p.half_ms * std::max(session_speed, 1) / 1000;
    if (!game_started) return;
    p.answered = 1;
    // One write position for every player's samples: the first reply of a
    // game fills all of its player's samples, each later reply (from
    // whoever) takes the next position in its player's.
    if (ping_sample_index < 0 || ping_sample_index >= PING_SAMPLES) {
        for (int32_t i = 0; i < PING_SAMPLES; ++i) {
            p.sample_ticks[i] = p.half_ticks;
            p.sample_ms[i] = p.half_ms;
        }
        ping_sample_index = 0;
    } else {
        p.sample_ticks[ping_sample_index] = p.half_ticks;
        p.sample_ms[ping_sample_index] = p.half_ms;
        ping_sample_index = (ping_sample_index + 1) % PING_SAMPLES;
    }
    int32_t ticks = 0, ms = 0;
    for (int32_t i = 0; i < PING_SAMPLES; ++i) {
        ticks += p.sample_ticks[i];
        ms += p.sample_ms[i];
    }
    p.average_ticks = ticks / PING_SAMPLES;
    p.average_ms = ms / PING_SAMPLES;
}

}  // namespace vk
