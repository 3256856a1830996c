/*
 * Draws the report pages of the control panel and handles their buttons. draw_report_page picks
 * the page's drawing, which reads the local lord's record and lays out texts, pictures and
 * counters at panel coordinates. The buttons change a few fields of g_panel_state or a switch in
 * the lord's record, and the next drawing shows the result. Some of those fields are set by
 * drawing itself: the popularity page decides how many subpages there are, and the report menu
 * notes itself as the food report's origin.
 */
#include "ui/ingame/reports.h"

#include "buildings/lords.h"
#include "buildings/popularity.h"
#include "missions/tutorial.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/text_fields.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/panel_pages.h"
#include "ui/menu_panels.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>

namespace vk {

namespace {

// Text colours keep red in the lowest byte, as the value below shows, so this one is (32, 24, 16).
constexpr int32_t INK = 0x00101820;
constexpr int32_t PALE_YELLOW = 0x00CCFAFF;  // (255, 250, 204)
constexpr int32_t TITLE_FONT = 17;
constexpr int32_t FOLLOW_GAP = 5;  // pixels between a label and the value after it

const LordRecord& local_record() {
    static const LordRecord empty{};
    const LordRecord* l = panel_lord();
    return l != nullptr ? *l : empty;
}

// The row is the page's distance from PAGE_REPORT_POPULARITY, so the rows must follow the order of
// the page numbers. A page outside the eight draws no title.
void title(int32_t page) {
    static constexpr int32_t ITEMS[8][2] = {{14, 1}, {82, 2}, {82, 3}, {82, 4}, {82, 5}, {82, 6}, {82, 7}, {82, 8}};
    const int32_t i = page - PAGE_REPORT_POPULARITY;
    if (i >= 0 && i < 8) panel_text(ITEMS[i][0], ITEMS[i][1], 25, 467, TITLE_FONT);
}

// x is the middle of the text: half its width in the same font is taken off to find the left edge.
void centred(const char* text, int32_t x, int32_t y, int32_t font) {
    g_text_system.draw_text(text, panel_x(x) - g_text_system.text_width(text, font) / 2, panel_y(y), 0, INK, font, 0,
                            0);
}

// The text's width, then the counter after it.
void text_and_counter(int32_t group, int32_t item, int32_t x, int32_t y, int32_t counter_dx, int32_t value,
                      int32_t style) {
    panel_text(group, item, x, y, 18);
    // Measured in font 18, the font the label was just drawn in. Change both together, or the
    // counter drifts from its label.
    const int32_t w = g_text_system.text_width(get_text(group, item), 18);
    draw_panel_counter(panel_x(x + counter_dx + w), panel_y(y), value, style);
}

// Text group and item of each extra factor, in the order popularity_report_factors fills extra[]:
// entertainment first, then the six events.
constexpr int32_t EXTRA_LABELS[POPULARITY_EXTRA_FACTORS][2] = {{14, 9},    {199, 149}, {199, 150}, {199, 139},
                                                               {199, 145}, {199, 146}, {199, 179}};
// Subpage, x and y of each place for an extra factor. Places are handed out in turn to the factors
// that are not zero, so a row here does not belong to a fixed factor.
constexpr int32_t EXTRA_SLOTS[POPULARITY_EXTRA_FACTORS][3] = {
    {0, 355, 523}, {0, 355, 547}, {1, 193, 475}, {1, 193, 499}, {1, 193, 523}, {1, 193, 547}, {1, 355, 475}};

void draw_popularity_report() {
    PanelState& p = g_panel_state;
    const PopularityFactors f = popularity_report_factors(g_net_session.local_slot);
    // Only two places are free on the first subpage, below the ale row, so a third extra factor
    // calls for a second subpage.
    p.popularity_subpages = f.extra_count > 2 ? 2 : 1;
    // The extras can drop to two or fewer while the second subpage is open; without this reset the
    // page would show an empty list.
    if (p.report_subpage >= p.popularity_subpages) p.report_subpage = 0;
    title(PAGE_REPORT_POPULARITY);
    if (p.report_subpage == 0) {
        const struct {
            int32_t item, x, y, value;
        } rows[6] = {{5, 193, 475, f.food},  {6, 193, 499, f.tax},       {7, 193, 523, f.crowding},
                     {12, 193, 547, f.fear}, {10, 355, 475, f.religion}, {11, 355, 499, f.ale}};
        for (const auto& r : rows) {
            panel_text(14, r.item, r.x, r.y, 18);
            draw_panel_counter(panel_x(r.x - 22), panel_y(r.y - 1), r.value, 0);
        }
    }
    int32_t slot = 0;
    for (int32_t k = 0; k < POPULARITY_EXTRA_FACTORS; ++k) {
        if (f.extra[k] == 0) continue;
        // The place is used up even when it is on the other subpage, which keeps the places the
        // same on both. With factors 0, 3 and 6 in force, the first two take the places on subpage
        // 0 and factor 6 goes to (193, 475) on subpage 1.
        const int32_t* s = EXTRA_SLOTS[slot++];
        if (s[0] != p.report_subpage) continue;
        panel_text(EXTRA_LABELS[k][0], EXTRA_LABELS[k][1], s[1], s[2], 18);
        draw_panel_counter(panel_x(s[1] - 22), panel_y(s[2] - 1), f.extra[k], 0);
    }
    text_and_counter(14, 4, 220, 577, 30, f.total, 1);
}

void draw_fear_report() {
    const LordRecord& l = local_record();
    const int32_t f = l.fear_factor;
    draw_panel_picture(0, 100, 497);
    panel_number(l.amenities, 128, 565, 17);
    draw_panel_picture(1, 180, 497);
    panel_number(l.punishments, 208, 565, 17);
    // The same 25 points per step that popularity_report_factors puts into the fear term.
    text_and_counter(82, 18, 280, 472, 20, f * 25, 0);
    // From 5 up and from -5 down a fixed text is shown. In between, the difference between the two
    // counts is shown with its label, and nothing at all when they are equal.
    if (f >= 5) panel_text(82, 25, 280, 492, 18);
    else if (f < -4) panel_text(82, 24, 280, 492, 18);
    else if (l.punishments != l.amenities) {
        panel_text(82, l.punishments < l.amenities ? 27 : 26, 280, 492, 18);
        const int32_t next = std::abs(l.punishments - l.amenities);
        // Drawn straight after its label because x holds only the label's x and the gap; the
        // label's width comes from the text drawn before it.
        g_text_system.draw_number(next, panel_x(280 + FOLLOW_GAP), panel_y(492), 0, PALE_YELLOW, 18, 1, 0);
    }
    g_text_system.draw_wrapped_text(get_text(82, f == 0  ? 10
                                                 : f > 0 ? 11
                                                         : 12),
                                    panel_x(280), panel_y(522), 250, INK, 18, 0);
    panel_text(82, 19, 280, 572, 18);
    g_text_system.draw_number(l.work_rate, panel_x(280 + FOLLOW_GAP), panel_y(572), 0, PALE_YELLOW, 18, 1, 0);
}

void draw_population_report() {
    // The number indexes population_history directly, so it is clamped to a valid record first.
    const int32_t lord = std::clamp(g_net_session.local_slot, 0, LORD_RECORDS - 1);
    const GameBlock& g = g_lords_state.game;
    const int32_t n = std::max(0, g.population_months);
    // One sample takes one pixel column, and 300 of them fill x 191 to 490, just inside the
    // frame's right edge at 491.
    const int32_t used = std::min(n, 300);
    draw_panel_picture(1, 14, 489);
    title(PAGE_REPORT_POPULATION);
    const uint16_t frame = g_display.ui_colours[COLOUR_BLACK];
    ShapePainter& sp = g_shape_painter;
    sp.fill_rect(panel_x(188), panel_y(573), panel_x(493), panel_y(575), frame);
    sp.fill_rect(panel_x(188), panel_y(497), panel_x(190), panel_y(573), frame);
    sp.fill_rect(panel_x(491), panel_y(497), panel_x(493), panel_y(573), frame);
    centred(get_text(82, 13), 340, 589, 19);
    // The scale comes from the largest sample on show, so it must be known before the top label
    // and the bars are drawn.
    int32_t largest = 0;
    for (int32_t i = 0; i < used; ++i) largest = std::max<int32_t>(largest, g.population_history[lord][i]);
    const PopulationScale s = population_graph_scale(largest);
    panel_number(s.top, s.label_x, 492, 18);
    panel_string("0", 180, 567, 18);
    const int32_t start = population_axis_start(n);
    static constexpr int32_t AXIS_X[6] = {190, 249, 308, 367, 426, 485};
    for (int32_t k = 0; k < 6; ++k) panel_number(5 * k + start, AXIS_X[k], 577, 18);
    const int32_t slot = panel_picture_slot(0);
    SpriteStore& ss = g_sprite_store;
    // Without the bar picture the frame and labels stay and the bars are left out. Leaving here is
    // harmless to the sprite store, since its target and clip are changed only below.
    if (slot < 0) return;
    const int32_t held = ss.picture_target;
    ss.picture_target = 0;
    // A bar is the same picture placed with its top at the sample's height. The clip ends at the
    // base line, y 573, and cuts off the part that would hang below it.
    ss.set_pool_clip(0, 0, g_display.width, panel_y(573));
    for (int32_t i = 0; i < used; ++i) {
        const int32_t v = g.population_history[lord][i];
        if (v <= 0) continue;
        // Scales a sample to 75 pixels for the top value. With a largest sample of 120 the top is
        // 200 and the factor 4, so 120 gives 120 * 75 / 200 = 45 pixels.
        const int32_t h = v * 75 / (s.factor * 50);
        ss.draw_pooled_image_clipped(slot, panel_x(191 + i), panel_y(573 - h));
    }
    ss.set_pool_clip_full();
    // The target and the clip belong to the shared sprite store, so both are put back for whatever
    // is drawn next.
    ss.picture_target = held;
}

void draw_food_report() {
    title(PAGE_REPORT_FOOD);
    // The line is left out in a networked game, where toggle_food_switch does nothing.
    if (g_net_session.networked == 0) centred(get_text(82, 23), 316, 582, 18);
    static constexpr int32_t GOODS[4] = {12, 11, 10, 13};
    static constexpr int32_t XS[4] = {190, 270, 350, 430};
    const LordRecord& l = local_record();
    for (int32_t i = 0; i < 4; ++i) panel_number(l.goods[GOODS[i]], XS[i], 549, 17);
}

}  // namespace

// The army report counts the troops again every 41st frame.
constexpr int32_t ARMY_RECOUNT_FRAMES = 41;

// Counts its own calls, so it must be called once per drawn frame. From 0, forty calls return
// false and the next returns true and starts over; the figures shown can be that many frames old.
bool army_recount_due() {
    PanelState& p = g_panel_state;
    if (++p.army_frame < ARMY_RECOUNT_FRAMES) return false;
    p.army_frame = 0;
    return true;
}

namespace {

// Troop types in display order, one row for each report mode. The values index army_counts, and
// their order must match the panel pictures, which are numbered on from 4.
constexpr int32_t ARMY_KINDS[2][9] = {{22, 24, 26, 23, 25, 27, 28, 30, 37}, {29, 60, 59, 58, 39, 40, 41, 61, 5}};

void draw_army_report() {
    PanelState& p = g_panel_state;
    if (army_recount_due()) count_army_by_type();
    title(PAGE_REPORT_ARMY);
    const int32_t mode = std::clamp(p.army_report_mode, 0, 1);
    for (int32_t i = 0; i < 9; ++i) {
        // Pictures run on across the modes: mode 1 with i = 2 shows picture 4 + 9 + 2 = 15 at x 85
        // + 92 = 177.
        draw_panel_picture(4 + 9 * mode + i, 85 + 46 * i, 487);
        panel_number(p.army_counts[ARMY_KINDS[mode][i]], 103 + 46 * i, 572, 17);
    }
    const LordRecord& l = local_record();
    if (mode == 1) {
        panel_text(82, 16, 116, 472, 18);
        panel_number(l.troops_previous, 116 + FOLLOW_GAP, 472, 18, 1);
        return;
    }
    const int32_t f = l.fear_factor;
    if (f == 0) {
        panel_text(82, 30, 116, 472, 18);
        return;
    }
    g_sprite_store.draw_image(156, f > 0 ? 177 : 178, panel_x(116), panel_y(f > 0 ? 474 : 464));
    const int32_t x = f > 0 ? 156 : 146;
    panel_text(82, 31, x, 472, 18);
    // The sign is printed for gains too: a fear factor of 3 reads +15% in green and -2 reads -10%
    // in red.
    char text[16];
    std::snprintf(text, sizeof text, "%+d%%", f * 5);
    g_text_system.draw_text_shadowed(text, panel_x(x + FOLLOW_GAP), panel_y(472), 0, f > 0 ? 0x0000FF00 : 0x000000FF, 0,
                                     18, 1, 0);
}

void draw_religion_report() {
    const LordRecord& l = local_record();
    const int32_t lord = g_net_session.local_slot;
    const LordsState& ls = g_lords_state;
    const int32_t c = l.religion_coverage;
    draw_panel_picture(1, 14, 489);
    title(PAGE_REPORT_RELIGION);
    draw_panel_picture(0, 120, 482);
    // A value that follows its label starts at the label's x plus a gap:
    // draw_text adds the running width, the label's (and the number's) own.
    panel_text(82, 22, 220, 470, 18);
    panel_number(l.blessed_count, 220 + FOLLOW_GAP, 470, 18, 1);
    panel_text(82, 17, 220, 492, 18);
    panel_number(c, 220 + FOLLOW_GAP, 492, 18, 1);
    panel_string("%", 220 + FOLLOW_GAP, 492, 18, 1);
    // Rounds the coverage down to a step of 25, while the line below names the next step to reach.
    // Coverage 60 shows 50 here and 75 there; from 100 on there is no next step and text 29
    // replaces it.
    text_and_counter(82, 18, 220, 514, 20, c <= 24 ? 0 : c < 50 ? 25 : c <= 74 ? 50 : c < 100 ? 75 : 100, 1);
    if (c >= 100) {
        panel_text(82, 29, 220, 536, 18);
    } else {
        panel_text(82, 28, 220, 536, 18);
        panel_number(c <= 24 ? 25 : c <= 49 ? 50 : c <= 74 ? 75 : 100, 220 + FOLLOW_GAP, 536, 18, 1);
        panel_string("%", 220 + FOLLOW_GAP, 536, 18, 1);
    }
    const int32_t church = ls.lord_needs_church(lord) != 0 ? 1 : 0;
    const int32_t cathedral = ls.lord_needs_cathedral(lord) != 0 ? 1 : 0;
    // Both demands share one line. When both apply, the church's label is used and the counter
    // shows -100, the same sum popularity_report_factors takes off.
    if (church != 0 || cathedral != 0)
        text_and_counter(82, church != 0 ? 20 : 21, 220, 572, 20, -50 * (church + cathedral), 1);
}

void draw_report_menu() {
    PanelState& p = g_panel_state;
    // Set at each drawing of the menu, so a food report opened from here returns here, even if an
    // earlier one was opened from the granary.
    p.food_report_origin = PAGE_REPORT_MENU;
    draw_panel_picture(0, 18, 455);
    centred(g_edit_fields.text_field_text(FIELD_PLAYER_NAME), 141, 463, 19);
    const LordRecord& l = local_record();
    // Any fear factor other than 0 takes precedence; the state of the economy is shown only for a
    // lord at exactly 0.
    const char* a = get_text(83, l.fear_factor != 0 ? fear_band_text(l.fear_factor) : economy_state_text(l));
    const char* mid = get_text(83, 40);
    const char* b = get_text(83, popularity_band_text(l.popularity));
    TextSystem& t = g_text_system;
    const int32_t wa = t.text_width(a, 19), wm = t.text_width(mid, 19), wb = t.text_width(b, 19);
    // Centres the three parts as one line around x 141, with 12 for the two gaps of 6. Widths 60,
    // 20 and 40 make 132, so the parts start at 75, 141 and 167.
    const int32_t x = 141 - (wa + wm + wb + 12) / 2;
    panel_string(a, x, 578, 19);
    panel_string(mid, x + wa + 6, 578, 19);
    panel_string(b, x + wa + wm + 12, 578, 19);
}

}  // namespace

// Works out the factors afresh from the lord's record and changes nothing in it. An unknown lord
// gets the default factors.
PopularityFactors popularity_report_factors(int32_t lord) {
    PopularityFactors f;
    const LordsState& ls = g_lords_state;
    const LordRecord* lp = ls.lord(lord);
    if (lp == nullptr) return f;
    const LordRecord& l = *lp;
    // Food, tax and crowding count only while the lord has people; the other factors are worked
    // out even for an empty castle.
    const bool people = l.population > 0;
    if (people) {
        // With no kind of food available the ration level is ignored and the term is -200; the
        // effect of variety is added in either case.
        f.food = l.food_kinds_available <= 0 ? -200 : ration_term(l.ration_level);
        f.food += food_variety_effect(l.food_kinds_eaten);
        // Taxed by the lord's level while the panel shows a level above 2 or
        // the lord has gold; otherwise the untaxed +25.
        const int32_t shown_level = l.panel[LORD_PANEL_TAX_LEVEL];
        // A shown level of 3 is taxed even with no gold, while a shown level of 2 with no gold
        // gives 25.
        f.tax = shown_level > 2 || l.goods[GOOD_GOLD] > 0 ? tax_term(l.tax_level, 1) : 25;
        f.crowding = crowding_term(l.crowding);
    }
    f.fear = 25 * l.fear_factor;
    f.religion = coverage_term(std::clamp(l.religion_coverage, 0, 100));
    // Each unmet demand costs 50 on its own, after the coverage term, so religion can fall by 100
    // in all.
    if (ls.lord_needs_church(lord) != 0) f.religion -= 50;
    if (ls.lord_needs_cathedral(lord) != 0) f.religion -= 50;
    f.ale = coverage_term(ls.ale_coverage_percent(lord));
    f.extra[0] = l.entertainment_present != 0 ? 400 : 0;
    // The report lists the events' effects as marriage, jester, plague,
    // wolves, bandits and fire; the lord keeps them as plague, wolves,
    // bandits, fire, marriage and jester.
    constexpr int32_t TERM_OF_SLOT[6] = {4, 5, 0, 1, 2, 3};
    // Moves the lord's order into the report's: extra[1], the marriage, takes modifier_terms[4].
    // The labels in EXTRA_LABELS rely on this order.
    for (int32_t k = 0; k < 6; ++k) f.extra[k + 1] = l.modifier_terms[TERM_OF_SLOT[k]];
    f.total = f.food + f.tax + f.crowding + f.fear + f.religion + f.ale;
    // extra_count counts the factors in force, good or bad, and decides whether the page needs a
    // second subpage; the total takes them all in, whichever subpage is open.
    for (int32_t v : f.extra) {
        if (v != 0) ++f.extra_count;
        f.total += v;
    }
    return f;
}

int32_t popularity_advice_line(int32_t popularity) {
    const int32_t p = popularity / 100;
    if (p >= 100) return 9;
    if (p >= 80) return 10;
    if (p >= 60) return 11;
    if (p >= 50) return 12;
    if (p >= 40) return 13;
    if (p >= 20) return 14;
    if (p >= 1) return 15;
    return 16;
}

// One text for each ten points, except that 40 to 49 and 50 to 59 share text 7: 4 + 3 and 5 + 2.
// So 100 and above gives 12, 99 gives 11, and 0 or less gives 2.
int32_t popularity_band_text(int32_t popularity) {
    const int32_t p = popularity / 100;
    if (p >= 100) return 12;
    if (p <= 0) return 2;
    if (p < 50) return p / 10 + 3;
    return p / 10 + 2;
}

// The tests rise from the lowest band, so each needs only its upper bound. 0 falls in the band of
// text 17, though the report menu does not ask for it.
int32_t fear_band_text(int32_t f) {
    if (f < -4) return 14;
    if (f <= -3) return 15;
    if (f <= -1) return 16;
    if (f <= 2) return 17;
    if (f <= 4) return 18;
    return 19;
}

// The first test that holds wins, so the order is the ranking: extremes of gold, then religion and
// inns by turns, then modest gold, troops and people. With 700 gold, coverage 45 and 2 inns the
// answer is 22, as coverage above 39 is tested before the second inn.
int32_t economy_state_text(const LordRecord& l) {
    const int32_t g = l.goods[GOOD_GOLD], r = l.religion_coverage, i = l.inns, t = l.troops_previous, n = l.population;
    if (g == 0) return 29;
    if (g > 999) return 32;
    if (r > 79) return 23;
    if (i > 2) return 27;
    if (r > 39) return 22;
    if (i == 2) return 26;
    if (r > 19) return 21;
    if (i == 1) return 25;
    if (g < 500) return 30;
    if (t > 4) return 36;
    if (n == 0) return 34;
    if (n < 5) return 35;
    return 39;
}

// Top value, factor and x of the top label. The top is 50 times the factor, which the bar height
// in draw_population_report relies on, and the label starts further left as its number gets
// longer.
PopulationScale population_graph_scale(int32_t m) {
    if (m <= 50) return {50, 1, 172};
    if (m <= 100) return {100, 2, 164};
    if (m <= 200) return {200, 4, 164};
    if (m <= 400) return {400, 8, 164};
    if (m <= 800) return {800, 16, 164};
    return {1600, 32, 156};
}

// The axis has one unit for 12 samples and starts to move only once the 300 columns are full: 311
// samples still start at 0, 312 at 1 and 360 at 5.
int32_t population_axis_start(int32_t samples) { return samples > 300 ? (samples - 300) / 12 : 0; }

void switch_report_page(int32_t page) {
    ScreenState& s = g_screen_state;
    // Sends the food report's back button to the granary when the report was opened there. It must
    // run before info_page is set, and it tests sub_screen so that other reports still return to
    // the menu.
    if (page == PAGE_REPORT_MENU && s.sub_screen == PAGE_REPORT_FOOD &&
        g_panel_state.food_report_origin == PAGE_GRANARY)
        page = PAGE_GRANARY;
    s.info_page = page;
    set_screen(SCREEN_GAME_INFO, 0);
    // Notes the page after any redirection, so a return to the granary is noted as PAGE_GRANARY.
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL && page != PAGE_REPORT_MENU)
        tutorial_note_action(TUTORIAL_ACTION_REPORT_PAGE, page);
}

