/*
 * Edits the scenario record g_scenario in place, while g_scenario_editor holds the screen state:
 * which row, picker list, condition slot and totals are shown. Opening a scenario repairs its
 * dates and resets that state; row-based setters then clamp the values entered. An event is
 * appended by editor_new_event, becomes the edited one through the index editor_event, and is
 * changed by functions that do nothing unless the edited event has their kind. The confirm
 * functions for invasions, messages and triggers store the year, drop the index and sort the list.
 * The message picker is a filtered, sorted list whose filter fields must be set before the list is
 * rebuilt.
 */
#include "missions/scenario_editor.h"

#include "buildings/lords.h"
#include "missions/availability.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace vk {

ScenarioEditor g_scenario_editor;

// Maps a screen row to a good number. The last entry, good 16 at row 20, lies beyond the rows with
// a start value, so it can be switched in the market but not given an amount.
const int32_t EDITOR_GOODS_ROWS[EDITOR_GOODS_ROW_COUNT] = {2,  3,  4,  6,  8,  9,  10, 11, 12, 13, 14,
                                                           15, 17, 18, 19, 20, 21, 22, 23, 24, 16};
// Runs parallel to the first rows of EDITOR_GOODS_ROWS, so the two must be reordered together. Row
// 11, for example, is good 15 with a limit of 50000.
const int32_t EDITOR_GOODS_MAX[EDITOR_GOODS_ROWS_SHOWN] = {5000, 200,   1000, 200, 200, 200, 1000, 1000, 1000, 1000,
                                                           200,  50000, 200,  200, 200, 200, 200,  200,  200,  200};
// Runs 0 to 19 except that position 11 holds 20. In EDITOR_GOODS_ROWS that exchanges good 15 for
// good 16; editor_toggle_market_row accepts row 20, but editor_value_target does not.
const int32_t EDITOR_ALLOWED_GOODS_ROWS[EDITOR_GOODS_ROWS_SHOWN] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                                    10, 20, 12, 13, 14, 15, 16, 17, 18, 19};
const int32_t EDITOR_TROOP_MAX[SCENARIO_TROOP_CLASSES] = {200, 100, 400, 100, 200, 100, 100, 100, 100, 100};
const int32_t EDITOR_TROOP_TITLES[SCENARIO_TROOP_CLASSES] = {70, 71, 72, 73, 74, 75, 76, 98, 99, 162};
const int32_t EDITOR_SIEGE_MAX[SCENARIO_SIEGE_UNITS] = {10, 10, 5, 5, 20, 5};
// The order differs from the invasion slots: title 160 is at index 2 here but at slot 12 in
// INVASION_TROOP_TITLES, so no fixed offset turns one index into the other.
const int32_t EDITOR_SIEGE_TITLES[SCENARIO_SIEGE_UNITS] = {157, 158, 160, 159, 161, 170};
const int32_t INVASION_TROOP_TITLES[INVASION_TROOP_SLOTS] = {91, 92,  93,  94,  95,  96,  97,  98,
                                                             99, 157, 158, 159, 160, 161, 162, 170};
const int32_t INVASION_TROOP_ICONS[INVASION_TROOP_SLOTS] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 14, 16, 11, 10};
// Goods 15 and 16 are left out, so stepping a condition's parameter cannot reach them.
const int32_t CONDITION_GOOD_CYCLE[CONDITION_GOOD_CYCLE_LENGTH] = {10, 11, 12, 13, 14, 2,  3,  4,  6, 8,
                                                                   9,  17, 18, 19, 20, 21, 22, 23, 24};
// Slots 16, 18 and 19 are absent; editor_condition_pick refuses any slot not listed here, even one
// that has a name in TriggerConditionSlot.
const int32_t OFFERED_CONDITIONS[OFFERED_CONDITION_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                             11, 12, 13, 14, 15, 17, 20, 21, 22, 23, 39};
const int32_t OFFERED_ACTIONS[OFFERED_ACTION_COUNT] = {0,  26, 1, 27, 2,  5,  11, 12, 13, 14, 15, 16,
                                                       19, 17, 3, 4,  18, 20, 21, 22, 28, 29, 30};

