/*
 * Moves player commands between the machines and the handlers that carry them out. Lock-step
 * commands wait in a ring with a tick, a sender slot and a sequence number, and run_due_chores
 * runs them in an order built from those three. Immediate commands pass through one shared entry
 * and a scratch buffer instead. The same handler packs and executes, told apart by chore_mode,
 * moving its fields through chore_io at a shared cursor. The per-slot counts and the side blocks
 * must follow each entry's pending state, so an entry is released before it is cleared or marked
 * as executed.
 */
#include "net/chore_ring.h"

#include "buildings/game_tick.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "net/packets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vk {

namespace {

// A handler may queue commands of its own, which runs another handler inside it. At this depth
// queue_chore and pack_chore return 0 and receive_chore drops the command, so the recursion stays
// bounded.
constexpr int32_t CHORE_MAX_NESTING = 4;

// The per-slot counts and the reuse of ring entries both rest on this test: an entry that passes
// it is counted in its sender's share and is not overwritten by store_lockstep.
bool is_pending(const Chore& c) { return c.state >= CHORE_PENDING && c.state < CHORE_EXECUTED; }

// The working fields a nested command would overwrite, kept for the handler
// that queued it.
struct ChoreContext {
    // Its size decides how many bytes are copied both ways, so it has to stay in step with the
    // ring's chore_params.
    int32_t params[6];
    int32_t current_slot, mode, destination, payload_length, cursor, received_from, sender_slot;
    Chore immediate_entry;

    // The acting slot is passed on its own because sender_slot belongs to the session and not to
    // the ring.
    void save(const NetSession& s, int32_t acting_slot) {
        const ChoreRing& r = s.ring;
        std::memcpy(params, r.chore_params, sizeof params);
        current_slot = r.chore_current_slot;
        mode = r.chore_mode;
        destination = r.chore_destination;
        payload_length = r.chore_payload_length;
        cursor = r.chore_cursor;
        received_from = r.received_from;
        sender_slot = acting_slot;
        immediate_entry = r.immediate_entry;
    }
    void restore(NetSession& s, int32_t& acting_slot) const {
        ChoreRing& r = s.ring;
        std::memcpy(r.chore_params, params, sizeof params);
        r.chore_current_slot = current_slot;
        r.chore_mode = mode;
        r.chore_destination = destination;
        r.chore_payload_length = payload_length;
        r.chore_cursor = cursor;
        r.received_from = received_from;
        acting_slot = sender_slot;
        r.immediate_entry = immediate_entry;
    }
};

}  // namespace

// Gives back the entry's place in its sender's share and its side block. The counts go down only
// while the entry is pending, so releasing an executed entry again changes nothing. The state is
// left as it is: the caller must clear or change it straight afterwards, or a second release would
// count twice.
void NetSession::release_entry(Chore& entry) {
    if (is_pending(entry)) {
        const int32_t slot = entry.sender_slot;
        if (slot >= 0 && slot <= MAX_PLAYER_SLOTS && ring.pending_by_slot[slot] > 0) --ring.pending_by_slot[slot];
        if (entry.large_block >= 0 && slot >= 0 && slot <= MAX_PLAYER_SLOTS && ring.large_by_slot[slot] > 0)
            --ring.large_by_slot[slot];
    }
    if (entry.large_block >= 0 && entry.large_block < CHORE_LARGE_BLOCKS) ring.large_in_use[entry.large_block] = 0;
    entry.large_block = -1;
}

// An index outside the ring is ignored. The release comes first because clearing the entry would
// lose the sender slot and block number it needs.
void NetSession::free_chore_slot(int32_t index) {
    if (index < 0 || index >= CHORE_RING_SIZE) return;
    Chore& entry = ring.entries[index];
    release_entry(entry);
    entry = Chore{};
}

void NetSession::reset_chore_ring() {
    // Made anew in place: the ring is too large for a temporary.
    std::destroy_at(&ring);
    std::construct_at(&ring);
}

