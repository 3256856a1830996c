// Entrances, footprint rings, spots and reachability of buildings; built
// with their issue. Until then an entrance search finds nothing and every
// entrance counts as usable.
#pragma once

#include <cstdint>

namespace vk {

// Sets the building's entrance search start in its footprint ring (side).
void set_entrance_search_start(int32_t slot, int32_t side);
// Searches the building's entrance from the search start.
void find_structure_entrance(int32_t slot, int32_t mode, int32_t flag);
// 1 when the building's entrance is usable.
int32_t check_structure_entrance(int32_t slot);
// The lord's parade spot lists.
void build_parade_spot_lists(int32_t lord);
void recheck_all_entrances();
void recompute_all_entrances();
void recheck_entrances_after_load(int32_t loaded_version, int32_t current_version);

}  // namespace vk
