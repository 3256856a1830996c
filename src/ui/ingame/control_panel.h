// The in-game control panel.
#pragma once

namespace vk {

// Built with the in-game interface.
void reset_panel_state();

}  // namespace vk
