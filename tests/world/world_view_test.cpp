// The camera (clamps, centring, zoom), the screen point to tile mapping of
// the picking, and the tile overlay list.
#include "world/render_fixture.h"

#include "world/screen_order.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include "net/game_facts.h"
#include "platform/input/mouse.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

using namespace render_fixture;

class WorldViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_world_view = WorldView{};
        world_view_build_tables();
        g_world_map.rotation = 0;
        g_world_map.set_playable_size(400);
        g_display.screen_mode = 1;
        g_display.width = 800;
        g_display.height = 600;
    }
    void TearDown() override {
        g_world_map.rotation = 0;
        g_world_map.set_playable_size(400);
        g_world_view = WorldView{};
    }
    static void clamp_at(int32_t sx, int32_t sy) {
        g_world_view.scroll_x = sx;
        g_world_view.scroll_y = sy;
        world_view_clamp();
    }
};

TEST_F(WorldViewTest, RotationTablesStartWhereTheScreenRowsBegin) {
    EXPECT_EQ(tile_order_start(0), 8);
    EXPECT_EQ(tile_order_start(6), 80408);
    EXPECT_EQ(tile_order_start(4), 160808);
    EXPECT_EQ(tile_order_start(2), 241208);
    // Tile 0 (199, 0) is entry 199 of rotation 0's first row; (200, 0) ends
    // its second row.
    EXPECT_EQ(g_screen_order.tile_order[207], 0);
    EXPECT_EQ(g_screen_order.tile_order[8 + 200 + 200], 1);
    EXPECT_EQ(g_screen_order.tile_order[8 + 198], tile_at(198, 1));
}

TEST_F(WorldViewTest, ClampsFor400And160MapsAt800By600) {
    struct Case {
        int32_t size, zoom, rotation;
        int32_t min_x, min_y, max_x, max_y;
    };
    // Panel shown at 800 x 600: 30 x 63 normal, 60 x 126 zoomed out.
    const Case cases[] = {
        {400, 0, 0, 32, 16, 5568, 2704},    {400, 1, 0, -128, 16, 4608, 2200}, {160, 0, 0, 1952, 976, 3648, 1744},
        {160, 1, 0, 1792, 976, 2688, 1240}, {400, 0, 6, 32, 16, 5536, 2704},  // never the last 32 units on the right
        {400, 0, 4, 32, 24, 5568, 2696},                                      // 8 units kept at top and bottom
        {400, 0, 2, 48, 16, 5568, 2696},
    };
    for (const Case& c : cases) {
        g_world_map.set_playable_size(c.size);
        g_world_map.rotation = c.rotation;
        g_world_view.zoom = c.zoom;
        world_view_set_viewport(800, 472);
        clamp_at(-100000, -100000);
        EXPECT_EQ(g_world_view.scroll_x, c.min_x) << c.size << " zoom " << c.zoom << " rot " << c.rotation;
        EXPECT_EQ(g_world_view.scroll_y, c.min_y) << c.size << " zoom " << c.zoom << " rot " << c.rotation;
        clamp_at(100000, 100000);
        EXPECT_EQ(g_world_view.scroll_x, c.max_x) << c.size << " zoom " << c.zoom << " rot " << c.rotation;
        EXPECT_EQ(g_world_view.scroll_y, c.max_y) << c.size << " zoom " << c.zoom << " rot " << c.rotation;
    }
}

TEST_F(WorldViewTest, ViewOriginTakesTheScrollFraction) {
    clamp_at(32 * 50 + 7, 16 * 50 + 5);
    EXPECT_EQ(g_display.view_origin_x, 157);
    EXPECT_EQ(g_display.view_origin_y, 21);
    g_world_view.zoom = 1;
    world_view_set_viewport(800, 472);
    clamp_at(-96, 16 * 50 + 6);  // a negative scroll zoomed out
    EXPECT_EQ(g_world_view.scroll_x, -96);
    EXPECT_EQ(g_display.view_origin_x, 150 + ((-96 >> 1) & 15));
    EXPECT_EQ(g_display.view_origin_y, 16 + 3);
}

TEST_F(WorldViewTest, ANarrowMapSitsMidwayBetweenItsBounds) {
    // A 100 map zoomed out at 1280 x 1024 (232 rows): h = 150, the
    // vertical bounds cross.
    g_world_map.set_playable_size(100);
    g_display.screen_mode = 3;
    g_world_view.zoom = 1;
    world_view_set_viewport(1280, 896);
    clamp_at(0, 0);
    const int32_t min_y = 8 * 150 + 16, max_y = (401 - 232 - 150) * 8;
    ASSERT_GT(min_y, max_y);
    EXPECT_EQ(g_world_view.scroll_y, max_y + (min_y - max_y) / 2);
}

