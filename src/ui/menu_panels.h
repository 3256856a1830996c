// The in-game menu panels shown in the main popup window.
#pragma once

#include <cstdint>

namespace vk {

struct MenuPanelStack {
    int32_t open_panel = 0;  // 0 none
};

extern MenuPanelStack g_menu_panel_stack;

}  // namespace vk
