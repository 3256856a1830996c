// The campaigns' mission lists: the military list (screen 38, from the
// combat menu) and the economic list (screen 39, from the economics menu).
// Only the missions up to the highest one reached in the campaign can be
// chosen (every one while all_missions_open is set); Start, or a second
// click on the same row within half a second, hands the chosen mission to
// the campaign's advance.
#pragma once

#include "ui/widgets.h"

#include <cstdint>

namespace vk {

constexpr int32_t MISSION_LIST_BACK = 18;
constexpr int32_t MISSION_LIST_START = 13;
constexpr int32_t MISSION_NAME_GROUP = 197;
constexpr int32_t MILITARY_LIST_ROWS = 21;  // missions 1..21
constexpr int32_t ECONOMIC_LIST_FIRST = 33, ECONOMIC_LIST_LAST = 37;
constexpr uint32_t MISSION_LIST_DOUBLE_CLICK_MS = 500;

// The selected mission (GameFacts.mission while a list shows) and the last
// row click.
extern int32_t mission_list_last_row;
extern uint32_t mission_list_last_click;

// Whether the current list's mission n may be chosen.
bool mission_list_row_open(int32_t mission);
// A click on the row of mission n at the millisecond clock `now`: selects
// it, or starts it when the same row was clicked less than 500 ms before.
void mission_list_row_click(int32_t mission, uint32_t now);
// The list's buttons: Back (18) and Start (13), and rows by -mission.
void mission_list_action(int32_t user_id);

extern WidgetList g_military_missions_list;
extern WidgetList g_economic_missions_list;
void register_mission_list_screens();

}  // namespace vk
