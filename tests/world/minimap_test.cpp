// The minimap on a fixture map: its golden images (the whole map image and a
// panel render with persons and the view outline; VK_UPDATE_GOLDEN=1
// rewrites them), the colour rules and slope shading, the bands of the
// small maps, a turned view, the progressive redraw, person colours,
// drawing only inside the target, the pointer (click to scroll, tile under
// the pointer), the preview picture and the map alerts.
#include "world/minimap.h"
#include "world/ambient_effects.h"

#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "platform/savedata/save_file_reader.h"
#include "support/scripted_host.h"
#include "ui/ingame/game_views.h"
#include "ui/screens.h"
#include "world/golden_scene.h"
#include "world/render_fixture.h"
#include "world/world_fixture.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vk {
namespace {

using namespace render_fixture;

constexpr uint16_t C555(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

// A fixture map of the full size, with its own tile randoms and slope
// shades so that it depends on nothing but the tile layers set here.
void build_minimap_world(int32_t size = 400) {
    test::flat_world();
    WorldMap& m = g_world_map;
    if (size != 400) m.set_playable_size(size);
    for (int32_t y = 0; y < MAP_ROWS; ++y)
        for (int32_t x = map_row_first_x(y); x < map_row_first_x(y) + map_row_length(y); ++x) {
            const int32_t t = tile_at(x, y);
            m.tile_random[t] = static_cast<int16_t>((x * 5 + y * 3) & 7);
            m.slope_shade[t] = 2;
            m.texture_kind[t] = 0;
        }
    auto box = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, auto fn) {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const int32_t t = tile_at(x, y);
                if (t >= 0 && (m.tile_flags[t] & TILE_BORDER_MASK) == 0) fn(t, x, y);
            }
    };
    // A hill whose height climbs through every band of the height colours.
    box(150, 150, 189, 189, [&](int32_t t, int32_t x, int32_t y) {
        m.height[t] = static_cast<uint8_t>(std::min(255, 8 + 6 * std::min(x - 150, y - 150)));
    });
    box(210, 150, 240, 175, [&](int32_t t, int32_t, int32_t) { m.tile_flags[t] |= TILE_WATER; });
    box(242, 150, 246, 190, [&](int32_t t, int32_t, int32_t) { m.tile_flags[t] |= TILE_RIVER; });
    box(242, 176, 246, 180, [&](int32_t t, int32_t, int32_t) { m.tile_flags[t] |= TILE_FORD; });
    box(150, 200, 170, 215, [&](int32_t t, int32_t, int32_t) { m.tile_flags[t] |= TILE_STONE; });
    box(172, 200, 180, 215, [&](int32_t t, int32_t, int32_t) { m.tile_flags[t] |= TILE_IRON; });
    box(182, 200, 190, 215, [&](int32_t t, int32_t, int32_t) { m.tile_flags[t] |= TILE_MARSH; });
    box(150, 220, 190, 240, [&](int32_t t, int32_t x, int32_t) {
        if (x % 3 != 0) m.tile_flags[t] |= TILE_PLANT;
    });
    box(200, 200, 240, 240, [&](int32_t t, int32_t x, int32_t y) {
        const bool ring = x == 200 || x == 240 || y == 200 || y == 240;
        if (ring) m.tile_flags[t] |= TILE_WALL;
        else if (x == 201 || x == 239 || y == 201 || y == 239) m.tile_flags[t] |= TILE_MOAT;
        else if (x < 215 && y < 215) m.tile_flags[t] |= TILE_FOOTPRINT_SOLID;
        else if (x > 225 && y > 225) m.tile_flags[t] |= TILE_FIELD_WHEAT;
    });
    // Slope shades 0..7 in bands.
    box(120, 250, 199, 265,
        [&](int32_t t, int32_t x, int32_t) { m.slope_shade[t] = static_cast<uint8_t>((x / 10) & 7); });
    box(250, 250, 270, 270, [&](int32_t t, int32_t, int32_t) { m.texture_kind[t] = 0x40; });
}

std::vector<uint8_t> to_rgb(const uint16_t* pixels, int32_t pitch, int32_t w, int32_t h) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(w) * h * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y) * pitch + x];
            rgb.push_back(static_cast<uint8_t>(((p >> 10) & 31) << 3));
            rgb.push_back(static_cast<uint8_t>(((p >> 5) & 31) << 3));
            rgb.push_back(static_cast<uint8_t>((p & 31) << 3));
        }
    return rgb;
}

