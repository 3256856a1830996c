// Stand-ins for the building sprites' drawing until it lands: they draw
// nothing.
#include <cstdint>

namespace vk {

void draw_building_icons(int32_t, int32_t, int32_t, int32_t) {}
void draw_building_base(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void draw_building_parts(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
