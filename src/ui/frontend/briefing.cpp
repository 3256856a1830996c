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

#include "missions/scenario.h"
#include "missions/scores.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

int32_t objective_enabled[BRIEFING_OBJECTIVES];
int32_t objective_amount[BRIEFING_OBJECTIVES];
int32_t objective_param[BRIEFING_OBJECTIVES];
int32_t objective_met[BRIEFING_OBJECTIVES];

namespace {

constexpr int32_t BRIEFING_TEXT_HIGHLIGHT = 0x00CCFAFF;
constexpr int32_t BRIEFING_TEXT = 0x00C2F0EB;

Screen g_briefing_screen;
int32_t g_briefing_picture = -1;

void stop_briefing_speech() {
    stop_stream(3);
    stop_stream(4);
}

bool campaign_mode() {
    const int32_t mode = g_game_facts.game_mode;
    return mode == GAME_MODE_MILITARY || mode == GAME_MODE_ECONOMIC;
}

// The level is offered from the fourth military mission on and in every
// economic one.
bool level_offered() {
    const GameFacts& f = g_game_facts;
    if (!campaign_mode() || g_screen_state.briefing_from_game) return false;
    return f.game_mode == GAME_MODE_ECONOMIC || f.mission > 3;
}

// Before a campaign mission the screen shows the mission's name, its
// objectives and the level, with Start and Back. Opened from the game, or
// for a custom scenario, it goes on at once as Start does.
void briefing_enter(int32_t) {
    const Display& d = g_display;
    fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    GameFacts& f = g_game_facts;
    if (g_screen_state.briefing_from_game || !campaign_mode()) {
        briefing_action(BRIEFING_START);
        return;
    }
    f.game_in_progress = 0;
    if (f.mission < 1) f.mission = 1;
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_briefing_picture = store.load_image_to_pool("briefing_screen_background.tgx");
    mission_preload(f.mission);
    std::memset(g_scenario.condition_status, 0, sizeof g_scenario.condition_status);
    if (f.game_mode == GAME_MODE_MILITARY) level_choice = f.mission <= 3 ? 1 : g_screen_state.levels[0];
    else level_choice = g_screen_state.levels[1];
    briefing_collect_objectives();
}

void draw_plain_button(const char* label) {
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
              d.ui_colours[cc.hover ? COLOUR_GOLD : COLOUR_PARCHMENT]);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    draw_text(label, cc.x, cc.y + cc.height / 2 - 7, cc.width, 0, 18, 0, 0);
}

void briefing_draw_button(int32_t id) {
    const CurrentControl& cc = current_control;
    if (id == BRIEFING_LEVEL) {
        if (!level_offered()) return;
        shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 14);
        const int32_t colour = cc.hover ? BRIEFING_TEXT_HIGHLIGHT : BRIEFING_TEXT;
        draw_text(get_text(5, 24), cc.x + 10, cc.y + 7, 0, colour, 18, 0, 0);
        draw_text(get_text(5, 19 + std::clamp(level_choice, 0, 3)), cc.x + cc.width - 10, cc.y + 7, -1, colour, 18, 0,
                  0);
        return;
    }
    draw_plain_button(get_text(5, id == BRIEFING_START ? 13 : 12));
}

void briefing_draw() {
    const Display& d = g_display;
    const GameFacts& f = g_game_facts;
    fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    if (g_briefing_picture >= 0) draw_frontend_picture(g_briefing_picture);
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    const int32_t name_item = f.game_mode == GAME_MODE_ECONOMIC ? f.mission - 11 : f.mission;
    draw_text(get_text(197, name_item), ox, oy + 12, 800, BRIEFING_TEXT_HIGHLIGHT, 17, 0, 0);
    draw_text(get_text(81, 0), ox + 30, oy + 50, 0, BRIEFING_TEXT_HIGHLIGHT, 18, 0, 0);
    int32_t y = oy + 100;
    char amount[16];
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k) {
        if (!objective_enabled[k]) continue;
        int32_t item = k < 20 ? k : k + 1;
        if (item == 5 || item == 6 || item == 17) item = 7;
        if (item == 15) item = 8;
        draw_text(get_text(81, item), ox + 30, y, 0, BRIEFING_TEXT, 18, 0, 0);
        if (k == 1 || k == 4 || k == 5 || k == 6 || k == 7 || k == 17 || (k >= 20 && k <= 23)) {
            std::snprintf(amount, sizeof amount, "%d", objective_amount[k]);
            const int32_t x = ox + 250;
            draw_text(amount, x, y, 0, BRIEFING_TEXT, 18, 0, 0);
            if ((k == 5 || k == 6 || k == 7 || k == 17) && objective_param[k] > 0)
                draw_text(get_text(2, objective_param[k]), x + 60, y, 0, BRIEFING_TEXT, 18, 0, 0);
        }
        y += 30;
    }
}

}  // namespace

void briefing_collect_objectives() {
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k)
        objective_enabled[k] = objective_amount[k] = objective_param[k] = objective_met[k] = 0;
    const Scenario& sc = g_scenario;
    const int32_t count = std::clamp(sc.event_count, 0, SCENARIO_EVENTS);
    for (int32_t e = 0; e < count; ++e) {
        const ScenarioEvent& ev = sc.events[e];
        if (ev.kind != EVENT_TRIGGER) continue;
        const int32_t action = ev.trigger.action;
        if (action != TRIGGER_ACTION_VICTORY && action != TRIGGER_ACTION_MESSAGE_THEN_VICTORY) continue;
        for (int32_t k = 0; k < BRIEFING_OBJECTIVES && k < TRIGGER_CONDITIONS; ++k) {
            const TriggerCondition& c = ev.trigger.conditions[k];
            objective_enabled[k] = c.on;
            objective_met[k] = sc.condition_status[e][k];
            objective_param[k] = c.parameter;
            const bool scaled = k == 1 || k == 4 || k == 5 || k == 6 || k == 7 || k == 17;
            objective_amount[k] = scaled ? scale_by_level(c.amount) : c.amount;
        }
        return;  // the first victory trigger
    }
}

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
    if (id == BRIEFING_LEVEL) {
        if (!level_offered()) return;
        level_choice = (level_choice + 1) % 4;
        g_screen_state.levels[f.game_mode == GAME_MODE_ECONOMIC ? 1 : 0] = level_choice;
        briefing_collect_objectives();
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

namespace {

Widget briefing_button(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    Widget b;
    b.kind = WIDGET_BUTTON;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.on_input = briefing_action;
    b.user_id = id;
    b.on_draw = briefing_draw_button;
    b.style = WIDGET_STYLE_DRAWN;
    return b;
}

Widget g_briefing_table[] = {
    briefing_button(20, 492, 120, 40, BRIEFING_BACK),
    briefing_button(660, 495, 120, 40, BRIEFING_START),
    briefing_button(20, 367, 200, 28, BRIEFING_LEVEL),
    {},
};

}  // namespace

WidgetList g_briefing_list(g_briefing_table);

void register_briefing_screen() {
    if (find_screen(SCREEN_BRIEFING) == nullptr)
        register_screen(g_briefing_screen, SCREEN_BRIEFING, briefing_enter, briefing_draw, briefing_draw);
}

}  // namespace vk
