// Strings drawn in pixels. The fixture's glyphs are plain blocks: in font 19
// every letter is 2 x 4 pixels (advance 3 with its spacing), its top 4 rows
// above the baseline (10), the blank 3 wide; font 17 letters are 4 x 8,
// baseline 18; the hyphen is 1 pixel wide in every font.
#include "platform/core/random_table.h"
#include "text_fixture.h"
#include "ui/overlays.h"
#include "ui/platform_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

using test::TextFixture;

constexpr int32_t WHITE = 0x00FFFFFF;

class TextDraw : public ::testing::Test {
protected:
    TextFixture tf;
    TextSystem& t = *tf.text;
    static std::string row(int x0, int y, int n) { return TextFixture::row(x0, y, n); }
    static int runs(int y) { return TextFixture::runs(y); }
};

// The five fonts as set up: collection 87, glyph kind 1, spacing 1, the
// n-th block of the collection's glyphs for font 15 + n, and per font the
// baseline, the size and the blank of the game's table; the wrap advance is
// size x 38 / 32 and a line feed moves baseline + baseline / 3.
TEST_F(TextDraw, TheFiveFontsAsSetUp) {
    struct Row {
        int32_t font, block, baseline, size, blank, wrap_advance, feed_advance;
    };
    const Row rows[] = {
        {15, 0, 32, 46, 5, 54, 42}, {16, 1, 22, 32, 5, 38, 29}, {17, 2, 18, 27, 4, 32, 24},
        {18, 3, 13, 20, 3, 23, 17}, {19, 4, 10, 16, 3, 19, 13},
    };
    for (const Row& r : rows) {
        const FontRecord& f = t.fonts[r.font];
        EXPECT_EQ(f.glyph_collection, 87) << r.font;
        EXPECT_EQ(f.glyph_kind, 1) << r.font;
        EXPECT_EQ(f.glyph_spacing, 1) << r.font;
        EXPECT_EQ(f.first_frame_offset, r.block * TextFixture::GLYPHS) << r.font;
        EXPECT_EQ(f.baseline, r.baseline) << r.font;
        EXPECT_EQ(f.font_size, r.size) << r.font;
        EXPECT_EQ(f.blank_width, r.blank) << r.font;
        EXPECT_EQ(f.font_size * 38 / 32, r.wrap_advance) << r.font;
        EXPECT_EQ(f.baseline + f.baseline / 3, r.feed_advance) << r.font;
    }
}

TEST_F(TextDraw, AlignmentInPixels) {
    // Left: from x. The glyph rows lie from the baseline up: y + 10 - 4.
    EXPECT_EQ(t.draw_text("AB", 100, 20, 0, WHITE, 19, 0, 0), 106);
    EXPECT_EQ(row(98, 26, 10), "..##.##...");
    EXPECT_EQ(row(98, 25, 10), "..........");
    EXPECT_EQ(row(98, 29, 10), "..##.##...");
    EXPECT_EQ(row(98, 30, 10), "..........");
    EXPECT_EQ(TextFixture::back(100, 26), TextFixture::WHITE);

    // Centred in 50 pixels: x + (50 - 6) / 2.
    t.draw_text("AB", 100, 40, 50, WHITE, 19, 0, 0);
    EXPECT_EQ(row(120, 46, 10), "..##.##...");
    // Width 1 centres on x: x + (1 - 6) / 2, truncated toward zero.
    t.draw_text("AB", 100, 60, 1, WHITE, 19, 0, 0);
    EXPECT_EQ(row(96, 66, 10), "..##.##...");
    // A negative width ends the text at x.
    t.draw_text("AB", 100, 80, -7, WHITE, 19, 0, 0);
    EXPECT_EQ(row(92, 86, 10), "..##.##...");

    // Width 0 with continue follows the previous string.
    t.draw_text("AB", 100, 100, 0, WHITE, 19, 0, 0);
    EXPECT_EQ(t.running_width, 6);
    t.draw_text("A", 100, 100, 0, WHITE, 19, 1, 0);
    EXPECT_EQ(row(100, 106, 9), "##.##.##.");
    EXPECT_EQ(t.running_width, 9);
    // Without continue the run starts afresh.
    t.draw_text("A", 200, 120, 0, WHITE, 19, 0, 0);
    EXPECT_EQ(row(200, 126, 3), "##.");
    EXPECT_EQ(t.running_width, 3);
}

