// The kit's pictures of the scenario editor's workshop toggles (sprite
// buttons 457, 458, 459: frames 416, 420 and 418 of interface_icons2, each
// lit one frame on) are three different pictures the size of a toggle, each
// with a lit look of its own; and frame 45, drawn over what a player does
// not have (a switched-off toggle, a withheld food), is a red cross: red on
// both diagonals and clear between them. The barracks' toggles (sprite
// buttons 460 to 466: frames 1 to 7 of army_units) are seven different
// pictures that stand clear of each other 47 pixels apart, each carrying
// the name of its troop in the kit's small letters.
#include "../../platform/sprites/sprite_fixture.h"
#include "../../../tools/datakit/small_font.h"

#include "platform/sprites/sprite_store.h"
#include "support/child_process.h"
#include "ui/sprite_buttons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

TEST(WorkshopTogglesArt, ThreePicturesWithTheirLitLooksAndTheCross) {
    const char* kit = std::getenv("VK_DATAKIT");
    const char* tmp = std::getenv("VK_TEST_TMP");
    if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    const std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/workshop-toggles-kit";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    test::ChildProcess run;
    ASSERT_TRUE(run.start(kit, {folder, "folders", "panel art"}));
    run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    std::ifstream in(folder + "/gm/interface_icons2.gm1", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    ASSERT_TRUE(fx.store->load_gm1_bytes(46, bytes.data(), bytes.size(), "interface_icons2"));
    fx.store->draw_target = 0;

    // A frame drawn alone at (10, 10): its pixels, row by row.
    auto pixels = [&](int32_t frame, int32_t w, int32_t h) {
        fx.clear(test::SpriteFixture::BACKGROUND);
        fx.store->draw_image(46, frame, 10, 10);
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) out.push_back(test::SpriteFixture::back(10 + x, 10 + y));
        return out;
    };
    std::vector<std::vector<uint16_t>> plain;
    for (int32_t entry = 457; entry <= 459; ++entry) {
        SCOPED_TRACE(entry);
        const SpriteButtonEntry* e = sprite_button_entry(entry);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->collection, 46);
        const Gm1ImageHeader* h = fx.store->image_info(fx.store->image_index(46, e->base_frame));
        ASSERT_NE(h, nullptr);
        // A toggle's place: 90 wide at most (94 apart), at most 90 high
        // under the popup's title (y 60 to the OK button at 180).
        EXPECT_GE(h->width, 60);
        EXPECT_LE(h->width, 90);
        EXPECT_GE(h->height, 60);
        EXPECT_LE(h->height, 110);
        const std::vector<uint16_t> a = pixels(e->base_frame, h->width, h->height);
        const std::vector<uint16_t> lit = pixels(e->base_frame + e->hover_offset, h->width, h->height);
        EXPECT_NE(a, lit) << "the lit look differs";
        for (const std::vector<uint16_t>& other : plain) EXPECT_NE(a, other) << "a picture of its own";
        plain.push_back(a);
    }

    const Gm1ImageHeader* c = fx.store->image_info(fx.store->image_index(46, 45));
    ASSERT_NE(c, nullptr);
    const int32_t w = c->width, h = c->height;
    ASSERT_GE(w, 16);
    const std::vector<uint16_t> cross = pixels(45, w, h);
    auto red = [](uint16_t v) {
        const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        return r > 20 && g < 10 && b < 10;
    };
    auto at = [&](int32_t x, int32_t y) { return cross[static_cast<size_t>(y * w + x)]; };
    for (int32_t k = w / 4; k < w - w / 4; ++k) {
        EXPECT_TRUE(red(at(k, k))) << "the falling stroke at " << k;
        EXPECT_TRUE(red(at(w - 1 - k, k))) << "the rising stroke at " << k;
    }
    // Clear between the strokes: the middle of each edge.
    for (const auto& [x, y] :
         {std::pair{w / 2, 0}, std::pair{w / 2, h - 1}, std::pair{0, h / 2}, std::pair{w - 1, h / 2}})
        EXPECT_EQ(at(x, y), test::SpriteFixture::BACKGROUND) << x << "," << y;
}

