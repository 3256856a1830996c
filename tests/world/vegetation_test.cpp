// Vegetation: adding plants and rocks, growth, seeding, dying and burning
// over logic ticks, the wind wave, the checks after a load and the saved
// records.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "platform/core/random_table.h"
#include "platform/display/display.h"
#include "platform/sound/sound_director.h"
#include "platform/sprites/sprite_store.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "ui/screens.h"
#include "world/editor_plants.h"
#include "world/vegetation.h"
#include "world/world_fixture.h"
#include "support/printed_lists.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace vk {
namespace {

using test::flat_world;
using test::tile;

class VegetationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The map's tile random values come from the random table: a fixed
        // table first, so that the seedlings' values are the same on every run.
        g_random_table.seed = 1234;
        g_random_table.fill_random_table();
        flat_world();
        v.lightning_count = 0;
        v.spread_limit = 20;
        v.burning_trees = 0;
        v.seed_attempts = 0;
        v.gust_fast = v.gust_slow = 0;  // a new map keeps them: earlier ticks' gusts
        m.full_heights_shown = 1;
        m.schematic_view = 0;
        g_lords_state.phase = 0;
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        time_frozen = 0;
        g_random_table.seed = 1234;
        g_random_table.fill_random_table();
    }

    // A plant of the type and stage at (x, y) whose tile random value is r,
    // marked on the map as the seeding marks it.
    int32_t add(int32_t x, int32_t y, int32_t type, int32_t stage, int32_t r = 0) {
        m.tile_random[tile(x, y)] = static_cast<int16_t>(r);
        const int32_t slot = v.plant_add(x, y, type, plant_size(type, stage), 0, 0, stage);
        if (slot != 0) v.mark_new_plant_tile(slot);
        return slot;
    }

    // Logic ticks as the game tick runs them: the phase advances, the
    // spread limit is set at phase 25, the wind moves, the plants update.
    // With `force_r` the random value is pinned so that every plant whose
    // random value is 0 grows on every growth tick.
    void ticks(int32_t n, bool force_r) {
        for (int32_t i = 0; i < n; ++i) {
            g_lords_state.phase = (g_lords_state.phase + 1) % PHASES_PER_WEEK;
            if (force_r) g_random_table.value_a = 0;
            else g_random_table.next_random_a();
            if (!force_r && g_lords_state.phase == 25) v.vegetation_spread_limit();
            v.vegetation_wind_cycle();
            v.vegetation_tick();
        }
    }

    std::array<int32_t, 7> stage_counts(int32_t type) const {
        std::array<int32_t, 7> c{};
        for (int32_t i = 1; i < PLANT_SLOTS; ++i)
            if (v.plants[i].status != 0 && v.plants[i].type == type) ++c[static_cast<size_t>(v.plants[i].stage)];
        return c;
    }

    Vegetation& v = g_vegetation;
    WorldMap& m = g_world_map;
};

// The count of seedings and the spread limit decide whether a tree seeds or
// dies. A new map and a load start the count afresh and take the limit from
// the plants the map holds, so no game inherits them from the one before.
TEST_F(VegetationTest, ANewMapOrALoadRestartsTheSeedingCountAndTheSpreadLimit) {
    for (int32_t i = 0; i < 150; ++i) add(120 + (i % 30) * 3, 120 + (i / 30) * 3, 1 + i % 4, 3);
    v.lightning_count = 7;
    v.spread_limit = 0;
    v.vegetation_clear_counters();  // the load's step
    EXPECT_EQ(v.lightning_count, 0);
    EXPECT_EQ(v.organism_count, 150);
    EXPECT_EQ(v.spread_limit, 10);  // 101 to 200 plants: 10
    v.lightning_count = 3;
    reset_synchronised_state();  // a new game
    EXPECT_EQ(v.lightning_count, 0);
    EXPECT_EQ(v.organism_count, 0);
    EXPECT_EQ(v.spread_limit, 20);  // up to 10 plants: 20
}

TEST_F(VegetationTest, AddedPlantTakesTypeValuesAndWaitsOneTick) {
    const int32_t s = add(200, 200, 2, 3, 0x7ff3);  // tile random: low byte 0xf3, v = 3
    ASSERT_EQ(s, 1);
    const Plant& p = v.plants[s];
    EXPECT_EQ(p.status, PLANT_NEW);
    EXPECT_EQ(p.collection, COLLECTION_TREE_OAK);
    EXPECT_EQ(p.anim_interval, 50);
    EXPECT_EQ(p.random, 0x7f3);
    EXPECT_EQ(p.anim_step, 0xf3 & 31);
    EXPECT_EQ(p.palette, 3);
    EXPECT_EQ(p.growth, 72);
    EXPECT_EQ(p.wood_left, 9);
    EXPECT_EQ(p.chops_left, 5);
    EXPECT_EQ(p.fine_x, 200 * 8 + 3);
    EXPECT_EQ(m.plant_id[tile(200, 200)], s);
    EXPECT_NE(m.tile_flags[tile(200, 200)] & TILE_PLANT, 0u);
    // An oak at stage 3 marks the 13 cells of a size-3 area.
    EXPECT_NE(m.tile_flags[tile(202, 200)] & TILE_PLANT_AREA, 0u);
    EXPECT_EQ(m.tile_flags[tile(203, 200)] & TILE_PLANT_AREA, 0u);

    ticks(1, true);
    EXPECT_EQ(p.status, PLANT_LIVE);
    EXPECT_EQ(v.organism_count, 1);
}

