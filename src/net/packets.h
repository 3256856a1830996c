// The packets of a networked game: their byte layouts, how a command is
// framed (plain, or run-length packed when its payload is large) and the
// checks every received packet passes before any of it is used.
//
//   plain       +0 u8 type (2..101)  +1 u24 execute tick (0: immediate)  +4 payload
//   packed      +0 u8 125  +1 u8 type  +2 u24 tick  +5 one run-length block of the payload
//   heartbeat   +0 u8 0 (or 1)  +1 u24 the sender's tick counter  +4 i8 the sender's lag
//   ping        +0 u8 126  +1 u8 sequence
//   ping reply  +0 u8 127  +1 u8 the sequence answered
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr uint8_t PACKET_PACKED = 125;
constexpr uint8_t PACKET_PING = 126;
constexpr uint8_t PACKET_PING_REPLY = 127;
constexpr int32_t PACKET_HEADER = 4;
constexpr int32_t PACKET_PACKED_HEADER = 5;
constexpr int32_t PACKET_HEARTBEAT_BYTES = 5;
constexpr int32_t PACKET_PING_BYTES = 2;
constexpr int32_t PACKET_BUFFER_BYTES = 45000;  // the largest packet, and the largest unpacked payload + header
// Payloads above this many bytes travel packed (unless the type says never).
constexpr int32_t PACKET_PACK_ABOVE = 200;
constexpr uint32_t TICK_WIRE_MASK = 0xFFFFFFu;

// Writes a command's packet into `out` (room for `cap` bytes): packed when
// the payload exceeds PACKET_PACK_ABOVE bytes and the type allows it. The
// packet's size, or 0 when it does not fit.
int32_t build_command_packet(int32_t type, int32_t tick, const uint8_t* payload, int32_t length, uint8_t* out,
                             int32_t cap);
int32_t build_heartbeat_packet(int32_t type, int32_t tick, int32_t lag, uint8_t* out);
int32_t build_ping_packet(uint8_t kind, uint8_t sequence, uint8_t* out);

// The tick nearest to `near` whose low 24 bits are `wire` (the wire keeps
// only 24 bits of a tick; a peer's tick is never more than 2^23 away).
int32_t widen_tick(uint32_t wire, int32_t near);

enum class PacketKind : int32_t { Command, Heartbeat, Ping, PingReply };

// What a packet says, once checked.
struct PacketView {
    PacketKind kind = PacketKind::Command;
    int32_t type = 0;                  // command type, or the heartbeat's type byte
    uint32_t wire_tick = 0;            // the 24 bits of the tick
    int32_t lag = 0;                   // heartbeat: the sender's lag (signed byte)
    int32_t sequence = 0;              // ping and reply
    const uint8_t* payload = nullptr;  // command payload (unpacked)
    int32_t length = 0;
};

// Why a packet was refused; the sender of any of them broke the protocol.
enum class PacketFault : int32_t {
    None = 0,
    TooShort,         // fewer bytes than any packet
    UnknownType,      // a first byte no packet starts with, or a type never sent
    WrongSize,        // the bytes do not match the type's layout
    BadBlock,         // a packed block that does not unpack exactly
    NeedlessPacking,  // packed, yet the payload is small or of a type never packed
    TickOfImmediate,  // an immediate command with a tick
    NoTick,           // a lock-step command without a tick
};

const char* packet_fault_name(PacketFault fault);

// Checks a received packet: its layout, sizes and (for packed commands) the
// block, which is unpacked into `unpack` (room for `unpack_cap` bytes).
// Fills `view` and returns PacketFault::None when it may be used.
PacketFault check_packet(const uint8_t* data, int32_t length, uint8_t* unpack, int32_t unpack_cap, PacketView& view);

// The size of the run-length block of a payload, as `pack_chore` counts it.
int32_t packed_block_size(const uint8_t* payload, int32_t length);

}  // namespace vk
