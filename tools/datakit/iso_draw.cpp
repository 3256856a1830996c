/*
 * Rasterises small isometric pictures straight into a caller's Canvas, with no depth handling:
 * whatever is drawn later covers what came before. Solid shapes are built from polygon fills and
 * ink lines, and a block, its roof and points on its faces all come from one corner calculation,
 * so passing the same Block keeps them aligned. A roof or battlements therefore go on after the
 * block they crown. Separate helpers set labels in one of two fonts and fit a finished picture
 * into a smaller box.
 */
#include "iso_draw.h"

#include "small_font.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace vk::datakit {

uint16_t shade(Rgb c, int percent) {
    // Clamping lets a percent above 100 brighten without overflow: 200 at 150 gives 300, stored as
    // 255.
    auto ch = [&](int v) { return std::clamp(v * percent / 100, 0, 255); };
    return rgb555(ch(c.r), ch(c.g), ch(c.b));
}

// Suits convex outlines only, since a concave one loses the inner pixels that lie beyond the
// extended line of one of its edges. Fewer than three points draw nothing.
void fill_poly(Canvas& c, std::initializer_list<Pt> points, int32_t v) {
    const std::vector<Pt> p(points);
    if (p.size() < 3) return;
    int x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Pt& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    // Clipping the bounding box to the canvas keeps the scan short and lets a shape hang over the
    // border.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, c.w - 1), y1 = std::min(y1, c.h - 1);
    const size_t n = p.size();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Convex polygons of either winding: inside when no edge has the
            // point strictly on its other side.
            bool pos = false, neg = false;
            for (size_t i = 0; i < n; ++i) {
                const Pt& a = p[i];
                const Pt& b = p[(i + 1) % n];
                const long cross = static_cast<long>(b.x - a.x) * (y - a.y) - static_cast<long>(b.y - a.y) * (x - a.x);
                if (cross > 0) pos = true;
                if (cross < 0) neg = true;
            }
            // A zero cross product sets neither flag, so pixels exactly on an edge are filled and
            // neighbouring faces leave no gap.
            if (!(pos && neg)) c.set(x, y, v);
        }
}

// Steps once per pixel along the longer axis, so the line has no holes and hits both ends exactly.
// Equal ends give n = 0 and a single pixel, without dividing by zero.
void draw_line(Canvas& c, Pt a, Pt b, int32_t v) {
    const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    for (int i = 0; i <= n; ++i) {
        const int x = n == 0 ? a.x : a.x + (b.x - a.x) * i / n;
        const int y = n == 0 ? a.y : a.y + (b.y - a.y) * i / n;
        c.set(x, y, v);
    }
}