void draw_report_menu_button(int32_t page) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    // Cleared before the early return, so an open menu panel hides the button without marking it
    // blocked.
    cc.blocked = 0;
    // Under an open menu panel the menu's buttons are not drawn.
    if (g_menu_panel_stack.open_panel != 0) return;
    draw_current_sprite_button();
    // The text is found by the page's distance from PAGE_REPORT_MENU, so the page numbers and the
    // items of group 82 must keep the same order.
    const char* label = get_text(82, page - PAGE_REPORT_MENU);
    g_text_system.draw_text(label, cc.x, cc.y + 10, cc.width, INK, 19, 0, 0);
}

// Draws one page's contents; a page that is not a report draws nothing. Resources and weapons
// share draw_resources_row, told apart by its flag, so their titles are drawn here.
void draw_report_page(int32_t page) {
    UiDrawTarget back(0);
    switch (page) {
        case PAGE_REPORT_MENU: draw_report_menu(); break;
        case PAGE_REPORT_POPULARITY: draw_popularity_report(); break;
        case PAGE_REPORT_FEAR: draw_fear_report(); break;
        case PAGE_REPORT_POPULATION: draw_population_report(); break;
        case PAGE_REPORT_FOOD: draw_food_report(); break;
        case PAGE_REPORT_ARMY: draw_army_report(); break;
        case PAGE_REPORT_RESOURCES:
            title(page);
            draw_resources_row(false);
            break;
        case PAGE_REPORT_WEAPONS:
            title(page);
            draw_resources_row(true);
            break;
        case PAGE_REPORT_RELIGION: draw_religion_report(); break;
        default: break;
    }
}

