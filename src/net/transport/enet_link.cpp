#include "net/transport/enet_link.h"

#include "net/packets.h"
#include "net/transport/enet_migrate.h"
#include "net/transport/link_outbox.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace vk {

namespace {

// Frames of the link (the first byte).
constexpr uint8_t FRAME_HELLO = 1;    // joiner -> host: who it is
constexpr uint8_t FRAME_WELCOME = 2;  // host -> joiner: its id and the host's
constexpr uint8_t FRAME_REFUSE = 3;   // host -> joiner: why not
constexpr uint8_t FRAME_DATA = 4;     // a game packet: up with its destination, down with its sender
constexpr uint8_t FRAME_GONE = 5;     // host -> everyone: a player went
constexpr int32_t DATA_HEAD = 5;
constexpr int32_t HELLO_BYTES = 1 + 4 + 2 + 4 + 4 + 32;
constexpr int32_t WELCOME_BYTES = 1 + 4 + 4 + 4;
constexpr int32_t CHANNELS = 2;
constexpr int32_t ENET_PEERS = 16;  // room to refuse joiners politely
constexpr int32_t QUEUED_EVENTS = 64;
// A silent peer is given up after at most this long.
constexpr uint32_t PEER_TIMEOUT_MIN_MS = 3000;
constexpr uint32_t PEER_TIMEOUT_MAX_MS = 8000;

int g_enet_users = 0;

bool enet_up() {
    if (g_enet_users == 0 && enet_initialize() != 0) return false;
    ++g_enet_users;
    return true;
}

void enet_down() {
    if (g_enet_users > 0 && --g_enet_users == 0) enet_deinitialize();
}

uint32_t clock_ms() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

struct Peer {
    ENetPeer* peer = nullptr;
    int32_t id = 0;       // 0 while the handshake runs
    int32_t dropped = 0;  // removed by this host: its disconnection is not reported again
};

struct QueuedEvent {
    LinkEventKind kind;
    int32_t from;
    int32_t reason;
};

class EnetLink final : public NetLink {
public:
    ~EnetLink() override { close(0); }

    bool hosting = false;
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr;  // a client's connection to the host
    int32_t own_id = 0;
    int32_t the_host_id = 1;
    int32_t next_id = 2;
    int32_t joinable = 1;
    int32_t closed = 0;
    int64_t sent_bytes = 0;
    LinkIdentity identity;
    Peer peers[ENET_PEERS];
    QueuedEvent queue[QUEUED_EVENTS] = {};
    int32_t queue_head = 0, queue_count = 0;
    ENetPacket* held = nullptr;  // the packet the last event points into
    LinkOutbox outbox;           // what the game sent, handed on at the next poll
    LinkRoster roster;           // where the players' connections come from (the host's word)

    int32_t local_id() const override { return own_id; }
    int32_t host_id() const override { return the_host_id; }
    int64_t bytes_sent() const override { return sent_bytes; }
    void set_joinable(int32_t j) override { joinable = j != 0; }

    void push_event(LinkEventKind kind, int32_t from, int32_t reason) {
        if (queue_count >= QUEUED_EVENTS) return;
        queue[(queue_head + queue_count) % QUEUED_EVENTS] = QueuedEvent{kind, from, reason};
        ++queue_count;
    }

    Peer* peer_of(ENetPeer* p) {
        for (Peer& x : peers)
            if (x.peer == p) return &x;
        return nullptr;
    }
    Peer* peer_by_id(int32_t id) {
        for (Peer& x : peers)
            if (x.peer && x.id == id && id != 0) return &x;
        return nullptr;
    }
    int32_t players() const {
        int32_t n = 1;
        for (const Peer& x : peers)
            if (x.peer && x.id != 0 && !x.dropped) ++n;
        return n;
    }

