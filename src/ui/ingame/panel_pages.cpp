/*
 * Draws the content of the control panel's pages. draw_panel_page_content picks the drawing
 * function from the page number and then, for building pages, adds a status line about the
 * workers. The page functions read the selected structure, the panel's lord or the selected
 * person, and turn layout positions into screen positions through panel_x and panel_y. Small value
 * functions translate game numbers into text items, bands and popularity effects, and draw nothing
 * themselves. Drawing is not free of side effects: some pages also run timers, start sounds and
 * face reactions, or choose whom to show, so they rely on being drawn repeatedly.
 */
#include "ui/ingame/panel_pages.h"

#include "buildings/keep_doors.h"
#include "buildings/lords.h"
#include "buildings/market.h"
#include "buildings/popularity.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/work_cycles.h"
#include "people/person_panel_texts.h"
#include "platform/display/display.h"
#include "platform/sound/sound_director.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/ingame/panel_buttons.h"
#include "ui/ingame/reports.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>

namespace vk {

namespace {

constexpr int32_t INK = 0x00101820;
constexpr int32_t CREAM = 0x00B8EEFB;
constexpr int32_t SHADOW = 0x00000000;
constexpr int32_t ICONS = 46;

// One line of pieces that follow each other.
struct PanelLine {
    // Layout coordinates of the first piece; panel_x and panel_y are applied at drawing time.
    int32_t x, y, font;
    bool started = false;
    // Sum of the gaps so far. Continued pieces are drawn from the line's own x and the text system
    // adds the run's width, which knows nothing of the gaps, so every later piece has to add all
    // of them again. With two gaps of 5, the third piece starts at x + 10 plus the run width.
    int32_t gaps = 0;
    void text(const char* s, int32_t gap = 0) {
        // A gap given with the first piece is ignored, as there is nothing to stand apart from.
        if (started) gaps += gap;
        g_text_system.draw_text(s, panel_x(x) + gaps, panel_y(y), 0, INK, font, started ? 1 : 0, 0);
        started = true;
    }
    void item(int32_t group, int32_t index, int32_t gap = 0) { text(get_text(group, index), gap); }
    void number(int32_t n, int32_t gap = 0) {
        if (started) gaps += gap;
        g_text_system.draw_number(n, panel_x(x) + gaps, panel_y(y), 0, INK, font, started ? 1 : 0, 0);
        started = true;
    }
    // The layout x after the last piece.
    int32_t end() const { return x + gaps + (started ? g_text_system.text_run_width() : 0); }
};

void wrapped(int32_t group, int32_t item, int32_t x, int32_t y, int32_t width, int32_t font) {
    g_text_system.draw_wrapped_text(get_text(group, item), panel_x(x), panel_y(y), width, INK, font, 0);
}

void icon(int32_t frame, int32_t x, int32_t y) { g_sprite_store.draw_image(ICONS, frame, panel_x(x), panel_y(y)); }

// Two frames per good, starting at 42: good 2 gives 46 and good 17 gives 76. Pitch takes the place
// of number 8 and gives 58.
int32_t good_icon_frame(int32_t good) { return 42 + 2 * (good == GOOD_PITCH ? 8 : good); }

// Gives 0 without a lord or for a good outside the slots, so the pages can draw a number without
// checking first.
int32_t lord_stock(int32_t good) {
    const LordRecord* l = panel_lord();
    return l != nullptr && good >= 0 && good < GOOD_SLOTS ? l->goods[good] : 0;
}

// Stands in a zeroed record when the panel has no lord, for pages that would rather show zeros
// than stop. The reference stays valid because the record is static.
const LordRecord& lord_or_empty() {
    static const LordRecord empty{};
    const LordRecord* l = panel_lord();
    return l != nullptr ? *l : empty;
}

// The title of a plain page: (group, item) and font; group 0 none.
struct Title {
    int32_t group = 0, item = 0, font = 16, y = 467;
};

// The single pages have to be tested before the range 5 to 50, whose rule is group = page + 19
// (page 10 gives group 29); otherwise they would get that group instead of their own. Pages 28,
// 40, 44 and 45 are kept out of the range and have no title from it.
Title page_title(int32_t page, int32_t type) {
    Title t;
    if (page == PAGE_INN) t.group = 20;
    else if (page == PAGE_GRANARY) t.group = 23;
    else if (page == PAGE_CAMPGROUND) t.group = 59;
    else if (page == PAGE_TOWER) t.group = 65;
    else if (page == PAGE_CHURCH) t.group = 54, t.item = type == 37 ? 3 : type == 38 ? 4 : 0;
    else if (page == 41) t.group = 60, t.y = 501;
    else if (page == PAGE_PARADE_GROUND) t.group = 71, t.font = 17;
    else if (page >= 5 && page <= 50 && page != 28 && page != 40 && page != 44 && page != 45) t.group = page + 19;
    else if (page >= PAGE_DECORATION_FIRST && page <= PAGE_DECORATION_LAST) t.group = page + 122, t.font = 17;
    return t;
}

}  // namespace

// Layout positions are relative to the display's layout origin. Values already on screen, such as
// a drawing call's returned end, must not go through here again.
int32_t panel_x(int32_t x) { return g_display.layout_x + x; }
int32_t panel_y(int32_t y) { return g_display.layout_y + y; }

// Returns what draw_text returns; draw_church_page uses it as the screen x where the text ended.
// With continue_run 1 the text follows the previous piece, and x then only adds the gap.
int32_t panel_text(int32_t group, int32_t item, int32_t x, int32_t y, int32_t font, int32_t continue_run) {
    return g_text_system.draw_text(get_text(group, item), panel_x(x), panel_y(y), 0, INK, font, continue_run, 0);
}
int32_t panel_string(const char* text, int32_t x, int32_t y, int32_t font, int32_t continue_run) {
    return g_text_system.draw_text(text, panel_x(x), panel_y(y), 0, INK, font, continue_run, 0);
}
int32_t panel_number(int32_t n, int32_t x, int32_t y, int32_t font, int32_t continue_run) {
    return g_text_system.draw_number(n, panel_x(x), panel_y(y), 0, INK, font, continue_run, 0);
}

// ---------------------------------------------------------------------------
// Values.

int32_t tax_popularity_effect(int32_t level, int32_t population, int32_t gold) {
    // Without any people a tax level moves nobody's mood, whatever the gold.
    if (population <= 0) return 0;
    return tax_term(level, gold);
}

// An empty store counts -200 at every ration level; the level matters only while there is food.
int32_t ration_popularity_effect(int32_t level, int32_t population, int32_t food_total) {
    if (population <= 0) return 0;
    if (food_total <= 0) return -200;
    return ration_term(level);
}

// 25 for each kind beyond the first, up to four kinds: 2 gives 25, 3 gives 50, 4 or more give 75.
int32_t food_variety_effect(int32_t kinds) { return kinds >= 2 ? 25 * (std::min(kinds, 4) - 1) : 0; }

// Rounds down to a quarter: 24 gives 0, 25 gives 25, 74 gives 50, and 100 is reached only at full
// coverage.
int32_t coverage_band(int32_t c) {
    if (c <= 24) return 0;
    if (c < 50) return 25;
    if (c <= 74) return 50;
    if (c < 100) return 75;
    return 100;
}

// The band above the present one: 30 gives 50, 74 gives 75. From 75 on the answer is 100, so it
// has a meaning only below full coverage.
int32_t next_coverage_band(int32_t c) {
    if (c <= 24) return 25;
    if (c < 50) return 50;
    if (c < 75) return 75;
    return 100;
}

// Returns an item of text group 18, or -1 for no message. The tests run in order of importance: a
// closed building says so even if workers are missing as well.
int32_t building_status_item(const Structure& s) {
    if (s.workers_wanted <= 0 || (s.workers_present == 0 && s.workers_missing == 0)) return -1;
    // Types 40 to 44 are the keeps and 36 to 38 the ones the church page titles; neither gets a
    // worker status.
    if ((s.type >= 40 && s.type <= 44) || (s.type >= 36 && s.type <= 38)) return -1;
    // A building closed to work (its may-work word 0) stands idle.
    if (s.may_work == 0) return 9;
    if (s.workers_off != 0) return 7;
    // With nobody present the item is 3; with some present it counts the missing ones, so one
    // missing gives 5 and two give 6.
    if (s.workers_missing > 0) return s.workers_present > 0 ? s.workers_missing + 4 : 3;
    // At most four worker slots are read, however many workers are counted. One worker still of
    // the peasant type is enough for item 4.
    for (int32_t i = 0; i < std::min<int32_t>(s.workers_present, 4); ++i) {
        const Chimp* c = chimp_at(s.worker_slots[i]);
        if (c != nullptr && c->type == PERSON_PEASANT) return 4;
    }
    if (s.type == BUILDING_QUARRY) return 2;
    return -1;
}

// Returns an item of text group 52, or -1 when no worker gives a code. The item is the lowest code
// plus 3: workers in states 1 and 3 have codes 5 and 3, so item 6 is shown.
int32_t mill_status_item(const Structure& s) {
    // Each worker's state gives a code; the lowest code is shown.
    int32_t lowest = -1;
    for (int32_t i = 0; i < std::min<int32_t>(s.workers_present, 4); ++i) {
        const Chimp* c = chimp_at(s.worker_slots[i]);
        // States above 8 have no say; the states up to 8 without a case of their own keep code 4.
        if (c == nullptr || c->ai_status > 8) continue;
        int32_t code = 4;
        switch (c->ai_status) {
            case 1: code = 5; break;
            case 3: code = 3; break;
            case 4: code = 2; break;
            case 5: code = 0; break;
            case 8: code = 1; break;
            default: break;
        }
        if (lowest < 0 || code < lowest) lowest = code;
    }
    return lowest < 0 ? -1 : lowest + 3;
}

// Levels 0 to 2, which pay money out, give reaction 2; levels 3 and 4 give 1; higher levels give
// 3.
int32_t tax_change_reaction(int32_t level) { return level < 3 ? 2 : level <= 4 ? 1 : 3; }

// The ten levels share eight lines, 30 to 37. Level 0 keeps 30 and level 1 is lowered to it; level
// 4 gives 33, and level 5 is lowered twice, from 35 to 33. Level 9 ends at 37.
int32_t tax_change_advice_line(int32_t level) {
    int32_t line = 30 + level;
    if (level > 4) --line;
    if (line - 30 > 0) --line;
    return line;
}

int32_t ration_change_reaction(int32_t level) { return level == 3 ? 2 : level == 0 ? 3 : 1; }

// ---------------------------------------------------------------------------
// Shared pieces.

void draw_activity_line(int32_t chimp, int32_t x, int32_t y) {
    const Chimp* c = chimp_at(chimp);
    // A record with status 0 is passed over like a missing one.
    if (c == nullptr || c->status == 0) return;
    int32_t good = 0;
    // chimp_activity_line also fills in the good the person is busy with; it stays 0 when there is
    // none.
    const int32_t n = chimp_activity_line(chimp, good);
    if (n <= 0) return;
    PanelLine line{x, y, 18};
    if (n == 10 && good > 0) {
        line.item(86, 101);
        line.item(2, good, 5);
        line.item(86, 102, 5);
    } else if ((n == 6 || n == 9) && good > 0) {
        line.item(86, n == 6 ? 100 : 103);
        line.item(2, good, 5);
    } else {
        line.item(86, n);
    }
}

void draw_building_status() {
    if (current_panel_page() == PAGE_PERSON) return;
    const Structure* s = panel_structure();
    if (s == nullptr) return;
    const int32_t item = building_status_item(*s);
    if (item >= 0) {
        panel_text(18, item, 175, 570, 18);
        return;
    }
    // The same exclusions as in building_status_item are tested again, because its -1 means either
    // that the building has no status at all or that nothing is wrong. Only in the second case is
    // there an activity to describe.
    if (s->workers_wanted <= 0 || (s->workers_present == 0 && s->workers_missing == 0)) return;
    if ((s->type >= 40 && s->type <= 44) || (s->type >= 36 && s->type <= 38)) return;
    if (s->type == BUILDING_MILL) {
        const int32_t m = mill_status_item(*s);
        if (m >= 0) panel_text(52, m, 175, 570, 18);
        return;
    }
    // The last worker present, held within the four slots: three workers give slot 2.
    const int32_t last = std::clamp<int32_t>(s->workers_present, 1, 4) - 1;
    // The workshops' lines sit 10 lower than other buildings', below the product lines that
    // draw_workshop_page puts at 505 and 530.
    if (s->type >= BUILDING_FLETCHER && s->type <= BUILDING_POLETURNER) {
        panel_text(18, 10, 175, 560, 18);
        draw_activity_line(s->worker_slots[last], 175, 580);
    } else {
        panel_text(18, 10, 175, 550, 18);
        // The iron mine is described by its second slot, the other buildings here by the last
        // worker present.
        draw_activity_line(s->worker_slots[s->type == BUILDING_IRON_MINE ? 1 : last], 175, 570);
    }
}

void draw_hit_points_bar() {
    const Structure* s = panel_structure();
    if (s == nullptr) return;
    const int32_t h = s->hit_points, m = s->max_hit_points;
    // A maximum of 0 gives 0 percent, which also keeps the division from failing.
    const int32_t percent = h > 0 && m > 0 ? h * 100 / m : 0;
    const Display& d = g_display;
    ShapePainter& p = g_shape_painter;
    p.draw_rect_outline(panel_x(470), panel_y(467), panel_x(521), panel_y(478), d.ui_colours[COLOUR_BLACK]);
    p.fill_rect(panel_x(471), panel_y(468), panel_x(520), panel_y(477), d.ui_colours[COLOUR_RED]);
    // Two percent make one column: 50 percent fills to 495 and 100 percent to 520, the right edge
    // of the red bar. At 1 percent or less the right edge would fall left of the start, so the bar
    // stays red.
    if (percent > 1)
        p.fill_rect(panel_x(471), panel_y(468), panel_x(470 + percent / 2), panel_y(477), d.ui_colours[COLOUR_GREEN]);
    char text[24];
    std::snprintf(text, sizeof text, "%d/%d", h, m);
    g_text_system.draw_text(text, panel_x(495) - g_text_system.text_width(text, 18) / 2, panel_y(482), 0, INK, 18, 0,
                            0);
}

void draw_peasant_count(int32_t) {
    // The position comes from the control being drawn and is used as it stands, without the layout
    // origin.
    const CurrentControl& cc = current_control;
    const LordRecord& l = lord_or_empty();
    TextSystem& t = g_text_system;
    t.draw_text_shadowed(get_text(22, 3), cc.x - 5, cc.y, -1, CREAM, SHADOW, 18, 0, 0);
    t.draw_number_shadowed(free_peasants(l), cc.x, cc.y, 0, CREAM, SHADOW, 18, 0, 0);
}

// ---------------------------------------------------------------------------
// Pages.

void draw_page_title(int32_t page) {
    const Structure* s = panel_structure();
    const Title t = page_title(page, s != nullptr ? s->type : 0);
    if (t.group != 0) panel_text(t.group, t.item, 25, t.y, t.font);
    // These pages carry a description from their title's group: item 3 on page 7, item 1 on the
    // others.
    if (page == PAGE_HOUSE || page == 7 || page == PAGE_QUARRY_PILE || page == 27 || page == PAGE_CAMPGROUND)
        wrapped(t.group, page == 7 ? 3 : 1, 175, 507, 310, 18);
    // The tower descriptions follow the structure type: type 74 takes item 1.
    if (page == PAGE_TOWER && s != nullptr) wrapped(65, s->type - 73, 175, 507, 310, 18);
    if (page == PAGE_GATEHOUSE || page == PAGE_TOWER) draw_hit_points_bar();
    if (page == PAGE_DOG_CAGE) {
        const LordRecord* l = panel_lord();
        if (l != nullptr && l->panel_68[0] != 0) panel_text(210, 2, 200, 517, 18);
    }
}

void draw_keep_page() {
    LordRecord* lp = panel_lord();
    if (lp == nullptr) return;
    LordRecord& l = *lp;
    const int32_t level = std::clamp(lord_panel_field(l, LORD_PANEL_TAX_LEVEL), 0, 9);
    int32_t& changed = lord_panel_field(l, LORD_PANEL_CHANGE_TIME);
    // A stamp of 0 means no tax change is waiting for a comment.
    if (changed != 0) {
        // Unsigned subtraction keeps the elapsed time right when the clock wraps round.
        const uint32_t since = panel_clock() - static_cast<uint32_t>(changed);
        // Nothing happens for the first 2000 of the clock; from there to 2499 the face reaction is
        // requested at each draw. At 2500 the stamp is cleared before the advisor speaks, so the
        // line plays once. A stamp renewed in between starts the wait again, so quick changes get
        // a single comment, for the level finally chosen.
        if (since >= 2500) {
            changed = 0;
            g_sound_director.play_advisor_line(tax_change_advice_line(level));
        } else if (since >= 2000) {
            start_face_reaction(tax_change_reaction(level));
        }
    }
    const Structure* s = panel_structure();
    if (s != nullptr) {
        // A keep door's page is its keep's: the keep the door was made
        // with, while that keep still stands (the door records it as the
        // building that made it).
        const int32_t keep_type = s->type >= 71 && s->type <= 73 ? keep_type_of_door(*s) : s->type;
        if (keep_type >= 40 && keep_type <= 44) panel_text(19, keep_type - 40, 25, 467, 16);
    }
    // The tax level names are items 7 to 16, one for each level from 0 to 9.
    panel_text(19, level + 7, 240, 567, 18);
    const int32_t name_width = g_text_system.text_width(get_text(19, level + 7), 18);
    // The population, a person, " = ", the month's tax (a payout below
    // level 3) and a gold icon, each placed after the running width.
    TextSystem& ts = g_text_system;
    const int32_t local = g_net_session.local_slot;
    // The payout comes back as a positive sum and is negated, so money leaving the treasury shows
    // as a negative amount.
    const int32_t amount = level <= 2 ? -g_lords_state.tax_payout_for_level(local, level, l.population)
                                      : g_lords_state.tax_income_for_level(local, level, l.population);
    // Every width is measured before the next piece is placed, since both numbers vary in length;
    // the fixed steps of 10 and 20 make room for the icons.
    const int32_t wp = ts.number_width(l.population, 18);
    panel_number(l.population, 300, 483, 18);
    icon(127, 300 + wp + 10, 475);
    const int32_t weq = ts.text_width(" = ", 18);
    panel_string(" = ", 320 + wp, 483, 18);
    const int32_t wa = ts.number_width(amount, 18);
    panel_number(amount, 330 + wp + weq, 483, 18);
    icon(124, 330 + wp + weq + wa + 10, 481);
    // The lord's real gold is passed only for the payout levels, where an empty treasury can
    // matter. For a tax the fixed 1 keeps the gold out of the result.
    const int32_t effect = tax_popularity_effect(level, l.population, level > 2 ? 1 : l.goods[GOOD_GOLD]);
    // The counter normally stands at 460. The level name starts at 240, so one of 191 or wider
    // pushes the counter to 30 beyond its end: a width of 200 puts it at 470.
    draw_panel_counter(panel_x(name_width >= 191 ? name_width + 270 : 460), panel_y(567), effect, 0);
    tax_apply_action();
}

void draw_inn_page() {
    const LordRecord& l = lord_or_empty();
    const Structure* s = panel_structure();
    panel_text(20, 0, 25, 467, 16);
    icon(169, 180, 465);
    const int32_t ale = s != nullptr ? s->stock[GOOD_ALE] : 0;
    PanelLine a{200, 471, 18};
    // 160 points of ale make one whole unit, rounded down: a stock of 400 shows 2, followed by the
    // 400 itself.
    a.number(ale / 160);
    a.item(20, 3, 4);
    a.number(ale, 4);
    PanelLine b{180, 489, 18};
    b.item(20, 7);
    b.number(l.inns, 4);
    b.text("(", 4);
    b.number(l.inns_serving);
    b.text(")");
    const int32_t c = g_lords_state.ale_coverage_percent(g_net_session.local_slot);
    PanelLine cov{180, 507, 18};
    cov.item(20, 5);
    cov.number(c, 4);
    cov.text("%");
    // Places the counter 34 beyond the end of the percentage, wherever that falls.
    draw_panel_counter(panel_x(214 + cov.end() - 180), panel_y(507), coverage_band(c), 1);
    // At full coverage there is no next band to aim for, so a fixed text replaces it.
    if (c >= 100) {
        panel_text(20, 8, 180, 525, 18);
    } else {
        PanelLine n{180, 525, 18};
        n.item(20, 6);
        n.number(next_coverage_band(c), 4);
        n.text("%");
    }
}

// Maps 0 to 12000 points onto columns 39 to 201: 6000 points cut the bar at 120. Larger stores
// stay at the right end, negative ones at the left.
int32_t food_bar_clip_x(int32_t value) { return 39 + std::clamp(value, 0, 12000) * 162 / 12000; }

void draw_granary_page() {
    LordRecord* lp = panel_lord();
    if (lp == nullptr) return;
    LordRecord& l = *lp;
    const int32_t level = std::clamp(lord_panel_field(l, LORD_PANEL_RATION_LEVEL), 0, 4);
    // The same stamp field as on the keep page, with the same delays; the page being drawn when
    // the time is up comments and clears it.
    int32_t& changed = lord_panel_field(l, LORD_PANEL_CHANGE_TIME);
    if (changed != 0) {
        const uint32_t since = panel_clock() - static_cast<uint32_t>(changed);
        if (since >= 2500) {
            changed = 0;
            static constexpr int32_t LINES[5] = {22, 21, 20, 19, 24};
            g_sound_director.play_advisor_line(LINES[level]);
        } else if (since >= 2000) {
            start_face_reaction(ration_change_reaction(level));
        }
    }
    g_panel_state.food_report_origin = PAGE_GRANARY;
    panel_text(23, 0, 25, 467, 16);
    // Per ration level the frame and its shift from 345, 527: level 2 draws frame 284 at 355, 517.
    static constexpr int32_t PICTURE[5][3] = {{287, -1, -5}, {288, -1, 1}, {284, 10, -10}, {286, 9, -5}, {285, 0, 0}};
    icon(PICTURE[level][0], 345 + PICTURE[level][1], 527 + PICTURE[level][2]);
    // The food bar: the empty bar, the filled bar cut at the column of the
    // stores against twelve thousand points, the frame over both.
    SpriteStore& ss = g_sprite_store;
    ss.draw_image(164, 6, panel_x(31), panel_y(498));
    // Target and clip belong to the shared sprite store. Both are put back right after the filled
    // bar, or the frame and whatever is drawn later would be cut at the bar's column or go to the
    // wrong target.
    const int32_t held_target = ss.picture_target;
    ss.picture_target = 0;
    ss.set_pool_clip(0, 0, panel_x(food_bar_clip_x(l.food_accumulator)), g_display.height);
    ss.draw_image_clipped(164, 8, panel_x(31), panel_y(498));
    ss.set_pool_clip_full();
    ss.picture_target = held_target;
    ss.draw_image(164, 5, panel_x(23), panel_y(493));
    const int32_t units = l.granary_food_total;
    PanelLine u{24, 528, 18};
    u.number(units);
    u.item(23, units == 1 ? 2 : 1, 4);
    // Levels 0 to 3 take items 3 to 6, level 4 takes item 12. The measured width is subtracted so
    // that the text ends at 540.
    panel_text(23, level == 4 ? 12 : level + 3,
               540 - g_text_system.text_width(get_text(23, level == 4 ? 12 : level + 3), 18), 465, 18);
    draw_panel_counter(panel_x(520), panel_y(483), ration_popularity_effect(level, l.population, l.granary_food_total),
                       0);
    // -1 leaves the line out altogether, while 0 is a real answer with a text of its own.
    if (l.food_months_left != -1) {
        if (l.food_months_left > 0) {
            PanelLine t{24, 548, 18};
            t.number(l.food_months_left);
            t.item(23, l.food_months_left == 1 ? 10 : 9, 4);
        } else {
            panel_text(23, 11, 14, 548, 18);
        }
    }
    PanelLine k{24, 568, 18};
    k.number(l.food_kinds_eaten);
    k.item(23, l.food_kinds_eaten == 1 ? 8 : 7, 4);
    // Follows the line's measured end by 36, so a longer wording moves the counter along.
    draw_panel_counter(panel_x(60 + k.end() - 24), panel_y(568), food_variety_effect(l.food_kinds_eaten), 0);
}

void draw_workshop_page() {
    const Structure* s = panel_structure();
    if (s == nullptr) return;
    draw_page_title(current_panel_page());
    const Chimp* w = chimp_at(s->worker_slots[0]);
    // The ai_status that means working differs by trade: 8 for the fletcher, 1 for the poleturner,
    // 9 otherwise.
    const int32_t working_step = s->type == BUILDING_FLETCHER ? 8 : s->type == BUILDING_POLETURNER ? 1 : 9;
    // At his working step and not pausing in it: he makes the product.
    if (w != nullptr && s->workers_present > 0 && w->ai_status == working_step &&
        is_in_pause_animation(s->worker_slots[0]) == 0) {
        panel_text(33, s->type == BUILDING_BLACKSMITH ? 12 : 11, 175, 505, 18);
        return;
    }
    // Two lines, the product in hand and the one chosen for next. Each product name continues the
    // text before it, and its x of 180 against 175 is the gap of 5 between them.
    panel_text(33, 3, 175, 505, 18);
    panel_text(33, workshop_product_text(s->product), 180, 505, 18, 1);
    panel_text(33, 4, 175, 530, 18);
    panel_text(33, workshop_product_text(s->chosen_product), 180, 530, 18, 1);
}

namespace {

// One place in a stock row; dx and dy shift the icon alone, not the number under it.
struct StockIcon {
    int32_t good, frame, dx, dy;
};
// The frames are written out but equal what good_icon_frame gives, so a change there has to be
// made in both tables too.
constexpr StockIcon STOCKPILE_ICONS[8] = {{2, 46, 0, 0},  {3, 48, -1, 0}, {4, 50, -3, 0}, {6, 54, -5, 0},
                                          {7, 58, 0, -5}, {9, 60, 8, -5}, {14, 70, 4, 0}, {16, 74, 0, -5}};
constexpr StockIcon ARMOURY_ICONS[8] = {{17, 76, 0, 0},  {19, 80, 0, 0},  {21, 84, -2, 0}, {18, 78, -4, 4},
                                        {20, 82, -2, 0}, {22, 86, -2, 0}, {23, 88, 4, 0},  {24, 90, -4, 0}};

// Draws eight places from x0, step apart, with each total 12 right of its place. With dim set,
// goods the lord has none of are drawn at level 16 instead of plainly.
void draw_stock_row(const StockIcon (&icons)[8], int32_t x0, int32_t step, int32_t icon_y, int32_t number_y, bool dim) {
    for (int32_t i = 0; i < 8; ++i) {
        const StockIcon& e = icons[i];
        const int32_t x = x0 + step * i;
        const int32_t total = lord_stock(e.good);
        if (dim && total <= 0)
            g_sprite_store.draw_image_level(ICONS, e.frame, panel_x(x + e.dx), panel_y(icon_y + e.dy), 16);
        else icon(e.frame, x + e.dx, icon_y + e.dy);
        panel_number(total, x + 12, number_y, 17);
    }
}

}  // namespace

void draw_stockpile_page() {
    draw_page_title(PAGE_STOCKPILE);
    draw_stock_row(STOCKPILE_ICONS, 30, 60, 512, 559, false);
}

void draw_armoury_page() {
    draw_page_title(PAGE_ARMOURY);
    draw_stock_row(ARMOURY_ICONS, 30, 60, 507, 559, true);
}

void draw_resources_row(bool weapons) {
    // A step of 52 from 105 packs the eight places closer than the pages' own step of 60 from 30.
    draw_stock_row(weapons ? ARMOURY_ICONS : STOCKPILE_ICONS, 105, 52, 507, 557, false);
}

void draw_guild_page(int32_t page) {
    const int32_t group = page == PAGE_ENGINEERS_GUILD ? 42 : 43;
    panel_text(group, 0, 25, 467, 16);
    // Has to come before the test, as it works out recruit_ready for this guild; otherwise the
    // message would follow an earlier result.
    guild_refresh(page);
    if (g_panel_state.recruit_ready == 0)
        g_text_system.draw_wrapped_text(get_text(group, 1), panel_x(90), panel_y(508), 400, INK, 17, 0);
}

void draw_market_page() {
    panel_text(44, 0, 25, 468, 16);
    const char* t = get_text(44, 19);
    g_text_system.draw_text(t, panel_x(267) - g_text_system.text_width(t, 18) / 2, panel_y(572), 0, INK, 18, 0, 0);
}

void draw_market_prices() {
    const LordsState& ls = g_lords_state;
    panel_text(44, 1, 25, 468, 18);
    // The first ten entries form the upper row, the rest the lower one. The 0 is an empty entry
    // that the loop skips.
    static constexpr int32_t GOODS[20] = {12, 11, 13, 3, 2, 4, 19, 17, 21, 23, 14, 9, 10, 0, 6, 7, 18, 20, 22, 24};
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t g = GOODS[i];
        if (g == 0 || ls.market_good_enabled(g) == 0) continue;
        int32_t d = 0, y = 40;
        // The lower row closes the hole of the empty entry: indices 10 to 12 take columns 0 to 2,
        // and index 14 goes on with column 3, at 47 * 3 = 141.
        if (i < 10) d = 47 * i;
        else if (i < 13) d = 47 * (i - 10), y = 100;
        else d = 47 * (i - 11), y = 100;
        // A separate offset for the price text; the small corrections move the text without moving
        // the icon.
        int32_t dn = d;
        if (i == 2 || i == 12) dn += 4;
        else if (i == 3 || i == 13 || i == 14) dn -= 2;
        else if (i == 4) dn += 2;
        else if (i == 10) dn -= 10;
        else if (i == 11) dn -= 6;
        icon(good_icon_frame(g), 66 + d, 447 + y);
        char text[24];
        std::snprintf(text, sizeof text, "%d/%d", ls.market_buy_price_per_unit(g), ls.market_sell_price_per_unit(g));
        g_text_system.draw_text_shadowed(text, panel_x(70 + dn), panel_y(485 + y), 0, 0x00C2F0EB, SHADOW, 18, 0, 0);
    }
}

