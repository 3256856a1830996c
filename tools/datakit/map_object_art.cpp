#include "map_object_art.h"

#include "iso_draw.h"
#include "sprite_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vk::datakit {

namespace {

constexpr double PI = 3.14159265358979;

// --- palettised collections: the base palettes and these colours ---

enum : int32_t {
    IX_PAPER = 1,
    IX_LORD = 2,  // eight shades of the owner's colour, 2 to 9
    IX_INK = 10,
    IX_SKIN = 11,
    IX_BROWN = 12,
    IX_GREY = 13,
    IX_WOOD = 14,
    IX_WOOD_DARK,
    IX_STEEL,
    IX_FLAME,                         // five shades, dark red to pale yellow
    IX_BLACK_FEATHER = IX_FLAME + 5,  // a crow
    IX_GREY_FEATHER,                  // a gull's wings
    IX_WHITE_FEATHER,                 // a gull
    IX_BEAK,
    IX_WATER,
    IX_WATER_LIGHT,
    IX_FOAM,
    IX_COW,
    IX_COW_PATCH,
    IX_SHADOW,
    IX_STEAM,  // four shades, the last the palest
};
constexpr int FLAME_SHADES = 5, STEAM_SHADES = 4;

void fill_palettes(Gm1Writer& g) {
    fill_base_palettes(g);
    static constexpr int FLAME[FLAME_SHADES][3] = {
        {150, 30, 10}, {215, 60, 20}, {245, 130, 30}, {255, 200, 60}, {255, 245, 170}};
    for (int p = 0; p < GM1_PALETTE_COUNT; ++p) {
        uint16_t* pal = g.palettes[p];
        pal[IX_WOOD] = rgb555(150, 104, 58);
        pal[IX_WOOD_DARK] = rgb555(96, 64, 36);
        pal[IX_STEEL] = rgb555(170, 178, 192);
        for (int k = 0; k < FLAME_SHADES; ++k) pal[IX_FLAME + k] = rgb555(FLAME[k][0], FLAME[k][1], FLAME[k][2]);
        pal[IX_BLACK_FEATHER] = rgb555(34, 32, 40);
        pal[IX_GREY_FEATHER] = rgb555(150, 154, 166);
        pal[IX_WHITE_FEATHER] = rgb555(244, 244, 238);
        pal[IX_BEAK] = rgb555(236, 160, 40);
        pal[IX_WATER] = rgb555(70, 120, 200);
        pal[IX_WATER_LIGHT] = rgb555(150, 196, 240);
        pal[IX_FOAM] = rgb555(236, 246, 252);
        pal[IX_COW] = rgb555(242, 240, 230);
        pal[IX_COW_PATCH] = rgb555(70, 56, 46);
        pal[IX_SHADOW] = rgb555(36, 40, 36);
        for (int k = 0; k < STEAM_SHADES; ++k) pal[IX_STEAM + k] = rgb555(180 + 20 * k, 186 + 20 * k, 194 + 18 * k);
    }
}

Gm1ImageHeader header(const Canvas& c) {
    Gm1ImageHeader hd{};
    hd.width = static_cast<int16_t>(c.w);
    hd.height = static_cast<int16_t>(c.h);
    return hd;
}

Pt turn(Pt centre, double along, double aside, double a) {
    // A point `along` the heading a (0 up the screen, turning clockwise; the
    // ground seen at half height) and `aside` to its right.
    const double fx = std::sin(a), fy = -std::cos(a) * 0.5, sx = std::cos(a), sy = std::sin(a) * 0.5;
    return {centre.x + static_cast<int>(std::lround(along * fx + aside * sx)),
            centre.y + static_cast<int>(std::lround(along * fy + aside * sy))};
}

// --- flags ---

// A flag on its pole in the owner's colour, one of four designs (a pennant,
// a banner with a white band, a swallow-tail, a long streamer), its cloth
// rippling through the 32 steps of a wind cycle. The pole's foot is the
// collection's anchor.
Canvas flag(int design, int step) {
    Canvas c(26, 40);
    c.fill(2, 3, 2, 36, IX_WOOD_DARK);
    c.set(2, 2, IX_BEAK);
    c.set(3, 2, IX_BEAK);
    static constexpr int LENGTH[4] = {18, 14, 16, 21}, HEIGHT[4] = {9, 10, 10, 5};
    const int len = LENGTH[design], high = HEIGHT[design];
    for (int x = 0; x < len; ++x) {
        const double ripple = 2.0 * std::sin(2 * PI * (x / 10.0 - step / 32.0)) * (x + 2) / (len + 2);
        const int top = 5 + static_cast<int>(std::lround(ripple));
        int h = high;
        if (design == 0) h = std::max(1, high * (len - x) / len);
        const int shade = ripple > 0.6 ? 2 : ripple < -0.6 ? 6 : 4;
        for (int y = 0; y < h; ++y) {
            // The swallow-tail's notch, the banner's band.
            if (design == 2 && x > len - 6 && std::abs(2 * y - (h - 1)) < (x - (len - 6)) * h / 6) continue;
            int v = IX_LORD + shade;
            if (design == 1 && std::abs(2 * y - (h - 1)) <= 2) v = IX_PAPER;
            c.set(4 + x, top + y, v);
        }
        c.set(4 + x, top, IX_INK);
        c.set(4 + x, top + h - 1, IX_INK);
    }
    return c;
}

// --- heads on stakes ---

// A head on a stake, one of seven: its hair, a beard or a helmet tell them
// apart. The stake's foot is the anchor.
Canvas head_on_stake(int variant) {
    Canvas c(14, 34);
    static constexpr uint16_t HAIR[7] = {rgb555(90, 60, 30),  rgb555(40, 30, 24),    rgb555(200, 170, 90),
                                         rgb555(150, 70, 30), rgb555(120, 116, 110), rgb555(70, 70, 78),
                                         rgb555(60, 40, 20)};
    const uint16_t wood = rgb555(150, 104, 58), ink = rgb555(20, 16, 12), skin = rgb555(214, 178, 140);
    c.fill(6, 10, 2, 24, wood);
    c.frame(5, 10, 4, 24, ink);
    c.fill(6, 10, 2, 24, wood);
    c.disc(7, 7, 4, skin);
    c.fill(3, 2, 9, 3, HAIR[variant]);
    if (variant == 5) c.fill(2, 1, 11, 4, rgb555(170, 178, 192));  // a helmet
    if (variant % 2 == 1) c.fill(4, 9, 7, 3, HAIR[variant]);       // a beard
    c.fill(5, 6, 2, 1, ink);                                       // the eyes, shut
    c.fill(8, 6, 2, 1, ink);
    c.set(7, 12, rgb555(150, 20, 20));  // a drop of blood
    c.set(7, 14, rgb555(150, 20, 20));
    return c;
}

// --- boiling oil ---

// Boiling oil falling from a pot: step 7 the first gout, 8 to 14 falling
// (its trail longer each step), 15 spread where it lands; the second look
// (the other 16) is a double gout. The gout's foot is the anchor.
Canvas boiling_oil(int step, bool second) {
    Canvas c(18, 30);
    const uint16_t oil = rgb555(56, 40, 24), hot = rgb555(240, 140, 40), steam = rgb555(220, 220, 214);
    if (step >= 15) {
        fill_poly(c, {{1, 26}, {9, 22}, {17, 26}, {9, 29}}, oil);
        for (int k = 0; k < 5; ++k) c.set(3 + 3 * k, 25 + k % 2, hot);
        c.set(4, 20, oil);
        c.set(13, 19, oil);
        c.set(9, 17, steam);
        c.set(10, 16, steam);
        return c;
    }
    const int trail = step <= 7 ? 2 : 2 * (step - 7) + 2;
    for (int g = 0; g < (second ? 2 : 1); ++g) {
        const int x = 9 + (second ? (g == 0 ? -3 : 3) : 0), bottom = 27 - g * 3;
        c.fill(x - 1, bottom - 3 - trail, 2, trail, oil);
        c.disc(x, bottom - 2, 2, oil);
        c.set(x - 1, bottom - 3, hot);
        c.set(x + 1, bottom - 6 - trail / 2, steam);
    }
    return c;
}

// --- smoke and dust ---

// A puff's pixels: three discs billowing about (cx, cy) at radius r.
void puff(Canvas& c, int cx, int cy, int r, uint16_t light, uint16_t dark) {
    c.disc(cx - r / 2, cy + r / 3, std::max(1, r * 2 / 3), dark);
    c.disc(cx + r / 2, cy + r / 4, std::max(1, r * 3 / 5), dark);
    c.disc(cx, cy, r, light);
    c.disc(cx - r / 3, cy - r / 3, std::max(1, r / 3), dark);
}

// The opacity mask of a picture: each of its pixels in blue (the masked
// draw's opacity), strongest at (cx, cy) and fading to `edge` at `reach`.
Canvas mask_of(const Canvas& picture, int cx, int cy, int reach, int strong, int edge) {
    Canvas m(picture.w, picture.h);
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x) {
            if (picture.at(x, y) == CLEAR) continue;
            const double d = std::min(1.0, std::hypot(x - cx, (y - cy) * 1.4) / std::max(1, reach));
            const int blue = static_cast<int>(std::lround(strong + (edge - strong) * d));
            m.set(x, y, rgb555(0, 0, std::clamp(blue, 0, 31) << 3));
        }
    return m;
}

