// The cursor and animated cursor files, and the cursor set built from them.
#include "platform/display/display.h"
#include "platform/input/ani_file.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "../files/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits of v, low byte first, as the cursor and RIFF formats store their
// numbers; higher bits are dropped, so callers may pass a wider value.
void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Overwrites four bytes in place, low byte first. Nothing checks the range, so at + 4 must not
// exceed the size of b.
void set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A cursor file: w x h at `bits` (1, 4, 8 with a palette of `palette`
// entries; 24 or 32), pixel (x, y) from colour(x, y) (a palette index, or
// 0xAARRGGBB), the mask from masked(x, y).
struct CursorFile {
    // The width differs from the height, and hot_x from hot_y, so a reader that swaps either pair
    // fails the tests.
    int w = 4, h = 3, bits = 32, palette = 0, hot_x = 1, hot_y = 2;
    // The default colour tells the pixels apart while y stays below 16: pixel (3, 2) becomes
    // 0xFF000032.
    std::function<uint32_t(int, int)> colour = [](int x, int y) { return 0xFF000000u | (x * 16 + y); };
    std::function<bool(int, int)> masked = [](int, int) { return false; };
    Bytes bytes() const {
        // Both kinds of row are padded to whole 32-bit words. With w = 9, a 24-bit row has 216
        // bits, which makes 7 words or 28 bytes, and a mask row has 9 bits, which makes 4 bytes.
        const int xor_stride = (w * bits + 31) / 32 * 4, and_stride = (w + 31) / 32 * 4;
        Bytes dib;
        put32(dib, 40);
        put32(dib, static_cast<uint32_t>(w));
        // The header's height counts the colour rows and the mask rows together, so a picture 3
        // high is stored as 6.
        put32(dib, static_cast<uint32_t>(2 * h));
        put16(dib, 1);
        put16(dib, static_cast<uint32_t>(bits));
        put32(dib, 0);
        put32(dib, 0);
        put32(dib, 0);
        put32(dib, 0);
        put32(dib, static_cast<uint32_t>(palette));
        put32(dib, 0);
        // Entry i is 0x102030 times i + 1, with the top byte cleared: entry 0 is 0x102030 and
        // entry 1 is 0x204060. Each is stored as blue, green, red and a zero byte.
        for (int i = 0; i < palette; ++i) put32(dib, 0x00102030u * static_cast<uint32_t>(i + 1) & 0xFFFFFF);
        // Bitmap rows are stored from the bottom up, so the last row of the picture is written
        // first. The mask below follows the same order.
        for (int y = h - 1; y >= 0; --y) {
            Bytes row(static_cast<size_t>(xor_stride), 0);
            for (int x = 0; x < w; ++x) {
                const uint32_t c = colour(x, y);
                if (bits == 32) {
                    // Writing the low byte first gives blue, green, red, alpha. The 24-bit branch
                    // stops after red, so alpha is lost there.
                    for (int i = 0; i < 4; ++i)
                        row[static_cast<size_t>(4 * x + i)] = static_cast<uint8_t>(c >> (8 * i));
                } else if (bits == 24) {
                    for (int i = 0; i < 3; ++i)
                        row[static_cast<size_t>(3 * x + i)] = static_cast<uint8_t>(c >> (8 * i));
                } else {
                    // Pixels are packed with the leftmost in the highest bits. At 4 bits, x = 3
                    // starts at bit 12, which is byte 1 with a shift of 0, the low half. The index
                    // must fit the depth, or its extra bits run into the neighbouring pixel.
                    const int bit = x * bits;
                    row[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(c << (8 - bits - bit % 8));
                }
            }
            dib.insert(dib.end(), row.begin(), row.end());
        }
        // The mask has one bit per pixel at every colour depth, and a set bit means transparent.
        // Pixel x = 8 is the top bit of the row's second byte.
        for (int y = h - 1; y >= 0; --y) {
            Bytes row(static_cast<size_t>(and_stride), 0);
            for (int x = 0; x < w; ++x)
                if (masked(x, y)) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            dib.insert(dib.end(), row.begin(), row.end());
        }
        Bytes out;
        // The file opens with a 6-byte directory: a reserved zero, type 2 for a cursor, and the
        // number of images.
        put16(out, 0);
        put16(out, 2);
        put16(out, 1);
        // The directory entry keeps each dimension in a single byte, while the bitmap header above
        // holds it in 32 bits.
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(h));
        out.push_back(0);
        out.push_back(0);
        // In a cursor's entry these two words hold the hot spot; an icon's entry uses the same
        // place for planes and bit depth.
        put16(out, static_cast<uint32_t>(hot_x));
        put16(out, static_cast<uint32_t>(hot_y));
        put32(out, static_cast<uint32_t>(dib.size()));
        // The image follows the 6-byte directory and its one 16-byte entry, hence offset 22. The
        // offsets patched by the fault tests count from here: width at 26, height at 30, depth at
        // 36, colour count at 54.
        put32(out, 22);
        out.insert(out.end(), dib.begin(), dib.end());
        return out;
    }
};

// Appends one RIFF chunk. The tag must supply four characters, which is why "seq " ends in a
// blank. The size field leaves out the pad byte that follows a body of odd length, so that the
// next chunk starts at an even offset.
void chunk(Bytes& out, const char* tag, const Bytes& body) {
    out.insert(out.end(), tag, tag + 4);
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

// An animated cursor of `frames` cursor files.
struct AniFile {
    std::vector<Bytes> frames;
    std::vector<uint32_t> rates, sequence;
    // A nonzero steps or header_frames goes into the header as it is, which lets a test make the
    // header disagree with the tables.
    uint32_t steps = 0;          // 0: the sequence's (or the frames') count
    uint32_t header_frames = 0;  // 0: the frames' count
    uint32_t flags = 3;
    uint32_t display_rate = 7;
    Bytes bytes() const {
        // The form type is part of the RIFF body, so the outer size counts its four bytes as well
        // as the chunks.
        Bytes body{'A', 'C', 'O', 'N'};
        Bytes header;
        // The header is nine 32-bit fields, 36 bytes, and the first of them states that size. The
        // four zeros stand in the fields for width, height, bit depth and planes.
        put32(header, 36);
        put32(header, header_frames ? header_frames : static_cast<uint32_t>(frames.size()));
        put32(header, steps ? steps : static_cast<uint32_t>(sequence.empty() ? frames.size() : sequence.size()));
        for (int i = 0; i < 4; ++i) put32(header, 0);
        put32(header, display_rate);
        put32(header, flags);
        chunk(body, "anih", header);
        // An empty table writes no chunk at all, rather than a chunk of length zero.
        if (!rates.empty()) {
            Bytes t;
            for (uint32_t r : rates) put32(t, r);
            chunk(body, "rate", t);
        }
        if (!sequence.empty()) {
            Bytes t;
            for (uint32_t s : sequence) put32(t, s);
            chunk(body, "seq ", t);
        }
        // The list's own type comes before its chunks and counts towards the size of the LIST
        // chunk.
        Bytes list{'f', 'r', 'a', 'm'};
        for (const Bytes& f : frames) chunk(list, "icon", f);
        chunk(body, "LIST", list);
        Bytes out;
        chunk(out, "RIFF", body);
        return out;
    }
};

// The well-formed animation that the other tests alter: three steps show frames 0, 1, 0 for 6, 12
// and 6 jiffies, so one round lasts 24.
AniFile two_frames() {
    AniFile a;
    CursorFile f;
    a.frames = {f.bytes(), f.bytes()};
    a.rates = {6, 12, 6};
    a.sequence = {0, 1, 0};
    return a;
}

TEST(CursorFiles, DecodesEveryDepthTopDown) {
    auto p = std::make_unique<CursorPicture>();
    CursorFile c32;
    c32.colour = [](int x, int y) { return (x == 0 ? 0x80000000u : 0xFF000000u) | static_cast<uint32_t>(x * 16 + y); };
    Bytes b = c32.bytes();
    ASSERT_TRUE(decode_cursor_file(b.data(), b.size(), *p));
    EXPECT_EQ(p->width, 4);
    EXPECT_EQ(p->height, 3);
    EXPECT_EQ(p->hot_x, 1);
    EXPECT_EQ(p->hot_y, 2);
    EXPECT_EQ(p->pixels[2 * 4 + 3], 0xFF000032u);  // (3, 2): its own alpha
    EXPECT_EQ(p->pixels[0], 0x80000000u);

    // 32 bits without any alpha: the mask gives the shape.
    c32.colour = [](int x, int y) { return static_cast<uint32_t>(x * 16 + y); };
    // With no alpha anywhere in the picture, the masked column x = 1 must come out with alpha 0
    // and the others with 0xFF; the colour bits stay in both cases.
    c32.masked = [](int x, int) { return x == 1; };
    b = c32.bytes();
    ASSERT_TRUE(decode_cursor_file(b.data(), b.size(), *p));
    EXPECT_EQ(p->pixels[1], 0x00000010u);
    EXPECT_EQ(p->pixels[2], 0xFF000020u);

    for (int bits : {1, 4, 8, 24}) {
        CursorFile c;
        c.bits = bits;
        c.w = 9;  // rows padded to whole 32-bit words
        // Two entries are written even at 4 and 8 bits, so the pixels start right after them. A
        // decoder that assumed a full palette for the depth would read from the wrong place.
        c.palette = bits <= 8 ? 2 : 0;
        c.colour = [bits](int x, int) { return bits <= 8 ? static_cast<uint32_t>(x & 1) : 0x00ABCDEFu; };
        // Only the last pixel of the top row is masked. Index 8 must be transparent and index 9 +
        // 8, the pixel below it, opaque, which fails if the mask rows are not turned over.
        c.masked = [](int x, int y) { return x == 8 && y == 0; };
        b = c.bytes();
        ASSERT_TRUE(decode_cursor_file(b.data(), b.size(), *p)) << bits;
        EXPECT_EQ(p->width, 9);
        const uint32_t opaque = bits <= 8 ? 0xFF102030u : 0xFFABCDEFu;  // palette entry 0 is 0x102030
        EXPECT_EQ(p->pixels[0], opaque) << bits;
        EXPECT_EQ(p->pixels[8] >> 24, 0u) << bits;  // masked
        EXPECT_EQ(p->pixels[9 + 8] >> 24, 0xFFu) << bits;
    }
}

TEST(CursorFiles, FaultsAreRefused) {
    const Bytes good = CursorFile{}.bytes();
    auto p = std::make_unique<CursorPicture>();
    // The unaltered file must decode first; otherwise the refusals below would prove nothing about
    // their faults.
    ASSERT_TRUE(decode_cursor_file(good.data(), good.size(), *p));
    struct Fault {
        const char* what;
        std::function<void(Bytes&)> apply;
    };
    // Each entry damages a fresh copy of the good file, which has 122 bytes: 22 of directory and
    // 100 of image. The offset 0xFFFFFFF0 plus the image size 100 would wrap to 84 in 32 bits and
    // seem to lie inside the file. A stored height of 1 leaves no row once it is split between
    // colour and mask.
    const Fault faults[] = {
        {"reserved word", [](Bytes& b) { b[0] = 1; }},
        {"not a cursor or icon", [](Bytes& b) { b[2] = 3; }},
        {"no images", [](Bytes& b) { b[4] = 0; }},
        {"image past the end", [](Bytes& b) { set32(b, 14, 1000); }},
        {"offset past the end", [](Bytes& b) { set32(b, 18, 0xFFFFFFF0u); }},
        {"short header", [](Bytes& b) { set32(b, 22, 12); }},
        {"header larger than the image", [](Bytes& b) { set32(b, 22, 0x474E5089u); }},  // a PNG image
        {"no width", [](Bytes& b) { set32(b, 26, 0); }},
        {"too wide", [](Bytes& b) { set32(b, 26, 129); }},
        {"negative width", [](Bytes& b) { set32(b, 26, 0xFFFFFFFCu); }},
        {"no height", [](Bytes& b) { set32(b, 30, 1); }},
        {"two planes", [](Bytes& b) { b[34] = 2; }},
        {"16 bits", [](Bytes& b) { b[36] = 16; }},
        {"compressed", [](Bytes& b) { b[38] = 1; }},
        {"more colours than the depth",
         [](Bytes& b) {
             // One bit can name two colours, so a palette of three is one too many.
             b[36] = 1;
             set32(b, 54, 3);
         }},
        {"mask cut short",
         [](Bytes& b) {
             b.resize(b.size() - 1);
             // The entry's size is lowered to 99 along with the file, so the image still ends
             // inside the file and only the last mask row is short.
             set32(b, 14, static_cast<uint32_t>(b.size() - 22));
         }},
    };
    for (const Fault& f : faults) {
        Bytes b = good;
        f.apply(b);
        EXPECT_FALSE(decode_cursor_file(b.data(), b.size(), *p)) << f.what;
    }
    // 21 bytes is one less than the directory and its entry need.
    EXPECT_FALSE(decode_cursor_file(good.data(), 21, *p));
    EXPECT_FALSE(decode_cursor_file(nullptr, 0, *p));
}

TEST(AniFiles, ReadsFramesSequenceAndRates) {
    const Bytes b = two_frames().bytes();
    AniAnimation a;
    ASSERT_TRUE(read_ani(b.data(), b.size(), a));
    EXPECT_EQ(a.frame_count, 2);
    EXPECT_EQ(a.step_count, 3);
    EXPECT_EQ(a.step_frame[1], 1);
    EXPECT_EQ(a.step_jiffies[1], 12);
    auto p = std::make_unique<CursorPicture>();
    // The frame's offset counts from the start of the file and points past the chunk header, so
    // the slice can be decoded as a cursor file of its own.
    EXPECT_TRUE(decode_cursor_file(b.data() + a.frame_offset[1], a.frame_size[1], *p));

    // Without tables: the frames in order at the display rate.
    AniFile plain = two_frames();
    // The flags stay at 3 here although the sequence chunk is gone, and the file must still be
    // accepted.
    plain.rates.clear();
    plain.sequence.clear();
    const Bytes pb = plain.bytes();
    ASSERT_TRUE(read_ani(pb.data(), pb.size(), a));
    EXPECT_EQ(a.step_count, 2);
    EXPECT_EQ(a.step_frame[1], 1);
    EXPECT_EQ(a.step_jiffies[0], 7);
}

TEST(AniFiles, FaultsAreRefused) {
    struct Fault {
        const char* what;
        std::function<void(AniFile&)> apply;
    };
    // The faults are made before the file is built, so the chunk sizes stay correct and the
    // contents alone are wrong.
    const Fault faults[] = {
        {"sequence names a missing frame", [](AniFile& a) { a.sequence[2] = 2; }},
        {"rate table shorter than the steps", [](AniFile& a) { a.rates.pop_back(); }},
        {"more steps than frames without a sequence",
         [](AniFile& a) {
             a.sequence.clear();
             // The rates go too, so that a rate table of the wrong length cannot be the cause of
             // the refusal.
             a.rates.clear();
             a.steps = 3;
         }},
        {"header counts other frames", [](AniFile& a) { a.header_frames = 3; }},
        {"raw bitmap frames", [](AniFile& a) { a.flags = 2; }},
        {"a frame that does not decode", [](AniFile& a) { a.frames[1][2] = 7; }},
        {"too many frames", [](AniFile& a) { a.frames.resize(ANI_MAX_FRAMES + 1, a.frames[0]); }},
        {"too many steps",
         [](AniFile& a) {
             a.sequence.assign(ANI_MAX_STEPS + 1, 0);
             // The rate table grows with the sequence, and each step names the existing frame 0,
             // which leaves the number of steps as the only fault.
             a.rates.assign(ANI_MAX_STEPS + 1, 1);
         }},
    };
    AniAnimation a;
    for (const Fault& f : faults) {
        AniFile file = two_frames();
        f.apply(file);
        const Bytes b = file.bytes();
        EXPECT_FALSE(read_ani(b.data(), b.size(), a)) << f.what;
    }
    // Every cut of a good file is refused; so are bad RIFF sizes.
    const Bytes good = two_frames().bytes();
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(read_ani(good.data(), n, a)) << n;
    Bytes b = good;
    set32(b, 4, static_cast<uint32_t>(good.size()));  // claims 8 bytes more than the file
    EXPECT_FALSE(read_ani(b.data(), b.size(), a));
    b = good;
    // Offset 16 follows the RIFF tag, its size, the form type and the tag "anih", four bytes each.
    set32(b, 16, 0x7FFFFFF0u);  // the first chunk's size
    EXPECT_FALSE(read_ani(b.data(), b.size(), a));
    b = good;
    std::memcpy(b.data() + 8, "AVI ", 4);
    EXPECT_FALSE(read_ani(b.data(), b.size(), a));
}

// A host that records the cursors it is given.
class CursorHost : public test::ScriptedHost {
public:
    bool cursors_ok = true;
    int created = 0;
    std::vector<int32_t> shown;
    // Handles are numbered from 1 in the order of creation, so a test can tell from a handle which
    // cursor is shown. 0 means that no cursor was made, and such a call is not counted.
    int32_t create_cursor(const uint32_t* argb, int32_t w, int32_t h, int32_t hx, int32_t hy) override {
        if (!cursors_ok || argb == nullptr || w <= 0 || h <= 0 || hx < 0 || hy < 0) return 0;
        return ++created;
    }
    void show_cursor(int32_t handle) override { shown.push_back(handle); }
};

class CursorSetFiles : public test::ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        set_host(&host);
        // With static_cursors at 0, load_cursors chooses group 1; the test that sets it to 1 gets
        // group 2.
        g_display.static_cursors = 0;
    }
    void TearDown() override {
        // The host is a member of the fixture, so the global pointer to it is cleared before the
        // fixture is destroyed.
        set_host(nullptr);
        ScratchFolder::TearDown();
    }
    static void write(const char* name, const Bytes& bytes) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and is complete when load_cursors reads it.
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CursorHost host;
    std::unique_ptr<CursorSet> c = std::make_unique<CursorSet>();
};

