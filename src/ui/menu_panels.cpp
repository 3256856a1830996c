#include "ui/menu_panels.h"

namespace vk {

// The panels arrive with the in-game menu work; until then none opens.
MenuPanelStack g_menu_panel_stack;

// Until the panels are built, pushing one only records it as open.
void push_menu_panel(int32_t panel) { g_menu_panel_stack.open_panel = panel; }
void pop_menu_panel() { g_menu_panel_stack.open_panel = 0; }
void close_menu_panels() { g_menu_panel_stack.open_panel = 0; }
void send_player_rename(int32_t) {}

}  // namespace vk