// Smoke over a fire: a puff swelling over its 71 steps (72 to 80 hold the
// last), and from frame 81 each step's opacity mask. The puff's foot is
// the anchor.
Canvas smoke(int frame, bool mask) {
    const int k = std::min(frame, 71);
    const int r = 3 + k * 13 / 71;
    Canvas c(44, 44);
    const int cx = 22, cy = 41 - r;
    const int grey = 150 - k / 2;
    puff(c, cx, cy, r, rgb555(grey + 30, grey + 30, grey + 34), rgb555(grey, grey, grey + 4));
    return mask ? mask_of(c, cx, cy, r + r / 2, 26, 8) : c;
}

// The dust a falling building raises: a low brown cloud spreading over 8
// steps, and from frame 9 their masks, thinning as it spreads.
Canvas dust(int step, bool mask) {
    Canvas c(36, 26);
    const int r = 4 + step * 3 / 2, cx = 18, cy = 22 - r / 2;
    for (int k = -1; k <= 1; ++k)
        c.disc(cx + k * r * 2 / 3, cy + std::abs(k) * 2, std::max(2, r * 2 / 3), rgb555(176, 158, 124));
    c.disc(cx, cy - 1, std::max(2, r / 2), rgb555(196, 180, 146));
    return mask ? mask_of(c, cx, cy, r + 4, 26 - 2 * step, 6) : c;
}

