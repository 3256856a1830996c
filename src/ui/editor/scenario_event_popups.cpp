/*
 * Builds, draws and runs the popups in which one dated scenario event (an invasion, a message or a
 * trigger) is edited, plus the picker for the map's description message. A static widget table per
 * popup ties rectangles to an action handler and a draw function, and registration links each
 * table to a popup id. The handlers change the edited event and the shared editor state, and the
 * draw functions read both afresh, so no copy is kept here. The conditions, actions and message
 * popups of a trigger replace one another in the one main popup window, while amounts are set in a
 * separate slider window that blocks most clicks under it. The event's year lives in an edit field
 * until OK hands it to the confirm function, so opening an event has to fill that field first.
 */
#include "ui/editor/scenario_event_popups.h"

#include "missions/message_library.h"
#include "missions/scenario.h"
#include "missions/scenario_editor.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "ui/editor/scenario_editor_screen.h"
#include "ui/editor_menus.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstdio>

namespace vk {

namespace {

constexpr int32_t FONT = 18;
constexpr int32_t SMALL_FONT = 19;
constexpr uint32_t WHITE = 0x00FFFFFF;
constexpr uint32_t GREY = 0x007F7F7F;
constexpr int32_t TROOP_ICONS = 174;
constexpr int32_t FULL_MONTHS = 12;  // the months' names in full (0..11 the short ones)
constexpr int32_t C = WIDGET_STYLE_DRAWN;
constexpr int32_t B = WIDGET_BUTTON;
constexpr int32_t R = WIDGET_RIGHT_BUTTON;
// Texts of the editor's group.
constexpr int32_t LABEL_INVASION = 46;
constexpr int32_t LABEL_MESSAGE = 17;
constexpr int32_t LABEL_TRIGGER = 218;
constexpr int32_t LABEL_THEN = 219;
constexpr int32_t LABEL_CHOOSE_MESSAGE = 40;
constexpr int32_t LABEL_REPEAT = 163;
constexpr int32_t LABEL_ANY = 156;
constexpr int32_t LABEL_ACTION_SUFFIX_BANDITS = 200, LABEL_ACTION_SUFFIX_ARCHERS = 201;
constexpr int32_t LABEL_DELAY = 202, LABEL_REPEATS = 203;
constexpr int32_t LABEL_ANY_CONDITION = 105;
constexpr int32_t LABEL_NEXT_PARAMETER = 206;
constexpr int32_t LABEL_COUNT = 207;
constexpr int32_t LABEL_MESSAGE_CHOSEN = 208;
constexpr int32_t LABEL_CONDITIONS_ON = 209;
constexpr int32_t CONDITION_LABEL_FIRST = 106;  // slots 0..15 (106 + slot)
constexpr int32_t CONDITION_LABEL_GOODS = 113;  // slots 5, 6, 7 and 17
constexpr int32_t CONDITION_LABEL_COUNTDOWN = 122;
constexpr int32_t CONDITION_LABEL_SECOND = 124;  // slots 20..23
constexpr int32_t CONDITION_LABEL_CATTLE_FARMS = 174, CONDITION_LABEL_WORKING_INNS = 175;
constexpr int32_t CONDITION_LABEL_OTHER = 176;
constexpr int32_t ACTION_LABEL_FIRST = 128;
constexpr int32_t GOODS_TITLE_FIRST = 50;
constexpr int32_t LORD_LABEL_FIRST = 9;
constexpr int32_t ADVISER_LABEL_FIRST = 24;  // 24 civil, 25 military
// The message list's rows inside the message popups and the picker.
constexpr int32_t LIST_X = 24, LIST_Y = 236, LIST_ROW_W = 480, LIST_ROW_H = 18;
constexpr int32_t PICKER_LIST_Y = 106, PICKER_ROW_W = 570;
// A row's text runs to the picker's column width (355) and this much more.
constexpr int32_t PICKER_ROW_CUT_EXTRA = 102;

// The popups share this one editor state: the message filter, the list position, the edited
// condition and the picker mode set by one popup are still there when the next one opens.
ScenarioEditor& ed() { return g_scenario_editor; }
// Returns 0 when there is no host. Code that stores the time in slider_time raises it to at least
// 1, because 0 there stands for no slider change yet.
uint32_t now_ms() { return host() ? host()->millis() : 0; }
// The handlers that edit an event return at once while this holds, so a click beside the open
// slider does not also press the control under it.
bool slider_open() { return g_popup_slider.open_id != POPUP_NONE; }

// Reads the year from what stands in edit field 11, not from the event. The confirm functions get
// this value on OK, so field 11 must hold the event's year from the moment the popup opens.
int32_t event_year_field() { return editor_year_of_text(g_edit_fields.text_field_text(FIELD_EVENT_YEAR)); }
// Moves text entry to the parking field, so that typing no longer goes into the year field. Called
// when an event is opened and again when its popup is closed by OK or Delete.
void park_text_entry() { g_edit_fields.begin_text_field_edit(FIELD_EDITOR_PARK); }
// Opening POPUP_NONE in the main window is how the popup there is closed. The edited event is
// neither confirmed nor deleted by this, so callers do that first.
void close_main() { open_popup(g_popup_main, POPUP_NONE, 0); }
void popup_title(int32_t item, int32_t x, int32_t y, int32_t w) {
    g_text_system.draw_text(editor_text(item), x, y + 14, w, static_cast<int32_t>(FRONTEND_TEXT_HIGHLIGHT), 17, 0, 0);
}

// Opens the slider popup at an offset from the button just clicked.
void slider_at(int32_t min, int32_t max, int32_t value, int32_t* target, int32_t title, int32_t dx, int32_t dy,
               PopupCloseFn on_close) {
    // The offsets count from the control whose action is running, so this has to be called from
    // within a click handler. The slider is given the address of the value itself, so the target
    // must stay in place for as long as the slider is open.
    const CurrentControl& cc = current_control;
    PopupWindow& w = g_popup_slider;
    init_slider_popup(w, min, max, value, target, on_close);
    open_popup_at(w, POPUP_SLIDER, cc.x + dx, cc.y + dy);
    // One slider window serves troops, action counts and condition amounts, so its label is set
    // again at each opening.
    w.label_group = TEXT_GROUP_EDITOR;
    w.label_index = title;
}

// The date controls shared by the event popups (year field 11, month); the
// message popup without its date and the picker have none.
bool date_shown() {
    // Two popup ids are ruled out and others count as dated, also the conditions and actions
    // popups. That does no harm there, as their tables hold no date controls. A new popup that
    // uses these controls without a date must be added to the test.
    const int32_t id = g_popup_main.open_id;
    return id != POPUP_EDITOR_MESSAGE_EDIT && id != POPUP_EDITOR_MESSAGE_PICKER;
}
void year_draw(int32_t) {
    if (date_shown()) editor_draw_number_control(FIELD_EVENT_YEAR);
}
void date_action(int32_t id) {
    if (slider_open() || !date_shown()) return;
    // Kind 2 is edit field 11 in the mapping of editor_number_field. A click here just makes the
    // field active, and the typed year reaches the event on OK. The month, in contrast, steps on
    // at once in the event.
    if (id == EVENT_BUTTON_YEAR) editor_number_field_select(2);
    else if (id == EVENT_BUTTON_MONTH) editor_event_next_month();
}
void month_draw(int32_t) {
    if (!date_shown()) return;
    const ScenarioEvent* e = editor_event();
    // The month is held to 0..11 before it picks a text, so a bad value cannot run past the names.
    // Month 3 gives item 12 + 3 = 15. With no edited event the button is drawn empty.
    editor_draw_text_button(e ? get_text(TEXT_GROUP_MONTHS, FULL_MONTHS + std::clamp(e->month, 0, 11)) : "", false);
}
// Button ids double as text items of the editor's group, so an id alone gives the label. Delete is
// left undrawn in the two message popups unless a message event is being edited, and
// editor_message_event_action refuses the click by the same picker_mode test. Change both
// together.
void button_draw(int32_t id) {
    if (id == EDITOR_BUTTON_DELETE && ed().picker_mode != PICKER_MESSAGE_EVENT &&
        (g_popup_main.open_id == POPUP_EDITOR_MESSAGE_EVENT || g_popup_main.open_id == POPUP_EDITOR_MESSAGE_EDIT))
        return;
    editor_draw_text_button(editor_text(id), false);
}

// A slider inside a popup over one value of the edited event.
using ValueGet = int32_t (*)();
using ValueSet = bool (*)(int32_t);
void popup_slider(int32_t sub_command, int32_t* min, int32_t* max, int32_t* value, int32_t lo, int32_t hi, ValueGet get,
                  ValueSet set) {
    // The page step is 1, so a page step moves these sliders no further than a wheel step. The
    // setter's bool result is dropped: editor_value_slider reads the value back after each write,
    // so the knob shows what was really stored.
    editor_value_slider(sub_command, min, max, value, lo, hi, 1, get, set);
}
void slider_bar(int32_t knob_position, int32_t knob_length, const char* text) {
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 12);
    // Rectangle ends are inclusive, hence the minus 1. A knob of length 10 at position 0 covers
    // cc.x to cc.x + 9.
    fill_rect(cc.x + knob_position, cc.y, cc.x + knob_position + knob_length - 1, cc.y + cc.height - 1,
              d.ui_colours[COLOUR_PARCHMENT]);
    g_text_system.draw_text(text, cc.x + cc.width + 10, cc.y + 2, 0, static_cast<int32_t>(WHITE), FONT, 0, 0);
}

// --- the invasion ---

int32_t invasion_repeat() {
    // Gives 0, the low end of the slider's range, when no invasion is being edited, so the slider
    // callbacks need no test of their own.
    const ScenarioEvent* e = editor_event();
    return e && e->kind == EVENT_INVASION ? e->invasion.repeat_months : 0;
}
void editor_repeat_slider(int32_t, int32_t sub, int32_t* min, int32_t* max, int32_t* value) {
    popup_slider(sub, min, max, value, 0, INVASION_REPEAT_MAX, invasion_repeat, editor_invasion_set_repeat);
}
void editor_repeat_slider_draw(int32_t, int32_t pos, int32_t value, int32_t knob, int32_t) {
    char text[32];
    // Text 210 is used for exactly 1 and text 211 for other values, 0 included. The delay slider
    // of the actions popup follows the same rule.
    std::snprintf(text, sizeof text, "%d %s", value, editor_text(value == 1 ? 210 : 211));
    slider_bar(pos, knob, text);
}

// Serves both the lord buttons and the troop cells and tells them apart by id range. Lord n of
// 0..3 is labelled with text 9 + n, so the third button shows text 11, and it is drawn as selected
// when the event's lord equals n.
void editor_invasion_draw(int32_t id) {
    const CurrentControl& cc = current_control;
    const ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_INVASION) return;
    if (id >= EVENT_BUTTON_LORD_FIRST && id < EVENT_BUTTON_LORD_FIRST + 4) {
        editor_draw_text_button(editor_text(LORD_LABEL_FIRST + id - EVENT_BUTTON_LORD_FIRST),
                                e->invasion.lord == id - EVENT_BUTTON_LORD_FIRST);
        return;
    }
    // Ids outside the troop slots draw nothing. The check must stay ahead of the lookups in
    // INVASION_TROOP_ICONS and in the event's troops, which are indexed by the slot.
    const int32_t slot = id - EVENT_BUTTON_TROOP_FIRST;
    if (slot < 0 || slot >= INVASION_TROOP_SLOTS) return;
    // The troop's picture, which names it, and its count.
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, cc.hover ? 10 : 14);
    g_sprite_store.draw_image(TROOP_ICONS, INVASION_TROOP_ICONS[slot], cc.x + 2, cc.y + 2);
    editor_number_at(e->invasion.troops[slot], cc.x + cc.width - 8, cc.y + 24, WHITE, -1);
}

