// Missiles in flight on the map: an arrow, a tumbling stone, a flung cow, a
// crow and a circling gull launched by the missile table and flown a few
// ticks, drawn with their shadows (a golden image, compared exactly;
// VK_UPDATE_GOLDEN=1 rewrites it, a mismatch leaves the drawn image in
// VK_TEST_TMP).
#include "people/missiles.h"
#include "world/object_fixture.h"
#include "world/golden_scene.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"

#include "buildings/lords.h"
#include "net/net_session.h"
#include "support/scripted_host.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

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

class MissileDrawTest : public golden_scene::FlatScene {
protected:
    static void TearDownTestSuite() {
        FlatScene::TearDownTestSuite();
        std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
    }
    void SetUp() override {
        ASSERT_TRUE(load_object_art());
        ASSERT_TRUE(golden_scene::load_art(FLIGHT_ART));
        golden_scene::start_view(host_);
        clear_objects();
        golden_scene::draw_offline();
        g_random_table.seed = 31;
        g_random_table.fill_random_table();
        serial_counter = 100;
        g_lords_state.phase = 1;
    }
    void TearDown() override {
        missile_table_reset();
        std::memset(g_world_map.missile_list_head, 0, sizeof g_world_map.missile_list_head);
        golden_scene::end_view();
    }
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

    golden_scene::expect_scene(surface, {CX, CY, 250, 150, 300, 300}, "missiles_in_flight.png");
}

}  // namespace
}  // namespace vk
