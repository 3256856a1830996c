/*
 * Draws nothing itself: it keeps the 16-bit back and view surfaces, composes a screen image from
 * them in memory and hands that image to the host. create_display and change_display_mode go
 * through run_mode_loop, which settles sizes and opens the host screen by way of create_surfaces;
 * until that sets ready, the present methods show nothing. A present picks a source surface,
 * copies rectangles with copy_to_primary and ends in show_primary. The presents depend on width,
 * height and screen_rect agreeing with the mode last opened, and present_frame uses up view_mode
 * and present_request, which callers set beforehand.
 */
#include "platform/display/display.h"

#include "platform/files/data_paths.h"
#include "platform/sprites/sprite_store.h"
#include "platform/video/video_player.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk {

Display g_display;
int32_t redraw_all = 0;

namespace {

// The surfaces' memory: the back surface at its largest mode, the view
// surface, and the screen image that presents compose.
uint16_t back_[MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT];
uint16_t view_[VIEW_PITCH * VIEW_HEIGHT];
// Rows are packed at the current mode's width, not at MAX_SCREEN_WIDTH, so the pitch changes with
// the mode.
uint16_t primary_[MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT];

// Height of the strip at the bottom of the screen that view mode 1 leaves to the back surface.
constexpr int32_t PANEL_ROWS = 128;

// Copies the rectangle src of a surface (source_w x source_h, source_pitch
// pixels per row) to dst of a target surface, both clipped to their
// surfaces. The rectangles have the same size; clipping one side moves the
// other by the same amount. True when a target pixel changed.
bool copy_rect(const uint16_t* source, int32_t source_pitch, int32_t source_w, int32_t source_h, Rect src,
               uint16_t* target, int32_t target_pitch, int32_t target_w, int32_t target_h, Rect dst) {
    if (!source || !target) return false;
    int32_t w = std::min(src.width(), dst.width());
    int32_t h = std::min(src.height(), dst.height());
    int32_t sx = src.left, sy = src.top, dx = dst.left, dy = dst.top;
    // Cuts off whatever lies before 0 on either side and moves both starts together, so pixels
    // stay aligned. With s = -22, d = 10 and len = 100 the cut is 22, giving s = 0, d = 32 and len
    // = 78.
    auto clip_start = [&](int32_t& s, int32_t& d, int32_t& len) {
        int32_t cut = std::max({0, -s, -d});
        s += cut;
        d += cut;
        len -= cut;
    };
    clip_start(sx, dx, w);
    clip_start(sy, dy, h);
    // The far ends can be limited only now, because the room left depends on the moved starts.
    // Rectangles that miss a surface end up with a size of zero or less and are dropped below.
    w = std::min({w, source_w - sx, target_w - dx});
    h = std::min({h, source_h - sy, target_h - dy});
    if (w <= 0 || h <= 0) return false;
    bool changed = false;
    for (int32_t row = 0; row < h; ++row) {
        uint16_t* to = target + static_cast<size_t>(dy + row) * target_pitch + dx;
        const uint16_t* from = source + static_cast<size_t>(sy + row) * source_pitch + sx;
        const size_t bytes = static_cast<size_t>(w) * sizeof(uint16_t);
        // Rows that already match are not counted as a change; picture_changes relies on this to
        // tell a new picture from a repeated one.
        if (std::memcmp(to, from, bytes) == 0) continue;
        std::memcpy(to, from, bytes);
        changed = true;
    }
    return changed;
}

// Stores the low byte first, the order BMP headers use, whatever the byte order of the machine.
void put_u16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(uint8_t* p, uint32_t v) {
    put_u16(p, v & 0xFFFF);
    put_u16(p + 2, v >> 16);
}

}  // namespace

ScreenModeSize screen_mode_size(int32_t screen_mode) {
    switch (screen_mode) {
        case 2: return {1024, 768};
        case 3: return {1280, 1024};
        case 4: return {640, 480};
        default: return {800, 600};
    }
}

const uint16_t* Display::primary_pixels() const { return primary_; }

// On failure to make the window ready stays 0 and window is not set. The window is marked as
// existing before the mode loop runs, so shutdown_display destroys it even if no mode could be
// opened.
void Display::create_display(const char* caption) {
    Host* h = host();
    if (!h || !h->create_window(caption)) {
        ready = 0;
        return;
    }
    window = 1;
    run_mode_loop();
    if (back_pixels) std::fill(back_, back_ + static_cast<size_t>(width) * height, uint16_t{0});
    // present_request starts at 1, so this first present skips the spacing test and shows the
    // blanked back surface.
    present_frame(1);
    last_present_time = h->millis();
}

