// Test support for the text system: a 5-6-5 display, a small store holding a
// glyph collection of plain blocks in the five font sizes, the slanted
// digits and the two initial decorations, and a text system of the test's
// own drawing from it.
#pragma once

#include "platform/gfx/shapes.h"
#include "platform/text/fonts.h"
#include "platform/sprites/sprite_button_mask.h"
#include "../sprites/sprite_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vk::test {

// A table image: groups of strings (UTF-16 as given), group g at offset.
inline std::vector<uint8_t> text_table_bytes(const std::vector<std::vector<std::u16string>>& groups) {
    std::vector<int32_t> offsets(TEXT_GROUPS, 0);
    std::u16string area;
    for (size_t g = 0; g < TEXT_GROUPS; ++g) {
        offsets[g] = static_cast<int32_t>(area.size());
        if (g >= groups.size()) continue;
        for (const std::u16string& s : groups[g]) {
            area += s;
            area.push_back(u'\0');
        }
    }
    std::vector<uint8_t> out(TEXT_FILE_OFFSETS_BYTES + 2 * area.size());
    std::memcpy(out.data(), offsets.data(), TEXT_FILE_OFFSETS_BYTES);
    std::memcpy(out.data() + TEXT_FILE_OFFSETS_BYTES, area.data(), 2 * area.size());
    return out;
}

class TextFixture {
public:
    static constexpr int32_t GLYPHS = 180;  // glyphs per font size
    static constexpr int32_t HYPHEN_GLYPH = '-' - 32;
    static constexpr int32_t DECORATION_WIDTH = 20;
    static constexpr uint16_t WHITE = 0xFFFF;  // 0x00FFFFFF on 5-6-5

    // Glyph sizes of font 15 + block: letters, and the hyphen of width 1.
    static int32_t glyph_width(int32_t block) { return 6 - block; }
    static int32_t glyph_height(int32_t block) { return 12 - 2 * block; }

    TextFixture() : fx(PIXEL_FORMAT_565), store(*fx.store), text(std::make_unique<TextSystem>()) {
        Gm1File font;
        font.data_type = GM1_GLYPH;
        for (int32_t block = 0; block < 5; ++block)
            for (int32_t g = 1; g <= GLYPHS; ++g) {
                const int32_t w = g == HYPHEN_GLYPH ? 1 : glyph_width(block), h = glyph_height(block);
                add_glyph(font, w, h, h);
            }
        EXPECT_TRUE(store.load_gm1_bytes(FONT_COLLECTION_AA, font.bytes().data(), font.bytes().size()));
        Gm1File digits;
        digits.data_type = GM1_GLYPH;
        for (int32_t f = 1; f <= 44; ++f) add_glyph(digits, 5 + f % 11 % 3, 9, 9);  // widths 5, 6, 7
        EXPECT_TRUE(store.load_gm1_bytes(DIGIT_COLLECTION, digits.bytes().data(), digits.bytes().size()));
        Gm1File icons;
        for (int32_t f = 1; f <= 20; ++f) {
            const int32_t w = f >= 19 ? DECORATION_WIDTH : 2;
            icons.add(static_cast<int16_t>(w), 4, Rle::image(w, 4, [](int, int) { return uint16_t{0x7C00}; }).bytes);
        }
        EXPECT_TRUE(store.load_gm1_bytes(DECORATION_COLLECTION, icons.bytes().data(), icons.bytes().size()));
        text->sprites = &store;
        text->set_up_fonts();
        held_painter_store_ = g_shape_painter.sprites;
        g_shape_painter.sprites = &store;
        fx.clear(0);
    }
    ~TextFixture() { g_shape_painter.sprites = held_painter_store_; }
    TextFixture(const TextFixture&) = delete;
    TextFixture& operator=(const TextFixture&) = delete;

    static uint16_t& back(int x, int y) { return SpriteFixture::back(x, y); }
    // The columns of row y (from x0, width n) that are drawn, as a string of
    // '#' and '.'.
    static std::string row(int x0, int y, int n) {
        std::string s;
        for (int x = x0; x < x0 + n; ++x) s += back(x, y) != 0 ? '#' : '.';
        return s;
    }
    // Runs of drawn pixels along row y: their count.
    static int runs(int y) {
        int n = 0;
        bool in = false;
        for (int x = 0; x < g_display.width; ++x) {
            const bool on = back(x, y) != 0;
            if (on && !in) ++n;
            in = on;
        }
        return n;
    }

    SpriteFixture fx;
    SpriteStore& store;
    std::unique_ptr<TextSystem> text;

private:
    // A glyph of full coverage (the top five bits of green), w x h, its top
    // `top` rows above the baseline.
    static void add_glyph(Gm1File& file, int32_t w, int32_t h, int32_t top) {
        file.add(static_cast<int16_t>(w), static_cast<int16_t>(h),
                 Rle::image(w, h, [](int, int) { return uint16_t{31 << 5}; }).bytes);
        file.images.back().header.part_height = static_cast<int16_t>(top);
    }

    SpriteStore* held_painter_store_ = nullptr;
};

}  // namespace vk::test