int32_t NetSession::count_pending_chores() const {
    int32_t n = 0;
    for (const Chore& c : ring.entries)
        if (is_pending(c)) ++n;
    return n;
}

// Copies one field between pointer and a payload at the shared cursor. to_slot picks the current
// entry, or its side block when it has one, over the scratch buffer; read picks the direction. A
// field moves whole or not at all: with a limit of 10 and the cursor at 8, a 4-byte read gives
// zeros and sets chore_io_overrun.
void NetSession::chore_io(void* pointer, int32_t length, int32_t to_slot, int32_t read) {
    if (!pointer || length <= 0) return;
    uint8_t* buffer = nullptr;
    int32_t capacity = 0;
    if (to_slot) {
        const int32_t current = ring.chore_current_slot;
        Chore* entry = current == CHORE_IMMEDIATE_ENTRY              ? &ring.immediate_entry
                       : (current >= 0 && current < CHORE_RING_SIZE) ? &ring.entries[current]
                                                                     : nullptr;
        if (entry && entry->large_block >= 0 && entry->large_block < CHORE_LARGE_BLOCKS) {
            buffer = ring.large_payloads[entry->large_block];
            capacity = CHORE_LARGE_PAYLOAD;
        } else if (entry) {
            buffer = entry->payload;
            capacity = CHORE_SLOT_PAYLOAD;
        }
    } else {
        buffer = ring.chore_scratch;
        capacity = CHORE_SCRATCH_BYTES;
    }
    // The command's own length bounds the access as well as the buffer, so a short payload is
    // never read past its end into leftover bytes.
    const int32_t limit = std::min(capacity, std::max(ring.chore_payload_length, 0));
    const int32_t at = ring.chore_cursor;
    // The room left is compared by subtraction, since at + length could overflow; at > limit is
    // tested first, which keeps the difference from going negative.
    if (!buffer || at < 0 || at > limit || length > limit - at) {
        ring.chore_io_overrun = 1;
        if (read) std::memset(pointer, 0, static_cast<size_t>(length));
    } else if (read) {
        std::memcpy(pointer, buffer + at, static_cast<size_t>(length));
    } else {
        std::memcpy(buffer + at, pointer, static_cast<size_t>(length));
    }
    // The cursor moves on even after an overrun, so the fields that follow fail too instead of
    // being taken from shifted bytes.
    ring.chore_cursor = at + length;
}

