// The miller (type 15) grinds wheat into flour, the baker (16) bakes flour
// into bread, the brewer (17) brews hops into ale. Each fetches one unit of
// raw material from a store, works inside his building, carries the product
// to a store and, while a store holds raw material, goes straight on to
// fetch the next unit.
#pragma once

#include <cstdint>

namespace vk {

enum MillerState : int16_t {
    MILLER_START = 0,
    MILLER_RESTING = 1,
    MILLER_WALK_HOME = 2,
    MILLER_FETCHING = 3,
    MILLER_CARRYING_WHEAT = 4,
    MILLER_GRINDING = 5,
    MILLER_WAITING = 6,
    MILLER_OUT = 7,
    MILLER_DELIVERING = 8,
};

enum BakerState : int16_t {
    BAKER_START = 0,
    BAKER_SEATED = 1,
    BAKER_WALK_HOME = 2,
    BAKER_BAKING = 3,
    BAKER_INSIDE = 4,
    BAKER_OUT = 5,
    BAKER_DELIVERING = 6,
    BAKER_FETCHING = 7,
    BAKER_CARRYING_FLOUR = 8,
};

enum BrewerState : int16_t {
    BREWER_START = 0,
    BREWER_SWEEPING = 1,
    BREWER_FETCHING = 2,
    BREWER_CARRYING_HOPS = 3,
    BREWER_WALK_HOME = 4,
    BREWER_BREWING = 5,
    BREWER_BETWEEN_BREWS = 6,
    BREWER_OUT = 7,
    BREWER_DELIVERING = 8,
};

// The mill's grinding state as the miller reads it (0 idle, 3 the flour is
// done).
constexpr int16_t MILL_GRIND_IDLE = 0;
constexpr int16_t MILL_GRIND_DONE = 3;

void behave_miller();
void behave_baker();
void behave_brewer();

}  // namespace vk