namespace {

// The conditions a countdown counts from.
constexpr int32_t COUNTDOWN_SOURCES[] = {1, 4, 5, 6, 7, 17, 20, 21, 22, 23};
// The action field of a new message event.
constexpr int32_t MESSAGE_EVENT_ACTION = 10;
// The goods parameter of a new trigger's goods conditions, and the fear
// conditions' amount.
constexpr uint8_t NEW_TRIGGER_GOOD = 10;
constexpr int16_t NEW_TRIGGER_FEAR = 5;

Scenario& sc() { return g_scenario; }
ScenarioEditor& ed() { return g_scenario_editor; }

// Bounds every loop and index check over the events, so a count outside 0..200 cannot lead past
// the array.
int32_t held_event_count() { return std::clamp(sc().event_count, 0, SCENARIO_EVENTS); }

int32_t held_year(int32_t year) { return std::clamp(year, 0, SCENARIO_YEAR_MAX); }

// Lets a caller reach the trigger or invasion body of the union only after the kind is known to
// match; null also covers having no edited event.
ScenarioEvent* edited_of_kind(int32_t kind) {
    ScenarioEvent* e = editor_event();
    return e != nullptr && e->kind == kind ? e : nullptr;
}

bool offered_condition(int32_t slot) {
    return std::find(std::begin(OFFERED_CONDITIONS), std::end(OFFERED_CONDITIONS), slot) !=
           std::end(OFFERED_CONDITIONS);
}

// The range test comes first because speaker_kind is then asked only about numbers inside the
// message slots; -1, meaning no message, is refused here.
bool message_listed(int32_t message) {
    return message >= 0 && message < MESSAGE_SLOTS && g_message_library.speaker_kind(message) != SPEAKER_NONE;
}

// The army row's value by row (20..29, 40..44 count; 45 does not).
int32_t army_row_max(int32_t row) {
    if (row >= EDITOR_TROOP_ROW_FIRST && row < EDITOR_TROOP_ROW_FIRST + SCENARIO_TROOP_CLASSES)
        return EDITOR_TROOP_MAX[row - EDITOR_TROOP_ROW_FIRST];
    if (row >= EDITOR_SIEGE_ROW_FIRST && row < EDITOR_SIEGE_ROW_FIRST + SCENARIO_SIEGE_UNITS)
        return EDITOR_SIEGE_MAX[row - EDITOR_SIEGE_ROW_FIRST];
    return -1;
}

// Works because army_row_max gives -1 for rows outside both tables, and no limit in those tables
// is negative.
bool army_row(int32_t row) { return army_row_max(row) >= 0; }

}  // namespace

// --- the start values ---

void editor_open_scenario() {
    Scenario& s = sc();
    ScenarioEditor& e = ed();
    if (s.start_year < EDITOR_YEAR_MIN) s.start_year = SCENARIO_NEW_YEAR;
    s.start_month = std::clamp(s.start_month, 0, 11);
    e.selected_row = -1;
    e.list_top = 0;
    e.buildings_top = 0;
    e.year_shown = s.start_year;
    s.editor_event = -1;
    const GameBlock& g = g_lords_state.game;
    for (int32_t i = 0; i < held_event_count(); ++i) {
        ScenarioEvent& v = s.events[i];
        if (v.kind != EVENT_INVASION || v.invasion.repeat_months == 0) continue;
        const bool before = v.year < g.scenario_year || (v.year == g.scenario_year && v.month > g.scenario_month);
        if (!before) continue;
        // A repeating invasion goes back to its recorded first year. A first_year of 0 means none
        // was recorded yet, so the present year is recorded instead.
        if (v.invasion.first_year != 0) v.year = held_year(v.invasion.first_year);
        else v.invasion.first_year = v.year;
    }
    // Called for its side effect: it refreshes troops_total, which would otherwise still describe
    // the scenario edited before.
    scenario_starting_troops_total();
    scenario_reset_availability();
}

int32_t scenario_starting_troops_total() {
    const Scenario& s = sc();
    int32_t total = 0;
    for (int32_t t : s.starting_troops) total += t;
    // Stops at five because the sixth siege value is kept out of the shared army limit;
    // editor_value_max and editor_set_value make the same exception, and all three must agree.
    for (int32_t k = 0; k < 5; ++k) total += s.starting_siege[k];
    ed().troops_total = total;
    return total;
}

// Translates a row into the address of its scenario value, or null for an unknown row. Goods,
// troops, siege units and popularity share one row numbering, so their row ranges must not
// overlap.
int32_t* editor_value_target(int32_t row) {
    Scenario& s = sc();
    if (row >= 0 && row < EDITOR_GOODS_ROWS_SHOWN) return &s.starting_goods[EDITOR_GOODS_ROWS[row]];
    if (row >= EDITOR_TROOP_ROW_FIRST && row < EDITOR_TROOP_ROW_FIRST + SCENARIO_TROOP_CLASSES)
        return &s.starting_troops[row - EDITOR_TROOP_ROW_FIRST];
    if (row >= EDITOR_SIEGE_ROW_FIRST && row < EDITOR_SIEGE_ROW_FIRST + SCENARIO_SIEGE_UNITS)
        return &s.starting_siege[row - EDITOR_SIEGE_ROW_FIRST];
    if (row == EDITOR_VALUE_POPULARITY) return &s.start_popularity;
    return nullptr;
}

