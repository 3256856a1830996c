/*
 * Tests how SpriteStore loads TGX pictures into its fixed picture area and draws them, with each
 * test run in both the 555 and the 565 pixel format. Small hand-made pictures are written to the
 * scratch folder, loaded into slots counted up from 0 or down from 99, and drawn, and then single
 * pixels of the back and view surfaces are compared. Further tests cover the campaign palettes and
 * the copying of panel rectangles from the back buffer to the view surface. Slot counters, draw
 * targets and g_display are shared state that steers later calls, so tests set them first.
 */
#include "platform/gfx/pictures.h"

#include "../files/scratch_folder.h"
#include "../sprites/sprite_fixture.h"
#include "platform/sprites/shade_table.h"
#include "ui/widgets.h"
#include "world/world_view.h"

namespace vk {
namespace {

using test::Rle;
using test::SpriteFixture;

// Tests take a pixel that still has this value as one that no draw has touched.
constexpr uint16_t BG = SpriteFixture::BACKGROUND;

// Builds a picture file: width and height as 4 bytes each, then the stream from offset 8. The
// stream is not checked against the size, so a test can make a file that contradicts its own
// header.
std::string tgx(uint32_t w, uint32_t h, const Rle& stream) {
    std::string out(8, '\0');
    std::memcpy(out.data(), &w, 4);
    std::memcpy(out.data() + 4, &h, 4);
    out.append(stream.bytes.begin(), stream.bytes.end());
    return out;
}

// A w x 1 picture of one repeated pixel (the file is 8 + 4 bytes for w <= 32).
std::string flat(uint32_t w, uint16_t pixel) { return tgx(w, 1, Rle().rep(static_cast<int>(w), pixel).eol()); }

// ScratchFolder is a plain Test, so the parameter support is mixed in through WithParamInterface.
class PicturesTest : public test::ScratchFolder, public ::testing::WithParamInterface<uint32_t> {
protected:
    std::unique_ptr<SpriteFixture> fx;
    // Borrowed from fx->store; it must be taken again whenever that store is replaced.
    SpriteStore* s = nullptr;
    bool f565() const { return GetParam() == PIXEL_FORMAT_565; }
    // What a 5-5-5 file pixel should be after loading: converted in 565, unchanged in 555.
    uint16_t loaded(uint16_t p) const { return f565() ? pixel_555_to_565(p) : p; }
    static uint16_t& back(int x, int y) { return SpriteFixture::back(x, y); }
    static uint16_t& view(int x, int y) { return SpriteFixture::view(x, y); }

