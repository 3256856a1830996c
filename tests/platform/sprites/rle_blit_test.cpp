#include "sprite_fixture.h"

namespace vk {
namespace {

using test::Rle;
using test::SpriteFixture;

constexpr uint16_t BG = SpriteFixture::BACKGROUND;
constexpr uint16_t P = 0x1111, Q = 0x2222;

class RleBlitTest : public test::BothFormats {
protected:
    SpriteFixture fx{GetParam()};
    SpriteStore& s = *fx.store;
    static uint16_t& back(int x, int y) { return SpriteFixture::back(x, y); }
    static uint16_t& view(int x, int y) { return SpriteFixture::view(x, y); }

    void SetUp() override {
        palette_collection = 5;
        palette_lord = 0;
        for (int p = 0; p < GM1_PALETTE_COUNT; ++p)
            for (int i = 0; i < 256; ++i) s.collections[5].palettes[p][i] = static_cast<uint16_t>(p * 1000 + i);
    }
    void TearDown() override { palette_collection = palette_lord = 0; }
};

TEST_P(RleBlitTest, LiteralSkipAndRepeatRunsOnEachTarget) {
    // Literal 3 / end; skip 2, repeat 1 / end.
    const Rle img = Rle().lit({P, P, P}).eol().skip(2).rep(1, Q).eol();
    for (int target : {0, 1}) {
        fx.clear(BG);
        s.draw_target = target;
        s.blit_rle16(4, 7, 3, 2, img.data(), img.size());
        auto px = [&](int x, int y) { return target == 0 ? back(x, y) : view(x, y); };
        EXPECT_EQ(px(4, 7), P);
        EXPECT_EQ(px(6, 7), P);
        EXPECT_EQ(px(4, 8), BG);
        EXPECT_EQ(px(5, 8), BG);
        EXPECT_EQ(px(6, 8), Q);
        EXPECT_EQ(target == 0 ? SpriteFixture::changed_back() : SpriteFixture::changed_view(), 4);
        EXPECT_EQ(target == 0 ? SpriteFixture::changed_view() : SpriteFixture::changed_back(), 0);
    }
}

TEST_P(RleBlitTest, EveryOtherTopBitValueEndsTheLine) {
    for (uint8_t token : {0x60, 0xA0, 0xC0, 0xE0}) {
        fx.clear(BG);
        const Rle img = Rle().lit({P, P}).eol(token).rep(2, Q).eol(token);
        s.blit_rle16(0, 0, 2, 2, img.data(), img.size());
        EXPECT_EQ(view(1, 0), P) << int{token};
        EXPECT_EQ(view(0, 1), Q) << int{token};
        EXPECT_EQ(view(2, 0), BG) << int{token};
        EXPECT_EQ(SpriteFixture::changed_view(), 4);
    }
}

TEST_P(RleBlitTest, RowsClipToTheTargetsClipRows) {
    // Five lines, line r in pixel value r + 1.
    const Rle img = Rle::image(2, 5, [](int, int r) { return static_cast<uint16_t>(r + 1); });
    s.set_view_clip(100, 200);

    s.blit_rle16(0, 97, 2, 5, img.data(), img.size());  // three lines above the clip top
    EXPECT_EQ(view(0, 99), BG);
    EXPECT_EQ(view(0, 100), 4);
    EXPECT_EQ(view(0, 101), 5);
    EXPECT_EQ(SpriteFixture::changed_view(), 4);

    fx.clear(BG);
    s.blit_rle16(0, 196, 2, 5, img.data(), img.size());  // y + height = clip end + 1
    EXPECT_EQ(view(0, 199), 4);
    EXPECT_EQ(view(0, 200), BG);
    EXPECT_EQ(SpriteFixture::changed_view(), 8);

    fx.clear(BG);
    s.blit_rle16(0, 200, 2, 5, img.data(), img.size());  // starts at the clip end
    s.blit_rle16(0, 90, 2, 5, img.data(), img.size());   // ends above the clip top
    s.blit_rle16(0, 150, 2, 0, img.data(), img.size());  // no height
    EXPECT_EQ(SpriteFixture::changed_view(), 0);

    // The back surface takes its rows from the screen clip.
    s.draw_target = 0;
    s.set_screen_clip(10, 12);
    s.blit_rle16(0, 9, 2, 5, img.data(), img.size());
    EXPECT_EQ(back(0, 10), 2);
    EXPECT_EQ(back(0, 11), 3);
    EXPECT_EQ(SpriteFixture::changed_back(), 4);
}

TEST_P(RleBlitTest, ColumnsStayInsideTheTarget) {
    const Rle img = Rle::image(40, 2, [](int c, int) { return static_cast<uint16_t>(100 + c); });
    // A negative x draws nothing.
    s.blit_rle16(-1, 0, 40, 2, img.data(), img.size());
    EXPECT_EQ(SpriteFixture::changed_view(), 0);
    // Past the right edge the line is cut, nothing wraps into the next row.
    s.draw_target = 0;
    const int w = g_display.width;
    s.blit_rle16(w - 10, 5, 40, 2, img.data(), img.size());
    EXPECT_EQ(back(w - 10, 5), 100);
    EXPECT_EQ(back(w - 1, 5), 109);
    EXPECT_EQ(back(0, 6), BG);
    EXPECT_EQ(back(w - 1, 6), 109);
    EXPECT_EQ(SpriteFixture::changed_back(), 20);
    // A repeat run across the edge is cut as well.
    fx.clear(BG);
    const Rle wide = Rle().rep(32, P).rep(8, Q).eol();
    s.blit_rle16(w - 35, 0, 40, 1, wide.data(), wide.size());
    EXPECT_EQ(back(w - 4, 0), P);
    EXPECT_EQ(back(w - 3, 0), Q);
    EXPECT_EQ(back(0, 1), BG);
    EXPECT_EQ(SpriteFixture::changed_back(), 35);
}

TEST_P(RleBlitTest, MaskBufferRowsAreNotClipped) {
    ASSERT_TRUE(alloc_sprite_button_mask(0, 0));
    SpriteButtonMask& m = g_sprite_button_mask;
    m.row_width = 3;
    std::fill_n(m.pixels, 3 * 2, uint16_t{0});
    s.set_view_clip(0, 0);
    s.set_screen_clip(0, 0);
    s.draw_target = 2;
    const Rle img = Rle().lit({P, P, P}).eol().skip(2).rep(1, Q).eol();
    s.blit_rle16(0, 0, 3, 2, img.data(), img.size());
    EXPECT_EQ(m.pixels[0], P);
    EXPECT_EQ(m.pixels[2], P);
    EXPECT_EQ(m.pixels[3], 0);
    EXPECT_EQ(m.pixels[5], Q);  // pitch = the current row width
    EXPECT_EQ(SpriteFixture::changed_view(), 0);
}

TEST_P(RleBlitTest, HalfSizeTakesEveryOtherPixelOfEveryOtherLine) {
    const auto value = [](int c, int r) { return static_cast<uint16_t>(10 * r + c + 1); };
    const Rle img = Rle::image(4, 4, value);
    s.half_scale = 1;
    s.draw_target = 0;  // half size always goes to the view surface
    s.blit_rle16(10, 20, 4, 4, img.data(), img.size());
    EXPECT_EQ(view(5, 10), value(0, 0));
    EXPECT_EQ(view(6, 10), value(2, 0));
    EXPECT_EQ(view(5, 11), value(0, 2));
    EXPECT_EQ(view(6, 11), value(2, 2));
    EXPECT_EQ(SpriteFixture::changed_view(), 4);
    EXPECT_EQ(SpriteFixture::changed_back(), 0);

    // At an odd x the 16-bit blit still starts at column x >> 1 with pixel 0.
    fx.clear(BG);
    s.blit_rle16(11, 20, 4, 4, img.data(), img.size());
    EXPECT_EQ(view(5, 10), value(0, 0));
    EXPECT_EQ(view(6, 10), value(2, 0));
    EXPECT_EQ(SpriteFixture::changed_view(), 4);

    // The palettised blit picks pixels by the parity of x + k.
    fx.clear(BG);
    const Rle idx = [] {
        Rle r = Rle::palettised();
        for (int line = 0; line < 4; ++line) r.lit({1, 2, 3, 4}).eol();
        return r;
    }();
    s.blit_indexed_rle(11, 20, 4, 4, idx.data(), idx.size());
    EXPECT_EQ(view(6, 10), s.collections[5].palettes[0][2]);
    EXPECT_EQ(view(7, 10), s.collections[5].palettes[0][4]);
    EXPECT_EQ(view(5, 10), BG);
    EXPECT_EQ(SpriteFixture::changed_view(), 4);

    // Clip rows count in full-size rows.
    fx.clear(BG);
    s.set_view_clip(22, 1000);
    s.blit_rle16(10, 20, 4, 4, img.data(), img.size());
    EXPECT_EQ(view(5, 11), value(0, 2));
    EXPECT_EQ(SpriteFixture::changed_view(), 2);
}

TEST_P(RleBlitTest, ClippedBlitHonoursAllFourSides) {
    s.picture_target = 0;
    s.set_pool_clip(10, 5, 12, 7);
    const Rle run = Rle().lit({1, 2, 3, 4, 5, 6, 7, 8}).eol();
    s.set_pool_clip(10, 0, 100, 100);
    s.blit_rle16_clipped(6, 0, 8, 1, run.data(), run.size());
    for (int c = 10; c <= 13; ++c) EXPECT_EQ(back(c, 0), c - 5);
    EXPECT_EQ(SpriteFixture::changed_back(), 4);

    fx.clear(BG);
    const Rle img = Rle::image(6, 6, [](int c, int r) { return static_cast<uint16_t>(10 * r + c + 1); });
    s.set_pool_clip(2, 3, 5, 5);  // columns 2..4, rows 3..4
    s.blit_rle16_clipped(0, 0, 6, 6, img.data(), img.size());
    EXPECT_EQ(back(2, 3), 33);
    EXPECT_EQ(back(4, 4), 45);
    EXPECT_EQ(SpriteFixture::changed_back(), 6);

    // A clip rectangle past the surface is held inside it.
    fx.clear(BG);
    s.set_pool_clip(-100, -100, 100000, 100000);
    s.blit_rle16_clipped(g_display.width - 3, g_display.height - 2, 6, 6, img.data(), img.size());
    EXPECT_EQ(SpriteFixture::changed_back(), 6);
    // On the view surface.
    s.picture_target = 1;
    s.blit_rle16_clipped(-3, 0, 6, 6, img.data(), img.size());
    EXPECT_EQ(view(0, 0), 4);
    EXPECT_EQ(SpriteFixture::changed_view(), 18);
}

TEST_P(RleBlitTest, PalettisedBlitChoosesItsPaletteAndMayEndLinesEarly) {
    Rle img = Rle::palettised();
    img.lit({7}).eol().rep(2, 9).eol();  // lines shorter than the width of 3
    const auto& pal = s.collections[5].palettes;

    palette_lord = 1;  // through the lord table: slot 1 uses palette 1
    s.blit_indexed_rle(0, 0, 3, 2, img.data(), img.size());
    EXPECT_EQ(view(0, 0), pal[1][7]);
    EXPECT_EQ(view(1, 0), BG);
    EXPECT_EQ(view(0, 1), pal[1][9]);
    EXPECT_EQ(view(1, 1), pal[1][9]);
    EXPECT_EQ(view(2, 1), BG);

    palette_lord = 2;  // slot 2 uses palette 3
    s.blit_indexed_rle(0, 0, 3, 2, img.data(), img.size());
    EXPECT_EQ(view(0, 0), pal[3][7]);
    s.direct_palette = 1;  // the slot is the palette number itself
    s.blit_indexed_rle(0, 0, 3, 2, img.data(), img.size());
    EXPECT_EQ(view(0, 0), pal[2][7]);
    palette_lord = 9;  // past the nine lord slots: the palette named directly
    s.direct_palette = 0;
    s.blit_indexed_rle(0, 0, 3, 2, img.data(), img.size());
    EXPECT_EQ(view(0, 0), pal[9][7]);
    palette_lord = 10;  // no such palette: nothing drawn
    fx.clear(BG);
    s.blit_indexed_rle(0, 0, 3, 2, img.data(), img.size());
    EXPECT_EQ(SpriteFixture::changed_view(), 0);

    uint16_t override_palette[256];
    for (int i = 0; i < 256; ++i) override_palette[i] = static_cast<uint16_t>(0x7000 + i);
    s.palette_override = override_palette;
    s.draw_target = 2;  // any target but 0 is the view surface
    s.blit_indexed_rle(0, 0, 3, 2, img.data(), img.size());
    EXPECT_EQ(view(0, 0), 0x7007);
    s.draw_target = 0;
    s.blit_indexed_rle(0, 0, 3, 2, img.data(), img.size());
    EXPECT_EQ(back(1, 1), 0x7009);
    s.blit_indexed_rle(-1, 5, 3, 2, img.data(), img.size());
    EXPECT_EQ(back(0, 5), BG);
    s.palette_override = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Formats, RleBlitTest, ::testing::Values(PIXEL_FORMAT_555, PIXEL_FORMAT_565),
                         test::format_name);

}  // namespace
}  // namespace vk
