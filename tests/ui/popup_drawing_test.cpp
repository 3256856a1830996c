// What a popup window draws, pixel by pixel: the title bar, the darkened
// background, the bevelled outline, the 24-pixel frame, the help page area,
// the cut at the screen's right edge, and a window that reaches over the
// game views' panel. Every registered template's place, size and flags.
#include "../platform/sprites/sprite_fixture.h"

#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "ui/help.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vk {
namespace {

using test::Gm1File;
using test::Rle;
using test::SpriteFixture;

// 555 pixels: the background (30, 30, 30) halves, and shades at level 16,
// to (15, 15, 15).
constexpr uint16_t BG = (30 << 10) | (30 << 5) | 30;
constexpr uint16_t HALF = (15 << 10) | (15 << 5) | 15;
constexpr uint16_t GREY = (9 << 10) | (17 << 5) | 25;  // the palette's grey, as this test sets it
// Frame f of the interface pieces (collection 156): a 24 x 24 square of its
// own colour, full blue (each is its own mask, opaque).
constexpr uint16_t tile(int32_t f) { return static_cast<uint16_t>((f << 10) | (3 << 5) | 31); }

// Records the rectangle the popup's content callback is given.
struct Content {
    int32_t x = -1, y = -1, w = -1, h = -1;
};
Content g_content;
void record_content(int32_t x, int32_t y, int32_t w, int32_t h) { g_content = Content{x, y, w, h}; }

class PopupDrawing : public ::testing::Test {
protected:
    SpriteFixture fx{PIXEL_FORMAT_555};
    uint16_t held_grey_ = 0;

    void SetUp() override {
        SpriteStore& s = SpriteFixture::empty_game_store();
        Gm1File pieces;
        for (int32_t f = 1; f <= 18; ++f) {
            const uint16_t c = tile(f);
            pieces.add(24, 24, Rle::image(24, 24, [c](int, int) { return c; }).bytes);
        }
        const std::vector<uint8_t> b = pieces.bytes();
        ASSERT_TRUE(s.load_gm1_bytes(156, b.data(), b.size()));
        ASSERT_EQ(g_display.width, 800);
        ASSERT_EQ(g_display.height, 600);
        held_grey_ = g_display.ui_colours[COLOUR_GREY];
        g_display.ui_colours[COLOUR_GREY] = GREY;
        g_screen_state = ScreenState{};
        g_screen_state.screen = SCREEN_MAIN_MENU;
        g_menu_panel_stack = MenuPanelStack{};
        g_cursor_set = CursorSet{};
        popup_window_init(g_popup_main, 0);
        popup_window_init(g_popup_slider, 1);
        fx.clear(BG);
        g_content = Content{};
    }
    void TearDown() override {
        open_popup(g_popup_main, POPUP_NONE, 0);
        g_popup_main.over_panel = 0;
        g_display.ui_colours[COLOUR_GREY] = held_grey_;
        g_screen_state = ScreenState{};
        g_cursor_set = CursorSet{};
        g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
    }