// Flips between 0 and 1 without asking whether a second subpage exists; draw_popularity_report
// sets it back to 0 when there is none.
void toggle_popularity_subpage(int32_t) { g_panel_state.report_subpage ^= 1; }

void draw_popularity_subpage_button(int32_t) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    const PanelState& p = g_panel_state;
    // The count is the one draw_popularity_report last stored, so the button follows the page's
    // own drawing.
    if (p.popularity_subpages < 2) {
        cc.blocked = 1;
        return;
    }
    cc.blocked = 0;
    // The widget table gives sprite 114; the second subpage swaps in 115, which must happen before
    // the drawing call.
    if (p.report_subpage == 1) cc.sprite_index = 115;
    draw_current_sprite_button();
}

void toggle_food_switch(int32_t index) {
    // The index is checked here because it goes straight into granary_switches.
    if (g_net_session.networked != 0 || index < 0 || index > 3) return;
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) {
        tutorial_mark_event();  // the tutorial keeps the food switches as they are
        return;
    }
    LordRecord* l = panel_lord();
    // Stores exactly 0 or 1, whatever nonzero value was there before.
    if (l != nullptr) l->granary_switches[index] = static_cast<int16_t>(l->granary_switches[index] != 0 ? 0 : 1);
}

void draw_food_switch(int32_t index) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    // In a networked game the switches do nothing, so the hover look is taken off before the
    // sprite is drawn.
    if (g_net_session.networked != 0) cc.hover = 0;
    cc.blocked = 0;
    draw_current_sprite_button();
    const LordRecord* l = panel_lord();
    // The mark goes above the button only for a switch that is not 0. Index 1 has it 4 pixels
    // further left and 2 higher than the rest.
    if (l == nullptr || index < 0 || index > 3 || l->granary_switches[index] == 0) return;
    const int32_t x = index == 1 ? cc.x : cc.x + 4, y = index == 1 ? cc.y - 45 : cc.y - 43;
    g_sprite_store.draw_image_level(46, 45, x, y, 6);
}

