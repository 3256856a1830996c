/*
 * Draws the campaign map's pictures in code and writes them to disk in the formats their names
 * call for. Everything follows from one test, land(), and one table of points: region_map() gives
 * each land pixel to its nearest point, and at() serves that result to the country picture, the
 * overlays, the hotspot bitmap and campaign_region_of_pixel(), so their borders agree. The region
 * map and the name mask are built on first use and then kept. write_campaign_map() runs the whole
 * sequence and stops at the first write that fails, leaving the files already written in place.
 */
#include "campaign_map_writer.h"

#include "datakit.h"
#include "gm1_writer.h"
#include "tgx_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace vk::datakit {

// Region k + 1 at its point; the player starts in the south-west (1-3),
// the pig holds the middle (4, 5, 6, 12), the rat the east (7, 8, 16, 17),
// the snake the north-east (14, 15, 18), the wolf the north (10, 11, 19,
// 20); 9 and 13 are free lands in the south.
const CampaignRegionPlace CAMPAIGN_REGION_PLACES[20] = {
    {"Ashford", 180, 470},    {"Millbrook", 285, 480},    {"Thornvale", 140, 375},    {"Hogsmere", 245, 385},
    {"Swinecombe", 350, 405}, {"Bristle Hill", 330, 305}, {"Ratcliffe", 560, 390},    {"Gnawbury", 625, 305},
    {"The Fens", 390, 500},   {"Wolfhollow", 215, 265},   {"Greyfang", 300, 190},     {"Tuskwood", 445, 380},
    {"Saltmarsh", 510, 485},  {"Adderley", 455, 235},     {"Coilmoor", 540, 160},     {"Vermin Keep", 535, 305},
    {"Cheswick", 650, 420},   {"Fangwater", 635, 215},    {"Howling Moor", 385, 120}, {"Crownhold", 200, 160},
};

