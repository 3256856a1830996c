// libFuzzer harness of the transport's frames on the host (the handshake,
// the relay of every player's packets with its rules and allowances, the
// waits of a connection) and on a joiner (its reading of the host's frames),
// apart from the sockets: what the relay sends, closes and cuts goes to a
// wire of the harness's own, which checks that it only ever names a
// connection that is open. The host's game events are taken after every
// step and must name players the relay welcomed.
//
// Input: records of an operation byte (modulo 8) and its fields:
//   0 connect      connection (u8 modulo 17: 16 is none of the relay's)
//   1 frame        connection, flags (u8: bit 0 the channel; bit 1 the frame
//                  made 45,004 + (bits 2.. modulo 3) bytes long, the given
//                  bytes first), length (u16 modulo 2,048), bytes
//   2 disconnect   connection
//   3 time         u16 x 16 ms later
//   4 host sends   destination (u8 modulo 12), channel, length, bytes
//   5 host drops   player id (u8 modulo 12), reason (u8)
//   6 hello        connection: the hello of this build (game version 196628,
//                  build id 0x5EEDB111D), or of another build (u8 bit 0)
//   7 game packet  connection, destination (u8 modulo 12), kind (u8 modulo 6:
//                  join, ping, reply, heartbeat, a lock-step order, an
//                  immediate command)
// Every frame the relay sends down is also read as a joiner reads it.
//
// Build and run: `make fuzz`. Seeds: sessions of a few players joining,
// pinging, answering and ordering, and hostile ones (vk-fuzz-seeds).
#include "fuzz_support.h"

#include "net/chore_types.h"
#include "net/packets.h"
#include "net/transport/link_frames.h"
#include "net/transport/link_relay.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace vk;

namespace {

constexpr uint32_t HARNESS_BUILD_ID = 0x5EEDB11Du;

struct CheckedWire final : RelayWire {
    bool open[RELAY_CONNECTIONS] = {};
    int64_t frames = 0;

