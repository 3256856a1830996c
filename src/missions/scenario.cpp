/*
 * Holds the one running scenario and the rules its event table must meet: dated messages,
 * invasions and triggers. File chunks are checked by the validators that set_scenario_chunk_checks
 * registers, which end in the same scenario_event_valid that scenario_add_event uses. Events are
 * appended at the end of the table and then sorted by date, with their condition results moved
 * alongside. scenario_classify derives the scenario's class from events, starting forces and
 * placed persons, and also sets the calendar and clears the events' fired and warned marks.
 * scenario_clear wipes everything to defaults, while scenario_new resets a smaller set of fields
 * for the editor.
 */
#include "missions/scenario.h"

#include "buildings/lords.h"
#include "missions/message_library.h"
#include "missions/scenario_editor.h"
#include "people/chimps.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_chunk_table.h"
#include "net/game_facts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

// Shared by everything below. Only the first event_count entries of its events and
// condition_status are meaningful, and the same index in both arrays belongs to the same event.
Scenario g_scenario;
int32_t panel_option_flags[SCENARIO_PANEL_OPTIONS] = {};

// --- The scenario runtime, the message queue and the editor ---
int32_t editor_time_frozen = 0;
int32_t attack_warnings_off = 0;
int32_t outcome_popup_state = 0;
int16_t scenario_editor_extra_controls = 0;

// Minimum, maximum, display scale and parameter kind of each condition slot.
const TriggerConditionLimits TRIGGER_CONDITION_LIMITS[TRIGGER_CONDITIONS] = {
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 0 date
    {10, 500, 1, TRIGGER_PARAM_NONE},    // 1 population
    {0, 0, 1, TRIGGER_PARAM_PLAYER},     // 2 lord killed
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 3 lord flag
    {1, 25000, 1, TRIGGER_PARAM_NONE},   // 4 gold
    {1, 10000, 1, TRIGGER_PARAM_GOOD},   // 5 food
    {1, 10000, 1, TRIGGER_PARAM_GOOD},   // 6 weapons
    {1, 10000, 1, TRIGGER_PARAM_GOOD},   // 7 materials
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 8 no enemy troops
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 9 camp enclosed
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 10 no wolves
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 11 enemy troops present
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 12 no units left
    {1, 1000, 1, TRIGGER_PARAM_PLAYER},  // 13 units lost
    {1, 1000, 1, TRIGGER_PARAM_PLAYER},  // 14 enemies killed
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 15 attack repelled
    {1, 100, 1, TRIGGER_PARAM_NONE},     // 16
    {1, 10000, 1, TRIGGER_PARAM_GOOD},   // 17 weapons, second slot
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 18 cattle farms
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 19 working inns
    {0, 100, 1, TRIGGER_PARAM_NONE},     // 20 lord counter
    {0, 100, 1, TRIGGER_PARAM_NONE},     // 21 ale coverage
    {1, 5, 1, TRIGGER_PARAM_NONE},       // 22 fear below
    {1, 5, 1, TRIGGER_PARAM_NONE},       // 23 fear above
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 24
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 25
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 26
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 27
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 28
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 29
    {1, 100, 1, TRIGGER_PARAM_NONE},     // 30
    {1, 10, 1, TRIGGER_PARAM_NONE},      // 31
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 32
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 33
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 34
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 35
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 36
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 37
    {0, 0, 1, TRIGGER_PARAM_NONE},       // 38
    {0, 60, 1, TRIGGER_PARAM_NONE},      // 39 countdown
};

// Decides how an event's message field is read: for these actions it is a count or percentage, for
// the others a message number. scenario_event_valid picks its range by this answer, so an action
// added here also changes which files are accepted.
bool trigger_action_takes_count(int32_t action) {
    switch (action) {
        case TRIGGER_ACTION_RELEASE_WOLF_PACKS:
        case TRIGGER_ACTION_PLAGUE:
        case TRIGGER_ACTION_WOLVES:
        case TRIGGER_ACTION_BANDITS:
        case TRIGGER_ACTION_ARCHERS:
        case TRIGGER_ACTION_BREAD_STOLEN:
        case TRIGGER_ACTION_FIRE: return true;
        default: return false;
    }
}

