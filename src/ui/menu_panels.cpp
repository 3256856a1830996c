#include "ui/menu_panels.h"

namespace vk {

// The panels arrive with the in-game menu work; until then none opens.
MenuPanelStack g_menu_panel_stack;

}  // namespace vk
