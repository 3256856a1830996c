#include "world/map_markers.h"

namespace vk {

void map_markers_clear() {}

}  // namespace vk
