/*
 * Draws and drives the scenario editor's main page and its popups for start values, allowed goods,
 * allowed buildings and building toggles. Static widget tables tie each rectangle to an action
 * callback, a draw callback and an id; draw callbacks take their box from current_control, and
 * action callbacks choose what to do by the same id. Scenario edits land in g_scenario, while
 * g_scenario_editor keeps view state such as list_top, buildings_top and value_row. Popups open
 * through g_popup_main and g_popup_slider, and the main page's buttons and event rows neither draw
 * nor take clicks while either is open. register_scenario_editor_screen must run before the screen
 * is used, as it ties the callbacks and popup contents to their ids.
 */
#include "ui/editor/scenario_editor_screen.h"

#include "missions/availability.h"
#include "missions/message_library.h"
#include "missions/scenario.h"
#include "missions/scenario_editor.h"
#include "net/game_facts.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/text_fields.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "ui/sprite_buttons.h"
#include "ui/editor/scenario_event_popups.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t FONT = 18;
constexpr int32_t SMALL_FONT = 19;
constexpr uint32_t WHITE = 0x00FFFFFF;
constexpr uint32_t GREY = 0x007F7F7F;
// The goods' and troops' icons.
constexpr int32_t ICONS = 46;
constexpr int32_t TROOP_ICONS = 174;
constexpr int32_t GOLD_ICON = 72;
constexpr int32_t GOOD8_ICON = 58;
constexpr int32_t CROSS_ICON = 45;
// The event list: its box, rows, scroll bar and step buttons.
constexpr int32_t LIST_X = 270, LIST_Y = 90, LIST_ROW_W = 480, LIST_ROW_H = 18;
// The rows end at 270 + 480 - 1 = 749 and editor_on_frame outlines the list at 751, so the bar
// starts on the outline's right edge.
constexpr int32_t LIST_BAR_X = 751;
constexpr int32_t EDITOR_TITLE_ITEM = 2;
// Labels of the start-value page.
constexpr int32_t TITLE_START_DATE = 39;
constexpr int32_t LABEL_ARMY = 164;
constexpr int32_t LABEL_ALLOWED = 172, LABEL_NOT_ALLOWED = 173;
// The troop total lines of the army and invasion popups: their label is the
// reports' troop count's.
constexpr int32_t TOTAL_GROUP = TEXT_GROUP_REPORTS, TOTAL_ITEM = 16;
constexpr int32_t LABEL_WORKSHOP_TOGGLES = 213;  // 213..215: crossbows, maces, pikes
constexpr int32_t LABEL_BARRACKS_TOGGLES = 216;
constexpr int32_t LABEL_TOGGLES_HINT = 217;
// The first of the goods rows' titles, and of the months' names in full (the
// month buttons'; the event list shows the short ones, items 0..11).
constexpr int32_t GOODS_TITLE_FIRST = 50;
// An offset added to a month value of 0 to 11: month value 2 is item 14 here and item 2 among the
// short names.
constexpr int32_t FULL_MONTHS = 12;
// The developer controls' value texts: the granary's ration levels and the
// keep's tax levels.
constexpr int32_t RATION_TEXT_GROUP = 23;
// Indexed by the level, counted from 0. The last item breaks the run, so a table is needed where
// the tax texts get by with an offset. The size comes from EDITOR_DEV_RATION_LEVELS, so raising
// that without adding an entry leaves a zero item.
constexpr int32_t RATION_TEXT_ITEMS[EDITOR_DEV_RATION_LEVELS] = {3, 4, 5, 6, 12};
constexpr int32_t TAX_TEXT_GROUP = 19, TAX_TEXT_FIRST = 7;
// The toggles' pictures: the workshops' sprite buttons 457, 458, 459 and
// the barracks' 460 to 466.
constexpr int32_t WORKSHOP_TOGGLE_PICTURE = 457;
constexpr int32_t BARRACKS_TOGGLE_PICTURE = 460;

// Short names for the style and kind columns, to keep the widget tables' rows narrow.
constexpr int32_t C = WIDGET_STYLE_DRAWN;
constexpr int32_t B = WIDGET_BUTTON;

// The backdrop's handle in the sprite store's pool, set again at each entry to the screen.
int32_t g_background = -1;

Scenario& sc() { return g_scenario; }
ScenarioEditor& ed() { return g_scenario_editor; }
// These type tests decide which main page buttons are live: type 0 swaps the goods and popularity
// controls for army, gold and good 8, only type 1 offers invasions, and type 3 offers no new
// events.
bool siege_map() { return scenario_type == 0; }
bool invasion_map() { return scenario_type == 1; }
bool free_build_map() { return scenario_type == 3; }
// Either popup counts, since a slider can be open by itself over the main page or on top of a
// start-value popup.
bool popup_shown() { return g_popup_main.open_id != POPUP_NONE || g_popup_slider.open_id != POPUP_NONE; }
// Clamped so that a count outside the events array can't lead the list code to index past it.
int32_t event_count() { return std::clamp(sc().event_count, 0, SCENARIO_EVENTS); }
// With 20 rows shown, 25 events allow a first row of 0 to 5, and 20 events or fewer allow only 0.
int32_t list_top_max() { return std::max(0, event_count() - EDITOR_EVENT_ROWS); }

uint32_t label_colour(const CurrentControl& cc) { return cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL; }

// Opens the slider popup under a button just clicked (placed dx left of it
// and 25 below), titled with a text of the editor's group.
void open_slider_under(int32_t min, int32_t max, int32_t value, int32_t* target, int32_t title, int32_t dx = 37,
                       PopupCloseFn on_close = nullptr) {
    // The position comes from the clicked widget, so this works only from inside a widget's
    // action. A button at x 160, y 300 with the default dx puts the popup at x 123, y 325.
    const CurrentControl& cc = current_control;
    PopupWindow& w = g_popup_slider;
    // The popup is given target as a bare pointer, so it has to stay valid for as long as the
    // slider is open; a local variable would not do.
    init_slider_popup(w, min, max, value, target, on_close);
    open_popup_at(w, POPUP_SLIDER, cc.x - dx, cc.y + 25);
    w.label_group = TEXT_GROUP_EDITOR;
    w.label_index = title;
}

// The icon of a good in the start-value popups.
int32_t good_icon(int32_t good) { return good == 8 ? 155 : 141 + 2 * good; }

// Drops the returned total so that the call fits PopupCloseFn, which lets the start-value slider
// run it on closing.
void recount_troops() { scenario_starting_troops_total(); }

// --- the main page ---

void list_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    // Answers the scroll bar's requests: the first two cases report the range and position, the
    // next four move list_top, and the page step tells how far one page jump goes.
    ScenarioEditor& e = ed();
    switch (sub_command) {
        // The reported position is clamped as well, because the event count can have changed since
        // list_top was set: with 20 rows shown, a top of 5 and 22 events, the bar is told 2.
        case SLIDER_INIT:
        case SLIDER_REFRESH:
            *min = 0;
            *max = list_top_max();
            *value = std::clamp(e.list_top, 0, list_top_max());
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED:
        case SLIDER_WHEEL_AWAY:
        case SLIDER_WHEEL_TOWARD:
            // With a popup open nothing moves, and the old top handed back at the end overrides
            // whatever position the bar proposed.
            if (!popup_shown()) {
                // Paging and dragging come with the new position already in *value. The wheel
                // gives just a direction, so its target is worked out from list_top.
                int32_t top = *value;
                if (sub_command == SLIDER_WHEEL_AWAY) top = e.list_top - 1;
                if (sub_command == SLIDER_WHEEL_TOWARD) top = e.list_top + 1;
                e.list_top = std::clamp(top, 0, list_top_max());
            }
            *value = e.list_top;
            break;
        case SLIDER_PAGE_STEP: *value = EDITOR_EVENT_ROWS; break;
        default: break;
    }
}

void list_bar_draw(int32_t, int32_t pos, int32_t, int32_t knob, int32_t) {
    if (popup_shown()) return;
    const CurrentControl& c = current_control;
    draw_scroll_bar(c.x, c.y, c.height, pos, 0, knob, 0);
}

