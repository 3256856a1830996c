#include "world/sector_map.h"

namespace vk {

void recount_sector_row(int32_t) {}
void derive_sector_marks() {}
void derive_sector_marks_second() {}
void compute_force_points() {}

}  // namespace vk
