// The mission briefing (screen 28), shown before a mission or a custom
// scenario starts and opened again from the game. Before a campaign mission
// it shows the mission's name, the objectives of its winning trigger and
// the level, with Start (into the mission) and Back (to the main menu).
// Opened from the game, or for a custom scenario, it goes on at once as its
// Start button does (back to the running game, or into the scenario).
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t BRIEFING_START = 10;
constexpr int32_t BRIEFING_BACK = 11;
constexpr int32_t BRIEFING_HELP = 9;    // the mission's help page in the briefing's help window
constexpr int32_t BRIEFING_LEVEL = -1;  // the level, from the fourth military mission on
constexpr int32_t BRIEFING_OBJECTIVES = 40;

// The winning conditions of the scenario's first victory trigger: on, the
// amount (population, gold and goods scaled by the level), the parameter (a
// good) and whether the condition is met.
extern int32_t objective_enabled[BRIEFING_OBJECTIVES];
extern int32_t objective_amount[BRIEFING_OBJECTIVES];
extern int32_t objective_param[BRIEFING_OBJECTIVES];
extern int32_t objective_met[BRIEFING_OBJECTIVES];
void briefing_collect_objectives();

// The briefing's buttons: Start (10) starts the mission (outside custom
// scenarios: mission_start and the join) and enters the game, or returns to
// the game the briefing was opened from; Back (11) leaves for the main menu.
// A mission whose map does not start leaves for the main menu as well.
void briefing_action(int32_t id);
struct WidgetList;
extern WidgetList g_briefing_list;
// Registers screen 28 unless its own screen is registered.
void register_briefing_screen();

}  // namespace vk
