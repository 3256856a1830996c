// The computer lords' castle defence, while the local lord has no keep and
// attacks them: archers spread over the walls and tower posts, archers by
// a fire source light the pitch ditches where attackers stand, engineers
// pour boiling oil, dog cages open, macemen wait in groups at the keep and
// sally, and everyone near the keep regroups at its door once the way to
// it is open.
#pragma once

#include <cstdint>

namespace vk {

// In a custom siege map only player 1; otherwise any player except 1 that
// has a keep.
int32_t is_ai_castle_owner(int32_t player);
// 1 in a custom siege map; otherwise the first lord 2..8 with a keep; 0
// when none.
int32_t first_ai_castle_owner();
// One tick of the defence (nothing without a defending castle).
void castle_defence_tick();

}  // namespace vk
