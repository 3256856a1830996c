/*
 * Draws lines, rectangles, bevelled boxes and the tiled frames, bars and rows of the interface.
 * The plain shapes go through clip, which picks the view or back surface by draw_to_view, cuts the
 * shape and leaves its bounds in the painter's fields for the pixel loops. The tiled shapes are
 * put together from masked icon pieces that the sprite store draws, so they bypass those fields.
 * The toggle and the list row take their place from current_control, which must be filled before
 * they are called. The free functions at the end forward to one shared painter.
 */
#include "platform/gfx/shapes.h"

#include "platform/display/display.h"
#include "platform/gfx/current_control.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

ShapePainter g_shape_painter;
// Shared by the widget code and the shapes: draw_small_toggle and draw_list_row take position and
// hover state from here, not from arguments.
CurrentControl current_control;

namespace {

// Insets of the bevelled corners, per row from the outer edge.
constexpr int32_t BEVEL_5[5] = {5, 3, 2, 1, 1};
// Each table has as many entries as its corner size, which is what keeps the index in bevel within
// bounds.
constexpr int32_t BEVEL_22[22] = {22, 19, 16, 14, 13, 11, 10, 9, 8, 7, 6, 5, 5, 4, 3, 3, 2, 2, 2, 1, 1, 1};

// The dither cell, rows top to bottom; the same values in both formats.
constexpr uint16_t DITHER_CELL[4][4] = {{0x7BCF, 0xFFFF, 0x0000, 0x39C7},
                                        {0x7BCF, 0x7BCF, 0x0000, 0x39C7},
                                        {0x39C7, 0x39C7, 0x0000, 0x39C7},
                                        {0x0000, 0x0000, 0x0000, 0x0000}};

// The title colour of the titled frame, 0x00BBGGRR.
constexpr int32_t FRAME_TITLE_COLOUR = 0x00C2F0EB;  // RGB (235, 240, 194)

// The shift lets the lowest bit of one channel slide into the next, and the mask removes it. In
// 565, 0xFFFF becomes 0x7FFF and then 0x7BEF, which is 15, 31, 15.
uint16_t halve(uint16_t p) {
    const uint16_t mask = g_display.pixel_format == PIXEL_FORMAT_565 ? 0x7BEF : 0x3DEF;
    return static_cast<uint16_t>((p >> 1) & mask);
}

// Interface pieces: frame and its mask frame.
struct Piece {
    int32_t frame;
    int32_t mask;
};
// Indexed by band (top, middle, bottom) and then column (left, middle, right), as is the box table
// below.
constexpr Piece FRAME_PIECES[3][3] = {
    {{48, 51}, {49, 52}, {50, 53}}, {{54, 57}, {55, 58}, {56, 59}}, {{60, 63}, {61, 64}, {62, 65}}};
constexpr Piece FRAME_DECORATION{91, 92};
// The centre entry with frame 0 stands for no piece; tiled_box24 tests for it and leaves the
// inside open.
constexpr Piece BOX24_PIECES[3][3] = {
    {{1, 4}, {2, 5}, {3, 6}}, {{7, 10}, {0, 0}, {9, 12}}, {{13, 16}, {14, 17}, {15, 18}}};
constexpr Piece TRACK{79, 80}, TRACK_END{95, 96};
constexpr Piece THUMB_SHORT{89, 90}, THUMB_TOP{100, 103}, THUMB_MIDDLE{101, 104}, THUMB_BOTTOM{102, 105};
constexpr Piece TOGGLE_ON{81, 83}, TOGGLE_ON_HOVER{82, 84}, TOGGLE_OFF{85, 87}, TOGGLE_OFF_HOVER{86, 88};
constexpr Piece ROW_EVEN{69, 70}, ROW_ODD{71, 72}, ROW_LEFT{73, 76}, ROW_MIDDLE{74, 77}, ROW_RIGHT{75, 77};

}  // namespace

// Only the store's address is taken, so it does not matter whether the store is constructed before
// or after this global painter.
ShapePainter::ShapePainter() : sprites(&g_sprite_store) {}

SpriteStore& ShapePainter::store() const { return *sprites; }

int32_t ShapePainter::target_width() const { return draw_to_view ? VIEW_WIDTH : g_display.width; }

int32_t ShapePainter::target_height() const { return draw_to_view ? VIEW_HEIGHT : g_display.height; }