// A back surface of the display for the test's lifetime, filled with a
// guard value.
struct BackSurface {
    static constexpr uint16_t GUARD = 0x1234;
    std::vector<uint16_t> pixels;
    uint16_t* held;
    int32_t held_w, held_h;
    uint32_t held_format;
    int32_t held_clip[2];
    BackSurface(int32_t w, int32_t h) : pixels(static_cast<size_t>(w) * h, GUARD) {
        held_clip[0] = g_sprite_store.screen_clip[0];
        held_clip[1] = g_sprite_store.screen_clip[1];
        g_sprite_store.screen_clip[0] = 0;
        g_sprite_store.screen_clip[1] = h;
        held = g_display.back_pixels;
        held_w = g_display.width;
        held_h = g_display.height;
        held_format = g_display.pixel_format;
        g_display.back_pixels = pixels.data();
        g_display.width = w;
        g_display.height = h;
        g_display.pixel_format = PIXEL_FORMAT_555;
    }
    ~BackSurface() {
        g_display.back_pixels = held;
        g_display.width = held_w;
        g_display.height = held_h;
        g_display.pixel_format = held_format;
        g_sprite_store.screen_clip[0] = held_clip[0];
        g_sprite_store.screen_clip[1] = held_clip[1];
    }
    uint16_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * g_display.width + x]; }
};

// Places a person on a tile (slot 1..), as the first of its list.
void put_person(int32_t slot, int32_t x, int32_t y, int32_t type, int32_t player, int32_t military = 0,
                int32_t param = 0) {
    Chimp& c = g_chimp_manager.slots[slot];
    c.status = CHIMP_ACTIVE;
    c.type = static_cast<int16_t>(type);
    c.player = static_cast<int16_t>(player);
    c.military = static_cast<int16_t>(military);
    c.param = param;
    c.next_chimp = 0;
    g_world_map.unit_list_head[test::tile(x, y)] = static_cast<int16_t>(slot);
}

class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.clock_ms = 100000;
        set_host(&host_);
        held_format_ = g_display.pixel_format;
        g_display.pixel_format = PIXEL_FORMAT_555;
        std::copy(std::begin(LORD_PALETTE_DEFAULT), std::end(LORD_PALETTE_DEFAULT), std::begin(LORD_PALETTE));
        g_screen_state.panel_video = 0;
        g_world_view = WorldView{};
        world_view_init();
        g_world_map.set_rotation(0);
        build_minimap_world();
        mini_ = std::make_unique<Minimap>();
        g_minimap_marks = MinimapMarks{};
        // No file's header read yet: no preview picture of a list to take.
        g_save_file_reader.preview = SavePreview{};
    }
    void TearDown() override {
        g_chimp_manager.clear_all_chimps();
        std::fill(std::begin(g_world_map.unit_list_head), std::end(g_world_map.unit_list_head), int16_t{0});
        g_cursor_set.mouse_x = g_cursor_set.mouse_y = 0;
        g_world_map.set_rotation(0);
        g_display.pixel_format = held_format_;
        g_minimap_marks = MinimapMarks{};
        set_host(nullptr);
    }
    void rebuild() {
        mini_->minimap_rebuild_terrain_band(0, 100);
        mini_->minimap_rebuild_feature_band(0, 100);
        mini_->rendered_rotation = g_world_map.rotation;
    }
    test::ScriptedHost host_;
    std::unique_ptr<Minimap> mini_;
    uint32_t held_format_ = PIXEL_FORMAT_555;
};

