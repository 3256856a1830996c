// A bare connection to a host of the game's transport, for tests and tools
// that play a broken or hostile machine: it connects, then says only what
// it is told (the hello, frames exactly as given) or nothing at all, keeps
// what the host sends it, and notices when the host cuts it. Nothing here
// waits: the caller services it (and, in one process, the host) in turn.
#pragma once

#include "net/transport/enet_link.h"

#include <cstdint>

namespace vk {

struct BareLink;

enum class BareLinkState : int32_t { Connecting = 0, Connected = 1, Cut = 2 };

// Starts connecting to address:port; nullptr when the address is unusable.
BareLink* bare_link_open(const char* address, int32_t port);
// Takes what arrived (no waiting) and returns the connection's state.
BareLinkState bare_link_service(BareLink* link);
BareLinkState bare_link_state(const BareLink* link);
// Says the transport's hello for `identity` (once connected). 1 when sent.
int32_t bare_link_say_hello(BareLink* link, const LinkIdentity& identity);
// The id the host welcomed it with (0 none yet), and whether it was refused.
int32_t bare_link_welcomed_id(const BareLink* link);
bool bare_link_refused(const BareLink* link);
// Sends bytes as one frame, as they stand. 1 when handed over.
int32_t bare_link_send(BareLink* link, int32_t channel, const uint8_t* data, int32_t length);
// Sends a game packet as the game's link frames it (to `destination`, 0 all).
int32_t bare_link_send_packet(BareLink* link, int32_t destination, int32_t channel, const uint8_t* packet,
                              int32_t length);
// The oldest frame received and not yet taken: its length (copied up to
// `cap` bytes into `out`), or -1 when none waits. At most BARE_LINK_KEPT
// frames are kept; older ones make room (counted in bare_link_frames).
constexpr int32_t BARE_LINK_KEPT = 256;
constexpr int32_t BARE_LINK_FRAME_BYTES = 64;
int32_t bare_link_take_frame(BareLink* link, uint8_t* out, int32_t cap);
// Frames received since it opened.
int64_t bare_link_frames(const BareLink* link);
// Ends the connection at once (no goodbye) and frees it.
void bare_link_free(BareLink* link);

}  // namespace vk
