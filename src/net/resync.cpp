/*
 * Repairs a networked game whose machines have drifted apart by copying the host's state over the
 * others. After the splinter command the players report table totals, the host names the differing
 * tables, the players send object sums for those, and the host sends the differing objects in
 * batches, then the global values, and finally the end of the repair. The host's step functions
 * are meant to be called again and again: each checks the answer marks in g_resync, runs the
 * time-outs while answers are lacking, and otherwise queues the next command. The handlers write
 * and carry out those commands, and sync_state decides which of them are accepted when.
 */
#include "net/resync.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/chore_types.h"
#include "net/game_load_steps.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "net/resync_checks.h"
#include "net/state_list.h"
#include "platform/core/random_table.h"
#include "platform/savedata/save_chunk_table.h"
#include "world/vegetation.h"

#include <algorithm>
#include <cstring>

namespace vk {

// Shared by the host's steps and the handlers: answer marks, the sending position, byte counts and
// the wait's start.
Resync g_resync;

namespace {

constexpr int32_t OVERLAY_MP_WAITING = 19;
constexpr int32_t PROGRESS_ANSWERED = 1;
// The levels rise, because all_answered() asks for at least a given level; 0 means nothing has
// come yet.
constexpr int32_t SUMS_ARRIVED = 1;
constexpr int32_t SUMS_CONFIRMED = 2;
// The largest object a command carries (the lords' game block).
constexpr int32_t OBJECT_BUFFER_BYTES = 20000;
// The saved chunk of the plant table's header (the wind).
constexpr uint16_t CHUNK_PLANT_HEADER = 1017;

// One handler both writes its command and carries it out; the ring's mode tells which is wanted.
bool packing(const NetSession& s) { return s.ring.chore_mode == CHORE_PACK; }
bool executing(const NetSession& s) { return s.ring.chore_mode == CHORE_EXECUTE; }
// When packing, `v` supplies the value; when executing, it holds the one received. A handler
// therefore lists its fields once, in wire order.
void field(NetSession& s, int32_t& v, int32_t bytes = 4) { s.chore_field(v, bytes, true, 0); }

void refuse(NetSession& s) {
    ++g_resync.refused;
    s.reject_chore();
}

// A step of the host's from another machine: refused, and its sender broke
// the protocol.
bool from_host(NetSession& s) {
    // Only a networked game is ever repaired.
    if (s.networked == 0) {
        // Outside a networked game the step is refused, but no sender is blamed.
        refuse(s);
        return false;
    }
    if (s.sent_by_host()) return true;
    refuse(s);
    s.protocol_fault(s.ring.received_from, "a resynchronisation step only the host sends");
    return false;
}

// A player the resynchronisation waits for: in the game, not dropped.
bool counted_slot(const NetSession& n, int32_t slot) {
    // The range test must stay ahead of the array reads, since `slot` may come from a received
    // command. An id of -1 marks an empty slot.
    return n.networked != 0 && slot >= 1 && slot <= MAX_PLAYER_SLOTS && n.slot_dpid[slot] != -1 &&
           n.sync_excluded[slot] == 0 && n.player_dropped[slot] == 0 && n.peer_gone[slot] == 0;
}

// The host never waits for itself; its own marks are set by the steps.
bool waited_for(const NetSession& n, int32_t slot) { return slot != n.local_slot && counted_slot(n, slot); }

// `seen` picks the time-out that applies: false leaves the game open to being ended, true leads to
// dropping the silent players.
void restart_wait(bool seen) {
    g_resync.wait_started_ms = resync_now();
    g_resync.answer_seen = seen ? 1 : 0;
}

// An answer on the host restarts its wait.
void note_answer(const NetSession& s) {
    // The host also receives its own commands, such as its progress acknowledgement; those must
    // not pass for a player's answer.
    if (s.is_host && s.sender_slot != s.local_slot) restart_wait(true);
}

// Slots that are not waited for are skipped, so a player who drops out stops holding up the step,
// and with nobody else left the result is true at once.
bool all_answered(const int32_t* marks, int32_t level) {
    const NetSession& n = g_net_session;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (waited_for(n, s) && marks[s] < level) return false;
    return true;
}

void drop_unanswering(int32_t slot) {
    NetSession& n = g_net_session;
    n.drop_reason = DROP_REASON_NO_ANSWER;
    // Without a link only the session's own bookkeeping is done.
    if (n.link) n.link->drop_peer(n.slot_dpid[slot], DROP_REASON_NO_ANSWER);
    n.peer_left(slot, DROP_REASON_NO_ANSWER);
}

// The waits' time-outs: once someone answered, the players still silent
// after RESYNC_DROP_MS are dropped; with no answer at all, RESYNC_END_MS end
// the game (where the step may end it).
void time_outs(const int32_t* marks, int32_t level, bool may_end) {
    NetSession& n = g_net_session;
    Resync& r = g_resync;
    // Unsigned arithmetic keeps this right when the millisecond clock wraps: a start at 0xFFFFFFF0
    // and a reading of 0x10 give 32 ms.
    const uint32_t waited = resync_now() - r.wait_started_ms;
    bool seen = r.answer_seen != 0;
    // The marks are looked at as well, because an answer may have come before restart_wait()
    // cleared answer_seen.
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS && !seen; ++s) seen = waited_for(n, s) && marks[s] >= level;
    if (seen && waited > RESYNC_DROP_MS) {
        for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
            if (waited_for(n, s) && marks[s] < level) drop_unanswering(s);
    } else if (!seen && may_end && waited > RESYNC_END_MS && r.end_requested == 0) {
        // Asked for once per repair, however often the step is called meanwhile; the next splinter
        // clears it.
        r.end_requested = 1;
        n.ring.chore_params[0] = 0;
        n.queue_chore(CHORE_END_GAME);
    }
}

// The object of a table differs between the host and a player whose sums
// arrived.
bool object_differs(int32_t table, int32_t position) {
    const NetSession& n = g_net_session;
    // Each slot keeps the sums of all tables in one row; the table's first index plus the position
    // finds the object.
    const int32_t at = sync_table_first(table) + position;
    const int32_t host = n.local_slot;
    // One differing player is enough, since the object command goes to everyone. Players whose
    // sums have not come are left out: their rows may hold old values.
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (waited_for(n, s) && g_resync.sums_state[s] >= SUMS_ARRIVED &&
            g_sync_check.object_sums[s][at] != g_sync_check.object_sums[host][at])
            return true;
    return false;
}

// The command parameters that name an object of a table.
void name_object(NetSession& n, int32_t table, int32_t position) {
    if (table == SYNC_LAY) {
        // A layer position counts chunks across all layers: the quotient is the layer, the
        // remainder the chunk within it. object_chore() joins the two again.
        n.ring.chore_params[0] = position / SYNC_LAYER_POSITIONS;
        n.ring.chore_params[1] = position % SYNC_LAYER_POSITIONS;
    } else {
        n.ring.chore_params[0] = position;
    }
}

// The bytes an object's command would carry after its packet's header:
// packed as it would travel (`pack_chore`).
int32_t object_bytes(NetSession& n, int32_t table, int32_t position) {
    name_object(n, table, position);
    const int32_t bytes = n.pack_chore(resync_object_type(table, position));
    // This was only a measurement, so no parameters may stay behind for the next command to pick
    // up.
    std::memset(n.ring.chore_params, 0, sizeof n.ring.chore_params);
    return bytes;
}

void show_overlay(int32_t value) { post_game_notice(NOTICE_OVERLAY, OVERLAY_MP_WAITING, value, 0); }

// ---------------------------------------------------------------------------
// The object commands: +0 i32 position (or layer index and chunk), then the
// object's bytes, padded with zeros to the command's length. The host packs
// its copy with the presentation bits cleared; the others overwrite theirs,
// keeping their own presentation bits.

uint8_t g_object_buffer[OBJECT_BUFFER_BYTES];

// The layer indexes of each layer command: byte layers, 16-bit layers, the
// 32-bit tile flags.
uint8_t presentation_bits_at(const PresentationMask* mask, uint32_t at) {
    // The ranges describe one record and repeat for each record of the object. With 100-byte
    // records and a range at offset 4 of length 2, byte 205 is byte 5 of its record and gets that
    // range's bits. Overlapping ranges add their bits together.
    const uint32_t in_record = at % mask->record_size;
    uint8_t bits = 0;
    for (int32_t k = 0; k < mask->range_count; ++k) {
        const PresentationBits& p = mask->ranges[k];
        if (in_record >= p.offset && in_record < p.offset + p.length) bits |= p.bits;
    }
    return bits;
}

// Index and width must both suit the command: A takes layers 10 to 20 of one byte, B layers 1 to 9
// of two bytes, and the remaining command only layer 0 of four bytes.
bool layer_fits(int32_t type, int32_t layer) {
    const int32_t width = sync_layer_width(layer);
    if (type == CHORE_RESYNC_LAYER_A) return layer >= 10 && layer <= 20 && width == 1;
    if (type == CHORE_RESYNC_LAYER_B) return layer >= 1 && layer <= 9 && width == 2;
    return layer == 0 && width == 4;
}

// The body of every object command. When packing it writes the host's copy; when executing it runs
// all its checks on the buffered bytes first and only then overwrites the local object, so a
// refused command changes nothing.
void object_chore(NetSession& s, int32_t type, int32_t table) {
    const bool layered = table == SYNC_LAY;
    int32_t a = s.ring.chore_params[0], b = s.ring.chore_params[1];
    field(s, a);
    if (layered) field(s, b);
    const int32_t head = layered ? 8 : 4;
    // What remains of the command's fixed length after the position fields; it must also fit the
    // shared buffer.
    const int32_t room = chore_type_table[type].length - head;
    if (room <= 0 || room > OBJECT_BUFFER_BYTES) return;
    if (packing(s)) {
        // Cleared first because the buffer is reused: an object shorter than the room must be
        // followed by zeros, or the receivers refuse it.
        std::memset(g_object_buffer, 0, static_cast<size_t>(room));
        SyncObject o;
        const int32_t position = layered ? sync_layer_position(a, b) : a;
        if (sync_object(table, position, o) && o.length <= static_cast<uint32_t>(room)) {
            std::memcpy(g_object_buffer, o.data, o.length);
            // The host's presentation bits are its own: they travel as 0.
            if (o.mask)
                for (uint32_t i = 0; i < o.length; ++i)
                    g_object_buffer[i] &= static_cast<uint8_t>(~presentation_bits_at(o.mask, i));
        }
        s.chore_io(g_object_buffer, room, 0, 0);
        return;
    }
    s.chore_io(g_object_buffer, room, 0, 1);
    if (!executing(s) || !from_host(s)) return;
    // The host's own copies change nothing on the host.
    if (s.is_host) return;
    // Objects are accepted only during the sending phase, before the global values arrive.
    if (s.sync_state != SYNC_STATE_SENDING) return refuse(s);
    // A chunk index outside its range would land in another layer: chunk SYNC_LAYER_POSITIONS of
    // layer 3 is chunk 0 of layer 4.
    if (layered && (!layer_fits(type, a) || b < 0 || b >= SYNC_LAYER_POSITIONS)) return refuse(s);
    const int32_t position = layered ? sync_layer_position(a, b) : a;
    SyncObject o;
    // The size comes from this machine's own table, not from the command.
    if (!sync_object(table, position, o) || o.length > static_cast<uint32_t>(room)) return refuse(s);
    // What pads the object is zero.
    for (int32_t i = static_cast<int32_t>(o.length); i < room; ++i)
        if (g_object_buffer[i] != 0) return refuse(s);
    // The contents are judged before the local object is touched.
    if (!resync_copy_acceptable(table, position, g_object_buffer, o.length)) return refuse(s);
    apply_sync_object(table, position, g_object_buffer, o.length);
    ++g_resync.applied[table];
}

}  // namespace