// Passes one integer through chore_io, writing in CHORE_PACK mode and reading in any other. The
// bytes go lowest first, so the machine's own byte order plays no part. A width other than 1, 2 or
// 4 leaves both the value and the cursor alone.
void NetSession::chore_field(int32_t& value, int32_t bytes, bool is_signed, int32_t to_slot) {
    if (bytes != 1 && bytes != 2 && bytes != 4) return;
    uint8_t raw[4] = {};
    if (ring.chore_mode == CHORE_PACK) {
        const uint32_t v = static_cast<uint32_t>(value);
        for (int32_t i = 0; i < bytes; ++i) raw[i] = static_cast<uint8_t>(v >> (8 * i));
        chore_io(raw, bytes, to_slot, 0);
        return;
    }
    chore_io(raw, bytes, to_slot, 1);
    uint32_t v = 0;
    for (int32_t i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(raw[i]) << (8 * i);
    if (is_signed && bytes < 4) {
        // Sign extension: for the single byte 0xFF, the flip of 0x80 gives 0x7F, and taking 0x80
        // away wraps to 0xFFFFFFFF, which is -1. For 0x05 it gives 0x85 and then 5 again.
        const uint32_t sign = 1u << (8 * bytes - 1);
        v = (v ^ sign) - sign;
    }
    value = static_cast<int32_t>(v);
}

// Handlers start at byte 0 in both modes. The caller must already have set the current slot and
// payload length, and for executing the sender too. The raised depth is how a command queued from
// inside the handler knows that it is nested and must save the working fields.
void NetSession::run_handler(int32_t type, int32_t mode) {
    ring.chore_mode = mode;
    ring.chore_cursor = 0;
    ++ring.handler_depth;
    handlers[type](*this);
    --ring.handler_depth;
    ring.chore_cursor = 0;
}

// Claims a ring entry, and a side block for a type too long for the entry's own payload; the
// caller fills in the bytes. Returns the index, or -1 when the type is too long or no block or
// entry is free. Nothing is marked as taken until both are found, so a failure leaves the counts
// unchanged. The slot indexes the count arrays unchecked and must be in range.
int32_t NetSession::store_lockstep(int32_t type, int32_t sender_dpid, int32_t slot, int32_t tick, uint32_t sequence) {
    const ChoreTypeInfo& info = chore_type_table[type];
    int16_t block = -1;
    if (info.max_length > CHORE_SLOT_PAYLOAD) {
        if (info.max_length > CHORE_LARGE_PAYLOAD) return -1;
        for (int16_t b = 0; b < CHORE_LARGE_BLOCKS; ++b) {
            if (!ring.large_in_use[b]) {
                block = b;
                break;
            }
        }
        if (block < 0) return -1;
    }
    // The first entry from the write index that holds no pending command.
    int32_t index = -1;
    for (int32_t i = 0; i < CHORE_RING_SIZE; ++i) {
        const int32_t at = (ring.ring_write_index + i) % CHORE_RING_SIZE;
        if (!is_pending(ring.entries[at])) {
            index = at;
            break;
        }
    }
    if (index < 0) return -1;
    Chore& entry = ring.entries[index];
    release_entry(entry);
    entry = Chore{};
    entry.execute_tick = tick;
    entry.sender_dpid = sender_dpid;
    entry.type = static_cast<uint8_t>(type);
    entry.state = CHORE_PENDING;
    entry.sender_slot = static_cast<uint8_t>(slot);
    entry.sequence = sequence;
    entry.large_block = block;
    if (block >= 0) {
        ring.large_in_use[block] = 1;
        // Blocks are reused, and queue_chore sends info->length bytes whatever the handler wrote,
        // so an older command's bytes must not remain here.
        std::memset(ring.large_payloads[block], 0, CHORE_LARGE_PAYLOAD);
        ++ring.large_by_slot[slot];
    }
    ++ring.pending_by_slot[slot];
    ring.ring_write_index = (index + 1) % CHORE_RING_SIZE;
    return index;
}

// Packs a command from chore_params and sends it. A lock-step command is also stored here and runs
// later from the ring, like a peer's; a CHORE_FLOW_BOTH command runs here at once; any other
// immediate one is only sent. Returns 0 when nothing was queued: an unknown type, too deep a
// nesting, a local slot outside the player range, or no room.
int32_t NetSession::queue_chore(int32_t type) {
    const ChoreTypeInfo* info = chore_type_info(type);
    if (!info || info->flow == CHORE_FLOW_NONE) return 0;
    if (ring.handler_depth >= CHORE_MAX_NESTING) return 0;
    const bool nested = ring.handler_depth > 0;
    ChoreContext outer{};
    if (nested) outer.save(*this, sender_slot);
    int32_t result = 0;

    if (info->flow == CHORE_FLOW_LOCKSTEP) {
        const int32_t slot = local_slot;
        const bool large = info->max_length > CHORE_SLOT_PAYLOAD;
        if (slot >= 1 && slot <= MAX_PLAYER_SLOTS && ring.pending_by_slot[slot] < CHORE_LOCAL_PENDING_LIMIT &&
            (!large || ring.large_by_slot[slot] < CHORE_LOCAL_LARGE_LIMIT)) {
            // Stamped ahead of both this machine and the furthest peer, to give the packet time to
            // arrive before its tick runs. With a session tick of 1000, a peer at 1003, a latency
            // of 5 and no extra ticks, the command runs at 1008.
            int32_t tick = std::max(session_tick(), high_peer_tick) + chore_latency + info->extra_ticks;
            // A packet carries the low 24 bits of the tick, and 0 there marks
            // an immediate command: a networked stamp that would travel as 0
            // (every 2^24 ticks) runs one tick later instead, on every machine.
            if (networked && tick > 0 && (static_cast<uint32_t>(tick) & TICK_WIRE_MASK) == 0) ++tick;
            const int32_t index = store_lockstep(type, local_dpid, slot, tick, ring.next_sequence[slot]);
            if (index >= 0) {
                // Used up only once the command is stored. The number is not passed to
                // send_packet: receivers count arrivals for themselves, so a number spent on an
                // unsent command would put the two counts apart.
                ++ring.next_sequence[slot];
                ring.chore_current_slot = index;
                ring.chore_destination = 0;
                ring.chore_payload_length = info->length;
                run_handler(type, CHORE_PACK);
                Chore& entry = ring.entries[index];
                const uint8_t* payload =
                    entry.large_block >= 0 ? ring.large_payloads[entry.large_block] : entry.payload;
                send_packet(type, entry.execute_tick, payload, info->length, ring.chore_destination);
                result = 1;
            }
        }
    } else {
        Chore& entry = ring.immediate_entry;
        entry = Chore{};
        entry.sender_dpid = local_dpid;
        entry.type = static_cast<uint8_t>(type);
        entry.state = CHORE_PENDING;
        entry.sender_slot = static_cast<uint8_t>((local_slot >= 0 && local_slot <= MAX_PLAYER_SLOTS) ? local_slot : 0);
        ring.chore_current_slot = CHORE_IMMEDIATE_ENTRY;
        ring.chore_destination = 0;
        ring.chore_payload_length = info->length;
        std::memset(ring.chore_scratch, 0, static_cast<size_t>(info->max_length));
        run_handler(type, CHORE_PACK);
        // Read after the handler has run, as a handler may set its own length while packing; the
        // clamp keeps the send within the type's limit.
        ring.chore_payload_length = std::clamp(ring.chore_payload_length, 0, info->max_length);
        send_packet(type, 0, ring.chore_scratch, ring.chore_payload_length, ring.chore_destination);
        if (info->flow == CHORE_FLOW_BOTH) {
            // The local run starts from blank parameters and reads back the packed scratch bytes,
            // so it works from the same payload that was sent.
            std::memset(ring.chore_params, 0, sizeof ring.chore_params);
            ring.received_from = local_dpid;
            sender_slot = local_slot;
            run_handler(type, CHORE_EXECUTE);
        }
        ring.immediate_entry = Chore{};
        result = 1;
    }

    if (nested) {
        outer.restore(*this, sender_slot);
    } else {
        // No value of this command travels with the next one.
        std::memset(ring.chore_params, 0, sizeof ring.chore_params);
        ring.chore_cursor = 0;
    }
    return result;
}

// Measures a command without sending it and returns its payload size, counted as compressed when
// it is longer than PACKET_PACK_ABOVE and the type allows that. Returns 0 for a refused type or
// when no ring entry is free. The tick and sequence of 0 have no effect, because the entry is
// freed before anything could run it.
int32_t NetSession::pack_chore(int32_t type) {
    const ChoreTypeInfo* info = chore_type_info(type);
    if (!info || info->flow == CHORE_FLOW_NONE || ring.handler_depth >= CHORE_MAX_NESTING) return 0;
    // Every working field is put back afterwards, the parameters among them.
    ChoreContext outer{};
    outer.save(*this, sender_slot);
    const int32_t write_index = ring.ring_write_index;
    int32_t length = 0;
    const uint8_t* payload = nullptr;
    int32_t index = -1;
    if (info->flow == CHORE_FLOW_LOCKSTEP) {
        // Packed into a ring entry as queue_chore does, then freed.
        const int32_t slot = local_slot >= 0 && local_slot <= MAX_PLAYER_SLOTS ? local_slot : 0;
        index = store_lockstep(type, local_dpid, slot, 0, 0);
        if (index >= 0) {
            ring.chore_current_slot = index;
            ring.chore_destination = 0;
            ring.chore_payload_length = info->length;
            run_handler(type, CHORE_PACK);
            const Chore& entry = ring.entries[index];
            payload = entry.large_block >= 0 ? ring.large_payloads[entry.large_block] : entry.payload;
            length = info->length;
        }
    } else {
        ring.immediate_entry = Chore{};
        ring.immediate_entry.sender_dpid = local_dpid;
        ring.immediate_entry.type = static_cast<uint8_t>(type);
        ring.immediate_entry.state = CHORE_PENDING;
        ring.chore_current_slot = CHORE_IMMEDIATE_ENTRY;
        ring.chore_destination = 0;
        ring.chore_payload_length = info->length;
        std::memset(ring.chore_scratch, 0, static_cast<size_t>(info->max_length));
        run_handler(type, CHORE_PACK);
        length = std::clamp(ring.chore_payload_length, 0, info->max_length);
        payload = ring.chore_scratch;
    }
    int32_t bytes = length;
    if (payload && length > PACKET_PACK_ABOVE && (info->flags & CHORE_NEVER_COMPRESSED) == 0)
        bytes = 1 + packed_block_size(payload, length);
    // Freed only after measuring, since payload points into this entry or its block. With the
    // write index put back as well, the trial does not shift where the next command is stored.
    if (index >= 0) free_chore_slot(index);
    ring.ring_write_index = write_index;
    outer.restore(*this, sender_slot);
    return bytes;
}

// Takes in a command from a peer: a lock-step one is stored for its tick, an immediate one runs
// before this returns. Returns 1 when stored or run, otherwise 0. The order of the lock-step
// checks matters, because the sequence number is taken partway through them.
int32_t NetSession::receive_chore(int32_t type, int32_t sender_dpid, int32_t tick, const uint8_t* payload,
                                  int32_t length) {
    const ChoreTypeInfo* info = chore_type_info(type);
    if (!info || info->flow == CHORE_FLOW_NONE || length < 0 || (length > 0 && !payload) ||
        ring.handler_depth >= CHORE_MAX_NESTING) {
        ++ring.dropped_chore_count;
        return 0;
    }
    const int32_t slot = slot_of_dpid(sender_dpid);

    if (info->flow == CHORE_FLOW_LOCKSTEP) {
        // A lock-step command needs a sender with a lord. Its sequence number
        // is taken before the other checks, so every machine numbers the
        // sender's commands alike even when one of them is dropped here.
        if (slot < 1 || slot > MAX_PLAYER_SLOTS) {
            ++ring.dropped_chore_count;
            return 0;
        }
        // A command sent before its sender's load, arriving after this
        // machine's: its epoch is over and it never runs (nor is numbered).
        if (peer_epoch[slot] < load_epoch) {
            ++stale_refused;
            return 0;
        }
        // From a player that loaded first: it waits for this machine's load
        // and is numbered in that player's new count.
        const bool ahead = peer_epoch[slot] > load_epoch;
        // Numbers given ahead of this machine's load are counted in epoch_sequence, which
        // drop_older_epoch_chores later carries over into next_sequence.
        const uint32_t sequence = ahead ? epoch_sequence[slot]++ : ring.next_sequence[slot]++;
        // A leaving player speeds this machine's catch-up from the moment
        // his quit arrives.
        if (type == CHORE_PLAYER_QUIT) catch_up_speed += 40;
        // The sender has run what it sent: a command that cannot be kept as
        // sent leaves this machine behind the others, so its sender goes.
        if (length != info->length || tick <= 0) {
            ++ring.dropped_chore_count;
            disconnect_peer(slot, length != info->length ? "a command of the wrong size" : "a command without a tick");
            return 0;
        }
        const bool large = info->max_length > CHORE_SLOT_PAYLOAD;
        // Going over the share is not yet a refusal: room_beyond_share may still lend space that
        // nobody else has a claim to.
        const bool beyond_share = ring.pending_by_slot[slot] >= CHORE_PEER_PENDING_LIMIT ||
                                  (large && ring.large_by_slot[slot] >= CHORE_PEER_LARGE_LIMIT);
        if (beyond_share && !room_beyond_share(slot, large)) {
            ++ring.dropped_chore_count;
            disconnect_peer(slot, "more waiting commands than the game can hold");
            return 0;
        }
        // At session tick 500 a command for 500 is already late, while one for 501 is accepted
        // with a margin of 1.
        if (tick <= session_tick()) {
            // Its tick has run here: run late it would make this machine
            // differ, so it never runs and its sender broke the protocol.
            ring.late_chore_count += 2;
            ++ring.dropped_chore_count;
            disconnect_peer(slot, "a command for a tick already run");
            return 0;
        } else {
            const int32_t margin = tick - session_tick();
            // Keeps the smallest margin seen, under the local slot: how close commands have come
            // to arriving too late here.
            int16_t& own = ring.arrival_margin[local_slot >= 0 && local_slot <= MAX_PLAYER_SLOTS ? local_slot : 0];
            if (margin < own) own = static_cast<int16_t>(margin);
        }
        const int32_t index = store_lockstep(type, sender_dpid, slot, tick, sequence);
        if (index < 0) {
            ++ring.dropped_chore_count;
            return 0;
        }
        Chore& entry = ring.entries[index];
        // A marked entry is passed over by collect_due_chores, even when its tick has come, until
        // this machine's own load clears the mark.
        entry.epoch_ahead = ahead ? 1 : 0;
        uint8_t* destination = entry.large_block >= 0 ? ring.large_payloads[entry.large_block] : entry.payload;
        if (length > 0) std::memcpy(destination, payload, static_cast<size_t>(length));
        return 1;
    }

    // Immediate: a fixed-size type must come whole; a variable one within its limit.
    if (info->length == info->max_length ? length != info->length : length > info->max_length) {
        ++ring.dropped_chore_count;
        return 0;
    }
    const bool nested = ring.handler_depth > 0;
    ChoreContext outer{};
    if (nested) outer.save(*this, sender_slot);
    Chore& entry = ring.immediate_entry;
    entry = Chore{};
    entry.sender_dpid = sender_dpid;
    entry.type = static_cast<uint8_t>(type);
    entry.state = CHORE_PENDING;
    entry.sender_slot = static_cast<uint8_t>(slot >= 0 && slot <= MAX_PLAYER_SLOTS ? slot : 0);
    if (length > 0) std::memcpy(ring.chore_scratch, payload, static_cast<size_t>(length));
    // Clears the scratch up to the type's full length, so that nothing of an earlier command stays
    // behind a short payload.
    std::memset(ring.chore_scratch + length, 0, static_cast<size_t>(info->max_length - length));
    ring.chore_current_slot = CHORE_IMMEDIATE_ENTRY;
    ring.chore_payload_length = length;
    ring.chore_destination = 0;
    ring.received_from = sender_dpid;
    sender_slot = entry.sender_slot;
    std::memset(ring.chore_params, 0, sizeof ring.chore_params);
    run_handler(type, CHORE_EXECUTE);
    ring.immediate_entry = Chore{};
    if (nested) outer.restore(*this, sender_slot);
    return 1;
}

// Tells whether a sender over its share can have one more entry without using up what the other
// players may still claim, which is the unused part of each one's share. If 30 entries were free
// and the others could still claim 29, the command would fit; if they could claim 30, it would
// not. Side blocks are judged the same way, but only for a large command.
bool NetSession::room_beyond_share(int32_t slot, bool large) const {
    int32_t pending = 0, large_used = 0, reserved = 0, large_reserved = 0;
    for (int32_t s = 0; s <= MAX_PLAYER_SLOTS; ++s) {
        pending += ring.pending_by_slot[s];
        large_used += ring.large_by_slot[s];
    }
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s) {
        // An empty slot claims nothing. The local slot always counts, even when its slot_dpid is
        // -1.
        if (s == slot || (slot_dpid[s] == -1 && s != local_slot)) continue;
        const bool local = s == local_slot;
        const int32_t share = local ? CHORE_LOCAL_PENDING_LIMIT : CHORE_PEER_PENDING_LIMIT;
        const int32_t large_share = local ? CHORE_LOCAL_LARGE_LIMIT : CHORE_PEER_LARGE_LIMIT;
        reserved += std::max(0, share - ring.pending_by_slot[s]);
        large_reserved += std::max(0, large_share - ring.large_by_slot[s]);
    }
    if (CHORE_RING_SIZE - pending <= reserved) return false;
    return !large || CHORE_LARGE_BLOCKS - large_used > large_reserved;
}

