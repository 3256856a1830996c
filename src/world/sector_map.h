// The sector map of the computer opponents.
#pragma once

#include <cstdint>

namespace vk {

// Built with the sector map.
void recount_sector_row(int32_t row);
void derive_sector_marks();
void derive_sector_marks_second();
void compute_force_points();

}  // namespace vk
