#include "ui/overlays.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/net_session.h"
#include "net/tick_pacing.h"
#include "platform/core/stopwatch.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/text/fonts.h"
#include "ui/frontend/chat_window.h"
#include "ui/ingame/game_views.h"
#include "ui/net_overlays.h"
#include "ui/network_statistics.h"
#include "ui/scenario_overlays.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace vk {

ScreenOverlay g_screen_overlays[OVERLAY_SLOTS];
int32_t warning_sound_armed = 0;
FrameStatistics g_frame_statistics;

namespace {

uint32_t now_ms() { return host() ? host()->millis() : 0; }

ScreenOverlay* slot(int32_t id) { return id >= 0 && id < OVERLAY_SLOTS ? &g_screen_overlays[id] : nullptr; }

constexpr int32_t TEXT_WHITE = 0x00FFFFFF;
constexpr int32_t TEXT_SHADOW = 0x00000000;
constexpr int32_t TEXT_CREAM = 0x00C2F0EB;

void draw_nothing(int32_t, int32_t, int32_t) {}

void draw_status_count(int32_t x, int32_t y, int32_t) { draw_date_overlay(x, y); }
void draw_status_icons(int32_t x, int32_t y, int32_t) { draw_goods_column_overlay(x, y); }

// A panel message sits higher over the info view's pages; with the panel
// hidden the text system draws it lower.
void draw_info_text(int32_t x, int32_t y, int32_t value) {
    const ScreenState& s = g_screen_state;
    const bool hidden = is_panel_hidden() != 0;
    if (!hidden && s.screen == SCREEN_GAME_INFO) y -= s.sub_screen == 1 ? 20 : 10;
    g_text_system.draw_panel_message(x, y, value, hidden);
}
void draw_info_text_high(int32_t x, int32_t y, int32_t value) { draw_info_text(x, y, value); }

// The last time the second stopwatch (the siege planner's) measured.
void draw_number(int32_t x, int32_t y, int32_t) {
    g_text_system.draw_number_shadowed(g_siege_stopwatch.elapsed, x, y, 0, TEXT_WHITE, TEXT_SHADOW, 15, 0, 0);
}

void draw_mission_title(int32_t x, int32_t y, int32_t value) {
    char text[48];
    if (value == 1) std::snprintf(text, sizeof text, "Mission : Defaults");
    else std::snprintf(text, sizeof text, "Mission : %d", value - 1);
    g_text_system.draw_text_shadowed(text, x, y, 0, TEXT_WHITE, TEXT_SHADOW, 15, 0, 0);
}

void draw_no_tree_growth(int32_t x, int32_t y, int32_t) {
    g_text_system.draw_text_shadowed("No tree growth", x, y, 0, TEXT_WHITE, TEXT_SHADOW, 17, 0, 0);
}

void draw_mp_notice(int32_t x, int32_t y, int32_t value) {
    draw_tiled_box24(x - 240, y, 480, 72);
    g_text_system.draw_text(get_text(5, value == 1 ? 16 : 17), x - 240, y + 28, 480, TEXT_WHITE, 15, 0, 0);
}

// Word-wrapped in 580 pixels, each line right-aligned on x, the lines
// stacked upward so that the last one ends at (x, y): a long warning grows
// up the view, clear of the hint line's start on the left and of the panel;
// the last line's foot is at y, so the text stands above its point, clear
// of the radar's frame below it.
void draw_right_aligned_warning(const char* text, int32_t x, int32_t y) {
    constexpr int32_t FONT = 18, WIDTH = 580;
    TextSystem& t = g_text_system;
    const std::vector<std::string> lines = wrap_warning_lines(
        text, WIDTH, [](const std::string& line) { return g_text_system.text_width(line.c_str(), FONT); });
    const int32_t step = t.draw_wrapped_text_lines(FONT, "W", 0, 0, WIDTH, 0, 0, WRAP_HEIGHT);
    int32_t line_y = y - step * static_cast<int32_t>(lines.size());
    for (const std::string& line : lines) {
        t.draw_text_shadowed(line.c_str(), x, line_y, -1, TEXT_CREAM, TEXT_SHADOW, FONT, 0, 0);
        line_y += step;
    }
}

void draw_warning(int32_t x, int32_t y, int32_t value) {
    if (is_game_screen() == 0 || g_game_facts.game_mode == GAME_MODE_TUTORIAL) {
        show_overlay(OVERLAY_WARNING, 0);
        return;
    }
    draw_right_aligned_warning(get_text(10, value + 9), x, y);
    if (!warning_sound_armed) {
        if (value == 1) g_sound_director.play_speech("other_warning1.wav");
        else if (value == 2) g_sound_director.play_speech("other_warning2.wav");
        warning_sound_armed = 1;
    }
}

void draw_selection_lock(int32_t x, int32_t y, int32_t) {
    if (game_paused <= 0) {
        show_overlay(OVERLAY_SELECTION_LOCK, 0);
        return;
    }
    // Centred on the overlay's point, the middle of the game area.
    g_text_system.draw_text_shadowed(get_text(10, 22), x - 400, y, 800, TEXT_WHITE, TEXT_SHADOW, 16, 0, 0);
}

void draw_game_speed(int32_t x, int32_t y, int32_t) {
    TextSystem& t = g_text_system;
    t.draw_text_shadowed(get_text(10, 23), x - 3, y, -1, TEXT_WHITE, TEXT_SHADOW, 17, 0, 0);
    t.draw_number_shadowed(g_game_facts.game_speed, x, y, 0, TEXT_WHITE, TEXT_SHADOW, 17, 0, 0);
}

// The result box of a networked game: the title for this machine's lord
// (won or lost) over one line per winning lord, each the name shown for the
// player in the bright variant of the lord's colour, shadowed (the plain
// dark blue of the first colour could not be read on the dark box);
// RESULT_BOX_MS after the game was decided the victory or the defeat screen
// follows. The box fits its lines inside the frame of its 24-pixel tiles:
// the title (font 15, some 42 pixels high) from 26 pixels in, the lines
// (font 17, some 26 high) from 72, one every 30 pixels, and 22 pixels more
// below the last line's 30, rounded up to whole tiles: the bottom band of
// tiles begins 28 pixels or more below the last line's top.
constexpr uint32_t RESULT_BOX_MS = 8000;
constexpr int32_t RESULT_BOX_WIDTH = 528, RESULT_TITLE_TOP = 26, RESULT_FIRST_LINE = 72, RESULT_LINE = 30,
                  RESULT_FOOT = 22;

struct MpResultBox {
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t title_y = 0, first_line_y = 0;
};

MpResultBox mp_result_box(int32_t x, int32_t y, int32_t winners) {
    MpResultBox b;
    const int32_t inside = RESULT_FIRST_LINE + RESULT_LINE * std::max(winners, 0) + RESULT_FOOT;
    b.width = RESULT_BOX_WIDTH;
    b.height = (inside + 23) / 24 * 24;
    b.left = x - b.width / 2;
    b.top = y - b.height / 2;
    b.title_y = b.top + RESULT_TITLE_TOP;
    b.first_line_y = b.top + RESULT_FIRST_LINE;
    return b;
}

void draw_mp_result(int32_t x, int32_t y, int32_t) {
    const GameBlock& game = g_lords_state.game;
    const NetSession& n = g_net_session;
    int32_t winners = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) winners += game.winners[k] != 0 ? 1 : 0;
    const bool won = n.local_slot >= 1 && n.local_slot <= MAX_PLAYER_SLOTS && game.winners[n.local_slot] != 0;
    const MpResultBox b = mp_result_box(x, y, winners);
    draw_tiled_box24(b.left, b.top, b.width, b.height);
    TextSystem& t = g_text_system;
    t.draw_text(get_text(5, won ? 16 : 17), b.left, b.title_y, b.width, TEXT_WHITE, 15, 0, 0);
    int32_t line = b.first_line_y;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (game.winners[k] == 0) continue;
        const char* says = get_text(79, 64);
        char text[NET_NAME_BYTES + 64];
        std::snprintf(text, sizeof text, "%.99s %s", n.display_name[k], says ? says : "");
        t.draw_text_shadowed(text, b.left, line, b.width, bright_player_colour(k), TEXT_SHADOW, 17, 0, 0);
        line += RESULT_LINE;
    }
    const ScreenOverlay& o = g_screen_overlays[OVERLAY_MP_RESULT];
    if (now_ms() - o.start_time >= RESULT_BOX_MS) {
        show_overlay(OVERLAY_MP_RESULT, 0);
        set_screen(won ? SCREEN_VICTORY : SCREEN_DEFEAT, 0);
    }
}

