// The page blocks of screen 16's widget table: the controls of each
// control-panel page, in page order, appended after the main row.
#include "ui/hint_line.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/panel_buttons.h"
#include "ui/ingame/panel_pages.h"
#include "ui/ingame/reports.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"

#include <initializer_list>

namespace vk {

namespace {

// Appends widgets to an array the caller owns. It is built as Writer t{out, room}, so the order of
// the first two fields matters, and n starts at 0 and doubles as the next free index. Widgets are
// kept in the order of the calls, which is what ties a control to the page marker written before
// it.
struct Writer {
    Widget* out;
    int32_t room;
    int32_t n = 0;
    void add(const Widget& w) {
        // A full array drops further widgets silently, so n never passes room. When pages are
        // added here, the caller's room must grow with them or the last pages lose their controls.
        if (n < room) out[n++] = w;
    }
    // A marker that opens a page's block, with the page number in user_id. The controls added
    // after it, up to the next marker, are that page's, so a control added before its page() call
    // lands in the block above.
    void page(int32_t p) {
        Widget w;
        w.kind = WIDGET_PAGE;
        w.user_id = p;
        add(w);
    }
    void frame(WidgetCallback f) {
        Widget w;
        w.kind = WIDGET_FRAME;
        w.on_input = f;
        add(w);
    }
    // A 30 by 30 sprite control. The style argument goes into param, as w.style itself is fixed to
    // WIDGET_STYLE_SPRITE, and a null draw falls back to draw_sprite_button_widget. The kind does
    // not depend on the action: the weapon stocks pass a null action and are still buttons.
    void sprite(int32_t x, int32_t y, WidgetCallback action, int32_t user, WidgetCallback draw, int32_t style,
                int32_t tooltip = 0, int32_t kind = WIDGET_BUTTON) {
        Widget w;
        w.kind = kind;
        w.x = x;
        w.y = y;
        w.width = 30;
        w.height = 30;
        w.on_input = action;
        w.user_id = user;
        w.on_draw = draw != nullptr ? draw : draw_sprite_button_widget;
        w.style = WIDGET_STYLE_SPRITE;
        w.param = style;
        w.tooltip = tooltip;
        add(w);
    }
    // An area painted wholly by its own callback. Unlike sprite() it has no fallback, so draw is
    // passed on as given and param keeps its default.
    void drawn(int32_t x, int32_t y, int32_t width, int32_t height, WidgetCallback action, int32_t user,
               WidgetCallback draw, int32_t tooltip = 0) {
        Widget w;
        // A drawn area with a tooltip is hovered like a button (it has no
        // action of its own).
        w.kind = action != nullptr || tooltip != 0 ? WIDGET_BUTTON : WIDGET_FRAME;
        w.x = x;
        w.y = y;
        w.width = width;
        w.height = height;
        w.on_input = action;
        w.user_id = user;
        w.on_draw = draw;
        w.style = WIDGET_STYLE_DRAWN;
        w.tooltip = tooltip;
        add(w);
    }
    void work_switch() { sprite(512, 466, toggle_building_type_action, 0, nullptr, 205); }
    // The target page travels as the user id, so action must be a function that takes a page
    // number, such as switch_report_page or show_market_page.
    void back(int32_t x, int32_t y, WidgetCallback action, int32_t to, WidgetCallback draw = nullptr) {
        sprite(x, y, action, to, draw, 110);
    }
};

// The free-peasant counts show the crowding ticker on the hint line.
constexpr int32_t TOOLTIP_PEASANTS_TICKER = 354;

// Gives the sprite of a good's market button. The run is broken at one place: 14 gives 144 and 17
// gives 145, while 16 gives 153. The cases cover the goods of the FOOD, MATERIALS and WEAPONS
// tables below; a good added there without a case here would get sprite 0.
int32_t market_good_style(int32_t good) {
    switch (good) {
        case 2: return 134;
        case 3: return 135;
        case 4: return 136;
        case 6: return 137;
        case 7: return 138;
        case 9: return 139;
        case 10: return 140;
        case 11: return 141;
        case 12: return 142;
        case 13: return 143;
        case 14: return 144;
        case 16: return 153;
        case 17: return 145;
        case 18: return 146;
        case 19: return 147;
        case 20: return 148;
        case 21: return 149;
        case 22: return 150;
        case 23: return 151;
        case 24: return 152;
        default: return 0;
    }
}

}  // namespace

// Writes the whole table in one pass and returns how many widgets were stored, at most room. The
// first two widgets stand before any page marker and so belong to no page's block.
int32_t append_panel_pages(Widget* out, int32_t room) {
    Writer t{out, room};
    t.frame(panel_follow_world);
    t.sprite(512, 563, open_page_help, 0, draw_page_help_button, 168);

    // The barracks.
    t.page(PAGE_BARRACKS);
    t.frame(barracks_frame);
    // Each row is the user id, x, y, sprite and tooltip. Rows run from left to right on the panel,
    // not by id, and both recruit_action and draw_recruit_button get the id.
    static constexpr int32_t RECRUITS[7][5] = {{22, 19, 433, 93, 78},  {24, 86, 433, 91, 76},  {26, 174, 433, 95, 80},
                                               {23, 258, 433, 94, 79}, {25, 330, 433, 92, 77}, {27, 402, 433, 96, 81},
                                               {28, 476, 433, 97, 82}};
    for (const auto& r : RECRUITS) t.sprite(r[1], r[2], recruit_action, r[0], draw_recruit_button, r[3], r[4]);
    // Each row is the user id, x, sprite and tooltip; y is 546 for the whole row. Ids 17 to 24 are
    // the same numbers as in the market's WEAPONS table, but the last row passes -1, which must
    // not be used as an index into goods.
    static constexpr int32_t STOCKS[9][4] = {{17, 14, 103, 85},  {19, 73, 101, 83},  {21, 132, 105, 87},
                                             {18, 191, 104, 86}, {20, 250, 102, 84}, {22, 309, 106, 88},
                                             {23, 368, 107, 89}, {24, 427, 108, 90}, {-1, 486, 109, 226}};
    for (const auto& s : STOCKS) t.sprite(s[1], 546, nullptr, s[0], draw_weapon_stock_button, s[2], s[3]);
    // The barracks' own hint line (the view's, at 415, stays blank here):
    // a user id other than 0 tells the drawing it is this one.
    t.drawn(20, 424, 480, 20, nullptr, 1, hint_line_widget_draw);
    t.drawn(510, 424, 60, 20, nullptr, 0, draw_peasant_count, TOOLTIP_PEASANTS_TICKER);
    t.sprite(545, 563, open_page_help, 0, nullptr, 196);

    // The keep: the tax slider and its arrows.
    t.page(PAGE_KEEP);
    {
        // Filled in by hand because a slider takes on_slider and on_slider_draw, which the
        // Writer's helpers do not set. The right arrow below starts at 436, which is the slider's
        // x of 280 plus its width of 156, so move or resize them together.
        Widget w;
        w.kind = WIDGET_HSLIDER;
        w.x = 280;
        w.y = 520;
        w.width = 156;
        w.height = 26;
        w.style = WIDGET_STYLE_SLIDER;
        w.param = 15;
        w.on_slider = tax_slider;
        w.on_slider_draw = draw_tax_slider;
        t.add(w);
    }
    // The user ids -1 and -2 tell tax_step_action which arrow was pressed. The tooltip 0 is
    // spelled out only because kind comes after it in the argument list.
    t.sprite(254, 520, tax_step_action, -1, nullptr, 340, 0, WIDGET_REPEAT_BUTTON);
    t.sprite(436, 520, tax_step_action, -2, nullptr, 341, 0, WIDGET_REPEAT_BUTTON);

    // Work switches.
    for (int32_t p : {3, 6, 7, 8, 9, 10, 16, 17, 18, 19, 20, 22, 26, 29, 30, 31, 32, 33, 35}) {
        t.page(p);
        t.work_switch();
    }

    // The granary.
    t.page(PAGE_GRANARY);
    // Each row is the user id, x, y and sprite. The id goes to both the action and the drawing, so
    // the order of the rows does not change what a button picks.
    static constexpr int32_t RATIONS[5][4] = {
        {0, 312, 564, 200}, {1, 280, 513, 201}, {2, 340, 482, 202}, {4, 400, 511, 198}, {3, 375, 560, 203}};
    for (const auto& r : RATIONS) t.sprite(r[1], r[2], rations_action, r[0], draw_ration_button, r[3]);
    // The way back is decided in switch_report_page: while food_report_origin is PAGE_GRANARY, the
    // food report's back button leads here instead of to the report menu.
    t.sprite(471, 560, switch_report_page, PAGE_REPORT_FOOD, nullptr, 204);

    // The workshops.
    t.page(PAGE_FLETCHER);
    t.sprite(385, 520, building_choice_action, 17, draw_product_button, 122);
    t.sprite(440, 520, building_choice_action, 18, draw_product_button, 123);
    t.work_switch();
    t.page(PAGE_BLACKSMITH);
    t.sprite(385, 520, building_choice_action, 22, draw_product_button, 120);
    t.work_switch();
    t.page(PAGE_POLETURNER);
    t.sprite(385, 520, building_choice_action, 19, draw_product_button, 124);
    t.sprite(440, 520, building_choice_action, 20, draw_product_button, 125);
    t.work_switch();

    // Gates, drawbridge, towers.
    t.page(PAGE_DRAWBRIDGE);
    // The ids 10 and 11 tell the action and the drawing which of the two buttons is meant; the
    // gatehouse uses the same pair with its own callbacks.
    t.sprite(200, 535, drawbridge_action, 10, draw_drawbridge_button, 126);
    t.sprite(250, 535, drawbridge_action, 11, draw_drawbridge_button, 127);
    t.page(PAGE_GATEHOUSE);
    t.drawn(340, 466, 100, 28, repair_action, 0, draw_repair_button, 264);
    t.sprite(200, 535, gate_action, 10, draw_gate_button, 128);
    t.sprite(250, 535, gate_action, 11, draw_gate_button, 129);
    t.page(PAGE_TOWER);
    t.drawn(340, 466, 100, 28, repair_action, 0, draw_repair_button, 264);

    // The guilds.
    t.page(PAGE_ENGINEERS_GUILD);
    t.drawn(510, 450, 60, 20, nullptr, 0, draw_peasant_count, TOOLTIP_PEASANTS_TICKER);
    t.sprite(260, 491, recruit_engineer_action, 30, draw_engineer_button, 118, 351);
    t.sprite(340, 480, recruit_engineer_action, 29, draw_engineer_button, 119, 352);
    t.page(PAGE_TUNNELLERS_GUILD);
    t.drawn(510, 450, 60, 20, nullptr, 0, draw_peasant_count, TOOLTIP_PEASANTS_TICKER);
    t.sprite(260, 486, recruit_tunneller_action, 5, draw_tunneller_button, 117, 353);

    // The market and its sub-pages.
    t.page(PAGE_MARKET);
    t.sprite(135, 517, show_market_page, PAGE_MARKET_FOOD, nullptr, 131);
    t.sprite(215, 517, show_market_page, PAGE_MARKET_MATERIALS, nullptr, 132);
    t.sprite(295, 515, show_market_page, PAGE_MARKET_WEAPONS, nullptr, 133);
    t.sprite(375, 511, show_market_page, PAGE_MARKET_PRICES, nullptr, 130);
    t.page(PAGE_MARKET_PRICES);
    t.back(21, 520, show_market_page, PAGE_MARKET);
    // Only the good and its x vary. The sprite comes from market_good_style(), so a row cannot
    // disagree with the switch above.
    struct GoodAt {
        int32_t good, x;
    };
    static constexpr GoodAt FOOD[8] = {{12, 100}, {11, 154}, {13, 204}, {3, 258},
                                       {14, 312}, {9, 370},  {16, 412}, {10, 464}};
    static constexpr GoodAt MATERIALS[4] = {{2, 126}, {4, 230}, {6, 334}, {7, 438}};
    static constexpr GoodAt WEAPONS[8] = {{19, 100}, {17, 150}, {21, 204}, {23, 260},
                                          {18, 308}, {20, 358}, {22, 410}, {24, 464}};
    t.page(PAGE_MARKET_FOOD);
    t.back(30, 560, show_market_page, PAGE_MARKET);
    for (const GoodAt& g : FOOD)
        t.sprite(g.x, 507, choose_market_good, g.good, draw_market_good_button, market_good_style(g.good));
    t.page(PAGE_MARKET_MATERIALS);
    t.back(30, 560, show_market_page, PAGE_MARKET);
    for (const GoodAt& g : MATERIALS)
        t.sprite(g.x, 507, choose_market_good, g.good, draw_market_good_button, market_good_style(g.good));
    t.page(PAGE_MARKET_WEAPONS);
    t.back(30, 560, show_market_page, PAGE_MARKET);
    for (const GoodAt& g : WEAPONS)
        t.sprite(g.x, 507, choose_market_good, g.good, draw_market_good_button, market_good_style(g.good));
    t.page(PAGE_MARKET_TRADE);
    t.back(30, 560, show_market_page, PAGE_MARKET);
    // Ids 0 and 1 share sprite 333, so draw_trade_button can tell them apart only by the id; 2 and
    // 3 have sprites of their own.
    t.sprite(205, 480, buy_sell_action, 0, draw_trade_button, 333);
    t.sprite(205, 530, buy_sell_action, 1, draw_trade_button, 333);
    t.sprite(60, 477, buy_sell_action, 2, draw_trade_button, 520);
    t.sprite(102, 477, buy_sell_action, 3, draw_trade_button, 521);

    // The report menu and the reports.
    t.page(PAGE_REPORT_MENU);
    // Fills two columns of four, top to bottom. For k = 5 the button is at x 410, y 465 + 33 * 1 =
    // 498, opens PAGE_REPORT_POPULARITY + 5 and has tooltip 223. The eight report pages must
    // therefore keep consecutive numbers, in the order of their tooltips.
    for (int32_t k = 0; k < 8; ++k)
        t.sprite(k < 4 ? 280 : 410, 465 + 33 * (k % 4), switch_report_page, PAGE_REPORT_POPULARITY + k,
                 draw_report_menu_button, 332, 218 + k);
    t.page(PAGE_REPORT_POPULARITY);
    t.sprite(512, 466, toggle_popularity_subpage, 0, draw_popularity_subpage_button, 114);
    t.back(22, 564, switch_report_page, PAGE_REPORT_MENU);
    for (int32_t p :
         {PAGE_REPORT_FEAR, PAGE_REPORT_POPULATION, PAGE_REPORT_RESOURCES, PAGE_REPORT_WEAPONS, PAGE_REPORT_RELIGION}) {
        t.page(p);
        t.back(22, 564, switch_report_page, PAGE_REPORT_MENU);
    }
    t.page(PAGE_REPORT_FOOD);
    t.back(22, 564, switch_report_page, PAGE_REPORT_MENU);
    // Each row is the index into granary_switches, x and sprite. From left to right the indices 2,
    // 1, 0, 3 match the goods 12, 11, 10, 13 that draw_food_report counts in the same columns, so
    // both tables must be reordered together.
    static constexpr int32_t SWITCHES[4][3] = {{2, 180, 142}, {1, 258, 141}, {0, 334, 140}, {3, 414, 143}};
    for (const auto& s : SWITCHES) t.sprite(s[1], 512, toggle_food_switch, s[0], draw_food_switch, s[2]);
    t.page(PAGE_REPORT_ARMY);
    t.sprite(512, 466, toggle_army_mode, 0, draw_army_mode_button, 114);
    // The army page's back button has its own drawing, which can block it; the other reports use
    // the plain sprite.
    t.back(22, 564, switch_report_page, PAGE_REPORT_MENU, draw_army_back_button);

    // The dog cage.
    t.page(PAGE_DOG_CAGE);
    t.drawn(200, 500, 200, 28, release_dogs_action, 0, draw_release_dogs_button);
    return t.n;
}

}  // namespace vk