    void raw_send(ENetPeer* to, int32_t channel, const uint8_t* head, int32_t head_len, const uint8_t* data,
                  int32_t length) {
        const bool reliable = channel == LINK_CHANNEL_ORDERED;
        ENetPacket* packet = enet_packet_create(nullptr, static_cast<size_t>(head_len + length),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (!packet) return;
        std::memcpy(packet->data, head, static_cast<size_t>(head_len));
        if (length > 0) std::memcpy(packet->data + head_len, data, static_cast<size_t>(length));
        if (enet_peer_send(to, static_cast<enet_uint8>(reliable ? 0 : 1), packet) != 0) {
            enet_packet_destroy(packet);
            return;
        }
        sent_bytes += head_len + length;
    }

    void send_data_down(Peer& to, int32_t origin, int32_t channel, const uint8_t* data, int32_t length) {
        uint8_t head[DATA_HEAD] = {FRAME_DATA};
        put32(head + 1, static_cast<uint32_t>(origin));
        raw_send(to.peer, channel, head, DATA_HEAD, data, length);
    }

    void send_gone(int32_t id, int32_t reason) {
        uint8_t frame[6] = {FRAME_GONE};
        put32(frame + 1, static_cast<uint32_t>(id));
        frame[5] = static_cast<uint8_t>(reason);
        for (Peer& x : peers)
            if (x.peer && x.id != 0 && !x.dropped && x.id != id) raw_send(x.peer, 0, frame, 6, nullptr, 0);
    }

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
        if (!hosting) {
            if (!server) return 0;
            uint8_t head[DATA_HEAD] = {FRAME_DATA};
            put32(head + 1, static_cast<uint32_t>(destination));
            raw_send(server, channel, head, DATA_HEAD, data, length);
            return 1;
        }
        int32_t sent = 0;
        for (Peer& x : peers) {
            if (!x.peer || x.id == 0 || x.dropped) continue;
            if (destination != 0 && destination != x.id) continue;
            send_data_down(x, own_id, channel, data, length);
            ++sent;
        }
        return sent > 0 || destination == 0;
    }

    void refuse(ENetPeer* p, JoinRefusal why) {
        const uint8_t frame[2] = {FRAME_REFUSE, static_cast<uint8_t>(why)};
        raw_send(p, 0, frame, 2, nullptr, 0);
        enet_peer_disconnect_later(p, 0);
    }

    void host_hello(Peer& x, const uint8_t* d, int32_t n) {
        if (n != HELLO_BYTES || get32(d + 1) != LINK_MAGIC ||
            static_cast<uint16_t>(d[5] | d[6] << 8) != LINK_PROTOCOL_VERSION) {
            refuse(x.peer, JoinRefusal::BadHello);
            x.dropped = 1;
            return;
        }
        if (static_cast<int32_t>(get32(d + 7)) != identity.game_version || get32(d + 11) != identity.build_id) {
            refuse(x.peer, JoinRefusal::OtherBuild);
            x.dropped = 1;
            return;
        }
        if (!joinable) {
            refuse(x.peer, JoinRefusal::Closed);
            x.dropped = 1;
            return;
        }
        if (players() >= LINK_MAX_PLAYERS) {
            refuse(x.peer, JoinRefusal::Full);
            x.dropped = 1;
            return;
        }
        x.id = next_id++;
        uint8_t frame[WELCOME_BYTES] = {FRAME_WELCOME};
        put32(frame + 1, LINK_MAGIC);
        put32(frame + 5, static_cast<uint32_t>(x.id));
        put32(frame + 9, static_cast<uint32_t>(own_id));
        raw_send(x.peer, 0, frame, WELCOME_BYTES, nullptr, 0);
    }

    // A player's packet on the host: passed on to its destination and, when
    // it is for the host too, handed to the game. 1 when it is the event.
    bool host_data(Peer& from, int32_t channel, const uint8_t* d, int32_t n, LinkEvent& event) {
        if (from.id == 0 || from.dropped) return false;
        if (n <= DATA_HEAD || n > DATA_HEAD + PACKET_BUFFER_BYTES) {
            drop_peer(from.id, LINK_REASON_FAULT);
            return false;
        }
        const int32_t destination = static_cast<int32_t>(get32(d + 1));
        for (Peer& x : peers) {
            if (!x.peer || x.id == 0 || x.dropped || x.id == from.id) continue;
            if (destination == 0 || destination == x.id)
                send_data_down(x, from.id, channel, d + DATA_HEAD, n - DATA_HEAD);
        }
        if (destination != 0 && destination != own_id) return false;
        event.kind = LinkEventKind::Packet;
        event.from = from.id;
        event.data = d + DATA_HEAD;
        event.length = n - DATA_HEAD;
        return true;
    }

