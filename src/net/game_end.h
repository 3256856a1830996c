// Saving a networked game together, loading one, players leaving and the
// end of a game by agreement.
//
// A save is a lock-step command from the host: at its tick every machine
// writes the same file (the shared form: nothing only this machine sees
// goes into it, so the files are alike byte for byte) and waits; the
// clients report, and the host ends the wait for everyone (or drops the
// players that stay silent, or ends the game when nobody answers). A
// networked save is loaded by an immediate command from the host. A player
// who leaves loses his lord's possessions on every machine at one tick. The
// end vote: a proposal, an answer from every player, and the end.
//
// Each handler checks its sender before it acts: what only the host may
// send comes from the host, a player acts for his own slot, and a player
// who has left the game has no say. A refused command changes nothing and
// is counted.
#pragma once

#include "net/net_session.h"

#include <cstdint>

namespace vk {

// How long the host waits for the players' reports of a save.
constexpr uint32_t SAVE_WAIT_MS = 45000;

struct GameEnd {
    // The host's save wait: which slots have saved (or hold no player),
    // whether any report came and when the wait started or the last report
    // came.
    int32_t player_saved[MAX_PLAYER_SLOTS + 1] = {};
    int32_t save_reports_seen = 0;
    uint32_t wait_started = 0;
    // The result of this machine's last save (SAVE_OK or a SAVE_ERR code)
    // and how many it wrote.
    int32_t last_save_result = 0;
    int32_t saves_written = 0;
    // The local player's own removal message was posted (once per game).
    int32_t local_drop_shown = 0;
    // The end vote: 0 none, 1 another player's proposal is open here, 2 this
    // machine proposed and collects the answers.
    int32_t end_vote_state = 0;
    int32_t end_proposer = 0;  // the slot whose proposal is open
    int32_t end_votes[MAX_PLAYER_SLOTS + 1] = {};
    uint32_t end_proposal_time = 0;
    // The clock of the waits and the vote (milliseconds; tests set their own).
    uint32_t (*clock)() = net_clock_ms;
};

extern GameEnd g_game_end;

// A new session or game: no wait, no vote, nobody's message shown.
void reset_game_end();

void chore_save_game(NetSession& s);
void chore_save_done(NetSession& s);
void chore_wait_end(NetSession& s);
void chore_load_game(NetSession& s);
void chore_player_quit(NetSession& s);
void chore_player_dropped(NetSession& s);
void chore_end_game(NetSession& s);
void chore_propose_end(NetSession& s);
void chore_answer_end(NetSession& s);

// Writes the running game as saves\<name>.msv in the shared form, with the
// tick and the checksum in its header: the presentation of every table
// (what only this machine draws, selects or scrolls) is left out, the local
// lord is written as the host's. The file is replaced only once it was
// written whole. SAVE_OK or a SAVE_ERR code.
int32_t write_shared_save(const char* name, int32_t tick, int32_t checksum);
// Loads saves\<name>.msv into the running game: the whole file is read and
// checked first, and a refused file leaves the game as it was. After the
// load this machine keeps its own lord and hears every player from the
// loaded tick on. SAVE_OK or a SAVE_ERR code.
int32_t load_networked_game(const char* name);

// The others removed this machine's player from the game (the host's goodbye
// said so, with `reason`, or its own silence was longer than they keep a
// silent player): he leaves the game as a removed player: his removal on
// his message line (once per game), the connection screen with the
// removal notice and his name with the reason under its title. Nothing
// happens when he is out already (kicked, or leaving).
void leave_removed_game(NetSession& s, int32_t reason);

// A player's lord leaves the game on this machine: his possessions go, the
// slot empties and the others are told (the machines do this at one tick).
void remove_player_slot(NetSession& s, int32_t slot);

// The host's step of a save wait (the game tick runs it while
// NetSession.wait_state is set): everyone saved: the wait ends; a report
// came but some players stay silent for SAVE_WAIT_MS: they are dropped and
// the wait ends; nobody answered for SAVE_WAIT_MS: the game ends.
void wait_all_saved();

}  // namespace vk