// Id -1 is the arrow above the list and -2 the one below, the same ids that editor_event_list_step
// reads.
void step_draw(int32_t id) {
    if (popup_shown()) return;
    editor_draw_text_button(id == -1 ? "^" : "v", false);
}

// Allowed goods and siege gold share the box at y 195, and popularity and siege good 8 the one at
// y 235. The siege_map tests in editor_main_action and editor_main_draw leave one of each pair
// live, so those tests have to match. The event rows are listed by hand, with the visible row as
// id, and their number must agree with EDITOR_EVENT_ROWS, which sizes the bar. An empty entry
// closes the table.
Widget g_main_table[] = {
    {B, 180, 110, 70, 30, editor_main_action, EDITOR_BUTTON_YEAR, editor_main_draw, 0, C},
    {B, 20, 110, 150, 30, editor_main_action, EDITOR_BUTTON_MONTH, editor_main_draw, 0, C},
    {B, 20, 80, 230, 24, editor_main_action, EDITOR_BUTTON_TITLE, editor_main_draw, 0, C},
    {B, 620, 567, 160, 28, editor_main_action, EDITOR_BUTTON_DONE, editor_main_draw, 0, C},
    {B, 20, 155, 230, 30, editor_main_action, EDITOR_BUTTON_STARTING, editor_main_draw, 0, C},
    {B, 20, 195, 230, 30, editor_main_action, EDITOR_BUTTON_ALLOWED_GOODS, editor_main_draw, 0, C},
    {B, 20, 235, 230, 30, editor_main_action, EDITOR_BUTTON_POPULARITY, editor_main_draw, 0, C},
    {B, 20, 195, 230, 30, editor_main_action, EDITOR_BUTTON_SIEGE_GOLD, editor_main_draw, 0, C},
    {B, 20, 235, 230, 30, editor_main_action, EDITOR_BUTTON_SIEGE_GOOD8, editor_main_draw, 0, C},
    {B, 20, 275, 230, 30, editor_main_action, EDITOR_BUTTON_ALLOWED_BUILDINGS, editor_main_draw, 0, C},
    {B, 440, 510, 150, 30, editor_main_action, EDITOR_BUTTON_NEW_MESSAGE, editor_main_draw, 0, C},
    {B, 270, 510, 150, 30, editor_main_action, EDITOR_BUTTON_NEW_INVASION, editor_main_draw, 0, C},
    {B, 610, 510, 150, 30, editor_main_action, EDITOR_BUTTON_NEW_TRIGGER, editor_main_draw, 0, C},
    {B, 20, 355, 230, 30, editor_main_action, EDITOR_BUTTON_DEV_SLIDER, editor_main_draw, 0, C},
    {B, 20, 395, 230, 30, editor_main_action, EDITOR_BUTTON_DEV_RATIONS, editor_main_draw, 0, C},
    {B, 20, 435, 230, 30, editor_main_action, EDITOR_BUTTON_DEV_TAX, editor_main_draw, 0, C},
#define VK_EVENT_ROW(r)                                                                        \
    {                                                                                          \
        B, LIST_X, LIST_Y + (r)*LIST_ROW_H, LIST_ROW_W, LIST_ROW_H, editor_event_list_pick, r, \
            editor_event_list_draw_row, 0, C                                                   \
    }
    VK_EVENT_ROW(0),
    VK_EVENT_ROW(1),
    VK_EVENT_ROW(2),
    VK_EVENT_ROW(3),
    VK_EVENT_ROW(4),
    VK_EVENT_ROW(5),
    VK_EVENT_ROW(6),
    VK_EVENT_ROW(7),
    VK_EVENT_ROW(8),
    VK_EVENT_ROW(9),
    VK_EVENT_ROW(10),
    VK_EVENT_ROW(11),
    VK_EVENT_ROW(12),
    VK_EVENT_ROW(13),
    VK_EVENT_ROW(14),
    VK_EVENT_ROW(15),
    VK_EVENT_ROW(16),
    VK_EVENT_ROW(17),
    VK_EVENT_ROW(18),
    VK_EVENT_ROW(19),
#undef VK_EVENT_ROW
    {B, LIST_BAR_X, LIST_Y - 20, 20, 20, editor_event_list_step, -1, step_draw, 0, C},
    {B, LIST_BAR_X, LIST_Y + EDITOR_EVENT_ROWS* LIST_ROW_H, 20, 20, editor_event_list_step, -2, step_draw, 0, C},
    {WIDGET_VSLIDER, LIST_BAR_X, LIST_Y, 20, EDITOR_EVENT_ROWS* LIST_ROW_H, nullptr, 0, nullptr, 20,
     WIDGET_STYLE_SLIDER, 0, list_scroll, list_bar_draw},
    {},
};

// --- the start-value popups ---

void starting_draw_button(int32_t id);
void starting_frame(int32_t);
void starting_popup_draw(int32_t x, int32_t y, int32_t w, int32_t h);
void allowed_goods_draw_button(int32_t id);
void allowed_goods_popup_draw(int32_t x, int32_t y, int32_t w, int32_t h);
void number_control_action(int32_t kind);
void number_control_draw(int32_t kind);
void ok_draw(int32_t id);

// Slots run left to right in fours: slot 6 is column 2 of row 1, at x 24 + 2 * 140 = 304 and y 56
// + 60 = 116. The id is separate from the slot, so a grid can show its rows in an order of its
// own.
#define VK_GRID(id, slot, action, draw) \
    { B, 24 + ((slot) % 4) * 140, 56 + ((slot) / 4) * 60, 132, 54, action, id, draw, 0, C }
// Ids equal slots here, but the two popups read them differently: the start-value grid uses the id
// as a goods row directly, while the allowed-goods grid first looks it up in
// EDITOR_ALLOWED_GOODS_ROWS.
#define VK_GOODS_GRID(action, draw)                                                                  \
    VK_GRID(0, 0, action, draw), VK_GRID(1, 1, action, draw), VK_GRID(2, 2, action, draw),           \
        VK_GRID(3, 3, action, draw), VK_GRID(4, 4, action, draw), VK_GRID(5, 5, action, draw),       \
        VK_GRID(6, 6, action, draw), VK_GRID(7, 7, action, draw), VK_GRID(8, 8, action, draw),       \
        VK_GRID(9, 9, action, draw), VK_GRID(10, 10, action, draw), VK_GRID(11, 11, action, draw),   \
        VK_GRID(12, 12, action, draw), VK_GRID(13, 13, action, draw), VK_GRID(14, 14, action, draw), \
        VK_GRID(15, 15, action, draw), VK_GRID(16, 16, action, draw), VK_GRID(17, 17, action, draw), \
        VK_GRID(18, 18, action, draw), VK_GRID(19, 19, action, draw)

// The frame entry has no box; its callback keeps the number field and the chosen row in step. The
// 3 on the number control is a kind for editor_number_field, not a goods row.
Widget g_starting_goods_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, starting_frame, 0},
    VK_GOODS_GRID(editor_starting_action, starting_draw_button),
    {B, 24, 362, 80, 28, number_control_action, 3, number_control_draw, 0, C},
    {B, 440, 360, 130, 30, editor_starting_action, EDITOR_BUTTON_OK, ok_draw, 0, C},
    {},
};

