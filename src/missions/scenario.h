// The scenario of the map in play, its runtime and its editor: what the rest
// of the game calls of it so far.
#pragma once

#include "missions/availability.h"

#include <cstdint>

namespace vk {

constexpr int32_t SCENARIO_EVENT_SLOTS = 200;
constexpr int32_t SCENARIO_EVENT_BYTES = 188;
constexpr int32_t SCENARIO_GROUP_SWITCHES = 100;
constexpr int32_t SCENARIO_BUILD_CODES = 350;
constexpr int32_t SCENARIO_ITEMS = 49;
constexpr int32_t SCENARIO_FEATURE_SWITCHES = 7;
constexpr int32_t SCENARIO_PANEL_OPTIONS = 3;

// One dated event as the map stores it (188 bytes; its fields are read by
// offset until the record's own layout lands).
struct ScenarioEvent {
    uint8_t bytes[SCENARIO_EVENT_BYTES];
};
static_assert(sizeof(ScenarioEvent) == SCENARIO_EVENT_BYTES);

// The scenario of the map in play: what the game reads of it so far (the
// availability rules, the load fix-ups, the game-wide panel options).
struct Scenario {
    // The panel option flags (chunks 1068, 1071, 1072): [0] the fletcher
    // may make its second product (good 18), [1] the pole turner (good 20),
    // [2] the blacksmith (good 22), and a new blacksmith starts on good 22.
    // Game-wide and synchronised: every lord's buildings follow them.
    int32_t panel_option_flags[3] = {};
    // The map editor's own time-freeze switch (toggled with time_frozen).
    int32_t editor_time_frozen = 0;
    // The scenario editor screen shows its three extra settings (local).
    int16_t scenario_editor_extra_controls = 0;
    int32_t event_count = 0;
    ScenarioEvent events[SCENARIO_EVENT_SLOTS] = {};
    int16_t group_switches[SCENARIO_GROUP_SWITCHES] = {};  // 1 = the group's buildings allowed
    int32_t group_count = 0;
    int16_t building_allowed[SCENARIO_BUILD_CODES] = {};   // by build code
    int16_t item_allowed[SCENARIO_ITEMS] = {};             // by build-menu page
    int16_t feature_switches[SCENARIO_FEATURE_SWITCHES] = {};
    int16_t panel_options[SCENARIO_PANEL_OPTIONS] = {};
};

// The game-wide part under its older name.
using ScenarioState = Scenario;

extern Scenario g_scenario;

// While set, in single player, the calendar stands still and no plant grows
// (a field of the game tick, which saves it).
extern int32_t& time_frozen;
extern int32_t (&panel_option_flags)[3];
extern int32_t& editor_time_frozen;
extern int16_t& scenario_editor_extra_controls;
// While set, invasions come without their warning video and speech
// (chunk 1076); a new game clears it.
extern int32_t attack_warnings_off;

// The index of the scenario's deadline trigger, -1 when it has none.
extern int32_t scenario_deadline_trigger_index;
// The state of the outcome popup of a won or lost scenario (0 none).
extern int32_t outcome_popup_state;
// Empties the speaker message queue.
void message_queue_clear();
// The speaker message popup was closed: the next queued message starts;
// non-zero when one did (built with the speaker queue; until then none).
int32_t message_queue_next();

// Sorts the dated events by year then month (after a load).
void scenario_sort_events();
// The per-tick scenario runtime (outcome countdown, dated events, invasions,
// messages and triggers).
void scenario_tick();
// Copies the scenario's start values and default market prices into the
// game block.
void scenario_apply_start_values();
// The scenario holds an invasion event.
bool scenario_has_invasion();
// F1 in a free-build custom game.
void freebuild_open_invasion_panel(int32_t page);
// Esc in the trigger-conditions popup.
void trigger_condition_editor_action(int32_t action);

}  // namespace vk
