// The link between the machines of a networked game, as the session sees
// it: players named by ids, packets sent to one player or to all, and the
// events of the connection (a packet, a player gone). The transport of
// src/net/transport/ implements it over UDP; tests put their own in.
//
// Whatever arrives through a link names its sender by the connection it
// came on (or, on a client, by the host's relay, which learnt it from the
// connection); a packet's own bytes never say who sent it.
#pragma once

#include <cstdint>

namespace vk {

// Channels: the reliable ordered one carries commands and heartbeats alike,
// so a heartbeat arrives after every command its sender sent before it (the
// lock-step gate relies on it); the other is neither.
constexpr int32_t LINK_CHANNEL_ORDERED = 0;
constexpr int32_t LINK_CHANNEL_UNRELIABLE = 1;

// Why a player left the link (the texts of group 76 that the others see).
constexpr int32_t LINK_REASON_LEFT = 61;       // disconnected or closed
constexpr int32_t LINK_REASON_TIMED_OUT = 62;  // stopped answering
constexpr int32_t LINK_REASON_FAULT = 63;      // broke the protocol and was removed
// This machine's session ended because the host removed it (its connection
// closed with a reason); without one, the host went.
constexpr int32_t LINK_REASON_REMOVED = 66;

enum class LinkEventKind : int32_t {
    None = 0,
    Packet = 1,    // a game packet from `from`
    PeerGone = 2,  // the player `from` left (`reason`); nothing more comes from it
    Closed = 3,    // this machine's session ended: the host went (reason LINK_REASON_LEFT) or
                   // removed it (LINK_REASON_REMOVED)
};

struct LinkEvent {
    LinkEventKind kind = LinkEventKind::None;
    int32_t from = 0;               // player id
    int32_t reason = 0;             // LINK_REASON_
    int32_t cause = 0;              // Closed by LINK_REASON_REMOVED: the reason the host gave (61..63)
    const uint8_t* data = nullptr;  // valid until the next poll
    int32_t length = 0;
};

class NetLink {
public:
    virtual ~NetLink() = default;
    // The local player's id (never 0 or -1) and the host's.
    virtual int32_t local_id() const = 0;
    virtual int32_t host_id() const = 0;
    // Sends a game packet to one player, or to all others when the
    // destination is 0. 1 when it was handed over, 0 when it was refused.
    virtual int32_t send(int32_t destination, int32_t channel, const uint8_t* data, int32_t length) = 0;
    // The next event, 1; or 0 when nothing waits. Never blocks.
    virtual int32_t poll(LinkEvent& event) = 0;
    // Removes a player for a reason: the host disconnects it and tells the
    // others, after every packet of that player it already passed on; a
    // client can only remove the host, by leaving.
    virtual void drop_peer(int32_t id, int32_t reason) = 0;
    // The host takes new players (1) or refuses them (0).
    virtual void set_joinable(int32_t joinable) = 0;
    // Bytes sent through the link so far (packets and their framing).
    virtual int64_t bytes_sent() const = 0;
    // Sends what is queued (waiting at most `wait_ms`) and ends the session.
    virtual void close(int32_t wait_ms) = 0;
    // Drops every packet this machine handed to the link that has not gone
    // out yet (a link sends what it was handed when it is polled next).
    virtual void cancel_queued() {}
};

}  // namespace vk