// The ids are value rows and not in numeric order: 29 comes before 28 and 27, and 45 before 40 to
// 44. The sixteen buttons fill four grid rows and end at y 56 + 3 * 60 + 54 = 290, which leaves
// room for the troop total that starting_popup_draw writes at 300.
Widget g_starting_troops_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, starting_frame, 0},
    VK_GRID(20, 0, editor_starting_action, starting_draw_button),
    VK_GRID(21, 1, editor_starting_action, starting_draw_button),
    VK_GRID(22, 2, editor_starting_action, starting_draw_button),
    VK_GRID(23, 3, editor_starting_action, starting_draw_button),
    VK_GRID(24, 4, editor_starting_action, starting_draw_button),
    VK_GRID(25, 5, editor_starting_action, starting_draw_button),
    VK_GRID(26, 6, editor_starting_action, starting_draw_button),
    VK_GRID(29, 7, editor_starting_action, starting_draw_button),
    VK_GRID(28, 8, editor_starting_action, starting_draw_button),
    VK_GRID(27, 9, editor_starting_action, starting_draw_button),
    VK_GRID(45, 10, editor_starting_action, starting_draw_button),
    VK_GRID(40, 11, editor_starting_action, starting_draw_button),
    VK_GRID(41, 12, editor_starting_action, starting_draw_button),
    VK_GRID(42, 13, editor_starting_action, starting_draw_button),
    VK_GRID(43, 14, editor_starting_action, starting_draw_button),
    VK_GRID(44, 15, editor_starting_action, starting_draw_button),
    {B, 24, 410, 80, 28, number_control_action, 4, number_control_draw, 0, C},
    {B, 440, 408, 130, 30, editor_starting_action, EDITOR_BUTTON_OK, ok_draw, 0, C},
    {},
};

// The goods grid without a frame entry or number control, because a click here flips a switch and
// picks no value to edit.
Widget g_allowed_goods_table[] = {
    VK_GOODS_GRID(editor_allowed_goods_action, allowed_goods_draw_button),
    {B, 440, 360, 130, 30, editor_allowed_goods_action, EDITOR_BUTTON_OK, ok_draw, 0, C},
    {},
};
#undef VK_GOODS_GRID
#undef VK_GRID

// --- the allowed buildings ---

void buildings_draw_button(int32_t id);
void buildings_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
void buildings_bar_draw(int32_t, int32_t pos, int32_t, int32_t knob, int32_t);
void buildings_popup_draw(int32_t x, int32_t y, int32_t w, int32_t h);

// The three boxes of a row are told apart by id range: the bare row for the name, which has no
// action, then the switch range and the toggle range. The callbacks test the ranges from the
// highest down, so EDITOR_BUILDING_TOGGLES must lie above the switch ids, and those above the bare
// rows.
#define VK_BUILDING_ROW(r)                                                                                             \
    {B, 24, 50 + (r)*24, 380, 22, nullptr, r, buildings_draw_button, 0, C},                                            \
        {B, 420, 50 + (r)*24, 130, 22, editor_buildings_action, EDITOR_BUILDING_SWITCH + (r), buildings_draw_button,   \
         0, C},                                                                                                        \
    {                                                                                                                  \
        B, 560, 50 + (r)*24, 30, 22, editor_buildings_action, EDITOR_BUILDING_TOGGLES + (r), buildings_draw_button, 0, \
            C                                                                                                          \
    }

// These are visible rows; building_row adds the scroll offset. Nineteen are listed by hand while
// the bar and the lower arrow are placed by EDITOR_BUILDING_ROWS_SHOWN, so the two have to agree.
Widget g_buildings_table[] = {
    VK_BUILDING_ROW(0),
    VK_BUILDING_ROW(1),
    VK_BUILDING_ROW(2),
    VK_BUILDING_ROW(3),
    VK_BUILDING_ROW(4),
    VK_BUILDING_ROW(5),
    VK_BUILDING_ROW(6),
    VK_BUILDING_ROW(7),
    VK_BUILDING_ROW(8),
    VK_BUILDING_ROW(9),
    VK_BUILDING_ROW(10),
    VK_BUILDING_ROW(11),
    VK_BUILDING_ROW(12),
    VK_BUILDING_ROW(13),
    VK_BUILDING_ROW(14),
    VK_BUILDING_ROW(15),
    VK_BUILDING_ROW(16),
    VK_BUILDING_ROW(17),
    VK_BUILDING_ROW(18),
    {B, 640, 26, 24, 22, editor_buildings_action, -1, buildings_draw_button, 0, C},
    {B, 640, 50 + EDITOR_BUILDING_ROWS_SHOWN * 24, 24, 22, editor_buildings_action, -2, buildings_draw_button, 0, C},
    {WIDGET_VSLIDER, 640, 50, 24, EDITOR_BUILDING_ROWS_SHOWN * 24, nullptr, 0, nullptr, 20, WIDGET_STYLE_SLIDER, 0,
     buildings_scroll, buildings_bar_draw},
    {B, 440, 510, 130, 30, editor_buildings_action, EDITOR_BUTTON_OK, ok_draw, 0, C},
    {},
};
#undef VK_BUILDING_ROW

// The toggles: the workshops' second products (panel options 0, 2, 1 from
// the left) and the barracks' troops (features 0, 2, 4, 1, 3, 5, 6).
constexpr int32_t WORKSHOP_TOGGLE_OPTION[3] = {0, 2, 1};
// Runs parallel to WORKSHOP_TOGGLE_OPTION: the middle toggle, id 1, flips panel option 2 and takes
// item 213 + 2 = 215 as its label.
constexpr int32_t WORKSHOP_TOGGLE_LABEL[3] = {0, 2, 1};  // + LABEL_WORKSHOP_TOGGLES: crossbows, maces, pikes
// Indexed by feature, not by place. Sorted, the positions run from 55 to 337 in steps of 47, which
// leaves 2 pixels between boxes 45 wide; feature 1, at 196, stands fourth.
constexpr int32_t BARRACKS_TOGGLE_X[SCENARIO_FEATURE_SWITCHES] = {55, 196, 102, 243, 149, 290, 337};
// Says which of the two toggle popups is open. They share their draw and action callbacks and
// their ids overlap, so this must be set before the popup opens, as editor_buildings_action does.
bool g_barracks_toggles = false;

void toggles_draw_button(int32_t id);
void toggles_popup_draw(int32_t x, int32_t y, int32_t w, int32_t h);

// The toggles are their pictures (sized by the art; the size given is the
// plain look's when the art is missing).
constexpr int32_t S = WIDGET_STYLE_SPRITE;
// The column before the style holds the picture's number, which toggles_draw_button gets back as
// current_control.sprite_index.
Widget g_workshop_toggles_table[] = {
    {B, 92, 60, 90, 90, editor_building_toggles_action, 0, toggles_draw_button, WORKSHOP_TOGGLE_PICTURE, S},
    {B, 186, 60, 90, 90, editor_building_toggles_action, 1, toggles_draw_button, WORKSHOP_TOGGLE_PICTURE + 1, S},
    {B, 280, 60, 90, 90, editor_building_toggles_action, 2, toggles_draw_button, WORKSHOP_TOGGLE_PICTURE + 2, S},
    {B, 139, 180, 130, 30, editor_building_toggles_action, EDITOR_BUTTON_TOGGLES_OK, ok_draw, 0, C},
    {},
};

// The picture follows the feature's number while the position comes from BARRACKS_TOGGLE_X, so
// moving a troop on screen changes only that array.
#define VK_FEATURE(f)                                                                                \
    {                                                                                                \
        B, BARRACKS_TOGGLE_X[f], 60, 45, 30, editor_building_toggles_action, f, toggles_draw_button, \
            BARRACKS_TOGGLE_PICTURE + (f), S                                                         \
    }
Widget g_barracks_toggles_table[] = {
    VK_FEATURE(0),
    VK_FEATURE(1),
    VK_FEATURE(2),
    VK_FEATURE(3),
    VK_FEATURE(4),
    VK_FEATURE(5),
    VK_FEATURE(6),
    {B, 139, 180, 130, 30, editor_building_toggles_action, EDITOR_BUTTON_TOGGLES_OK, ok_draw, 0, C},
    {},
};
#undef VK_FEATURE

// Globals of one source file are initialised in the order they are defined, so the lists have to
// stay below the tables they are built from.
WidgetList g_starting_goods_list(g_starting_goods_table);
WidgetList g_starting_troops_list(g_starting_troops_table);
WidgetList g_allowed_goods_list(g_allowed_goods_table);
WidgetList g_buildings_list(g_buildings_table);
WidgetList g_workshop_toggles_list(g_workshop_toggles_table);
WidgetList g_barracks_toggles_list(g_barracks_toggles_table);
Screen g_screen;

void popup_title(int32_t item, int32_t x, int32_t y, int32_t w) {
    g_text_system.draw_text(editor_text(item), x, y + 18, w, static_cast<int32_t>(FRONTEND_TEXT_HIGHLIGHT), 17, 0, 0);
}

