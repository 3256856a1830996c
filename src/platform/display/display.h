// The display: the window, the two 16-bit drawing surfaces (back and view),
// the screen modes, presenting, activation and the screen capture.
#pragma once

#include "platform/host_interface.h"

#include <cstdint>

namespace vk {

// The least time between two presents of frames (and of the loading bar).
constexpr uint32_t PRESENT_SPACING_MS = 10;

// The view surface holds the rendered world of the game views. It is sized so
// that no supported mode reads or writes outside it: at 1280 x 1024 the view
// origin reaches about (181, 31) and the drawn area about 1461 x 1055 pixels.
// Every blitter takes the view surface's row pitch from VIEW_PITCH.
constexpr int32_t VIEW_WIDTH = 1472;
constexpr int32_t VIEW_PITCH = VIEW_WIDTH;     // pixels per row
constexpr int32_t VIEW_VISIBLE_HEIGHT = 1056;  // rows blits may write by default
constexpr int32_t VIEW_GUARD_ROWS = 16;        // tile diamonds may overhang the clip end
constexpr int32_t VIEW_HEIGHT = VIEW_VISIBLE_HEIGHT + VIEW_GUARD_ROWS;

constexpr int32_t MAX_SCREEN_WIDTH = 1280;
constexpr int32_t MAX_SCREEN_HEIGHT = 1024;

// Interface colours, filled for the current pixel format by set_ui_colours.
enum UiColour : int32_t {
    COLOUR_RED,
    COLOUR_GREEN,
    COLOUR_DARK_GREEN,
    COLOUR_BLUE,
    COLOUR_WHITE,
    COLOUR_GOLD,
    COLOUR_MOSS,
    COLOUR_BLACK,
    COLOUR_GREY,
    COLOUR_DARK_GREY,
    COLOUR_KEY,
    COLOUR_LIGHT_BLUE,
    COLOUR_CREAM,
    COLOUR_SILVER,
    COLOUR_PARCHMENT,
    COLOUR_LEAF,
    COLOUR_SAGE,
    UI_COLOUR_COUNT
};

struct ScreenModeSize {
    int32_t width;
    int32_t height;
};

// 1 = 800x600 (default and fall-back), 2 = 1024x768, 3 = 1280x1024,
// 4 = 640x480; any other value counts as 1.
ScreenModeSize screen_mode_size(int32_t screen_mode);

class Display {
public:
    int32_t ready = 0;
    int32_t desktop_width = 0, desktop_height = 0;
    int32_t mode_width = 0, mode_height = 0;
    int32_t game_origin_x = 0, game_origin_y = 0;
    // Screen position of the 800x600 layout drawn now (the game views' panel,
    // a menu); set by the screens.
    int32_t layout_x = 0, layout_y = 0;
    // Where the screen's top-left pixel lies inside the view surface; set by
    // the world view.
    int32_t view_origin_x = 0, view_origin_y = 0;
    int32_t window_x = 0, window_y = 0;
    int32_t frame_width = 0, frame_height = 0;
    int32_t width = 0, height = 0;
    int32_t pitch = 0;  // bytes per row of the back surface = 2 x width
    int32_t back_bytes = 0;
    int32_t capture_bytes = 0;
    int32_t desktop_bits = 16;
    uint32_t pixel_format = PIXEL_FORMAT_555;
    int32_t full_screen = 0;
    int32_t screen_mode = 1;
    int32_t skip_presents = 0;
    int32_t quit_state = 0;  // 0 running, 1 quit requested, 3 window closed
    int32_t window = 0;      // 1 while the window exists
    Rect screen_rect;
    int32_t present_request = 1;
    int32_t restore_pending = 0;
    int32_t app_active = 0;
    uint32_t last_present_time = 0;
    int32_t view_mode = 0;
    int32_t last_view_mode = 0;  // view_mode of the last present (the capture follows it)
    uint16_t* back_pixels = nullptr;
    uint16_t* view_pixels = nullptr;
    int32_t mode_changed = 0;
    int32_t static_cursors = 0;
    // Counts the presents that changed the screen's picture: a frame whose
    // presents left it as it was showed nothing new.
    uint32_t picture_changes = 0;

    uint16_t ui_colours[UI_COLOUR_COUNT] = {};

    void create_display(const char* caption);
    void change_display_mode(int32_t new_full_screen, int32_t new_screen_mode);
    void recreate_display();
    void shutdown_display();
    void present_frame(int32_t reset_skips);
    void present_region(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void present_game_region(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void copy_view_to_back_buffer();
    void blit_region(const Rect& source, const Rect& destination);
    void clip_to_screen(Rect& destination, Rect& source) const;
    bool restore_surfaces();
    void restore_display();
    // Writes "screen_capture.bmp" in the current folder; false when it could
    // not be written (the old file, if any, is kept).
    bool save_screen_capture();
    void set_ui_colours();
    uint16_t pixel_from_rgb(int32_t r, int32_t g, int32_t b) const;

    // The screen image as last composed by a present, width x height.
    const uint16_t* primary_pixels() const;

private:
    void run_mode_loop();
    int32_t create_surfaces();
    void release_surfaces();
    void copy_to_primary(const uint16_t* source, int32_t source_pitch, int32_t source_w, int32_t source_h, Rect src,
                         Rect dst);
    void show_primary();

    bool surfaces_exist_ = false;
    bool screen_open_ = false;
};

extern Display g_display;

// The current screen must redraw everything this frame.
extern int32_t redraw_all;

// The screen capture of the back surface as a 24-bit bottom-up BMP:
// a 54-byte header and 3 x width x height bytes of pixels. Exposed for tests.
void encode_capture_bmp(const uint16_t* pixels, int32_t width, int32_t height, uint32_t pixel_format, uint8_t* out);

}  // namespace vk