// Makes at most two passes: a mode whose screen cannot be opened falls back to mode 1, and if mode
// 1 fails too, quit_state asks the program to end with ready left at 0.
void Display::run_mode_loop() {
    Host* h = host();
    for (;;) {
        DesktopInfo desk = h->desktop();
        desktop_bits = desk.bits;
        desktop_width = desk.width;
        desktop_height = desk.height;
        if (desktop_bits != 16 || mode_width > desktop_width) full_screen = 1;

        ScreenModeSize size = screen_mode_size(screen_mode);
        mode_width = width = size.width;
        mode_height = height = size.height;
        pitch = 2 * width;
        back_bytes = 2 * width * height;
        capture_bytes = 3 * width * height;
        // Centres the 800x600 layout: 1024x768 gives (112, 84). At 640x480 the result is negative,
        // (-80, -60), so users of the origin must cope with values below 0.
        game_origin_x = (width - 800) / 2;
        game_origin_y = (height - 600) / 2;
        g_sprite_store.reset_screen_clip();
        g_sprite_store.reset_view_clip();

        window_x = (desktop_width - width) / 2;
        // Sits 20 pixels above the centre: 600 rows on a 1080-row desktop give 240 - 20 = 220.
        window_y = (desktop_height - height) / 2 - 20;
        frame_width = 0;  // the window manager draws the frame outside the client area
        frame_height = 0;
        // Provisional for a window: its real client area is read by create_surfaces, after
        // place_window has run.
        screen_rect = full_screen ? Rect{0, 0, desktop_width, desktop_height} : Rect{0, 0, width, height};
        h->place_window(full_screen != 0, window_x, window_y, width, height);
        h->focus_window();

        ready = create_surfaces();
        if (ready) return;
        if (screen_mode == 1) {
            quit_state = 1;
            return;
        }
        screen_mode = 1;
    }
}

// Returns 1 with both surfaces usable, or 0 with everything released. The pixel memory is static,
// so opening the host's screen is the one step that can fail.
int32_t Display::create_surfaces() {
    Host* h = host();
    // No capability of the screen tells whether the pointer may be drawn by
    // the hardware; the animated cursor group is the default.
    static_cursors = 0;
    if (!h->open_screen(width, height)) {
        release_surfaces();
        return 0;
    }
    screen_open_ = true;
    back_pixels = back_;
    view_pixels = view_;
    surfaces_exist_ = true;
    // Any format other than 5-6-5 is handled as 5-5-5. This must come before set_ui_colours, which
    // picks its values by pixel_format.
    pixel_format = h->screen_pixel_format() == PIXEL_FORMAT_565 ? PIXEL_FORMAT_565 : PIXEL_FORMAT_555;
    set_ui_colours();
    screen_rect = full_screen ? Rect{0, 0, desktop_width, desktop_height} : h->client_rect_on_desktop();
    return 1;
}

// Only the host's screen is really closed; the static pixel memory stays, and the null pointers
// mark it as out of use. The flag keeps a repeated call from closing the screen twice.
void Display::release_surfaces() {
    if (screen_open_ && host()) host()->close_screen();
    screen_open_ = false;
    surfaces_exist_ = false;
    back_pixels = nullptr;
    view_pixels = nullptr;
}

void Display::change_display_mode(int32_t new_full_screen, int32_t new_screen_mode) {
    if (ready) {
        // Blanking has to happen here, while width and height still describe the old mode;
        // run_mode_loop replaces them.
        std::fill(back_, back_ + static_cast<size_t>(width) * height, uint16_t{0});
        int32_t held_view_mode = view_mode;
        view_mode = 0;
        copy_to_primary(back_, width, width, height, Rect{0, 0, width, height}, Rect{0, 0, width, height});
        show_primary();
        view_mode = held_view_mode;
    }
    release_surfaces();
    ready = 0;
    full_screen = new_full_screen;
    screen_mode = new_screen_mode;
    run_mode_loop();
    // Makes the next present in view mode 1 copy the bottom strip too, not just the view.
    present_request = 2;
    mode_changed = 1;
    video_close(0);
    video_close(1);
}

