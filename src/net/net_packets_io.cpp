// The packets of a networked game going out and coming in: framing through
// the link, the receive loop with its checks, the lock-step gate, and what
// happens to a player that breaks the protocol or leaves.
#include "buildings/game_tick.h"
#include "net/game_end.h"
#include "net/game_notices.h"
#include "net/host_loss.h"
#include "net/net_session.h"
#include "net/packets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

namespace {

uint8_t g_send_buffer[PACKET_BUFFER_BYTES];
uint8_t g_unpack_buffer[PACKET_BUFFER_BYTES];

}  // namespace

void NetSession::send_packet(int32_t type, int32_t tick, const uint8_t* payload, int32_t length, int32_t destination) {
    if (!networked) return;
    if (packet_sink) {
        // The size the packet would have had (packed where it would be).
        const ChoreTypeInfo* info = chore_type_info(type);
        const bool packs = info && length > PACKET_PACK_ABOVE && (info->flags & CHORE_NEVER_COMPRESSED) == 0;
        last_packet_size = packs ? PACKET_PACKED_HEADER + packed_block_size(payload, length) : PACKET_HEADER + length;
        packet_sink(packet_sink_context, type, tick, payload, length, destination);
        return;
    }
    if (!link) return;
    const int32_t size = build_command_packet(type, tick, payload, length, g_send_buffer, PACKET_BUFFER_BYTES);
    if (size == 0) return;
    const ChoreTypeInfo* info = chore_type_info(type);
    const int32_t channel =
        info && (info->flags & CHORE_UNGUARANTEED) != 0 ? LINK_CHANNEL_UNRELIABLE : LINK_CHANNEL_ORDERED;
    ++packets_sent;
    last_packet_size = size;
    link->send(destination, channel, g_send_buffer, size);
}

bool NetSession::sent_by_host() const {
    if (!networked) return true;
    return ring.received_from != 0 && ring.received_from == host_dpid;
}

int32_t NetSession::gate_ticks_allowed() const {
    if (!networked || !game_started) return 1 << 20;
    // While the players find a new host, nobody's commands can come.
    if (migration) return 0;
    int32_t limit = INT32_MAX;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s) {
        if (s == local_slot || slot_dpid[s] == -1 || peer_gone[s] != 0) continue;
        // Before a player's first heartbeat its stream is at tick 0.
        const int32_t heard = std::max(stream_tick[s], 0);
        limit = std::min(limit, heard + NET_GATE_AHEAD);
    }
    if (limit == INT32_MAX) return 1 << 20;
    // Each tick run moves the counter on by one: it may reach the limit,
    // not pass it (at the limit a peer's next command, stamped one beyond,
    // still comes before its tick).
    return std::max(limit - session_tick(), 0);
}

bool NetSession::holds_gate(int32_t slot) const {
    if (!networked || !game_started || slot < 1 || slot > MAX_PLAYER_SLOTS || slot == local_slot) return false;
    if (slot_dpid[slot] == -1 || peer_gone[slot] != 0) return false;
    return std::max(stream_tick[slot], 0) + NET_GATE_AHEAD <= session_tick();
}

void NetSession::protocol_fault(int32_t dpid, const char* why) {
    ++protocol_faults;
    const int32_t slot = slot_of_dpid(dpid);
    std::fprintf(stderr, "network: player %d (slot %d) sent %s\n", static_cast<int>(dpid), static_cast<int>(slot), why);
    if (!link || dpid == local_dpid) return;
    if (is_host) {
        link->drop_peer(dpid, LINK_REASON_FAULT);
        if (slot >= 1 && slot <= MAX_PLAYER_SLOTS) peer_left(slot, LINK_REASON_FAULT);
    } else if (dpid == host_dpid) {
        // The host broke the protocol: this machine cannot play on with it.
        link->drop_peer(dpid, LINK_REASON_FAULT);
    }
    // Another client's fault: the host saw the same packet and removes it.
}

void NetSession::foreign_lord_fault() {
    reject_chore();
    if (networked && sender_slot != local_slot) protocol_fault(ring.received_from, "a command for another lord");
}

void NetSession::peer_left(int32_t slot, int32_t reason) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS || peer_gone[slot] != 0) return;
    peer_gone[slot] = 1;
    drop_reasons[slot] = reason;
    drop_reason = reason;
    drop_player(slot);
}

bool NetSession::out_after_own_stall(uint32_t now) {
    if (networked != 1 || !game_started || migration || sync_state != 0 || wait_state != 0 || listened_ms == 0)
        return false;
    if (now - listened_ms <= OWN_STALL_REMOVED_MS) return false;
    std::fprintf(stderr, "network: this machine heard nothing for %u s\n",
                 static_cast<unsigned>((now - listened_ms) / 1000));
    leave_removed_game(*this, DROP_REASON_TIMED_OUT);
    return true;
}

