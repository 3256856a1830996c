// People, missiles and buildings on the map: a golden image of a small
// scene in depth order (compared exactly; VK_UPDATE_GOLDEN=1 rewrites it, a
// mismatch leaves the drawn image in VK_TEST_TMP), the pixel pick of a
// person in front of a building, and the per-person drawing rules.
#include "world/object_fixture.h"
#include "world/golden_scene.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"

#include "buildings/lords.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "world/building_sprites.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using namespace object_fixture;

constexpr int32_t CX = 200, CY = 196;  // the scene's centre tile

class ObjectDrawTest : public golden_scene::FlatScene {
protected:
    void SetUp() override {
        ASSERT_TRUE(load_object_art());
        golden_scene::start_view(host_);
        clear_objects();
        golden_scene::draw_offline();
    }
    void TearDown() override { golden_scene::end_view(); }

    void build_scene() { put_building_people_and_missiles(CX, CY); }
};

TEST_F(ObjectDrawTest, GoldenImageOfTheSceneInDepthOrder) {
    render_fixture::ViewSurface surface;
    build_scene();
    golden_scene::expect_scene(surface, {CX, CY, 300, 210, 200, 150}, "objects_scene.png");
}

// The view-surface pixel at the middle of a person's drawn rectangle, as a
// mouse position of the screen.
void aim_mouse_at(const Chimp& c, int32_t dy = 0) {
    g_cursor_set.mouse_x = c.screen_rect[0] + c.screen_rect[2] / 2 - g_display.view_origin_x;
    g_cursor_set.mouse_y = c.screen_rect[1] + c.screen_rect[3] / 2 + dy - g_display.view_origin_y;
}

TEST_F(ObjectDrawTest, PixelPickFindsThePersonInFrontOfTheBuilding) {
    render_fixture::ViewSurface surface;
    build_scene();
    render_fixture::aim_camera(1, 800, 600, 0, CX, CY);
    world_draw();
    const Chimp& front = g_chimp_manager.slots[1];
    ASSERT_GT(front.screen_rect[2], 0);
    // The person's upper half lies over the building's body.
    aim_mouse_at(front, 3 - front.screen_rect[3] / 2);
    world_draw();
    EXPECT_EQ(g_world_view.chimp_under_mouse, 1);
    EXPECT_EQ(g_world_view.building_under_mouse, 0);
    // Without the person the same pixel shows the building.
    g_world_map.unit_list_head[front.tile] = 0;
    world_draw();
    EXPECT_EQ(g_world_view.building_under_mouse, 1);
    EXPECT_EQ(g_world_view.chimp_under_mouse, 0);
    // The queued person on the footprint is drawn (its rectangle is set) and
    // a person hidden behind the body is not picked.
    EXPECT_GT(g_chimp_manager.slots[2].screen_rect[2], 0);
}

TEST_F(ObjectDrawTest, QueuedPersonsWaitForTheRowsInFront) {
    render_fixture::ViewSurface surface;
    put_building(1, 12, CX - 2, CY - 2, 3, 0);
    put_person(1, CX - 1, CY - 1, "body_peasant", 1, 1);  // footprint cell: delay 1
    render_fixture::aim_camera(1, 800, 600, 0, CX, CY);
    draw_queue_reset();
    const int32_t tile = tile_at(CX - 1, CY - 1);
    draw_tile_objects(tile, 300, 300, 8);
    const DrawQueue& q = g_world_view.draw_queue;
    // Delay 1: the bucket four further than the current one (1 -> 5).
    EXPECT_EQ(q.counts[5], 1);
    EXPECT_EQ(q.entries[5][0].owner, 1);
    // On a side tower seen from the side the person is drawn at once.
    Structure& tower = g_structure_table.slots[1];
    tower.type = 75;
    g_chimp_manager.slots[1].view_facing = 2;
    draw_queue_reset();
    draw_tile_objects(tile, 300, 300, 8);
    EXPECT_EQ(q.counts[5], 0);
    // Draw layer 2 queues into the current bucket whatever the tile.
    g_chimp_manager.slots[1].draw_mode = 2;
    draw_queue_reset();
    draw_tile_objects(tile, 300, 300, 8);
    EXPECT_EQ(q.counts[1], 1);
}

