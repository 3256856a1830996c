// Stand-ins of calls into parts built elsewhere; each does nothing until its
// owner builds it.
#include "people/missiles.h"
#include "ui/ingame/map_pointer.h"
#include "ui/screens.h"
#include "world/map_markers.h"

namespace vk {

int32_t placement_preview_marker_once = 0;
void show_placement_preview(int32_t, int32_t, int32_t, int32_t) { placement_preview_marker_once = 0; }

int32_t pointer_marker_frame() { return 1; }
int32_t screen_people_shown() { return 1; }

}  // namespace vk