// The settings stay the same, but run_mode_loop reads the desktop's size and depth again, so a
// changed desktop is picked up.
void Display::recreate_display() { change_display_mode(full_screen, screen_mode); }

// Closes the screen before destroying the window it belongs to. Clearing window keeps a second
// call from destroying it again.
void Display::shutdown_display() {
    release_surfaces();
    ready = 0;
    if (window && host()) host()->destroy_window();
    window = 0;
}

void Display::copy_to_primary(const uint16_t* source, int32_t source_pitch, int32_t source_w, int32_t source_h,
                              Rect src, Rect dst) {
    // Destinations are in desktop coordinates; the primary image starts at
    // the client area's top-left corner.
    if (!full_screen) clip_to_screen(dst, src);
    // The clipping above compares with the desktop's size, so it must come before this shift. For
    // a client area starting at x = 560, a dst.left of 560 becomes 0.
    dst.left -= screen_rect.left;
    dst.right -= screen_rect.left;
    dst.top -= screen_rect.top;
    dst.bottom -= screen_rect.top;
    if (copy_rect(source, source_pitch, source_w, source_h, src, primary_, width, width, height, dst))
        ++picture_changes;
}

void Display::show_primary() {
    if (host()) host()->show_screen(primary_, width, height);
}

// A present can be dropped for three reasons: no usable foreground screen, a pending skip, or too
// little time since the last one. The first two set redraw_all, so the screen is drawn afresh
// later; the third leaves view_mode and present_request standing for the next call.
void Display::present_frame(int32_t reset_skips) {
    if (reset_skips) skip_presents = 0;
    Host* h = host();
    if (!ready || !h || !h->is_foreground()) {
        redraw_all = 1;
        return;
    }
    // Each call uses up one skip: a value of 2 swallows two presents, unless reset_skips clears it
    // first.
    if (skip_presents > 0) {
        redraw_all = 1;
        --skip_presents;
        return;
    }
    uint32_t now = h->millis();
    // Request 1 forces the back surface onto the screen and ignores the spacing.
    if (present_request == 1) {
        view_mode = 0;
    } else if (now - last_present_time < PRESENT_SPACING_MS) {
        // The unsigned difference stays right when the clock wraps: now = 5 and last = 0xFFFFFFFB
        // give 10, which is enough to present.
        return;
    }
    last_present_time = now;
    // Must be saved before view_mode is cleared below; save_screen_capture reads it to know which
    // surface was shown.
    last_view_mode = view_mode;

    const int32_t left = screen_rect.left, top = screen_rect.top;
    if (view_mode == 0) {
        copy_to_primary(back_, width, width, height, Rect{0, 0, mode_width, mode_height},
                        Rect{left, top, left + mode_width, top + mode_height});
    } else if (view_mode == 1 || view_mode == 2) {
        // At 800x600, view mode 1 fills rows 0 to 471 from the view surface and leaves rows 472 to
        // 599 alone; mode 2 fills all 600.
        int32_t strip = view_mode == 1 ? PANEL_ROWS : 0;
        int32_t vx = g_display.view_origin_x, vy = g_display.view_origin_y;
        copy_to_primary(view_, VIEW_PITCH, VIEW_WIDTH, VIEW_HEIGHT, Rect{vx, vy, vx + width, vy + height - strip},
                        Rect{left, top, left + width, top + height - strip});
        // Part of the back surface to lay over the view. When it stays empty, the strip of view
        // mode 1 keeps the pixels of earlier presents, so a changed strip needs request 2 to
        // appear.
        Rect part{0, 0, 0, 0};
        int32_t ox = g_display.layout_x, oy = g_display.layout_y;
        if (present_request == 2 && view_mode == 1) {
            part = Rect{0, height - PANEL_ROWS, width, height};
        } else if (present_request == 3) {
            // Requests 3 and 4 refresh just one square of the layout, 126 and 128 pixels wide, and
            // work in view modes 1 and 2 alike.
            part = Rect{ox + 571, oy + 465, ox + 697, oy + 591};
        } else if (present_request == 4) {
            part = Rect{ox + 664, oy + 464, ox + 792, oy + 592};
        }
        if (part.width() > 0) {
            copy_to_primary(back_, width, width, height, part,
                            Rect{left + part.left, top + part.top, left + part.right, top + part.bottom});
        }
    }
    // Both settings last for one present: a caller that wants the view surface again must set
    // view_mode before the next call, or the back surface is shown.
    view_mode = 0;
    present_request = 0;
    show_primary();
}

