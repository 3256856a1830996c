// A golden image of a wheat farm and a hops farm whose fields stand in
// several crop stages, and a cattle farm's fence (compared exactly;
// VK_UPDATE_GOLDEN=1 rewrites it, a mismatch leaves the drawn image in
// VK_TEST_TMP).
#include "buildings/farm_fields.h"
#include "buildings/placement_fixture.h"
#include "buildings/placement_scene.h"
#include "buildings/stamps.h"

#include "platform/core/random_table.h"
#include "support/scripted_host.h"
#include "world/golden_scene.h"
#include "world/tile_appearance.h"
#include "world/world_view.h"

namespace vk {
namespace {

constexpr int32_t CX = 200, CY = 196;

class FarmSceneTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        g_random_table.seed = 1;
        g_random_table.fill_random_table();
        fresh_world();
        g_world_map.set_rotation(0);
        golden_scene::start_view(host_);
    }
    void TearDown() override {
        set_host(nullptr);
        map_fields_changed = 0;
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
        PlacementTest::TearDown();
    }
    int32_t place(int32_t code, int32_t x, int32_t y) {
        m.placement_reason = 0;
        place_building(1, x, y, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT);
        return m.last_placed;
    }
    test::ScriptedHost host_;
};

TEST_F(FarmSceneTest, GoldenImageOfFarmsWithFieldsInSeveralStages) {
    ASSERT_TRUE(render_fixture::load_terrain_art());
    ASSERT_TRUE(object_fixture::add_object_art());
    ASSERT_TRUE(placement_scene::add_building_art());
    render_fixture::ViewSurface surface;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    const int32_t held_free = debug_free_build;
    debug_free_build = 1;
    const int32_t wheat = place(BUILD_CODE_WHEAT_FARM, CX - 12, CY - 6);
    const int32_t hops = place(BUILD_CODE_HOPS_FARM, CX + 2, CY - 6);
    const int32_t cattle = place(BUILD_CODE_CATTLE_FARM, CX - 4, CY + 6);
    debug_free_build = held_free;
    ASSERT_NE(wheat, 0);
    ASSERT_NE(hops, 0);
    ASSERT_NE(cattle, 0);
    render_fixture::run_all_passes();

    // The wheat fields run through bare, sown, growing, ripe, withered, cut
    // and sheaves; the hops through bare, growing, ripe and past ripe.
    constexpr uint8_t WHEAT_STAGES[] = {0, 1, 3, 6, 9, 50, 101, 110, 120, 121};
    constexpr uint8_t HOPS_STAGES[] = {0, 3, 5, 7, 9, 11, 13, 20, 29};
    Structure& w = g_structure_table.slots[wheat];
    Structure& h = g_structure_table.slots[hops];
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) {
        ASSERT_GT(w.tile_list[i], 0) << i;
        m.wall_damage[w.tile_list[i]] = WHEAT_STAGES[(i / 4) % 10];
    }
    for (int32_t i = 0; i < HOPS_FIELD_TILES; ++i) {
        ASSERT_GT(h.tile_list[i], 0) << i;
        m.wall_damage[h.tile_list[i]] = HOPS_STAGES[(i / 3) % 9];
    }
    // As after the appearance pass: every field tile drawn at once.
    map_fields_changed = 1;
    g_structure_table.draw_wheat_fields(wheat);
    g_structure_table.draw_hops_fields(hops);
    g_structure_table.draw_cattle_fences(cattle);
    map_fields_changed = 0;
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) {
        const int32_t t = w.tile_list[i];
        EXPECT_EQ(m.ground_sprite[t],
                  terrain_frame(COLL_TILE_FARMLAND, wheat_field_picture(m.wall_damage[t], m.tile_random[t])));
    }
    golden_scene::expect_scene(surface, {CX, CY, 0, 0, 800, 472}, "farm_fields_scene.png");
}

}  // namespace
}  // namespace vk
