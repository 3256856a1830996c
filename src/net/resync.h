// The resynchronisation of a networked game whose machines no longer agree
// (the sync check found it, net/game_sync.h). Every machine stops the
// simulation and reports its tables' totals; the host names the tables that
// differ; every machine sends its sums of those tables' objects; the host
// sends its own copy of every object whose sum differs anywhere, a budget of
// bytes per tick with an acknowledgement between batches, then the global
// counters; every machine applies them, rebuilds what is derived from them
// and confirms, and play resumes. A player that stops answering is dropped;
// when nobody answers the game ends.
//
// What a peer sends here is checked before anything is applied: only the
// host's copies and steps are taken, each in its step of the protocol, with
// its size, tables, indexes and values in range; reports and sums come only
// from players in the game. The sender is the connection's.
#pragma once

#include "net/game_sync.h"

#include <cstddef>
#include <cstdint>

namespace vk {

struct NetSession;

// A step waits this long after the latest answer before it drops the players
// that have not answered (reason 63), and this long with no answer at all
// before it ends the game.
constexpr uint32_t RESYNC_DROP_MS = 45000;
constexpr uint32_t RESYNC_END_MS = 60000;
// Bytes the host sends per tick: the larger budget while every player's
// average half round trip is at most 2 ticks.
constexpr int32_t RESYNC_BUDGET_FAST = 40000;
constexpr int32_t RESYNC_BUDGET_SLOW = 10000;

// `NetSession.sync_state` values.
constexpr int32_t SYNC_STATE_IDLE = 0;
constexpr int32_t SYNC_STATE_TABLES_KNOWN = 1;
constexpr int32_t SYNC_STATE_SENDING = 2;
constexpr int32_t SYNC_STATE_ARRIVED = 3;
constexpr int32_t SYNC_STATE_CONFIRMED = 4;
constexpr int32_t SYNC_STATE_SPLINTERED = 10;
constexpr int32_t SYNC_STATE_REPORTED = 11;

struct Resync {
    uint8_t flags[SYNC_TABLE_COUNT] = {};  // 1: the table is repaired
    int32_t report_received[MAX_SYNC_SLOTS] = {};
    int32_t sums_state[MAX_SYNC_SLOTS] = {};  // 1 sums arrived, 2 confirmed
    int32_t progress_ack[MAX_SYNC_SLOTS] = {};
    int32_t bytes_total = 0;
    int32_t bytes_sent = 0;
    int32_t active = 0;
    int32_t budget = RESYNC_BUDGET_FAST;
    int32_t phase = 0;     // the table the host's sending resumes at
    int32_t position = 0;  // and the object
    // The wait clock: the latest answer (or the step's start), and whether
    // any answer came in this step.
    uint32_t started_ms = 0;
    uint32_t wait_started_ms = 0;
    int32_t answer_seen = 0;
    int32_t end_requested = 0;
    // The clock of the waits (tests put their own here).
    uint32_t (*clock)() = nullptr;

    // What the last resynchronisation did, for the statistics page and the
    // test player: objects sent by the host per table, objects applied here
    // per table, the globals, its tick and how long it took.
    int32_t sent[SYNC_TABLE_COUNT] = {};
    int32_t applied[SYNC_TABLE_COUNT] = {};
    int32_t globals_sent = 0;
    int32_t globals_applied = 0;
    int32_t done_count = 0;
    int32_t last_tick = 0;
    uint32_t last_ms = 0;
    int32_t refused = 0;  // resynchronisation commands refused
};

extern Resync g_resync;

// CHORE_RESYNC_GLOBALS as it travels (64 bytes, little-endian): the host's
// global counters, which no object of the tables carries.
struct ResyncGlobals {
    int32_t serial;             // +0 the serial counter persons, buildings, missiles and groups share
    int16_t random_values[2];   // +4 the random table's last two values (the second cursor's first)
    int32_t random_cursors[2];  // +8 the random table's two cursors (first, second)
    int32_t spare[2];           // +16 read by nothing; sent as 0
    int32_t editor_placements;  // +24 the editor's placement counter: this game keeps none; sent as 0
    int32_t plant_header[7];    // +28 the plant table's header (the wind's seven words, chunk 1017)
    int32_t tick;               // +56 the tick counter
    int32_t week_tick;          // +60 the tick within the scenario week (0..199)
};
static_assert(sizeof(ResyncGlobals) == 64);
static_assert(offsetof(ResyncGlobals, serial) == 0);
static_assert(offsetof(ResyncGlobals, random_values) == 4);
static_assert(offsetof(ResyncGlobals, random_cursors) == 8);
static_assert(offsetof(ResyncGlobals, spare) == 16);
static_assert(offsetof(ResyncGlobals, editor_placements) == 24);
static_assert(offsetof(ResyncGlobals, plant_header) == 28);
static_assert(offsetof(ResyncGlobals, tick) == 56);
static_assert(offsetof(ResyncGlobals, week_tick) == 60);

// This machine's global counters as the host sends them, and their taking
// over on a client (the record as it arrived, checked by its handler).
ResyncGlobals resync_globals_now();
void apply_resync_globals(const ResyncGlobals& g);

// The host before a splinter: every slot's answers cleared.
void clear_resync_answers();
// A player who left or was dropped has answered every step of the running
// (and any later) resynchronisation: nothing waits for him.
void resync_mark_answered(int32_t slot);
// A new networked game.
void reset_resync();
// The wait clock now (the injected clock, else the network's).
uint32_t resync_now();

// The handlers of the resynchronisation commands.
void chore_splinter(NetSession& s);
void chore_resync_report(NetSession& s);
void chore_resync_tables(NetSession& s);
void chore_resync_arrays(NetSession& s);
void chore_resync_size(NetSession& s);
void chore_resync_progress(NetSession& s);
void chore_resync_progress_ack(NetSession& s);
void chore_resync_globals(NetSession& s);
void chore_resync_chimp(NetSession& s);
void chore_resync_structure(NetSession& s);
void chore_resync_vegetation(NetSession& s);
void chore_resync_tribe(NetSession& s);
void chore_resync_lord(NetSession& s);
void chore_resync_game_block(NetSession& s);
void chore_resync_missile(NetSession& s);
void chore_resync_moat(NetSession& s);
void chore_resync_link(NetSession& s);
void chore_resync_zone(NetSession& s);
void chore_resync_layer_a(NetSession& s);
void chore_resync_layer_b(NetSession& s);
void chore_resync_layer_c(NetSession& s);
void chore_resync_pidi(NetSession& s);
void chore_resync_applied(NetSession& s);
void chore_resync_done(NetSession& s);

// The command that carries an object of a table.
int32_t resync_object_type(int32_t table, int32_t position);
// The bytes of RESYNC_ARRAYS for the flags.
int32_t resync_arrays_length(const uint8_t* flags);

}  // namespace vk