TEST_F(WorldViewTest, CentringFindsTheTileOrFallsBack) {
    world_view_set_viewport(800, 472);
    const WorldView& v = g_world_view;
    // Tile (200, 200) of rotation 0: row x + y - 199 = 201, column 100.
    world_view_centre_on_xy(200, 200);
    EXPECT_EQ(v.scroll_x, (100 - v.centre_columns) * 32);
    EXPECT_EQ(v.scroll_y, (201 - v.centre_rows) * 8);
    // A tile of screen row 400 is not searched.
    world_view_centre_on_xy(200, 399);
    EXPECT_EQ(v.scroll_x, std::min((201 - v.centre_columns) * 32, (200 - 30 + 4) * 32));
    EXPECT_EQ(v.scroll_y, std::min((400 - v.centre_rows) * 8, (401 - v.draw_rows) * 8));
    // The top corner tile is found at row 0, column 199 (then clamped).
    world_view_centre_on_tile(0);
    EXPECT_EQ(v.scroll_x, std::min((199 - v.centre_columns) * 32, 5568));
    EXPECT_EQ(v.scroll_y, 16);
}

TEST_F(WorldViewTest, ZoomKeepsThePointAtTheCentreOffset) {
    world_view_set_viewport(800, 472);
    world_view_centre_on_xy(200, 200);
    const WorldView& v = g_world_view;
    const int32_t px = v.scroll_x + 32 * v.centre_columns, py = v.scroll_y + 8 * v.centre_rows;
    world_view_set_zoom(1);
    EXPECT_EQ(v.draw_columns, 60);
    // Key scrolling takes the zoomed-out pace of 800 x 600.
    EXPECT_EQ(g_key_scroll.base_step, 2);
    EXPECT_EQ(g_key_scroll.step_ms, 10);
    EXPECT_EQ(g_key_scroll.step_cap, 80);
    EXPECT_EQ(v.scroll_x + 32 * v.centre_columns, px);
    EXPECT_EQ(v.scroll_y + 8 * v.centre_rows, py);
    world_view_set_zoom(0);
    EXPECT_EQ(v.scroll_x + 32 * v.centre_columns, px);
    EXPECT_EQ(v.draw_columns, 30);
}