// The toggle popups' OK has an id of its own, so it needs mapping back to the common OK text;
// other ids name their text directly.
void ok_draw(int32_t id) {
    editor_draw_text_button(id == EDITOR_BUTTON_TOGGLES_OK ? editor_text(EDITOR_BUTTON_OK) : editor_text(id), false);
}

// The goods row of a start-value button, or the troop row.
const char* value_row_title(int32_t row) {
    // Value rows form one number space shared by goods, troop classes, siege units and popularity.
    // A row outside all of these gets an empty title.
    if (row >= 0 && row < EDITOR_GOODS_ROWS_SHOWN) return editor_text(GOODS_TITLE_FIRST + row);
    if (row >= EDITOR_TROOP_ROW_FIRST && row < EDITOR_TROOP_ROW_FIRST + SCENARIO_TROOP_CLASSES)
        return editor_text(EDITOR_TROOP_TITLES[row - EDITOR_TROOP_ROW_FIRST]);
    if (row >= EDITOR_SIEGE_ROW_FIRST && row < EDITOR_SIEGE_ROW_FIRST + SCENARIO_SIEGE_UNITS)
        return editor_text(EDITOR_SIEGE_TITLES[row - EDITOR_SIEGE_ROW_FIRST]);
    if (row == EDITOR_VALUE_POPULARITY) return editor_text(EDITOR_BUTTON_POPULARITY);
    return "";
}

// The same mapping as value_row_title, but giving the item number, because the slider popup is
// titled by group and index. An unknown row falls through to popularity's item instead of a blank,
// so callers must rule out bad rows first.
int32_t value_row_title_item(int32_t row) {
    if (row >= 0 && row < EDITOR_GOODS_ROWS_SHOWN) return GOODS_TITLE_FIRST + row;
    if (row >= EDITOR_TROOP_ROW_FIRST && row < EDITOR_TROOP_ROW_FIRST + SCENARIO_TROOP_CLASSES)
        return EDITOR_TROOP_TITLES[row - EDITOR_TROOP_ROW_FIRST];
    if (row >= EDITOR_SIEGE_ROW_FIRST && row < EDITOR_SIEGE_ROW_FIRST + SCENARIO_SIEGE_UNITS)
        return EDITOR_SIEGE_TITLES[row - EDITOR_SIEGE_ROW_FIRST];
    return EDITOR_BUTTON_POPULARITY;
}

// The troop icon of an army row.
int32_t army_icon(int32_t row) {
    // The pictures' order differs from the rows' order at one place: class 9 takes picture 11, and
    // picture 10 belongs to siege unit 5. That is why these are tables and not offsets.
    static constexpr int32_t FIRST[SCENARIO_TROOP_CLASSES] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    static constexpr int32_t SECOND[SCENARIO_SIEGE_UNITS] = {12, 13, 14, 15, 16, 10};
    if (row >= EDITOR_TROOP_ROW_FIRST && row < EDITOR_TROOP_ROW_FIRST + SCENARIO_TROOP_CLASSES)
        return FIRST[row - EDITOR_TROOP_ROW_FIRST];
    if (row >= EDITOR_SIEGE_ROW_FIRST && row < EDITOR_SIEGE_ROW_FIRST + SCENARIO_SIEGE_UNITS)
        return SECOND[row - EDITOR_SIEGE_ROW_FIRST];
    return 0;
}

void starting_draw_button(int32_t id) {
    const CurrentControl& cc = current_control;
    const int32_t* v = editor_value_target(id);
    // A row with no value behind it stays blank, and editor_starting_action ignores clicks on it
    // by the same test.
    if (v == nullptr) return;
    const bool chosen = ed().value_row == id;
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, chosen ? 8 : 14);
    // A good's icon stands beside its title; a troop's picture names it.
    if (id < EDITOR_GOODS_ROWS_SHOWN) {
        g_sprite_store.draw_image(ICONS, good_icon(EDITOR_GOODS_ROWS[id]), cc.x + 2, cc.y + 2);
        editor_text_at(value_row_title(id), cc.x + 42, cc.y + 6, label_colour(cc), SMALL_FONT);
    } else {
        g_sprite_store.draw_image(TROOP_ICONS, army_icon(id), cc.x + 2, cc.y + 2);
    }
    editor_number_at(*v, cc.x + cc.width - 8, cc.y + 30, WHITE, -1);
}

void starting_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    // One function draws both start-value popups and tells them apart by the open popup's id.
    const bool army = g_popup_main.open_id == POPUP_EDITOR_STARTING_TROOPS;
    popup_title(army ? LABEL_ARMY : EDITOR_BUTTON_STARTING, x, y, w);
    const int32_t row = ed().value_row;
    // These match the y of the number control in the two tables, 410 for troops and 362 for goods.
    // Moving the control there means changing them here, or the row's title no longer stands
    // beside its number.
    const int32_t base = army ? 410 : 362;
    editor_text_at(value_row_title(row), x + 112, y + base + 6, FRONTEND_TEXT_NORMAL);
    // Counted afresh at each draw, so a number just typed shows up in the total without waiting
    // for a recount.
    if (army) editor_draw_total_line(x + 24, y + 300, scenario_starting_troops_total());
}

// While field 12 is the active one its number goes into the value row;
// otherwise it shows the row's value.
void starting_frame(int32_t) {
    // The copy goes one way at a time. Refreshing the field from the row while it is being typed
    // in would replace the text under the caret.
    if (g_edit_fields.editing && g_edit_fields.current_field == FIELD_VALUE) {
        editor_take_value_field();
        return;
    }
    // With no typing going on, this is what makes a value changed elsewhere, as by the slider,
    // appear in the field.
    if (const int32_t* v = editor_value_target(ed().value_row)) editor_set_number_field(FIELD_VALUE, *v);
}

void allowed_goods_draw_button(int32_t id) {
    const CurrentControl& cc = current_control;
    if (id < 0 || id >= EDITOR_GOODS_ROWS_SHOWN) return;
    // Two lookups: the button gives a goods row and the row gives the good. market_settings is
    // indexed by the good, while the click handler passes on the row.
    const int32_t row = EDITOR_ALLOWED_GOODS_ROWS[id];
    const int32_t good = EDITOR_GOODS_ROWS[row];
    const bool on = sc().market_settings[good] != 0;
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 14);
    g_sprite_store.draw_image(ICONS, good_icon(good), cc.x + 2, cc.y + 2);
    // A good that is not allowed is dimmed by shading over its icon, so this has to come after the
    // image.
    if (!on) shade_rect(cc.x + 2, cc.y + 2, cc.x + 40, cc.y + 40, 16);
    editor_text_at(get_text(TEXT_GROUP_GOOD_NAMES, good), cc.x + 42, cc.y + 6, label_colour(cc), SMALL_FONT);
    editor_text_at(editor_text(on ? LABEL_ALLOWED : LABEL_NOT_ALLOWED), cc.x + 42, cc.y + 30, on ? WHITE : GREY);
}

void allowed_goods_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    popup_title(EDITOR_BUTTON_ALLOWED_GOODS, x, y, w);
}

// --- the allowed buildings ---

int32_t buildings_top_max() { return std::max(0, editor_building_rows() - EDITOR_BUILDING_ROWS_SHOWN); }

// The group row a visible row shows, -1 past the table.
int32_t building_row(int32_t visible) {
    // With buildings_top at 7, visible row 3 is group row 10, provided the table has at least 11
    // rows. The drawing code must test for -1 before it indexes group_switches.
    const int32_t row = ed().buildings_top + visible;
    return visible >= 0 && visible < EDITOR_BUILDING_ROWS_SHOWN && row < editor_building_rows() ? row : -1;
}

// The rows whose "!" opens a toggle popup: the workshops' (first build code
// 50, 82, 83) and the barracks' (86, 87).
int32_t toggles_of_row(int32_t row) {
    // building_row gives -1 for a visible row past the table's end, which would otherwise index in
    // front of the table.
    if (row < 0) return 0;
    // Column 1 holds the build code and column 0 the name's text item. The result 1 stands for the
    // workshops' popup, 2 for the barracks' and 0 for no toggles.
    switch (AVAILABILITY_GROUP_TABLE[row][1]) {
        case 50:
        case 82:
        case 83: return 1;
        case 86:
        case 87: return 2;
        default: return 0;
    }
}

