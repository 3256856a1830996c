/*
 * Works out how far the player has got with the scenario's objectives and draws it as rows of
 * label, figures and tick box, with bars for the timed parts. The rows rest on the `objective_*`
 * arrays of briefing.h, which have to be filled before anything here is drawn. Drawing measures
 * the listed slots first, sets the columns from the widest texts and only then paints. The last
 * functions take the game out of progress while the briefing is up and put it back, sharing
 * `g_held_in_progress` between them.
 */
#include "ui/frontend/briefing_progress.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "missions/scenario.h"
#include "missions/scenario_runtime.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/briefing.h"
#include "ui/menu_panels.h"
#include "ui/popup_ids.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"

#include <algorithm>
#include <cstdio>

namespace vk {

namespace {

constexpr int32_t TEXT_COLOUR = 0x00C2F0EB;
constexpr int32_t FONT = 18;
constexpr int32_t ROW_STEP = 30;
constexpr int32_t LABEL_X = 30;
// The tick column's pictures (interface buttons): the goal met (drawn 25
// pixels higher) and the open box.
constexpr int32_t TICK_COLLECTION = 45;
constexpr int32_t TICK_MET = 6;
constexpr int32_t TICK_OPEN = 5;
constexpr int32_t TICK_RAISE = 25;
// The bars (slider-bar collection): the frame and its mask, the groove and
// the fill.
constexpr int32_t BAR_COLLECTION = 164;
constexpr int32_t BAR_FRAME = 1;
constexpr int32_t BAR_GROOVE = 2;
constexpr int32_t BAR_FRAME_MASK = 3;
constexpr int32_t BAR_FILL = 4;
constexpr int32_t BAR_LENGTH = 250;
constexpr int32_t BAR_HEIGHT = 16;
constexpr int32_t COUNTDOWN_LABEL = 25;

// The game-in-progress word as it was when the briefing held the world
// (0: nothing held).
int32_t g_held_in_progress = 0;

bool from_game() { return g_screen_state.briefing_from_game != 0; }

bool is_victory(int32_t action) {
    return action == TRIGGER_ACTION_VICTORY || action == TRIGGER_ACTION_MESSAGE_THEN_VICTORY;
}

// Counts months on one line so that dates compare across a year's end: 1200/12 gives 14412 and
// 1201/1 gives 14413. The 64-bit product cannot overflow, whatever year a scenario holds.
int64_t month_number(int32_t year, int32_t month) { return int64_t{year} * 12 + month; }

const LordRecord* local_lord() { return g_lords_state.lord(g_net_session.local_slot); }

// The slots whose figure is a count of goods and whose parameter may name one good. Together with
// `counted_slot` this decides which rows carry figures at all; a slot added to either also needs
// its value in `briefing_current_figure`, or its row shows the amount without progress.
bool goods_slot(int32_t k) {
    return k == TRIGGER_COND_FOOD || k == TRIGGER_COND_WEAPONS || k == TRIGGER_COND_MATERIALS ||
           k == TRIGGER_COND_WEAPONS_2;
}

bool counted_slot(int32_t k) {
    return k == TRIGGER_COND_POPULATION || k == TRIGGER_COND_GOLD || k == TRIGGER_COND_LORD_COUNTER ||
           k == TRIGGER_COND_ALE_COVERAGE || k == TRIGGER_COND_FEAR_BELOW || k == TRIGGER_COND_FEAR_ABOVE;
}

// Has to add up the same pieces and the same 6-pixel gap as the drawing in
// `briefing_draw_objective_rows`, or the tick column would run into the figures.
int32_t figures_width(const ObjectiveFigures& f) {
    if (!f.shown) return 0;
    int32_t w = text_width(f.amount, FONT);
    if (f.good > 0) w += 6 + text_width(get_text(2, f.good), FONT);
    return w + text_width(f.progress, FONT);
}

}  // namespace

// Before the game the first victory trigger counts, whatever its date. From the game the last one
// already due counts, with the first as the fallback even when it is still to come. With victories
// at 1200/1, 1201/6 and 1203/1 and the game at 1202/3, the second is chosen. The search ends at
// the first later victory that is not yet due, so it relies on the events standing in date order.
// Returns -1 when there is no victory trigger.
int32_t briefing_victory_trigger() {
    const Scenario& sc = g_scenario;
    // Keeps the loop inside the events array when the scenario's count is out of range.
    const int32_t count = std::clamp(sc.event_count, 0, SCENARIO_EVENTS);
    const GameBlock& g = g_lords_state.game;
    const int64_t now = month_number(g.scenario_year, g.scenario_month);
    int32_t chosen = -1;
    for (int32_t e = 0; e < count; ++e) {
        const ScenarioEvent& ev = sc.events[e];
        if (ev.kind != EVENT_TRIGGER || !is_victory(ev.trigger.action)) continue;
        if (chosen < 0) {
            chosen = e;
            if (!from_game()) return chosen;
            continue;
        }
        // A later victory trigger counts once its date has come.
        if (month_number(ev.year, ev.month) > now) break;
        chosen = e;
    }
    return chosen;
}

bool briefing_objective_listed(int32_t k) {
    // The countdown's slot (39) is shown as its bar, not as a row.
    if (k < 0 || k >= TRIGGER_COND_COUNTDOWN || objective_enabled[k] == 0) return false;
    return !(g_game_facts.game_mode == GAME_MODE_CUSTOM && (k == 18 || k == 19));
}

// Slots from 20 on sit one item further along in text 81, so slot 20 reads item 21. The folding
// below works on the shifted item, not on the slot: several goals share the wording of item 7 or
// 8, and three military missions have their own line for item 3.
int32_t briefing_objective_label(int32_t k) {
    const GameFacts& f = g_game_facts;
    int32_t item = k < 20 ? k : k + 1;
    // The date slot's own item is the list's heading: a victory on a set day
    // would list "Mission objectives:" twice, so it takes the free item after
    // the countdown's (41) for its line.
    if (item == 0) item = 41;
    if (item == 5 || item == 6 || item == 17) item = 7;
    if (item == 15) item = 8;
    if (f.game_mode == GAME_MODE_MILITARY && item == 3) {
        if (f.mission == 13) item = 12;
        else if (f.mission == 18) item = 13;
        else if (f.mission == 21) item = 14;
    }
    return item;
}

// Returns false with `value` at 0 when there is no local lord or the slot has no figure, so a
// caller can tell that from a true count of zero.
bool briefing_current_figure(int32_t k, int32_t& value) {
    value = 0;
    const LordRecord* l = local_lord();
    if (l == nullptr || k < 0 || k >= BRIEFING_OBJECTIVES) return false;
    switch (k) {
        case TRIGGER_COND_POPULATION: value = l->population; return true;
        case TRIGGER_COND_GOLD: value = l->goods[GOOD_GOLD]; return true;
        case TRIGGER_COND_LORD_COUNTER: value = l->carried_5790; return true;
        case TRIGGER_COND_ALE_COVERAGE:
            value = g_lords_state.ale_coverage_percent(g_net_session.local_slot);
            return true;
        // The sign is turned so that progress grows as the factor falls: a factor of -4 reads as 4
        // here and as -4 in the slot below.
        case TRIGGER_COND_FEAR_BELOW: value = -l->fear_factor; return true;
        case TRIGGER_COND_FEAR_ABOVE: value = l->fear_factor; return true;
        default: break;
    }
    if (!goods_slot(k)) return false;
    value = scenario_goods_counted(k, objective_param[k]);
    return true;
}

// Gives the goal's amount, the good's name if one is set and, only when opened from the game, the
// current count. A goal of 500 with 120 reached reads "500 (120)"; the space is part of the
// progress text, so the drawing adds no gap before it.
ObjectiveFigures briefing_objective_figures(int32_t k) {
    ObjectiveFigures out;
    if (k < 0 || k >= BRIEFING_OBJECTIVES || (!counted_slot(k) && !goods_slot(k))) return out;
    out.shown = true;
    std::snprintf(out.amount, sizeof out.amount, "%d", objective_amount[k]);
    if (goods_slot(k) && objective_param[k] > 0) out.good = objective_param[k];
    int32_t value = 0;
    if (from_game() && briefing_current_figure(k, value))
        std::snprintf(out.progress, sizeof out.progress, " (%d)", value);
    return out;
}

// The columns keep their usual places, 200 and 300, until a text needs more room. A label 180 wide
// with figures 90 wide moves the amounts to 215 and the ticks to 310.
ObjectiveColumns briefing_objective_columns(int32_t widest_label, int32_t widest_figures) {
    ObjectiveColumns c;
    c.amount_x = std::max(200, widest_label + 35);
    c.tick_x = std::max({300, widest_label + 35, c.amount_x + widest_figures + 5});
    return c;
}

// Takes `y` relative to the game's origin and returns the first free `y` below the last row or
// bar, so the caller can go on from there.
int32_t briefing_draw_objective_rows(int32_t y) {
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    ObjectiveFigures figures[BRIEFING_OBJECTIVES];
    int32_t widest_label = 0, widest_figures = 0;
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k) {
        if (!briefing_objective_listed(k)) continue;
        figures[k] = briefing_objective_figures(k);
        widest_label = std::max(widest_label, text_width(get_text(81, briefing_objective_label(k)), FONT));
        widest_figures = std::max(widest_figures, figures_width(figures[k]));
    }
    const ObjectiveColumns col = briefing_objective_columns(widest_label, widest_figures);
    UiDrawTarget target(0);
    SpriteStore& store = g_sprite_store;
    // An index of 0 means the picture is not there; plain boxes are then drawn for every row.
    const bool ticks = store.image_index(TICK_COLLECTION, TICK_OPEN) != 0;
    for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k) {
        if (!briefing_objective_listed(k)) continue;
        const int32_t row = oy + y;
        draw_text(get_text(81, briefing_objective_label(k)), ox + LABEL_X, row, 0, TEXT_COLOUR, FONT, 0, 0);
        const ObjectiveFigures& f = figures[k];
        if (f.shown) {
            int32_t x = ox + col.amount_x;
            draw_text(f.amount, x, row, 0, TEXT_COLOUR, FONT, 0, 0);
            x += text_width(f.amount, FONT);
            if (f.good > 0) {
                const char* name = get_text(2, f.good);
                draw_text(name, x + 6, row, 0, TEXT_COLOUR, FONT, 0, 0);
                x += 6 + text_width(name, FONT);
            }
            if (f.progress[0] != 0) draw_text(f.progress, x, row, 0, TEXT_COLOUR, FONT, 0, 0);
        }
        const int32_t tx = ox + col.tick_x;
        const bool met = objective_met[k] != 0;
        if (ticks) {
            store.draw_image(TICK_COLLECTION, met ? TICK_MET : TICK_OPEN, tx, met ? row - TICK_RAISE : row);
        } else {
            draw_rect_outline(tx, row, tx + 15, row + 15, d.ui_colours[COLOUR_PARCHMENT]);
            if (met) fill_rect(tx + 3, row + 3, tx + 12, row + 12, d.ui_colours[COLOUR_GOLD]);
        }
        y += ROW_STEP;
    }
    int32_t elapsed = 0, start = 0;
    if (briefing_countdown_bar(elapsed, start)) {
        briefing_draw_bar(COUNTDOWN_LABEL, y, elapsed, start);
        y += ROW_STEP;
    }
    return y;
}

