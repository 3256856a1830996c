// The interface pieces (collection "interface_icons3"): the 24-pixel box
// tiles of the popups, the 8-pixel tiles of the titled banners, list rows,
// scroll bars, toggles, text-button plates and their hover glows, the
// decorated initials, the small arrow buttons, and the column heads, stars,
// crowns and faces of a networked game's results. Each piece that is drawn
// through a mask has its mask frame beside it: the mask's blue channel is
// the piece's opacity (31 solid).
#include "interface_pieces_writer.h"

#include "datakit.h"
#include "gm1_writer.h"
#include "iso_draw.h"
#include "panel_art_writer.h"
#include "sprite_art.h"

#include "buildings/goods_ids.h"
#include "ui/sprite_buttons.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(24, 18, 12);
constexpr uint16_t STONE = rgb555(104, 94, 76);
constexpr uint16_t STONE_LIGHT = rgb555(150, 138, 112);
constexpr uint16_t STONE_DARK = rgb555(62, 55, 44);
constexpr uint16_t GOLD = rgb555(212, 170, 70);
constexpr uint16_t GOLD_DARK = rgb555(150, 112, 40);
constexpr uint16_t BANNER = rgb555(120, 40, 30);
constexpr uint16_t BANNER_DARK = rgb555(88, 28, 22);
constexpr uint16_t WOOD = rgb555(112, 72, 40);
constexpr uint16_t WOOD_LIGHT = rgb555(150, 104, 60);
constexpr uint16_t WOOD_DARK = rgb555(70, 44, 24);
constexpr uint16_t ROW_EVEN = rgb555(44, 38, 30);
constexpr uint16_t ROW_ODD = rgb555(56, 48, 38);
constexpr uint16_t ROW_LIT = rgb555(140, 100, 44);
constexpr uint16_t GREEN = rgb555(60, 170, 60);
constexpr uint16_t RED = rgb555(190, 50, 40);
// Mask shades: pale, with the blue channel holding the opacity.
constexpr uint16_t SOLID = rgb555(255, 255, 255);
constexpr uint16_t GLOW_RIM = (22 << 10) | (22 << 5) | 20;
constexpr uint16_t GLOW_INSIDE = (10 << 10) | (10 << 5) | 6;

Gm1ImageHeader header(int w, int h) {
    Gm1ImageHeader hd{};
    hd.width = static_cast<int16_t>(w);
    hd.height = static_cast<int16_t>(h);
    return hd;
}

void add(Gm1Writer& g, const Canvas& c) { g.add(header(c.w, c.h), encode_rle16(c)); }

Canvas solid(int w, int h) { return Canvas(w, h, SOLID); }

// One tile of a stone frame 24 pixels wide: the edges named are the outside
// of the box (a dark line, a stone band, a light inner line).
Canvas stone_tile(int size, bool top, bool bottom, bool left, bool right) {
    Canvas c(size, size, STONE);
    for (int y = 0; y < size; y += 6)
        for (int x = (y / 6) % 2 ? 3 : 0; x < size; x += 12) c.set(x, y, STONE_DARK);
    if (top) c.fill(0, 0, size, 2, INK), c.fill(0, 2, size, 1, STONE_LIGHT), c.fill(0, size - 2, size, 1, GOLD_DARK);
    if (bottom) c.fill(0, size - 2, size, 2, INK), c.fill(0, 1, size, 1, GOLD_DARK);
    if (left) c.fill(0, 0, 2, size, INK), c.fill(2, 0, 1, size, STONE_LIGHT), c.fill(size - 2, 0, 1, size, GOLD_DARK);
    if (right) c.fill(size - 2, 0, 2, size, INK), c.fill(1, 0, 1, size, GOLD_DARK);
    if ((top || bottom) && (left || right)) c.disc(size / 2, size / 2, 3, GOLD);
    return c;
}

