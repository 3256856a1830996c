// The check after a load thins out trees that stand within 2 flood steps
// of another tree. Every way a player's world gets its trees (the map
// editor's tree tool, the seeding of the woods) keeps them that far apart,
// so a world saved and loaded again keeps every tree it had; a tree that no
// other tree stands near stays, even when shrubs ring it in.
#include "net/game_facts.h"
#include "platform/core/random_table.h"
#include "world/editor_plants.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::flag;
using test::flat_world;
using test::tile;

class TreeSpacing : public ::testing::Test {
protected:
    void SetUp() override {
        g_random_table.seed = 99;
        g_random_table.fill_random_table();
        flat_world();
        g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    }
    void TearDown() override { g_game_facts.game_mode = held_mode_; }
    const int32_t held_mode_ = g_game_facts.game_mode;

    static int32_t trees() {
        int32_t n = 0;
        for (int32_t i = 1; i < PLANT_SLOTS; ++i)
            if (g_vegetation.plants[i].status != 0 && g_vegetation.plants[i].type >= 1 &&
                g_vegetation.plants[i].type <= 4)
                ++n;
        return n;
    }
    // A grown tree of the type at (x, y), marked as the seeding marks it.
    static int32_t add_tree(int32_t x, int32_t y, int32_t type) {
        const int32_t slot = g_vegetation.plant_add(x, y, type, plant_size(type, 3), 0, 0, 3);
        if (slot != 0) g_vegetation.mark_new_plant_tile(slot);
        return slot;
    }
    Vegetation& v = g_vegetation;
    WorldMap& m = g_world_map;
};

// The editor's tree tool refuses a tree 1 or 2 steps from another (in any
// direction, the oak's own area reaching only 2 steps straight and 1
// diagonally) and plants one 3 steps away.
TEST_F(TreeSpacing, TheEditorPlantsNoTreeWithinTwoStepsOfAnother) {
    // Pines (build code 42, an area of 5 cells) and oaks (41, 13 cells).
    struct Case {
        int32_t code, dx, dy;
        bool planted;
    };
    const Case cases[] = {
        {42, 1, 1, false}, {42, 2, 0, false}, {42, 2, 2, false}, {42, 3, 0, true}, {42, 3, 3, true},
        {41, 2, 1, false}, {41, 2, 2, false}, {41, 3, 0, true},  {41, 0, 3, true}, {41, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " at " << c.dx << "," << c.dy);
        SetUp();
        place_growing_plant(200, 200, c.code);
        ASSERT_GT(m.plant_id[tile(200, 200)], 0);
        place_growing_plant(200 + c.dx, 200 + c.dy, c.code);
        EXPECT_EQ(m.plant_id[tile(200 + c.dx, 200 + c.dy)] != 0, c.planted);
    }
}

// A wood painted tile by tile with the editor's tool keeps every tree
// through the check after a load.
TEST_F(TreeSpacing, AnEditorWoodKeepsEveryTreeThroughTheCheckAfterALoad) {
    for (const int32_t code : {40, 41, 42, 43}) {
        SCOPED_TRACE(code);
        SetUp();
        for (int32_t y = 180; y < 220; ++y)
            for (int32_t x = 180; x < 220; ++x) place_growing_plant(x, y, code);
        const int32_t planted = trees();
        ASSERT_GT(planted, 100);
        v.vegetation_validate();
        EXPECT_EQ(trees(), planted);
    }
}

// Two trees 2 steps apart (as an old map may hold them): the check keeps
// the later slot; a tree 3 steps from any other stays; a tree ringed by
// shrubs, with no tree near, stays too.
TEST_F(TreeSpacing, TheCheckAfterALoadThinsOnlyTreesWithATreeNear) {
    const int32_t a = add_tree(200, 200, 2), b = add_tree(202, 201, 2), c = add_tree(205, 201, 2);
    for (int32_t d = 0; d < 8; ++d) {
        static constexpr int8_t DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        const int32_t shrub = v.plant_add(230 + DX[d], 200 + DY[d], 5, 1, 0, 0, 4);
        v.mark_new_plant_tile(shrub);
    }
    const int32_t ringed = add_tree(230, 200, 3);
    ASSERT_TRUE(a != 0 && b != 0 && c != 0 && ringed != 0);
    v.vegetation_validate();
    EXPECT_EQ(v.plants[a].status, 0) << "the lower slot of two close trees goes";
    EXPECT_NE(v.plants[b].status, 0);
    EXPECT_NE(v.plants[c].status, 0) << "3 steps from the next tree";
    EXPECT_NE(v.plants[ringed].status, 0) << "shrubs ring it in, no tree is near";
}

// The seeding's own test stops at stone: a tree behind a line of stone 2
// steps from a seed tile is hidden from it. The seed goes elsewhere, where
// the check after a load would not thin it out.
TEST_F(TreeSpacing, NoSeedlingTakesATileTheCheckAfterALoadWouldThin) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    const int32_t parent = add_tree(200, 200, 4);
    ASSERT_EQ(parent % 2, 1) << "an odd slot tests radius 4";
    // The first candidate from offset 7 is (206, 206); a birch at (208, 206)
    // behind a line of stone at x = 207.
    for (int32_t y = 190; y <= 222; ++y) flag(207, y, TILE_STONE);
    ASSERT_GT(add_tree(208, 206, 4), 0);
    g_random_table.value_a = 7;
    ASSERT_EQ(v.plant_find_seed_tile(parent, 200, 200), 1);
    const int32_t x = g_tile_searcher.result_a[0], y = g_tile_searcher.result_a[1];
    EXPECT_FALSE(x == 206 && y == 206) << "the tile beside the hidden birch";
    EXPECT_FALSE(v.tree_too_close(x, y)) << x << "," << y;
    // Without the birch the tile is taken.
    SetUp();
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    ASSERT_EQ(add_tree(200, 200, 4), parent);
    for (int32_t y2 = 190; y2 <= 222; ++y2) flag(207, y2, TILE_STONE);
    g_random_table.value_a = 7;
    ASSERT_EQ(v.plant_find_seed_tile(parent, 200, 200), 1);
    EXPECT_EQ(g_tile_searcher.result_a[0], 206);
    EXPECT_EQ(g_tile_searcher.result_a[1], 206);
}

}  // namespace
}  // namespace vk
