// The peasant (person type 1): every idle inhabitant of a lord. A peasant
// arrives with a fade where immigration put him, walks to his lord's
// campground, greets, takes his spot by the fire and sits, stands and
// performs there by the campground's mode, until the building-worker
// assignment or recruiting fades him into a new type.
#pragma once

#include <cstdint>

namespace vk {

// The peasant's own states (`Chimp.ai_status`).
enum PeasantState : int16_t {
    PEASANT_AT_CAMPGROUND = 0,
    PEASANT_ARRIVING = 4,  // walking to the arrival point
    PEASANT_GREETING = 5,
    PEASANT_TO_SPOT = 7,  // walking to his spot at the fire
    PEASANT_AT_FIRE = 8,
};

// The campfire animations (`Chimp.anim_sub_state` of a peasant at the fire).
enum CampfireAnimation : int16_t {
    CAMPFIRE_STAND_UP = 100,
    CAMPFIRE_SIT_DOWN = 101,
    CAMPFIRE_STAND_IDLE_A = 102,
    CAMPFIRE_STAND_IDLE_B = 103,
    CAMPFIRE_SIT_IDLE_A = 106,
    CAMPFIRE_SIT_IDLE_B = 107,
    CAMPFIRE_SIT_IDLE_C = 110,
    CAMPFIRE_SIT_IDLE_D = 111,
    CAMPFIRE_PERFORM_A = 114,
    CAMPFIRE_PERFORM_D = 117,
    CAMPFIRE_STAND_WAIT = 120,
};

// Entry 1 of the behaviour table.
void behave_peasant();

// The next campfire animation after one ended, by the campground's mode,
// whether the peasant sits and whether he was chosen to perform.
int16_t next_campfire_animation(int16_t mode, bool seated, bool chosen, int16_t ended);

}  // namespace vk
