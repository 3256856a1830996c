// The goods column at the top left of the game view: each good the lord
// was given at the start shows its icon (interface icons, frame 141 + 2 x
// good) centred 12 pixels in and down from the column's corner, one row of
// 30 pixels per good, drawn where the overlay pass draws (the view
// surface, whose top-left lies at the view origin), not into the back
// surface behind it.
#include "../platform/sprites/sprite_fixture.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "ui/ingame/game_views.h"
#include "ui/overlays.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::Gm1File;
using test::Rle;
using test::SpriteFixture;

constexpr int32_t ICON_W = 8, ICON_H = 6;
constexpr int32_t ORIGIN_X = 40, ORIGIN_Y = 24;  // the screen's top-left in the view surface

uint16_t icon_colour(int32_t good) { return static_cast<uint16_t>(0x0400 * (good + 1) + 0x11); }
constexpr uint16_t WRONG_FRAME = 0x7C00;  // every frame but the goods icons

// Collection 46 with 200 frames: the goods icons ICON_W x ICON_H in their
// good's colour, every other frame a small red block.
Gm1File icon_collection() {
    Gm1File art;
    for (int32_t frame = 1; frame <= 200; ++frame) {
        const int32_t good = (frame - 141) / 2;
        if (frame >= 141 && (frame - 141) % 2 == 0 && good < GOOD_SLOTS) {
            const uint16_t c = icon_colour(good);
            art.add(ICON_W, ICON_H, Rle::image(ICON_W, ICON_H, [c](int, int) { return c; }).bytes);
        } else {
            art.add(3, 3, Rle::image(3, 3, [](int, int) { return WRONG_FRAME; }).bytes);
        }
    }
    return art;
}

TEST(GoodsColumn, EachStartGoodShowsItsIconInItsRowOnTheView) {
    SpriteFixture fixture(PIXEL_FORMAT_555);
    SpriteStore& s = test::SpriteFixture::empty_game_store();
    const Gm1File art = icon_collection();
    const std::vector<uint8_t> bytes = art.bytes();
    ASSERT_TRUE(s.load_gm1_bytes(PANEL_ICON_COLLECTION, bytes.data(), bytes.size()));

    g_screen_state = ScreenState{};
    g_screen_state.screen = SCREEN_GAME;
    g_game_facts = GameFacts{};
    g_game_view = GameViewState{};
    g_net_session.local_slot = 1;
    LordRecord& r = g_lord_records[1];
    r = LordRecord{};
    r.start_goods[GOOD_WOOD] = 120;
    r.start_goods[GOOD_STONE] = 60;
    r.start_goods[GOOD_GOLD] = 1500;
    for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
    show_overlay(OVERLAY_STATUS_ICONS, 1);
    g_display.view_origin_x = ORIGIN_X;
    g_display.view_origin_y = ORIGIN_Y;
    fixture.clear(SpriteFixture::BACKGROUND);

    draw_overlays();

    // The column's corner is (4, 4) of the screen; the icon of the n-th
    // good given is centred on (16, 16 + 30 n).
    struct Row {
        int32_t good, row;
    };
    for (const Row& row : {Row{GOOD_WOOD, 0}, Row{GOOD_STONE, 1}, Row{GOOD_GOLD, 2}}) {
        const int32_t left = 16 - ICON_W / 2, top = 16 + 30 * row.row - ICON_H / 2;
        for (int32_t y = 0; y < ICON_H; ++y)
            for (int32_t x = 0; x < ICON_W; ++x)
                ASSERT_EQ(SpriteFixture::view(ORIGIN_X + left + x, ORIGIN_Y + top + y), icon_colour(row.good))
                    << "good " << row.good << " at " << x << "," << y;
        EXPECT_EQ(SpriteFixture::view(ORIGIN_X + left - 1, ORIGIN_Y + top), SpriteFixture::BACKGROUND);
        EXPECT_EQ(SpriteFixture::view(ORIGIN_X + left, ORIGIN_Y + top + ICON_H), SpriteFixture::BACKGROUND);
    }
    // Only the three icons and the amounts' text: no other frame, and
    // nothing behind the view in the back surface.
    int32_t icon_pixels = 0, wrong_pixels = 0;
    for (int32_t y = 0; y < VIEW_HEIGHT; ++y)
        for (int32_t x = 0; x < VIEW_PITCH; ++x) {
            const uint16_t p = SpriteFixture::view(x, y);
            wrong_pixels += p == WRONG_FRAME ? 1 : 0;
            for (int32_t good : {GOOD_WOOD, GOOD_STONE, GOOD_GOLD}) icon_pixels += p == icon_colour(good) ? 1 : 0;
        }
    EXPECT_EQ(wrong_pixels, 0);
    EXPECT_EQ(icon_pixels, 3 * ICON_W * ICON_H);
    EXPECT_EQ(SpriteFixture::changed_back(), 0);

    r = LordRecord{};
    for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
    reset_overlays();
    g_screen_state = ScreenState{};
    g_display.view_origin_x = g_display.view_origin_y = 0;
    s.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
}

}  // namespace
}  // namespace vk
