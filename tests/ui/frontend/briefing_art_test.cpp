// The briefing's background animation: the kit's thirteen pictures, drawn
// where the briefing draws them, at (309, 74), lie wholly above the row where
// the hints page's paragraph begins (y 80), so no beacon shows through a line
// of text, and each step lights more than the one before it.
#include "../../platform/sprites/sprite_fixture.h"

#include "platform/sprites/sprite_store.h"
#include "support/child_process.h"
#include "support/kit_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace vk {
namespace {

int brightness(uint16_t v) { return ((v >> 10) & 31) + ((v >> 5) & 31) + (v & 31); }

// The kit's front-end pictures, written once for the run into a folder of
// this process's own (the two suites of this file run as two processes at
// once, and each clears its folder first), removed at the end.
const std::string& kit_folder() {
    static const test::KitFolder folder("briefing-art-kit", {"front-end art"});
    return folder.path;
}

TEST(BriefingArt, TheAnimationKeepsAboveTheTextAndLightsStepByStep) {
    const char* kit = std::getenv("VK_DATAKIT");
    if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    ASSERT_FALSE(kit_folder().empty()) << "the kit wrote no front-end art";
    test::SpriteFixture fx{PIXEL_FORMAT_555};
    int previous = -1;
    for (int k = 0; k <= 12; ++k) {
        const std::string name = kit_folder() + "/gfx/briefing_back" + std::to_string(k) + ".tgx";
        std::ifstream in(name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::error_code ec;
        ASSERT_GT(bytes.size(), 8u) << name << (std::filesystem::exists(name, ec) ? " is there, " : " is missing, ")
                                    << std::filesystem::file_size(name, ec) << " bytes on the disk";
        uint32_t w = 0, h = 0;
        std::memcpy(&w, bytes.data(), 4);
        std::memcpy(&h, bytes.data() + 4, 4);
        fx.clear(test::SpriteFixture::BACKGROUND);
        fx.store->draw_target = 0;
        fx.store->blit_rle16(309, 74, static_cast<int32_t>(w), static_cast<int32_t>(h), bytes.data() + 8,
                             bytes.size() - 8);
        int drawn = 0, lit = 0, below = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint16_t v = test::SpriteFixture::back(x, y);
                if (v == test::SpriteFixture::BACKGROUND) continue;
                ++drawn;
                if (y >= 80) ++below;
                if (brightness(v) > 40) ++lit;
            }
        EXPECT_GT(drawn, 0) << name;
        EXPECT_EQ(below, 0) << name << ": drawn at or under the hints' paragraph (y 80)";
        EXPECT_GT(lit, previous) << name << ": no more light than the step before";
        previous = lit;
    }
}

// The economic end pictures are also the networked game's victory and
// defeat, whose results table (720 x 576 at (40, 10), open inside) lays its
// column heads from y 100 and x 325 and its rows from y 165 down over the
// picture: the pictures' titles ("Prosperity", "Ruin", their brightest
// pixels) stand in the upper left, within x 60 .. 200 and y 96 .. 132, and
// nothing of them under the rows or the heads.
TEST(EndPictureArt, TheNetworkedGamesEndPicturesKeepTheirTitleAsideOfTheResults) {
    const char* kit = std::getenv("VK_DATAKIT");
    if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    ASSERT_FALSE(kit_folder().empty()) << "the kit wrote no front-end art";
    test::SpriteFixture fx{PIXEL_FORMAT_555};
    for (const char* picture : {"eco_win.tgx", "preview_lose.tgx"}) {
        SCOPED_TRACE(picture);
        std::ifstream in(kit_folder() + "/gfx/" + picture, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 8u);
        uint32_t w = 0, h = 0;
        std::memcpy(&w, bytes.data(), 4);
        std::memcpy(&h, bytes.data() + 4, 4);
        ASSERT_EQ(w, 800u);
        ASSERT_EQ(h, 600u);
        fx.clear(test::SpriteFixture::BACKGROUND);
        fx.store->draw_target = 0;
        fx.store->blit_rle16(0, 0, 800, 600, bytes.data() + 8, bytes.size() - 8);
        int aside = 0, under = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (brightness(test::SpriteFixture::back(x, y)) <= 40) continue;
                if (x >= 60 && x < 200 && y >= 96 && y < 132) ++aside;
                else if (x >= 40 && x < 760 && y >= 100 && y < 586) ++under;
            }
        EXPECT_GT(aside, 100) << "no title in the upper left";
        EXPECT_EQ(under, 0) << "title pixels under the results' heads or rows";
    }
}

}  // namespace
}  // namespace vk
