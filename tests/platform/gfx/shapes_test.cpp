#include "platform/gfx/shapes.h"
#include "platform/gfx/current_control.h"
#include "platform/sprites/shade_table.h"
#include "../sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace vk {
namespace {

using test::Gm1File;
using test::Rle;
using test::SpriteFixture;

constexpr uint16_t INK = 0x1234;

// The interface pieces: every frame of collection 156 a solid block whose
// pixel (5-5-5) is its frame number; the mask frames fully opaque.
int piece_width(int f) {
    if (f <= 18) return 24;
    if (f >= 48 && f <= 65) return 8;
    if (f == 91 || f == 92) return 5;
    if (f >= 69 && f <= 77) return 20;
    if (f >= 81 && f <= 88) return 12;
    if ((f >= 79 && f <= 80) || (f >= 89 && f <= 90) || (f >= 95 && f <= 105)) return 16;
    return 2;
}
int piece_height(int f) {
    if (f == 79 || f == 80) return 20;
    if (f == 95 || f == 96 || f == 101 || f == 104) return 1;
    if (f == 89 || f == 90) return 15;
    if (f >= 100 && f <= 105) return 10;
    return piece_width(f);
}
bool is_mask(int f) {
    static const std::set<int> masks = {4,  5,  6,  10, 12, 16,  17,  18,  51, 52, 53, 57, 58, 59, 63, 64,
                                        65, 92, 80, 96, 90, 103, 104, 105, 83, 84, 87, 88, 70, 72, 76, 77};
    return masks.count(f) != 0;
}

class Shapes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(alloc_sprite_button_mask(0, 0));
        Gm1File icons;
        for (int f = 1; f <= 105; ++f) {
            const int w = piece_width(f), h = piece_height(f);
            const uint16_t px = is_mask(f) ? 0x001F : static_cast<uint16_t>(f);
            icons.add(static_cast<int16_t>(w), static_cast<int16_t>(h),
                      Rle::image(w, h, [px](int, int) { return px; }).bytes);
        }
        ASSERT_TRUE(s.load_gm1_bytes(INTERFACE_ICONS3, icons.bytes().data(), icons.bytes().size()));
        p.sprites = &s;
        s.draw_target = 0;
        fx.clear(0);
    }
    static uint16_t& back(int x, int y) { return SpriteFixture::back(x, y); }
    static uint16_t piece(int f) { return pixel_555_to_565(static_cast<uint16_t>(f)); }
    static int count_drawn() {
        int n = 0;
        for (int i = 0; i < g_display.width * g_display.height; ++i) n += g_display.back_pixels[i] != 0;
        return n;
    }

    SpriteFixture fx{PIXEL_FORMAT_565};
    SpriteStore& s = *fx.store;
    ShapePainter p;
};

TEST_F(Shapes, LineFollowsTheStepRule) {
    p.draw_line(0, 0, 5, 2, INK);
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            if (back(x, y) == INK) drawn.insert({x, y});
    const std::set<std::pair<int, int>> expect = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    EXPECT_EQ(drawn, expect);
    EXPECT_EQ(count_drawn(), 6);
    // Steep, backwards, vertical and horizontal lines plot one pixel per row
    // or column, both ends included.
    fx.clear(0);
    p.draw_line(10, 30, 12, 20, INK);
    EXPECT_EQ(count_drawn(), 11);
    EXPECT_EQ(back(10, 30), INK);
    EXPECT_EQ(back(12, 20), INK);
    fx.clear(0);
    p.draw_line(50, 5, 50, 1, INK);
    p.draw_line(60, 5, 64, 5, INK);
    EXPECT_EQ(count_drawn(), 10);
}

