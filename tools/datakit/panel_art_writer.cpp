// The game views' panel art: the panel faces of collection 50
// ("face800-blank"), the lord's 44 faces ("scribe"), the build menu's
// backdrop (frame 7 of "interface_buttons") and the main menu's Credits
// button, the popularity face icons and
// the goods icons ("interface_icons2"), and the side pictures of the wide
// screens. Every collection keeps the frame count of the plain catalogue,
// so the global image numbers of the collections after it do not move.
#include "panel_art_writer.h"

#include "datakit.h"
#include "building_art_writer.h"
#include "campaign_map_writer.h"
#include "gm1_writer.h"
#include "iso_draw.h"
#include "sprite_art.h"
#include "tgx_writer.h"

#include <algorithm>
#include <string>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(20, 16, 12);
constexpr uint16_t PAPER = rgb555(248, 244, 230);
constexpr uint16_t STONE = rgb555(112, 100, 78);
constexpr uint16_t STONE_LIGHT = rgb555(150, 136, 108);
constexpr uint16_t STONE_DARK = rgb555(70, 62, 48);
constexpr uint16_t WELL = rgb555(58, 50, 38);
constexpr uint16_t PARCHMENT = rgb555(215, 200, 160);
constexpr uint16_t PAGE = rgb555(170, 152, 114);
constexpr uint16_t RADAR_BACK = rgb555(12, 12, 12);

Gm1ImageHeader header(int w, int h) {
    Gm1ImageHeader hd{};
    hd.width = static_cast<int16_t>(w);
    hd.height = static_cast<int16_t>(h);
    return hd;
}

void add(Gm1Writer& g, const Canvas& c) { g.add(header(c.w, c.h), encode_rle16(c)); }

// A numbered box, as the plain catalogue draws the frames nobody names.
Canvas box(int w, int h, uint16_t colour, int frame) {
    Canvas c(w, h);
    c.fill(1, 1, w - 2, h - 2, colour);
    c.frame(1, 1, w - 2, h - 2, INK);
    const int nw = Canvas::number_width(frame);
    c.fill((w - nw) / 2 - 1, (h - 5) / 2 - 1, nw + 2, 7, INK);
    c.number((w - nw) / 2, (h - 5) / 2, frame, PAPER);
    return c;
}

// The main menu's Credits button (frames 78 and 79 of "interface_buttons"):
// a parchment plate with its name, at rest and hovered.
constexpr int CREDITS_FRAME = 78;

Canvas credits_button(bool hovered) {
    Canvas c(140, 40);
    c.fill(0, 0, c.w, c.h, INK);
    c.fill(3, 3, c.w - 6, c.h - 6, hovered ? rgb555(214, 176, 64) : PARCHMENT);
    const std::string name = "Credits";
    c.text((c.w - Canvas::text_width(name, 2)) / 2, (c.h - 14) / 2, name, INK, 2);
    return c;
}

// The map editor's test-run row (frames 422..441 of "interface_icons2"):
// a button per lord to play the map as (422..429, chosen 430..437, each
// with the lord's colour), the "Play as" plate over them (438) and the
// button back from the test run to the editor (441).
constexpr int LORD_BUTTON_FRAME = 422, PLAY_AS_FRAME = 438, BACK_TO_EDITOR_FRAME = 441;

Canvas lord_button(int lord, bool chosen) {
    static constexpr uint16_t COLOURS[8] = {rgb555(250, 70, 60), rgb555(2, 2, 240),   rgb555(6, 120, 250),
                                            rgb555(0, 240, 240), rgb555(180, 0, 180), rgb555(150, 150, 150),
                                            rgb555(240, 240, 9), rgb555(2, 250, 2)};
    Canvas c(36, 31);
    c.fill(0, 0, c.w, c.h, INK);
    c.fill(2, 2, c.w - 4, c.h - 4, chosen ? rgb555(214, 176, 64) : PARCHMENT);
    // A shield in the lord's colour beside his number.
    c.fill(5, 6, 12, 14, COLOURS[(lord - 1) & 7]);
    c.frame(5, 6, 12, 14, INK);
    c.fill(8, 20, 6, 3, COLOURS[(lord - 1) & 7]);
    c.text(21, 9, std::to_string(lord), INK, 2);
    return c;
}

