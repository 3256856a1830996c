#include "net/transport/enet_link.h"

#include "net/chore_types.h"
#include "net/packets.h"
#include "net/transport/enet_migrate.h"
#include "net/transport/link_frames.h"
#include "net/transport/link_outbox.h"
#include "net/transport/link_relay.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace vk {

namespace {

constexpr int32_t CHANNELS = LINK_CHANNELS;
constexpr int32_t ENET_PEERS = RELAY_CONNECTIONS;  // room to refuse joiners politely
constexpr int32_t QUEUED_EVENTS = 8;

int g_enet_users = 0;
uint32_t (*g_link_clock)() = nullptr;
uint32_t g_peer_timeout_ms = PEER_TIMEOUT_MS;

bool enet_up() {
    if (g_enet_users == 0 && enet_initialize() != 0) return false;
    ++g_enet_users;
    return true;
}

void enet_down() {
    if (g_enet_users > 0 && --g_enet_users == 0) enet_deinitialize();
}

uint32_t steady_ms() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// The clock of the transport's own waits and allowances.
uint32_t clock_ms() { return g_link_clock ? g_link_clock() : steady_ms(); }

// A player's connection: given up only after the transport's time-out, and
// once it is made, its unreliable packets (the sync check's summaries) never
// held back by ENet's throttle, at either end (the setting travels to the
// other). Left as it comes, the throttle drops more of them at every jump
// of the round trips, as on a busy machine, down to all of them: the sync
// check would then never hear of a split world while the machine is busy.
void keep_peer(ENetPeer* peer) {
    enet_peer_timeout(peer, 0, g_peer_timeout_ms, g_peer_timeout_ms);
    if (peer->state == ENET_PEER_STATE_CONNECTED)
        enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION,
                                     0);
}

// The relay's wishes carried out on the host's ENet connections.
class EnetWire final : public RelayWire {
public:
    ENetHost* host = nullptr;
    int64_t sent_bytes = 0;

    ENetPeer* peer(int32_t connection) const {
        if (!host || connection < 0 || connection >= static_cast<int32_t>(host->peerCount)) return nullptr;
        return &host->peers[connection];
    }
    void send(int32_t connection, int32_t channel, const uint8_t* head, int32_t head_length, const uint8_t* data,
              int32_t length) override {
        ENetPeer* to = peer(connection);
        if (to) sent_bytes += send_frame(to, channel, head, head_length, data, length);
    }
    void close_later(int32_t connection, int32_t reason) override {
        if (ENetPeer* p = peer(connection)) enet_peer_disconnect_later(p, static_cast<enet_uint32>(reason));
    }
    void cut(int32_t connection, int32_t reason) override {
        if (ENetPeer* p = peer(connection)) enet_peer_disconnect_now(p, static_cast<enet_uint32>(reason));
    }
    bool where(int32_t connection, uint32_t& address, uint16_t& port) const override {
        const ENetPeer* p = peer(connection);
        if (!p) return false;
        address = p->address.host;
        port = p->address.port;
        return true;
    }

    // One frame on a connection: the bytes handed over, 0 when refused.
    static int32_t send_frame(ENetPeer* to, int32_t channel, const uint8_t* head, int32_t head_length,
                              const uint8_t* data, int32_t length) {
        const bool reliable = channel == LINK_CHANNEL_ORDERED;
        ENetPacket* packet = enet_packet_create(nullptr, static_cast<size_t>(head_length + length),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (!packet) return 0;
        if (head_length > 0) std::memcpy(packet->data, head, static_cast<size_t>(head_length));
        if (length > 0) std::memcpy(packet->data + head_length, data, static_cast<size_t>(length));
        if (enet_peer_send(to, static_cast<enet_uint8>(reliable ? 0 : 1), packet) != 0) {
            enet_packet_destroy(packet);
            return 0;
        }
        return head_length + length;
    }
};

class EnetLink final : public NetLink {
public:
    explicit EnetLink(const LinkIdentity& id) : identity(id), relay(wire, id) {}
    ~EnetLink() override { close(0); }

