// The front-end menus: the main menu (screen 41) and its combat (42),
// economics (43) and builder (44) menus. A menu button prepares the game
// state for what follows (game mode, mission, teams, lord colours, the panel
// option flags, the custom list's tab and level) and requests the next screen; the screens it leads to load
// and start the game themselves.
#pragma once

#include <cstdint>

namespace vk {

// Each lord slot's colour number; every start from the menus resets it.
constexpr int32_t LORD_COLOURS_DEFAULT[9] = {0, 1, 3, 4, 2, 6, 5, 7, 8};
extern int32_t lord_colours[9];
void reset_lord_colours();

// The kind of map the builder menu's new map becomes.
constexpr int32_t NEW_MAP_LANDSCAPE = 0;
constexpr int32_t NEW_MAP_SCENARIO = 1;
extern int32_t new_map_kind;
// The new-map screens' reset: the builder picture, the lords and the entry
// tables cleared, an empty world of the remembered playable size with its
// tiles, regions, light and minimap made anew and the view clamped, an empty
// description of the map's own, a new scenario with every feature and panel
// option on, no spawn points, no bought army.
void new_map_reset();

struct FrontendMenus {
    int32_t popup_dimmed = 0;   // a popup is open over the menu: second picture, no large buttons
    int32_t last_hovered = -1;  // user id of the large button the pointer rested on last
    int32_t end_credits = 0;    // the credits screen runs the closing credits
};

extern FrontendMenus g_frontend_menus;

// The menu's large button that animates, and its frame offset at `now`:
// ((now - start) / 100) mod 64, 0 from 16 on.
int32_t menu_idle_frame(uint32_t now, uint32_t start);

// The start of a networked game from the menus: the address and session
// fields cleared, the connection popup next, game mode 3, every panel option
// on, the multiplayer entry screen (19), the default lord colours.
void multiplayer_start();

void main_menu_action(int32_t user_id);
void combat_menu_action(int32_t user_id);
void economics_menu_action(int32_t user_id);
void builder_menu_action(int32_t user_id);

// Draws the pooled picture (-1 none) centred on the display with the rest of
// the screen black, so that a display larger than the picture shows nothing
// of an earlier screen around it; the widgets' origin becomes the layout's.
void draw_frontend_picture(int32_t slot);

// The enter, redraw and frame of the main menu, run once by the greeting so
// the menu shows in the same frame.
void main_menu_enter(int32_t screen);
void menu_redraw();

struct WidgetList;
extern WidgetList g_main_menu_list, g_combat_menu_list, g_economics_menu_list, g_builder_menu_list;

// Registers screens 41 to 44 with the screen registry.
void register_frontend_menu_screens();

}  // namespace vk