// The slider popup's frame (frame 270 of "interface_icons2", 204 x 17):
// a sunken groove in a bevelled stone rim, a tick every tenth of the way,
// the slider's 200 x 15 track inside it two pixels in.
constexpr int SLIDER_FRAME = 270;

Canvas slider_frame() {
    Canvas c(204, 17);
    c.fill(0, 0, 204, 17, rgb555(96, 90, 80));
    c.fill(0, 0, 204, 1, rgb555(200, 192, 176));
    c.fill(0, 0, 1, 17, rgb555(200, 192, 176));
    c.fill(0, 16, 204, 1, rgb555(40, 36, 32));
    c.fill(203, 0, 1, 17, rgb555(40, 36, 32));
    c.fill(2, 2, 200, 13, rgb555(58, 52, 46));
    c.fill(4, 8, 196, 2, rgb555(24, 20, 18));
    for (int k = 0; k <= 10; ++k) c.fill(4 + k * 195 / 10, 4, 1, k % 5 == 0 ? 10 : 6, rgb555(150, 142, 128));
    return c;
}

// The session list's searching picture (frames 398..413 of
// "interface_icons2", 28 x 22, drawn between the list's two buttons above
// the popup's lower rim): a lantern swung from a hook on a cord, 2 px
// further a frame, left to right over frames 398..405 and right to left
// over 406..413.
constexpr int SEARCH_FIRST_FRAME = 398;

Canvas search_lantern(int step) {
    constexpr uint16_t CORD = rgb555(150, 120, 70);
    constexpr uint16_t IRON = rgb555(70, 62, 54);
    Canvas c(28, 22);
    const int dx = step < 8 ? step * 2 : 14 - (step - 8) * 2;
    const int x = 3 + dx;       // the lantern's left edge
    c.fill(13, 0, 2, 1, IRON);  // the hook
    // The cord from the hook to the lantern's ring, a row at a time.
    for (int y = 1; y < 6; ++y) c.fill(14 + (x + 3 - 14) * (y - 1) / 5, y, 1, 1, CORD);
    c.frame(x + 2, 6, 4, 2, IRON);                   // the ring
    c.fill(x, 8, 8, 2, IRON);                        // the cap
    c.fill(x, 10, 8, 9, IRON);                       // the body
    c.fill(x + 1, 11, 6, 7, rgb555(250, 200, 60));   // the light
    c.fill(x + 3, 12, 2, 4, rgb555(255, 250, 210));  // the flame
    c.fill(x, 19, 8, 2, IRON);                       // the foot
    return c;
}

Canvas play_as_plate() {
    Canvas c(46, 24);
    c.fill(0, 0, c.w, c.h, STONE_DARK);
    c.frame(0, 0, c.w, c.h, INK);
    const std::string name = "Play as";
    c.text((c.w - Canvas::text_width(name, 1)) / 2, 9, name, PARCHMENT);
    return c;
}

Canvas back_to_editor_button() {
    Canvas c(48, 24);
    c.fill(0, 0, c.w, c.h, INK);
    c.fill(2, 2, c.w - 4, c.h - 4, PARCHMENT);
    const std::string name = "Editor";
    c.text(c.w - 4 - Canvas::text_width(name, 1), 9, name, INK);
    for (int k = 0; k < 4; ++k) c.fill(4 + k, 12 - k, 1, 2 * k + 1, INK);  // an arrow pointing back
    return c;
}

