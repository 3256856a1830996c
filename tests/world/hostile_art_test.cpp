// Damaged sprite collections on the map: a collection whose data is not of
// the kind its users draw (raw pixels where a palettised or 16-bit stream is
// expected, bytes that never end a line) draws nothing, exactly like a
// missing collection, in every draw of the people, plants, missiles,
// buildings and tile uprights; it never writes outside the view surface.
#include "world/object_fixture.h"
#include "world/render_fixture.h"

#include "net/net_session.h"
#include "support/scripted_host.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using namespace object_fixture;

// A collection of `images` images that all share one block of `bytes`
// bytes of 0x1F (as a run-length stream: a literal of 32 that never ends
// its line), of the given data type. Every image claims an upright part.
std::vector<uint8_t> damaged_gm1(uint32_t type, int32_t images, size_t bytes) {
    Gm1Header hd{};
    hd.image_count = static_cast<uint32_t>(images);
    hd.data_type = type;
    hd.data_size = static_cast<uint32_t>(bytes);
    std::vector<uint32_t> offsets(static_cast<size_t>(images), 0),
        sizes(static_cast<size_t>(images), static_cast<uint32_t>(bytes));
    std::vector<Gm1ImageHeader> headers(static_cast<size_t>(images));
    for (size_t i = 0; i < headers.size(); ++i) {
        Gm1ImageHeader& h = headers[i];
        h.width = 30;
        h.height = 40;
        h.part_height = 20;
        h.has_upright = 1;
        h.upright_width = 30;
        if (i > 0) {
            h.flags = GM1_SHARED_DATA;
            h.relative_index = -1;
        }
    }
    return render_fixture::pack_gm1(hd, offsets, sizes, headers, std::vector<uint8_t>(bytes, 0x1F));
}

// The collections the scene draws from, apart from the terrain's.
constexpr const char* SCENE_COLLECTIONS[] = {"body_peasant",    "body_archer",     "body_missile", "body_fire",
                                             "anim_buildings2", "anim_flag_small", "tree_oak",     "tree_chestnut",
                                             "tree_pine",       "tree_birch",      "tree_shrub1",  "tile_buildings1"};

class HostileArtTest : public ::testing::Test {
protected:
    static constexpr int32_t SX = 224, SY = 170;
    static void TearDownTestSuite() {
        g_vegetation.vegetation_clear();
        clear_objects();
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        g_world_view = WorldView{};
    }
    void SetUp() override {
        host_.clock_ms = 5000;
        set_host(&host_);
        g_net_session.networked = 0;
        g_net_session.sync_state = 0;
        g_display.ui_colours[COLOUR_KEY] = 0x7c1f;
    }
    void TearDown() override { set_host(nullptr); }

    // The fixture scene drawn with the scene's collections replaced by
    // `replace` (null: empty collections, as if their files were missing).
    std::vector<uint16_t> draw_scene(const std::vector<uint8_t>* replace) {
        EXPECT_TRUE(render_fixture::load_terrain_art());
        EXPECT_TRUE(add_object_art());
        EXPECT_TRUE(add_plant_art());
        SpriteStore& s = g_sprite_store;
        const std::vector<uint8_t> empty = damaged_gm1(GM1_INDEXED, 0, 0);
        const std::vector<uint8_t>& bytes = replace != nullptr ? *replace : empty;
        for (const char* name : SCENE_COLLECTIONS)
            EXPECT_TRUE(s.load_gm1_bytes(collection_number(name), bytes.data(), bytes.size(), name)) << name;
        render_fixture::build_fixture_world();
        put_trees_and_rocks(SX, SY);
        render_fixture::run_all_passes();
        put_building_people_and_missiles(SX, SY);
        // Every way a person is drawn: at once, queued, fading, vanishing,
        // in three parts.
        g_chimp_manager.slots[3].selected = 0;
        g_chimp_manager.slots[2].fade = 12;
        Chimp& parts = put_person(4, SX + 2, SY + 2, "body_peasant", 3, 2);
        parts.size_class = 3;
        parts.part_sprite_set = static_cast<int16_t>(collection_number("body_archer"));
        parts.part2_gfx_no = 2;
        parts.part3_gfx_no = 3;
        put_person(5, SX - 2, SY + 3, "body_peasant", 4, 1).vanish = 3;
        put_person(6, SX, SY + 2, "body_peasant", 5, 1).draw_mode = 2;
        g_world_view = WorldView{};
        world_view_init();
        render_fixture::ViewSurface surface;
        for (int32_t zoom : {0, 1}) {
            render_fixture::aim_camera(1, 800, 600, zoom, SX, SY);
            world_draw();
        }
        return surface.pixels;
    }

    test::ScriptedHost host_;
};

TEST_F(HostileArtTest, CollectionsOfAnotherKindDrawLikeMissingOnes) {
    const std::vector<uint16_t> missing = draw_scene(nullptr);
    // Raw pixels (types 5 and 7) where the draws expect run-length streams.
    for (uint32_t type : {GM1_RAW16, GM1_RAW16_KEYED}) {
        const std::vector<uint8_t> raw = damaged_gm1(type, 450, 300000);
        EXPECT_TRUE(draw_scene(&raw) == missing) << "type " << type;
    }
}

}  // namespace
}  // namespace vk
