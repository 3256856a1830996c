// The overlays of a networked game: the lag notice about a silent player
// (with the host's countdown and Remove button), the latency table, the
// owner under the pointer and the players' boxes.
#pragma once

#include <cstdint>

namespace vk {

// The lag notice's millisecond clock (the network's; tests set their own).
extern uint32_t (*g_lag_notice_clock)();

// A networked game on a map with a hill (a King of the Hill game: the map's
// computer lord holds the hill keep). Only such a game shows the players'
// boxes with their hill counts (OVERLAY_MP_PLAYERS), and the lag notice and
// the resynchronisation box then sit this much lower, below those boxes.
bool hill_game();
constexpr int32_t HILL_BOX_DROP = 65;
int32_t hill_box_drop();

// OVERLAY_LAG_NOTICE: the player the lag warning names, and what became of
// him; on the host it decides the notice (gone, back) and offers Remove.
void draw_lag_notice(int32_t x, int32_t y, int32_t value);
// The notice's input, at its screen position, before the screen's: true
// while the pointer is on the host's Remove button; a press there is the
// button's (to its release) and removes the player.
bool lag_notice_input(int32_t x, int32_t y, int32_t value);
// The host's Remove button on the lag notice was clicked: the notice "the
// host's choice" goes to everyone and the silent player is dropped.
void lag_notice_remove();
// OVERLAY_MP_LATENCY: each player's slot and round trip.
void draw_latency_table(int32_t x, int32_t y, int32_t value);
// OVERLAY_MP_OWNER: the player owning the person or building under the
// pointer, in his colour.
void draw_owner_name(int32_t x, int32_t y, int32_t value);
// OVERLAY_MP_PLAYERS: a box for each player: his name and his lord's count
// of the hold time left.
void draw_player_boxes(int32_t x, int32_t y, int32_t value);

}  // namespace vk
