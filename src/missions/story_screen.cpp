// The story screen (screen 26) and the storyboard's drawing: the background,
// the effect slots layer by layer, the narration text's reveal and scroll,
// the subtitle band, the narration desk's candle and the screen fades.
#include "missions/mission_start.h"
#include "missions/story_scripts.h"
#include "missions/storyboard.h"
#include "platform/core/stopwatch.h"
#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/screens.h"

#include <algorithm>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t COLOUR_PLAIN_TEXT = 0x00FFFFFF;
constexpr int32_t COLOUR_LIGHT_CAPTION = 0x00C2F0EB;  // R 235, G 240, B 194
constexpr int32_t STORY_FONT = 17;
constexpr int32_t MISSION_INTRO = 1000;
constexpr int32_t LAST_MILITARY_MISSION = 21;

Screen g_story_screen;

// A release of a button counts only when its press was seen on this screen:
// the click that brought the player here skips nothing.
int32_t g_left_pressed_here = 0;
int32_t g_right_pressed_here = 0;
// The next screen has been requested (once: the choice moves the campaign on).
int32_t g_handed_on = 0;

bool has_click_area() {
    for (const StoryEffect& e : g_storyboard.effects)
        if (e.kind == STORY_EFFECT_CLICK) return true;
    return false;
}

uint32_t now_ms() { return host() ? host()->millis() : 0; }

int32_t origin_x() { return g_display.game_origin_x; }
int32_t origin_y() { return g_display.game_origin_y; }

// The rows the back surface may be written in, for the text bands.
class RowClip {
public:
    RowClip(int32_t top, int32_t end) {
        g_sprite_store.set_screen_clip(std::max(top, 0), std::min(end, g_display.height));
    }
    ~RowClip() { g_sprite_store.reset_screen_clip(); }
    RowClip(const RowClip&) = delete;
    RowClip& operator=(const RowClip&) = delete;
};

void draw_picture(int32_t slot, int32_t x, int32_t y, int32_t level) {
    SpriteStore& s = g_sprite_store;
    int32_t w = 0, h = 0;
    if (!s.pooled_image_size(slot, w, h)) return;
    const Display& d = g_display;
    // A picture of the whole large display is centred on it.
    int32_t sx = origin_x() + x, sy = origin_y() + y;
    if (w == 1024 && h == 768) {
        sx = (d.width - w) / 2;
        sy = (d.height - h) / 2;
    }
    const bool inside = sx >= 0 && sy >= 0 && sx + w <= d.width && sy + h <= d.height;
    if (level <= 0 || !inside) {
        s.set_pool_clip_full();
        s.draw_pooled_image_clipped(slot, sx, sy);
        return;
    }
    s.draw_pooled_image_tinted(slot, sx, sy, std::min(level, 31));
}

// Darkens the edges of a band of rows: 30 bands of `step` rows each, the
// darkest at the edge.
void shade_band_edges(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t step) {
    for (int32_t i = 0; i < 30; ++i) {
        const int32_t level = 2 + i;  // 2 at the edge: nearly black; 31: nearly untouched
        const int32_t a = top + i * step, b = bottom - (i + 1) * step + 1;
        if (a + step - 1 < b) {
            shade_rect(left, a, right, a + step - 1, level);
            shade_rect(left, b, right, b + step - 1, level);
        }
    }
}

void draw_effects() {
    Storyboard& s = g_storyboard;
    const float factor = story_frame_factor();
    const CursorSet& cur = g_cursor_set;
    const int32_t px = cur.mouse_x - origin_x(), py = cur.mouse_y - origin_y();
    for (int32_t layer = 0; layer < STORY_LAYERS; ++layer) {
        for (StoryEffect& e : s.effects) {
            if (e.kind == STORY_EFFECT_FREE || e.layer != layer) continue;
            if (e.kind == STORY_EFFECT_CLICK) {
                const bool over = px >= e.x && px <= e.x + e.width && py >= e.y && py <= e.y + e.height;
                draw_picture(over ? e.id + 1 : e.id, e.x, e.y, 0);
                continue;
            }
            // Text boxes fade at half the pictures' speed.
            const float step = e.kind == STORY_EFFECT_TEXT ? factor / 2.0f : factor;
            if (e.fade == STORY_FADING_IN) {
                e.level -= step;
                if (e.level < 1.0f) {
                    e.level = 0.0f;
                    e.fade = STORY_STEADY;
                }
            } else if (e.fade == STORY_FADING_OUT) {
                e.level += step;
                if (e.level > 31.0f) {
                    e = StoryEffect{};
                    continue;
                }
            }
            const int32_t level = e.fade == STORY_STEADY ? 0 : static_cast<int32_t>(e.level);
            if (e.kind == STORY_EFFECT_PICTURE) {
                draw_picture(e.id, e.x, e.y, level);
            } else if (e.id >= 0 && e.id < s.text_count) {
                const char* text = s.texts[e.id];
                const int32_t colour = e.colour_choice == 1 ? COLOUR_PLAIN_TEXT : COLOUR_LIGHT_CAPTION;
                const int32_t font = std::clamp(e.font, 15, 19);
                if (e.centred) {
                    draw_text(text, origin_x() + e.x - 400, origin_y() + e.y, 800, colour, font, 0, level);
                } else {
                    g_text_system.draw_wrapped_text(text, origin_x() + e.x, origin_y() + e.y, std::max(e.width, 1),
                                                    colour, font, level);
                }
            }
        }
    }
}

