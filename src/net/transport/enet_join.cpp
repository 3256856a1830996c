/*
 * Takes a client from connecting through the hello to the host's answer in short steps, then turns
 * the connection into a link. enet_join_begin makes the socket and the join record; enet_join_step
 * drains the waiting events, sends the hello once connected and reads the answer. The record owns
 * the socket and one count on the library until a welcome passes both to the link, and any other
 * ending releases them. The functions at the end adapt this to the session's g_net_link_maker, and
 * a handle is dead after a step that returns other than 0.
 */
#include "net/transport/enet_join.h"

#include <enet/enet.h>

#include <chrono>
#include <cstddef>
#include <new>

namespace vk {

// Parts of enet_link.cpp the join uses (defined there, beside the link).
bool enet_link_up();
void enet_link_down();
int32_t enet_hello_frame(const LinkIdentity& identity, uint8_t* out, int32_t size);
// 1 welcomed (the ids set), -1 refused (the reason set), 0 another frame.
int32_t enet_read_answer(const uint8_t* data, size_t length, int32_t& own_id, int32_t& host_id, JoinRefusal& refusal);
// On success the link owns the host, the server connection and the library count; on nullptr all
// three stay with the caller.
NetLink* enet_adopt_joined(ENetHost* host, ENetPeer* server, int32_t own_id, int32_t host_id,
                           const LinkIdentity& identity);
void enet_link_set_silence_limit(NetLink* link, int32_t ms);

namespace {

constexpr int32_t CHANNELS = 2;

// Wraps after about 49.7 days, so times are compared by their signed difference, not by size.
uint32_t clock_ms() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

struct EnetJoin {
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr;
    LinkIdentity identity;
    uint32_t deadline = 0;
    // Stays NoAnswer unless a refusal frame replaces it, so a time-out or a disconnect reports
    // that.
    JoinRefusal refusal = JoinRefusal::NoAnswer;
};

namespace {

// With keep_host only the record goes, because the new link now owns the socket and the library
// count. Otherwise the server is reset before the host that contains it is destroyed.
void free_join(EnetJoin* join, bool keep_host) {
    if (!join) return;
    if (!keep_host) {
        if (join->server) enet_peer_reset(join->server);
        if (join->host) enet_host_destroy(join->host);
        enet_link_down();
    }
    delete join;
}

}  // namespace

EnetJoin* enet_join_begin(const char* address, int32_t port, const LinkIdentity& identity, int32_t wait_ms,
                          JoinRefusal& refusal) {
    // Set first, so every early return below reports it; only a complete join changes it to None.
    refusal = JoinRefusal::NoSocket;
    if (!address || address[0] == 0 || port <= 0 || port > 65535) return nullptr;
    if (!enet_link_up()) return nullptr;
    ENetAddress a;
    a.port = static_cast<enet_uint16>(port);
    // A numeric address is read at once; a name is looked up here, the one
    // step that may take the resolver's time.
    if (enet_address_set_host_ip(&a, address) != 0 && enet_address_set_host(&a, address) != 0) {
        enet_link_down();
        return nullptr;
    }
    // A socket of its own, bound now: the others reach it there when the
    // host goes (a joiner's link takes only the players the host names).
    ENetAddress own;
    own.host = ENET_HOST_ANY;
    // Port 0 lets the system choose a free one.
    own.port = 0;
    ENetHost* h = enet_host_create(&own, LINK_MAX_PLAYERS, CHANNELS, 0, 0);
    if (!h) {
        enet_link_down();
        return nullptr;
    }
    ENetPeer* server = enet_host_connect(h, &a, CHANNELS, 0);
    if (!server) {
        enet_host_destroy(h);
        enet_link_down();
        return nullptr;
    }
    EnetJoin* join = new (std::nothrow) EnetJoin;
    if (!join) {
        enet_peer_reset(server);
        enet_host_destroy(h);
        enet_link_down();
        return nullptr;
    }
    join->host = h;
    join->server = server;
    join->identity = identity;
    // A wait of 0 or less still gets one look at the waiting events, since the step checks the
    // deadline after them.
    join->deadline = clock_ms() + static_cast<uint32_t>(wait_ms > 0 ? wait_ms : 0);
    refusal = JoinRefusal::None;
    return join;
}

int32_t enet_join_step(EnetJoin* join, NetLink*& link, JoinRefusal& refusal) {
    link = nullptr;
    if (!join) {
        refusal = JoinRefusal::NoSocket;
        return -1;
    }
    ENetEvent e;
    int32_t own_id = 0, host_id = 0;
    // A value other than 0 ends the loop at once, so whatever came behind the welcome stays in the
    // host for the new link's poll.
    int32_t answer = 0;
    // Only what has come: a timeout of 0 never waits.
    while (answer == 0 && enet_host_service(join->host, &e, 0) > 0) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            uint8_t hello[64];
            const int32_t n = enet_hello_frame(join->identity, hello, sizeof hello);
            ENetPacket* p = enet_packet_create(hello, static_cast<size_t>(n), ENET_PACKET_FLAG_RELIABLE);
            if (p && enet_peer_send(join->server, 0, p) != 0) enet_packet_destroy(p);
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            // Frames that are neither welcome nor refusal give 0 and are passed over.
            answer = enet_read_answer(e.packet->data, e.packet->dataLength, own_id, host_id, join->refusal);
            enet_packet_destroy(e.packet);
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            answer = -1;
        }
    }
    if (answer == 1) {
        link = enet_adopt_joined(join->host, join->server, own_id, host_id, join->identity);
        if (!link) {
            refusal = JoinRefusal::NoSocket;
            // No link took the socket over, so the join still owns it and releases everything.
            free_join(join, false);
            return -1;
        }
        refusal = JoinRefusal::None;
        free_join(join, true);
        return 1;
    }
    // The signed difference survives the clock's wrap: a deadline of 100 against a clock of
    // 4294967200 leaves 196 ms.
    if (answer == 0 && static_cast<int32_t>(join->deadline - clock_ms()) > 0) return 0;
    // A refusal frame may carry the value of None, which would read as joined, so it is turned
    // into NoAnswer.
    refusal = join->refusal == JoinRefusal::None ? JoinRefusal::NoAnswer : join->refusal;
    free_join(join, false);
    return -1;
}