// Registration order (the registry draws newest first, so the reverse).
// The networked owner, latency and player boxes are drawn by their own
// screens; here they draw nothing.
const OverlayDef OVERLAYS[] = {
    {OVERLAY_BLANK, 4, 408, ANCHOR_BOTTOM | ANCHOR_LEFT, 1, draw_nothing},
    {OVERLAY_STATUS_COUNT, 4, 428, ANCHOR_BOTTOM | ANCHOR_LEFT, 0, draw_status_count},
    {OVERLAY_SPARE, 200, 4, ANCHOR_TOP | ANCHOR_LEFT, 1, draw_nothing},
    {OVERLAY_STATUS_ICONS, 4, 4, ANCHOR_TOP | ANCHOR_LEFT, 1, draw_status_icons},
    {OVERLAY_LINK_MODE, 630, 9, ANCHOR_TOP | ANCHOR_RIGHT, 0, draw_link_mode_overlay},
    {OVERLAY_CHAT, 4, 367, ANCHOR_BOTTOM | ANCHOR_LEFT, 1, draw_messages},
    {OVERLAY_INFO_TEXT, 10, 403, ANCHOR_BOTTOM | ANCHOR_LEFT, 0, draw_info_text},
    {OVERLAY_INFO_TEXT_HIGH, 10, 367, ANCHOR_BOTTOM | ANCHOR_LEFT, 0, draw_info_text_high},
    {OVERLAY_FRAME_RATE, 730, 9, ANCHOR_TOP | ANCHOR_RIGHT, 0, draw_frame_rate},
    {OVERLAY_NUMBER, 700, 9, ANCHOR_TOP | ANCHOR_RIGHT, 0, draw_number},
    {OVERLAY_MISSION_TITLE, 290, 225, ANCHOR_CENTRED, 0, draw_mission_title},
    {OVERLAY_NO_TREE_GROWTH, 200, 34, ANCHOR_TOP, 0, draw_no_tree_growth},
    {OVERLAY_MP_RESULT, 400, 240, ANCHOR_CENTRED, 0, draw_mp_result},
    {OVERLAY_MP_NOTICE, 400, 30, ANCHOR_TOP, 0, draw_mp_notice},
    {OVERLAY_MP_WAITING, 400, 10, ANCHOR_TOP, 0, draw_resync_box, resync_box_input},
    {OVERLAY_WARNING, 725, 447, ANCHOR_BOTTOM, 0, draw_warning},
    {OVERLAY_MP_OWNER, 400, 430, ANCHOR_BOTTOM, 0, draw_owner_name},
    {OVERLAY_MP_LATENCY, 660, 40, ANCHOR_RIGHT, 0, draw_latency_table},
    {OVERLAY_SELECTION_LOCK, 400, 230, ANCHOR_CENTRED, 0, draw_selection_lock},
    {OVERLAY_GAME_SPEED, 770, 9, ANCHOR_CENTRED, 0, draw_game_speed},
    {OVERLAY_MP_PLAYERS, 100, 10, ANCHOR_TOP, 0, draw_player_boxes},
    {OVERLAY_NOTICE_BOX, 0, 8, ANCHOR_TOP, 0, draw_notice_box_overlay},
    {OVERLAY_TIME_LIMIT, 0, 8, ANCHOR_TOP, 0, draw_time_limit_overlay},
    {OVERLAY_LAG_NOTICE, 400, 10, ANCHOR_TOP, 0, draw_lag_notice, lag_notice_input},
};