void draw_market_stock(int32_t page) {
    static constexpr int32_t FOOD[8] = {12, 11, 13, 3, 14, 9, 16, 10};
    static constexpr int32_t MATERIALS[4] = {2, 4, 6, 7};
    static constexpr int32_t WEAPONS[8] = {19, 17, 21, 23, 18, 20, 22, 24};
    const int32_t* goods = page == PAGE_MARKET_FOOD ? FOOD : page == PAGE_MARKET_WEAPONS ? WEAPONS : MATERIALS;
    const int32_t count = page == PAGE_MARKET_MATERIALS ? 4 : 8;
    const int32_t x0 = page == PAGE_MARKET_MATERIALS ? 151 : 120, step = page == PAGE_MARKET_MATERIALS ? 104 : 52;
    panel_text(44, page - 52, 25, 468, 17);
    for (int32_t k = 0; k < count; ++k) {
        // A good the market does not offer leaves its column empty, since k still counts on and
        // the others keep their places.
        if (g_lords_state.market_good_enabled(goods[k]) == 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", lord_stock(goods[k]));
        // The centre of the number, not its left edge; half the text's width is taken off when
        // drawing.
        const int32_t x = x0 + step * k;
        g_text_system.draw_text(text, panel_x(x) - g_text_system.text_width(text, 17) / 2, panel_y(562), 0, INK, 17, 0,
                                0);
    }
}

void draw_market_trade() {
    const LordRecord* l = panel_lord();
    if (l == nullptr) return;
    // The chosen good is held within the slots because it indexes OFFSETS below. That table has 25
    // rows, so it must grow along with GOOD_SLOTS.
    const int32_t g = std::clamp(l->panel[LORD_PANEL_MARKET_GOOD], 0, GOOD_SLOTS - 1);
    static constexpr int8_t OFFSETS[25][2] = {{0, 0},  {20, 5},  {5, 10}, {4, 2},   {0, 0},   {15, 10}, {10, 0},
                                              {0, 0},  {20, -5}, {5, 10}, {20, 15}, {20, 15}, {20, 12}, {15, 5},
                                              {0, 0},  {10, 0},  {10, 7}, {15, 10}, {20, 0},  {15, 0},  {15, 0},
                                              {15, 0}, {15, 0},  {15, 0}, {10, 3}};
    // Pitch uses both the frame and the offset row of number 8: frame 106 at 105, 517.
    const int32_t shown = g == GOOD_PITCH ? 8 : g;
    icon(98 + shown, 85 + OFFSETS[shown][0], 522 + OFFSETS[shown][1]);
    panel_number(lord_stock(g), 152, 510, 17);
    icon(113, 420, 537);
    panel_number(l->goods[GOOD_GOLD], 440, 510, 17);
    const LordsState& ls = g_lords_state;
    // The neighbouring goods are shown only when there is more than the present good to choose.
    if (ls.market_has_choice() != 0) {
        icon(good_icon_frame(ls.previous_market_good(g)), 20, 468);
        icon(good_icon_frame(ls.next_market_good(g)), 144, 468);
    }
}

void draw_stables_page() {
    const Structure* s = panel_structure();
    panel_text(53, 0, 25, 467, 16);
    if (s == nullptr) return;
    const int32_t a = s->horses_held, b = s->horses_out;
    PanelLine one{175, 517, 18};
    // Horses still in the stable are those held less those out: 5 held with 2 out shows 3, then 2.
    // A count of exactly 1 takes the singular text.
    one.number(a - b);
    one.item(53, a - b == 1 ? 3 : 1, 4);
    PanelLine two{175, 537, 18};
    two.number(b);
    two.item(53, b == 1 ? 4 : 2, 4);
}

void draw_church_page() {
    PanelState& p = g_panel_state;
    const Structure* s = panel_structure();
    const int32_t type = s != nullptr ? s->type : 36;
    panel_text(54, type == 37 ? 3 : type == 38 ? 4 : 0, 25, 467, 16);
    const GameBlock& g = g_lords_state.game;
    // Year and month in one running number, so it changes at a new year as well as at a new month.
    const int32_t month = g.scenario_year * 12 + g.scenario_month;
    if (month != p.church_month) {
        p.church_month = month;
        int32_t man = 0, woman = 0;
        // Cleared before the pick, so a month without a suitable pair shows no couple rather than
        // last month's.
        p.couple[0] = p.couple[1] = 0;
        const Chimp* w = nullptr;
        if (pick_chatting_pair(g_net_session.local_slot, man, woman) != 0 && chimp_at(man) != nullptr &&
            (w = chimp_at(woman)) != nullptr) {
            const int32_t kind = w->type == 17 ? 0 : w->type == 21 ? 1 : 2;
            p.couple_counters[kind] = (p.couple_counters[kind] + 1) % 10;
            static constexpr int32_t FIRST_LINE[3] = {1, 12, 23};
            p.couple_line = p.couple_counters[kind] + FIRST_LINE[kind];
            p.couple[0] = man;
            p.couple[1] = woman;
            // The types are kept to recognise the two later, as a person's number alone does not
            // show that the record still holds the same one.
            p.couple_types[0] = chimp_at(man)->type;
            p.couple_types[1] = w->type;
        }
    }
    for (int32_t k = 0; k < 2; ++k) {
        const Chimp* c = chimp_at(p.couple[k]);
        // If either has gone or changed type, both are dropped, and the text without a couple
        // stands until the next month's pick.
        if (p.couple[k] != 0 && (c == nullptr || c->type != p.couple_types[k])) p.couple[0] = p.couple[1] = 0;
    }
    if (p.couple[0] == 0) {
        panel_text(87, 34, 175, 517, 18);
        return;
    }
    draw_panel_picture(1, 371, 480);
    g_text_system.draw_wrapped_text(get_text(87, p.couple_line), panel_x(180), panel_y(559), 350, INK, 18, 0);
    static constexpr int32_t PORTRAIT[2][2] = {{130, 452}, {145, 477}};
    static constexpr int32_t NAMES[2][3] = {{215, 220, 492}, {230, 235, 517}};
    for (int32_t k = 0; k < 2; ++k) {
        const Chimp* c = chimp_at(p.couple[k]);
        const int32_t collection = chimp_portrait(c->type);
        if (collection > 0) g_sprite_store.draw_image(collection, 3, panel_x(PORTRAIT[k][0]), panel_y(PORTRAIT[k][1]));
        // The surname starts where the first name ended plus the difference of the first two
        // columns, 5. That end is already a screen position, so panel_x is not applied.
        const int32_t end = panel_text(84, c->first_name, NAMES[k][0], NAMES[k][2], 18);
        if (c->surname != 0)
            g_text_system.draw_text(get_text(85, c->surname), end + NAMES[k][1] - NAMES[k][0], panel_y(NAMES[k][2]), 0,
                                    INK, 18, 0, 0);
    }
}

int32_t siege_site_full(int32_t page) {
    // Catapult, trebuchet, siege tower, battering ram, portable shield.
    static constexpr int32_t FULL[5] = {320, 640, 1280, 640, 120};
    // The clamp keeps a page outside the five siege sites inside the table.
    return FULL[std::clamp(page - PAGE_SIEGE_SITE_FIRST, 0, 4)];
}

void draw_siege_site_page(int32_t page) {
    const Structure* s = panel_structure();
    const int32_t k = page - PAGE_SIEGE_SITE_FIRST + 1;
    panel_text(47, k, 180, 501, 17);
    // A site counts its build progress in its crew word.
    const int32_t progress = s != nullptr ? s->workers_present : 0;
    PanelLine line{180, 521, 17};
    // Whole percent, rounded down: progress 160 on the first page, whose full value is 320, shows
    // 50.
    line.number(progress * 100 / siege_site_full(page));
    line.item(47, 6, 4);
}

void draw_person_page() {
    PanelState& p = g_panel_state;
    const int32_t id = g_panel_selection.chimp;
    const Chimp* c = chimp_at(id);
    // The person may vanish while the page is open; the game screen is then restored and nothing
    // more is drawn.
    if (c == nullptr || c->type == 0) {
        set_screen(SCREEN_GAME, 0);
        return;
    }
    // True only on the first draw for this person, so that the speech below does not start again
    // at each draw.
    const bool first = id != p.person_shown;
    if (first) p.person_shown = id;
    draw_panel_picture(1, 14, 489);
    draw_panel_picture(0, 60, 440);
    const int32_t t = c->type;
    if (t == PERSON_GHOST) {
        panel_text(88, 54, 140, 481, 17);
    } else {
        PanelLine name{140, 481, 18};
        name.item(84, c->first_name);
        if (c->surname != 0) name.item(85, c->surname, 5);
        // These types show their name without the name of their type after it.
        if (t != 9 && t != 43 && t != 51 && t != 52 && t != 62) panel_text(88, t, 160 + name.end() - 140, 481, 18);
    }
    draw_activity_line(id, 140, 521);
    const bool thinks = !(t == 9 || t == 35 || t == 43 || t == 51 || t == 52 || t == 54 || t == 55 || t == 56 ||
                          t == 62 || (t >= 64 && t <= 67));
    if (!thinks) return;
    // A negative value asks for a new thought, which is then kept so that the text does not change
    // at each draw. 0 means the person has none.
    if (p.person_thought < 0) p.person_thought = chimp_thought(id);
    if (p.person_thought <= 0) return;
    g_text_system.draw_wrapped_text(get_text(89, p.person_thought), panel_x(140), panel_y(557), 350, INK, 18, 0);
    if (first) {
        char speech[32];
        person_speech_name(p.person_thought, t == 17 || t == 21 || t == 63, speech, sizeof speech);
        g_sound_director.play_speech_if_idle(speech);
    }
}

// Builds the file name of a thought's speech. Thoughts outside 1 to 124 and the four unused
// numbers get Null.wav.
void person_speech_name(int32_t thought, bool female, char* out, int32_t size) {
    const bool null_entry =
        thought <= 0 || thought >= 125 || thought == 59 || thought == 72 || thought == 97 || thought == 102;
    if (null_entry) {
        std::snprintf(out, static_cast<size_t>(size), "Null.wav");
        return;
    }
    // Numbered in order over the entries that are not null.
    int32_t n = thought;
    // The files are numbered without holes, so each skipped number below the thought takes one
    // off: thought 60 becomes 59, 98 becomes 95 and 124 becomes 120.
    for (int32_t skipped : {59, 72, 97, 102})
        if (thought > skipped) --n;
    std::snprintf(out, static_cast<size_t>(size), female ? "Peasant_Female%d.wav" : "Peasant_Male%d.wav", n);
}

void draw_panel_page_content(int32_t page) {
    switch (page) {
        case PAGE_BARRACKS: break;  // the recruit buttons draw the page
        case PAGE_KEEP: draw_keep_page(); break;
        case PAGE_INN: draw_inn_page(); break;
        case PAGE_GRANARY: draw_granary_page(); break;
        case PAGE_STOCKPILE: draw_stockpile_page(); break;
        case PAGE_ARMOURY: draw_armoury_page(); break;
        case PAGE_FLETCHER:
        case PAGE_BLACKSMITH:
        case PAGE_POLETURNER: draw_workshop_page(); break;
        case PAGE_ENGINEERS_GUILD:
        case PAGE_TUNNELLERS_GUILD: draw_guild_page(page); break;
        case PAGE_MARKET: draw_market_page(); break;
        case PAGE_MARKET_PRICES: draw_market_prices(); break;
        case PAGE_MARKET_FOOD:
        case PAGE_MARKET_MATERIALS:
        case PAGE_MARKET_WEAPONS: draw_market_stock(page); break;
        case PAGE_MARKET_TRADE: draw_market_trade(); break;
        case PAGE_STABLES: draw_stables_page(); break;
        case PAGE_CHURCH: draw_church_page(); break;
        case PAGE_PERSON: draw_person_page(); break;
        // These pages draw nothing of their own here and get no title, but still reach the status
        // line below.
        case 28:
        case 40:
        case 44:
        case 45:
        case 51: break;
        default:
            if (page >= PAGE_SIEGE_SITE_FIRST && page <= PAGE_SIEGE_SITE_LAST) draw_siege_site_page(page);
            else if (page >= PAGE_REPORT_MENU && page <= PAGE_REPORT_RELIGION) draw_report_page(page);
            else draw_page_title(page);
            break;
    }
    // Drawn after the page so that it lies on top. The person page and the reports are not about a
    // building's workers and go without it.
    if (page != PAGE_PERSON && page < PAGE_REPORT_MENU) draw_building_status();
}

}  // namespace vk
