// libFuzzer harness of the packets received from peers, from the link's
// events to the command path: the packet checker (check_packet) on its own,
// and the session's receive loop (NetSession::receive_packets) with its
// checks of senders, epochs and tick windows, its heartbeats, pings and
// commands, and the players who leave or are removed. The command harness
// starts after this one, at receive_chore.
//
// Every packet the checker accepts must be one the game could have sent:
// built again from what the checker read (type, tick, payload), it is
// accepted again with the same reading.
//
// Input: a mode byte (bit 0: this machine hosts; bit 1: the game has
// started; bits 2-3: this machine's slot 1 to 4), then records of an event
// kind (u8 modulo 8: 0-4 a packet, 5 a player gone, 6 the session closed, 7
// a packet from an id nobody holds), a sender (u8 modulo 6: the players of
// slots 1 to 4, id 0, id -1), a reason (u8), a length (u16 modulo 1,200, or
// with its top bit set 44,990 + the low bits modulo 20) and the packet's
// bytes (the last repeated when the length runs past them).
//
// Build and run: `make fuzz`. Seeds: one packet of every kind and command
// type, heartbeats across a tick window, packed commands (vk-fuzz-seeds).
#include "fuzz_support.h"

#include "buildings/game_tick.h"
#include "net/chore_types.h"
#include "net/net_link.h"
#include "net/net_session.h"
#include "net/packets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace vk;

namespace {

constexpr int32_t MAX_EVENTS = 256;

struct ScriptedLink final : NetLink {
    struct Event {
        LinkEventKind kind;
        int32_t from;
        int32_t reason;
        size_t at;
        int32_t length;
    };
    std::vector<uint8_t> bytes;
    Event events[MAX_EVENTS];
    int32_t count = 0, next = 0;
    int32_t budget = 0;  // events the next polls hand out
    int32_t local = 1, host = 1;
    int64_t sent = 0;

