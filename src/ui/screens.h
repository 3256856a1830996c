// The screen registry's state: the current screen, its panel page, the game
// mode and the pending screen change.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t SCREEN_EDITOR_VIEW = 12;
constexpr int32_t SCREEN_GAME = 14;
constexpr int32_t SCREEN_GAME_INFO = 16;
constexpr int32_t SCREEN_STORY = 26;

struct ScreenState {
    int32_t screen = 0;
    int32_t sub_screen = 0;
    int32_t game_mode = 0;
    int32_t mission = 0;
    int32_t panel_redraw = 0;
    int32_t game_running = 0;
    int32_t game_in_progress = 0;  // 1 while a game or the editor has a world in play
    int32_t game_speed = 40;       // ticks per second in single player
    int32_t panel_video = 0;
    int32_t skip_widget_input = 0;
    int32_t request_screen = 0;
    int32_t request_delay = -1;    // -1: no request pending
    uint32_t request_time = 0;
};

extern ScreenState g_screen_state;

// Records a screen change; apply_screen_request applies it once the delay
// (milliseconds) has passed.
void set_screen(int32_t screen, int32_t delay_ms);
void apply_screen_request();
int32_t is_game_screen();
bool panel_page_live();
void screens_run_frame();
void draw_overlays();
void update_cursor_shape();
void update_panel_redraw_flag();

// The settings file.
void load_settings();
void save_settings();

}  // namespace vk