bool g_overlays_reset = [] {
    reset_overlays();
    return true;
}();

}  // namespace

const OverlayDef* overlay_defs(int32_t& count) {
    count = static_cast<int32_t>(std::size(OVERLAYS));
    return OVERLAYS;
}

const OverlayDef* find_overlay(int32_t id) {
    for (const OverlayDef& d : OVERLAYS)
        if (d.id == id) return &d;
    return nullptr;
}

void reset_overlays() {
    for (ScreenOverlay& o : g_screen_overlays) o = ScreenOverlay{};
    for (const OverlayDef& d : OVERLAYS) g_screen_overlays[d.id].value = d.start_value;
    warning_sound_armed = 0;
}

bool overlay_visible(int32_t id) {
    const ScreenOverlay* o = slot(id);
    return o != nullptr && find_overlay(id) != nullptr && o->value != 0;
}

void show_overlay(int32_t id, int32_t value) {
    ScreenOverlay* o = slot(id);
    if (o == nullptr || find_overlay(id) == nullptr) return;
    if (o->value != value) warning_sound_armed = 0;
    o->value = value;
    o->display_ms = -1;
}

void show_overlay_for(int32_t id, int32_t value, int32_t milliseconds) {
    ScreenOverlay* o = slot(id);
    if (o == nullptr || find_overlay(id) == nullptr) return;
    o->value = value;
    o->display_ms = milliseconds;
    o->start_time = now_ms();
}

void toggle_overlay(int32_t id, int32_t value) {
    ScreenOverlay* o = slot(id);
    if (o == nullptr || find_overlay(id) == nullptr) return;
    o->display_ms = -1;
    o->value = o->value != 0 ? 0 : value;
}

