// The scenario editor's edits of the scenario being built: start date and
// values (goods, or the besieger's army of at most 500), popularity, the
// allowed goods and building groups, and the dated events (invasions,
// messages and triggers with their conditions and actions), with the
// message picker's speaker filter. Every value is checked against its range
// before it is written into `g_scenario`; the editor's working fields live
// beside it in `g_scenario_editor` (not saved, rebuilt on every entry).
// The pages and popups that call these are ui/editor/scenario_*.
#pragma once

#include "missions/message_library.h"
#include "missions/scenario.h"
#include "missions/scenario_runtime.h"

#include <cstdint>

namespace vk {

// The most troops of the besieger's starting army, and of one invasion.
constexpr int32_t EDITOR_ARMY_TOTAL_MAX = 500;
// The goods rows of the start-value popups: 20 starting goods, then flour
// (shown in the allowed-goods popup in the place of gold).
constexpr int32_t EDITOR_GOODS_ROW_COUNT = 21;
constexpr int32_t EDITOR_GOODS_ROWS_SHOWN = 20;
extern const int32_t EDITOR_GOODS_ROWS[EDITOR_GOODS_ROW_COUNT];
extern const int32_t EDITOR_GOODS_MAX[EDITOR_GOODS_ROWS_SHOWN];
// The allowed-goods popup's rows (row 20, flour, in the place of gold's 11).
extern const int32_t EDITOR_ALLOWED_GOODS_ROWS[EDITOR_GOODS_ROWS_SHOWN];
// The besieger's army: the first troop row (value rows 20..29) and the
// second (value rows 40..45), their maxima and slider titles (text 199).
constexpr int32_t EDITOR_TROOP_ROW_FIRST = 20;
constexpr int32_t EDITOR_SIEGE_ROW_FIRST = 40;
constexpr int32_t EDITOR_VALUE_POPULARITY = 30;
extern const int32_t EDITOR_TROOP_MAX[SCENARIO_TROOP_CLASSES];
extern const int32_t EDITOR_TROOP_TITLES[SCENARIO_TROOP_CLASSES];
extern const int32_t EDITOR_SIEGE_MAX[SCENARIO_SIEGE_UNITS];
extern const int32_t EDITOR_SIEGE_TITLES[SCENARIO_SIEGE_UNITS];
// The ranges of the siege map's gold and of its second start value (good 8).
constexpr int32_t EDITOR_SIEGE_GOLD_MAX = 10000;
constexpr int32_t EDITOR_SIEGE_GOOD8_MAX = 100;
constexpr int32_t EDITOR_POPULARITY_MAX = 100;
// The earliest start year the editor keeps (an earlier one opens as 1066).
constexpr int32_t EDITOR_YEAR_MIN = 1000;

// Invasions: the slots' titles (text 199) and icons (sprite collection
// 174), the repeat interval's range; the most of each of the 16 troop slots
// is the runtime's INVASION_TROOP_MAX (missions/scenario_runtime.h).
extern const int32_t INVASION_TROOP_TITLES[INVASION_TROOP_SLOTS];
extern const int32_t INVASION_TROOP_ICONS[INVASION_TROOP_SLOTS];
constexpr int32_t INVASION_REPEAT_MAX = 120;
// The slots that count towards an invasion's 500 (the first 15).
constexpr int32_t INVASION_COUNTED_SLOTS = 15;

// Triggers: the goods a good parameter steps through, the condition slots
// and actions the popups offer, the ranges of the repeat sliders.
constexpr int32_t CONDITION_GOOD_CYCLE_LENGTH = 19;
extern const int32_t CONDITION_GOOD_CYCLE[CONDITION_GOOD_CYCLE_LENGTH];
constexpr int32_t OFFERED_CONDITION_COUNT = 22;
extern const int32_t OFFERED_CONDITIONS[OFFERED_CONDITION_COUNT];
constexpr int32_t OFFERED_ACTION_COUNT = 23;
extern const int32_t OFFERED_ACTIONS[OFFERED_ACTION_COUNT];
constexpr int32_t TRIGGER_DELAY_MAX = 60;
constexpr int32_t TRIGGER_REPEATS_ENDLESS = 10;
// The quiet time after a change made with a condition's amount slider in
// which a right click does not switch the condition off.
constexpr uint32_t CONDITION_SLIDER_QUIET_MS = 1000;

// The message picker: where it was opened.
constexpr int32_t PICKER_MESSAGE_EVENT = 0;
constexpr int32_t PICKER_TRIGGER_ACTION = 1;
constexpr int32_t PICKER_MAP_DESCRIPTION = 2;
constexpr int32_t PICKER_ROWS_EVENT = 9;
constexpr int32_t PICKER_ROWS_POPUP = 13;
constexpr int32_t PICKER_COLUMN_WIDTH = 355;
// Filter categories: 0..2 speaker kinds 1..3, 3 the advisers, 4 the lords.
constexpr int32_t PICKER_ADVISERS = 3;
constexpr int32_t PICKER_LORDS = 4;

// The editor's working fields.
struct ScenarioEditor {
    int32_t year_shown = 0;     // the start year when the editor was opened
    int32_t troops_total = 0;   // the besieger's army total
    int32_t list_top = 0;       // the event list's first visible event
    int32_t selected_row = -1;  // the highlighted row, -1 none
    int32_t event_kind = 0;     // kind of the event being edited (its index: Scenario.editor_event)
    int32_t value_row = 0;      // the start value number field 12 edits (see editor_value_target)
    int32_t buildings_top = 0;  // first visible row of the allowed-buildings list
    int32_t invasion_total = 0;
    int32_t condition_slot = 0;   // 0..39
    uint32_t slider_time = 0;     // clock of the last amount-slider change, 0 none
    int32_t picker_mode = 0;      // PICKER_*
    int32_t picker_category = 3;  // 0..4
    int32_t picker_sub = 1;       // adviser 1 civil, 2 military; or the lord 0..3
    int32_t picker_mood = 0;      // 0..3
    int32_t picker_list[MESSAGE_SLOTS] = {};
    int32_t picker_count = 0;
    int32_t picker_top = 0;
    int32_t picker_row = -1;
    int32_t picker_message = -1;
    int32_t picker_visible = PICKER_ROWS_EVENT;
    int32_t picker_width = PICKER_COLUMN_WIDTH;
    int32_t picker_last_row = -1;
    uint32_t picker_last_time = 0;
};

extern ScenarioEditor g_scenario_editor;

// --- the start values ---

// The editor opens the scenario: a year below 1000 becomes 1066, the list
// and its highlight reset, the shown year noted, repeating invasions dated
// before the calendar take back their first year, the availability rebuilt.
void editor_open_scenario();
// The besieger's army total: the first troop row and the first five of the
// second (stored in g_scenario_editor.troops_total).
int32_t scenario_starting_troops_total();
// The value a value row edits (goods rows 0..19, troop rows 20..29 and
// 40..45, popularity 30), nullptr for any other row.
int32_t* editor_value_target(int32_t row);
// The range of a value row now: goods and popularity their maxima; a troop
// row the least of its maximum and its value plus what the 500 leaves.
int32_t editor_value_max(int32_t row);
// Writes a value row held to 0..its maximum (a troop value that would bring
// the army above 500 is lowered by the excess); false for no such row.
bool editor_set_value(int32_t row, int32_t value);
// The month button: the next month (11 wraps to 0); the calendar follows.
void editor_next_start_month();
// The typed start year (0..9999): taken; when it differs from the year the
// editor opened with, the calendar takes the new start date.
void editor_take_start_year(int32_t year);
// Toggles: a good's market switch (by allowed-goods row), a building
// group's switch, a workshop's second product, a barracks feature.
bool editor_toggle_market_row(int32_t row);
bool editor_toggle_group(int32_t row);
bool editor_toggle_panel_option(int32_t option);
bool editor_toggle_feature(int32_t feature);
// The rows the allowed-buildings list scrolls over, and its top held in range.
int32_t editor_building_rows();
void editor_set_buildings_top(int32_t top);

// --- the events ---

// The typed year of an event or the start (a text that does not read as a
// number is 0), held to 0..9999.
int32_t editor_year_of_text(const char* text);
// Appends a new event of the kind dated `year` and the start month and makes
// it the edited event; -1 (nothing added) when 200 events are held or the
// kind is not one of the three.
int32_t editor_new_event(int32_t kind, int32_t year);
// The edited event, nullptr when none.
ScenarioEvent* editor_event();
// Makes the event at index the edited one (its kind noted); false outside.
bool editor_pick_event(int32_t index);
// Removes event n: the later events move down one place.
bool scenario_delete_event(int32_t n);
// The edited event's month button (11 wraps to 0).
void editor_event_next_month();
// Deletes the edited event and sorts.
void editor_delete_edited_event();

// Invasions.
void editor_invasion_set_lord(int32_t lord);
int32_t editor_invasion_total();
int32_t editor_invasion_troop_max(int32_t slot);
bool editor_invasion_set_troop(int32_t slot, int32_t value);
bool editor_invasion_set_repeat(int32_t months);
// OK: the year taken (also as the first year), the total written, sorted.
void editor_invasion_confirm(int32_t year);

// Message events and the picker.
bool editor_choose_message(int32_t message);
// OK of the message popup. Mode 0: no message chosen deletes the event,
// else the year is taken; sorted. Mode 1: no message chosen leaves the
// trigger's message -1. Mode 2: returns the chosen message (-1 none) for
// the map description.
int32_t editor_message_confirm(int32_t year);
// The filter from a speaker kind (1..3, 5..20, 21..24; any other is left).
void editor_set_message_filter(int32_t speaker_kind);
int32_t editor_filter_speaker_kind();
// Lists every library message of the filter's speaker kind by speech number.
void editor_filter_messages();
// Shows the chosen message in the list (its row, or the last row with the
// list scrolled), no row when it is not listed.
void editor_show_chosen_message();
// The filter buttons: category 3 or 4; the adviser or lord; the mood.
void editor_filter_category(int32_t category);
void editor_filter_sub(int32_t sub);
void editor_filter_mood(int32_t mood);
// The picker as a new scenario finds it: the advisers' civil messages of
// any mood, nothing listed or chosen, the list at its top.
void editor_picker_reset();
// The picker's list scrolled (held in range).
void editor_picker_scroll(int32_t top);
int32_t editor_picker_top_max();
// A click on a visible row: it becomes the chosen message; true when the
// row holds one.
bool editor_picker_pick_row(int32_t row);

// Triggers.
// The range of the count an action carries in the message field; false for
// an action without one.
bool trigger_count_range(int32_t action, int32_t& min, int32_t& max);
// The action takes the delay and repeats sliders.
bool trigger_action_repeats(int32_t action);
// The action has a message button (2, 26, 27).
bool trigger_action_has_message(int32_t action);
bool editor_action_offered(int32_t action);
bool editor_trigger_set_action(int32_t action);
bool editor_trigger_set_count(int32_t value);
bool editor_trigger_set_delay(int32_t delay);
bool editor_trigger_set_repeats(int32_t repeats);
// The condition popup. A left click on a slot: false when it is not offered
// (or is the countdown and no condition it counts is on).
bool editor_condition_pick(int32_t slot);
// A right click on a slot switches it off, except within 1000 ms after an
// amount-slider change.
bool editor_condition_switch_off(int32_t slot, uint32_t now);
void editor_condition_clear();
bool editor_condition_set_amount(int32_t amount);
void editor_condition_step_parameter();
void editor_toggle_all_conditions();
// The countdown can be chosen: one of the conditions it counts is on.
bool editor_countdown_allowed();
// OK of the conditions: the date condition goes when another is on.
void editor_conditions_confirm();
// OK of the trigger: the year taken, sorted.
void editor_trigger_confirm(int32_t year);

}  // namespace vk
