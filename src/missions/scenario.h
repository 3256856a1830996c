// The scenario of the map in play: its start values, availability switches
// and up to 200 dated events (invasions, messages and triggers), saved as
// chunks of maps, scenarios and saved games; the trigger vocabulary; and the
// small record operations other parts of the game call. The runtime that
// works through the events and the editor use the same record.
#pragma once

#include "missions/availability.h"

#include <cstddef>
#include <cstdint>

namespace vk {

class SaveChunkTable;

constexpr int32_t SCENARIO_EVENTS = 200;
constexpr int32_t TRIGGER_CONDITIONS = 40;
constexpr int32_t SCENARIO_MAP_NAME_SIZE = 128;
constexpr int32_t SCENARIO_GOODS = 25;
constexpr int32_t SCENARIO_TROOP_CLASSES = 10;
constexpr int32_t SCENARIO_SIEGE_UNITS = 6;  // catapults, trebuchets, siege towers, rams, shields, tunnellers
constexpr int32_t SCENARIO_GROUP_SWITCHES = 100;
constexpr int32_t SCENARIO_BUILDING_SWITCHES = 350;
constexpr int32_t SCENARIO_ITEM_SWITCHES = 49;  // by build-menu page 0..48
constexpr int32_t SCENARIO_FEATURE_SWITCHES = 7;
constexpr int32_t SCENARIO_PANEL_OPTIONS = 3;
constexpr int32_t SCENARIO_TRADE_SETTINGS = 20;  // 0..19
constexpr int32_t SCENARIO_NEW_YEAR = 1066;
constexpr int32_t INVASION_TROOP_SLOTS = 16;
// The most of one troop count in a scenario: every person slot of the table.
constexpr int32_t SCENARIO_TROOP_MAX = 1500;
// The latest year a scenario may be dated.
constexpr int32_t SCENARIO_YEAR_MAX = 9999;

enum EventKind : int32_t {
    EVENT_NONE = 0,
    EVENT_INVASION = 1,
    EVENT_MESSAGE = 2,
    EVENT_TRIGGER = 3,
};

// The condition slots of a trigger (the slot number is the condition).
enum TriggerConditionSlot : int32_t {
    TRIGGER_COND_DATE = 0,
    TRIGGER_COND_POPULATION = 1,
    TRIGGER_COND_LORD_KILLED = 2,
    TRIGGER_COND_LORD_FLAG = 3,
    TRIGGER_COND_GOLD = 4,
    TRIGGER_COND_FOOD = 5,
    TRIGGER_COND_WEAPONS = 6,
    TRIGGER_COND_MATERIALS = 7,
    TRIGGER_COND_NO_ENEMY_TROOPS = 8,
    TRIGGER_COND_CAMP_ENCLOSED = 9,
    TRIGGER_COND_NO_WOLVES = 10,
    TRIGGER_COND_ENEMY_TROOPS_PRESENT = 11,
    TRIGGER_COND_NO_UNITS_LEFT = 12,
    TRIGGER_COND_UNITS_LOST = 13,
    TRIGGER_COND_ENEMIES_KILLED = 14,
    TRIGGER_COND_ATTACK_REPELLED = 15,
    TRIGGER_COND_WEAPONS_2 = 17,
    TRIGGER_COND_CATTLE_FARMS = 18,
    TRIGGER_COND_WORKING_INNS = 19,
    TRIGGER_COND_LORD_COUNTER = 20,
    TRIGGER_COND_ALE_COVERAGE = 21,
    TRIGGER_COND_FEAR_BELOW = 22,
    TRIGGER_COND_FEAR_ABOVE = 23,
    TRIGGER_COND_COUNTDOWN = 39,
};

// What a condition's parameter names.
enum TriggerParameterKind : int32_t {
    TRIGGER_PARAM_NONE = 0,
    TRIGGER_PARAM_GOOD = 1,
    TRIGGER_PARAM_PLAYER = 2,
};

// The editor's limits of one condition slot.
struct TriggerConditionLimits {
    int16_t min_amount;
    int16_t max_amount;
    int16_t scale;
    int16_t parameter_kind;
};
extern const TriggerConditionLimits TRIGGER_CONDITION_LIMITS[TRIGGER_CONDITIONS];

enum TriggerAction : int32_t {
    TRIGGER_ACTION_VICTORY = 0,
    TRIGGER_ACTION_DEFEAT = 1,
    TRIGGER_ACTION_MESSAGE = 2,
    TRIGGER_ACTION_HOLD_WOLF_PACKS = 3,
    TRIGGER_ACTION_RELEASE_WOLF_PACKS = 4,
    TRIGGER_ACTION_FAIR = 5,
    TRIGGER_ACTION_FREEZE_TIME = 6,
    TRIGGER_ACTION_RESUME_TIME = 7,
    TRIGGER_ACTION_TAKE_OVER_LORDS = 8,
    TRIGGER_ACTION_ENABLE_PANEL_OPTION = 9,
    TRIGGER_ACTION_NONE_10 = 10,
    TRIGGER_ACTION_PLAGUE = 11,
    TRIGGER_ACTION_WHEAT_BLIGHT = 12,
    TRIGGER_ACTION_HOPS_BLIGHT = 13,
    TRIGGER_ACTION_APPLE_BLIGHT = 14,
    TRIGGER_ACTION_TREE_BLIGHT = 15,
    TRIGGER_ACTION_RABBITS = 16,
    TRIGGER_ACTION_WOLVES = 17,
    TRIGGER_ACTION_BANDITS = 18,
    TRIGGER_ACTION_MAD_COWS = 19,
    TRIGGER_ACTION_ARCHERS = 20,
    TRIGGER_ACTION_MARRIAGE = 21,
    TRIGGER_ACTION_JESTER = 22,
    TRIGGER_ACTION_MISSION_SCRIPT = 23,
    TRIGGER_ACTION_ATTACK_WARNINGS_ON = 24,
    TRIGGER_ACTION_ATTACK_WARNINGS_OFF = 25,
    TRIGGER_ACTION_MESSAGE_THEN_VICTORY = 26,
    TRIGGER_ACTION_MESSAGE_THEN_DEFEAT = 27,
    TRIGGER_ACTION_STOP_INVASIONS = 28,
    TRIGGER_ACTION_BREAD_STOLEN = 29,
    TRIGGER_ACTION_FIRE = 30,
    TRIGGER_ACTION_LAST = 30,
};

// The actions whose message field holds a count or a percentage.
bool trigger_action_takes_count(int32_t action);

// One trigger condition (4 bytes as saved).
struct TriggerCondition {
    int16_t amount;
    uint8_t parameter;  // a good or a player (1..4 names player p + 1; 0 any)
    uint8_t on;         // 1 enabled
};
static_assert(sizeof(TriggerCondition) == 4);

// The bytes from offset 20 of a trigger.
struct TriggerBody {
    int32_t action;                                   // 20: TriggerAction
    int16_t all_conditions;                           // 24: 1 every enabled condition, 0 any one
    uint8_t repeat_delay;                             // 26: months until a repeating action comes again, 0 once
    uint8_t repeats_left;                             // 27: 10 endless
    TriggerCondition conditions[TRIGGER_CONDITIONS];  // 28
};
static_assert(sizeof(TriggerBody) == 168);

// The bytes from offset 20 of an invasion.
struct InvasionBody {
    int32_t troops[INVASION_TROOP_SLOTS];  // 20
    int32_t spare;                         // 84: always 0
    int32_t entry_choice;                  // 88: 0 a random signposted slot, 1..8 slot 0..7, above 8 slot 7
    int32_t first_year;                    // 92
    int32_t repeat_months;                 // 96: 0 once
    int32_t lord;                          // 100: attacking enemy lord 0..3
    uint8_t unused[84];                    // 104
};
static_assert(sizeof(InvasionBody) == 168);

// One dated event: 188 bytes, saved byte for byte in chunk 1063.
struct ScenarioEvent {
    int32_t month;    // 0: 0..11
    int32_t year;     // 4
    int32_t kind;     // 8: EventKind
    int16_t fired;    // 12
    int16_t warned;   // 14
    int32_t message;  // 16: message number, or a count for some actions
    union {
        TriggerBody trigger;
        InvasionBody invasion;
    };
};
static_assert(sizeof(ScenarioEvent) == 188);
static_assert(offsetof(ScenarioEvent, kind) == 8);
static_assert(offsetof(ScenarioEvent, fired) == 12);
static_assert(offsetof(ScenarioEvent, warned) == 14);
static_assert(offsetof(ScenarioEvent, message) == 16);
static_assert(offsetof(ScenarioEvent, trigger) == 20);
static_assert(offsetof(ScenarioEvent, trigger) + offsetof(TriggerBody, conditions) == 28);
static_assert(offsetof(ScenarioEvent, invasion) + offsetof(InvasionBody, entry_choice) == 88);
static_assert(offsetof(ScenarioEvent, invasion) + offsetof(InvasionBody, lord) == 100);

// The scenario of the map in play. Each field saved as a chunk is a file
// format (its chunk in brackets).
struct Scenario {
    char map_name[SCENARIO_MAP_NAME_SIZE];                 // (1089) the running map's file name
    int32_t start_year;                                    // (1056)
    int32_t start_month;                                   // (1057) 0..11
    int32_t starting_goods[SCENARIO_GOODS];                // (1058) by good
    int32_t starting_troops[SCENARIO_TROOP_CLASSES];       // (1059) by troop class
    int32_t starting_siege[SCENARIO_SIEGE_UNITS];          // (1067) the second troop row
    int32_t trade_setting;                                 // (1060) 0..19
    int32_t start_popularity;                              // (1061) start popularity / 10
    int16_t group_switches[SCENARIO_GROUP_SWITCHES];       // (1073) 1 allowed
    int16_t building_allowed[SCENARIO_BUILDING_SWITCHES];  // by build code, derived from the group switches
    int16_t item_allowed[SCENARIO_ITEM_SWITCHES];          // by build-menu page, derived from the group switches
    int32_t group_count;                                   // rows of the group table, stored by the reset
    int16_t feature_switches[SCENARIO_FEATURE_SWITCHES];   // (1085)
    int16_t panel_options[SCENARIO_PANEL_OPTIONS];         // (1086, 1087, 1088)
    int32_t event_count;                                   // (1062) 0..200
    ScenarioEvent events[SCENARIO_EVENTS];                 // (1063) sorted by date
    int32_t condition_status[SCENARIO_EVENTS][TRIGGER_CONDITIONS];  // (1064)
    int32_t market_settings[SCENARIO_GOODS];                        // (1065) 1 traded
    int32_t scenario_class;     // 0 no outcome, 1 an outcome trigger, 2 forces on a siege map, 3 forces elsewhere
    int32_t countdown_start;    // (1090) ticks
    int32_t countdown_left;     // (1080)
    int32_t countdown_running;  // (1081)
    int32_t victory_kind;       // 1 population, 2 gold, 3 goods goal met
    // The score of a won mission (not saved; the victory screen reads it).
    int32_t score_total;  // -1 until computed
    int32_t score_months_left;
    int32_t score_months_points;  // months left x 100
    int32_t score_line_count;     // 0..6
    int32_t score_line_surplus[7];
    int32_t score_line_points[7];
    int32_t score_line_good[7];  // 15 the gold goal, -1 the population goal
    int32_t score_army_points;
    int32_t score_army_lost_percent;
    int32_t score_player_one_total;
    int32_t score_player_one_troops;
    int32_t score_player_two_lost;
    int32_t score_surplus;  // the economic score's goods
    int32_t score_surplus_points;
    // The editor's working fields.
    int32_t editor_event;  // the event being edited, -1 none
    int32_t editor_page;
};

extern Scenario g_scenario;

// The three game-wide panel option flags (the fletcher's, pole turner's and
// blacksmith's second products), saved as chunks 1068, 1071 and 1072.
extern int32_t panel_option_flags[SCENARIO_PANEL_OPTIONS];

// Hooks the checks of the scenario's chunks into the table: every count,
// kind, date, troop count and text index of a loaded scenario is checked
// before the file replaces anything.
void set_scenario_chunk_checks(SaveChunkTable& table);
// One event's values are usable (kind, date, message number, action,
// condition parameters, invasion troops and lord). `conditions_checked`:
// false for files older than the 40-condition layout.
bool scenario_event_valid(const ScenarioEvent& e, bool conditions_checked);

// While set, in single player, the calendar stands still and no plant grows
// (a field of the game tick, which saves it).
extern int32_t& time_frozen;
// The map editor's own time-freeze switch (toggled with time_frozen).
extern int32_t editor_time_frozen;
// The scenario editor screen shows its three extra settings (local).
extern int16_t scenario_editor_extra_controls;
// While set, invasions come without their warning video and speech
// (chunk 1076); a new game clears it.
extern int32_t attack_warnings_off;

// The state of the outcome popup of a won or lost scenario: 0 none, 1 the
// won scenario's continue-or-finish question waits, 2 the player plays on.
extern int32_t outcome_popup_state;

// Sorts the dated events by year, then month, then kind (invasions before
// messages before triggers); events of equal keys keep their order.
void scenario_sort_events();
// Adds an event at the end and sorts; false when 200 events are held or
// the event is not usable.
bool scenario_add_event(const ScenarioEvent& e);
// The per-tick scenario runtime (outcome countdown, dated events, invasions,
// messages and triggers).
void scenario_tick();
// Copies the scenario's trade setting, the default market prices and the
// market switches into the game block.
void scenario_apply_start_values();
// The scenario holds an invasion event.
bool scenario_has_invasion();
// In the campaigns and custom scenarios, the index of the first defeat
// trigger with its date condition on (the time limit), else -1.
int32_t scenario_deadline_trigger_index();
// Marks every victory and defeat trigger fired.
void scenario_mark_outcome_triggers_fired();
// Appends a defeat trigger (lord killed) dated one month from now.
void scenario_add_next_month_defeat();
// Appends the defeat and victory triggers of a siege for side 1 (defending)
// or 2 (attacking); any other side appends nothing.
void scenario_add_siege_outcome_triggers(int32_t side);
// Sets the scenario class, the calendar to the start date and clears the
// fired and warned marks.
void scenario_classify();
// A new scenario's defaults (the editor's new map).
void scenario_new();
// Clears the record before a map is loaded into it: no events, no goods or
// troops, a new scenario's date and popularity, everything allowed.
void scenario_clear();

}  // namespace vk
