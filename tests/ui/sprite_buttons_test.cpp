/*
 * Checks how a text button is split into sprite pieces and how the sprite-button table turns an
 * entry into a frame, a size and a hit. The layout tests pass a level, a width, a height and a
 * hover flag to text_button_layout and compare the pieces by index, faces before glows. The table
 * tests read entries by number and compare them with a list written out here. The hit test changes
 * the global display format, sprite store, button table, current control and cursor, so it has to
 * put them in order again at its end.
 */
#include "ui/sprite_buttons.h"

#include "../platform/sprites/sprite_fixture.h"
#include "platform/input/mouse.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// One piece as the layout should give it. The position is relative to the button's corner and may
// be negative, and a mask of 0 stands for a piece drawn without one, as the faces are.
struct Expected {
    int32_t frame, mask, x, y, level;
};

// Compares a whole layout, piece by piece in order, so a right set of pieces in the wrong order
// fails too.
void expect_layout(const TextButtonLayout& l, std::initializer_list<Expected> pieces) {
    // The count comes first because the loop indexes pieces by the expected list. A mismatch
    // leaves this helper only; the calling test goes on with its next layout.
    ASSERT_EQ(l.count, static_cast<int32_t>(pieces.size()));
    int32_t i = 0;
    for (const Expected& e : pieces) {
        // The index moves on here already, which is why the messages below name piece i - 1.
        const TextButtonPiece& p = l.pieces[i++];
        EXPECT_EQ(p.frame, e.frame) << "piece " << i - 1;
        EXPECT_EQ(p.mask, e.mask) << "piece " << i - 1;
        EXPECT_EQ(p.x, e.x) << "piece " << i - 1;
        EXPECT_EQ(p.y, e.y) << "piece " << i - 1;
        EXPECT_EQ(p.level, e.level) << "piece " << i - 1;
    }
}

// Each unhovered size gives a single face at level 14, and one pixel can change the rule: 100 x
// 100 takes frame 179, 100 x 99 frame 39. The levels fit 32 - 18 * (32 - t) / 32 in whole numbers:
// t = 0 gives 32 - 18 = 14, t = 16 gives 32 - 9 = 23.
TEST(TextButton, WholeSpriteFormsByTheFirstRuleThatFits) {
    expect_layout(text_button_layout(0, 100, 100, 0), {{179, 0, 0, 0, 14}});
    // An offset of -50 centres a picture 200 wide on a button 100 wide; the hovered case below has
    // the same frame at 0 on a button of 200.
    expect_layout(text_button_layout(0, 100, 99, 0), {{39, 0, -50, 0, 14}});
    expect_layout(text_button_layout(0, 30, 19, 0), {{27, 0, 5, 0, 14}});
    expect_layout(text_button_layout(0, 70, 10, 0), {{24, 0, 5, 0, 14}});
    expect_layout(text_button_layout(0, 90, 10, 0), {{42, 0, 5, 0, 14}});
    expect_layout(text_button_layout(0, 310, 35, 0), {{97, 0, 5, 0, 14}});
    // Hovered: the glow (frame + 2) through its mask (frame + 1) at the tint.
    expect_layout(text_button_layout(16, 200, 40, 1), {{39, 0, 0, 0, 23}, {41, 40, -5, -6, 16}});
    EXPECT_EQ(text_button_layout(0, 100, 100, 0).whole, 1);
}