    bool hosting = false;
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr;  // a client's connection to the host
    int32_t own_id = 0;
    int32_t the_host_id = 1;
    int32_t closed = 0;
    LinkIdentity identity;
    EnetWire wire;
    LinkRelay relay;  // the host's side of the protocol
    // A joiner's own events (the host's are the relay's).
    LinkEvent queue[QUEUED_EVENTS] = {};
    int32_t queue_count = 0;
    ENetPacket* held = nullptr;  // the packet the last event points into
    LinkOutbox outbox;           // what the game sent, handed on at the next poll
    LinkRoster roster;           // where the players' connections come from (the host's word)

    int32_t local_id() const override { return own_id; }
    int32_t host_id() const override { return the_host_id; }
    int64_t bytes_sent() const override { return wire.sent_bytes; }
    void set_joinable(int32_t j) override { relay.set_joinable(j); }

    int32_t connection_of(const ENetPeer* p) const { return static_cast<int32_t>(p - host->peers); }

    int32_t send(int32_t destination, int32_t channel, const uint8_t* data, int32_t length) override {
        if (closed || !host || length <= 0 || length > PACKET_BUFFER_BYTES) return 0;
        if (!hosting && !server) return 0;
        if (!outbox.push(destination, channel, data, length)) {
            flush_outbox();
            if (!outbox.push(destination, channel, data, length)) return 0;
        }
        return 1;
    }

    void cancel_queued() override { outbox.cancel(); }

    // What the game sent since the last poll goes to the sockets, in order.
    void flush_outbox() {
        outbox.flush([this](int32_t destination, int32_t channel, const uint8_t* data, int32_t length) {
            send_now(destination, channel, data, length);
        });
    }

    int32_t send_now(int32_t destination, int32_t channel, const uint8_t* data, int32_t length) {
        if (closed || !host) return 0;
        if (hosting) return relay.send(destination, channel, data, length);
        if (!server) return 0;
        uint8_t head[DATA_HEAD] = {FRAME_DATA};
        link_put32(head + 1, static_cast<uint32_t>(destination));
        wire.sent_bytes += EnetWire::send_frame(server, channel, head, DATA_HEAD, data, length);
        return 1;
    }

    void release_held() {
        if (held) enet_packet_destroy(held);
        held = nullptr;
    }

    bool queued_event(LinkEvent& event) {
        if (hosting) return relay.next_event(event);
        if (queue_count == 0) return false;
        event = queue[0];
        for (int32_t i = 1; i < queue_count; ++i) queue[i - 1] = queue[i];
        --queue_count;
        return true;
    }
    void push_own_event(LinkEventKind kind, int32_t from, int32_t reason, int32_t cause = 0) {
        if (queue_count >= QUEUED_EVENTS) return;
        queue[queue_count] = LinkEvent{};
        queue[queue_count].kind = kind;
        queue[queue_count].from = from;
        queue[queue_count].reason = reason;
        queue[queue_count].cause = cause;
        ++queue_count;
    }

    int32_t poll(LinkEvent& event) override {
        event = LinkEvent{};
        release_held();
        if (!closed && host) flush_outbox();
        if (queued_event(event)) return 1;
        if (closed || !host) return 0;
        if (hosting) {
            relay.expire(clock_ms());
            if (queued_event(event)) return 1;
        }
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            switch (e.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    if (hosting) {
                        if (relay.connected(connection_of(e.peer), clock_ms())) keep_peer(e.peer);
                        else enet_peer_reset(e.peer);
                    } else if (e.peer != server && !roster.of_address(e.peer->address.host, e.peer->address.port)) {
                        // A joiner's socket takes only the players of the
                        // roster (who come to it when the host goes).
                        enet_peer_reset(e.peer);
                    }
                    break;
                case ENET_EVENT_TYPE_RECEIVE: {
                    const uint8_t* d = e.packet->data;
                    const int32_t n = static_cast<int32_t>(e.packet->dataLength);
                    const int32_t channel = e.channelID == 0 ? LINK_CHANNEL_ORDERED : LINK_CHANNEL_UNRELIABLE;
                    const bool is_event = hosting
                                              ? relay.received(connection_of(e.peer), channel, d, n, clock_ms(), event)
                                              : joiner_frame(e.peer, d, n, event);
                    if (is_event) {
                        held = e.packet;
                        return 1;
                    }
                    enet_packet_destroy(e.packet);
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT:
                    if (hosting) {
                        relay.disconnected(connection_of(e.peer));
                    } else if (e.peer == server) {
                        server = nullptr;
                        closed = 1;
                        // A reason: the host removed this machine (for it);
                        // none: the host went.
                        push_own_event(LinkEventKind::Closed, the_host_id,
                                       e.data != 0 ? LINK_REASON_REMOVED : LINK_REASON_LEFT,
                                       static_cast<int32_t>(e.data));
                    }
                    break;
                default: break;
            }
            if (queued_event(event)) return 1;
        }
        return 0;
    }

