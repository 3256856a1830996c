// Missiles in flight on the map: an arrow, a tumbling stone, a flung cow, a
// crow and a circling gull launched by the missile table and flown a few
// ticks, drawn with their shadows (a golden image, compared exactly;
// VK_UPDATE_GOLDEN=1 rewrites it, a mismatch leaves the drawn image in
// VK_TEST_TMP).
#include "people/missiles.h"
#include "world/object_fixture.h"
#include "world/png_file.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"

#include "buildings/lords.h"
#include "net/net_session.h"
#include "support/scripted_host.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vk {
namespace {

using namespace object_fixture;

constexpr int32_t CX = 200, CY = 196;  // the scene's centre tile

// Art for the flying kinds: every frame a block of the kind's colour, the
// shadow frames of the birds and the cow included.
const ArtPlan FLIGHT_ART[] = {
    {"body_missile", 200, 12, 3, false, 250, 250, 250},
    {"body_missile_cow", 40, 16, 10, false, 150, 90, 40},
    {"body_crow", 210, 8, 5, false, 30, 30, 30},
    {"body_seagull", 180, 10, 5, false, 230, 230, 250},
};

std::filesystem::path golden_dir() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }

void expect_golden(const std::string& name, const std::vector<uint8_t>& rgb, int32_t w, int32_t h) {
    std::vector<uint8_t> png;
    ASSERT_TRUE(render_fixture::encode_png(rgb, w, h, png));
    if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(golden_dir());
        ASSERT_TRUE(render_fixture::write_bytes((golden_dir() / name).string(), png));
        return;
    }
    std::vector<uint8_t> golden_file, golden;
    int32_t gw = 0, gh = 0;
    ASSERT_TRUE(render_fixture::read_bytes((golden_dir() / name).string(), golden_file)) << name;
    ASSERT_TRUE(render_fixture::decode_png(golden_file, golden, gw, gh)) << name;
    const bool same = gw == w && gh == h && golden == rgb;
    if (!same) {
        const char* tmp = std::getenv("VK_TEST_TMP");
        std::filesystem::path out = tmp != nullptr ? tmp : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(out);
        render_fixture::write_bytes((out / ("actual_" + name)).string(), png);
    }
    EXPECT_TRUE(same) << name << " differs from its golden image";
}

class MissileDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        render_fixture::show_full_heights();
        test::flat_world();
        g_world_map.set_rotation(0);
    }
    static void TearDownTestSuite() {
        clear_objects();
        std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
    }
    void SetUp() override {
        ASSERT_TRUE(load_object_art());
        for (const ArtPlan& p : FLIGHT_ART) {
            const std::vector<uint8_t> bytes = gm1_bytes(p);
            ASSERT_TRUE(g_sprite_store.load_gm1_bytes(collection_number(p.name), bytes.data(), bytes.size(), p.name));
        }
        host_.clock_ms = 5000;
        set_host(&host_);
        g_world_view = WorldView{};
        world_view_init();
        clear_objects();
        g_net_session.networked = 0;
        g_net_session.sync_state = 0;
        g_display.ui_colours[COLOUR_KEY] = 0x7c1f;
        g_random_table.seed = 31;
        g_random_table.fill_random_table();
        serial_counter = 100;
        g_lords_state.phase = 1;
    }
    void TearDown() override {
        missile_table_reset();
        std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
        set_host(nullptr);
    }
    test::ScriptedHost host_;
};

int32_t fine(int32_t t) { return t * 8 + 4; }

TEST_F(MissileDrawTest, GoldenImageOfMissilesInFlightWithTheirShadows) {
    render_fixture::ViewSurface surface;
    MissileTable& t = g_missile_table;
    const int32_t arrow =
        spawn_missile(0, 1, 0, fine(CX - 6), fine(CY), 40, fine(CX + 8), fine(CY), 8, MISSILE_KIND_ARROW, 0);
    const int32_t stone = spawn_missile(0, 2, 0, fine(CX - 6), fine(CY + 3), 60, fine(CX + 8), fine(CY + 3), 8,
                                        MISSILE_KIND_CATAPULT_STONE, 0);
    const int32_t cow = spawn_missile(0, 2, 0, fine(CX + 4), fine(CY - 4), 70, fine(CX - 10), fine(CY - 4), 8,
                                      MISSILE_KIND_FLUNG_COW, 0);
    const int32_t crow =
        spawn_missile(0, 0, 0, fine(CX), fine(CY + 5), 30, fine(CX + 60), fine(CY - 40), 250, MISSILE_KIND_CROW, 0);
    const int32_t bird = spawn_circling_bird(fine(CX - 3), fine(CY - 2));
    ASSERT_GT(bird, 0);
    for (int32_t i = 0; i < 6; ++i) update_missiles();

    // All in the air, and the cow and the birds cast shadows.
    for (int32_t s : {arrow, stone, cow, crow}) {
        EXPECT_EQ(t.slots[s].state, MISSILE_LIVE) << s;
        EXPECT_EQ(t.slots[s].lodged, 0) << s;
        EXPECT_NE(t.slots[s].frame, 0) << s;
    }
    EXPECT_NE(t.slots[cow].shadow_frame, 0);
    EXPECT_NE(t.slots[crow].shadow_frame, 0);
    EXPECT_NE(t.slots[t.birds[bird].missile].shadow_frame, 0);

    render_fixture::aim_camera(1, 800, 600, 0, CX, CY);
    world_draw();
    int32_t w = 0, h = 0;
    WorldView& v = g_world_view;
    const int32_t held_x = v.view_origin_x, held_y = v.view_origin_y;
    v.view_origin_x += 250;
    v.view_origin_y += 150;
    const std::vector<uint8_t> rgb = render_fixture::screen_rgb(surface.pixels.data(), 300, 300, 1, w, h);
    v.view_origin_x = held_x;
    v.view_origin_y = held_y;
    expect_golden("missiles_in_flight.png", rgb, w, h);
}

}  // namespace
}  // namespace vk
