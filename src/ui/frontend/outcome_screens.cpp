/*
 * Ends a game with a won or lost screen and picks where the player goes next. Entering a screen
 * loads its picture and, for a win of a scored mission, computes the score, so the drawing can
 * rely on finished figures. Each draw rebuilds a plain layout or table from the global game state
 * and then paints it over the picture: the score after a won single-player game, the results table
 * after a networked one, nothing more after a single-player defeat. A press followed by a release
 * hands over to outcome_leave, which must settle the next screen before it moves the mission
 * number on.
 */
#include "ui/frontend/outcome_screens.h"

#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scores.h"
#include "net/game_facts.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/frontend/campaign_progress.h"
#include "ui/frontend/chat_window.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/settings.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>

namespace vk {

// Holds the best score as it stood before the win now shown, because the saved best may already
// have been replaced by the new total. It is not cleared on entering a screen, so a value from an
// earlier win of mission 38 stays.
int32_t previous_best_score = 0;

namespace {

constexpr int32_t SCORE_GROUP = 12;
constexpr int32_t SCORE_COLOUR = 0x00CCFAFF;
constexpr int32_t NUMBER_COLOUR = 0x00C2F0EB;
constexpr int32_t ECONOMIC_BEST_MISSION = 38;
constexpr int32_t ECONOMIC_LAST_MISSION = 39;
// Missions from this one on score nothing but mission 38.
constexpr int32_t FIRST_UNSCORED_MISSION = 30;
// The menu panels' field chosen again when the screen closes them.
constexpr int32_t OUTCOME_EDIT_FIELD = 9;

Screen g_victory_screen, g_defeat_screen;
int32_t g_picture = -1;
// Cleared on entering the screen and after the release that leaves it.
int32_t g_pressed = 0;  // a left press was seen on the screen

// Chooses the picture alone; the spoken line in outcome_enter tests the game mode itself, so a
// custom scenario of type 0 or 1 gets the military picture without counting as a military game
// there.
bool military_look() {
    const GameFacts& f = g_game_facts;
    return f.game_mode == GAME_MODE_MILITARY || (f.game_mode == GAME_MODE_CUSTOM && f.scenario_type < 2);
}

// The result indexes the level bonus tables, so a level outside 0 to 3 is pulled to the nearest
// end; level 3 also selects the two-line titles.
int32_t level_index() { return std::clamp(level_choice, 0, 3); }

// Runs once per showing, before the first draw. The score is computed here and not while drawing,
// since the best score is compared and saved along with it.
void outcome_enter(int32_t screen) {
    GameFacts& f = g_game_facts;
    const bool won = screen == SCREEN_VICTORY;
    f.game_in_progress = 0;
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    const char* picture = won ? (military_look() ? "preview_win.tgx" : "eco_win.tgx")
                              : (military_look() ? "combat_lose.tgx" : "preview_lose.tgx");
    g_picture = store.load_image_to_pool(picture);
    g_pressed = 0;
    // Missions up to 35 get no spoken line from here.
    if (f.mission > 35) {
        const bool military = f.game_mode == GAME_MODE_MILITARY;
        const char* line = won ? (military ? "ap_civil_25.wav" : "ap_civil_18.wav")
                               : (military ? "ap_civil_26.wav" : "ap_civil_19.wav");
        g_sound_director.play_speech(line);
    }
    // The field has to be set before the panels are closed, as the closing is what picks it up.
    g_menu_panel_stack.saved_edit_field = OUTCOME_EDIT_FIELD;
    close_menu_panels();
    // A defeat computes no score and leaves the best score alone.
    if (!won) return;
    if (f.mission == ECONOMIC_BEST_MISSION) {
        scenario_score_economic();
        ScreenState& s = g_screen_state;
        // The old best is copied before the comparison can overwrite it. With a best of 400 and a
        // total of 650, the screen shows 400 as the earlier best while 650 is stored and saved; an
        // equal or lower total saves nothing.
        previous_best_score = s.best_score;
        if (g_scenario.score_total > s.best_score) {
            s.best_score = g_scenario.score_total;
            save_settings();
        }
    } else if (f.mission < FIRST_UNSCORED_MISSION) {
        scenario_score();
    }
}

// --- the score ---

ScoreRow row(int32_t y, int32_t item, int32_t points, int32_t font = 18) {
    ScoreRow r;
    r.y = y;
    r.label_item = item;
    r.points = points;
    r.font = font;
    return r;
}

// Kind 1 is a number and kind 2 a text; a piece of kind 0 ends the row's list in draw_score. The
// gap is the space to the right of the piece, between it and whatever was drawn before it.
ScorePiece number_piece(int32_t value, int32_t gap) {
    ScorePiece p;
    p.kind = 1;
    p.value = value;
    p.gap = gap;
    return p;
}

ScorePiece text_piece(int32_t group, int32_t item, int32_t gap) {
    ScorePiece p;
    p.kind = 2;
    p.group = group;
    p.item = item;
    p.gap = gap;
    return p;
}

// A row beyond the layout's capacity is dropped silently, so a new row in a long layout can push
// out the ones added last.
void add_row(ScoreLayout& out, const ScoreRow& r) {
    if (out.row_count < SCORE_ROWS) out.rows[out.row_count++] = r;
}

// There is room for two titles; a third is ignored.
void add_title(ScoreLayout& out, int32_t item, int32_t y) {
    if (out.title_count >= 2) return;
    out.title_item[out.title_count] = item;
    out.title_y[out.title_count] = y;
    ++out.title_count;
}

// Lays out the score of mission 38. Its figures come from scenario_score_economic, which
// outcome_enter has run by then.
void economic_layout(ScoreLayout& out) {
    const Scenario& sc = g_scenario;
    const int32_t level = level_index();
    // The highest level has a second title line at 60, so the box and all its rows move down by
    // 40: the box starts at 100 instead of 60.
    const int32_t down = level == 3 ? 40 : 0;
    if (level == 3) {
        add_title(out, 6, 20);
        add_title(out, 7, 60);
    } else {
        add_title(out, 1, 20);
    }
    out.box_x = 208;
    out.box_y = 60 + down;
    out.box_width = 384;
    out.box_height = 168;
    add_row(out, row(79 + down, 2, ECONOMIC_LEVEL_BONUS[level]));
    ScoreRow months = row(104 + down, 3, sc.score_months_points);
    months.before[0] = number_piece(sc.score_months_left, 6);
    add_row(out, months);
    ScoreRow surplus = row(129 + down, 4, sc.score_surplus_points);
    surplus.before[0] = number_piece(sc.score_surplus, 6);
    add_row(out, surplus);
    add_row(out, row(164 + down, 5, sc.score_total, 17));
    add_row(out, row(199 + down, 10, previous_best_score));
}

// Lays out the score of a mission below 30. The months and army rows appear only when they have
// something to show, so y is carried from row to row and the box height has to count the same
// rows.
void mission_layout(ScoreLayout& out) {
    const Scenario& sc = g_scenario;
    // The clamp keeps the reads of the score line arrays at no more than seven entries, whatever
    // the count says.
    const int32_t lines = std::clamp(sc.score_line_count, 0, 7);
    const bool months = sc.score_months_left > 0;
    const bool army = sc.score_army_points > 0;
    int32_t height = (months ? 200 : 170) + (army ? 30 : 0) + 30 * lines;
    // Rounds up to whole 24-pixel tiles for draw_tiled_box24. With months, army and two goods the
    // height is 200 + 30 + 60 = 290, which becomes 313 / 24 = 13 tiles, or 312.
    height = (height + 23) / 24 * 24;
    out.box_x = 208;
    out.box_y = 10;
    out.box_width = 384;
    out.box_height = height;
    add_title(out, 14, 30);
    add_row(out, row(70, 2, SCORE_LEVEL_BONUS[level_index()]));
    int32_t y = 100;
    if (months) {
        ScoreRow r = row(y, 3, sc.score_months_points);
        r.before[0] = number_piece(sc.score_months_left, 6);
        add_row(out, r);
        y += 30;
    }
    if (army) {
        ScoreRow r = row(y, 0, sc.score_army_points);
        // Group 0 makes draw_score use the literal "% =" instead of a library text. Since pieces
        // run leftwards from the label, the percentage sits directly against the sign with a gap
        // of 0, and text 13 stands to its left.
        r.label_group = 0;  // "% ="
        r.before[0] = number_piece(sc.score_army_lost_percent, 0);
        r.before[1] = text_piece(SCORE_GROUP, 13, 6);
        add_row(out, r);
        y += 30;
    }
    for (int32_t i = 0; i < lines; ++i) {
        // A negative good means the line belongs to no single good: it gets label 12 and the
        // number alone. Otherwise the good's name from text group 2 stands next to label 11, with
        // the number to the left of the name.
        const int32_t good = sc.score_line_good[i];
        ScoreRow r = row(y, good < 0 ? 12 : 11, sc.score_line_points[i]);
        if (good < 0) {
            r.before[0] = number_piece(sc.score_line_surplus[i], 6);
        } else {
            r.before[0] = text_piece(2, good, 6);
            r.before[1] = number_piece(sc.score_line_surplus[i], 6);
        }
        add_row(out, r);
        y += 30;
    }
    add_row(out, row(y, 5, sc.score_total, 17));
    // Advances past the total even when no best score row follows, so the second box keeps its
    // place either way.
    y += 40;
    // The best score before is a figure of the economic mission 38 alone (no
    // other win sets it): the general box shows its row only once there is one,
    // rather than "Best score before: 0" under every mission.
    if (previous_best_score != 0) add_row(out, row(y, 10, previous_best_score));
    if (army_purchase_map != 0) {
        out.second_box_x = 184;
        // Measured from the last row and not from the first box. With months, army and two goods,
        // y is 260 here, so this box starts at 340, below the first one's end at 322.
        out.second_box_y = y + 80;
        out.second_box_width = 432;
        out.second_box_height = 144;
        out.map_name_y = out.second_box_y + 15;
        const int32_t top = out.map_name_y + 30;
        const int32_t items[3] = {16, 17, 15};
        const int32_t values[3] = {sc.score_player_two_lost, sc.score_player_one_troops, sc.score_player_one_total};
        for (int32_t k = 0; k < 3; ++k) {
            ScoreRow r = row(top + 30 * k, items[k], values[k], k == 2 ? 17 : 18);
            r.label_end = 488;
            add_row(out, r);
        }
    }
}

// Has to measure what draw_piece draws, in the same font, because draw_score places the next piece
// by this width.
int32_t piece_width(const ScorePiece& p, int32_t font) {
    if (p.kind == 1) return g_text_system.number_width(p.value, font);
    if (p.kind == 2) return text_width(get_text(p.group, p.item), font);
    return 0;
}

void draw_piece(const ScorePiece& p, int32_t right, int32_t y, int32_t font) {
    if (p.kind == 1) g_text_system.draw_number(p.value, right, y, -1, SCORE_COLOUR, font, 0, 0);
    else if (p.kind == 2) draw_text(get_text(p.group, p.item), right, y, -1, SCORE_COLOUR, font, 0, 0);
}

// Paints the layout that victory_score_layout builds afresh on each call. Boxes with no width and
// a negative map name position are skipped, which is how a layout leaves them out. Positions are
// relative to the game's 800-wide area.
void draw_score() {
    ScoreLayout l;
    victory_score_layout(l);
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    if (l.box_width > 0) draw_tiled_box24(ox + l.box_x, oy + l.box_y, l.box_width, l.box_height);
    if (l.second_box_width > 0)
        draw_tiled_box24(ox + l.second_box_x, oy + l.second_box_y, l.second_box_width, l.second_box_height);
    for (int32_t t = 0; t < l.title_count; ++t)
        draw_text(get_text(SCORE_GROUP, l.title_item[t]), ox, oy + l.title_y[t], 800, SCORE_COLOUR, 17, 0, 0);
    if (l.map_name_y >= 0) draw_text(last_map_name, ox, oy + l.map_name_y, 800, SCORE_COLOUR, 17, 0, 0);
    for (int32_t i = 0; i < l.row_count; ++i) {
        const ScoreRow& r = l.rows[i];
        const char* label = r.label_group == 0 ? "% =" : get_text(r.label_group, r.label_item);
        const int32_t y = oy + r.y;
        // Each row is built from right to left, starting at the label's right end. If that is 488,
        // the label 120 wide and the first piece 30 wide with a gap of 6, the piece ends at 362
        // and the next one starts from 332. The points go the other way, from 498 on.
        int32_t right = ox + r.label_end;
        draw_text(label, right, y, -1, SCORE_COLOUR, r.font, 0, 0);
        right -= text_width(label, r.font);
        for (const ScorePiece& p : r.before) {
            if (p.kind == 0) break;
            right -= p.gap;
            draw_piece(p, right, y, r.font);
            right -= piece_width(p, r.font);
        }
        if (r.has_points) g_text_system.draw_number(r.points, ox + r.label_end + 10, y, 0, SCORE_COLOUR, r.font, 0, 0);
    }
}

// --- the results table ---

// Sorts the slots 1..8 (a stable bubble sort from slot order) so that
// `before` (a, b) holds for every slot ahead of the next.
template <typename Before>
void order_slots(int32_t (&order)[8], Before before) {
    // Slots are numbered from 1, so the array holds slot numbers and not indices. The comparison
    // must be strict: one that is true for equal slots would keep swapping them and lose the slot
    // order for ties.
    for (int32_t i = 0; i < 8; ++i) order[i] = i + 1;
    for (int32_t pass = 0; pass < 8; ++pass)
        for (int32_t i = 0; i + 1 < 8; ++i)
            if (before(order[i + 1], order[i])) std::swap(order[i], order[i + 1]);
}

// The column numbers here are the indices of COLUMN_THRESHOLD and COLUMN_POINTS, so the three must
// be changed together. They differ from the order drawn on screen, and losses have no column here.
// The returned arrays are indexed by slot.
const int32_t* column_values(int32_t column, const ResultsTable& t) {
    const GameStats& g = g_game_stats;
    switch (column) {
        case 0: return t.kills;
        case 1: return g.buildings_damaged;
        case 2: return g.food;
        case 3: return g.gold;
        case 4: return g.peak_population;
        case 5: return g.wood;
        case 6: return g.stone;
        case 7: return g.iron;
        default: return g.pitch;
    }
}

constexpr int32_t COLUMN_THRESHOLD[RESULT_COLUMNS] = {10, 2, 50, 100, 24, 100, 50, 10, 20};
constexpr int32_t COLUMN_POINTS[RESULT_COLUMNS] = {3, 2, 2, 3, 1, 1, 1, 1, 1};

// Recomputes the table on each draw and lists the players in result order, from the longest
// survivor down.
void draw_results() {
    ResultsTable t;
    compute_results_table(t);
    const Display& d = g_display;
    const GameStats& g = g_game_stats;
    const NetSession& n = g_net_session;
    const GameBlock& game = g_lords_state.game;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    const int32_t x0 = ox + 60, y0 = oy;
    draw_tiled_box24(ox + 40, oy + 10, 720, 576);
    draw_titled_box_frame(SCORE_GROUP, 23, ox + 40, oy + 10, 720);
    draw_text(get_text(SCORE_GROUP, 24), ox, oy + 551, 800, SCORE_COLOUR, 17, 0, 0);
    // The first player's line; y advances only for slots in the game, so unused slots leave no
    // gap. The third player shown stands 275 below the origin.
    int32_t y = y0 + 185;
    // The stars, crowns and faces go on the screen's own surface.
    UiDrawTarget target(0);
    SpriteStore& store = g_sprite_store;
    for (int32_t slot : t.result_order) {
        if (g.slot_in_game[slot] == 0) continue;
        g_text_system.draw_wrapped_text_shadowed(n.display_name[slot], x0, y, 260, bright_player_colour(slot), 0, 18,
                                                 0);
        // The winner's mark, the stars and the killed lords share this running position, 22 pixels
        // apiece, so a missing kind leaves no hole in the strip.
        int32_t ix = x0;
        if (game.winners[slot] != 0) {
            store.draw_image(156, 139, ix, y - 20);
            ix += 22;
        }
        for (int32_t s = 0; s < t.stars[slot]; ++s, ix += 22) store.draw_image(156, 139, ix, y - 20);
        for (int32_t k = 0; k < std::clamp(n.lords_killed[slot], 0, 8); ++k, ix += 22)
            store.draw_image(156, 138, ix, y - 23);
        const int32_t values[10] = {t.kills[slot],          t.losses[slot], g.buildings_damaged[slot],
                                    g.gold[slot],           g.food[slot],   g.wood[slot],
                                    g.stone[slot],          g.iron[slot],   g.pitch[slot],
                                    g.peak_population[slot]};
        // Column centres relative to x0, in the order of the values above. The heads in
        // g_outcome_table stand over the same columns, so moving one means moving the other.
        const int32_t centres[10] = {279, 314, 360, 410, 454, 488, 523, 560, 594, 630};
        for (int32_t c = 0; c < 10; ++c) {
            const int32_t w = g_text_system.number_width(values[c], 18);
            g_text_system.draw_number(values[c], x0 + centres[c] - w / 2, y, 0, NUMBER_COLOUR, 18, 0, 0);
        }
        // The faces form a grid of six by six: the high value picks the group of six and the low
        // one, zero or negative, the place in it. High 1 and low -2 give 140 + 6 + 2 = 148; the
        // clamps keep the result within 140 to 175.
        const int32_t face = 140 + 6 * std::clamp(g.fear_high[slot], 0, 5) - std::clamp(g.fear_low[slot], -5, 0);
        store.draw_image_masked(156, face, x0 + 658, y, 156, 176, 0);
        y += 45;
    }
}

void outcome_draw() {
    const bool won = g_screen_state.screen == SCREEN_VICTORY;
    draw_frontend_picture(g_picture);
    if (g_game_facts.game_mode == GAME_MODE_MULTIPLAYER) draw_results();
    else if (won) draw_score();
}

// A click anywhere: a press on the screen, then its release (a release
// left over from the click that ended the game does not leave at once).
void outcome_click(int32_t) {
    const CursorSet& c = g_cursor_set;
    // While a menu panel is open, its clicks neither arm nor leave this screen.
    if (g_menu_panel_stack.open_panel != 0) return;
    if (c.left_pressed) {
        g_pressed = 1;
        return;
    }
    if (c.left_released && g_pressed) {
        g_pressed = 0;
        outcome_leave(g_screen_state.screen == SCREEN_VICTORY);
    }
}

// The column heads of the results table, in a networked game only. A head
// has one look (no hovered picture); its hover is left as the list set it,
// since a changed hover would restart the tooltip's wait every frame.
void head_draw(int32_t) {
    // The same widget table serves all game modes, so the block is set or lifted on each draw and
    // cannot linger from an earlier game of another mode.
    CurrentControl& cc = current_control;
    if (g_game_facts.game_mode != GAME_MODE_MULTIPLAYER) {
        cc.blocked = 1;
        return;
    }
    cc.blocked = 0;
    draw_current_sprite_button();
}

// A head does nothing when clicked; it is a button for the sake of its picture and tooltip.
void head_input(int32_t) {}

Widget head(int32_t x, int32_t y, int32_t entry, int32_t tooltip) {
    Widget w;
    w.kind = WIDGET_BUTTON;
    w.x = x;
    w.y = y;
    w.width = 30;
    w.height = 30;
    w.on_input = head_input;
    w.on_draw = head_draw;
    w.param = entry;
    w.style = WIDGET_STYLE_SPRITE;
    w.tooltip = tooltip;
    return w;
}

// The frame entry takes the clicks for the whole screen. Ten of the heads stand over the number
// columns of draw_results and the last over the faces.
Widget g_outcome_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, outcome_click, 0},
    head(325, 111, 432, 333),
    head(356, 130, 433, 334),
    head(398, 101, 437, 338),
    head(453, 148, 434, 335),
    head(498, 137, 438, 339),
    head(534, 137, 439, 340),
    head(570, 139, 450, 341),
    head(606, 138, 451, 342),
    head(642, 133, 452, 343),
    head(678, 137, 435, 336),
    head(708, 121, 436, 337),
    {},
};

}  // namespace