    // A joiner hears only its host: the game's packets, a player gone, and
    // the roster (kept, no event).
    bool joiner_frame(const ENetPeer* from, const uint8_t* d, int32_t n, LinkEvent& event) {
        if (from != server || !d || n < 1) return false;
        if (d[0] == FRAME_ROSTER) {
            read_roster_frame(d, n, roster);
            return false;
        }
        return read_host_frame(d, n, event);
    }

    void drop_peer(int32_t id, int32_t reason) override {
        if (!host) return;
        // What the game sent before goes first (a kick before the goodbye).
        if (!closed) flush_outbox();
        if (hosting) {
            relay.drop(id, reason, clock_ms());
        } else if (id == the_host_id) {
            // This machine leaves the host, and its game hears that it did.
            close(100);
            push_own_event(LinkEventKind::Closed, the_host_id, reason);
        }
    }

    void close(int32_t wait_ms) override {
        if (!host) return;
        release_held();
        if (!closed) flush_outbox();
        // Say goodbye, and let what is queued go out first.
        for (size_t i = 0; i < host->peerCount; ++i)
            if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_later(&host->peers[i], 0);
        const uint32_t until = steady_ms() + static_cast<uint32_t>(wait_ms > 0 ? wait_ms : 0);
        ENetEvent e;
        while (wait_ms > 0 && static_cast<int32_t>(until - steady_ms()) > 0) {
            const int r = enet_host_service(host, &e, 10);
            if (r < 0) break;
            if (r > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            bool any = false;
            for (size_t i = 0; i < host->peerCount; ++i)
                any = any || host->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
            if (!any) break;
        }
        // A goodbye still held behind data the other end has not yet
        // acknowledged (a machine whose frame is slow) would never leave:
        // that machine would take this one for silent and wait out the
        // whole time-out. It goes now, whatever is still unacknowledged.
        for (size_t i = 0; i < host->peerCount; ++i)
            if (host->peers[i].state == ENET_PEER_STATE_DISCONNECT_LATER) enet_peer_disconnect_now(&host->peers[i], 0);
        enet_host_flush(host);
        enet_host_destroy(host);
        host = nullptr;
        wire.host = nullptr;
        server = nullptr;
        closed = 1;
        enet_down();
    }
};

bool set_address(ENetAddress& a, const char* address, int32_t port) {
    a.host = ENET_HOST_ANY;
    a.port = static_cast<enet_uint16>(port);
    if (address && address[0] != 0 && enet_address_set_host(&a, address) != 0) return false;
    return port >= 0 && port <= 65535;
}

}  // namespace

const char* join_refusal_text(JoinRefusal refusal) {
    switch (refusal) {
        case JoinRefusal::None: return "joined";
        case JoinRefusal::Full: return "the game is full";
        case JoinRefusal::OtherBuild: return "the host runs another build of the game";
        case JoinRefusal::Closed: return "the game has started";
        case JoinRefusal::BadHello: return "the host did not understand this machine";
        case JoinRefusal::NoAnswer: return "no host answered";
        case JoinRefusal::NoSocket: return "the address could not be used";
    }
    return "refused";
}

NetLink* enet_host_session(const char* address, int32_t port, const LinkIdentity& identity) {
    if (!enet_up()) return nullptr;
    ENetAddress a;
    if (!set_address(a, address, port)) {
        enet_down();
        return nullptr;
    }
    ENetHost* h = enet_host_create(&a, ENET_PEERS, CHANNELS, 0, 0);
    if (!h) {
        enet_down();
        return nullptr;
    }
    EnetLink* link = new (std::nothrow) EnetLink(identity);
    if (!link) {
        enet_host_destroy(h);
        enet_down();
        return nullptr;
    }
    link->hosting = true;
    link->host = h;
    link->wire.host = h;
    link->own_id = link->relay.own_id();
    link->the_host_id = link->own_id;
    return link;
}

NetLink* enet_join_session(const char* address, int32_t port, const LinkIdentity& identity, int32_t wait_ms,
                           JoinRefusal& refusal) {
    refusal = JoinRefusal::NoSocket;
    if (!enet_up()) return nullptr;
    ENetAddress a;
    if (!address || address[0] == 0 || !set_address(a, address, port) || port <= 0) {
        enet_down();
        return nullptr;
    }
    // A socket of its own, which the others reach when the host goes.
    ENetAddress own;
    own.host = ENET_HOST_ANY;
    own.port = 0;
    ENetHost* h = enet_host_create(&own, LINK_MAX_PLAYERS, CHANNELS, 0, 0);
    if (!h) {
        enet_down();
        return nullptr;
    }
    ENetPeer* server = enet_host_connect(h, &a, CHANNELS, 0);
    if (!server) {
        enet_host_destroy(h);
        enet_down();
        return nullptr;
    }
    keep_peer(server);
    refusal = JoinRefusal::NoAnswer;
    const uint32_t until = steady_ms() + static_cast<uint32_t>(wait_ms > 0 ? wait_ms : 0);
    int32_t own_id = 0, host_id = 0;
    ENetEvent e;
    while (own_id == 0 && static_cast<int32_t>(until - steady_ms()) > 0) {
        if (enet_host_service(h, &e, 20) <= 0) continue;
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            uint8_t hello[HELLO_BYTES];
            build_hello_frame(identity, hello);
            ENetPacket* p = enet_packet_create(hello, HELLO_BYTES, ENET_PACKET_FLAG_RELIABLE);
            if (p && enet_peer_send(server, 0, p) != 0) enet_packet_destroy(p);
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            const uint8_t* d = e.packet->data;
            const size_t n = e.packet->dataLength;
            if (!read_welcome_frame(d, n, own_id, host_id) && n == 2 && d[0] == FRAME_REFUSE) {
                refusal = static_cast<JoinRefusal>(d[1]);
                enet_packet_destroy(e.packet);
                break;
            }
            enet_packet_destroy(e.packet);
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            break;
        }
    }
    if (own_id <= 0 || host_id <= 0 || own_id == host_id) {
        if (refusal == JoinRefusal::None) refusal = JoinRefusal::NoAnswer;
        enet_peer_reset(server);
        enet_host_destroy(h);
        enet_down();
        return nullptr;
    }
    EnetLink* link = new (std::nothrow) EnetLink(identity);
    if (!link) {
        enet_peer_reset(server);
        enet_host_destroy(h);
        enet_down();
        return nullptr;
    }
    keep_peer(server);
    link->hosting = false;
    link->host = h;
    link->server = server;
    link->own_id = own_id;
    link->the_host_id = host_id;
    refusal = JoinRefusal::None;
    return link;
}

