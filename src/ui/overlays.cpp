#include "ui/overlays.h"

namespace vk {

// The overlays arrive with their own work; until then none is shown.
bool overlay_visible(int32_t) { return false; }

}  // namespace vk
