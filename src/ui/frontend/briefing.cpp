#include "ui/frontend/briefing.h"
#include "ui/frontend/briefing_progress.h"

#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/host_interface.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_system.h"
#include "ui/help.h"
#include "ui/ingame/game_views.h"
#include "ui/menu_panels.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screens.h"

#include "missions/message_library.h"
#include "missions/scenario.h"
#include "missions/scores.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace vk {

int32_t objective_enabled[BRIEFING_OBJECTIVES];
int32_t objective_amount[BRIEFING_OBJECTIVES];
int32_t objective_param[BRIEFING_OBJECTIVES];
int32_t objective_met[BRIEFING_OBJECTIVES];
int32_t briefing_page = BRIEFING_PAGE_OBJECTIVES;
int32_t briefing_has_deadline = 0;
int32_t mission_text_overflow = 0;
int32_t description_page = 0;
int32_t description_pages = 1;

namespace {

// The background's animation: a frame number every 250 ms, then again.
constexpr int32_t ANIMATION_FRAMES[BRIEFING_ANIMATION_STEPS] = {
    0, 1, 1, 2, 2,  1,  0,  1,  2,  3, 4, 3, 2, 3, 4, 5, 6, 5, 4, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 5,
    6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7, 6, 5, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 4, 3, 2, 1, 1, 0};
constexpr int32_t ANIMATION_STEP_MS = 250;
constexpr int32_t ANIMATION_PICTURES = 13;
// The speech starts this long after the screen.
constexpr uint32_t SPEECH_DELAY_MS = 1500;
// The hints' tick box.
constexpr int32_t HINT_BOX = 19;
// The mission text ends above this line, or is not shown.
constexpr int32_t MISSION_TEXT_BOTTOM = 420;
// A custom map's description: its box ends at this line, holds whole lines
// of this height and wraps its text to this width.
constexpr int32_t DESCRIPTION_BOTTOM = 377;
constexpr int32_t DESCRIPTION_LINE = 23;
constexpr int32_t DESCRIPTION_WIDTH = 720;
constexpr int32_t DESCRIPTION_X = 40;

uint32_t now_ms() { return host() ? host()->millis() : 0; }

constexpr int32_t BRIEFING_TEXT_HIGHLIGHT = 0x00CCFAFF;
constexpr int32_t BRIEFING_TEXT = 0x00C2F0EB;

Screen g_briefing_screen;
int32_t g_briefing_picture = -1;
int32_t g_back_pictures[ANIMATION_PICTURES];
uint32_t g_speech_time = 0;  // 0: no speech waiting
uint32_t g_anim_start = 0;
int32_t g_anim_started = 0;
// The tick box of the first hint not shown yet (-1: none on the screen).
int32_t g_hint_box_x = -1, g_hint_box_y = -1;
// The description box of a custom map as last drawn (top -1: none).
int32_t g_description_top = -1, g_description_bottom = -1;

// Mission 6 is played on its prelude map first.
bool prelude() {
    const GameFacts& f = g_game_facts;
    return f.game_mode == GAME_MODE_MILITARY && f.mission == 6 && f.mission_script_flag == 0;
}

int32_t hint_base() { return g_game_facts.game_mode == GAME_MODE_ECONOMIC ? 11 : 6; }

void stop_briefing_speech() {
    stop_stream(3);
    stop_stream(4);
}

bool campaign_mode() {
    const int32_t mode = g_game_facts.game_mode;
    return mode == GAME_MODE_MILITARY || mode == GAME_MODE_ECONOMIC;
}

bool custom_mode() { return g_game_facts.game_mode == GAME_MODE_CUSTOM; }

// The level may be changed here before a campaign mission, from the fourth
// military mission on and in every economic one, on the objectives page.
// Opened from the game, and before a custom game (whose level was chosen
// on the list), the level button only shows the level.
bool level_changeable() {
    const GameFacts& f = g_game_facts;
    if (!campaign_mode() || g_screen_state.briefing_from_game) return false;
    if (briefing_page != BRIEFING_PAGE_OBJECTIVES) return false;
    return f.game_mode == GAME_MODE_ECONOMIC || f.mission > 3;
}

// Before a campaign mission the screen shows the mission's name, its
// objectives and text and the level, with Start and Back; before a custom
// scenario the map's title, objectives and description. Opened from the
// game it shows the player's progress on the same pages.
void briefing_enter(int32_t) {
    const Display& d = g_display;
    fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    GameFacts& f = g_game_facts;
    // Opened from the game, the screen shows the player's progress and
    // holds the world until the player goes back.
    const bool from_game = g_screen_state.briefing_from_game != 0;
    if (from_game) briefing_hold_game();
    else f.game_in_progress = 0;
    // A speaker's message still open from the game does not stay over the
    // briefing.
    if (g_popup_slider.open_id == POPUP_SPEAKER_MESSAGE) open_popup(g_popup_slider, -1, 0);
    if (f.mission < 1) f.mission = 1;
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_briefing_picture = store.load_image_to_pool("briefing_screen_background.tgx");
    char name[32];
    for (int32_t k = 0; k < ANIMATION_PICTURES; ++k) {
        std::snprintf(name, sizeof name, "briefing_back%d.tgx", k);
        g_back_pictures[k] = store.load_image_to_pool(name);
    }
    // A custom map is loaded already, with the level chosen on the list;
    // it has no mission text, hints or speech of its own. Outside the two
    // campaigns the objectives show without a mission text.
    const bool custom = custom_mode();
    briefing_page = campaign_mode() ? BRIEFING_PAGE_OBJECTIVES : BRIEFING_PAGE_OBJECTIVES_ONLY;
    if (!from_game) {
        if (!custom) mission_preload(f.mission);
        for (uint8_t& h : g_lords_state.game.hints_revealed) h = 0;
        std::memset(g_scenario.condition_status, 0, sizeof g_scenario.condition_status);
        if (f.game_mode == GAME_MODE_MILITARY) level_choice = f.mission <= 3 ? 1 : g_screen_state.levels[0];
        else if (f.game_mode == GAME_MODE_ECONOMIC) level_choice = g_screen_state.levels[1];
    }
    briefing_collect_objectives();
    description_page = 0;
    description_pages = 1;
    g_description_top = g_description_bottom = -1;
    mission_text_overflow = 0;
    g_speech_time = custom || from_game ? 0 : now_ms();
    if (g_speech_time == 0 && !custom && !from_game) g_speech_time = 1;
    g_anim_started = 0;
    g_hint_box_x = g_hint_box_y = -1;
}

void draw_plain_button(const char* label) {
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
              d.ui_colours[cc.hover ? COLOUR_GOLD : COLOUR_PARCHMENT]);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    draw_text(label, cc.x, cc.y + cc.height / 2 - 7, cc.width, 0, 18, 0, 0);
}

