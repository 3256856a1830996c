#include "platform/input/window_procedure.h"

#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_system.h"
#include "platform/video/video_player.h"
#include "ui/screens.h"

namespace vk {

KeyState g_key_state;

namespace {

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

}  // namespace

// The window messages. Keys, characters and the mouse are handled by the
// input work that comes later; until then they take the default handling.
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
            if (!is_game_screen()) {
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
        case Msg::ActivateApp:
            on_activate_app(m.key != 0);
            break;
        case Msg::DisplayChange:
            d.desktop_width = m.x;
            d.desktop_height = m.y;
            break;
        case Msg::KeyDown:
        case Msg::SysKeyDown:
            g_key_state.key_pressed = 1;
            break;
        default:
            break;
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