// A slot out of range or already dropped is ignored, so several bad commands from one player drop
// him once. With a link the fault is handed to protocol_fault; without one the player is dropped
// here, with the reason set beforehand.
void NetSession::disconnect_peer(int32_t slot, const char* why) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS || player_dropped[slot] != 0) return;
    if (link) {
        protocol_fault(slot_dpid[slot], why);
        return;
    }
    std::fprintf(stderr, "network: the player of slot %d sent %s and is disconnected\n", static_cast<int>(slot), why);
    drop_reason = DROP_REASON_LEFT;
    drop_player(slot);
}

// Lists the commands whose tick has come and returns 1 if there are any. Overdue ones are
// included, so what does not fit in one call is picked up by a later one. Entries marked as ahead
// are left waiting.
int32_t NetSession::collect_due_chores() {
    ring.due_count = 0;
    int32_t due[CHORE_RING_SIZE];
    int32_t n = 0;
    for (int32_t i = 0; i < CHORE_RING_SIZE; ++i) {
        const Chore& c = ring.entries[i];
        if (is_pending(c) && c.epoch_ahead == 0 && c.execute_tick <= session_tick()) due[n++] = i;
    }
    if (n == 0) return 0;
    // The order every machine agrees on: (tick, sender slot, sender's
    // sequence). The key is unique per command, so the order is total.
    const Chore* entries = ring.entries;
    // For example, tick 9 from slot 5 runs before tick 10 from slot 2, which runs before tick 10
    // from slot 3, whatever their sequence numbers. The sequence only orders commands of one
    // sender for the same tick.
    auto earlier = [entries](int32_t a, int32_t b) {
        const Chore& x = entries[a];
        const Chore& y = entries[b];
        if (x.execute_tick != y.execute_tick) return x.execute_tick < y.execute_tick;
        if (x.sender_slot != y.sender_slot) return x.sender_slot < y.sender_slot;
        return x.sequence < y.sequence;
    };
    // Only the earliest commands up to the limit need sorting; the rest stay pending in the ring
    // with their ticks unchanged.
    const int32_t take = std::min(n, CHORE_DUE_LIMIT);
    std::partial_sort(due, due + take, due + n, earlier);
    for (int32_t i = 0; i < take; ++i) ring.due_list[i] = ChoreDue{due[i], ring.entries[due[i]].sender_slot};
    ring.due_count = take;
    return 1;
}