// The button's own picture (false when the art is missing: the plain look).
bool draw_button_sprite() {
    const SpriteButtonEntry* e = sprite_button_entry(current_control.sprite_index);
    if (e == nullptr || g_sprite_store.image_index(e->collection, e->base_frame) == 0) return false;
    draw_current_sprite_button();
    return true;
}

void briefing_draw_button(int32_t id) {
    const CurrentControl& cc = current_control;
    if (id == BRIEFING_LEVEL) {
        if (!briefing_page_button_shown(id)) return;
        // A custom game's level was chosen on the list: shown lower. The
        // button lights under the pointer only where a click changes it.
        const int32_t y = custom_mode() ? cc.y + 15 : cc.y;
        shade_rect(cc.x, y, cc.x + cc.width - 1, y + cc.height - 1, 14);
        const int32_t colour = cc.hover && level_changeable() ? BRIEFING_TEXT_HIGHLIGHT : BRIEFING_TEXT;
        draw_text(get_text(5, 24), cc.x + 10, y + 7, 0, colour, 18, 0, 0);
        draw_text(get_text(5, 19 + std::clamp(level_choice, 0, 3)), cc.x + cc.width - 10, y + 7, -1, colour, 18, 0, 0);
        return;
    }
    if (id == BRIEFING_OBJECTIVES_PAGE || id == BRIEFING_HINTS_PAGE || id == BRIEFING_HELP) {
        if (!briefing_page_button_shown(id)) {
            current_control.blocked = 1;
            return;
        }
        current_control.blocked = 0;
        // Outside the campaigns the pages do not change: the buttons show
        // without lighting under the pointer.
        if (!campaign_mode()) current_control.hover = 0;
        if (draw_button_sprite()) return;
        const int32_t item = id == BRIEFING_OBJECTIVES_PAGE ? 5 : id == BRIEFING_HINTS_PAGE ? 6 : 7;
        draw_plain_button(get_text(190, item));
        return;
    }
    current_control.blocked = briefing_page_button_shown(id) ? 0 : 1;
    if (current_control.blocked) return;
    if (draw_button_sprite()) return;
    draw_plain_button(get_text(5, id == BRIEFING_START ? 13 : 12));
}