// A white cap on the sea: a crest rising over four steps and breaking over
// four, in four shapes (frames 8 a shape). Its middle is the anchor.
Canvas white_cap(int shape, int step) {
    Canvas c(16, 8);
    const int len = step < 4 ? 3 + 2 * step : 3 + 2 * (7 - step);
    const double tilt = (shape - 1.5) / 2.0;
    for (int i = 0; i <= len; ++i) {
        const int x = 8 - len / 2 + i;
        const int y = 4 - static_cast<int>(std::lround(2 * std::sin(PI * i / len) + tilt * (i - len / 2.0) / len * 2));
        c.set(x, y, rgb555(240, 248, 252));
        if (step < 6) c.set(x, y + 1, rgb555(170, 206, 240));
    }
    return c;
}

// --- the killing pit ---

// The pit in its tile (drawn from the tile's top left): look v of eight
// (where its stakes stand), open e of 4: 4 the open pit bristling with
// stakes, 1 almost covered over with branches and leaves.
Canvas killing_pit(int look, int open) {
    Canvas c(30, 16);
    static constexpr int START[16] = {14, 12, 10, 8, 6, 4, 2, 0, 0, 2, 4, 6, 8, 10, 12, 14};
    const uint16_t earth = rgb555(70, 52, 34), dark = rgb555(36, 26, 18), stake = rgb555(214, 190, 150);
    for (int r = 2; r < 14; ++r) {
        const int s = START[r] + 3;
        c.fill(s, r, 30 - 2 * s, 1, r < 4 || r > 11 ? earth : dark);
    }
    for (int k = 0; k < 5; ++k) {
        const int x = 8 + (k * 5 + look * 3) % 14, y = 6 + (k * 3 + look) % 5;
        draw_line(c, {x, y + 3}, {x + (k % 2), y}, stake);
    }
    const uint16_t branch = rgb555(110, 80, 44), leaf = rgb555(70, 120, 50);
    for (int k = 0; k < 4 - open; ++k)
        for (int j = 0; j < 3; ++j) {
            const int y = 4 + 3 * j + k;
            draw_line(c, {6 + k, y}, {23 - k, y + 1}, branch);
            c.set(10 + 4 * j + k, y, leaf);
            c.set(16 + 2 * j - k, y + 1, leaf);
        }
    return c;
}

// --- palettised objects ---

// A brazier on its stand, its fire flickering through eight frames.
Canvas brazier(int frame) {
    Canvas c(16, 30);
    draw_line(c, {4, 28}, {7, 20}, IX_INK);
    draw_line(c, {12, 28}, {9, 20}, IX_INK);
    draw_line(c, {8, 28}, {8, 20}, IX_INK);
    fill_poly(c, {{2, 16}, {14, 16}, {11, 21}, {5, 21}}, IX_STEEL);
    draw_line(c, {2, 16}, {14, 16}, IX_INK);
    const int h = 6 + (frame * 5) % 4;
    for (int k = 0; k < 3; ++k) {
        const int x = 5 + 3 * k + (frame + k) % 2, top = 15 - h + (k == 1 ? 0 : 2);
        for (int y = top; y < 16; ++y) c.set(x, y, IX_FLAME + std::min(FLAME_SHADES - 1, 1 + (y - top) * 3 / h));
        c.set(x + 1, top + 2, IX_FLAME + 1);
    }
    return c;
}