void toggle_army_mode(int32_t) { g_panel_state.army_report_mode ^= 1; }

void draw_army_mode_button(int32_t) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    cc.blocked = 0;
    if (g_panel_state.army_report_mode == 1) cc.sprite_index = 115;
    draw_current_sprite_button();
}

void draw_army_back_button(int32_t) {
    UiDrawTarget back(0);
    CurrentControl& cc = current_control;
    // A lord without an economy of his own has no report menu to go back to.
    if (local_lord_without_economy() && !overlay_visible(OVERLAY_WARNING)) {
        cc.blocked = 1;
        return;
    }
    cc.blocked = 0;
    draw_current_sprite_button();
}

// Rebuilds the counts from nothing with a pass over the people slots, which is why
// draw_army_report does it only when army_recount_due() says so.
void count_army_by_type() {
    PanelState& p = g_panel_state;
    // The loop only adds, so the old counts must be cleared first.
    std::fill(std::begin(p.army_counts), std::end(p.army_counts), 0);
    const ChimpManager& m = g_chimp_manager;
    const int32_t lord = g_net_session.local_slot;
    // Slot 0 is skipped, and the high-water mark is capped at CHIMP_SLOTS so that the loop stays
    // inside the array.
    for (int32_t i = 1; i < std::min(m.high_water, CHIMP_SLOTS); ++i) {
        const Chimp& c = m.slots[i];
        // Keeps used slots of the local player that are not animals. The type range keeps the
        // index into army_counts in bounds; types the report does not show are counted too.
        if (c.status == 0 || c.player != lord || c.animal != 0 || c.type < 1 || c.type > 66) continue;
        ++p.army_counts[c.type];
    }
}

}  // namespace vk
