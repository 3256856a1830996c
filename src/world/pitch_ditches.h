// The pitch-ditch list: tiles a lord has lowered and filled with pitch.
//
// The table is saved as it lies in memory, so the record is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t PITCH_DITCH_SLOTS = 4000;  // entry 0 is never used

struct PitchDitch {
    int32_t tile;
    int32_t serial;
    int16_t player;  // owning lord 1 to 8; 0 = entry free
    int16_t x;
    int16_t y;
    int16_t seed;
    int16_t stage;    // 0 new, 1 ready, 2 burning, 3 burnt, -1 to be removed
    int16_t counter;  // ticks spent in the current stage
};

static_assert(offsetof(PitchDitch, tile) == 0);
static_assert(offsetof(PitchDitch, serial) == 4);
static_assert(offsetof(PitchDitch, player) == 8);
static_assert(offsetof(PitchDitch, x) == 10);
static_assert(offsetof(PitchDitch, y) == 12);
static_assert(offsetof(PitchDitch, seed) == 14);
static_assert(offsetof(PitchDitch, stage) == 16);
static_assert(offsetof(PitchDitch, counter) == 18);
static_assert(sizeof(PitchDitch) == 20);

struct PitchDitchList {
    PitchDitch entries[PITCH_DITCH_SLOTS];
    int32_t count_word;  // saved (chunk 1082); not read by the ditch operations
    int32_t high_water;  // not saved
};

class WorldMap;

// Zeroes all entries and sets the high-water mark to the capacity.
void clear_pitch_ditches(WorldMap& map);
// The per-tick states of the pitch ditches; built with the ditches' burning.
void pitch_ditch_tick();

}  // namespace vk