// Has to run before row() is used, and again for each shape, because draw_to_view or the surfaces
// may have changed in between. The pitch is kept in bytes, two per pixel.
void ShapePainter::select_paint_target() {
    if (draw_to_view) {
        pixels = g_display.view_pixels;
        pitch = VIEW_PITCH * 2;
    } else {
        pixels = g_display.back_pixels;
        pitch = g_display.width * 2;
    }
}

// The pitch is halved since the pointer counts 16-bit pixels. The row is not checked: callers pass
// rows already limited to the target.
uint16_t* ShapePainter::row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * (pitch / 2); }

// Clipping to the target's width W and the clip rows [f, e) of the store:
// an end point outside is moved to the edge unless both lie beyond the same
// edge, in which case nothing is drawn. Each end point moves on its own, so a
// sloping line that leaves the target is drawn between the moved points.
bool ShapePainter::clip(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // On true, the fields set at the end describe the cut shape and every pixel within them is on
    // the surface. On false they keep the values of an earlier shape, so callers must return at
    // once.
    select_paint_target();
    if (pixels == nullptr) return false;
    const int32_t w = target_width();
    // Each surface has its own pair of clip rows. They are narrowed to the surface's height, so a
    // pair that is too wide cannot lead outside it.
    const int32_t* rows = draw_to_view ? store().view_clip : store().screen_clip;
    const int32_t f = std::max(rows[0], 0);
    const int32_t e = std::min(rows[1], target_height());
    if (w <= 0 || e <= f) return false;
    // On a target 800 wide, ends at -5 and 900 become 0 and 799, while ends at -5 and -1 draw
    // nothing.
    if (x0 < 0) {
        if (x1 < 0) return false;
        x0 = 0;
    } else if (x0 >= w) {
        if (x1 >= w) return false;
        x0 = w - 1;
    }
    x1 = std::clamp(x1, 0, w - 1);
    if (y0 < f) {
        if (y1 < f) return false;
        y0 = f;
    } else if (y0 >= e) {
        if (y1 >= e) return false;
        y0 = e - 1;
    }
    y1 = std::clamp(y1, f, e - 1);
    dx = std::abs(x1 - x0);
    dy = std::abs(y1 - y0);
    step_x = x0 <= x1 ? 1 : -1;
    step_y = y0 <= y1 ? 1 : -1;
    current_x = x0;
    current_y = y0;
    // The corners may come in any order; from here on left to right and top to bottom are sorted,
    // with both ends included.
    left = std::min(x0, x1);
    right = std::max(x0, x1);
    top = std::min(y0, y1);
    bottom = std::max(y0, y1);
    return true;
}

void ShapePainter::draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    if (!clip(x0, y0, x1, y1)) return;
    colour = c;
    // A single point also ends up here, with top equal to bottom, and sets one pixel.
    if (dx == 0) {
        for (int32_t y = top; y <= bottom; ++y) row(y)[left] = c;
        return;
    }
    if (dy == 0) {
        // The end given to std::fill is exclusive while right belongs to the line, hence the added
        // 1.
        std::fill(row(top) + left, row(top) + right + 1, c);
        return;
    }
    // The line steps along its longer axis, and e decides when the shorter one moves. From (0, 0)
    // to (2, 4), e starts at 0 and the pixels are (0, 0), (0, 1), (1, 2), (1, 3) and (2, 4).
    if (dx < dy) {
        int32_t e = 2 * dx - dy;
        for (int32_t i = 0; i <= dy; ++i) {
            row(current_y)[current_x] = c;
            if (e <= 0) {
                e += 2 * dx;
            } else {
                current_x += step_x;
                e += 2 * dx - 2 * dy;
            }
            current_y += step_y;
        }
    } else {
        // Equal lengths come here too: e then starts above 0 and stays there, so both coordinates
        // move at each step and the line is an exact diagonal.
        int32_t e = 2 * dy - dx;
        for (int32_t i = 0; i <= dx; ++i) {
            row(current_y)[current_x] = c;
            if (e <= 0) {
                e += 2 * dy;
            } else {
                current_y += step_y;
                e += 2 * dy - 2 * dx;
            }
            current_x += step_x;
        }
    }
}

void ShapePainter::fill_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    if (!clip(x0, y0, x1, y1)) return;
    colour = c;
    for (int32_t y = top; y <= bottom; ++y) std::fill(row(y) + left, row(y) + right + 1, c);
}