void NetSession::receive_packets() {
    if (!networked) return;
    // Silent past the drop limit itself: what waits on the link is of a game
    // this machine is no longer in (and the link would take the host for
    // the silent one).
    const uint32_t now = lag_now();
    if (out_after_own_stall(now)) return;
    listened_ms = now == 0 ? 1 : now;
    // A change of host under way has the link's socket to itself.
    if (migration && step_host_migration()) return;
    if (!link) return;
    LinkEvent event;
    // A frame handles what waits now, not what arrives while it does.
    for (int32_t guard = 0; guard < 4096 && link && link->poll(event) != 0; ++guard) {
        if (event.kind == LinkEventKind::PeerGone) {
            // Removed for a fault, timed out, or simply gone.
            const bool named = event.reason == LINK_REASON_FAULT || event.reason == LINK_REASON_TIMED_OUT;
            peer_left(slot_of_dpid(event.from), named ? event.reason : DROP_REASON_LEFT);
            continue;
        }
        if (event.kind == LinkEventKind::Closed) {
            // Removed by the host: this machine's player is out of the game,
            // and told why. The host gone: the others look for a new one.
            if (event.reason == LINK_REASON_REMOVED) leave_removed_game(*this, event.cause);
            else host_connection_lost(DROP_REASON_LEFT);
            if (migration) return;
            continue;
        }
        if (event.kind != LinkEventKind::Packet) continue;
        const int32_t from = event.from;
        if (from == local_dpid || from == 0 || from == -1) continue;
        const int32_t slot = slot_of_dpid(from);
        if (slot >= 1 && peer_gone[slot] != 0) continue;
        PacketView view;
        const PacketFault fault = check_packet(event.data, event.length, g_unpack_buffer, PACKET_BUFFER_BYTES, view);
        if (fault != PacketFault::None) {
            protocol_fault(from, packet_fault_name(fault));
            continue;
        }
        ring.received_from = from;
        switch (view.kind) {
            case PacketKind::Ping:
            case PacketKind::PingReply:
                if (slot >= 1) on_ping(slot, view.kind == PacketKind::PingReply, view.sequence, net_clock_ms());
                break;
            case PacketKind::Heartbeat: {
                if (slot < 1) break;
                // Heard: the player answers, unless his ticks hold this
                // machine's back and this heartbeat does not move them on
                // (the same tick again lets nothing go on: such a player is
                // judged as a silent one). One whose ticks hold nothing is
                // heard whatever tick he tells.
                const bool held = holds_gate(slot);
                if (!held) heard_ms[slot] = lag_now();
                // The other parity: the player's first heartbeat of its next
                // epoch (it loaded). One epoch ahead of this machine at most:
                // a second load needs everyone's heartbeats of the first.
                const int32_t parity = view.type == CHORE_HEARTBEAT_ALT ? 1 : 0;
                if ((peer_epoch[slot] & 1) != parity) {
                    if (peer_epoch[slot] > load_epoch) {
                        protocol_fault(from, "a heartbeat of an epoch not begun");
                        break;
                    }
                    ++peer_epoch[slot];
                }
                // Still from before the load: its ticks say nothing of the
                // loaded game.
                if (peer_epoch[slot] < load_epoch) {
                    ++stale_refused;
                    break;
                }
                const int32_t last = std::max(stream_tick[slot], 0);
                const int32_t tick = widen_tick(view.wire_tick, last);
                if (tick < stream_tick[slot] || tick > last + NET_TICK_WINDOW) {
                    protocol_fault(from, "a heartbeat whose tick jumps");
                    break;
                }
                if (held && tick > stream_tick[slot]) heard_ms[slot] = lag_now();
                stream_tick[slot] = tick;
                received_tick = tick;
                on_heartbeat(slot, tick, view.lag);
                break;
            }
            case PacketKind::Command: {
                const ChoreTypeInfo& info = chore_type_table[view.type];
                int32_t tick = 0;
                if (info.flow == CHORE_FLOW_LOCKSTEP) {
                    if (slot < 1 || !game_started) {
                        protocol_fault(from, "a lock-step command outside a game");
                        break;
                    }
                    // Sent before its sender's load, arriving after this
                    // machine's: refused, it never acts on the loaded game.
                    if (peer_epoch[slot] < load_epoch) {
                        ++stale_refused;
                        break;
                    }
                    const int32_t last = std::max(stream_tick[slot], 0);
                    tick = widen_tick(view.wire_tick, last);
                    if (tick < last + NET_MIN_LATENCY || tick > last + NET_TICK_WINDOW) {
                        protocol_fault(from, "a command for a tick outside the window");
                        break;
                    }
                    if (tick <= session_tick()) {
                        // Never run late: that machine alone would differ.
                        ring.late_chore_count += 2;
                        ++late_commands;
                        protocol_fault(from, "a command for a tick already run");
                        break;
                    }
                } else if (slot < 1 && from != host_dpid && view.type != CHORE_CLIENT_HELLO &&
                           view.type != CHORE_JOIN) {
                    // A player without a slot only asks to join; the host
                    // speaks before the slots are known.
                    break;
                }
                received_tick = tick;
                ++commands_received;
                receive_chore(view.type, from, tick, view.payload, view.length);
                break;
            }
        }
    }
}

void end_session_host_gone(NetSession& s) {
    const int32_t host_slot = s.slot_of_dpid(s.host_dpid);
    const bool was_in = s.networked == 1 && s.join_phase == JOIN_NONE;
    // A machine already out of the game (removed, or leaving) only sees the
    // connection close behind it: the host is not gone for it.
    std::fprintf(stderr, s.networked == 1 ? "network: the session ended (the host is gone)\n"
                                          : "network: the connection to the game closed\n");
    // A machine already out of the game (removed, or leaving) keeps what its
    // connection screen will say.
    if (was_in) {
        s.end_line_name[0] = 0;
        if (host_slot >= 1 && host_slot <= MAX_PLAYER_SLOTS) {
            std::memcpy(s.end_line_name, s.display_name[host_slot], sizeof s.end_line_name);
            s.end_line_name[NET_NAME_BYTES - 1] = 0;
        }
        s.end_line_text = DROP_REASON_LEFT;
    }
    if (s.host_dpid >= 1) s.peer_left(host_slot, DROP_REASON_LEFT);
    s.networked = 2;
    if (!was_in) return;
    s.end_line_time = net_clock_ms();
    post_game_notice(NOTICE_ANSWER_YES, GAME_QUESTION_LEAVE);
}

// The frame loop's call.
void receive_packets() { g_net_session.receive_packets(); }

}  // namespace vk
