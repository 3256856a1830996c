// The game's transport over ENet: one machine hosts (listens on a port),
// the others join it by address and port. Everything goes through the host,
// which passes each player's packets on to the others in the order they
// came, naming the sender by the connection they came on; so every machine
// sees one player's packets in one order, and a player's heartbeat after
// every command that player sent before it.
//
// Joining is a handshake: the joiner says who it is (the protocol's magic
// number and version, the game's version, the build's id, a name); the host
// gives it a player id, or refuses it (full, another build, closed to
// joiners) and disconnects it. A player that goes (disconnects, stops
// answering, or is removed) is reported to everyone once, after all of its
// packets the host passed on: the host's own game included, whoever removed
// him (the game, or the transport for a frame that breaks its protocol).
//
// No machine can hold the host up or split the game. A connection that says
// no hello within HELLO_WAIT_MS is cut; a welcomed machine holds no player's
// place until it asks the game to join, and is cut when it has not done so
// within JOIN_WAIT_MS; when the connections run short the oldest that has
// not joined makes room. The host passes a lock-step command on to every
// player whatever its sender asked (a destination on one player is a fault),
// a ping reply only to the player who pinged and only once per ping, and
// takes from each player no more than honest play sends (pings at the game's
// pace of one a second, packets and bytes within their allowances): beyond
// it the sender is removed. A heartbeat that only repeats its sender's last
// is passed on at the game's pace of ten a second and the rest let go. A
// silent machine is given up only after
// PEER_TIMEOUT_MS, above the game's own time-out for a silent player.
//
// This is the only part of the game that includes ENet.
#pragma once

#include "net/net_link.h"

#include <cstdint>

namespace vk {

constexpr uint32_t LINK_MAGIC = 0x504E4B56u;  // "VKNP"
constexpr uint16_t LINK_PROTOCOL_VERSION = 1;
constexpr int32_t LINK_MAX_PLAYERS = 8;

// The host's limits on each connection (milliseconds and counts).
constexpr uint32_t HELLO_WAIT_MS = 5000;    // connected, the hello must follow
constexpr uint32_t JOIN_WAIT_MS = 60000;    // welcomed, the game's join must follow
constexpr uint32_t GOODBYE_WAIT_MS = 2000;  // a removed machine's connection is cut after it
// A machine that answers nothing: the game warns of it at 10 s and drops it
// at 60 s; the transport gives it up only after this.
constexpr uint32_t PEER_TIMEOUT_MS = 90000;
// Pings: the game sends one a second; a minute of them may arrive together
// after a stall of the link (a longer silence drops the player anyway).
constexpr uint32_t PING_PACE_MS = 1000;
constexpr int32_t PING_BURST = 64;
// Heartbeats: the game sends one every 100 ms; one that repeats the last
// (a machine held at a tick) is passed on at that pace.
constexpr uint32_t HEARTBEAT_PACE_MS = 100;
// Every packet of a player, and their bytes: a second's allowance and the
// most taken at once. The game sends some fifty packets a second; the
// test player, playing as fast as the lock-step gate lets it, a heartbeat
// after every few ticks (about a thousand a second).
constexpr int64_t PACKETS_PER_SECOND = 4000;
constexpr int64_t PACKET_BURST = 16000;
constexpr int64_t BYTES_PER_SECOND = 512 * 1024;
constexpr int64_t BYTE_BURST = 4 * 1024 * 1024;

// Why a join was refused.
enum class JoinRefusal : int32_t {
    None = 0,
    Full = 1,
    OtherBuild = 2,
    Closed = 3,
    BadHello = 4,
    NoAnswer = 5,  // no host answered in time
    NoSocket = 6,  // the address or the socket could not be had
};

const char* join_refusal_text(JoinRefusal refusal);

struct LinkIdentity {
    int32_t game_version = 0;
    uint32_t build_id = 0;
    char name[32] = {};
};

// Opens a session on `address` (a numeric IPv4 address or a host name,
// "" for every local address) and `port` (0: the system picks one; see
// `link_port`). The host's player id is 1. nullptr on failure.
NetLink* enet_host_session(const char* address, int32_t port, const LinkIdentity& identity);
// Joins the session at address:port, waiting at most `wait_ms` for the
// host's answer. nullptr on failure, with the reason in `refusal`.
NetLink* enet_join_session(const char* address, int32_t port, const LinkIdentity& identity, int32_t wait_ms,
                           JoinRefusal& refusal);
// The port a hosting link listens on (0 for a joining one).
int32_t link_port(const NetLink* link);
// Ends a link made above and frees it.
void enet_free_link(NetLink* link);

// Tests: the transport's own waits and allowances (not ENet's) read this
// clock, in milliseconds; nullptr puts the steady clock back.
void set_link_clock(uint32_t (*clock)());
// Tests: the time-out after which the transport gives a silent machine up
// (PEER_TIMEOUT_MS until changed), for the connections made after the call.
void set_link_timeout(uint32_t ms);
// Tests: moves ENet's own clock (its retransmissions and time-outs) on.
void advance_link_transport_time(uint32_t ms);
// Tests: the connections a hosting link holds (players, machines in their
// handshake, removed ones not yet cut).
int32_t link_connections(const NetLink* link);
// Tests: sends `length` bytes as one frame of a joiner's link, exactly as
// they stand (no framing), to play a machine that breaks the protocol. 1
// when handed over.
int32_t link_send_frame(NetLink* link, int32_t channel, const uint8_t* data, int32_t length);

}  // namespace vk

namespace vk {

// The build's id for the handshake: a hash of the command table (types,
// flows and payload sizes) and the game's version; builds that pack any
// command differently never meet.
uint32_t net_build_id();
// Puts the ENet transport into g_net_link_maker (the program and the test
// player call it once at start).
void install_enet_link_maker();

}  // namespace vk