void invasion_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    popup_title(LABEL_INVASION, x, y, w);
    editor_text_at(editor_text(LABEL_REPEAT), x + 24, y + 352, FRONTEND_TEXT_NORMAL);
    // The total is asked for again at each draw, so it follows a troop slider while it moves.
    editor_draw_total_line(x + 24, y + 384, editor_invasion_total());
}

// Runs the total once more when a troop slider closes, as editor_open_picked_event does before it
// shows an invasion. The returned number is not used in either place.
void invasion_slider_closed() { editor_invasion_total(); }

// Lays the troop slots out in rows of four, 168 pixels apart across and 52 down. Slot 5 is column
// 1 of row 1, at x 24 + 168 = 192 and y 130 + 52 = 182. Sixteen slots end at y 334, just above the
// repeat slider at 350.
#define VK_TROOP(s)                                                                     \
    {                                                                                   \
        B, 24 + ((s) % 4) * 168, 130 + ((s) / 4) * 52, 160, 48, editor_invasion_action, \
            EVENT_BUTTON_TROOP_FIRST + (s), editor_invasion_draw, 0, C                  \
    }
// Positions count from the popup's corner. The tables here each end in an empty entry, which has
// to stay last when controls are added. The four buttons with ids 9 to 12 are the lords.
Widget g_invasion_table[] = {
    {B, 24, 40, 70, 28, date_action, EVENT_BUTTON_YEAR, year_draw, 0, C},
    {B, 104, 40, 90, 28, date_action, EVENT_BUTTON_MONTH, month_draw, 0, C},
    {B, 24, 86, 160, 28, editor_invasion_action, 9, editor_invasion_draw, 0, C},
    {B, 192, 86, 160, 28, editor_invasion_action, 10, editor_invasion_draw, 0, C},
    {B, 360, 86, 160, 28, editor_invasion_action, 11, editor_invasion_draw, 0, C},
    {B, 528, 86, 160, 28, editor_invasion_action, 12, editor_invasion_draw, 0, C},
    VK_TROOP(0),
    VK_TROOP(1),
    VK_TROOP(2),
    VK_TROOP(3),
    VK_TROOP(4),
    VK_TROOP(5),
    VK_TROOP(6),
    VK_TROOP(7),
    VK_TROOP(8),
    VK_TROOP(9),
    VK_TROOP(10),
    VK_TROOP(11),
    VK_TROOP(12),
    VK_TROOP(13),
    VK_TROOP(14),
    VK_TROOP(15),
    {WIDGET_HSLIDER, 250, 350, 300, 18, nullptr, 0, nullptr, 10, WIDGET_STYLE_SLIDER, 0, editor_repeat_slider,
     editor_repeat_slider_draw},
    {B, 24, 402, 130, 30, editor_invasion_action, EDITOR_BUTTON_DELETE, button_draw, 0, C},
    {B, 560, 402, 130, 30, editor_invasion_action, EDITOR_BUTTON_OK, button_draw, 0, C},
    {},
};
#undef VK_TROOP

// --- the message popups and the picker ---

void message_row_draw(int32_t row);
void picker_row_draw(int32_t row);
// One scroll callback for the message popups and the picker. The position lives in picker_top, and
// writes go through editor_picker_scroll, the same way the arrow buttons take, so bar and arrows
// cannot disagree. A page is the number of rows shown.
void message_list_scroll(int32_t, int32_t sub, int32_t* min, int32_t* max, int32_t* value) {
    ScenarioEditor& e = ed();
    editor_value_slider(
        sub, min, max, value, 0, editor_picker_top_max(), e.picker_visible, [&e] { return e.picker_top; },
        editor_picker_scroll);
}
void list_bar_draw(int32_t, int32_t pos, int32_t, int32_t knob, int32_t) {
    const CurrentControl& c = current_control;
    draw_scroll_bar(c.x, c.y, c.height, pos, 0, knob, 0);
}
// Id -1 moves one row up and any other id one row down. At the top this asks for row -1, and it is
// left to editor_picker_scroll to hold the position within the list.
void editor_message_list_buttons(int32_t id) {
    ScenarioEditor& e = ed();
    editor_picker_scroll(e.picker_top + (id == -1 ? -1 : 1));
}
void step_draw(int32_t id) { editor_draw_text_button(id == -1 ? "^" : "v", false); }