int32_t link_port(const NetLink* link) {
    const EnetLink* l = static_cast<const EnetLink*>(link);
    if (!l || !l->hosting || !l->host) return 0;
    ENetAddress a;
    if (enet_socket_get_address(l->host->socket, &a) != 0) return 0;
    return a.port;
}

void enet_free_link(NetLink* link) {
    if (!link) return;
    link->close(200);
    delete link;
}

void set_link_clock(uint32_t (*clock)()) { g_link_clock = clock; }
void set_link_timeout(uint32_t ms) { g_peer_timeout_ms = ms > 0 ? ms : PEER_TIMEOUT_MS; }

void advance_link_transport_time(uint32_t ms) { enet_time_set(enet_time_get() + ms); }

int32_t link_connections(const NetLink* link) {
    const EnetLink* l = static_cast<const EnetLink*>(link);
    if (!l || !l->hosting || !l->host) return 0;
    return l->relay.connections();
}

int32_t link_send_frame(NetLink* link, int32_t channel, const uint8_t* data, int32_t length) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || l->hosting || !l->server || l->closed || !data || length <= 0) return 0;
    l->flush_outbox();
    ENetPacket* packet =
        enet_packet_create(data, static_cast<size_t>(length),
                           channel == LINK_CHANNEL_ORDERED ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (!packet) return 0;
    if (enet_peer_send(l->server, static_cast<enet_uint8>(channel == LINK_CHANNEL_ORDERED ? 0 : 1), packet) != 0) {
        enet_packet_destroy(packet);
        return 0;
    }
    return 1;
}

}  // namespace vk

#include "net/net_session.h"

#include <cstdio>

