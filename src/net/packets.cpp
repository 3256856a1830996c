/*
 * Turns commands, heartbeats and pings into packet bytes, and decides whether received bytes may
 * be used. Builder and checker both ask packs() whether a payload must be run-length packed, so a
 * payload has one legal framing and check_packet refuses the other. Ticks lose their upper bits on
 * the wire; widen_tick restores them from a tick the caller already knows. The view that
 * check_packet fills points into the received bytes or into the caller's unpack buffer, so both
 * must outlive it.
 */
#include "net/packets.h"

#include "net/chore_types.h"
#include "platform/savedata/byte_run.h"

#include <cstring>

namespace vk {

namespace {

// Lowest byte first, whatever the machine's byte order: tick 0x123456 becomes 56 34 12.
void put_tick(uint8_t* at, int32_t tick) {
    const uint32_t t = static_cast<uint32_t>(tick) & TICK_WIRE_MASK;
    at[0] = static_cast<uint8_t>(t);
    at[1] = static_cast<uint8_t>(t >> 8);
    at[2] = static_cast<uint8_t>(t >> 16);
}

uint32_t get_tick(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16;
}

// The limit itself stays plain: 200 bytes travel as they are, 201 are packed unless the type's
// flag forbids it.
bool packs(const ChoreTypeInfo& info, int32_t length) {
    return length > PACKET_PACK_ABOVE && (info.flags & CHORE_NEVER_COMPRESSED) == 0;
}

// A payload length the type accepts: its fixed length, or up to its limit.
bool length_fits(const ChoreTypeInfo& info, int32_t length) {
    // Equal length and max_length mark a fixed-size type; otherwise 0 up to and including
    // max_length passes.
    return info.length == info.max_length ? length == info.length : length >= 0 && length <= info.max_length;
}

}  // namespace

int32_t build_command_packet(int32_t type, int32_t tick, const uint8_t* payload, int32_t length, uint8_t* out,
                             int32_t cap) {
    const ChoreTypeInfo* info = chore_type_info(type);
    // An empty command may come with a null payload. Returning 0 is unambiguous because even an
    // empty command takes four bytes.
    if (!info || length < 0 || (length > 0 && !payload) || !out) return 0;
    if (packs(*info, length)) {
        // Tested before the subtraction below, whose negative result would turn into a huge
        // size_t.
        if (cap < PACKET_PACKED_HEADER) return 0;
        const uint32_t block = rle_pack(payload, out + PACKET_PACKED_HEADER, static_cast<size_t>(length),
                                        static_cast<size_t>(cap - PACKET_PACKED_HEADER));
        if (block == 0) return 0;
        out[0] = PACKET_PACKED;
        out[1] = static_cast<uint8_t>(type);
        put_tick(out + 2, tick);
        return PACKET_PACKED_HEADER + static_cast<int32_t>(block);
    }
    if (cap < PACKET_HEADER + length) return 0;
    out[0] = static_cast<uint8_t>(type);
    put_tick(out + 1, tick);
    if (length > 0) std::memcpy(out + PACKET_HEADER, payload, static_cast<size_t>(length));
    return PACKET_HEADER + length;
}

// Any type but CHORE_HEARTBEAT_ALT is sent as CHORE_HEARTBEAT. `out` needs room for five bytes,
// and only a lag of -128 to 127 survives its single byte: -3 travels as 0xFD and is read back as
// -3.
int32_t build_heartbeat_packet(int32_t type, int32_t tick, int32_t lag, uint8_t* out) {
    out[0] = static_cast<uint8_t>(type == CHORE_HEARTBEAT_ALT ? CHORE_HEARTBEAT_ALT : CHORE_HEARTBEAT);
    put_tick(out + 1, tick);
    out[4] = static_cast<uint8_t>(lag);
    return PACKET_HEARTBEAT_BYTES;
}

int32_t build_ping_packet(uint8_t kind, uint8_t sequence, uint8_t* out) {
    out[0] = kind;
    out[1] = sequence;
    return PACKET_PING_BYTES;
}

int32_t widen_tick(uint32_t wire, int32_t near) {
    // Start in the 2^24 block that holds `near`, then move one block if that lies more than half a
    // block away. With near 0x1000005 and wire 0xFFFFFE the first try is 0x1FFFFFE, too far above,
    // so the result is 0xFFFFFE, seven ticks back. 64 bits keep the sums from overflowing.
    const int64_t base = static_cast<int64_t>(near) & ~static_cast<int64_t>(TICK_WIRE_MASK);
    int64_t best = base + (wire & TICK_WIRE_MASK);
    const int64_t span = static_cast<int64_t>(TICK_WIRE_MASK) + 1;
    if (best - near > span / 2) best -= span;
    else if (near - best > span / 2) best += span;
    // Staying within the int32_t range outranks nearness: near 5 with wire 0xFFFFFE gives -2
    // first, then 0xFFFFFE.
    if (best < 0) best += span;
    if (best > INT32_MAX) best -= span;
    return static_cast<int32_t>(best);
}

const char* packet_fault_name(PacketFault fault) {
    switch (fault) {
        case PacketFault::None: return "no fault";
        case PacketFault::TooShort: return "a packet too short for any layout";
        case PacketFault::UnknownType: return "a packet of an unknown type";
        case PacketFault::WrongSize: return "a packet whose size does not match its type";
        case PacketFault::BadBlock: return "a packed block that does not unpack";
        case PacketFault::NeedlessPacking: return "a packed packet that should have been plain";
        case PacketFault::TickOfImmediate: return "an immediate command with a tick";
        case PacketFault::NoTick: return "a lock-step command without a tick";
    }
    return "a fault";
}

PacketFault check_packet(const uint8_t* data, int32_t length, uint8_t* unpack, int32_t unpack_cap, PacketView& view) {
    // Reset first, so a refused packet leaves the defaults and nothing from an earlier one.
    view = PacketView{};
    if (!data || length < PACKET_PING_BYTES) return PacketFault::TooShort;
    const uint8_t first = data[0];
    if (first == PACKET_PING || first == PACKET_PING_REPLY) {
        if (length != PACKET_PING_BYTES) return PacketFault::WrongSize;
        view.kind = first == PACKET_PING ? PacketKind::Ping : PacketKind::PingReply;
        view.sequence = data[1];
        return PacketFault::None;
    }
    if (first == CHORE_HEARTBEAT || first == CHORE_HEARTBEAT_ALT) {
        if (length != PACKET_HEARTBEAT_BYTES) return PacketFault::WrongSize;
        view.kind = PacketKind::Heartbeat;
        view.type = first;
        view.wire_tick = get_tick(data + 1);
        view.lag = static_cast<int8_t>(data[4]);
        return PacketFault::None;
    }
    // An unknown first byte is reported as such even when the packet is also too short for a
    // command.
    if (first != PACKET_PACKED) {
        const ChoreTypeInfo* known = chore_type_info(first);
        if (!known || known->flow == CHORE_FLOW_NONE) return PacketFault::UnknownType;
    }
    int32_t type = first;
    const uint8_t* payload = data + PACKET_HEADER;
    int32_t payload_length = length - PACKET_HEADER;
    uint32_t wire = 0;
    if (first == PACKET_PACKED) {
        if (length < PACKET_PACKED_HEADER + static_cast<int32_t>(RLE_HEAD_SIZE)) return PacketFault::TooShort;
        type = data[1];
        wire = get_tick(data + 2);
    } else {
        if (length < PACKET_HEADER) return PacketFault::TooShort;
        wire = get_tick(data + 1);
    }
    const ChoreTypeInfo* info = chore_type_info(type);
    // A packed packet's inner type has not been looked at until here.
    if (!info || info->flow == CHORE_FLOW_NONE || type < CHORE_CLIENT_HELLO) return PacketFault::UnknownType;
    if (first == PACKET_PACKED) {
        const int64_t raw = rle_unpack(data + PACKET_PACKED_HEADER, static_cast<size_t>(length - PACKET_PACKED_HEADER),
                                       unpack, static_cast<size_t>(unpack_cap));
        if (raw < 0) return PacketFault::BadBlock;
        payload = unpack;
        payload_length = static_cast<int32_t>(raw);
        if (!packs(*info, payload_length)) return PacketFault::NeedlessPacking;
    } else if (packs(*info, payload_length)) {
        // The same fault covers the reverse case: a large payload sent plain though its type
        // allows packing.
        return PacketFault::NeedlessPacking;
    }
    if (!length_fits(*info, payload_length)) return PacketFault::WrongSize;
    const bool lockstep = info->flow == CHORE_FLOW_LOCKSTEP;
    // A wire tick of 0 means immediate, so it must agree with the type's flow.
    if (lockstep && wire == 0) return PacketFault::NoTick;
    if (!lockstep && wire != 0) return PacketFault::TickOfImmediate;
    view.kind = PacketKind::Command;
    view.type = type;
    view.wire_tick = wire;
    view.payload = payload;
    view.length = payload_length;
    return PacketFault::None;
}

int32_t packed_block_size(const uint8_t* payload, int32_t length) {
    // Packs for real into a scratch buffer and returns the block's size without the packet header.
    // The buffer is shared between calls, so two threads must not measure at once.
    if (length < 0) return 0;
    // Room for the largest payload's block (45,000 bytes at most).
    static uint8_t out[rle_pack_bound(PACKET_BUFFER_BYTES)];
    if (static_cast<size_t>(length) > PACKET_BUFFER_BYTES) return 0;
    return static_cast<int32_t>(rle_pack(payload, out, static_cast<size_t>(length), sizeof out));
}

}  // namespace vk
