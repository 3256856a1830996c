// The person test worlds start from the same synchronised state whatever
// ran before them in the process: the random table the map is reset with
// included (a process starts it from the clock).
#include "people/combat_fixture.h"

#include "net/game_sync.h"

namespace vk {
namespace {

class TestWorldReset : public test::CombatWorld {};

TEST_F(TestWorldReset, TheStateAfterSetUpDoesNotDependOnTheTableLeftBefore) {
    const uint32_t first = sync_state_checksum();
    // As at a process's start, or after a test that seeded its own table.
    for (uint32_t seed : {12345u, 777u}) {
        TearDown();
        g_random_table.seed = seed;
        g_random_table.fill_random_table();
        for (int32_t i = 0; i < 1000; ++i) g_random_table.next_random_a();
        SetUp();
        EXPECT_EQ(sync_state_checksum(), first) << seed;
    }
}

}  // namespace
}  // namespace vk
