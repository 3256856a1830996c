// The archer (type 22) and the crossbowman (23): the foot troops' skeleton
// with a target decision and the draw, aim and shoot cycle. An archer within
// two tiles of a brazier shoots burning arrows; on a keep, gate or tower a
// shooter first moves to the building's tile nearest its target.
#pragma once

#include <cstdint>

namespace vk {

enum ShooterState : int16_t {
    SHOOTER_DECIDE = 0,
    CROSSBOWMAN_IDLE = 1,
    CROSSBOWMAN_ALERT = 2,
    ARCHER_WALKING = 2,
    CROSSBOWMAN_WALKING = 3,
    SHOOTER_DRAW = 4,
    SHOOTER_AIM = 5,
    SHOOTER_SHOOT = 6,
    ARCHER_CELEBRATE = 7,
    ARCHER_ALERT = 8,
    ARCHER_IDLE = 11,
    ARCHER_DIG_ALIAS = 12,
    ARCHER_FILL_ALIAS = 13,
};

// The missile kind a shot takes: at a person or elsewhere, burning near a
// brazier (archers only), at a pitch ditch.
int32_t shooter_shot_kind(int32_t type, bool at_person, bool burning, bool at_ditch);

// On a keep, gate or tower: walks to the building's free tile nearest the
// target (state 123); 1 when the walk started.
int32_t reposition_toward_target(int32_t person);

void behave_archer();
void behave_crossbowman();

}  // namespace vk