    void SetUp() override {
        // The scratch folder is entered first, so the relative gfx and gfx8 paths resolve inside
        // it.
        ScratchFolder::SetUp();
        fx = std::make_unique<SpriteFixture>(GetParam());
        s = fx->store.get();
        s->set_pool_clip_full();
    }
    void TearDown() override {
        // Undoes SetUp in reverse, and resets the globals in between so that nothing set here
        // reaches the next test.
        fx.reset();
        g_ui_root = UiRoot{};
        g_world_view = WorldView{};
        ScratchFolder::TearDown();
    }
    // A store whose picture area holds `bytes`.
    void small_area(size_t bytes) {
        // The assignment frees the old store with its slots, so s is taken again and both clips
        // are set anew on the new one.
        fx->store = std::make_unique<SpriteStore>(size_t{1} << 16, bytes);
        s = fx->store.get();
        s->reset_screen_clip();
        s->set_pool_clip_full();
    }
};

TEST_P(PicturesTest, BottomSeriesFillsTheAreaFromItsStart) {
    // Room for exactly three of the 12-byte pictures.
    small_area(36);
    // 0x0011 and 0x0012 use only blue bits, which sit in the same place in 555 and 565, so the
    // expected pixels need no conversion.
    put("gfx/a.tgx", flat(4, 0x0011));  // 12 bytes each
    put("gfx/b.tgx", flat(4, 0x0012));
    // 8 bytes of header, 3 for the repeat, 1 for the end of line and 1 for the extra skip.
    put("gfx/big.tgx", tgx(4, 1, Rle().rep(4, 1).eol().skip(1)));  // 13 bytes
    s->bottom_slot_count = 0;
    EXPECT_EQ(s->load_image_to_pool("a.tgx"), 0);
    EXPECT_EQ(s->picture_slots[0].offset, 0u);
    EXPECT_EQ(s->load_image_to_pool("b.tgx"), 1);
    EXPECT_EQ(s->picture_slots[1].offset, 12u);
    EXPECT_EQ(s->load_image_to_pool("big.tgx"), -1);  // 24 + 13 > 36
    // The refused picture used up neither a slot nor bytes, so this one gets slot 2 at offset 24
    // and ends at 36.
    EXPECT_EQ(s->load_image_to_pool("a.tgx"), 2);     // exactly the space left
    EXPECT_EQ(s->load_image_to_pool("missing.tgx"), -1);
    EXPECT_EQ(s->bottom_slot_count, 3);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(s->pooled_image_size(1, w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 1);
    EXPECT_FALSE(s->pooled_image_size(3, w, h));
    // A fresh series starts at the bottom again; old slots are gone.
    s->bottom_slot_count = 0;
    // The count alone decides which bottom slots are valid: slot 1 was filled above, yet has no
    // size once the count is 0.
    EXPECT_FALSE(s->pooled_image_size(1, w, h));
    EXPECT_EQ(s->load_image_to_pool("b.tgx"), 0);
    s->draw_pooled_image(0, 5, 5);
    EXPECT_EQ(back(5, 5), 0x0012);
}

TEST_P(PicturesTest, TopSeriesFillsDownwardAndTheSeriesNeverMeet) {
    small_area(40);
    put("gfx/a.tgx", flat(4, 0x0011));  // 12 bytes
    s->top_slot = 99;
    // Starting a top series takes both settings: 99 as the next slot, and no bytes used from the
    // top so far.
    s->picture_slots[99].used_from_top = 0;
    EXPECT_EQ(s->load_image_to_pool_top("a.tgx"), 99);
    EXPECT_EQ(s->picture_slots[99].offset, 40u - 12u);  // ends at the area's end
    EXPECT_EQ(s->load_image_to_pool_top("a.tgx"), 98);
    // The second picture goes below the first, at 40 - 24 = 16, which leaves bytes 0 to 15 for the
    // bottom series.
    EXPECT_EQ(s->picture_slots[98].offset, 40u - 24u);
    EXPECT_EQ(s->top_slot, 97);
    // 16 bytes are left: one bottom picture fits, a second would reach the top series.
    s->bottom_slot_count = 0;
    EXPECT_EQ(s->load_image_to_pool("a.tgx"), 0);
    EXPECT_EQ(s->load_image_to_pool("a.tgx"), -1);
    // Only 16 - 12 = 4 bytes are left between the two series, too few from either side.
    EXPECT_EQ(s->load_image_to_pool_top("a.tgx"), -1);
    // Drawing all three shows that no load overwrote the bytes of another.
    s->draw_pooled_image(99, 0, 0);
    s->draw_pooled_image(98, 0, 1);
    s->draw_pooled_image(0, 0, 2);
    EXPECT_EQ(back(3, 0), 0x0011);
    EXPECT_EQ(back(3, 1), 0x0011);
    EXPECT_EQ(back(3, 2), 0x0011);
    // Slot numbers out of range are refused.
    s->top_slot = 100;
    EXPECT_EQ(s->load_image_to_pool_top("a.tgx"), -1);
    EXPECT_EQ(s->load_image_to_pool("a.tgx"), -1);
    s->top_slot = 99;
    s->bottom_slot_count = 99;
    EXPECT_EQ(s->load_image_to_pool("a.tgx"), -1);
    s->bottom_slot_count = -1;
    EXPECT_EQ(s->load_image_to_pool("a.tgx"), -1);
}

TEST_P(PicturesTest, BadPicturesAreRefusedWithAReason) {
    // Among the cases are a file shorter than the 8-byte header, two lines declared with one
    // present, and a line of 3 pixels in a width of 4. In cut.tgx, 12 - 8 = 4 stream bytes remain:
    // the token and one and a half of its four pixels.
    const std::pair<const char*, std::string> cases[] = {
        {"short.tgx", std::string("abc")},
        {"wide.tgx", tgx(0x10000, 1, Rle().eol())},
        {"lines.tgx", tgx(4, 2, Rle().rep(4, 1).eol())},
        {"sum.tgx", tgx(4, 1, Rle().rep(3, 1).eol())},
        {"kind.tgx", tgx(4, 1, Rle().rep(4, 1).eol(0x60))},
        {"cut.tgx", tgx(4, 1, Rle().lit({1, 2, 3, 4})).substr(0, 12)},
    };
    s->bottom_slot_count = 0;
    for (const auto& [name, bytes] : cases) {
        put(std::string("gfx/") + name, bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(s->load_image_to_pool(name), -1) << name;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("gfx\\") + name + " refused"), std::string::npos) << err;
        // A refusal must not move the count, or the next picture would get the wrong slot.
        EXPECT_EQ(s->bottom_slot_count, 0) << name;
    }
    // The palettised check lets lines end early, but not run long.
    put("gfx8/short_line.tgx", tgx(4, 1, Rle::palettised().rep(2, 1).eol()));
    put("gfx8/long_line.tgx", tgx(4, 1, Rle::palettised().rep(5, 1).eol()));
    EXPECT_EQ(s->load_image8_to_pool("short_line.tgx"), 0);
    // Captured only to keep the expected message out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(s->load_image8_to_pool("long_line.tgx"), -1);
    testing::internal::GetCapturedStderr();

    // A missing picture, and one larger than the room left: one line each,
    // naming the file and the reason.
    small_area(16);
    put("gfx/big.tgx", tgx(4, 1, Rle().lit({1, 2, 3, 4}).eol()));  // 18 bytes
    const std::pair<const char*, const char*> lines[] = {{"missing.tgx", "not found"},
                                                         {"big.tgx", "larger than the room left"}};
    for (const auto& [name, reason] : lines) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(s->load_image_to_pool(name), -1) << name;
        EXPECT_EQ(s->load_image_to_pool_top(name), -1) << name;
        const std::string err = testing::internal::GetCapturedStderr();
        // Two newlines for two calls: the bottom and the top loader each print one line with the
        // same wording.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        EXPECT_NE(err.find(std::string("pictures: gfx\\") + name + " refused: " + reason), std::string::npos) << err;
    }
}

TEST_P(PicturesTest, SixteenBitPicturesAreConvertedPalettisedOnesNot) {
    put("gfx/white.tgx", tgx(3, 1, Rle().lit({0x7FFF, 0xF81F}).rep(1, 0x7FFF).eol()));
    put("gfx8/indexed.tgx", tgx(3, 1, Rle::palettised().lit({1, 2, 0xFF}).eol()));
    s->bottom_slot_count = 0;
    ASSERT_EQ(s->load_image_to_pool("white.tgx"), 0);
    ASSERT_EQ(s->load_image8_to_pool("indexed.tgx"), 1);
    s->draw_pooled_image(0, 0, 0);
    EXPECT_EQ(back(0, 0), loaded(0x7FFF));
    // This value comes through unchanged in 565 as well, while the white pixels on both sides of
    // it are converted.
    EXPECT_EQ(back(1, 0), 0xF81F);
    EXPECT_EQ(back(2, 0), loaded(0x7FFF));
    // After the 8 header bytes come one token byte and the indices 1, 2 and 0xFF, so the third
    // index is at 8 + 3, still as it was in the file.
    EXPECT_EQ(s->picture_area[s->picture_slots[1].offset + 8 + 3], 0xFF);
    // Each picture only through its own kind of draw.
    fx->clear(BG);
    s->draw_pooled_image(1, 0, 0);
    s->draw_pooled_image_indexed(0, 0, 0, 0);
    // Slot 2 has not been loaded, and -1 and 100 are not slot numbers; these calls draw nothing
    // either.
    s->draw_pooled_image(2, 0, 0);
    s->draw_pooled_image(-1, 0, 0);
    s->draw_pooled_image(100, 0, 0);
    EXPECT_EQ(SpriteFixture::changed_back(), 0);
    // The third pixel has index 0xFF, so setting this one entry of palette 2 decides the colour at
    // x = 2.
    s->campaign_palettes[2][0xFF] = 0x1357;
    s->draw_pooled_image_indexed(1, 0, 0, 2);
    EXPECT_EQ(back(2, 0), 0x1357);
    // The palette must not stay set as an override, or it would colour later draws.
    EXPECT_EQ(s->palette_override, nullptr);
    s->draw_pooled_image_indexed(1, 0, 1, 6);  // no such palette
    EXPECT_EQ(back(2, 1), BG);
    fx->clear(0);
    // White in the pixel format under test, so the shaded result can be compared with shade_pixel
    // for the same format.
    s->campaign_palettes[2][0xFF] = f565() ? 0xFFFF : 0x7FFF;
    s->draw_pooled_image_indexed_level(1, 0, 0, 0x01000002, 16);  // the palette is the low 24 bits
    ensure_shade_tables();
    EXPECT_EQ(back(2, 0), shade_pixel(s->campaign_palettes[2][0xFF], 16, f565()));
    s->draw_pooled_image_indexed_level(1, 0, 1, 2, 32);
    EXPECT_EQ(back(2, 1), 0);
}

TEST_P(PicturesTest, TintedDrawsAndTheirTarget) {
    put("gfx/p.tgx", flat(2, 0x0011));
    put("gfx/skip.tgx", tgx(2, 1, Rle().skip(1).rep(1, 1).eol()));
    s->bottom_slot_count = 0;
    ASSERT_EQ(s->load_image_to_pool("p.tgx"), 0);
    ASSERT_EQ(s->load_image_to_pool("skip.tgx"), 1);
    EXPECT_FALSE(s->pooled_image_starts_with_skip(0));
    EXPECT_TRUE(s->pooled_image_starts_with_skip(1));
    // A slot that has not been loaded answers false.
    EXPECT_FALSE(s->pooled_image_starts_with_skip(7));
    // Levels 32 and -1 draw nothing at all, while level 0 gives the picture's own pixel.
    s->draw_pooled_image_tinted(0, 0, 0, 32);
    s->draw_pooled_image_tinted(0, 0, 0, -1);
    EXPECT_EQ(SpriteFixture::changed_back(), 0);
    s->draw_pooled_image_tinted(0, 0, 0, 0);
    EXPECT_EQ(back(1, 0), 0x0011);
    // Pictures go to picture_target and leave draw_target as it was.
    s->picture_target = 1;
    s->draw_target = 0;
    s->draw_pooled_image(0, 4, 4);
    EXPECT_EQ(view(5, 4), 0x0011);
    EXPECT_EQ(s->draw_target, 0);
    // The clip ends before column 5, so of the two pixels drawn from x = 4 only the first appears.
    s->set_pool_clip(0, 0, 5, 100);
    s->draw_pooled_image_clipped(0, 4, 6);
    EXPECT_EQ(view(4, 6), 0x0011);
    EXPECT_EQ(view(5, 6), BG);
}

TEST_P(PicturesTest, MaskedPictureUsesTheMaskPictureBlueChannel) {
    ASSERT_TRUE(alloc_sprite_button_mask(0, 0));
    put("gfx/p.tgx", flat(3, 0x001F));
    // The three columns cover the three kinds of mask pixel: blue 0, blue 31 and one the mask
    // skips.
    put("gfx/mask.tgx", tgx(3, 1, Rle().lit({0, 31}).skip(1).eol()));
    s->bottom_slot_count = 0;
    ASSERT_EQ(s->load_image_to_pool("p.tgx"), 0);
    ASSERT_EQ(s->load_image_to_pool("mask.tgx"), 1);
    fx->clear(0);
    s->draw_pooled_image_masked(0, 1, 10, 10, 0);
    EXPECT_EQ(back(10, 10), 0);       // mask blue 0
    EXPECT_EQ(back(11, 10), 0x001F);  // mask blue 31
    EXPECT_EQ(back(12, 10), 0x001F);  // outside the mask's pixels: the key, blue 31
    // At level 32 even the column with mask blue 31 ends up 0.
    s->draw_pooled_image_masked(0, 1, 10, 11, 32);
    EXPECT_EQ(back(11, 11), 0);
    EXPECT_EQ(s->draw_target, 1);
    // A picture starting one column left of the surface shows the rest of
    // itself, each pixel with its own mask pixel.
    fx->clear(0);
    s->draw_pooled_image_masked(0, 1, -1, 12, 0);
    EXPECT_EQ(back(0, 12), 0x001F);  // picture column 1: mask blue 31
    EXPECT_EQ(back(1, 12), 0x001F);  // column 2
    // The shifted draws share row 12, so the surface is cleared between them to keep one result
    // from passing for the next.
    fx->clear(0);
    s->draw_pooled_image_masked(0, 1, -2, 12, 0);
    EXPECT_EQ(back(0, 12), 0x001F);  // column 2 only
    EXPECT_EQ(back(1, 12), 0);
    fx->clear(0);
    s->draw_pooled_image_masked(0, 1, -3, 12, 0);
    EXPECT_EQ(back(0, 12), 0) << "wholly off the surface";
}

TEST_P(PicturesTest, CampaignPalettesFromActFiles) {
    // 256 entries of three bytes each: red, green, blue.
    std::string act(768, '\0');
    act[0] = '\xFF', act[1] = '\x00', act[2] = '\xFF';  // magenta
    act[3] = '\xFF', act[4] = '\xFF', act[5] = '\xFF';  // white
    act[6] = '\x08', act[7] = '\x04', act[8] = '\x08';
    for (const char* name : CAMPAIGN_PALETTE_FILES) put(std::string("gfx8/") + name, act);
    // Replaces one of the full files just written with its first two entries.
    put("gfx8/campaign_map_england_black.act", act.substr(0, 6));  // short: the rest stays black
    testing::internal::CaptureStderr();
    s->load_campaign_palettes();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("1 of 6 campaign palettes"), std::string::npos);
    // Holds for the short file too, whose first entry is complete. In 555, plain packing with bit
    // 15 set would give 0xFC1F, so magenta is treated as a special case.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(s->campaign_palettes[p][0], 0xF81F) << p;
    EXPECT_EQ(s->campaign_palettes[1][1], 0xFFFF);  // 5-5-5 entries carry bit 15
    // Entry 2 is 8, 4, 8. In 565 green keeps 6 bits: 1 << 11 | 1 << 5 | 1 = 0x0821. In 555 green
    // has 5 bits and 4 >> 3 is 0, which leaves 0x0401, or 0x8401 with bit 15.
    EXPECT_EQ(s->campaign_palettes[1][2], f565() ? 0x0821 : 0x8401);
    EXPECT_EQ(s->campaign_palettes[5][1], 0xFFFF);
    // Palette 5 is the one from the short file, so its third entry stays 0.
    EXPECT_EQ(s->campaign_palettes[5][2], 0);
}