// A clock set in g_resync takes the place of the network clock for all waits and durations here.
uint32_t resync_now() { return g_resync.clock ? g_resync.clock() : net_clock_ms(); }

void clear_resync_answers() {
    Resync& r = g_resync;
    for (int32_t s = 0; s < MAX_SYNC_SLOTS; ++s) {
        r.report_received[s] = 0;
        r.sums_state[s] = 0;
        r.progress_ack[s] = 0;
    }
    const NetSession& n = g_net_session;
    // Must follow the wipe above, which would otherwise erase these marks again.
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (n.player_dropped[s] != 0) resync_mark_answered(s);
}

// Raises all three marks to their highest level, so that no step of the repair can wait for this
// slot.
void resync_mark_answered(int32_t slot) {
    if (slot < 1 || slot > MAX_PLAYER_SLOTS) return;
    Resync& r = g_resync;
    r.report_received[slot] = 1;
    r.sums_state[slot] = SUMS_CONFIRMED;
    r.progress_ack[slot] = PROGRESS_ANSWERED;
}

void reset_resync() {
    // An installed clock outlives the reset; everything else returns to its defaults.
    uint32_t (*clock)() = g_resync.clock;
    g_resync = Resync{};
    g_resync.clock = clock;
}

int32_t resync_object_type(int32_t table, int32_t position) {
    static const int32_t types[SYNC_TABLE_COUNT] = {CHORE_RESYNC_CHIMP,
                                                    CHORE_RESYNC_STRUCTURE,
                                                    CHORE_RESYNC_VEGETATION,
                                                    CHORE_RESYNC_TRIBE,
                                                    CHORE_RESYNC_LORD,
                                                    CHORE_RESYNC_GAME_BLOCK,
                                                    0,
                                                    CHORE_RESYNC_MISSILE,
                                                    CHORE_RESYNC_MOAT,
                                                    CHORE_RESYNC_LINK,
                                                    CHORE_RESYNC_ZONE,
                                                    CHORE_RESYNC_PIDI};
    if (table < 0 || table >= SYNC_TABLE_COUNT) return 0;
    // The layer table has no single command, so it leaves before the lookup and chooses by the
    // width of the layer that holds the position.
    if (table != SYNC_LAY) return types[table];
    switch (sync_layer_width(position / SYNC_LAYER_POSITIONS)) {
        case 4: return CHORE_RESYNC_LAYER_C;
        case 2: return CHORE_RESYNC_LAYER_B;
        case 1: return CHORE_RESYNC_LAYER_A;
        default: return 0;
    }
}

