#include "missions/scenario.h"

namespace vk {

void scenario_sort_events() {}
void scenario_tick() {}
void scenario_apply_start_values() {}
void scenario_reset_availability() {}
int32_t may_build(int32_t) { return 1; }
int32_t editor_time_frozen = 0;
int32_t attack_warnings_off = 0;
int32_t scenario_deadline_trigger_index = -1;
int32_t outcome_popup_state = 0;
void message_queue_clear() {}
int16_t scenario_editor_extra_controls = 0;

// The scenario, its events and its editor arrive with the missions work.
bool scenario_has_invasion() { return false; }
void freebuild_open_invasion_panel(int32_t) {}
void trigger_condition_editor_action(int32_t) {}

}  // namespace vk
