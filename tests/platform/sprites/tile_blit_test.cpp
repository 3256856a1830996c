#include "platform/sprites/shade_table.h"
#include "sprite_fixture.h"

namespace vk {
namespace {

using test::Gm1File;
using test::SpriteFixture;

constexpr uint16_t BG = SpriteFixture::BACKGROUND;
constexpr int ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};

// Strip pixel of image `img` (0 A, 1 B), record r, pair k, pixel p, in 5-5-5.
uint16_t strip_value(int img, int r, int k, int p) {
    return static_cast<uint16_t>((img << 14) | (r << 5) | (2 * k + p));
}

std::vector<uint8_t> strip_data(int img, int records) {
    std::vector<uint8_t> out;
    for (int r = 0; r < records; ++r)
        for (int k = 0; k < 15; ++k)
            for (int p = 0; p < 2; ++p) {
                const uint16_t v = strip_value(img, r, k, p);
                out.push_back(static_cast<uint8_t>(v));
                out.push_back(static_cast<uint8_t>(v >> 8));
            }
    return out;
}

class TileTest : public test::BothFormats {
protected:
    SpriteFixture fx{GetParam()};
    SpriteStore& s = *fx.store;
    TileDrawRequest req;
    int tile = 0, strip_a = 0, strip_b = 0;

    static uint16_t& view(int x, int y) { return SpriteFixture::view(x, y); }
    uint16_t loaded(uint16_t p555) const { return f565() ? pixel_555_to_565(p555) : p555; }

    void SetUp() override {
        // Collection 1: one tile whose diamond pixel i is i + 1.
        Gm1File tiles;
        tiles.data_type = GM1_TILE;
        std::vector<uint8_t> diamond;
        for (int i = 0; i < 256; ++i) {
            diamond.push_back(static_cast<uint8_t>(i + 1));
            diamond.push_back(static_cast<uint8_t>((i + 1) >> 8));
        }
        tiles.add(30, 16, diamond);
        ASSERT_TRUE(s.load_gm1_bytes(1, tiles.bytes().data(), tiles.bytes().size()));
        tile = s.image_index(1, 1);
        // Collection 2: strip A (height 10: 3 records) and B (height 200).
        Gm1File strips;
        strips.data_type = GM1_RAW16;
        strips.add(30, 10, strip_data(0, 3));
        strips.add(30, 200, strip_data(1, 193));
        ASSERT_TRUE(s.load_gm1_bytes(2, strips.bytes().data(), strips.bytes().size()));
        strip_a = s.image_index(2, 1);
        strip_b = s.image_index(2, 2);
        req.image = tile;
    }

