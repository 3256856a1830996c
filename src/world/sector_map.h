// The sector map of the computer opponents.
#pragma once

#include <cstdint>

namespace vk {

// Built with the sector map.
void recount_sector_row(int32_t row);
void derive_sector_marks();
void derive_sector_marks_second();
void compute_force_points();
// The siege planner's point pickers over the last flood: entry points 30
// tiles apart, staging points 60 and 100 apart; and the border points of an
// entry (up to 50) from a flood over straight steps. Built with the sector map.
void pick_spaced_lord_points(int32_t entry);
void pick_spaced_points_60();
void pick_spaced_points_100();
void collect_edge_points(int32_t entry, int32_t limit, int32_t x, int32_t y);

}  // namespace vk
