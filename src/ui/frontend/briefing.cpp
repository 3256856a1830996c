#include "ui/frontend/briefing.h"

#include "missions/mission_start.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_system.h"
#include "ui/help.h"
#include "ui/ingame/game_views.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"

#include <cstdio>

namespace vk {

namespace {

Screen g_briefing_screen;

void stop_briefing_speech() {
    stop_stream(3);
    stop_stream(4);
}

// Entered, the briefing goes on as its Start button does.
void briefing_enter(int32_t) {
    const Display& d = g_display;
    fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    briefing_action(BRIEFING_START);
}

void briefing_draw() {}

}  // namespace

void briefing_action(int32_t id) {
    ScreenState& s = g_screen_state;
    GameFacts& f = g_game_facts;
    if (g_menu_panel_stack.open_panel != 0) return;
    if (id == BRIEFING_BACK) {
        close_help();
        stop_briefing_speech();
        set_screen(SCREEN_MAIN_MENU, 0);
        return;
    }
    if (id == BRIEFING_HELP) {
        if (f.game_mode != GAME_MODE_MILITARY && f.game_mode != GAME_MODE_ECONOMIC) return;
        char page[32];
        std::snprintf(page, sizeof page, "mission%d.hlp", f.mission);
        open_help_briefing(intern_help_file(page));
        return;
    }
    if (id != BRIEFING_START) return;
    close_help();
    if (s.briefing_from_game) {
        set_screen(SCREEN_GAME, 0);
        return;
    }
    if (f.game_mode != GAME_MODE_CUSTOM) {
        if (f.mission <= 0) f.mission = 1;
        s.editor_page = EDITOR_PAGE_DEFAULT;
        const int32_t r = mission_start(f.mission);
        if (r != SAVE_OK) {
            // The running world is as it was; the player is back in the menus.
            std::fprintf(stderr, "mission %d could not be started (error %d)\n", f.mission, r);
            f.game_in_progress = 0;
            stop_briefing_speech();
            set_screen(SCREEN_MAIN_MENU, 0);
            reset_mouse_clicks();
            return;
        }
        // The mission runs from the briefing (set after the map's load, which
        // carries a phase of its own).
        f.campaign_phase = 1;
        g_net_session.queue_chore(CHORE_JOIN);
        // A mission's world runs from here, as every other start's does.
        enter_game_view();
    } else {
        f.game_page = BUILD_PAGE_CASTLE;
        set_screen(SCREEN_GAME, 0);
    }
    clear_menu_panel_history();
    stop_briefing_speech();
    reset_mouse_clicks();
}

void register_briefing_screen() {
    if (find_screen(SCREEN_BRIEFING) == nullptr)
        register_screen(g_briefing_screen, SCREEN_BRIEFING, briefing_enter, briefing_draw, briefing_draw);
}

}  // namespace vk