    bool client_frame(const uint8_t* d, int32_t n, LinkEvent& event) {
        if (n < 1) return false;
        if (d[0] == FRAME_ROSTER) {
            read_roster_frame(d, n, roster);
            return false;
        }
        if (d[0] == FRAME_DATA && n > DATA_HEAD) {
            event.kind = LinkEventKind::Packet;
            event.from = static_cast<int32_t>(get32(d + 1));
            event.data = d + DATA_HEAD;
            event.length = n - DATA_HEAD;
            return true;
        }
        if (d[0] == FRAME_GONE && n == 6) {
            event.kind = LinkEventKind::PeerGone;
            event.from = static_cast<int32_t>(get32(d + 1));
            event.reason = d[5];
            return true;
        }
        return false;
    }

    void release_held() {
        if (held) enet_packet_destroy(held);
        held = nullptr;
    }

    int32_t poll(LinkEvent& event) override {
        event = LinkEvent{};
        release_held();
        if (!closed && host) flush_outbox();
        if (queue_count > 0) {
            const QueuedEvent q = queue[queue_head];
            queue_head = (queue_head + 1) % QUEUED_EVENTS;
            --queue_count;
            event.kind = q.kind;
            event.from = q.from;
            event.reason = q.reason;
            return 1;
        }
        if (closed || !host) return 0;
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            switch (e.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    // A joiner's socket takes only the players of the roster
                    // (who come to it when the host goes); it is not a host.
                    if (!hosting && !roster.of_address(e.peer->address.host, e.peer->address.port))
                        enet_peer_reset(e.peer);
                    if (hosting) {
                        Peer* slot = peer_of(nullptr);
                        if (!slot) {
                            enet_peer_reset(e.peer);
                            break;
                        }
                        *slot = Peer{e.peer, 0, 0};
                        enet_peer_timeout(e.peer, 0, PEER_TIMEOUT_MIN_MS, PEER_TIMEOUT_MAX_MS);
                    }
                    break;
                case ENET_EVENT_TYPE_RECEIVE: {
                    const uint8_t* d = e.packet->data;
                    const int32_t n = static_cast<int32_t>(e.packet->dataLength);
                    bool is_event = false;
                    if (hosting) {
                        Peer* from = peer_of(e.peer);
                        if (from && n >= 1 && d[0] == FRAME_HELLO && from->id == 0 && !from->dropped)
                            host_hello(*from, d, n);
                        else if (from && n >= 1 && d[0] == FRAME_DATA)
                            is_event = host_data(*from, e.channelID == 0 ? 0 : 1, d, n, event);
                        else if (from && from->id != 0) drop_peer(from->id, LINK_REASON_FAULT);
                    } else if (e.peer == server) {
                        // Only the host speaks to a joiner.
                        is_event = client_frame(d, n, event);
                    }
                    if (is_event) {
                        held = e.packet;
                        return 1;
                    }
                    enet_packet_destroy(e.packet);
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT:
                    if (hosting) {
                        Peer* x = peer_of(e.peer);
                        if (x) {
                            const int32_t id = x->id;
                            const bool report = id != 0 && !x->dropped;
                            *x = Peer{};
                            if (report) {
                                send_gone(id, LINK_REASON_LEFT);
                                push_event(LinkEventKind::PeerGone, id, LINK_REASON_LEFT);
                            }
                        }
                    } else if (e.peer == server) {
                        server = nullptr;
                        closed = 1;
                        // A reason: the host removed this machine; none: the host went.
                        push_event(LinkEventKind::Closed, the_host_id,
                                   e.data != 0 ? LINK_REASON_REMOVED : LINK_REASON_LEFT);
                    }
                    break;
                default: break;
            }
            if (queue_count > 0) return poll(event);
        }
        return 0;
    }

    void drop_peer(int32_t id, int32_t reason) override {
        if (!host) return;
        // What the game sent before goes first (a kick before the goodbye).
        if (!closed) flush_outbox();
        if (!hosting) {
            if (id == the_host_id) close(100);
            return;
        }
        Peer* x = peer_by_id(id);
        if (!x || x->dropped) return;
        x->dropped = 1;
        send_gone(id, reason);
        enet_peer_disconnect_later(x->peer, static_cast<enet_uint32>(reason));
    }

