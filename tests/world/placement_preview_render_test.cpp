// How the renderer draws a building held on the pointer: the placement
// preview's free and blocked cells solid over the ground (the other tile
// markers see-through), and the outline of the whole footprint along the
// side of each cell its marks name, on the side facing that neighbour in
// every view, yellow round an accepted building and red round a refused
// one; the marks last one frame.
#include "world/render_fixture.h"

#include "buildings/footprints.h"
#include "support/scripted_host.h"
#include "world/tile_appearance.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vk {
namespace {

using namespace render_fixture;

constexpr int32_t TX = 240, TY = 230;  // flat ground, far from the fixture's hill, plateau and lake
// Boxes of one colour per frame for the markers' collection ("floats").
constexpr ArtPlan FLOATS{COLL_FLOATS, 80, false, 250, 20, 20, 40, true};

class PlacementPreviewRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(load_terrain_art());
        const std::vector<uint8_t> bytes = gm1_bytes(FLOATS);
        ASSERT_TRUE(g_sprite_store.load_gm1_bytes(COLL_FLOATS, bytes.data(), bytes.size(), "floats"));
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
        std::memset(g_world_map.preview_marker, 0, sizeof g_world_map.preview_marker);
        std::memset(g_world_map.frame_marks, 0, sizeof g_world_map.frame_marks);
    }
    void TearDown() override {
        g_world_map.placement_result = 0;
        set_host(nullptr);
    }
    static void turn(int32_t rotation) {
        if (g_world_map.rotation != rotation) {
            g_world_map.set_rotation(rotation);
            run_all_passes();
        }
    }
    // A frame of the 800 x 600 view centred on the tile; the pixels of the
    // colour in its 800 x 472 screen, and their centre (screen points).
    int32_t count(uint16_t colour, int32_t* cx = nullptr, int32_t* cy = nullptr) const {
        int64_t n = 0, sx = 0, sy = 0;
        for (int32_t y = 0; y < 472; ++y)
            for (int32_t x = 0; x < 800; ++x) {
                const int32_t vx = g_display.view_origin_x + x, vy = g_display.view_origin_y + y;
                if (surface.pixels[static_cast<size_t>(vy) * VIEW_PITCH + vx] != colour) continue;
                ++n, sx += x, sy += y;
            }
        if (cx != nullptr && n > 0) *cx = static_cast<int32_t>(sx / n), *cy = static_cast<int32_t>(sy / n);
        return static_cast<int32_t>(n);
    }
    void draw() {
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
        aim_camera(1, 800, 600, 0, TX, TY);
        world_draw();
    }
    test::ScriptedHost host_;
    ViewSurface surface;
};

TEST_F(PlacementPreviewRender, ThePlacementCellsAreSolidTheOtherMarkersSeeThrough) {
    turn(0);
    WorldMap& m = g_world_map;
    m.placement_result = 1;
    for (const int16_t marker : {PREVIEW_MARKER_BLOCKED, PREVIEW_MARKER_FREE, int16_t{57}}) {
        SCOPED_TRACE(testing::Message() << "marker " << marker);
        m.preview_marker[tile_at(TX, TY)] = marker;
        draw();
        // The box of the marker's frame in its own colour, whole, or
        // nowhere when it is mixed with the ground.
        const int32_t own = count(frame_colour(FLOATS, static_cast<size_t>(marker - 1)));
        // (The tile drawn next, below and to the left, covers the box's
        // lower left corner outside the cell's diamond: 2, 4 and 6 pixels
        // of its last three rows.)
        if (marker == 57) {
            EXPECT_EQ(own, 0);
        } else {
            EXPECT_EQ(own, FIXTURE_BOX_W * FIXTURE_BOX_H - (2 + 4 + 6));
        }
        EXPECT_EQ(m.preview_marker[tile_at(TX, TY)], 0) << "a marker lasts one frame";
    }
}

TEST_F(PlacementPreviewRender, EachOutlineSideFacesItsNeighbourInEveryView) {
    const uint16_t yellow = g_display.pixel_from_rgb(255, 232, 0), red = g_display.pixel_from_rgb(255, 32, 32);
    WorldMap& m = g_world_map;
    struct Side {
        uint8_t mark;
        int32_t dx, dy;
    };
    const Side sides[] = {{FRAME_MARK_OUTLINE_N, 0, -1},
                          {FRAME_MARK_OUTLINE_E, 1, 0},
                          {FRAME_MARK_OUTLINE_S, 0, 1},
                          {FRAME_MARK_OUTLINE_W, -1, 0}};
    for (const int32_t rotation : {0, 2, 4, 6}) {
        turn(rotation);
        for (const Side& side : sides) {
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << " side " << static_cast<int>(side.mark));
            // The side alone, then the opposite one: the line drawn for the
            // first lies on the diamond's edge away from the second's, and
            // beyond it lies the neighbour the side names.
            const Side& other = sides[(&side - sides + 2) % 4];
            int32_t ax = 0, ay = 0, bx = 0, by = 0;
            for (const bool refused : {false, true}) {
                m.frame_marks[tile_at(TX, TY)] = side.mark | (refused ? FRAME_MARK_OUTLINE_REFUSED : 0);
                draw();
                EXPECT_EQ(count(refused ? yellow : red), 0);
                EXPECT_EQ(count(refused ? red : yellow, &ax, &ay), 8 * 3) << "eight rows of three";
                EXPECT_EQ(m.frame_marks[tile_at(TX, TY)], 0) << "the marks last one frame";
            }
            m.frame_marks[tile_at(TX, TY)] = other.mark;
            draw();
            EXPECT_EQ(count(yellow, &bx, &by), 8 * 3);
            // The line's middle lies inside the cell; half a tile further
            // out, the neighbour.
            world_pick_tile(ax, ay);
            EXPECT_EQ(g_world_view.mouse_tile_x, TX);
            EXPECT_EQ(g_world_view.mouse_tile_y, TY);
            world_pick_tile(ax + (ax - bx), ay + (ay - by));
            EXPECT_EQ(g_world_view.mouse_tile_x, TX + side.dx);
            EXPECT_EQ(g_world_view.mouse_tile_y, TY + side.dy);
        }
    }
    turn(0);
}

}  // namespace
}  // namespace vk