    int32_t local_id() const override { return local; }
    int32_t host_id() const override { return host; }
    int32_t send(int32_t, int32_t, const uint8_t* data, int32_t length) override {
        if (!data || length <= 0 || length > PACKET_BUFFER_BYTES) std::abort();
        sent += length;
        return 1;
    }
    int32_t poll(LinkEvent& event) override {
        event = LinkEvent{};
        // As the transport does: nothing more arrives from a dropped peer
        // (a new connection would come with a new id).
        while (next < count && is_dropped(events[next].from)) ++next;
        if (next >= count || budget <= 0) return 0;
        --budget;
        const Event& e = events[next++];
        event.kind = e.kind;
        event.from = e.from;
        event.reason = e.reason;
        event.data = e.kind == LinkEventKind::Packet ? bytes.data() + e.at : nullptr;
        event.length = e.kind == LinkEventKind::Packet ? e.length : 0;
        return 1;
    }
    void drop_peer(int32_t id, int32_t) override {
        if (dropped_count < MAX_DROPPED && !is_dropped(id)) dropped[dropped_count++] = id;
    }
    bool is_dropped(int32_t id) const {
        for (int32_t k = 0; k < dropped_count; ++k)
            if (dropped[k] == id) return true;
        return false;
    }
    static constexpr int32_t MAX_DROPPED = 16;
    int32_t dropped[MAX_DROPPED] = {};
    int32_t dropped_count = 0;
    void set_joinable(int32_t) override {}
    int64_t bytes_sent() const override { return sent; }
    void close(int32_t) override {}
};

// The checker's reading of a packet it accepted, against the packet the
// game builds from that reading.
void check_round_trip(const uint8_t* data, int32_t length) {
    static uint8_t unpack[PACKET_BUFFER_BYTES], again_unpack[PACKET_BUFFER_BYTES], again[PACKET_BUFFER_BYTES];
    PacketView view;
    if (check_packet(data, length, unpack, PACKET_BUFFER_BYTES, view) != PacketFault::None) return;
    if (view.kind != PacketKind::Command) return;
    const ChoreTypeInfo* info = chore_type_info(view.type);
    if (!info || view.length < 0 || view.length > info->max_length) std::abort();
    if (view.length > 0 && (view.payload == nullptr)) std::abort();
    const int32_t n = build_command_packet(view.type, static_cast<int32_t>(view.wire_tick), view.payload, view.length,
                                           again, PACKET_BUFFER_BYTES);
    if (n <= 0) std::abort();
    PacketView second;
    if (check_packet(again, n, again_unpack, PACKET_BUFFER_BYTES, second) != PacketFault::None) std::abort();
    if (second.type != view.type || second.wire_tick != view.wire_tick || second.length != view.length) std::abort();
    if (view.length > 0 && std::memcmp(second.payload, view.payload, static_cast<size_t>(view.length)) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScriptedLink* link = new ScriptedLink();
    fuzz::Input in{data, size};
    const uint8_t mode = in.u8();
    ScriptedLink& l = *link;
    l.bytes.clear();
    l.count = l.next = 0;
    l.dropped_count = 0;

    // The senders: the players of slots 1 to 4 have ids 11 to 14.
    const int32_t local_slot = 1 + ((mode >> 2) & 3);
    static const int32_t SENDERS[6] = {11, 12, 13, 14, 0, -1};
    while (!in.done() && l.count < MAX_EVENTS) {
        ScriptedLink::Event& e = l.events[l.count];
        const int32_t kind = in.u8() % 8;
        const int32_t sender = SENDERS[in.u8() % 6];
        e.reason = in.u8();
        e.from = kind == 7 ? 99 : sender;
        e.kind = kind == 5 ? LinkEventKind::PeerGone : kind == 6 ? LinkEventKind::Closed : LinkEventKind::Packet;
        const uint16_t length_word = in.u16();
        const size_t length =
            (length_word & 0x8000) ? 44990 + (length_word & 0x7FFF) % 20 : static_cast<size_t>(length_word % 1200);
        const uint8_t* bytes = nullptr;
        const size_t given = in.take(length, bytes);
        e.at = l.bytes.size();
        e.length = static_cast<int32_t>(length);
        l.bytes.insert(l.bytes.end(), bytes, bytes + given);
        l.bytes.insert(l.bytes.end(), length - given, given > 0 ? bytes[given - 1] : 0);
        ++l.count;
    }
    // Every packet on its own through the checker.
    for (int32_t i = 0; i < l.count; ++i)
        if (l.events[i].kind == LinkEventKind::Packet)
            check_round_trip(l.bytes.data() + l.events[i].at, l.events[i].length);

    // Then all of them through the receive loop of a session of four players.
    NetSession& s = g_net_session;
    s.reset_net_game();
    s.handlers = chore_handler_table;
    s.packet_sink = nullptr;
    s.networked = 1;
    s.link = &l;
    s.is_host = (mode & 1) ? 1 : 0;
    s.local_slot = local_slot;
    s.local_dpid = SENDERS[local_slot - 1];
    s.host_dpid = s.is_host ? s.local_dpid : SENDERS[local_slot == 1 ? 1 : 0];
    l.local = s.local_dpid;
    l.host = s.host_dpid;
    s.game_started = (mode & 2) ? 1 : 0;
    for (int32_t slot = 1; slot <= 4; ++slot) s.slot_dpid[slot] = SENDERS[slot - 1];
    tick_counter = 0;
    int32_t last_stream[MAX_PLAYER_SLOTS + 1];
    int32_t last_dpid[MAX_PLAYER_SLOTS + 1];
    std::memcpy(last_stream, s.stream_tick, sizeof last_stream);
    std::memcpy(last_dpid, s.slot_dpid, sizeof last_dpid);
    int32_t last_started = s.game_started;
    while (l.next < l.count) {
        l.budget = 1;  // one event a frame: the checks below after each
        s.receive_packets();
        // The game's start begins every player's stream again (-1).
        const bool started_now = last_started == 0 && s.game_started != 0;
        last_started = s.game_started;
        if (started_now) std::memcpy(last_stream, s.stream_tick, sizeof last_stream);
        for (int32_t slot = 1; slot <= MAX_PLAYER_SLOTS; ++slot) {
            // A player's heard tick only goes forward, and never far, while
            // he holds his slot (a player who leaves, or the session's end,
            // clears it).
            const bool held = s.networked == 1 && s.peer_gone[slot] == 0 && s.slot_dpid[slot] == last_dpid[slot];
            last_dpid[slot] = s.slot_dpid[slot];
            if (held && s.stream_tick[slot] < last_stream[slot]) std::abort();
            if (s.stream_tick[slot] > std::max(last_stream[slot], 0) + NET_TICK_WINDOW) std::abort();
            last_stream[slot] = s.stream_tick[slot];
            if (s.peer_gone[slot] != 0 && s.peer_gone[slot] != 1) std::abort();
        }
        if (s.count_pending_chores() > CHORE_RING_SIZE) std::abort();
        if (s.networked != 1) break;
    }
    s.link = nullptr;
    s.networked = 0;
    return 0;
}
