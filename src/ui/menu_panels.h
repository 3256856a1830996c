// The in-game menu panels shown in the main popup window.
#pragma once

#include <cstdint>

namespace vk {

struct MenuPanelStack {
    int32_t open_panel = 0;         // 0 none
    int32_t pending_question = 0;   // the confirmation asked in popup 29
};

extern MenuPanelStack g_menu_panel_stack;

void push_menu_panel(int32_t panel);
void pop_menu_panel();
// Closes every open panel (a popup opening over the menu).
void close_menu_panels();
// Sends the name typed in the change-name popup to the other players.
void send_player_rename(int32_t field);

}  // namespace vk
