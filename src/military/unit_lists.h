// The ten saved selections of the local player and the selection commands.
#pragma once

#include "military/selection.h"
#include "military/sync_selection.h"

#include <cstdint>

namespace vk {

void clear_unit_list(int32_t n);
void fill_unit_list_from_tribe(int32_t n, int32_t group);

}  // namespace vk
