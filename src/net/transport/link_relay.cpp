#include "net/transport/link_relay.h"

#include "net/chore_types.h"
#include "net/packets.h"
#include "net/transport/link_frames.h"

#include <cstring>

namespace vk {

namespace {

constexpr uint16_t OWED_MAX = 0xFFFF;

// What a game packet is, as far as the relay needs to know (the game checks
// the rest on every machine).
enum Wire : int32_t { WIRE_OTHER, WIRE_COMMAND, WIRE_LOCKSTEP, WIRE_JOIN, WIRE_HEARTBEAT, WIRE_PING, WIRE_REPLY };

int32_t wire_of(const uint8_t* packet, int32_t length) {
    if (length < 1) return WIRE_OTHER;
    const uint8_t first = packet[0];
    if (first == CHORE_HEARTBEAT || first == CHORE_HEARTBEAT_ALT) return WIRE_HEARTBEAT;
    if (first == PACKET_PING) return WIRE_PING;
    if (first == PACKET_PING_REPLY) return WIRE_REPLY;
    int32_t type = first;
    if (first == PACKET_PACKED) {
        if (length < 2) return WIRE_OTHER;
        type = packet[1];
    }
    const ChoreTypeInfo* info = chore_type_info(type);
    if (!info || info->flow == CHORE_FLOW_NONE) return WIRE_OTHER;
    if (type == CHORE_JOIN) return WIRE_JOIN;
    return info->flow == CHORE_FLOW_LOCKSTEP ? WIRE_LOCKSTEP : WIRE_COMMAND;
}

}  // namespace

LinkRelay::Connection* LinkRelay::by_id(int32_t id) {
    if (id == 0) return nullptr;
    for (Connection& c : connections_)
        if (c.open && c.id == id) return &c;
    return nullptr;
}

int32_t LinkRelay::connections() const {
    int32_t n = 0;
    for (const Connection& c : connections_)
        if (c.open) ++n;
    return n;
}

int32_t LinkRelay::players() const {
    int32_t n = 1;
    for (const Connection& c : connections_)
        if (c.open && c.id != 0 && c.joined && !c.dropped) ++n;
    return n;
}

void LinkRelay::push_event(LinkEventKind kind, int32_t from, int32_t reason) {
    if (queue_count_ >= QUEUED_EVENTS) return;
    queue_[(queue_head_ + queue_count_) % QUEUED_EVENTS] = QueuedEvent{kind, from, reason};
    ++queue_count_;
}

bool LinkRelay::next_event(LinkEvent& event) {
    if (queue_count_ == 0) return false;
    const QueuedEvent q = queue_[queue_head_];
    queue_head_ = (queue_head_ + 1) % QUEUED_EVENTS;
    --queue_count_;
    event = LinkEvent{};
    event.kind = q.kind;
    event.from = q.from;
    event.reason = q.reason;
    return true;
}

// A packet of `origin` (pinger number `pinger`) passed on to a player; a
// ping makes him owe the pinger one reply.
void LinkRelay::send_down(Connection& to, int32_t origin, int32_t pinger, int32_t channel, const uint8_t* data,
                          int32_t length) {
    uint8_t head[DATA_HEAD] = {FRAME_DATA};
    link_put32(head + 1, static_cast<uint32_t>(origin));
    wire_.send(index_of(to), channel, head, DATA_HEAD, data, length);
    if (wire_of(data, length) == WIRE_PING && to.owed[pinger] < OWED_MAX) ++to.owed[pinger];
}

void LinkRelay::send_gone(int32_t id, int32_t reason) {
    uint8_t frame[GONE_BYTES] = {FRAME_GONE};
    link_put32(frame + 1, static_cast<uint32_t>(id));
    frame[5] = static_cast<uint8_t>(reason);
    for (Connection& c : connections_)
        if (c.open && c.id != 0 && !c.dropped && c.id != id)
            wire_.send(index_of(c), LINK_CHANNEL_ORDERED, frame, GONE_BYTES, nullptr, 0);
}

int32_t LinkRelay::send(int32_t destination, int32_t channel, const uint8_t* data, int32_t length) {
    if (!data || length <= 0 || length > PACKET_BUFFER_BYTES) return 0;
    // What runs in lock-step goes to everyone.
    if (wire_of(data, length) == WIRE_LOCKSTEP) destination = 0;
    int32_t sent = 0;
    for (Connection& c : connections_) {
        if (!c.open || c.id == 0 || c.dropped) continue;
        if (destination != 0 && destination != c.id) continue;
        send_down(c, own_id(), HOST_PINGER, channel, data, length);
        ++sent;
    }
    return sent > 0 || destination == 0;
}

void LinkRelay::send_refusal(Connection& c, JoinRefusal why) {
    const uint8_t frame[2] = {FRAME_REFUSE, static_cast<uint8_t>(why)};
    wire_.send(index_of(c), LINK_CHANNEL_ORDERED, frame, 2, nullptr, 0);
}

void LinkRelay::refuse(Connection& c, JoinRefusal why, uint32_t now_ms) {
    send_refusal(c, why);
    wire_.close_later(index_of(c), 0);
    c.dropped = 1;
    c.since_ms = now_ms;
}

void LinkRelay::hello(Connection& c, const uint8_t* d, int32_t n, uint32_t now_ms) {
    if (n != HELLO_BYTES || link_get32(d + 1) != LINK_MAGIC ||
        static_cast<uint16_t>(d[5] | d[6] << 8) != LINK_PROTOCOL_VERSION)
        return refuse(c, JoinRefusal::BadHello, now_ms);
    if (static_cast<int32_t>(link_get32(d + 7)) != identity_.game_version || link_get32(d + 11) != identity_.build_id)
        return refuse(c, JoinRefusal::OtherBuild, now_ms);
    if (!joinable_) return refuse(c, JoinRefusal::Closed, now_ms);
    if (players() >= LINK_MAX_PLAYERS) return refuse(c, JoinRefusal::Full, now_ms);
    c.id = next_id_++;
    c.since_ms = now_ms;
    uint8_t frame[WELCOME_BYTES] = {FRAME_WELCOME};
    link_put32(frame + 1, LINK_MAGIC);
    link_put32(frame + 5, static_cast<uint32_t>(c.id));
    link_put32(frame + 9, static_cast<uint32_t>(own_id()));
    wire_.send(index_of(c), LINK_CHANNEL_ORDERED, frame, WELCOME_BYTES, nullptr, 0);
}

// Whether a player's packet keeps to what honest play sends: its
// allowances, and the way each kind of packet may travel.
bool LinkRelay::keeps_to_rules(Connection& from, int32_t wire, int32_t channel, int32_t destination, int32_t length,
                               uint32_t now_ms) {
    if (!from.packets.take(now_ms, 1000, PACKETS_PER_SECOND, PACKET_BURST * 1000)) return false;
    if (!from.bytes.take(now_ms, int64_t{length} * 1000, BYTES_PER_SECOND, BYTE_BURST * 1000)) return false;
    switch (wire) {
        // Every machine runs a lock-step command, or none: to everyone, on
        // the ordered channel (one that may be lost, or overtaken by a later
        // heartbeat, would reach some machines after its tick or never).
        case WIRE_LOCKSTEP: return destination == 0 && channel == LINK_CHANNEL_ORDERED;
        // A heartbeat lets the others' ticks run on: it goes to everyone
        // (told to the host alone, it would hold every other machine while
        // the host still hears its sender), behind the commands sent before it.
        case WIRE_HEARTBEAT: return destination == 0 && channel == LINK_CHANNEL_ORDERED;
        case WIRE_PING: return from.pings.take(now_ms, PING_PACE_MS, 1, int64_t{PING_BURST} * PING_PACE_MS);
        case WIRE_REPLY: {
            // To the player who pinged, once per ping.
            if (destination == 0) return false;
            int32_t pinger = -1;
            if (destination == own_id()) pinger = HOST_PINGER;
            else if (const Connection* to = by_id(destination)) pinger = index_of(*to);
            if (pinger < 0) return true;  // the pinger has gone: the reply goes nowhere
            if (from.owed[pinger] == 0) return false;
            --from.owed[pinger];
            return true;
        }
        default: return true;
    }
}

bool LinkRelay::data(Connection& from, int32_t channel, const uint8_t* d, int32_t n, uint32_t now_ms,
                     LinkEvent& event) {
    if (n <= DATA_HEAD || n > DATA_HEAD + PACKET_BUFFER_BYTES) {
        drop(from.id, LINK_REASON_FAULT, now_ms);
        return false;
    }
    const int32_t destination = static_cast<int32_t>(link_get32(d + 1));
    const uint8_t* packet = d + DATA_HEAD;
    const int32_t length = n - DATA_HEAD;
    const int32_t wire = wire_of(packet, length);
    if (wire == WIRE_HEARTBEAT && length == PACKET_HEARTBEAT_BYTES) {
        // The same heartbeat again says only that its sender is there: the
        // host passes that on at the game's pace and lets the rest go.
        if (from.heartbeat_heard && std::memcmp(from.last_heartbeat, packet, PACKET_HEARTBEAT_BYTES) == 0 &&
            now_ms - from.heartbeat_ms < HEARTBEAT_PACE_MS)
            return false;
    }
    if (!keeps_to_rules(from, wire, channel, destination, length, now_ms)) {
        drop(from.id, LINK_REASON_FAULT, now_ms);
        return false;
    }
    if (wire == WIRE_JOIN && !from.joined) {
        // A player's place, if one is free.
        if (players() >= LINK_MAX_PLAYERS) {
            send_refusal(from, JoinRefusal::Full);
            drop(from.id, LINK_REASON_LEFT, now_ms);
            return false;
        }
        from.joined = 1;
    }
    if (wire == WIRE_HEARTBEAT && length == PACKET_HEARTBEAT_BYTES) {
        from.heartbeat_heard = true;
        from.heartbeat_ms = now_ms;
        std::memcpy(from.last_heartbeat, packet, PACKET_HEARTBEAT_BYTES);
    }
    const int32_t pinger = index_of(from);
    for (Connection& c : connections_) {
        if (!c.open || c.id == 0 || c.dropped || c.id == from.id) continue;
        if (destination == 0 || destination == c.id) send_down(c, from.id, pinger, channel, packet, length);
    }
    if (destination != 0 && destination != own_id()) return false;
    event = LinkEvent{};
    event.kind = LinkEventKind::Packet;
    event.from = from.id;
    event.data = packet;
    event.length = length;
    return true;
}

bool LinkRelay::connected(int32_t connection, uint32_t now_ms) {
    if (connection < 0 || connection >= RELAY_CONNECTIONS) return false;
    Connection& c = connections_[connection];
    forget(c);
    c.open = true;
    c.since_ms = now_ms;
    keep_one_free(c);
    return true;
}

bool LinkRelay::received(int32_t connection, int32_t channel, const uint8_t* frame, int32_t length, uint32_t now_ms,
                         LinkEvent& event) {
    if (connection < 0 || connection >= RELAY_CONNECTIONS || !frame || length < 0) return false;
    Connection& c = connections_[connection];
    if (!c.open || c.dropped) return false;
    const uint8_t first = length >= 1 ? frame[0] : 0;
    if (c.id == 0) {
        // The handshake: a hello, or nothing at all.
        if (first == FRAME_HELLO) hello(c, frame, length, now_ms);
        else cut(c, LINK_REASON_FAULT);
        return false;
    }
    if (first == FRAME_DATA) return data(c, channel == LINK_CHANNEL_ORDERED ? 0 : 1, frame, length, now_ms, event);
    drop(c.id, LINK_REASON_FAULT, now_ms);
    return false;
}

void LinkRelay::forget(Connection& c) {
    const int32_t index = index_of(c);
    c = Connection{};
    for (Connection& other : connections_) other.owed[index] = 0;
}

void LinkRelay::disconnected(int32_t connection) {
    if (connection < 0 || connection >= RELAY_CONNECTIONS) return;
    Connection& c = connections_[connection];
    if (!c.open) return;
    const int32_t id = c.id;
    const bool report = id != 0 && !c.dropped;
    forget(c);
    if (report) {
        send_gone(id, LINK_REASON_LEFT);
        push_event(LinkEventKind::PeerGone, id, LINK_REASON_LEFT);
    }
}

// Ends a connection at once; a player still counted is reported gone.
void LinkRelay::cut(Connection& c, int32_t reason) {
    const int32_t id = c.id;
    const bool report = id != 0 && !c.dropped;
    wire_.cut(index_of(c), reason);
    forget(c);
    if (report) {
        send_gone(id, reason);
        push_event(LinkEventKind::PeerGone, id, reason);
    }
}

void LinkRelay::drop(int32_t id, int32_t reason, uint32_t now_ms) {
    Connection* c = by_id(id);
    if (!c || c->dropped) return;
    c->dropped = 1;
    c->since_ms = now_ms;
    send_gone(id, reason);
    // The host's game learns it as the others do.
    push_event(LinkEventKind::PeerGone, id, reason);
    wire_.close_later(index_of(*c), reason);
}

void LinkRelay::expire(uint32_t now_ms) {
    for (Connection& c : connections_) {
        if (!c.open) continue;
        const uint32_t waited = now_ms - c.since_ms;
        if (c.dropped) {
            if (waited >= GOODBYE_WAIT_MS) cut(c, LINK_REASON_LEFT);
        } else if (c.id == 0) {
            if (waited >= HELLO_WAIT_MS) cut(c, LINK_REASON_LEFT);
        } else if (!c.joined && waited >= JOIN_WAIT_MS) {
            drop(c.id, LINK_REASON_LEFT, now_ms);
        }
    }
}

// The last free connection was taken: the oldest machine that has not
// joined (one still in its handshake first) makes room for the next.
void LinkRelay::keep_one_free(const Connection& newest) {
    for (const Connection& c : connections_)
        if (!c.open) return;
    Connection* oldest = nullptr;
    for (Connection& c : connections_) {
        if (&c == &newest || c.joined) continue;
        if (!oldest) {
            oldest = &c;
            continue;
        }
        const bool silent = c.id == 0, oldest_silent = oldest->id == 0;
        if (silent != oldest_silent ? silent : static_cast<int32_t>(c.since_ms - oldest->since_ms) < 0) oldest = &c;
    }
    if (oldest) cut(*oldest, LINK_REASON_LEFT);
}

LinkRoster LinkRelay::share_roster() {
    LinkRoster roster;
    for (Connection& c : connections_) {
        if (!c.open || c.id == 0 || c.dropped || !c.joined || roster.count >= ROSTER_PLAYERS) continue;
        RosterEntry& e = roster.entries[roster.count];
        e.id = c.id;
        if (wire_.where(index_of(c), e.address, e.port)) ++roster.count;
    }
    uint8_t frame[ROSTER_FRAME_BYTES];
    const int32_t n = build_roster_frame(roster, frame, sizeof frame);
    if (n <= 0) return roster;
    for (Connection& c : connections_)
        if (c.open && c.id != 0 && !c.dropped && c.joined)
            wire_.send(index_of(c), LINK_CHANNEL_ORDERED, frame, n, nullptr, 0);
    return roster;
}

void LinkRelay::take_over(int32_t own_id, const int32_t* connections, const int32_t* ids, int32_t count,
                          int32_t first_free_id, uint32_t now_ms) {
    for (Connection& c : connections_) c = Connection{};
    queue_head_ = queue_count_ = 0;
    own_id_ = own_id;
    joinable_ = false;
    next_id_ = first_free_id > own_id ? first_free_id : own_id + 1;
    for (int32_t i = 0; i < count && connections && ids; ++i) {
        const int32_t at = connections[i];
        if (at < 0 || at >= RELAY_CONNECTIONS || connections_[at].open || ids[i] <= 0 || ids[i] == own_id ||
            by_id(ids[i]))
            continue;
        Connection& c = connections_[at];
        c.open = true;
        c.id = ids[i];
        c.joined = 1;
        c.since_ms = now_ms;
        if (ids[i] >= next_id_) next_id_ = ids[i] + 1;
    }
    // Pings that went out through the old host may still be answered: each
    // player may owe this host and every other player who came a reply to
    // as many pings as a burst holds.
    for (Connection& c : connections_) {
        if (!c.open) continue;
        c.owed[HOST_PINGER] = static_cast<uint16_t>(PING_BURST);
        for (const Connection& other : connections_)
            if (other.open && &other != &c) c.owed[index_of(other)] = static_cast<uint16_t>(PING_BURST);
    }
}

bool read_host_frame(const uint8_t* d, int32_t n, LinkEvent& event) {
    if (!d || n < 1) return false;
    if (d[0] == FRAME_DATA && n > DATA_HEAD) {
        event = LinkEvent{};
        event.kind = LinkEventKind::Packet;
        event.from = static_cast<int32_t>(link_get32(d + 1));
        event.data = d + DATA_HEAD;
        event.length = n - DATA_HEAD;
        return true;
    }
    if (d[0] == FRAME_GONE && n == GONE_BYTES) {
        event = LinkEvent{};
        event.kind = LinkEventKind::PeerGone;
        event.from = static_cast<int32_t>(link_get32(d + 1));
        event.reason = d[5];
        return true;
    }
    return false;
}

}  // namespace vk