int32_t editor_value_max(int32_t row) {
    if (row >= 0 && row < EDITOR_GOODS_ROWS_SHOWN) return EDITOR_GOODS_MAX[row];
    if (row == EDITOR_VALUE_POPULARITY) return EDITOR_POPULARITY_MAX;
    const int32_t* v = editor_value_target(row);
    if (v == nullptr || !army_row(row)) return 0;
    // The sixth value of the second row does not count towards the 500.
    if (row == EDITOR_SIEGE_ROW_FIRST + 5) return army_row_max(row);
    // The row's own value is added back because the total already includes it. With 50 in this row
    // and 480 in all, the room is 50 + 500 - 480 = 70, then cut to the row's own limit.
    const int32_t room = *v + EDITOR_ARMY_TOTAL_MAX - scenario_starting_troops_total();
    return std::clamp(room, 0, army_row_max(row));
}

// Goods and popularity are clamped alone, while army rows are also held to the shared total. An
// out-of-range value is adjusted and still returns true; false means only that the row is unknown.
bool editor_set_value(int32_t row, int32_t value) {
    int32_t* v = editor_value_target(row);
    if (v == nullptr) return false;
    if (!army_row(row)) {
        *v = std::clamp(value, 0, editor_value_max(row));
        return true;
    }
    value = std::max(value, 0);
    if (row != EDITOR_SIEGE_ROW_FIRST + 5) {
        // Lowered by what the army would hold above 500.
        const int32_t excess = scenario_starting_troops_total() - *v + value - EDITOR_ARMY_TOTAL_MAX;
        // Example: raising a row from 50 to 150 with 480 in all gives 480 - 50 + 150 - 500 = 80
        // too many, so 70 is stored. The clamp below catches a result under 0.
        if (excess > 0) value -= excess;
    }
    *v = std::clamp(value, 0, army_row_max(row));
    // The total must be taken again after the store, since the one computed above still counted
    // the old value.
    scenario_starting_troops_total();
    return true;
}

// Wraps from 11 to 0 without advancing the year. The clamp keeps a month outside 0..11 from giving
// a bad remainder, and the cycle counters follow the new date.
void editor_next_start_month() {
    Scenario& s = sc();
    s.start_month = (std::clamp(s.start_month, 0, 11) + 1) % 12;
    g_lords_state.set_cycle_counters(s.start_month, s.start_year);
}

void editor_take_start_year(int32_t year) {
    Scenario& s = sc();
    s.start_year = held_year(year);
    // Compares the year after clamping, so 12000 is judged as 9999. The reference is year_shown,
    // which editor_open_scenario sets and this function leaves unchanged.
    if (s.start_year != ed().year_shown) g_lords_state.set_cycle_counters(s.start_month, s.start_year);
}

bool editor_toggle_market_row(int32_t row) {
    if (row < 0 || row >= EDITOR_GOODS_ROW_COUNT) return false;
    int32_t& m = sc().market_settings[EDITOR_GOODS_ROWS[row]];
    m = m != 0 ? 0 : 1;
    return true;
}

// Changes only the group switch; building_allowed and item_allowed are not derived again here. The
// bound is the group table's length, so that table must not have more rows than group_switches has
// entries.
bool editor_toggle_group(int32_t row) {
    if (row < 0 || row >= editor_building_rows()) return false;
    int16_t& g = sc().group_switches[row];
    g = g != 0 ? 0 : 1;
    return true;
}

bool editor_toggle_panel_option(int32_t option) {
    if (option < 0 || option >= SCENARIO_PANEL_OPTIONS) return false;
    int16_t& p = sc().panel_options[option];
    p = p != 0 ? 0 : 1;
    return true;
}

bool editor_toggle_feature(int32_t feature) {
    if (feature < 0 || feature >= SCENARIO_FEATURE_SWITCHES) return false;
    int16_t& f = sc().feature_switches[feature];
    f = f != 0 ? 0 : 1;
    return true;
}

// Counts rows up to the one that starts with -1, or to the table's end if none does; the bound is
// tested first so that nothing past the end is read.
int32_t editor_building_rows() {
    int32_t rows = 0;
    while (rows < AVAILABILITY_GROUP_ROWS && AVAILABILITY_GROUP_TABLE[rows][0] != -1) ++rows;
    return rows;
}

void editor_set_buildings_top(int32_t top) {
    // Keeps a full view of 19 rows: with 30 rows the top stops at 11, showing rows 11 to 29. With
    // 19 rows or fewer it stays at 0.
    ed().buildings_top = std::clamp(top, 0, std::max(0, editor_building_rows() - 19));
}

// --- the events ---

int32_t editor_year_of_text(const char* text) {
    if (text == nullptr) return 0;
    char* end = nullptr;
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "1066x" gives 1066. Text without a number leaves end at the start and gives 0.
    const long v = std::strtol(text, &end, 10);
    if (end == text) return 0;
    // Clamped while still a long, since narrowing first could turn a huge number into an arbitrary
    // year. Negative years become 0.
    return static_cast<int32_t>(std::clamp<long>(v, 0, SCENARIO_YEAR_MAX));
}