TEST(WorkshopTogglesArt, TheBarracksSevenTroopsEachNamed) {
    const char* kit = std::getenv("VK_DATAKIT");
    const char* tmp = std::getenv("VK_TEST_TMP");
    if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    const std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/barracks-toggles-kit";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    test::ChildProcess run;
    ASSERT_TRUE(run.start(kit, {folder, "folders", "sprite collections"}));
    run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    std::ifstream in(folder + "/gm/army_units.gm1", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    ASSERT_TRUE(fx.store->load_gm1_bytes(174, bytes.data(), bytes.size(), "army_units"));
    fx.store->draw_target = 0;

    // The troop of each feature switch, 0 to 6 (the editor's labels).
    const char* const names[] = {"ARCHERS", "XBOWS", "SPEARS", "PIKES", "MACES", "SWORDS", "KNIGHTS"};
    std::set<std::vector<bool>> seen;
    for (int32_t f = 0; f < 7; ++f) {
        SCOPED_TRACE(names[f]);
        const SpriteButtonEntry* e = sprite_button_entry(460 + f);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->collection, 174);
        const Gm1ImageHeader* h = fx.store->image_info(fx.store->image_index(174, e->base_frame));
        ASSERT_NE(h, nullptr);
        const int32_t w = h->width, ht = h->height;
        // 47 apart: at most 47 wide; between the popup's title and its OK.
        EXPECT_GE(w, 20);
        EXPECT_LE(w, 47);
        EXPECT_GE(ht, 12);
        EXPECT_LE(ht, 90);
        // The picture on black: its light pixels (the letters) and every
        // pixel drawn.
        fx.clear(0);
        fx.store->draw_image(174, e->base_frame, 0, 0);
        std::vector<bool> light(static_cast<size_t>(w * ht)), drawn(static_cast<size_t>(w * ht));
        for (int32_t y = 0; y < ht; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint16_t v = test::SpriteFixture::back(x, y);
                drawn[static_cast<size_t>(y * w + x)] = v != 0;
                light[static_cast<size_t>(y * w + x)] =
                    ((v >> 10) & 31) >= 24 && ((v >> 5) & 31) >= 24 && (v & 31) >= 24;
            }
        EXPECT_TRUE(seen.insert(drawn).second) << "a picture of its own";
        // The 3 x 5 letter whose cell starts at (x, y), ' ' for an empty
        // cell, '?' for no letter.
        auto letter = [&](int32_t x, int32_t y) {
            uint8_t rows[5];
            bool any = false;
            for (int32_t r = 0; r < 5; ++r) {
                rows[r] = 0;
                for (int32_t c = 0; c < 3; ++c) {
                    const int32_t px = x + c, py = y + r;
                    if (px >= 0 && py >= 0 && px < w && py < ht && light[static_cast<size_t>(py * w + px)])
                        rows[r] = static_cast<uint8_t>(rows[r] | (4 >> c)), any = true;
                }
            }
            if (!any) return ' ';
            for (const datakit::SmallGlyph& g : datakit::SMALL_FONT)
                if (std::equal(rows, rows + 5, g.rows)) return g.c;
            return '?';
        };
        // The name somewhere on the picture, in letters 4 pixels apart.
        const std::string name = names[f];
        bool found = false;
        for (int32_t y = 0; y + 5 <= ht && !found; ++y)
            for (int32_t x = -2; x < w && !found; ++x) {
                std::string read;
                for (size_t k = 0; k < name.size(); ++k)
                    read += letter(x + static_cast<int32_t>(k) * datakit::SMALL_GLYPH_STEP, y);
                found = read == name;
            }
        EXPECT_TRUE(found) << "the picture does not read " << name;
    }
}

}  // namespace
}  // namespace vk
