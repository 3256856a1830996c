#include "people/combat.h"

namespace vk {

void scan_for_enemy(int32_t) {}
int32_t nearest_enemy_and_target(int32_t) { return 32000; }
int32_t nearest_enemy_distance(int32_t) { return 10000; }

}  // namespace vk