namespace {

// The highest player parameter of a condition (1..4 name players 2..5).
constexpr int32_t TRIGGER_PLAYER_MAX = 4;
// A count or percentage carried in a trigger's message field.
constexpr int32_t TRIGGER_COUNT_MAX = 10000;
// The endless repeat count.
constexpr int32_t TRIGGER_REPEAT_ENDLESS = 10;
// The highest attacking lord of an invasion.
constexpr int32_t INVASION_LORD_MAX = 3;

// The flag decides whether a message followed by defeat counts as an outcome. scenario_classify
// leaves it out and scenario_mark_outcome_triggers_fired includes it, so the two see different
// sets of triggers.
bool is_outcome_action(int32_t action, bool with_message_defeat) {
    return action == TRIGGER_ACTION_VICTORY || action == TRIGGER_ACTION_DEFEAT ||
           action == TRIGGER_ACTION_MESSAGE_THEN_VICTORY ||
           (with_message_defeat && action == TRIGGER_ACTION_MESSAGE_THEN_DEFEAT);
}

// A trigger dated one month after the calendar's month, not fired, every
// condition off.
ScenarioEvent next_month_trigger(int32_t action, int16_t all_conditions) {
    const GameBlock& g = g_lords_state.game;
    ScenarioEvent e{};
    e.kind = EVENT_TRIGGER;
    e.month = g.scenario_month + 1;
    e.year = g.scenario_year;
    // Months run 0..11, so December rolls over: month 11 of year 1100 gives 12, which becomes
    // month 0 of 1101.
    if (e.month > 11) {
        e.month = 0;
        ++e.year;
    }
    e.trigger.action = action;
    e.trigger.all_conditions = all_conditions;
    return e;
}

// Appends without sorting; false when the table is full.
bool append_event(const ScenarioEvent& e) {
    Scenario& s = g_scenario;
    // The table is full at SCENARIO_EVENTS entries. The check for a negative count keeps the write
    // below inside the array as well.
    if (s.event_count < 0 || s.event_count >= SCENARIO_EVENTS) return false;
    s.events[s.event_count] = e;
    // The slot may still hold the results of an earlier event, because scenario_new only sets the
    // count to 0 and leaves the old rows in place.
    std::memset(s.condition_status[s.event_count], 0, sizeof s.condition_status[0]);
    ++s.event_count;
    return true;
}

// Copies the bytes out instead of casting the pointer, since chunk data need not be aligned for an
// int32_t. The index counts words, not bytes: index 3 reads bytes 12..15. Callers check the size
// first.
int32_t i32_at(const uint8_t* data, uint32_t index) {
    int32_t v;
    std::memcpy(&v, data + 4 * index, 4);
    return v;
}

// Both bounds are inclusive. The size test comes first, so a chunk of the wrong length is refused
// before any of it is read.
bool one_i32_in(const uint8_t* data, uint32_t size, int32_t lo, int32_t hi) {
    return size == 4 && i32_at(data, 0) >= lo && i32_at(data, 0) <= hi;
}

// The chunk must hold exactly `count` words: with a count of 5, 20 bytes pass and 24 are refused.
// A single word outside lo..hi refuses the whole chunk.
bool i32s_in(const uint8_t* data, uint32_t size, uint32_t count, int32_t lo, int32_t hi) {
    if (size != 4 * count) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (i32_at(data, i) < lo || i32_at(data, i) > hi) return false;
    return true;
}

bool validate_start_year(const uint8_t* d, uint32_t n, const StagedChunks&) {
    return one_i32_in(d, n, 0, SCENARIO_YEAR_MAX);
}
bool validate_start_month(const uint8_t* d, uint32_t n, const StagedChunks&) { return one_i32_in(d, n, 0, 11); }
bool validate_goods(const uint8_t* d, uint32_t n, const StagedChunks&) {
    return i32s_in(d, n, SCENARIO_GOODS, 0, INT32_MAX);
}
bool validate_troops(const uint8_t* d, uint32_t n, const StagedChunks&) {
    return i32s_in(d, n, SCENARIO_TROOP_CLASSES, 0, SCENARIO_TROOP_MAX);
}
bool validate_siege_units(const uint8_t* d, uint32_t n, const StagedChunks&) {
    return i32s_in(d, n, SCENARIO_SIEGE_UNITS, 0, SCENARIO_TROOP_MAX);
}
// The setting is an index, so its highest accepted value is one below the number of settings.
bool validate_trade_setting(const uint8_t* d, uint32_t n, const StagedChunks&) {
    return one_i32_in(d, n, 0, SCENARIO_TRADE_SETTINGS - 1);
}
bool validate_start_popularity(const uint8_t* d, uint32_t n, const StagedChunks&) { return one_i32_in(d, n, 0, 1000); }
// Unlike an index, the count may equal SCENARIO_EVENTS: that is a full table, to which
// append_event adds nothing more.
bool validate_event_count(const uint8_t* d, uint32_t n, const StagedChunks&) {
    return one_i32_in(d, n, 0, SCENARIO_EVENTS);
}
bool validate_countdown(const uint8_t* d, uint32_t n, const StagedChunks&) { return one_i32_in(d, n, 0, INT32_MAX); }
bool validate_flag(const uint8_t* d, uint32_t n, const StagedChunks&) { return one_i32_in(d, n, 0, 1); }

// The events that the count of the same file (or, when the file has no
// count, the running one) says are held.
bool validate_events(const uint8_t* d, uint32_t n, const StagedChunks& staged) {
    // The chunk is the whole fixed-size table however few events are in use. Entries past the
    // count are not looked at.
    if (n != sizeof(g_scenario.events)) return false;
    uint32_t count_size = 0;
    const uint8_t* count_data = staged.find(1062, &count_size);
    int32_t count = g_scenario.event_count;
    if (count_data != nullptr) {
        if (count_size != 4) return false;
        count = i32_at(count_data, 0);
    }
    // This covers the running count as well as one from the file. Together with the size check
    // above it keeps the loop's reads inside the chunk.
    if (count < 0 || count > SCENARIO_EVENTS) return false;
    // Older files hold 20 conditions per trigger: the conditions their
    // conversion will make are the ones checked.
    const bool old_layout = staged.version <= 153;
    for (int32_t i = 0; i < count; ++i) {
        ScenarioEvent e;
        // Works on a copy, so the layout upgrade below changes only this local event and the
        // staged bytes stay as they were read.
        std::memcpy(&e, d + static_cast<size_t>(i) * sizeof e, sizeof e);
        if (old_layout && e.kind == EVENT_TRIGGER) scenario_upgrade_trigger_layout(e);
        if (!scenario_event_valid(e, true)) return false;
    }
    return true;
}

// The map name ends inside its 128 bytes.
bool validate_map_name(const uint8_t* d, uint32_t n, const StagedChunks&) {
    return n == SCENARIO_MAP_NAME_SIZE && std::memchr(d, 0, n) != nullptr;
}

}  // namespace