    // Pixels written per diamond row for a tile whose top row is `top`.
    static std::vector<int> row_counts(int top, int x, bool half) {
        std::vector<int> counts(16, 0);
        for (int r = 0; r < 16; ++r) {
            const int y = half ? (top + r) / 2 : top + r;
            for (int c = 0; c < 30; c += half ? 2 : 1) {
                const int col = half ? (x >> 1) + c / 2 : x + c;
                if (SpriteFixture::view(col, y) != BG) ++counts[r];
            }
        }
        return counts;
    }
    // Diamond pixels whose column (0 to 29) lies in [lo, hi).
    static int diamond_pixels(int lo, int hi) {
        int n = 0;
        for (int r = 0; r < 16; ++r) {
            const int start = 14 - 2 * (r < 8 ? r : 15 - r);
            for (int c = start; c < start + ROW_LEN[r]; ++c) n += c >= lo && c < hi;
        }
        return n;
    }
};

TEST_P(TileTest, FullSizeTopWritesTheDiamond) {
    req.x = 40;
    req.row = 110;
    req.rise = 5;
    req.elevation = 15;  // top row 100
    s.draw_tile_top(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 256);
    EXPECT_EQ(row_counts(100, 40, false), std::vector<int>(std::begin(ROW_LEN), std::end(ROW_LEN)));
    EXPECT_EQ(view(40 + 14, 100), loaded(1));
    EXPECT_EQ(view(40 + 15, 100), loaded(2));
    EXPECT_EQ(view(40, 107), loaded(99));  // row 7 starts at pixel 98
    EXPECT_EQ(view(40 + 15, 115), loaded(256));
}

TEST_P(TileTest, OnlyTheTopRowIsTestedAgainstTheClip) {
    s.set_view_clip(100, 200);
    req.x = 0;
    req.row = 99;  // one row above the clip
    s.draw_tile_top(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 0);
    req.row = 100;
    s.draw_tile_top(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 256);
    // At the last row of the default clip the diamond hangs into the guard rows.
    fx.clear(BG);
    s.reset_view_clip();
    req.row = VIEW_VISIBLE_HEIGHT - 1;
    s.draw_tile_top(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 256);
    EXPECT_EQ(view(15, VIEW_VISIBLE_HEIGHT + 14), loaded(256));
    req.row = VIEW_VISIBLE_HEIGHT;
    fx.clear(BG);
    s.draw_tile_top(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 0);
}

TEST_P(TileTest, HalfSizeTopTakesTheRowsOfItsParity) {
    s.half_scale = 1;
    req.x = 41;
    for (int top : {100, 101}) {
        fx.clear(BG);
        req.row = top;
        s.draw_tile_top(req);
        EXPECT_EQ(SpriteFixture::changed_view(), 64) << top;
        const std::vector<int> counts = row_counts(top, 41, true);
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(counts[r], ((top + r) & 1) == 0 ? ROW_LEN[r] / 2 : counts[r]) << top << " row " << r;
    }
    // Diamond pixel 0 (column 14 of row 0) at column (x >> 1) + 7.
    fx.clear(BG);
    req.row = 100;
    s.draw_tile_top(req);
    EXPECT_EQ(view(20 + 7, 50), loaded(1));
    EXPECT_EQ(view(20 + 8, 50), BG);
}

TEST_P(TileTest, TintedTopMixesWithTheBackground) {
    req.x = 10;
    req.row = 10;
    s.draw_tile_top_tinted(0, req);
    EXPECT_EQ(view(24, 10), loaded(1));
    s.draw_tile_top_tinted(32, req);
    EXPECT_EQ(view(24, 10), loaded(1));
    fx.clear(BG);
    s.draw_tile_top_tinted(32, req);
    EXPECT_EQ(SpriteFixture::changed_view(), 0);
    s.draw_tile_top_tinted(12, req);
    ensure_shade_tables();
    EXPECT_EQ(view(24, 10), mix_pixels(loaded(1), BG, 12, f565()));
    EXPECT_EQ(SpriteFixture::changed_view(), 256);
}

TEST_P(TileTest, TopsStayInsideTheSurfaceColumns) {
    req.row = 10;
    req.x = VIEW_WIDTH - 10;  // the right part is cut, nothing wraps
    s.draw_tile_top(req);
    EXPECT_EQ(view(0, 17), BG);
    req.x = -20;
    s.draw_tile_top(req);
    EXPECT_EQ(view(9, 17), loaded(98 + 30));  // column 29 of row 7
    EXPECT_EQ(SpriteFixture::changed_view(), diamond_pixels(0, 10) + diamond_pixels(20, 30));
    // An index that is no image draws nothing.
    fx.clear(BG);
    req.x = 100;
    req.image = 999;
    s.draw_tile_top(req);
    req.image = 0;
    s.draw_tile_top(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 0);
}

TEST_P(TileTest, StripTakesImageAThenImageB) {
    req.image = strip_a;
    req.strip_image = strip_b;
    req.x = 100;
    req.row = 41;  // strip starts at row 50
    req.strip_rows = 5;
    req.strip_part = 0;
    s.draw_tile_strip(req);
    EXPECT_EQ(req.strip_rows, 0);
    // Record j drawn with its top at 50 + j: pair 0 on that row, pair 7 seven rows lower.
    EXPECT_EQ(view(100, 50), loaded(strip_value(0, 0, 0, 0)));
    EXPECT_EQ(view(115, 57 + 2), loaded(strip_value(0, 2, 7, 1)));
    EXPECT_EQ(view(100, 53), loaded(strip_value(1, 0, 0, 0)));
    EXPECT_EQ(view(129, 54), loaded(strip_value(1, 1, 14, 1)));
    EXPECT_EQ(view(100, 55), BG);
    // A second call without a new request draws nothing.
    fx.clear(BG);
    s.draw_tile_strip(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 0);

    // The alternate strip reads B from record 160 - elevation + row.
    req.strip_rows = 5;
    req.elevation = 20;
    req.row = 61;
    s.draw_tile_strip_alt(req);
    EXPECT_EQ(view(100, 53), loaded(strip_value(1, 143, 0, 0)));
    EXPECT_EQ(view(100, 54), loaded(strip_value(1, 144, 0, 0)));
    // Records outside image B are not drawn.
    fx.clear(BG);
    req.strip_rows = 5;
    req.elevation = 400;
    req.row = 441;
    s.draw_tile_strip_alt(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 3 * 30);
}

TEST_P(TileTest, StripPartsAndClipping) {
    req.image = strip_a;
    req.strip_image = strip_b;
    req.x = 100;
    req.row = 41;
    req.strip_rows = 3;
    req.strip_part = 3;  // the centre pair, on each chevron's bottom row
    s.draw_tile_strip(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 6);
    EXPECT_EQ(view(114, 57), loaded(strip_value(0, 0, 7, 0)));
    EXPECT_EQ(view(115, 59), loaded(strip_value(0, 2, 7, 1)));
    fx.clear(BG);
    req.strip_rows = 1;
    req.strip_part = 1;
    s.draw_tile_strip(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 16);
    EXPECT_EQ(view(113, 56), BG);
    req.strip_rows = 1;
    req.strip_part = 7;  // no such part
    s.draw_tile_strip(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 16);

    // Top clip: the rows above the clip are dropped whole and A's records
    // continue from the cut; B follows from cut - A's records.
    fx.clear(BG);
    s.set_view_clip(54, 300);
    req.strip_part = 0;
    req.strip_rows = 8;  // rows 50..57; 4 cut
    s.draw_tile_strip(req);
    EXPECT_EQ(view(100, 53), BG);
    EXPECT_EQ(view(100, 54), loaded(strip_value(1, 1, 0, 0)));
    EXPECT_EQ(view(100, 57), loaded(strip_value(1, 4, 0, 0)));
    EXPECT_EQ(view(100, 58), BG);
    // Bottom clip: chevrons from the clip end on are not drawn.
    fx.clear(BG);
    s.set_view_clip(0, 52);
    req.strip_rows = 8;
    s.draw_tile_strip(req);
    EXPECT_EQ(SpriteFixture::changed_view(), 2 * 30);
}

TEST_P(TileTest, HalfSizeStripTakesLeftPixelsOnEvenRows) {
    s.half_scale = 1;
    req.image = strip_a;
    req.strip_image = strip_b;
    req.x = 100;
    req.row = 41;  // strip row 50
    req.strip_rows = 1;
    s.draw_tile_strip(req);
    // Pairs on even rows: k = 0, 2, 4, 6 and 8, 10, 12, 14.
    EXPECT_EQ(SpriteFixture::changed_view(), 8);
    EXPECT_EQ(view(50, 25), loaded(strip_value(0, 0, 0, 0)));
    EXPECT_EQ(view(52, 26), loaded(strip_value(0, 0, 2, 0)));
}

INSTANTIATE_TEST_SUITE_P(Formats, TileTest, ::testing::Values(PIXEL_FORMAT_555, PIXEL_FORMAT_565), test::format_name);

}  // namespace
}  // namespace vk
