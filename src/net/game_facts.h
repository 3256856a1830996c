// The game-wide facts of the session: what kind of game runs (mode,
// mission, scenario type), whether it runs, and the few facts of this
// machine's screens that the simulation reads. The session owns the record;
// the interface reads and sets it here, the simulation reads it and never
// reaches up into the screens.
//
// Two kinds of field:
// - the game's own facts (mode, mission, campaign phase, the game page the
//   view opens with, ...), written where they change: the start of a game,
//   the menus, the tick;
// - facts of this machine's screens (the current screen, the open page and
//   its building, a menu that pauses the game, the warning overlay, the
//   hidden panel, the person debug window), published by the interface
//   before every frame's ticks and before it draws the world
//   (`publish_game_facts`, src/ui/screens.*). The camera and the drawing
//   read them too.
#pragma once

#include <cstdint>

namespace vk {

enum GameMode : int32_t {
    GAME_MODE_MILITARY = 0,
    GAME_MODE_MAP_EDITOR = 1,
    GAME_MODE_CUSTOM = 2,
    GAME_MODE_MULTIPLAYER = 3,
    GAME_MODE_TUTORIAL = 4,
    GAME_MODE_ECONOMIC = 5,
    GAME_MODE_SCENARIO_EDITOR = 6,
};

struct GameFacts {
    // --- The game ---
    int32_t mission = 0;  // 1000: the intro story
    int32_t game_mode = GAME_MODE_MILITARY;
    int32_t campaign_phase = 0;
    int32_t mission_script_flag = 0;
    // The scenario type of the map in play (its header): 0 siege, 1 invasion,
    // 2 economic, 3 free build.
    int32_t scenario_type = 0;
    int32_t game_in_progress = 0;  // a world is in play: the logic ticks run
    int32_t game_running = 0;      // set every frame on the game views
    int32_t game_speed = 40;       // ticks per second in single player
    int32_t game_page = 0;         // page shown when the game view (14) is entered
    int32_t hit_hint_given = 0;    // the adviser's hint on the first missile hit (mission 6) was played
    // Combat and tile damage add to the battle activity; the music moves it
    // to the last window's value every 4,000 ms.
    int32_t battle_activity = 0;
    int32_t last_battle_activity = 0;
    int32_t battle_activity_start = 0;  // millisecond clock at the window's start
    // The map being edited is a scenario map (the builder menu's new-scenario choice).
    int32_t editor_scenario_map = 0;

    // --- This machine's screens, published by the interface ---
    int32_t game_view_shown = 0;    // one of the game views (editor, game, info) is the current screen
    int32_t editor_view_shown = 0;  // the editor's view is the current screen
    int32_t game_screen_shown = 0;  // the game view itself (not its info view) is the current screen
    int32_t info_page = 0;          // the panel page of the info view while it shows, 0 otherwise
    int32_t info_building = 0;      // the building whose page the info view shows, 0 none
    int32_t panel_open_count = 0;   // 0-31, advanced each time the person page opens (the ghost turns its line)
    int32_t paused_by_menu = 0;     // a menu or the large help pauses a single-player game
    int32_t warning_shown = 0;      // the warning overlay is up
    // The game or editor view shows no bottom panel: the camera takes the
    // taller window. Published again by every screen change.
    int32_t panel_hidden = 0;
    int32_t person_debug_shown = 0;  // the person debug window is open (the renderer marks the watched person's tile)
};

extern GameFacts g_game_facts;

// A new game or a loaded one starts with no battle news: the battle activity
// and its window (from the millisecond clock now_ms), and the siege planner's
// wall hits, replans and keep intruders that the music's warnings read.
void reset_battle_news(int32_t now_ms);

// The castle's build page, the page the game view opens with once the
// local lord's keep stands (GameFacts.game_page).
constexpr int32_t BUILD_PAGE_CASTLE = 10;

// The building pages whose open page lets the building's sounds be heard
// (GameFacts.info_page).
constexpr int32_t PANEL_PAGE_STOCKS = 48;
constexpr int32_t PANEL_PAGE_BURNING_STAKE = 81;
constexpr int32_t PANEL_PAGE_DUNKING_STOOL = 87;

// The scenario type of the map in play (GameFacts.scenario_type).
extern int32_t& scenario_type;

}  // namespace vk
