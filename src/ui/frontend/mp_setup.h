// The game-setup screen (20), where the players of a session choose the map,
// ready themselves, set the teams and talk before the host starts the game,
// and the launch screen (33) that waits for the players of a loaded
// networked game.
#pragma once

#include <cstdint>

namespace vk {

struct WidgetList;
extern WidgetList g_mp_setup_list;

constexpr int32_t SETUP_MAP_ROWS = 8;

// The map list of the setup screen.
struct SetupMapList {
    int32_t count = 0;
    int32_t top = 0;
    int32_t selected = -1;
    int32_t rebuild = 1;
    char names[500][80] = {};
    int32_t players[500] = {};
    int32_t computer_lord[500] = {};
    int32_t available[500] = {};
};
extern SetupMapList g_setup_maps;

// Builds the list from the maps folder: multiplayer maps of at least two
// players; available when the map has room for everyone in the session.
void rebuild_setup_map_list();
// The host may start: every used slot ready, two teams or more with none
// of more than two players, and the chosen map available.
bool setup_may_start();
void game_setup_buttons(int32_t user_id);

// The start of the game on this machine once CHORE_START_GAME ran: the
// world of the chosen map, then the game view after the fade.
void start_game_from_setup();

void register_mp_setup_screens();

}  // namespace vk
