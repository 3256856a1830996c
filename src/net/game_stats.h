// The per-player statistics of a networked game, read by the results table
// of the victory and defeat screens: the kills of each player's units by
// each other player, goods won and delivered, the peak population and the
// extremes of the fear factor, buildings damaged, and the countdown of a
// hold on the computer lord's keep. Slots 1..8; index 0 holds nothing.
// When each lord was last alive and the lords each one killed are kept in
// the session (NetSession.survival_tick, NetSession.lords_killed).
#pragma once

#include "net/net_session.h"

#include <cstdint>

namespace vk {

struct GameStats {
    int32_t kill_table[MAX_PLAYER_SLOTS + 1][MAX_PLAYER_SLOTS + 1] = {};  // [killer][victim]
    int32_t gold[MAX_PLAYER_SLOTS + 1] = {};
    int32_t peak_population[MAX_PLAYER_SLOTS + 1] = {};
    int32_t fear_high[MAX_PLAYER_SLOTS + 1] = {};
    int32_t fear_low[MAX_PLAYER_SLOTS + 1] = {};
    int32_t buildings_damaged[MAX_PLAYER_SLOTS + 1] = {};
    int32_t food[MAX_PLAYER_SLOTS + 1] = {};
    int32_t wood[MAX_PLAYER_SLOTS + 1] = {};
    int32_t stone[MAX_PLAYER_SLOTS + 1] = {};
    int32_t iron[MAX_PLAYER_SLOTS + 1] = {};
    int32_t pitch[MAX_PLAYER_SLOTS + 1] = {};
    int32_t hold_countdown[MAX_PLAYER_SLOTS + 1] = {};
    int32_t hold_countdown_start = 0;
    int32_t slot_in_game[MAX_PLAYER_SLOTS + 1] = {};  // the slot held a player at the game's start
    int32_t computer_lord_game = 0;                   // the game started with a computer lord
};

extern GameStats g_game_stats;

// A networked game starts: every count is cleared and the slots holding a
// player are marked in the game. A slot's countdown starts far away.
void game_stats_start(const NetSession& s);

}  // namespace vk
