// Do-nothing bodies of services that later work builds: the unit groups and
// selections.
#include "military/tribes.h"
#include "net/game_sync.h"

namespace vk {

void join_standing_group(int32_t, int32_t, int32_t) {}
void deselect_chimp(int32_t) {}
void trim_sync_selection(int32_t, int32_t, int32_t) {}

}  // namespace vk