void ShapePainter::darken_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!clip(x0, y0, x1, y1)) return;
    // Each pixel is halved once per call, so darkening overlapping rectangles makes the shared
    // part darker still.
    for (int32_t y = top; y <= bottom; ++y) {
        uint16_t* r = row(y);
        for (int32_t x = left; x <= right; ++x) r[x] = halve(r[x]);
    }
}

void ShapePainter::draw_rect_outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    if (!clip(x0, y0, x1, y1)) return;
    colour = c;
    // The outline follows the clipped rectangle: a box that begins at x = -10 gets its left edge
    // in column 0 instead of losing it.
    std::fill(row(top) + left, row(top) + right + 1, c);
    std::fill(row(bottom) + left, row(bottom) + right + 1, c);
    for (int32_t y = top; y <= bottom; ++y) {
        row(y)[left] = c;
        row(y)[right] = c;
    }
}

void ShapePainter::bevel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t corner, bool fill) {
    // Only the corner sizes 5 and 22 have a table; with any other size nothing is drawn.
    const int32_t* inset = corner == 5 ? BEVEL_5 : corner == 22 ? BEVEL_22 : nullptr;
    if (inset == nullptr) return;
    if (!clip(x0, y0, x1, y1)) return;
    // Measured after clipping. Corner 5 needs at least 11 rows, so that the top and bottom insets
    // never claim the same row.
    if (bottom - top < 2 * corner) return;
    for (int32_t y = top; y <= bottom; ++y) {
        int32_t in = 0;
        // With corner 5 the first rows are drawn in by 5, 3, 2, 1 and 1 pixels, the sixth has full
        // width, and the last rows mirror the first.
        if (y - top < corner) in = inset[y - top];
        else if (bottom - y < corner) in = inset[bottom - y];
        const int32_t a = left + in, b = right - in;
        // In a narrow box the insets can cross: 8 columns with inset 5 would run from 5 to 2, so
        // that row is left out.
        if (a > b) continue;
        uint16_t* r = row(y);
        if (fill) {
            std::fill(r + a, r + b + 1, colour);
        } else {
            for (int32_t x = a; x <= b; ++x) r[x] = halve(r[x]);
        }
    }
}

void ShapePainter::draw_bevel_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c, int32_t corner) {
    // bevel takes the fill colour from this field, so it has to be set before the call.
    colour = c;
    bevel(x0, y0, x1, y1, corner, true);
}

void ShapePainter::draw_bevel_outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t corner) {
    // Without fill, bevel halves the pixels of the whole bevelled area, inside included, and
    // leaves the colour field unused.
    bevel(x0, y0, x1, y1, corner, false);
}

void ShapePainter::shade_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level) {
    if (!clip(x0, y0, x1, y1)) return;
    // The fade works on the surface the painter draws on (the rectangle was
    // clipped to it), whatever surface the pictures are aimed at.
    SpriteStore& s = store();
    // The store's target is borrowed for one call and put back, so pictures drawn later still go
    // where they were aimed.
    const int32_t held = s.picture_target;
    s.picture_target = draw_to_view ? 1 : 0;
    s.fade_rect(left, top, right, bottom, level);
    s.picture_target = held;
}

// The cell is written at every fourth column and row of the screen's size;
// cells are cut at the edges of the target.
void ShapePainter::cover_screen_pattern() {
    // There is no clip call here, so the surface is chosen directly, and the store's clip rows do
    // not limit the pattern.
    select_paint_target();
    if (pixels == nullptr) return;
    const int32_t w = std::min(g_display.width, target_width());
    const int32_t h = std::min(g_display.height, target_height());
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* r = row(y);
        // The cell repeats from the surface's top left corner: the pixel at x = 5, y = 2 takes row
        // 2, column 1, which is 0x39C7.
        const uint16_t* cell = DITHER_CELL[y & 3];
        for (int32_t x = 0; x < w; ++x) r[x] = cell[x & 3];
    }
}

// --- tiled interface shapes ---

void ShapePainter::piece(int32_t frame, int32_t mask, int32_t x, int32_t y, int32_t level) {
    // Frame and mask come from the same icon group. The store does the drawing, so the painter's
    // bounds and surface pointer play no part.
    store().draw_image_masked(INTERFACE_ICONS3, frame, x, y, INTERFACE_ICONS3, mask, level);
}