// Appends a blank event of the given kind, makes it the edited one and returns its index, or -1
// for an unknown kind or a full list. It is not sorted yet, because its year may still change
// before it is confirmed.
int32_t editor_new_event(int32_t kind, int32_t year) {
    Scenario& s = sc();
    ScenarioEditor& e = ed();
    if (kind != EVENT_INVASION && kind != EVENT_MESSAGE && kind != EVENT_TRIGGER) return -1;
    if (s.event_count < 0 || s.event_count >= SCENARIO_EVENTS) return -1;
    const int32_t n = s.event_count;
    ScenarioEvent& v = s.events[n];
    // Clears the invasion body too: the trigger body is the union's first member and both are 168
    // bytes.
    v = ScenarioEvent{};
    // The status row belongs to the index, not to the event, so marks left by an earlier event at
    // this place would otherwise pass to the new one.
    std::memset(s.condition_status[n], 0, sizeof s.condition_status[n]);
    v.kind = kind;
    v.year = held_year(year);
    v.month = std::clamp(s.start_month, 0, 11);
    switch (kind) {
        case EVENT_MESSAGE:
            v.trigger.action = MESSAGE_EVENT_ACTION;
            // -1 means nothing chosen yet; editor_message_confirm deletes the event if that is
            // still so.
            v.message = -1;
            e.picker_mode = PICKER_MESSAGE_EVENT;
            e.picker_category = PICKER_ADVISERS;
            e.picker_sub = 1;
            e.picker_mood = 0;
            // Must follow the category, sub and mood, from which it derives the speaker to list.
            editor_filter_messages();
            e.picker_message = -1;
            e.picker_visible = PICKER_ROWS_EVENT;
            e.picker_width = PICKER_COLUMN_WIDTH;
            break;
        case EVENT_INVASION: e.invasion_total = 0; break;
        default: {
            TriggerBody& t = v.trigger;
            t.action = TRIGGER_ACTION_VICTORY;
            v.message = 0;
            t.all_conditions = 1;
            // The date starts as the only enabled condition; editor_conditions_confirm switches it
            // off once another one is on.
            t.conditions[TRIGGER_COND_DATE].on = 1;
            for (int32_t slot :
                 {TRIGGER_COND_FOOD, TRIGGER_COND_WEAPONS, TRIGGER_COND_MATERIALS, TRIGGER_COND_WEAPONS_2})
                t.conditions[slot].parameter = NEW_TRIGGER_GOOD;
            t.conditions[TRIGGER_COND_FEAR_BELOW].amount = NEW_TRIGGER_FEAR;
            t.conditions[TRIGGER_COND_FEAR_ABOVE].amount = NEW_TRIGGER_FEAR;
            e.picker_mode = PICKER_TRIGGER_ACTION;
            e.condition_slot = 0;
            break;
        }
    }
    // The count must rise before editor_event() is used, since that function rejects an index not
    // below the count.
    ++s.event_count;
    s.editor_event = n;
    e.event_kind = kind;
    return n;
}

// The pointer names a place in the array, not a particular event. Sorting or deleting moves
// events, so fetch it again afterwards.
ScenarioEvent* editor_event() {
    const int32_t n = sc().editor_event;
    if (n < 0 || n >= held_event_count()) return nullptr;
    return &sc().events[n];
}

bool editor_pick_event(int32_t index) {
    if (index < 0 || index >= held_event_count()) return false;
    sc().editor_event = index;
    ed().event_kind = sc().events[index].kind;
    return true;
}

// Closes the gap by moving later events and their condition status down together, which keeps both
// arrays matched by index. It does not touch editor_event, so a caller holding an index must drop
// or correct it.
bool scenario_delete_event(int32_t n) {
    Scenario& s = sc();
    const int32_t count = held_event_count();
    if (n < 0 || n >= count) return false;
    for (int32_t i = n; i + 1 < count; ++i) {
        s.events[i] = s.events[i + 1];
        std::memcpy(s.condition_status[i], s.condition_status[i + 1], sizeof s.condition_status[i]);
    }
    s.events[count - 1] = ScenarioEvent{};
    std::memset(s.condition_status[count - 1], 0, sizeof s.condition_status[count - 1]);
    s.event_count = count - 1;
    return true;
}

void editor_event_next_month() {
    if (ScenarioEvent* e = editor_event()) e->month = (std::clamp(e->month, 0, 11) + 1) % 12;
}

// Deleting with no edited event is harmless, because scenario_delete_event refuses -1.
void editor_delete_edited_event() {
    scenario_delete_event(sc().editor_event);
    sc().editor_event = -1;
    ed().selected_row = -1;
    // The list may have become shorter than the scroll position; with 25 events left the top can
    // be at most 5, for a view of 20.
    ed().list_top = std::clamp(ed().list_top, 0, std::max(0, held_event_count() - 20));
    scenario_sort_events();
}

// Invasions.

void editor_invasion_set_lord(int32_t lord) {
    if (ScenarioEvent* e = edited_of_kind(EVENT_INVASION)) e->invasion.lord = std::clamp(lord, 0, 3);
}