// Group 1 takes the animated files; a bad or missing file leaves the
// built-in cursor of its use in its place.
TEST_F(CursorSetFiles, AnimatedGroupWithFallbacks) {
    write("sword.ani", two_frames().bytes());
    write("delete.ani", Bytes(100, 0xAB));
    c->load_cursors(104, 105, 114);
    EXPECT_EQ(c->cursor_group, 1);
    // Built-in 104, 105, 114, the sword's two frames, and the stand-ins of
    // delete (105), hand (104) and delete_not (114).
    EXPECT_EQ(host.created, 3 + 2 + 3);

    c->set_cursor_kind(CURSOR_KIND_DEFAULT);
    ASSERT_FALSE(host.shown.empty());
    const int32_t first = host.shown.back();
    // A jiffy is a sixtieth of a second, so 50 ms make 3. The times below add up from the moment
    // the cursor was set: 150 ms make 9 and 450 ms make 27.
    host.clock_ms += 50;  // 3 jiffies: still the first step (6)
    c->animate_cursor();
    EXPECT_EQ(host.shown.back(), first);
    host.clock_ms += 100;  // 9 jiffies: the second frame
    c->animate_cursor();
    EXPECT_EQ(host.shown.back(), first + 1);
    host.clock_ms += 300;  // 27 jiffies: round again (24), the first step
    c->animate_cursor();
    EXPECT_EQ(host.shown.back(), first);

    c->set_cursor_kind(CURSOR_KIND_BUSY);  // jester missing: the system's wait cursor
    EXPECT_EQ(host.shown.back(), CURSOR_SYSTEM_WAIT);
    c->set_cursor_kind(9);  // other kinds count as 2
    const int32_t demolish = host.shown.back();
    EXPECT_GT(demolish, 0);
    c->set_cursor_kind(CURSOR_KIND_DEMOLISH);
    EXPECT_EQ(host.shown.back(), demolish);
    const size_t shows = host.shown.size();
    c->set_cursor_kind(CURSOR_KIND_DEMOLISH);  // the same cursor is not shown again
    c->animate_cursor();
    EXPECT_EQ(host.shown.size(), shows);

    // Group 2: the built-in cursors; the pointer follows at once.
    c->cursor_group = 2;
    // Changing cursor_group has no visible effect by itself; this call shows the new group's
    // cursor for the kind already set, here demolish.
    c->apply_cursor_group();
    EXPECT_EQ(host.shown.back(), 2);  // resource b, the second made
    c->set_cursor_kind(CURSOR_KIND_DEFAULT);
    EXPECT_EQ(host.shown.back(), 1);
    c->set_cursor_kind(CURSOR_KIND_OBJECT);
    EXPECT_EQ(host.shown.back(), 3);
}