void enet_join_cancel(EnetJoin* join) { free_join(join, false); }

}  // namespace vk

#include "net/net_session.h"

#include <cstdio>

namespace vk {

namespace {

// The session's handle is this transport's join record.
NetJoin* as_handle(EnetJoin* join) { return reinterpret_cast<NetJoin*>(join); }
// Valid only for handles made by as_handle; the session just carries the pointer and NetJoin is
// never looked into here.
EnetJoin* as_join(NetJoin* handle) { return reinterpret_cast<EnetJoin*>(handle); }

NetJoin* begin(const char* address, int32_t port, const char* name, int32_t wait_ms) {
    LinkIdentity id;
    id.game_version = GAME_VERSION;
    id.build_id = net_build_id();
    // Cuts a longer name to fit the field and keeps it terminated.
    std::snprintf(id.name, sizeof id.name, "%s", name ? name : "");
    JoinRefusal refusal = JoinRefusal::None;
    EnetJoin* join = enet_join_begin(address, port, id, wait_ms, refusal);
    if (!join)
        std::fprintf(stderr, "network: could not join %s:%d: %s\n", address ? address : "", static_cast<int>(port),
                     join_refusal_text(refusal));
    return as_handle(join);
}

int32_t step(NetJoin* handle, NetLink** link) {
    NetLink* made = nullptr;
    JoinRefusal refusal = JoinRefusal::None;
    const int32_t r = enet_join_step(as_join(handle), made, refusal);
    if (r < 0) std::fprintf(stderr, "network: could not join: %s\n", join_refusal_text(refusal));
    // Holds nullptr unless the step returned 1, so a caller's old pointer does not linger.
    if (link) *link = made;
    return r;
}

void cancel(NetJoin* handle) { enet_join_cancel(as_join(handle)); }

}  // namespace

// Sets only these four entries; hosting, the waiting join and the release of links come from
// install_enet_link_maker, and the two may run in either order.
void install_enet_join_maker() {
    g_net_link_maker.join_begin = begin;
    g_net_link_maker.join_step = step;
    g_net_link_maker.join_cancel = cancel;
    g_net_link_maker.set_silence_limit = enet_link_set_silence_limit;
}

}  // namespace vk