// Checks one event without changing it; the date is checked for every kind, the rest by kind. With
// conditions_checked false a trigger's condition slots are skipped, but its action, message field
// and repeat count are still checked. An unknown kind is refused.
bool scenario_event_valid(const ScenarioEvent& e, bool conditions_checked) {
    if (e.month < 0 || e.month > 11 || e.year < 0 || e.year > SCENARIO_YEAR_MAX) return false;
    switch (e.kind) {
        case EVENT_MESSAGE: return e.message >= 0 && e.message < MESSAGE_SLOTS;
        case EVENT_INVASION: {
            const InvasionBody& v = e.invasion;
            // One class outside 0..SCENARIO_TROOP_MAX refuses the invasion; an invasion with all
            // classes at 0 passes this test.
            for (int32_t t : v.troops)
                if (t < 0 || t > SCENARIO_TROOP_MAX) return false;
            return v.lord >= 0 && v.lord <= INVASION_LORD_MAX && v.entry_choice >= 0 && v.repeat_months >= 0;
        }
        case EVENT_TRIGGER: {
            const TriggerBody& t = e.trigger;
            if (t.action < 0 || t.action > TRIGGER_ACTION_LAST) return false;
            // The message field has two meanings here. For an action that takes a count it must be
            // 0..10000, or 0..100 for stolen bread, so -1 is refused. For any other action -1 is
            // accepted beside the message numbers 0..MESSAGE_SLOTS - 1.
            if (trigger_action_takes_count(t.action)) {
                if (e.message < 0 || e.message > TRIGGER_COUNT_MAX) return false;
                // The share of food stolen is a percentage.
                if (t.action == TRIGGER_ACTION_BREAD_STOLEN && e.message > 100) return false;
            } else if (e.message < -1 || e.message >= MESSAGE_SLOTS) {
                return false;
            }
            if (t.repeats_left > TRIGGER_REPEAT_ENDLESS) return false;
            if (!conditions_checked) return true;
            // The slots are checked whether they are switched on or not, so a bad parameter in an
            // unused slot still refuses the event. The parameter's meaning comes from the slot's
            // row in the limits table: a good must be below SCENARIO_GOODS, a player at most 4.
            // The value's minimum and maximum from that table are not applied here.
            for (int32_t slot = 0; slot < TRIGGER_CONDITIONS; ++slot) {
                const TriggerCondition& c = t.conditions[slot];
                if (c.on > 1) return false;
                const int32_t kind = TRIGGER_CONDITION_LIMITS[slot].parameter_kind;
                if (kind == TRIGGER_PARAM_GOOD && c.parameter >= SCENARIO_GOODS) return false;
                if (kind == TRIGGER_PARAM_PLAYER && c.parameter > TRIGGER_PLAYER_MAX) return false;
            }
            return true;
        }
        default: return false;
    }
}