TEST_F(MinimapTest, GoldenImagesOfTheWholeMapAndThePanel) {
    rebuild();
    golden_scene::expect_golden(golden_scene::golden_dir(), "minimap_fixture_map.png",
                                to_rgb(&mini_->display_image[0][0], MINIMAP_IMAGE_SIZE, 200, 200), 200, 200);
    BackSurface back(800, 600);
    put_person(1, 200, 196, PERSON_ARCHER, 2);
    put_person(2, 204, 196, 51, 3);                   // a cow: neutral
    put_person(3, 196, 204, PERSON_ARCHER, 1, 1, 4);  // military: colour player 4
    world_view_centre_on_xy(200, 200);
    mini_->force_redraw = 1;
    mini_->minimap_draw_at(MINIMAP_PANEL_X, MINIMAP_PANEL_Y, MINIMAP_PANEL_SIZE, MINIMAP_PANEL_SIZE);
    std::vector<uint16_t> panel;
    for (int32_t y = 0; y < MINIMAP_PANEL_SIZE; ++y)
        for (int32_t x = 0; x < MINIMAP_PANEL_SIZE; ++x)
            panel.push_back(back.at(MINIMAP_PANEL_X + x, MINIMAP_PANEL_Y + y));
    golden_scene::expect_golden(golden_scene::golden_dir(), "minimap_panel.png",
                                to_rgb(panel.data(), MINIMAP_PANEL_SIZE, MINIMAP_PANEL_SIZE, MINIMAP_PANEL_SIZE),
                                MINIMAP_PANEL_SIZE, MINIMAP_PANEL_SIZE);
}

TEST_F(MinimapTest, TileColoursFollowTheFirstRuleThatApplies) {
    WorldMap& m = g_world_map;
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t height, random, slope;
        uint8_t kind;
        uint16_t expected;  // 5-5-5
    };
    const Case cases[] = {
        {"border", TILE_BORDER_OUTER | TILE_WATER, 8, 0, 2, 0, 0},
        {"water random 5", TILE_WATER | TILE_STONE, 0, 5, 2, 0, C555(2, 8, 1)},
        {"plant on stone", TILE_STONE | TILE_PLANT, 8, 1, 2, 0, C555(8, 15, 5)},
        {"stone, random 3", TILE_STONE, 8, 3, 2, 0, C555(21, 20, 17)},
        {"stone shaded 120%", TILE_STONE, 8, 0, 0, 0, C555(13, 12, 9)},
        {"stone shaded 50%", TILE_STONE, 8, 0, 7, 0, C555(5, 5, 4)},
        {"texture 0x40", 0, 8, 2, 2, 0x40, C555(19, 18, 11)},
        {"low ground with texture bit 2", 0, 8, 6, 2, 0x02, C555(12, 14, 7)},
        {"low ground random 6", 0, 16, 6, 2, 0, C555(9, 13, 3)},
        {"height 17", 0, 17, 0, 2, 0, C555(16, 15, 6)},
        {"height 191", 0, 191, 0, 2, 0, C555(28, 26, 22)},
        {"height 192", 0, 192, 0, 2, 0, C555(28, 27, 24)},
        {"moat before plant", TILE_MOAT | TILE_PLANT, 8, 1, 2, 0, C555(9, 12, 9)},
        {"ditch without its mark shows ground", TILE_PITCH_DITCH, 8, 3, 2, 0, C555(12, 14, 7)},
        {"fixed wall unshaded", TILE_WALL_FIXED, 8, 0, 0, 0, C555(10, 9, 8)},
        {"wall", TILE_WALL, 8, 0, 2, 0, C555(25, 25, 25)},
        {"hops field", TILE_FIELD_HOPS, 8, 0, 2, 0, C555(11, 8, 5)},
    };
    BackSurface back(16, 16);
    const int32_t t = test::tile(200, 200);
    for (const Case& c : cases) {
        m.tile_flags[t] = c.flags;
        m.height[t] = static_cast<uint8_t>(c.height);
        m.tile_random[t] = static_cast<int16_t>(c.random);
        m.slope_shade[t] = static_cast<uint8_t>(c.slope);
        m.texture_kind[t] = c.kind;
        bool has_feature = false;
        const uint16_t feature = mini_->feature_colour(t, &has_feature);
        const uint16_t shown = has_feature ? feature : mini_->terrain_colour(t);
        EXPECT_EQ(shown, c.expected) << c.what;
    }
    // The 5-6-5 forms are their own table entries, not doubled greens.
    g_display.pixel_format = PIXEL_FORMAT_565;
    m.tile_flags[t] = 0;
    m.height[t] = 48;
    m.slope_shade[t] = 2;
    EXPECT_EQ(mini_->terrain_colour(t), static_cast<uint16_t>((19 << 11) | (33 << 5) | 8));
    EXPECT_EQ(minimap_shade_pixel(0xFFFF, 120, true), 0xFFFF);
    EXPECT_EQ(minimap_shade_pixel(static_cast<uint16_t>((10 << 11) | (40 << 5) | 20), 50, true),
              static_cast<uint16_t>((5 << 11) | (20 << 5) | 10));
}