// Four bytes for each object of each flagged table: flagged tables of 10 and 5 objects give 60.
// Sender and receiver both compute this from their own flags, so a length that differs shows that
// the flags do not agree.
int32_t resync_arrays_length(const uint8_t* flags) {
    int32_t n = 0;
    for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t)
        if (flags[t]) n += 4 * SYNC_TABLE_OBJECTS[t];
    return n;
}

// ---------------------------------------------------------------------------
// The host's steps.

void resync_collect_totals() {
    NetSession& n = g_net_session;
    Resync& r = g_resync;
    const int32_t host = n.local_slot;
    r.report_received[host] = 1;
    // Until the last total is in, a call does nothing but check the time-outs, which may end the
    // game here.
    if (!all_answered(r.report_received, 1)) return time_outs(r.report_received, 1, true);
    // The next wait starts afresh, with no answer seen yet.
    restart_wait(false);
    for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t) {
        r.flags[t] = 0;
        // A table is flagged as soon as one player's total differs from the host's; every player
        // then sends its sums for that table.
        for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
            if (waited_for(n, s) && g_sync_check.table_totals[s][t] != g_sync_check.table_totals[host][t])
                r.flags[t] = 1;
    }
    // Queued even when no table differs, so the repair still runs through its remaining steps.
    n.queue_chore(CHORE_RESYNC_TABLES);
}