// Drawing and clicking both ask this, so a button that is not drawn does not react either. The two
// category buttons are there at all times. Portraits and moods belong to the lords, and for
// advisers just the first two of the four speaker buttons remain.
bool filter_button_shown(int32_t id) {
    const ScenarioEditor& e = ed();
    if (id == FILTER_ADVISERS || id == FILTER_LORDS) return true;
    if (id >= FILTER_PORTRAIT_FIRST) return e.picker_category == PICKER_LORDS;
    if (id >= FILTER_MOOD_FIRST) return e.picker_category == PICKER_LORDS;
    if (e.picker_category == PICKER_ADVISERS) return id == FILTER_SUB_FIRST || id == FILTER_SUB_FIRST + 1;
    return e.picker_category == PICKER_LORDS;
}

// The ids lie in rising blocks: speaker buttons, then moods, then portraits. The tests must
// therefore run from the highest block down, since a portrait id would also pass the test for
// moods. editor_message_filter_action follows the same order.
void editor_message_filter_draw(int32_t id) {
    if (!filter_button_shown(id)) return;
    const ScenarioEditor& e = ed();
    const CurrentControl& cc = current_control;
    if (id == FILTER_ADVISERS || id == FILTER_LORDS) {
        const int32_t category = id == FILTER_ADVISERS ? PICKER_ADVISERS : PICKER_LORDS;
        editor_draw_text_button(editor_text(id), e.picker_category == category);
    } else if (id >= FILTER_PORTRAIT_FIRST) {
        // Lords count from 0 in picker_sub, so a portrait and the speaker button of the same lord
        // give the same number, and both show as selected together.
        const int32_t lord = id - FILTER_PORTRAIT_FIRST;
        shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, e.picker_sub == lord ? 4 : 16);
        draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, g_display.ui_colours[COLOUR_BLACK]);
        g_text_system.draw_wrapped_text(editor_text(LORD_LABEL_FIRST + lord), cc.x + 4, cc.y + 40, cc.width - 8,
                                        static_cast<int32_t>(e.picker_sub == lord ? FRONTEND_TEXT_HIGHLIGHT : GREY),
                                        FONT, 0);
    } else if (id >= FILTER_MOOD_FIRST) {
        editor_draw_text_button(editor_text(id), e.picker_mood == id - FILTER_MOOD_FIRST);
    } else if (e.picker_category == PICKER_ADVISERS) {
        // Advisers count from 1 in picker_sub, unlike the lords. The first button is adviser 1
        // with label 24 + 1 - 1 = 24, the second is adviser 2 with label 25. The click handler
        // adds the same 1, so the two must be changed together.
        const int32_t sub = id - FILTER_SUB_FIRST + 1;
        editor_draw_text_button(editor_text(ADVISER_LABEL_FIRST + sub - 1), e.picker_sub == sub);
    } else {
        const int32_t lord = id - FILTER_SUB_FIRST;
        editor_draw_text_button(editor_text(LORD_LABEL_FIRST + lord), e.picker_sub == lord);
    }
}

// The message popup without its date (a trigger's message) is the one with
// its date less the date's row: its controls stand 40 pixels higher, so that
// they keep inside its 50 pixels less height.
constexpr int32_t NO_DATE_RISE = 40;

// Draws the background of both message popups and tells them apart by the id of the open one. That
// id chooses the title and decides whether the list stands at its dated height or 40 pixels
// higher.
void message_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    const ScenarioEditor& e = ed();
    const bool with_date = g_popup_main.open_id == POPUP_EDITOR_MESSAGE_EVENT;
    popup_title(with_date ? LABEL_MESSAGE : LABEL_CHOOSE_MESSAGE, x, y, w);
    // Must match the row widgets, which are shifted by the same amount in their table: the list
    // starts at y + 236 with the date and at y + 196 without it. With nine rows of 18 the line for
    // the chosen message falls at 236 + 162 + 8 = 406, above the buttons at 440.
    const int32_t ly = y + LIST_Y - (with_date ? 0 : NO_DATE_RISE);
    shade_rect(x + LIST_X - 2, ly - 2, x + LIST_X + LIST_ROW_W + 1, ly + e.picker_visible * LIST_ROW_H + 1, 14);
    editor_text_at(editor_text(LABEL_MESSAGE_CHOSEN), x + LIST_X, ly + e.picker_visible * LIST_ROW_H + 8,
                   FRONTEND_TEXT_NORMAL);
    if (e.picker_message >= 0)
        editor_draw_message_text(e.picker_message, x + LIST_X + 90, ly + e.picker_visible * LIST_ROW_H + 8, 380, WHITE);
}

// The parameter dy lifts a row for the popup without a date. Row 3 stands at 236 + 54 = 290 with
// dy 0 and at 250 with dy 40.
#define VK_MESSAGE_ROW(r, dy)                                                                           \
    {                                                                                                   \
        B, LIST_X, LIST_Y - (dy) + (r)*LIST_ROW_H, LIST_ROW_W, LIST_ROW_H, editor_message_list_pick, r, \
            message_row_draw, 0, C                                                                      \
    }
#define VK_FILTER(x, y, w, h, id) \
    { B, x, y, w, h, editor_message_filter_action, id, editor_message_filter_draw, 0, C }
// The speaker filter of the message popups: the two categories and the
// four advisers' or lords' buttons in a row, the lords' portraits under them
// with the moods beside; all inside the window's frame.
#define VK_FILTER_BUTTONS(dy)                                                                             \
    VK_FILTER(24, 80 - (dy), 120, 26, FILTER_ADVISERS), VK_FILTER(150, 80 - (dy), 120, 26, FILTER_LORDS), \
        VK_FILTER(290, 80 - (dy), 96, 26, 9), VK_FILTER(388, 80 - (dy), 96, 26, 10),                      \
        VK_FILTER(486, 80 - (dy), 96, 26, 11), VK_FILTER(584, 80 - (dy), 96, 26, 12),                     \
        VK_FILTER(24, 116 - (dy), 100, 100, 1009), VK_FILTER(130, 116 - (dy), 100, 100, 1010),            \
        VK_FILTER(236, 116 - (dy), 100, 100, 1011), VK_FILTER(342, 116 - (dy), 100, 100, 1012),           \
        VK_FILTER(470, 116 - (dy), 110, 22, 13), VK_FILTER(470, 142 - (dy), 110, 22, 14),                 \
        VK_FILTER(470, 168 - (dy), 110, 22, 15), VK_FILTER(470, 194 - (dy), 110, 22, 16)
// Everything the two message popups have in common, lifted as a whole by dy. The nine rows fill
// 162 pixels, the up arrow sits 20 pixels above them, the down arrow right below them, and the
// scroll bar spans exactly the rows between.
#define VK_MESSAGE_LIST(dy)                                                                                            \
    VK_FILTER_BUTTONS(dy), VK_MESSAGE_ROW(0, dy), VK_MESSAGE_ROW(1, dy), VK_MESSAGE_ROW(2, dy), VK_MESSAGE_ROW(3, dy), \
        VK_MESSAGE_ROW(4, dy), VK_MESSAGE_ROW(5, dy), VK_MESSAGE_ROW(6, dy), VK_MESSAGE_ROW(7, dy),                    \
        VK_MESSAGE_ROW(8, dy),                                                                                         \
        {B, LIST_X + LIST_ROW_W + 4, LIST_Y - (dy)-20, 20, 20, editor_message_list_buttons, -1, step_draw, 0, C},      \
        {B,                                                                                                            \
         LIST_X + LIST_ROW_W + 4,                                                                                      \
         LIST_Y - (dy) + 9 * LIST_ROW_H,                                                                               \
         20,                                                                                                           \
         20,                                                                                                           \
         editor_message_list_buttons,                                                                                  \
         -2,                                                                                                           \
         step_draw,                                                                                                    \
         0,                                                                                                            \
         C},                                                                                                           \
        {WIDGET_VSLIDER,                                                                                               \
         LIST_X + LIST_ROW_W + 4,                                                                                      \
         LIST_Y - (dy),                                                                                                \
         20,                                                                                                           \
         9 * LIST_ROW_H,                                                                                               \
         nullptr,                                                                                                      \
         0,                                                                                                            \
         nullptr,                                                                                                      \
         10,                                                                                                           \
         WIDGET_STYLE_SLIDER,                                                                                          \
         0,                                                                                                            \
         message_list_scroll,                                                                                          \
         list_bar_draw},                                                                                               \
        {B, 24, 440 - (dy), 130, 30, editor_message_event_action, EDITOR_BUTTON_DELETE, button_draw, 0, C}, {          \
        B, 560, 440 - (dy), 130, 30, editor_message_event_action, EDITOR_BUTTON_OK, button_draw, 0, C                  \
    }

