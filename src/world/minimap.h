// The minimap: the small overview map of the game view's panel, the same map
// drawn into other screens' rectangles and the load window's preview
// picture.
//
// Two 16-bit images of the whole map as the view sees it (the current
// rotation's screen order) are rebuilt from the tile layers in bands of
// screen rows: all at once after a load, a new map or a rotation, a tenth per
// render after a terrain change. The simulation marks the redraws, the whole
// rebuilds and the map alerts in world/minimap_marks.h; a render takes them
// from there. A render copies the part around the camera into the back
// surface (or the preview picture), paints the tiles that hold a person and
// outlines the camera's view.
//
// Presentation only: nothing here is read by the simulation; the images are
// rebuilt from the tile layers and never written back.
#pragma once

#include "world/minimap_marks.h"

#include <cstdint>

namespace vk {

constexpr int32_t MINIMAP_IMAGE_SIZE = 200;  // the images' used width and height
constexpr int32_t MINIMAP_IMAGE_ROWS = 400;  // rows allocated in the two map images
constexpr int32_t MINIMAP_PANEL_X = 571;     // the panel minimap in the 800x600 layout
constexpr int32_t MINIMAP_PANEL_Y = 465;
constexpr int32_t MINIMAP_PANEL_SIZE = 126;
constexpr int32_t MINIMAP_ALERT_BUTTON_X = 561;  // the alert button (sprite button 522)
constexpr int32_t MINIMAP_ALERT_BUTTON_Y = 455;
constexpr int32_t MINIMAP_ALERT_BUTTON_SPRITE = 522;
constexpr int32_t MINIMAP_CURSOR_COLLECTION = 153;  // "mini_cursors"

// Render flags.
constexpr int32_t MINIMAP_CENTRE = 1;   // centre the window on the view
constexpr int32_t MINIMAP_OUTLINE = 2;  // outline the view
constexpr int32_t MINIMAP_HALF = 4;     // half resolution (scale 2)

// A colour in both 16-bit layouts.
struct MinimapColour {
    uint16_t p555;
    uint16_t p565;
};

class Minimap {
public:
    // minimap_reset_state.
    Minimap();
    Minimap(const Minimap&) = delete;
    Minimap& operator=(const Minimap&) = delete;

    int32_t force_redraw = 0;
    int32_t centre_col = 0, centre_row = 0;
    int32_t first_row = 0, first_col = 0;
    int32_t width = 0, height = 0;
    int32_t col_px = 2, row_px = 1;
    int32_t screen_x = 0, screen_y = 0;
    int32_t scale = 2;
    int32_t pointer_over = 0;
    int32_t blink = 0;
    uint16_t display_image[MINIMAP_IMAGE_ROWS][MINIMAP_IMAGE_SIZE];
    uint16_t terrain_image[MINIMAP_IMAGE_ROWS][MINIMAP_IMAGE_SIZE];
    uint16_t preview_image[MINIMAP_IMAGE_SIZE][MINIMAP_IMAGE_SIZE];

    // The rotation of the last render, -1 before the first (which then
    // rebuilds everything, as does a render after a rebuild mark).
    int32_t rendered_rotation = -1;

    // --- Drawing ---
    void minimap_draw_panel();
    void minimap_draw_at(int32_t x, int32_t y, int32_t w, int32_t h);
    void minimap_draw_framed(int32_t x, int32_t y, int32_t w, int32_t h);
    // target 0 or -1: the back surface; a positive target: preview_image.
    // Takes the redraw and rebuild marks of g_minimap_marks first.
    void minimap_render(int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags, int32_t col, int32_t row,
                        int32_t grid_col_px, int32_t grid_row_px, int32_t target);

    // --- Pointer ---
    void minimap_click_to_scroll();
    // The map tile under the pointer, or (-1, -1).
    void minimap_mouse_to_tile(int32_t& out_x, int32_t& out_y) const;

    // --- Bands ---
    void minimap_rebuild_terrain_band(int32_t start_percent, int32_t count_percent);
    void minimap_rebuild_feature_band(int32_t start_percent, int32_t count_percent);

    // --- Preview picture ---
    // Turns the palette and indices in preview_image into 16-bit pixels.
    void minimap_build_base_image();
    // Copies preview_image to (x, y) of the back surface, colour 0 transparent.
    void minimap_blit(int32_t x, int32_t y) const;

    // The terrain and feature colour of a tile in the display's format
    // (feature: 0 with *has_feature cleared when none); slope shade applied.
    uint16_t terrain_colour(int32_t tile) const;
    uint16_t feature_colour(int32_t tile, bool* has_feature) const;

private:
    void rebuild_band(int32_t start_percent, int32_t count_percent, bool features);
    void draw_common(int32_t x, int32_t y, int32_t w, int32_t h, int32_t flags);
};

extern Minimap g_minimap;

// The slope shading of a 16-bit pixel by a percent factor, channel by
// channel, each capped at its field (555 or 565 layout).
uint16_t minimap_shade_pixel(uint16_t pixel, int32_t percent, bool format_565);

// The operations of the global minimap under their usual names.
void minimap_rebuild_terrain_band(int32_t start_percent, int32_t count_percent);
void minimap_rebuild_feature_band(int32_t start_percent, int32_t count_percent);
void minimap_draw_at(int32_t x, int32_t y, int32_t width, int32_t height);
void minimap_draw_panel();
void minimap_draw_framed(int32_t x, int32_t y, int32_t width, int32_t height);
void minimap_click_to_scroll();
void minimap_mouse_to_tile(int32_t& out_x, int32_t& out_y);
void minimap_build_base_image();
void minimap_blit(int32_t x, int32_t y);
// The saved-file preview of the current map as the minimap shows it: 256
// colours (5-5-5, colour 0 the transparent black of the border) followed by
// 200 x 200 colour indexes, row by row (SAVE_PREVIEW_RAW_SIZE bytes). The
// most used colours are kept and every other one is drawn in its nearest.
// Rebuilds the minimap's own images on the way.
void minimap_make_preview(uint8_t* preview);
// The same from a 200 x 200 picture of 5-5-5 pixels.
void minimap_preview_from_pixels(const uint16_t* pixels, uint8_t* preview);

}  // namespace vk
