// Run-length blits given streams that break the format: every blit reads no
// byte past the data it is given and writes no pixel outside the image's
// rectangle, whatever the bytes hold. The streams live in allocations of
// exactly their size, so the sanitizer build sees any read past them.
#include "sprite_fixture.h"

#include <functional>
#include <memory>

namespace vk {
namespace {

using test::Rle;
using test::SpriteFixture;

constexpr uint16_t BG = SpriteFixture::BACKGROUND;

// A stream copied into an allocation of its exact size.
struct Exact {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    explicit Exact(const std::vector<uint8_t>& v) : bytes(new uint8_t[v.size() + (v.empty() ? 1 : 0)]), size(v.size()) {
        if (!v.empty()) std::memcpy(bytes.get(), v.data(), v.size());
    }
};

// The streams: bytes of 0x1F only (a literal of 32 that never ends its
// line), a line longer than the image, a literal cut by the data's end, a
// repeat without its pixel, and lines that never end on skips.
std::vector<std::vector<uint8_t>> hostile_streams() {
    std::vector<std::vector<uint8_t>> out;
    out.push_back(std::vector<uint8_t>(3000, 0x1F));
    out.push_back(Rle().lit({1, 2, 3, 4, 5, 6, 7, 8}).eol().lit({1, 2, 3, 4, 5, 6, 7, 8}).eol().bytes);
    out.push_back({0x1F, 0x11, 0x22, 0x33});
    out.push_back({0x00, 0x11, 0x22, 0x80, 0x45});
    out.push_back(std::vector<uint8_t>(500, 0x3F));
    out.push_back(std::vector<uint8_t>(1, 0x5F));
    return out;
}

struct Blit {
    const char* name;
    bool half_too;  // has a half-size form
    std::function<void(SpriteStore&, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t*, size_t)> draw;
};

std::vector<Blit> blits() {
    return {
        {"blit_rle16", true,
         [](SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* d, size_t n) {
             s.blit_rle16(x, y, w, h, d, n);
         }},
        {"blit_indexed_rle", true,
         [](SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* d, size_t n) {
             s.blit_indexed_rle(x, y, w, h, d, n);
         }},
        {"blit_rle16_clipped", false,
         [](SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* d, size_t n) {
             s.blit_rle16_clipped(x, y, w, h, d, n);
         }},
        {"blit_rle16_translucent", true,
         [](SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* d, size_t n) {
             s.blit_rle16_translucent(x, y, w, h, d, n, 10);
         }},
        {"draw_rle_tinted", true,
         [](SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* d, size_t n) {
             s.draw_rle_tinted(x, y, w, h, d, n, 10);
         }},
        {"blit_rle16_masked", false,
         [](SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* d, size_t n) {
             s.blit_rle16_masked(x, y, w, h, d, n, 0);
         }},
        {"blit_glyph_solid", false,
         [](SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* d, size_t n) {
             s.blit_glyph_solid(x, y, w, h, d, n, 0x1234);
         }},
        {"blit_glyph_blend", false,
         [](SpriteStore& s, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* d, size_t n) {
             s.blit_glyph_blend(x, y, w, h, d, n, 0x1234, 4);
         }},
    };
}

// Pixels of a surface that changed outside the rectangle [x0, x1) x [y0, y1).
int changed_outside(const uint16_t* pixels, int32_t pitch, int32_t rows, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1) {
    int n = 0;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < pitch; ++x)
            if (pixels[static_cast<size_t>(y) * pitch + x] != BG && (x < x0 || x >= x1 || y < y0 || y >= y1)) ++n;
    return n;
}

class HostileBlitTest : public test::BothFormats {
protected:
    SpriteFixture fx{GetParam()};
    SpriteStore& s = *fx.store;