    void need_open(int32_t connection) const {
        if (connection < 0 || connection >= RELAY_CONNECTIONS || !open[connection]) std::abort();
    }
    void send(int32_t connection, int32_t channel, const uint8_t* head, int32_t head_length, const uint8_t* data,
              int32_t length) override {
        need_open(connection);
        if (channel != LINK_CHANNEL_ORDERED && channel != LINK_CHANNEL_UNRELIABLE) std::abort();
        if (head_length <= 0 || length < 0 || head_length + length > DATA_HEAD + PACKET_BUFFER_BYTES) std::abort();
        static uint8_t frame[DATA_HEAD + PACKET_BUFFER_BYTES];
        std::memcpy(frame, head, static_cast<size_t>(head_length));
        if (length > 0) std::memcpy(frame + head_length, data, static_cast<size_t>(length));
        const int32_t n = head_length + length;
        LinkEvent e;
        if (read_host_frame(frame, n, e)) {
            if (e.kind == LinkEventKind::Packet && (e.data != frame + DATA_HEAD || e.length != n - DATA_HEAD))
                std::abort();
            if (e.kind == LinkEventKind::PeerGone && n != GONE_BYTES) std::abort();
        }
        ++frames;
    }
    void close_later(int32_t connection, int32_t) override { need_open(connection); }
    void cut(int32_t connection, int32_t) override {
        need_open(connection);
        open[connection] = false;
    }
};

LinkIdentity harness_identity() {
    LinkIdentity id;
    id.game_version = 196628;
    id.build_id = HARNESS_BUILD_ID;
    std::snprintf(id.name, sizeof id.name, "Host");
    return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint8_t frame[DATA_HEAD + PACKET_BUFFER_BYTES + 16];
    CheckedWire wire;
    LinkRelay relay(wire, harness_identity());
    fuzz::Input in{data, size};
    uint32_t now = 1000;
    int32_t welcomed_max = 1;  // ids are given from 2 up
    for (int32_t steps = 0; steps < 512 && !in.done(); ++steps) {
        const int32_t op = in.u8() % 8;
        LinkEvent event;
        switch (op) {
            case 0: {
                const int32_t c = in.u8() % (RELAY_CONNECTIONS + 1);
                if (c < RELAY_CONNECTIONS && wire.open[c]) break;  // ENet hands out a free one only
                if (relay.connected(c, now)) wire.open[c] = true;
                break;
            }
            case 1: {
                const int32_t c = in.u8() % (RELAY_CONNECTIONS + 1);
                const uint8_t flags = in.u8();
                const int32_t channel = flags & 1;
                const uint8_t* bytes = nullptr;
                const size_t given = in.take(in.u16() % 2048, bytes);
                if (c < RELAY_CONNECTIONS && !wire.open[c]) break;
                std::memcpy(frame, bytes, given);
                // With bit 1: the bytes at the head of a frame about as large as a packet may be.
                size_t n = given;
                if (flags & 2) {
                    n = static_cast<size_t>(DATA_HEAD + PACKET_BUFFER_BYTES - 1 + (flags >> 2) % 3);
                    if (n > given) std::memset(frame + given, flags, n - given);
                }
                if (relay.received(c, channel, frame, static_cast<int32_t>(n), now, event) &&
                    (event.kind != LinkEventKind::Packet || event.data != frame + DATA_HEAD ||
                     event.length != static_cast<int32_t>(n) - DATA_HEAD))
                    std::abort();
                break;
            }
            case 2: {
                const int32_t c = in.u8() % (RELAY_CONNECTIONS + 1);
                if (c < RELAY_CONNECTIONS && !wire.open[c]) break;
                relay.disconnected(c);
                if (c < RELAY_CONNECTIONS) wire.open[c] = false;
                break;
            }
            case 3: now += static_cast<uint32_t>(in.u16()) * 16u; break;
            case 4: {
                const int32_t to = in.u8() % 12, channel = in.u8() & 1;
                const uint8_t* bytes = nullptr;
                const size_t n = in.take(in.u16() % 2048, bytes);
                relay.send(to, channel, bytes, static_cast<int32_t>(n));
                break;
            }
            case 5: {
                const int32_t id = in.u8() % 12, reason = in.u8();
                relay.drop(id, reason, now);
                break;
            }
            case 6: {
                const int32_t c = in.u8() % RELAY_CONNECTIONS;
                LinkIdentity id = harness_identity();
                if (in.u8() & 1) id.build_id ^= 1;
                build_hello_frame(id, frame);
                if (wire.open[c]) relay.received(c, LINK_CHANNEL_ORDERED, frame, HELLO_BYTES, now, event);
                break;
            }
            default: {
                const int32_t c = in.u8() % RELAY_CONNECTIONS;
                const int32_t to = in.u8() % 12;
                const int32_t kind = in.u8() % 6;
                uint8_t packet[8] = {};
                int32_t n = 0;
                const uint8_t none[1] = {1};
                if (kind == 0) n = build_command_packet(CHORE_JOIN, 0, none, 1, packet, sizeof packet);
                else if (kind == 1) n = build_ping_packet(PACKET_PING, 1, packet);
                else if (kind == 2) n = build_ping_packet(PACKET_PING_REPLY, 1, packet);
                else if (kind == 3) n = build_heartbeat_packet(CHORE_HEARTBEAT, 500, 3, packet);
                else if (kind == 4) n = build_command_packet(CHORE_SET_TAX, 520, none, 1, packet, sizeof packet);
                else n = build_command_packet(CHORE_CLIENT_HELLO, 0, nullptr, 0, packet, sizeof packet);
                frame[0] = FRAME_DATA;
                link_put32(frame + 1, static_cast<uint32_t>(to));
                std::memcpy(frame + DATA_HEAD, packet, static_cast<size_t>(n));
                if (wire.open[c]) relay.received(c, LINK_CHANNEL_ORDERED, frame, DATA_HEAD + n, now, event);
                break;
            }
        }
        relay.expire(now);
        if (relay.players() < 1 || relay.players() > LINK_MAX_PLAYERS) std::abort();
        int32_t held = 0;
        for (bool o : wire.open) held += o ? 1 : 0;
        if (relay.connections() > held) std::abort();  // the relay holds no connection the wire closed
        welcomed_max += 1;                             // at most one id is given per step
        while (relay.next_event(event)) {
            if (event.kind != LinkEventKind::PeerGone || event.from < 2 || event.from > welcomed_max) std::abort();
        }
    }
    return 0;
}
