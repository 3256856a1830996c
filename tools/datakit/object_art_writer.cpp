#include "object_art_writer.h"

#include "castle_parts.h"
#include "map_object_art.h"
#include "workshop_parts.h"

#include "datakit.h"
#include "gm1_writer.h"
#include "sprite_art.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace vk::datakit {

namespace {

// Palette indexes of the person collections: the owner's colour in eight
// shades from index 2, and fixed colours above.
enum : int32_t { IX_WHITE = 1, IX_LORD = 2, IX_INK = 10, IX_SKIN, IX_BROWN, IX_GREY, IX_STEEL, IX_GOLD, IX_FLAME };
constexpr int32_t FLAME_SHADES = 5;  // dark red at IX_FLAME to pale yellow

constexpr uint16_t INK = rgb555(16, 16, 16);
constexpr uint16_t PAPER = rgb555(248, 248, 240);

void fill_palettes(Gm1Writer& g) {
    fill_base_palettes(g);
    for (int p = 0; p < GM1_PALETTE_COUNT; ++p) {
        g.palettes[p][IX_STEEL] = rgb555(190, 200, 215);
        g.palettes[p][IX_GOLD] = rgb555(230, 190, 40);
        static constexpr int FLAME[FLAME_SHADES][3] = {
            {150, 30, 10}, {215, 60, 20}, {245, 130, 30}, {255, 200, 60}, {255, 245, 170}};
        for (int k = 0; k < FLAME_SHADES; ++k)
            g.palettes[p][IX_FLAME + k] = rgb555(FLAME[k][0], FLAME[k][1], FLAME[k][2]);
    }
}

Gm1ImageHeader header(int w, int h) {
    Gm1ImageHeader hd{};
    hd.width = static_cast<int16_t>(w);
    hd.height = static_cast<int16_t>(h);
    return hd;
}

// --- persons ---

enum class Kind { Worker, Bowman, Spearman, Swordsman, Knight, Lord, Clergy, Child, Animal, Engine };

// Each body holds the frames the plain catalogue gives it
// (catalogue_frames), so the images of every later collection keep their
// numbers.
struct Person {
    const char* name;
    const char* tag;
    Kind kind;
};

constexpr Person PEOPLE[] = {
    {"body_peasant", "PE", Kind::Worker},
    {"body_archer", "AR", Kind::Bowman},
    {"body_woodcutter", "WC", Kind::Worker},
    {"body_fletcher", "FL", Kind::Worker},
    {"body_stonemason", "SM", Kind::Worker},
    {"body_farmer", "FA", Kind::Worker},
    {"body_ladder_bearer", "LA", Kind::Worker},
    {"body_baker", "BA", Kind::Worker},
    {"body_miller", "MI", Kind::Worker},
    {"body_spearman", "SP", Kind::Spearman},
    {"body_pikeman", "PK", Kind::Spearman},
    {"body_crossbowman", "XB", Kind::Bowman},
    {"body_swordsman", "SW", Kind::Swordsman},
    {"body_maceman", "MA", Kind::Swordsman},
    {"body_knight", "KN", Kind::Knight},
    {"body_brewer", "BR", Kind::Worker},
    {"body_blacksmith", "BS", Kind::Worker},
    {"body_iron_miner", "IM", Kind::Worker},
    {"body_pitch_worker", "PW", Kind::Worker},
    {"body_poleturner", "PT", Kind::Worker},
    {"body_tanner", "TA", Kind::Worker},
    {"body_horse_trader", "HT", Kind::Worker},
    {"body_trader", "TR", Kind::Worker},
    {"body_drunkard", "DR", Kind::Worker},
    {"body_siege_engineer", "EN", Kind::Worker},
    {"body_hunter", "HU", Kind::Bowman},
    {"body_priest", "PR", Kind::Clergy},
    {"body_lady", "LY", Kind::Lord},
    {"body_lord", "LO", Kind::Lord},
    {"body_jester", "JE", Kind::Clergy},
    {"body_armourer", "AM", Kind::Worker},
    {"body_tunnelor", "TU", Kind::Worker},
    {"body_fighting_monk", "MO", Kind::Clergy},
    {"body_healer", "HE", Kind::Clergy},
    {"body_innkeeper", "IK", Kind::Worker},
    {"body_fireman", "FI", Kind::Worker},
    {"body_mother", "MU", Kind::Worker},
    {"body_boy", "BO", Kind::Child},
    {"body_girl", "GI", Kind::Child},
    {"body_juggler", "JU", Kind::Clergy},
    {"body_fire_eater", "FE", Kind::Clergy},
    {"body_ox", "OX", Kind::Animal},
    {"body_cow", "CO", Kind::Animal},
    {"body_deer", "DE", Kind::Animal},
    {"body_wolf", "WO", Kind::Animal},
    {"body_rabbit", "RA", Kind::Animal},
    {"body_bear", "BE", Kind::Animal},
    {"body_dog", "DO", Kind::Animal},
    {"body_chicken", "CH", Kind::Animal},
    {"body_chicken_brown", "CB", Kind::Animal},
    {"body_catapult", "CA", Kind::Engine},
    {"body_trebutchet", "TB", Kind::Engine},
    {"body_mangonel", "MG", Kind::Engine},
    {"body_ballista", "BL", Kind::Engine},
    {"body_battering_ram", "RM", Kind::Engine},
    {"body_siege_tower", "ST", Kind::Engine},
    {"body_shield", "SH", Kind::Engine},
};

constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

void draw_tag(Canvas& c, const char* tag, int y) {
    const int w = Canvas::text_width(tag);
    const int x = (c.w - w) / 2;
    c.fill(x - 1, y - 1, w + 2, 9, IX_INK);
    c.text(x, y, tag, IX_WHITE);
}

// A standing figure 20 x 36 (anchor 10, 34): its kind shows in its outline
// and tool, its facing as a white mark, its owner as the tunic's colour.
void add_person(Gm1Writer& g, const Person& p, int frame) {
    Canvas c(20, 36);
    const int tunic = IX_LORD + 2 + frame % 4;
    const int d = frame % 8;
    switch (p.kind) {
        case Kind::Animal:
            c.fill(2, 16, 16, 9, IX_BROWN);
            c.frame(2, 16, 16, 9, IX_INK);
            c.disc(d >= 4 ? 3 : 16, 14, 3, IX_BROWN);
            c.fill(4, 25, 2, 6, IX_BROWN);
            c.fill(14, 25, 2, 6, IX_BROWN);
            c.fill(8, 19, 4, 3, tunic);
            break;
        case Kind::Engine:
            c.fill(1, 12, 18, 14, IX_BROWN);
            c.frame(1, 12, 18, 14, IX_INK);
            c.fill(3, 14, 14, 3, tunic);
            c.disc(5, 28, 3, IX_GREY);
            c.disc(15, 28, 3, IX_GREY);
            break;
        default: {
            const bool small = p.kind == Kind::Child;
            const int top = small ? 10 : 0;
            c.disc(10, 5 + top, 3, IX_SKIN);
            const int body_h = small ? 8 : 12;
            c.fill(5, 9 + top, 10, body_h, p.kind == Kind::Clergy ? IX_GREY : tunic);
            c.frame(5, 9 + top, 10, body_h, IX_INK);
            if (p.kind == Kind::Clergy || p.kind == Kind::Lord) c.fill(5, 9 + top + body_h - 3, 10, 3, tunic);
            c.fill(6, 9 + top + body_h, 3, 28 - 9 - top - body_h + 7 - (small ? 0 : 0), IX_BROWN);
            c.fill(11, 9 + top + body_h, 3, 28 - 9 - top - body_h + 7, IX_BROWN);
            if (p.kind == Kind::Knight || p.kind == Kind::Swordsman) c.fill(7, 1 + top, 6, 3, IX_STEEL);
            if (p.kind == Kind::Lord) c.fill(7, 0, 6, 2, IX_GOLD);
            if (p.kind == Kind::Spearman) c.fill(17, 0, 1, 30, IX_BROWN);
            if (p.kind == Kind::Bowman) {
                c.fill(16, 6, 1, 16, IX_BROWN);
                c.set(17, 5, IX_BROWN);
                c.set(17, 22, IX_BROWN);
            }
            if (p.kind == Kind::Swordsman || p.kind == Kind::Knight) c.fill(16, 10, 2, 10, IX_STEEL);
            break;
        }
    }
    c.fill(9 + 4 * DX[d], 14 + 5 * DY[d], 2, 2, IX_WHITE);
    draw_tag(c, p.tag, 26);
    g.add(header(c.w, c.h), encode_rle8(c));
}

// --- fire ---

// A flame `height` pixels tall and up to `width` wide standing on the
// bottom centre of a 32 x 56 canvas (the collection's anchor), licking
// sideways by the frame: red at its edge, yellow to white at its heart.
void add_flame(Gm1Writer& g, int frame, int height, int width) {
    Canvas c(32, 56);
    const int base = 52, cx = 16;
    height = std::clamp(height, 2, base);
    const int belly = std::max(1, height * 2 / 3);  // rows from the tip to the widest row
    for (int r = 0; r < height; ++r) {
        // A teardrop: a point at the top, widest two thirds down, rounded
        // at the foot.
        int half = std::max(1, width / 2 * std::min(r, belly) / belly);
        if (r > height * 5 / 6) half = std::max(1, half - (r - height * 5 / 6) / 2);
        // The tip sways most, the foot stays.
        const int phase = (frame * 3 + r) / 4 % 4;
        const int sway = (phase == 0 ? 1 : phase == 2 ? -1 : 0) * (height - r) / 8;
        const int y = base - height + r, x = cx + sway;
        for (int dx = -half; dx <= half; ++dx) {
            const int depth = half - std::abs(dx);  // pixels in from the edge
            int heat = std::min(FLAME_SHADES - 1, 1 + depth * 4 / std::max(2, half));
            if (r < height / 4) heat = std::max(0, heat - 1);  // a redder tip
            c.set(x + dx, y, IX_FLAME + heat);
        }
    }
    // A spark over the flame.
    if (frame % 3 == 0 && height > 12) c.set(cx + (frame % 7) - 3, base - height - 2 - frame % 4, IX_FLAME + 3);
    g.add(header(c.w, c.h), encode_rle8(c));
}

// The fires' two collections, frame by frame as the fire missiles play
// them: body_fire 1-16 burning, 17-24 kindling, 25-32 dying down, 33-48 a
// middling fire and 49-64 a small one; body_fire2 1-8 kindling, 9-41 a
// big fire burning, 42-49 dying down.
bool write_fires(const std::function<bool(std::string_view, const Gm1Writer&)>& save) {
    auto flicker = [](int frame) { return (frame * 7) % 5 - 2; };
    {
        Gm1Writer g(GM1_INDEXED);
        fill_palettes(g);
        g.anchor_x = 16;
        g.anchor_y = 52;
        for (int f = 1; f <= 64; ++f) {
            int h = 38, w = 20;
            if (f >= 17 && f <= 24) h = 8 + (f - 17) * 4, w = 8 + (f - 17) * 2;
            else if (f >= 25 && f <= 32) h = 36 - (f - 25) * 4, w = 20 - (f - 25) * 2;
            else if (f >= 33 && f <= 48) h = 24, w = 14;
            else if (f >= 49) h = 14, w = 9;
            add_flame(g, f, h + flicker(f), w);
        }
        if (!save("body_fire", g)) return false;
    }
    Gm1Writer g(GM1_INDEXED);
    fill_palettes(g);
    g.anchor_x = 16;
    g.anchor_y = 52;
    for (int f = 1; f <= 49; ++f) {
        int h = 46, w = 26;
        if (f <= 8) h = 10 + (f - 1) * 5, w = 10 + (f - 1) * 2;
        else if (f >= 42) h = 42 - (f - 42) * 5, w = 24 - (f - 42) * 2;
        add_flame(g, f, h + flicker(f), w);
    }
    return save("body_fire2", g);
}

// --- building parts and icons ---

struct PartSet {
    const char* name;
    uint32_t type;
};

// The collections of the buildings' animated parts, with the frame count
// the catalogue gives them (catalogue_frames): the castle's parts and cracks
// (castle_parts), the workshops', farms' and stores' wares and tools
// (workshop_parts), the woodcutter's log below.
constexpr PartSet PARTS[] = {
    {"anim_castle", GM1_RLE16},         {"cracks", GM1_RLE16},
    {"anim_goods", GM1_RLE16},          {"anim_shields", GM1_RLE16},
    {"anim_woodcutter", GM1_INDEXED},   {"anim_iron_miner", GM1_RLE16},
    {"anim_hunter", GM1_RLE16},         {"anim_blacksmith", GM1_RLE16},
    {"anim_baker", GM1_RLE16},          {"anim_brewer", GM1_RLE16},
    {"anim_quarry", GM1_RLE16},         {"anim_inn", GM1_RLE16},
    {"anim_boiled_oil", GM1_RLE16},     {"anim_farmer", GM1_RLE16},
    {"anim_windmill", GM1_RLE16},       {"anim_stables", GM1_RLE16},
    {"anim_chopping_block", GM1_RLE16}, {"smoke-30x30", GM1_RLE16_ALT},
};

// The woodcutter's log on its block, split by the axe as the frames go by
// (palette indexes: the part is drawn through the collection's palette).
void add_woodcutter_log(Gm1Writer& g, int frame) {
    Canvas c(28, 24);
    c.fill(4, 17, 20, 6, IX_BROWN);
    c.frame(4, 17, 20, 6, IX_INK);
    const int split = (frame - 1) % 4;
    c.fill(9, 11, 10, 6, IX_BROWN);
    c.frame(9, 11, 10, 6, IX_INK);
    if (split > 1) c.fill(13 + split - 2, 11, 1, 6, IX_INK);
    const int lift = split < 2 ? 8 - 4 * split : 0;
    c.fill(20, 3 + lift / 2, 1, 10, IX_BROWN);
    c.fill(17, 2 + lift / 2, 5, 3, IX_STEEL);
    g.add(header(c.w, c.h), encode_rle8(c));
}

// The flag in the owner's colour, waving through 32 frames.
void add_flag(Gm1Writer& g, int frame) {
    Canvas c(12, 20);
    c.fill(0, 0, 1, 20, IX_BROWN);
    const int wave = (frame % 8) < 4 ? frame % 4 : 4 - frame % 4;
    for (int x = 1; x < 12; ++x) c.fill(x, 1 + ((x + wave) % 4 == 0 ? 1 : 0), 1, 7, IX_LORD + 4);
    g.add(header(c.w, c.h), encode_rle8(c));
}

// Health bars (frames 17 to 27 full-to-empty by tenths), the tile markers
// and the fear factor's coloured bars; the frames nothing draws are
// labelled boxes.
// The placement preview's cells, drawn solid over the ground: 55 a cell
// where the building may not stand, a red diamond with a pale cross; 62 one
// where it may, a pale green diamond with a white dot; each inside a dark
// rim, so that a cell shows as a cell on grass, sand, stone or water alike.
// 63 and 70 are their lower halves, over a tile's side.
void add_placement_marker(Gm1Writer& g, int frame) {
    static constexpr int START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
    const bool blocked = frame == 55 || frame == 63, half = frame > 62;
    const uint16_t rim = blocked ? rgb555(64, 8, 8) : rgb555(16, 64, 16);
    const uint16_t fill = blocked ? rgb555(224, 32, 24) : rgb555(136, 240, 112);
    const uint16_t sign = blocked ? rgb555(255, 224, 208) : rgb555(255, 255, 255);
    Canvas d(30, 16);
    for (int r = 0; r < 16; ++r) {
        const int s = START[r];
        d.fill(s, r, 30 - 2 * s, 1, rim);
        // The fill inside a rim three pixels wide on the slanted sides and
        // one row deep at the top and bottom points.
        if (r >= 1 && r <= 14) {
            const int in = std::min(s + 3, 15);
            if (30 - 2 * in > 0) d.fill(in, r, 30 - 2 * in, 1, fill);
        }
    }
    if (blocked) {
        // A cross along the diamond's two axes, on the fill only.
        auto mark = [&](int x, int y) {
            for (int i = x; i < x + 2; ++i)
                if (i >= 0 && i < 30 && d.at(i, y) == fill) d.set(i, y, sign);
        };
        for (int k = -5; k <= 5; ++k) {
            mark(15 + 2 * k - 1, 8 + k);
            mark(15 - 2 * k - 1, 8 + k);
        }
    } else {
        d.fill(13, 7, 4, 2, sign);
    }
    Canvas c(30, half ? 8 : 16);
    for (int r = 0; r < c.h; ++r)
        for (int x = 0; x < 30; ++x) c.set(x, r, d.at(x, half ? r + 8 : r));
    g.add(header(c.w, c.h), encode_rle16(c));
}

void add_float(Gm1Writer& g, int frame) {
    auto bar = [&](int tenths, uint16_t full) {
        Canvas c(22, 5);
        c.frame(0, 0, 22, 5, INK);
        c.fill(1, 1, 20, 3, rgb555(60, 20, 20));
        c.fill(1, 1, tenths * 2, 3, full);
        g.add(header(c.w, c.h), encode_rle16(c));
    };
    if (frame >= 17 && frame <= 27) return bar(frame - 17, rgb555(60, 220, 60));
    // The markers over a tile, as tile-sized diamonds: 55 a blocked cell, 62
    // a free one, 56 to 61 the map brushes' cells (57 the moat marks, blue);
    // 63 to 70 their lower halves, drawn nine rows lower over the tile's side.
    if (frame == 55 || frame == 62 || frame == 63 || frame == 70) return add_placement_marker(g, frame);
    if (frame >= 56 && frame <= 69) {
        static constexpr int START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
        static constexpr uint16_t MARK[8] = {rgb555(230, 40, 30),  rgb555(236, 220, 60),  rgb555(60, 110, 230),
                                             rgb555(170, 110, 60), rgb555(170, 170, 176), rgb555(240, 150, 40),
                                             rgb555(170, 70, 200), rgb555(40, 220, 50)};
        const bool half = frame > 62;
        Canvas c(30, half ? 8 : 16);
        const uint16_t fill = MARK[(half ? frame - 8 : frame) - 55];
        for (int r = 0; r < c.h; ++r) {
            const int s = START[half ? r + 8 : r];
            c.fill(s, r, 30 - 2 * s, 1, fill);
        }
        return g.add(header(c.w, c.h), encode_rle16(c));
    }
    if (frame >= 118 && frame <= 238) {
        const int group = (frame - 118) / 11;  // fear bars, a colour per step
        return bar((frame - 118) % 11, rgb555(220, 60 + group * 15, 40));
    }
    Canvas c(20, 20);
    c.fill(1, 1, 18, 18, rgb555(200, 200, 120));
    c.frame(1, 1, 18, 18, INK);
    c.number(3, 7, frame, INK);
    g.add(header(c.w, c.h), encode_rle16(c));
}

// The tutorial's pointing hand (frames 261-270 of "floats_new", masks
// 271-280): a blue sleeve, a white cuff and a hand whose first finger ends at
// pixel (36, 101), the place it points at. The frames bob the hand up and
// back by up to four pixels. A mask frame is the same shape in full blue.
constexpr int HAND_FIRST = 261, HAND_FRAMES = 10;
constexpr uint16_t SLEEVE = rgb555(40, 64, 200);

void add_hand(Gm1Writer& g, int k, bool mask) {
    static const int BOB[HAND_FRAMES] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
    const int dy = -BOB[k];
    Canvas c(48, 106);
    const uint16_t ink = mask ? rgb555(255, 255, 255) : rgb555(40, 24, 16);
    auto part = [&](int x, int y, int w, int h, uint16_t colour) {
        c.fill(x, y + dy + 4, w, h, ink);
        c.fill(x + 1, y + dy + 5, w - 2, h - 2, mask ? ink : colour);
    };
    part(16, 0, 28, 52, SLEEVE);                  // the sleeve
    part(14, 50, 32, 8, rgb555(240, 236, 220));   // the cuff
    part(20, 57, 24, 22, rgb555(236, 190, 150));  // the back of the hand
    part(32, 76, 9, 22, rgb555(236, 190, 150));   // the pointing finger
    part(40, 62, 6, 12, rgb555(224, 176, 136));   // the thumb
    g.add(header(c.w, c.h), encode_rle16(c));
}

}  // namespace

