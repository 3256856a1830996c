// The multiplayer entry screen (19): the connection popup (host a game or
// join one by address and port, over TCP/IP, the only link there is here)
// and the list of the games found at that address, with its searching
// animation.
#pragma once

#include <cstdint>

namespace vk {

struct WidgetList;
extern WidgetList g_mp_entry_list;

constexpr int32_t DEFAULT_GAME_PORT = 7200;

// The port typed in the port field, or the default when it holds none.
int32_t typed_game_port();

// Hosts a game on the typed port under "Valdremark-" and the player's name,
// as the connection popup's Host does: the game setup next, this player in
// slot 1. False (and no session) when the port could not be had.
bool host_game_on_typed_port();

// The connection popup's and the session list's actions by user id.
void connection_screen_buttons(int32_t user_id);
void session_list_buttons(int32_t user_id);
// The session list's frame: the join to the typed address goes a step on;
// a failed one reopens the connection popup with its notice.
void sessions_frame(int32_t);

// The searching animation's frame for its n-th drawing (collection 46).
int32_t searching_frame(int32_t n);

void register_mp_entry_screen();

}  // namespace vk