// The shadow in its colour at (x, y), the text over it at (x - 2, y - 1);
// the running width advances once.
TEST_F(TextDraw, ShadowInPixels) {
    const int32_t red = 0x000000FF;
    t.draw_text_shadowed("A", 100, 50, 0, WHITE, red, 19, 0, 0);
    const uint16_t r565 = 0xF800, w565 = TextFixture::WHITE;
    EXPECT_EQ(TextFixture::back(98, 55), w565);  // text: columns 98-99, rows 55-58
    EXPECT_EQ(TextFixture::back(99, 58), w565);
    EXPECT_EQ(TextFixture::back(100, 56), r565);  // shadow: columns 100-101, rows 56-59
    EXPECT_EQ(TextFixture::back(101, 59), r565);
    EXPECT_EQ(TextFixture::back(99, 59), 0);
    EXPECT_EQ(TextFixture::back(100, 55), 0);
    EXPECT_EQ(TextFixture::back(97, 56), 0);
    EXPECT_EQ(t.running_width, 3);
    EXPECT_EQ(t.shadow_pass, 0);
}

TEST_F(TextDraw, LinesMeasureAsTheWidestAndLineFeedsReturnToTheStart) {
    EXPECT_EQ(t.text_width("AB\nABCD\nA", 19), 12);
    EXPECT_EQ(t.text_width_n("AB\nABCD", 4, 19), 6);
    EXPECT_EQ(t.text_width(nullptr, 19), 0);
    EXPECT_EQ(t.text_width("AB", 3), 0);  // fonts 0 to 14 are empty
    // The second line: y + baseline + baseline / 3 = 20 + 13, from x again.
    t.draw_text("AB\nABC", 100, 20, 0, WHITE, 19, 0, 0);
    EXPECT_EQ(row(100, 26, 9), "##.##....");
    EXPECT_EQ(row(100, 39, 9), "##.##.##.");
    // A null text draws nothing.
    tf.fx.clear(0);
    EXPECT_EQ(t.draw_text(nullptr, 100, 20, 0, WHITE, 19, 0, 0), 100);
    EXPECT_EQ(runs(26), 0);
}

// Glyphs are drawn inside the clip band (with a margin of five blanks on
// the left) and inside the surface; nothing is written outside either.
TEST_F(TextDraw, ClipBandAndSurfaceEdges) {
    t.set_text_clip_columns(110, 130);
    t.draw_text(std::string(20, 'A').c_str(), 100, 20, 0, WHITE, 19, 0, 0);
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += "##.";  // glyphs at 100 .. 127: x + 15 > 110, x < 130
    EXPECT_EQ(row(100, 26, 34), expected + "....");
    t.reset_text_clip_columns();

    // At the right edge the last glyph is cut; past it nothing is drawn.
    EXPECT_EQ(t.draw_text(std::string(40, 'A').c_str(), 700, 100, 0, WHITE, 19, 0, 0), 820);
    EXPECT_EQ(row(794, 106, 6), "#.##.#");  // glyphs at 793, 796, 799
    // A glyph reaching left of the surface is not drawn; the next one is.
    t.draw_text("AAA", -2, 200, 0, WHITE, 19, 0, 0);
    EXPECT_EQ(row(0, 206, 6), ".##.##");
    // Past the bottom: the rows outside are cut.
    t.draw_text("A", 10, 590, 0, WHITE, 15, 0, 0);  // rows 610 .. 621 lie below
    t.draw_text("A", 10, 570, 0, WHITE, 15, 0, 0);  // rows 590 .. 601: two cut
    EXPECT_EQ(row(10, 599, 7), "######.");
}

// A word wider than the box is split with a hyphen at the end of every full
// line; the hyphen is not counted in the line.
TEST_F(TextDraw, OverlongWordIsSplitWithHyphens) {
    const std::string word(30, 'a');
    EXPECT_EQ(t.draw_wrapped_text_lines(19, word.c_str(), 100, 20, 40, WHITE, 0, WRAP_HEIGHT), 57);
    EXPECT_EQ(t.draw_wrapped_text(word.c_str(), 100, 20, 40, WHITE, 19, 0), 36);
    // 12 letters fit before x + 40 - the hyphen's 2, then the hyphen.
    EXPECT_EQ(row(100, 26, 40), "##.##.##.##.##.##.##.##.##.##.##.##.#...");
    EXPECT_EQ(runs(26 + 19), 13);
    EXPECT_EQ(row(100, 26 + 38, 20), "##.##.##.##.##.##...");
    EXPECT_EQ(t.last_text_height, 19);  // breaks inside a word do not count

    // A start that ends just at x + width - the hyphen's 2 still fits: at
    // width 41, 13 letters (39 pixels) and the hyphen, twice, then 4.
    t.draw_wrapped_text(word.c_str(), 100, 300, 41, WHITE, 19, 0);
    EXPECT_EQ(row(100, 306, 41), "##.##.##.##.##.##.##.##.##.##.##.##.##.#.");
    EXPECT_EQ(runs(306 + 19), 14);
    EXPECT_EQ(runs(306 + 38), 4);
}