// A wisp of steam, larger and higher the later its frame (1 to 16).
Canvas steam(int frame) {
    Canvas c(24, 32);
    const int k = std::clamp(frame, 1, 16);
    for (int j = 0; j < 3; ++j) {
        const int r = 1 + (k + 2 * j) / 4, x = 12 + ((k + j) % 3 - 1) * 2, y = 28 - k - 4 * j;
        c.disc(x, y, r, IX_STEAM + std::min(STEAM_SHADES - 1, j + k / 8));
    }
    return c;
}

// A swarm of flies (16-bit): eight frames of ten flies circling, then
// thinner swarms (frames 9 to 16, one fly fewer each), and from frame 17
// each frame's opacity mask.
Canvas flies(int frame, bool mask) {
    Canvas c(24, 20);
    const int count = frame <= 8 ? 10 : std::max(1, 18 - frame);
    for (int i = 0; i < count; ++i) {
        const double a = i * 2 * PI / 10 + frame * 0.35;
        const double r = 3 + (i * 7) % 6;
        const int x = 12 + static_cast<int>(std::lround(r * std::cos(a))),
                  y = 10 + static_cast<int>(std::lround(r * std::sin(a) * 0.6));
        c.set(x, y, mask ? rgb555(0, 0, 26 << 3) : rgb555(20, 20, 16));
        c.set(x + ((i + frame) % 2 ? 1 : -1), y - 1, mask ? rgb555(0, 0, 14 << 3) : rgb555(200, 206, 220));
    }
    return c;
}

// The flung cow: twelve frames turning over in flight, five lying where it
// fell, legs up, and from frame 18 the shadows of its flight.
Canvas flung_cow(int frame) {
    Canvas c(30, 26);
    const Pt mid = {15, 13};
    if (frame >= 18) {
        const int w = 9 - (frame - 18) % 3;
        fill_poly(c, {{mid.x - w, mid.y + 8}, {mid.x, mid.y + 5}, {mid.x + w, mid.y + 8}, {mid.x, mid.y + 11}},
                  IX_SHADOW);
        return c;
    }
    const bool landed = frame >= 13;
    const double a = landed ? PI : (frame - 1) * PI / 6;
    auto at = [&](double x, double y) {
        return Pt{mid.x + static_cast<int>(std::lround(x * std::cos(a) - y * std::sin(a))),
                  mid.y + static_cast<int>(std::lround(x * std::sin(a) + y * std::cos(a)))};
    };
    const int flat = landed ? frame - 13 : 0;
    for (int leg : {-6, -3, 3, 6}) draw_line(c, at(leg, 3), at(leg, 8 - flat), IX_INK);
    fill_poly(c, {at(-8, -4), at(8, -4), at(8, 4), at(-8, 4)}, IX_COW);
    c.disc(at(-2, 0).x, at(-2, 0).y, 2, IX_COW_PATCH);
    c.disc(at(5, -2).x, at(5, -2).y, 1, IX_COW_PATCH);
    const Pt head = at(11, -3);
    c.disc(head.x, head.y, 3, IX_COW);
    c.set(head.x, head.y, IX_INK);
    draw_line(c, at(-8, -3), at(-11, 1), IX_INK);  // the tail
    return c;
}

// A splash where something falls into the water: frames 1 to 16 a big one
// rising and falling back, 17 to 24 a small one. Its foot is the anchor.
Canvas splash(int frame) {
    Canvas c(32, 34);
    const bool big = frame <= 16;
    const int n = big ? 16 : 8, k = big ? frame - 1 : frame - 17;
    const int rise = static_cast<int>(std::lround((big ? 24 : 10) * std::sin(PI * (k + 1) / (n + 1))));
    const int spread = 2 + k * (big ? 10 : 6) / n;
    fill_poly(c, {{16 - spread - 3, 30}, {16, 28}, {16 + spread + 3, 30}, {16, 32}}, IX_WATER_LIGHT);
    for (int j = -1; j <= 1; ++j) {
        const int x = 16 + j * spread;
        const int top = 30 - rise + std::abs(j) * rise / 3;
        for (int y = top; y < 30; ++y) c.set(x, y, y < top + 2 ? IX_FOAM : IX_WATER_LIGHT);
        c.set(x + j, top - 2, IX_FOAM);
    }
    return c;
}

// A bird about its middle (the anchor), flying along heading h of 16 (the
// first up the screen, turning clockwise), its wings raised by `lift`.
void bird(Canvas& c, int h, int lift, int body, int wing, int tip, int beak, int span) {
    const double a = h * PI / 8;
    const Pt mid = {c.w / 2, c.h / 2};
    const Pt head = turn(mid, 5, 0, a), tail = turn(mid, -4, 0, a);
    for (int k : {-1, 1}) {
        Pt end = turn(mid, -1, k * span, a);
        end.y -= lift;
        const Pt elbow = {(mid.x + end.x) / 2, (mid.y + end.y) / 2 - lift / 2};
        draw_line(c, mid, elbow, wing);
        draw_line(c, elbow, end, wing);
        c.set(end.x, end.y, tip);
    }
    draw_line(c, tail, head, body);
    draw_line(c, {tail.x, tail.y + 1}, {head.x, head.y + 1}, body);
    c.set(turn(mid, 7, 0, a).x, turn(mid, 7, 0, a).y, beak);
}

