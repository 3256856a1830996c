// The portable shield (type 60): a movable cover carried by one engineer.
// It only walks and stands; the cover it gives is its body: standing high
// (a missile hits it up to 90 below the missile's height, more than twice a
// man's reach) between the troops behind it and the archers in front, it
// takes the arrows that would have hit them, at half the damage an engine
// takes, while its own lord's stones and bolts pass over it.
#pragma once

#include <cstdint>

namespace vk {

void behave_portable_shield();

}  // namespace vk
