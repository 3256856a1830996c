/*
 * Draws five 800 by 600 pictures in code and builds one string of help markup. Each scene starts
 * from backdrop, which paints the left half, and lays its shapes over it; later calls cover
 * earlier ones, so their order is the layering. save encodes the finished canvas and passes it to
 * write_file. The markup builder stands apart: it returns its string and writes nothing.
 */
#include "credits_writer.h"

#include "datakit.h"
#include "sprite_art.h"
#include "tgx_writer.h"

#include <vector>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(30, 22, 14);
constexpr uint16_t PAPER = rgb555(250, 244, 226);
constexpr uint16_t STONE = rgb555(150, 140, 120);
constexpr uint16_t STONE_DARK = rgb555(90, 84, 70);
constexpr uint16_t ROOF = rgb555(150, 60, 40);
constexpr uint16_t GOLD = rgb555(230, 190, 60);

// The left half: a sky, the ground and the scene's caption; the right half
// stays dark for the text.
Canvas backdrop(int sky_r, int sky_g, int sky_b, const std::string& caption) {
    Canvas c(800, 600, rgb555(12, 10, 14));
    for (int y = 0; y < 420; ++y) {
        // t runs from 0 to 59, so red and green gain up to 29 and blue loses up to 19: the Keep's
        // sky goes from (90, 130, 200) to (119, 159, 181) at the horizon.
        const int t = y * 60 / 420;
        c.fill(0, y, 400, 1, rgb555(sky_r + t / 2, sky_g + t / 2, sky_b - t / 3));
    }
    for (int y = 420; y < 600; ++y) c.fill(0, y, 400, 1, rgb555(70 - (y - 420) / 6, 100 - (y - 420) / 5, 50));
    c.fill(396, 0, 4, 600, INK);
    c.fill(40, 540, 320, 34, INK);
    c.fill(42, 542, 316, 30, rgb555(215, 200, 160));
    // Centred on x 200, the middle of the left half; a caption wider than the box's 316 pixels
    // would run over its edges.
    c.text(200 - Canvas::text_width(caption, 2) / 2, 550, caption, INK, 2);
    return c;
}

void tower(Canvas& c, int x, int y, int w, int h) {
    c.fill(x, y, w, h, STONE);
    c.frame(x, y, w, h, STONE_DARK);
    // The battlements stand 8 above y, so a tower is taller than h. With w 60 the last one starts
    // at x + 48 and ends inside the wall; a width 1 to 6 past a multiple of 12 would let it
    // overhang.
    for (int k = x; k < x + w; k += 12) c.fill(k, y - 8, 7, 8, STONE);
    c.fill(x + w / 2 - 4, y + h / 3, 8, 14, INK);
}

Canvas keep_scene() {
    Canvas c = backdrop(90, 130, 200, "The Keep");
    // Top plus height is 420 for all three towers, the row where backdrop starts the ground.
    tower(c, 80, 240, 60, 180);
    tower(c, 260, 240, 60, 180);
    tower(c, 140, 180, 120, 240);
    c.fill(180, 360, 40, 60, INK);
    c.fill(196, 120, 3, 60, INK);
    c.fill(199, 122, 30, 18, rgb555(40, 80, 220));
    return c;
}

Canvas village_scene() {
    Canvas c = backdrop(200, 150, 110, "The Village");
    for (int k = 0; k < 5; ++k) {
        const int x = 30 + k * 72, y = 330 + (k % 2) * 30;
        c.fill(x, y, 56, 60, rgb555(200, 170, 120));
        c.frame(x, y, 56, 60, INK);
        // Row r is 2r + 8 wide around x + 28, so the roof widens from 8 to 54 pixels and ends just
        // above the 56 wide wall.
        for (int r = 0; r < 24; ++r) c.fill(x + 28 - r - 4, y - 24 + r, 2 * r + 8, 1, ROOF);
        c.fill(x + 22, y + 34, 12, 26, INK);
    }
    c.disc(320, 90, 28, GOLD);
    return c;
}