// Shows part of the back surface at once, without regard to spacing, skips or present_request. The
// area grows by 32 pixels sideways and 8 up and down; what then hangs over an edge, such as l = 10
// giving -22, is trimmed on both rectangles during the copy.
void Display::present_region(int32_t l, int32_t t, int32_t r, int32_t b) {
    Host* h = host();
    if (!ready || !h || !h->is_foreground()) return;
    Rect src{l - 32, t - 8, r + 32, b + 8};
    Rect dst{src.left + screen_rect.left, src.top + screen_rect.top, src.right + screen_rect.left,
             src.bottom + screen_rect.top};
    copy_to_primary(back_, width, width, height, src, dst);
    show_primary();
}

// Takes view surface coordinates, so the view origin is subtracted to find the place on screen:
// with view_origin_x = 181, l = 400 gives source column 368 and screen column 187.
void Display::present_game_region(int32_t l, int32_t t, int32_t r, int32_t b) {
    Host* h = host();
    if (!ready || !h || !h->is_foreground()) return;
    int32_t vx = g_display.view_origin_x, vy = g_display.view_origin_y;
    Rect src{l - 32, t - 8, r + 32, b + 8};
    Rect dst{src.left + screen_rect.left - vx, src.top + screen_rect.top - vy, src.right + screen_rect.left - vx,
             src.bottom + screen_rect.top - vy};
    copy_to_primary(view_, VIEW_PITCH, VIEW_WIDTH, VIEW_HEIGHT, src, dst);
    show_primary();
}

// Leaves the bottom PANEL_ROWS rows of the back surface as they are, so a panel drawn there
// survives.
void Display::copy_view_to_back_buffer() {
    if (!surfaces_exist_) return;
    int32_t vx = g_display.view_origin_x, vy = g_display.view_origin_y;
    copy_rect(view_, VIEW_PITCH, VIEW_WIDTH, VIEW_HEIGHT, Rect{vx, vy, vx + width, vy + height - PANEL_ROWS}, back_,
              width, width, height, Rect{0, 0, width, height - PANEL_ROWS});
}

// The source is in view coordinates and the destination in back surface coordinates. Nothing shows
// until a later present copies the back surface.
void Display::blit_region(const Rect& source, const Rect& destination) {
    if (!surfaces_exist_) return;
    copy_rect(view_, VIEW_PITCH, VIEW_WIDTH, VIEW_HEIGHT, source, back_, width, width, height, destination);
}

// Moves each source edge by as much as the destination edge, so the scale stays 1:1: a
// destination.right of 2000 on a 1920-wide desktop takes 80 off both. A rectangle wholly off the
// desktop comes out with a negative size, which copy_rect rejects.
void Display::clip_to_screen(Rect& destination, Rect& source) const {
    if (full_screen) return;
    if (destination.left < 0) {
        source.left -= destination.left;
        destination.left = 0;
    }
    if (destination.top < 0) {
        source.top -= destination.top;
        destination.top = 0;
    }
    if (destination.right > desktop_width) {
        source.right -= destination.right - desktop_width;
        destination.right = desktop_width;
    }
    if (destination.bottom > desktop_height) {
        source.bottom -= destination.bottom - desktop_height;
        destination.bottom = desktop_height;
    }
}

// The surfaces live in static memory and have no contents to recover, so this only reports whether
// they are in use.
bool Display::restore_surfaces() { return surfaces_exist_; }

void Display::restore_display() {
    Host* h = host();
    if (!h || !h->is_foreground()) return;
    // Cleared only once the program is in the foreground; until then the request stays pending for
    // another call.
    restore_pending = 0;
    if (full_screen) {
        recreate_display();
        screen_rect = Rect{0, 0, desktop_width, desktop_height};
    } else {
        // A window needs no new surfaces, only its current place, since it may have moved.
        screen_rect = h->client_rect_on_desktop();
    }
    h->focus_window();
}