// Every animated cursor file that does not load leaves one line naming it
// and the reason: missing, oversized, or refused by the reader.
TEST_F(CursorSetFiles, FilesThatDoNotLoadLeaveOneLineEach) {
    write("sword.ani", two_frames().bytes());
    write("delete.ani", Bytes(100, 0xAB));
    // One byte over the limit of 1048576.
    write("hand.ani", Bytes((1u << 20) + 1, 0));
    write("delete_not.ani", Bytes());
    // Capturing starts just before the load, so the line count covers nothing but its messages.
    testing::internal::CaptureStderr();
    c->load_cursors(104, 105, 114);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << err;
    EXPECT_NE(err.find("delete.ani refused: not a RIFF ACON file"), std::string::npos) << err;
    EXPECT_NE(err.find("jester.ani refused: not found"), std::string::npos) << err;
    EXPECT_NE(err.find("hand.ani refused: larger than 1 MiB"), std::string::npos) << err;
    EXPECT_NE(err.find("delete_not.ani refused: empty"), std::string::npos) << err;
    EXPECT_EQ(err.find("sword.ani"), std::string::npos) << err;
}

TEST_F(CursorSetFiles, HostWithoutCursorsShowsTheSystemArrow) {
    // Each create_cursor call now returns 0, so even the built-in cursors are lacking and the
    // system's arrow must stand in.
    host.cursors_ok = false;
    g_display.static_cursors = 1;
    c->load_cursors(104, 105, 114);
    EXPECT_EQ(c->cursor_group, 2);
    c->set_cursor_kind(CURSOR_KIND_DEFAULT);
    EXPECT_EQ(host.shown.back(), CURSOR_SYSTEM_ARROW);
    c->set_cursor_kind(CURSOR_KIND_BUSY);
    EXPECT_EQ(host.shown.back(), CURSOR_SYSTEM_WAIT);
    // The display is global and TearDown does not reset this switch.
    g_display.static_cursors = 0;
}

