#include "buildings/footprints.h"

namespace vk {

void build_footprint_tables() {}
void draw_building_footprint(int32_t) {}
void unstamp_building(int32_t) {}

}  // namespace vk