TEST_F(MinimapTest, SmallMapsFillTheMiddleRowsWithTilesTwoPixelsWide) {
    build_minimap_world(160);
    rebuild();
    // Screen row r reaches image row r - 100; every tile covers two pixels.
    for (int32_t r : {100, 101, 200, 299})
        for (int32_t c : {60, 100, 140}) {
            const int32_t t = world_view_screen_order_tile(0, 401 * (r / 2) + ((r & 1) ? 200 : 0) + c + 1);
            ASSERT_GE(t, 0);
            const int32_t x = 2 * (c - 50) + ((r & 1) ? 0 : 1);
            EXPECT_EQ(mini_->display_image[r - 100][x], mini_->display_image[r - 100][x + 1]) << r << "," << c;
            bool f = false;
            const uint16_t feature = mini_->feature_colour(t, &f);
            EXPECT_EQ(mini_->display_image[r - 100][x], f ? feature : mini_->terrain_colour(t));
        }
    // On a full map only even rows reach the image: tile c + 1 at x = c + 1.
    build_minimap_world(400);
    rebuild();
    const int32_t t = world_view_screen_order_tile(0, 401 * 100 + 51);
    bool f = false;
    const uint16_t feature = mini_->feature_colour(t, &f);
    EXPECT_EQ(mini_->display_image[100][51], f ? feature : mini_->terrain_colour(t));
}

TEST_F(MinimapTest, TurningTheViewRebuildsAndARedrawTakesTenRenders) {
    BackSurface back(800, 600);
    world_view_centre_on_xy(200, 200);
    mini_->minimap_render(10, 10, 126, 126, 7, 100, 200, 2, 1, 0);
    EXPECT_EQ(mini_->rendered_rotation, 0);
    g_world_map.set_rotation(4);
    mini_->minimap_render(10, 10, 126, 126, 7, 100, 200, 2, 1, 0);
    EXPECT_EQ(mini_->rendered_rotation, 4);
    // Rotation 4 shows the map upside down: the same image place holds
    // another tile now.
    const int32_t t = world_view_screen_order_tile(4, 401 * 80 + 100);
    bool f = false;
    const uint16_t feature = mini_->feature_colour(t, &f);
    EXPECT_EQ(mini_->display_image[80][100], f ? feature : mini_->terrain_colour(t));

    // A change shows after ten renders, a tenth of the rows at a time; the
    // emitters are left to the map upkeep.
    g_world_map.set_rotation(0);
    mini_->minimap_render(10, 10, 126, 126, 7, 100, 200, 2, 1, 0);
    const int32_t last = world_view_screen_order_tile(0, 401 * 199 + 100);  // screen row 398, image row 199
    g_world_map.tile_flags[last] |= TILE_WALL;
    g_ambient_effects.collect_requested = 0;
    minimap_request_redraw(1);
    EXPECT_EQ(g_ambient_effects.collect_requested, 1);  // the next tick rebuilds the emitters
    for (int32_t k = 0; k < 9; ++k) {
        mini_->minimap_render(10, 10, 126, 126, 7, 100, 200, 2, 1, 0);
        EXPECT_EQ(g_minimap_marks.redraw_pending, 1);
    }
    EXPECT_NE(mini_->display_image[199][100], C555(25, 25, 25));
    mini_->minimap_render(10, 10, 126, 126, 7, 100, 200, 2, 1, 0);
    EXPECT_EQ(g_minimap_marks.redraw_pending, 0);
    EXPECT_EQ(mini_->display_image[199][100], C555(25, 25, 25));
    EXPECT_EQ(g_ambient_effects.collect_requested, 1);  // drawing never rebuilds them
    g_ambient_effects.collect_requested = 0;
}

