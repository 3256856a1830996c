// The host's side of the transport's protocol, apart from the sockets: the
// handshake, the relay of every player's packets to the others, the rules
// each packet keeps to, the waits of a connection and the events the host's
// game hears. The ENet link drives it with what its connections deliver and
// carries out what it decides through a RelayWire; tests and the fuzz
// harness drive it with frames of their own.
//
// Connections are numbered 0..RELAY_CONNECTIONS-1 (the link's ENet peers).
// The host sends every player the roster (link_frames.h) when the game
// asks; a roster, or any frame but data, from a player is a fault.
//
// A connection must say hello within HELLO_WAIT_MS; a welcomed machine holds
// no player's place until it sends the game's join, and is removed when it
// has not within JOIN_WAIT_MS; a removed machine's connection is cut
// GOODBYE_WAIT_MS after its goodbye whether it answers or not; when the last
// free connection is taken, the oldest that has not joined (one without a
// hello first) is cut to make room. A heartbeat the same as its sender's
// last is passed on once in HEARTBEAT_PACE_MS (it says only that he is
// there; the rest are let go, uncounted). A player's packet is passed on only
// when it keeps to the rules (a lock-step command and a heartbeat to
// everyone on the ordered channel, a ping reply to its pinger once per ping,
// pings, packets and bytes within their allowances); otherwise its sender is
// removed for a fault. Whoever removes
// a player, the others and the host's own game hear it once, after every
// packet of his that was passed on.
#pragma once

#include "net/net_link.h"
#include "net/transport/enet_link.h"
#include "net/transport/link_allowance.h"
#include "net/transport/link_frames.h"

#include <cstdint>

namespace vk {

constexpr int32_t RELAY_CONNECTIONS = 16;

// What the relay asks of the sockets.
class RelayWire {
public:
    virtual ~RelayWire() = default;
    // One frame (`head` then `data`) to a connection, on a channel.
    virtual void send(int32_t connection, int32_t channel, const uint8_t* head, int32_t head_length,
                      const uint8_t* data, int32_t length) = 0;
    // A goodbye once what is queued for the connection has gone.
    virtual void close_later(int32_t connection, int32_t reason) = 0;
    // The connection ends at once.
    virtual void cut(int32_t connection, int32_t reason) = 0;
    // Where a connection comes from (for the roster); false when unknown.
    virtual bool where(int32_t connection, uint32_t& address, uint16_t& port) const {
        (void)connection;
        (void)address;
        (void)port;
        return false;
    }
};

class LinkRelay {
public:
    LinkRelay(RelayWire& wire, const LinkIdentity& identity) : wire_(wire), identity_(identity) {}

    int32_t own_id() const { return own_id_; }
    void set_joinable(int32_t joinable) { joinable_ = joinable != 0; }
    bool joinable() const { return joinable_; }

    // A connection was made (false: none of the relay's numbers).
    bool connected(int32_t connection, uint32_t now_ms);
    // A frame came on a connection. True when `event` is a game packet for
    // the host (its data points into `frame`).
    bool received(int32_t connection, int32_t channel, const uint8_t* frame, int32_t length, uint32_t now_ms,
                  LinkEvent& event);
    // The connection ended (its machine left, or stopped answering).
    void disconnected(int32_t connection);
    // The waits that ran out by `now_ms`.
    void expire(uint32_t now_ms);
    // A packet of the host's game, to one player or (0) to all. 1 when handed over.
    int32_t send(int32_t destination, int32_t channel, const uint8_t* data, int32_t length);
    // Removes a player: a goodbye, and every other machine and the host's
    // game told once.
    void drop(int32_t id, int32_t reason, uint32_t now_ms);
    // The next event for the host's game, if one waits.
    bool next_event(LinkEvent& event);
    bool has_event() const { return queue_count_ > 0; }
    // Connections held (in their handshake, players, removed not yet cut).
    int32_t connections() const;
    // Players holding a place: the host and every machine that joined.
    int32_t players() const;
    // Tells every player where each player's connection comes from (a
    // roster frame); the roster sent.
    LinkRoster share_roster();
    // After a change of host this machine (`own_id`) hosts the players who
    // came, on the connections they came by: they hold their places and
    // ids, nobody else joins, and new ids start at `first_free_id`; the
    // replies to pings sent before the change (up to PING_BURST a pinger)
    // are no fault.
    void take_over(int32_t own_id, const int32_t* connections, const int32_t* ids, int32_t count, int32_t first_free_id,
                   uint32_t now_ms);

private:
    struct Connection {
        bool open = false;
        int32_t id = 0;         // 0 while the handshake runs
        int32_t dropped = 0;    // removed: its disconnection is not reported again
        int32_t joined = 0;     // sent the game's join: it holds a player's place
        uint32_t since_ms = 0;  // when it connected, was welcomed or was removed
        LinkAllowance pings, packets, bytes;
        bool heartbeat_heard = false;  // the last heartbeat passed on, and when
        uint8_t last_heartbeat[5] = {};
        uint32_t heartbeat_ms = 0;
        uint16_t owed[RELAY_CONNECTIONS + 1] = {};  // ping replies owed to each pinger (the host last)
    };
    struct QueuedEvent {
        LinkEventKind kind;
        int32_t from;
        int32_t reason;
    };
    static constexpr int32_t HOST_PINGER = RELAY_CONNECTIONS;
    static constexpr int32_t QUEUED_EVENTS = 64;

    Connection* by_id(int32_t id);
    int32_t index_of(const Connection& c) const { return static_cast<int32_t>(&c - connections_); }
    void push_event(LinkEventKind kind, int32_t from, int32_t reason);
    void send_down(Connection& to, int32_t origin, int32_t pinger, int32_t channel, const uint8_t* data,
                   int32_t length);
    void send_gone(int32_t id, int32_t reason);
    void send_refusal(Connection& c, JoinRefusal why);
    void refuse(Connection& c, JoinRefusal why, uint32_t now_ms);
    void hello(Connection& c, const uint8_t* d, int32_t n, uint32_t now_ms);
    bool keeps_to_rules(Connection& from, int32_t wire, int32_t channel, int32_t destination, int32_t length,
                        uint32_t now_ms);
    bool data(Connection& from, int32_t channel, const uint8_t* d, int32_t n, uint32_t now_ms, LinkEvent& event);
    void cut(Connection& c, int32_t reason);
    void forget(Connection& c);
    void keep_one_free(const Connection& newest);

    RelayWire& wire_;
    LinkIdentity identity_;
    int32_t own_id_ = 1;
    int32_t next_id_ = 2;
    bool joinable_ = true;
    Connection connections_[RELAY_CONNECTIONS];
    QueuedEvent queue_[QUEUED_EVENTS] = {};
    int32_t queue_head_ = 0, queue_count_ = 0;
};

// A joiner's reading of a frame from the host: true when it is an event
// for the game (a packet, whose data points into `frame`, or a player gone).
bool read_host_frame(const uint8_t* frame, int32_t length, LinkEvent& event);

}  // namespace vk
