/*
 * Checks a table of random values that is filled from a seed and then read through two separate
 * cursors, and a second generator for presentation that must leave that table alone. The order is
 * seed, fill, draw: filling also sets both cursors and their current values. A table with a cursor
 * or value out of range must be refused.
 */
#include "platform/core/random_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The seed has to be set before the fill, which builds the values from it.
std::unique_ptr<vk::RandomTable> table_with_seed(uint32_t seed) {
    auto t = std::make_unique<vk::RandomTable>();
    t->seed = seed;
    t->fill_random_table();
    return t;
}

TEST(RandomTable, SeedOneGivesTheSharedSequence) {
    auto t = table_with_seed(1);
    EXPECT_EQ(t->table[0], 41);
    EXPECT_EQ(t->table[1], 18467);
    EXPECT_EQ(t->table[2], 6334);
    // The generator keeps running across the whole table, never reseeded.
    vk::TableGenerator gen{1};
    for (int i = 0; i < vk::RANDOM_TABLE_SIZE; ++i) ASSERT_EQ(t->table[i], gen.next()) << i;
}

// The fill counts as the first draw: entry 0 is already the current value and the cursors point at
// the next one.
TEST(RandomTable, FillLeavesBothCursorsAtOneWithTheFirstValue) {
    auto t = table_with_seed(12345);
    EXPECT_EQ(t->cursor_a, 1);
    EXPECT_EQ(t->cursor_b, 1);
    EXPECT_EQ(t->value_a, t->table[0]);
    EXPECT_EQ(t->value_b, t->table[0]);
    // Filling leaves the seed as it was, so the same table can be built again from it.
    EXPECT_EQ(t->seed, 12345u);
    EXPECT_TRUE(vk::random_table_valid(*t));
}

TEST(RandomTable, CursorsAreIndependentAndWrapAfterTheLastValue) {
    auto t = table_with_seed(7);
    // A draw takes the value under the cursor, then returns the advanced cursor, not the value:
    // here entry 1 is taken and 2 returned.
    EXPECT_EQ(t->next_random_a(), 2);
    EXPECT_EQ(t->value_a, t->table[1]);
    EXPECT_EQ(t->cursor_b, 1);  // the second cursor did not move

    t->cursor_a = 19999;
    // The last entry is still used before the cursor wraps from 19999 to 0.
    EXPECT_EQ(t->next_random_a(), 0);
    EXPECT_EQ(t->value_a, t->table[19999]);
    EXPECT_EQ(t->next_random_a(), 1);
    EXPECT_EQ(t->value_a, t->table[0]);

    t->cursor_b = 19999;
    EXPECT_EQ(t->next_random_b(), 0);
    EXPECT_EQ(t->value_b, t->table[19999]);
}

TEST(RandomTable, LoadedTablesAreCheckedBeforeUse) {
    auto t = table_with_seed(3);
    struct Case {
        int32_t cursor_a, cursor_b;
        bool ok;
    } cases[] = {{0, 19999, true}, {-1, 0, false}, {20000, 0, false}, {0, -5, false}, {0, 20000, false}};
    for (const Case& c : cases) {
        t->cursor_a = c.cursor_a;
        t->cursor_b = c.cursor_b;
        EXPECT_EQ(vk::random_table_valid(*t), c.ok) << c.cursor_a << "," << c.cursor_b;
    }
    // Valid cursors again, so that only the negative entry can cause the refusal.
    t->cursor_a = t->cursor_b = 0;
    t->table[500] = -1;
    EXPECT_FALSE(vk::random_table_valid(*t));
    t->table[500] = 0;
    t->value_a = -2;
    EXPECT_FALSE(vk::random_table_valid(*t));
}

TEST(RandomTable, TakesTheSeedFromTheCalendarClock) {
    auto t = std::make_unique<vk::RandomTable>();
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    t->take_random_seed();
    const auto after = static_cast<uint32_t>(std::time(nullptr));
    // Bounds on both sides let the second change during the call.
    EXPECT_GE(t->seed, before);
    EXPECT_LE(t->seed, after);
}

TEST(PresentationRandom, DrawsDoNotTouchTheTableAndStayInRange) {
    const int32_t cursor_a = vk::g_random_table.cursor_a;
    const int32_t cursor_b = vk::g_random_table.cursor_b;
    vk::PresentationRandom r(99);
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = r.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        const int32_t b = r.below(7);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 7);
        // The limit may lie above 32767, the largest value of a single draw; the result must still
        // stay below it.
        const int32_t w = r.below(100000);
        ASSERT_GE(w, 0);
        ASSERT_LT(w, 100000);
    }
    // A limit of zero or less gives 0.
    EXPECT_EQ(r.below(0), 0);
    EXPECT_EQ(r.below(-3), 0);
    vk::g_presentation_random.next();
    EXPECT_EQ(vk::g_random_table.cursor_a, cursor_a);
    EXPECT_EQ(vk::g_random_table.cursor_b, cursor_b);
}

}  // namespace