// The filled pixels, rounded down: 3 of 12 months fill 62 of 250. A length of zero or less returns
// early, as it would break both the clamp and the division.
int32_t briefing_bar_fill(int32_t done, int32_t full) {
    if (full <= 0) return 0;
    return static_cast<int32_t>(int64_t{BAR_LENGTH} * std::clamp(done, 0, full) / full);
}

void briefing_draw_bar(int32_t label_item, int32_t y, int32_t done, int32_t full) {
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    const char* label = get_text(81, label_item);
    draw_text(label, ox + LABEL_X, oy + y, 0, TEXT_COLOUR, FONT, 0, 0);
    // The label starts at 30, so adding 40 to its width leaves a 10-pixel gap before the bar when
    // the label is too long for the usual 301.
    const int32_t x = ox + std::max(301, text_width(label, FONT) + 40);
    const int32_t top = oy + y;
    const int32_t filled = briefing_bar_fill(done, full);
    UiDrawTarget target(0);
    SpriteStore& store = g_sprite_store;
    if (store.image_index(BAR_COLLECTION, BAR_GROOVE) == 0) {
        // Without the bar's pictures: a plain groove and fill.
        fill_rect(x, top + 2, x + BAR_LENGTH - 1, top + 2 + BAR_HEIGHT - 3, d.ui_colours[COLOUR_BLACK]);
        if (filled > 0) fill_rect(x, top + 2, x + filled - 1, top + 2 + BAR_HEIGHT - 3, d.ui_colours[COLOUR_GOLD]);
        draw_rect_outline(x - 1, top + 1, x + BAR_LENGTH, top + BAR_HEIGHT, d.ui_colours[COLOUR_PARCHMENT]);
        return;
    }
    store.draw_image(BAR_COLLECTION, BAR_GROOVE, x, top);
    if (filled > 0) {
        const int32_t held_target = store.picture_target;
        store.picture_target = 0;
        // The fill picture is drawn at its full size and cut off at the filled length by the clip.
        // Clip and picture target are shared by the whole store, so both are put back before the
        // frame is drawn over the fill.
        store.set_pool_clip(0, 0, x + filled, d.height);
        store.draw_image_clipped(BAR_COLLECTION, BAR_FILL, x, top);
        store.set_pool_clip_full();
        store.picture_target = held_target;
    }
    store.draw_image_masked(BAR_COLLECTION, BAR_FRAME, x, top, BAR_COLLECTION, BAR_FRAME_MASK, 0);
}

