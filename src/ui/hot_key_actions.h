// The game's hot keys: the actions of the plain keys, of the keys with Alt
// and of Esc's back-navigation, as tables the window procedure's hot keys
// (platform/input/hot_keys.h) look up.
//
// Nothing here changes the shared world directly in a networked game: the
// keys that touch the simulation (pause, game speed, the developer keys)
// act only outside networked games as the tables say, and the selection and
// chat keys go through their owners' commands.
#pragma once

#include <cstdint>

namespace vk {

// Developer switch: Alt+Shift+A outside the game views turns it on; it
// enables the developer hot keys.
extern int32_t developer_keys;
// The signpost tour's current entry (S key).
extern int32_t signpost_tour_index;

// Hands the game's key tables to the hot keys; run at start-up, before the
// first window message.
void register_hot_key_actions();

// Esc: back-navigation (the first matching row acts).
void escape_key();

}  // namespace vk
