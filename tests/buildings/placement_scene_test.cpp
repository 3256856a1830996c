// A golden image of placed buildings with their ground pieces, a destroyed
// one, and the previews of an accepted and a refused position (compared
// exactly; VK_UPDATE_GOLDEN=1 rewrites it, a mismatch leaves the drawn
// image in VK_TEST_TMP).
#include "buildings/placement_fixture.h"
#include "buildings/placement_scene.h"

#include "platform/core/random_table.h"
#include "world/golden_scene.h"
#include "support/scripted_host.h"
#include "world/world_view.h"

namespace vk {
namespace {

constexpr int32_t CX = 200, CY = 196;

class PlacementSceneTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        // The ground's tile variants come from the random table: a fixed start.
        g_random_table.seed = 1;
        g_random_table.fill_random_table();
        fresh_world();
        g_world_map.set_rotation(0);
        golden_scene::start_view(host_);
    }
    void TearDown() override {
        set_host(nullptr);
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
        PlacementTest::TearDown();
    }
    test::ScriptedHost host_;
};

TEST_F(PlacementSceneTest, GoldenImageOfPlacedBuildingsAndTheirPreviews) {
    ASSERT_TRUE(render_fixture::load_terrain_art());
    ASSERT_TRUE(object_fixture::add_object_art());
    ASSERT_TRUE(placement_scene::add_building_art());
    render_fixture::ViewSurface surface;
    placement_scene::put_placed_buildings(CX, CY);
    // The ghost south of the centre, the refused granary's markers east.
    EXPECT_NE(m.frame_marks[test::tile(CX + 3, CY + 1)] & FRAME_MARK_PLACEMENT, 0);
    EXPECT_NE(m.preview_marker[test::tile(CX + 3, CY + 1)], 0);
    EXPECT_EQ(m.preview_marker[test::tile(CX + 7, CY - 1)], PREVIEW_MARKER_BLOCKED);
    EXPECT_EQ(m.preview_marker[test::tile(CX + 6, CY - 2)], PREVIEW_MARKER_FREE);
    EXPECT_EQ(m.placement_result, PLACEMENT_BLOCKED);
    // The keep's ground pieces come from its collection.
    const int32_t keep_piece = m.ground_sprite[test::tile(CX - 10, CY - 10)];
    EXPECT_GE(keep_piece, g_sprite_store.image_index(52, 518));
    EXPECT_LT(keep_piece, g_sprite_store.image_index(52, 518 + 49));
    golden_scene::expect_scene(surface, {CX, CY, 0, 0, 800, 472}, "placement_scene.png");
}

}  // namespace
}  // namespace vk