Widget g_message_table[] = {
    {B, 24, 40, 70, 28, date_action, EVENT_BUTTON_YEAR, year_draw, 0, C},
    {B, 104, 40, 90, 28, date_action, EVENT_BUTTON_MONTH, month_draw, 0, C},
    VK_MESSAGE_LIST(0),
    {},
};
// Delete is part of this table too, but it stays undrawn and without effect here while the message
// of a trigger is chosen, because picker_mode is then PICKER_TRIGGER_ACTION.
Widget g_message_no_date_table[] = {
    VK_MESSAGE_LIST(NO_DATE_RISE),
    {},
};
#undef VK_MESSAGE_LIST
#undef VK_FILTER_BUTTONS
#undef VK_MESSAGE_ROW

// The picker (663 wide): the filter in two short rows under the title (the
// categories and the four advisers' or lords' buttons; the lords' moods),
// without the portraits, and its thirteen rows under them.
#define VK_PICKER_ROW(r)                                                                                              \
    {                                                                                                                 \
        B, LIST_X, PICKER_LIST_Y + (r)*LIST_ROW_H, PICKER_ROW_W, LIST_ROW_H, message_picker_pick, r, picker_row_draw, \
            0, C                                                                                                      \
    }
// Uses the same filter, scroll and OK handlers as the message popups, but its rows go to
// message_picker_pick, which also takes a double click as OK. Thirteen rows of 18 reach from 106
// to 340. Rows at or past picker_visible draw nothing, so table and row count have to agree.
Widget g_picker_table[] = {
    VK_FILTER(24, 40, 120, 26, FILTER_ADVISERS),
    VK_FILTER(150, 40, 120, 26, FILTER_LORDS),
    VK_FILTER(284, 40, 86, 26, 9),
    VK_FILTER(374, 40, 86, 26, 10),
    VK_FILTER(464, 40, 86, 26, 11),
    VK_FILTER(554, 40, 86, 26, 12),
    VK_FILTER(24, 72, 120, 26, 13),
    VK_FILTER(150, 72, 120, 26, 14),
    VK_FILTER(276, 72, 120, 26, 15),
    VK_FILTER(402, 72, 120, 26, 16),
    VK_PICKER_ROW(0),
    VK_PICKER_ROW(1),
    VK_PICKER_ROW(2),
    VK_PICKER_ROW(3),
    VK_PICKER_ROW(4),
    VK_PICKER_ROW(5),
    VK_PICKER_ROW(6),
    VK_PICKER_ROW(7),
    VK_PICKER_ROW(8),
    VK_PICKER_ROW(9),
    VK_PICKER_ROW(10),
    VK_PICKER_ROW(11),
    VK_PICKER_ROW(12),
    {WIDGET_VSLIDER, LIST_X + PICKER_ROW_W + 4, PICKER_LIST_Y, 20, 13 * LIST_ROW_H, nullptr, 0, nullptr, 10,
     WIDGET_STYLE_SLIDER, 0, message_list_scroll, list_bar_draw},
    {B, 24, 400, 130, 30, editor_message_event_action, PICKER_CLOSE, button_draw, 0, C},
    {B, 500, 400, 130, 30, editor_message_event_action, EDITOR_BUTTON_OK, button_draw, 0, C},
    {},
};
#undef VK_PICKER_ROW
#undef VK_FILTER

void picker_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) { popup_title(LABEL_CHOOSE_MESSAGE, x, y, w); }

// A row of the message list: the highlighted one shaded.
void draw_list_row(int32_t row, int32_t width) {
    // A widget stands for a place on the screen, not for a message: with picker_top 5, row 2 shows
    // entry 7 of the filtered list. The highlight compares picker_row with the place on the
    // screen, not with the entry.
    const CurrentControl& cc = current_control;
    const ScenarioEditor& e = ed();
    const int32_t i = e.picker_top + row;
    // The row widgets exist even when the filtered list is shorter than the popup, so places past
    // its end, or past the rows shown, must leave before picker_list is read.
    if (row >= e.picker_visible || i < 0 || i >= e.picker_count) return;
    if (row == e.picker_row)
        fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, g_display.pixel_from_rgb(70, 60, 24));
    editor_draw_message_text(e.picker_list[i], cc.x + 4, cc.y + 2, width,
                             row == e.picker_row || cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL);
}
// Both lists cut their rows where the text would pass the column's width and
// 102 pixels more.
void message_row_draw(int32_t row) { draw_list_row(row, ed().picker_width + PICKER_ROW_CUT_EXTRA); }
void picker_row_draw(int32_t row) { draw_list_row(row, ed().picker_width + PICKER_ROW_CUT_EXTRA); }

// Opens a message popup over the picker's state: the filter from the
// message's speaker (or the filter as it stands when it has none), the list
// rebuilt and the message shown.
void open_message_popup(int32_t popup, int32_t message, int32_t visible) {
    // Callers set picker_mode themselves where they need to. This fills the rest of the picker's
    // state, and the message is stored first because the last step brings the chosen one into
    // view. Pass -1 for no message.
    ScenarioEditor& e = ed();
    e.picker_message = message;
    // The range is tested before the library is asked, so -1 or a number past the slots gets kind
    // 0 without a lookup.
    const int32_t kind = message >= 0 && message < MESSAGE_SLOTS ? g_message_library.speaker_kind(message) : 0;
    if (kind != SPEAKER_NONE) editor_set_message_filter(kind);
    e.picker_visible = visible;
    e.picker_width = PICKER_COLUMN_WIDTH;
    // The list has to be rebuilt under the new filter before the chosen message is looked up in
    // it, otherwise the search would run over the list of the previous speaker.
    editor_filter_messages();
    editor_show_chosen_message();
    // Forgets the last clicked row, so that the first click after opening is not taken as the
    // second half of a double click.
    e.picker_last_row = -1;
    open_popup(g_popup_main, popup, 0);
}

// --- the trigger, its conditions and its action ---

void trigger_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    popup_title(LABEL_TRIGGER, x, y, w);
    const ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_TRIGGER) return;
    // What the trigger waits for and what it does.
    editor_text_at(editor_text(LABEL_CONDITIONS_ON), x + 250, y + 90, FRONTEND_TEXT_NORMAL);
    // Room for nine conditions: they stand 22 pixels apart from y + 114, so the ninth is at y +
    // 290, right above the next label at y + 306. Further ones are not listed. The loop runs over
    // all the slots, so conditions the popup does not offer show up here as well.
    int32_t row = 0;
    for (int32_t slot = 0; slot < TRIGGER_CONDITIONS && row < 9; ++slot)
        if (e->trigger.conditions[slot].on)
            editor_text_at(editor_text(editor_condition_label(slot)), x + 260, y + 114 + 22 * row++, WHITE);
    editor_text_at(editor_text(LABEL_THEN), x + 250, y + 306, FRONTEND_TEXT_NORMAL);
    editor_text_at(editor_text(editor_action_label(e->trigger.action)), x + 260, y + 330, FRONTEND_TEXT_HIGHLIGHT);
}

void trigger_draw(int32_t id) {
    if (id == TRIGGER_BUTTON_CONDITIONS || id == TRIGGER_BUTTON_ACTION) editor_draw_text_button(editor_text(id), false);
    else button_draw(id);
}

Widget g_trigger_table[] = {
    {B, 24, 40, 70, 28, date_action, EVENT_BUTTON_YEAR, year_draw, 0, C},
    {B, 104, 40, 90, 28, date_action, EVENT_BUTTON_MONTH, month_draw, 0, C},
    {B, 24, 100, 200, 30, editor_trigger_action, TRIGGER_BUTTON_CONDITIONS, trigger_draw, 0, C},
    {B, 24, 140, 200, 30, editor_trigger_action, TRIGGER_BUTTON_ACTION, trigger_draw, 0, C},
    {B, 24, 420, 130, 30, editor_trigger_action, EDITOR_BUTTON_DELETE, trigger_draw, 0, C},
    {B, 440, 420, 130, 30, editor_trigger_action, EDITOR_BUTTON_OK, trigger_draw, 0, C},
    {},
};

