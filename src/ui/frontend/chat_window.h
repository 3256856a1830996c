// The players' messages on screen: the message line over the game view
// (the four newest messages, each shown for ten seconds), the longer
// history of the game-setup screen, and the message window (chosen
// recipients, a text or one of the twenty taunts).
#pragma once

#include <cstdint>

namespace vk {

// The message line's drawer (the chat overlay): rows 14 pixels apart going
// up from (x, y), newest lowest.
void draw_messages(int32_t x, int32_t y, int32_t value);
// The text colour of a player slot's lord (white for none).
int32_t player_colour(int32_t slot);
// The bright variant of the slot's colour (white for none): names on the
// dark boxes of the end of a game, where the plain dark blue of colour 1
// would not be read.
int32_t bright_player_colour(int32_t slot);
// The setup screen's history: up to four rows from `scroll` entries before
// the newest, going up from (x, y).
void draw_message_history(int32_t x, int32_t y, int32_t scroll);

// The message window's buttons: n below 0 chooses player -n alone; 31
// everybody, 32 nobody else, 33 sends the text, 34 closes, 35 the local
// player's team. The local player always stays a recipient.
void chat_player_button(int32_t n);
// Toggles recipient -n (n below 0), the local player staying one: a right
// click on a player's button.
void chat_toggle_recipient(int32_t n);
// Sends taunt n to the chosen recipients.
void chat_send_taunt(int32_t n);

void register_chat_window();

}  // namespace vk
