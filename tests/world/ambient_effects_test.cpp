// Ambient effect emitters: which tiles are listed and in what order, and on
// which ticks they fire, against a fixed random table.
#include "world/ambient_effects.h"

#include "platform/core/random_table.h"
#include "world/world_fixture.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

// Drives the ambient emitter code over a small hand-made world and checks both halves of its work:
// listing the emitters and firing them. A test marks tiles, then has the list rebuilt from them,
// then runs ticks; marks made after a rebuild don't count until the next one. Spawns go to a
// recording function instead of making effects, so tests compare place, height, variant and order.
// The world map, random table and recorded spawns are globals shared by the tests, so the fixture
// resets what they rely on before each one.
struct Spawn {
    int32_t fine_x, fine_y, height, variant;
};
std::vector<Spawn> g_spawns;

int32_t record_spawn(int32_t fx, int32_t fy, int32_t h, int32_t variant) {
    g_spawns.push_back({fx, fy, h, variant});
    return 1;
}

class AmbientEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::flat_world();
        // The fixed seed makes the sequence of drawn values repeatable, so a test can read value_a
        // before a tick and know what that tick will use.
        g_random_table.seed = 7;
        g_random_table.fill_random_table();
        effects_.spawner = record_spawn;
        g_spawns.clear();
        AmbientEmitters& e = g_world_map.ambient_emitters;
        e.count = e.tick_counter = e.quiet_time_1 = e.quiet_time_2 = 0;
    }
    // Flags are added to those already on the tile, while texture and height are overwritten.
    // Height is stored in one byte, so it must stay within 0 to 255.
    void mark(int32_t x, int32_t y, uint32_t flags, uint8_t texture, int32_t height = 8) {
        const int32_t t = test::tile(x, y);
        g_world_map.tile_flags[t] |= flags;
        g_world_map.texture_kind[t] = texture;
        g_world_map.height[t] = static_cast<uint8_t>(height);
    }
    AmbientEffects effects_;
};

TEST_F(AmbientEffectsTest, CollectsTheThreeRulesInTileOrder) {
    // The fall is 100 - 10 = 90. Row 99 is the neighbour that decides the kind, so both tiles must
    // be marked before collecting.
    mark(200, 100, TILE_RIVER, 0x40, 10);     // kind 0: a river tile above it is 90 higher
    mark(200, 99, TILE_RIVER, 0, 100);        // the fall's top (not itself listed)
    mark(150, 150, TILE_RIVER, 0x40 | 0x10);  // listed twice: kinds 1 and 1
    mark(210, 210, TILE_WATER, 0x08);         // kind 1
    mark(220, 230, TILE_PITCH_GROUND, 0);     // kind 2
    mark(230, 240, TILE_WATER, 0x40);         // not an emitter
    effects_.collect_ambient_emitters(g_world_map);
    const AmbientEmitters& e = g_world_map.ambient_emitters;
    ASSERT_EQ(e.count, 5);
    const int32_t expected_tiles[5] = {test::tile(200, 100), test::tile(150, 150), test::tile(150, 150),
                                       test::tile(210, 210), test::tile(220, 230)};
    const int32_t expected_kinds[5] = {0, 1, 1, 1, 2};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(e.tiles[i], expected_tiles[i]) << i;
        EXPECT_EQ(e.kinds[i], expected_kinds[i]) << i;
    }
    // A fall of exactly 80 is not a waterfall.
    g_world_map.height[test::tile(200, 99)] = 90;
    // The fall is now 90 - 10 = 80, so the same tile stays listed but changes from kind 0 to kind
    // 1. The reference e sees the rebuilt list.
    effects_.collect_ambient_emitters(g_world_map);
    EXPECT_EQ(e.kinds[0], 1);
}

TEST_F(AmbientEffectsTest, ListsTheFirstThousandEntriesInTileOrder) {
    int32_t marked = 0;
    for (int32_t y = 100; y < 110; ++y)
        for (int32_t x = 150; x < 260; ++x, ++marked) mark(x, y, TILE_PITCH_GROUND, 0);
    ASSERT_GT(marked, AMBIENT_EMITTER_SLOTS);
    effects_.collect_ambient_emitters(g_world_map);
    const AmbientEmitters& e = g_world_map.ambient_emitters;
    EXPECT_EQ(e.count, AMBIENT_EMITTER_SLOTS);
    EXPECT_EQ(e.tiles[0], test::tile(150, 100));
    // Entries run along a row before moving to the next. Index 999 is 9 full rows of 110 (990
    // entries) plus 9, giving tile (159, 109).
    EXPECT_EQ(e.tiles[AMBIENT_EMITTER_SLOTS - 1], test::tile(150 + 999 % 110, 100 + 999 / 110));
}

// The rule written out once more: the emitters that fire at one tick.
std::vector<int32_t> expected_firing(const WorldMap& m, int32_t v, int32_t counter, int32_t quiet1, int32_t quiet2) {
    std::vector<int32_t> out;
    const AmbientEmitters& e = m.ambient_emitters;
    for (int32_t i = 0; i < e.count; ++i) {
        // The XOR is cut to 16 signed bits before the remainder, so it can be negative.
        const int32_t mixed = static_cast<int16_t>(m.tile_random[e.tiles[i]] ^ v);
        // The remainder keeps the sign: -1 % 64 is -1 and never equals a counter phase of 0 to 63,
        // while -64 gives 0 and matches. A negative value therefore fires only when it is a
        // multiple of 64.
        if (mixed % 64 != counter % 64) continue;
        if ((e.kinds[i] == 0 ? quiet2 : quiet1) != 0) continue;
        out.push_back(e.tiles[i]);
    }
    return out;
}