namespace {

// W is a multiple of four, so the rows of the 8-bit bitmap need no padding; another width would
// need it in hotspot_bitmap().
constexpr int W = 800, H = 600;

// Indexes of the owner's colour ramp in the campaign palettes (200 dark to
// 215 full colour).
constexpr int32_t FILL = 211, HATCH = 214, EDGE = 204;

// These are 16-bit colours for the pictures that carry their own colours; overlay() must use the
// palette indexes above instead.
constexpr uint16_t INK = rgb555(40, 28, 16);
constexpr uint16_t PAPER = rgb555(250, 244, 226);

bool land(int x, int y) {
    const double dx = (x - 390) / 310.0, dy = (y - 310) / 250.0;
    const double wobble = 0.12 * std::sin(x / 37.0) * std::cos(y / 29.0) + 0.07 * std::sin((x + y) / 23.0);
    return dx * dx + dy * dy < 1.0 + wobble;
}

// Every pixel's region, worked out once.
const std::vector<uint8_t>& region_map() {
    static const std::vector<uint8_t> map = [] {
        std::vector<uint8_t> m(static_cast<size_t>(W) * H, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!land(x, y)) continue;
                int best = 0;
                long best_d = 0;
                for (int r = 0; r < 20; ++r) {
                    const long dx = x - CAMPAIGN_REGION_PLACES[r].x, dy = y - CAMPAIGN_REGION_PLACES[r].y;
                    const long d = dx * dx + dy * dy;
                    // A best of 0 means no region yet, so the first always enters. The strict
                    // comparison gives a tie to the lower number. Pixel (230, 475) has squared
                    // distance 2525 to region 1 and 3050 to region 2, so it stays with region 1.
                    if (best == 0 || d < best_d) best = r + 1, best_d = d;
                }
                m[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(best);
            }
        return m;
    }();
    return map;
}

// Points off the map count as sea, which lets callers probe neighbours at the borders without
// checks of their own.
int at(int x, int y) {
    if (x < 0 || y < 0 || x >= W || y >= H) return 0;
    return region_map()[static_cast<size_t>(y) * W + x];
}

// A pixel within `d` pixels of another region or the sea.
bool near_edge(int x, int y, int d) {
    const int r = at(x, y);
    // Scans a square of 2d + 1 pixels a side, so d = 2 costs up to 25 lookups a pixel; diagonal
    // neighbours count too.
    for (int yy = -d; yy <= d; ++yy)
        for (int xx = -d; xx <= d; ++xx)
            if (at(x + xx, y + yy) != r) return true;
    return false;
}

// The names of the regions, where the map writes them: a mask of the text.
const std::vector<uint8_t>& name_mask() {
    static const std::vector<uint8_t> mask = [] {
        Canvas c(W, H);
        for (const CampaignRegionPlace& p : CAMPAIGN_REGION_PLACES) {
            const std::string n = p.name;
            // Position and scale must match the lettering in country(), or the gaps in the
            // overlays would miss the names beneath.
            c.text(p.x - Canvas::text_width(n) / 2, p.y + 6, n, 1);
        }
        std::vector<uint8_t> m(static_cast<size_t>(W) * H, 0);
        // The value 1 is a marker, not a colour: only pixels the text drawing set to it count as
        // lettering.
        for (size_t i = 0; i < m.size(); ++i) m[i] = c.px[i] == 1 ? 1 : 0;
        return m;
    }();
    return mask;
}

// Has no range check, unlike at(), so x and y must lie on the map.
bool named(int x, int y) { return name_mask()[static_cast<size_t>(y) * W + x] != 0; }

Canvas country() {
    Canvas c(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int r = at(x, y);
            uint16_t v;
            if (r == 0) {
                // The sea, with rows of small waves.
                const int t = y * 40 / H;
                v = rgb555(40, 70 + t, 120 + t);
                // One row in 24 carries dashes six pixels long every 32, each such row shifted by
                // 13 so that the dashes don't line up in columns.
                if (y % 24 == 12 && (x + (y / 24) * 13) % 32 < 6) v = rgb555(90, 130, 170);
                // Sea within two pixels of land, straight across or up and down, turns pale as
                // surf and covers any wave there.
                if (land(x - 2, y) || land(x + 2, y) || land(x, y - 2) || land(x, y + 2)) v = rgb555(200, 210, 220);
            } else {
                v = ((x / 6 + y / 6) % 2) ? rgb555(150, 170, 100) : rgb555(140, 160, 92);
                // Looking only right and down inks one side of a border between regions, which
                // keeps the line one pixel thick.
                if (at(x + 1, y) != r || at(x, y + 1) != r) v = INK;
            }
            c.set(x, y, v);
        }
    // The names come after the pixel loop, which would otherwise paint over them.
    for (const CampaignRegionPlace& p : CAMPAIGN_REGION_PLACES) {
        const std::string n = p.name;
        c.text(p.x - Canvas::text_width(n) / 2, p.y + 6, n, PAPER);
    }
    const std::string title = "The Realm of Valdremark";
    c.fill(12, 12, Canvas::text_width(title, 2) + 16, 30, rgb555(230, 215, 170));
    c.frame(12, 12, Canvas::text_width(title, 2) + 16, 30, INK);
    c.text(20, 20, title, INK, 2);
    return c;
}

// Region r in the owner's colours: a filled field with a darker edge and
// diagonal hatching; the region's name is left open for the map's own.
Canvas overlay(int region) {
    Canvas c(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (at(x, y) != region || named(x, y)) continue;
            int32_t v = (x + y) % 10 == 0 ? HATCH : FILL;
            // Tested last so that the edge wins over both fill and hatching.
            if (near_edge(x, y, 2)) v = EDGE;
            c.set(x, y, v);
        }
    return c;
}

// Writes the low byte first, as the bitmap format requires; b must already reach at + 1.
void put_u16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// The hotspot picture: an uncompressed 8-bit bitmap, bottom-up, each land
// pixel 41 - its region, the sea 0, and at each region's point its anchor
// number (the region's own). Its palette shows the regions in colours.
std::vector<uint8_t> hotspot_bitmap() {
    // File header, info header and 256 palette entries of four bytes make 1078, which is also
    // where the pixels begin.
    constexpr uint32_t HEADER = 14 + 40 + 1024;
    std::vector<uint8_t> b(HEADER + static_cast<size_t>(W) * H, 0);
    b[0] = 'B';
    b[1] = 'M';
    put_u32(b, 2, static_cast<uint32_t>(b.size()));
    put_u32(b, 10, HEADER);
    put_u32(b, 14, 40);
    put_u32(b, 18, W);
    // A positive height marks the rows as stored bottom-up, which is why the row offsets below use
    // H - 1 - y.
    put_u32(b, 22, H);
    put_u16(b, 26, 1);
    put_u16(b, 28, 8);
    put_u32(b, 30, 0);
    put_u32(b, 34, static_cast<uint32_t>(W) * H);
    put_u32(b, 46, 256);
    for (int i = 0; i < 256; ++i) {
        uint8_t* e = &b[54 + 4 * static_cast<size_t>(i)];  // blue, green, red, 0
        if (i == 0) {
            e[0] = 140, e[1] = 70, e[2] = 30;
        } else if (i <= 20) {
            e[0] = e[1] = e[2] = 255;
        } else if (i <= 40) {
            // Index 21 + k is the land of region 20 - k. The remainders keep each channel between
            // 60 and 249, so the casts lose nothing; k = 1 gives blue 113, green 157, red 91.
            const int k = i - 21;
            e[0] = static_cast<uint8_t>(60 + (k * 53) % 190);
            e[1] = static_cast<uint8_t>(60 + (k * 97) % 190);
            e[2] = static_cast<uint8_t>(60 + (k * 31) % 190);
        } else {
            e[0] = e[1] = e[2] = 128;
        }
    }
    for (int y = 0; y < H; ++y) {
        uint8_t* row = &b[HEADER + static_cast<size_t>(H - 1 - y) * W];
        for (int x = 0; x < W; ++x) {
            const int r = at(x, y);
            row[x] = static_cast<uint8_t>(r == 0 ? 0 : 41 - r);
        }
    }
    // Must follow the land pixels, which would overwrite the anchors. Region 1 at (180, 470) lands
    // in stored row 129, at byte 1078 + 129 * 800 + 180 = 104458, replacing the 40 written there.
    for (int r = 1; r <= 20; ++r) {
        const CampaignRegionPlace& p = CAMPAIGN_REGION_PLACES[r - 1];
        b[HEADER + static_cast<size_t>(H - 1 - p.y) * W + p.x] = static_cast<uint8_t>(r);
    }
    return b;
}

// An enemy lord's emblem: a shield in the lord's colour with the beast's
// head and its name.
Canvas emblem(const char* beast, uint16_t colour, uint16_t head) {
    Canvas c(64, 64);
    for (int y = 2; y < 62; ++y) {
        // Straight sides down to row 39, then one pixel narrower on each side per row. At y = 50
        // the inset is 14: an ink row 36 wide with 32 of colour inside it.
        const int inset = y < 40 ? 4 : 4 + (y - 40);
        if (inset >= 32) continue;
        c.fill(inset, y, 64 - 2 * inset, 1, INK);
        if (y > 3 && y < 60) c.fill(inset + 2, y, 64 - 2 * inset - 4, 1, colour);
    }
    c.disc(32, 24, 11, head);
    c.disc(27, 21, 2, INK);
    c.disc(37, 21, 2, INK);
    const std::string name = beast;
    c.fill(32 - Canvas::text_width(name) / 2 - 2, 40, Canvas::text_width(name) + 4, 10, PAPER);
    c.text(32 - Canvas::text_width(name) / 2, 41, name, INK);
    return c;
}

// Fields other than the size stay zero.
Gm1ImageHeader header(int w, int h) {
    Gm1ImageHeader hd{};
    hd.width = static_cast<int16_t>(w);
    hd.height = static_cast<int16_t>(h);
    return hd;
}

// The marker: the player's blue flag on a pole, waving over eight frames;
// its mask lets the flag through whole and its shadow at half.
Canvas flag(int frame, bool mask) {
    Canvas c(28, 44);
    const int32_t white = rgb555(255, 255, 255);
    for (int x = 4; x < 26; ++x) {
        // Shifts each column by -2 to 2 pixels. A frame moves the wave three columns towards the
        // pole: column 4 of frame 1 stands where column 7 of frame 0 did. The mask uses the same
        // sum, so both outlines match.
        const int wave = static_cast<int>(std::lround(2.0 * std::sin((x + frame * 3) * 0.55)));
        for (int y = 4; y < 18; ++y) {
            const int32_t v = (y - 4) % 7 < 2 ? rgb555(240, 210, 60) : rgb555(40, 80, 220);
            c.set(x, y + wave, mask ? white : v);
        }
    }
    c.fill(2, 2, 3, 40, mask ? white : rgb555(110, 70, 30));
    c.disc(3, 2, 2, mask ? white : rgb555(230, 190, 60));
    for (int x = 0; x < 12; ++x) c.set(x, 42, mask ? rgb555(128, 128, 128) : INK);
    return c;
}

bool save_tgx(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    return write_file(folder, name, bytes.data(), bytes.size());
}

}  // namespace

