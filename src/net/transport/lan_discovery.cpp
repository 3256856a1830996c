/*
 * Finds games on the local network with one non-blocking UDP socket per search. Opening a search
 * picks a number, each query carries it, and receiving takes only answers that repeat it, so late
 * answers to another search fall away. The caller sends, then polls for answers until 0 comes
 * back, and closes the search at the end. The install function puts thin wrappers into
 * g_net_link_maker, which pass the search record around as an opaque handle. Each successful
 * enet_link_up is matched by one enet_link_down, on a failed open or at close.
 */
#include "net/transport/lan_discovery.h"

#include "net/net_session.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vk {

// Parts of enet_link.cpp the search uses.
bool enet_link_up();
void enet_link_down();

struct LanSearch {
    ENetSocket socket = ENET_SOCKET_NULL;
    uint32_t number = 0;  // repeated by every answer to this search
};

namespace {

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

const char* broadcast_address() {
    const char* env = std::getenv("VALDREMARK_LAN_BROADCAST");
    return env && env[0] != 0 ? env : LAN_BROADCAST_ADDRESS;
}

}  // namespace

LanSearch* lan_search_open() {
    if (!enet_link_up()) return nullptr;
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        enet_link_down();
        return nullptr;
    }
    ENetAddress any;
    any.host = ENET_HOST_ANY;
    any.port = 0;
    // Port 0 lets the system choose a free one. Without the non-blocking option a receive would
    // wait for a datagram, and without the broadcast option the system refuses sends to a
    // broadcast address.
    if (enet_socket_bind(socket, &any) != 0 || enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1) != 0 ||
        enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1) != 0) {
        enet_socket_destroy(socket);
        enet_link_down();
        return nullptr;
    }
    LanSearch* search = new (std::nothrow) LanSearch;
    if (!search) {
        enet_socket_destroy(socket);
        enet_link_down();
        return nullptr;
    }
    search->socket = socket;
    // The search's own number: only answers to it are taken.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    search->number = static_cast<uint32_t>(now) ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(search));
    return search;
}

void lan_search_send(LanSearch* search, const char* address, int32_t port) {
    // Checked before the cast to 16 bits, where 65536 would turn into 0.
    if (!search || port <= 0 || port > 65535) return;
    ENetAddress to;
    to.port = static_cast<enet_uint16>(port);
    const char* where = address && address[0] != 0 ? address : broadcast_address();
    // The numeric form is tried first, so a typed IP address needs no name lookup, which can
    // block.
    if (enet_address_set_host_ip(&to, where) != 0 && enet_address_set_host(&to, where) != 0) return;
    uint8_t query[LAN_QUERY_BYTES];
    std::memcpy(query, LAN_QUERY_MAGIC, 4);
    put32(query + 4, search->number);
    ENetBuffer buffer;
    buffer.data = query;
    buffer.dataLength = sizeof query;
    enet_socket_send(search->socket, &to, &buffer, 1);
}

int32_t lan_search_receive(LanSearch* search, SessionFound& found) {
    if (!search) return 0;
    // Whatever is not an answer to this search is read and left.
    for (int32_t guard = 0; guard < 64; ++guard) {
        // One byte more than an answer's 44, so a longer datagram is not cut down to a size that
        // passes.
        uint8_t answer[LAN_ANSWER_BYTES + 1];
        ENetBuffer buffer;
        buffer.data = answer;
        buffer.dataLength = sizeof answer;
        ENetAddress from;
        const int n = enet_socket_receive(search->socket, &from, &buffer, 1);
        if (n <= 0) return 0;
        if (n != LAN_ANSWER_BYTES || std::memcmp(answer, LAN_ANSWER_MAGIC, 4) != 0 ||
            get32(answer + 4) != search->number)
            continue;
        // From here a rejected answer can leave `found` partly filled; it counts only when 1 is
        // returned.
        found = SessionFound{};
        // The address the answer came from, the port it names.
        if (enet_address_get_host_ip(&from, found.address, sizeof found.address) != 0) continue;
        // Low byte first: 0x39 then 0x30 gives 0x3039, port 12345.
        found.port = answer[8] | answer[9] << 8;
        found.players = answer[10];
        found.joinable = answer[11] != 0 ? 1 : 0;
        static_assert(sizeof found.name == LAN_SESSION_NAME_BYTES);
        std::memcpy(found.name, answer + 12, LAN_SESSION_NAME_BYTES);
        // The name comes off the wire and may fill all 32 bytes, so its end is forced.
        found.name[LAN_SESSION_NAME_BYTES - 1] = 0;
        if (found.port <= 0 || found.players > MAX_PLAYER_SLOTS) continue;
        return 1;
    }
    return 0;
}

void lan_search_close(LanSearch* search) {
    if (!search) return;
    // The socket goes first, while ENet is still up.
    enet_socket_destroy(search->socket);
    delete search;
    enet_link_down();
}

namespace {

// The session's handle is this transport's search record.
NetSearch* as_handle(LanSearch* search) { return reinterpret_cast<NetSearch*>(search); }
LanSearch* as_search(NetSearch* handle) { return reinterpret_cast<LanSearch*>(handle); }

NetSearch* open_search() { return as_handle(lan_search_open()); }
void send_search(NetSearch* handle, const char* address, int32_t port) {
    lan_search_send(as_search(handle), address, port);
}
int32_t receive_answer(NetSearch* handle, SessionFound* found) {
    // With nowhere to put an answer, nothing is read from the socket.
    return found ? lan_search_receive(as_search(handle), *found) : 0;
}
void close_search(NetSearch* handle) { lan_search_close(as_search(handle)); }

}  // namespace

void install_lan_discovery_maker() {
    g_net_link_maker.search_open = open_search;
    g_net_link_maker.search_send = send_search;
    g_net_link_maker.search_receive = receive_answer;
    g_net_link_maker.search_close = close_search;
    g_net_link_maker.advertise = enet_link_advertise;
}

}  // namespace vk
