// The score of a won mission: the months left before the deadline, a bonus
// for the level, the surplus over each goal of the winning trigger and, in
// military missions, the share of the army that survived; the economic
// campaign's last mission counts its weapons and months instead. Also the
// level's scaling of every goal amount, used by the trigger tests.
#pragma once

#include <cstdint>

namespace vk {

// The goal scale of each level (percent) and the score's level bonuses.
constexpr int32_t GOAL_SCALE_PERCENT[4] = {50, 100, 150, 200};
constexpr int32_t SCORE_LEVEL_BONUS[4] = {0, 5000, 10000, 15000};
constexpr int32_t ECONOMIC_LEVEL_BONUS[4] = {0, 4000, 8000, 12000};

// A goal amount at the chosen level (unchanged in mission 8 of the military
// campaign).
int32_t scale_by_level(int32_t amount);
// Points per unit of surplus of a good.
int32_t score_points_per_unit(int32_t good);
// Fills the score fields of the scenario for the victory screen. `points`:
// the troop value of a person type (the game's table by default).
using ScoreTroopPoints = int32_t (*)(int32_t type);
void scenario_score(ScoreTroopPoints points = nullptr);
// The score of the economic campaign's last mission.
void scenario_score_economic();

// Set by the editor menus while the map "mission22.map" they opened is
// played: the score adds the two players' army figures.
extern int32_t mission22_from_editor;

}  // namespace vk
