// The map passes of the map upkeep, in their order: side faces, blend
// recompute, appearance, textures. Each uses one pending request and works
// on the changed-row window, which the upkeep empties afterwards.
//
// Beside them, the map services of the upkeep and the buildings that the
// world's later parts build (exclusion radius, wall hand-over) in their least
// form; the preview cycle and the terrain damage have their own files.
#pragma once

#include "world/build_preview.h"
#include "world/terrain_damage.h"
#include "world/world_map.h"

#include <cstdint>

namespace vk {

void run_map_passes(WorldMap& map);

// Grows the building exclusion radius over 40 ticks.
void exclusion_radius_tick();

}  // namespace vk
