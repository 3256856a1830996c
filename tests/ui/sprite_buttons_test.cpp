#include "ui/sprite_buttons.h"

#include "../platform/sprites/sprite_fixture.h"
#include "platform/input/mouse.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

struct Expected {
    int32_t frame, mask, x, y, level;
};

void expect_layout(const TextButtonLayout& l, std::initializer_list<Expected> pieces) {
    ASSERT_EQ(l.count, static_cast<int32_t>(pieces.size()));
    int32_t i = 0;
    for (const Expected& e : pieces) {
        const TextButtonPiece& p = l.pieces[i++];
        EXPECT_EQ(p.frame, e.frame) << "piece " << i - 1;
        EXPECT_EQ(p.mask, e.mask) << "piece " << i - 1;
        EXPECT_EQ(p.x, e.x) << "piece " << i - 1;
        EXPECT_EQ(p.y, e.y) << "piece " << i - 1;
        EXPECT_EQ(p.level, e.level) << "piece " << i - 1;
    }
}

TEST(TextButton, WholeSpriteFormsByTheFirstRuleThatFits) {
    expect_layout(text_button_layout(0, 100, 100, 0), {{179, 0, 0, 0, 14}});
    expect_layout(text_button_layout(0, 100, 99, 0), {{39, 0, -50, 0, 14}});
    expect_layout(text_button_layout(0, 30, 19, 0), {{27, 0, 5, 0, 14}});
    expect_layout(text_button_layout(0, 70, 10, 0), {{24, 0, 5, 0, 14}});
    expect_layout(text_button_layout(0, 90, 10, 0), {{42, 0, 5, 0, 14}});
    expect_layout(text_button_layout(0, 310, 35, 0), {{97, 0, 5, 0, 14}});
    // Hovered: the glow (frame + 2) through its mask (frame + 1) at the tint.
    expect_layout(text_button_layout(16, 200, 40, 1), {{39, 0, 0, 0, 23}, {41, 40, -5, -6, 16}});
    EXPECT_EQ(text_button_layout(0, 100, 100, 0).whole, 1);
}