void resync_measure_objects() {
    NetSession& n = g_net_session;
    Resync& r = g_resync;
    // Taking the maximum keeps an already confirmed mark from being lowered.
    r.sums_state[n.local_slot] = std::max(r.sums_state[n.local_slot], SUMS_ARRIVED);
    if (!all_answered(r.sums_state, SUMS_ARRIVED)) return time_outs(r.sums_state, SUMS_ARRIVED, true);
    // Adds up the packed size of every object that will be sent, as the total the progress figures
    // are measured against.
    r.bytes_total = 0;
    for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t) {
        r.sent[t] = 0;
        if (!r.flags[t]) continue;
        for (int32_t p = 0; p < SYNC_TABLE_OBJECTS[t]; ++p)
            if (object_differs(t, p)) r.bytes_total += object_bytes(n, t, p);
    }
    int32_t worst = 0;
    for (int32_t s = 1; s <= MAX_PLAYER_SLOTS; ++s)
        if (waited_for(n, s)) worst = std::max(worst, n.ping[s].average_ticks);
    // The slowest player sets the batch size for everyone: average pings of 2 and 1 ticks give the
    // fast budget, while a single 3 gives the slow one.
    r.budget = worst <= 2 ? RESYNC_BUDGET_FAST : RESYNC_BUDGET_SLOW;
    // Nothing has been sent yet, so the first batch must not wait for acknowledgements.
    for (int32_t& a : r.progress_ack) a = PROGRESS_ANSWERED;
    r.bytes_sent = 0;
    r.active = 1;
    r.phase = 0;
    r.position = 0;
    r.globals_sent = 0;
    n.sync_state = SYNC_STATE_SENDING;
    restart_wait(false);
    // The command packs its counts and the active flag from g_resync, so they have to be set
    // before this.
    n.queue_chore(CHORE_RESYNC_SIZE);
}