namespace vk {

uint32_t net_build_id() {
    uint32_t h = 2166136261u;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 16777619u;
        }
    };
    mix(static_cast<uint32_t>(GAME_VERSION));
    mix(LINK_PROTOCOL_VERSION);
    for (const ChoreTypeInfo& t : chore_type_table) {
        mix(static_cast<uint32_t>(t.flow));
        mix(static_cast<uint32_t>(t.length));
        mix(static_cast<uint32_t>(t.max_length));
        mix(static_cast<uint32_t>(t.extra_ticks));
        mix(t.flags);
    }
    return h;
}

namespace {

LinkIdentity identity_of(const char* name) {
    LinkIdentity id;
    id.game_version = GAME_VERSION;
    id.build_id = net_build_id();
    std::snprintf(id.name, sizeof id.name, "%s", name ? name : "");
    return id;
}

NetLink* make_host(const char* address, int32_t port, const char* name) {
    return enet_host_session(address, port, identity_of(name));
}

NetLink* make_join(const char* address, int32_t port, const char* name, int32_t wait_ms) {
    JoinRefusal refusal = JoinRefusal::None;
    NetLink* link = enet_join_session(address, port, identity_of(name), wait_ms, refusal);
    if (!link)
        std::fprintf(stderr, "network: could not join %s:%d: %s\n", address, static_cast<int>(port),
                     join_refusal_text(refusal));
    return link;
}

}  // namespace

void install_enet_link_maker() {
    g_net_link_maker.host = make_host;
    g_net_link_maker.join = make_join;
    g_net_link_maker.release = enet_free_link;
}

}  // namespace vk

// What a join that never waits (enet_join.cpp) needs of this file: the
// library's reference count, the hello frame, the reading of the host's
// answer, and the link made of a connection the host welcomed.
namespace vk {

bool enet_link_up() { return enet_up(); }
void enet_link_down() { enet_down(); }

int32_t enet_hello_frame(const LinkIdentity& identity, uint8_t* out, int32_t size) {
    if (size < HELLO_BYTES) return 0;
    build_hello_frame(identity, out);
    return HELLO_BYTES;
}

int32_t enet_read_answer(const uint8_t* d, size_t n, int32_t& own_id, int32_t& host_id, JoinRefusal& refusal) {
    if (read_welcome_frame(d, n, own_id, host_id)) return own_id > 0 && host_id > 0 && own_id != host_id ? 1 : -1;
    if (n == 2 && d[0] == FRAME_REFUSE) {
        refusal = static_cast<JoinRefusal>(d[1]);
        return -1;
    }
    return 0;
}

NetLink* enet_adopt_joined(ENetHost* host, ENetPeer* server, int32_t own_id, int32_t host_id,
                           const LinkIdentity& identity) {
    EnetLink* link = new (std::nothrow) EnetLink(identity);
    if (!link) return nullptr;
    keep_peer(server);
    link->hosting = false;
    link->host = host;
    link->server = server;
    link->own_id = own_id;
    link->the_host_id = host_id;
    return link;
}

}  // namespace vk

#include "net/transport/lan_discovery.h"

// The hosting link answers the searches of the local network on its own
// port (lan_discovery.cpp sends them): a query is 8 bytes, "VKQ1" and a
// number the answer repeats; no frame of the link's own protocol looks so.
namespace vk {

namespace {

EnetLink* g_advertised = nullptr;
char g_advertised_name[LAN_SESSION_NAME_BYTES] = {};

int answer_search(ENetHost* host, ENetEvent*) {
    if (host->receivedDataLength != LAN_QUERY_BYTES || std::memcmp(host->receivedData, LAN_QUERY_MAGIC, 4) != 0)
        return 0;
    const EnetLink* l = g_advertised;
    if (!l || l->host != host) return 1;
    uint8_t answer[LAN_ANSWER_BYTES] = {};
    std::memcpy(answer, LAN_ANSWER_MAGIC, 4);
    std::memcpy(answer + 4, host->receivedData + 4, 4);
    ENetAddress own;
    const uint16_t port = enet_socket_get_address(host->socket, &own) == 0 ? own.port : 0;
    answer[8] = static_cast<uint8_t>(port);
    answer[9] = static_cast<uint8_t>(port >> 8);
    answer[10] = static_cast<uint8_t>(l->relay.players());
    answer[11] = static_cast<uint8_t>(l->relay.joinable() && l->relay.players() < LINK_MAX_PLAYERS ? 1 : 0);
    std::memcpy(answer + 12, g_advertised_name, LAN_SESSION_NAME_BYTES);
    answer[LAN_ANSWER_BYTES - 1] = 0;
    ENetBuffer buffer;
    buffer.data = answer;
    buffer.dataLength = sizeof answer;
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
    return 1;
}

}  // namespace

void enet_link_advertise(NetLink* link, const char* session_name) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || !l->hosting || !l->host) return;
    g_advertised = l;
    std::snprintf(g_advertised_name, sizeof g_advertised_name, "%s", session_name ? session_name : "");
    l->host->intercept = answer_search;
}

}  // namespace vk

