// The data kit's pictures of a building held on the pointer. The cells of
// its preview (frame 55 of "floats" where it may not stand, 62 where it
// may, and their lower halves 63 and 70 over a tile's side) are drawn solid
// over any ground, so each is a whole tile diamond with a dark rim round a
// bright fill, red and green. The ghost of an accepted building is the
// building as it will stand: a stockpile's is the four empty piles of a
// standing one, a keep's shows the stockpile and the campground that come
// with it, piece for piece as they stand. Every frame the preview names is
// in the kit.
#include "../platform/sprites/sprite_fixture.h"
#include "buildings/placement_fixture.h"

#include "buildings/footprints.h"
#include "buildings/stamps.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "platform/sprites/sprite_store.h"
#include "support/child_process.h"
#include "support/kit_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vk {
namespace {

// The kit's sprite collections, written once for the run into a folder of
// this process's own, removed at the end.
const std::string& kit_folder() {
    static const test::KitFolder folder("preview-kit", {"sprite collections", "building pictures", "object art"});
    return folder.path;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int32_t list_number(const char* name) {
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i)
        if (std::strncmp(GM1_LIST[i], name, GM1_NAME_SIZE) == 0) return i + 1;
    return 0;
}

// A tile diamond, row by row: its first column and width.
constexpr int32_t ROW_START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
constexpr int32_t ROW_LEN[16] = {2, 6, 10, 14, 18, 22, 26, 30, 30, 26, 22, 18, 14, 10, 6, 2};

struct Rgb {
    int r, g, b;
    int brightest() const { return std::max({r, g, b}); }
};
Rgb rgb555(uint16_t v) { return Rgb{((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3}; }

class KitPlacementMarkers : public ::testing::Test {
protected:
    void SetUp() override {
        if (kit_folder().empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        const std::vector<uint8_t> bytes = read_file(kit_folder() + "/gm/floats.gm1");
        ASSERT_TRUE(fx.store->load_gm1_bytes(list_number("floats"), bytes.data(), bytes.size(), "floats"));
    }
    // The frame drawn at (100, 100) over the fixture's ground: its w x h
    // pixels, BACKGROUND where it left the ground alone.
    std::vector<uint16_t> drawn(int32_t frame, int& w, int& h) {
        const int32_t n = list_number("floats");
        const Gm1ImageHeader* info = fx.store->image_info(fx.store->image_index(n, frame));
        w = info != nullptr ? info->width : 0;
        h = info != nullptr ? info->height : 0;
        fx.clear(test::SpriteFixture::BACKGROUND);
        fx.store->draw_target = 0;
        fx.store->draw_image(n, frame, 100, 100);
        std::vector<uint16_t> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<size_t>(y) * w + x] = test::SpriteFixture::back(100 + x, 100 + y);
        return out;
    }
    test::SpriteFixture fx{PIXEL_FORMAT_555};
};

TEST_F(KitPlacementMarkers, EachCellIsASolidDiamondWithADarkRimRoundABrightFill) {
    struct Marker {
        int32_t frame, lower_half;
        bool red;
    };
    for (const Marker mk : {Marker{55, 63, true}, Marker{62, 70, false}}) {
        SCOPED_TRACE(testing::Message() << "frame " << mk.frame);
        int w = 0, h = 0;
        const std::vector<uint16_t> px = drawn(mk.frame, w, h);
        ASSERT_EQ(w, 30);
        ASSERT_EQ(h, 16);
        int fill = 0, area = 0;
        for (int r = 0; r < 16; ++r)
            for (int x = 0; x < 30; ++x) {
                const uint16_t v = px[static_cast<size_t>(r) * w + x];
                const bool inside = x >= ROW_START[r] && x < ROW_START[r] + ROW_LEN[r];
                EXPECT_EQ(v != test::SpriteFixture::BACKGROUND, inside) << "row " << r << " column " << x;
                if (!inside) continue;
                ++area;
                const Rgb c = rgb555(v);
                // The rim: each row's first and last pixel, dark on light ground.
                if (x == ROW_START[r] || x == ROW_START[r] + ROW_LEN[r] - 1) {
                    EXPECT_LE(c.brightest(), 96) << "rim, row " << r << " column " << x;
                } else if (c.brightest() >= 200 && std::min({c.r, c.g, c.b}) < 190) {
                    // The fill, bright on dark ground, of its one colour (a
                    // pale sign on it aside).
                    const bool coloured = mk.red ? c.r > 2 * std::max(c.g, c.b) : c.g > std::max(c.r, c.b);
                    EXPECT_TRUE(coloured) << "row " << r << " column " << x;
                    fill += coloured ? 1 : 0;
                }
            }
        EXPECT_EQ(area, 2 * (2 + 6 + 10 + 14 + 18 + 22 + 26 + 30));
        EXPECT_GT(fill, area / 2) << "the fill is most of the cell";
        // The lower half over a tile's side: the diamond's rows 8 to 15.
        int hw = 0, hh = 0;
        const std::vector<uint16_t> half = drawn(mk.lower_half, hw, hh);
        ASSERT_EQ(hw, 30);
        ASSERT_EQ(hh, 8);
        const std::vector<uint16_t> full = drawn(mk.frame, w, h);
        for (int r = 0; r < 8; ++r)
            for (int x = 0; x < 30; ++x)
                EXPECT_EQ(half[static_cast<size_t>(r) * 30 + x], full[static_cast<size_t>(r + 8) * 30 + x])
                    << "lower half row " << r << " column " << x;
    }
}

class KitPreviewGhost : public test::PlacementTest {
protected:
    void SetUp() override {
        if (kit_folder().empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        PlacementTest::SetUp();
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        for (const char* name : {"tile_buildings1", "tile_buildings2", "tile_castle"}) {
            const std::vector<uint8_t> bytes = read_file(kit_folder() + "/gm/" + name + ".gm1");
            ASSERT_TRUE(g_sprite_store.load_gm1_bytes(list_number(name), bytes.data(), bytes.size(), name)) << name;
        }
        debug_free_build = 1;
    }
    void TearDown() override {
        if (kit_folder().empty()) return;
        debug_free_build = 0;
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
        PlacementTest::TearDown();
    }
    // The ground pieces of every standing building.
    void draw_standing() {
        for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
            if (table.slots[i].state != STRUCTURE_FREE) draw_building_footprint(i);
    }
    // The preview of the code accepted at (x, y).
    void ghost(int32_t code, int32_t x, int32_t y) {
        std::memset(m.preview_marker, 0, sizeof m.preview_marker);
        m.placement_reason = 0;
        check_placement(1, x, y, code, footprint_side_of_code(code));
        ASSERT_EQ(m.placement_result, PLACEMENT_OK);
        show_placement_preview(x, y, code, footprint_side_of_code(code));
    }
    int32_t marker(int32_t x, int32_t y) const { return m.preview_marker[test::tile(x, y)]; }
    int32_t ground(int32_t x, int32_t y) const { return m.ground_sprite[test::tile(x, y)]; }
};

TEST_F(KitPreviewGhost, AStockpilesGhostIsAStandingEmptyStockpile) {
    m.skip_next_check = 1;
    place(BUILD_CODE_GOODS_YARD, 180, 190);
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (table.slots[i].state != STRUCTURE_FREE) live(i);
    draw_standing();
    // Another stockpile held against its east side.
    ghost(BUILD_CODE_GOODS_YARD, 185, 190);
    for (int32_t dy = 0; dy < 5; ++dy)
        for (int32_t dx = 0; dx < 5; ++dx) {
            const bool lane = dx == 2 || dy == 2;
            EXPECT_EQ(marker(185 + dx, 190 + dy), lane ? 0 : ground(180 + dx, 190 + dy)) << dx << "," << dy;
            if (!lane) {
                EXPECT_NE(marker(185 + dx, 190 + dy), 0) << dx << "," << dy;
            }
        }
}

TEST_F(KitPreviewGhost, AKeepsGhostShowsItsStockpileAndCampgroundAsTheyWillStand) {
    m.skip_next_check = 1;
    place(BUILD_CODE_KEEP_1, 160, 180);
    draw_standing();
    ghost(BUILD_CODE_KEEP_1, 185, 180);
    const KeepLayout& k = keep_layout(BUILDING_KEEP_1);
    // The goods yard's piles (its lanes bare) and every campground cell.
    for (int32_t i = 0; i < 25; ++i) {
        const int32_t dx = k.goods_yard[0] + i % 5, dy = k.goods_yard[1] + i / 5;
        const bool lane = i % 5 == 2 || i / 5 == 2;
        EXPECT_EQ(marker(185 + dx, 180 + dy), lane ? 0 : ground(160 + dx, 180 + dy)) << "yard cell " << i;
        if (!lane) {
            EXPECT_NE(marker(185 + dx, 180 + dy), 0) << "yard cell " << i;
        }
    }
    for (int32_t i = 0; i < 49; ++i) {
        const int32_t dx = k.campground[0] + i % 7, dy = k.campground[1] + i / 7;
        EXPECT_NE(marker(185 + dx, 180 + dy), 0) << "campground cell " << i;
        EXPECT_EQ(marker(185 + dx, 180 + dy), ground(160 + dx, 180 + dy)) << "campground cell " << i;
    }
}

}  // namespace
}  // namespace vk