void resync_send_objects() {
    NetSession& n = g_net_session;
    Resync& r = g_resync;
    // This wait can drop silent players but does not end the game.
    if (!all_answered(r.progress_ack, PROGRESS_ANSWERED)) return time_outs(r.progress_ack, PROGRESS_ANSWERED, false);
    int32_t step = 0;
    // Phase and position live in g_resync, so a call picks up where the last batch stopped. The
    // position returns to 0 only on moving to the next table.
    for (; r.phase < SYNC_TABLE_COUNT; ++r.phase, r.position = 0) {
        const int32_t t = r.phase;
        if (!r.flags[t]) continue;
        while (r.position < SYNC_TABLE_OBJECTS[t]) {
            // Advanced before sending, so the return below does not make the next call send the
            // same object twice.
            const int32_t p = r.position++;
            if (!object_differs(t, p)) continue;
            // Queueing the command makes its handler read these parameters.
            name_object(n, t, p);
            // The packet's size as it went (packed where it was).
            n.last_packet_size = 0;
            n.queue_chore(resync_object_type(t, p));
            ++r.sent[t];
            // Stays 0 if queueing produced no packet, so an earlier packet's size is not counted
            // again.
            const int32_t bytes = n.last_packet_size;
            step += bytes;
            r.bytes_sent += bytes;
            // The budget may be overshot by one object: with a budget of 1000 and packets of 400
            // bytes the third one, at 1200, ends the batch.
            if (step > r.budget) {
                // The object that crossed the budget went; the next batch
                // waits for every player's acknowledgement.
                n.ring.chore_params[0] = r.bytes_sent;
                n.ring.chore_params[1] = r.bytes_total;
                n.queue_chore(CHORE_RESYNC_PROGRESS);
                return;
            }
        }
    }
    // Reached once the last table is through. A final batch within the budget gets no progress
    // command; the players' confirmation in resync_wait_applied() covers it.
    r.active = 0;
    r.globals_sent = 1;
    n.queue_chore(CHORE_RESYNC_GLOBALS);
    n.sync_state = SYNC_STATE_ARRIVED;
}

void resync_wait_applied() {
    NetSession& n = g_net_session;
    Resync& r = g_resync;
    // The last wait: each player must confirm before the repair is declared done.
    r.sums_state[n.local_slot] = SUMS_CONFIRMED;
    if (!all_answered(r.sums_state, SUMS_CONFIRMED)) return time_outs(r.sums_state, SUMS_CONFIRMED, true);
    n.queue_chore(CHORE_RESYNC_DONE);
}

// ---------------------------------------------------------------------------
// The handlers.

void chore_splinter(NetSession& s) {
    // Two four-byte fields make up the payload; nothing here acts on their values.
    int32_t zero = 0;
    s.chore_field(zero, 4, false, 1);
    s.chore_field(zero, 4, false, 1);
    if (!executing(s) || !from_host(s)) return;
    // A second splinter during a running repair is refused, since it would restart the counts and
    // sums midway.
    if (s.sync_state != SYNC_STATE_IDLE) return refuse(s);
    // The repair of a new host: what waited when the host changed goes.
    s.drop_commands_before_new_host();
    Resync& r = g_resync;
    s.sync_state = SYNC_STATE_SPLINTERED;
    // Taken at the tick where the machine stops, so the totals that are reported and compared
    // describe the same moment.
    compute_sync_checksums(1);
    r.started_ms = resync_now();
    r.bytes_sent = 0;
    r.bytes_total = 0;
    r.end_requested = 0;
    r.globals_applied = 0;
    for (int32_t& a : r.applied) a = 0;
    show_overlay(1);
    restart_wait(false);
}