// A stone slab with a light top edge and a dark bottom edge.
void slab(Canvas& c, int x, int y, int w, int h) {
    c.fill(x, y, w, h, STONE);
    c.fill(x, y, w, 2, STONE_LIGHT);
    c.fill(x, y + h - 2, w, 2, STONE_DARK);
    // Mortar lines every 24 rows and 48 columns, offset on alternate courses.
    for (int yy = y + 12; yy < y + h - 2; yy += 24) {
        c.fill(x, yy, w, 1, STONE_DARK);
        const int shift = ((yy - y) / 24) % 2 ? 24 : 0;
        for (int xx = x + shift; xx < x + w; xx += 48) c.fill(xx, std::max(y, yy - 12), 1, 12, STONE_DARK);
    }
}

// A sunken well with a dark rim.
void well(Canvas& c, int x, int y, int w, int h, uint16_t inside) {
    c.fill(x - 3, y - 3, w + 6, h + 6, STONE_DARK);
    c.fill(x - 1, y - 1, w + 2, h + 2, INK);
    c.fill(x, y, w, h, inside);
}

void label(Canvas& c, int x, int y, const std::string& text, uint16_t colour) { c.text(x, y, text, colour); }

// The counters' parchment: gold, people and popularity, in the layout's
// right column (the panel face's rows start at `top` of the layout).
void counters_box(Canvas& c, int top) {
    // Down to layout row 572: the people's row (552) draws its digits and
    // its slash 15 rows tall.
    const int y = 500 - top;
    well(c, 706, y, 88, 72, PARCHMENT);
    label(c, 709, 515 - top - 12, "POP", INK);
    label(c, 709, 537 - top - 2, "G", INK);
    label(c, 709, 552 - top - 2, "P", INK);
}

// The panel face of the game view: 800 x 144 at layout (0, 456). Its top 16
// rows stand above the world's bottom edge: only the left corner and the
// radar's crown there are drawn, the rest lets the world show.
Canvas game_panel_face(int top, int height, bool unit_page) {
    Canvas c(800, height);
    const int body = 472 - top;  // the first row below the world
    slab(c, 0, body, 800, height - body);
    c.fill(0, 0, 15, body, STONE);
    c.frame(0, 0, 15, body, STONE_DARK);
    if (!unit_page) {
        // The build menu's well (layout 17..513 x 473..576).
        well(c, 17, 473 - top, 497, 104, WELL);
    } else {
        well(c, 17, 470 - top, 530, 110, WELL);
        label(c, 30, 476 - top, "UNITS", PARCHMENT);
    }
    // The radar's crown and window (layout 571..696 x 465..590).
    slab(c, 547, 0, 164, body);
    well(c, 571, 465 - top, 126, 126, RADAR_BACK);
    counters_box(c, top);
    // The date's strip along the bottom.
    c.fill(280, height - 20, 240, 18, STONE_DARK);
    return c;
}

// The panel face of a building, person or report page: 800 wide from
// layout row `top` (430, or 405 on the barracks' page) to the screen's
// bottom. Pages write in dark ink, so the page's ground is a light sheet
// (layout 12..561 x 450..597) where the build menu's dark well would be.
Canvas page_panel_face(int top) {
    const int height = 600 - top;
    Canvas c = game_panel_face(top, height, false);
    well(c, 12, 450 - top, 550, 148, PAGE);
    return c;
}

// The editor's panel face: 800 x 166 at layout (0, 434), radar at (664, 464).
Canvas editor_panel_face() {
    Canvas c(800, 166);
    slab(c, 0, 0, 800, 166);
    well(c, 17, 40, 620, 110, WELL);
    well(c, 664, 30, 128, 128, RADAR_BACK);
    return c;
}

