/*
 * Opens one ENet connection to a host, sends what the caller hands it and keeps the start of the
 * latest frames in a ring of fixed slots. The caller opens the link, then services it repeatedly:
 * only servicing changes the state, notes a welcome or refusal and fills the ring. Sends need the
 * Connected state, so the hello has to wait for a service call that reports it. Every successful
 * enet_initialize is matched by one enet_deinitialize.
 */
#include "net/transport/bare_link.h"

#include "net/transport/link_frames.h"

#include <enet/enet.h>

#include <algorithm>
#include <new>

namespace vk {

struct BareLink {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    BareLinkState state = BareLinkState::Connecting;
    int64_t frames = 0;
    int32_t welcomed_id = 0;
    bool refused = false;
    // The frames not yet taken, oldest first (their first bytes).
    uint8_t kept[BARE_LINK_KEPT][BARE_LINK_FRAME_BYTES] = {};
    // The length each frame arrived with, which may exceed the BARE_LINK_FRAME_BYTES stored of it.
    int32_t kept_length[BARE_LINK_KEPT] = {};
    // The next frame goes to (kept_head + kept_count) % BARE_LINK_KEPT: head 250 with 10 kept
    // gives slot 4.
    int32_t kept_head = 0, kept_count = 0;
};

BareLink* bare_link_open(const char* address, int32_t port) {
    ENetAddress a;
    if (!address || port <= 0 || port > 65535 || enet_initialize() != 0) return nullptr;
    if (enet_address_set_host(&a, address) != 0) {
        enet_deinitialize();
        return nullptr;
    }
    a.port = static_cast<enet_uint16>(port);
    BareLink* l = new (std::nothrow) BareLink;
    if (!l) {
        enet_deinitialize();
        return nullptr;
    }
    l->host = enet_host_create(nullptr, 1, LINK_CHANNELS, 0, 0);
    l->peer = l->host ? enet_host_connect(l->host, &a, LINK_CHANNELS, 0) : nullptr;
    if (!l->peer) {
        // Copes with a half-made link (no host or no peer) and also undoes enet_initialize, so
        // nothing else is released here.
        bare_link_free(l);
        return nullptr;
    }
    return l;
}

BareLinkState bare_link_service(BareLink* l) {
    if (!l || !l->host) return BareLinkState::Cut;
    ENetEvent e;
    // Cut is final: the loop ends there and later calls return it without touching the socket.
    while (l->state != BareLinkState::Cut && enet_host_service(l->host, &e, 0) > 0) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: l->state = BareLinkState::Connected; break;
            case ENET_EVENT_TYPE_DISCONNECT: l->state = BareLinkState::Cut; break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const uint8_t* d = e.packet->data;
                const int32_t n = static_cast<int32_t>(e.packet->dataLength);
                ++l->frames;
                // A welcome or refusal is noted here and still goes into the ring like other
                // frames.
                int32_t own = 0, host = 0;
                if (read_welcome_frame(d, e.packet->dataLength, own, host)) l->welcomed_id = own;
                else if (n == 2 && d[0] == FRAME_REFUSE) l->refused = true;
                // A full ring gives up its oldest frame: with head 5 the head moves to 6, and the
                // new frame lands in slot (6 + 255) % 256 = 5.
                if (l->kept_count == BARE_LINK_KEPT) {
                    l->kept_head = (l->kept_head + 1) % BARE_LINK_KEPT;
                    --l->kept_count;
                }
                const int32_t at = (l->kept_head + l->kept_count) % BARE_LINK_KEPT;
                std::copy(d, d + std::min(n, BARE_LINK_FRAME_BYTES), l->kept[at]);
                l->kept_length[at] = n;
                ++l->kept_count;
                enet_packet_destroy(e.packet);
                break;
            }
            default: break;
        }
    }
    return l->state;
}

BareLinkState bare_link_state(const BareLink* l) { return l ? l->state : BareLinkState::Cut; }

int32_t bare_link_say_hello(BareLink* l, const LinkIdentity& identity) {
    uint8_t hello[HELLO_BYTES];
    build_hello_frame(identity, hello);
    return bare_link_send(l, LINK_CHANNEL_ORDERED, hello, HELLO_BYTES);
}

int32_t bare_link_welcomed_id(const BareLink* l) { return l ? l->welcomed_id : 0; }
bool bare_link_refused(const BareLink* l) { return l && l->refused; }

int32_t bare_link_send(BareLink* l, int32_t channel, const uint8_t* data, int32_t length) {
    if (!l || l->state != BareLinkState::Connected || !data || length <= 0) return 0;
    const bool ordered = channel == LINK_CHANNEL_ORDERED;
    ENetPacket* p = enet_packet_create(data, static_cast<size_t>(length),
                                       ordered ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (!p) return 0;
    // ENet owns the packet only after a successful send; a refused one must be destroyed here.
    if (enet_peer_send(l->peer, static_cast<enet_uint8>(ordered ? 0 : 1), p) != 0) {
        enet_packet_destroy(p);
        return 0;
    }
    enet_host_flush(l->host);
    return 1;
}

int32_t bare_link_send_packet(BareLink* l, int32_t destination, int32_t channel, const uint8_t* packet,
                              int32_t length) {
    // Shared by all calls; ENet copies the bytes when the packet is created, so the next call may
    // overwrite them.
    static uint8_t frame[DATA_HEAD + 45000];
    if (length < 0 || length > 45000 || (length > 0 && !packet)) return 0;
    frame[0] = FRAME_DATA;
    link_put32(frame + 1, static_cast<uint32_t>(destination));
    std::copy(packet, packet + length, frame + DATA_HEAD);
    return bare_link_send(l, channel, frame, DATA_HEAD + length);
}

int32_t bare_link_take_frame(BareLink* l, uint8_t* out, int32_t cap) {
    if (!l || l->kept_count == 0) return -1;
    const int32_t at = l->kept_head;
    const int32_t n = l->kept_length[at];
    // The result is the full length even when fewer bytes are copied: a 200-byte frame with a cap
    // of 100 copies 64 and returns 200.
    if (out && cap > 0) std::copy(l->kept[at], l->kept[at] + std::min({n, cap, BARE_LINK_FRAME_BYTES}), out);
    l->kept_head = (l->kept_head + 1) % BARE_LINK_KEPT;
    --l->kept_count;
    return n;
}

int64_t bare_link_frames(const BareLink* l) { return l ? l->frames : 0; }

void bare_link_free(BareLink* l) {
    if (!l) return;
    // The peer lives inside the host's memory, so it is reset before the host is destroyed.
    if (l->peer && l->state != BareLinkState::Cut) enet_peer_reset(l->peer);
    if (l->host) enet_host_destroy(l->host);
    delete l;
    enet_deinitialize();
}

}  // namespace vk