// The condition buttons: two columns, the countdown at the top right.
void condition_draw(int32_t id);
// Declared ahead because the table below names it. It draws nothing: it watches the edited
// condition's amount while the slider is open.
void condition_frame(int32_t);
void conditions_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    popup_title(TRIGGER_BUTTON_CONDITIONS, x, y - 6, w);
}

// Each slot becomes two widgets on the same rectangle with the same id: the right button switches
// the condition off, the left one picks it and opens its amount slider. Both ids are
// CONDITION_BUTTON_FIRST plus the slot, which the handlers subtract again.
#define VK_SLOT(slot, x, y)                                                                                      \
    {R, x, y, 330, 30, trigger_condition_right_click, CONDITION_BUTTON_FIRST + (slot), condition_draw, 0, C}, {  \
        B, x, y, 330, 30, trigger_condition_editor_action, CONDITION_BUTTON_FIRST + (slot), condition_draw, 0, C \
    }
// Rows are 36 pixels apart. The right column starts one row lower, at 86, to leave the place at y
// 50 for the countdown. The left column's row 10 and the right column's row 9 both come to y 410.
#define VK_LEFT(slot, r) VK_SLOT(slot, 24, 50 + (r)*36)
#define VK_RIGHT(slot, r) VK_SLOT(slot, 366, 86 + (r)*36)
// Offers slots 0..15, 17, 20..23 and 39. Other slots can still be on in a map and then have no
// button here, though the trigger popup lists them.
Widget g_conditions_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, condition_frame, 0},
    VK_LEFT(0, 0),
    VK_LEFT(1, 1),
    VK_LEFT(2, 2),
    VK_LEFT(3, 3),
    VK_LEFT(4, 4),
    VK_LEFT(5, 5),
    VK_LEFT(6, 6),
    VK_LEFT(7, 7),
    VK_LEFT(8, 8),
    VK_LEFT(9, 9),
    VK_LEFT(10, 10),
    VK_RIGHT(11, 0),
    VK_RIGHT(12, 1),
    VK_RIGHT(13, 2),
    VK_RIGHT(14, 3),
    VK_RIGHT(15, 4),
    VK_RIGHT(17, 5),
    VK_RIGHT(20, 6),
    VK_RIGHT(21, 7),
    VK_RIGHT(22, 8),
    VK_RIGHT(23, 9),
    VK_SLOT(39, 366, 50),
    {B, 24, 456, 200, 30, trigger_condition_editor_action, CONDITION_BUTTON_PARAMETER, condition_draw, 0, C},
    {B, 240, 456, 330, 30, trigger_condition_editor_action, CONDITION_BUTTON_ALL, condition_draw, 0, C},
    {B, 24, 494, 130, 30, trigger_condition_editor_action, EDITOR_BUTTON_DELETE, condition_draw, 0, C},
    {B, 560, 494, 130, 30, trigger_condition_editor_action, EDITOR_BUTTON_OK, condition_draw, 0, C},
    {},
};
#undef VK_LEFT
#undef VK_RIGHT
#undef VK_SLOT

// The actions: three columns in the offered order, inside the popup's frame.
void action_draw(int32_t id);
int32_t trigger_delay() {
    const ScenarioEvent* e = editor_event();
    return e && e->kind == EVENT_TRIGGER ? e->trigger.repeat_delay : 0;
}
// Falls back to 1 rather than 0 when no trigger is being edited, as 1 is the low end of this
// slider's range.
int32_t trigger_repeats() {
    const ScenarioEvent* e = editor_event();
    return e && e->kind == EVENT_TRIGGER ? e->trigger.repeats_left : 1;
}
// Asks the chosen action whether it can repeat. The delay and repeat sliders and their labels are
// drawn just for such actions, so they come and go as another action is picked.
bool repeats_shown() {
    const ScenarioEvent* e = editor_event();
    return e != nullptr && e->kind == EVENT_TRIGGER && trigger_action_repeats(e->trigger.action);
}
// The id in the table tells the two sliders apart: 0 is the delay, which may be 0, and 1 the
// number of repeats, which starts at 1. The top of the repeat range is no count but the mark for
// endless, drawn as a dash.
void trigger_repeat_slider(int32_t id, int32_t sub, int32_t* min, int32_t* max, int32_t* value) {
    if (id == 0) popup_slider(sub, min, max, value, 0, TRIGGER_DELAY_MAX, trigger_delay, editor_trigger_set_delay);
    else popup_slider(sub, min, max, value, 1, TRIGGER_REPEATS_ENDLESS, trigger_repeats, editor_trigger_set_repeats);
}
void trigger_repeat_slider_draw(int32_t id, int32_t pos, int32_t value, int32_t knob, int32_t) {
    if (!repeats_shown()) return;
    char text[32];
    if (id == 0) std::snprintf(text, sizeof text, "%d %s", value, editor_text(value == 1 ? 210 : 211));
    else if (value >= TRIGGER_REPEATS_ENDLESS) std::snprintf(text, sizeof text, "-");
    else std::snprintf(text, sizeof text, "%d", value);
    slider_bar(pos, knob, text);
}

void actions_popup_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    popup_title(TRIGGER_BUTTON_ACTION, x, y - 6, w);
    const ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_TRIGGER) return;
    int32_t lo = 0, hi = 0;
    // The event's message field has two uses. For an action with a count it holds that count, and
    // for an action with a message it holds the message number. Ask trigger_count_range or
    // trigger_action_has_message before reading it.
    if (trigger_count_range(e->trigger.action, lo, hi)) {
        char text[32];
        // The bread action's count is a percentage: 25 is shown as "25%" there and as "25" for the
        // other actions with a count.
        std::snprintf(text, sizeof text, e->trigger.action == TRIGGER_ACTION_BREAD_STOLEN ? "%d%%" : "%d", e->message);
        editor_text_at(editor_text(LABEL_COUNT), x + 24, y + 320, FRONTEND_TEXT_NORMAL);
        editor_text_at(text, x + 200, y + 320, WHITE);
    }
    if (trigger_action_has_message(e->trigger.action) && e->message >= 0)
        editor_draw_message_text(e->message, x + 240, y + 320, 480, WHITE);
    if (repeats_shown()) {
        editor_text_at(editor_text(LABEL_DELAY), x + 24, y + 392, FRONTEND_TEXT_NORMAL);
        editor_text_at(editor_text(LABEL_REPEATS), x + 24, y + 432, FRONTEND_TEXT_NORMAL);
    }
}

// Fills three columns, 238 pixels apart, in the order of OFFERED_ACTIONS. Index 7 is column 1 of
// row 2, at x 262 and y 104. The id carries the action's number, not its place, so reordering the
// offer does not change what a button does.
#define VK_ACTION(i)                                                                         \
    {                                                                                        \
        B, 24 + ((i) % 3) * 238, 40 + ((i) / 3) * 32, 226, 28, trigger_action_editor_action, \
            ACTION_BUTTON_FIRST + OFFERED_ACTIONS[i], action_draw, 0, C                      \
    }
// The three entries at (24, 350) lie on top of each other on purpose. Each belongs to one action
// with a message, and both action_draw and trigger_action_editor_action ignore the two whose
// action is not the chosen one.
Widget g_actions_table[] = {
    VK_ACTION(0),
    VK_ACTION(1),
    VK_ACTION(2),
    VK_ACTION(3),
    VK_ACTION(4),
    VK_ACTION(5),
    VK_ACTION(6),
    VK_ACTION(7),
    VK_ACTION(8),
    VK_ACTION(9),
    VK_ACTION(10),
    VK_ACTION(11),
    VK_ACTION(12),
    VK_ACTION(13),
    VK_ACTION(14),
    VK_ACTION(15),
    VK_ACTION(16),
    VK_ACTION(17),
    VK_ACTION(18),
    VK_ACTION(19),
    VK_ACTION(20),
    VK_ACTION(21),
    VK_ACTION(22),
    {B, 24, 350, 200, 28, trigger_action_editor_action, 40, action_draw, 0, C},
    {B, 24, 350, 200, 28, trigger_action_editor_action, 39, action_draw, 0, C},
    {B, 24, 350, 200, 28, trigger_action_editor_action, 38, action_draw, 0, C},
    {WIDGET_HSLIDER, 250, 390, 300, 18, nullptr, 0, nullptr, 10, WIDGET_STYLE_SLIDER, 0, trigger_repeat_slider,
     trigger_repeat_slider_draw},
    {WIDGET_HSLIDER, 250, 430, 300, 18, nullptr, 1, nullptr, 10, WIDGET_STYLE_SLIDER, 0, trigger_repeat_slider,
     trigger_repeat_slider_draw},
    {B, 600, 494, 130, 30, trigger_action_editor_action, EDITOR_BUTTON_OK, action_draw, 0, C},
    {},
};
#undef VK_ACTION