// One 8-pixel tile of the titled banner: a red cloth with a gold hem.
Canvas banner_tile(int band, int column) {
    Canvas c(8, 8, BANNER);
    if (band == 1 && column == 1) c.fill(0, 7, 8, 1, BANNER_DARK);
    if (band == 0) c.fill(0, 0, 8, 2, GOLD), c.fill(0, 2, 8, 1, GOLD_DARK);
    if (band == 2) c.fill(0, 6, 8, 2, GOLD), c.fill(0, 5, 8, 1, GOLD_DARK);
    if (column == 0) c.fill(0, 0, 2, 8, GOLD), c.fill(2, 0, 1, 8, GOLD_DARK);
    if (column == 2) c.fill(6, 0, 2, 8, GOLD), c.fill(5, 0, 1, 8, GOLD_DARK);
    return c;
}

// The banner's emblem at each end of a title: a small gold shield.
Canvas emblem(bool mask) {
    Canvas c(14, 28);
    for (int y = 0; y < 28; ++y) {
        const int half = y < 18 ? 7 : 7 - (y - 18) * 7 / 10;
        c.fill(7 - half, y, 2 * half, 1, mask ? SOLID : (y < 2 || half < 7 ? GOLD_DARK : GOLD));
    }
    if (!mask) c.fill(5, 6, 4, 12, BANNER), c.fill(3, 9, 8, 4, BANNER);
    return c;
}

// A button plate w x h: wood with a gold rim and dark outline.
Canvas plate(int w, int h) {
    Canvas c(w, h, WOOD);
    c.fill(0, 0, w, h, INK);
    c.fill(1, 1, w - 2, h - 2, GOLD_DARK);
    c.fill(2, 2, w - 4, h - 4, WOOD);
    c.fill(2, 2, w - 4, 2, WOOD_LIGHT);
    c.fill(2, h - 4, w - 4, 2, WOOD_DARK);
    return c;
}

// One slice, 10 pixels wide, of a stretched plate: the left slice has the
// left edge, the right slice the right edge.
Canvas plate_slice(int part, int h) {
    Canvas c(10, h, WOOD);
    c.fill(0, 0, 10, 1, INK), c.fill(0, 1, 10, 1, GOLD_DARK), c.fill(0, 2, 10, 2, WOOD_LIGHT);
    c.fill(0, h - 1, 10, 1, INK), c.fill(0, h - 2, 10, 1, GOLD_DARK), c.fill(0, h - 4, 10, 2, WOOD_DARK);
    if (part == 0) c.fill(0, 0, 1, h, INK), c.fill(1, 1, 1, h - 2, GOLD_DARK), c.fill(2, 2, 2, h - 4, WOOD_LIGHT);
    if (part == 2) c.fill(9, 0, 1, h, INK), c.fill(8, 1, 1, h - 2, GOLD_DARK), c.fill(6, 2, 2, h - 4, WOOD_DARK);
    return c;
}

// The hover glow around a plate (drawn 5 or 6 pixels up and left of it):
// gold everywhere, its mask strong on a rim and faint over the plate.
Canvas glow(int w, int h) { return Canvas(w, h, GOLD); }
Canvas glow_mask(int w, int h, int rim_left, int rim_right) {
    Canvas c(w, h, GLOW_INSIDE);
    c.fill(0, 0, w, 6, GLOW_RIM);
    c.fill(0, h - 6, w, 6, GLOW_RIM);
    if (rim_left > 0) c.fill(0, 0, rim_left, h, GLOW_RIM);
    if (rim_right > 0) c.fill(w - rim_right, 0, rim_right, h, GLOW_RIM);
    return c;
}

// The decorated initial's backing: a red square with a gold frame.
Canvas initial(int size) {
    Canvas c(size, size, BANNER);
    c.frame(0, 0, size, size, GOLD);
    c.frame(2, 2, size - 4, size - 4, GOLD_DARK);
    return c;
}

Canvas list_row(uint16_t colour, int part) {
    Canvas c(20, 20, colour);
    if (colour == ROW_LIT) {
        c.fill(0, 0, 20, 1, GOLD), c.fill(0, 19, 20, 1, GOLD_DARK);
        if (part == 0) c.fill(0, 0, 1, 20, GOLD);
        if (part == 2) c.fill(19, 0, 1, 20, GOLD_DARK);
    }
    return c;
}

