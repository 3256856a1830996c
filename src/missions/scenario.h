// The scenario of the map in play, its runtime and its editor: what the rest
// of the game calls of it so far.
#pragma once

#include <cstdint>

namespace vk {

// While set, in single player, the calendar stands still and no plant grows
// (defined with the game tick, which saves it).
extern int32_t time_frozen;
// The map editor's own time-freeze switch (toggled with time_frozen).
extern int32_t editor_time_frozen;
// While set, invasions come without their warning video and speech
// (chunk 1076); a new game clears it.
extern int32_t attack_warnings_off;
// The scenario editor screen shows its three extra settings.
extern int16_t scenario_editor_extra_controls;

// The index of the scenario's deadline trigger, -1 when it has none.
extern int32_t scenario_deadline_trigger_index;
// The state of the outcome popup of a won or lost scenario (0 none).
extern int32_t outcome_popup_state;
// Empties the speaker message queue.
void message_queue_clear();

// Sorts the dated events by year then month (after a load).
void scenario_sort_events();
// The per-tick scenario runtime (outcome countdown, dated events, invasions,
// messages and triggers).
void scenario_tick();
// Copies the scenario's start values and default market prices into the
// game block.
void scenario_apply_start_values();
// Allows all buildings and items, then applies the scenario's switches.
void scenario_reset_availability();
// 1 when the running scenario allows the building type or feature number.
int32_t may_build(int32_t what);
// The scenario holds an invasion event.
bool scenario_has_invasion();
// F1 in a free-build custom game.
void freebuild_open_invasion_panel(int32_t page);
// Esc in the trigger-conditions popup.
void trigger_condition_editor_action(int32_t action);

}  // namespace vk