// The numbers are the chunk ids of the saved data. validate_events looks up 1062 itself to learn
// the event count, so that id must stay the same in both places. Chunks 1080 and 1090 share one
// check, any value from 0 up.
void set_scenario_chunk_checks(SaveChunkTable& t) {
    t.set_validator(1056, validate_start_year);
    t.set_validator(1057, validate_start_month);
    t.set_validator(1058, validate_goods);
    t.set_validator(1059, validate_troops);
    t.set_validator(1067, validate_siege_units);
    t.set_validator(1060, validate_trade_setting);
    t.set_validator(1061, validate_start_popularity);
    t.set_validator(1062, validate_event_count);
    t.set_validator(1063, validate_events);
    t.set_validator(1089, validate_map_name);
    t.set_validator(1080, validate_countdown);
    t.set_validator(1090, validate_countdown);
    t.set_validator(1081, validate_flag);
}

// Orders the events by year, then month, then kind. The sort is stable, so two triggers of the
// same month keep the order in which they were added. Positions change, so an event index taken
// before the call may name another event afterwards.
void scenario_sort_events() {
    Scenario& s = g_scenario;
    const int32_t n = std::clamp(s.event_count, 0, SCENARIO_EVENTS);
    // The condition results travel with their events.
    struct Pair {
        ScenarioEvent event;
        int32_t status[TRIGGER_CONDITIONS];
    };
    // Static storage keeps a table of this size off the stack, which also means the function can't
    // be entered a second time while it is running.
    static Pair scratch[SCENARIO_EVENTS];
    for (int32_t i = 0; i < n; ++i) {
        scratch[i].event = s.events[i];
        std::memcpy(scratch[i].status, s.condition_status[i], sizeof scratch[i].status);
    }
    std::stable_sort(scratch, scratch + n, [](const Pair& a, const Pair& b) {
        if (a.event.year != b.event.year) return a.event.year < b.event.year;
        if (a.event.month != b.event.month) return a.event.month < b.event.month;
        return a.event.kind < b.event.kind;
    });
    for (int32_t i = 0; i < n; ++i) {
        s.events[i] = scratch[i].event;
        std::memcpy(s.condition_status[i], scratch[i].status, sizeof scratch[i].status);
    }
}

