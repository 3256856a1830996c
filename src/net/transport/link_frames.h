// The frames of the transport's own protocol, shared by its links. Every
// frame is one ENet packet; its first byte says what it is:
//
//   hello    1  +1 u32 magic  +5 u16 protocol  +7 i32 game version  +11 u32 build id  +15 char[32] name
//   welcome  2  +1 u32 magic  +5 u32 the joiner's id  +9 u32 the host's id
//   refuse   3  +1 u8 JoinRefusal
//   data     4  +1 u32 destination (up; 0 all) or sender (down)  +5 the game packet
//   gone     5  +1 u32 the player's id  +5 u8 reason
//   roster   6  +1 u32 magic  +5 u8 count (at most 8)
//               then per player: +0 u32 id  +4 u32 IPv4 address (as the socket has it)  +8 u16 port
//   migrated 7  (a change of host, enet_migrate.h)
//
// The host sends the roster to every player at the game's start and after
// every change of host: where each player's connection comes from, as the
// host sees it. A joiner takes it only from its host; the host takes none.
#pragma once

#include "net/transport/enet_link.h"

#include <cstdint>
#include <cstring>

namespace vk {

constexpr uint8_t FRAME_HELLO = 1;
constexpr uint8_t FRAME_WELCOME = 2;
constexpr uint8_t FRAME_REFUSE = 3;
constexpr uint8_t FRAME_DATA = 4;
constexpr uint8_t FRAME_GONE = 5;
constexpr int32_t DATA_HEAD = 5;
constexpr int32_t HELLO_BYTES = 1 + 4 + 2 + 4 + 4 + 32;
constexpr int32_t WELCOME_BYTES = 1 + 4 + 4 + 4;
constexpr int32_t GONE_BYTES = 6;
constexpr int32_t LINK_CHANNELS = 2;
constexpr uint8_t FRAME_ROSTER = 6;
constexpr uint8_t FRAME_MIGRATED = 7;
constexpr int32_t ROSTER_HEAD_BYTES = 6;
constexpr int32_t ROSTER_ENTRY_BYTES = 10;
constexpr int32_t ROSTER_PLAYERS = 8;
constexpr int32_t ROSTER_FRAME_BYTES = ROSTER_HEAD_BYTES + ROSTER_PLAYERS * ROSTER_ENTRY_BYTES;

inline void link_put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t link_get32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// A joiner's hello (HELLO_BYTES into `out`).
inline void build_hello_frame(const LinkIdentity& identity, uint8_t* out) {
    std::memset(out, 0, HELLO_BYTES);
    out[0] = FRAME_HELLO;
    link_put32(out + 1, LINK_MAGIC);
    out[5] = static_cast<uint8_t>(LINK_PROTOCOL_VERSION);
    out[6] = static_cast<uint8_t>(LINK_PROTOCOL_VERSION >> 8);
    link_put32(out + 7, static_cast<uint32_t>(identity.game_version));
    link_put32(out + 11, identity.build_id);
    std::memcpy(out + 15, identity.name, sizeof identity.name);
    out[HELLO_BYTES - 1] = 0;
}

// A welcome: the joiner's id, and the host's; 0 when it is none.
inline bool read_welcome_frame(const uint8_t* d, size_t n, int32_t& own_id, int32_t& host_id) {
    if (n != WELCOME_BYTES || d[0] != FRAME_WELCOME || link_get32(d + 1) != LINK_MAGIC) return false;
    own_id = static_cast<int32_t>(link_get32(d + 5));
    host_id = static_cast<int32_t>(link_get32(d + 9));
    return true;
}

struct RosterEntry {
    int32_t id = 0;
    uint32_t address = 0;  // IPv4, as the socket keeps it (network order)
    uint16_t port = 0;
};

struct LinkRoster {
    int32_t count = 0;
    RosterEntry entries[ROSTER_PLAYERS];

    // The entry of an id, or of an address and port; nullptr when none.
    const RosterEntry* of_id(int32_t id) const {
        for (int32_t i = 0; i < count && i < ROSTER_PLAYERS; ++i)
            if (entries[i].id == id) return &entries[i];
        return nullptr;
    }
    const RosterEntry* of_address(uint32_t address, uint16_t port) const {
        for (int32_t i = 0; i < count && i < ROSTER_PLAYERS; ++i)
            if (entries[i].address == address && entries[i].port == port) return &entries[i];
        return nullptr;
    }
};

// Addresses travel as the socket keeps them: their bytes in memory order.
inline void link_put_address(uint8_t* at, uint32_t address) { std::memcpy(at, &address, 4); }
inline uint32_t link_get_address(const uint8_t* at) {
    uint32_t address = 0;
    std::memcpy(&address, at, 4);
    return address;
}

// The roster frame (room for ROSTER_FRAME_BYTES); its size, 0 when it does
// not fit.
inline int32_t build_roster_frame(const LinkRoster& roster, uint8_t* out, int32_t capacity) {
    const int32_t count = roster.count < 0 ? 0 : roster.count > ROSTER_PLAYERS ? ROSTER_PLAYERS : roster.count;
    const int32_t size = ROSTER_HEAD_BYTES + count * ROSTER_ENTRY_BYTES;
    if (!out || capacity < size) return 0;
    out[0] = FRAME_ROSTER;
    link_put32(out + 1, LINK_MAGIC);
    out[5] = static_cast<uint8_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* e = out + ROSTER_HEAD_BYTES + i * ROSTER_ENTRY_BYTES;
        link_put32(e, static_cast<uint32_t>(roster.entries[i].id));
        link_put_address(e + 4, roster.entries[i].address);
        e[8] = static_cast<uint8_t>(roster.entries[i].port);
        e[9] = static_cast<uint8_t>(roster.entries[i].port >> 8);
    }
    return size;
}

// Reads a roster frame whole: the magic, a count of at most 8, the exact
// size, ids above 0 and each once, ports not 0. False leaves `roster` as it was.
inline bool read_roster_frame(const uint8_t* frame, int32_t length, LinkRoster& roster) {
    if (!frame || length < ROSTER_HEAD_BYTES || frame[0] != FRAME_ROSTER || link_get32(frame + 1) != LINK_MAGIC)
        return false;
    const int32_t count = frame[5];
    if (count > ROSTER_PLAYERS || length != ROSTER_HEAD_BYTES + count * ROSTER_ENTRY_BYTES) return false;
    LinkRoster r;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = frame + ROSTER_HEAD_BYTES + i * ROSTER_ENTRY_BYTES;
        RosterEntry entry;
        entry.id = static_cast<int32_t>(link_get32(e));
        entry.address = link_get_address(e + 4);
        entry.port = static_cast<uint16_t>(e[8] | e[9] << 8);
        if (entry.id <= 0 || entry.port == 0 || r.of_id(entry.id)) return false;
        r.entries[r.count++] = entry;
    }
    roster = r;
    return true;
}

}  // namespace vk
