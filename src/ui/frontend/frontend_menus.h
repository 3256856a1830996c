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

struct FrontendMenus {
    int32_t popup_dimmed = 0;   // a popup is open over the menu: second picture, no large buttons
    int32_t last_hovered = -1;  // user id of the large button the pointer rested on last
    int32_t end_credits = 0;    // the credits screen runs the closing credits
};

extern FrontendMenus g_frontend_menus;

// The menu's large button that animates, and its frame offset at `now`:
// ((now - start) / 100) mod 64, 0 from 16 on.
int32_t menu_idle_frame(uint32_t now, uint32_t start);

void main_menu_action(int32_t user_id);
void combat_menu_action(int32_t user_id);
void economics_menu_action(int32_t user_id);
void builder_menu_action(int32_t user_id);

// The enter, redraw and frame of the main menu, run once by the greeting so
// the menu shows in the same frame.
void main_menu_enter(int32_t screen);
void menu_redraw();

struct WidgetList;
extern WidgetList g_main_menu_list, g_combat_menu_list, g_economics_menu_list, g_builder_menu_list;

// Registers screens 41 to 44 with the screen registry.
void register_frontend_menu_screens();

}  // namespace vk
