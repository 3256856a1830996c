// The tutorial (mission 30 in game mode 4): the gates and notes that the
// rest of the game asks of it. Built with the tutorial's steps; until then
// every action is allowed and only the last action told is remembered.
#pragma once

#include <cstdint>

namespace vk {

// The actions the interface and the simulation report to the tutorial.
constexpr int32_t TUTORIAL_ACTION_BUILDING_CHOSEN = 6;
constexpr int32_t TUTORIAL_ACTION_BUILDING_PLACED = 7;
constexpr int32_t TUTORIAL_ACTION_BUILD_MENU_REQUESTED = 11;

struct TutorialState {
    int32_t last_action = 0;
    int32_t last_value = 0;
};
extern TutorialState g_tutorial_state;

// 1 when the current tutorial step allows the action (kind 2: building the
// type); always 1 once the tutorial is over.
int32_t tutorial_allows(int32_t kind, int32_t value);
// Records the time of a tutorial event and returns it (non-zero).
int32_t tutorial_mark_event();
// The actions the simulation reports to the tutorial.
constexpr int32_t TUTORIAL_ACTION_PEASANT_ARRIVED = 9;  // value 1

// The tutorial's per-tick step (game mode 4), before the scenario's events.
// Built with the tutorial's steps; does nothing yet.
void tutorial_tick();

// Remembers the last action and its value; a build-menu request (11) does
// not replace a remembered placement (7).
void tutorial_note_action(int32_t kind, int32_t value);

}  // namespace vk