Canvas track(int h) {
    Canvas c(20, h, STONE_DARK);
    c.fill(0, 0, 2, h, INK), c.fill(18, 0, 2, h, INK), c.fill(9, 0, 2, h, ROW_EVEN);
    return c;
}

// The scroll thumb: a wooden block; part 0 top, 1 a middle row, 2 bottom,
// 3 the short thumb.
Canvas thumb(int part) {
    const int h = part == 1 ? 1 : part == 3 ? 20 : 10;
    Canvas c(20, h, WOOD);
    c.fill(2, 0, 1, h, WOOD_LIGHT), c.fill(17, 0, 1, h, WOOD_DARK);
    c.fill(0, 0, 2, h, INK), c.fill(18, 0, 2, h, INK);
    if (part == 0 || part == 3) c.fill(0, 0, 20, 2, INK), c.fill(2, 2, 16, 1, WOOD_LIGHT);
    if (part == 2 || part == 3) c.fill(0, h - 2, 20, 2, INK), c.fill(2, h - 3, 16, 1, WOOD_DARK);
    if (part == 3) c.fill(6, 9, 8, 2, WOOD_DARK);
    return c;
}

Canvas toggle(bool on, bool hovered) {
    Canvas c(20, 20, INK);
    c.fill(1, 1, 18, 18, hovered ? GOLD : GOLD_DARK);
    c.fill(3, 3, 14, 14, ROW_EVEN);
    if (on)
        for (int i = 0; i < 5; ++i) {
            c.fill(5 + i, 9 + i, 2, 2, GOLD);
            c.fill(9 + i, 13 - 2 * i, 2, 2, GOLD);
        }
    return c;
}

// A small square button: stone with an arrow pointing up, down, left or
// right (0-3), or a plain knob (4).
Canvas arrow_button(int way) {
    Canvas c = stone_tile(20, true, true, true, true);
    c.fill(3, 3, 14, 14, STONE);
    for (int i = 0; i < 5; ++i) {
        const int a = 10 - i, len = 2 * i + 1;
        switch (way) {
            case 0: c.fill(a, 6 + i, len, 1, GOLD); break;
            case 1: c.fill(a, 13 - i, len, 1, GOLD); break;
            case 2: c.fill(6 + i, a, 1, len, GOLD); break;
            case 3: c.fill(13 - i, a, 1, len, GOLD); break;
            default: c.disc(10, 10, 4, GOLD); break;
        }
    }
    return c;
}

// The trend marks of the reports: a green arrow up, a red arrow down.
Canvas trend(bool up) {
    Canvas c(16, 16);
    for (int i = 0; i < 8; ++i) c.fill(8 - i, up ? 1 + i : 14 - i, 2 * i, 1, up ? GREEN : RED);
    c.fill(5, up ? 9 : 1, 6, 6, up ? GREEN : RED);
    return c;
}

// The column heads of a networked game's results: a small picture on a
// light disc over a short name, 30 pixels wide.
enum class Head { Kills, Losses, Damaged, Gold, Food, Wood, Stone, Iron, Pitch, People, Fear };

constexpr uint16_t PAPER = rgb555(236, 226, 196);
constexpr uint16_t STEEL = rgb555(96, 104, 124);
constexpr uint16_t SKIN = rgb555(230, 190, 140);

void little_person(Canvas& c, int cx, int foot, uint16_t coat) {
    c.disc(cx, foot - 11, 2, SKIN);
    c.fill(cx - 2, foot - 8, 5, 5, coat);
    c.fill(cx - 2, foot - 3, 2, 3, INK);
    c.fill(cx + 1, foot - 3, 2, 3, INK);
}

