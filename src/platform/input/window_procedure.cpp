#include "platform/input/window_procedure.h"

#include "platform/core/strings.h"
#include "platform/display/display.h"
#include "platform/input/hot_keys.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_system.h"
#include "platform/video/video_player.h"

namespace vk {

KeyState g_key_state;

namespace {

GameViewQuery g_game_view_query = nullptr;

bool game_view_shown() { return g_game_view_query != nullptr && g_game_view_query() != 0; }

void on_activate_app(bool active) {
    Display& d = g_display;
    if (active) {
        d.app_active = 1;
    } else {
        d.app_active = 0;
        d.restore_pending = 1;
        silence_on_deactivate();
    }
    if (d.restore_pending && d.app_active) {
        if (d.restore_surfaces()) d.restore_display();
        reset_mouse_clicks();
        reset_mouse_tracker();
    }
    d.present_request = 1;
}

// A released arrow key ends its scrolling; Down also ends the latch of the
// height-view change.
void on_key_up(int32_t key) {
    KeyScroll& k = g_key_scroll;
    switch (key) {
        case vkey::LEFT: k.left_key = 0; break;
        case vkey::RIGHT: k.right_key = 0; break;
        case vkey::UP: k.up_key = 0; break;
        case vkey::DOWN:
            k.down_key = 0;
            g_key_state.down_latch = 0;
            break;
        default: break;
    }
}

// A character typed on the keyboard arrives as a Unicode code point; the game
// takes it as a byte of its code page, and drops what the page cannot show.
void on_char(int32_t code_point) {
    if (code_point <= 0) return;
    const int32_t c = unicode_to_ansi(static_cast<uint32_t>(code_point));
    if (c < 0) return;
    g_edit_fields.text_field_type_char(c);
    g_edit_fields.push_key(c);
}

}  // namespace

void set_game_view_query(GameViewQuery query) { g_game_view_query = query; }

void window_procedure(const WindowMessage& m) {
    Display& d = g_display;
    Host* h = host();
    switch (m.kind) {
        case Msg::Create:
        case Msg::Move:
            if (!d.full_screen) {
                d.skip_presents = 10;
                d.restore_display();
                if (h) d.screen_rect = h->client_rect_on_desktop();
            }
            break;
        case Msg::Size:
            if (!d.full_screen) {
                d.restore_display();
                if (h) d.screen_rect = h->client_rect_on_desktop();
            } else if (h) {
                DesktopInfo desk = h->desktop();
                d.screen_rect = Rect{0, 0, desk.width, desk.height};
            }
            break;
        case Msg::Destroy:
            d.quit_state = 3;
            d.window = 0;
            if (h) h->post_message(Msg::Quit);
            break;
        case Msg::SetFocus:
            resume_all_sound();
            video_pause(0, false);
            video_pause(1, false);
            break;
        case Msg::KillFocus:
            pause_all_sound();
            video_pause(0, true);
            video_pause(1, true);
            break;
        case Msg::Paint:
            if (!game_view_shown()) {
                d.present_request = 2;
                d.present_frame(1);
            }
            d.present_request = 2;
            redraw_all = 1;
            break;
        case Msg::Close:
        case Msg::Quit:
            d.quit_state = 3;
            // The default handling of a close request destroys the window;
            // the host then sends the Destroy message.
            if (m.kind == Msg::Close && d.window) d.shutdown_display();
            break;
        case Msg::ActivateApp: on_activate_app(m.key != 0); break;
        case Msg::DisplayChange:
            d.desktop_width = m.x;
            d.desktop_height = m.y;
            break;
        case Msg::KeyDown:
            g_key_state.key_pressed = 1;
            hot_key_down(m.key, m.repeat == 0);
            break;
        case Msg::SysKeyDown:
            g_key_state.key_pressed = 1;
            alt_key_down(m.key, m.repeat == 0);
            break;
        case Msg::KeyUp:
        // A key released while Alt is held arrives as a system key; an arrow
        // released so must still end its scrolling.
        case Msg::SysKeyUp: on_key_up(m.key); break;
        case Msg::Char: on_char(m.key); break;
        case Msg::MouseMove: set_mouse_event(m.x, m.y, MOUSE_MOVE); break;
        // The window asks for no double-click messages: a second click is
        // an ordinary press.
        case Msg::LButtonDown:
        case Msg::LButtonDblClk: set_mouse_event(m.x, m.y, MOUSE_LEFT_DOWN); break;
        case Msg::LButtonUp: set_mouse_event(m.x, m.y, MOUSE_LEFT_UP); break;
        case Msg::RButtonDown:
        case Msg::RButtonDblClk: set_mouse_event(m.x, m.y, MOUSE_RIGHT_DOWN); break;
        case Msg::RButtonUp: set_mouse_event(m.x, m.y, MOUSE_RIGHT_UP); break;
        case Msg::MButtonDown: set_mouse_event(m.x, m.y, MOUSE_MIDDLE_DOWN); break;
        case Msg::MButtonUp: set_mouse_event(m.x, m.y, MOUSE_MIDDLE_UP); break;
        case Msg::MouseWheel: set_wheel_delta(m.wheel); break;
        default: break;
    }
}

void refresh_key_state() {
    Host* h = host();
    KeyState& k = g_key_state;
    k.ctrl = k.shift = k.alt = 0;
    if (!h) return;
    if (h->key_down(vkey::SHIFT)) k.shift = 1;
    if (h->key_down(vkey::CONTROL)) k.ctrl = 1;
    if (h->key_down(vkey::MENU)) k.alt = 1;
    if (!h->key_down(vkey::DOWN)) k.down_latch = 0;
    if (!h->key_down('V')) k.v_latch = 0;
}

}  // namespace vk