    void close(int32_t wait_ms) override {
        if (!host) return;
        release_held();
        if (!closed) flush_outbox();
        // Say goodbye, and let what is queued go out first.
        for (Peer& x : peers)
            if (x.peer) enet_peer_disconnect_later(x.peer, 0);
        if (server) enet_peer_disconnect_later(server, 0);
        const uint32_t until = clock_ms() + static_cast<uint32_t>(wait_ms > 0 ? wait_ms : 0);
        ENetEvent e;
        while (wait_ms > 0 && static_cast<int32_t>(until - clock_ms()) > 0) {
            const int r = enet_host_service(host, &e, 10);
            if (r < 0) break;
            if (r > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            bool any = false;
            for (const Peer& x : peers) any = any || (x.peer && x.peer->state != ENET_PEER_STATE_DISCONNECTED);
            if (server && server->state != ENET_PEER_STATE_DISCONNECTED) any = true;
            if (!any) break;
        }
        enet_host_flush(host);
        enet_host_destroy(host);
        host = nullptr;
        server = nullptr;
        for (Peer& x : peers) x = Peer{};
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
    EnetLink* link = new (std::nothrow) EnetLink;
    if (!link) {
        enet_host_destroy(h);
        enet_down();
        return nullptr;
    }
    link->hosting = true;
    link->host = h;
    link->own_id = 1;
    link->the_host_id = 1;
    link->identity = identity;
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
    enet_peer_timeout(server, 0, PEER_TIMEOUT_MIN_MS, PEER_TIMEOUT_MAX_MS);
    refusal = JoinRefusal::NoAnswer;
    const uint32_t until = clock_ms() + static_cast<uint32_t>(wait_ms > 0 ? wait_ms : 0);
    int32_t own_id = 0, host_id = 0;
    ENetEvent e;
    while (own_id == 0 && static_cast<int32_t>(until - clock_ms()) > 0) {
        if (enet_host_service(h, &e, 20) <= 0) continue;
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            uint8_t hello[HELLO_BYTES] = {FRAME_HELLO};
            put32(hello + 1, LINK_MAGIC);
            hello[5] = static_cast<uint8_t>(LINK_PROTOCOL_VERSION);
            hello[6] = static_cast<uint8_t>(LINK_PROTOCOL_VERSION >> 8);
            put32(hello + 7, static_cast<uint32_t>(identity.game_version));
            put32(hello + 11, identity.build_id);
            std::memcpy(hello + 15, identity.name, sizeof identity.name);
            hello[HELLO_BYTES - 1] = 0;
            ENetPacket* p = enet_packet_create(hello, HELLO_BYTES, ENET_PACKET_FLAG_RELIABLE);
            if (p && enet_peer_send(server, 0, p) != 0) enet_packet_destroy(p);
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            const uint8_t* d = e.packet->data;
            const size_t n = e.packet->dataLength;
            if (n == WELCOME_BYTES && d[0] == FRAME_WELCOME && get32(d + 1) == LINK_MAGIC) {
                own_id = static_cast<int32_t>(get32(d + 5));
                host_id = static_cast<int32_t>(get32(d + 9));
            } else if (n == 2 && d[0] == FRAME_REFUSE) {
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
    EnetLink* link = new (std::nothrow) EnetLink;
    if (!link) {
        enet_peer_reset(server);
        enet_host_destroy(h);
        enet_down();
        return nullptr;
    }
    link->hosting = false;
    link->host = h;
    link->server = server;
    link->own_id = own_id;
    link->the_host_id = host_id;
    link->identity = identity;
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

}  // namespace vk

#include "net/chore_types.h"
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
    std::memset(out, 0, HELLO_BYTES);
    out[0] = FRAME_HELLO;
    put32(out + 1, LINK_MAGIC);
    out[5] = static_cast<uint8_t>(LINK_PROTOCOL_VERSION);
    out[6] = static_cast<uint8_t>(LINK_PROTOCOL_VERSION >> 8);
    put32(out + 7, static_cast<uint32_t>(identity.game_version));
    put32(out + 11, identity.build_id);
    std::memcpy(out + 15, identity.name, sizeof identity.name);
    out[HELLO_BYTES - 1] = 0;
    return HELLO_BYTES;
}

int32_t enet_read_answer(const uint8_t* d, size_t n, int32_t& own_id, int32_t& host_id, JoinRefusal& refusal) {
    if (n == WELCOME_BYTES && d[0] == FRAME_WELCOME && get32(d + 1) == LINK_MAGIC) {
        own_id = static_cast<int32_t>(get32(d + 5));
        host_id = static_cast<int32_t>(get32(d + 9));
        return own_id > 0 && host_id > 0 && own_id != host_id ? 1 : -1;
    }
    if (n == 2 && d[0] == FRAME_REFUSE) {
        refusal = static_cast<JoinRefusal>(d[1]);
        return -1;
    }
    return 0;
}

NetLink* enet_adopt_joined(ENetHost* host, ENetPeer* server, int32_t own_id, int32_t host_id,
                           const LinkIdentity& identity) {
    EnetLink* link = new (std::nothrow) EnetLink;
    if (!link) return nullptr;
    enet_peer_timeout(server, 0, PEER_TIMEOUT_MIN_MS, PEER_TIMEOUT_MAX_MS);
    link->hosting = false;
    link->host = host;
    link->server = server;
    link->own_id = own_id;
    link->the_host_id = host_id;
    link->identity = identity;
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
    answer[10] = static_cast<uint8_t>(l->players());
    answer[11] = static_cast<uint8_t>(l->joinable && l->players() < LINK_MAX_PLAYERS ? 1 : 0);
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
    for (Peer& x : l->peers)
        if (x.peer && x.id != 0 && !x.dropped) enet_peer_timeout(x.peer, 0, limit, limit);
    if (l->server) enet_peer_timeout(l->server, 0, limit, limit);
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
    LinkRoster r;
    for (const Peer& x : l->peers)
        if (x.peer && x.id != 0 && !x.dropped && r.count < ROSTER_PLAYERS)
            r.entries[r.count++] = RosterEntry{x.id, x.peer->address.host, x.peer->address.port};
    uint8_t frame[ROSTER_HEAD_BYTES + ROSTER_PLAYERS * ROSTER_ENTRY_BYTES];
    const int32_t n = build_roster_frame(r, frame, sizeof frame);
    if (n <= 0) return;
    for (Peer& x : l->peers)
        if (x.peer && x.id != 0 && !x.dropped) l->raw_send(x.peer, 0, frame, n, nullptr, 0);
    l->roster = r;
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
    l->queue_head = l->queue_count = 0;
}

bool enet_link_become_host(NetLink* link, ENetPeer* const* peers, const int32_t* ids, int32_t count) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || !l->host || l->hosting || count < 0 || count > ENET_PEERS) return false;
    l->release_held();
    l->outbox.cancel();
    // New players (after the game, back in its setup) take ids none of the
    // old ones had.
    int32_t highest = std::max(l->own_id, l->the_host_id);
    for (int32_t i = 0; i < l->roster.count; ++i) highest = std::max(highest, l->roster.entries[i].id);
    for (Peer& x : l->peers) x = Peer{};
    for (int32_t i = 0; i < count; ++i) {
        l->peers[i] = Peer{peers[i], ids[i], 0};
        enet_peer_timeout(peers[i], 0, PEER_TIMEOUT_MIN_MS, PEER_TIMEOUT_MAX_MS);
        highest = std::max(highest, ids[i]);
    }
    l->hosting = true;
    l->server = nullptr;
    l->the_host_id = l->own_id;
    l->next_id = std::max(l->next_id, highest + 1);
    l->joinable = 0;
    l->queue_head = l->queue_count = 0;
    l->roster = LinkRoster{};
    l->closed = 0;
    return true;
}

bool enet_link_become_client(NetLink* link, ENetPeer* server, int32_t host_id) {
    EnetLink* l = static_cast<EnetLink*>(link);
    if (!l || !l->host || l->hosting || !server || host_id <= 0 || host_id == l->own_id) return false;
    l->release_held();
    l->outbox.cancel();
    enet_peer_timeout(server, 0, PEER_TIMEOUT_MIN_MS, PEER_TIMEOUT_MAX_MS);
    l->server = server;
    l->the_host_id = host_id;
    l->queue_head = l->queue_count = 0;
    // The new host tells where everyone is now.
    l->roster = LinkRoster{};
    l->closed = 0;
    return true;
}

}  // namespace vk