void buildings_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    ScenarioEditor& e = ed();
    // The lambda reads the current top, and new positions go through editor_set_buildings_top, the
    // same setter the arrow buttons use. A page is as many rows as are shown.
    editor_value_slider(
        sub_command, min, max, value, 0, buildings_top_max(), EDITOR_BUILDING_ROWS_SHOWN,
        [&e] { return e.buildings_top; }, editor_set_buildings_top);
}

// Unlike list_bar_draw this has no popup_shown test: the bar lies inside a popup, so the test
// would hide it whenever it is needed.
void buildings_bar_draw(int32_t, int32_t pos, int32_t, int32_t knob, int32_t) {
    const CurrentControl& c = current_control;
    draw_scroll_bar(c.x, c.y, c.height, pos, 0, knob, 0);
}

void buildings_draw_button(int32_t id) {
    const CurrentControl& cc = current_control;
    // The arrows' negative ids are taken out first, since the code below treats whatever is left
    // under the two ranges as a visible row.
    if (id == -1 || id == -2) {
        editor_draw_text_button(id == -1 ? "^" : "v", false);
        return;
    }
    // The "!" widget exists on each visible row but is drawn only where a toggle popup belongs;
    // editor_buildings_action ignores clicks on the others by the same lookup.
    if (id >= EDITOR_BUILDING_TOGGLES) {
        if (toggles_of_row(building_row(id - EDITOR_BUILDING_TOGGLES)) != 0) editor_draw_text_button("!", false);
        return;
    }
    if (id >= EDITOR_BUILDING_SWITCH) {
        const int32_t row = building_row(id - EDITOR_BUILDING_SWITCH);
        if (row < 0) return;
        const bool on = sc().group_switches[row] != 0;
        editor_draw_text_button(editor_text(on ? LABEL_ALLOWED : LABEL_NOT_ALLOWED), on);
        return;
    }
    const int32_t row = building_row(id);
    if (row < 0) return;
    // The stripes follow the group row and not the visible one, so the shading travels with its
    // text while scrolling.
    if (row % 2 == 0) shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 20);
    editor_text_at(editor_building_row_name(row), cc.x + 6, cc.y + 3,
                   sc().group_switches[row] != 0 ? FRONTEND_TEXT_NORMAL : GREY);
}

void buildings_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    popup_title(EDITOR_BUTTON_ALLOWED_BUILDINGS, x, y - 6, w);
}

// The cross over a switched-off toggle, centred on it.
void draw_toggle_cross() {
    const CurrentControl& cc = current_control;
    SpriteStore& store = g_sprite_store;
    // A cross of 25 by 20 on a toggle of 45 by 30 goes 10 to the right and 5 down. Without image
    // information the size counts as 0, and the cross's corner is put at the toggle's middle.
    const Gm1ImageHeader* h = store.image_info(store.image_index(ICONS, CROSS_ICON));
    const int32_t w = h != nullptr ? h->width : 0, ht = h != nullptr ? h->height : 0;
    store.draw_image(ICONS, CROSS_ICON, cc.x + (cc.width - w) / 2, cc.y + (cc.height - ht) / 2);
}

void toggles_draw_button(int32_t id) {
    const CurrentControl& cc = current_control;
    bool on = false;
    const char* label = "";
    // The same id means a feature in one popup and a place from the left in the other, so the flag
    // picks both the array and the range check.
    if (g_barracks_toggles) {
        if (id < 0 || id >= SCENARIO_FEATURE_SWITCHES) return;
        on = sc().feature_switches[id] != 0;
        label = editor_text(EDITOR_TROOP_TITLES[id]);
    } else {
        if (id < 0 || id >= 3) return;
        // Id 1 reads panel option 2 here, as in editor_building_toggles_action; both must go
        // through WORKSHOP_TOGGLE_OPTION or the picture would show another option's state.
        on = sc().panel_options[WORKSHOP_TOGGLE_OPTION[id]] != 0;
        label = editor_text(LABEL_WORKSHOP_TOGGLES + WORKSHOP_TOGGLE_LABEL[id]);
    }
    // The toggle's picture (a workshop's second product, a troop the
    // barracks train), crossed while switched off; the named box below when
    // the art is missing.
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    // An image index of 0 is taken to mean that the art is not there, which leads to the plain box
    // below.
    if (e != nullptr && g_sprite_store.image_index(e->collection, e->base_frame) != 0) {
        // Saved and put back around the sprite call, so that the cross and whatever the popup
        // draws next land on the popup's target, whichever one that call leaves set.
        const int32_t target = g_sprite_store.draw_target;  // the popup's
        draw_current_sprite_button();
        g_sprite_store.draw_target = target;
        if (!on) draw_toggle_cross();
        return;
    }
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, cc.hover ? 10 : 16);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, g_display.ui_colours[COLOUR_BLACK]);
    g_text_system.draw_wrapped_text(label, cc.x + 3, cc.y + 3, cc.width - 6, static_cast<int32_t>(on ? WHITE : GREY),
                                    SMALL_FONT, 0);
    // Stands in for the cross picture: two diagonals inset by 4 pixels, drawn after the label so
    // that they lie on top of it.
    if (!on) {
        const uint16_t red = g_display.ui_colours[COLOUR_RED];
        draw_line(cc.x + 4, cc.y + 4, cc.x + cc.width - 5, cc.y + cc.height - 5, red);
        draw_line(cc.x + cc.width - 5, cc.y + 4, cc.x + 4, cc.y + cc.height - 5, red);
    }
}

void toggles_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    popup_title(g_barracks_toggles ? LABEL_BARRACKS_TOGGLES : LABEL_TOGGLES_HINT, x, y, w);
}

// --- the number controls ---

void number_control_action(int32_t kind) { editor_number_field_select(kind); }

// The widget's id is the kind here and in number_control_action, so the field drawn is the one a
// click selects.
void number_control_draw(int32_t kind) { editor_draw_number_control(editor_number_field(kind)); }

void main_number_draw() { editor_draw_number_control(FIELD_START_YEAR); }

}  // namespace

// Defined outside the unnamed namespace so that other files can refer to it;
// register_scenario_editor_screen passes on the popups' lists but not this one.
WidgetList g_scenario_editor_list(g_main_table);

// Only 16 bits wide, while the slider needs an int32_t to write to. The slider therefore works on
// editor_dev_slider_copy, and editor_dev_slider_write_back carries the result over.
int16_t editor_dev_value = 0;
// This and the tax level count from 0 and step round on each click. They live outside g_scenario.
int32_t editor_dev_rations = 0;
int32_t editor_dev_tax = 0;
int32_t editor_dev_slider_copy = 0;

// Runs from editor_on_frame and again when the slider closes, so the value follows the slider and
// its last position is kept. The clamp comes before the narrowing, which relies on
// EDITOR_DEV_SLIDER_MAX fitting a signed 16-bit number.
void editor_dev_slider_write_back() {
    const int32_t v = std::clamp(editor_dev_slider_copy, 0, EDITOR_DEV_SLIDER_MAX);
    if (v != editor_dev_value) editor_dev_value = static_cast<int16_t>(v);
}

// Hands back a group and item for get_text through the references. The level is clamped first, so
// -1 reads as level 0 and one too high as the last level, and the table is never indexed outside
// its bounds.
void editor_dev_rations_text(int32_t value, int32_t& group, int32_t& item) {
    group = RATION_TEXT_GROUP;
    item = RATION_TEXT_ITEMS[std::clamp(value, 0, EDITOR_DEV_RATION_LEVELS - 1)];
}

// The tax texts follow one another without gaps from item 7 for level 0, so adding the clamped
// level is enough.
void editor_dev_tax_text(int32_t value, int32_t& group, int32_t& item) {
    group = TAX_TEXT_GROUP;
    item = TAX_TEXT_FIRST + std::clamp(value, 0, EDITOR_DEV_TAX_LEVELS - 1);
}