void chore_resync_report(NetSession& s) {
    int32_t totals[SYNC_TABLE_COUNT] = {};
    const int32_t own = s.local_slot;
    // The local slot is an index here; outside the player range zeros are sent instead.
    if (packing(s) && own >= 1 && own <= MAX_PLAYER_SLOTS)
        std::memcpy(totals, g_sync_check.table_totals[own], sizeof totals);
    for (int32_t& t : totals) field(s, t);
    if (!executing(s)) return;
    const int32_t from = s.sender_slot;
    // Every machine refuses a sender that is not in the game, but only the host goes on to store
    // the totals.
    if (!counted_slot(s, from)) return refuse(s);
    if (!s.is_host || from == own) return;
    // Only while the host runs a resynchronisation (a player ahead of it
    // may report before the host reached the splinter's tick).
    if (g_sync_check.splinter_queued == 0 && s.sync_state == SYNC_STATE_IDLE) return refuse(s);
    std::memcpy(g_sync_check.table_totals[from], totals, sizeof totals);
    g_resync.report_received[from] = 1;
    note_answer(s);
}

void chore_resync_tables(NetSession& s) {
    uint8_t flags[SYNC_TABLE_COUNT] = {};
    if (packing(s)) std::memcpy(flags, g_resync.flags, sizeof flags);
    s.chore_io(flags, SYNC_TABLE_COUNT, 0, packing(s) ? 0 : 1);
    if (!executing(s) || !from_host(s)) return;
    if (s.sync_state != SYNC_STATE_SPLINTERED && s.sync_state != SYNC_STATE_REPORTED) return refuse(s);
    // A flag is 0 or 1. The whole array is checked before any of it is kept, because the flags fix
    // the layout of the sums that follow.
    for (uint8_t f : flags)
        if (f > 1) return refuse(s);
    std::memcpy(g_resync.flags, flags, sizeof flags);
    s.sync_state = SYNC_STATE_TABLES_KNOWN;
}

void chore_resync_arrays(NetSession& s) {
    Resync& r = g_resync;
    const int32_t length = resync_arrays_length(r.flags);
    if (packing(s)) {
        const int32_t own = s.local_slot;
        // The length depends on the flags, so it is set by hand before the sums are written. They
        // follow in table order with nothing to mark where a table begins; the receiver relies on
        // holding the same flags.
        s.ring.chore_payload_length = length;
        for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t)
            if (r.flags[t] && own >= 1 && own <= MAX_PLAYER_SLOTS)
                s.chore_io(&g_sync_check.object_sums[own][sync_table_first(t)], 4 * SYNC_TABLE_OBJECTS[t], 0, 0);
        return;
    }
    if (!executing(s)) return;
    const int32_t from = s.sender_slot;
    // The sums of the tables this machine was told, from a player in the game.
    if (!counted_slot(s, from) || from == s.local_slot || s.sync_state == SYNC_STATE_IDLE ||
        s.ring.chore_payload_length != length)
        return refuse(s);
    // Later sums would change what object_differs() answers while the host is already measuring or
    // sending.
    if (s.is_host && s.sync_state != SYNC_STATE_TABLES_KNOWN) return refuse(s);
    // Read straight into the shared sums, so every check has to come before this.
    for (int32_t t = 0; t < SYNC_TABLE_COUNT; ++t)
        if (r.flags[t])
            s.chore_io(&g_sync_check.object_sums[from][sync_table_first(t)], 4 * SYNC_TABLE_OBJECTS[t], 0, 1);
    if (s.is_host) {
        r.sums_state[from] = std::max(r.sums_state[from], SUMS_ARRIVED);
        note_answer(s);
    }
    // Cleared until the size command brings the figures of this repair.
    r.bytes_sent = 0;
    r.bytes_total = 0;
}

void chore_resync_size(NetSession& s) {
    Resync& r = g_resync;
    int32_t sent = r.bytes_sent, total = r.bytes_total, active = r.active;
    field(s, sent);
    field(s, total);
    field(s, active);
    // The host stops here, since the figures came from its own g_resync.
    if (!executing(s) || !from_host(s) || s.is_host) return;
    if (sent < 0 || total < 0 || (active != 0 && active != 1)) return refuse(s);
    r.bytes_sent = sent;
    r.bytes_total = total;
    r.active = active;
}

