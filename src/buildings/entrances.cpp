#include "buildings/entrances.h"

namespace vk {

void set_entrance_search_start(int32_t, int32_t) {}
void find_structure_entrance(int32_t, int32_t, int32_t) {}
int32_t check_structure_entrance(int32_t) { return 1; }
void build_parade_spot_lists(int32_t) {}
void recheck_all_entrances() {}
void recompute_all_entrances() {}
void recheck_entrances_after_load(int32_t, int32_t) { recheck_all_entrances(); }

}  // namespace vk
