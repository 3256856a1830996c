/*
 * Fills a table of random values from one seed and hands them out through two independent cursors,
 * and runs a separate generator for presentation. The same seed followed by fill_random_table
 * rebuilds the same table and resets both cursors.
 */
#include "platform/core/random_table.h"

#include <chrono>
#include <ctime>

namespace vk {

RandomTable g_random_table;
PresentationRandom g_presentation_random;

RandomTable::RandomTable() { seed_random_table(); }

void RandomTable::seed_random_table() {
    take_random_seed();
    fill_random_table();
}

void RandomTable::take_random_seed() { seed = static_cast<uint32_t>(std::time(nullptr)); }

void RandomTable::fill_random_table() {
    TableGenerator gen{seed};
    // The generator yields 15 bits, so the narrowing to int16_t loses nothing and no entry is
    // negative.
    for (int32_t i = 0; i < RANDOM_TABLE_SIZE; ++i) table[i] = static_cast<int16_t>(gen.next());
    cursor_a = 0;
    cursor_b = 0;
    // Both cursors start at 0, so value_a and value_b both begin as table[0].
    next_random_a();
    next_random_b();
}

int32_t RandomTable::next_random_a() {
    value_a = table[cursor_a];
    cursor_a = cursor_a + 1 >= RANDOM_TABLE_SIZE ? 0 : cursor_a + 1;
    return cursor_a;
}

int32_t RandomTable::next_random_b() {
    value_b = table[cursor_b];
    cursor_b = cursor_b + 1 >= RANDOM_TABLE_SIZE ? 0 : cursor_b + 1;
    return cursor_b;
}

bool random_table_valid(const RandomTable& t) {
    // A cursor outside the table would make the next draw read out of bounds.
    if (t.cursor_a < 0 || t.cursor_a >= RANDOM_TABLE_SIZE) return false;
    if (t.cursor_b < 0 || t.cursor_b >= RANDOM_TABLE_SIZE) return false;
    if (t.value_a < 0 || t.value_b < 0) return false;  // i16 cannot exceed 32767
    for (int32_t i = 0; i < RANDOM_TABLE_SIZE; ++i)
        if (t.table[i] < 0) return false;
    return true;
}

PresentationRandom::PresentationRandom() {
    // Mix the calendar clock with the steady clock so two quick starts differ.
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    state =
        static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32);
}

int32_t PresentationRandom::next() {
    state = state * 1103515245u + 12345u;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    return static_cast<int32_t>((state >> 16) & 0x7FFFu);
}

int32_t PresentationRandom::below(int32_t n) {
    // This path leaves the state as it was, with no draw made.
    if (n <= 1) return 0;
    if (n <= 32768) return next() % n;
    // One draw has only 32768 distinct values, so two are joined into a 30-bit number for larger
    // ranges.
    const uint32_t wide = (static_cast<uint32_t>(next()) << 15) | static_cast<uint32_t>(next());
    return static_cast<int32_t>(wide % static_cast<uint32_t>(n));
}

}  // namespace vk