// out must have room for 54 + 3 x w x h bytes. Rows are written without padding, while BMP wants
// them to be multiples of 4 bytes, so w must be a multiple of 4; the screen modes are, as 800 x 3
// = 2400.
void encode_capture_bmp(const uint16_t* pixels, int32_t w, int32_t h, uint32_t format, uint8_t* out) {
    const uint32_t image = 3u * static_cast<uint32_t>(w) * static_cast<uint32_t>(h);
    // Header fields not written below, such as resolution and palette size, stay 0.
    std::memset(out, 0, 54);
    out[0] = 'B';
    out[1] = 'M';
    put_u32(out + 2, image + 54);
    put_u32(out + 10, 54);
    put_u32(out + 14, 40);
    put_u32(out + 18, static_cast<uint32_t>(w));
    put_u32(out + 22, static_cast<uint32_t>(h));
    put_u16(out + 26, 1);
    put_u16(out + 28, 24);
    put_u32(out + 30, 0);
    put_u32(out + 34, image);
    uint8_t* p = out + 54;
    // A positive height in the header means the bottom row comes first.
    for (int32_t row = h - 1; row >= 0; --row) {
        const uint16_t* line = pixels + static_cast<size_t>(row) * w;
        for (int32_t x = 0; x < w; ++x) {
            uint16_t v = line[x];
            // Bytes go out as blue, green, red. Scaling by 8 or 4 leaves the low bits 0, so full
            // white in 5-6-5 becomes 248, 252, 248.
            if (format == PIXEL_FORMAT_565) {
                *p++ = static_cast<uint8_t>((v & 0x1F) * 8);
                *p++ = static_cast<uint8_t>(((v >> 5) & 0x3F) * 4);
                *p++ = static_cast<uint8_t>(((v >> 11) & 0x1F) * 8);
            } else {
                *p++ = static_cast<uint8_t>((v & 0x1F) * 8);
                *p++ = static_cast<uint8_t>(((v >> 5) & 0x1F) * 8);
                *p++ = static_cast<uint8_t>(((v >> 10) & 0x1F) * 8);
            }
        }
    }
}

bool Display::save_screen_capture() {
    if (!surfaces_exist_) return false;
    // The screen shows the view surface only after a game view's present;
    // the front end's screens are all in the back surface.
    if (last_view_mode != 0) copy_view_to_back_buffer();
    // capture_bytes is 3 x width x height of the current mode, exactly what the encoder writes
    // after the header.
    std::vector<uint8_t> file(54 + static_cast<size_t>(capture_bytes));
    encode_capture_bmp(back_, width, height, pixel_format, file.data());
    return write_file_atomic("screen_capture.bmp", file.data(), file.size());
}

// Expects components from 0 to 255; they are not masked, so larger ones would spill into the
// neighbouring field. Grey 192 becomes 0xC618 in 5-6-5 and 0x6318 in 5-5-5.
uint16_t Display::pixel_from_rgb(int32_t r, int32_t g, int32_t b) const {
    if (pixel_format == PIXEL_FORMAT_565) return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

void Display::set_ui_colours() {
    const bool f565 = pixel_format == PIXEL_FORMAT_565;
    struct Pair {
        uint16_t c555, c565;
    };
    // Indexed by UiColour, so the rows must keep the order of the enum from COLOUR_RED to
    // COLOUR_CREAM.
    static constexpr Pair fixed[] = {
        {0xFC00, 0xF800},  // red (bit 15 set as well in 5-5-5)
        {0x03E0, 0x07C0},  // green
        {0x01E0, 0x03C0},  // dark green
        {0x001F, 0x001F},  // blue
        {0x7FFF, 0xFFFF},  // white
        {0x7307, 0xC607},  // gold
        {0x3307, 0x4607},  // moss
        {0x0000, 0x0000},  // black
        {0x35EF, 0x7BCF},  // grey
        {0x1CE7, 0x39C7},  // dark grey
        {0x7C1F, 0xF81F},  // the transparent key
        {0x125F, 0x24BF},  // light blue
        {0x77B7, 0xEF77},  // cream
    };
    for (int32_t i = 0; i <= COLOUR_CREAM; ++i) ui_colours[i] = f565 ? fixed[i].c565 : fixed[i].c555;
    // Colours after COLOUR_CREAM have no table row and are computed for the current format.
    ui_colours[COLOUR_SILVER] = pixel_from_rgb(192, 192, 192);
    ui_colours[COLOUR_PARCHMENT] = pixel_from_rgb(215, 210, 164);
    ui_colours[COLOUR_LEAF] = pixel_from_rgb(41, 117, 32);
    ui_colours[COLOUR_SAGE] = pixel_from_rgb(104, 116, 88);
}

}  // namespace vk