    // A template of the test's own, registered once (the registry keeps it).
    // Registered once for the program (the registry keeps it); later cases
    // change it in place.
    static void popup(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags) {
        if (PopupTemplate* t = find_popup_template(id)) {
            *t = PopupTemplate{id, x, y, w, h, flags, record_content, nullptr, t->next};
            return;
        }
        static PopupTemplate kept[8];
        static int32_t used = 0;
        ASSERT_LT(used, 8);
        register_popup_template(kept[used++], id, x, y, w, h, flags, record_content, nullptr);
    }
};

enum Expect { UNCHANGED, TITLE_GREY, HALVED, TILE };

struct Probe {
    int32_t dx, dy;  // from the window's corner
    Expect expect;
    int32_t frame = 0;  // TILE: the piece's frame
};

struct FlagCase {
    const char* what;
    int32_t flags;
    int32_t x, y, w, h;  // the template
    std::vector<Probe> probes;
    Content content;  // relative to the corner; w, h
};

// A 120 x 96 window at (200, 100) of the 800 x 600 layout, each flag alone
// and the debug pages' set; then one wider than the screen, cut at its
// right edge.
TEST_F(PopupDrawing, EachFlagDrawsItsPartOfTheWindow) {
    const FlagCase cases[] = {
        {"no flags: only the content",
         0x0,
         200,
         100,
         120,
         96,
         {{0, 0, UNCHANGED}, {60, 48, UNCHANGED}, {119, 95, UNCHANGED}},
         {0, 0, 120, 96}},
        {"2: a grey title bar 12 rows high across the window",
         0x2,
         200,
         100,
         120,
         96,
         {{0, 0, TITLE_GREY},
          {119, 11, TITLE_GREY},
          {0, 12, UNCHANGED},
          {119, 12, UNCHANGED},
          {120, 0, UNCHANGED},
          {-1, 0, UNCHANGED}},
         {0, 12, 120, 84}},
        {"8: every pixel under the window halved",
         0x8,
         200,
         100,
         120,
         96,
         {{0, 0, HALVED}, {119, 95, HALVED}, {120, 50, UNCHANGED}, {50, 96, UNCHANGED}, {-1, 0, UNCHANGED}},
         {0, 0, 120, 96}},
        {"2, 4, 8: the debug pages' title, and the halving below it",
         0x2 | 0x4 | 0x8,
         200,
         100,
         120,
         96,
         {{0, 11, TITLE_GREY}, {119, 11, TITLE_GREY}, {0, 12, HALVED}, {119, 95, HALVED}, {0, 96, UNCHANGED}},
         {0, 12, 120, 84}},
        // The bevel's corners cut 22 pixels in on the top and bottom rows,
        // one on the 22nd row from either end, none from the 23rd.
        {"0x10: the bevelled outline, corner 22",
         0x10,
         200,
         100,
         120,
         96,
         {{0, 0, UNCHANGED},
          {21, 0, UNCHANGED},
          {22, 0, HALVED},
          {97, 0, HALVED},
          {98, 0, UNCHANGED},
          {0, 21, UNCHANGED},
          {1, 21, HALVED},
          {0, 22, HALVED},
          {119, 22, HALVED},
          {0, 73, HALVED},
          {0, 74, UNCHANGED},
          {21, 95, UNCHANGED},
          {22, 95, HALVED}},
         {0, 0, 120, 96}},
        {"2 and 0x10: the bevel starts below the title",
         0x2 | 0x10,
         200,
         100,
         120,
         96,
         {{0, 0, TITLE_GREY}, {0, 12, UNCHANGED}, {22, 12, HALVED}, {0, 33, UNCHANGED}, {0, 34, HALVED}},
         {0, 12, 120, 84}},
        // 110 x 90 is raised to 120 x 96 when the window opens.
        {"0x200: the 24-pixel frame of pieces 1-3, 7 and 9, 13-15, shaded inside",
         0x200,
         200,
         100,
         110,
         90,
         {{0, 0, TILE, 1},     {23, 23, TILE, 1},  {24, 0, TILE, 2},   {71, 23, TILE, 2},    {72, 0, TILE, 2},
          {96, 0, TILE, 3},    {119, 23, TILE, 3}, {0, 24, TILE, 7},   {23, 71, TILE, 7},    {96, 24, TILE, 9},
          {119, 71, TILE, 9},  {0, 72, TILE, 13},  {24, 72, TILE, 14}, {95, 95, TILE, 14},   {96, 72, TILE, 15},
          {119, 95, TILE, 15}, {24, 24, HALVED},   {95, 71, HALVED},   {120, 50, UNCHANGED}, {50, 96, UNCHANGED}},
         {0, 0, 120, 96}},
        {"0x20: the same frame round the help page",
         0x20,
         200,
         100,
         110,
         90,
         {{0, 0, TILE, 1}, {96, 0, TILE, 3}, {0, 24, TILE, 7}, {96, 72, TILE, 15}, {24, 24, HALVED}, {95, 71, HALVED}},
         {0, 0, 120, 96}},
        // 1000 wide at x 0 of an 800-pixel screen: drawn 800 wide, so the
        // bevel's right corner stands at the screen's edge.
        {"cut at the right edge: the bevel's corner",
         0x10,
         0,
         100,
         1000,
         96,
         {{777, 0, HALVED}, {778, 0, UNCHANGED}, {799, 0, UNCHANGED}, {799, 22, HALVED}, {798, 21, HALVED}},
         {0, 0, 800, 96}},
        {"cut at the right edge: the title bar ends on the screen",
         0x2 | 0x8,
         0,
         100,
         1000,
         96,
         {{799, 0, TITLE_GREY}, {799, 95, HALVED}, {0, 96, UNCHANGED}},
         {0, 12, 800, 84}},
    };
    constexpr int32_t ID = 4300;
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        fx.clear(BG);
        g_content = Content{};
        popup(ID, c.x, c.y, c.w, c.h, c.flags);
        open_popup(g_popup_main, ID, 0);
        ASSERT_EQ(g_popup_main.shown.x, c.x);
        ASSERT_EQ(g_popup_main.shown.y, c.y);
        draw_popup(g_popup_main);
        for (const Probe& p : c.probes) {
            const uint16_t got = SpriteFixture::back(c.x + p.dx, c.y + p.dy);
            const uint16_t want = p.expect == UNCHANGED    ? BG
                                  : p.expect == TITLE_GREY ? GREY
                                  : p.expect == HALVED     ? HALF
                                                           : tile(p.frame);
            EXPECT_EQ(got, want) << "at (" << p.dx << ", " << p.dy << ")";
        }
        EXPECT_EQ(std::count_if(g_display.view_pixels, g_display.view_pixels + VIEW_PITCH * VIEW_HEIGHT,
                                [](uint16_t v) { return v != BG; }),
                  0)
            << "off the game views the window draws on the back surface";
        EXPECT_EQ(g_content.x, c.x + c.content.x);
        EXPECT_EQ(g_content.y, c.y + c.content.y);
        EXPECT_EQ(g_content.w, c.content.w);
        EXPECT_EQ(g_content.h, c.content.h);
    }
}