// The lord's face: 96 x 100 drawn at layout (704, 399); the face sits in
// the right 72 columns, which stand above the world's edge with the
// counters' column. Frames 1..11 go from glad (100 %) to grim (below
// 10 %); 12..44 are the three reactions.
Canvas lord_face(int frame) {
    Canvas c(96, 100);
    const int cx = 60, cy = 46;
    int mood = 0;  // -5 grim .. +5 glad
    uint16_t skin = rgb555(226, 186, 150);
    if (frame <= 11) {
        mood = 5 - (frame - 1);
    } else {
        const int reaction = (frame - 12) / 11, step = (frame - 12) % 11;
        mood = reaction == 0 ? 5 : reaction == 1 ? -4 : 2;
        skin = reaction == 1 ? rgb555(236, 150, 130) : reaction == 2 ? rgb555(200, 200, 150) : skin;
        c.fill(26, 2, 6 * (step + 1), 4, reaction == 1 ? rgb555(200, 40, 30) : rgb555(60, 160, 60));
    }
    c.fill(24, 8, 72, 92, STONE);
    c.frame(24, 8, 72, 92, STONE_DARK);
    c.disc(cx, cy, 26, INK);
    c.disc(cx, cy, 24, skin);
    // Hair and a crown.
    c.fill(cx - 22, cy - 26, 44, 8, rgb555(110, 70, 40));
    c.fill(cx - 14, cy - 34, 28, 8, rgb555(220, 180, 50));
    c.disc(cx - 9, cy - 6, 3, INK);
    c.disc(cx + 9, cy - 6, 3, INK);
    // The mouth bends with the mood.
    for (int dx = -10; dx <= 10; ++dx) {
        const int bend = mood * (100 - dx * dx) / 100;
        c.fill(cx + dx, cy + 12 + bend / 2, 1, 2, INK);
    }
    const int nw = Canvas::number_width(frame);
    c.fill(cx - nw / 2 - 1, 88, nw + 2, 7, INK);
    c.number(cx - nw / 2, 89, frame, PAPER);
    return c;
}

// The build menu's backdrop: 496 x 104 at layout (17, 473).
Canvas build_backdrop() {
    Canvas c(496, 104);
    c.fill(0, 0, 496, 104, rgb555(84, 72, 54));
    for (int k = 0; k < 8; ++k) {
        const int x = 8 + k * 60;
        c.fill(x, 14, 52, 60, rgb555(104, 92, 70));
        c.frame(x, 14, 52, 60, STONE_DARK);
    }
    c.frame(0, 0, 496, 104, INK);
    label(c, 8, 84, "BUILD", PARCHMENT);
    return c;
}

// The popularity icons: frames 128-130 (style 1) and 131-133 (style 0):
// glad, even and grim, 16 x 16.
Canvas face_icon(int frame) {
    Canvas c(16, 16);
    const int kind = (frame - 128) % 3;
    const uint16_t colour = kind == 0 ? rgb555(60, 200, 60) : kind == 1 ? rgb555(230, 210, 120) : rgb555(220, 50, 40);
    c.disc(8, 8, 7, INK);
    c.disc(8, 8, 6, colour);
    c.set(5, 6, INK);
    c.set(10, 6, INK);
    const int bend = kind == 0 ? 1 : kind == 1 ? 0 : -1;
    for (int dx = -3; dx <= 3; ++dx) c.set(8 + dx, 11 - bend * (dx * dx < 4 ? 1 : 0), INK);
    return c;
}

// The goods' pictures: a small drawing of the thing over its name.
constexpr const char* GOOD_NAMES[25] = {"",      "Logs",   "Wood",    "Hops",  "Stone",  "Hides",  "Iron",
                                        "Pitch", "Pitch",  "Wheat",   "Bread", "Cheese", "Meat",   "Apples",
                                        "Ale",   "Gold",   "Flour",   "Bows",  "Xbows",  "Spears", "Pikes",
                                        "Maces", "Swords", "Leather", "Armour"};

}  // namespace

const char* good_name(int good) { return good >= 0 && good < 25 ? GOOD_NAMES[good] : ""; }

