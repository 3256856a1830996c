// The start of a networked game: the chosen map becomes a fresh world with
// one keep per player, the start goods, troops and market of the start
// level, run on every machine by the handler of CHORE_START_GAME.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t START_LEVELS = 6;  // start levels 0..5
constexpr int32_t START_GOOD_COLUMNS = 20;
constexpr int32_t START_TROOP_COLUMNS = 10;
constexpr int32_t START_POSITIONS = 8;

// One row of the level tables.
struct StartLevelRow {
    int32_t goods[START_GOOD_COLUMNS];
    int32_t goods_allowed[START_GOOD_COLUMNS];
    int32_t troops[START_TROOP_COLUMNS];
    int32_t troops_allowed[START_TROOP_COLUMNS];
};

// The row of start level L (clamped to 0..5).
const StartLevelRow& start_level_row(int32_t level);
// The good (2..24) of start-goods column c (0..18), 0 for the unused last
// column or outside.
int32_t start_good_of_column(int32_t column);
// The start gold the setup screen offers first.
constexpr int32_t SETUP_START_GOLD = 500;
// The market's buy and sell price of each good 0..24 at a networked game's
// start.
extern const int32_t MP_MARKET_BUY[25];
extern const int32_t MP_MARKET_SELL[25];

// Fills the option block's start goods and start troops from the row of its
// start level and its start gold with the setup's first gold value.
void take_level_start_values();

// What the last start found and did (for the interface and the tests).
struct MultiplayerStart {
    int32_t result = 0;  // 0 none yet, 1 started, negative: the map was refused (the saved-data error)
    int32_t position_count = 0;
    int32_t position_x[START_POSITIONS + 1] = {};  // 1-based, tile of each start position
    int32_t position_y[START_POSITIONS + 1] = {};
    int32_t slot_position[START_POSITIONS + 1] = {};  // the position each slot took, 0 none
    int32_t keep_slot[START_POSITIONS + 1] = {};      // the keep each slot was given
    int32_t computer_slot = 0;                        // the slot of the computer lord, 0 none
};
extern MultiplayerStart g_mp_start;

// Loads "<NetSession.map_name>.map" from the maps folder and turns it into
// the networked game's world: the slots in use take the map's keeps in
// slot order, the lords left over lose their possessions, and the start
// values of the option block's level. Returns 1, or the saved-data error of
// a refused map (then nothing of the world changed).
int32_t start_multiplayer_game();

// The computer lord of a loaded networked game: the first empty slot whose
// lord still holds a keep, when the game's map has a computer lord; else 0.
int32_t loaded_computer_lord_slot();
// The launch of a loaded networked game, on the host: every empty slot but
// the computer lord's loses its possessions, through CHORE_CLEAR_EMPTY_LORDS
// so that it happens at one tick on every machine. Returns the slots' mask
// (bit k for slot k), 0 when none was sent.
int32_t queue_clear_empty_lords();

// The launch of a loaded networked game, each frame of the launch screen
// until it returns 1: once every saved player is back (the host: each
// claimed his lord; a client: the host said so), the host tells everyone
// and the empty slots' lords go in lock-step; the autosave clock restarts
// and the game opens on page 10. 0 while players are awaited.
int32_t launch_loaded_game();

struct NetSession;
void chore_clear_empty_lords(NetSession& s);

}  // namespace vk
