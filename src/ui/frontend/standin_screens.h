// The least of the front-end screens a player can reach before their own
// work is built: each draws its background with its title and offers its way
// back (a Back button, or a click anywhere where the screen is left by one),
// so that no reachable screen is a dead end. The screens: the map editor's
// menu (17), the new map's size (31) and scenario type (37), the castle
// builder (47), the multiplayer entry (19) and the credits (45).
// Their own work replaces each entry as it is built.
#pragma once

#include <cstdint>

namespace vk {

struct StandinScreen {
    int32_t screen;
    const char* picture;  // background (800 x 600, centred), nullptr none
    int32_t title_group;  // title text (group, item); group 0 none
    int32_t title_item;
    int32_t back_screen;  // where the way back leads
    int32_t back_entry;   // sprite-button entry of the Back button; 0: a click anywhere leaves
    int32_t back_x, back_y;
};

// The entry of a screen, nullptr when it has none.
const StandinScreen* standin_screen(int32_t screen);
// The Back button of the current stand-in screen, or its click anywhere: the
// screen's way back (the multiplayer entry also closes the session).
void standin_back(int32_t user_id);
// Registers every stand-in screen that no other part has registered.
void register_standin_screens();

struct WidgetList;
extern WidgetList g_standin_back_list, g_standin_click_list;

}  // namespace vk