// The row is as wide as the width rounded up to tens and is centred by (width - T) / 2, cut toward
// zero: for 95 that is -5 / 2 = -2. A width of 15 becomes 20, again starting at -2, which leaves
// room for the two end pieces alone.
TEST(TextButton, PieceFormRoundsTheWidthToTensAndCentresIt) {
    // 95 x 15: T = 100, the left piece at x - 2, eight middles, the right at x + 88.
    const TextButtonLayout l = text_button_layout(0, 95, 15, 0);
    // Stops the test here on a wrong count, since the checks below read up to index 9.
    ASSERT_EQ(l.count, 10);
    EXPECT_EQ(l.whole, 0);
    EXPECT_EQ(l.pieces[0].frame, 106);
    EXPECT_EQ(l.pieces[0].x, -2);
    for (int32_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(l.pieces[i].frame, 107);
        // The middles stand at 8, 18 and so on to 78, so the right piece at 88 closes the row
        // without a gap.
        EXPECT_EQ(l.pieces[i].x, -2 + 10 * i);
    }
    EXPECT_EQ(l.pieces[9].frame, 108);
    EXPECT_EQ(l.pieces[9].x, 88);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(l.pieces[i].level, 14);
    // Narrow faces: no middles; the right piece at x0 + 10 below 20.
    expect_layout(text_button_layout(0, 15, 30, 0), {{106, 0, -2, 0, 14}, {108, 0, 8, 0, 14}});
    // Hovered: after the faces, the glow of each piece through its mask at
    // the tint level, the left one 5 pixels further left.
    const TextButtonLayout g = text_button_layout(0, 320, 20, 1);
    // 320 is already a multiple of ten, so the row starts at 0. The glow of face k is piece 32 +
    // k. By the same count a width of 1280 needs 128 faces and 128 glows, the 256 checked at the
    // end.
    ASSERT_EQ(g.count, 64);  // 1 + 30 + 1 faces, as many glows
    EXPECT_EQ(g.pieces[31].frame, 108);
    EXPECT_EQ(g.pieces[31].x, 310);
    // A glow's frame is its face's plus 6 and its mask the face's plus 3: 106, 109, 112 on the
    // left and 108, 111, 114 on the right.
    EXPECT_EQ(g.pieces[32].frame, 112);
    EXPECT_EQ(g.pieces[32].mask, 109);
    EXPECT_EQ(g.pieces[32].x, -5);
    EXPECT_EQ(g.pieces[32].y, -6);
    // The glow takes t itself as its level, here 0, while the faces under it are at 14.
    EXPECT_EQ(g.pieces[32].level, 0);
    EXPECT_EQ(g.pieces[33].frame, 113);
    // The first middle glow keeps the x of its face; the shift of 5 belongs to the left piece.
    EXPECT_EQ(g.pieces[33].x, 10);
    EXPECT_EQ(g.pieces[63].frame, 114);
    EXPECT_EQ(g.pieces[63].mask, 111);
    EXPECT_EQ(g.pieces[63].x, 310);
    // A face as wide as the largest screen still has all its pieces.
    EXPECT_EQ(text_button_layout(0, 1280, 24, 1).count, 256);
}

// The ends of the range of t. Nothing is drawn at 32 for 100 x 100, and the piece form is empty at
// 31 already, hovered or not being no help. Below 0, -1 selects a form of its own and -2 is empty.
TEST(TextButton, LevelsAndTheStretchedForm) {
    EXPECT_EQ(text_button_layout(32, 100, 100, 0).count, 0);
    EXPECT_EQ(text_button_layout(31, 95, 15, 1).count, 0);
    EXPECT_EQ(text_button_layout(33, 95, 15, 0).count, 0);
    EXPECT_EQ(text_button_layout(-2, 95, 15, 0).count, 0);
    // Whole-number division keeps the last step short of 32: 18 * 2 / 32 is 1, so the level is 31.
    EXPECT_EQ(text_button_layout(30, 100, 100, 0).pieces[0].level, 31);  // 32 - 18 / 16
    // t = -1: the piece set by height, level 14, glows opaque, the left glow 6 further left.
    expect_layout(text_button_layout(-1, 20, 30, 1),
                  {{124, 0, 0, 0, 14}, {126, 0, 10, 0, 14}, {130, 127, -6, -6, 0}, {132, 129, 10, -6, 0}});
    // One pixel of height changes the piece set: 30 takes the frames from 124, 31 those from 115.
    // The width of 30 adds one middle piece at 10.
    expect_layout(text_button_layout(-1, 30, 31, 0), {{115, 0, 0, 0, 14}, {116, 0, 10, 0, 14}, {117, 0, 20, 0, 14}});
    // The stretched form has no whole-sprite face, even at 100 x 100.
    EXPECT_EQ(text_button_layout(-1, 100, 100, 0).whole, 0);
}