// Registration hands out the addresses of these lists, so they have to live as long as the popups
// can be opened. That is why they stand at namespace scope and not inside the function.
WidgetList g_invasion_list(g_invasion_table);
WidgetList g_message_list(g_message_table);
WidgetList g_message_no_date_list(g_message_no_date_table);
WidgetList g_picker_list(g_picker_table);
WidgetList g_trigger_list(g_trigger_table);
WidgetList g_conditions_list(g_conditions_table);
WidgetList g_actions_list(g_actions_table);

// The amount last seen under the condition slider (its changes stamp the clock).
int32_t g_seen_amount = -1;

void condition_frame(int32_t) {
    const ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_TRIGGER) return;
    // The edited slot is clamped before it is used as an index, since it comes from shared state
    // and not from the button pressed.
    const int32_t slot = std::clamp(ed().condition_slot, 0, TRIGGER_CONDITIONS - 1);
    const int32_t amount = e->trigger.conditions[slot].amount;
    // Amounts are not negative once seen, so -1 means nothing has been seen yet and the first
    // frame merely records. After that a change from 10 to 11 with the slider open stamps
    // slider_time, while changes with the slider closed do not.
    if (slider_open() && g_seen_amount >= 0 && amount != g_seen_amount)
        ed().slider_time = std::max<uint32_t>(now_ms(), 1);
    g_seen_amount = amount;
}

// The press that closes the amount slider is not taken as a right click
// on the slot under it: closing counts as the slider's last change.
void condition_slider_closed() { ed().slider_time = std::max<uint32_t>(now_ms(), 1); }

// The parameter's name: a good's row title, a player, or "any".
const char* parameter_name(int32_t slot, int32_t parameter) {
    // Parameter 0 reads as "any" for players and goods alike. Players count from 1 here, so player
    // 3 takes text 9 + 3 - 1 = 11. For goods the number is searched among the editor's rows,
    // because the titles follow the rows and not the goods' numbers. A good without a row gives an
    // empty name.
    const int32_t kind = TRIGGER_CONDITION_LIMITS[slot].parameter_kind;
    if (parameter == 0) return editor_text(LABEL_ANY);
    if (kind == TRIGGER_PARAM_PLAYER) return editor_text(LORD_LABEL_FIRST + std::clamp(parameter, 1, 4) - 1);
    for (int32_t row = 0; row < EDITOR_GOODS_ROWS_SHOWN; ++row)
        if (EDITOR_GOODS_ROWS[row] == parameter) return editor_text(GOODS_TITLE_FIRST + row);
    return "";
}

// Draws the popup's fixed buttons first and returns, and takes what is left as a condition slot.
// Colour tells the state: grey for off, the normal colour for on, and a highlight with a gold
// outline for the slot being edited.
void condition_draw(int32_t id) {
    const CurrentControl& cc = current_control;
    const ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_TRIGGER) return;
    const TriggerBody& t = e->trigger;
    const int32_t edited = ed().condition_slot;
    switch (id) {
        case CONDITION_BUTTON_PARAMETER: {
            const int32_t kind = TRIGGER_CONDITION_LIMITS[std::clamp(edited, 0, TRIGGER_CONDITIONS - 1)].parameter_kind;
            // Stays in place but is drawn disabled when the edited condition has no parameter to
            // step through.
            editor_draw_text_button(editor_text(LABEL_NEXT_PARAMETER), false, kind != TRIGGER_PARAM_NONE);
            return;
        }
        case CONDITION_BUTTON_ALL:
            // The button names the rule now in force, not the one a click would bring: its own
            // text when all conditions must hold, text 105 when one is enough.
            editor_draw_text_button(editor_text(t.all_conditions ? CONDITION_BUTTON_ALL : LABEL_ANY_CONDITION), false);
            return;
        case EDITOR_BUTTON_DELETE:
        case EDITOR_BUTTON_OK: editor_draw_text_button(editor_text(id), false); return;
        default: break;
    }
    const int32_t slot = id - CONDITION_BUTTON_FIRST;
    if (slot < 0 || slot >= TRIGGER_CONDITIONS) return;
    const TriggerCondition& c = t.conditions[slot];
    const bool on = c.on != 0;
    const bool offered = slot != TRIGGER_COND_COUNTDOWN || editor_countdown_allowed() || on;
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, slot == edited ? 6 : (cc.hover ? 10 : 14));
    if (slot == edited)
        draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, g_display.ui_colours[COLOUR_GOLD]);
    const uint32_t colour = on ? (slot == edited ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL) : GREY;
    editor_text_at(editor_text(editor_condition_label(slot)), cc.x + 6, cc.y + 8, offered ? colour : GREY, SMALL_FONT);
    if (!on) return;
    const TriggerConditionLimits& l = TRIGGER_CONDITION_LIMITS[slot];
    char text[64];
    // A maximum of 0 in the limits marks a condition without an amount. That leaves four forms:
    // amount and parameter name, as in "40" followed by a good's title, amount alone, name alone,
    // or, for a plain switch, nothing after the label.
    if (l.max_amount > 0) {
        if (l.parameter_kind != TRIGGER_PARAM_NONE)
            std::snprintf(text, sizeof text, "%d %s", c.amount, parameter_name(slot, c.parameter));
        else std::snprintf(text, sizeof text, "%d", c.amount);
    } else if (l.parameter_kind != TRIGGER_PARAM_NONE) {
        std::snprintf(text, sizeof text, "%s", parameter_name(slot, c.parameter));
    } else {
        return;
    }
    g_text_system.draw_text(text, cc.x + cc.width - 6, cc.y + 8, -1, static_cast<int32_t>(WHITE), SMALL_FONT, 0, 0);
}

void action_draw(int32_t id) {
    const ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_TRIGGER) return;
    for (int32_t k = 0; k < 3; ++k)
        if (id == ACTION_MESSAGE_BUTTONS[k]) {
            // Action k of this list owns message button k. trigger_action_editor_action holds the
            // same three numbers in the same order, and the two must be kept alike or a button
            // would show for one action and work for another.
            static constexpr int32_t FOR_ACTION[3] = {2, 26, 27};
            if (e->trigger.action == FOR_ACTION[k]) editor_draw_text_button(editor_text(LABEL_CHOOSE_MESSAGE), false);
            return;
        }
    if (id == EDITOR_BUTTON_OK) {
        editor_draw_text_button(editor_text(id), false);
        return;
    }
    const int32_t action = id - ACTION_BUTTON_FIRST;
    const bool chosen = e->trigger.action == action;
    // These two actions share text 146 and differ by a suffix, so their label is put together
    // here. editor_action_label does not add the suffix, and the trigger popup shows the shorter
    // name.
    if (action == TRIGGER_ACTION_BANDITS || action == TRIGGER_ACTION_ARCHERS) {
        char text[96];
        std::snprintf(
            text, sizeof text, "%s - %s", editor_text(146),
            editor_text(action == TRIGGER_ACTION_BANDITS ? LABEL_ACTION_SUFFIX_BANDITS : LABEL_ACTION_SUFFIX_ARCHERS));
        editor_draw_text_button(text, chosen);
        return;
    }
    editor_draw_text_button(editor_text(editor_action_label(action)), chosen);
}

// The count slider of an action that carries one, under its button.
void open_count_slider() {
    // Does nothing for an action without a count, so the caller need not ask first. The slider
    // writes straight into the event's message field, where such an action keeps its count.
    ScenarioEvent* e = editor_event();
    int32_t lo = 0, hi = 0;
    if (e == nullptr || !trigger_count_range(e->trigger.action, lo, hi)) return;
    slider_at(lo, hi, e->message, &e->message, LABEL_COUNT, 0, 25, nullptr);
}

}  // namespace