// A gull: 16 headings of 8 wing beats (frames 1 to 128), their shadows on
// the ground (129 to 144), a gull resting on the water in each heading (145
// to 160) and its shadow (161 to 176).
Canvas gull(int frame) {
    Canvas c(28, 20);
    static constexpr int BEAT[8] = {4, 3, 1, -1, -2, -1, 1, 3};
    if (frame <= 128) {
        bird(c, (frame - 1) / 8, BEAT[(frame - 1) % 8], IX_WHITE_FEATHER, IX_GREY_FEATHER, IX_INK, IX_BEAK, 10);
    } else if (frame <= 144) {
        bird(c, frame - 129, 0, IX_SHADOW, IX_SHADOW, IX_SHADOW, IX_SHADOW, 9);
    } else if (frame <= 160) {
        const double a = (frame - 145) * PI / 8;
        const Pt mid = {14, 12};
        fill_poly(c, {{3, 14}, {14, 12}, {25, 14}, {14, 16}}, IX_WATER_LIGHT);
        c.disc(mid.x, mid.y, 3, IX_WHITE_FEATHER);
        const Pt head = turn(mid, 4, 0, a);
        c.disc(head.x, head.y - 2, 2, IX_WHITE_FEATHER);
        c.set(turn(mid, 6, 0, a).x, head.y - 2, IX_BEAK);
        draw_line(c, turn(mid, -3, -1, a), turn(mid, 1, -1, a), IX_GREY_FEATHER);
    } else {
        fill_poly(c, {{8, 14}, {14, 12}, {20, 14}, {14, 16}}, IX_SHADOW);
    }
    return c;
}

// A crow: 16 headings of 12 steps of its wing beat.
Canvas crow(int frame) {
    Canvas c(26, 18);
    const int step = (frame - 1) % 12;
    const int lift = static_cast<int>(std::lround(3 * std::cos(2 * PI * step / 12)));
    bird(c, (frame - 1) / 12, lift, IX_BLACK_FEATHER, IX_BLACK_FEATHER, IX_INK, IX_GREY, 9);
    return c;
}

// A burning arrow: the arrow of each of 16 headings and 9 pitch rows, as
// the ordinary arrows are (row 4 level), with fire at its head.
Canvas burning_arrow(int frame) {
    Canvas c(20, 36);
    constexpr int CX = 10, CY = 28;
    const int heading = (frame - 1) % 16, row = std::min((frame - 1) / 16, 8);
    const double a = heading * PI / 8.0, tilt = (row - 4) * PI / 12.0;
    const double fx = std::sin(a) * std::cos(tilt), fy = -std::cos(a) * std::cos(tilt) * 0.5 - std::sin(tilt);
    const Pt head{CX + static_cast<int>(std::lround(fx * 6)), CY + static_cast<int>(std::lround(fy * 6))};
    const Pt tail{CX - static_cast<int>(std::lround(fx * 6)), CY - static_cast<int>(std::lround(fy * 6))};
    draw_line(c, tail, head, IX_BROWN);
    c.set(tail.x, tail.y, IX_PAPER);
    c.disc(head.x, head.y, 1, IX_FLAME + 2);
    c.set(head.x, head.y - 2, IX_FLAME + 3);
    c.set(head.x, head.y, IX_FLAME + 4);
    return c;
}

// --- markers over the map (16-bit, drawn through their masks) ---

// The mask of a marker: its shape in full blue (drawn opaque), or in a
// paler blue for a see-through one.
Canvas full_mask(const Canvas& picture, int blue = 31) {
    Canvas m(picture.w, picture.h);
    for (size_t i = 0; i < picture.px.size(); ++i)
        if (picture.px[i] != CLEAR) m.px[i] = rgb555(0, 0, blue << 3);
    return m;
}

constexpr uint16_t MARK_INK = rgb555(24, 20, 16);

// An arrow pointing down at what it marks, bobbing through 16 steps.
Canvas pointing_arrow(int step, uint16_t colour) {
    Canvas c(24, 24);
    const int bob = std::abs(step % 8 - 4);
    const int top = 2 + bob;
    c.fill(9, top, 6, 9, colour);
    fill_poly(c, {{4, top + 9}, {19, top + 9}, {12, top + 17}, {11, top + 17}}, colour);
    draw_line(c, {9, top}, {9, top + 9}, MARK_INK);
    draw_line(c, {14, top}, {14, top + 9}, MARK_INK);
    draw_line(c, {4, top + 9}, {11, top + 17}, MARK_INK);
    draw_line(c, {19, top + 9}, {12, top + 17}, MARK_INK);
    return c;
}

