// The siege tower (type 58): crewed by four engineers, it drives up to an
// enemy wall when its group orders it there (`Chimp.target_type` 23 with
// the wall tile in `Chimp.target_tile` and the tile beside it where it must
// stand in `Chimp.dock_tile()`), turns to the wall and docks: it lowers its
// ramp, lets a human lord's crew out and becomes a 3 x 3 building of its
// own (the siege platform) that troops climb. Docked, it is no troop; its
// health and the building's follow each other until either is destroyed.
#pragma once

#include <cstdint>

namespace vk {

// `Chimp.target_type` of a tower sent to dock at a wall, and of one whose
// order was dropped.
constexpr int16_t TOWER_ORDER_DOCK = 23;
constexpr int16_t TOWER_ORDER_DROPPED = 3;

void behave_siege_tower();

}  // namespace vk
