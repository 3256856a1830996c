#include "missions/scenario.h"

namespace vk {

Scenario g_scenario;

void scenario_sort_events() {}
void scenario_tick() {}
void scenario_apply_start_values() {}
int32_t (&panel_option_flags)[3] = g_scenario.panel_option_flags;
int32_t& editor_time_frozen = g_scenario.editor_time_frozen;
int16_t& scenario_editor_extra_controls = g_scenario.scenario_editor_extra_controls;
int32_t attack_warnings_off = 0;
int32_t scenario_deadline_trigger_index = -1;
int32_t outcome_popup_state = 0;
void message_queue_clear() {}
int32_t message_queue_next() { return 0; }

// The scenario, its events and its editor arrive with the missions work.
bool scenario_has_invasion() { return false; }
void freebuild_open_invasion_panel(int32_t) {}
void trigger_condition_editor_action(int32_t) {}

}  // namespace vk