int32_t editor_action_label(int32_t action) {
    if (action < 0 || action > TRIGGER_ACTION_LAST) return ACTION_LABEL_FIRST;
    // The labels come in two runs. Up to TRIGGER_ACTION_MESSAGE_THEN_DEFEAT the text is 128 plus
    // the action, so action 2 has text 130. Later actions skip the 21 texts between the runs and
    // use 149 plus the action. Numbers outside the range fall back to the first label.
    return ACTION_LABEL_FIRST + action + (action > TRIGGER_ACTION_MESSAGE_THEN_DEFEAT ? 21 : 0);
}

int32_t editor_condition_label(int32_t slot) {
    // The offered slots' buttons are numbered as their labels: slots 0..17
    // from 106 on, the four goods slots (food, weapons, materials and the
    // second weapons count: the parameter names the good) under one label,
    // 113; slots 20..23 on 124..127 and the countdown on 122, the numbers
    // left between them. Slots the popup does not offer (a map's own) have
    // labels of their own further on.
    switch (slot) {
        // These cases must come before the range test below, which would accept some of them too:
        // slot 5 would then get 106 + 5 = 111 instead of the shared goods label 113.
        case TRIGGER_COND_FOOD:
        case TRIGGER_COND_WEAPONS:
        case TRIGGER_COND_MATERIALS:
        case TRIGGER_COND_WEAPONS_2: return CONDITION_LABEL_GOODS;
        case TRIGGER_COND_CATTLE_FARMS: return CONDITION_LABEL_CATTLE_FARMS;
        case TRIGGER_COND_WORKING_INNS: return CONDITION_LABEL_WORKING_INNS;
        case TRIGGER_COND_COUNTDOWN: return CONDITION_LABEL_COUNTDOWN;
        default: break;
    }
    if (slot >= 0 && slot <= TRIGGER_COND_ATTACK_REPELLED) return CONDITION_LABEL_FIRST + slot;
    if (slot >= TRIGGER_COND_LORD_COUNTER && slot <= TRIGGER_COND_FEAR_ABOVE)
        return CONDITION_LABEL_SECOND + slot - TRIGGER_COND_LORD_COUNTER;
    return CONDITION_LABEL_OTHER;
}

// Fits a message on one line of a list or popup. An invalid number, such as -1 for none chosen,
// draws nothing.
void editor_draw_message_text(int32_t message, int32_t x, int32_t y, int32_t width, uint32_t colour) {
    if (message < 0 || message >= MESSAGE_SLOTS) return;
    const char16_t* text = g_message_library.message_text(message);
    char16_t line[100];
    int32_t n = 0;
    // Takes at most 99 characters, which leaves the last place for the terminator, and turns line
    // breaks into spaces so the text stays on one line. Two breaks in a row give two spaces.
    for (; n < 99 && text[n] != 0; ++n) line[n] = text[n] == u'\n' || text[n] == u'\r' ? u' ' : text[n];
    line[n] = 0;
    // The text stops before the first character that would take it past the width.
    int32_t fit = 0;
    while (line[fit] != 0 && g_text_system.measure_wide_text(FONT, line, fit + 1) <= width) ++fit;
    // Cuts the copy at the last length that still fitted, so the library's own text is left as it
    // is.
    line[fit] = 0;
    g_text_system.draw_wide_text(line, x, y, 0, static_cast<int32_t>(colour), FONT, 0, 0);
}

void editor_open_new_event(int32_t kind, int32_t year) {
    // A negative result means no event was made. Nothing is opened then and the year field keeps
    // its text.
    if (editor_new_event(kind, year) < 0) return;
    // The new event did not come from a row of the event list, so none stays selected.
    ed().selected_row = -1;
    // OK reads the year back from this field, so it must be filled before the popup opens, here
    // held to the scenario's range.
    editor_set_number_field(FIELD_EVENT_YEAR, std::clamp(year, 0, SCENARIO_YEAR_MAX));
    park_text_entry();
    switch (kind) {
        case EVENT_MESSAGE: open_message_popup(POPUP_EDITOR_MESSAGE_EVENT, -1, PICKER_ROWS_EVENT); break;
        case EVENT_INVASION:
            g_edit_fields.clear_text_field(FIELD_INVASION_NOTE);
            open_popup(g_popup_main, POPUP_EDITOR_INVASION, 0);
            break;
        default: open_popup(g_popup_main, POPUP_EDITOR_TRIGGER_EVENT, 0); break;
    }
}

void editor_open_picked_event() {
    const ScenarioEvent* e = editor_event();
    if (e == nullptr) return;
    // Without this, OK would take the year left over from the event edited before and move this
    // one to it.
    editor_set_number_field(FIELD_EVENT_YEAR, e->year);
    park_text_entry();
    switch (e->kind) {
        case EVENT_INVASION:
            editor_invasion_total();
            open_popup(g_popup_main, POPUP_EDITOR_INVASION, 0);
            break;
        case EVENT_MESSAGE:
            // The mode is set before the popup opens because it decides whether Delete is drawn
            // and what OK does once the message is confirmed.
            ed().picker_mode = PICKER_MESSAGE_EVENT;
            open_message_popup(POPUP_EDITOR_MESSAGE_EVENT, e->message, PICKER_ROWS_EVENT);
            break;
        case EVENT_TRIGGER:
            ed().picker_mode = PICKER_TRIGGER_ACTION;
            open_popup(g_popup_main, POPUP_EDITOR_TRIGGER_EVENT, 0);
            break;
        default: break;
    }
}

void editor_open_description_picker(int32_t message) {
    // This mode has no case of its own in editor_message_event_action and is served by its default
    // branch, which writes to the map's header instead of an event.
    ed().picker_mode = PICKER_MAP_DESCRIPTION;
    open_message_popup(POPUP_EDITOR_MESSAGE_PICKER, message, PICKER_ROWS_POPUP);
}

void editor_invasion_action(int32_t id) {
    if (slider_open()) return;
    ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_INVASION) return;
    if (id >= EVENT_BUTTON_LORD_FIRST && id < EVENT_BUTTON_LORD_FIRST + 4) {
        editor_invasion_set_lord(id - EVENT_BUTTON_LORD_FIRST);
    } else if (id >= EVENT_BUTTON_TROOP_FIRST && id < EVENT_BUTTON_TROOP_FIRST + INVASION_TROOP_SLOTS) {
        const int32_t slot = id - EVENT_BUTTON_TROOP_FIRST;
        // The slider works on the event's own troop count, from 0 to the maximum the editor gives
        // for that slot, so the number is changed as the knob moves and not first on OK.
        slider_at(0, editor_invasion_troop_max(slot), e->invasion.troops[slot], &e->invasion.troops[slot],
                  INVASION_TROOP_TITLES[slot], -62, 25, invasion_slider_closed);
    } else if (id == EDITOR_BUTTON_OK) {
        // The confirm function needs the edited event and the typed year, so it runs before the
        // popup is closed and text entry is parked. Delete leaves out the year, since the event
        // goes away.
        editor_invasion_confirm(event_year_field());
        close_main();
        park_text_entry();
    } else if (id == EDITOR_BUTTON_DELETE) {
        editor_delete_edited_event();
        close_main();
        park_text_entry();
    }
}

// Shared by the message event, the message of a trigger's action and the map's description.
// PICKER_CLOSE leaves without confirming, and on OK picker_mode decides where the choice leads.
void editor_message_event_action(int32_t id) {
    if (slider_open()) return;
    ScenarioEditor& d = ed();
    if (id == PICKER_CLOSE) {
        close_main();
        return;
    }
    if (id == EDITOR_BUTTON_DELETE) {
        // Delete means the whole event. While the message of a trigger is chosen it would remove
        // the trigger, so it works just for message events.
        if (d.picker_mode != PICKER_MESSAGE_EVENT) return;
        editor_delete_edited_event();
        close_main();
        park_text_entry();
        return;
    }
    if (id != EDITOR_BUTTON_OK) return;
    const int32_t chosen = editor_message_confirm(event_year_field());
    switch (d.picker_mode) {
        case PICKER_MESSAGE_EVENT:
            close_main();
            park_text_entry();
            break;
        // The message popup took the place of the actions popup in the main window, so that one is
        // opened again. The year field is left alone, as the trigger is still being edited.
        case PICKER_TRIGGER_ACTION: open_popup(g_popup_main, POPUP_EDITOR_ACTIONS, 0); break;
        default: {
            // The map's description takes the chosen message (none chosen
            // leaves it as it was); the screen is entered again to show it.
            if (chosen >= 0) {
                SaveHeaderValues& h = g_save_file_reader.game;
                h.briefing_from_library = 1;
                h.briefing_message = static_cast<uint32_t>(chosen);
                map_modified = 1;
            }
            close_main();
            set_screen(g_screen_state.screen, 0);
            break;
        }
    }
}