namespace {

struct Corners {
    Pt l, f, r, t;  // left, front, right, back at the ground
};

// Lift 0 gives the ground diamond and lift b.h the top face. For g (50, 80), a 10 and lift 20,
// left is (40, 60), front (50, 65), right (60, 60) and back (50, 55).
Corners corners(const Block& b, int lift) {
    const int hb = b.a / 2;
    return {{b.g.x - b.a, b.g.y - lift},
            {b.g.x, b.g.y + hb - lift},
            {b.g.x + b.a, b.g.y - lift},
            {b.g.x, b.g.y - hb - lift}};
}

Pt up(Pt p, int dy) { return {p.x, p.y - dy}; }
Pt mid(Pt a, Pt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

Pt block_top(const Block& b) { return corners(b, b.h).t; }
Pt block_front_top(const Block& b) { return corners(b, b.h).f; }

// Interpolates along the ground edge, then moves straight up. With g (50, 80), a 10, k 1, along 50
// and upward 8 the result is (55, 75).
Pt on_face(const Block& b, int k, int along, int upward) {
    const Corners g = corners(b, 0);
    const Pt side = k < 0 ? g.l : g.r;
    return {g.f.x + (side.x - g.f.x) * along / 100, g.f.y + (side.y - g.f.y) * along / 100 - upward};
}

void draw_block(Canvas& c, const Block& b, Rgb wall, Rgb top, uint16_t ink) {
    const Corners g = corners(b, 0), t = corners(b, b.h);
    fill_poly(c, {g.l, g.f, t.f, t.l}, shade(wall, 90));
    fill_poly(c, {g.f, g.r, t.r, t.f}, shade(wall, 65));
    fill_poly(c, {t.t, t.r, t.f, t.l}, to555(top));
    // Outlines follow all three fills, which would otherwise cover the shared edges. The edges
    // meeting at the back ground corner are hidden and not drawn.
    draw_line(c, g.l, g.f, ink);
    draw_line(c, g.f, g.r, ink);
    draw_line(c, g.l, t.l, ink);
    draw_line(c, g.f, t.f, ink);
    draw_line(c, g.r, t.r, ink);
    draw_line(c, t.l, t.f, ink);
    draw_line(c, t.f, t.r, ink);
    draw_line(c, t.l, t.t, ink);
    draw_line(c, t.t, t.r, ink);
}

void draw_gable_roof(Canvas& c, const Block& b, int rise, Rgb roof, Rgb wall, uint16_t ink) {
    const Corners t = corners(b, b.h);
    // The ridge joins the raised midpoints of the left-back and front-right top edges.
    const Pt r1 = up(mid(t.l, t.t), rise), r2 = up(mid(t.f, t.r), rise);
    // The back slope goes first so that the front slope can cover it.
    fill_poly(c, {t.t, t.r, r2, r1}, shade(roof, 60));
    fill_poly(c, {t.l, t.t, r1}, shade(wall, 75));
    fill_poly(c, {t.l, t.f, r2, r1}, to555(roof));
    fill_poly(c, {t.f, t.r, r2}, shade(wall, 65));
    // Thatch or tile courses across the front slope.
    for (int k = 1; k < 4; ++k) {
        const Pt a = {t.l.x + (r1.x - t.l.x) * k / 4, t.l.y + (r1.y - t.l.y) * k / 4};
        const Pt e = {t.f.x + (r2.x - t.f.x) * k / 4, t.f.y + (r2.y - t.f.y) * k / 4};
        draw_line(c, a, e, shade(roof, 75));
    }
    draw_line(c, r1, r2, ink);
    draw_line(c, t.l, r1, ink);
    draw_line(c, t.l, t.f, ink);
    draw_line(c, t.f, r2, ink);
    draw_line(c, t.f, t.r, ink);
    draw_line(c, t.r, r2, ink);
}

void draw_hip_roof(Canvas& c, const Block& b, int rise, Rgb roof, uint16_t ink) {
    const Corners t = corners(b, b.h);
    const Pt apex = {b.g.x, b.g.y - b.h - rise};
    // Back slopes first: once rise reaches a / 2 the front slopes cover them completely.
    fill_poly(c, {t.l, t.t, apex}, shade(roof, 60));
    fill_poly(c, {t.t, t.r, apex}, shade(roof, 55));
    fill_poly(c, {t.l, t.f, apex}, to555(roof));
    fill_poly(c, {t.f, t.r, apex}, shade(roof, 75));
    draw_line(c, t.l, apex, ink);
    draw_line(c, t.r, apex, ink);
    draw_line(c, t.f, apex, ink);
    draw_line(c, t.l, t.f, ink);
    draw_line(c, t.f, t.r, ink);
}

void draw_battlements(Canvas& c, const Block& b, Rgb stone, uint16_t ink) {
    const Corners t = corners(b, b.h);
    auto edge = [&](Pt from, Pt to) {
        const int len = std::max(std::abs(to.x - from.x), 1);
        // Merlons are 4 wide and start every 6 pixels of horizontal run; an edge 10 long gets two,
        // at 0 and 6.
        for (int s = 0; s + 3 <= len; s += 6) {
            const int x = from.x + (to.x - from.x) * s / len;
            const int y = from.y + (to.y - from.y) * s / len;
            // On a leftward edge the merlon is shifted by 3 so that it extends in the direction of
            // travel, mirroring the rightward edge.
            c.fill(x + (to.x > from.x ? 0 : -3), y - 5, 4, 5, shade(stone, 80));
            c.frame(x + (to.x > from.x ? 0 : -3), y - 5, 4, 5, ink);
        }
    };
    // Back edges come before front ones, so nearer merlons overlap farther ones.
    edge(t.t, t.l);
    edge(t.t, t.r);
    edge(t.f, t.l);
    edge(t.f, t.r);
}

namespace {

const uint8_t* small_glyph(char ch) {
    // The unsigned cast matters because toupper is undefined for negative char values other than
    // EOF.
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const SmallGlyph& g : SMALL_FONT)
        if (g.c == u) return g.rows;
    return nullptr;
}

}  // namespace

void small_text(Canvas& c, int x, int y, const std::string& s, int32_t v) {
    for (char ch : s) {
        if (const uint8_t* rows = small_glyph(ch))
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 3; ++k)
                    if (rows[r] & (4 >> k)) c.set(x + k, y + r, v);
        // Advances even when no glyph was found, so unknown characters leave a blank and the text
        // still matches small_text_width.
        x += 4;
    }
}

// The last character has no gap after it: four characters take 15 pixels, not 16.
int small_text_width(const std::string& s) { return s.empty() ? 0 : static_cast<int>(s.size()) * 4 - 1; }

void label_plate(Canvas& c, int cx, int y, const std::string& s, uint16_t ink, uint16_t paper, int room) {
    // The 4 covers the plate's two-pixel margin on each side. Room only selects the font; the text
    // is never cut.
    if (Canvas::text_width(s) + 4 <= room) {
        const int w = Canvas::text_width(s);
        c.fill(cx - w / 2 - 2, y - 1, w + 4, 10, ink);
        c.text(cx - w / 2, y + 1, s, paper);
    } else {
        const int w = small_text_width(s);
        c.fill(cx - w / 2 - 2, y - 1, w + 4, 8, ink);
        small_text(c, cx - w / 2, y + 1, s, paper);
    }
}

bool opaque_bounds(const Canvas& c, int& x0, int& y0, int& x1, int& y1) {
    // The box starts inverted, so the first opaque pixel sets all four sides; the bounds are
    // inclusive.
    x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.at(x, y) != CLEAR) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return x1 >= 0;
}

void shrink_into(Canvas& to, int x, int y, int w, int h, const Canvas& from) {
    int x0, y0, x1, y1;
    if (!opaque_bounds(from, x0, y0, x1, y1)) return;
    const int sw = x1 - x0 + 1, sh = y1 - y0 + 1;
    // The scale as a fraction num / den, at most 1.
    int num = 1, den = 1;
    if (sw > w || sh > h) {
        // Cross-multiplying finds the tighter side without fractions. A 40 x 20 picture in a 10 x
        // 10 box gets 10 / 40, becoming 10 x 5 and starting 5 rows down.
        if (static_cast<long>(sw) * h >= static_cast<long>(sh) * w) num = w, den = sw;
        else num = h, den = sh;
    }
    const int dw = sw * num / den, dh = sh * num / den;
    const int ox = x + (w - dw) / 2, oy = y + h - dh;
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            // Rounding dw and dh down keeps these samples inside the opaque box.
            const int32_t v = from.at(x0 + i * den / num, y0 + j * den / num);
            if (v != CLEAR) to.set(ox + i, oy + j, v);
        }
}

}  // namespace vk::datakit