const char* editor_text(int32_t item) { return get_text(TEXT_GROUP_EDITOR, item); }

// The number's place depends on the label's measured width, so a label of any length keeps the gap
// of 8: at x 24 with a label 120 wide, the number starts at 152.
void editor_draw_total_line(int32_t x, int32_t y, int32_t total) {
    const char* label = get_text(TOTAL_GROUP, TOTAL_ITEM);
    editor_text_at(label, x, y, FRONTEND_TEXT_NORMAL);
    editor_number_at(total, x + g_text_system.text_width(label, FONT) + 8, y, WHITE);
}

// An out-of-range row gives an empty string, so callers may pass a row without checking it against
// the table first.
const char* editor_building_row_name(int32_t row) {
    if (row < 0 || row >= editor_building_rows()) return "";
    return get_text(TEXT_GROUP_BUILDINGS, AVAILABILITY_GROUP_TABLE[row][0]);
}

// Draws in the current control's box, so it is meant for draw callbacks. The enabled flag only
// greys the text, taking precedence over hover and selection; it blocks no clicks, which is up to
// the action. The text is placed as if 14 high, 8 below the top of a button 30 high.
void editor_draw_text_button(const char* text, bool selected, bool enabled) {
    const CurrentControl& cc = current_control;
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, selected ? 6 : 14);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
                      g_display.ui_colours[selected ? COLOUR_GOLD : COLOUR_BLACK]);
    const uint32_t colour = !enabled ? GREY : (cc.hover || selected ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL);
    g_text_system.draw_text(text, cc.x, cc.y + (cc.height - 14) / 2, cc.width, static_cast<int32_t>(colour), FONT, 0,
                            0);
}

void editor_draw_number_control(int32_t field) {
    const CurrentControl& cc = current_control;
    const EditFieldSet& f = g_edit_fields;
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, g_display.pixel_from_rgb(14, 14, 18));
    draw_bevel_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 5);
    editor_text_at(f.text_field_text(field), cc.x + 6, cc.y + (cc.height - 14) / 2, WHITE);
    // The caret offset belongs to whichever field is being edited, so it may be used only when
    // that is this control's field. The bar is one pixel wide, with the same x on both sides.
    if (f.editing && f.current_field == field) {
        const int32_t caret = cc.x + 6 + f.text_field_caret_x();
        fill_rect(caret, cc.y + 4, caret, cc.y + cc.height - 5, g_display.pixel_from_rgb(0x29, 0x75, 0x20));
    }
}

// Turns a number control's kind into an edit field. Kinds 3 and 4, the goods and the troops
// popup's controls, take the default and so share FIELD_VALUE, as would an unknown kind.
int32_t editor_number_field(int32_t kind) {
    switch (kind) {
        case 0: return FIELD_EDITOR_PARK;
        case 1: return FIELD_START_YEAR;
        case 2: return FIELD_EVENT_YEAR;
        case 5: return 13;
        case 6: return FIELD_INVASION_NOTE;
        default: return FIELD_VALUE;
    }
}

void editor_number_field_select(int32_t kind) {
    EditFieldSet& f = g_edit_fields;
    const int32_t field = editor_number_field(kind);
    f.begin_text_field_edit(field);
    // Puts the caret after the last character so that typing appends. It comes after
    // begin_text_field_edit so that this position stands whatever that call sets.
    f.carets[field] = f.lengths[field];
}

// Carries the typed text into the chosen value row; starting_frame calls it while the field is
// being edited, so the number takes effect without a confirming key.
void editor_take_value_field() {
    const int32_t row = ed().value_row;
    int32_t* v = editor_value_target(row);
    if (v == nullptr) return;
    const char* text = g_edit_fields.text_field_text(FIELD_VALUE);
    char* end = nullptr;
    const long typed = std::strtol(text, &end, 10);
    // When strtol finds no number it leaves end at the start of the text, so an empty field counts
    // as 0, while "12a" gives 12. The clamp is done on the long before the cast, so an overlong
    // entry ends at a million and can't wrap round to another number.
    const int32_t n = end == text ? 0 : static_cast<int32_t>(std::clamp<long>(typed, -1000000, 1000000));
    // Besides saving work, this leaves the text alone when it already means the row's value: an
    // emptied field over a value of 0 stays empty and is not filled with "0".
    if (n == *v) return;
    editor_set_value(row, n);
    // The field shows what was kept when the row held the typed number back.
    if (*v != n) editor_set_number_field(FIELD_VALUE, *v);
}

void editor_on_enter(int32_t) {
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_background = store.load_image_to_pool("frontend_builder2.tgx");
    editor_open_scenario();
    // Follows editor_open_scenario so that the field shows the year of the scenario now open.
    editor_set_number_field(FIELD_START_YEAR, sc().start_year);
    // Makes the park field the active one, so no number control is being edited until one is
    // clicked. The same call ends an edit elsewhere in this code.
    g_edit_fields.begin_text_field_edit(FIELD_EDITOR_PARK);
    ed().value_row = 0;
    // The developer slider works on a copy of its game-wide value.
    editor_dev_slider_copy = editor_dev_value;
}

void editor_on_frame() {
    // Stands ahead of the popup test so that the value is also carried over while the slider popup
    // is open.
    editor_dev_slider_write_back();
    draw_frontend_picture(g_background);
    // Behind a popup only the backdrop is drawn; the title frame and the list's box are left out
    // just as the page's buttons are.
    if (popup_shown()) return;
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    const uint16_t black = d.ui_colours[COLOUR_BLACK];
    // The editor's frame across the top.
    shade_rect(ox, oy, ox + 799, oy + 59, 8);
    draw_rect_outline(ox, oy, ox + 799, oy + 59, black);
    g_text_system.draw_text(editor_text(EDITOR_TITLE_ITEM), ox, oy + 22, 800,
                            static_cast<int32_t>(FRONTEND_TEXT_HIGHLIGHT), 17, 0, 0);
    // The event list's box and its rules.
    const int32_t x0 = ox + LIST_X - 2, y0 = oy + LIST_Y - 2;
    const int32_t x1 = ox + LIST_X + LIST_ROW_W + 1, y1 = oy + LIST_Y + EDITOR_EVENT_ROWS * LIST_ROW_H + 1;
    fill_rect(x0, y0, x1, y1, d.pixel_from_rgb(14, 14, 18));
    draw_rect_outline(x0, y0, x1, y1, black);
    // The rule between date and text: x0 lies 2 left of the rows, so the line runs 74 into them,
    // past the year that starts at 40 and before the event texts, which start at 80 or 90.
    draw_line(x0 + 76, y0, x0 + 76, y1, black);
}

