// The tutorial (mission 30 in game mode 4): what the rest of the game tells
// it. Built with the tutorial's steps; until then it only remembers the last
// action it was told of.
#pragma once

#include <cstdint>

namespace vk {

// The actions the interface reports to the tutorial.
constexpr int32_t TUTORIAL_ACTION_BUILDING_CHOSEN = 6;
constexpr int32_t TUTORIAL_ACTION_BUILDING_PLACED = 7;
constexpr int32_t TUTORIAL_ACTION_BUILD_MENU_REQUESTED = 11;

struct TutorialState {
    int32_t last_action = 0;
    int32_t last_value = 0;
};
extern TutorialState g_tutorial_state;

// Remembers the last action and its value; a build-menu request (11) does
// not replace a remembered placement (7).
void tutorial_note_action(int32_t kind, int32_t value);

}  // namespace vk
