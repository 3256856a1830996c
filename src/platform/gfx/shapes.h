// The shape painter: lines, filled, faded and darkened rectangles, outlines,
// bevelled boxes and the dither pattern, drawn into the back surface or the
// view surface; and the interface's tiled frames, boxes, scroll bars, toggles
// and list rows, assembled from pieces of the interface sprite collection.
//
// Colours are pixel values of the display's format (Display::ui_colours,
// Display::pixel_from_rgb). Rectangles are given by two corners in any order
// and include both. Every primitive is clipped to its target's width and to
// the sprite store's clip rows; the tiled shapes are drawn through the
// sprite store's blits, which clip them too.
#pragma once

#include <cstdint>

namespace vk {

class SpriteStore;

// The interface sprite collection the tiled shapes are made of.
constexpr int32_t INTERFACE_ICONS3 = 156;

class ShapePainter {
public:
    // --- the target and the scratch state of the last shape ---
    uint16_t* pixels = nullptr;  // the target's first pixel
    int32_t pitch = 0;           // target row pitch in bytes
    int32_t draw_to_view = 0;    // 0 the back surface, 1 the view surface
    int32_t current_x = 0, current_y = 0;
    int32_t step_x = 1, step_y = 1;
    int32_t dx = 0, dy = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t colour = 0;
    // The store whose clip rows and pieces are used.
    SpriteStore* sprites = nullptr;

    ShapePainter();

    // Takes pixels and pitch from draw_to_view.
    void select_paint_target();

    void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    void fill_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    void draw_rect_outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    // A filled box with bevelled corners of size 5 or 22 (any other size,
    // or a box lower than two corners, draws nothing).
    void draw_bevel_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t corner);
    // The same box shape, darkened (each pixel halved) instead of filled.
    void draw_bevel_outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t corner);
    // Fades the rectangle with the sprite store's fade_rect, level 0 to 64.
    void shade_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level);
    // Halves every pixel.
    void darken_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Covers the target with the 4 x 4 dither cell.
    void cover_screen_pattern();

    // --- tiled interface shapes ---
    // A 64-pixel-high frame of 8-pixel tiles; the fourth argument is not read.
    void draw_box_frame(int32_t x, int32_t y, int32_t width, int32_t unused);
    // The same with a title from the text table.
    void draw_titled_box_frame(int32_t group, int32_t index, int32_t x, int32_t y, int32_t width);
    void draw_scroll_bar(int32_t x, int32_t top, int32_t length, int32_t thumb_offset, int32_t plain,
                         int32_t thumb_length, int32_t level);
    // At the rectangle of the widget being drawn (current_control).
    void draw_small_toggle(int32_t on, int32_t level);
    void draw_list_row(int32_t selected, int32_t index, int32_t level);
    void draw_tiled_box24(int32_t x, int32_t y, int32_t width, int32_t height);
    void draw_tiled_box24_tinted(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level);

private:
    // Clips the rectangle or line to the target (see the .cpp); false when
    // nothing of it is left. Records extents, steps, point and bounds.
    bool clip(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    uint16_t* row(int32_t y) const;
    void bevel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t corner, bool fill);
    void tiled_box24(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level, int32_t shade);
    void piece(int32_t frame, int32_t mask, int32_t x, int32_t y, int32_t level);
    int32_t target_width() const;
    int32_t target_height() const;
    SpriteStore& store() const;
};

extern ShapePainter g_shape_painter;

// The operations on the one painter, as the rest of the game calls them.
void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
void shade_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t level);
void draw_rect_outline(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour);
void fill_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour);
void darken_rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void draw_bevel_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t corner);
void draw_bevel_outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t corner);
void cover_screen_pattern();
void draw_box_frame(int32_t x, int32_t y, int32_t width, int32_t unused);
void draw_titled_box_frame(int32_t group, int32_t index, int32_t x, int32_t y, int32_t width);
void draw_scroll_bar(int32_t x, int32_t top, int32_t length, int32_t thumb_offset, int32_t plain, int32_t thumb_length,
                     int32_t level);
void draw_small_toggle(int32_t on, int32_t level);
void draw_list_row(int32_t selected, int32_t index, int32_t level);
void draw_tiled_box24(int32_t x, int32_t y, int32_t width, int32_t height);
void draw_tiled_box24_tinted(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level);

}  // namespace vk