TEST_F(Shapes, LinesAreClippedEndByEnd) {
    p.draw_line(-5, 10, -1, 20, INK);  // wholly left of the surface
    EXPECT_EQ(count_drawn(), 0);
    p.draw_line(-5, 10, 5, 20, INK);  // its start moves to (0, 10)
    EXPECT_EQ(back(0, 10), INK);
    EXPECT_EQ(back(5, 20), INK);
    EXPECT_EQ(count_drawn(), 11);
    fx.clear(0);
    p.draw_line(790, 5, 900, 5, INK);
    EXPECT_EQ(count_drawn(), 10);
    fx.clear(0);
    s.set_screen_clip(100, 110);
    p.draw_line(20, 0, 20, 599, INK);
    EXPECT_EQ(count_drawn(), 10);
    EXPECT_EQ(back(20, 100), INK);
    EXPECT_EQ(back(20, 110), 0);
    s.reset_screen_clip();
}

TEST_F(Shapes, RectanglesIncludeBothCornersInAnyOrder) {
    p.fill_rect(10, 10, 10, 10, INK);
    EXPECT_EQ(count_drawn(), 1);
    EXPECT_EQ(back(10, 10), INK);
    fx.clear(0);
    p.fill_rect(20, 15, 10, 5, INK);
    EXPECT_EQ(count_drawn(), 11 * 11);
    EXPECT_EQ(back(10, 5), INK);
    EXPECT_EQ(back(20, 15), INK);
    fx.clear(0);
    p.draw_rect_outline(10, 10, 14, 13, INK);
    EXPECT_EQ(count_drawn(), 2 * 5 + 2 * 2);
    EXPECT_EQ(back(12, 11), 0);
    // Wholly outside: nothing; across the edges: the inside part.
    fx.clear(0);
    p.fill_rect(-20, -20, -1, 50, INK);
    p.fill_rect(900, 0, 1000, 10, INK);
    EXPECT_EQ(count_drawn(), 0);
    p.fill_rect(-5, 595, 3, 700, INK);
    EXPECT_EQ(count_drawn(), 4 * 5);
}

TEST_F(Shapes, DarkenHalvesEachPixel) {
    fx.clear(0xFFFF);
    p.darken_rect(0, 0, 1, 0);
    EXPECT_EQ(back(0, 0), 0x7BEF);
    EXPECT_EQ(back(2, 0), 0xFFFF);
    g_display.pixel_format = PIXEL_FORMAT_555;
    fx.clear(0x7FFF);
    p.darken_rect(0, 0, 0, 0);
    EXPECT_EQ(back(0, 0), 0x3DEF);
    g_display.pixel_format = PIXEL_FORMAT_565;
}

// Corner 5: rows inset 5, 3, 2, 1, 1 from each end; too low a box, or any
// other corner size, draws nothing.
TEST_F(Shapes, BevelledBoxes) {
    p.draw_bevel_box(10, 10, 30, 18, INK, 5);  // 9 rows: bottom - top = 8 < 10
    EXPECT_EQ(count_drawn(), 0);
    p.draw_bevel_box(10, 10, 30, 20, INK, 7);
    EXPECT_EQ(count_drawn(), 0);
    p.draw_bevel_box(10, 10, 30, 20, INK, 5);  // 11 rows
    const int insets[11] = {5, 3, 2, 1, 1, 0, 1, 1, 2, 3, 5};
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(back(10 + insets[r], 10 + r), INK) << r;
        EXPECT_EQ(back(30 - insets[r], 10 + r), INK) << r;
        if (insets[r] > 0) {
            EXPECT_EQ(back(10 + insets[r] - 1, 10 + r), 0) << r;
        }
    }
    fx.clear(0x7BEF);
    p.draw_bevel_outline(100, 100, 160, 160, 22);
    const uint16_t halved = (0x7BEF >> 1) & 0x7BEF;
    EXPECT_EQ(back(100 + 22, 100), halved);
    EXPECT_EQ(back(100 + 21, 100), 0x7BEF);
    EXPECT_EQ(back(100, 130), halved);
}

