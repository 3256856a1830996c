#include "world/map_markers.h"

namespace vk {

void map_markers_clear() {}
void expire_map_markers() {}

}  // namespace vk