TEST_F(VegetationTest, ColoursAndShrubStagesByType) {
    struct Case {
        int32_t type, random, palette, stage;
    };
    // Tile random values give v = random AND 15.
    const Case cases[] = {{1, 8, 8, 3},  {1, 10, 0, 3}, {1, 12, 1, 3}, {4, 14, 6, 3}, {4, 15, 4, 3},
                          {2, 13, 8, 3}, {5, 0, 0, 4},  {6, 0, 3, 4},  {9, 0, 8, 4},  {12, 0, 0, 3}};
    int32_t x = 120;
    for (const Case& c : cases) {
        const int32_t s = add(x, 200, c.type, 3, c.random);
        ASSERT_NE(s, 0);
        EXPECT_EQ(v.plants[s].palette, c.palette) << c.type << " " << c.random;
        EXPECT_EQ(v.plants[s].stage, c.stage) << c.type;
        x += 10;
    }
}

// The per-type plant tables as printed: the wood and the chops a tree holds
// when a stage begins and the growth counter of each stage, for every tree and
// shrub type and stage a plant can be given, types 10-14 with rows all 0 (the
// orchard's row is the length of its stages, held by its cycle and its growth
// steps); and the rocks' base frames by type.
TEST_F(VegetationTest, ThePlantTablesAsPrinted) {
    struct Row {
        const char* types;
        const char* wood;
        const char* chops;
        const char* growth;
    };
    const Row rows[] = {
        {"1, 2", "1 2 4 9 9 0 0", "2 3 4 5 5 0 0", "0 24 48 72 96 120 160"},
        {"3", "1 2 4 9 9 0 0", "1 1 2 3 3 0 0", "0 20 40 60 80 100 140"},
        {"4", "1 1 1 2 2 0 0", "1 1 1 2 2 0 0", "0 16 32 48 64 80 120"},
        {"5-9", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 24 48 72 96 120 160"},
        {"10-14", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0", "0 0 0 0 0 0 0"},
    };
    auto numbers = [](const char* text) {
        std::vector<int32_t> out;
        for (const char* p = text; *p != '\0';) {
            char* end = nullptr;
            out.push_back(static_cast<int32_t>(std::strtol(p, &end, 10)));
            p = end;
        }
        return out;
    };
    int32_t x = 110;
    for (const Row& r : rows) {
        const std::vector<int32_t> wood = numbers(r.wood), chops = numbers(r.chops), growth = numbers(r.growth);
        ASSERT_EQ(wood.size(), 7u);
        ASSERT_EQ(growth.size(), 7u);
        for (const int32_t type : test::listed(r.types))
            for (int32_t stage = 0; stage < 7; ++stage) {
                const int32_t s = v.plant_add(x, 200, type, 1, 0, 0, stage);
                ASSERT_NE(s, 0) << type << " " << stage;
                const Plant& p = v.plants[s];
                EXPECT_EQ(p.wood_left, wood[static_cast<size_t>(stage)]) << type << " stage " << stage;
                EXPECT_EQ(p.wood_full, wood[static_cast<size_t>(stage)]) << type << " stage " << stage;
                EXPECT_EQ(p.chops_left, chops[static_cast<size_t>(stage)]) << type << " stage " << stage;
                EXPECT_EQ(p.chops_full, chops[static_cast<size_t>(stage)]) << type << " stage " << stage;
                EXPECT_EQ(p.growth, growth[static_cast<size_t>(stage)]) << type << " stage " << stage;
                v.plants[s].status = 0;
                x += 2;
                if (x > 290) x = 110;
            }
    }
    // Rock types 1-16 by size: their base frames in type order.
    const std::pair<const char*, const char*> rocks[] = {
        {"1-4", "529, 533, 537, 541"},
        {"5-8", "465, 481, 497, 513"},
        {"9-12", "321, 357, 393, 429"},
        {"13-16", "65, 129, 193, 257"},
    };
    int32_t size = 1;
    for (const auto& [types, frames] : rocks) {
        const std::vector<int32_t> t = test::listed(types), f = test::listed(frames);
        for (size_t i = 0; i < t.size(); ++i) {
            const int32_t s = v.rock_add(120 + 6 * static_cast<int32_t>(i), 120 + 6 * size, t[i], size, 0);
            ASSERT_NE(s, 0) << t[i];
            EXPECT_EQ(v.rocks[s].frame, f[i]) << "rock type " << t[i];
            EXPECT_EQ(v.rocks[s].collection, 56) << "rock type " << t[i];
        }
        ++size;
    }
}

TEST_F(VegetationTest, FullPoolAddsNothing) {
    for (int32_t i = 1; i < PLANT_SLOTS; ++i) v.plants[i].status = PLANT_LIVE;
    EXPECT_EQ(v.plant_add(200, 200, 1, 1, 0, 0, 0), 0);
    v.plants[1999].status = 0;
    EXPECT_EQ(v.plant_add(200, 200, 1, 1, 0, 0, 0), 1999);
}

TEST_F(VegetationTest, SeedlingGrowsThroughItsStagesOnGrowthTicks) {
    const int32_t s = add(200, 200, 4, 0);  // birch: stages at 16, 32, 48, 64 growth steps
    const Plant& p = v.plants[s];
    // One growth tick in eight: the phases 4, 12, ..., so the 16th is tick 124.
    ticks(123, true);
    EXPECT_EQ(p.stage, 0);
    EXPECT_EQ(p.growth, 15);
    ticks(1, true);
    EXPECT_EQ(p.stage, 1);
    EXPECT_EQ(p.growth, 16);
    EXPECT_EQ(p.wood_left, 1);
    ticks(256, true);
    EXPECT_EQ(p.stage, 3);
    EXPECT_EQ(p.wood_left, 2);
    EXPECT_EQ(p.chops_full, 2);
    EXPECT_EQ(stage_counts(4), (std::array<int32_t, 7>{0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(VegetationTest, MatureTreeSeedsWithinTheSpreadLimitThenOneDies) {
    const int32_t s = add(200, 200, 4, 3);
    Plant& p = v.plants[s];
    ticks(124, true);  // 16 growth steps, the last at tick 124: 48 -> 64, the step into stage 4
    EXPECT_EQ(p.stage, 3);
    EXPECT_EQ(p.growth, 48);
    EXPECT_EQ(v.seed_attempts, 1);
    EXPECT_EQ(v.lightning_count, 1);
    // Random value 0: offsets from (-4, 0) on. An odd slot tests radius 4,
    // which the parent itself fails for the four straight offsets: the first
    // diagonal (-6, -6) takes the seedling.
    EXPECT_EQ(m.plant_id[tile(196, 200)], 0);
    const int32_t child = m.plant_id[tile(194, 194)];
    ASSERT_GT(child, 0);
    EXPECT_EQ(v.plants[child].type, 4);
    EXPECT_EQ(v.plants[child].stage, 0);
    EXPECT_EQ(v.plants[child].status, PLANT_NEW);
    EXPECT_EQ(v.new_organisms, 1);
    ticks(4, true);
    EXPECT_NE(m.tile_flags[tile(194, 194)] & TILE_PLANT, 0u);

    // Past the limit the next tree that comes due starts dying instead.
    v.spread_limit = 1;
    ticks(128, true);
    EXPECT_EQ(p.stage, 5);
    EXPECT_EQ(p.growth, 80);
    EXPECT_EQ(v.lightning_count, 0);
    // 40 more growth steps to stage 6 (tick 572): removed at the following tick.
    ticks(315, true);
    EXPECT_EQ(p.stage, 5);
    ticks(1, true);
    EXPECT_EQ(p.status, PLANT_DOOMED);
    ticks(1, true);
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(m.plant_id[tile(200, 200)], 0);
    EXPECT_EQ(m.tile_flags[tile(200, 200)] & TILE_PLANT, 0u);
}

TEST_F(VegetationTest, SeedTileAvoidsTreesSlopesPeopleAndBlockedGround) {
    // An even slot tests radius 3: the parent 4 tiles away does not count.
    struct Block {
        const char* what;
        void (*apply)();
    };
    const Block blocks[] = {
        {"water", [] { test::flag(196, 200, TILE_WATER); }},
        {"plant area", [] { test::flag(196, 200, TILE_PLANT_AREA); }},
        {"steep", [] { test::set_height(196, 200, 8 + 65); }},
        {"person", [] { g_world_map.unit_list_head[tile(196, 200)] = 7; }},
        {"building", [] { g_world_map.building_id[tile(196, 200)] = 3; }},
        {"tree near",
         [] {
             g_world_map.tile_random[tile(193, 200)] = 0;
             const int32_t t = g_vegetation.plant_add(193, 200, 1, 1, 0, 0, 0);
             g_vegetation.mark_new_plant_tile(t);
         }},
    };
    for (const Block& b : blocks) {
        SetUp();
        add(100, 100, 5, 4);  // slot 1, far away
        const int32_t parent = add(200, 200, 4, 3);
        ASSERT_EQ(parent, 2);
        b.apply();
        g_random_table.value_a = 0;  // candidates from offset 0: (196,200), (204,200), ...
        ASSERT_EQ(v.plant_find_seed_tile(parent, 200, 200), 1) << b.what;
        EXPECT_EQ(g_tile_searcher.result_a[0], 204) << b.what;
        EXPECT_EQ(g_tile_searcher.result_a[2], tile(204, 200)) << b.what;
    }
    // A slope of exactly 64 is still taken; the random value picks the start.
    SetUp();
    add(100, 100, 5, 4);
    add(200, 200, 4, 3);
    test::set_height(196, 200, 8 + 64);
    g_random_table.value_a = 0;
    ASSERT_EQ(v.plant_find_seed_tile(2, 200, 200), 1);
    EXPECT_EQ(g_tile_searcher.result_a[0], 196);
    g_random_table.value_a = 0x107;  // low byte AND 7: offset 7, (6, 6)
    ASSERT_EQ(v.plant_find_seed_tile(2, 200, 200), 1);
    EXPECT_EQ(g_tile_searcher.result_a[0], 206);
    EXPECT_EQ(g_tile_searcher.result_a[1], 206);
}

TEST_F(VegetationTest, ForestOverManyTicksFromAFixedRandomTable) {
    // Sixteen birches and sixteen pines in a grid, ten tiles apart.
    int32_t n = 0;
    for (int32_t gy = 0; gy < 4; ++gy)
        for (int32_t gx = 0; gx < 8; ++gx) {
            const int32_t x = 160 + gx * 10, y = 180 + gy * 10;
            ASSERT_NE(add(x, y, gx < 4 ? 4 : 3, gy % 4, (x * 31 + y * 7) & 0x7ff), 0);
            ++n;
        }
    ticks(12000, false);
    const std::array<int32_t, 7> birch = stage_counts(4);
    const std::array<int32_t, 7> pine = stage_counts(3);
    // Every live plant stands on its own tile.
    for (int32_t i = 1; i < PLANT_SLOTS; ++i) {
        const Plant& p = v.plants[i];
        if (p.status == 0) continue;
        EXPECT_EQ(m.plant_id[p.tile], i);
        EXPECT_NE(m.tile_flags[p.tile] & TILE_PLANT, 0u);
    }
    // The counts the fixed table gives (a change here changes the game).
    EXPECT_EQ(birch, (std::array<int32_t, 7>{5, 5, 4, 8, 0, 0, 0}));
    EXPECT_EQ(pine, (std::array<int32_t, 7>{4, 3, 3, 8, 0, 0, 0}));
    EXPECT_GT(v.seed_attempts, 0);
}

TEST_F(VegetationTest, SpreadLimitFollowsThePopulation) {
    const int32_t cases[][2] = {{0, 20},  {10, 20},  {11, 15},  {100, 15}, {101, 10},
                                {600, 7}, {1000, 5}, {1600, 2}, {1800, 1}, {1801, 0}};
    for (const auto& c : cases) {
        v.organism_count = c[0];
        v.vegetation_spread_limit();
        EXPECT_EQ(v.spread_limit, c[1]) << c[0];
    }
}

TEST_F(VegetationTest, FireTakesMatureTreesAndJumpsToTheNearestAfter19Ticks) {
    const int32_t a = add(200, 200, 1, 3);
    const int32_t b = add(205, 200, 2, 3);
    const int32_t young = add(200, 195, 2, 2);
    const int32_t shrub = add(195, 200, 5, 4);
    const int32_t far = add(215, 200, 3, 3);
    ticks(1, true);

    EXPECT_EQ(v.plant_destroy_on_tile(tile(200, 195)), 0);  // too young to burn
    EXPECT_EQ(v.plants[young].stage, 2);
    EXPECT_EQ(v.plant_destroy_on_tile(tile(195, 200)), 1);  // a shrub just goes
    EXPECT_EQ(v.plants[shrub].status, PLANT_DOOMED);
    EXPECT_EQ(v.plants[shrub].burning, 0);
    EXPECT_EQ(v.plant_destroy_on_tile(tile(100, 100)), 0);  // nothing there

    ASSERT_EQ(v.plant_destroy_on_tile(tile(200, 200)), 1);
    EXPECT_EQ(v.plants[a].stage, 5);
    EXPECT_EQ(v.plants[a].growth, 120);
    EXPECT_EQ(v.plants[a].burning, 20);
    EXPECT_EQ(v.plant_destroy_on_tile(tile(200, 200)), 0);  // already burning

    ticks(18, true);
    EXPECT_EQ(v.plants[a].burning, 2);
    EXPECT_EQ(v.plants[b].burning, 0);
    ticks(1, true);
    EXPECT_EQ(v.plants[a].burning, 1);
    // 5 tiles away, the nearest mature tree caught; a later slot already
    // counted down once in the same tick.
    EXPECT_EQ(v.plants[b].burning, 19);
    EXPECT_EQ(v.plants[b].stage, 5);
    EXPECT_EQ(v.plants[far].burning, 0);
    EXPECT_EQ(v.plants[shrub].status, 0);
    ticks(1, true);
    EXPECT_EQ(v.burning_trees, 2);
    EXPECT_EQ(v.plants[a].burning, 1);  // held at 1
}

TEST_F(VegetationTest, FireBudgetAndOrchardTrees) {
    add(200, 200, 1, 3);
    const int32_t apple = add(210, 200, PLANT_TYPE_ORCHARD, 3);
    v.burning_trees = 20;
    EXPECT_EQ(v.plant_destroy_on_tile(tile(200, 200)), 0);
    // Orchard trees burn whatever the budget: burnt stage 6, removed after 1200 ticks.
    ASSERT_EQ(v.plant_destroy_on_tile(tile(210, 200)), 1);
    EXPECT_EQ(v.plants[apple].stage, 6);
    EXPECT_EQ(v.plants[apple].growth, 0);
    v.burning_trees = 0;
    ticks(1201, true);  // the first tick only promotes the new plants
    EXPECT_EQ(v.plants[apple].status, PLANT_LIVE);
    ticks(1, true);
    EXPECT_EQ(v.plants[apple].status, PLANT_DOOMED);
    EXPECT_EQ(v.plants[apple].palette, 0);
}

TEST_F(VegetationTest, OrchardTreesCycleThroughTheirStages) {
    const int32_t s = add(200, 200, PLANT_TYPE_ORCHARD, 0, 2);  // c = 2: leafy palette 0
    const Plant& p = v.plants[s];
    EXPECT_EQ(p.growth, 1);  // the setter ran once when it was added
    // The first tick only promotes it; stage 0 lasts 500 setter runs.
    ticks(499, true);
    EXPECT_EQ(p.stage, 0);
    ticks(1, true);
    EXPECT_EQ(p.stage, 1);
    EXPECT_EQ(p.growth, 0);
    EXPECT_EQ(p.palette, 0);
    ticks(300 + 200, true);
    EXPECT_EQ(p.stage, 3);  // ripe
    ticks(1000 + 40, true);
    EXPECT_EQ(p.stage, 5);
    EXPECT_EQ(p.palette, 7);  // bare: c = 2 is not one of 0, 1, 3
    ticks(40, true);
    EXPECT_EQ(p.stage, 0);  // round again
}

// The orchard row of the growth table, 0 500 300 200 1000 40 40: from stage 1
// on, the length of orchard stages 0 to 5. A growth step that brings the
// counter to the length ends the stage (5 going round to 0) and starts the
// counter again; one step short the stage goes on.
TEST_F(VegetationTest, OrchardGrowthStepsEndEachStageAtItsPrintedLength) {
    const int32_t lengths[6] = {500, 300, 200, 1000, 40, 40};
    for (int32_t stage = 0; stage < 6; ++stage) {
        const int32_t s = add(200, 200, PLANT_TYPE_ORCHARD, stage, 0);  // random 0: grows on phase 0
        Plant& p = v.plants[s];
        p.status = PLANT_LIVE;
        p.stage = stage;
        p.growth = lengths[stage] - 2;
        v.plant_grow_step(s, 0);
        EXPECT_EQ(p.stage, stage) << "one step short of the length of stage " << stage;
        EXPECT_EQ(p.growth, lengths[stage] - 1) << stage;
        v.plant_grow_step(s, 0);
        EXPECT_EQ(p.stage, (stage + 1) % 6) << "at the length of stage " << stage;
        EXPECT_EQ(p.growth, 0) << stage;
        p.status = 0;
    }
}

// An orchard tree belongs to its farm: its growth steps only carry it
// round the orchard cycle; it never seeds apple trees of its own and never
// dies of age (fire and its farm remove it).
TEST_F(VegetationTest, OrchardTreesNeitherSeedNorDie) {
    const int32_t s = add(200, 200, PLANT_TYPE_ORCHARD, 3, 0);  // random 0: grows on phase 0
    Plant& p = v.plants[s];
    p.status = PLANT_LIVE;
    p.growth = 999;  // the ripe stage lasts 1000
    v.plant_grow_step(s, 0);
    EXPECT_EQ(p.stage, 4);
    EXPECT_EQ(p.growth, 0);
    EXPECT_EQ(v.lightning_count, 0);
    EXPECT_EQ(v.seed_attempts, 0);
    // At the spread limit a wild tree would die here; the orchard tree goes
    // round to stage 0.
    v.lightning_count = v.spread_limit;
    p.stage = 5;
    p.growth = 39;
    v.plant_grow_step(s, 0);
    EXPECT_EQ(p.stage, 0);
    EXPECT_EQ(p.status, PLANT_LIVE);
    EXPECT_EQ(v.lightning_count, v.spread_limit);

    // Many cycles with the tree growing on every growth tick: still the one
    // apple tree, alive.
    v.lightning_count = 0;
    ticks(20000, true);
    EXPECT_EQ(p.status, PLANT_LIVE);
    int32_t apples = 0;
    for (int32_t i = 1; i < PLANT_SLOTS; ++i)
        apples += v.plants[i].status != 0 && v.plants[i].type == PLANT_TYPE_ORCHARD;
    EXPECT_EQ(apples, 1);
}

TEST_F(VegetationTest, TreesDieEventSparesOneInFive) {
    int32_t slots[10];
    for (int32_t i = 0; i < 10; ++i) slots[i] = add(150 + 10 * i, 200, 1, 2 + i % 3, i);
    const int32_t seedling = add(150, 220, 1, 1, 0);
    g_random_table.value_a = 0;
    v.trees_die_event();
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(v.plants[slots[i]].stage, i % 5 == 0 ? 2 + i % 3 : 5) << i;
    EXPECT_EQ(v.plants[seedling].stage, 1);
}

TEST_F(VegetationTest, WindWaveCarriesEachValueFor66Ticks) {
    v.wind_level = 0, v.wind_front = 0, v.wind_divider = 0, v.wind_step = 0;
    std::vector<int32_t> slow_ticks, fast_ticks;
    for (int32_t t = 1; t <= 2 + 66 * 10; ++t) {
        v.vegetation_wind_cycle();
        if (v.gust_slow != 0) slow_ticks.push_back(t);
        if (v.gust_fast != 0) fast_ticks.push_back(t);
    }
    // Values 0, 0, 1, 1, ... of the sway table, one every 66 ticks from tick 2;
    // a gust flag lasts for the pair of ticks that took the value.
    EXPECT_EQ(slow_ticks,
              (std::vector<int32_t>{134, 135, 200, 201, 266, 267, 332, 333, 398, 399, 464, 465, 530, 531, 596, 597}));
    EXPECT_EQ(fast_ticks, (std::vector<int32_t>{662}));
    EXPECT_EQ(v.wind_step, 11);
    EXPECT_EQ(v.wind_level, 2);
    EXPECT_EQ(v.wind_front, 32);
}

TEST_F(VegetationTest, SwayLevelSpreadsFromTheBottomRowOfEachBand) {
    const int32_t low = add(200, 223, 5, 4);   // row 223: 31 within its band
    const int32_t high = add(220, 192, 5, 4);  // row 192: 0
    ticks(1, true);
    v.wind_level = 2, v.wind_front = 31, v.wind_divider = 0;
    v.vegetation_tick();
    EXPECT_EQ(v.plants[low].sway_level, 2);
    EXPECT_EQ(v.plants[high].sway_level, 1);
    v.wind_front = 0;
    v.vegetation_tick();
    EXPECT_EQ(v.plants[high].sway_level, 2);
}

TEST_F(VegetationTest, FrameSettersByStageAndFelling) {
    const int32_t oak = add(200, 200, 2, 3);
    const int32_t birch = add(210, 200, 4, 0);
    ticks(1, true);
    Plant& p = v.plants[oak];
    EXPECT_GE(p.frame, 1);
    EXPECT_LE(p.frame, 25);  // stage 3 sways on frames 1..25
    p.fell_state = 2;
    p.wood_left = 8;
    v.run_frame_setter(oak);
    EXPECT_EQ(p.frame, 110);
    EXPECT_GE(v.plants[birch].frame, 26);
    EXPECT_LE(v.plants[birch].frame, 50);
    EXPECT_EQ(v.plants[birch].anchor_x, 76);
    m.schematic_view = 1;
    v.run_frame_setter(oak);
    v.run_frame_setter(birch);
    EXPECT_EQ(p.frame, 148);
    EXPECT_EQ(v.plants[birch].frame, 73);
}

TEST_F(VegetationTest, LoadKeepsTheHigherOfTwoCloseTreesAndDropsOrphanRocks) {
    const int32_t lower = add(200, 200, 1, 3);
    const int32_t higher = add(202, 200, 1, 3);
    const int32_t lone = add(230, 200, 1, 3);
    const int32_t rock = v.rock_add(240, 200, 1, 1, 0);
    m.plant_id[tile(240, 200)] = static_cast<int16_t>(ROCK_ID_BASE + rock);
    m.tile_flags[tile(240, 200)] |= TILE_ROUGH_BLOCKING;
    const int32_t orphan = v.rock_add(250, 200, 1, 1, 0);
    m.plant_id[tile(250, 200)] = static_cast<int16_t>(ROCK_ID_BASE + orphan);  // lost its flag

    v.vegetation_validate();
    EXPECT_EQ(v.plants[lower].status, 0);
    EXPECT_EQ(m.plant_id[tile(200, 200)], 0);
    EXPECT_NE(v.plants[higher].status, 0);
    EXPECT_NE(v.plants[lone].status, 0);
    EXPECT_EQ(v.rocks[rock].status, 1);
    EXPECT_EQ(v.rocks[orphan].status, 0);
    EXPECT_EQ(m.plant_id[tile(250, 200)], 0);
}

TEST_F(VegetationTest, ShadeHeightsAndBuildCodes) {
    const int32_t a = add(200, 200, 1, 1), b = add(210, 200, 1, 3), c = add(220, 200, 4, 3), d = add(230, 200, 7, 4),
                  e = add(240, 200, PLANT_TYPE_ORCHARD, 3);
    EXPECT_EQ(plant_shade_height(a), 3);
    EXPECT_EQ(plant_shade_height(b), 7);
    EXPECT_EQ(plant_shade_height(c), 3);
    EXPECT_EQ(plant_shade_height(d), 1);
    EXPECT_EQ(plant_shade_height(e), 0);
    EXPECT_EQ(plant_shade_height(ROCK_ID_BASE + 1), 0);
    EXPECT_EQ(plant_kind_of_build_code(40), 1);
    EXPECT_EQ(plant_kind_of_build_code(43), 4);
    EXPECT_EQ(plant_kind_of_build_code(139), 14);
    EXPECT_EQ(plant_kind_of_build_code(44), 0);
    EXPECT_EQ(rock_base_frame(0), 529);
    EXPECT_EQ(rock_base_frame(15), 257);
}

TEST_F(VegetationTest, GrowingPlantDrawsThroughItsOwnPaletteAndCountsAmbience) {
    // A one-frame palettised collection in the chestnut's place: a 4 x 3
    // block of index 5, a different colour in each palette.
    std::vector<uint8_t> file(GM1_HEADER_BYTES + 24);
    Gm1Header h{};
    h.image_count = 1;
    h.data_type = GM1_INDEXED;
    for (int32_t p = 0; p < GM1_PALETTE_COUNT; ++p) h.palettes[p][5] = static_cast<uint16_t>(0x0421 * (p + 1));
    const uint8_t line[] = {0x03, 5, 5, 5, 5, 0x80};
    std::vector<uint8_t> data;
    for (int i = 0; i < 3; ++i) data.insert(data.end(), line, line + sizeof line);
    h.data_size = static_cast<uint32_t>(data.size());
    std::memcpy(file.data(), &h, sizeof h);
    const uint32_t offset = 0, size = static_cast<uint32_t>(data.size());
    Gm1ImageHeader ih{};
    ih.width = 4, ih.height = 3;
    std::memcpy(file.data() + GM1_HEADER_BYTES, &offset, 4);
    std::memcpy(file.data() + GM1_HEADER_BYTES + 4, &size, 4);
    std::memcpy(file.data() + GM1_HEADER_BYTES + 8, &ih, sizeof ih);
    file.insert(file.end(), data.begin(), data.end());
    SpriteStore& store = g_sprite_store;
    store.init_sprite_store(1u << 20, PICTURE_AREA_BYTES);
    ASSERT_TRUE(store.load_gm1_bytes(COLLECTION_TREE_CHESTNUT, file.data(), file.size()));
    std::vector<uint16_t> view(static_cast<size_t>(VIEW_PITCH) * VIEW_HEIGHT, 0);
    uint16_t* const held = g_display.view_pixels;
    g_display.view_pixels = view.data();
    store.draw_target = 1;
    store.half_scale = 0;
    store.reset_view_clip();

    const int32_t s = add(200, 200, 1, 3);
    Plant& p = v.plants[s];
    p.frame = 1, p.palette = 3, p.anchor_x = 2, p.anchor_y = 3;
    const int32_t trees = g_sound_director.ambient_counters[4], birds = g_sound_director.ambient_counters[8];
    game_paused = 0;
    palette_collection = 7;
    draw_tile_plant(tile(200, 200), 300, 400, 10);
    // At (x - anchor x + 14, y - anchor y - height + 6) = (312, 393).
    auto at = [&](int32_t x, int32_t y) { return view[static_cast<size_t>(y) * VIEW_PITCH + x]; };
    const uint16_t colour = store.collections[COLLECTION_TREE_CHESTNUT].palettes[3][5];
    EXPECT_NE(colour, 0);
    EXPECT_EQ(at(312, 393), colour);
    EXPECT_EQ(at(315, 395), colour);
    EXPECT_EQ(at(311, 393), 0);
    EXPECT_EQ(at(316, 393), 0);
    EXPECT_EQ(at(312, 396), 0);
    EXPECT_EQ(palette_collection, 7);  // the drawing state is restored
    EXPECT_EQ(store.direct_palette, 0);
    EXPECT_EQ(g_sound_director.ambient_counters[4], trees + 1);
    EXPECT_EQ(g_sound_director.ambient_counters[8], birds + 1);

    // A rock or an empty tile draws and counts nothing.
    std::fill(view.begin(), view.end(), uint16_t{0});
    m.plant_id[tile(210, 200)] = static_cast<int16_t>(ROCK_ID_BASE + 1);
    draw_tile_plant(tile(210, 200), 300, 400, 10);
    draw_tile_plant(tile(220, 200), 300, 400, 10);
    draw_tile_plant(-1, 300, 400, 10);
    EXPECT_EQ(at(312, 393), 0);
    EXPECT_EQ(g_sound_director.ambient_counters[4], trees + 1);
    g_display.view_pixels = held;
    store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);  // an empty store as at start
}

// ---------------------------------------------------------------------------
// Saved records.

class VegetationChunkTest : public VegetationTest {
protected:
    void SetUp() override {
        VegetationTest::SetUp();
        table.add(v.plants, 1014, sizeof v.plants, true);
        table.add(v.rocks, 1038, sizeof v.rocks, true);
        table.add(&v.wind_level, 1017, 28, false);
        set_vegetation_chunk_checks(table);
    }
    SaveChunkTable table = SaveChunkTable::empty();
    std::unique_ptr<SaveFileReader> reader = std::make_unique<SaveFileReader>();
};

TEST_F(VegetationChunkTest, GameTableHoldsTheVegetationsRecords) {
    const SaveChunkTable& t = g_save_chunk_table;
    ASSERT_GE(t.find(1014), 0);
    EXPECT_EQ(t.entries[t.find(1014)].target, v.plants);
    EXPECT_EQ(t.entries[t.find(1014)].size, 312000u);
    EXPECT_EQ(t.entries[t.find(1038)].target, v.rocks);
    EXPECT_EQ(t.entries[t.find(1038)].size, 64000u);
    EXPECT_EQ(t.entries[t.find(1017)].target, &v.wind_level);
    for (uint16_t id : {1014, 1038, 1017}) EXPECT_NE(t.entries[t.find(id)].validate, nullptr) << id;
}

TEST_F(VegetationChunkTest, RecordsRoundTripThroughASave) {
    add(200, 200, 1, 3);
    add(210, 200, PLANT_TYPE_ORCHARD, 2);
    v.rock_add(220, 200, 13, 4, 6);
    v.wind_step = 17, v.wind_level = 2, v.wind_front = 9;
    const std::vector<uint8_t> plants(reinterpret_cast<uint8_t*>(v.plants),
                                      reinterpret_cast<uint8_t*>(v.plants) + sizeof v.plants);
    const std::vector<uint8_t> rocks(reinterpret_cast<uint8_t*>(v.rocks),
                                     reinterpret_cast<uint8_t*>(v.rocks) + sizeof v.rocks);
    std::vector<uint8_t> file;
    ASSERT_EQ(reader->build_saved_game(table, file), SAVE_OK);
    v.vegetation_clear();
    v.vegetation_clear_counters();
    ASSERT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_OK);
    EXPECT_EQ(std::memcmp(v.plants, plants.data(), plants.size()), 0);
    EXPECT_EQ(std::memcmp(v.rocks, rocks.data(), rocks.size()), 0);
    EXPECT_EQ(v.wind_step, 17);
    EXPECT_EQ(v.wind_front, 9);
}

TEST_F(VegetationChunkTest, BadRecordsRefuseTheFile) {
    struct Case {
        const char* what;
        void (*spoil)(Vegetation&);
    };
    const Case cases[] = {
        {"plant type 16", [](Vegetation& g) { g.plants[1].type = 16; }},
        {"plant type 0", [](Vegetation& g) { g.plants[1].type = 0; }},
        {"stage 7", [](Vegetation& g) { g.plants[1].stage = 7; }},
        {"negative stage", [](Vegetation& g) { g.plants[1].stage = -1; }},
        {"fell state 3", [](Vegetation& g) { g.plants[1].fell_state = 3; }},
        {"status 4", [](Vegetation& g) { g.plants[1].status = 4; }},
        {"tile off its x, y", [](Vegetation& g) { g.plants[1].tile += 1; }},
        {"tile off the map", [](Vegetation& g) { g.plants[1].tile_y = 400; }},
        {"palette 10", [](Vegetation& g) { g.plants[1].palette = 10; }},
        {"farm slot 1000", [](Vegetation& g) { g.plants[1].farm = 1000; }},
        {"record 0 used", [](Vegetation& g) { g.plants[0].status = 2; }},
        {"rock type 17", [](Vegetation& g) { g.rocks[1].type = 17; }},
        {"rock size of another type", [](Vegetation& g) { g.rocks[1].size = 2; }},
        {"rock frame", [](Vegetation& g) { g.rocks[1].frame = 1; }},
        {"rock collection", [](Vegetation& g) { g.rocks[1].collection = 57; }},
        {"rock past the row end",
         [](Vegetation& g) {
             // Row 100 runs from x 99 to 300: a 4x4 rock at 298 leaves it.
             Rock& r = g.rocks[1];
             r.type = 13, r.size = 4, r.frame = 65;
             r.tile_x = 298, r.tile_y = 100, r.tile = tile(298, 100);
         }},
        {"rock record 0 used", [](Vegetation& g) { g.rocks[0].status = 1; }},
        {"wind step 40", [](Vegetation& g) { g.wind_step = 40; }},
        {"wind level 3", [](Vegetation& g) { g.wind_level = 3; }},
    };
    for (const Case& c : cases) {
        v.vegetation_clear();
        v.vegetation_clear_counters();
        add(200, 200, 1, 3);
        v.rock_add(220, 200, 1, 1, 0);
        c.spoil(v);
        std::vector<uint8_t> file;
        ASSERT_EQ(reader->build_saved_game(table, file), SAVE_OK) << c.what;
        v.vegetation_clear();
        v.vegetation_clear_counters();
        v.plants[5].status = PLANT_LIVE;  // the running game's state
        EXPECT_EQ(reader->load_saved_game_from(file.data(), file.size(), table), SAVE_ERR_CHUNK_INVALID) << c.what;
        EXPECT_EQ(v.plants[5].status, PLANT_LIVE) << c.what;
        EXPECT_EQ(v.plants[1].status, 0) << c.what;
    }
}

}  // namespace
}  // namespace vk
