#include "ui/screens.h"

#include "platform/display/display.h"
#include "platform/host_interface.h"
#include "ui/widgets.h"

namespace vk {

ScreenState g_screen_state;

// The screen registry, its callbacks and the settings file arrive with the
// screens work. Until then a screen change is recorded and applied after its
// delay, and no screen draws anything.
void set_screen(int32_t screen, int32_t delay_ms) {
    ScreenState& s = g_screen_state;
    s.request_screen = screen;
    s.request_delay = delay_ms < 0 ? 0 : delay_ms;
    s.request_time = host() ? host()->millis() : 0;
}

void apply_screen_request() {
    ScreenState& s = g_screen_state;
    if (s.request_delay < 0) return;
    uint32_t now = host() ? host()->millis() : 0;
    if (now - s.request_time < static_cast<uint32_t>(s.request_delay)) return;
    s.screen = s.request_screen;
    s.request_delay = -1;
    g_ui_root.panel_x = 0;
    g_ui_root.panel_y = 0;
    g_display.present_request = 2;
    redraw_all = 1;
}

int32_t is_game_screen() {
    int32_t s = g_screen_state.screen;
    return (s == SCREEN_EDITOR_VIEW || s == SCREEN_GAME || s == SCREEN_GAME_INFO) ? 1 : 0;
}

bool panel_page_live() {
    const ScreenState& s = g_screen_state;
    return s.screen == SCREEN_GAME_INFO &&
           (s.sub_screen == 2 || s.sub_screen == 4 || (s.sub_screen >= 58 && s.sub_screen <= 62));
}

void screens_run_frame() {}
void draw_overlays() {}
void update_cursor_shape() {}
void update_panel_redraw_flag() {}
void load_settings() {}
void save_settings() {}

}  // namespace vk
