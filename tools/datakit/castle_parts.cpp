#include "castle_parts.h"

#include "gate_geometry.h"
#include "iso_draw.h"

#include <algorithm>

namespace vk::datakit {

namespace {

constexpr uint16_t INK = rgb555(28, 22, 16);

namespace gg = gate_geometry;

// The point `along` (0..100) of the sill, `up` pixels above it.
Pt on_sill(const gg::Sill& s, int along, int up) {
    return {s.x0 + (s.x1 - s.x0) * along / 100, s.y0 + (s.y1 - s.y0) * along / 100 - up};
}

// The portcullis over the opening: its iron grid down to `drop` pixels of
// the opening's height, from the top.
Canvas portcullis(const gg::Sill& sill, int drop) {
    Canvas c(gg::PORTCULLIS_W, gg::PORTCULLIS_H);
    const int h = gg::STONE_OPENING_HEIGHT - 2;
    const uint16_t iron = rgb555(70, 70, 78), rivet = rgb555(150, 150, 160);
    // Upright bars every eighth of the width, their spikes at the bottom.
    for (int k = 1; k < 8; ++k) {
        const Pt top = on_sill(sill, k * 100 / 8, h - 6);
        const Pt end = {top.x, top.y + drop};
        draw_line(c, top, end, iron);
        draw_line(c, {top.x + 1, top.y}, {end.x + 1, end.y}, INK);
        c.set(end.x, end.y + 1, rivet);
    }
    // Cross bars every eight pixels down.
    for (int d = 4; d < drop; d += 8) {
        const Pt a = on_sill(sill, 100 / 8, h - 6 - d), b = on_sill(sill, 700 / 8, h - 6 - d);
        draw_line(c, a, b, iron);
        draw_line(c, {a.x, a.y + 1}, {b.x, b.y + 1}, INK);
    }
    return c;
}

// The wooden gate's two closed leaves: planks with iron bands.
Canvas wooden_doors(const gg::Sill& sill) {
    Canvas c(gg::WOOD_DOOR_W, gg::WOOD_DOOR_H);
    const int h = gg::WOOD_OPENING_HEIGHT - 1;
    const Pt a = on_sill(sill, 0, 0), b = on_sill(sill, 100, 0);
    fill_poly(c, {a, b, {b.x, b.y - h}, {a.x, a.y - h}}, rgb555(132, 88, 48));
    for (int k = 1; k < 6; ++k) {
        const Pt p = on_sill(sill, k * 100 / 6, 0);
        draw_line(c, p, {p.x, p.y - h}, rgb555(92, 60, 32));
    }
    for (int up : {6, h - 8}) draw_line(c, on_sill(sill, 0, up), on_sill(sill, 100, up), rgb555(50, 50, 56));
    const Pt m = on_sill(sill, 50, 0);
    draw_line(c, m, {m.x, m.y - h}, INK);
    draw_line(c, a, b, INK);
    draw_line(c, a, {a.x, a.y - h}, INK);
    draw_line(c, b, {b.x, b.y - h}, INK);
    draw_line(c, {a.x, a.y - h}, {b.x, b.y - h}, INK);
    return c;
}

// A stone merlon: a small block with its shaded faces.
Canvas merlon() {
    Canvas c(12, 14);
    draw_block(c, {{6, 11}, 5, 8}, {160, 160, 166}, {128, 128, 136}, INK);
    return c;
}

// A crack: a dark zigzag, a shape per frame.
Canvas crack(int frame) {
    Canvas c(14, 14);
    const uint16_t dark = rgb555(40, 36, 34);
    Pt at = {3 + frame % 5, 1};
    for (int k = 0; k < 4; ++k) {
        const Pt next = {std::clamp(at.x + ((frame + k) % 2 == 0 ? 3 : -2), 1, 12), at.y + 3};
        draw_line(c, at, next, dark);
        draw_line(c, {at.x + 1, at.y}, {next.x + 1, next.y}, rgb555(90, 86, 84));
        if ((frame + k) % 3 == 0) draw_line(c, next, {next.x + 3, next.y + 1}, dark);
        at = next;
    }
    return c;
}

}  // namespace

bool castle_part(std::string_view collection, int frame, Canvas& out) {
    if (collection == "body_gate") {
        // Frames 1-6 fall across axis 81's opening, 7-12 across axis 80's,
        // a sixth of the opening a step; later frames hold it down.
        const int f = std::clamp(frame, 1, 12);
        const int step = (f - 1) % 6 + 1;
        out = portcullis(f <= 6 ? gg::PORTCULLIS_SILL_81 : gg::PORTCULLIS_SILL_80,
                         (gg::STONE_OPENING_HEIGHT - 6) * step / 6);
        return true;
    }
    if (collection == "anim_castle") {
        if (frame == 6) out = wooden_doors(gg::WOOD_DOOR_SILL_80);
        else if (frame == 8) out = wooden_doors(gg::WOOD_DOOR_SILL_81);
        else if (frame == 1) out = merlon();
        else return false;
        return true;
    }
    if (collection == "cracks") {
        out = crack(frame);
        return true;
    }
    return false;
}

}  // namespace vk::datakit
