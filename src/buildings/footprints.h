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

// The placement rules' building preview at a tile (the placement-preview
// markers of the building code's footprint); the one-shot flag asks for the
// marker form of the preview. Built with the placement rules; until then it
// writes no markers and clears the flag.
extern int32_t placement_preview_marker_once;
void show_placement_preview(int32_t x, int32_t y, int32_t kind, int32_t param);

}  // namespace vk
