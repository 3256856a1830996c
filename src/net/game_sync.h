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

// The sync check's computation for the local slot: `sync_total` and
// `sync_tick` of `NetSession` (skipped while `sync_skip_count` runs down).
// The per-object sums, the summary command and the comparison are built with
// the rest of the networked game.
void compute_sync_checksums(int32_t which);
// Built with the networked game; until then it does nothing.
void compare_sync_checksums();
void resync_collect_totals();
void resync_measure_objects();
void resync_send_objects();
void resync_wait_applied();
void wait_all_saved();
void check_team_victory();
void expire_alliance_offers();

}  // namespace vk