// During a game the game's own lag rules judge a silent player: every
// connection of the link is given up only after `ms` of silence.
namespace vk {

void enet_link_set_silence_limit(NetLink* link, int32_t ms) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || !l->host || ms <= 0) return;
    const enet_uint32 limit = static_cast<enet_uint32>(ms);
    if (l->hosting) {
        for (size_t i = 0; i < l->host->peerCount; ++i)
            if (l->host->peers[i].state == ENET_PEER_STATE_CONNECTED)
                enet_peer_timeout(&l->host->peers[i], 0, limit, limit);
    } else if (l->server) {
        enet_peer_timeout(l->server, 0, limit, limit);
    }
}

}  // namespace vk

// What a change of host (enet_migrate.cpp) needs of a link: its socket, the
// roster the host sent, the roster a host sends, and the link made anew over
// the same socket, as the new host or as the new host's joiner.
namespace vk {

ENetHost* enet_link_socket(NetLink* link) {
    EnetLink* l = static_cast<EnetLink*>(link);
    return l ? l->host : nullptr;
}

const LinkRoster* enet_link_roster(const NetLink* link) {
    const EnetLink* l = static_cast<const EnetLink*>(link);
    return l ? &l->roster : nullptr;
}

void enet_link_share_roster(NetLink* link) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || !l->hosting || !l->host || l->closed) return;
    // After what the game sent before it.
    l->flush_outbox();
    l->roster = l->relay.share_roster();
}

void enet_link_lose_server(NetLink* link) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || !l->host || l->hosting) return;
    // Nothing more goes to the host that went, and nothing sent for him goes
    // anywhere else; the socket stays for the new host.
    l->release_held();
    l->outbox.cancel();
    if (l->server) enet_peer_reset(l->server);
    l->server = nullptr;
    l->closed = 1;
    l->queue_count = 0;
}

bool enet_link_become_host(NetLink* link, ENetPeer* const* peers, const int32_t* ids, int32_t count) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || !l->host || l->hosting || count < 0 || count > ROSTER_PLAYERS) return false;
    int32_t connections[ROSTER_PLAYERS];
    for (int32_t i = 0; i < count; ++i) {
        if (!peers[i] || peers[i] < l->host->peers || peers[i] >= l->host->peers + l->host->peerCount) return false;
        connections[i] = l->connection_of(peers[i]);
    }
    l->release_held();
    l->outbox.cancel();
    // New players (after the game, back in its setup) take ids none of the
    // old ones had.
    int32_t highest = std::max(l->own_id, l->the_host_id);
    for (int32_t i = 0; i < l->roster.count; ++i) highest = std::max(highest, l->roster.entries[i].id);
    for (int32_t i = 0; i < count; ++i) {
        keep_peer(peers[i]);
        highest = std::max(highest, ids[i]);
    }
    l->relay.take_over(l->own_id, connections, ids, count, highest + 1, clock_ms());
    l->hosting = true;
    l->wire.host = l->host;
    l->server = nullptr;
    l->the_host_id = l->own_id;
    l->queue_count = 0;
    l->roster = LinkRoster{};
    l->closed = 0;
    return true;
}

bool enet_link_become_client(NetLink* link, ENetPeer* server, int32_t host_id) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || !l->host || l->hosting || !server || host_id <= 0 || host_id == l->own_id) return false;
    l->release_held();
    l->outbox.cancel();
    keep_peer(server);
    l->server = server;
    l->the_host_id = host_id;
    l->queue_count = 0;
    // The new host tells where everyone is now.
    l->roster = LinkRoster{};
    l->closed = 0;
    return true;
}

}  // namespace vk