// The word reader hands over at most 63 characters: a 100-character text
// without spaces, narrower than the box for 63 of them, lies as 63 on the
// first line and 37 on the second, with no hyphen.
TEST_F(TextDraw, HundredCharacterWordWrapsAtSixtyThree) {
    const std::string text(100, 'a');
    EXPECT_EQ(t.draw_wrapped_text_lines(19, text.c_str(), 10, 20, 200, WHITE, 0, WRAP_HEIGHT), 38);
    EXPECT_EQ(t.draw_wrapped_text_lines(19, text.c_str(), 10, 20, 200, WHITE, 0, WRAP_MEASURE), 63 * 3 + 3);
    EXPECT_EQ(runs(26), 0);  // measuring draws nothing
    t.draw_wrapped_text(text.c_str(), 10, 20, 200, WHITE, 19, 0);
    EXPECT_EQ(runs(26), 63);
    EXPECT_EQ(runs(26 + 19), 37);
    EXPECT_EQ(row(10 + 189, 26, 6), "......");
    EXPECT_EQ(t.last_text_height, 38);
}

TEST_F(TextDraw, WordsWrapBetweenWords) {
    // "ab cd ef": words of 6 pixels and a gap of 3; 15 pixels take two words.
    // A line's width includes the gap after its last word.
    EXPECT_EQ(t.draw_wrapped_text("ab cd ef", 0, 20, 15, WHITE, 19, 0), 18);
    EXPECT_EQ(row(0, 26, 15), "##.##....##.##.");
    EXPECT_EQ(row(0, 45, 15), "##.##..........");
    EXPECT_EQ(t.draw_wrapped_text_lines(19, "ab cd ef", 0, 0, 15, WHITE, 0, WRAP_HEIGHT), 38);
    // Text that fits is drawn as it stands: one line.
    EXPECT_EQ(t.draw_wrapped_text_lines(19, "ab", 0, 0, 15, WHITE, 0, WRAP_HEIGHT), 19);
    EXPECT_EQ(t.draw_wrapped_text_lines(19, "", 0, 0, 15, WHITE, 0, WRAP_HEIGHT), 0);
    t.line_height_override = 30;
    t.draw_wrapped_text_lines(19, "ab cd ef", 0, 100, 15, WHITE, 0, WRAP_DRAW);
    EXPECT_EQ(t.last_text_height, 60);
    t.line_height_override = 0;
}

// In single-line mode every character is a word without gaps, and layout
// ends at the first break: only what fits on the line, no hyphen. The mode
// is off again after the call.
TEST_F(TextDraw, SingleLineModeDrawsOnlyTheFirstLine) {
    t.single_line = 1;
    t.draw_wrapped_text("abc defghij", 100, 20, 15, WHITE, 19, 0);
    EXPECT_EQ(t.single_line, 0);
    EXPECT_EQ(row(100, 26, 20), "##.##.##....##......");
    EXPECT_EQ(runs(26 + 19), 0);
    EXPECT_EQ(runs(26 + 38), 0);
}

