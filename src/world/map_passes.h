// The map passes of the map upkeep, in their order: side faces, blend
// recompute, appearance, textures. Each uses one pending request and works
// on the changed-row window, which the upkeep empties afterwards.
#pragma once

#include "world/world_map.h"

namespace vk {

void run_map_passes(WorldMap& map);

}  // namespace vk