Canvas results_head(Head h) {
    constexpr int W = 30, H = 36;
    Canvas c(W, H);
    const int cx = W / 2, cy = 14;
    c.disc(cx, cy, 14, PAPER);
    c.disc(cx, cy, 13, PAPER);
    const char* name = "";
    switch (h) {
        case Head::Kills:
            // Two crossed swords.
            for (int d = 0; d < 2; ++d) {
                draw_line(c, {cx - 8, cy + 8}, {cx + 8, cy - 8}, STEEL);
                draw_line(c, {cx - 8 + d, cy + 8}, {cx + 8 + d, cy - 8}, STEEL);
                draw_line(c, {cx + 8, cy + 8}, {cx - 8, cy - 8}, STEEL);
                draw_line(c, {cx + 8 - d, cy + 8}, {cx - 8 - d, cy - 8}, STEEL);
            }
            c.fill(cx - 10, cy + 5, 6, 2, WOOD_DARK), c.fill(cx + 5, cy + 5, 6, 2, WOOD_DARK);
            name = "KILLS";
            break;
        case Head::Losses:
            // A grave stone with a cross.
            c.fill(cx - 6, cy - 6, 13, 16, STONE_LIGHT);
            c.disc(cx, cy - 6, 6, STONE_LIGHT);
            c.fill(cx - 1, cy - 8, 3, 14, INK), c.fill(cx - 4, cy - 4, 9, 3, INK);
            c.fill(cx - 9, cy + 10, 19, 2, WOOD_DARK);
            name = "LOST";
            break;
        case Head::Damaged:
            // A wall with a gap and fallen blocks.
            c.fill(cx - 10, cy - 6, 20, 14, STONE);
            for (int y = cy - 6; y < cy + 8; y += 4) c.fill(cx - 10, y, 20, 1, STONE_DARK);
            fill_poly(c, {{cx - 2, cy - 7}, {cx + 5, cy - 7}, {cx + 1, cy + 3}}, PAPER);
            c.fill(cx + 4, cy + 9, 4, 3, STONE_LIGHT), c.fill(cx - 7, cy + 9, 3, 3, STONE_LIGHT);
            name = "DAMAGE";
            break;
        case Head::Gold:
            draw_good(c, GOOD_GOLD, cx, cy, 7);
            name = "GOLD";
            break;
        case Head::Food:
            draw_good(c, GOOD_BREAD, cx - 4, cy + 2, 5);
            draw_good(c, GOOD_APPLES, cx + 5, cy - 2, 4);
            name = "FOOD";
            break;
        case Head::Wood:
            draw_good(c, GOOD_WOOD, cx, cy, 7);
            name = "WOOD";
            break;
        case Head::Stone:
            draw_good(c, GOOD_STONE, cx, cy, 7);
            name = "STONE";
            break;
        case Head::Iron:
            draw_good(c, GOOD_IRON, cx, cy, 7);
            name = "IRON";
            break;
        case Head::Pitch:
            draw_good(c, GOOD_PITCH, cx, cy, 7);
            name = "PITCH";
            break;
        case Head::People:
            little_person(c, cx - 7, cy + 9, rgb555(60, 90, 170));
            little_person(c, cx, cy + 7, rgb555(170, 60, 50));
            little_person(c, cx + 7, cy + 9, rgb555(60, 140, 60));
            name = "PEOPLE";
            break;
        case Head::Fear:
            // A worried face.
            c.disc(cx, cy, 10, SKIN);
            c.fill(cx - 5, cy - 4, 2, 3, INK), c.fill(cx + 4, cy - 4, 2, 3, INK);
            c.fill(cx - 4, cy + 5, 9, 1, INK), c.set(cx - 5, cy + 6, INK), c.set(cx + 5, cy + 6, INK);
            name = "FEAR";
            break;
    }
    const int tw = small_text_width(name);
    c.fill((W - tw) / 2 - 2, H - 8, tw + 4, 8, INK);
    small_text(c, (W - tw) / 2, H - 7, name, PAPER);
    return c;
}

// The marks of a results row: a star (frame 139) and the crown of an enemy
// lord killed (138).
// Fills the pixels whose centres lie inside the polygon (even-odd rule),
// concave outlines included.
void fill_outline(Canvas& c, std::initializer_list<Pt> outline, uint16_t v) {
    const std::vector<Pt> p(outline);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool inside = false;
            for (size_t a = 0, b = p.size() - 1; a < p.size(); b = a++) {
                if ((p[a].y > py) == (p[b].y > py)) continue;
                const double cross = p[a].x + (py - p[a].y) * (p[b].x - p[a].x) / (p[b].y - p[a].y);
                if (px < cross) inside = !inside;
            }
            if (inside) c.set(x, y, v);
        }
}