WidgetList g_outcome_list(g_outcome_table);

void victory_score_layout(ScoreLayout& out) {
    // Starts from a blank layout, so boxes and rows of an earlier call cannot show through in the
    // branches that add just a title.
    out = ScoreLayout{};
    const int32_t mission = g_game_facts.mission;
    if (mission == ECONOMIC_BEST_MISSION) {
        economic_layout(out);
    } else if (mission == ECONOMIC_LAST_MISSION) {
        if (level_index() == 3) {
            add_title(out, 8, 20);
            add_title(out, 9, 60);
        } else {
            add_title(out, 1, 20);
        }
    } else if (mission >= FIRST_UNSCORED_MISSION) {
        // A win of these missions computes no score: it shows the title alone,
        // as the last economic mission does, rather than a level bonus and a
        // total that were never counted.
        add_title(out, 1, 20);
    } else {
        mission_layout(out);
    }
}

// Fills the table from the statistics of the finished game. The kills must be summed first, as
// they are one of the columns ranked afterwards.
void compute_results_table(ResultsTable& t) {
    t = ResultsTable{};
    const GameStats& g = g_game_stats;
    const NetSession& n = g_net_session;
    const GameBlock& game = g_lords_state.game;
    for (int32_t i = 1; i <= MAX_PLAYER_SLOTS; ++i)
        for (int32_t j = 1; j <= MAX_PLAYER_SLOTS; ++j) {
            if (j == i) continue;
            // The first index of the kill table is the killer and the second the victim, so one
            // table gives both sums. A player's own troops killed by that player count in neither.
            t.kills[i] += g.kill_table[i][j];
            t.losses[i] += g.kill_table[j][i];
        }
    order_slots(t.result_order, [&](int32_t a, int32_t b) {
        // Longer survival ranks first; among slots that lasted equally long, a winner goes ahead
        // of one who did not win, and remaining ties keep slot order.
        if (n.survival_tick[a] != n.survival_tick[b]) return n.survival_tick[a] > n.survival_tick[b];
        return game.winners[a] != 0 && game.winners[b] == 0;
    });
    for (int32_t c = 0; c < RESULT_COLUMNS; ++c) {
        const int32_t* v = column_values(c, t);
        order_slots(t.column_order[c], [&](int32_t a, int32_t b) { return v[a] > v[b]; });
        const int32_t leader = t.column_order[c][0], second = t.column_order[c][1];
        // A column pays out only to a clear leader, above the threshold and with more than twice
        // the runner-up. Gold of 300 against 140 earns 3 points; against 150 it earns none, as 300
        // is not more than 300.
        if (v[leader] > COLUMN_THRESHOLD[c] && v[leader] > 2 * v[second]) t.points[leader] += COLUMN_POINTS[c];
    }
    order_slots(t.hold_order, [&](int32_t a, int32_t b) { return g.hold_countdown[a] < g.hold_countdown[b]; });
    // With a computer lord the stars come from the hold countdown alone, and the column points
    // give none.
    if (g.computer_lord_game != 0) {
        const int32_t first = t.hold_order[0], second = t.hold_order[1];
        if (g.hold_countdown[first] <= 0 && g.hold_countdown[second] > 0 && g.hold_countdown_start > 0) {
            // The stars measure how far the runner-up still had to go: with a start of 1000 and
            // 500 left, 2500 / 1000 gives 2 stars. The 64-bit product keeps the multiplication by
            // five from overflowing, and the start was tested above zero before the division.
            const int64_t s = int64_t{5} * g.hold_countdown[second] / g.hold_countdown_start;
            t.stars[first] = static_cast<int32_t>(std::min<int64_t>(5, s));
        }
        return;
    }
    int32_t players = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) players += g.slot_in_game[k] != 0 ? 1 : 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        // Three points make a star, rounded down: leading in kills and gold gives 6 points and 2
        // stars. Five stars need 15 points and at least four players in the game; with fewer
        // players they become four.
        t.stars[k] = std::min(5, t.points[k] / 3);
        if (players < 4 && t.stars[k] == 5) t.stars[k] = 4;
    }
}

