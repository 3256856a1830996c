#include "ui/frontend/session_search.h"

#include "net/net_session.h"
#include "platform/input/mouse.h"
#include "platform/text/fonts.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/frontend/mp_connect.h"
#include "ui/menu_panels.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "ui/widgets.h"

namespace vk {

namespace {

constexpr int32_t SEARCH_CANCEL = 3;
constexpr int32_t SESSION_TEXTS = 76;
constexpr int32_t SEARCH_TITLE = 20;

void cancel_draw(int32_t) {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    draw_text(get_text(74, 17), cc.x, cc.y + 7, cc.width, cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 18,
              0, 0);
}

Widget g_search_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, session_search_frame, 0},
    {WIDGET_BUTTON, 320, 60, 120, 27, session_search_cancel, SEARCH_CANCEL, cancel_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};
WidgetList g_search_list(g_search_table);

void search_popup_draw(int32_t x, int32_t y, int32_t width, int32_t) {
    draw_text(get_text(SESSION_TEXTS, SEARCH_TITLE), x, y + 23, width, FRONTEND_TEXT_HIGHLIGHT, 17, 0, 0);
}

}  // namespace

void register_session_search_popup() { set_popup_content(POPUP_MP_FIND, search_popup_draw, &g_search_list); }

void enter_command_line_session() {
    const NetSession& s = g_net_session;
    if (s.command_line_mode != 1) return;
    if (s.command_line_host) {
        // Hosting opened the session and joined it; a failure closed it.
        if (s.link) set_screen(SCREEN_LOBBY, 0);
        return;
    }
    set_screen(SCREEN_MP_ENTRY, 0);
    open_popup(g_popup_main, s.entry_popup, 0);
}

void session_search_frame(int32_t) {
    if (g_popup_main.open_id != POPUP_MP_FIND) return;
    auto_join_named_session();
    // The host reached gave no answer: back to the connection popup.
    if (g_net_session.auto_join_state == AUTO_JOIN_UNANSWERED) {
        back_to_connection_popup();
        return;
    }
    if (g_net_session.auto_join_state != AUTO_JOIN_JOINED) return;
    open_popup(g_popup_main, -1, 0);
    set_screen(SCREEN_LOBBY, 0);
}

void session_search_cancel(int32_t) {
    close_session();
    g_net_session.end_search();
    open_popup(g_popup_main, -1, 0);
    set_screen(SCREEN_COMBAT_MENU, 0);
    reset_mouse_clicks();
}

}  // namespace vk