// The narration text rises through a 540 x 220 window at (20, 20).
void draw_reveal() {
    const Storyboard& s = g_storyboard;
    if (!s.reveal_on || s.reveal_text < 0 || s.reveal_text >= s.text_count) return;
    const int32_t offset = std::min(static_cast<int32_t>((now_ms() - s.reveal_start) / 80), 580);
    const int32_t wx = origin_x() + 20, wy = origin_y() + 20;
    {
        RowClip clip(wy, wy + 220);
        g_text_system.draw_wrapped_text(s.texts[s.reveal_text], wx + 15, wy + 205 - offset, 525, COLOUR_LIGHT_CAPTION,
                                        STORY_FONT, 0);
    }
    shade_band_edges(wx, wy, wx + 539, wy + 219, 2);
}

// The picture narration's text rises in a column at x 400 from y 520.
void draw_scroll() {
    Storyboard& s = g_storyboard;
    if (!s.scroll_on || s.scroll_text < 0 || s.scroll_text >= s.text_count) return;
    const int32_t risen = static_cast<int32_t>((now_ms() - s.scroll_start) / 44);
    const int32_t top = 520 - risen;
    if (top + s.scroll_height < 80) return;  // it has left the column
    const int32_t x = origin_x() + 400, y0 = origin_y() + 80, y1 = origin_y() + 520;
    {
        RowClip clip(y0, y1);
        g_text_system.draw_wrapped_text(s.texts[s.scroll_text], x + 5, origin_y() + top + 5, 340, COLOUR_LIGHT_CAPTION,
                                        STORY_FONT, 0);
    }
    shade_band_edges(x, y0, x + 349, y1 - 1, 1);
}

// Seconds the subtitle band holds still, by the text table's language.
uint32_t subtitle_hold_ms() {
    const char* language = get_text(TEXT_GROUP_LANGUAGE, 0);
    if (std::strcmp(language, "german") == 0) return 12000;
    if (std::strcmp(language, "french") == 0) return 12500;
    return 15000;
}

void draw_subtitle() {
    const Storyboard& s = g_storyboard;
    if (s.subtitle_mode == 0 || s.subtitle_text < 0 || s.subtitle_text >= s.text_count) return;
    const bool top_band = s.subtitle_mode == 1;
    const int32_t band_top = top_band ? 8 : 408, band_end = top_band ? 192 : 592;
    // The band stands clear of the speaker on its side.
    const bool speaker_left = top_band ? s.speaker_layout == 1 : s.speaker_layout == 0;
    const int32_t x = origin_x() + (speaker_left ? 224 : 32);
    int32_t risen = 0;
    const uint32_t since = now_ms() - s.subtitle_start, hold = subtitle_hold_ms();
    if (s.subtitle_height >= 144 && since > hold) risen = static_cast<int32_t>((since - hold) / 80);
    {
        RowClip clip(origin_y() + band_top, origin_y() + band_end);
        g_text_system.draw_wrapped_text(s.texts[s.subtitle_text], x + 4, origin_y() + band_top + 8 - risen, 536,
                                        COLOUR_PLAIN_TEXT, STORY_FONT, 0);
    }
    shade_band_edges(x, origin_y() + band_top, x + 543, origin_y() + band_end - 1, 1);
}

// The narration desk's candle: 13 steps forwards and back, one per 50 ms.
void draw_candle() {
    const Storyboard& s = g_storyboard;
    if (s.panel_mode != 1 || s.candle_first < 0) return;
    const int32_t phase = static_cast<int32_t>((now_ms() - s.candle_start) / 50) % 24;
    const int32_t step = phase < 13 ? phase : 24 - phase;
    SpriteStore& store = g_sprite_store;
    const int32_t x = origin_x() - 112, y = origin_y() + 309;
    store.set_pool_clip_full();
    store.draw_pooled_image_clipped(s.candle_first + step, x, y);
    const int32_t flame = s.candle_first + 13 + step, alpha = s.candle_first + 26 + step;
    // The flame is blended over the candle wherever the candle shows, also
    // when the desk's edge cuts it.
    int32_t w = 0, h = 0;
    if (store.pooled_image_size(flame, w, h)) {
        if (store.pooled_image_size(alpha, w, h)) store.draw_pooled_image_masked(flame, alpha, x, y, 0);
        else store.draw_pooled_image_clipped(flame, x, y);
    }
}