TEST_F(AmbientEffectsTest, EmittersFireOnTheTicksTheRandomTableGives) {
    for (int32_t x = 150; x < 250; ++x) mark(x, 120, TILE_PITCH_GROUND, 0, 30);
    for (int32_t x = 150; x < 250; ++x) mark(x, 122, TILE_WATER, 0x08);
    // Some tiles with negative random values (their XOR may be negative).
    for (int32_t x = 150; x < 170; ++x) g_world_map.tile_random[test::tile(x, 122)] = static_cast<int16_t>(-x * 37);
    effects_.collect_ambient_emitters(g_world_map);
    AmbientEmitters& e = g_world_map.ambient_emitters;
    int32_t fired = 0;
    for (int32_t tick = 0; tick < 600; ++tick) {
        // The drawn value, cursor and quiet times must be read before the tick, which changes
        // them.
        const int32_t v = g_random_table.value_a;
        const int32_t cursor = g_random_table.cursor_a;
        const int32_t counter = e.tick_counter + 1;
        int32_t q1 = e.quiet_time_1, q2 = e.quiet_time_2;
        // A quiet time restarts before it is counted down. With v = 1007 and counter 7, both
        // remainders by 500 are 7, so q1 becomes 1007 % 180 = 107 and then 106 for this tick's
        // firing.
        if (v % 500 == counter % 500) q1 = v % 180;
        if (v % 1200 == counter % 1200) q2 = v % 180;
        if (q1 > 0) --q1;
        if (q2 > 0) --q2;
        const std::vector<int32_t> want = expected_firing(g_world_map, v, counter, q1, q2);
        g_spawns.clear();
        effects_.ambient_effects_tick(g_world_map, g_random_table);
        EXPECT_EQ(g_random_table.cursor_a, (cursor + 1) % RANDOM_TABLE_SIZE);
        EXPECT_EQ(e.tick_counter, counter);
        // Stops the test on a mismatch, since the loop below indexes both lists by the same k and
        // expects spawns in list order.
        ASSERT_EQ(g_spawns.size(), want.size()) << "tick " << tick;
        for (size_t k = 0; k < want.size(); ++k) {
            const int32_t y = TILE_ROW[static_cast<size_t>(want[k])];
            const int32_t x = tile_x(want[k], y);
            // A tile is 8 fine units wide and the spawn sits at its middle: x = 150 gives 1204.
            EXPECT_EQ(g_spawns[k].fine_x, x * 8 + 4);
            EXPECT_EQ(g_spawns[k].fine_y, y * 8 + 4);
            EXPECT_EQ(g_spawns[k].height, g_world_map.height[want[k]]);
            EXPECT_EQ(g_spawns[k].variant, y == 120 ? 2 : 1);
        }
        // The total guards against a run where nothing fires and every comparison passes on empty
        // lists.
        fired += static_cast<int32_t>(want.size());
    }
    // About one firing per emitter in 64 ticks, less the quiet times.
    EXPECT_GT(fired, 600 * 200 / 64 / 3);
}

TEST_F(AmbientEffectsTest, QuietTimesSilenceTheirOwnKindsOnly) {
    // Every emitter's XOR matches phase 1 on the first tick: tile random
    // values chosen from the value the tick will draw.
    const int32_t v = g_random_table.value_a;
    mark(200, 100, TILE_RIVER, 0x40, 10);
    mark(200, 99, TILE_RIVER, 0, 120);
    mark(210, 100, TILE_WATER, 0x08);
    mark(220, 100, TILE_PITCH_GROUND, 0);
    // XOR with v again leaves 1, which matches the counter's value of 1 on the first tick.
    for (int32_t x : {200, 210, 220}) g_world_map.tile_random[test::tile(x, 100)] = static_cast<int16_t>(v ^ 1);
    effects_.collect_ambient_emitters(g_world_map);
    AmbientEmitters& e = g_world_map.ambient_emitters;
    ASSERT_EQ(e.count, 3);
    e.quiet_time_2 = 50;  // kind 0 silent
    // The expected results also need a first drawn value that restarts neither quiet time at
    // counter 1, so changing the seed can upset them.
    effects_.ambient_effects_tick(g_world_map, g_random_table);
    ASSERT_EQ(g_spawns.size(), 2u);
    EXPECT_EQ(g_spawns[0].variant, 1);
    EXPECT_EQ(g_spawns[1].variant, 2);
    EXPECT_EQ(e.quiet_time_2, 49);
}

TEST_F(AmbientEffectsTest, ARequestedRebuildHappensAtTheNextTickInEveryGame) {
    mark(220, 100, TILE_PITCH_GROUND, 0);
    effects_.collect_ambient_emitters(g_world_map);
    mark(221, 100, TILE_PITCH_GROUND, 0);
    effects_.ambient_effects_tick(g_world_map, g_random_table);
    EXPECT_EQ(g_world_map.ambient_emitters.count, 1);  // nothing asked
    effects_.request_collect();
    effects_.ambient_effects_tick(g_world_map, g_random_table);
    EXPECT_EQ(g_world_map.ambient_emitters.count, 2);
    // The request is used up by the tick that serves it, so later ticks don't rebuild again.
    EXPECT_EQ(effects_.collect_requested, 0);
}

}  // namespace
}  // namespace vk
