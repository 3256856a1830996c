// The tutorial's gates and notes that the simulation asks. Built with the
// tutorial: until then every building is allowed and nothing is noted.
#pragma once

#include <cstdint>

namespace vk {

// 1 when the current tutorial step allows the action (kind 2: building the
// type); always 1 once the tutorial is over.
int32_t tutorial_allows(int32_t kind, int32_t value);
// Records the time of a tutorial event and returns it (non-zero).
int32_t tutorial_mark_event();
// The actions the simulation reports to the tutorial.
constexpr int32_t TUTORIAL_ACTION_PEASANT_ARRIVED = 9;  // value 1

// Remembers the player's last action (kind 7: a building of the type placed).
void tutorial_note_action(int32_t kind, int32_t value);

}  // namespace vk
