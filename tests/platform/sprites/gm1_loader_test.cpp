/*
 * Checks how gm1 sprite collections are loaded into the sprite store, and the drawing, loading
 * bar, colours and clip rows that go with it. Tests build file images in memory, write them to a
 * scratch data folder or pass them as bytes, load them, and look at the store's tables, the pixels
 * and the lines on stderr. Images of different collections share one pool and one running number,
 * so what a load leaves in pool_used and next_image decides where the next one lands. The
 * parameterised tests run once per pixel format, as pixels are converted while loading.
 */
#include "../files/scratch_folder.h"
#include "sprite_fixture.h"

#include <functional>

namespace vk {
namespace {

using test::Gm1File;
using test::Rle;
using test::ScriptedHost;
using test::SpriteFixture;

constexpr uint16_t BG = SpriteFixture::BACKGROUND;

std::string as_string(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A collection of three 2 x 1 images; image i is a literal pair of 0x100 + i.
Gm1File three_images() {
    Gm1File f;
    for (uint16_t i = 0; i < 3; ++i) {
        const uint16_t v = static_cast<uint16_t>(0x100 + i);
        // One token byte, two 16-bit pixels and an end-of-line byte make 6 bytes per image and 18
        // per file; pool figures and byte offsets in the tests below rest on this.
        f.add(2, 1, Rle().lit({v, v}).eol().bytes);
    }
    return f;
}

// The lords' palette numbers as the game starts: slots 0 to 8 take palettes
// 0, 1, 3, 4, 2, 6, 5, 7, 8; the defaults a load copies back are the same.
TEST(LordPalette, StartsInTheGamesOrder) {
    const int32_t order[9] = {0, 1, 3, 4, 2, 6, 5, 7, 8};
    for (int32_t slot = 0; slot < 9; ++slot) EXPECT_EQ(LORD_PALETTE_DEFAULT[slot], order[slot]) << "slot " << slot;
}

class Gm1LoaderTest : public test::ScratchFolder, public ::testing::WithParamInterface<uint32_t> {
protected:
    std::unique_ptr<SpriteFixture> fx;
    SpriteStore* s = nullptr;
    bool f565() const { return GetParam() == PIXEL_FORMAT_565; }

    void SetUp() override {
        ScratchFolder::SetUp();
        fx = std::make_unique<SpriteFixture>(GetParam());
        s = fx->store.get();
    }
    void TearDown() override {
        fx.reset();
        ScratchFolder::TearDown();
    }
    static void write_gm1(const std::string& name, const Gm1File& f) {
        put("gm/" + name + ".gm1", as_string(f.bytes()));
    }
    // Reads 16-bit pixel i of an image numbered across the whole store, not within a collection.
    // It suits data that is plain pixels from its start, such as raw images and tile diamonds; in
    // a run-length stream, token bytes shift the pixels. The copy by memcpy is needed because
    // image data can begin at an odd address, for instance after a 9-byte image.
    uint16_t pixel(int image, int i) const {
        uint16_t v;
        std::memcpy(&v, s->image_data(image) + 2 * i, 2);
        return v;
    }
};

TEST_P(Gm1LoaderTest, CatalogueNumbersCollectionsAndSkipsMissingFiles) {
    write_gm1("one", three_images());
    write_gm1("three", three_images());
    const char list[][GM1_NAME_SIZE] = {"one", "two", "three.ext", "null", "four"};
    testing::internal::CaptureStderr();
    s->load_all_gm1(list, 5);
    const std::string err = testing::internal::GetCapturedStderr();
    // The name null ends the catalogue: three names count although one has no file, and four is
    // not reached.
    EXPECT_EQ(s->load_progress_total, 3 + 81);
    EXPECT_EQ(s->frame_count(1), 3);
    EXPECT_EQ(s->frame_count(2), 0);
    EXPECT_EQ(s->frame_count(3), 3);  // "three.ext" reads gm\three.gm1
    EXPECT_EQ(s->collection_first_image[1], 1u);
    // Collection 2 has no images, so its first number equals that of collection 3.
    EXPECT_EQ(s->collection_first_image[2], 4u);
    EXPECT_EQ(s->collection_first_image[3], 4u);
    // Numbering starts at 1 and leaves 0 for no image, so six images take 1 to 6. Frame 3 of
    // collection 3 is 4 + 3 - 1 = 6; a frame past the end or in an empty collection gives 0.
    EXPECT_EQ(s->next_image, 7);
    EXPECT_EQ(s->next_collection, 4);
    EXPECT_EQ(s->image_index(3, 3), 6);
    EXPECT_EQ(s->image_index(3, 4), 0);
    EXPECT_EQ(s->image_index(2, 1), 0);
    EXPECT_EQ(s->pool_used, 6u * 6u);
    EXPECT_NE(err.find("1 of 3 collections missing"), std::string::npos) << err;

    const char empty[][GM1_NAME_SIZE] = {"null", "one"};
    // A catalogue that begins with null loads nothing, and a new catalogue load starts the
    // numbering over instead of adding to the last.
    s->load_all_gm1(empty, 2);
    EXPECT_EQ(s->load_progress_total, 81);
    EXPECT_EQ(s->next_image, 1);
}

TEST_P(Gm1LoaderTest, LoadingBarAdvancesAndMessagesAreServed) {
    for (const char* name : {"a", "b", "c"}) write_gm1(name, three_images());
    const char list[][GM1_NAME_SIZE] = {"a", "b", "c", "null"};
    // Five messages for three collections, so that two must remain if the loader takes exactly one
    // for each.
    for (int i = 0; i < 5; ++i) fx->host_.queue.push_back(WindowMessage{Msg::MouseMove, 0, 0, 0, 0, 0, 0, 0});
    // A clock 10 ms on at every read: each step is a present spacing after
    // the one before, so each is presented.
    fx->host_.millis_step = PRESENT_SPACING_MS;
    int shows = fx->host_.shows;
    fx->clear(BG);
    s->load_all_gm1(list, 4);
    fx->host_.millis_step = 0;
    EXPECT_EQ(fx->host_.queue.size(), 2u) << "one message per collection";
    EXPECT_EQ(fx->host_.shows - shows, 3) << "the bar's region is presented per collection";
    // Step 3 of 84: the bar covers columns 237 .. 237 + 3 x 326 / 84, rows 492 .. 508.
    EXPECT_EQ(SpriteFixture::back(237, 492), g_display.ui_colours[COLOUR_BLACK]);
    // 3 x 326 / 84 is 11.6, cut to 11, so column 248 is the last black one and 249 keeps the
    // background.
    EXPECT_EQ(SpriteFixture::back(237 + 11, 508), g_display.ui_colours[COLOUR_BLACK]);
    EXPECT_EQ(SpriteFixture::back(237 + 12, 500), BG);
    EXPECT_EQ(SpriteFixture::back(237, 509), BG);
    // A quit message taken by the loader is put back for the main loop.
    fx->host_.queue.clear();
    fx->host_.queue.push_back(WindowMessage{Msg::Quit, 0, 0, 0, 0, 0, 0, 0});
    s->load_gm1(1, "a");
    ASSERT_EQ(fx->host_.queue.size(), 1u);
    EXPECT_EQ(fx->host_.queue.front().kind, Msg::Quit);
}

// Within one present spacing only the first step and the last one are
// presented; a step a spacing later is presented again.
TEST_P(Gm1LoaderTest, LoadingBarIsPresentedOncePerSpacing) {
    ScriptedHost& h = fx->host_;
    h.millis_step = 0;
    const char list[][GM1_NAME_SIZE] = {"a", "b", "c", "d", "e", "null"};
    s->load_all_gm1(list, 6);  // missing files: five steps of 86 at one time
    int shows = h.shows;
    for (int step = 1; step <= 84; ++step) s->draw_load_progress(step, 86);
    EXPECT_EQ(h.shows - shows, 0) << "the catalogue's first step was presented at this time already";
    h.clock_ms += PRESENT_SPACING_MS - 1;
    // One millisecond short of the spacing is still too early; the next millisecond completes it
    // and the same step is shown.
    s->draw_load_progress(85, 86);
    EXPECT_EQ(h.shows - shows, 0);
    h.clock_ms += 1;
    s->draw_load_progress(85, 86);
    EXPECT_EQ(h.shows - shows, 1);
    s->draw_load_progress(86, 86);
    EXPECT_EQ(h.shows - shows, 2) << "the full bar is always shown";
    // The full bar is on the screen.
    EXPECT_EQ(h.shown[static_cast<size_t>(500) * g_display.width + 563], g_display.ui_colours[COLOUR_BLACK]);
}

TEST_P(Gm1LoaderTest, FullBarIs327PixelsWide) {
    fx->clear(BG);
    s->draw_load_progress(84, 84);
    int wide = 0;
    for (int x = 0; x < g_display.width; ++x) wide += SpriteFixture::back(x, 500) != BG;
    // Both end columns belong to the bar: 237 to 237 + 326 = 563 is 327 pixels.
    EXPECT_EQ(wide, 327);
    EXPECT_EQ(SpriteFixture::back(563, 500), g_display.ui_colours[COLOUR_BLACK]);
    s->draw_load_progress(5, 0);  // no total: nothing
}

TEST_P(Gm1LoaderTest, SharedImagesTakeThePreviousDataOnce) {
    Gm1File f;
    f.add(2, 1, Rle().lit({1, 1}).eol().bytes);
    f.add(2, 1, Rle().lit({2, 2}).eol().bytes);
    f.add(2, 1, Rle().lit({0x7FFF, 0x7FFF}).eol().bytes);
    f.add_shared(2, 1, -2);  // data of image 3, size of image 2
    f.add(2, 1, Rle().rep(2, 5).eol().bytes);
    write_gm1("shared", f);
    ASSERT_TRUE(s->load_gm1(1, "shared"));
    // The shared image points at the data just before it and takes no room in the pool: image 5
    // begins 6 bytes after image 3, as if image 4 were not there.
    EXPECT_EQ(s->image_offset[4], s->image_offset[3]);
    EXPECT_EQ(s->image_size[4], s->image_size[2]);
    EXPECT_EQ(s->image_offset[5], s->image_offset[3] + 6);
    // Converted once only.
    uint16_t v;
    std::memcpy(&v, s->image_data(4) + 1, 2);
    // 0x7FFF becomes 0xFFDF when red and green move up one bit. Converting the shared data again
    // for image 4 would turn that into 0xFF9F, so this value shows a single pass.
    EXPECT_EQ(v, f565() ? 0xFFDF : 0x7FFF);
    fx->clear(BG);
    s->draw_image(1, 4, 0, 0);
    EXPECT_EQ(SpriteFixture::view(1, 0), v);
}

TEST_P(Gm1LoaderTest, PixelsAreConvertedOnceAtLoad) {
    Gm1File rle;
    rle.add(4, 1, Rle().lit({0x7FFF, 0xF81F}).rep(2, 0xF81F).eol().bytes);
    write_gm1("rle", rle);
    Gm1File raw;
    raw.data_type = GM1_RAW16;
    raw.add(2, 1, {0xFF, 0x7F, 0x1F, 0xF8});
    write_gm1("raw", raw);
    Gm1File keyed = raw;
    keyed.data_type = GM1_RAW16_KEYED;
    write_gm1("keyed", keyed);
    Gm1File indexed;
    indexed.data_type = GM1_INDEXED;
    indexed.palettes[9][255] = 0x7FFF;
    indexed.add(1, 1, Rle::palettised().lit({255}).eol().bytes);
    write_gm1("indexed", indexed);
    Gm1File tile;
    tile.data_type = GM1_TILE;
    // 512 bytes are the 256 pixels of a tile's diamond; the upright part follows them as a
    // run-length stream.
    std::vector<uint8_t> t(512, 0xFF);
    t[1] = 0x7F;  // pixel 0 is 0x7FFF
    const Rle upright = Rle().lit({0x7FFF, 0xF81F}).eol();
    t.insert(t.end(), upright.bytes.begin(), upright.bytes.end());
    tile.add(30, 16, t);
    tile.images.back().header.has_upright = 1;
    tile.images.back().header.upright_width = 2;
    tile.images.back().header.part_height = -6;  // one row
    write_gm1("tile", tile);

    const char list[][GM1_NAME_SIZE] = {"rle", "raw", "keyed", "indexed", "tile", "null"};
    s->load_all_gm1(list, 6);
    const uint16_t white = f565() ? 0xFFDF : 0x7FFF;
    const int g = s->image_index(1, 1);
    // Literal token, two pixels, repeat token with its one pixel, end of line: 9 bytes. The pixels
    // therefore start at bytes 1, 3 and 6, which are read below.
    EXPECT_EQ(s->image_size[g], 1u + 4u + 3u + 1u);
    uint16_t v;
    std::memcpy(&v, s->image_data(g) + 1, 2);
    EXPECT_EQ(v, white);
    std::memcpy(&v, s->image_data(g) + 3, 2);
    EXPECT_EQ(v, 0xF81F);  // a literal key pixel stays
    std::memcpy(&v, s->image_data(g) + 6, 2);
    EXPECT_EQ(v, f565() ? 0xF01F : 0xF81F);  // a repeated one does not
    EXPECT_EQ(pixel(s->image_index(2, 1), 0), white);
    // The unkeyed raw type converts 0xF81F like another colour, giving 0xF01F in 565; the keyed
    // type, checked next, leaves it alone.
    EXPECT_EQ(pixel(s->image_index(2, 1), 1), f565() ? 0xF01F : 0xF81F);
    EXPECT_EQ(pixel(s->image_index(3, 1), 1), 0xF81F);
    // The colours of an indexed image are converted in its collection's palettes, here in the
    // highest entry a byte can name.
    EXPECT_EQ(s->collections[4].palettes[9][255], white);
    EXPECT_EQ(pixel(s->image_index(5, 1), 0), white);
    EXPECT_EQ(pixel(s->image_index(5, 1), 1), f565() ? 0xFFDF : 0xFFFF);  // diamond: always
    // Past the 512 diamond bytes, one token byte and one pixel lies the second literal pixel, the
    // key colour, left as it was.
    std::memcpy(&v, s->image_data(s->image_index(5, 1)) + 512 + 3, 2);
    EXPECT_EQ(v, 0xF81F);
}

TEST_P(Gm1LoaderTest, DrawingChoosesTheBlitByDataType) {
    const uint8_t types[] = {GM1_RLE16, GM1_INDEXED, GM1_TILE, GM1_GLYPH, GM1_RAW16, GM1_RLE16_ALT, GM1_RAW16_KEYED};
    for (uint8_t type : types) {
        Gm1File f;
        f.data_type = type;
        // 0x0013 uses only the low five bits, which conversion to 565 leaves in place, so the same
        // value is expected in both formats. With entry 3 set in each palette, the choice of
        // palette does not matter either.
        for (int p = 0; p < GM1_PALETTE_COUNT; ++p) f.palettes[p][3] = 0x0013;
        if (type == GM1_INDEXED) {
            f.add(2, 1, Rle::palettised().rep(2, 3).eol().bytes);
        } else if (type == GM1_TILE) {
            f.add(30, 16, std::vector<uint8_t>(512, 0x11));
        } else if (type == GM1_RAW16 || type == GM1_RAW16_KEYED) {
            f.add(2, 1, {0x13, 0x00, 0x13, 0x00});
        } else {
            f.add(2, 1, Rle().rep(2, 0x0013).eol().bytes);
        }
        write_gm1("type" + std::to_string(type), f);
    }
    const char list[][GM1_NAME_SIZE] = {"type1", "type2", "type3", "type4", "type5", "type6", "type7", "null"};
    s->load_all_gm1(list, 8);
    palette_collection = 2;
    for (int c = 1; c <= 7; ++c) {
        fx->clear(BG);
        s->draw_image(c, 1, 10, 10);
        const bool drawn = c == 1 || c == 2 || c == 6;
        EXPECT_EQ(SpriteFixture::changed_view(), drawn ? 2 : 0) << c;
        EXPECT_EQ(SpriteFixture::view(11, 10), drawn ? 0x0013 : BG) << c;
        fx->clear(BG);
        s->draw_image_level(c, 1, 10, 10, 0);
        EXPECT_EQ(SpriteFixture::changed_view(), drawn ? 2 : 0) << c;
        fx->clear(BG);
        // Levels 32 and -1 and frames 2 and 0 lie outside the accepted ranges; one check after the
        // four calls covers them, as the view was cleared before. Level 16 then draws again.
        s->draw_image_level(c, 1, 10, 10, 32);
        s->draw_image_level(c, 1, 10, 10, -1);
        s->draw_image(c, 2, 10, 10);  // past the collection
        s->draw_image(c, 0, 10, 10);
        EXPECT_EQ(SpriteFixture::changed_view(), 0) << c;
        s->draw_image_level(c, 1, 10, 10, 16);
        EXPECT_EQ(SpriteFixture::changed_view(), drawn ? 2 : 0) << c;
        fx->clear(BG);
        s->picture_target = 0;
        s->set_pool_clip_full();
        s->draw_image_clipped(c, 1, 10, 10);
        // The clipped call is checked in the back buffer and leaves out collection 2, which the
        // two view calls do draw.
        EXPECT_EQ(SpriteFixture::changed_back(), c == 1 || c == 6 ? 2 : 0) << c;
    }
    s->draw_image(8, 1, 10, 10);
    s->draw_image(-1, 1, 10, 10);
    s->draw_image(1000, 1, 10, 10);
    EXPECT_EQ(SpriteFixture::changed_view(), 0);
    palette_collection = 0;
}

// Hostile files: each is refused whole, with one line naming it, and leaves
// the store as a missing file would.
TEST_P(Gm1LoaderTest, HostileFilesLoadAsEmpty) {
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    auto header_u32 = [](size_t at, uint32_t v) {
        return [at, v](std::vector<uint8_t>& b) { std::memcpy(b.data() + at, &v, 4); };
    };
    const size_t tables = GM1_HEADER_BYTES;  // offsets of the three images start here
    // Three offsets and three sizes of 4 bytes each make the 24; the 16-byte image headers follow.
    const size_t headers = GM1_HEADER_BYTES + 24;
    auto image_field = [&](int image, size_t field, int16_t v) {
        return [=](std::vector<uint8_t>& b) { std::memcpy(b.data() + headers + 16 * image + field, &v, 2); };
    };
    auto image_flags = [&](int image, uint8_t v) {
        return [=](std::vector<uint8_t>& b) { b[headers + 16 * image + 15] = v; };
    };
    struct Case {
        const char* what;
        Edit edit;
    };
    const Case cases[] = {
        {"truncated header", [](std::vector<uint8_t>& b) { b.resize(100); }},
        {"truncated data", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"data type 0", header_u32(20, 0)},
        {"data type 8", header_u32(20, 8)},
        {"huge image count", header_u32(12, 0xFFFFFFF0u)},
        {"image count past the tables", header_u32(12, 56001)},
        {"data size past the file", header_u32(80, 1000)},
        {"data larger than the read buffer",
         [](std::vector<uint8_t>& b) {
             // The file grows by as much as the header claims, so its length is sufficient and
             // only the buffer limit can refuse it.
             const uint32_t big = PICTURE_AREA_BYTES + 1;
             std::memcpy(b.data() + 80, &big, 4);
             b.resize(b.size() + big);
         }},
        {"offset past the data", header_u32(tables + 8, 16)},
        {"size past the data", header_u32(tables + 12 + 8, 11)},
        {"offset and size wrapping",
         [=](std::vector<uint8_t>& b) {
             // In 32 bits 2 + 0xFFFFFFFF wraps to 1, which a check of the plain sum against the
             // data size would let pass.
             header_u32(tables + 4, 2)(b);
             header_u32(tables + 12 + 4, 0xFFFFFFFFu)(b);
         }},
        {"first image shared", image_flags(0, GM1_SHARED_DATA)},
        {"shared owner outside",
         [=](std::vector<uint8_t>& b) {
             // Image 3 names an owner one place further on, but the file ends with image 3.
             image_flags(2, GM1_SHARED_DATA)(b);
             image_field(2, 8, 1)(b);
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = three_images().bytes();
        c.edit(bytes);
        put("gm/bad.gm1", as_string(bytes));
        const uint32_t used = s->pool_used;
        const int32_t next = s->next_image;
        // A count from an earlier load is faked, so that the 0 expected below can come only from
        // the refusal clearing it.
        s->collections[1].image_count = 77;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(s->load_gm1(1, "bad")) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s->frame_count(1), 0) << c.what;
        EXPECT_EQ(s->collections[1].data_type, 0u) << c.what;
        EXPECT_EQ(s->pool_used, used) << c.what;
        EXPECT_EQ(s->next_image, next) << c.what;
        EXPECT_NE(err.find("gm\\bad.gm1 refused"), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what;
    }
    // The unedited file loads, so every case above failed for its own fault.
    put("gm/bad.gm1", as_string(three_images().bytes()));
    EXPECT_TRUE(s->load_gm1(1, "bad"));
}

// One image whose stream breaks its header's rules (its lines do not add up
// to its width, it runs past its data, it holds a token of another kind) is
// refused alone: one line names the file and the frame, the frame is drawn
// as nothing, and the other frames of the collection load and draw.
TEST_P(Gm1LoaderTest, AnImageThatBreaksItsHeaderIsRefusedAlone) {
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    const size_t headers = GM1_HEADER_BYTES + 24;
    auto image_field = [&](int image, size_t field, int16_t v) {
        return [=](std::vector<uint8_t>& b) { std::memcpy(b.data() + headers + 16 * image + field, &v, 2); };
    };
    // Three 16-byte headers precede the data, so the position counts from the first token: 0 is
    // the token of image 1 and 6 that of image 2.
    auto data_byte = [&](size_t at, uint8_t v) { return [=](std::vector<uint8_t>& b) { b[headers + 48 + at] = v; }; };
    struct Case {
        const char* what;
        Edit edit;
        int32_t frame;  // the frame refused, from 1
    };
    const Case cases[] = {
        {"negative width", image_field(1, 0, -2), 2},
        {"line wider than the image", image_field(1, 0, 1), 2},
        {"line narrower than the image", image_field(1, 0, 3), 2},
        {"more lines than the data", image_field(2, 2, 2), 3},
        {"token kind 0x60", data_byte(0, 0x61), 1},
        {"literal run past the image", data_byte(6, 0x1F), 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = three_images().bytes();
        c.edit(bytes);
        put("gm/bad.gm1", as_string(bytes));
        // These loads succeed and take up pool and numbers, unlike refused files, so both are set
        // back for each case.
        s->pool_used = 0;
        s->next_image = 1;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(s->load_gm1(1, "bad")) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s->frame_count(1), 3) << c.what;
        const std::string named = "gm\\bad.gm1 frame " + std::to_string(c.frame) + " refused";
        EXPECT_NE(err.find(named), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what;
        for (int32_t frame = 1; frame <= 3; ++frame) {
            const int32_t image = s->image_index(1, frame);
            const bool bad = frame == c.frame;
            // The refused frame keeps its place in the collection with no bytes of data, so the
            // numbers of its neighbours do not shift.
            EXPECT_EQ(s->image_bytes(image) == 0, bad) << c.what << " frame " << frame;
            fx->clear(SpriteFixture::BACKGROUND);
            s->draw_image(1, frame, 10, 10);
            EXPECT_EQ(SpriteFixture::changed_view() == 0, bad) << c.what << " frame " << frame;
        }
    }
}

TEST_P(Gm1LoaderTest, TileAndPalettisedStreamsAreCheckedToo) {
    Gm1File short_tile;
    short_tile.data_type = GM1_TILE;
    // One byte short of the 512 of a diamond.
    short_tile.add(30, 16, std::vector<uint8_t>(511, 0));
    Gm1File bad_upright;
    bad_upright.data_type = GM1_TILE;
    std::vector<uint8_t> t(512, 0);
    t.push_back(0x00);  // a literal run of one pixel, cut short
    bad_upright.add(30, 16, t);
    bad_upright.images.back().header.has_upright = 1;
    bad_upright.images.back().header.upright_width = 1;
    bad_upright.images.back().header.part_height = -6;
    Gm1File long_line;
    long_line.data_type = GM1_INDEXED;
    long_line.add(2, 1, Rle::palettised().rep(3, 1).eol().bytes);
    // Raw pixels are whole 16-bit pixels with a width and a height.
    Gm1File odd_raw;
    odd_raw.data_type = GM1_RAW16;
    odd_raw.add(2, 1, std::vector<uint8_t>(3, 0x1F));
    Gm1File negative_raw;
    negative_raw.data_type = GM1_RAW16_KEYED;
    // Four bytes are right for 2 x 1 pixels, so the sign of the width is the only thing wrong.
    negative_raw.add(-2, 1, std::vector<uint8_t>(4, 0x1F));
    Gm1File pool_full;
    pool_full.add(2, 1, Rle().lit({1, 1}).eol().bytes);
    // Each breaks its only frame, which is refused alone: drawn as nothing.
    for (const Gm1File* f : {&short_tile, &bad_upright, &long_line, &odd_raw, &negative_raw}) {
        // Saved and put back below, because the load counts as a success and keeps the refused
        // frame in the numbering.
        const uint32_t used = s->pool_used;
        const int32_t next = s->next_image;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(s->load_gm1_bytes(3, f->bytes().data(), f->bytes().size()));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("frame 1 refused"), std::string::npos);
        EXPECT_EQ(s->frame_count(3), 1);
        EXPECT_EQ(s->image_bytes(s->image_index(3, 1)), 0u);
        EXPECT_EQ(s->image_info(s->image_index(3, 1))->height, 0);
        s->pool_used = used;
        s->next_image = next;
    }
    // Five free bytes for an image of 6. A full pool refuses the whole file, where a bad frame
    // costs only itself.
    s->pool_used = static_cast<uint32_t>(s->pool_size - 5);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s->load_gm1_bytes(3, pool_full.bytes().data(), pool_full.bytes().size()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("pool is full"), std::string::npos);
    s->pool_used = 0;
    EXPECT_TRUE(s->load_gm1_bytes(3, pool_full.bytes().data(), pool_full.bytes().size()));
}

TEST_P(Gm1LoaderTest, ColoursAndClipRows) {
    // White from RGB fills all six green bits in 565, unlike the 0xFFDF of a converted 555 pixel,
    // whose lowest green bit stays 0.
    EXPECT_EQ(s->rgb_to_pixel(0x00FFFFFF), f565() ? 0xFFFF : 0x7FFF);
    EXPECT_EQ(s->rgb_to_pixel(0x000000FF), f565() ? 0xF800 : 0x7C00);
    s->reset_view_clip();
    EXPECT_EQ(s->view_clip[0], 0);
    EXPECT_EQ(s->view_clip[1], VIEW_VISIBLE_HEIGHT);
    s->set_view_clip(10, 20);
    s->save_view_clip();
    s->set_view_clip(30, 40);
    s->save_view_clip();
    s->reset_view_clip();
    s->restore_view_clip();
    // The restore brings back the second save, not the full rows set by the reset in between.
    EXPECT_EQ(s->view_clip[0], 30);
    EXPECT_EQ(s->view_clip[1], 40);
    s->set_screen_clip(1, 2);
    s->reset_screen_clip();
    EXPECT_EQ(s->screen_clip[1], g_display.height);
}

INSTANTIATE_TEST_SUITE_P(Formats, Gm1LoaderTest, ::testing::Values(PIXEL_FORMAT_555, PIXEL_FORMAT_565),
                         test::format_name);

}  // namespace
}  // namespace vk