// The last parameter is ignored: the frame is always eight bands of 8 pixels, set in by 8 from x
// and y.
void ShapePainter::draw_box_frame(int32_t x, int32_t y, int32_t width, int32_t) {
    for (int32_t r = 0; r <= 56; r += 8) {
        const int32_t band = r == 0 ? 0 : r == 56 ? 2 : 1;
        for (int32_t q = 0; q < width - 16; q += 8) {
            // The right column is recognised by an exact match, so width should be a multiple of
            // 8. Width 80 gives columns at 0 to 56, and 56 = 80 - 24 takes the right piece.
            const int32_t column = q == 0 ? 0 : q == width - 24 ? 2 : 1;
            const Piece& p = FRAME_PIECES[band][column];
            piece(p.frame, p.mask, x + 8 + q, y + 8 + r, 0);
        }
    }
    SpriteStore& s = store();
    const Gm1ImageHeader* deco = s.image_info(s.image_index(INTERFACE_ICONS3, FRAME_DECORATION.frame));
    const int32_t d = deco != nullptr ? deco->width : 0;
    piece(FRAME_DECORATION.frame, FRAME_DECORATION.mask, x + 11, y + 17, 0);
    // The decoration's own width is subtracted so that its right edge ends 11 pixels inside the
    // frame, mirroring the left one. If the image is not found, the width counts as 0.
    piece(FRAME_DECORATION.frame, FRAME_DECORATION.mask, x + width - d - 11, y + 17, 0);
}

void ShapePainter::draw_titled_box_frame(int32_t group, int32_t index, int32_t x, int32_t y, int32_t width) {
    draw_box_frame(x, y, width, 0);
    // Drawn after the frame so that the title lies on top of it; the 8 pixels left out on each
    // side match the frame's inset.
    g_text_system.draw_text(g_text_system.get_text(group, index), x + 8, y + 22, width - 16, FRAME_TITLE_COLOUR, 15, 0,
                            0);
}

void ShapePainter::draw_scroll_bar(int32_t x, int32_t top_y, int32_t length, int32_t thumb_offset, int32_t plain,
                                   int32_t thumb_length, int32_t level) {
    int32_t y = top_y;
    // Whole 20-pixel steps first, then the rest row by row, so the track ends exactly at length. A
    // length of 50 gives tiles at 0 and 20, then ten end pieces at 40 to 49.
    for (; y <= top_y + length - 20; y += 20) piece(TRACK.frame, TRACK.mask, x, y, level);
    for (; y < top_y + length; ++y) piece(TRACK_END.frame, TRACK_END.mask, x, y, level);

    const int32_t t = top_y + thumb_offset;
    auto thumb = [&](const Piece& p, int32_t py) {
        // A nonzero plain draws the thumb without mask and level; the track is masked either way.
        if (plain) store().draw_image(INTERFACE_ICONS3, p.frame, x, py);
        else piece(p.frame, p.mask, x, py, level);
    };
    // Up to 20 the one short piece is used, whatever the exact length.
    if (thumb_length <= 20) {
        thumb(THUMB_SHORT, t);
        return;
    }
    thumb(THUMB_TOP, t);
    // The middle piece is repeated at each row between the two ends. A thumb of 50 has its top at
    // 0, middles at 10 to 39 and its bottom at 40.
    for (int32_t py = t + 10; py <= t + thumb_length - 11; ++py) thumb(THUMB_MIDDLE, py);
    thumb(THUMB_BOTTOM, t + thumb_length - 10);
}

void ShapePainter::draw_small_toggle(int32_t on, int32_t level) {
    const CurrentControl& cc = current_control;
    const Piece& p = on ? (cc.hover ? TOGGLE_ON_HOVER : TOGGLE_ON) : (cc.hover ? TOGGLE_OFF_HOVER : TOGGLE_OFF);
    piece(p.frame, p.mask, cc.x, cc.y, level);
}

void ShapePainter::draw_list_row(int32_t selected, int32_t index, int32_t level) {
    CurrentControl& cc = current_control;
    const int32_t x0 = cc.x, y = cc.y;
    if (selected || cc.hover) {
        int32_t x = x0;
        if (cc.width > 20) {
            piece(ROW_LEFT.frame, ROW_LEFT.mask, x0, y, level);
            x = x0 + 20;
        } else {
            ++cc.width;
        }
        // With a width of 100 the left piece is at 0, middles at 20, 40 and 60, and the right
        // piece at 80. The right piece goes where the loop stopped, so widths that are multiples
        // of 20 end flush.
        for (; x < x0 + cc.width - 20; x += 20) piece(ROW_MIDDLE.frame, ROW_MIDDLE.mask, x, y, level);
        if (cc.width > 21) piece(ROW_RIGHT.frame, ROW_RIGHT.mask, x, y, level);
        return;
    }
    // Rows that are neither selected nor hovered alternate by the parity of index, which makes the
    // stripes of the list.
    const Piece& p = (index & 1) ? ROW_ODD : ROW_EVEN;
    for (int32_t x = x0; x < x0 + cc.width; x += 20) piece(p.frame, p.mask, x, y, level);
}

