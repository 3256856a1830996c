#include "platform/sprites/shade_table.h"
#include "sprite_fixture.h"

namespace vk {
namespace {

using test::Gm1File;
using test::Rle;
using test::SpriteFixture;

constexpr uint16_t BG = SpriteFixture::BACKGROUND;

class ShadeTest : public test::BothFormats {
protected:
    SpriteFixture fx{GetParam()};
    SpriteStore& s = *fx.store;
    static uint16_t& back(int x, int y) { return SpriteFixture::back(x, y); }
    static uint16_t& view(int x, int y) { return SpriteFixture::view(x, y); }
    // A pixel from three 5-bit fields (green: its top five bits).
    uint16_t pack(int r, int g5, int b) const {
        return static_cast<uint16_t>(f565() ? (r << 11) | (g5 << 6) | b : (r << 10) | (g5 << 5) | b);
    }
    uint16_t white() const { return f565() ? 0xFFFF : 0x7FFF; }
    // A 5-5-5 pixel of a gm1 file as it is after loading.
    uint16_t loaded(uint16_t p555) const { return f565() ? pixel_555_to_565(p555) : p555; }
};

TEST_P(ShadeTest, TableScalesEachChannelInPlace) {
    ensure_shade_tables();
    EXPECT_EQ(SHADE_TABLE[32][31][0], 31);
    EXPECT_EQ(SHADE_TABLE[16][31][0], 15);
    EXPECT_EQ(SHADE_TABLE[32][31][2], f565() ? 31 << 11 : 31 << 10);
    if (f565()) {
        EXPECT_EQ(SHADE_TABLE[32][63][1], 63 << 5);
        EXPECT_EQ(SHADE_TABLE[16][63][1], 31 << 5);
    } else {
        EXPECT_EQ(SHADE_TABLE[32][31][1], 31 << 5);
        EXPECT_EQ(SHADE_TABLE[32][40][0], 0);  // entries 32 to 63 stay empty in 5-5-5
    }
    for (int k = 0; k < SHADE_LEVELS; ++k) EXPECT_EQ(SHADE_TABLE[k][5][3], 0);
    // Level 32 reproduces every pixel (5-5-5 without bit 15).
    for (uint32_t p = 0; p < 0x10000; p += 97) {
        const uint16_t expect = f565() ? static_cast<uint16_t>(p) : static_cast<uint16_t>(p & 0x7FFF);
        EXPECT_EQ(shade_pixel(static_cast<uint16_t>(p), 32, f565()), expect);
    }
}

TEST_P(ShadeTest, TableFollowsAChangeOfPixelFormat) {
    ensure_shade_tables();
    const uint16_t red = SHADE_TABLE[32][31][2];
    g_display.pixel_format = f565() ? PIXEL_FORMAT_555 : PIXEL_FORMAT_565;
    ensure_shade_tables();
    EXPECT_NE(SHADE_TABLE[32][31][2], red);
    g_display.pixel_format = GetParam();
    ensure_shade_tables();
    EXPECT_EQ(SHADE_TABLE[32][31][2], red);
}

TEST_P(ShadeTest, TranslucentMixAtTheEdgeLevels) {
    ensure_shade_tables();
    const bool f = f565();
    if (!f) {
        EXPECT_EQ(mix_pixels(0x7FFF, 0x0000, 16, f), 0x3DEF);
        EXPECT_EQ(mix_pixels(0x0000, 0x7FFF, 16, f), 0x3DEF);
        EXPECT_EQ(mix_pixels(0x7FFF, 0x8000, 16, f), 0xBDEF);  // bit 15 from the destination
        EXPECT_EQ(mix_pixels(0x1234, 0x8000, 0, f), 0x9234);
    } else {
        EXPECT_EQ(mix_pixels(0xFFFF, 0x0000, 16, f), 0x7BEF);
    }
    EXPECT_EQ(mix_pixels(0x5A5A, 0x1234, 0, f), f ? 0x5A5A : 0x5A5A);
    EXPECT_EQ(mix_pixels(0x5A5A, 0x1234, 32, f), 0x1234);
}

TEST_P(ShadeTest, TranslucentBlitMixesRunsAndLeavesSkips) {
    fx.clear(0);
    const uint16_t w = white();
    const Rle img = Rle().lit({w, w}).skip(1).rep(2, w).eol();
    s.draw_target = 0;
    s.blit_rle16_translucent(3, 4, 5, 1, img.data(), img.size(), 16);
    const uint16_t half = shade_pixel(w, 16, f565());
    EXPECT_EQ(back(3, 4), half);
    EXPECT_EQ(back(4, 4), half);
    EXPECT_EQ(back(5, 4), 0);
    EXPECT_EQ(back(6, 4), half);
    EXPECT_EQ(back(7, 4), half);
    // Level 0 draws the pixels as they are, 32 leaves the target alone.
    s.blit_rle16_translucent(3, 5, 5, 1, img.data(), img.size(), 0);
    EXPECT_EQ(back(7, 5), w);
    s.blit_rle16_translucent(3, 6, 5, 1, img.data(), img.size(), 32);
    s.blit_rle16_translucent(3, 6, 5, 1, img.data(), img.size(), 33);  // refused
    EXPECT_EQ(back(3, 6), 0);
    // Any target but 0 is the view surface; half size as the plain blit.
    s.draw_target = 2;
    s.half_scale = 1;
    s.blit_rle16_translucent(10, 10, 5, 1, img.data(), img.size(), 16);
    EXPECT_EQ(view(5, 5), half);
    EXPECT_EQ(view(6, 5), 0);  // pixel 2 is a skip
    EXPECT_EQ(view(7, 5), half);
}

TEST_P(ShadeTest, TintedPalettisedBlitGoesThroughTheLordTable) {
    fx.clear(0);
    palette_collection = 7;
    palette_lord = 2;      // LORD_PALETTE[2] = 3
    s.direct_palette = 1;  // not consulted by the tinted blit
    s.collections[7].palettes[3][5] = white();
    s.collections[7].palettes[2][5] = 0x0001;
    Rle img = Rle::palettised();
    img.lit({5}).rep(2, 5).eol();
    s.draw_rle_tinted(0, 0, 3, 1, img.data(), img.size(), 16);
    const uint16_t half = shade_pixel(white(), 16, f565());
    EXPECT_EQ(view(0, 0), half);
    EXPECT_EQ(view(2, 0), half);
    s.draw_rle_tinted(0, 1, 3, 1, img.data(), img.size(), 32);
    EXPECT_EQ(view(0, 1), 0);
    palette_collection = palette_lord = 0;
}

TEST_P(ShadeTest, FadeRectFoldsLevelsAndSparesBlack) {
    s.picture_target = 0;
    const uint16_t w = white();
    for (int x = 0; x < 8; ++x) back(x, 0) = w;
    back(1, 0) = 0;
    s.fade_rect(0, 0, 0, 0, 40);  // 64 - 40 = 24
    EXPECT_EQ(back(0, 0), shade_pixel(w, 24, f565()));
    s.fade_rect(1, 0, 1, 0, 20);
    EXPECT_EQ(back(1, 0), 0);
    s.fade_rect(2, 0, 2, 0, 64);
    s.fade_rect(3, 0, 3, 0, 100);
    EXPECT_EQ(back(2, 0), 0);
    EXPECT_EQ(back(3, 0), 0);
    back(4, 0) = static_cast<uint16_t>(f565() ? 0x1234 : 0x9234);
    s.fade_rect(4, 0, 4, 0, 32);
    EXPECT_EQ(back(4, 0), 0x1234);  // 5-5-5 loses only bit 15
    // Both corners are included; the rest of the row is untouched; the
    // rectangle is held inside the surface.
    s.fade_rect(5, 0, 6, 0, 0);
    EXPECT_EQ(back(6, 0), 0);
    EXPECT_EQ(back(7, 0), w);
    s.fade_rect(-50, -50, 100000, 100000, 16);
    EXPECT_EQ(back(g_display.width - 1, g_display.height - 1), shade_pixel(BG, 16, f565()));
}

// Loads two 16-bit collections: 1 the image, 2 the masks.
class MaskedTest : public ShadeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(alloc_sprite_button_mask(0, 0));
        Gm1File images;
        images.add(4, 2, Rle::image(4, 2, [](int c, int) { return static_cast<uint16_t>(0x7FFF - c); }).bytes);
        ASSERT_TRUE(s.load_gm1_bytes(1, images.bytes().data(), images.bytes().size()));
        Gm1File masks;
        masks.add(4, 2, Rle().skip(4).eol().skip(4).eol().bytes);  // no pixels of its own
        const uint16_t blue16 = 16;
        masks.add(4, 2, Rle().rep(4, blue16).eol().lit({0, 31, 8, 24}).eol().bytes);
        Rle wide;
        for (int i = 0; i < 12; ++i) wide.skip(32);
        masks.add(400, 1, wide.skip(16).eol().bytes);  // wider than the buffer
        ASSERT_TRUE(s.load_gm1_bytes(2, masks.bytes().data(), masks.bytes().size()));
        fx.clear(0);
    }
};