void editor_main_action(int32_t id) {
    if (popup_shown()) return;
    Scenario& s = sc();
    ScenarioEditor& e = ed();
    // Read from the text field at each click, so a year still being typed already counts when an
    // event is created or the screen is left by Done.
    const int32_t start_year = editor_year_of_text(g_edit_fields.text_field_text(FIELD_START_YEAR));
    switch (id) {
        case EDITOR_BUTTON_YEAR: editor_number_field_select(1); break;
        case EDITOR_BUTTON_MONTH: editor_next_start_month(); break;
        case EDITOR_BUTTON_DONE:
            editor_take_start_year(start_year);
            g_edit_fields.begin_text_field_edit(FIELD_EDITOR_PARK);
            set_screen(SCREEN_EDITOR_MENU, 0);
            break;
        case EDITOR_BUTTON_STARTING:
            // value_row must point into the popup's own range before it opens, because
            // starting_frame and the popup's title read it; a goods row left over would be edited
            // from the troops popup.
            if (siege_map()) {
                e.value_row = EDITOR_TROOP_ROW_FIRST;
                recount_troops();
                open_popup(g_popup_main, POPUP_EDITOR_STARTING_TROOPS, 0);
            } else {
                e.value_row = 0;
                open_popup(g_popup_main, POPUP_EDITOR_STARTING_GOODS, 0);
            }
            g_edit_fields.begin_text_field_edit(FIELD_EDITOR_PARK);
            break;
        case EDITOR_BUTTON_ALLOWED_GOODS:
            if (!siege_map()) open_popup(g_popup_main, POPUP_EDITOR_ALLOWED_GOODS, 0);
            break;
        case EDITOR_BUTTON_POPULARITY:
            if (!siege_map())
                open_slider_under(0, EDITOR_POPULARITY_MAX, s.start_popularity, &s.start_popularity,
                                  EDITOR_BUTTON_POPULARITY);
            break;
        // A siege map's start popup holds troops, so goods 15 and 8 get sliders of their own that
        // work straight on starting_goods.
        case EDITOR_BUTTON_SIEGE_GOLD:
            if (siege_map())
                open_slider_under(0, EDITOR_SIEGE_GOLD_MAX, s.starting_goods[15], &s.starting_goods[15],
                                  EDITOR_BUTTON_SIEGE_GOLD);
            break;
        case EDITOR_BUTTON_SIEGE_GOOD8:
            if (siege_map())
                open_slider_under(0, EDITOR_SIEGE_GOOD8_MAX, s.starting_goods[8], &s.starting_goods[8],
                                  EDITOR_BUTTON_SIEGE_GOOD8);
            break;
        case EDITOR_BUTTON_ALLOWED_BUILDINGS:
            // The list starts at the top when opened from the page. Coming back from a toggle
            // popup skips this, so the scroll position is kept there.
            editor_set_buildings_top(0);
            open_popup(g_popup_main, POPUP_EDITOR_ALLOWED_BUILDINGS, 0);
            break;
        case EDITOR_BUTTON_NEW_MESSAGE:
            // The conditions on the three event buttons repeat those in editor_main_draw, so that
            // a button which is not drawn does nothing when its box is clicked.
            if (!free_build_map()) editor_open_new_event(EVENT_MESSAGE, start_year);
            break;
        case EDITOR_BUTTON_NEW_INVASION:
            if (invasion_map()) editor_open_new_event(EVENT_INVASION, start_year);
            break;
        case EDITOR_BUTTON_NEW_TRIGGER:
            if (!free_build_map()) editor_open_new_event(EVENT_TRIGGER, start_year);
            break;
        case EDITOR_BUTTON_DEV_SLIDER:
            if (scenario_editor_extra_controls != 0)
                open_slider_under(0, EDITOR_DEV_SLIDER_MAX, editor_dev_slider_copy, &editor_dev_slider_copy,
                                  EDITOR_BUTTON_DEV_SLIDER, 37, editor_dev_slider_write_back);
            break;
        case EDITOR_BUTTON_DEV_RATIONS:
            // Steps to the next level and wraps: of 5 levels, 3 goes to 4 and 4 to 0. Clamping
            // first makes a stored level outside the range go on from the nearest valid one.
            if (scenario_editor_extra_controls != 0)
                editor_dev_rations =
                    (std::clamp(editor_dev_rations, 0, EDITOR_DEV_RATION_LEVELS - 1) + 1) % EDITOR_DEV_RATION_LEVELS;
            break;
        case EDITOR_BUTTON_DEV_TAX:
            if (scenario_editor_extra_controls != 0)
                editor_dev_tax = (std::clamp(editor_dev_tax, 0, EDITOR_DEV_TAX_LEVELS - 1) + 1) % EDITOR_DEV_TAX_LEVELS;
            break;
        default: break;
    }
}

void editor_main_draw(int32_t id) {
    if (popup_shown()) return;
    const CurrentControl& cc = current_control;
    const Scenario& s = sc();
    // The common look of the buttons that show a value. An icon of 0 means none, and the label
    // then starts 8 in from the edge where an icon would push it to 40.
    auto value_button = [&](int32_t label, int32_t value, int32_t icon) {
        editor_draw_text_button("", false);
        if (icon != 0) g_sprite_store.draw_image(ICONS, icon, cc.x + 2, cc.y + 2);
        editor_text_at(editor_text(label), cc.x + (icon != 0 ? 40 : 8), cc.y + 8, label_colour(cc));
        editor_number_at(value, cc.x + cc.width - 8, cc.y + 8, WHITE, -1);
    };
    switch (id) {
        case EDITOR_BUTTON_YEAR: main_number_draw(); break;
        case EDITOR_BUTTON_MONTH:
            // Clamped so that a month outside 0 to 11 can't pick an unrelated text; month value 3
            // gives item 15.
            editor_draw_text_button(get_text(TEXT_GROUP_MONTHS, FULL_MONTHS + std::clamp(s.start_month, 0, 11)), false);
            break;
        case EDITOR_BUTTON_TITLE:
            editor_text_at(editor_text(TITLE_START_DATE), cc.x, cc.y + 4, FRONTEND_TEXT_HIGHLIGHT);
            break;
        case EDITOR_BUTTON_DONE: editor_draw_text_button(editor_text(EDITOR_BUTTON_DONE), false); break;
        case EDITOR_BUTTON_STARTING:
            editor_draw_text_button(editor_text(siege_map() ? LABEL_ARMY : EDITOR_BUTTON_STARTING), false);
            break;
        case EDITOR_BUTTON_ALLOWED_GOODS:
            if (!siege_map()) editor_draw_text_button(editor_text(id), false);
            break;
        case EDITOR_BUTTON_POPULARITY:
            if (!siege_map()) value_button(id, s.start_popularity, 0);
            break;
        case EDITOR_BUTTON_SIEGE_GOLD:
            if (siege_map()) value_button(id, s.starting_goods[15], GOLD_ICON);
            break;
        case EDITOR_BUTTON_SIEGE_GOOD8:
            if (siege_map()) value_button(id, s.starting_goods[8], GOOD8_ICON);
            break;
        case EDITOR_BUTTON_ALLOWED_BUILDINGS: editor_draw_text_button(editor_text(id), false); break;
        case EDITOR_BUTTON_NEW_MESSAGE:
        case EDITOR_BUTTON_NEW_TRIGGER:
            // The label turns grey once the events array is full.
            if (!free_build_map()) editor_draw_text_button(editor_text(id), false, event_count() < SCENARIO_EVENTS);
            break;
        case EDITOR_BUTTON_NEW_INVASION:
            if (invasion_map()) editor_draw_text_button(editor_text(id), false, event_count() < SCENARIO_EVENTS);
            break;
        case EDITOR_BUTTON_DEV_SLIDER:
            if (scenario_editor_extra_controls != 0) value_button(id, editor_dev_slider_copy, 0);
            break;
        case EDITOR_BUTTON_DEV_RATIONS:
        case EDITOR_BUTTON_DEV_TAX:
            if (scenario_editor_extra_controls != 0) {
                int32_t group = 0, item = 0;
                if (id == EDITOR_BUTTON_DEV_RATIONS) editor_dev_rations_text(editor_dev_rations, group, item);
                else editor_dev_tax_text(editor_dev_tax, group, item);
                editor_draw_text_button("", false);
                editor_text_at(editor_text(id), cc.x + 8, cc.y + 8, label_colour(cc));
                g_text_system.draw_text(get_text(group, item), cc.x + cc.width - 8, cc.y + 8, -1,
                                        static_cast<int32_t>(WHITE), FONT, 0, 0);
            }
            break;
        default: break;
    }
}

void editor_event_list_pick(int32_t row) {
    if (popup_shown() || row < 0 || row >= EDITOR_EVENT_ROWS) return;
    ScenarioEditor& e = ed();
    // Rows count from the top of the visible list, so with list_top at 5 a click on row 2 picks
    // event 7.
    const int32_t index = e.list_top + row;
    // When the pick fails, the highlight stays where it was and no popup opens.
    if (!editor_pick_event(index)) return;
    e.selected_row = row;
    editor_open_picked_event();
}

