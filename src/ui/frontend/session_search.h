// The start of a networked game asked for on the command line: the search
// popup of a join ("+connect") and the hosting's way into the game setup
// ("+host").
#pragma once

#include <cstdint>

namespace vk {

// Gives the search popup its title, its per-frame join attempt and its
// cancel button.
void register_session_search_popup();
// After the command line was read at start-up: a host that opened its
// session goes to the game setup; a joiner goes to the multiplayer entry
// screen with the search popup open. Nothing happens without such options.
void enter_command_line_session();
// The search popup's per-frame work: tries the join and, once the host
// answered, closes the popup for the game setup.
void session_search_frame(int32_t user_id);
// The search popup's cancel: the session closes and the combat menu comes.
void session_search_cancel(int32_t user_id);

}  // namespace vk