bool write_object_art(const std::string& folder) {
    auto save = [&](std::string_view name, const Gm1Writer& g) {
        const std::vector<uint8_t> bytes = g.bytes();
        return write_file(folder, "gm/" + std::string(name) + ".gm1", bytes.data(), bytes.size());
    };
    for (const Person& p : PEOPLE) {
        Gm1Writer g(GM1_INDEXED);
        fill_palettes(g);
        g.anchor_x = 10;
        g.anchor_y = 34;
        for (int f = 1, n = catalogue_frames(p.name); f <= n; ++f) add_person(g, p, f);
        if (!save(p.name, g)) return false;
    }
    if (!write_fires(save)) return false;
    if (!write_map_object_art(save)) return false;
    for (const PartSet& p : PARTS) {
        Gm1Writer g(p.type);
        if (p.type == GM1_INDEXED) fill_palettes(g);
        const int frames = catalogue_frames(p.name);
        for (int f = 1; f <= frames; ++f) {
            Canvas drawn(1, 1);
            if (p.type == GM1_INDEXED) add_woodcutter_log(g, f);
            else if (castle_part(p.name, f, drawn) || workshop_part(p.name, f, drawn))
                g.add(header(drawn.w, drawn.h), encode_rle16(drawn));
            else g.add(header(1, 1), encode_rle16(Canvas(1, 1)));  // keeps the count: nothing to see
        }
        if (!save(p.name, g)) return false;
    }
    {
        Gm1Writer g(GM1_RLE16);
        for (int f = 1; f <= GATE_PART_FRAMES; ++f) {
            Canvas drawn(1, 1);
            castle_part("body_gate", f, drawn);
            g.add(header(drawn.w, drawn.h), encode_rle16(drawn));
        }
        if (!save("body_gate", g)) return false;
    }
    {
        Gm1Writer g(GM1_INDEXED);
        fill_palettes(g);
        for (int f = 1; f <= 40; ++f) add_flag(g, f);
        if (!save("anim_flag_small", g)) return false;
    }
    {
        Gm1Writer g(GM1_RLE16);
        for (int f = 1; f <= 260; ++f) add_float(g, f);
        if (!save("floats", g)) return false;
    }
    {
        // Markers and the busy icon reach frame 312 (after the terrain's
        // collections, so the longer collection moves no tile image).
        Gm1Writer g(GM1_RLE16);
        for (int f = 1; f <= 320; ++f) {
            if (f >= HAND_FIRST && f < HAND_FIRST + 2 * HAND_FRAMES)
                add_hand(g, (f - HAND_FIRST) % HAND_FRAMES, f >= HAND_FIRST + HAND_FRAMES);
            else {
                const Canvas c = map_marker(f);
                g.add(header(c.w, c.h), encode_rle16(c));
            }
        }
        if (!save("floats_new", g)) return false;
    }
    {
        Gm1Writer g(GM1_RLE16);
        g.anchor_x = g.anchor_y = GAUGE_ANCHOR;
        for (int f = 1, n = catalogue_frames("float_pop_circ"); f <= n; ++f) {
            const Canvas c = gauge_or_alert(f);
            g.add(header(c.w, c.h), encode_rle16(c));
        }
        if (!save("float_pop_circ", g)) return false;
    }
    return true;
}

}  // namespace vk::datakit