// Recomputes the sum of the counted slots and caches it in invasion_total; without an edited
// invasion both become 0.
int32_t editor_invasion_total() {
    const ScenarioEvent* e = edited_of_kind(EVENT_INVASION);
    int32_t total = 0;
    if (e != nullptr)
        for (int32_t k = 0; k < INVASION_COUNTED_SLOTS; ++k) total += e->invasion.troops[k];
    ed().invasion_total = total;
    return total;
}

int32_t editor_invasion_troop_max(int32_t slot) {
    const ScenarioEvent* e = edited_of_kind(EVENT_INVASION);
    if (e == nullptr || slot < 0 || slot >= INVASION_TROOP_SLOTS) return 0;
    // For a counted slot holding 30 out of 490 this leaves 30 + 500 - 490 = 40, before the slot's
    // own limit applies.
    const int32_t room = e->invasion.troops[slot] + EDITOR_ARMY_TOTAL_MAX - editor_invasion_total();
    return std::clamp(room, 0, INVASION_TROOP_MAX[slot]);
}

bool editor_invasion_set_troop(int32_t slot, int32_t value) {
    ScenarioEvent* e = edited_of_kind(EVENT_INVASION);
    if (e == nullptr || slot < 0 || slot >= INVASION_TROOP_SLOTS) return false;
    // The limit is worked out while the old count is still stored, because the room calculation
    // adds that count back.
    e->invasion.troops[slot] = std::clamp(value, 0, editor_invasion_troop_max(slot));
    editor_invasion_total();
    return true;
}

bool editor_invasion_set_repeat(int32_t months) {
    ScenarioEvent* e = edited_of_kind(EVENT_INVASION);
    if (e == nullptr) return false;
    e->invasion.repeat_months = std::clamp(months, 0, INVASION_REPEAT_MAX);
    return true;
}

// Finishes the edited invasion; until then its new year is not in the record and the list may be
// out of order.
void editor_invasion_confirm(int32_t year) {
    ScenarioEvent* e = edited_of_kind(EVENT_INVASION);
    if (e == nullptr) return;
    e->year = held_year(year);
    // Remembers the entered year so that editor_open_scenario can put a repeating invasion back to
    // it.
    e->invasion.first_year = e->year;
    // Unlike editor_invasion_total, this adds all 16 slots and the spare field, so the stored
    // figure can exceed the one checked against the army limit.
    int32_t total = e->invasion.spare;
    for (int32_t t : e->invasion.troops) total += t;
    e->message = total;
    // Cleared before sorting, since the same index may afterwards name a different event.
    sc().editor_event = -1;
    scenario_sort_events();
}

// Message events and the picker.

bool editor_choose_message(int32_t message) {
    if (!message_listed(message)) return false;
    ed().picker_message = message;
    ScenarioEvent* e = editor_event();
    if (e == nullptr) return true;
    // The kind and action are checked because for other trigger actions the message field can hold
    // a count, which a message number must not overwrite.
    if (e->kind == EVENT_MESSAGE || (e->kind == EVENT_TRIGGER && trigger_action_has_message(e->trigger.action)))
        e->message = message;
    return true;
}

// Returns the chosen message or -1. In message mode it completes the event, or deletes it if
// nothing valid was chosen.
int32_t editor_message_confirm(int32_t year) {
    ScenarioEditor& d = ed();
    const int32_t chosen = message_listed(d.picker_message) ? d.picker_message : -1;
    switch (d.picker_mode) {
        case PICKER_MESSAGE_EVENT: {
            ScenarioEvent* e = edited_of_kind(EVENT_MESSAGE);
            if (e == nullptr) break;
            if (chosen < 0) {
                editor_delete_edited_event();
                break;
            }
            e->message = chosen;
            e->year = held_year(year);
            sc().editor_event = -1;
            scenario_sort_events();
            break;
        }
        case PICKER_TRIGGER_ACTION:
            // The trigger stays the edited event here, as editor_trigger_confirm finishes it. A
            // choice was already stored by editor_choose_message when the action shows a message,
            // so only a missing choice needs writing.
            if (chosen < 0)
                if (ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER)) e->message = -1;
            break;
        default: break;
    }
    return chosen;
}

// Sets the filter fields from a speaker kind and leaves them alone for a kind it does not know.
// The list is not rebuilt, so editor_filter_messages has to follow.
void editor_set_message_filter(int32_t kind) {
    ScenarioEditor& e = ed();
    if (kind >= 1 && kind <= 3) {
        e.picker_category = kind - 1;
    } else if (kind >= SPEAKER_ENEMY_FIRST && kind <= SPEAKER_ENEMY_LAST) {
        e.picker_category = PICKER_LORDS;
        // Each lord has four consecutive kinds, one per mood: SPEAKER_ENEMY_FIRST + 6 gives lord
        // 1, mood 2, and editor_filter_speaker_kind turns that back into 4 * 1 + 2 = 6.
        e.picker_sub = (kind - SPEAKER_ENEMY_FIRST) / 4;
        e.picker_mood = (kind - SPEAKER_ENEMY_FIRST) % 4;
    } else if (kind == SPEAKER_EVENT || kind == SPEAKER_CIVIL) {
        e.picker_category = PICKER_ADVISERS;
        e.picker_sub = 1;
    } else if (kind == SPEAKER_MILITARY || kind == SPEAKER_NARRATOR) {
        e.picker_category = PICKER_ADVISERS;
        e.picker_sub = 2;
    }
}

