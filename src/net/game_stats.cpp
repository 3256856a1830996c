/*
 * Keeps the per-player figures of a networked game inside the session block. Each note call passes
 * the same gate on game mode and slot, then adds to a figure, keeps an extreme or overwrites a
 * countdown. The resets and starts skip that gate and write every index, 0 included.
 * `game_stats_begin_hold` has to follow `game_stats_start`, which clears the computer lord flag
 * that it sets.
 */
#include "net/game_stats.h"

#include "buildings/goods_ids.h"
#include "net/game_facts.h"

#include <algorithm>
#include <climits>

namespace vk {

NetSessionBlock g_net_session_block;
GameStats& g_game_stats = g_net_session_block.stats;

namespace {

// Only a networked game counts, and only for a player's slot.
bool counting(int32_t slot) {
    return g_game_facts.game_mode == GAME_MODE_MULTIPLAYER && slot >= 1 && slot <= MAX_PLAYER_SLOTS;
}

// The sum is made in 64 bits and clamped, so a full figure stays at INT32_MAX instead of
// overflowing.
void add_held(int32_t& figure, int64_t amount) {
    figure = static_cast<int32_t>(std::clamp<int64_t>(int64_t{figure} + amount, INT32_MIN, INT32_MAX));
}

}  // namespace

void game_stats_reset_session() {
    GameStats& g = g_game_stats;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
        g.buildings_damaged[k] = 0;
        g.food[k] = 0;
        g.wood[k] = 0;
        g.stone[k] = 0;
        g.iron[k] = 0;
        g.pitch[k] = 0;
        g.hold_countdown[k] = HOLD_COUNTDOWN_NONE;
    }
}

void game_stats_start(const NetSession& s) {
    GameStats& g = g_game_stats;
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
        // Slot 0 is never marked, whatever its id; a `slot_dpid` of -1 means the slot has no
        // player.
        g.slot_in_game[k] = k >= 1 && s.slot_dpid[k] != -1 ? 1 : 0;
        g.gold[k] = 0;
        g.peak_population[k] = 0;
        g.fear_high[k] = 0;
        // Cleared with its partner: the face shows both, and a lord's worst
        // fear of an earlier game is no part of this one.
        g.fear_low[k] = 0;
        for (int32_t& kills : g.kill_table[k]) kills = 0;
    }
    g.computer_lord_game = 0;
}

void game_stats_begin_hold(const NetSession& s, int32_t keep_value, int32_t computer_lord) {
    GameStats& g = g_game_stats;
    g.hold_countdown_start = keep_value;
    // A slot without a player never held anything: it sorts last even when
    // no reset of the session came before this game.
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k)
        g.hold_countdown[k] = k >= 1 && s.slot_dpid[k] != -1 ? keep_value : HOLD_COUNTDOWN_NONE;
    g.computer_lord_game = computer_lord != 0 ? 1 : 0;
}

void game_stats_note_kill(int32_t killer, int32_t victim) {
    // Both slots must count, so a kill by or of slot 0 is ignored, as is a player's kill of his
    // own unit.
    if (!counting(killer) || !counting(victim) || killer == victim) return;
    add_held(g_game_stats.kill_table[killer][victim], 1);
}

void game_stats_note_gold(int32_t slot, int32_t amount) {
    if (!counting(slot) || amount <= 0) return;
    add_held(g_game_stats.gold[slot], amount);
}

void game_stats_note_population(int32_t slot, int32_t population) {
    if (!counting(slot)) return;
    g_game_stats.peak_population[slot] = std::max(g_game_stats.peak_population[slot], population);
}

// Zero changes neither extreme. After factors 3, -2 and 1 from a cleared start, the high is 3 and
// the low is -2.
void game_stats_note_fear(int32_t slot, int32_t fear_factor) {
    if (!counting(slot)) return;
    GameStats& g = g_game_stats;
    if (fear_factor > 0) g.fear_high[slot] = std::max(g.fear_high[slot], fear_factor);
    if (fear_factor < 0) g.fear_low[slot] = std::min(g.fear_low[slot], fear_factor);
}

// Hits are counted, not their strength: a damage of 50 adds 1, the same as a damage of 5.
void game_stats_note_damage(int32_t slot, int32_t damage) {
    if (!counting(slot) || damage <= 0) return;
    add_held(g_game_stats.buildings_damaged[slot], 1);
}

void game_stats_note_delivery(int32_t slot, int32_t good, int32_t amount) {
    if (!counting(slot) || amount <= 0) return;
    GameStats& g = g_game_stats;
    // Points at the whole array of the chosen good; the slot is applied once, after the switch.
    int32_t* figure = nullptr;
    switch (good) {
        case GOOD_MEAT:
        case GOOD_APPLES:
        case GOOD_CHEESE: figure = g.food; break;
        case GOOD_WOOD: figure = g.wood; break;
        case GOOD_STONE: figure = g.stone; break;
        case GOOD_IRON: figure = g.iron; break;
        case GOOD_PITCH: figure = g.pitch; break;
        default: return;
    }
    add_held(figure[slot], amount);
}

// The latest value replaces the old one, with no minimum kept, so a countdown that rises again is
// stored as it is.
void game_stats_note_hold(int32_t slot, int32_t countdown) {
    if (!counting(slot)) return;
    g_game_stats.hold_countdown[slot] = countdown;
}

}  // namespace vk
