// What the townsfolk behaviours share: the random cursor a as they read it,
// the wall-clock gaps of their sounds, the walking look and the family fade.
#pragma once

#include "people/chimps.h"

#include <cstdint>

namespace vk::townsfolk {

constexpr int32_t WALK_LAYOUT = 16;
constexpr int32_t FADE_FULL = 32;

// The current value of random cursor a modulo n (0..n-1); it does not
// advance the cursor.
int32_t value_a_mod(int32_t n);
// Advances random cursor a once.
void next_a();

// A sound that plays at most once per gap of wall-clock time. It changes
// nothing in the simulation: only whether the sound is heard.
struct SoundGap {
    uint32_t gap_ms;
    uint32_t last = 0;
    bool primed = false;
    // True (and the stamp renewed) when the gap has passed.
    bool due();
};

bool route_finished(int32_t slot);
void walking_look(Chimp& c, int32_t base, int32_t layout);
bool is_death(int32_t s);
// Walks to the building's entrance; false when it is gone or no walk could
// be requested.
bool walk_to_building(int32_t slot, int32_t building);

// A new mother, child or entertainer fades in: state 109 from invisible,
// back to state 0 at its end.
void start_family_fade_in(Chimp& c);
// State 109 of the families and entertainers: the 32-tick fade, then the
// resume state; `Chimp.change_after_fade` is cleared at its end.
void family_fade_tick(Chimp& c);

}  // namespace vk::townsfolk
