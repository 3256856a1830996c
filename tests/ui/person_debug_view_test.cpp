// The person debug window on the map: while it is open, the tile whose
// person list the watched person heads is drawn in a debug colour; closed,
// or with another person watched, the ground stays as it is.
#include "world/object_fixture.h"
#include "world/render_fixture.h"

#include "people/chimps.h"
#include "support/scripted_host.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

constexpr int32_t CX = 196, CY = 196;

class PersonDebugView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_fixture::load_terrain_art());
        render_fixture::build_fixture_world();
        host_.clock_ms = 5000;
        set_host(&host_);
        g_world_view = WorldView{};
        world_view_init();
        g_popup_main = PopupWindow{};
        object_fixture::clear_objects();
    }
    void TearDown() override {
        object_fixture::clear_objects();
        g_chimp_manager.watched_chimp = 0;
        g_popup_main = PopupWindow{};
        publish_game_facts();
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
        set_host(nullptr);
    }
    // The whole view, centred on the watched person's tile.
    static std::vector<uint8_t> view_pixels() {
        render_fixture::ViewSurface surface;
        render_fixture::aim_camera(1, 800, 600, 0, CX, CY);
        // As the frame does: the screens' facts, then the world.
        publish_game_facts();
        world_draw();
        int32_t w = 0, h = 0;
        std::vector<uint8_t> rgb = render_fixture::screen_rgb(surface.pixels.data(), 800, 472, 1, w, h);
        return rgb;
    }
    test::ScriptedHost host_;
};

TEST_F(PersonDebugView, TheWatchedPersonsTileShowsItsDebugColourWhileTheWindowIsOpen) {
    Chimp& c = object_fixture::put_person(5, CX, CY, "body_peasant", 1, 1);
    c.sloth = 7;
    object_fixture::put_person(6, CX + 3, CY + 3, "body_peasant", 1, 1);
    const std::vector<uint8_t> plain = view_pixels();
    // Watched, but the window is shut: nothing changes.
    g_chimp_manager.watched_chimp = 5;
    EXPECT_EQ(view_pixels(), plain);
    open_popup(g_popup_main, POPUP_DEBUG_PERSONS, 0);
    ASSERT_EQ(g_popup_main.open_id, POPUP_DEBUG_PERSONS);
    const std::vector<uint8_t> marked = view_pixels();
    EXPECT_NE(marked, plain);
    // Another person watched: his tile, not the first one's.
    g_chimp_manager.watched_chimp = 6;
    const std::vector<uint8_t> other = view_pixels();
    EXPECT_NE(other, plain);
    EXPECT_NE(other, marked);
    // Nobody watched.
    g_chimp_manager.watched_chimp = 0;
    EXPECT_EQ(view_pixels(), plain);
}

}  // namespace
}  // namespace vk
