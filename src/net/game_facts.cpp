#include "net/game_facts.h"

namespace vk {

GameFacts g_game_facts;
int32_t& scenario_type = g_game_facts.scenario_type;

}  // namespace vk
