// The lords' people are drawn in the colour the menus give the lord: the
// kit's palette n of a person's collection carries colour number n of the
// game setup's list, the results table and the radar (1 blue, 2 red,
// 3 orange, 4 yellow, 5 purple, 6 grey, 7 light blue, 8 green), so that a
// player who is blue in the lobby leads blue people on the map.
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

struct Rgb {
    int r, g, b;
};
Rgb rgb_of(uint16_t v) { return {(v >> 10) & 31, (v >> 5) & 31, v & 31}; }

struct Hue {
    int colour;
    const char* name;
    bool (*fits)(Rgb);
};
const Hue HUES[] = {
    {1, "blue", [](Rgb c) { return c.b > 2 * c.r && c.b > c.g + 4; }},
    {2, "red", [](Rgb c) { return c.r > 2 * c.g && c.r > 2 * c.b; }},
    {3, "orange", [](Rgb c) { return c.r > c.g + 4 && c.g > c.b + 4; }},
    {4, "yellow", [](Rgb c) { return c.r > 2 * c.b && c.g > 2 * c.b && c.r - c.g < 5 && c.g - c.r < 5; }},
    {5, "purple", [](Rgb c) { return c.r > c.g + 4 && c.b > c.g + 4; }},
    {6, "grey", [](Rgb c) { return c.r == c.g && c.g == c.b; }},
    {7, "light blue", [](Rgb c) { return c.b > c.g && c.g > c.r + 4 && c.g > 8; }},
    {8, "green", [](Rgb c) { return c.g > 2 * c.r && c.g > 2 * c.b; }},
};

TEST(LordColoursArt, EachPalettesPeopleWearTheMenusColourOfThatNumber) {
    const char* kit = std::getenv("VK_DATAKIT");
    const char* tmp = std::getenv("VK_TEST_TMP");
    if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    const std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/lord-colours-kit";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    test::ChildProcess run;
    ASSERT_TRUE(run.start(kit, {folder, "folders", "sprite collections"}));
    run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);

    int32_t collection = 0;
    for (int32_t i = 0; i < GM1_LIST_ENTRIES; ++i)
        if (std::strncmp(GM1_LIST[i], "body_archer", GM1_NAME_SIZE) == 0) collection = i + 1;
    ASSERT_GT(collection, 0);
    std::ifstream in(folder + "/gm/body_archer.gm1", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    ASSERT_TRUE(fx.store->load_gm1_bytes(collection, bytes.data(), bytes.size(), "body_archer"));
    fx.store->direct_palette = 1;
    palette_collection = collection;
    // The brightest of the eight shades of the lord's colour (indexes 2..9).
    constexpr int BRIGHTEST_LORD_SHADE = 9;
    for (const Hue& h : HUES) {
        palette_lord = h.colour;
        const uint16_t* pal = fx.store->current_palette(false);
        ASSERT_NE(pal, nullptr);
        const Rgb c = rgb_of(pal[BRIGHTEST_LORD_SHADE]);
        EXPECT_TRUE(h.fits(c)) << "palette " << h.colour << " should be " << h.name << ", is " << c.r << "," << c.g
                               << "," << c.b;
    }
    fx.store->direct_palette = 0;
    palette_lord = 0;
    palette_collection = 0;
}

}  // namespace
}  // namespace vk