// The hints page: the heading, the paragraph, then the hints shown so far
// and the tick box of the next one.
void draw_hints() {
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    TextSystem& t = g_text_system;
    draw_text(get_text(190, 1), ox + 30, oy + 50, 0, BRIEFING_TEXT_HIGHLIGHT, 18, 0, 0);
    const int32_t base = hint_base();
    int32_t y = 80;
    const char* paragraph = get_text(189, base);
    t.draw_wrapped_text(paragraph, ox + 40, oy + y, 720, BRIEFING_TEXT, 18, 0);
    y += t.draw_wrapped_text_lines(18, paragraph, 0, 0, 720, 0, 0, WRAP_HEIGHT) + 15;
    draw_text(get_text(190, 2), ox + 30, oy + y, 0, BRIEFING_TEXT_HIGHLIGHT, 18, 0, 0);
    y += 35;
    g_hint_box_x = g_hint_box_y = -1;
    const uint8_t* revealed = g_lords_state.game.hints_revealed;
    for (int32_t i = 0; i < BRIEFING_HINTS; ++i) {
        const int32_t bx = ox + 40, by = oy + y - 2;
        UiDrawTarget target(0);
        if (g_sprite_store.image_index(156, 20) != 0) g_sprite_store.draw_image(156, 20, bx, by);
        else draw_rect_outline(bx, by, bx + HINT_BOX - 1, by + HINT_BOX - 1, d.ui_colours[COLOUR_PARCHMENT]);
        if (revealed[i] == 0) {
            draw_text(get_text(190, 4), ox + 65, oy + y, 0, BRIEFING_TEXT, 18, 0, 0);
            g_hint_box_x = bx;
            g_hint_box_y = by;
            return;  // no further hints after the first one not shown
        }
        const char* hint = get_text(189, base + 1 + i);
        t.draw_wrapped_text(hint, ox + 65, oy + y, 695, BRIEFING_TEXT, 18, 0);
        y += std::max(t.draw_wrapped_text_lines(18, hint, 0, 0, 695, 0, 0, WRAP_HEIGHT), 23) + 12;
    }
}

// The objective list from y 100, 30 apart; returns the y below it.
int32_t draw_objectives() {
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    draw_text(get_text(81, briefing_heading_item()), ox + 30, oy + 50, 0, BRIEFING_TEXT_HIGHLIGHT, 18, 0, 0);
    // Playing on after a custom victory, the goals are behind the player.
    if (!briefing_lists_objectives()) return 100;
    if (prelude()) {
        draw_text(get_text(81, 11), ox + 30, oy + 100, 0, BRIEFING_TEXT, 18, 0, 0);
        UiDrawTarget target(0);
        g_sprite_store.draw_image(45, 5, ox + 300, oy + 100);  // its open box
        return 130;
    }
    int32_t y = briefing_draw_objective_rows(100);
    // The bars under the list.
    int32_t label = 0, full = 0, done = 0;
    if (briefing_time_bar(label, full, done)) {
        briefing_draw_bar(label, y, done, full);
        y += 30;
    }
    return y;
}

