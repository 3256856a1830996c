#include "military/unit_lists.h"

#include "buildings/lords.h"

namespace vk {

// The ten saved selections are kept by the lords' state.
void clear_unit_list(int32_t n) { g_lords_state.clear_unit_list(n); }
void fill_unit_list_from_tribe(int32_t n, int32_t group) { g_lords_state.fill_unit_list_from_tribe(n, group); }

}  // namespace vk
