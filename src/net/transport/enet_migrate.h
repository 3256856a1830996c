// A new host when the host goes: the transport's side of it.
//
// At the game's start (and after every change of host) the host tells every
// player where each player's connection comes from, as the host sees it:
// the roster, a frame of the link's own. Every joiner's link listens on the
// socket it joined with, so the others can reach it there.
//
// When the host's connection is gone, the game gives the players still in
// the game, lowest slot first (this machine among them), and each machine
// steps its migration every frame: the first of them that answers is the
// new host. A machine that finds itself first gathers the others on its
// socket (a connection counts as the player whose address it comes from in
// the roster, never as what it says), and once every one of them came, or
// its gathering time ran out, sends each a frame naming the new host and the
// players who came, and its link hosts the game with them. A machine that
// is not first connects to the first, and its link becomes that host's
// joiner when the host's frame names it; a first that does not answer in
// time is passed over for the next. A migration that finds no host in time
// fails, and the game ends on that machine as it did before.
//
// The roster is a frame of the link (link_frames.h); the migration adds
//
//   migrated  7  +1 u32 magic  +5 u32 the new host's id  +9 u8 count (at most 8)  then u32 ids of the players
//
// Nothing of this is a game command: the game's lock-step and its repair of
// the world run over the link once it is made again.
#pragma once

#include "net/net_link.h"
#include "net/transport/link_frames.h"

#include <cstdint>

namespace vk {

constexpr int32_t MIGRATED_HEAD_BYTES = 10;

// The waits of a migration (milliseconds): the whole of it on a machine; a
// first that has not taken this machine's connection by then is passed
// over; the new host gathers the others at most this long.
constexpr uint32_t MIGRATION_WAIT_MS = 8000;
constexpr uint32_t MIGRATION_CONNECT_MS = 2000;
constexpr uint32_t MIGRATION_GATHER_MS = 4000;

// The frame naming the new host and the players that came; its size.
int32_t build_migrated_frame(int32_t host_id, const int32_t* ids, int32_t count, uint8_t* out, int32_t capacity);
// Reads it: false unless whole and well formed (ids above 0, at most 8).
bool read_migrated_frame(const uint8_t* frame, int32_t length, int32_t& host_id, int32_t* ids, int32_t& count);

// Tests: the waits of the migrations begun after the call (0 keeps one).
void set_migration_waits(uint32_t whole_ms, uint32_t connect_ms, uint32_t gather_ms);

// Puts the roster and the migration into g_net_link_maker (beside
// install_enet_link_maker).
void install_enet_migration_maker();

}  // namespace vk
