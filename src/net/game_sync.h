// What the game tick and the simulation use of the networked game: the sync
// checksums, the resynchronisation and save-wait steps, the per-tick checks
// of a networked game, the player slots and the end-of-game vote.
#pragma once

#include <cstdint>

namespace vk {

// An end-of-game proposal waiting for this machine's answer.
struct EndVote {
    int32_t awaiting_answer = 0;
    uint32_t arrived_ms = 0;  // wall clock when the proposal arrived
};

extern EndVote g_end_vote;

// 1 when the player slot 0..8 holds a player (its network player id is not
// -1): the lord is played by a person. 0 for any slot outside 0..8.
int32_t player_slot_used(int32_t slot);
// The used player slots 1..8 whose team is the slot's team (the slot itself
// included when used); 0 for a slot outside 1..8.
int32_t team_player_count(int32_t slot);

// A game-setup flag of the networked game's lobby: while it is clear a
// networked game charges no gold for recruits.
extern int32_t& game_setup_flags;  // NetSession.game_setup_flags

struct SaveChunkEntry;
class SaveChunkTable;
struct PresentationMask;
struct NetSession;

// Player slots 0..8 of the per-slot sums.
constexpr int32_t MAX_SYNC_SLOTS = 9;

// The sync checksum of one entry of the synchronised state's list: the
// platform's `checksum_blocks` over each of its objects (a record of 64
// bytes or more, else a block of 2,512 bytes; a last partial word padded
// with zeros) with the entry's presentation bits cleared, the objects' sums
// added.
uint32_t sync_entry_checksum(const SaveChunkEntry& entry);
// The checksum of the whole synchronised state of a list: every entry, each
// target once (a twin chunk and a second entry of an id count once), the
// entries' sums added. Two machines that computed the same world give the
// same value, whatever each drew, showed or clicked.
uint32_t sync_state_checksum(const SaveChunkTable& table);
uint32_t sync_state_checksum();
// The checksum of the whole person table (every record, live or not), as a
// networked save's header keeps it with the save's tick.
int32_t chimp_table_checksum();

// ---------------------------------------------------------------------------
// The sync check. Every 200 ticks each machine of a networked game sums its
// synchronised state object by object in twelve tables, keeps the sums and
// sends the host a summary (CHORE_SYNC_SUMMARY); the host compares the
// summaries of one tick and starts a resynchronisation (net/resync.h) at the
// first that differs. The twelve tables cover every entry of the state list
// once, presentation masked:
//   0 CHI persons, 1 STR buildings, 2 VEG plants, 3 TRI unit groups, 4 PLA
//   lords, 5 GAM the lords' game block, 6 LAY the map layers in chunks of
//   2,512 bytes, 7 FLY missiles, 8 MOAT moat tiles in chunks of 100, 9 TELE
//   region links, 10 PIDI pitch ditches in chunks of 100, 11 ZONE the rest of
//   the list in blocks of at most 6,400 bytes.
constexpr int32_t SYNC_TABLE_COUNT = 12;
enum SyncTableIndex : int32_t {
    SYNC_CHI = 0,
    SYNC_STR = 1,
    SYNC_VEG = 2,
    SYNC_TRI = 3,
    SYNC_PLA = 4,
    SYNC_GAM = 5,
    SYNC_LAY = 6,
    SYNC_FLY = 7,
    SYNC_MOAT = 8,
    SYNC_TELE = 9,
    SYNC_PIDI = 10,
    SYNC_ZONE = 11,
};
// The map layers: 21 layer indexes (0 the 32-bit tile flags, 1..9 the 16-bit
// layers, 10..20 the byte layers) of 130 chunk positions each.
constexpr int32_t SYNC_LAYER_INDEXES = 21;
constexpr int32_t SYNC_LAYER_POSITIONS = 130;
constexpr uint32_t SYNC_LAYER_CHUNK = 2512;
constexpr uint32_t SYNC_ZONE_BLOCK = 6400;
constexpr uint32_t SYNC_MOAT_CHUNK = 1600;
constexpr uint32_t SYNC_DITCH_CHUNK = 2000;
constexpr int32_t SYNC_TABLE_OBJECTS[SYNC_TABLE_COUNT] = {
    1500, 1000, 2000, 500, 9, 1, SYNC_LAYER_INDEXES* SYNC_LAYER_POSITIONS, 2000, 160, 200, 40, 512};
// Where each table's sums start in one slot's array of sums.
constexpr int32_t sync_table_first(int32_t table) {
    int32_t at = 0;
    for (int32_t t = 0; t < table; ++t) at += SYNC_TABLE_OBJECTS[t];
    return at;
}
constexpr int32_t SYNC_OBJECT_TOTAL = sync_table_first(SYNC_TABLE_COUNT);

// The label of a table on the network statistics page ("CHI" ... "ZONE").
const char* sync_table_label(int32_t table);

// One object of a table: its bytes in the owner's table and the mask of its
// presentation bits (the mask's records start at `data`). No bytes: the
// position holds no object (a layer index without a layer, a block past the
// end of the list).
struct SyncObject {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    const PresentationMask* mask = nullptr;
};

// The object at a table's position; false (and no bytes) for a table or a
// position out of range or empty.
bool sync_object(int32_t table, int32_t position, SyncObject& out);
// The layer index and chunk of a position of the layer table.
inline int32_t sync_layer_position(int32_t layer, int32_t chunk) { return layer * SYNC_LAYER_POSITIONS + chunk; }
// The width in bytes of a layer index's values (4, 2 or 1), 0 when the index
// has no layer.
int32_t sync_layer_width(int32_t layer);
// The object's sum: `checksum_blocks` over its bytes with the presentation
// bits cleared (a last partial word padded with zeros).
int32_t sync_object_sum(const SyncObject& object);
// Overwrites the object with `bytes` (its length), keeping this machine's
// presentation bits. False, and nothing changed, when the position holds no
// object or the length is not the object's.
bool apply_sync_object(int32_t table, int32_t position, const uint8_t* bytes, uint32_t length);
// Entries of the state list that no table covers (0 when the tables cover
// the whole list; the tests hold it there).
int32_t sync_uncovered_entries();

// The sums of every slot (index = player slot): each object's sum, each
// table's total, and whether the host has started a resynchronisation.
struct SyncCheck {
    int32_t object_sums[MAX_SYNC_SLOTS][SYNC_OBJECT_TOTAL] = {};
    int32_t table_totals[MAX_SYNC_SLOTS][SYNC_TABLE_COUNT] = {};
    int32_t splinter_queued = 0;
    int32_t summaries_received = 0;
};
extern SyncCheck g_sync_check;

// Every object's sum into `sums` (SYNC_OBJECT_TOTAL values) and each table's
// total into `totals`; returns the sum of the totals.
int32_t compute_object_sums(int32_t* sums, int32_t* totals);

// The sync check's computation for the local slot: every object's sum, the
// tables' totals and `sync_total` and `sync_tick` of `NetSession` (skipped
// while `sync_skip_count` runs down). Mode 0 (the game tick's, every 200
// ticks) also sends the summary; mode 1 (the resynchronisation's) does not.
void compute_sync_checksums(int32_t which);
// The host compares the summaries of one tick (every tick of a networked
// game); the first that differs from the host's own queues CHORE_SPLINTER.
void compare_sync_checksums();
// CHORE_SYNC_SUMMARY: the sender's arrival margin, sync total and its tick.
void chore_sync_summary(NetSession& s);
// A new networked game: no sums, no resynchronisation.
void reset_sync_check();

// The host's steps of a resynchronisation, one per game tick while
// `NetSession.sync_state` is set (net/resync.cpp).
void resync_collect_totals();
void resync_measure_objects();
void resync_send_objects();
void resync_wait_applied();

}  // namespace vk