TEST_P(MaskedTest, EmptyMaskDrawsAtThirtyOneLessTheLevel) {
    s.draw_image_masked(1, 1, 10, 10, 2, 1, 0);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(view(10 + c, 10), loaded(static_cast<uint16_t>(0x7FFF - c)));
    // At level 15, a = 16: half the image over half the destination.
    s.draw_image_masked(1, 1, 10, 20, 2, 1, 15);
    EXPECT_EQ(view(10, 20), shade_pixel(loaded(0x7FFF), 16, f565()));
    EXPECT_EQ(s.draw_target, 1);  // restored after the mask draw
}

TEST_P(MaskedTest, MaskBlueChannelSetsTheOpacity) {
    const uint16_t d = pack(8, 8, 8);
    for (int x = 10; x < 14; ++x) view(x, 10) = view(x, 11) = d;
    s.draw_image_masked(1, 1, 10, 10, 2, 2, 0);
    const bool f = f565();
    const uint16_t img0 = loaded(0x7FFF);
    // Row 0: blue 16 everywhere, a = 16.
    uint16_t mixed = static_cast<uint16_t>(shade_pixel(img0, 16, f) + shade_pixel(d, 16, f));
    EXPECT_EQ(view(10, 10), mixed);
    // Row 1: blue 0 leaves the destination; 31 writes the pixel; 8 mixes a quarter.
    EXPECT_EQ(view(10, 11), d);
    EXPECT_EQ(view(11, 11), loaded(0x7FFE));
    mixed = static_cast<uint16_t>(shade_pixel(loaded(0x7FFD), 8, f) + shade_pixel(d, 24, f));
    EXPECT_EQ(view(12, 11), mixed);
    // A mask the buffer cannot hold draws nothing; half size ignores the mask.
    fx.clear(0);
    s.draw_image_masked(1, 1, 10, 10, 2, 3, 0);
    EXPECT_EQ(view(10, 10), 0);
    s.half_scale = 1;
    s.draw_image_masked(1, 1, 10, 10, 2, 3, 0);
    EXPECT_EQ(view(5, 5), loaded(0x7FFF));
}