bool scenario_add_event(const ScenarioEvent& e) {
    // Validation runs first, so a refused event leaves the table untouched; a full table also
    // returns false without sorting.
    if (!scenario_event_valid(e, true) || !append_event(e)) return false;
    scenario_sort_events();
    return true;
}

bool scenario_has_invasion() {
    const Scenario& s = g_scenario;
    for (int32_t i = 0; i < std::clamp(s.event_count, 0, SCENARIO_EVENTS); ++i)
        if (s.events[i].kind == EVENT_INVASION) return true;
    return false;
}

// Returns the first defeat trigger, with or without a message, whose date condition is on. In a
// table sorted by scenario_sort_events that is the earliest dated one. It gives -1 when there is
// none or when the game mode is not military, custom or economic.
int32_t scenario_deadline_trigger_index() {
    const int32_t mode = g_game_facts.game_mode;
    if (mode != GAME_MODE_MILITARY && mode != GAME_MODE_CUSTOM && mode != GAME_MODE_ECONOMIC) return -1;
    const Scenario& s = g_scenario;
    for (int32_t i = 0; i < std::clamp(s.event_count, 0, SCENARIO_EVENTS); ++i) {
        const ScenarioEvent& e = s.events[i];
        if (e.kind != EVENT_TRIGGER) continue;
        if (e.trigger.action != TRIGGER_ACTION_DEFEAT && e.trigger.action != TRIGGER_ACTION_MESSAGE_THEN_DEFEAT)
            continue;
        if (e.trigger.conditions[TRIGGER_COND_DATE].on) return i;
    }
    return -1;
}

// Sets the fired mark on victory and defeat triggers without carrying out their actions.
// scenario_classify clears these marks again, so it must not run afterwards if they are to last.
void scenario_mark_outcome_triggers_fired() {
    Scenario& s = g_scenario;
    for (int32_t i = 0; i < std::clamp(s.event_count, 0, SCENARIO_EVENTS); ++i) {
        ScenarioEvent& e = s.events[i];
        if (e.kind == EVENT_TRIGGER && is_outcome_action(e.trigger.action, true)) e.fired = 1;
    }
}

void scenario_add_next_month_defeat() {
    ScenarioEvent e = next_month_trigger(TRIGGER_ACTION_DEFEAT, 1);
    e.trigger.conditions[TRIGGER_COND_LORD_KILLED].on = 1;
    if (append_event(e)) {
        g_scenario.editor_event = g_scenario.event_count - 1;
        g_scenario.editor_page = 3;
    }
    scenario_sort_events();
}

// Side 1 gets a defeat with two conditions, no units left and lord killed, and all_conditions 0;
// side 2 gets only no units left, with all_conditions 1. Both get a victory on attack repelled, to
// which side 2 adds the lord flag. The pair shares date and kind, so the stable sort keeps the
// defeat ahead of the victory. Any other side adds nothing and only sorts.
void scenario_add_siege_outcome_triggers(int32_t side) {
    if (side == 1 || side == 2) {
        ScenarioEvent defeat = next_month_trigger(TRIGGER_ACTION_DEFEAT, side == 1 ? 0 : 1);
        ScenarioEvent victory = next_month_trigger(TRIGGER_ACTION_VICTORY, 0);
        defeat.trigger.conditions[TRIGGER_COND_NO_UNITS_LEFT].on = 1;
        if (side == 1) defeat.trigger.conditions[TRIGGER_COND_LORD_KILLED].on = 1;
        victory.trigger.conditions[TRIGGER_COND_ATTACK_REPELLED].on = 1;
        if (side == 2) victory.trigger.conditions[TRIGGER_COND_LORD_FLAG].on = 1;
        append_event(defeat);
        append_event(victory);
    }
    scenario_sort_events();
}