// Changes nothing and looks at the mission just played, so it has to be asked before the mission
// number is raised.
int32_t outcome_next_screen(bool won) {
    const GameFacts& f = g_game_facts;
    // A lost game of one player ends on the main menu, whatever was lost.
    if (!won) return SCREEN_MAIN_MENU;
    switch (f.game_mode) {
        case GAME_MODE_MILITARY:
            // A won mission's closing scene and the campaign map play on the
            // story screen; without a map after it the story ends the campaign.
            return SCREEN_STORY;
        case GAME_MODE_ECONOMIC:
            if (f.mission + 1 < ECONOMIC_MISSION_LAST && mission_exists(f.mission + 1)) return SCREEN_BRIEFING;
            return SCREEN_ECONOMIC_MISSIONS;
        case GAME_MODE_CUSTOM: return SCREEN_SCENARIO_LIST;
        default: return SCREEN_MAIN_MENU;
    }
}

// Networked games leave through the menu's leave question and return early, without touching the
// mission or choosing a screen here.
void outcome_leave(bool won) {
    GameFacts& f = g_game_facts;
    ScreenState& s = g_screen_state;
    stop_stream(3);
    stop_stream(4);
    reset_mouse_clicks();
    if (f.game_mode == GAME_MODE_MULTIPLAYER) {
        // As the leave question's answer: a session still running goes back
        // to its setup with every player; one already left, to the
        // connection screen.
        g_menu_panel_stack.question = MENU_QUESTION_LEAVE;
        menu_confirm(MENU_ANSWER_YES);
        return;
    }
    // Taken before the increment below; asked afterwards, an economic game would test the mission
    // after the next one.
    const int32_t next = outcome_next_screen(won);
    const bool military = f.game_mode == GAME_MODE_MILITARY;
    // An economic game moves on only when a briefing follows; a military win always does, even
    // past the last mission, and then the unlocks are skipped because the mission does not exist.
    if (won && (military || next == SCREEN_BRIEFING)) {
        // The campaign moves on to the next mission.
        ++f.mission;
        if (mission_exists(f.mission)) {
            if (military) apply_military_mission_unlocks();
            else apply_economic_mission_unlocks();
            g_net_session.local_slot = 1;
        }
        s.briefing_from_game = 0;
        if (military) f.campaign_phase = 2;
    }
    set_screen(next, 0);
}

// Both screens share the same functions; outcome_enter tells them apart by its argument, and the
// drawing and the click by the current screen.
void register_outcome_screens() {
    register_screen(g_victory_screen, SCREEN_VICTORY, outcome_enter, outcome_draw, outcome_draw);
    register_screen(g_defeat_screen, SCREEN_DEFEAT, outcome_enter, outcome_draw, outcome_draw);
}

}  // namespace vk