void ShapePainter::tiled_box24(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level, int32_t shade) {
    // Sizes go up to whole tiles of 24, with one tile as the least: 0 and 24 give 24, 25 gives 48.
    // The box can thus be larger than asked for.
    auto round_up = [](int32_t v) { return v <= 0 ? 24 : ((v - 1) / 24 + 1) * 24; };
    const int32_t w = round_up(width), h = round_up(height);
    for (int32_t r = 0; r <= h - 24; r += 24) {
        // The first band is tested before the last, so a box one tile high is made of top pieces
        // alone.
        const int32_t band = r == 0 ? 0 : r == h - 24 ? 2 : 1;
        for (int32_t q = 0; q <= w - 24; q += 24) {
            const int32_t column = q == 0 ? 0 : q == w - 24 ? 2 : 1;
            const Piece& p = BOX24_PIECES[band][column];
            if (p.frame == 0) continue;  // middle rows are open inside
            piece(p.frame, p.mask, x + q, y + r, level);
        }
    }
    // The border tiles are spared: with w = 72 the shade covers columns 24 to 47, both included,
    // which is just the middle tile.
    shade_rect(x + 24, y + 24, x + w - 25, y + h - 25, shade);
}

void ShapePainter::draw_tiled_box24(int32_t x, int32_t y, int32_t width, int32_t height) {
    tiled_box24(x, y, width, height, 0, 16);
}

void ShapePainter::draw_tiled_box24_tinted(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level) {
    // 16 at level 0, 24 at level 16, 32 (unchanged) at level 32.
    tiled_box24(x, y, width, height, level, 32 + (level - 32) * 16 / 32);
}

// --- the operations on the one painter ---

void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    g_shape_painter.draw_line(x0, y0, x1, y1, colour);
}
void shade_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t level) {
    g_shape_painter.shade_rect(left, top, right, bottom, level);
}
void draw_rect_outline(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
    g_shape_painter.draw_rect_outline(left, top, right, bottom, colour);
}
void fill_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
    g_shape_painter.fill_rect(left, top, right, bottom, colour);
}
void darken_rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    g_shape_painter.darken_rect(left, top, right, bottom);
}
void draw_bevel_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t corner) {
    g_shape_painter.draw_bevel_box(x0, y0, x1, y1, colour, corner);
}
void draw_bevel_outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t corner) {
    g_shape_painter.draw_bevel_outline(x0, y0, x1, y1, corner);
}
void cover_screen_pattern() { g_shape_painter.cover_screen_pattern(); }
// The last argument is passed along but has no effect, as the frame's height is fixed.
void draw_box_frame(int32_t x, int32_t y, int32_t width, int32_t unused) {
    g_shape_painter.draw_box_frame(x, y, width, unused);
}
void draw_titled_box_frame(int32_t group, int32_t index, int32_t x, int32_t y, int32_t width) {
    g_shape_painter.draw_titled_box_frame(group, index, x, y, width);
}
void draw_scroll_bar(int32_t x, int32_t top, int32_t length, int32_t thumb_offset, int32_t plain, int32_t thumb_length,
                     int32_t level) {
    g_shape_painter.draw_scroll_bar(x, top, length, thumb_offset, plain, thumb_length, level);
}
void draw_small_toggle(int32_t on, int32_t level) { g_shape_painter.draw_small_toggle(on, level); }
void draw_list_row(int32_t selected, int32_t index, int32_t level) {
    g_shape_painter.draw_list_row(selected, index, level);
}
void draw_tiled_box24(int32_t x, int32_t y, int32_t width, int32_t height) {
    g_shape_painter.draw_tiled_box24(x, y, width, height);
}
void draw_tiled_box24_tinted(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level) {
    g_shape_painter.draw_tiled_box24_tinted(x, y, width, height, level);
}

}  // namespace vk