void draw_good(Canvas& c, int good, int cx, int cy, int s) {
    const uint16_t brown = rgb555(150, 100, 50), dark = rgb555(90, 60, 30), steel = rgb555(200, 206, 216);
    switch (good) {
        case 1:
            for (int k = 0; k < 3; ++k) {
                c.disc(cx - s + k * s, cy + s / 2 - (k == 1 ? s : 0), s * 2 / 3, dark);
                c.disc(cx - s + k * s, cy + s / 2 - (k == 1 ? s : 0), s / 2, rgb555(200, 160, 100));
            }
            break;
        case 2:
            for (int k = 0; k < 3; ++k) {
                c.fill(cx - s - 2 + k * 2, cy + s - 4 - k * 4, 2 * s + 2, 3, rgb555(200, 150, 90));
                c.frame(cx - s - 2 + k * 2, cy + s - 4 - k * 4, 2 * s + 2, 3, dark);
            }
            break;
        case 3:
            for (int k = 0; k < 3; ++k) c.disc(cx - s + k * s, cy + (k % 2) * 3, s / 2 + 1, rgb555(110, 180, 60));
            break;
        case 4:
            c.fill(cx - s, cy - s / 2, 2 * s, s + 2, rgb555(170, 170, 172));
            c.fill(cx - s, cy - s / 2, 2 * s, 2, rgb555(210, 210, 212));
            c.frame(cx - s, cy - s / 2, 2 * s, s + 2, INK);
            break;
        case 5:
            c.disc(cx, cy, s, rgb555(200, 160, 110));
            c.disc(cx - s / 2, cy - s / 2, s / 3, rgb555(170, 130, 90));
            break;
        case 6:
            for (int k = 0; k < 3; ++k) {
                c.fill(cx - s + k * 2, cy + s / 2 - k * 4, 2 * s - 2, 3, rgb555(90, 90, 100));
                c.frame(cx - s + k * 2, cy + s / 2 - k * 4, 2 * s - 2, 3, INK);
            }
            break;
        case 7:
        case 8:
        case 14:
            c.fill(cx - s * 2 / 3, cy - s, s * 4 / 3, 2 * s, good == 14 ? rgb555(190, 130, 50) : rgb555(36, 32, 30));
            c.fill(cx - s * 2 / 3, cy - s / 2, s * 4 / 3, 2, dark);
            c.fill(cx - s * 2 / 3, cy + s / 2, s * 4 / 3, 2, dark);
            c.frame(cx - s * 2 / 3, cy - s, s * 4 / 3, 2 * s, INK);
            break;
        case 9:
            for (int k = -2; k <= 2; ++k) {
                c.fill(cx + k * 2, cy - s, 1, 2 * s, rgb555(220, 190, 70));
                c.disc(cx + k * 2, cy - s, 1, rgb555(240, 210, 90));
            }
            c.fill(cx - 5, cy + 1, 11, 2, rgb555(170, 130, 40));
            break;
        case 10:
            c.disc(cx, cy, s, rgb555(200, 140, 60));
            c.fill(cx - s, cy + 1, 2 * s + 1, s, CLEAR);
            c.fill(cx - s, cy, 2 * s + 1, 3, rgb555(170, 110, 40));
            break;
        case 11:
            for (int k = 0; k < s; ++k) c.fill(cx - s + k, cy + s / 2 - k, 2 * s - 2 * k, 1, rgb555(240, 210, 70));
            c.disc(cx, cy, 1, rgb555(200, 160, 40));
            break;
        case 12:
            c.disc(cx, cy, s - 1, rgb555(190, 50, 50));
            c.fill(cx + s - 2, cy - 1, s, 3, rgb555(240, 236, 220));
            break;
        case 13:
            c.disc(cx - s / 2, cy + 1, s / 2 + 1, rgb555(210, 40, 40));
            c.disc(cx + s / 2, cy + 1, s / 2 + 1, rgb555(220, 60, 40));
            c.fill(cx, cy - s, 2, 3, rgb555(60, 140, 40));
            break;
        case 15:
            for (int k = 0; k < 3; ++k) c.disc(cx - s / 2 + k * s / 2, cy + s / 2 - k * 3, s / 2, rgb555(240, 200, 40));
            break;
        case 16:
            c.disc(cx, cy + 1, s - 1, rgb555(246, 244, 236));
            c.fill(cx - 2, cy - s, 5, 4, rgb555(230, 226, 214));
            break;
        case 17:
            for (int k = -s; k <= s; ++k) c.set(cx - s / 2 + (s * s - k * k) / (2 * s), cy + k, brown);
            c.fill(cx - s / 2, cy - s, 1, 2 * s + 1, rgb555(240, 240, 240));
            break;
        case 18:
            c.fill(cx - s, cy - 1, 2 * s, 3, brown);
            c.fill(cx - 1, cy - s, 3, 2 * s, dark);
            c.fill(cx - s, cy - 3, 2, 7, steel);
            break;
        case 19:
        case 20: {
            const int len = good == 20 ? s + 4 : s;
            for (int k = -len; k <= len; ++k) c.fill(cx + k, cy - k, 2, 1, brown);
            c.fill(cx + len - 1, cy - len - 2, 4, 4, steel);
            break;
        }
        case 21:
            for (int k = -s; k <= s / 2; ++k) c.fill(cx + k, cy - k, 2, 1, brown);
            c.disc(cx + s / 2 + 2, cy - s / 2 - 2, 3, rgb555(110, 110, 120));
            break;
        case 22:
            for (int k = -s; k <= s; ++k) c.fill(cx + k, cy - k, 2, 1, steel);
            c.fill(cx - s + 1, cy + s - 4, 5, 2, rgb555(200, 170, 60));
            break;
        case 23:
        case 24: {
            const uint16_t v = good == 23 ? rgb555(160, 110, 60) : steel;
            c.fill(cx - s / 2, cy - s + 2, s + 1, 2 * s - 2, v);
            c.fill(cx - s, cy - s + 2, 2 * s + 1, s / 2, v);
            c.frame(cx - s / 2, cy - s + 2, s + 1, 2 * s - 2, INK);
            break;
        }
        default: c.disc(cx, cy, s / 2, rgb555(150, 150, 150)); break;
    }
}

