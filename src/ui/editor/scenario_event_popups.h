// The scenario editor's event popups: the invasion, the message event (with
// and without its date, the second one also a trigger's message), the
// message picker, the trigger with its conditions and its action. Their
// buttons edit the edited event through missions/scenario_editor.h.
#pragma once

#include <cstdint>

namespace vk {

// Button ids of the event popups besides OK (37) and delete (19).
constexpr int32_t EVENT_BUTTON_MONTH = 8;
constexpr int32_t EVENT_BUTTON_YEAR = 6;
constexpr int32_t EVENT_BUTTON_LORD_FIRST = 9;     // 9..12
constexpr int32_t EVENT_BUTTON_TROOP_FIRST = 100;  // invasion: 100 + troop slot
constexpr int32_t FILTER_ADVISERS = 7, FILTER_LORDS = 8;
constexpr int32_t FILTER_SUB_FIRST = 9;          // 9..12
constexpr int32_t FILTER_MOOD_FIRST = 13;        // 13..16
constexpr int32_t FILTER_PORTRAIT_FIRST = 1009;  // 1009..1012
constexpr int32_t PICKER_CLOSE = 36;
constexpr int32_t TRIGGER_BUTTON_CONDITIONS = 100, TRIGGER_BUTTON_ACTION = 101;
constexpr int32_t CONDITION_BUTTON_FIRST = 300;  // 300 + condition slot
constexpr int32_t CONDITION_BUTTON_ALL = 104;
constexpr int32_t CONDITION_BUTTON_PARAMETER = 2002;
constexpr int32_t ACTION_BUTTON_FIRST = 500;                 // 500 + action
constexpr int32_t ACTION_MESSAGE_BUTTONS[3] = {40, 39, 38};  // actions 2, 26, 27
// The double click of the picker popup.
constexpr uint32_t PICKER_DOUBLE_CLICK_MS = 500;

// A new event of the kind dated `year` (the start year's field) and its
// popup; nothing when the scenario holds 200 events.
void editor_open_new_event(int32_t kind, int32_t year);
// The popup of the event picked in the list (Scenario.editor_event).
void editor_open_picked_event();
// The picker for the map's description (mode 2) with the message chosen.
void editor_open_description_picker(int32_t message);

void editor_invasion_action(int32_t id);
void editor_message_event_action(int32_t id);
void editor_message_filter_action(int32_t id);
void editor_message_list_pick(int32_t row);
void message_picker_pick(int32_t row);
void editor_trigger_action(int32_t id);
void trigger_condition_editor_action(int32_t id);
void trigger_condition_right_click(int32_t id);
void trigger_action_editor_action(int32_t id);

// The message's text in one line (line breaks as spaces, at most 99
// characters) cut before the first character that would pass the width.
void editor_draw_message_text(int32_t message, int32_t x, int32_t y, int32_t width, uint32_t colour);
// The label (text 199) of a trigger action.
int32_t editor_action_label(int32_t action);
// The label (text 199) of a condition slot.
int32_t editor_condition_label(int32_t slot);

void register_scenario_event_popups();

}  // namespace vk
