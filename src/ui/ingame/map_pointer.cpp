#include "ui/ingame/map_pointer.h"

namespace vk {

// The pointer control arrives with the in-game interface.
MapPointer g_map_pointer;
PanelSelection g_panel_selection;

// The marker animation runs with the map pointer control; until it is built
// the markers show their first frame.
int32_t pointer_marker_frame() { return 1; }

}  // namespace vk