int32_t editor_filter_speaker_kind() {
    const ScenarioEditor& e = ed();
    switch (e.picker_category) {
        case 0:
        case 1:
        case 2: return e.picker_category + 1;
        case PICKER_ADVISERS: return SPEAKER_EVENT + std::clamp(e.picker_sub, 0, 3);
        default: return SPEAKER_ENEMY_FIRST + 4 * std::clamp(e.picker_sub, 0, 3) + std::clamp(e.picker_mood, 0, 3);
    }
}

// Rebuilds the list for the current filter and resets the scroll and highlight, leaving
// picker_message alone. One speaker could own every message, so picker_list needs room for
// MESSAGE_SLOTS entries.
void editor_filter_messages() {
    ScenarioEditor& e = ed();
    const MessageLibrary& lib = g_message_library;
    const int32_t kind = editor_filter_speaker_kind();
    e.picker_count = 0;
    for (int32_t n = 0; n < MESSAGE_SLOTS; ++n)
        if (lib.speaker_kind(n) == kind) e.picker_list[e.picker_count++] = n;
    // The list was gathered in message order, and the stable sort keeps that order among messages
    // with equal speech numbers.
    std::stable_sort(e.picker_list, e.picker_list + e.picker_count, [](int32_t a, int32_t b) {
        return g_message_library.speech_number(a) < g_message_library.speech_number(b);
    });
    e.picker_top = 0;
    e.picker_row = -1;
}

// Finds picker_message in the list and scrolls to it. If the filter hides it, the highlight is off
// and the scroll position stays.
void editor_show_chosen_message() {
    ScenarioEditor& e = ed();
    e.picker_row = -1;
    const int32_t visible = std::max(1, e.picker_visible);
    for (int32_t i = 0; i < e.picker_count; ++i) {
        if (e.picker_list[i] != e.picker_message) continue;
        if (i < visible) {
            e.picker_top = 0;
            e.picker_row = i;
        } else {
            // Puts the message on the last visible row: entry 14 with 10 rows gives top 5 and row
            // 9.
            e.picker_top = i - (visible - 1);
            e.picker_row = visible - 1;
        }
        return;
    }
}

namespace {
// The order matters, as filtering resets the scroll and highlight that the second call then sets.
void refilter() {
    editor_filter_messages();
    editor_show_chosen_message();
}
}  // namespace

void editor_filter_category(int32_t category) {
    ScenarioEditor& e = ed();
    if (category != PICKER_ADVISERS && category != PICKER_LORDS) return;
    e.picker_category = category;
    // Advisers use only subs 1 and 2, while lords use 0 to 3, so a lord's 0 or 3 cannot be carried
    // over.
    if (category == PICKER_ADVISERS && (e.picker_sub == 0 || e.picker_sub == 3)) e.picker_sub = 1;
    e.picker_sub = std::clamp(e.picker_sub, 0, 3);
    refilter();
}

void editor_filter_sub(int32_t sub) {
    ScenarioEditor& e = ed();
    if (e.picker_category == PICKER_ADVISERS && (sub == 1 || sub == 2)) e.picker_sub = sub;
    else if (e.picker_category == PICKER_LORDS && sub >= 0 && sub <= 3) e.picker_sub = sub;
    else return;
    refilter();
}

void editor_filter_mood(int32_t mood) {
    ScenarioEditor& e = ed();
    if (e.picker_category != PICKER_LORDS || mood < 0 || mood > 3) return;
    e.picker_mood = mood;
    refilter();
}

int32_t editor_picker_top_max() {
    const ScenarioEditor& e = ed();
    return std::max(0, e.picker_count - std::max(1, e.picker_visible));
}

void editor_picker_scroll(int32_t top) {
    ScenarioEditor& e = ed();
    const int32_t was = e.picker_top;
    e.picker_top = std::clamp(top, 0, editor_picker_top_max());
    // The row is shifted against the scroll: row 4 becomes row 2 when the top moves from 10 to 12.
    // Once it leaves the view it becomes -1, and scrolling back does not restore it.
    if (e.picker_row >= 0) {
        // The highlight stays on its message while it is in sight.
        const int32_t row = e.picker_row + was - e.picker_top;
        e.picker_row = row >= 0 && row < e.picker_visible ? row : -1;
    }
}

