// Combat: the per-tick melee scan, the distance to the nearest enemy and the
// troops' automatic target choice. Built with the combat rules; until then
// nobody fights and no enemy is ever near.
#pragma once

#include <cstdint>

namespace vk {

// The melee scan of one person, run by the update every tick.
void scan_for_enemy(int32_t chimp);
// The 64-tick refresh of `Chimp.enemyD` for an owned person: the Chebyshev
// distance in fine units to the nearest listed enemy, at most 32,000; troops
// may pick and chase a target.
int32_t nearest_enemy_and_target(int32_t chimp);
// The same for an unowned person, at most 10,000.
int32_t nearest_enemy_distance(int32_t chimp);
// The player's active, visible, living military persons.
int32_t count_player_troops(int32_t player);

}  // namespace vk
