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
// packets the host passed on.
//
// This is the only part of the game that includes ENet.
#pragma once

#include "net/net_link.h"

#include <cstdint>

namespace vk {

constexpr uint32_t LINK_MAGIC = 0x504E4B56u;  // "VKNP"
constexpr uint16_t LINK_PROTOCOL_VERSION = 1;
constexpr int32_t LINK_MAX_PLAYERS = 8;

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
