// The custom scenario screen (screen 35): the single-player maps of one
// scenario class with the chosen map's preview and description, the level,
// and on siege maps the side and the attacking army; and the start of the
// chosen map (`start_custom_scenario`), also used to restart the last
// custom map from the game.
#pragma once

#include <cstdint>

namespace vk {

// The classes of `scenario_list_tab` (the screen's tab, ui/screens.h).
enum CustomTab : int32_t {
    CUSTOM_TAB_FREE_BUILD = 0,
    CUSTOM_TAB_ECONOMIC = 1,
    CUSTOM_TAB_SIEGE = 2,
    CUSTOM_TAB_INVASION = 3,
};

constexpr int32_t SCENARIO_LIST_ROWS = 13;
constexpr int32_t SCENARIO_LIST_MAX = 500;
constexpr int32_t LAST_MAP_NAME_SIZE = 81;

// The front end's text colours (0x00BBGGRR).
constexpr int32_t FRONTEND_TEXT_HIGHLIGHT = 0x00CCFAFF;  // hovered or selected
constexpr int32_t FRONTEND_TEXT_NORMAL = 0x00C2F0EB;
constexpr int32_t FRONTEND_TEXT_UNAVAILABLE = 0x007F7F7F;

// Set by the menus that open the screen for a new visit.
extern int32_t scenario_list_fresh;
// The name (without extension) of the custom map last started.
extern char last_map_name[LAST_MAP_NAME_SIZE];
// The front-end fade: 0 opaque .. 32 invisible; -3 fading in, 0 steady,
// 1 fading out; the clock at the fade's start.
extern int32_t menu_fade_level;
extern int32_t menu_fade_direction;
extern uint32_t menu_fade_start;

// The tab's class of a map header's scenario type (0 siege, 1 invasion,
// 2 economic, 3 free build), -1 for any other.
int32_t custom_tab_of_scenario_type(uint32_t type);
// The remembered level of a tab in ScreenState.levels.
int32_t custom_level_index(int32_t tab);

// The list of maps shown.
struct ScenarioList {
    int32_t count = 0;
    int32_t top = 0;                        // first visible entry
    int32_t selected = -1;                  // visible row 0..12, -1 none
    int32_t rebuild = 0;                    // build the list at the next frame
    int32_t chosen_map_flag = -1;           // -1 none, 0 the list is empty, 1 a map is chosen
    int32_t index[SCENARIO_LIST_MAX] = {};  // list position -> file-list entry
    int32_t description_height = 0;
    int32_t description_scroll = 0;
    int32_t army_purchase = 0;  // the chosen map's header flag
    char message[96] = {};      // the last start's refusal, shown under the list
    // The siege tab's army belongs to one map: another row starts its own.
    // The side and the level the player chose himself, which a bought-army
    // map (always attacked at level 1) sets aside only while it is shown.
    char army_map[LAST_MAP_NAME_SIZE] = {};
    int32_t chosen_side = 1;   // 1 defend, 2 attack
    int32_t chosen_level = 1;  // level_choice 0..3
};
extern ScenarioList g_scenario_list;

// Builds the list from the maps folder for the current tab.
void build_scenario_list();
// Chooses visible row `row` and reads its map's header (and, on the siege
// tab, its troops for the attacking army).
void select_scenario_row(int32_t row);
// The file name (without extension) of list position `entry`, or nullptr.
const char* scenario_list_name(int32_t entry);

// Starts the selected map (replay 0) or `last_map_name` again (replay 1)
// and enters the game. Returns 0, or the negative code of a map that could
// not start: then the player stays on the list with a message and the
// running game is as it was.
int32_t start_custom_scenario(int32_t replay);
// The start of the custom map just loaded (the map's scenario in play, the
// local slot being the side chosen: 1 defends, 2 attacks), adjusted for
// its class (the tab), the side and `level_choice`: the level remembered
// for the tab, the panel options and feature rows of the map, a siege's
// outcome triggers, the computer's attacking force or the attacking army,
// no peasants or wild animals in a siege, the attacker's gold. What the
// list's Start does between the load and the view.
void apply_custom_start(int32_t tab);

// The screen's callbacks and its widget list.
void scenario_list_enter(int32_t screen);
void scenario_list_redraw();
void scenario_list_frame();
void scenario_list_action(int32_t id);
// A click on visible row `row` of the list chooses its map (the rows have
// an input of their own: their numbers 0..12 are not the buttons' ids).
void scenario_row_click(int32_t row);
// The level the Start button is drawn at: the fade level, or at least 16
// (half transparent, its hover look cleared) while no map is chosen.
int32_t start_button_level(int32_t id, int32_t fade);
void scenario_list_draw_button(int32_t id);
void draw_scenario_row(int32_t row);
// The column headers of the list blocks (0 name, 1 the second column).
void draw_scenario_list_header(int32_t id);
// The list's scroll bar (range 0 .. count - 13, page step 12; a new position
// chooses the map now at the selected row) and the description's (range 0 ..
// its height - 204 pixels, wheel steps of 14).
void scenario_list_scroll(int32_t id, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
void description_scroll(int32_t id, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
void draw_scenario_list_scrollbar(int32_t id, int32_t pos, int32_t value, int32_t knob, int32_t dragging);
void register_custom_scenario_screen();
struct WidgetList;
extern WidgetList g_scenario_list_widgets;

// An in-game menu panel is open over the screen: nothing on it reacts.
bool menu_panel_blocks_list();

}  // namespace vk
