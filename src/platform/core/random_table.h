// The random table: the simulation's only source of chance.
//
// 20,000 values are drawn once from a seed and then read through two cursors,
// so every machine of a networked game draws the same numbers in the same
// order. A saved game carries the whole record (40,016 bytes), so the layout
// below is a file format.
//
// Presentation code (sound variants, music choices, plant sway, text choices
// that are not synchronised) must never advance this table; it draws from
// `PresentationRandom` instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t RANDOM_TABLE_SIZE = 20000;
constexpr int32_t RANDOM_VALUE_MAX = 32767;

class RandomTable {
public:
    // Seeds from the calendar clock and fills the table.
    RandomTable();

    int16_t value_b;  // the value last taken by the second cursor
    int16_t value_a;  // the value last taken by the first cursor
    uint32_t seed;    // the seed the table was filled from
    int16_t table[RANDOM_TABLE_SIZE];
    int32_t cursor_a;  // next index of the first cursor
    int32_t cursor_b;  // next index of the second cursor

    // take_random_seed, then fill_random_table.
    void seed_random_table();
    // seed = calendar time in seconds.
    void take_random_seed();
    // Fills the 20,000 values from `seed`, then takes one value for each
    // cursor (both cursors end at 1).
    void fill_random_table();
    // value_a = table[cursor_a]; cursor_a advances, wrapping after 19999.
    // Returns the new cursor.
    int32_t next_random_a();
    // The same for value_b and cursor_b.
    int32_t next_random_b();
};

static_assert(offsetof(RandomTable, value_b) == 0);
static_assert(offsetof(RandomTable, value_a) == 2);
static_assert(offsetof(RandomTable, seed) == 4);
static_assert(offsetof(RandomTable, table) == 8);
static_assert(offsetof(RandomTable, cursor_a) == 40008);
static_assert(offsetof(RandomTable, cursor_b) == 40012);
static_assert(sizeof(RandomTable) == 40016);

// A loaded table is usable: both cursors 0..19999, every value 0..32767.
bool random_table_valid(const RandomTable& t);

// The shared linear congruential generator: state = state * 214013 + 2531011,
// value = (state >> 16) & 0x7FFF. Every machine must use exactly this.
struct TableGenerator {
    uint32_t state;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFFu);
    }
};

extern RandomTable g_random_table;

// The presentation generator: its own state, seeded from the clock; never
// part of the synchronised simulation and never saved.
class PresentationRandom {
public:
    PresentationRandom();  // seeded from the clock
    explicit PresentationRandom(uint32_t seed) : state(seed) {}

    uint32_t state;

    int32_t next();            // 0..32767
    int32_t below(int32_t n);  // 0..n-1; 0 when n <= 1
};

extern PresentationRandom g_presentation_random;

}  // namespace vk