// Picks entries where the table is irregular: negative and large hover offsets, runs out of frame
// order, gaps between runs, and numbers beyond both ends.
TEST(SpriteButtonTable, EntriesFramesAndBounds) {
    EXPECT_EQ(sprite_button_frame(1, 0), 61);
    EXPECT_EQ(sprite_button_frame(1, 1), 62);
    EXPECT_EQ(sprite_button_frame(78, 1), 11);   // hover offset -1
    EXPECT_EQ(sprite_button_frame(161, 0), 8);   // castle page button
    EXPECT_EQ(sprite_button_frame(247, 1), 42);  // hover offset 20
    EXPECT_EQ(sprite_button_frame(348, 0), 441);
    // Entries 380 to 395 count up from frame 337 to 352, then the last two are swapped: 396 has
    // 354 and 397 has 353.
    EXPECT_EQ(sprite_button_frame(396, 0), 354);
    EXPECT_EQ(sprite_button_frame(397, 1), 353 + 18);
    // Frames 1 to 9 and 11 to 17 fill entries 480 to 495, and the frame left out, 10, comes last
    // at 496.
    EXPECT_EQ(sprite_button_frame(496, 0), 10);
    EXPECT_EQ(sprite_button_frame(539, 0), 3);
    const SpriteButtonEntry* e = sprite_button_entry(49);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->collection, 45);
    EXPECT_EQ(e->fade_collection, 80);
    EXPECT_EQ(sprite_button_entry(91)->fade_collection, 0);
    // Numbers within the table that name no button give a null entry, so callers must test for it.
    for (int32_t unused : {0, 8, 57, 90, 154, 316, 343, 540, 599}) EXPECT_EQ(sprite_button_entry(unused), nullptr);
    // A number outside 0 to 599 gives no entry and frame 0, even when hovered, where an offset
    // would otherwise be added.
    for (int32_t outside : {-1, 600, 0x7FFFFF}) {
        EXPECT_EQ(sprite_button_entry(outside), nullptr);
        EXPECT_EQ(sprite_button_frame(outside, 1), 0);
    }
}

