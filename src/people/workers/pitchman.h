// The pitchman (person type 10) of a pitch digger: he goes in through the
// door fade, runs one digging cycle of the digger, comes out with one unit
// of pitch (and the work bonus) and carries it to a goods yard.
#pragma once

#include <cstdint>

namespace vk {

enum PitchmanState : int16_t {
    PITCHMAN_AT_DIGGER = 0,
    PITCHMAN_DIGGING = 1,
    PITCHMAN_OUT = 2,
    PITCHMAN_DELIVERING = 3,
    PITCHMAN_WALK_HOME = 4,
    PITCHMAN_IDLE = 5,
};

void behave_pitchman();

}  // namespace vk