TEST_F(ObjectDrawTest, VanishingPersonIsDrawnPlainlyWhileCountingDown) {
    render_fixture::ViewSurface surface;
    Chimp& c = put_person(1, CX, CY, "body_peasant", 1, 1);
    c.vanish = 3;
    c.selected = 1;
    const int32_t tile = tile_at(CX, CY);
    const int32_t expected[3] = {2, 1, 1};
    for (int32_t k = 0; k < 3; ++k) {
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
        draw_tile_objects(tile, 300, 300, 8);
        EXPECT_EQ(c.vanish, expected[k]);
        int32_t lit = 0;
        for (uint16_t p : surface.pixels) lit += p != 0 ? 1 : 0;
        // The body only (16 x 30), no health bar; nothing once it reached 1.
        EXPECT_EQ(lit, k < 2 ? 16 * 30 : 0) << k;
    }
}

// What drawing writes into the saved person and building records (the
// screen rectangle, the vanish count, the order marks, a building's flash)
// is presentation: their masks keep it out of the synchronised state, so
// the sync checksum is the same however often a machine drew, in whatever
// rotation.
TEST_F(ObjectDrawTest, DrawingLeavesTheSynchronisedStateAsItWas) {
    render_fixture::ViewSurface surface;
    build_scene();
    Chimp& c = g_chimp_manager.slots[1];
    c.vanish = 15;
    Chimp& archer = g_chimp_manager.slots[3];
    archer.order_mark = 2;
    archer.order_mark_value = 3;
    set_building_flash(g_structure_table.slots[1], 1);
    const uint32_t before = sync_state_checksum();
    render_fixture::aim_camera(1, 800, 600, 0, CX, CY);
    for (int32_t rotation : {0, 2, 4, 6}) {
        g_world_map.set_rotation(rotation);
        for (int32_t frame = 0; frame < 3; ++frame) {
            host_.clock_ms += 200;
            world_draw();
        }
    }
    g_world_map.set_rotation(0);
    EXPECT_NE(c.screen_rect[2], 0) << "the person was drawn";
    EXPECT_EQ(archer.order_mark, 0) << "the marks were drawn once";
    EXPECT_LT(c.vanish, 15);
    EXPECT_EQ(sync_state_checksum(), before);
}

TEST_F(ObjectDrawTest, SelectedLordShowsThePlainHealthBarWhateverTheFear) {
    render_fixture::ViewSurface surface;
    const int32_t held_fear = g_lords_state.lords[2].fear_factor;
    g_lords_state.lords[2].fear_factor = 3;
    Chimp& lord = put_person(1, CX, CY, "body_peasant", 1, 2);
    lord.type = 55;
    lord.selected = 1;
    lord.health_tenths = 4;
    // Count the bar's frames by watching the floats frame drawn: a plain bar
    // is frame 17 + tenths, drawn 6 above the bar offset.
    draw_tile_objects(tile_at(CX, CY), 300, 300, 8);
    const PersonPlacement p = place_person(lord, 300, 300, 8);
    const int32_t bar_y = p.y + lord.pick_box_y - 6;
    const uint16_t bar = surface.pixels[static_cast<size_t>(bar_y + 1) * VIEW_PITCH + p.x + (p.w - 22) / 2 + 5];
    // Frame 21 of floats: lift (21 % 4) * 12 = 12 over the base green.
    EXPECT_EQ(bar, rgb555(40 + 12, 220 + 12, 40 + 12));
    g_lords_state.lords[2].fear_factor = held_fear;
}