// A new map marks the images for a whole rebuild, which the next render
// takes at once (not a tenth at a time) and clears; a render with no mark
// and the same rotation leaves the images alone.
TEST_F(MinimapTest, ANewMapIsRebuiltWholeByTheNextRender) {
    BackSurface back(800, 600);
    mini_->minimap_render(10, 10, 126, 126, 7, 100, 200, 2, 1, 0);
    ASSERT_EQ(mini_->rendered_rotation, 0);
    ASSERT_EQ(g_minimap_marks.rebuild_all, 0);
    build_minimap_world();  // a new map
    EXPECT_EQ(g_minimap_marks.rebuild_all, 1);
    // Screen row 398 (image row 199) and row 200 (image row 100): the last
    // and the sixth tenth of the rows.
    const int32_t last = world_view_screen_order_tile(0, 401 * 199 + 100);
    const int32_t middle = world_view_screen_order_tile(0, 401 * 100 + 100);
    g_world_map.tile_flags[last] |= TILE_WALL;
    g_world_map.tile_flags[middle] |= TILE_WALL;
    mini_->minimap_render(10, 10, 126, 126, 7, 100, 200, 2, 1, 0);
    EXPECT_EQ(mini_->display_image[199][100], C555(25, 25, 25));
    EXPECT_EQ(mini_->display_image[100][100], C555(25, 25, 25));
    EXPECT_EQ(g_minimap_marks.rebuild_all, 0);
    EXPECT_EQ(g_minimap_marks.redraw_pending, 0);
    g_world_map.tile_flags[last] &= ~TILE_WALL;
    mini_->minimap_render(10, 10, 126, 126, 7, 100, 200, 2, 1, 0);
    EXPECT_EQ(mini_->display_image[199][100], C555(25, 25, 25));  // nothing asked for a redraw
}

TEST_F(MinimapTest, PersonsShowInTheirColourPlayersShades) {
    BackSurface back(400, 300);
    rebuild();
    // A tile on an even screen row near the centre.
    const int32_t e = 401 * 100 + 101;
    const int32_t t = world_view_screen_order_tile(0, e);
    const int32_t y = TILE_ROW[static_cast<size_t>(t)], x = tile_x(t, y);
    // The window's first column and row for a centre (col, row) = (100, 200).
    auto render_and_read = [&]() {
        mini_->minimap_render(0, 0, 126, 126, MINIMAP_CENTRE | MINIMAP_HALF, 100, 200, 2, 1, 0);
        const int32_t px = (100 + 1) - mini_->first_col;  // image x of column 100 less the window's
        const int32_t py = 100 - mini_->first_row / 2;
        return back.at(px, py);
    };
    put_person(5, x, y, 51, 3);  // a cow of player 3
    EXPECT_EQ(render_and_read(), C555(30, 27, 25));
    // A catapult of player 3 (palette index 4) cycles through four shades.
    put_person(5, x, y, 39, 3);
    const uint16_t shades[4] = {C555(31, 31, 0), C555(30, 30, 0), C555(29, 29, 0), C555(30, 30, 0)};
    for (int32_t b = 0; b < 4; ++b) {
        mini_->blink = b;
        EXPECT_EQ(render_and_read(), shades[b]) << b;
    }
    // An archer of player 1 serving as a soldier of player 2 (palette 3).
    put_person(5, x, y, PERSON_ARCHER, 1, 1, 2);
    EXPECT_EQ(render_and_read(), C555(31, 24, 8));
    // No owner: neutral.
    put_person(5, x, y, PERSON_PEASANT, 0);
    EXPECT_EQ(render_and_read(), C555(30, 27, 25));
}

TEST_F(MinimapTest, DrawingStaysInsideItsRectangleAndTheSurface) {
    BackSurface back(320, 200);
    rebuild();
    for (int32_t b = 0; b < 400; ++b) put_person(1 + b, 150 + b % 100, 150 + b / 4, PERSON_PEASANT, 1 + b % 8);
    struct Rect4 {
        int32_t x, y, w, h;
    };
    for (const Rect4& r : {Rect4{-60, -40, 126, 126}, Rect4{250, 150, 126, 126}, Rect4{100, 50, 126, 126}}) {
        std::fill(back.pixels.begin(), back.pixels.end(), BackSurface::GUARD);
        for (int32_t zoom : {0, 1}) {
            g_world_view.zoom = zoom;
            world_view_centre_on_xy(150 + 50 * zoom, 190);
            mini_->force_redraw = 1;
            mini_->minimap_draw_at(r.x, r.y, r.w, r.h);
        }
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 320; ++x) {
                const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                if (!inside) {
                    ASSERT_EQ(back.at(x, y), BackSurface::GUARD) << x << "," << y;
                }
            }
    }
    g_world_view.zoom = 0;
}