void scenario_classify() {
    Scenario& s = g_scenario;
    const int32_t n = std::clamp(s.event_count, 0, SCENARIO_EVENTS);
    bool outcome = false, forces = false;
    for (int32_t i = 0; i < n; ++i) {
        const ScenarioEvent& e = s.events[i];
        if (e.kind == EVENT_INVASION) forces = true;
        if (e.kind == EVENT_TRIGGER && is_outcome_action(e.trigger.action, false)) outcome = true;
    }
    // Starting troops and siege units count as forces only for scenario type 0; invasions above
    // count for any type.
    if (scenario_type == 0) {
        for (int32_t t : s.starting_troops) forces |= t != 0;
        // Only the first five siege entries count. Entry 5 is left out here, and it is also the
        // one that scenario_new carries over.
        for (int32_t k = 0; k < 5; ++k) forces |= s.starting_siege[k] != 0;
    }
    // A person of a player above 1 placed on the map is also a force.
    const ChimpManager& people = g_chimp_manager;
    // Slot 0 is skipped, and the scan ends at the first match or is not entered when forces are
    // already known.
    for (int32_t c = 1; c < CHIMP_SLOTS && !forces; ++c)
        forces = people.slots[c].status != CHIMP_FREE && people.slots[c].player > 1;
    // Forces outrank outcomes: a type 0 scenario with an invasion and a victory trigger is class
    // 2, the same in another type is class 3. Without forces, an outcome trigger gives 1 and its
    // absence 0.
    s.scenario_class = forces ? (scenario_type == 0 ? 2 : 3) : (outcome ? 1 : 0);
    g_lords_state.set_cycle_counters(s.start_month, s.start_year);
    // The events start over as neither fired nor warned, so marks left from an earlier run or
    // stored with the map don't carry on.
    for (int32_t i = 0; i < n; ++i) s.events[i].fired = s.events[i].warned = 0;
}

void scenario_clear() {
    Scenario& s = g_scenario;
    // Everything becomes zero first, so the lines below set only the fields whose default is
    // something else. The switches and panel options start at 1, and editor_event needs -1 because
    // 0 is the index of the first event.
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.start_year = SCENARIO_NEW_YEAR;
    s.start_popularity = 100;
    s.editor_event = -1;
    for (int16_t& g : s.group_switches) g = 1;
    for (int16_t& f : s.feature_switches) f = 1;
    for (int16_t& p : s.panel_options) p = 1;
    scenario_reset_availability(s);
}

// Unlike scenario_clear this leaves fields it doesn't name as they are, among them
// feature_switches and panel_options. It also resets the running calendar and the editor's picker.
void scenario_new() {
    Scenario& s = g_scenario;
    const int32_t kept = s.starting_siege[5];
    s.start_year = SCENARIO_NEW_YEAR;
    s.start_month = 0;
    g_lords_state.set_cycle_counters(0, SCENARIO_NEW_YEAR);
    // The old events stay in memory, but the loops over the table stop at the count and so no
    // longer reach them.
    s.event_count = 0;
    std::memset(s.starting_goods, 0, sizeof s.starting_goods);
    std::memset(s.starting_troops, 0, sizeof s.starting_troops);
    std::memset(s.starting_siege, 0, sizeof s.starting_siege);
    // The memset clears the whole siege array, so the entry saved at the top has to be put back
    // after it.
    s.starting_siege[5] = kept;
    s.start_popularity = 100;
    for (int16_t& g : s.group_switches) g = 1;
    s.editor_event = -1;
    editor_picker_reset();
    // The editor's start-year field shows the new year.
    constexpr int32_t START_YEAR_FIELD = 10;
    char year[16];
    std::snprintf(year, sizeof year, "%d", s.start_year);
    g_edit_fields.set_text_field(START_YEAR_FIELD, year);
    scenario_reset_availability();
}

}  // namespace vk
