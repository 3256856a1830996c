#include "platform/app/autotest.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "platform/display/display.h"
#include "platform/files/data_paths.h"
#include "platform/files/file_paths.h"
#include "platform/input/mouse.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/gfx/shapes.h"
#include "platform/text/fonts.h"
#include "platform/host_interface.h"
#include "ui/ingame/build_menu.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/control_panel.h"
#include "ui/overlays.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace vk {

namespace {

struct Autotest {
    bool active = false;
    long ticks = 0;
    long capture_frame = -1;
    long close_frame = -1;
    long quit_frame = -1;
    long min_ticks = 0;
    long startup_shot = 0;
    long text_sample_frame = -1;
    long screen = -1;
    long screen_mode = -1;
    std::string map_name;
    long tile_x = -1, tile_y = -1;
    long pointer_mode = -1;
    long counters = 0;
    long page = -1;     // a build page opened by its main-row button at frame 3
    long popup = -1;    // a popup opened at frame 3
    long overlay = -1;  // an overlay shown at frame 3
    long info_page = -1;  // a control-panel page opened at frame 3 (screen 16)
    long point_x = -1;  // the pointer held at a point of the panel's layout
    long point_y = -1;
    long frames = 0;
    bool ended = false;
    std::string shutdown_steps;
};

Autotest g_autotest;

long value_of(const char* spec, const char* key) {
    const size_t n = std::strlen(key);
    for (const char* p = spec; p && *p;) {
        if (std::strncmp(p, key, n) == 0 && p[n] == '=') return std::strtol(p + n + 1, nullptr, 10);
        p = std::strchr(p, ',');
        if (p) ++p;
    }
    return -1;
}

// The text of an instruction (up to the next comma), "" when absent.
std::string text_of(const char* spec, const char* key) {
    const size_t n = std::strlen(key);
    for (const char* p = spec; p && *p;) {
        if (std::strncmp(p, key, n) == 0 && p[n] == '=') {
            const char* v = p + n + 1;
            const char* end = std::strchr(v, ',');
            return end ? std::string(v, end) : std::string(v);
        }
        p = std::strchr(p, ',');
        if (p) ++p;
    }
    return {};
}

bool plain_name(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The screen point over the tile (x, y), found by picking the view's
// points; the view's centre when no point shows the tile.
int32_t g_pointer_x = -1, g_pointer_y = -1;

void find_pointer_for_tile(long tx, long ty) {
    const WorldView& v = g_world_view;
    const int32_t wanted = tile_at(static_cast<int32_t>(tx), static_cast<int32_t>(ty));
    g_pointer_x = v.viewport_left + v.viewport_width / 2;
    g_pointer_y = v.viewport_top + v.viewport_height / 2;
    int64_t sx = 0, sy = 0, n = 0;
    for (int32_t y = v.viewport_top; y < v.viewport_top + v.viewport_height; y += 2)
        for (int32_t x = v.viewport_left; x < v.viewport_left + v.viewport_width; x += 2)
            if (world_view_tile_at_point(x, y) == wanted) sx += x, sy += y, ++n;
    if (n > 0) {
        g_pointer_x = static_cast<int32_t>(sx / n);
        g_pointer_y = static_cast<int32_t>(sy / n);
    }
}

void hold_pointer_on_tile() { g_cursor_set.set_mouse_event(g_pointer_x, g_pointer_y, MOUSE_MOVE); }

// Loads the map and enters the game view on it.
void enter_map(const Autotest& a) {
    if (!plain_name(a.map_name)) {
        std::fprintf(stderr, "autotest: map name refused\n");
        return;
    }
    const std::string file = a.map_name + ".map";
    const bool ok = g_file_paths.make_data_path(FOLDER_MAPS, file.c_str()) &&
                    g_save_file_reader.load_saved_game(g_save_chunk_table) == SAVE_OK;
    std::fprintf(stderr, "autotest: map %s\n", ok ? "loaded" : "refused");
    if (!ok) return;
    enter_game_view();
    if (a.counters == 1) {
        LordRecord& r = g_lord_records[1];
        r.goods[GOOD_GOLD] = 1234;
        r.population = 37;
        r.housing = 48;
        r.popularity = 7500;
    }
    if (a.tile_x >= 0 && a.tile_y >= 0) {
        world_view_centre_on_xy(static_cast<int32_t>(a.tile_x), static_cast<int32_t>(a.tile_y));
        find_pointer_for_tile(a.tile_x, a.tile_y);
        hold_pointer_on_tile();
    }
}

// Every font size in white on black, one band of 90 rows per font from the
// top: a line of letters and digits, then a shadowed, centred line. It is
// drawn into the back surface (the screen shows it) and into the view
// surface where the screen's top-left lies (the capture, as on the game
// views, takes all but the panel's rows from there).
void draw_text_sample() {
    Display& d = g_display;
    if (d.back_pixels == nullptr || d.view_pixels == nullptr) return;
    TextSystem& t = g_text_system;
    ShapePainter& p = g_shape_painter;
    const int32_t held_text = t.text_target, held_shapes = p.draw_to_view;
    for (int32_t target = 0; target <= 1; ++target) {
        const int32_t ox = target ? g_world_view.view_origin_x : 0;
        const int32_t oy = target ? g_world_view.view_origin_y : 0;
        t.text_target = p.draw_to_view = target;
        p.fill_rect(ox, oy, ox + d.width - 1, oy + d.height - 1, d.ui_colours[COLOUR_BLACK]);
        for (int32_t font = 15; font <= 19; ++font) {
            const int32_t y = oy + (font - 15) * 90 + 8;
            // Width 0 continues the run: each piece follows the one before.
            t.draw_text("Font ", ox + 10, y, 0, 0x00FFFFFF, font, 0, 0);
            t.draw_number(font, ox + 10, y, 0, 0x00FFFFFF, font, 1, 0);
            t.draw_text(": The quick brown fox, 0123456789!", ox + 10, y, 0, 0x00FFFFFF, font, 1, 0);
            t.draw_text_shadowed("Centred", ox, y + 45, d.width, 0x00C2F0EB, 0x00505050, font, 0, 0);
        }
    }
    t.text_target = held_text;
    p.draw_to_view = held_shapes;
    d.present_frame(0);
}

}  // namespace

void autotest_begin() {
    Autotest& a = g_autotest;
    a = Autotest{};
    const char* spec = std::getenv("VALDREMARK_AUTOTEST");
    if (!spec || !*spec) return;
    a.active = true;
    a.ticks = value_of(spec, "ticks");
    a.capture_frame = value_of(spec, "capture");
    a.close_frame = value_of(spec, "close");
    a.quit_frame = value_of(spec, "quit");
    a.min_ticks = value_of(spec, "min_ticks");
    a.startup_shot = value_of(spec, "startup_shot");
    a.text_sample_frame = value_of(spec, "text_sample");
    a.screen = value_of(spec, "screen");
    a.screen_mode = value_of(spec, "mode");
    a.map_name = text_of(spec, "map");
    a.tile_x = value_of(spec, "tile_x");
    a.tile_y = value_of(spec, "tile_y");
    a.pointer_mode = value_of(spec, "pointer_mode");
    a.counters = value_of(spec, "counters");
    a.page = value_of(spec, "page");
    a.popup = value_of(spec, "popup");
    a.overlay = value_of(spec, "overlay");
    a.info_page = value_of(spec, "info_page");
    a.point_x = value_of(spec, "point_x");
    a.point_y = value_of(spec, "point_y");
    if (a.screen_mode >= 1 && a.screen_mode <= 3) g_display.screen_mode = static_cast<int32_t>(a.screen_mode);
    if (a.ticks == 1) g_screen_state.game_in_progress = 1;
}

void autotest_after_start_up() {
    Autotest& a = g_autotest;
    if (!a.active) return;
    if (a.screen >= 0) set_screen(static_cast<int32_t>(a.screen), 0);
    if (!a.map_name.empty()) enter_map(a);
    if (a.startup_shot != 1 || !g_display.ready) return;
    const Display& d = g_display;
    std::vector<uint8_t> file(54 + static_cast<size_t>(d.capture_bytes));
    encode_capture_bmp(d.primary_pixels(), d.width, d.height, d.pixel_format, file.data());
    const bool ok = write_file_atomic("autotest_startup.bmp", file.data(), file.size());
    std::fprintf(stderr, "autotest: start-up screen %s\n", ok ? "written" : "failed");
}

void autotest_after_frame() {
    Autotest& a = g_autotest;
    if (!a.active) return;
    ++a.frames;
    if (a.frames == 1) {
        std::fprintf(stderr, "autotest: running\n");
        std::fflush(stderr);
    }
    if (a.frames == a.text_sample_frame) draw_text_sample();
    if (a.pointer_mode > 0 && g_screen_state.screen == SCREEN_GAME) g_world_map.pointer_mode = static_cast<int32_t>(a.pointer_mode);
    if (a.tile_x >= 0 && a.tile_y >= 0) hold_pointer_on_tile();
    if (a.point_x >= 0 && a.point_y >= 0) {
        // A point of the 800 x 600 layout, anchored to the screen's bottom as the panel is.
        const int32_t x = static_cast<int32_t>(a.point_x) + g_display.game_origin_x;
        const int32_t y = static_cast<int32_t>(a.point_y) + g_display.height - 600;
        g_cursor_set.set_mouse_event(x, y, MOUSE_MOVE);
    }
    if (a.frames == 3) {
        if (a.page > 0 && g_screen_state.screen == SCREEN_GAME) {
            // The lord's start-of-game placement counts as done, so that
            // the build pages open.
            g_lords_state.game.start_buildings_placed = 1;
            panel_button_action(static_cast<int32_t>(a.page));
        }
        if (a.info_page > 0 && g_screen_state.screen == SCREEN_GAME) {
            g_lords_state.game.start_buildings_placed = 1;
            open_panel_page_on_fixture(static_cast<int32_t>(a.info_page), 198, 198);
        }
        if (a.overlay >= 0) show_overlay(static_cast<int32_t>(a.overlay), 1);
        if (a.popup > 0) open_popup(g_popup_main, static_cast<int32_t>(a.popup), 0);
    }
    if (a.frames == a.capture_frame) {
        if (a.page > 0 || a.popup > 0 || a.overlay >= 0 || a.info_page > 0)
            std::fprintf(stderr, "autotest: screen %d page %d popup %d\n", g_screen_state.screen, g_screen_state.sub_screen,
                         g_popup_main.open_id);
        bool ok = g_display.save_screen_capture();
        if (a.pointer_mode > 0)
            std::fprintf(stderr, "autotest: pointer at %d,%d over %d,%d placement %d\n", g_pointer_x, g_pointer_y, g_world_view.mouse_tile_x,
                         g_world_view.mouse_tile_y, g_world_map.placement_result);
        std::fprintf(stderr, "autotest: capture %s\n", ok ? "written" : "failed");
    }
    if (a.ended || ticks_run < a.min_ticks) return;
    if (a.close_frame >= 0 && a.frames >= a.close_frame && host()) {
        host()->post_message(Msg::Close);
        a.ended = true;
    }
    if (a.quit_frame >= 0 && a.frames >= a.quit_frame) {
        g_display.quit_state = 1;
        a.ended = true;
    }
}

void autotest_note_shutdown_step(const char* step) {
    Autotest& a = g_autotest;
    if (!a.active) return;
    if (!a.shutdown_steps.empty()) a.shutdown_steps += ',';
    a.shutdown_steps += step;
}

void autotest_end() {
    Autotest& a = g_autotest;
    if (!a.active) return;
    std::fprintf(stderr, "autotest: frames=%ld ticks=%d shutdown=%s\n", a.frames,
                 static_cast<int>(ticks_run), a.shutdown_steps.c_str());
    std::fflush(stderr);
}

}  // namespace vk
