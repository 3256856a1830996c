// The frames of the transport's own protocol, shared by its links. Every
// frame is one ENet packet; its first byte says what it is:
//
//   hello    1  +1 u32 magic  +5 u16 protocol  +7 i32 game version  +11 u32 build id  +15 char[32] name
//   welcome  2  +1 u32 magic  +5 u32 the joiner's id  +9 u32 the host's id
//   refuse   3  +1 u8 JoinRefusal
//   data     4  +1 u32 destination (up; 0 all) or sender (down)  +5 the game packet
//   gone     5  +1 u32 the player's id  +5 u8 reason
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

}  // namespace vk