void chore_resync_progress(NetSession& s) {
    Resync& r = g_resync;
    int32_t sent = s.ring.chore_params[0], total = s.ring.chore_params[1];
    field(s, sent);
    field(s, total);
    if (!executing(s) || !from_host(s)) return;
    if (s.sync_state != SYNC_STATE_SENDING || sent < 0 || total < 0) return refuse(s);
    if (s.is_host) {
        // Closes the gate for the next batch: players waited for go back to 0, while the host,
        // empty slots and dropped players count as answered.
        for (int32_t k = 0; k < MAX_SYNC_SLOTS; ++k) r.progress_ack[k] = waited_for(s, k) ? 0 : PROGRESS_ANSWERED;
        restart_wait(false);
    } else {
        r.bytes_sent = sent;
        r.bytes_total = total;
    }
    // The host acknowledges too; its own mark is already set, so that changes nothing.
    s.queue_chore(CHORE_RESYNC_PROGRESS_ACK);
}

void chore_resync_progress_ack(NetSession& s) {
    if (!executing(s)) return;
    const int32_t from = s.sender_slot;
    if (!counted_slot(s, from)) return refuse(s);
    if (!s.is_host) return;
    // The command has no payload: its sender is the whole message.
    g_resync.progress_ack[from] = PROGRESS_ANSWERED;
    note_answer(s);
}

namespace {

// The plant table's header as its saved chunk is checked (the wind's level
// and its step into the sway table).
bool plant_header_valid(const int32_t (&words)[7]) {
    const SaveChunkTable& t = g_save_chunk_table;
    const int32_t e = t.find(CHUNK_PLANT_HEADER);
    // Without a registered check for this chunk the header counts as invalid.
    if (e < 0 || t.entries[e].validate == nullptr) return false;
    return t.entries[e].validate(reinterpret_cast<const uint8_t*>(words), sizeof words, StagedChunks{});
}

}  // namespace

ResyncGlobals resync_globals_now() {
    const RandomTable& random = g_random_table;
    const Vegetation& v = g_vegetation;
    // Starts zeroed because the structure travels as raw bytes, and no undefined ones should go
    // out.
    ResyncGlobals g{};
    g.serial = serial_counter;
    // The values are stored b before a, the cursors a before b; apply_resync_globals() must mirror
    // this order.
    g.random_values[0] = random.value_b;
    g.random_values[1] = random.value_a;
    g.random_cursors[0] = random.cursor_a;
    g.random_cursors[1] = random.cursor_b;
    // Copies a run of consecutive fields beginning at wind_level, so the order of those members in
    // Vegetation is part of the wire format.
    std::memcpy(g.plant_header, &v.wind_level, sizeof g.plant_header);
    g.tick = tick_counter;
    g.week_tick = g_lords_state.phase;
    return g;
}

void apply_resync_globals(const ResyncGlobals& g) {
    RandomTable& random = g_random_table;
    // The tick is not written back: the handler has already required it to equal the local one.
    serial_counter = g.serial;
    random.value_b = g.random_values[0];
    random.value_a = g.random_values[1];
    random.cursor_a = g.random_cursors[0];
    random.cursor_b = g.random_cursors[1];
    std::memcpy(&g_vegetation.wind_level, g.plant_header, sizeof g.plant_header);
    g_lords_state.phase = g.week_tick;
}

void chore_resync_globals(NetSession& s) {
    ResyncGlobals g{};
    if (packing(s)) g = resync_globals_now();
    s.chore_io(&g, sizeof g, 0, packing(s) ? 0 : 1);
    if (!executing(s) || !from_host(s)) return;
    // The host may already be in SYNC_STATE_ARRIVED, which resync_send_objects() sets right after
    // queueing this command.
    if (s.sync_state != SYNC_STATE_SENDING && !(s.is_host && s.sync_state == SYNC_STATE_ARRIVED)) return refuse(s);
    // Every machine stopped at the splinter's tick: another tick is not this
    // game's. The values index the random table and the week.
    const auto cursor_ok = [](int32_t c) { return c >= 0 && c < RANDOM_TABLE_SIZE; };
    // Checked as a whole before anything is applied. Cursors run from 0 to RANDOM_TABLE_SIZE - 1
    // and the week's tick from 0 to PHASES_PER_WEEK - 1; the serial starts at 1.
    if (g.tick != tick_counter || g.serial < 1 || !cursor_ok(g.random_cursors[0]) || !cursor_ok(g.random_cursors[1]) ||
        g.random_values[0] < 0 || g.random_values[1] < 0 || g.week_tick < 0 || g.week_tick >= PHASES_PER_WEEK ||
        !plant_header_valid(g.plant_header))
        return refuse(s);
    if (!s.is_host) {
        apply_resync_globals(g);
        ++g_resync.globals_applied;
    }
    // Done on every machine, the host included, and only after the objects and global values are
    // in place.
    rebuild_after_resync();
    s.sync_state = SYNC_STATE_ARRIVED;
    if (s.is_host) restart_wait(false);
    // Comes last, so the new sums describe the repaired and rebuilt state.
    compute_sync_checksums(1);
}