void overlay_screen_position(const OverlayDef& d, int32_t& x, int32_t& y) {
    const Display& disp = g_display;
    const ScreenState& s = g_screen_state;
    const int32_t vertical = d.anchor & 3, horizontal = d.anchor & 12;
    if (vertical == ANCHOR_TOP) {
        y = d.y;
    } else if (vertical == ANCHOR_BOTTOM) {
        y = d.y + disp.height - 600;
        if ((s.screen == SCREEN_EDITOR_VIEW || s.screen == SCREEN_GAME) &&
            (s.sub_screen == PANEL_HIDDEN || s.sub_screen == PANEL_HIDDEN_FROM_UNITS))
            y += 128;
        if (s.screen == SCREEN_GAME_INFO) y -= 20;
    } else {
        y = d.y + (disp.height - 600) / 2;
    }
    if (horizontal == ANCHOR_LEFT) x = d.x;
    else if (horizontal == ANCHOR_RIGHT) x = d.x + disp.width - 800;
    else x = d.x + (disp.width - 800) / 2;
}

std::vector<std::string> wrap_warning_lines(const char* text, int32_t width,
                                            const std::function<int32_t(const std::string&)>& measure) {
    std::vector<std::string> lines;
    if (text == nullptr) return lines;
    std::string line, word;
    auto place_word = [&] {
        if (word.empty()) return;
        if (line.empty()) line = word;
        else if (measure(line + " " + word) <= width) line += " " + word;
        else {
            lines.push_back(line);
            line = word;
        }
        word.clear();
    };
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ' ' || *c == '\n') place_word();
        else word += *c;
    }
    place_word();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void draw_overlays() {
    UiDrawTarget target(1);
    const uint32_t now = now_ms();
    for (int32_t i = static_cast<int32_t>(std::size(OVERLAYS)) - 1; i >= 0; --i) {
        const OverlayDef& d = OVERLAYS[i];
        ScreenOverlay& o = g_screen_overlays[d.id];
        if (o.value == 0) continue;
        int32_t x = 0, y = 0;
        overlay_screen_position(d, x, y);
        target.set(1);
        d.draw(x + target.dx(), y + target.dy(), o.value);
        if (o.display_ms >= 0 && now - o.start_time > static_cast<uint32_t>(o.display_ms)) o.value = 0;
    }
}

bool overlays_input() {
    // The first registered is drawn last, on top of the others: it is asked first.
    for (const OverlayDef& d : OVERLAYS) {
        if (d.input == nullptr || g_screen_overlays[d.id].value == 0) continue;
        int32_t x = 0, y = 0;
        overlay_screen_position(d, x, y);
        if (d.input(x, y, g_screen_overlays[d.id].value)) return true;
    }
    return false;
}

void note_frame_statistics(int32_t duration_ms, int32_t ticks) {
    FrameStatistics& f = g_frame_statistics;
    f.durations[f.next] = std::max(duration_ms, 0);
    f.ticks[f.next] = std::max(ticks, 0);
    f.next = (f.next + 1) % 100;
    f.latest = duration_ms;
    int64_t duration_sum = 0, tick_sum = 0;
    for (int32_t k = 0; k < 100; ++k) {
        duration_sum += f.durations[k];
        tick_sum += f.ticks[k];
    }
    f.frame_ms = static_cast<int32_t>(duration_sum / 100);
    f.frames_per_second = 1000 / std::max(f.frame_ms, 1);
    const int64_t per_tick = std::max<int64_t>(duration_sum / std::max<int64_t>(tick_sum, 1), 1);
    f.ticks_per_second = static_cast<int32_t>(1000 / per_tick);
}

void draw_frame_rate(int32_t x, int32_t y, int32_t value) {
    note_frame_statistics(g_frame_timer.elapsed, g_frame_ticks.ticks_last_frame);
    if (value == -1000) return;
    const FrameStatistics& f = g_frame_statistics;
    TextSystem& t = g_text_system;
    t.draw_number_shadowed(f.latest, x, y + 5, 0, TEXT_WHITE, TEXT_SHADOW, 15, 0, 0);
    t.draw_number_shadowed(f.frame_ms, x + 48, y, 0, TEXT_WHITE, TEXT_SHADOW, 17, 0, 0);
    t.draw_number_shadowed(f.frames_per_second, x + 48, y + 20, 0, TEXT_WHITE, TEXT_SHADOW, 17, 0, 0);
    t.draw_number_shadowed(f.ticks_per_second, x + 48, y + 40, 0, TEXT_WHITE, TEXT_SHADOW, 17, 0, 0);
}

}  // namespace vk
