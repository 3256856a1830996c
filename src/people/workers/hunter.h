// The hunter (type 6) stalks a deer, shoots it, carries the carcass to his
// hut, where the hut's own animation turns it into meat, and carries the
// meat to a granary. With no deer near, he watches over his hut and, in a
// game that is not networked, shoots at enemies in reach.
#pragma once

#include <cstdint>

namespace vk {

enum HunterState : int16_t {
    HUNTER_AT_HUT = 0,
    HUNTER_STALKING = 1,
    HUNTER_CARRYING_CARCASS = 2,
    HUNTER_BUTCHERING = 3,
    HUNTER_CARRYING_MEAT = 4,
    HUNTER_DELIVERING = 5,
    HUNTER_WALK_HOME = 6,
    HUNTER_IDLE = 7,
    HUNTER_WATCHING = 8,
    HUNTER_TURNING = 9,
    HUNTER_SHOOTING = 10,
    HUNTER_TO_CARCASS = 11,
};

// Meat carried per carcass, before the work bonus.
constexpr int32_t HUNTER_MEAT_PER_LOAD = 6;

void behave_hunter();

}  // namespace vk