// A 4 x 3 button whose first column and whole middle row are transparent,
// loaded as collection 45, frame 1, under a spare table entry.
TEST(SpriteButtonHit, OnlyTheImagesOpaquePixelsHit) {
    using test::Gm1File;
    using test::Rle;
    Display& d = g_display;
    const uint32_t held_format = d.pixel_format;
    // The red below is a 5-5-5 colour, so the format is set before the picture is loaded. The UI
    // colours are set again after each change of format, here and at the end.
    d.pixel_format = PIXEL_FORMAT_555;
    d.set_ui_colours();
    SpriteStore& s = g_sprite_store;
    s.init_sprite_store(1u << 20, PICTURE_AREA_BYTES);
    ASSERT_EQ(s.status, 0);
    ASSERT_TRUE(alloc_sprite_button_mask(0, 0));
    Gm1File art;
    const uint16_t red = 0x7C00;
    // Each row's runs add up to the width of 4: 1 + 3, then 4 skipped, then 1 + 3. The empty row
    // still needs its skip and its end of line.
    art.add(4, 3, Rle().skip(1).lit({red, red, red}).eol().skip(4).eol().skip(1).lit({red, red, red}).eol().bytes);
    ASSERT_TRUE(s.load_gm1_bytes(45, art.bytes().data(), art.bytes().size()));
    const SpriteButtonEntry held = g_sprite_button_table[599];
    g_sprite_button_table[599] = SpriteButtonEntry{45, 1, 0, 0, 0, 0, 0};
    CurrentControl& cc = current_control;
    // Cleared first so that nothing an earlier test left in the control bears on the hit; the
    // button's corner is then (100, 50).
    cc = CurrentControl{};
    cc.sprite_index = 599;
    cc.result = 1;
    cc.x = 100;
    cc.y = 50;
    struct Case {
        int32_t dx, dy, hit;
    };
    // Besides the clear column and row, the last three points lie one pixel outside the 4 x 3
    // picture: right of it, below it and left of it.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {3, 0, 1}, {2, 1, 0}, {3, 2, 1},
                          {0, 2, 0}, {4, 0, 0}, {1, 3, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        g_cursor_set.mouse_x = 100 + c.dx;
        g_cursor_set.mouse_y = 50 + c.dy;
        EXPECT_EQ(sprite_button_hit(), c.hit) << c.dx << "," << c.dy;
    }
    int32_t w = 0, h = 0;
    // The size is that of the loaded picture, clear pixels included.
    EXPECT_TRUE(sprite_button_size(599, w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    // An entry out of the table is never hit.
    cc.sprite_index = 600;
    EXPECT_EQ(sprite_button_hit(), 0);
    g_sprite_button_table[599] = held;
    cc = CurrentControl{};
    g_cursor_set = CursorSet{};
    s.init_sprite_store(1u << 20, PICTURE_AREA_BYTES);
    d.pixel_format = held_format;
    // Called after the old format is back, so that the colours match it again.
    d.set_ui_colours();
}

// The sprite-button table as printed, entry by entry: each run's first
// entry, collection, hover offset, whether it fades (the companion
// collection 80) and its base frames; every entry no run names is empty.
TEST(SpriteButtonTable, EveryEntryAsPrinted) {
    // A stretch of neighbouring entries alike but for their frames: entry first + k has frames[k].
    // It ends where the collection, hover offset or fading changes or an empty entry follows, so
    // 78, with hover offset -1, is a run of its own.
    struct Run {
        int32_t first, collection, hover;
        bool fading;
        std::vector<int32_t> frames;
    };
    // Both ends are included: frames(438, 441) gives four frames, for entries 345 to 348.
    auto frames = [](int32_t a, int32_t b) {
        std::vector<int32_t> v;
        for (int32_t f = a; f <= b; ++f) v.push_back(f);
        return v;
    };
    // Appends to its own copy of the first list. The order counts, as a frame's place in the list
    // decides its entry.
    auto join = [](std::vector<int32_t> a, const std::vector<int32_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Run> printed = {
        {1, 79, 1, true, {61, 37, 39, 25, 101, 99, 97}},
        {9, 79, 1, true, {13, 125, 117, 123, 121, 119, 29,  31,  11,  111, 113, 109, 115, 23,
                          27, 41,  43,  47,  49,  45,  81,  35,  103, 15,  33,  155, 105, 107,
                          83, 87,  85,  141, 139, 161, 163, 173, 63,  145, 147, 153}},
        {49, 45, 1, true, {32}},
        {50, 79, 1, true, {17, 19, 13, 15, 167, 171, 157}},
        {60, 79, 1, true, {3, 21, 61, 63, 65, 143, 191, 9, 7, 17, 5, 81, 99, 95, 159, 161, 91, 163}},
        {78, 79, -1, true, {12}},
        {79, 79, 1, true, {21, 1, 51, 53, 55, 57, 59, 215, 127, 129, 131}},
        {91, 45, 0, false, {35, 38, 34, 37, 36, 39, 40}},
        {101, 46, 0, false, {6, 9, 5, 8, 10, 7, 11, 12, 13}},
        {110, 46, 1, false, {23, 25, 27, 25, 1, 3}},
        {116, 45, -1, false, {77}},
        {117, 45, 0, false, {88, 60, 61}},
        {120, 46, 0, false, {29, 31, 33, 35, 37, 39, 41, 43, 41, 43}},
        {130, 46, 1, false, {92, 94, 96, 98, 46, 48, 50, 54, 58, 60, 62, 64,
                             66, 68, 70, 76, 78, 80, 82, 84, 86, 88, 90, 74}},
        {158, 45, 1, false, {85, 81, 11, 8, 14, 17, 26, 20, 69, 30}},
        {168, 46, 1, false, {289}},
        {169, 45, 1, false, {23}},
        {170, 79, 1, true, {69,  71,  73,  75,  77,  67,  133, 135, 137, 137, 137, 151,
                            153, 165, 155, 157, 133, 133, 133, 135, 133, 133, 133}},
        {196, 46, 1, false, {392}},
        {197, 45, 1, false, {28}},
        {198, 46, 1, false, {282}},
        {199, 79, 1, true, {67}},
        {200, 46, 1, false, {136, 138, 140, 142, 134, 202, 260, 262, 236, 238, 319, 327, 329, 331,
                             333, 335, 301, 303, 321, 317, 305, 145, 147, 149, 153, 155, 159, 161,
                             163, 165, 167, 169, 175, 177, 179, 181, 183, 185, 187, 189}},
        {240, 108, 2, false, {4, 10, 16, 7, 13, 19, 1}},
        {247, 108, 20, false, {22}},
        {248, 108, 8, false, {43}},
        {249, 108, 2, false, {52,  178, 181, 169, 172, 175, 166, 163, 184, 187, 109, 106, 97,  91,  100, 112, 103,
                              94,  121, 118, 115, 124, 127, 130, 82,  88,  76,  85,  79,  73,  133, 136, 139, 157,
                              160, 148, 151, 154, 145, 64,  61,  58,  67,  70,  55,  142, 190, 193, 196, 199, 202}},
        {300, 46, 1, false, {240, 242, 244, 246, 248, 250, 252, 254, 256, 258, 258, 258, 258, 258, 258, 258}},
        {317, 46, 1, false, {264, 266, 268}},
        {320, 108, 2, false, {205, 208, 211, 214, 217, 220, 223, 226}},
        {330, 45, 1, false, {1, 3, 48, 50, 72, 62, 64, 66}},
        {340, 46, -1, false, {277}},
        {341, 46, 1, false, {278}},
        {342, 45, 0, false, {53}},
        {345, 46, 0, false, frames(438, 441)},
        {349, 152, 1, false, {71}},
        {350, 148, 16, false, {1, 18, 35, 52}},
        {354, 148, 1, false, {69}},
        {355, 150, 16, false, {1, 18, 35, 52}},
        {359, 148, 1, false, {73}},
        {360, 151, 16, false, {1, 18, 35, 52}},
        {364, 152, 16, false, {1, 18, 35, 52}},
        {368, 150, 1, false, {69}},
        {369, 151, 1, false, {52}},
        {370, 46, 1, false, {309, 311, 313, 307, 315, 323, 325, 414}},
        {378, 150, 1, false, {71}},
        {379, 151, 1, false, {54}},
        {380, 46, 18, false, join(frames(337, 352), {354, 353})},
        {400, 79, 1, false, {179, 177, 175, 181, 183, 183, 185, 187, 189, 191, 201, 69, 205, 207, 169, 169, 211}},
        {420, 45, 1, false, {78}},
        {421, 46, 1, false, {373, 379, 375, 381, 377, 383, 385, 387, 389}},
        {430, 46, 4, false, {391}},
        {431, 46, 1, false, {396}},
        {432, 156, 0, false, {127, 128, 130, 136, 137, 129, 131, 132}},
        {440, 46, 0, false, frames(422, 429)},
        {450, 156, 0, false, join(frames(133, 135), frames(138, 140))},
        {457, 46, 1, false, {416, 420, 418}},
        {460, 174, 0, false, frames(1, 16)},
        {480, 183, 0, false, join(join(frames(1, 9), frames(11, 17)), {10})},
        {500, 184, 0, false, frames(1, 13)},
        {520, 46, 1, false, {442, 444, 446}},
        {528, 79, 1, true, {89, 93}},
        {530, 156, 0, false, frames(182, 185)},
        {538, 190, 1, false, {1, 3}},
    };
    // The zeros mark an empty entry, which works because no run uses collection 0.
    struct Expected {
        int32_t collection = 0, frame = 0, hover = 0, fade = 0;
    };
    std::vector<Expected> expected(600);
    for (const Run& r : printed)
        for (size_t k = 0; k < r.frames.size(); ++k)
            expected[static_cast<size_t>(r.first) + k] = {r.collection, r.frames[k], r.hover, r.fading ? 80 : 0};
    // Goes through all 600 numbers, not just the runs, so an entry that should be empty but is
    // filled is caught as well.
    for (int32_t i = 0; i < 600; ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[static_cast<size_t>(i)];
        const SpriteButtonEntry* entry = sprite_button_entry(i);
        if (e.collection == 0) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        // A missing entry ends the test here, before the pointer is read.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->collection, e.collection);
        EXPECT_EQ(entry->base_frame, e.frame);
        EXPECT_EQ(entry->hover_offset, e.hover);
        EXPECT_EQ(entry->fade_collection, e.fade);
        EXPECT_EQ(sprite_button_frame(i, 0), e.frame);
        // The offset is signed: entry 116 goes from 77 to 76 under the pointer, entry 350 from 1
        // to 17.
        EXPECT_EQ(sprite_button_frame(i, 1), e.frame + e.hover);
    }
}

}  // namespace
}  // namespace vk
