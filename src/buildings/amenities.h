// Punishments and amenities, the dog cage, the shrine and the killing pit.
//
// Punishments work while the owner's people are unhappy, amenities while
// they are happy: each tick a building compares the owner's popularity with
// its own thresholds, shifted by its offset (the record's random value mod
// 256) so that like buildings of one lord do not all change at once.
#pragma once

#include <cstdint>

namespace vk {

struct Structure;

// The building's own shift of its popularity thresholds (0..255).
int32_t popularity_offset(const Structure& s);
// Whether a building of the popularity family is at work at the popularity
// (for the chopping block: whether its part is shown).
bool punishment_at_work(const Structure& s, int32_t popularity);

// Killing pit states (`Structure.work_state`).
constexpr int16_t PIT_NEW = -1;
constexpr int16_t PIT_DIGGING = -2;
constexpr int16_t PIT_ARMED = 0;
constexpr int16_t PIT_SPRUNG = 1;
constexpr int16_t PIT_SPENT = 2;
constexpr int32_t PIT_DIG_STEPS = 25;
constexpr int32_t PIT_SPRING_STEPS = 93;
constexpr int32_t PIT_SPENT_TICKS = 2000;

}  // namespace vk
