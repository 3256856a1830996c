#include "net/game_stats.h"

namespace vk {

GameStats g_game_stats;

void game_stats_start(const NetSession& s) {
    GameStats& g = g_game_stats;
    g = GameStats{};
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        g.slot_in_game[k] = s.slot_dpid[k] != -1 ? 1 : 0;
        g.hold_countdown[k] = 10000000;
    }
}

}  // namespace vk
