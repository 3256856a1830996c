// The ground a felled tree leaves, in a free-build game started from a map
// whose trees stood there from the map's first day: the ground under and
// beside them never took its texture, so the map holds no blend code for it.
// When the woodcutter's last chop brings a tree down, that ground takes its
// texture; it must be drawn as a load of the same game draws it, never left
// without a picture (drawn as a black diamond until the game was loaded).
#include "buildings/game_tick.h"
#include "platform/app/headless_run.h"
#include "platform/app/headless_start.h"
#include "platform/savedata/save_file_reader.h"
#include "world/editor_plants.h"
#include "world/render_fixture.h"
#include "world/terrain_textures.h"
#include "world/tile_appearance.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include "support/map_files.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int32_t TREE_BUILD_CODE = 41;

class FelledGroundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(render_fixture::load_terrain_art()); }
    static void TearDownTestSuite() { g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES); }
    void SetUp() override {
        const char* tmp = std::getenv("VK_TEST_TMP");
        dir_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/felled-ground";
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        headless_new_world(1);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Textured ground the texture pass left without a picture.
    static int32_t tiles_without_picture() {
        const WorldMap& m = g_world_map;
        int32_t n = 0;
        for (int32_t t = 0; t < MAP_TILES; ++t)
            if ((m.tile_flags[t] & (TILE_TEXTURED | TILE_BORDER_MASK)) == TILE_TEXTURED && m.ground_sprite[t] == 0)
                ++n;
        return n;
    }

    std::string dir_;
};

TEST_F(FelledGroundTest, TheGroundOfAFelledTreeIsDrawnAsALoadOfTheGameDrawsIt) {
    // The map: flat land and a line of trees. The ground under them and
    // beside them has no texture and, as on a map whose trees were there
    // before its first blend, no blend code.
    headless_new_world(1);
    for (int32_t x = 190; x <= 210; x += 5) place_growing_plant(x, 200, TREE_BUILD_CODE);
    headless_run_ticks(1);
    WorldMap& m = g_world_map;
    int32_t bare = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t)
        if ((m.tile_flags[t] & (TILE_TEXTURED | TILE_BORDER_MASK)) == 0) m.blend_code[t] = 0, ++bare;
    ASSERT_GT(bare, 20);
    const std::string map = dir_ + "/Forest Edge.map";
    test::write_running_tables(map, test::MapHeader{.name = "Forest Edge", .scenario_type = 3});

    // A free-build game on it, then the last chop of each tree.
    headless_new_world(2);
    ASSERT_EQ(headless_start_map(map.c_str(), 1, 1, nullptr), 1);
    headless_run_ticks(2);
    EXPECT_EQ(tiles_without_picture(), 0);
    int32_t felled = 0;
    for (int32_t slot = 1; slot < PLANT_SLOTS; ++slot) {
        const Plant& p = g_vegetation.plants[slot];
        if (p.status != 0 && g_vegetation.plant_chop(slot, -p.chops_full - 100, p.serial) == 1) ++felled;
    }
    ASSERT_EQ(felled, 5);
    headless_run_ticks(2);
    EXPECT_EQ(tiles_without_picture(), 0);
    const std::vector<int16_t> played(m.ground_sprite, m.ground_sprite + MAP_TILES);
    const std::vector<int16_t> played_codes(m.blend_code, m.blend_code + MAP_TILES);

    // The same game saved and loaded: every tile shows the same picture.
    const std::string saved = dir_ + "/forest.sav";
    ASSERT_EQ(headless_save_game(saved.c_str()), 1);
    ASSERT_EQ(headless_load_map(saved.c_str()), 1);
    headless_run_ticks(2);
    int32_t differ = 0, codes_differ = 0, first = -1;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if (played[static_cast<size_t>(t)] != m.ground_sprite[t] && differ++ == 0) first = t;
        if ((m.tile_flags[t] & TILE_TEXTURED) != 0 && played_codes[static_cast<size_t>(t)] != m.blend_code[t])
            ++codes_differ;
    }
    EXPECT_EQ(differ, 0) << "first at tile " << first;
    EXPECT_EQ(codes_differ, 0);
    EXPECT_EQ(tiles_without_picture(), 0);
}

}  // namespace
}  // namespace vk