// Corner 22: rows inset 22, 19, 16, 14, 13, 11, 10, 9, 8, 7, 6, 5, 5, 4, 3,
// 3, 2, 2, 2, 1, 1, 1 from each end, left and right alike.
TEST_F(Shapes, BevelledBoxesOfCorner22) {
    const int insets[22] = {22, 19, 16, 14, 13, 11, 10, 9, 8, 7, 6, 5, 5, 4, 3, 3, 2, 2, 2, 1, 1, 1};
    p.draw_bevel_box(10, 10, 110, 70, INK, 22);  // 61 rows
    for (int r = 0; r < 22; ++r) {
        for (const int y : {10 + r, 70 - r}) {
            EXPECT_EQ(back(10 + insets[r], y), INK) << "row " << r << " at " << y;
            EXPECT_EQ(back(10 + insets[r] - 1, y), 0) << "row " << r << " at " << y;
            EXPECT_EQ(back(110 - insets[r], y), INK) << "row " << r << " at " << y;
            EXPECT_EQ(back(110 - insets[r] + 1, y), 0) << "row " << r << " at " << y;
        }
    }
    EXPECT_EQ(back(10, 40), INK);  // the middle rows are whole
}

TEST_F(Shapes, ShadeAndDitherStayOnTheSurface) {
    fx.clear(0xFFFF);
    p.shade_rect(-10, -10, 3, 2, 16);
    EXPECT_EQ(back(0, 0), shade_pixel(0xFFFF, 16, true));
    EXPECT_EQ(back(3, 2), shade_pixel(0xFFFF, 16, true));
    EXPECT_EQ(back(4, 2), 0xFFFF);
    p.shade_rect(-10, -10, -1, -1, 16);  // wholly outside: nothing
    p.cover_screen_pattern();
    EXPECT_EQ(back(1, 0), 0xFFFF);
    EXPECT_EQ(back(0, 2), 0x39C7);
    EXPECT_EQ(back(799, 599), 0x0000);
    EXPECT_EQ(back(798, 598), 0x0000);
    EXPECT_EQ(back(796, 596), 0x7BCF);
}

TEST_F(Shapes, ViewSurfaceTarget) {
    p.draw_to_view = 1;
    p.fill_rect(1400, 1000, 1460, 1000, INK);
    p.draw_to_view = 0;
    EXPECT_EQ(SpriteFixture::view(1460, 1000), INK);
    EXPECT_EQ(count_drawn(), 0);
    // A shade aimed at the view darkens the view, whichever surface the
    // pictures are aimed at (a popup's inside over the game view), and
    // leaves the back surface alone.
    fx.clear(0xFFFF);
    SpriteFixture::view(1401, 1001) = 0xFFFF;
    SpriteFixture::view(1402, 1001) = 0xFFFF;
    s.picture_target = 0;
    p.draw_to_view = 1;
    p.shade_rect(1400, 1000, 1401, 1001, 16);
    p.draw_to_view = 0;
    EXPECT_EQ(SpriteFixture::view(1401, 1001), shade_pixel(0xFFFF, 16, true));
    EXPECT_EQ(SpriteFixture::view(1402, 1001), 0xFFFF);
    EXPECT_EQ(back(1, 1), 0xFFFF);
    EXPECT_EQ(s.picture_target, 0);
}

