#include "ui/ingame/control_panel.h"

namespace vk {

void reset_panel_state() {}

}  // namespace vk
