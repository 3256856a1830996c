// The scenario editor's screen (SCREEN_SCENARIO_EDITOR), reached from the
// map editor's menu: the main page with the start date, the start-value and
// allowed-buildings buttons, the dated event list and the new-event buttons;
// the start-value popups (starting goods, the besieger's army, allowed
// goods) and the allowed-buildings popup with its two toggle popups. The
// event popups are scenario_event_popups.h. Every edit goes through
// missions/scenario_editor.h, which holds each value to its range.
#pragma once

#include "ui/widgets.h"

#include <cstdint>

namespace vk {

struct WidgetList;

// The main page's button ids.
enum ScenarioEditorButton : int32_t {
    EDITOR_BUTTON_YEAR = 1,
    EDITOR_BUTTON_MONTH = -1,
    EDITOR_BUTTON_TITLE = -5,
    EDITOR_BUTTON_DONE = 3,
    EDITOR_BUTTON_STARTING = 41,
    EDITOR_BUTTON_ALLOWED_GOODS = 38,
    EDITOR_BUTTON_POPULARITY = 79,
    EDITOR_BUTTON_SIEGE_GOLD = 168,
    EDITOR_BUTTON_SIEGE_GOOD8 = 169,
    EDITOR_BUTTON_ALLOWED_BUILDINGS = 171,
    EDITOR_BUTTON_NEW_MESSAGE = 17,
    EDITOR_BUTTON_NEW_INVASION = 42,
    EDITOR_BUTTON_NEW_TRIGGER = 43,
    // The developer's three controls, shown while the editor's developer
    // switch (scenario_editor_extra_controls, Alt+` or Alt+') is on.
    EDITOR_BUTTON_DEV_SLIDER = 61,
    EDITOR_BUTTON_DEV_RATIONS = 166,
    EDITOR_BUTTON_DEV_TAX = 167,
};
// The three game-wide values the developer's controls set: a number
// 0..10000 (the slider; shown as a number), a ration level 0..4 and a tax
// level 0..9 (shown by their names). They live for the program's run and
// are not saved; no game rule reads them. The slider works on a copy of its
// value taken when the editor is entered, and every change of the slider
// is written back into the value.
constexpr int32_t EDITOR_DEV_SLIDER_MAX = 10000;
constexpr int32_t EDITOR_DEV_RATION_LEVELS = 5;
constexpr int32_t EDITOR_DEV_TAX_LEVELS = 10;
extern int16_t editor_dev_value;
extern int32_t editor_dev_rations;
extern int32_t editor_dev_tax;
// The slider's copy (the slider popup writes it as it moves).
extern int32_t editor_dev_slider_copy;
// The copy written back into the game-wide value when it changed (each
// frame of the screen, so each change of the slider reaches it).
void editor_dev_slider_write_back();
// The texts the two cycling controls show for their value: text 23 items
// 3, 4, 5, 6, 12 (the ration levels) and text 19 item value + 7 (the tax
// levels), as (group, item).
void editor_dev_rations_text(int32_t value, int32_t& group, int32_t& item);
void editor_dev_tax_text(int32_t value, int32_t& group, int32_t& item);
// Shared popup button ids.
constexpr int32_t EDITOR_BUTTON_OK = 37;
constexpr int32_t EDITOR_BUTTON_DELETE = 19;
constexpr int32_t EDITOR_BUTTON_TOGGLES_OK = -3;
// The allowed-buildings list: visible rows, the on/off and "!" buttons' ids.
constexpr int32_t EDITOR_BUILDING_ROWS_SHOWN = 19;
constexpr int32_t EDITOR_BUILDING_SWITCH = 1000;
constexpr int32_t EDITOR_BUILDING_TOGGLES = 2000;
// The name a row of the allowed-buildings list shows: text 8, the row's
// label item ("" past the list).
const char* editor_building_row_name(int32_t row);
// The event list's rows.
constexpr int32_t EDITOR_EVENT_ROWS = 20;
// The edit fields of the editor's number controls.
constexpr int32_t FIELD_EDITOR_PARK = 15;
constexpr int32_t FIELD_START_YEAR = 10;
constexpr int32_t FIELD_EVENT_YEAR = 11;
constexpr int32_t FIELD_VALUE = 12;
constexpr int32_t FIELD_INVASION_NOTE = 14;

extern WidgetList g_scenario_editor_list;

// The screen's callbacks (the screen registry calls them).
void editor_on_enter(int32_t screen);
void editor_on_frame();
// The main page's buttons: nothing while a popup is open.
void editor_main_action(int32_t id);
void editor_main_draw(int32_t id);
// The event list.
void editor_event_list_pick(int32_t row);
void editor_event_list_draw_row(int32_t row);
void editor_event_list_step(int32_t id);  // -1 up, -2 down
// The start-value popups' buttons (goods rows 0..19, troop rows 20..29 and
// 40..45, OK 37) and the allowed goods (rows 0..19, OK 37).
void editor_starting_action(int32_t id);
void editor_allowed_goods_action(int32_t id);
// The allowed-buildings popup (rows 0..18, switches 1000 + row, "!" 2000 +
// row, OK 37) and its toggles (0.. the toggle, OK -3).
void editor_buildings_action(int32_t id);
void editor_building_toggles_action(int32_t id);
// A number control: selecting it makes its edit field the active one.
// Kind 0 field 15, 1 field 10, 2 field 11, 5 field 13, 6 field 14, 3, 4
// and 7 field 12.
int32_t editor_number_field(int32_t kind);
void editor_number_field_select(int32_t kind);
// Each frame while field 12 is active: its number written into the value
// row (held to the row's range).
void editor_take_value_field();

// Registers the screen, its widget list and the popups' content.
void register_scenario_editor_screen();

// Shared drawing of the editor's popups and pages.
void editor_draw_text_button(const char* text, bool selected, bool enabled = true);
void editor_draw_number_control(int32_t field);
const char* editor_text(int32_t item);
// A text or a number at (x, y) in the editor's font (18 unless given), a
// number within `width` (0: no limit); a number field set to a value.
void editor_text_at(const char* text, int32_t x, int32_t y, uint32_t colour, int32_t font = 18);
void editor_number_at(int32_t n, int32_t x, int32_t y, uint32_t colour, int32_t width = 0);
void editor_set_number_field(int32_t field, int32_t value);
// A troop total line of the army and invasion popups at (x, y): the
// reports' troop count label (text 82 item 16) in the label colour, then
// the total 8 pixels after it in white.
void editor_draw_total_line(int32_t x, int32_t y, int32_t total);

// The editor's sliders over one value: `get` reads it, `set` writes it (and
// holds it to its range); the range shown is lo..hi, a drag or a page click
// writes the knob's value, the wheel steps by one, a page is `page`.
template <typename Get, typename Set>
void editor_value_slider(int32_t sub_command, int32_t* min, int32_t* max, int32_t* value, int32_t lo, int32_t hi,
                         int32_t page, Get get, Set set) {
    switch (sub_command) {
        case SLIDER_INIT:
        case SLIDER_REFRESH:
            *min = lo;
            *max = hi;
            *value = get();
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED:
            set(*value);
            *value = get();
            break;
        case SLIDER_WHEEL_AWAY:
        case SLIDER_WHEEL_TOWARD:
            set(get() + (sub_command == SLIDER_WHEEL_AWAY ? -1 : 1));
            *value = get();
            break;
        case SLIDER_PAGE_STEP: *value = page; break;
        default: break;
    }
}

}  // namespace vk
