#include "ui/ingame/map_pointer.h"

namespace vk {

// The pointer control arrives with the in-game interface.
MapPointer g_map_pointer;
PanelSelection g_panel_selection;

}  // namespace vk
