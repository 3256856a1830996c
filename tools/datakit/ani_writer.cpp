/*
 * Draws the animated pointers and packs them as RIFF files. A draw function paints one numbered
 * frame into a 32 x 32 Picture, animation() turns every frame into a complete cursor file, and
 * make_ani wraps those with their timing and order tables. Numbers are appended byte by byte, low
 * byte first, so the output doesn't depend on the machine's byte order. write_cursor_files builds
 * all the cursors in memory before it writes the first.
 */
#include "ani_writer.h"

#include "datakit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk::datakit {

namespace {

constexpr int SIDE = 32;

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Copies exactly four characters and no terminator, so shorter tags need padding with spaces, as
// "seq " has.
void put_tag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The size field holds the unpadded length. An odd body gets one zero byte after it, because RIFF
// chunks start at even offsets: an 11 byte body is recorded as 11 but takes 12.
void chunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body) {
    put_tag(out, tag);
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

// A small picture to draw cursors in.
struct Picture {
    // Row by row from the top, as 0xAARRGGBB. Zero is fully transparent, so whatever isn't drawn
    // on stays see-through.
    std::vector<uint32_t> px = std::vector<uint32_t>(SIDE * SIDE, 0);
    void set(int x, int y, uint32_t c) {
        // Drops points outside the picture, which the shapes rely on: the sword's outline starts
        // at (1, 1) with a brush of 4 and so reaches -1.
        if (x >= 0 && x < SIDE && y >= 0 && y < SIDE) px[static_cast<size_t>(y * SIDE + x)] = c;
    }
    // A line `thick` pixels wide.
    void line(int x0, int y0, int x1, int y1, int thick, uint32_t c) {
        // One step per pixel of the longer axis leaves no gaps. When both ends coincide n is 0,
        // and the tests below avoid dividing by it.
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) {
            const int x = n == 0 ? x0 : x0 + (x1 - x0) * i / n;
            const int y = n == 0 ? y0 : y0 + (y1 - y0) * i / n;
            // The square brush spans -1 to 1 for a thickness of 3, but -1 to 0 for 2, so even
            // widths lean up and left.
            for (int a = 0; a < thick; ++a)
                for (int b = 0; b < thick; ++b) set(x + a - thick / 2, y + b - thick / 2, c);
        }
    }
    void ring(int cx, int cy, int r_in, int r_out, uint32_t c) {
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                // Compares squared distances, which needs no root. An inner radius of 0 gives a
                // filled disc.
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d >= r_in * r_in && d <= r_out * r_out) set(x, y, c);
            }
    }
    void box(int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
};

constexpr uint32_t INK = 0xFF1A120Au, STEEL = 0xFFC8CCD4u, SHINE = 0xFFFFFFFFu, GOLD = 0xFFE0B040u,
                   LEATHER = 0xFF7A4A20u, RED = 0xFFD02818u, GREEN = 0xFF30A040u, SKIN = 0xFFF0C8A0u,
                   BLUE = 0xFF3050C0u;

// A sword pointing up and left, a glint running down the blade.
Picture sword(int frame) {
    Picture p;
    p.line(1, 1, 18, 18, 4, INK);
    p.line(1, 1, 18, 18, 2, STEEL);
    // The glint starts at 3, 7, 11 and 15 in frames 0 to 3, so it stays on the blade, which ends
    // at 18.
    const int g = 3 + frame * 4;
    p.line(g, g, g + 2, g + 2, 2, SHINE);
    p.line(13, 22, 22, 13, 3, GOLD);     // cross guard
    p.line(19, 19, 26, 26, 3, LEATHER);  // grip
    p.box(26, 26, 28, 28, GOLD);         // pommel
    return p;
}

// The demolish pointer: a hammer that swings.
Picture hammer(int frame) {
    Picture p;
    // Only the head and the handle's upper end rise; the lower end stays at (24, 24), which makes
    // the lift look like a swing.
    const int lift = frame == 0 ? 0 : 3;
    p.line(8, 8 - lift, 24, 24, 3, LEATHER);
    p.box(2, 2 - lift, 13, 7 - lift, INK);
    p.box(3, 3 - lift, 12, 6 - lift, STEEL);
    p.line(22, 26, 30, 18, 2, RED);
    p.line(22, 18, 30, 26, 2, RED);
    return p;
}

// The busy pointer: a jester's hat that bobs.
Picture jester(int frame) {
    Picture p;
    // y grows downward, so frames 1 and 2 sit two pixels lower than 0 and 3.
    const int bob = (frame == 1 || frame == 2) ? 2 : 0;
    p.box(8, 20 + bob, 24, 24 + bob, GOLD);
    p.line(10, 20 + bob, 4, 8 + bob, 3, RED);
    p.line(16, 20 + bob, 16, 6 + bob, 3, GREEN);
    p.line(22, 20 + bob, 28, 8 + bob, 3, BLUE);
    p.ring(4, 7 + bob, 0, 2, GOLD);
    p.ring(16, 5 + bob, 0, 2, GOLD);
    p.ring(28, 7 + bob, 0, 2, GOLD);
    return p;
}

// The editor's pointer: a hand pointing up, its finger tapping.
Picture hand(int frame) {
    Picture p;
    // Only the fingertip moves; the finger's lower edge stays at 14, where the palm is painted
    // over it.
    const int tap = frame == 0 ? 0 : 2;
    p.box(4, 0 + tap, 8, 14, INK);
    p.box(5, 1 + tap, 7, 14, SKIN);
    p.box(3, 12, 16, 24, INK);
    p.box(4, 13, 15, 23, SKIN);
    return p;
}

