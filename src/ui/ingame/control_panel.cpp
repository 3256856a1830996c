#include "ui/ingame/control_panel.h"

namespace vk {

PanelSelection g_panel_selection;

void reset_panel_state() {}

}  // namespace vk