TEST_P(ShadeTest, SolidGlyphPaintsEveryCoveredPixel) {
    const Rle glyph = Rle().lit({1, 2}).skip(1).rep(2, 3).eol();
    s.draw_target = 0;
    s.blit_glyph_solid(0, 0, 5, 1, glyph.data(), glyph.size(), 0x4321);
    EXPECT_EQ(back(0, 0), 0x4321);
    EXPECT_EQ(back(1, 0), 0x4321);
    EXPECT_EQ(back(2, 0), BG);
    EXPECT_EQ(back(4, 0), 0x4321);
    EXPECT_EQ(back(5, 0), BG);
}

TEST_P(ShadeTest, BlendGlyphMovesFieldsTowardTheColour) {
    const uint16_t colour = pack(5, 30, 3);
    const uint16_t full = pack(0, 31, 0), sixteen = pack(0, 16, 0);
    const uint16_t d = static_cast<uint16_t>(pack(20, 10, 3) | (f565() ? 0x20 : 0x8000));
    const Rle glyph = Rle().lit({full, sixteen}).rep(1, sixteen).eol();
    for (int x = 0; x < 3; ++x) back(x, 0) = back(x, 1) = d;
    s.draw_target = 0;
    s.blit_glyph_blend(0, 0, 3, 1, glyph.data(), glyph.size(), colour, 0);
    EXPECT_EQ(back(0, 0), colour);
    // v = 16: red 20 + floor(16 x -15 / 32) = 12, green 10 + 10, blue 3.
    EXPECT_EQ(back(1, 0), pack(12, 20, 3));
    EXPECT_EQ(back(2, 0), pack(12, 20, 3));
    // Level 32: coverage 0 keeps the three fields and clears the bits outside them.
    s.blit_glyph_blend(0, 1, 3, 1, glyph.data(), glyph.size(), colour, 32);
    EXPECT_EQ(back(0, 1), pack(20, 10, 3));
}

INSTANTIATE_TEST_SUITE_P(Formats, ShadeTest, ::testing::Values(PIXEL_FORMAT_555, PIXEL_FORMAT_565), test::format_name);
INSTANTIATE_TEST_SUITE_P(Formats, MaskedTest, ::testing::Values(PIXEL_FORMAT_555, PIXEL_FORMAT_565), test::format_name);

}  // namespace
}  // namespace vk
