#include "world/sector_map.h"

namespace vk {

void recount_sector_row(int32_t) {}
void derive_sector_marks() {}
void derive_sector_marks_second() {}
void compute_force_points() {}
void pick_spaced_lord_points(int32_t) {}
void pick_spaced_points_60() {}
void pick_spaced_points_100() {}
void collect_edge_points(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
