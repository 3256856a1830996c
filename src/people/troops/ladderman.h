// The ladderman (type 29) carries a ladder to a wall, raises it and holds
// it. While he holds it (state 3) his tile carries TILE_LADDER and a ladder
// region link lets climbers route up onto the wall; the ladder comes down
// on the first tick he is found in any other state (an order, a death, a
// spearman knocking him off).
#pragma once

#include <cstdint>

namespace vk {

enum LaddermanState : int16_t {
    LADDERMAN_DECIDE = 0,
    LADDERMAN_IDLE = 1,
    LADDERMAN_ALERT = 2,
    // AI_LADDERMAN_HOLDING (3): the ladder stands.
};

// Raises the ladder on the person's tile: the tile flag, the region link
// and `Chimp.ladder_placed`.
void mark_ladder_tile(int32_t person);
// Takes it down again.
void unmark_ladder_tile(int32_t person);

void behave_ladderman();

}  // namespace vk