// The cursors of each kind as printed, group by group: group 1 shows
// "sword.ani" for kind 0, "delete.ani" for 2, "jester.ani" for 3, "hand.ani"
// for 4 and "delete_not.ani" for 5; group 2 resource a, b, the system's wait
// cursor, a and c; kind 1 is resource c in both. (With every file present
// the host makes a, b and c first, then two frames of each file in the
// order of the group.)
TEST_F(CursorSetFiles, EachKindShowsItsGroupsPrintedCursor) {
    for (const char* name : {"sword.ani", "delete.ani", "jester.ani", "hand.ani", "delete_not.ani"})
        write(name, two_frames().bytes());
    c->load_cursors(104, 105, 114);
    // The handle numbers below hold only if all 13 cursors were made, so the test stops here
    // otherwise.
    ASSERT_EQ(host.created, 3 + 5 * 2);
    const int32_t a = 1, b = 2, resource_c = 3;
    // Handles 1 to 3 are the built-in cursors and each file takes two more: sword.ani starts at 4,
    // delete.ani at 6 and delete_not.ani at 12.
    auto first_frame_of = [](int32_t file) { return 4 + 2 * file; };
    struct Kind {
        int32_t kind, group1, group2;
    };
    const Kind printed[] = {
        {0, first_frame_of(0), a}, {1, resource_c, resource_c},
        {2, first_frame_of(1), b}, {3, first_frame_of(2), CURSOR_SYSTEM_WAIT},
        {4, first_frame_of(3), a}, {5, first_frame_of(4), resource_c},
    };
    for (int32_t group : {1, 2}) {
        c->cursor_group = group;
        c->apply_cursor_group();
        for (const Kind& k : printed) {
            SCOPED_TRACE("group " + std::to_string(group) + " kind " + std::to_string(k.kind));
            c->set_cursor_kind(k.kind);
            ASSERT_FALSE(host.shown.empty());
            // Looking at the last cursor shown also works when a kind shares the cursor already on
            // screen, since that one is not shown again. The clock stands still in this test, so
            // each animation is at its first frame.
            EXPECT_EQ(host.shown.back(), group == 1 ? k.group1 : k.group2);
        }
    }
}

}  // namespace
}  // namespace vk