TEST_P(PicturesTest, PanelRectangleSets) {
    const uint16_t key = g_display.ui_colours[COLOUR_KEY];
    // Fills the back buffer with one value over a view surface of 0, so each copied pixel can be
    // told from the rest.
    auto run = [&](int set) {
        fx->clear(0);
        std::fill_n(g_display.back_pixels, g_display.width * g_display.height, uint16_t{0x0101});
        // The argument counts from 0, while saved_rect_set and the set numbers in the comments
        // count from 1: run(2) selects set 3.
        s->select_saved_rect_set(set);
        s->copy_rect_set_to_view_buffer();
    };
    // 800x600: set 1 stops at its -2 marker.
    g_display.view_origin_x = 150;
    g_display.view_origin_y = 20;
    run(0);
    EXPECT_EQ(view(150 + 0, 20 + 457), 0x0101);
    // The first rectangle starts at (0, 457) and is 15 by 15, so (14, 471) is its last pixel and
    // column 15 is already outside.
    EXPECT_EQ(view(150 + 14, 20 + 471), 0x0101);
    EXPECT_EQ(view(150 + 15, 20 + 471), 0);
    EXPECT_EQ(view(150 + 800, 20 + 417), 0);
    // Set 3 has no marker: every rectangle.
    run(2);
    // The top left corner of the last rectangle in set 3.
    EXPECT_EQ(view(150 + 706, 20 + 410), 0x0101);
    // Key-coloured pixels leave the view surface alone.
    fx->clear(0);
    std::fill_n(g_display.back_pixels, g_display.width * g_display.height, key);
    s->copy_rect_set_to_view_buffer();
    EXPECT_EQ(view(150 + 706, 20 + 410), 0);
    // Out of range: nothing selected; cleared: nothing copied.
    s->select_saved_rect_set(10);
    // Valid indices are 0 to 9; 10 is refused and the earlier choice, stored as 3, stays.
    EXPECT_EQ(s->saved_rect_set, 3);
    s->clear_saved_rect_set();
    run(-1);
    // run(-1) is refused as well, so the cleared 0 remains.
    EXPECT_EQ(s->saved_rect_set, 0);

    // 1024x768: the part after the marker too.
    fx->host_.desk = {1280, 1024, 16};
    g_display.change_display_mode(0, 2);
    // Rectangles are placed relative to the layout origin, so the expected positions below add it.
    g_display.layout_x = g_display.game_origin_x;
    g_display.layout_y = g_display.game_origin_y;
    run(0);
    const int ox = g_display.layout_x, oy = g_display.layout_y;
    EXPECT_EQ(view(150 + ox + 800, 20 + oy + 417), 0x0101);
    // The rectangle behind the marker is 22 by 55 at (800, 417), which makes (821, 471) its last
    // pixel.
    EXPECT_EQ(view(150 + ox + 821, 20 + oy + 471), 0x0101);

    // 640x480 with the front-end origin (-80, -60): rectangles at x = -49 and
    // 869 are cut at the surfaces' edges.
    g_display.change_display_mode(0, 4);
    g_display.layout_x = -80;
    g_display.layout_y = -60;
    g_display.view_origin_x = 0;
    g_display.view_origin_y = 0;
    run(3);
    // Set 4's first two rectangles end at back columns 481 and 630; the third
    // (x = 728, back column 648) lies past the 640 columns and is dropped.
    EXPECT_EQ(view(481, 400), 0x0101);
    EXPECT_EQ(view(630, 400), 0x0101);
    EXPECT_EQ(view(631, 400), 0);
    EXPECT_EQ(view(648, 350), 0);
    // The first rectangle starts at row 405 - 60 = 345 and has 67 rows, so 411 is the last one
    // copied.
    EXPECT_EQ(view(0, 412), 0);
    // Counting over the whole view surface also catches pixels copied where none belong.
    int copied = 0;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x) copied += view(x, y) == 0x0101;
    // The first rectangle spans columns -80 to 481, of which 482 are visible, and the second spans
    // 482 to 630, which is 149: 32294 + 2384 = 34678 pixels.
    EXPECT_EQ(copied, 482 * 67 + 149 * 16);
}