// A chevron over a unit of the chosen group, pulsing.
Canvas chevron(int step) {
    Canvas c(24, 16);
    const int lift = step % 8 < 4 ? 0 : 1;
    for (int k = 0; k < 2; ++k) {
        const int y = 3 + 5 * k - lift;
        draw_line(c, {4, y}, {12, y + 5}, rgb555(60, 220, 80));
        draw_line(c, {12, y + 5}, {20, y}, rgb555(60, 220, 80));
        draw_line(c, {4, y + 1}, {12, y + 6}, MARK_INK);
        draw_line(c, {12, y + 6}, {20, y + 1}, MARK_INK);
    }
    return c;
}

// A ring turning about what it marks (a target to go to or to shoot at),
// with cross hairs for an attack.
Canvas target_ring(int step, uint16_t colour, bool cross) {
    Canvas c(24, 24);
    for (int k = 0; k < 16; ++k) {
        if ((k + step) % 4 == 0) continue;  // the gaps that turn
        const double a = k * PI / 8;
        c.set(12 + static_cast<int>(std::lround(9 * std::cos(a))), 12 + static_cast<int>(std::lround(9 * std::sin(a))),
              colour);
        c.set(12 + static_cast<int>(std::lround(8 * std::cos(a))), 12 + static_cast<int>(std::lround(8 * std::sin(a))),
              cross ? MARK_INK : colour);
    }
    if (cross)
        for (int d = 3; d <= 7; ++d) {
            c.set(12 + d, 12, colour);
            c.set(12 - d, 12, colour);
            c.set(12, 12 + d, colour);
            c.set(12, 12 - d, colour);
        }
    return c;
}

// A star of a blow landing, larger the harder (1 to 8).
Canvas hit_star(int strength) {
    Canvas c(24, 24);
    const int r = 2 + strength;
    for (int k = 0; k < 8; ++k) {
        const double a = k * PI / 4;
        const int len = k % 2 == 0 ? r : r / 2 + 1;
        draw_line(c, {12, 12},
                  {12 + static_cast<int>(std::lround(len * std::cos(a))),
                   12 + static_cast<int>(std::lround(len * std::sin(a)))},
                  rgb555(240, 60 + 10 * strength, 30));
    }
    c.disc(12, 12, 1, rgb555(255, 240, 160));
    return c;
}

// A dot on a tile of a route or around a target, brighter as it pulses.
Canvas route_dot(int step) {
    Canvas c(16, 10);
    const int b = 150 + 10 * std::abs(step % 8 - 4);
    fill_poly(c, {{3, 5}, {8, 2}, {13, 5}, {8, 8}}, rgb555(b, b, 90));
    draw_line(c, {3, 5}, {8, 8}, MARK_INK);
    draw_line(c, {8, 8}, {13, 5}, MARK_INK);
    return c;
}

// An hourglass: a building waiting for its workers, its sand running.
Canvas hourglass(int step) {
    Canvas c(24, 24);
    const uint16_t glass = rgb555(220, 230, 240), sand = rgb555(230, 190, 90);
    c.fill(5, 2, 14, 2, rgb555(120, 80, 40));
    c.fill(5, 20, 14, 2, rgb555(120, 80, 40));
    fill_poly(c, {{6, 4}, {17, 4}, {12, 12}, {11, 12}}, glass);
    fill_poly(c, {{6, 20}, {17, 20}, {12, 12}, {11, 12}}, glass);
    const int run = step % 16;
    const int top = 5 + run / 3, low = 19 - run / 3;
    fill_poly(c, {{7 + run / 4, top}, {16 - run / 4, top}, {12, 11}, {11, 11}}, sand);
    fill_poly(c, {{7, 19}, {16, 19}, {12, low}, {11, low}}, sand);
    c.set(12, 13 + run % 6, sand);
    return c;
}

}  // namespace

// The map pointer's refusal: troops cannot carry out what a click there
// would order. A red ring struck through from its top left, outlined in
// ink so that it shows on grass, sand and stone alike; drawn from the
// pointer's point down and right, clear of the arrow.
Canvas refused_sign() {
    Canvas c(24, 24);
    c.disc(12, 12, 11, MARK_INK);
    c.disc(12, 12, 10, rgb555(235, 30, 30));
    c.disc(12, 12, 7, MARK_INK);
    c.disc(12, 12, 6, CLEAR);
    for (int k = -7; k <= 7; ++k) {
        for (int d = -2; d <= 2; ++d) c.set(12 + k + d, 12 + k, std::abs(d) == 2 ? MARK_INK : rgb555(235, 30, 30));
    }
    return c;
}