void chore_resync_chimp(NetSession& s) { object_chore(s, CHORE_RESYNC_CHIMP, SYNC_CHI); }
void chore_resync_structure(NetSession& s) { object_chore(s, CHORE_RESYNC_STRUCTURE, SYNC_STR); }
void chore_resync_vegetation(NetSession& s) { object_chore(s, CHORE_RESYNC_VEGETATION, SYNC_VEG); }
void chore_resync_tribe(NetSession& s) { object_chore(s, CHORE_RESYNC_TRIBE, SYNC_TRI); }
void chore_resync_lord(NetSession& s) { object_chore(s, CHORE_RESYNC_LORD, SYNC_PLA); }
void chore_resync_game_block(NetSession& s) { object_chore(s, CHORE_RESYNC_GAME_BLOCK, SYNC_GAM); }
void chore_resync_missile(NetSession& s) { object_chore(s, CHORE_RESYNC_MISSILE, SYNC_FLY); }
void chore_resync_moat(NetSession& s) { object_chore(s, CHORE_RESYNC_MOAT, SYNC_MOAT); }
void chore_resync_link(NetSession& s) { object_chore(s, CHORE_RESYNC_LINK, SYNC_TELE); }
void chore_resync_zone(NetSession& s) { object_chore(s, CHORE_RESYNC_ZONE, SYNC_PIDI); }
// The layer commands share one table; the type passed on lets layer_fits() hold each to its own
// layers.
void chore_resync_layer_a(NetSession& s) { object_chore(s, CHORE_RESYNC_LAYER_A, SYNC_LAY); }
void chore_resync_layer_b(NetSession& s) { object_chore(s, CHORE_RESYNC_LAYER_B, SYNC_LAY); }
void chore_resync_layer_c(NetSession& s) { object_chore(s, CHORE_RESYNC_LAYER_C, SYNC_LAY); }
void chore_resync_pidi(NetSession& s) { object_chore(s, CHORE_RESYNC_PIDI, SYNC_ZONE); }

void chore_resync_applied(NetSession& s) {
    if (!executing(s)) return;
    const int32_t from = s.sender_slot;
    if (!counted_slot(s, from)) return refuse(s);
    if (!s.is_host || from == s.local_slot) return;
    // Relies on the order of the state values: anything from ARRIVED to CONFIRMED will do.
    if (s.sync_state < SYNC_STATE_ARRIVED || s.sync_state > SYNC_STATE_CONFIRMED) return refuse(s);
    // The level resync_wait_applied() waits for.
    g_resync.sums_state[from] = SUMS_CONFIRMED;
    note_answer(s);
}

void chore_resync_done(NetSession& s) {
    if (!executing(s) || !from_host(s)) return;
    if (s.sync_state != SYNC_STATE_ARRIVED && s.sync_state != SYNC_STATE_CONFIRMED) return refuse(s);
    Resync& r = g_resync;
    s.sync_state = SYNC_STATE_IDLE;
    // With this cleared and the state idle, the host refuses a report that comes late.
    g_sync_check.splinter_queued = 0;
    r.active = 0;
    r.last_tick = tick_counter;
    // Measured from the splinter, so it includes the waits for the players.
    r.last_ms = resync_now() - r.started_ms;
    ++r.done_count;
    show_overlay(0);
    // A new host's repair is done: its next two sync checks are skipped (the
    // repair's own sums come first).
    if (s.migration_skip != 0) {
        // The mark is cleared on every machine, but only the host sets the number of checks to
        // skip.
        s.migration_skip = 0;
        if (s.is_host) s.sync_skip_count = 2;
    }
}

}  // namespace vk
