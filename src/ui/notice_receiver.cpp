#include "ui/notice_receiver.h"

#include "net/game_facts.h"
#include "net/game_notices.h"
#include "ui/hint_line.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/overlays.h"
#include "ui/popups.h"
#include "ui/screens.h"

namespace vk {

namespace {
bool g_draining = false;
}  // namespace

void drain_game_notices() {
    // A notice's own request does not drain again.
    if (g_draining) return;
    g_draining = true;
    GameNotice n;
    while (g_game_notices.take(n)) {
        const int32_t* a = n.args;
        switch (n.kind) {
            case NOTICE_REDRAW_PANEL: g_screen_state.panel_redraw = 1; break;
            case NOTICE_HINT: hint_line_set(a[0], a[1], a[2], a[3], a[4], a[5]); break;
            case NOTICE_GAME_VIEW: set_screen(SCREEN_GAME, 0); break;
            case NOTICE_BUILDING_GONE:
                if (g_screen_state.screen == SCREEN_GAME_INFO && g_panel_selection.building == a[0])
                    set_screen(SCREEN_GAME, 0);
                break;
            case NOTICE_PAGE_TO_PERSON:
                if (g_screen_state.screen == SCREEN_GAME_INFO && g_panel_selection.building == a[0]) {
                    g_panel_selection.building = 0;
                    g_panel_selection.chimp = a[1];
                }
                break;
            case NOTICE_OVERLAY:
                if (a[2] > 0) {
                    show_overlay_for(a[0], a[1], a[2]);
                } else {
                    show_overlay(a[0], a[1]);
                }
                break;
            case NOTICE_VIEW_RESET: reset_panel_view(); break;
            case NOTICE_ANSWER_YES:
                static_assert(GAME_QUESTION_LEAVE == MENU_QUESTION_LEAVE);
                g_menu_panel_stack.question = a[0];
                menu_confirm(MENU_ANSWER_YES);
                break;
            case NOTICE_POPUP:
                if (a[0] > 0) {
                    if (a[2] != 0) g_menu_panel_stack.question = a[2];
                    open_popup(g_popup_main, a[0], 1);
                } else if (a[1] == 0 || g_popup_main.open_id == a[1]) {
                    open_popup(g_popup_main, -1, 0);
                }
                break;
            case NOTICE_SCREEN: set_screen(a[0], 0); break;
            default: break;
        }
    }
    g_draining = false;
}

}  // namespace vk
