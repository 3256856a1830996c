// Small drawing helpers for the stand-in pictures of buildings, goods and
// buttons: filled polygons, lines, isometric blocks and roofs on a Canvas,
// colour shading, a 3 x 5 capital font for labels that must fit a button,
// and a nearest-neighbour shrink.
#pragma once

#include "sprite_art.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vk::datakit {

struct Pt {
    int x, y;
};

struct Rgb {
    int r, g, b;
};

constexpr uint16_t to555(Rgb c) { return rgb555(c.r, c.g, c.b); }
// The colour at `percent` brightness (100 unchanged), clamped.
uint16_t shade(Rgb c, int percent);

// Every pixel inside the polygon (its edges included).
void fill_poly(Canvas& c, std::initializer_list<Pt> points, int32_t v);
void draw_line(Canvas& c, Pt a, Pt b, int32_t v);

// An isometric block standing on the ground diamond centred at `g` with
// half-width `a` (half-height a / 2), `h` pixels tall: its left face, right
// face and top, outlined in `ink`.
struct Block {
    Pt g;
    int a, h;
};
void draw_block(Canvas& c, const Block& b, Rgb wall, Rgb top, uint16_t ink);
// Roofs over a block: a gable whose ridge runs parallel to the left front
// edge (its gable end faces right), a hip rising to a point, a flat top with
// merlons along its front edges.
void draw_gable_roof(Canvas& c, const Block& b, int rise, Rgb roof, Rgb wall, uint16_t ink);
void draw_hip_roof(Canvas& c, const Block& b, int rise, Rgb roof, uint16_t ink);
void draw_battlements(Canvas& c, const Block& b, Rgb stone, uint16_t ink);
// The top corner, front corner and side corners of a block's top face.
Pt block_top(const Block& b);
Pt block_front_top(const Block& b);
// A point on the left (k = -1) or right (k = 1) front face: `along` 0..100
// from the front corner to the side corner, `up` pixels above the ground.
Pt on_face(const Block& b, int k, int along, int up);

// Text in the 3 x 5 capital font (lower case drawn as capitals), 4 pixels a
// character.
void small_text(Canvas& c, int x, int y, const std::string& s, int32_t v);
int small_text_width(const std::string& s);
// A label: the text on a dark plate, centred on (cx, y), in the 5 x 7 font
// when it fits `room`, else in the small font.
void label_plate(Canvas& c, int cx, int y, const std::string& s, uint16_t ink, uint16_t paper, int room);

// The bounding box of the canvas' opaque pixels; false when it has none.
bool opaque_bounds(const Canvas& c, int& x0, int& y0, int& x1, int& y1);
// Copies the opaque part of `from` into the box (x, y, w, h) of `to`, shrunk
// (never enlarged) to fit with its proportions kept, bottom-centred.
void shrink_into(Canvas& to, int x, int y, int w, int h, const Canvas& from);

}  // namespace vk::datakit