// Runs the commands collected at the start of the call. The list is fixed by then, so a command
// that a handler stores meanwhile waits for a later call, even if it is already due.
void NetSession::run_due_chores() {
    if (!collect_due_chores()) return;
    const int32_t count = ring.due_count;
    // Noted before the loop, so that a change afterwards shows that one of the handlers ran a
    // load.
    const int32_t epoch = load_epoch;
    for (int32_t i = 0; i < count; ++i) {
        const ChoreDue d = ring.due_list[i];
        Chore& entry = ring.entries[d.entry];
        // Checked again because an earlier handler in this list can have changed the ring since it
        // was collected.
        if (!is_pending(entry)) continue;
        const ChoreTypeInfo& info = chore_type_table[entry.type];
        ring.chore_current_slot = d.entry;
        ring.received_from = entry.sender_dpid;
        sender_slot = d.sender_slot;
        ring.chore_destination = 0;
        ring.chore_payload_length = info.length;
        std::memset(ring.chore_params, 0, sizeof ring.chore_params);
        run_handler(entry.type, CHORE_EXECUTE);
        // The entry keeps its contents until it is reused; its side block
        // and its place in the sender's share are given back now.
        Chore& done = ring.entries[d.entry];
        // Must come before the state changes: release_entry lowers the sender's count only while
        // the entry is still pending.
        release_entry(done);
        done.state = CHORE_EXECUTED;
        if (load_epoch != epoch) {
            // A load ran: nothing from before it acts on the loaded world,
            // not even the rest of this tick's commands.
            drop_older_epoch_chores();
            break;
        }
    }
    std::memset(ring.chore_params, 0, sizeof ring.chore_params);
}