Canvas star() {
    Canvas c(20, 20);
    fill_outline(c, {{10, 0}, {13, 7}, {20, 7}, {14, 12}, {17, 20}, {10, 15}, {3, 20}, {6, 12}, {0, 7}, {7, 7}},
                 GOLD_DARK);
    fill_outline(c, {{10, 2}, {12, 8}, {17, 8}, {13, 12}, {15, 17}, {10, 14}, {5, 17}, {7, 12}, {3, 8}, {8, 8}}, GOLD);
    return c;
}

Canvas crown() {
    Canvas c(20, 20);
    fill_outline(c, {{1, 5}, {6, 11}, {10, 3}, {14, 11}, {19, 5}, {17, 17}, {3, 17}}, GOLD);
    c.fill(3, 14, 15, 3, GOLD_DARK);
    c.disc(10, 3, 1, RED), c.disc(1, 5, 1, RED), c.disc(19, 5, 1, RED);
    return c;
}

// A player's face in the results (frames 140-175): frame 140 + 6 x the
// worst fear (0..5) + the best good cheer (0..5). Fear reddens the face and
// turns its mouth down; good cheer turns it up. Frame 176 is the mask every
// face is drawn through: a disc.
constexpr int FACE = 30;
Canvas results_face(int fear, int cheer) {
    Canvas c(FACE, FACE);
    const int r = 230, g = 190 - 18 * fear, b = 140 - 16 * fear;
    c.disc(FACE / 2, FACE / 2, 14, INK);
    c.disc(FACE / 2, FACE / 2, 13, rgb555(r, g, b));
    c.fill(9, 10, 3, 3, INK), c.fill(18, 10, 3, 3, INK);
    if (fear > 0) draw_line(c, {8, 8 - fear / 2}, {12, 9}, INK), draw_line(c, {22, 8 - fear / 2}, {18, 9}, INK);
    const int bend = cheer - fear;  // above 0 a smile, below 0 a frown
    for (int x = 9; x <= 21; ++x) {
        const int d = (x - 15) * (x - 15);
        const int y = 20 + (bend > 0 ? -(bend * d) / 36 + bend / 2 : (-bend * d) / 36 - (-bend) / 2);
        c.set(x, std::clamp(y, 16, 25), INK);
    }
    return c;
}

Canvas face_mask() {
    Canvas c(FACE, FACE);
    c.disc(FACE / 2, FACE / 2, 14, SOLID);
    return c;
}

// The heads by frame: the frames are those of the game's sprite-button
// entries of the heads.
const Canvas* results_head_frame(int f) {
    static const std::map<int, Canvas> heads = [] {
        struct Entry {
            int32_t entry;
            Head head;
        };
        static constexpr Entry ENTRIES[] = {
            {432, Head::Kills}, {433, Head::Losses},  {434, Head::Gold},  {435, Head::People},
            {436, Head::Fear},  {437, Head::Damaged}, {438, Head::Food},  {439, Head::Wood},
            {450, Head::Stone}, {451, Head::Iron},    {452, Head::Pitch},
        };
        std::map<int, Canvas> out;
        for (const Entry& e : ENTRIES) {
            const SpriteButtonEntry* b = sprite_button_entry(e.entry);
            if (b == nullptr || b->collection != TEXT_BUTTON_COLLECTION) continue;
            out.emplace(b->base_frame, results_head(e.head));
        }
        return out;
    }();
    const auto it = heads.find(f);
    return it == heads.end() ? nullptr : &it->second;
}

// Every frame the code does not name: a plain stone tile.
Canvas plain() { return stone_tile(24, true, true, true, true); }