bool editor_picker_pick_row(int32_t row) {
    ScenarioEditor& e = ed();
    if (row < 0 || row >= e.picker_visible) return false;
    const int32_t i = e.picker_top + row;
    // A short list leaves empty rows at the bottom of the view, and picking one of them must do
    // nothing.
    if (i < 0 || i >= e.picker_count) return false;
    if (!editor_choose_message(e.picker_list[i])) return false;
    e.picker_row = row;
    return true;
}

// Triggers.

bool trigger_count_range(int32_t action, int32_t& min, int32_t& max) {
    // Set before the switch, so min is 1 even when the action takes no count; max is then 0 and
    // the result false.
    min = 1;
    switch (action) {
        case TRIGGER_ACTION_RELEASE_WOLF_PACKS:
        case TRIGGER_ACTION_PLAGUE:
        case TRIGGER_ACTION_WOLVES:
        case TRIGGER_ACTION_FIRE: max = 10; return true;
        case TRIGGER_ACTION_BANDITS:
        case TRIGGER_ACTION_ARCHERS: max = 50; return true;
        case TRIGGER_ACTION_BREAD_STOLEN: max = 100; return true;
        default: max = 0; return false;
    }
}

bool trigger_action_repeats(int32_t action) {
    return action == TRIGGER_ACTION_FAIR || (action >= TRIGGER_ACTION_PLAGUE && action <= TRIGGER_ACTION_ARCHERS) ||
           action == TRIGGER_ACTION_BREAD_STOLEN || action == TRIGGER_ACTION_FIRE;
}

bool trigger_action_has_message(int32_t action) {
    return action == TRIGGER_ACTION_MESSAGE || action == TRIGGER_ACTION_MESSAGE_THEN_VICTORY ||
           action == TRIGGER_ACTION_MESSAGE_THEN_DEFEAT;
}

bool editor_action_offered(int32_t action) {
    return std::find(std::begin(OFFERED_ACTIONS), std::end(OFFERED_ACTIONS), action) != std::end(OFFERED_ACTIONS);
}

// Changing the action resets the settings that depend on it, while choosing the same action again
// keeps its message, delay and repeats.
bool editor_trigger_set_action(int32_t action) {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    if (e == nullptr || !editor_action_offered(action)) return false;
    TriggerBody& t = e->trigger;
    if (t.action != action) {
        t.action = action;
        // The field changes meaning with the action, so the old value cannot stay: -1 is no
        // message, 0 no count.
        e->message = trigger_action_has_message(action) ? -1 : 0;
        t.repeat_delay = 0;
        t.repeats_left = TRIGGER_REPEATS_ENDLESS;
    }
    int32_t min = 0, max = 0;
    // A count of 0 left by the reset is raised to the minimum; switching to the plague action
    // therefore starts at 1.
    if (trigger_count_range(action, min, max)) e->message = std::clamp(e->message, min, max);
    return true;
}

bool editor_trigger_set_count(int32_t value) {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    int32_t min = 0, max = 0;
    if (e == nullptr || !trigger_count_range(e->trigger.action, min, max)) return false;
    e->message = std::clamp(value, min, max);
    return true;
}

bool editor_trigger_set_delay(int32_t delay) {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    if (e == nullptr) return false;
    // Clamped before the cast, since narrowing first would wrap, 256 becoming 0. A delay of 0
    // means the action comes once.
    e->trigger.repeat_delay = static_cast<uint8_t>(std::clamp(delay, 0, TRIGGER_DELAY_MAX));
    return true;
}

bool editor_trigger_set_repeats(int32_t repeats) {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    if (e == nullptr) return false;
    e->trigger.repeats_left = static_cast<uint8_t>(std::clamp(repeats, 1, TRIGGER_REPEATS_ENDLESS));
    return true;
}

// A countdown needs at least one enabled condition from COUNTDOWN_SOURCES to count from; a date
// alone does not qualify.
bool editor_countdown_allowed() {
    const ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    if (e == nullptr) return false;
    for (int32_t slot : COUNTDOWN_SOURCES)
        if (e->trigger.conditions[slot].on) return true;
    return false;
}

// Enables the slot, makes it the one the amount and parameter functions act on, and brings its
// amount within the limits.
bool editor_condition_pick(int32_t slot) {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    if (e == nullptr || !offered_condition(slot)) return false;
    if (slot == TRIGGER_COND_COUNTDOWN && !editor_countdown_allowed()) return false;
    ScenarioEditor& d = ed();
    d.condition_slot = slot;
    d.slider_time = 0;
    TriggerCondition& c = e->trigger.conditions[slot];
    c.on = 1;
    const TriggerConditionLimits& l = TRIGGER_CONDITION_LIMITS[slot];
    c.amount = std::max(c.amount, l.min_amount);
    // A maximum of 0 marks a condition without an adjustable amount, so it must not be used as a
    // cap; editor_condition_set_amount refuses such slots.
    if (l.max_amount > 0) c.amount = std::min(c.amount, l.max_amount);
    return true;
}