// A framed window's size is raised to the next multiple of 24: one pixel
// over a multiple takes a whole row or column of pieces more.
TEST_F(PopupDrawing, AFramedWindowGrowsToWholePieces) {
    constexpr int32_t ID = 4302;
    struct Case {
        int32_t flags, w, h, width, height;
    };
    const Case cases[] = {
        {0x200, 121, 97, 144, 120}, {0x200, 120, 96, 120, 96}, {0x200, 1, 24, 24, 24},
        {0x20, 121, 25, 144, 48},   {0x10, 121, 97, 121, 97},  {0x0, 121, 97, 121, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        popup(ID, 100, 100, c.w, c.h, c.flags);
        open_popup(g_popup_main, ID, 0);
        EXPECT_EQ(g_popup_main.shown.width, c.width);
        EXPECT_EQ(g_popup_main.shown.height, c.height);
    }
}

// Flag 0x20 tells the help viewer the window's rectangle each time the
// window is drawn, below a title bar when there is one; a window without it
// leaves the help viewer's rectangle alone.
TEST_F(PopupDrawing, TheHelpAreaFlagSetsTheHelpPageAreaWhenDrawn) {
    constexpr int32_t ID = 4301;
    HelpViewer& v = g_help_viewer;
    const HelpViewer held = v;
    struct Case {
        int32_t flags, x, y;
        int32_t window_x, window_y, window_w, window_h;
    };
    const Case cases[] = {
        {0x20, 200, 100, 200, 100, 120, 96},
        {0x20, 320, 40, 320, 40, 120, 96},
        {0x20 | 0x2, 200, 100, 200, 112, 120, 84},
        {0x200, 200, 100, -7, -7, -7, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        v.window_x = v.window_y = v.window_width = v.window_height = -7;
        popup(ID, c.x, c.y, 110, 90, c.flags);
        open_popup(g_popup_main, ID, 0);
        EXPECT_EQ(v.window_x, -7) << "opening alone sets nothing";
        draw_popup(g_popup_main);
        EXPECT_EQ(v.window_x, c.window_x);
        EXPECT_EQ(v.window_y, c.window_y);
        EXPECT_EQ(v.window_width, c.window_w);
        EXPECT_EQ(v.window_height, c.window_h);
    }
    v = held;
}

// The free-build events list (408 x 540, in its frame 408 x 552) centred
// above the 128-row panel of an 800 x 600 game view would start 40 rows
// above the screen: it starts at the top, whole on the screen, and its rows
// over the panel (472 to 551) are drawn on the panel, over the panel's own
// picture; the rest of the panel is left as it was.
TEST_F(PopupDrawing, AWindowTallerThanTheRoomAboveThePanelIsDrawnOverThePanel) {
    constexpr uint16_t PANEL = (20 << 10) | (10 << 5) | 4;  // the panel's picture
    constexpr uint16_t PANEL_SHADED = (10 << 10) | (5 << 5) | 2;
    g_screen_state.screen = SCREEN_GAME;
    g_screen_state.sub_screen = 1;
    g_display.view_origin_x = 40;
    g_display.view_origin_y = 30;
    auto paint_panel = [&] {
        for (int32_t y = 472; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) SpriteFixture::back(x, y) = PANEL;
    };
    paint_panel();
    open_popup(g_popup_main, POPUP_FREEBUILD_EVENTS, 0);
    const PopupTemplate& t = g_popup_main.shown;
    ASSERT_EQ(t.x, 196);  // 400 - 204
    ASSERT_EQ(t.y, 0);
    ASSERT_EQ(t.width, 408);
    ASSERT_EQ(t.height, 552);
    g_display.present_request = 0;
    draw_popup(g_popup_main);
    // The title's frame row on the view, where the screen's top shows it.
    EXPECT_EQ(SpriteFixture::view(40 + 196, 30 + 0), tile(1));
    EXPECT_EQ(SpriteFixture::view(40 + 196 + 407, 30 + 23), tile(3));
    // On the panel: the frame's sides and bottom row, the shaded inside.
    EXPECT_EQ(SpriteFixture::back(196, 472), tile(7));
    EXPECT_EQ(SpriteFixture::back(196 + 407, 527), tile(9));
    EXPECT_EQ(SpriteFixture::back(196, 528), tile(13));
    EXPECT_EQ(SpriteFixture::back(196 + 200, 551), tile(14));
    EXPECT_EQ(SpriteFixture::back(196 + 407, 551), tile(15));
    EXPECT_EQ(SpriteFixture::back(300, 500), PANEL_SHADED);
    // Beside and below the window the panel is untouched.
    EXPECT_EQ(SpriteFixture::back(195, 500), PANEL);
    EXPECT_EQ(SpriteFixture::back(196 + 408, 500), PANEL);
    EXPECT_EQ(SpriteFixture::back(300, 552), PANEL);
    EXPECT_EQ(SpriteFixture::back(300, 471), BG) << "above the panel the screen shows the view";
    EXPECT_EQ(g_display.present_request, 2) << "the panel's rows go to the screen";
    g_display.present_request = 1;
    draw_popup(g_popup_main);
    EXPECT_EQ(g_display.present_request, 1) << "a whole picture asked for stays asked for";

    // While the window covers the panel the panel is drawn whole each frame
    // (its shading is laid on the panel's own picture, never on itself),
    // and once more when it has gone.
    g_screen_state.panel_redraw = 0;
    popup_input(g_popup_main);
    EXPECT_EQ(g_screen_state.panel_redraw, 1);
    open_popup(g_popup_main, POPUP_NONE, 0);
    g_screen_state.panel_redraw = 0;
    popup_input(g_popup_main);
    EXPECT_EQ(g_screen_state.panel_redraw, 1) << "the frame after it closed";
    g_screen_state.panel_redraw = 0;
    popup_input(g_popup_main);
    EXPECT_EQ(g_screen_state.panel_redraw, 0) << "and no more";

    // With the panel hidden the view fills the screen: nothing on the back
    // surface.
    g_screen_state.sub_screen = PANEL_HIDDEN;
    paint_panel();
    open_popup(g_popup_main, POPUP_FREEBUILD_EVENTS, 0);
    draw_popup(g_popup_main);
    EXPECT_EQ(SpriteFixture::back(300, 500), PANEL);
    EXPECT_EQ(SpriteFixture::view(40 + 196, 30 + 528), tile(13));
    g_screen_state.panel_redraw = 0;
    popup_input(g_popup_main);
    EXPECT_EQ(g_screen_state.panel_redraw, 0);
    g_display.view_origin_x = g_display.view_origin_y = 0;
}

// The slider window (204 x 17): the bar picture (frame 270 of collection
// 46) at its corner, the slider 2 pixels in, 200 x 15, shaded at level 12,
// its knob at least 10 pixels long in the light panel colour: at the
// scale's start for the lowest value, at its end (200 - 10 = 190 in) for
// the highest.
TEST_F(PopupDrawing, TheSliderWindowDrawsItsBarAndKnob) {
    constexpr uint16_t KNOB = 0x7FFF, BAR = (1 << 10) | (2 << 5) | 3;
    constexpr uint16_t SHADED = (11 << 10) | (11 << 5) | 11;  // 30 x 12 / 32
    SpriteStore& s = g_sprite_store;
    Gm1File icons;
    for (int32_t f = 1; f <= 270; ++f) {
        const uint16_t c = f == 270 ? BAR : 0x0001;
        icons.add(1, 1, Rle::image(1, 1, [c](int, int) { return c; }).bytes);
    }
    const std::vector<uint8_t> b = icons.bytes();
    ASSERT_TRUE(s.load_gm1_bytes(46, b.data(), b.size()));
    const uint16_t held_knob = g_display.ui_colours[COLOUR_PARCHMENT];
    g_display.ui_colours[COLOUR_PARCHMENT] = KNOB;
    struct Case {
        int32_t value, knob_from;
    };
    for (const Case& c : {Case{0, 0}, Case{1000, 190}}) {
        SCOPED_TRACE(c.value);
        fx.clear(BG);
        int32_t target = 0;
        init_slider_popup(g_popup_slider, 0, 1000, c.value, &target, nullptr);
        open_popup_at(g_popup_slider, POPUP_SLIDER, 200, 300);
        draw_popup(g_popup_slider);
        const int32_t x = 202, y = 302;  // the slider's corner
        EXPECT_EQ(SpriteFixture::back(200, 300), BAR);
        EXPECT_EQ(SpriteFixture::back(x + c.knob_from, y), KNOB);
        EXPECT_EQ(SpriteFixture::back(x + c.knob_from + 9, y + 14), KNOB);
        EXPECT_NE(SpriteFixture::back(x + c.knob_from + 10, y), KNOB);
        EXPECT_NE(SpriteFixture::back(x + c.knob_from, y + 15), KNOB);
        if (c.knob_from > 0) {
            EXPECT_NE(SpriteFixture::back(x + c.knob_from - 1, y), KNOB);
        }
        // The shaded bar beside the knob, and nothing beyond it.
        const int32_t bare = c.knob_from == 0 ? 199 : 0;
        EXPECT_EQ(SpriteFixture::back(x + bare, y), SHADED);
        EXPECT_EQ(SpriteFixture::back(x + bare, y + 14), SHADED);
        EXPECT_EQ(SpriteFixture::back(x + bare, y + 15), BG);
        EXPECT_EQ(SpriteFixture::back(x - 1, y + 5), BG);
        EXPECT_EQ(SpriteFixture::back(x + 200, y + 5), BG);
        open_popup(g_popup_slider, POPUP_NONE, 0);
    }
    g_display.ui_colours[COLOUR_PARCHMENT] = held_knob;
}

// Every registered popup: its place in the 800 x 600 layout (-1 centred),
// its size and its flags.
TEST(PopupTemplates, EveryPopupHasItsPlaceSizeAndFlags) {
    struct Row {
        int32_t id, x, y, w, h, flags;
    };
    constexpr int32_t C = -1;
    constexpr int32_t DEBUG = 0x2 | 0x4 | 0x8;
    const Row rows[] = {
        {1, 267, 3, 400, 242, DEBUG},   {2, 267, 3, 400, 142, DEBUG}, {3, 267, 3, 400, 200, DEBUG},
        {4, 167, 3, 500, 200, DEBUG},   {5, C, C, 500, 357, 0x200},   {6, C, C, 500, 357, 0x200},
        {7, C, C, 500, 357, 0x200},     {8, C, C, 500, 357, 0x200},   {9, C, C, 700, 397, 0x200},
        {10, C, C, 700, 397, 0x200},    {11, C, C, 450, 150, 0x200},  {12, C, C, 500, 357, 0x200},
        {13, C, C, 500, 357, 0x200},    {14, C, 80, 400, 100, 0x200}, {15, C, C, 504, 336, 0x20},
        {17, 150, 80, 500, 408, 0x200}, {18, C, C, 500, 360, 0x200},  {19, 0, 0, 0, 0, 0},
        {21, C, C, 500, 100, 0x200},    {22, C, C, 500, 150, 0x10},   {23, 0, 0, 204, 17, 0},
        {24, 0, 0, 240, 0, 0},          {25, C, C, 400, 230, 0x20},   {26, C, 30, 696, 408, 0x200 | 0x1000},
        {27, 20, 20, 760, 220, 0x200},  {28, C, C, 768, 432, 0x20},   {29, C, C, 500, 150, 0x200},
        {30, 400, 0, 400, 600, 0},      {31, C, C, 400, 300, 0x200},  {32, C, C, 408, 200, 0x200},
        {33, C, C, 400, 235, 0x200},    {34, C, 10, 400, 200, 0x200}, {35, C, C, 500, 200, 0x200},
        {36, C, 100, 500, 200, 0x200},  {37, C, C, 408, 230, 0x200},  {38, C, C, 700, 440, 0x200},
        {39, C, C, 408, 540, 0x200},    {40, C, C, 408, 144, 0x200},  {41, C, C, 408, 168, 0x200},
        {100, C, C, 663, 440, 0x200},   {101, C, C, 600, 390, 0x200}, {102, C, C, 600, 390, 0x200},
        {103, C, C, 700, 440, 0x200},   {104, C, C, 700, 510, 0x200}, {105, C, C, 600, 470, 0x200},
        {108, C, C, 700, 540, 0x200},   {109, C, C, 760, 540, 0x200}, {110, C, C, 700, 460, 0x200},
        {111, C, C, 600, 440, 0x200},   {112, C, C, 700, 540, 0x200}, {113, C, 20, 600, 150, 0x800},
        {114, C, 20, 600, 150, 0x800},  {115, C, C, 400, 240, 0x200}, {116, C, C, 400, 240, 0x200},
        {200, 267, 3, 500, 302, DEBUG}, {201, 4, 4, 600, 414, DEBUG}, {202, 267, 3, 400, 142, DEBUG},
    };
    static_assert(std::size(rows) == 57);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const PopupTemplate* t = find_popup_template(r.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->id, r.id);
        EXPECT_EQ(t->x, r.x);
        EXPECT_EQ(t->y, r.y);
        EXPECT_EQ(t->width, r.w);
        EXPECT_EQ(t->height, r.h);
        EXPECT_EQ(t->flags, r.flags);
    }
    for (int32_t id : {0, 16, 20, 42, 99, 106, 107, 117, 199, 203}) EXPECT_EQ(find_popup_template(id), nullptr) << id;
}

}  // namespace
}  // namespace vk