TEST(TextButton, PieceFormRoundsTheWidthToTensAndCentresIt) {
    // 95 x 15: T = 100, the left piece at x - 2, eight middles, the right at x + 88.
    const TextButtonLayout l = text_button_layout(0, 95, 15, 0);
    ASSERT_EQ(l.count, 10);
    EXPECT_EQ(l.whole, 0);
    EXPECT_EQ(l.pieces[0].frame, 106);
    EXPECT_EQ(l.pieces[0].x, -2);
    for (int32_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(l.pieces[i].frame, 107);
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
    ASSERT_EQ(g.count, 64);  // 1 + 30 + 1 faces, as many glows
    EXPECT_EQ(g.pieces[31].frame, 108);
    EXPECT_EQ(g.pieces[31].x, 310);
    EXPECT_EQ(g.pieces[32].frame, 112);
    EXPECT_EQ(g.pieces[32].mask, 109);
    EXPECT_EQ(g.pieces[32].x, -5);
    EXPECT_EQ(g.pieces[32].y, -6);
    EXPECT_EQ(g.pieces[32].level, 0);
    EXPECT_EQ(g.pieces[33].frame, 113);
    EXPECT_EQ(g.pieces[33].x, 10);
    EXPECT_EQ(g.pieces[63].frame, 114);
    EXPECT_EQ(g.pieces[63].mask, 111);
    EXPECT_EQ(g.pieces[63].x, 310);
    // A face as wide as the largest screen still has all its pieces.
    EXPECT_EQ(text_button_layout(0, 1280, 24, 1).count, 256);
}

TEST(TextButton, LevelsAndTheStretchedForm) {
    EXPECT_EQ(text_button_layout(32, 100, 100, 0).count, 0);
    EXPECT_EQ(text_button_layout(31, 95, 15, 1).count, 0);
    EXPECT_EQ(text_button_layout(33, 95, 15, 0).count, 0);
    EXPECT_EQ(text_button_layout(-2, 95, 15, 0).count, 0);
    EXPECT_EQ(text_button_layout(30, 100, 100, 0).pieces[0].level, 31);  // 32 - 18 / 16
    // t = -1: the piece set by height, level 14, glows opaque, the left glow 6 further left.
    expect_layout(text_button_layout(-1, 20, 30, 1),
                  {{124, 0, 0, 0, 14}, {126, 0, 10, 0, 14}, {130, 127, -6, -6, 0}, {132, 129, 10, -6, 0}});
    expect_layout(text_button_layout(-1, 30, 31, 0), {{115, 0, 0, 0, 14}, {116, 0, 10, 0, 14}, {117, 0, 20, 0, 14}});
    // The stretched form has no whole-sprite face, even at 100 x 100.
    EXPECT_EQ(text_button_layout(-1, 100, 100, 0).whole, 0);
}

TEST(SpriteButtonTable, EntriesFramesAndBounds) {
    EXPECT_EQ(sprite_button_frame(1, 0), 61);
    EXPECT_EQ(sprite_button_frame(1, 1), 62);
    EXPECT_EQ(sprite_button_frame(78, 1), 11);   // hover offset -1
    EXPECT_EQ(sprite_button_frame(161, 0), 8);   // castle page button
    EXPECT_EQ(sprite_button_frame(247, 1), 42);  // hover offset 20
    EXPECT_EQ(sprite_button_frame(348, 0), 441);
    EXPECT_EQ(sprite_button_frame(396, 0), 354);
    EXPECT_EQ(sprite_button_frame(397, 1), 353 + 18);
    EXPECT_EQ(sprite_button_frame(496, 0), 10);
    EXPECT_EQ(sprite_button_frame(539, 0), 3);
    const SpriteButtonEntry* e = sprite_button_entry(49);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->collection, 45);
    EXPECT_EQ(e->fade_collection, 80);
    EXPECT_EQ(sprite_button_entry(91)->fade_collection, 0);
    for (int32_t unused : {0, 8, 57, 90, 154, 316, 343, 540, 599}) EXPECT_EQ(sprite_button_entry(unused), nullptr);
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
    d.pixel_format = PIXEL_FORMAT_555;
    d.set_ui_colours();
    SpriteStore& s = g_sprite_store;
    s.init_sprite_store(1u << 20, PICTURE_AREA_BYTES);
    ASSERT_EQ(s.status, 0);
    ASSERT_TRUE(alloc_sprite_button_mask(0, 0));
    Gm1File art;
    const uint16_t red = 0x7C00;
    art.add(4, 3, Rle().skip(1).lit({red, red, red}).eol().skip(4).eol().skip(1).lit({red, red, red}).eol().bytes);
    ASSERT_TRUE(s.load_gm1_bytes(45, art.bytes().data(), art.bytes().size()));
    const SpriteButtonEntry held = g_sprite_button_table[599];
    g_sprite_button_table[599] = SpriteButtonEntry{45, 1, 0, 0, 0, 0, 0};
    CurrentControl& cc = current_control;
    cc = CurrentControl{};
    cc.sprite_index = 599;
    cc.result = 1;
    cc.x = 100;
    cc.y = 50;
    struct Case {
        int32_t dx, dy, hit;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {3, 0, 1}, {2, 1, 0}, {3, 2, 1},
                          {0, 2, 0}, {4, 0, 0}, {1, 3, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        g_cursor_set.mouse_x = 100 + c.dx;
        g_cursor_set.mouse_y = 50 + c.dy;
        EXPECT_EQ(sprite_button_hit(), c.hit) << c.dx << "," << c.dy;
    }
    int32_t w = 0, h = 0;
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
    d.set_ui_colours();
}

}  // namespace
}  // namespace vk
