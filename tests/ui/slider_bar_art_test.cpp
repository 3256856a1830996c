// The count slider's window (204 x 17) draws the kit's bar picture at its
// corner; the picture fills the window as a bar, so that a player sees a
// slider to drag and not a tip: a bevelled rim round a dark trough.
#include "../platform/sprites/sprite_fixture.h"

#include "platform/sprites/sprite_store.h"

#include <gtest/gtest.h>

#include "support/child_process.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vk {
namespace {

int brightness(uint16_t v) { return ((v >> 10) & 31) + ((v >> 5) & 31) + (v & 31); }

// The kit's "interface_icons2" collection, written once for the suite and
// loaded into a fresh sprite store for each case.
class SliderBarArt : public ::testing::Test {
protected:
    static constexpr int32_t COLLECTION = 46;  // interface_icons2

    void SetUp() override {
        static std::vector<uint8_t> bytes = [] {
            const char* kit = std::getenv("VK_DATAKIT");
            const char* tmp = std::getenv("VK_TEST_TMP");
            if (kit == nullptr || kit[0] == '\0') return std::vector<uint8_t>{};
            const std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/panel-art-kit";
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            test::ChildProcess run;
            if (!run.start(kit, {folder, "folders", "sprite collections", "panel art"})) return std::vector<uint8_t>{};
            run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
            if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return std::vector<uint8_t>{};
            std::ifstream in(folder + "/gm/" + collection_name() + ".gm1", std::ios::binary);
            return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }();
        const char* kit = std::getenv("VK_DATAKIT");
        if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        ASSERT_FALSE(bytes.empty()) << "the kit wrote no " << collection_name();
        ASSERT_TRUE(fx.store->load_gm1_bytes(COLLECTION, bytes.data(), bytes.size(), collection_name().c_str()));
    }

    static std::string collection_name() {
        return std::string(GM1_LIST[COLLECTION - 1], strnlen(GM1_LIST[COLLECTION - 1], GM1_NAME_SIZE));
    }

    test::SpriteFixture fx{PIXEL_FORMAT_555};
};

TEST_F(SliderBarArt, TheBarFillsTheSliderWindowWithARimAndATrough) {
    constexpr int32_t FRAME = 270;
    const Gm1ImageHeader* info = fx.store->image_info(fx.store->image_index(COLLECTION, FRAME));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->width, 204);
    EXPECT_EQ(info->height, 17);

    fx.clear(0);
    fx.store->draw_target = 0;
    fx.store->draw_image(COLLECTION, FRAME, 0, 0);
    // The rim is light along its top (a bevel: the right and bottom edges
    // are its shadow); the trough under the slider's own area (2, 2) ..
    // (201, 16) is dark along its whole length.
    for (int x = 0; x < 203; x += 29) {
        EXPECT_GT(brightness(test::SpriteFixture::back(x, 0)), 60) << "rim at " << x;
        EXPECT_LT(brightness(test::SpriteFixture::back(x + 2 < 202 ? x + 2 : 201, 8)), 40) << "trough at " << x;
    }
}

// The goods column at the top left of the game view shows each good the
// lord started with by its picture, frame 141 + 2 x good: each picture of
// goods 2 to 24 carries its name on a dark band along its foot (light
// letters on dark). Two of them serve a page too: pitch (155) is the hint
// line's pitch beside a building's cost, where it must leave the pitch
// ditch's cost, "1" (at most 8 pixels) and 2 pixels, and the stock in
// parentheses 34 pixels from the cost's start clear: 24 pixels wide at
// most; ale (169) is the inn page's, drawn at x 180 before the ale count
// at 200: 20 wide at most.
TEST_F(SliderBarArt, TheGoodsColumnsPicturesCarryTheirNames) {
    for (int32_t good = 2; good <= 24; ++good) {
        SCOPED_TRACE(good);
        const int32_t frame = 141 + 2 * good;
        const Gm1ImageHeader* info = fx.store->image_info(fx.store->image_index(COLLECTION, frame));
        ASSERT_NE(info, nullptr);
        ASSERT_GE(info->height, 14);
        fx.clear(0x4210);  // a mid grey behind the picture
        fx.store->draw_target = 0;
        fx.store->draw_image(COLLECTION, frame, 0, 0);
        int dark = 0, light = 0;
        for (int y = info->height - 7; y < info->height; ++y)
            for (int x = 0; x < info->width; ++x) {
                const int b = brightness(test::SpriteFixture::back(x, y));
                if (b < 15) ++dark;
                if (b > 70) ++light;
            }
        EXPECT_GT(dark, 20) << "no band under the picture";
        EXPECT_GT(light, 8) << "no name on the band";
        if (frame == 155) {
            EXPECT_LE(info->width, 24) << "too wide for the hint line";
        }
        if (frame == 169) {
            EXPECT_LE(info->width, 20) << "too wide for the inn page";
        }
    }
}

// The session list's searching picture (frames 398..413): a lantern that
// swings 2 px a frame, left to right over 398..405 (its light's left edge
// 4, 6 .. 18) and back over 406..413 (18, 16 .. 4), within 28 px so it stands
// between the list's Join and Back buttons.
TEST_F(SliderBarArt, TheSessionListsLanternSwingsTwoPixelsAFrame) {
    for (int32_t step = 0; step < 16; ++step) {
        const int32_t frame = 398 + step;
        const Gm1ImageHeader* info = fx.store->image_info(fx.store->image_index(COLLECTION, frame));
        ASSERT_NE(info, nullptr) << frame;
        EXPECT_EQ(info->width, 28) << frame;
        EXPECT_EQ(info->height, 22) << frame;
        fx.clear(0);
        fx.store->draw_target = 0;
        fx.store->draw_image(COLLECTION, frame, 0, 0);
        // The first bright column of the lantern's light (row 14).
        int32_t left = -1;
        for (int32_t x = 0; x < 28 && left < 0; ++x)
            if (brightness(test::SpriteFixture::back(x, 14)) > 60) left = x;
        const int32_t expected = step < 8 ? 4 + 2 * step : 4 + 14 - 2 * (step - 8);
        EXPECT_EQ(left, expected) << frame;
    }
}

}  // namespace
}  // namespace vk