    void SetUp() override {
        palette_collection = 5;
        palette_lord = 0;
        for (int p = 0; p < GM1_PALETTE_COUNT; ++p)
            for (int i = 0; i < 256; ++i) s.collections[5].palettes[p][i] = static_cast<uint16_t>(0x1000 + i);
        s.set_pool_clip(0, 0, 100000, 100000);
        ASSERT_TRUE(alloc_sprite_button_mask(0, 0));
        std::fill_n(g_sprite_button_mask.pixels, g_sprite_button_mask.capacity(), uint16_t{0x1F});
        g_sprite_button_mask.row_width = 3;
    }
    void TearDown() override {
        palette_collection = palette_lord = 0;
        s.half_scale = 0;
    }
};

TEST_P(HostileBlitTest, EveryBlitStopsAtItsDataAndItsImagesRectangle) {
    const auto streams = hostile_streams();
    constexpr int32_t X = 40, Y = 30, W = 3, H = 2;
    for (const Blit& b : blits()) {
        for (int32_t target : {0, 1}) {
            for (int32_t half : {0, 1}) {
                if (half && (!b.half_too || target == 0)) continue;
                for (size_t k = 0; k < streams.size(); ++k) {
                    fx.clear(BG);
                    s.draw_target = target;
                    s.picture_target = target;
                    s.half_scale = half;
                    const Exact e(streams[k]);
                    b.draw(s, X, Y, W, H, e.bytes.get(), e.size);
                    s.half_scale = 0;
                    const bool back = target == 0;
                    const uint16_t* px = back ? g_display.back_pixels : g_display.view_pixels;
                    const int32_t pitch = back ? g_display.width : VIEW_PITCH;
                    const int32_t rows = back ? g_display.height : VIEW_HEIGHT;
                    const int32_t x0 = half ? X / 2 : X, y0 = half ? Y / 2 : Y;
                    const int32_t x1 = half ? X / 2 + (W + 1) / 2 : X + W, y1 = half ? (Y + H + 1) / 2 : Y + H;
                    EXPECT_EQ(changed_outside(px, pitch, rows, x0, y0, x1, y1), 0)
                        << b.name << " target " << target << " half " << half << " stream " << k;
                    EXPECT_EQ(back ? SpriteFixture::changed_view() : SpriteFixture::changed_back(), 0)
                        << b.name << " stream " << k;
                }
            }
        }
    }
}

TEST_P(HostileBlitTest, LinesLongerThanTheImageAreCutAtItsWidth) {
    // Eight pixels on a line of an image three wide: three are drawn, and the
    // next line starts at the image's left edge again.
    const Rle img = Rle().lit({1, 2, 3, 4, 5, 6, 7, 8}).eol().rep(5, 9).eol();
    s.draw_target = 0;
    s.blit_rle16(10, 10, 3, 2, img.data(), img.size());
    EXPECT_EQ(SpriteFixture::back(12, 10), 3);
    EXPECT_EQ(SpriteFixture::back(13, 10), BG);
    EXPECT_EQ(SpriteFixture::back(10, 11), 9);
    EXPECT_EQ(SpriteFixture::back(13, 11), BG);
    EXPECT_EQ(SpriteFixture::changed_back(), 6);

    // A palettised line past its width is cut the same way.
    fx.clear(BG);
    Rle idx = Rle::palettised();
    idx.rep(7, 4).eol();
    s.blit_indexed_rle(10, 10, 3, 1, idx.data(), idx.size());
    EXPECT_EQ(SpriteFixture::back(12, 10), 0x1004);
    EXPECT_EQ(SpriteFixture::changed_back(), 3);
}

TEST_P(HostileBlitTest, StreamEndingInsideALineDrawsTheLinesBeforeIt) {
    // Line 1 whole, line 2 cut inside its literal: line 1 is drawn and the
    // draw stops where the data ends.
    std::vector<uint8_t> bytes = Rle().lit({5, 6}).eol().lit({7, 8}).eol().bytes;
    bytes.resize(bytes.size() - 3);
    const Exact e(bytes);
    s.draw_target = 0;
    s.blit_rle16(0, 0, 2, 2, e.bytes.get(), e.size);
    EXPECT_EQ(SpriteFixture::back(0, 0), 5);
    EXPECT_EQ(SpriteFixture::back(1, 0), 6);
    EXPECT_EQ(SpriteFixture::back(0, 1), BG);
    EXPECT_EQ(SpriteFixture::changed_back(), 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, HostileBlitTest, ::testing::Values(PIXEL_FORMAT_555, PIXEL_FORMAT_565),
                         test::format_name);

}  // namespace
}  // namespace vk
