// Which buildings may be built and which build-menu pages may be opened. A
// custom scenario stores one switch per row of a fixed table of building
// groups; the per-build-code and per-page flags are derived from them. The
// campaigns, the map editor and multiplayer games answer by fixed rules. The
// fix-ups that bring the scenario of an older file up to the current layout
// live here too.
#pragma once

#include <cstdint>

namespace vk {

struct Scenario;

constexpr int32_t AVAILABILITY_GROUP_ROWS = 64;
constexpr int32_t AVAILABILITY_ROW_VALUES = 10;
// The group table: a label (text group 8), then up to nine build codes
// (positive) or pages (negative), 0 ending the row; a row starting with -1
// ends the table.
extern const int32_t AVAILABILITY_GROUP_TABLE[AVAILABILITY_GROUP_ROWS + 1][AVAILABILITY_ROW_VALUES];

// Rederives the scenario's allowed build codes, allowed pages and group
// count from its switches.
void scenario_reset_availability(Scenario& scenario);
void scenario_reset_availability();
// 1 when the build code may be built in the current game, 0 when not
// (codes outside the table: 0 where the scenario decides).
int32_t may_build(const Scenario& scenario, int32_t build_code);
int32_t may_build(int32_t build_code);
// 1 when the build-menu page may be opened now.
int32_t may_use_item(const Scenario& scenario, int32_t page);
int32_t may_use_item(int32_t page);

// The load fix-ups of a scenario: repeat intervals stored in years (files
// of version 152 and older), the 20-slot trigger layout (153 and older), and
// the date condition switched off beside any other condition.
void scenario_upgrade_repeat_months(Scenario& scenario);
void scenario_upgrade_conditions(Scenario& scenario);
void scenario_upgrade_date_condition(Scenario& scenario);
// One trigger of the 20-slot layout rebuilt in the 40-slot one (the part of
// `scenario_upgrade_conditions` that touches one event; no date rule).
struct ScenarioEvent;
void scenario_upgrade_trigger_layout(ScenarioEvent& event);
// The fix-up pass for a file of the version, in the order the current
// version (156) needs.
constexpr int32_t SCENARIO_CURRENT_VERSION = 156;
void scenario_apply_upgrades(Scenario& scenario, int32_t loaded_version);

}  // namespace vk
