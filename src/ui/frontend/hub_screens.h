// The hub screens: three text-button screens over one picture, apart from the
// menus' tree (no other screen requests them). The main hub (23): play,
// multiplayer, return to a lobby, load a saved game, change the name, quit;
// the single-player hub (24): campaign missions, map editor, custom
// scenarios, back; the start hub (25): start the chosen mission, or the main
// menu. The change of name is popup 22.
#pragma once

#include <cstdint>

namespace vk {

// The group actions of the three screens (by the button's user id, which is
// also the index of its label in text group 5) and of popup 22's OK (8).
// Nothing acts while a menu panel or a popup is open over the screen.
void hub_action(int32_t user_id);
void hub_name_ok(int32_t user_id);
// Whether a button can be used now: the ones that need a player's name
// without one, and the lobby's return (there is no lobby program to return
// to on this platform), cannot.
bool hub_button_available(int32_t user_id);

void register_hub_screens();

struct WidgetList;
extern WidgetList g_hub_main_list, g_hub_single_list, g_hub_start_list;

}  // namespace vk
