// The map pointer control of the game views: what the hot keys set.
#pragma once

#include <cstdint>

namespace vk {

struct MapPointer {
    int32_t selection_state = 0;     // 1: units are selected
    int32_t unit_page_sub_mode = 0;  // the unit-command page's sub-mode flag
    int32_t demolish_kills_own = 0;  // a demolish click on an own person kills him (Alt+U)
};

extern MapPointer g_map_pointer;

// The buildings of the control panel's pages.
struct PanelSelection {
    int32_t building = 0;           // the building whose page is shown, 0 none
    int32_t chimp = 0;              // the person whose page is shown, 0 none
    int32_t open_count = 0;         // 0-31, advanced each time the person page opens
};

extern PanelSelection g_panel_selection;

// The marker animation frame M of the map pointer (1..16), read by the map's icons.
int32_t pointer_marker_frame();

}  // namespace vk
