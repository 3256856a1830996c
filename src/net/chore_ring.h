// The command ring: the commands waiting for their logic tick, and the working
// fields through which the handlers pack and unpack them.
//
// The handler of a type runs in one of three modes:
//   pack (CHORE_PACK)       on the issuing machine, inside queue_chore: write
//                           the fields with chore_io / chore_field, taking the
//                           values from chore_params or session state
//                           (lock-step types to_slot 1, immediate types to the
//                           scratch buffer, to_slot 0);
//   execute (CHORE_EXECUTE) read the fields back in the same order and act,
//                           with NetSession::sender_slot as the acting lord;
//   store (CHORE_STORE)     not called: the ring stores a received command by
//                           itself.
// The ring sets chore_payload_length and the execute tick from the type table
// before the handler runs; only a variable-size type changes the length (in
// pack mode). The payload of a command received from a peer is checked for its
// size before any handler sees it; a handler checks every value it reads
// (ranges, indexes, owners against sender_slot) and calls reject_chore()
// instead of acting when one fails. An immediate handler reads all its fields
// before it queues a further command, since that command reuses the scratch
// buffer.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t CHORE_SLOT_PAYLOAD = 246;     // payload bytes kept in a ring entry
constexpr int32_t CHORE_SCRATCH_BYTES = 45000;  // payload buffer of immediate commands
constexpr int32_t CHORE_LARGE_PAYLOAD = 1216;   // side block for a lock-step payload above a slot
constexpr int32_t CHORE_DUE_LIMIT = 100;        // commands run at one tick at most

// Commands one sender may have waiting. The local player is refused beyond
// the first limit; a peer's commands are taken up to twice that, since a peer
// ahead of this machine has already run some of what still waits here. The
// ring has room for every sender's full share, so no pending command is ever
// overwritten.
constexpr int32_t CHORE_LOCAL_PENDING_LIMIT = 64;
constexpr int32_t CHORE_PEER_PENDING_LIMIT = 2 * CHORE_LOCAL_PENDING_LIMIT;
constexpr int32_t CHORE_RING_SIZE = 8 * CHORE_PEER_PENDING_LIMIT;
constexpr int32_t CHORE_LOCAL_LARGE_LIMIT = 2;
constexpr int32_t CHORE_PEER_LARGE_LIMIT = 2 * CHORE_LOCAL_LARGE_LIMIT;
constexpr int32_t CHORE_LARGE_BLOCKS = 8 * CHORE_PEER_LARGE_LIMIT;

// Entry states.
constexpr uint8_t CHORE_FREE = 0;
constexpr uint8_t CHORE_PENDING = 1;  // 1..9 count as pending
constexpr uint8_t CHORE_EXECUTED = 10;

// Handler modes (ChoreRing::chore_mode).
constexpr int32_t CHORE_EXECUTE = 0;
constexpr int32_t CHORE_PACK = 1;
constexpr int32_t CHORE_STORE = 2;

// chore_current_slot while an immediate command is handled.
constexpr int32_t CHORE_IMMEDIATE_ENTRY = -1;

struct Chore {
    int32_t execute_tick = 0;  // 0 while an immediate command is handled
    int32_t sender_dpid = 0;
    uint8_t type = 0;
    uint8_t state = CHORE_FREE;
    uint8_t sender_slot = 0;      // the sender's lord, fixed when the command was stored
    uint8_t epoch_ahead = 0;      // 1: from a player that loaded before this machine: runs after its load
    uint8_t before_new_host = 0;  // 1: waited here when the host changed; the new host's repair drops it
    uint32_t sequence = 0;        // the sender's own count of its lock-step commands
    int16_t large_block = -1;     // side block holding the payload, -1 none
    uint8_t payload[CHORE_SLOT_PAYLOAD] = {};
};

struct ChoreDue {
    int32_t entry;
    int32_t sender_slot;
};

struct ChoreRing {
    Chore entries[CHORE_RING_SIZE];
    int32_t ring_write_index = 0;  // where the search for a free entry starts
    int32_t chore_params[6] = {};  // p0..p5
    int32_t chore_current_slot = 0;
    int32_t chore_mode = CHORE_EXECUTE;
    int32_t chore_destination = 0;  // player id the packet goes to, 0 all
    int32_t chore_payload_length = 0;
    int32_t chore_cursor = 0;
    int32_t chore_io_overrun = 0;  // a field went past the payload length
    int32_t received_from = 0;     // player id of the command being handled
    Chore immediate_entry;         // the entry of the immediate command being handled
    uint8_t chore_scratch[CHORE_SCRATCH_BYTES] = {};
    uint8_t large_payloads[CHORE_LARGE_BLOCKS][CHORE_LARGE_PAYLOAD] = {};
    uint8_t large_in_use[CHORE_LARGE_BLOCKS] = {};

    int16_t arrival_margin[9] = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    int32_t late_chore_count = 0;     // grows by 2 for each late lock-step arrival
    int32_t dropped_chore_count = 0;  // received commands that failed their checks
    int32_t pending_by_slot[9] = {};
    int32_t large_by_slot[9] = {};
    uint32_t next_sequence[9] = {};  // per sender slot
    ChoreDue due_list[CHORE_DUE_LIMIT] = {};
    int32_t due_count = 0;
    int32_t handler_depth = 0;  // handlers running, nested through queue_chore
};

}  // namespace vk
