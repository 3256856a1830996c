#include "ui/notice_receiver.h"

#include "military/selection.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "ui/editor_menus.h"
#include "ui/hint_line.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/frontend/campaign_progress.h"
#include "ui/menu_panels.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "world/world_map.h"

namespace vk {

namespace {
bool g_draining = false;

// The speaker box's place: from the layout's left and the screen's foot.
constexpr int32_t SPEAKER_BOX_X = 725;
constexpr int32_t SPEAKER_BOX_FROM_FOOT = 153;
// The text field that closing the menu panels selects after a mission's end.
constexpr int32_t OUTCOME_EDIT_FIELD = 9;
// The continue-or-finish question's panel.
constexpr int32_t OUTCOME_QUESTION_PANEL = 29;

// A hidden panel of the game view comes back (its page before it) and the
// view is entered again.
void bring_back_hidden_panel() {
    ScreenState& s = g_screen_state;
    if (s.screen != SCREEN_GAME || !is_panel_hidden()) return;
    restore_panel_page();
    if (g_game_facts.game_page == PANEL_HIDDEN) g_game_facts.game_page = BUILD_PAGE_CASTLE;
    set_screen(s.screen, 0);
}

// The scenario's calls on the game view's page: 0 a hidden panel comes
// back; 1 the outcome leaves the unit-command page; 2 every lord was given
// to the local lord (the castle's page everywhere).
void restore_panel_for_scenario(int32_t why) {
    ScreenState& s = g_screen_state;
    const bool units_page = s.sub_screen == PANEL_UNIT_COMMANDS || s.sub_screen == PANEL_HIDDEN_FROM_UNITS;
    if (why == 0) {
        bring_back_hidden_panel();
    } else if (why == 1) {
        if (s.screen != SCREEN_GAME || !units_page) return;
        g_game_facts.game_page = BUILD_PAGE_CASTLE;
        set_screen(SCREEN_GAME, 0);
    } else {
        s.hidden_from_page = BUILD_PAGE_CASTLE;
        if (s.screen == SCREEN_GAME_INFO && s.sub_screen == PANEL_PAGE_STOCKS) set_screen(SCREEN_GAME_INFO, 0);
        if (s.screen == SCREEN_GAME && units_page) {
            g_game_facts.game_page = PANEL_UNIT_COMMANDS;
            set_screen(SCREEN_GAME, 0);
        }
    }
}

void open_speaker_box(bool with_video) {
    if (with_video) {
        g_game_view.message_video_on = 1;
        bring_back_hidden_panel();
    }
    if (g_popup_slider.open_id == POPUP_SPEAKER_MESSAGE) return;
    const Display& d = g_display;
    open_popup_at(g_popup_slider, POPUP_SPEAKER_MESSAGE, d.game_origin_x + SPEAKER_BOX_X,
                  d.height - SPEAKER_BOX_FROM_FOOT);
}

void show_mission_outcome(int32_t screen, bool ask_continue, bool custom) {
    open_popup(g_popup_main, -1, 1);
    open_popup(g_popup_slider, -1, 1);
    MenuPanelStack& m = g_menu_panel_stack;
    m.saved_edit_field = OUTCOME_EDIT_FIELD;
    close_menu_panels();
    show_overlay(OVERLAY_MP_NOTICE, 0);
    if (custom && editor_test_run != 0) {
        // The editor's test run of a map goes back to the editor.
        outcome_popup_state = 0;
        m.question = MENU_QUESTION_LEAVE;
        menu_confirm(MENU_ANSWER_YES);
        return;
    }
    if (ask_continue) {
        m.question = MENU_QUESTION_SCENARIO_WON;
        push_menu_panel(OUTCOME_QUESTION_PANEL);
    } else if (screen > 0) {
        if (screen == SCREEN_BRIEFING) g_screen_state.briefing_from_game = 0;
        if (screen == SCREEN_VICTORY) campaign_mission_won();
        set_screen(screen, 0);
    }
}
}  // namespace

// The end of a networked game on this machine: the result box counts its
// time from now, the unit-command page goes back to the saved page and
// nothing stays selected or held on the pointer.
void show_game_result() {
    show_overlay(OVERLAY_MP_RESULT, 1);
    g_screen_overlays[OVERLAY_MP_RESULT].start_time = host() ? host()->millis() : 0;
    ScreenState& s = g_screen_state;
    if (s.screen == SCREEN_GAME && (s.sub_screen == PANEL_UNIT_COMMANDS || s.sub_screen == PANEL_HIDDEN_FROM_UNITS)) {
        g_game_facts.game_page = s.return_page != 0 ? s.return_page : BUILD_PAGE_CASTLE;
        set_screen(SCREEN_GAME, 0);
    }
    g_world_map.pointer_mode = 0;
    if (g_chimp_manager.selected_count > 0) deselect_all_chimps();
    g_cursor_set.clear_drag_box();
    g_map_pointer.pointer_state = POINTER_NOTHING_SELECTED;
    g_map_pointer.hovered_person = 0;
}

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
            case NOTICE_SPEAKER_BOX: open_speaker_box(a[0] != 0); break;
            case NOTICE_RESTORE_PANEL: restore_panel_for_scenario(a[0]); break;
            case NOTICE_MISSION_OUTCOME: show_mission_outcome(a[0], a[1] != 0, a[2] != 0); break;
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
            case NOTICE_GAME_DECIDED: show_game_result(); break;
            default: break;
        }
    }
    g_draining = false;
}

}  // namespace vk
