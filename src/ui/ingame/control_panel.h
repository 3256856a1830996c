// The in-game control panel.
#pragma once

#include <cstdint>

namespace vk {

// What the panel shows: the building whose page is open (its slot) and the
// person whose page is open; the simulation reads them for page-bound cues.
struct PanelSelection {
    int32_t building = 0;
    int32_t chimp = 0;
    int32_t open_count = 0;         // 0-31, advanced each time the person page opens
    int32_t blacksmith_choice = 0;  // the panel's option: new blacksmiths make maces
};

extern PanelSelection g_panel_selection;

// Built with the in-game interface.
void reset_panel_state();

}  // namespace vk