// A move onto the top of a wall or a tower: an arrow up onto a crenel.
Canvas wall_top_sign() {
    Canvas c(24, 24);
    const uint16_t stone = rgb555(170, 170, 176), green = rgb555(70, 200, 80);
    c.fill(2, 16, 20, 7, MARK_INK);
    c.fill(3, 17, 18, 5, stone);
    c.fill(2, 13, 5, 4, MARK_INK), c.fill(3, 14, 3, 3, stone);
    c.fill(17, 13, 5, 4, MARK_INK), c.fill(18, 14, 3, 3, stone);
    fill_poly(c, {{12, 1}, {19, 8}, {15, 8}, {15, 14}, {9, 14}, {9, 8}, {5, 8}}, green);
    draw_line(c, {12, 1}, {19, 8}, MARK_INK);
    draw_line(c, {12, 1}, {5, 8}, MARK_INK);
    draw_line(c, {9, 8}, {9, 14}, MARK_INK);
    draw_line(c, {15, 8}, {15, 14}, MARK_INK);
    return c;
}

Canvas map_marker(int frame) {
    // Pictures and, 16 (hit stars: 8) frames later, their masks. The rings
    // of targets to go to (117-122) also serve as the masks of the route's
    // last waypoints: drawn in a colour of full blue, they are masks too.
    // The pointer's refusal (65) and its move onto a wall top (181) are
    // single pictures, each masked by the frame after it.
    if (frame == 65) return refused_sign();
    if (frame == 66) return full_mask(refused_sign());
    if (frame == 181) return wall_top_sign();
    if (frame == 182) return full_mask(wall_top_sign());
    if (frame >= 1 && frame <= 16) return pointing_arrow(frame - 1, rgb555(250, 210, 50));
    if (frame >= 17 && frame <= 32) return full_mask(pointing_arrow(frame - 17, 0));
    if (frame >= 33 && frame <= 48) return chevron(frame - 33);
    if (frame >= 49 && frame <= 64) return full_mask(chevron(frame - 49));
    if (frame >= 113 && frame <= 116) return full_mask(route_dot(frame - 16));
    if (frame >= 117 && frame <= 132) return target_ring(frame - 117, rgb555(150, 236, 255), false);
    if (frame >= 133 && frame <= 148) return full_mask(target_ring(frame - 133, 0, false));
    if (frame >= 149 && frame <= 164) return target_ring(frame - 149, rgb555(240, 50, 40), true);
    if (frame >= 165 && frame <= 180) return full_mask(target_ring(frame - 165, 0, true));
    if (frame >= 213 && frame <= 220) return hit_star(frame - 212);
    if (frame >= 221 && frame <= 228) return full_mask(hit_star(frame - 220));
    if (frame >= 245 && frame <= 260) return full_mask(route_dot(frame - 16));
    if (frame >= 281 && frame <= 296) return hourglass(frame - 281);
    if (frame >= 297 && frame <= 312) return full_mask(hourglass(frame - 297));
    // The route's waypoints (97 to 106, masked 16 frames on), the dots
    // ringing a target (229 to 244, likewise) and the frames no marker uses.
    return route_dot(frame);
}

Canvas moat_target_marker() {
    // Drawn from the tile's top left, two rows up: the ditch fills the
    // tile's diamond, the spade stands in it.
    Canvas c(30, 18);
    fill_poly(c, {{1, 10}, {15, 3}, {29, 10}, {15, 17}}, rgb555(60, 110, 200));
    draw_line(c, {1, 10}, {15, 17}, MARK_INK);
    draw_line(c, {15, 17}, {29, 10}, MARK_INK);
    draw_line(c, {17, 0}, {15, 9}, rgb555(150, 104, 58));
    c.fill(15, 0, 5, 1, rgb555(150, 104, 58));
    fill_poly(c, {{12, 9}, {18, 9}, {17, 14}, {13, 14}}, rgb555(180, 186, 198));
    draw_line(c, {12, 9}, {13, 14}, MARK_INK);
    draw_line(c, {18, 9}, {17, 14}, MARK_INK);
    return c;
}