// The running custom map's title: a built-in map's title from the text
// table, another map its file name.
const char* custom_map_title() {
    static char name[sizeof g_scenario.map_name];
    std::snprintf(name, sizeof name, "%s", g_scenario.map_name);
    char* dot = std::strrchr(name, '.');
    if (dot != nullptr) *dot = '\0';
    return builtin_map_title(name);
}

// The running custom map's description (its text, or the library message
// it names), in the box under the objective list, one page at a time.
void draw_description(int32_t list_end) {
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    const SaveHeaderValues& v = g_save_file_reader.game;
    TextSystem& t = g_text_system;
    std::u16string wide;
    const bool from_library = v.briefing_from_library != 0;
    if (from_library && v.briefing_message != 0)
        wide = g_message_library.message_text(static_cast<int32_t>(v.briefing_message));
    const int32_t box = briefing_description_box_height(list_end);
    g_description_top = g_description_bottom = -1;
    if (box <= 0) return;
    const int32_t height =
        from_library
            ? (wide.empty() ? 0
                            : t.font_draw_wrapped_wide(18, wide.c_str(), 0, 0, DESCRIPTION_WIDTH, 0, 0, WRAP_HEIGHT))
            : t.draw_wrapped_text_lines(18, v.briefing_text, 0, 0, DESCRIPTION_WIDTH, 0, 0, WRAP_HEIGHT);
    description_pages = briefing_description_page_count(list_end, height);
    description_page = std::clamp(description_page, 0, description_pages - 1);
    g_description_top = oy + list_end;
    g_description_bottom = oy + list_end + box;
    SpriteStore& store = g_sprite_store;
    store.set_screen_clip(g_description_top, g_description_bottom - 1);
    const int32_t y = g_description_top - description_page * box;
    if (from_library) {
        if (!wide.empty())
            t.draw_wrapped_wide_text(wide.c_str(), ox + DESCRIPTION_X, y, DESCRIPTION_WIDTH, BRIEFING_TEXT, 18, 0);
    } else {
        t.draw_wrapped_text(v.briefing_text, ox + DESCRIPTION_X, y, DESCRIPTION_WIDTH, BRIEFING_TEXT, 18, 0);
    }
    store.reset_screen_clip();
}

void briefing_draw() {
    const Display& d = g_display;
    const GameFacts& f = g_game_facts;
    fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    if (g_briefing_picture >= 0) draw_frontend_picture(g_briefing_picture);
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    // The background's animation.
    const uint32_t now = now_ms();
    if (!g_anim_started) {
        g_anim_start = now;
        g_anim_started = 1;
    }
    const int32_t frame = briefing_animation_frame(now - g_anim_start);
    if (g_back_pictures[frame] >= 0) g_sprite_store.draw_pooled_image(g_back_pictures[frame], ox + 309, oy + 74);
    // The briefing's speech, once, a moment after the screen shows.
    if (g_speech_time != 0 && now - g_speech_time > SPEECH_DELAY_MS) {
        g_speech_time = 0;
        char speech[40];
        if (briefing_speech_name(speech, sizeof speech) != nullptr)
            g_sound_system.play_on_speech_stream(speech, PLAY_ONCE);
    }
    if (custom_mode()) {
        draw_text(custom_map_title(), ox, oy + 10, 800, BRIEFING_TEXT_HIGHLIGHT, 17, 0, 0);
    } else {
        const int32_t name_item = f.game_mode == GAME_MODE_ECONOMIC ? f.mission - 11 : f.mission;
        draw_text(get_text(197, name_item), ox, oy + 12, 800, BRIEFING_TEXT_HIGHLIGHT, 17, 0, 0);
    }
    if (briefing_page == BRIEFING_PAGE_HINTS) {
        draw_hints();
        return;
    }
    g_hint_box_x = g_hint_box_y = -1;
    if (briefing_page == BRIEFING_PAGE_HELP) return;  // the help window shows the page
    const int32_t end = draw_objectives();
    if (custom_mode()) {
        draw_description(end);
        return;
    }
    if (briefing_page != BRIEFING_PAGE_OBJECTIVES) return;
    // The mission text under the list (under the prelude's one line too),
    // when it fits above the buttons.
    TextSystem& t = g_text_system;
    const char* text = get_text(189, f.game_mode == GAME_MODE_ECONOMIC ? 2 : 1);
    const int32_t height = t.draw_wrapped_text_lines(18, text, 0, 0, 720, 0, 0, WRAP_HEIGHT);
    if (end + 50 + height > MISSION_TEXT_BOTTOM) {
        mission_text_overflow = 1;
        return;
    }
    t.draw_wrapped_text(text, ox + 40, oy + end + 50, 720, BRIEFING_TEXT, 18, 0);
}