// Demolishing refused: a crossed ring that pulses.
Picture refused(int frame) {
    Picture p;
    const int r = frame == 0 ? 12 : 13;
    p.ring(16, 16, r - 3, r, RED);
    p.line(8, 8, 24, 24, 3, RED);
    return p;
}

// `sequence` holds frame indices, which must be below `frames`, and `rates` has one entry per step
// of the sequence, not per frame: the jester has 4 frames but 6 of each. Nothing here checks this.
template <class Draw>
std::vector<uint8_t> animation(Draw draw, int frames, int hot_x, int hot_y, std::vector<uint32_t> rates,
                               std::vector<uint32_t> sequence) {
    std::vector<std::vector<uint8_t>> files;
    for (int f = 0; f < frames; ++f) files.push_back(make_cursor_file(draw(f).px, SIDE, SIDE, hot_x, hot_y));
    return make_ani(files, rates, sequence);
}

}  // namespace

// `argb` must hold at least width * height pixels, top row first; the reads aren't bounds checked.
std::vector<uint8_t> make_cursor_file(const std::vector<uint32_t>& argb, int width, int height, int hot_x, int hot_y) {
    // Mask rows take one bit per pixel, rounded up to whole 32-bit words: width 32 gives 4 bytes,
    // 33 would give 8.
    const uint32_t and_stride = static_cast<uint32_t>((width + 31) / 32 * 4);
    // Header, colour rows and mask; for 32 x 32 that is 40 + 4096 + 128 = 4264. It must match what
    // is appended below.
    const uint32_t image_bytes = 40 + 4u * width * height + and_stride * height;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 2);  // a cursor
    put16(out, 1);
    out.push_back(static_cast<uint8_t>(width));
    out.push_back(static_cast<uint8_t>(height));
    out.push_back(0);
    out.push_back(0);
    put16(out, static_cast<uint32_t>(hot_x));
    put16(out, static_cast<uint32_t>(hot_y));
    put32(out, image_bytes);
    // The image starts after the 6 byte directory and its single 16 byte entry.
    put32(out, 6 + 16);
    // The bitmap header: height doubled for the colour rows and the mask.
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(2 * height));
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    // Bitmap rows are stored bottom up, each pixel as blue, green, red, alpha.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = argb[static_cast<size_t>(y * width + x)];
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
            out.push_back(static_cast<uint8_t>(c >> 24));
        }
    // A set mask bit marks a fully transparent pixel, the leftmost in the highest bit: x = 10 sets
    // 0x20 in byte 1.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(and_stride, 0);
        for (int x = 0; x < width; ++x)
            if ((argb[static_cast<size_t>(y * width + x)] >> 24) == 0)
                row[static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> make_ani(const std::vector<std::vector<uint8_t>>& frames, const std::vector<uint32_t>& rates,
                              const std::vector<uint32_t>& sequence) {
    std::vector<uint8_t> body;
    put_tag(body, "ACON");
    std::vector<uint8_t> info;
    put_tag(info, "INFO");
    const char title[] = "Valdremark";
    // sizeof counts the terminating zero, which goes into the chunk as well.
    std::vector<uint8_t> name(title, title + sizeof title);
    chunk(info, "INAM", name);
    chunk(body, "LIST", info);
    std::vector<uint8_t> header;
    // The header's own size: nine 32-bit fields, this one included.
    put32(header, 36);
    put32(header, static_cast<uint32_t>(frames.size()));
    // The number of steps, which can exceed the number of stored frames.
    put32(header, static_cast<uint32_t>(sequence.size()));
    put32(header, 0);
    put32(header, 0);
    put32(header, 0);
    put32(header, 0);
    put32(header, rates.empty() ? 10 : rates[0]);
    put32(header, 1 | 2);  // frames are cursor files; a sequence follows
    chunk(body, "anih", header);
    std::vector<uint8_t> table;
    for (uint32_t r : rates) put32(table, r);
    chunk(body, "rate", table);
    table.clear();
    for (uint32_t s : sequence) put32(table, s);
    chunk(body, "seq ", table);
    std::vector<uint8_t> list;
    put_tag(list, "fram");
    for (const std::vector<uint8_t>& f : frames) chunk(list, "icon", f);
    chunk(body, "LIST", list);
    std::vector<uint8_t> out;
    // The outer chunk goes last because its size covers everything gathered in `body`.
    chunk(out, "RIFF", body);
    return out;
}

bool write_cursor_files(const std::string& data_folder) {
    struct File {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // After the draw function come the frame count, the hot spot, the rates and the sequence. The
    // sword rests for 30 ticks, then its glint runs for 3 x 6, a loop of 48 sixtieths or 0.8
    // seconds.
    const File files[] = {
        {"sword.ani", animation(sword, 4, 0, 0, {30, 6, 6, 6}, {0, 1, 2, 3})},
        {"delete.ani", animation(hammer, 2, 2, 2, {20, 20}, {0, 1})},
        {"jester.ani", animation(jester, 4, 16, 16, {8, 8, 8, 8, 8, 8}, {0, 1, 2, 3, 2, 1})},
        {"hand.ani", animation(hand, 2, 6, 0, {40, 10}, {0, 1})},
        {"delete_not.ani", animation(refused, 2, 16, 16, {25, 25}, {0, 1})},
    };
    // Stops at the first failed write; files already written stay in place.
    for (const File& f : files)
        if (!write_file(data_folder, f.name, f.bytes.data(), f.bytes.size())) return false;
    return true;
}

}  // namespace vk::datakit