TEST_F(MinimapTest, AClickCentresTheViewAndThePointerNamesItsTile) {
    BackSurface back(800, 600);
    world_view_centre_on_xy(200, 200);
    mini_->force_redraw = 1;
    mini_->minimap_draw_panel();
    const WorldView& v = g_world_view;
    const int32_t x0 = mini_->screen_x, y0 = mini_->screen_y;
    for (const auto& [dx, dy] : {std::pair{63, 63}, {40, 70}, {80, 50}}) {
        g_cursor_set.mouse_x = x0 + dx;
        g_cursor_set.mouse_y = y0 + dy;
        const int32_t col = (dx / mini_->col_px) * mini_->scale + mini_->first_col;
        const int32_t row = (dy / mini_->row_px) * mini_->scale + mini_->first_row;
        mini_->minimap_click_to_scroll();
        EXPECT_EQ((v.draw_columns - 5) / 2 + v.scroll_x / 32, col) << dx << "," << dy;
        EXPECT_EQ(v.draw_rows / 2 + v.scroll_y / 8, row) << dx << "," << dy;
        mini_->force_redraw = 1;
        mini_->minimap_draw_panel();
    }
    // The tile under the pointer: the screen-order entry of its column and row.
    g_cursor_set.mouse_x = x0 + 63;
    g_cursor_set.mouse_y = y0 + 63;
    int32_t tx = 0, ty = 0;
    mini_->pointer_over = 0;
    mini_->minimap_mouse_to_tile(tx, ty);
    EXPECT_EQ(tx, -1);
    EXPECT_EQ(ty, -1);
    mini_->pointer_over = 1;
    mini_->minimap_mouse_to_tile(tx, ty);
    const int32_t u = 63 * mini_->scale / mini_->col_px + mini_->first_col;
    const int32_t vv = 63 * mini_->scale / mini_->row_px + mini_->first_row;
    EXPECT_EQ(tile_at(tx, ty), world_view_screen_order_tile(0, (vv / 2) * 401 + u));
    g_cursor_set.mouse_x = x0 + 500;  // off the minimap
    mini_->minimap_mouse_to_tile(tx, ty);
    EXPECT_EQ(tx, -1);
}

TEST_F(MinimapTest, PreviewPictureFromPaletteAndIndices) {
    uint16_t palette[256] = {};
    palette[1] = C555(31, 0, 0);
    palette[2] = C555(1, 31, 3);
    std::memcpy(mini_->preview_image, palette, sizeof palette);
    uint8_t* indices = reinterpret_cast<uint8_t*>(mini_->preview_image) + sizeof palette;
    for (int32_t i = 0; i < 40000; ++i) indices[i] = static_cast<uint8_t>(i % 3);
    BackSurface back(300, 300);
    g_display.pixel_format = PIXEL_FORMAT_565;
    mini_->minimap_build_base_image();
    EXPECT_EQ(mini_->preview_image[0][0], 0);
    EXPECT_EQ(mini_->preview_image[0][1], static_cast<uint16_t>(31 << 11));
    EXPECT_EQ(mini_->preview_image[0][2], static_cast<uint16_t>((1 << 11) | (62 << 5) | 3));
    // The blit skips colour 0 and stays on the surface.
    mini_->minimap_blit(150, 150);
    EXPECT_EQ(back.at(150, 150), BackSurface::GUARD);
    EXPECT_EQ(back.at(151, 150), static_cast<uint16_t>(31 << 11));
    EXPECT_EQ(back.at(299, 299),
              mini_->preview_image[149][149] == 0 ? BackSurface::GUARD : mini_->preview_image[149][149]);
}

