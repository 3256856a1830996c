// The game-setup screen (20), where the players of a session choose the map,
// ready themselves, set the teams and talk before the host starts the game,
// and the launch screen (33) that waits for the players of a loaded
// networked game.
#pragma once

#include <cstdint>
#include <string>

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
    // The players' ids the list was built for: a joiner or a leaver
    // rebuilds it (the room on each map and every player's map check).
    int32_t built_for[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
};
extern SetupMapList g_setup_maps;

// Builds the list from the maps folder: multiplayer maps of at least two
// players; available when the map has room for everyone in the session.
void rebuild_setup_map_list();
// The host may start: every used slot ready, two teams or more with none
// of more than two players, and the chosen map available.
bool setup_may_start();
void game_setup_buttons(int32_t user_id);

// The option rows (their user ids): the host clicks a row to step its value;
// the others see the rows as they are.
constexpr int32_t SETUP_OPTION_LEVEL = 31;
constexpr int32_t SETUP_OPTION_GOLD = 14;
constexpr int32_t SETUP_OPTION_PEASANTS = 16;
constexpr int32_t SETUP_OPTION_LORDS = 22;
constexpr int32_t SETUP_OPTION_WALL_ASSAULTS = 83;  // "No wall assaults": the option flag value_44
constexpr int32_t SETUP_OPTION_KEEP = 1030;  // the hold time, with a computer lord only
// The start gold the host steps through, the first being the one offered.
constexpr int32_t SETUP_GOLD_STEPS[5] = {500, 1000, 2000, 5000, 10000};
// The host steps the option of a row to its next value (a new level brings
// its start goods and troops) and sends the block to every machine; false
// and nothing changed on a client or for another row.
bool change_setup_option(int32_t row);

// The chosen map's preview picture and description, as this machine loaded
// them (every machine follows the host's choice).
struct SetupPreview {
    char name[80] = {};  // the map they belong to, empty none
    bool has_picture = false;
    bool has_computer_lord = false;
    char description[1024] = {};
    std::u16string description_wide;  // a description from the message library
    int32_t description_height = 0;
    int32_t description_scroll = 0;
};
extern SetupPreview g_setup_preview;
// Loads the preview and description of the chosen map when the choice
// changed since the last load.
void refresh_setup_preview();

// The start of the game on this machine once CHORE_START_GAME ran: the
// world of the chosen map, then the game view after the fade.
void start_game_from_setup();

void register_mp_setup_screens();

// Back from a finished networked game to its setup, every player with the
// same slot: the per-game reset, the popups closed, sounds stopped, the
// host open to joiners again, and the game setup.
void restart_networked_game();

}  // namespace vk