// A good's icon, w x h: the drawing over its name on a light ground.
Canvas good_picture(int good, int w, int h) {
    Canvas c(w, h);
    c.disc(w / 2, (h - 7) / 2, std::min(w, h - 7) / 2, rgb555(236, 226, 196));
    draw_good(c, good, w / 2, (h - 7) / 2, std::min(w, h - 7) / 3);
    const std::string name = good >= 0 && good < 25 ? GOOD_NAMES[good] : "";
    const int tw = small_text_width(name);
    c.fill((w - tw) / 2 - 1, h - 7, tw + 2, 7, INK);
    small_text(c, (w - tw) / 2, h - 6, name, PAPER);
    return c;
}

namespace {

// The side pictures: stone with a coloured banner, bottom-aligned beside
// the 800-pixel panel.
Canvas side_picture(int width, bool right, bool military) {
    Canvas c(width, 194);
    slab(c, 0, 0, width, 194);
    const uint16_t banner = military ? rgb555(150, 40, 30) : rgb555(40, 70, 140);
    const int bx = right ? 12 : width - 52;
    c.fill(bx, 20, 40, 120, banner);
    c.frame(bx, 20, 40, 120, INK);
    c.fill(bx + 12, 50, 16, 16, rgb555(220, 180, 50));
    return c;
}

bool save(const std::string& folder, const std::string& name, const Gm1Writer& g) {
    const std::vector<uint8_t> bytes = g.bytes();
    return write_file(folder, "gm/" + name + ".gm1", bytes.data(), bytes.size());
}

bool save_picture(const std::string& folder, const std::string& name, const Canvas& c) {
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, "gfx/" + name, bytes.data(), bytes.size());
}

}  // namespace

