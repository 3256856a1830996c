// The per-player statistics of a networked game, read by the results table
// of the victory and defeat screens: the kills of each player's units by
// each other player, goods won and delivered, the peak population and the
// extremes of the fear factor, buildings damaged, and the countdown of a
// hold on the computer lord's keep. Slots 1..8; index 0 holds nothing.
// When each lord was last alive and the lords each one killed are kept in
// the session (NetSession.survival_tick, NetSession.lords_killed).
//
// The counts change inside the tick, alike on every machine, so they are
// synchronised state: the session's block saved as chunk 1092 holds them,
// so a loaded networked game counts on from the saved figures (the record
// is part of that file format). Each code that owns an event counts it with
// one call below;
// a call counts only in a networked game (game mode 3) and only for slots
// 1..8. Two clearings, as each figure asks: the session's reset before a
// new setup (`game_stats_reset_session`) and the game's start
// (`game_stats_start`); a load takes the saved game's figures, a new map's
// start keeps the marks its game's start made.
#pragma once

#include "net/net_session.h"

#include <cstddef>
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

static_assert(sizeof(GameStats) == 764);
static_assert(offsetof(GameStats, gold) == 324);
static_assert(offsetof(GameStats, hold_countdown) == 684);
static_assert(offsetof(GameStats, hold_countdown_start) == 720);
static_assert(offsetof(GameStats, slot_in_game) == 724);
static_assert(offsetof(GameStats, computer_lord_game) == 760);

// The block of the session that a saved game carries as chunk 1092: the
// results figures, then bytes no table of the game uses (kept as a file
// holds them, so that a loaded file saves again whole).
constexpr uint32_t NET_SESSION_BLOCK_BYTES = 3084;
struct NetSessionBlock {
    GameStats stats;
    uint8_t carried_764[NET_SESSION_BLOCK_BYTES - sizeof(GameStats)];
};
static_assert(sizeof(NetSessionBlock) == NET_SESSION_BLOCK_BYTES);
static_assert(offsetof(NetSessionBlock, carried_764) == 764);
extern NetSessionBlock g_net_session_block;

// The figures in the block.
extern GameStats& g_game_stats;

// The hold countdown of a slot that never started one: far beyond any keep
// value, so it sorts last in the hold order.
constexpr int32_t HOLD_COUNTDOWN_NONE = 10000000;

// The session is reset before a new setup: buildings damaged, the goods
// delivered and the hold countdowns start again (the countdowns far away).
void game_stats_reset_session();
// A networked game starts: the slots holding a player are marked in the
// game; the kill table, gold, peak population and both fear extremes are
// cleared (for every slot: a slot empty now keeps no earlier game's figures).
void game_stats_start(const NetSession& s);
// The game's start gives every slot with a player the keep value as its
// hold countdown (the others stay far away); `computer_lord` is set when
// the game has a computer lord.
void game_stats_begin_hold(const NetSession& s, int32_t keep_value, int32_t computer_lord);

// --- Counting, one call at each owner's site ---
// A unit of `victim` died with `killer` as its last attacker (another slot).
void game_stats_note_kill(int32_t killer, int32_t victim);
// Gold won: a market sale's value or an enemy lord's bounty (amount > 0).
void game_stats_note_gold(int32_t slot, int32_t amount);
// The slot's population this tick: its peak is kept.
void game_stats_note_population(int32_t slot, int32_t population);
// The lord's fear factor while his own person lives: the highest positive
// and the lowest negative value are kept.
void game_stats_note_fear(int32_t slot, int32_t fear_factor);
// A building or wall tile took `damage` (above 0) from the slot: one more.
void game_stats_note_damage(int32_t slot, int32_t damage);
// The slot's worker stored `amount` units of `good`: meat, apples and
// cheese are food; wood, stone, iron and pitch count each in their own
// figure; any other good counts nothing.
void game_stats_note_delivery(int32_t slot, int32_t good, int32_t amount);
// The slot's own hold countdown after this tick's hold of the keep.
void game_stats_note_hold(int32_t slot, int32_t countdown);

}  // namespace vk
