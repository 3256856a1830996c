// Footprints of buildings: the footprint tables, drawing a building's
// footprint pieces and removing a building's footprint from the map; built
// with their issues.
#pragma once

#include <cstdint>

namespace vk {

void build_footprint_tables();
// Redraws the footprint pieces of a building.
void draw_building_footprint(int32_t slot);
// Removes a building's footprint from the map.
void unstamp_building(int32_t slot);

}  // namespace vk
