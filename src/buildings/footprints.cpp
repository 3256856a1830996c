#include "buildings/footprints.h"

namespace vk {

void build_footprint_tables() {}
void draw_building_footprint(int32_t) {}
void unstamp_building(int32_t) {}

int32_t placement_preview_marker_once = 0;
void show_placement_preview(int32_t, int32_t, int32_t, int32_t) { placement_preview_marker_once = 0; }

}  // namespace vk