// A saved map's preview is the minimap's picture: with fewer than 256
// colours every pixel comes back exactly through the palette; the border
// is colour 0; a picture of more colours keeps the 255 most used and draws
// each other pixel in its nearest one.
TEST_F(MinimapTest, PreviewOfTheMapKeepsItsColoursThroughThePalette) {
    BackSurface back(16, 16);
    build_minimap_world(400);
    std::vector<uint8_t> preview(256 * 2 + 200 * 200);
    minimap_make_preview(preview.data());
    const uint16_t* shown = &g_minimap.display_image[0][0];  // the maker draws with the game's minimap
    auto colour = [&](int32_t k) {
        const int32_t i = preview[512 + k];
        return static_cast<uint16_t>(preview[2 * i] | (preview[2 * i + 1] << 8));
    };
    EXPECT_EQ(preview[0] | (preview[1] << 8), 0);
    int32_t border = 0;
    for (int32_t k = 0; k < 200 * 200; ++k) {
        ASSERT_EQ(colour(k), shown[k]) << k;
        if (shown[k] == 0) {
            EXPECT_EQ(preview[512 + k], 0);
            ++border;
        }
    }
    EXPECT_GT(border, 0);  // the diamond's corners
    // 512 colours: only 255 fit beside colour 0. Every colour used three
    // times is kept; a colour used once shows as its nearest kept colour.
    std::vector<uint16_t> pixels(200 * 200, 0);
    size_t k = 0;
    for (int32_t r = 0; r < 32; ++r)
        for (int32_t g = 0; g < 16; ++g) pixels[k++] = C555(r, g, 9);
    // 255 colours of blue 20 (red 0..14, green 0..16 but 255 of them),
    // three times each.
    std::vector<uint16_t> kept;
    for (int32_t r = 0; r < 15 && kept.size() < 255; ++r)
        for (int32_t g = 0; g < 17 && kept.size() < 255; ++g) kept.push_back(C555(r, g, 20));
    for (uint16_t c : kept)
        for (int32_t n = 0; n < 3; ++n) pixels[k++] = c;
    minimap_preview_from_pixels(pixels.data(), preview.data());
    std::vector<uint16_t> palette(256);
    for (int32_t e = 0; e < 256; ++e) palette[e] = static_cast<uint16_t>(preview[2 * e] | (preview[2 * e + 1] << 8));
    for (uint16_t c : kept) EXPECT_NE(std::find(palette.begin() + 1, palette.end(), c), palette.end()) << c;
    // Red 0, green 0, blue 9 is nearest to red 0, green 0, blue 20 (11 away
    // in blue only); red 31, green 15, blue 9 to red 14, green 15, blue 20
    // (17 in red, 11 in blue: 410; the other kept colours are further).
    EXPECT_EQ(palette[preview[512 + 0]], C555(0, 0, 20));
    EXPECT_EQ(palette[preview[512 + 511]], C555(14, 15, 20));
    EXPECT_EQ(preview[512 + 40000 - 1], 0);  // unused pixels: colour 0
}

TEST_F(MinimapTest, AlertsAreKeptTwentySecondsAndTheButtonGoesToTheOldest) {
    MinimapMarks& mm = g_minimap_marks;
    for (int32_t k = 0; k < 21; ++k) {
        minimap_add_alert(150 + k, 160 + k);
        host_.clock_ms += 100;
    }
    EXPECT_EQ(mm.alert_count, 20);  // the 21st is dropped
    EXPECT_EQ(mm.alert_x[19], 169);
    EXPECT_EQ(alert_button_visible(), 1);
    g_screen_state.panel_video = 1;
    EXPECT_EQ(alert_button_visible(), 0);
    g_screen_state.panel_video = 0;
    // Not yet 20,000 ms old: nothing expires.
    host_.clock_ms = 100000 + 20000;
    minimap_expire_alerts();
    EXPECT_EQ(mm.alert_count, 20);
    // Older: one goes per tick, oldest first.
    host_.clock_ms = 100000 + 20001;
    minimap_expire_alerts();
    EXPECT_EQ(mm.alert_count, 19);
    EXPECT_EQ(mm.alert_x[0], 151);
    host_.clock_ms = 200000;
    for (int32_t k = 19; k > 0; --k) {
        minimap_expire_alerts();
        EXPECT_EQ(mm.alert_count, k - 1);
    }
    minimap_expire_alerts();
    EXPECT_EQ(mm.alert_count, 0);
    // The button centres the view on the oldest alert and drops it.
    minimap_add_alert(120, 230);
    minimap_add_alert(250, 180);
    world_view_centre_on_xy(120, 230);
    const int32_t want_x = g_world_view.scroll_x, want_y = g_world_view.scroll_y;
    world_view_centre_on_xy(300, 200);
    goto_oldest_alert(0);
    EXPECT_EQ(g_world_view.scroll_x, want_x);
    EXPECT_EQ(g_world_view.scroll_y, want_y);
    EXPECT_EQ(mm.alert_count, 1);
    EXPECT_EQ(mm.alert_x[0], 250);
    goto_oldest_alert(0);
    goto_oldest_alert(0);  // none left: nothing happens
    EXPECT_EQ(mm.alert_count, 0);
}

}  // namespace
}  // namespace vk