// The whole-screen and rectangle fades move on and shade what is drawn.
void draw_screen_fade() {
    Storyboard& s = g_storyboard;
    if (s.screen_fade_mode == 0) return;
    const float factor = story_frame_factor();
    const bool whole = s.screen_fade_mode <= 2;
    const float step = whole ? factor / 2.0f : factor;
    const bool rising = s.screen_fade_mode == 1 || s.screen_fade_mode == 3;
    s.screen_fade_level += rising ? step : -step;
    if (rising && s.screen_fade_level > 31.0f) {
        s.screen_fade_mode = 0;
        return;
    }
    if (!rising && s.screen_fade_level < 0.0f) {
        s.screen_fade_mode = 0;
        s.screen_fade_level = 0.0f;
        // The screen is left plain.
        storyboard_add_background(0, 0);
        story_fill_screen(g_display.ui_colours[COLOUR_BLACK]);
        return;
    }
    const int32_t level = static_cast<int32_t>(s.screen_fade_level);
    const Display& d = g_display;
    if (whole) {
        shade_rect(0, 0, d.width - 1, d.height - 1, level);
    } else {
        const int32_t x = origin_x() + s.fade_rect[0], y = origin_y() + s.fade_rect[1];
        if (s.fade_rect[2] > 0 && s.fade_rect[3] > 0)
            shade_rect(x, y, x + s.fade_rect[2] - 1, y + s.fade_rect[3] - 1, level);
    }
}

// The screen that follows the story.
int32_t next_screen() {
    GameFacts& f = g_game_facts;
    if (f.mission == MISSION_INTRO) return SCREEN_PLAYER_NAME;
    if (f.campaign_phase == 2 && f.game_mode == GAME_MODE_MILITARY) {
        if (f.mission <= LAST_MILITARY_MISSION) {
            f.campaign_phase = 0;
            return SCREEN_CAMPAIGN_MAP;
        }
        if (g_storyboard.campaign_completed) return SCREEN_CAMPAIGN_MAP;
        g_frontend_menus.end_credits = 1;
        return SCREEN_CREDITS;
    }
    // A military mission's opening scene leads to its briefing.
    if (f.campaign_phase == 0 && f.game_mode == GAME_MODE_MILITARY && mission_exists(f.mission)) return SCREEN_BRIEFING;
    return SCREEN_MAIN_MENU;
}

}  // namespace

void story_draw() {
    Storyboard& s = g_storyboard;
    const Display& d = g_display;
    if (d.back_pixels == nullptr) return;
    if (s.background_mode == 1) {
        story_fill_screen(d.ui_colours[COLOUR_BLACK]);
        draw_picture(s.background_picture, 0, 0, 0);
    } else {
        story_fill_screen(d.ui_colours[COLOUR_BLACK]);
    }
    draw_effects();
    draw_reveal();
    draw_scroll();
    draw_subtitle();
    draw_candle();
    draw_screen_fade();
}

void story_on_enter(int32_t) {
    storyboard_clear();
    g_left_pressed_here = g_right_pressed_here = 0;
    g_handed_on = 0;
    const GameFacts& f = g_game_facts;
    story_script_campaign(f.mission, f.campaign_phase);
    g_frame_pacer.start_frame_pacing();
    g_storyboard.frame_counter = 0;
}

void story_on_redraw() {
    const Display& d = g_display;
    story_fill_screen(d.ui_colours[COLOUR_BLACK]);
    if (!storyboard_ended()) story_draw();
}

void story_on_frame() {
    Storyboard& s = g_storyboard;
    g_frame_pacer.wait_frame_pacing();
    // A right click ends the story, a left click skips to its next part.
    const CursorSet& cur = g_cursor_set;
    if (cur.left_pressed) g_left_pressed_here = 1;
    if (cur.right_pressed) g_right_pressed_here = 1;
    if (cur.right_released && g_right_pressed_here) {
        g_right_pressed_here = 0;
        storyboard_skip_all();
    } else if (cur.left_released && g_left_pressed_here) {
        g_left_pressed_here = 0;
        // Where the story offers its own click areas, they take the click.
        if (!has_click_area()) storyboard_skip_to_marker();
    }
    storyboard_run();
    if (!storyboard_ended()) story_draw();
    ++s.frame_counter;
    if (storyboard_ended() && !g_handed_on) {
        g_handed_on = 1;
        set_screen(next_screen(), 0);
    }
}

void register_story_screen() {
    register_screen(g_story_screen, SCREEN_STORY, story_on_enter, story_on_redraw, story_on_frame);
}

}  // namespace vk
