// The renderer on the fixture world: golden images of the four rotations at
// both zooms (compared exactly; a mismatch leaves the image drawn in
// VK_TEST_TMP; VK_UPDATE_GOLDEN=1 rewrites the goldens), the frame's
// statistics, drawing only inside the view surface, and picking on drawn
// ground.
#include "world/render_fixture.h"

#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vk {
namespace {

using namespace render_fixture;

class WorldRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(load_terrain_art());
        build_fixture_world();
    }
    static void TearDownTestSuite() {
        g_world_map.set_rotation(0);
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
    }
    void SetUp() override {
        host_.clock_ms = 5000;
        set_host(&host_);
        g_world_view = WorldView{};
        world_view_init();
    }
    void TearDown() override { set_host(nullptr); }
    test::ScriptedHost host_;
};

std::filesystem::path golden_dir() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }

void set_rotation_and_relight(int32_t rotation) {
    if (g_world_map.rotation != rotation) {
        g_world_map.set_rotation(rotation);
        run_all_passes();
    }
}

TEST_F(WorldRenderTest, GoldenImagesOfFourRotationsAndBothZooms) {
    ViewSurface surface;
    const bool update = std::getenv("VK_UPDATE_GOLDEN") != nullptr;
    for (int32_t rotation : {0, 2, 4, 6}) {
        set_rotation_and_relight(rotation);
        for (int32_t zoom : {0, 1}) {
            std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
            aim_camera(1, 800, 600, zoom, 200, 196);
            world_draw();
            int32_t w = 0, h = 0;
            const std::vector<uint8_t> rgb = screen_rgb(surface.pixels.data(), 800, 472, 2, w, h);
            const std::string name = "render_r" + std::to_string(rotation) + "_z" + std::to_string(zoom) + ".png";
            std::vector<uint8_t> png;
            ASSERT_TRUE(encode_png(rgb, w, h, png));
            if (update) {
                ASSERT_TRUE(write_bytes((golden_dir() / name).string(), png));
                continue;
            }
            std::vector<uint8_t> golden_file, golden;
            int32_t gw = 0, gh = 0;
            ASSERT_TRUE(read_bytes((golden_dir() / name).string(), golden_file)) << name;
            ASSERT_TRUE(decode_png(golden_file, golden, gw, gh)) << name;
            const bool same = gw == w && gh == h && golden == rgb;
            if (!same) {
                const char* tmp = std::getenv("VK_TEST_TMP");
                std::filesystem::path out = tmp != nullptr ? tmp : std::filesystem::temp_directory_path().string();
                std::filesystem::create_directories(out);
                write_bytes((out / ("actual_" + name)).string(), png);
            }
            EXPECT_TRUE(same) << name << " differs from its golden image";
        }
    }
    set_rotation_and_relight(0);
}

TEST_F(WorldRenderTest, DrawsOnlyInsideTheViewSurfaceAndCountsItsStrips) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    // Guard columns beyond the visible width stay untouched only if the
    // blits clip; the surface itself is the bound: draw at the largest
    // layout and at both ends of the map.
    for (const auto& [x, y] : {std::pair{200, 196}, {2, 199}, {397, 200}, {200, 2}, {200, 397}}) {
        aim_camera(3, 1280, 1024, 1, x, y);
        world_draw();
        aim_camera(3, 1280, 1024, 0, x, y);
        world_draw();
    }
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    EXPECT_GT(g_world_view.strip_count, 0);
    EXPECT_EQ(g_sprite_store.half_scale, 0);
    EXPECT_EQ(g_world_view.overlay_next, 1);
}

TEST_F(WorldRenderTest, HiddenTilesAreCountedNotDrawn) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    // The tiles just behind the cliff plateau are hidden behind it.
    EXPECT_GT(g_world_view.hidden_tile_count, 0);
}

TEST_F(WorldRenderTest, PickingOnDrawnGroundAndOnTheCliff) {
    ViewSurface surface;
    set_rotation_and_relight(0);
    aim_camera(1, 800, 600, 0, 200, 196);
    world_draw();
    const WorldView& v = g_world_view;
    // The centre of the view lies over flat ground near (200, 196).
    world_pick_tile(400, 236);
    EXPECT_EQ(v.mouse_in_view, 1);
    EXPECT_NE(v.mouse_tile, 0);
    EXPECT_NE(v.target_tile, 0);
    EXPECT_LE(std::abs(v.mouse_tile_x - 200) + std::abs(v.mouse_tile_y - 196), 12);
    // Outside the viewport: nothing is targeted.
    world_pick_tile(400, 590);
    EXPECT_EQ(v.mouse_in_view, 0);
    EXPECT_EQ(v.target_tile, 0);
    // Scanning down the screen over the plateau: some point above its
    // ground picks a plateau tile as target though the ground under the
    // pointer lies behind it.
    int32_t found = 0;
    for (int32_t py = 0; py < 472 && found == 0; py += 2)
        for (int32_t px = 300; px < 700 && found == 0; px += 4) {
            world_pick_tile(px, py);
            if (v.target_raw_tile != 0 && g_world_map.height[v.target_raw_tile] == 150 &&
                g_world_map.height[v.mouse_tile] != 150)
                found = v.target_raw_tile;
        }
    EXPECT_NE(found, 0);
}

TEST_F(WorldRenderTest, AnimationRunsOnTheMillisecondClockOnly) {
    const int32_t random_cursor = g_random_table.cursor_a;
    world_anim_clocks();
    EXPECT_EQ(g_world_view.fast_counter, 0);
    host_.clock_ms += 80;
    world_anim_clocks();
    EXPECT_EQ(g_world_view.fast_counter, 1);
    host_.clock_ms += 180;
    world_anim_clocks();
    EXPECT_EQ(g_world_view.step_flag, 1);
    EXPECT_EQ(g_world_view.slow_counter, 1);
    for (int32_t i = 0; i < 200; ++i) water_sparkles_update();
    for (const WaterSparkle& s : g_world_view.sparkles) {
        EXPECT_GE(s.tile, 0);
        EXPECT_LT(s.tile, MAP_TILES);
        if (s.tile != 0) {
            EXPECT_TRUE(g_world_map.tile_flags[s.tile] & TILE_WATER);
        }
    }
    EXPECT_EQ(g_random_table.cursor_a, random_cursor);
}

}  // namespace
}  // namespace vk
