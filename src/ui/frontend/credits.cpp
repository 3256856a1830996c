#include "ui/frontend/credits.h"

#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sprites/sprite_store.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/help.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>

namespace vk {

CreditsState g_credits;

namespace {

constexpr uint32_t FADE_STEP_MS = 50;     // one level of the picture's fade
constexpr uint32_t HOLD_MS = 20000;       // a picture shown in full before it fades out
constexpr uint32_t SCROLL_STEP_MS = 30;   // one pixel of the text
constexpr uint32_t HURRY_MS = 60;         // Down held: the text's clock moves on this much a frame
constexpr uint32_t HURRY_SHIFT_MS = 200;  // with Shift
constexpr int32_t FULL_SHADE = 32;

Screen g_credits_screen;

uint32_t now_ms() { return host() != nullptr ? host()->millis() : 0; }

bool closing() { return g_frontend_menus.end_credits != 0; }

void draw_credits() {
    const CreditsState& c = g_credits;
    const Display& d = g_display;
    UiDrawTarget target(0);
    const int32_t index = closing() ? 0 : std::clamp(c.picture, 0, CREDITS_PICTURES - 1);
    draw_frontend_picture(c.slot[index]);
    if (c.shade >= FULL_SHADE) return;
    const int32_t level = std::max(c.shade, 0);
    if (closing()) shade_rect(0, 0, d.width / 2 - 1, d.height - 1, level);
    else shade_rect(d.game_origin_x, d.game_origin_y, d.game_origin_x + 399, d.game_origin_y + 599, level);
}

// The text's window asks for a fresh drawing over the picture.
void redraw_text() { g_help_viewer.side_redraw = 1; }

}  // namespace

bool credits_step(uint32_t now, uint32_t hurry_ms) {
    CreditsState& c = g_credits;
    bool moved = false;
    // The picture's fade.
    const int32_t steps = static_cast<int32_t>((now - c.fade_start) / FADE_STEP_MS);
    if (c.fade_state == 1) {
        const int32_t shade = std::min(steps, FULL_SHADE);
        moved = moved || shade != c.shade;
        c.shade = shade;
        if (shade >= FULL_SHADE) {
            c.fade_state = 0;
            c.fade_start = now;
        }
    } else if (c.fade_state == -1) {
        const int32_t shade = std::max(FULL_SHADE - steps, 0);
        moved = moved || shade != c.shade;
        c.shade = shade;
        if (shade <= 0) {
            c.picture = (c.picture + 1) % CREDITS_PICTURES;
            c.fade_state = 1;
            c.fade_start = now;
        }
    } else if (!closing() && now - c.fade_start > HOLD_MS) {
        c.fade_state = -1;
        c.fade_start = now;
    }
    // The text: one pixel every 30 ms from below the window, again from
    // below once it has all gone by.
    c.scroll_start -= hurry_ms;
    HelpViewer& v = g_help_viewer;
    const int32_t offset = static_cast<int32_t>((now - c.scroll_start) / SCROLL_STEP_MS) + CREDITS_SCROLL_START;
    if (offset != v.scroll) {
        v.scroll = offset;
        moved = true;
    }
    if (offset > std::max(v.content_height, 0)) {
        v.scroll = CREDITS_SCROLL_START;
        c.scroll_start = now;
        moved = true;
    }
    if (moved) redraw_text();
    return moved;
}

void credits_on_enter(int32_t) {
    CreditsState& c = g_credits;
    c = CreditsState{};
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    if (closing()) {
        c.slot[0] = store.load_image_to_pool("end_credit.tgx");
    } else {
        const char* const names[CREDITS_PICTURES] = {"credits_1.tgx", "credits_2.tgx", "credits_3.tgx",
                                                     "credits_4.tgx"};
        for (int32_t k = 0; k < CREDITS_PICTURES; ++k) c.slot[k] = store.load_image_to_pool(names[k]);
    }
    open_help_side(intern_help_file("credits.hlp"));
    g_help_viewer.scroll = CREDITS_SCROLL_START;
    const uint32_t now = now_ms();
    c.picture = 0;
    c.shade = 0;
    c.fade_state = 1;
    c.fade_start = c.scroll_start = now;
    c.left_was_down = g_cursor_set.left_down;
    const Display& d = g_display;
    UiDrawTarget target(0);
    fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
}

void credits_on_redraw() {
    draw_credits();
    redraw_text();
}

void credits_on_frame() {
    CreditsState& c = g_credits;
    Host* h = host();
    uint32_t hurry = 0;
    if (h != nullptr && h->key_down(vkey::DOWN)) hurry = h->key_down(vkey::SHIFT) ? HURRY_SHIFT_MS : HURRY_MS;
    credits_step(now_ms(), hurry);
    // The text's window is drawn over the picture: both every frame.
    draw_credits();
    redraw_text();
    // A left press anywhere (the text's window takes the press from the
    // screen's widgets, so the button itself is watched) leaves.
    const int32_t down = g_cursor_set.left_down;
    const bool pressed = down != 0 && c.left_was_down == 0;
    c.left_was_down = down;
    if (!pressed) return;
    close_help();
    set_screen(SCREEN_MAIN_MENU, 0);
    open_popup(g_popup_main, POPUP_NONE, 0);
}

namespace {

Widget g_credits_table[] = {{}};

}  // namespace

WidgetList g_credits_list(g_credits_table);

void register_credits_screen() {
    register_screen(g_credits_screen, SCREEN_CREDITS, credits_on_enter, credits_on_redraw, credits_on_frame);
}

}  // namespace vk