// To be called once load_epoch has moved on. Pending entries without the mark date from before the
// load and are released and cleared; marked ones belong to the new epoch, so they lose the mark
// and run at their tick like any other.
void NetSession::drop_older_epoch_chores() {
    for (Chore& c : ring.entries) {
        if (!is_pending(c)) continue;
        if (c.epoch_ahead != 0) {
            c.epoch_ahead = 0;
            continue;
        }
        release_entry(c);
        c = Chore{};
    }
    // Every machine numbers each player's commands of the new epoch from 0:
    // the player itself from its load, the others from its first heartbeat
    // of the epoch (or their own load, when that came first).
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
        // A peer already in this epoch keeps its count: if three of its commands came early,
        // numbered 0 to 2, its next one is 3. The local slot and peers that have not loaded yet
        // start at 0.
        const bool ahead = k >= 1 && k != local_slot && peer_epoch[k] >= load_epoch;
        ring.next_sequence[k] = ahead ? epoch_sequence[k] : 0;
        epoch_sequence[k] = 0;
    }
}

// Command ticks are compared with this and not with tick_counter, which on its own does not carry
// the shift made by enter_load_epoch.
int32_t NetSession::session_tick() const { return tick_counter + tick_offset; }

// Back to epoch 0 for every slot and no offset, so session_tick() equals tick_counter again. The
// ring itself is not touched.
void NetSession::reset_load_epochs() {
    tick_offset = 0;
    load_epoch = 0;
    load_epoch_tick = 0;
    stale_refused = 0;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
        peer_epoch[k] = 0;
        epoch_sequence[k] = 0;
    }
}

// Makes session_tick() return at from here on, whatever tick_counter holds: with a counter of 200
// and at 5000 the offset becomes 4800. The counter must therefore have its loaded value before
// this call. The local slot's epoch is raised along with load_epoch, so the two agree when the
// heartbeat goes out.
void NetSession::enter_load_epoch(int32_t at) {
    tick_offset = at - tick_counter;
    ++load_epoch;
    load_epoch_tick = at;
    if (local_slot >= 0 && local_slot <= MAX_PLAYER_SLOTS) peer_epoch[local_slot] = load_epoch;
    // The boundary on this machine's ordered channel: what it sends from
    // now on belongs to the new epoch.
    send_heartbeat(CHORE_HEARTBEAT);
}

}  // namespace vk
