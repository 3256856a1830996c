// The engineer (type 30): crews siege-engine sites, works the oil smelter
// (one tends the cauldron and fetches pitch, the others take pots of boiling
// oil and pour them on enemies), digs and fills moats like the foot troops
// and otherwise sits about.
#pragma once

#include <cstdint>

namespace vk {

enum EngineerState : int16_t {
    ENGINEER_DECIDE = 0,
    ENGINEER_IDLE = 1,
    ENGINEER_ALERT = 2,
    ENGINEER_DIG_ALIAS = 3,
    ENGINEER_FILL_ALIAS = 4,
    ENGINEER_IN_ENGINE = 5,  // inside a siege engine as its crew: the engine has him
    ENGINEER_BACK_TO_DECIDE = 6,
    ENGINEER_IN_SITE = 7,
    ENGINEER_TO_SITE = 8,
    // AI_ENGINEER_AT_SMELTER (9): tending the cauldron or waiting for a pot.
    ENGINEER_POURING = 10,
    ENGINEER_HOLDING_OIL = 11,
    ENGINEER_FETCHING_PITCH = 12,
    ENGINEER_CARRYING_PITCH = 13,
    ENGINEER_ADDING_PITCH = 14,
    ENGINEER_FILLING_POT = 15,
    ENGINEER_DISBAND = 16,
};

// `Chimp.target_type` of an engineer's oil target: chosen by his group (20),
// taken up by him (25).
constexpr int16_t OIL_TARGET_CHOSEN = 20;
constexpr int16_t OIL_TARGET_TAKEN = 25;

void behave_engineer();

}  // namespace vk