void editor_event_list_draw_row(int32_t row) {
    if (popup_shown()) return;
    const CurrentControl& cc = current_control;
    const ScenarioEditor& e = ed();
    const int32_t index = e.list_top + row;
    // The row widgets exist whether or not there are events to fill them, so rows past the last
    // event draw nothing.
    if (index < 0 || index >= event_count()) return;
    const ScenarioEvent& v = sc().events[index];
    if (row == e.selected_row)
        fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, g_display.pixel_from_rgb(70, 60, 24));
    const uint32_t colour = label_colour(cc);
    const int32_t x = cc.x, y = cc.y + 2;
    editor_text_at(get_text(TEXT_GROUP_MONTHS, std::clamp(v.month, 0, 11)), x + 8, y, colour);
    editor_number_at(v.year, x + 40, y, colour);
    char text[96];
    // Item 210 is the singular, used for exactly 1, and 211 serves the other numbers.
    auto months = [](int32_t n) { return editor_text(n == 1 ? 210 : 211); };
    switch (v.kind) {
        case EVENT_INVASION:
            editor_text_at(editor_text(46), x + 80, y, colour);
            editor_number_at(v.message, x + 250, y, colour);
            if (v.invasion.repeat_months != 0) {
                std::snprintf(text, sizeof text, "(x %d %s)", v.invasion.repeat_months,
                              months(v.invasion.repeat_months));
                editor_text_at(text, x + 340, y, colour);
            }
            break;
        // The text starts 90 in and may be 480 - 96 = 384 wide, so it stops 6 short of the row's
        // right edge.
        case EVENT_MESSAGE: editor_draw_message_text(v.message, x + 90, y, cc.width - 96, colour); break;
        case EVENT_TRIGGER: {
            const TriggerBody& t = v.trigger;
            // A width of 240 ends the message at 320, clear of the repeat note at 340.
            if (t.action == TRIGGER_ACTION_MESSAGE) editor_draw_message_text(v.message, x + 80, y, 240, colour);
            else editor_text_at(editor_text(editor_action_label(t.action)), x + 80, y, colour);
            // A trigger with no delay or with just one run left gets no note. With 3 repeats left
            // and a delay of 6 the note begins "(3x 6"; an endless one leaves count empty and
            // begins "(x 6".
            if (t.repeat_delay != 0 && t.repeats_left != 1) {
                char count[8] = "";
                if (t.repeats_left != TRIGGER_REPEATS_ENDLESS) std::snprintf(count, sizeof count, "%d", t.repeats_left);
                std::snprintf(text, sizeof text, "(%sx %d %s)", count, t.repeat_delay, months(t.repeat_delay));
                editor_text_at(text, x + 340, y, colour);
            }
            break;
        }
        default: break;
    }
}

void editor_event_list_step(int32_t id) {
    if (popup_shown()) return;
    ScenarioEditor& e = ed();
    // Moves by one row under the same limits as the wheel in list_scroll; an id other than -1
    // moves down.
    e.list_top = std::clamp(e.list_top + (id == -1 ? -1 : 1), 0, list_top_max());
}

void editor_starting_action(int32_t id) {
    // An open slider writes to the value of the row it was opened for, so clicks beneath it are
    // ignored until it closes, and the chosen row can't change meanwhile.
    if (g_popup_slider.open_id != POPUP_NONE) return;
    if (id == EDITOR_BUTTON_OK) {
        recount_troops();
        g_edit_fields.begin_text_field_edit(FIELD_EDITOR_PARK);
        open_popup(g_popup_main, POPUP_NONE, 0);
        return;
    }
    int32_t* v = editor_value_target(id);
    // Popularity has a value target too, but its slider belongs to the main page, so it is refused
    // here.
    if (v == nullptr || id == EDITOR_VALUE_POPULARITY) return;
    ScenarioEditor& e = ed();
    e.value_row = id;
    // Ends any typing before the slider opens. Were the value field still active, starting_frame
    // would go on copying its text over what the slider sets.
    g_edit_fields.begin_text_field_edit(FIELD_EDITOR_PARK);
    editor_set_number_field(FIELD_VALUE, *v);
    open_slider_under(0, editor_value_max(id), *v, v, value_row_title_item(id), 37, recount_troops);
}

void editor_allowed_goods_action(int32_t id) {
    if (id == EDITOR_BUTTON_OK) {
        open_popup(g_popup_main, POPUP_NONE, 0);
        return;
    }
    // Passes on the goods row looked up for the button, not the good's own number.
    if (id >= 0 && id < EDITOR_GOODS_ROWS_SHOWN) editor_toggle_market_row(EDITOR_ALLOWED_GOODS_ROWS[id]);
}

void editor_buildings_action(int32_t id) {
    ScenarioEditor& e = ed();
    if (id == EDITOR_BUTTON_OK) {
        open_popup(g_popup_main, POPUP_NONE, 0);
    } else if (id == -1 || id == -2) {
        // The setter gets the wanted row even when it lies past either end, such as -1 for a click
        // on the upper arrow at the top.
        editor_set_buildings_top(e.buildings_top + (id == -1 ? -1 : 1));
    } else if (id >= EDITOR_BUILDING_TOGGLES) {
        const int32_t kind = toggles_of_row(building_row(id - EDITOR_BUILDING_TOGGLES));
        if (kind == 0) return;
        g_barracks_toggles = kind == 2;
        // The toggle popup takes the place of the buildings popup in g_popup_main, and its OK
        // brings that one back.
        open_popup(g_popup_main,
                   g_barracks_toggles ? POPUP_EDITOR_BUILDING_TOGGLES : POPUP_EDITOR_BUILDING_TOGGLES_SMALL, 0);
    } else if (id >= EDITOR_BUILDING_SWITCH) {
        editor_toggle_group(building_row(id - EDITOR_BUILDING_SWITCH));
    }
}

void editor_building_toggles_action(int32_t id) {
    // Goes back to the buildings popup, where the "!" was clicked, and not to the main page.
    if (id == EDITOR_BUTTON_TOGGLES_OK) {
        open_popup(g_popup_main, POPUP_EDITOR_ALLOWED_BUILDINGS, 0);
        return;
    }
    // Barracks ids are feature numbers and pass straight through. Workshop ids are places from the
    // left and need the lookup: id 2 flips panel option 1.
    if (g_barracks_toggles) editor_toggle_feature(id);
    else if (id >= 0 && id < 3) editor_toggle_panel_option(WORKSHOP_TOGGLE_OPTION[id]);
}

void register_scenario_editor_screen() {
    // editor_on_frame fills both remaining callback slots, so it has to suit either one.
    register_screen(g_screen, SCREEN_SCENARIO_EDITOR, editor_on_enter, editor_on_frame, editor_on_frame);
    // The lists are passed by address, so they need to live as long as the registration does;
    // being globals, they do.
    set_popup_content(POPUP_EDITOR_STARTING_GOODS, starting_popup_draw, &g_starting_goods_list);
    set_popup_content(POPUP_EDITOR_STARTING_TROOPS, starting_popup_draw, &g_starting_troops_list);
    set_popup_content(POPUP_EDITOR_ALLOWED_GOODS, allowed_goods_popup_draw, &g_allowed_goods_list);
    set_popup_content(POPUP_EDITOR_ALLOWED_BUILDINGS, buildings_popup_draw, &g_buildings_list);
    set_popup_content(POPUP_EDITOR_BUILDING_TOGGLES, toggles_popup_draw, &g_barracks_toggles_list);
    set_popup_content(POPUP_EDITOR_BUILDING_TOGGLES_SMALL, toggles_popup_draw, &g_workshop_toggles_list);
    register_scenario_event_popups();
}

void editor_text_at(const char* text, int32_t x, int32_t y, uint32_t colour, int32_t font) {
    g_text_system.draw_text(text, x, y, 0, static_cast<int32_t>(colour), font, 0, 0);
}

void editor_number_at(int32_t n, int32_t x, int32_t y, uint32_t colour, int32_t width) {
    // Sixteen characters hold the longest 32-bit number, -2147483648, whose 11 characters and
    // terminator take 12.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    g_text_system.draw_text(text, x, y, width, static_cast<int32_t>(colour), FONT, 0, 0);
}

// The edit fields hold text, so the number is written out as decimal digits, which
// editor_take_value_field parses back for FIELD_VALUE.
void editor_set_number_field(int32_t field, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    g_edit_fields.set_text_field(field, text);
}

}  // namespace vk
