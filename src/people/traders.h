// The trader (type 42) and his horse (43): a market visit in a
// single-player game. The trader walks from the arrival point to the
// trading lord's tradepost, goes in and reports his arrival; the horse
// follows him to the door and waits out of sight. When the visit's time is
// up (the trader state back to 1) both come out and walk back to the
// arrival point; the horse, walking behind, ends the visit there.
//
// The visit ends however its people leave the world: a horse removed while
// the visit is still on (its trader gone first, or dead) ends it too, and
// so does a trader who finds no usable tradepost entrance, so that a later
// trader always comes.
#pragma once

#include <cstdint>

namespace vk {

enum TraderState : int16_t {
    TRADER_SETTING_OUT = 0,
    TRADER_TO_TRADEPOST = 1,
    TRADER_INSIDE = 2,
    TRADER_LEAVING = 3,
};

enum TraderHorseState : int16_t {
    HORSE_WAITING = 0,
    HORSE_FOLLOWING = 1,
    HORSE_INSIDE = 2,
    HORSE_LEAVING = 3,
};

// Steps the horse holds back at the start of each walk.
constexpr int16_t HORSE_HOLD_BACK = 20;

void behave_trader();
void behave_trader_horse();

}  // namespace vk