// The 24-pixel box raised to whole tiles: 50 x 30 covers 72 x 48 with a top
// and a bottom row of left, middle and right pieces; its inside rectangle
// (24, 24) to (47, 23) shades rows 23 and 24 of columns 24 to 47.
TEST_F(Shapes, TiledBox24) {
    p.draw_tiled_box24(0, 0, 50, 30);
    const int top[3] = {1, 2, 3}, bottom[3] = {13, 14, 15};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(back(c * 24 + 5, 5), piece(top[c])) << c;
        EXPECT_EQ(back(c * 24 + 5, 40), piece(bottom[c])) << c;
    }
    EXPECT_EQ(back(72, 5), 0);
    EXPECT_EQ(back(5, 48), 0);
    EXPECT_EQ(back(30, 23), shade_pixel(piece(2), 16, true));
    EXPECT_EQ(back(30, 24), shade_pixel(piece(14), 16, true));
    EXPECT_EQ(back(30, 22), piece(2));
    EXPECT_EQ(back(30, 25), piece(14));
    EXPECT_EQ(back(23, 23), piece(1));
    EXPECT_EQ(back(48, 24), piece(15));

    // Three rows: the middle row's inside is left open and shaded.
    fx.clear(0xFFFF);
    p.draw_tiled_box24(100, 100, 72, 72);
    EXPECT_EQ(back(100, 130), piece(7));
    EXPECT_EQ(back(150, 130), piece(9));
    EXPECT_EQ(back(130, 130), shade_pixel(0xFFFF, 16, true));
    // Tinted at level 32 the inside keeps its colours.
    fx.clear(0xFFFF);
    p.draw_tiled_box24_tinted(100, 100, 72, 72, 32);
    EXPECT_EQ(back(130, 130), 0xFFFF);
}

TEST_F(Shapes, BoxFrameOfEightPixelTiles) {
    p.draw_box_frame(0, 0, 40, 12345);
    EXPECT_EQ(back(8, 8), piece(48));
    EXPECT_EQ(back(16, 8), piece(49));
    EXPECT_EQ(back(24, 8), piece(50));
    EXPECT_EQ(back(32, 8), 0);
    EXPECT_EQ(back(8, 24), piece(54));
    EXPECT_EQ(back(16, 64), piece(61));
    EXPECT_EQ(back(8, 72), 0);
    EXPECT_EQ(back(11, 17), piece(91));  // decorations at x + 11 and x + width - 5 - 11
    EXPECT_EQ(back(24, 17), piece(91));
}

TEST_F(Shapes, ListRows) {
    CurrentControl& cc = current_control;
    cc = CurrentControl{};
    cc.x = 100;
    cc.y = 100;
    cc.width = 20;  // selected: no left piece, one middle piece, width now 21
    p.draw_list_row(1, 0, 0);
    EXPECT_EQ(back(100, 105), piece(74));
    EXPECT_EQ(back(120, 105), 0);
    EXPECT_EQ(cc.width, 21);
    fx.clear(0);
    cc.width = 19;  // below 20: nothing
    p.draw_list_row(1, 0, 0);
    EXPECT_EQ(count_drawn(), 0);
    cc.width = 60;
    p.draw_list_row(1, 0, 0);
    EXPECT_EQ(back(100, 105), piece(73));
    EXPECT_EQ(back(120, 105), piece(74));
    EXPECT_EQ(back(140, 105), piece(75));
    fx.clear(0);
    cc.width = 50;  // plain rows by parity
    p.draw_list_row(0, 3, 0);
    EXPECT_EQ(back(100, 105), piece(71));
    EXPECT_EQ(back(145, 105), piece(71));
    cc.hover = 1;
    p.draw_small_toggle(1, 0);
    EXPECT_EQ(back(100, 105), piece(82));
    cc = CurrentControl{};
}

TEST_F(Shapes, ScrollBar) {
    p.draw_scroll_bar(10, 100, 45, 5, 0, 30, 0);
    EXPECT_EQ(back(10, 101), piece(79));  // track tiles at 100 and 120
    EXPECT_EQ(back(10, 136), piece(79));
    EXPECT_EQ(back(10, 144), piece(95));  // then one-row ends up to 144
    EXPECT_EQ(back(10, 145), 0);
    EXPECT_EQ(back(10, 105), piece(100));  // thumb: top at 105, middle 115 .. 124, bottom at 125
    EXPECT_EQ(back(10, 120), piece(101));
    EXPECT_EQ(back(10, 125), piece(102));
    p.draw_scroll_bar(40, 100, 45, 0, 1, 20, 0);
    EXPECT_EQ(back(40, 100), piece(89));  // a short thumb, drawn plain
}

}  // namespace
}  // namespace vk
