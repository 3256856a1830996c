// Services of the map searches that the person table calls, declared here
// until the searches land with them (their bodies do nothing meanwhile).
#pragma once

#include <cstdint>

namespace vk {

// Raises the death marks on the tiles around a removed person.
void raise_death_marks_around(int32_t x, int32_t y);

}  // namespace vk