// A click in the tick box of the next hint shows it.
void briefing_frame_input(int32_t) {
    const CursorSet& c = g_cursor_set;
    if (!c.left_pressed || g_menu_panel_stack.open_panel != 0) return;
    const Display& d = g_display;
    if (custom_mode() && g_description_top >= 0 && c.mouse_y >= g_description_top && c.mouse_y < g_description_bottom &&
        c.mouse_x >= d.game_origin_x + DESCRIPTION_X &&
        c.mouse_x < d.game_origin_x + DESCRIPTION_X + DESCRIPTION_WIDTH) {
        description_page = description_pages > 1 ? (description_page + 1) % description_pages : 0;
        return;
    }
    if (g_hint_box_x < 0) return;
    if (c.mouse_x < g_hint_box_x || c.mouse_x >= g_hint_box_x + HINT_BOX || c.mouse_y < g_hint_box_y ||
        c.mouse_y >= g_hint_box_y + HINT_BOX)
        return;
    briefing_reveal_next_hint();
}

bool defeat_action(int32_t action) {
    return action == TRIGGER_ACTION_DEFEAT || action == TRIGGER_ACTION_MESSAGE_THEN_DEFEAT;
}

}  // namespace

int32_t briefing_heading_item() { return outcome_popup_state == 2 ? 26 : 0; }

bool briefing_lists_objectives() { return outcome_popup_state != 2; }

const Widget* briefing_widget(int32_t id) {
    for (const Widget* w = g_briefing_list.table; w != nullptr && w->kind != WIDGET_END; ++w)
        if (w->kind == WIDGET_BUTTON && w->user_id == id) return w;
    return nullptr;
}

int32_t briefing_animation_frame(uint32_t elapsed_ms) {
    return ANIMATION_FRAMES[(elapsed_ms / ANIMATION_STEP_MS) % BRIEFING_ANIMATION_STEPS];
}

const char* briefing_speech_name(char* out, int32_t size) {
    const GameFacts& f = g_game_facts;
    const int32_t m = f.mission;
    if (size <= 0) return nullptr;
    out[0] = 0;
    if (m < 1 || m > 39 || (m > 21 && m < 33)) return nullptr;
    const int32_t take = m == 6 ? (f.mission_script_flag == 0 ? 1 : 2) : 1;
    std::snprintf(out, static_cast<size_t>(size), "fx\\speech\\M%d_Brief%d.wav", m, take);
    return out;
}