// Both values are 0 when there is no bar. A countdown of 24 with 18 left gives 6 elapsed; the
// clamp holds the result within the bar when the time left is below zero or above the start.
bool briefing_countdown_bar(int32_t& elapsed, int32_t& start) {
    elapsed = start = 0;
    const Scenario& sc = g_scenario;
    if (objective_enabled[TRIGGER_COND_COUNTDOWN] == 0 || sc.countdown_running == 0 || sc.countdown_start <= 0)
        return false;
    start = sc.countdown_start;
    elapsed = std::clamp(sc.countdown_start - sc.countdown_left, 0, start);
    return true;
}

void briefing_hold_game() {
    GameFacts& f = g_game_facts;
    // A second call finds the word already 0 and must not overwrite the held value, or the game
    // could not be resumed.
    if (f.game_in_progress != 0) g_held_in_progress = f.game_in_progress;
    f.game_in_progress = 0;
}

void briefing_return_to_game() {
    GameFacts& f = g_game_facts;
    // With nothing held the word is left as it is. Clearing the held value afterwards keeps a
    // later return from bringing back an old one.
    if (g_held_in_progress != 0) f.game_in_progress = g_held_in_progress;
    g_held_in_progress = 0;
    f.game_page = BUILD_PAGE_CASTLE;
    clear_menu_panel_history();
    set_screen(SCREEN_GAME, 0);
}

// Only opens the question; the game is not left here. The question is set first, so it is in place
// when the panel opens.
void briefing_ask_leave() {
    MenuPanelStack& m = g_menu_panel_stack;
    m.question = MENU_QUESTION_LEAVE;
    push_menu_panel(POPUP_CONFIRM);
}

}  // namespace vk