bool editor_condition_switch_off(int32_t slot, uint32_t now) {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    if (e == nullptr || slot < 0 || slot >= TRIGGER_CONDITIONS) return false;
    const ScenarioEditor& d = ed();
    // Refuses to switch off within the quiet time after the slider was used; a slider_time of 0,
    // as set on picking a condition, skips this test.
    if (d.slider_time != 0 && now - d.slider_time < CONDITION_SLIDER_QUIET_MS) return false;
    e->trigger.conditions[slot].on = 0;
    return true;
}

// Switches off the currently selected slot at once, without the quiet-time test of
// editor_condition_switch_off.
void editor_condition_clear() {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    const int32_t slot = ed().condition_slot;
    if (e != nullptr && slot >= 0 && slot < TRIGGER_CONDITIONS) e->trigger.conditions[slot].on = 0;
}

bool editor_condition_set_amount(int32_t amount) {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    const int32_t slot = ed().condition_slot;
    if (e == nullptr || slot < 0 || slot >= TRIGGER_CONDITIONS) return false;
    const TriggerConditionLimits& l = TRIGGER_CONDITION_LIMITS[slot];
    if (l.max_amount <= 0) return false;
    // The clamp works on the full 32-bit amount, so a value too large for 16 bits ends at the
    // maximum instead of wrapping.
    e->trigger.conditions[slot].amount = static_cast<int16_t>(std::clamp<int32_t>(amount, l.min_amount, l.max_amount));
    return true;
}

void editor_condition_step_parameter() {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    const int32_t slot = ed().condition_slot;
    if (e == nullptr || slot < 0 || slot >= TRIGGER_CONDITIONS) return;
    TriggerCondition& c = e->trigger.conditions[slot];
    switch (TRIGGER_CONDITION_LIMITS[slot].parameter_kind) {
        case TRIGGER_PARAM_GOOD: {
            // From "all goods" (or a value off the cycle) the cycle starts at its first.
            const int32_t* at =
                std::find(std::begin(CONDITION_GOOD_CYCLE), std::end(CONDITION_GOOD_CYCLE), c.parameter);
            const int32_t i =
                at == std::end(CONDITION_GOOD_CYCLE) ? 0 : static_cast<int32_t>(at - CONDITION_GOOD_CYCLE);
            // The remainder closes the cycle: after good 24, the last entry, comes good 10 again.
            c.parameter = static_cast<uint8_t>(CONDITION_GOOD_CYCLE[(i + 1) % CONDITION_GOOD_CYCLE_LENGTH]);
            break;
        }
        // Steps through 0 for any player and 1 to 4, then returns to 0.
        case TRIGGER_PARAM_PLAYER: c.parameter = static_cast<uint8_t>(c.parameter >= 4 ? 0 : c.parameter + 1); break;
        default: break;
    }
}

void editor_toggle_all_conditions() {
    if (ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER))
        e->trigger.all_conditions = e->trigger.all_conditions != 0 ? 0 : 1;
}

// Drops the date condition when any other condition is enabled, and keeps it when it is the only
// one, so that confirming never leaves the trigger without a condition it had.
void editor_conditions_confirm() {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    if (e == nullptr) return;
    TriggerCondition* c = e->trigger.conditions;
    if (!c[TRIGGER_COND_DATE].on) return;
    for (int32_t slot = 1; slot < TRIGGER_CONDITIONS; ++slot)
        if (c[slot].on) {
            c[TRIGGER_COND_DATE].on = 0;
            return;
        }
}

// Stores the year and releases the event before sorting. The conditions are left as they are,
// since editor_conditions_confirm handles those separately.
void editor_trigger_confirm(int32_t year) {
    ScenarioEvent* e = edited_of_kind(EVENT_TRIGGER);
    if (e == nullptr) return;
    e->year = held_year(year);
    sc().editor_event = -1;
    scenario_sort_events();
}

// Restores the picker fields to the defaults of a fresh ScenarioEditor. They are copied one by one
// because assigning the whole object would also lose the selected row, scroll positions and
// condition slot; a new picker field must be added here.
void editor_picker_reset() {
    ScenarioEditor& e = g_scenario_editor;
    const ScenarioEditor fresh;
    e.picker_mode = fresh.picker_mode;
    e.picker_category = fresh.picker_category;
    e.picker_sub = fresh.picker_sub;
    e.picker_mood = fresh.picker_mood;
    std::fill(std::begin(e.picker_list), std::end(e.picker_list), 0);
    e.picker_count = fresh.picker_count;
    e.picker_top = fresh.picker_top;
    e.picker_row = fresh.picker_row;
    e.picker_message = fresh.picker_message;
    e.picker_visible = fresh.picker_visible;
    e.picker_width = fresh.picker_width;
    e.picker_last_row = fresh.picker_last_row;
    e.picker_last_time = fresh.picker_last_time;
}

}  // namespace vk