bool briefing_time_bar(int32_t& label_item, int32_t& full_months, int32_t& done_months) {
    label_item = full_months = done_months = 0;
    const bool wanted = objective_enabled[TRIGGER_COND_NO_ENEMY_TROOPS] != 0 ||
                        objective_enabled[TRIGGER_COND_ATTACK_REPELLED] != 0 || briefing_has_deadline != 0;
    if (!wanted) return false;
    const Scenario& sc = g_scenario;
    const int32_t count = std::clamp(sc.event_count, 0, SCENARIO_EVENTS);
    const ScenarioEvent* invasion = nullptr;
    const ScenarioEvent* subject = nullptr;
    for (int32_t e = 0; e < count; ++e) {
        const ScenarioEvent& ev = sc.events[e];
        if (ev.kind == EVENT_INVASION && ev.invasion.repeat_months == 0) {
            if (invasion == nullptr) invasion = &ev;
            continue;
        }
        if (ev.kind == EVENT_TRIGGER && defeat_action(ev.trigger.action) &&
            ev.trigger.conditions[TRIGGER_COND_DATE].on != 0) {
            if (invasion == nullptr) {
                subject = &ev;
                label_item = 20;
            }
            break;
        }
    }
    if (subject == nullptr && invasion != nullptr) {
        subject = invasion;
        const GameFacts& f = g_game_facts;
        label_item = f.game_mode == GAME_MODE_MILITARY && f.mission == 15 ? 16 : 15;
    }
    if (subject == nullptr) return false;
    const int64_t full = (int64_t{subject->year} - sc.start_year) * 12 + subject->month - sc.start_month;
    full_months = static_cast<int32_t>(std::clamp<int64_t>(full, 0, INT32_MAX));
    if (g_screen_state.briefing_from_game) {
        const GameBlock& g = g_lords_state.game;
        const int64_t done = (int64_t{g.scenario_year} - sc.start_year) * 12 + g.scenario_month - sc.start_month;
        done_months = static_cast<int32_t>(std::clamp<int64_t>(done, 0, full_months));
    }
    return true;
}

int32_t briefing_description_box_height(int32_t list_end) {
    const int32_t room = DESCRIPTION_BOTTOM - list_end;
    return room > 0 ? room / DESCRIPTION_LINE * DESCRIPTION_LINE : 0;
}

int32_t briefing_description_page_count(int32_t list_end, int32_t text_height) {
    const int32_t box = briefing_description_box_height(list_end);
    if (box <= 0 || text_height <= box) return 1;
    return (text_height + box - 1) / box;
}

void briefing_reveal_next_hint() {
    uint8_t* revealed = g_lords_state.game.hints_revealed;
    for (int32_t i = 0; i < BRIEFING_HINTS; ++i)
        if (revealed[i] == 0) {
            revealed[i] = 1;
            return;
        }
}

bool briefing_page_button_shown(int32_t id) {
    const GameFacts& f = g_game_facts;
    const bool campaign = f.game_mode == GAME_MODE_MILITARY || f.game_mode == GAME_MODE_ECONOMIC;
    if (id == BRIEFING_LEVEL) {
        // The level shows on the objectives pages, also when the briefing
        // was opened from the game: not in the first three military
        // missions, and not on a custom siege map played with a bought army
        // or a custom free-build map.
        if (briefing_page != BRIEFING_PAGE_OBJECTIVES && briefing_page != BRIEFING_PAGE_OBJECTIVES_ONLY) return false;
        if (f.game_mode == GAME_MODE_MILITARY && f.mission <= 3) return false;
        if (f.game_mode == GAME_MODE_CUSTOM)
            return army_purchase_map == 0 && scenario_list_tab != CUSTOM_TAB_FREE_BUILD;
        return true;
    }
    // A custom game's briefing leads only on into the game.
    if (f.game_mode == GAME_MODE_CUSTOM) return id == BRIEFING_START;
    // Outside the campaigns and custom games every button but Back.
    if (!campaign) return id != BRIEFING_BACK;
    if ((id == BRIEFING_HINTS_PAGE || id == BRIEFING_HELP) && prelude()) return false;
    return true;
}

