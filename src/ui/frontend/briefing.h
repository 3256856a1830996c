// The mission briefing (screen 28), shown before a mission or a custom
// scenario starts and opened again from the game. Until its own screen is
// built it keeps the least its callers need: entered, it goes on at once as
// its Start button does, into the mission (or back to the running game when
// opened from it).
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t BRIEFING_START = 10;
constexpr int32_t BRIEFING_BACK = 11;
constexpr int32_t BRIEFING_HELP = 9;  // the mission's help page in the briefing's help window

// The briefing's buttons: Start (10) starts the mission (outside custom
// scenarios: mission_start and the join) and enters the game, or returns to
// the game the briefing was opened from; Back (11) leaves for the main menu.
// A mission whose map does not start leaves for the main menu as well.
void briefing_action(int32_t id);
// Registers screen 28 unless its own screen is registered.
void register_briefing_screen();

}  // namespace vk