bool write_panel_art(const std::string& folder) {
    {
        Gm1Writer g(GM1_RLE16);
        for (int f = 1; f <= 16; ++f) {
            switch (f) {
                case 1: add(g, game_panel_face(456, 144, false)); break;
                // The pages' face, also the 640 x 480 mode's panel (its
                // top left part is the same build well's place).
                case 2: add(g, page_panel_face(430)); break;
                case 3: add(g, editor_panel_face()); break;
                case 4: add(g, page_panel_face(405)); break;
                case 5: add(g, game_panel_face(445, 155, true)); break;
                default: add(g, box(48, 56, STONE, f)); break;
            }
        }
        if (!save(folder, "face800-blank", g)) return false;
    }
    {
        Gm1Writer g(GM1_RLE16);
        for (int f = 1; f <= 100; ++f) add(g, f <= 44 ? lord_face(f) : box(28, 28, STONE, f));
        if (!save(folder, "scribe", g)) return false;
    }
    {
        Gm1Writer g(GM1_RLE16);
        const int frames = catalogue_frames("interface_buttons");
        for (int f = 1; f <= frames; ++f) {
            if (f == 7) add(g, build_backdrop());
            else if (f == 1 || f == 2) add(g, campaign_continue_button(f == 2));
            else if (f == CREDITS_FRAME || f == CREDITS_FRAME + 1) add(g, credits_button(f != CREDITS_FRAME));
            else if (const Canvas* b = button_art("interface_buttons", f)) add(g, *b);
            else add(g, box(40, 30, STONE_LIGHT, f));
        }
        if (!save(folder, "interface_buttons", g)) return false;
    }
    {
        Gm1Writer g(GM1_RLE16);
        const int frames = catalogue_frames("interface_icons2");
        for (int f = 1; f <= frames; ++f) {
            if (const Canvas* b = button_art("interface_icons2", f)) add(g, *b);
            else if (f >= LORD_BUTTON_FRAME && f < LORD_BUTTON_FRAME + 16)
                add(g, lord_button((f - LORD_BUTTON_FRAME) % 8 + 1, f >= LORD_BUTTON_FRAME + 8));
            else if (f == PLAY_AS_FRAME) add(g, play_as_plate());
            else if (f == SLIDER_FRAME) add(g, slider_frame());
            else if (f == BACK_TO_EDITOR_FRAME) add(g, back_to_editor_button());
            else if (f >= SEARCH_FIRST_FRAME && f < SEARCH_FIRST_FRAME + 16)
                add(g, search_lantern(f - SEARCH_FIRST_FRAME));
            else if (f >= 128 && f <= 133) add(g, face_icon(f));
            else if (f >= 141 && f < 141 + 2 * 25 && (f - 141) % 2 == 0) add(g, good_picture((f - 141) / 2, 30, 28));
            else if (f >= 46 && f <= 90 && f % 2 == 0) add(g, good_picture((f - 42) / 2, 36, 40));
            else add(g, box(32, 32, rgb555(120, 150, 110), f));
        }
        if (!save(folder, "interface_icons2", g)) return false;
    }
    struct Side {
        const char* name;
        int width;
        bool right, military;
    };
    for (const Side& s :
         {Side{"edge1024l.tgx", 112, false, false}, Side{"edge1024r.tgx", 112, true, false},
          Side{"edge1280l.tgx", 240, false, false}, Side{"edge1280r.tgx", 240, true, false},
          Side{"edge_military_1024l.tgx", 128, false, true}, Side{"edge_military_1024r.tgx", 112, true, true},
          Side{"edge_military_1280l.tgx", 240, false, true}, Side{"edge_military_1280r.tgx", 240, true, true}})
        if (!save_picture(folder, s.name, side_picture(s.width, s.right, s.military))) return false;
    return write_panel_page_pictures(folder);
}

}  // namespace vk::datakit