void briefing_collect_objectives() {
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k)
        objective_enabled[k] = objective_amount[k] = objective_param[k] = objective_met[k] = 0;
    const Scenario& sc = g_scenario;
    const int32_t count = std::clamp(sc.event_count, 0, SCENARIO_EVENTS);
    for (int32_t e = 0; e < count; ++e) {
        const ScenarioEvent& ev = sc.events[e];
        if (ev.kind == EVENT_TRIGGER && defeat_action(ev.trigger.action) &&
            ev.trigger.conditions[TRIGGER_COND_DATE].on != 0)
            briefing_has_deadline = 1;
    }
    const int32_t e = briefing_victory_trigger();
    if (e < 0) return;
    const ScenarioEvent& ev = sc.events[e];
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES && k < TRIGGER_CONDITIONS; ++k) {
        const TriggerCondition& c = ev.trigger.conditions[k];
        objective_enabled[k] = c.on;
        objective_met[k] = sc.condition_status[e][k];
        objective_param[k] = c.parameter;
        const bool scaled = k == 1 || k == 4 || k == 5 || k == 6 || k == 7 || k == 17;
        objective_amount[k] = scaled ? scale_by_level(c.amount) : c.amount;
    }
}

void briefing_action(int32_t id) {
    ScreenState& s = g_screen_state;
    GameFacts& f = g_game_facts;
    if (g_menu_panel_stack.open_panel != 0) return;
    if (id == BRIEFING_BACK) {
        if (s.briefing_from_game) {
            briefing_ask_leave();
            return;
        }
        g_speech_time = 0;
        close_help();
        stop_briefing_speech();
        set_screen(SCREEN_MAIN_MENU, 0);
        return;
    }
    if (id == BRIEFING_OBJECTIVES_PAGE) {
        if (!campaign_mode()) return;
        briefing_page = BRIEFING_PAGE_OBJECTIVES;
        close_help();
        return;
    }
    if (id == BRIEFING_HINTS_PAGE) {
        if (!campaign_mode() || prelude()) return;
        briefing_page = BRIEFING_PAGE_HINTS;
        close_help();
        return;
    }
    if (id == BRIEFING_HELP) {
        if (!campaign_mode() || prelude()) return;
        briefing_page = BRIEFING_PAGE_HELP;
        char page[32];
        std::snprintf(page, sizeof page, "mission%d.hlp", f.mission);
        open_help_briefing(intern_help_file(page));
        return;
    }
    if (id == BRIEFING_LEVEL) {
        if (!level_changeable()) return;
        level_choice = (level_choice + 1) % 4;
        g_screen_state.levels[f.game_mode == GAME_MODE_ECONOMIC ? 1 : 0] = level_choice;
        briefing_collect_objectives();
        return;
    }
    if (id != BRIEFING_START) return;
    close_help();
    if (s.briefing_from_game) {
        briefing_return_to_game();
        reset_mouse_clicks();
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
        // The custom map was loaded and set up by the list's start.
        enter_game_view();
    }
    clear_menu_panel_history();
    g_speech_time = 0;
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

// A button drawn with its sprite-button entry (sized by its picture).
Widget briefing_sprite_button(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id, int32_t sprite) {
    Widget b = briefing_button(x, y, w, h, id);
    b.style = WIDGET_STYLE_SPRITE;
    b.param = sprite;
    return b;
}

Widget briefing_frame() {
    Widget w;
    w.kind = WIDGET_FRAME;
    w.on_input = briefing_frame_input;
    return w;
}

Widget g_briefing_table[] = {
    briefing_sprite_button(675, 495, 120, 40, BRIEFING_START, 330),
    briefing_sprite_button(20, 492, 120, 40, BRIEFING_BACK, 334),
    briefing_sprite_button(218, 473, 100, 40, BRIEFING_OBJECTIVES_PAGE, 335),
    briefing_sprite_button(336, 474, 90, 40, BRIEFING_HINTS_PAGE, 336),
    briefing_sprite_button(435, 470, 100, 40, BRIEFING_HELP, 337),
    briefing_button(20, 367, 200, 28, BRIEFING_LEVEL),
    briefing_frame(),
    {},
};

}  // namespace

WidgetList g_briefing_list(g_briefing_table);

void register_briefing_screen() {
    if (find_screen(SCREEN_BRIEFING) == nullptr)
        register_screen(g_briefing_screen, SCREEN_BRIEFING, briefing_enter, briefing_draw, briefing_draw);
}

}  // namespace vk