// The ten panel rectangle sets as the game lays them out (x, y, width,
// height in the 800x600 layout; x = -2: the rest only outside 800x600). At
// 1024x768 every rectangle of a set is copied, at 800x600 those before the
// marker: exactly their pixels, nothing else.
TEST_P(PicturesTest, EveryPanelRectangleSetCopiesItsRectangles) {
    struct R {
        int x, y, w, h;
    };
    // Index k holds set k + 1. Rectangles can overlap: in set 2 the second and fourth share
    // columns 547 to 561.
    const std::vector<std::vector<R>> sets = {
        {{0, 457, 15, 15}, {547, 456, 164, 16}, {728, 407, 72, 65}, {519, 469, 30, 3}, {513, 464, 33, 8}, {-2, 0, 0, 0},
         {800, 417, 22, 55}},
        {{0, 431, 16, 15}, {0, 446, 562, 26}, {518, 430, 44, 16}, {547, 456, 164, 16}, {728, 407, 72, 65},
         {519, 469, 30, 3}, {-2, 0, 0, 0}, {800, 417, 22, 55}},
        {{0, 440, 13, 32}, {13, 452, 62, 20}, {75, 443, 161, 29}, {236, 451, 407, 21}, {643, 434, 14, 38},
         {657, 455, 143, 17}, {656, 437, 144, 18}, {706, 410, 94, 27}},
        {{0, 405, 562, 67}, {562, 456, 149, 16}, {728, 407, 72, 65}, {-2, 0, 0, 0}, {800, 417, 22, 55},
         {-49, 464, 57, 8}, {869, 461, 36, 11}},
        {{0, 445, 800, 27}, {728, 407, 72, 65}, {-2, 0, 0, 0}, {800, 417, 22, 55}, {-49, 464, 57, 8}, {869, 461, 36, 11}},
        {{0, 457, 15, 15}, {547, 456, 164, 16}, {706, 410, 94, 62}, {519, 469, 30, 3}, {513, 464, 33, 8}},
        {{0, 431, 16, 15}, {0, 446, 562, 26}, {518, 430, 44, 16}, {547, 456, 164, 16}, {706, 410, 94, 62},
         {519, 469, 30, 3}},
        {{0, 405, 562, 67}, {562, 456, 149, 16}, {706, 410, 94, 62}, {-2, 0, 0, 0}, {-49, 464, 57, 8}, {869, 461, 36, 11}},
        {{0, 445, 800, 27}, {706, 410, 94, 62}, {-2, 0, 0, 0}, {-49, 464, 57, 8}, {869, 461, 36, 11}},
        {{0, 457, 15, 15}, {547, 456, 164, 16}, {706, 456, 94, 16}, {519, 469, 30, 3}, {513, 464, 33, 8}},
    };
    // With the view origin at 0, back and view coordinates are the same and can be compared
    // directly.
    g_display.view_origin_x = g_display.view_origin_y = 0;
    // Mode 2 is 1024x768 and mode 1 is 800x600.
    for (const int mode : {2, 1}) {
        fx->host_.desk = {1280, 1024, 16};
        g_display.change_display_mode(0, mode);
        g_display.layout_x = g_display.game_origin_x;
        g_display.layout_y = g_display.game_origin_y;
        const int ox = g_display.layout_x, oy = g_display.layout_y, w = g_display.width, h = g_display.height;
        for (size_t k = 0; k < sets.size(); ++k) {
            // One flag per pixel, so a pixel covered by two rectangles still counts once.
            std::vector<uint8_t> wanted(static_cast<size_t>(w) * h, 0);
            for (const R& r : sets[k]) {
                // The marker is not a rectangle itself: at 800x600 it ends the set, otherwise it
                // is passed over.
                if (r.x == -2) {
                    if (mode == 1) break;
                    continue;
                }
                for (int y = oy + r.y; y < oy + r.y + r.h; ++y)
                    for (int x = ox + r.x; x < ox + r.x + r.w; ++x)
                        if (x >= 0 && x < w && y >= 0 && y < h) wanted[static_cast<size_t>(y) * w + x] = 1;
            }
            fx->clear(0);
            std::fill_n(g_display.back_pixels, w * h, uint16_t{0x0101});
            s->select_saved_rect_set(static_cast<int32_t>(k));
            s->copy_rect_set_to_view_buffer();
            int wrong = 0;
            // A pixel is wrong either way round: wanted but not copied, or copied but not wanted.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) wrong += (view(x, y) == 0x0101) != (wanted[static_cast<size_t>(y) * w + x] != 0);
            EXPECT_EQ(wrong, 0) << "set " << k + 1 << " in mode " << mode;
        }
    }
    s->clear_saved_rect_set();
}

TEST_P(PicturesTest, ImageFileExists) {
    put("gfx/here.tgx", flat(1, 1));
    // An empty file counts as no picture, though it is there on disk.
    put("gfx/empty.tgx", "");
    EXPECT_TRUE(s->image_file_exists("here.tgx"));
    EXPECT_FALSE(s->image_file_exists("empty.tgx"));
    EXPECT_FALSE(s->image_file_exists("gone.tgx"));
}

// GetParam hands the chosen format to SetUp, which builds the SpriteFixture with it.
INSTANTIATE_TEST_SUITE_P(Formats, PicturesTest, ::testing::Values(PIXEL_FORMAT_555, PIXEL_FORMAT_565),
                         test::format_name);

}  // namespace
}  // namespace vk
