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

// A game-setup flag of the networked game's lobby: while it is clear a
// networked game charges no gold for recruits.
extern int32_t game_setup_flags;

// Built with the networked game; until then they do nothing.
void compare_sync_checksums();
void compute_sync_checksums(int32_t which);
void resync_collect_totals();
void resync_measure_objects();
void resync_send_objects();
void resync_wait_applied();
void wait_all_saved();
void check_team_victory();
void expire_alliance_offers();

}  // namespace vk