TEST_F(ObjectDrawTest, SiegeEngineFlagsOnlyInNetworkedGames) {
    render_fixture::ViewSurface surface;
    Chimp& ram = put_person(1, CX, CY, "body_archer", 1, 3);
    ram.type = 59;
    ram.size_class = 3;
    ram.part_sprite_set = ram.sprite_set;
    ram.view_facing = 0;
    const int32_t tile = tile_at(CX, CY);
    const PersonPlacement p = place_person(ram, 300, 300, 8);
    // The ram's flag stands at (+44, -20), right of the body's 20 pixels.
    const size_t flag_pixel = static_cast<size_t>(p.y - 20 + 5) * VIEW_PITCH + p.x + 44 + 4;
    draw_tile_objects(tile, 300, 300, 8);
    EXPECT_EQ(surface.pixels[flag_pixel], 0);
    g_net_session.networked = 1;
    draw_tile_objects(tile, 300, 300, 8);
    EXPECT_EQ(surface.pixels[flag_pixel], lord_pixel(LORD_PALETTE[3]));
    g_net_session.networked = 0;
}

TEST_F(ObjectDrawTest, ListWalksStopAtAResynchronisationAndOnBadLinks) {
    render_fixture::ViewSurface surface;
    put_person(1, CX, CY, "body_peasant", 1, 1);
    put_person(2, CX, CY, "body_peasant", 1, 1);
    const int32_t tile = tile_at(CX, CY);
    g_net_session.sync_state = 1;
    draw_tile_objects(tile, 300, 300, 8);
    EXPECT_EQ(g_chimp_manager.slots[1].screen_rect[2], 0);
    g_net_session.sync_state = 0;
    // A list that loops back on itself ends within the table's bound.
    g_chimp_manager.slots[2].next_chimp = 1;
    draw_tile_objects(tile, 300, 300, 8);
    EXPECT_GT(g_chimp_manager.slots[2].screen_rect[2], 0);
}

// The fixture world with terrain, plant, rock and object art: trees of
// several stages, rocks, a building, people and missiles drawn in depth order.
class ObjectSceneTest : public ::testing::Test {
protected:
    static constexpr int32_t SX = 224, SY = 170;  // open grass, clear of the hill and plateau
    static void TearDownTestSuite() {
        g_vegetation.vegetation_clear();
        clear_objects();
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
    }
    void SetUp() override {
        ASSERT_TRUE(render_fixture::load_terrain_art());
        ASSERT_TRUE(add_object_art());
        ASSERT_TRUE(add_plant_art());
        host_.clock_ms = 5000;
        set_host(&host_);
        render_fixture::build_fixture_world();
        put_trees_and_rocks(SX, SY);
        render_fixture::run_all_passes();
        put_building_people_and_missiles(SX, SY);
        g_world_view = WorldView{};
        world_view_init();
        golden_scene::draw_offline();
    }
    void TearDown() override { set_host(nullptr); }
    test::ScriptedHost host_;
};

TEST_F(ObjectSceneTest, GoldenImageOfTreesRocksBuildingPeopleAndMissiles) {
    render_fixture::ViewSurface surface;
    // The records stand where they were put: seven plants, three rocks
    // whose anchor cells took the rock frames.
    int32_t plants = 0;
    for (const Plant& p : g_vegetation.plants) plants += p.status != PLANT_FREE ? 1 : 0;
    EXPECT_EQ(plants, 7);
    const Rock& big = g_vegetation.rocks[3];
    EXPECT_EQ(big.size, 3);
    const int32_t first = static_cast<int32_t>(g_sprite_store.collection_first_image[ROCK_COLLECTION]);
    EXPECT_GE(g_world_map.ground_sprite[big.tile], first + big.frame - 1);
    EXPECT_LT(g_world_map.ground_sprite[big.tile], first + big.frame - 1 + 4 * 9);
    golden_scene::expect_scene(surface, {SX, SY, 200, 110, 380, 300}, "objects_trees.png");
    // The pixel pick in the same scene: the peasant's upper half over the
    // building's body picks the peasant.
    const Chimp& front = g_chimp_manager.slots[1];
    ASSERT_GT(front.screen_rect[2], 0);
    aim_mouse_at(front, 3 - front.screen_rect[3] / 2);
    world_draw();
    EXPECT_EQ(g_world_view.chimp_under_mouse, 1);
    EXPECT_EQ(g_world_view.building_under_mouse, 0);
}

}  // namespace
}  // namespace vk