// The view's layouts as the game's table gives them, by panel (shown or
// hidden), zoom and screen mode: draw columns and rows, the centre, the
// centre tile's offset and the key scrolling's step, time and cap. The two
// hidden zoomed-out layouts of modes 2 and 3 keep the offset they had.
// The five draw buckets: delay 0 waits in the current bucket (drawn by the
// fifth flush), delay 2 goes three buckets further (third flush), delay 1
// four further (fourth flush); a bucket holds 500 entries and drops more.
TEST_F(WorldViewTest, DrawBucketsDelayByTheirAheadAndHoldFiveHundred) {
    DrawQueue& q = g_world_view.draw_queue;
    struct Case {
        int32_t delay, drawn_by_flush;
    };
    for (const Case& c : {Case{0, 5}, Case{2, 3}, Case{1, 4}}) {
        draw_queue_reset();
        draw_queue_add(-1, 0, 0, 1, 0, 0, c.delay);
        int32_t queued = 0;
        for (int32_t b = 1; b <= 5; ++b) queued += q.counts[b];
        ASSERT_EQ(queued, 1) << "delay " << c.delay;
        int32_t flush = 0;
        while (queued > 0 && flush < 10) {
            draw_queue_flush();
            ++flush;
            queued = 0;
            for (int32_t b = 1; b <= 5; ++b) queued += q.counts[b];
        }
        EXPECT_EQ(flush, c.drawn_by_flush) << "delay " << c.delay;
    }
    draw_queue_reset();
    for (int32_t i = 0; i < 501; ++i) draw_queue_add(-1, 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(q.counts[1], 500);
    draw_queue_reset();
}

TEST_F(WorldViewTest, EveryLayoutOfTheTable) {
    struct Row {
        int32_t hidden, zoom, mode, columns, rows, centre_c, centre_r, dx, dy, step, ms, cap;
    };
    const Row rows[] = {
        {0, 0, 1, 30, 63, 12, 40, 30, 7, 1, 20, 40},   {0, 0, 2, 37, 84, 15, 46, 40, 8, 1, 17, 52},
        {0, 0, 3, 45, 116, 19, 52, 50, 8, 1, 15, 52},  {0, 0, 4, 25, 48, 10, 30, 30, 7, 1, 40, 20},
        {0, 1, 1, 60, 126, 31, 68, 65, 6, 2, 10, 80},  {0, 1, 2, 74, 168, 36, 84, 78, 6, 3, 7, 100},
        {0, 1, 3, 90, 232, 41, 94, 91, 6, 3, 5, 100},  {0, 1, 4, 50, 96, 25, 50, 30, 7, 1, 20, 40},
        {1, 0, 1, 30, 79, 12, 40, 30, 8, 1, 20, 40},   {1, 0, 2, 37, 100, 15, 46, 35, 10, 1, 17, 52},
        {1, 0, 3, 45, 132, 19, 52, 40, 12, 1, 15, 60}, {1, 0, 4, 25, 64, 10, 30, 30, 7, 1, 40, 20},
        {1, 1, 1, 60, 158, 31, 68, 65, 6, 2, 10, 80},  {1, 1, 2, 74, 200, 36, 84, -1, -1, 3, 7, 100},
        {1, 1, 3, 90, 264, 41, 94, -1, -1, 3, 5, 100}, {1, 1, 4, 50, 128, 25, 50, 30, 7, 1, 20, 40},
    };
    WorldView& v = g_world_view;
    for (const Row& r : rows) {
        g_display.screen_mode = r.mode;
        g_game_facts.panel_hidden = r.hidden;
        v.zoom = r.zoom;
        v.centre_tile_dx = v.centre_tile_dy = -1;  // "unchanged" keeps this
        world_view_set_viewport(800, 472);
        const std::string what = "panel " + std::string(r.hidden ? "hidden" : "shown") + " zoom " +
                                 std::to_string(r.zoom) + " mode " + std::to_string(r.mode);
        EXPECT_EQ(v.draw_columns, r.columns) << what;
        EXPECT_EQ(v.draw_rows, r.rows) << what;
        EXPECT_EQ(v.centre_columns, r.centre_c) << what;
        EXPECT_EQ(v.centre_rows, r.centre_r) << what;
        if (r.dx >= 0) {
            EXPECT_EQ(v.centre_tile_dx, r.dx) << what;
            EXPECT_EQ(v.centre_tile_dy, r.dy) << what;
        }
        EXPECT_EQ(v.key_base_step, r.step) << what;
        EXPECT_EQ(v.key_step_ms, r.ms) << what;
        EXPECT_EQ(v.key_step_cap, r.cap) << what;
    }
    g_display.screen_mode = 1;
    g_game_facts.panel_hidden = 0;
    v.zoom = 0;
}

TEST_F(WorldViewTest, PointsPickTheTileOfTheirDiamondCell) {
    WorldView& v = g_world_view;
    world_view_set_viewport(800, 472);
    v.scroll_x = 32 * 100;
    v.scroll_y = 16 * 100;
    const int32_t base = 101 * 401 + 100;  // the cell's own entry for the points below
    const int32_t* order = g_screen_order.tile_order + tile_order_start(0);
    struct Case {
        int32_t px, py, offset, a, b;
    };
    const Case cases[] = {
        {0, 8, 0, 0, 7},      // top row of the cell, left edge
        {14, 10, 0, 5, 5},    // upper half, inside
        {0, 20, 200, 6, 5},   // lower left triangle: the next row's left tile
        {30, 20, 201, 6, 6},  // lower right triangle: its right tile
        {16, 22, 401, 3, 2},  // bottom triangle: two rows down
    };
    for (const Case& c : cases) {
        int32_t a = -1, b = -1;
        EXPECT_EQ(world_view_tile_at_point(c.px, c.py, &a, &b), order[base + c.offset]) << c.px << "," << c.py;
        EXPECT_EQ(a, c.a) << c.px << "," << c.py;
        EXPECT_EQ(b, c.b) << c.px << "," << c.py;
    }
}

TEST_F(WorldViewTest, OverlayListKeepsOneEntryPerFrameAndStopsWhenFull) {
    WorldMap& m = g_world_map;
    const int32_t t = tile_at(200, 200);
    tile_overlay_add16(5, 10, 20, t, 2);
    tile_overlay_add16(5, 11, 21, t, 2);  // the same frame and collection
    tile_overlay_add16(6, 10, 20, t, 1);
    EXPECT_EQ(g_world_view.overlay_next, 3);
    EXPECT_EQ(m.overlay_sprite[t], 2);
    EXPECT_EQ(g_world_view.overlays[2].next, 1);
    for (int32_t i = 0; i < 400; ++i) tile_overlay_add16(i + 100, 0, 0, tile_at(150, 150 + (i % 50)), 2);
    EXPECT_EQ(g_world_view.overlay_next, TILE_OVERLAY_ENTRIES);
    m.overlay_sprite[tile_at(201, 200)] = 999;  // a head out of range takes nothing
    tile_overlays_clear();
    tile_overlay_add16(1, 0, 0, tile_at(201, 200), 2);
    EXPECT_EQ(g_world_view.overlay_next, 1);
    m.overlay_sprite[tile_at(201, 200)] = 0;
    EXPECT_EQ(m.overlay_sprite[t], 0);
}

}  // namespace
}  // namespace vk
