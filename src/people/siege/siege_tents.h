// The siege tent (type 50): a field engine being put together. After its
// time it becomes a catapult or, by its random bit 1, a trebuchet, which
// starts by waiting for its crew of engineers.
#pragma once

#include <cstdint>

namespace vk {

// Ticks a tent stands before it becomes its engine (it changes once the
// count passes this).
constexpr int32_t SIEGE_TENT_TICKS = 500;

// The engine type a tent becomes.
int32_t siege_tent_engine_type(int32_t random);

void behave_siege_tent();

}  // namespace vk