Canvas siege_scene() {
    Canvas c = backdrop(70, 60, 90, "The Siege");
    tower(c, 220, 220, 140, 200);
    // A catapult: its frame, its arm and a flying stone.
    c.fill(40, 390, 110, 14, rgb555(110, 70, 30));
    c.disc(60, 410, 10, INK);
    c.disc(130, 410, 10, INK);
    for (int k = 0; k < 70; ++k) c.fill(90 + k / 2, 390 - k, 4, 2, rgb555(110, 70, 30));
    c.disc(180, 230, 8, STONE_DARK);
    for (int k = 0; k < 6; ++k) c.disc(250 + k * 18, 200 - (k % 2) * 10, 6, rgb555(240, 140, 40));
    return c;
}

Canvas harvest_scene() {
    Canvas c = backdrop(120, 170, 220, "The Harvest");
    // The eighth row ends at y 532, clear of the caption box at 540; a ninth would paint over its
    // edge.
    for (int row = 0; row < 8; ++row)
        for (int x = 20; x < 380; x += 14) c.fill(x, 440 + row * 12, 6, 8, GOLD);
    c.fill(290, 330, 70, 90, rgb555(200, 170, 120));
    for (int r = 0; r < 30; ++r) c.fill(325 - r - 4, 300 + r, 2 * r + 8, 1, ROOF);
    c.disc(90, 80, 24, rgb555(250, 240, 200));
    return c;
}

Canvas crown_scene() {
    Canvas c = backdrop(60, 40, 90, "The Crown");
    c.fill(110, 300, 180, 60, GOLD);
    c.frame(110, 300, 180, 60, INK);
    for (int k = 0; k < 5; ++k) {
        const int x = 110 + k * 45;
        for (int r = 0; r < 50; ++r) c.fill(x + r / 3, 300 - r, 24 - 2 * (r / 3), 1, GOLD);
        c.disc(x + 12, 246, 6, rgb555(200, 30, 40));
    }
    c.disc(200, 330, 10, rgb555(40, 80, 220));
    const std::string line = "The realm is yours";
    c.text(200 - Canvas::text_width(line, 2) / 2, 420, line, PAPER, 2);
    return c;
}

bool save(const std::string& folder, const std::string& name, const Canvas& c) {
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, "gfx/" + name, bytes.data(), bytes.size());
}

}  // namespace

std::string credits_page_markup() {
    struct Section {
        const char* title;
        const char* lines;
    };
    static const Section SECTIONS[] = {
        {"Design", "The Valdremark project"},
        {"Programming", "The castle builders<newparagraph>The army drillers<newparagraph>The network menders"},
        {"The economy", "The stockpile keepers<newparagraph>The granary clerks"},
        {"Sieges and armies", "The siege engineers<newparagraph>The tunnellers"},
        {"The campaign", "The story tellers<newparagraph>The map drawers"},
        {"Stand-in art, texts and sounds", "The Valdremark data kit"},
        {"Testing", "Everyone who lost a castle to find a fault"},
        {"With thanks", "To every lord who built a wall too low"},
    };
    // The centre tag opened here spans the whole page and is closed after the last section.
    std::string m = "<centre><font 15>Valdremark<newparagraph><font 17>A castle of one's own<newparagraph>";
    for (const Section& s : SECTIONS) {
        m += "<newparagraph><font 16>";
        m += s.title;
        m += "<newparagraph><font 17>";
        m += s.lines;
        m += "<newparagraph>";
    }
    m += "<newparagraph><font 16>Thank you for playing<\\centre>";
    return m;
}

bool write_credits_pictures(const std::string& folder) {
    // The chain stops at the first failure: later scenes are neither drawn nor written, while
    // pictures already saved stay on disk.
    return save(folder, "credits_1.tgx", keep_scene()) && save(folder, "credits_2.tgx", village_scene()) &&
           save(folder, "credits_3.tgx", siege_scene()) && save(folder, "credits_4.tgx", harvest_scene()) &&
           save(folder, "end_credit.tgx", crown_scene());
}

}  // namespace vk::datakit