// The first glyph after initial_decoration, in the fonts of size 27 and 20:
// the decoration (frame 19 of the interface icons, 20 wide) at the pen, the
// glyph centred in it, the pen past it by its width + 3 + the spacing.
TEST_F(TextDraw, DecoratedInitial) {
    t.initial_decoration = 1;
    EXPECT_EQ(t.text_width("AB", 17), 23 + 5);
    EXPECT_EQ(t.draw_text("AB", 100, 100, 0, WHITE, 17, 0, 0), 129);
    EXPECT_EQ(t.initial_decoration, 0);
    EXPECT_NE(TextFixture::back(100, 94), 0);  // the decoration: y + baseline + 3 - 27
    EXPECT_EQ(TextFixture::back(100, 93), 0);
    EXPECT_EQ(row(104, 110, 24), "....####............####");  // A at 108, B at 124

    // Shadowed: the decoration is drawn once, both letters placed alike.
    tf.fx.clear(0);
    t.initial_decoration = 1;
    t.draw_text_shadowed("A", 300, 100, 0, WHITE, 0x000000FF, 17, 0, 0);
    EXPECT_EQ(t.initial_decoration + t.initial_spacing, 0);
    EXPECT_EQ(TextFixture::back(300, 94), 0xF800);
    // Both passes shift the letter 2 more: the shadow to 310, the letter
    // (drawn at x - 2, y - 1) to 308.
    EXPECT_EQ(row(306, 110, 10), "..######..");
    EXPECT_EQ(TextFixture::back(312, 110), 0xF800);
    EXPECT_EQ(TextFixture::back(308, 109), TextFixture::WHITE);

    // Other sizes only clear the flags.
    t.initial_decoration = 1;
    EXPECT_EQ(t.draw_text("A", 100, 300, 0, WHITE, 19, 0, 0), 103);
    EXPECT_EQ(t.initial_decoration, 0);
}

TEST_F(TextDraw, UnderlineRunsUnderGlyphsAndBlanks) {
    t.underline = 1;
    t.draw_text("A B", 100, 20, 0, WHITE, 19, 0, 0);
    EXPECT_EQ(row(99, 32, 11), ".#########.");  // baseline 30 + 2, from 100 to 108
    t.underline = 0;
}

TEST_F(TextDraw, DigitSprites) {
    // Position 1 of a one-digit number draws nothing.
    EXPECT_EQ(t.draw_digit_sprite(7, 100, 100, 1, WHITE, 0, 0), 0);
    EXPECT_EQ(runs(110), 0);
    // The units digit of kind 0: frame 8, 5 + 8 % 11 % 3 = 7 wide, drawn
    // 9 rows above y + 17.
    EXPECT_EQ(t.draw_digit_sprite(47, 100, 100, 0, WHITE, 0, 0), 5);
    EXPECT_EQ(row(99, 110, 9), ".#######.");
    EXPECT_EQ(row(99, 107, 9), ".........");
    // The tens digit continues the run.
    EXPECT_EQ(t.draw_digit_sprite(47, 100, 100, 1, WHITE, 0, 1), 5 + 5 + 5 % 3 - 2);
    // Widths: units and every non-zero quotient up to the ten-thousands.
    EXPECT_EQ(t.digit_sprites_width(47, 0), (5 + 8 % 3 - 2) + (5 + 5 % 3 - 2));
    EXPECT_EQ(t.digit_sprites_width(7, 9), 5 + 8 % 3 - 2);  // other kinds count as 0
}

TEST_F(TextDraw, WideTextIsConvertedAndCut) {
    EXPECT_EQ(t.draw_wide_text(u"AB", 100, 20, 0, WHITE, 19, 0, 0), 106);
    EXPECT_EQ(row(100, 26, 6), "##.##.");
    const std::u16string long_text(5000, u'A');
    EXPECT_EQ(t.measure_wide_text(19, long_text.c_str(), 5000), (TEXT_WIDE_BUFFER - 1) * 3);
    EXPECT_EQ(t.font_glyph_width_wide(19, u'\u4E2D'), 3);  // no byte: '?', a glyph
}

TEST_F(TextDraw, NumbersDrawTheirText) {
    EXPECT_EQ(t.number_width(-45, 19), t.text_width("-45", 19));
    t.draw_number_shadowed(5, 100, 100, 0, WHITE, 0x000000FF, 19, 0, 0);
    EXPECT_EQ(TextFixture::back(99, 105), TextFixture::WHITE);
    EXPECT_EQ(TextFixture::back(101, 109), 0xF800);
}

// The advice's choice of line is presentation: the shared random table is
// never advanced by it.
TEST_F(TextDraw, CannotAdviceShowsTheReasonAndLeavesTheRandomTable) {
    install_platform_hooks();  // the interface shows the advice
    const int32_t a = g_random_table.cursor_a, b = g_random_table.cursor_b;
    t.play_cannot_advice(1, 3);
    EXPECT_EQ(g_screen_overlays[OVERLAY_INFO_TEXT].value, 3);
    EXPECT_EQ(g_screen_overlays[OVERLAY_INFO_TEXT].display_ms, 5000);
    EXPECT_EQ(g_random_table.cursor_a, a);
    EXPECT_EQ(g_random_table.cursor_b, b);
    g_screen_overlays[OVERLAY_INFO_TEXT] = ScreenOverlay{};
}

}  // namespace
}  // namespace vk
