// PNG pictures through libpng: what encode_png writes, decode_png reads back
// pixel for pixel; anything else is refused.
#include "world/png_file.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using render_fixture::decode_png;
using render_fixture::encode_png;

TEST(PngFile, RoundTripAndRefusals) {
    // 3 x 2 pixels: every channel value differs.
    std::vector<uint8_t> rgb(3 * 2 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 13 + 1);
    std::vector<uint8_t> png, back;
    ASSERT_TRUE(encode_png(rgb, 3, 2, png));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    int32_t w = 0, h = 0;
    ASSERT_TRUE(decode_png(png, back, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, rgb);

    // Pixels that do not fill the picture are not written.
    EXPECT_FALSE(encode_png(rgb, 4, 2, png));
    ASSERT_TRUE(encode_png(rgb, 3, 2, png));
    // A cut file, a file that is no PNG, nothing.
    std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2));
    EXPECT_FALSE(decode_png(cut, back, w, h));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(decode_png(std::vector<uint8_t>(100, 'x'), back, w, h));
    EXPECT_FALSE(decode_png({}, back, w, h));
    // A picture wider than the limit.
    const int32_t wide = render_fixture::PNG_SIDE_MAX + 1;
    ASSERT_TRUE(encode_png(std::vector<uint8_t>(static_cast<size_t>(wide) * 3, 7), wide, 1, png));
    EXPECT_FALSE(decode_png(png, back, w, h));
}

}  // namespace
}  // namespace vk
