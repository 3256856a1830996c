// The quarry team: masons (type 7) who go into the quarry for good and work
// there; the grunt (type 8) of an oxen base, who carries blocks one at a
// time from a quarry pile to his base and loads the base's ox when eight are
// there; and the ox (type 9), which hauls its load to a goods yard.
#pragma once

#include <cstdint>

namespace vk {

enum QuarryMasonState : int16_t {
    MASON_START = 0,
    MASON_INSIDE = 1,
    MASON_WALKING = 2,
};

enum QuarryGruntState : int16_t {
    GRUNT_START = 0,
    GRUNT_AT_BASE = 1,
    GRUNT_AT_PILE = 2,
    GRUNT_BESIDE_OX = 3,  // walking along the ox's road
    GRUNT_WALK_HOME = 4,
    GRUNT_IDLE = 7,
    GRUNT_CARRYING = 101,  // between pile and base
};

enum QuarryOxState : int16_t {
    OX_AT_BASE = 0,
    OX_HAULING = 1,
    OX_UNLOADING = 2,
    OX_WALKING_BACK = 3,
    OX_RESTING = 4,
};

// Blocks the base collects before the ox is loaded.
constexpr int32_t OX_LOAD = 8;

void behave_quarry_mason();
void behave_quarry_grunt();
void behave_quarry_ox();

}  // namespace vk
