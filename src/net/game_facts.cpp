/*
 * Holds the game-wide record and restarts its battle news; `scenario_type` is a second name for
 * the record's field, not a copy.
 */
#include "net/game_facts.h"

#include "military/tribes.h"

namespace vk {

GameFacts g_game_facts;
int32_t& scenario_type = g_game_facts.scenario_type;

void reset_battle_news(int32_t now_ms) {
    GameFacts& g = g_game_facts;
    g.battle_activity = 0;
    g.last_battle_activity = 0;
    g.battle_activity_start = now_ms;
    g_siege_ai.wall_hits = 0;
    g_siege_ai.force_replans = 0;
    g_siege_ai.keep_intruders = 0;
}

}  // namespace vk