// Clicks on buttons that are not shown for the current category are dropped first. The rest are
// split by id block from the highest down, as in the drawing, with advisers counted from 1 and
// lords from 0.
void editor_message_filter_action(int32_t id) {
    if (slider_open() || !filter_button_shown(id)) return;
    const ScenarioEditor& e = ed();
    if (id == FILTER_ADVISERS) editor_filter_category(PICKER_ADVISERS);
    else if (id == FILTER_LORDS) editor_filter_category(PICKER_LORDS);
    else if (id >= FILTER_PORTRAIT_FIRST) editor_filter_sub(id - FILTER_PORTRAIT_FIRST);
    else if (id >= FILTER_MOOD_FIRST) editor_filter_mood(id - FILTER_MOOD_FIRST);
    else if (e.picker_category == PICKER_ADVISERS) editor_filter_sub(id - FILTER_SUB_FIRST + 1);
    else editor_filter_sub(id - FILTER_SUB_FIRST);
}

void editor_message_list_pick(int32_t row) {
    if (slider_open()) return;
    editor_picker_pick_row(row);
}

// Picks a row and, on a second click on the same row in time, confirms it like OK. The click is
// remembered before the pick is tried, so it counts for the next one either way.
void message_picker_pick(int32_t row) {
    ScenarioEditor& e = ed();
    const uint32_t now = now_ms();
    // The times are unsigned, so the difference stays right when the millisecond clock wraps round
    // to 0 between the two clicks.
    const bool twice = row == e.picker_last_row && now - e.picker_last_time < PICKER_DOUBLE_CLICK_MS;
    e.picker_last_row = row;
    e.picker_last_time = now;
    // A row that cannot be picked stops here, so a double click on it does not confirm the message
    // chosen earlier.
    if (!editor_picker_pick_row(row)) return;
    if (twice) editor_message_event_action(EDITOR_BUTTON_OK);
}

void editor_trigger_action(int32_t id) {
    if (slider_open()) return;
    ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_TRIGGER) return;
    switch (id) {
        case TRIGGER_BUTTON_CONDITIONS:
            // Starts the popup on the first slot with no slider change on record. An old time
            // stamp or amount from an earlier visit would otherwise play into the right-click
            // rule.
            ed().condition_slot = 0;
            ed().slider_time = 0;
            g_seen_amount = -1;
            open_popup(g_popup_main, POPUP_EDITOR_CONDITIONS, 0);
            break;
        case TRIGGER_BUTTON_ACTION: open_popup(g_popup_main, POPUP_EDITOR_ACTIONS, 0); break;
        case EDITOR_BUTTON_OK:
            // The conditions and the action were already set by their own popups, and this step
            // adds the year from the edit field.
            editor_trigger_confirm(event_year_field());
            close_main();
            park_text_entry();
            break;
        case EDITOR_BUTTON_DELETE:
            editor_delete_edited_event();
            close_main();
            park_text_entry();
            break;
        default: break;
    }
}

void trigger_condition_editor_action(int32_t id) {
    if (slider_open()) return;
    ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_TRIGGER) return;
    switch (id) {
        case CONDITION_BUTTON_PARAMETER: editor_condition_step_parameter(); return;
        case CONDITION_BUTTON_ALL: editor_toggle_all_conditions(); return;
        // Delete in this popup acts on a condition and keeps the popup open. The trigger itself is
        // deleted from the trigger popup.
        case EDITOR_BUTTON_DELETE: editor_condition_clear(); return;
        case EDITOR_BUTTON_OK:
            editor_conditions_confirm();
            open_popup(g_popup_main, POPUP_EDITOR_TRIGGER_EVENT, 0);
            return;
        default: break;
    }
    const int32_t slot = id - CONDITION_BUTTON_FIRST;
    // The pick has to come first: the tables below are indexed by the slot without a check here,
    // so they rely on it refusing numbers that are not slots.
    if (!editor_condition_pick(slot)) return;
    const TriggerConditionLimits& l = TRIGGER_CONDITION_LIMITS[slot];
    // Conditions without an amount are plain switches, so the pick alone is the whole edit and no
    // slider opens.
    if (l.max_amount <= 0) return;
    // Takes the current amount as the starting point, so that condition_frame stamps the clock for
    // moves of the slider and not for the step from another slot's amount.
    g_seen_amount = e->trigger.conditions[slot].amount;
    const CurrentControl& cc = current_control;
    PopupWindow& w = g_popup_slider;
    // The slider changes the condition's amount directly. Its close callback stamps the clock,
    // which keeps the press that closes it from also switching off the slot below.
    init_slider_popup_short(w, l.min_amount, l.max_amount, e->trigger.conditions[slot].amount,
                            &e->trigger.conditions[slot].amount, condition_slider_closed);
    open_popup_at(w, POPUP_SLIDER, cc.x + 58, cc.y + 28);
    w.label_group = TEXT_GROUP_EDITOR;
    w.label_index = editor_condition_label(slot);
}

void trigger_condition_right_click(int32_t id) {
    if (slider_open()) return;
    // The current time goes along so that it can be held against slider_time, which the slider's
    // moves and its closing have set.
    editor_condition_switch_off(id - CONDITION_BUTTON_FIRST, now_ms());
}

void trigger_action_editor_action(int32_t id) {
    if (slider_open()) return;
    ScenarioEvent* e = editor_event();
    if (e == nullptr || e->kind != EVENT_TRIGGER) return;
    if (id == EDITOR_BUTTON_OK) {
        // There is nothing to confirm here, since the action, its count and its repeats are
        // written to the trigger as they are set. The trigger popup returns and shows the new
        // action.
        open_popup(g_popup_main, POPUP_EDITOR_TRIGGER_EVENT, 0);
        return;
    }
    for (int32_t k = 0; k < 3; ++k) {
        static constexpr int32_t FOR_ACTION[3] = {2, 26, 27};
        if (id != ACTION_MESSAGE_BUTTONS[k]) continue;
        // The three message buttons share one place, so a click can arrive for a button that is
        // not drawn. It is dropped unless its own action is the chosen one.
        if (e->trigger.action != FOR_ACTION[k]) return;
        ed().picker_mode = PICKER_TRIGGER_ACTION;
        open_message_popup(POPUP_EDITOR_MESSAGE_EDIT, e->message, PICKER_ROWS_EVENT);
        return;
    }
    // The action must be stored before the slider is opened, because open_count_slider reads the
    // range from the event's action. If the action is refused, no slider opens.
    if (!editor_trigger_set_action(id - ACTION_BUTTON_FIRST)) return;
    open_count_slider();
}

// Run this before one of these popups is opened, as it gives each id its drawing and its controls.
// The two message popup ids share one draw function but have a table each, with and without the
// date row.
void register_scenario_event_popups() {
    set_popup_content(POPUP_EDITOR_INVASION, invasion_popup_draw, &g_invasion_list);
    set_popup_content(POPUP_EDITOR_MESSAGE_EVENT, message_popup_draw, &g_message_list);
    set_popup_content(POPUP_EDITOR_MESSAGE_EDIT, message_popup_draw, &g_message_no_date_list);
    set_popup_content(POPUP_EDITOR_MESSAGE_PICKER, picker_popup_draw, &g_picker_list);
    set_popup_content(POPUP_EDITOR_TRIGGER_EVENT, trigger_popup_draw, &g_trigger_list);
    set_popup_content(POPUP_EDITOR_CONDITIONS, conditions_popup_draw, &g_conditions_list);
    set_popup_content(POPUP_EDITOR_ACTIONS, actions_popup_draw, &g_actions_list);
}

}  // namespace vk