Canvas piece(int f) {
    // The 24-pixel box: frames 1-3, 7-9, 13-15 and their masks 3 higher.
    if (f >= 1 && f <= 18) {
        const int row = (f - 1) / 6, k = (f - 1) % 6;
        if (k >= 3) return solid(24, 24);
        return stone_tile(24, row == 0, row == 2, k == 0, k == 2);
    }
    if (f == 19) return initial(32);
    if (f == 20) return initial(24);
    // Whole buttons: plate, glow mask, glow.
    struct Whole {
        int frame, w, h;
    };
    for (const Whole& b : {Whole{24, 60, 18}, Whole{27, 20, 18}, Whole{39, 200, 38}, Whole{42, 80, 18},
                           Whole{97, 300, 38}, Whole{179, 100, 100}}) {
        if (f == b.frame) return plate(b.w, b.h);
        if (f == b.frame + 1) return glow_mask(b.w + 10, b.h + 12, 5, 5);
        if (f == b.frame + 2) return glow(b.w + 10, b.h + 12);
    }
    // The banner's 8-pixel tiles and their masks.
    if (f >= 48 && f <= 65) {
        const int band = (f - 48) / 6, k = (f - 48) % 6;
        return k >= 3 ? solid(8, 8) : banner_tile(band, k);
    }
    switch (f) {
        case 69: return list_row(ROW_EVEN, 1);
        case 71: return list_row(ROW_ODD, 1);
        case 73: return list_row(ROW_LIT, 0);
        case 74: return list_row(ROW_LIT, 1);
        case 75: return list_row(ROW_LIT, 2);
        case 70:
        case 72:
        case 76:
        case 77: return solid(20, 20);
        case 79: return track(20);
        case 80: return solid(20, 20);
        case 95: return track(1);
        case 96: return solid(20, 1);
        case 81: return toggle(true, false);
        case 82: return toggle(true, true);
        case 85: return toggle(false, false);
        case 86: return toggle(false, true);
        case 83:
        case 84:
        case 87:
        case 88: return solid(20, 20);
        case 89: return thumb(3);
        case 90: return solid(20, 20);
        case 100: return thumb(0);
        case 101: return thumb(1);
        case 102: return thumb(2);
        case 103:
        case 105: return solid(20, 10);
        case 104: return solid(20, 1);
        case 91: return emblem(false);
        case 92: return emblem(true);
        case 177: return trend(true);
        case 178: return trend(false);
        default: break;
    }
    // The column heads of the results (127-137). They share frames with
    // the glow pieces of the 30-high stretched plate, which nothing draws:
    // the one stretched face, the sliders' track, is never lit.
    if (const Canvas* head = results_head_frame(f)) return *head;
    if (f == 138) return crown();
    if (f == 139) return star();
    if (f >= 140 && f <= 175) return results_face((f - 140) / 6, (f - 140) % 6);
    if (f == 176) return face_mask();
    // Text-button slices: 106-108 plates 28 high with masks 109-111 and
    // glows 112-114; stretched 115-117 (40 high) and 124-126 (30 high),
    // each with masks and glows after it.
    struct Slices {
        int first, h, left_glow;
    };
    for (const Slices& s : {Slices{106, 28, 5}, Slices{115, 40, 6}, Slices{124, 30, 6}}) {
        const int k = f - s.first;
        if (k < 0 || k > 8) continue;
        if (k < 3) return plate_slice(k, s.h);
        const int part = (k - 3) % 3, w = part == 0 ? 10 + s.left_glow : 10;
        if (k < 6) return glow_mask(w, s.h + 12, part == 0 ? s.left_glow : 0, part == 2 ? 5 : 0);
        return glow(w, s.h + 12);
    }
    // The small square buttons of the video options.
    if (f >= 182 && f <= 185) return arrow_button(f - 182);
    return plain();
}

}  // namespace

bool write_interface_pieces(const std::string& folder) {
    Gm1Writer g(GM1_RLE16);
    const int frames = catalogue_frames("interface_icons3");
    for (int f = 1; f <= frames; ++f) add(g, piece(f));
    const std::vector<uint8_t> bytes = g.bytes();
    return write_file(folder, "gm/interface_icons3.gm1", bytes.data(), bytes.size());
}

}  // namespace vk::datakit