Canvas gauge_or_alert(int frame) {
    constexpr int R = GAUGE_ANCHOR - 2;
    Canvas c(2 * GAUGE_ANCHOR, 2 * GAUGE_ANCHOR);
    const int cx = GAUGE_ANCHOR, cy = GAUGE_ANCHOR;
    if (frame >= 203) {
        // The alert: a red disc with a white bar and dot, pulsing.
        const int step = (frame - 203) % 8, r = 8 + std::abs(step - 4) / 2;
        Canvas a(2 * GAUGE_ANCHOR, 2 * GAUGE_ANCHOR);
        a.disc(cx, cy, r + 1, MARK_INK);
        a.disc(cx, cy, r, rgb555(220, 40, 30));
        a.fill(cx - 1, cy - r + 3, 3, r - 4, rgb555(250, 250, 250));
        a.fill(cx - 1, cy + 3, 3, 2, rgb555(250, 250, 250));
        return frame >= 211 ? full_mask(a) : a;
    }
    // The gauge: a dial whose needle and coloured arc show the peasants
    // coming (green, to the right) or leaving (red, to the left).
    const int g = (frame > 101 ? frame - 101 : frame) - 51;
    c.disc(cx, cy, R, MARK_INK);
    c.disc(cx, cy, R - 2, rgb555(236, 228, 204));
    const uint16_t arc = g >= 0 ? rgb555(60, 190, 70) : rgb555(220, 60, 40);
    for (int k = 0; k <= std::abs(g); ++k) {
        const double a = -PI / 2 + (g >= 0 ? 1 : -1) * k * (PI * 0.9) / 50;
        for (int d = R - 6; d <= R - 3; ++d)
            c.set(cx + static_cast<int>(std::lround(d * std::cos(a))),
                  cy + static_cast<int>(std::lround(d * std::sin(a))), arc);
    }
    const double a = -PI / 2 + g * (PI * 0.9) / 50;
    draw_line(c, {cx, cy},
              {cx + static_cast<int>(std::lround((R - 4) * std::cos(a))),
               cy + static_cast<int>(std::lround((R - 4) * std::sin(a)))},
              MARK_INK);
    c.disc(cx, cy, 2, MARK_INK);
    // A peasant's head and shoulders under the needle's hub.
    c.disc(cx, cy + 7, 2, rgb555(220, 180, 140));
    c.fill(cx - 3, cy + 10, 7, 3, rgb555(120, 90, 60));
    return frame > 101 ? full_mask(c, 28) : c;
}

namespace {

// --- writing ---

struct Collection {
    const char* name;
    uint32_t type;
    Pt anchor;
    Canvas (*draw)(int frame);
};

Canvas flag_frame(int f) { return flag(std::min((f - 1) / 32, 3), (f - 1) % 32); }
Canvas heads_frame(int f) { return head_on_stake((f - 1) % 7); }
Canvas oil_frame(int f) { return boiling_oil((f - 1) % 16, f > 16); }
Canvas smoke_frame(int f) { return f > 80 ? smoke(f - 80, true) : smoke(f, false); }
Canvas dust_frame(int f) { return f > 8 ? dust(f - 8, true) : dust(f, false); }
Canvas cap_frame(int f) { return white_cap((f - 1) / 8 % 4, (f - 1) % 8); }
Canvas pit_frame(int f) { return killing_pit((f - 1) / 4, (f - 1) % 4 + 1); }
Canvas flies_frame(int f) { return f > 16 ? flies(f - 16, true) : flies(f, false); }

// The frames of each collection are the catalogue's (catalogue_frames).
constexpr Collection COLLECTIONS[] = {
    {"anim_flags", GM1_INDEXED, {3, 38}, flag_frame},
    {"anim_heads", GM1_RLE16, {7, 33}, heads_frame},
    {"oil_dropped", GM1_RLE16, {9, 28}, oil_frame},
    {"blast3", GM1_RLE16_ALT, {22, 42}, smoke_frame},
    {"puff of smoke", GM1_RLE16, {18, 22}, dust_frame},
    {"anim_whitecaps", GM1_RLE16, {8, 4}, cap_frame},
    {"killing_pits", GM1_RLE16, {0, 0}, pit_frame},
    {"body_brazier", GM1_INDEXED, {8, 28}, brazier},
    {"body_steam", GM1_INDEXED, {12, 28}, steam},
    {"body_disease", GM1_RLE16, {12, 10}, flies_frame},
    {"body_missile_cow", GM1_INDEXED, {15, 13}, flung_cow},
    {"body_splash", GM1_INDEXED, {16, 31}, splash},
    {"body_seagull", GM1_INDEXED, {14, 10}, gull},
    {"body_crow", GM1_INDEXED, {13, 9}, crow},
    {"body_missile_fire", GM1_INDEXED, {10, 34}, burning_arrow},
};

}  // namespace

bool write_map_object_art(const std::function<bool(std::string_view, const Gm1Writer&)>& save) {
    for (const Collection& k : COLLECTIONS) {
        Gm1Writer g(k.type);
        if (k.type == GM1_INDEXED) fill_palettes(g);
        g.anchor_x = k.anchor.x;
        g.anchor_y = k.anchor.y;
        const int frames = catalogue_frames(k.name);
        for (int f = 1; f <= frames; ++f) {
            const Canvas c = k.draw(f);
            g.add(header(c), k.type == GM1_INDEXED ? encode_rle8(c) : encode_rle16(c));
        }
        if (!save(k.name, g)) return false;
    }
    return true;
}

}  // namespace vk::datakit