int campaign_region_of_pixel(int x, int y) { return at(x, y); }

// Hovering changes only the inner fill, so the two frames share size and lettering.
Canvas campaign_continue_button(bool hovered) {
    Canvas c(100, 40);
    c.fill(0, 0, c.w, c.h, INK);
    c.fill(3, 3, c.w - 6, c.h - 6, hovered ? rgb555(214, 176, 64) : rgb555(215, 200, 160));
    const std::string name = "Continue";
    c.text((c.w - Canvas::text_width(name, 2)) / 2, (c.h - 14) / 2, name, INK, 2);
    return c;
}

bool write_campaign_map(const std::string& folder) {
    if (!save_tgx(folder, "gfx/campaign_map_england.tgx", encode_tgx16(country()))) return false;
    char name[64];
    for (int r = 1; r <= 20; ++r) {
        std::snprintf(name, sizeof name, "gfx8/campaign_map_england_%02d.tgx", r);
        if (!save_tgx(folder, name, encode_tgx8(overlay(r)))) return false;
    }
    const std::vector<uint8_t> hot = hotspot_bitmap();
    if (!write_file(folder, "gfx8/campaign_map_england_hotspots.bmp", hot.data(), hot.size())) return false;
    struct Beast {
        const char* file;
        const char* name;
        uint16_t colour, head;
    };
    for (const Beast& b : {Beast{"map_pig.tgx", "PIG", rgb555(210, 40, 40), rgb555(240, 170, 180)},
                           Beast{"map_rat.tgx", "RAT", rgb555(230, 130, 30), rgb555(150, 140, 130)},
                           Beast{"map_snake.tgx", "SNAKE", rgb555(230, 210, 50), rgb555(90, 160, 70)},
                           Beast{"map_wolf.tgx", "WOLF", rgb555(60, 60, 60), rgb555(170, 170, 180)}})
        if (!save_tgx(folder, std::string("gfx/") + b.file, encode_tgx16(emblem(b.name, b.colour, b.head))))
            return false;
    Gm1Writer g(GM1_RLE16);
    // At least 16 frames, so flags and masks are complete even if the catalogue asks for fewer.
    const int frames = std::max(catalogue_frames("anim_campaign_map_flags"), 16);
    for (int f = 1; f <= frames; ++f) {
        // Frame f + 8 is the mask of frame f, since both pass the same wave step: 3 and 11 both
        // use 2. Frames beyond 16 are plain ink boxes that fill up the catalogue's count.
        Canvas c = f <= 8 ? flag(f - 1, false) : f <= 16 ? flag(f - 9, true) : Canvas(8, 8, INK);
        g.add(header(c.w, c.h), encode_rle16(c));
    }
    const std::vector<uint8_t> bytes = g.bytes();
    return write_file(folder, "gm/anim_campaign_map_flags.gm1", bytes.data(), bytes.size());
}

}  // namespace vk::datakit
