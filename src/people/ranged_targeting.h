// Ranged targeting: how shooters (archers, crossbowmen, the hunter, the fire
// eater and the juggler) and siege engines (catapult, trebuchet, mangonel,
// ballista) choose what to shoot at, where the shot goes and how it leaves;
// the engines' crew and ammunition tests; the spearmen's defence against
// enemy laddermen. The behaviours call these from their own states; the
// missile itself belongs to the missile table.
//
// Stored targets are compared by serial before use; the scatter of a shot
// draws from the shared random table, so shots land alike on every machine.
#pragma once

#include <cstdint>

namespace vk {

// `Chimp.shot_target` codes besides a person's slot.
constexpr int16_t SHOT_AT_AIM_POINT = -1;     // the stored aim point
constexpr int16_t SHOT_AT_PERSON_PLACE = -2;  // an engine's aim point taken from a person

// `Chimp.target_type` orders a shooter reads.
constexpr int16_t TARGET_NONE = 0;
constexpr int16_t TARGET_CANCELLED = 3;
constexpr int16_t TARGET_PERSON = 4;
constexpr int16_t TARGET_TILE = 5;
constexpr int16_t TARGET_BUILDING = 9;
constexpr int16_t TARGET_CREW_ENGINE = 16;  // go to crew the engine `order_target`
constexpr int16_t TARGET_COW_TILE = 22;
constexpr int16_t TARGET_WALL_TILE = 23;
constexpr int16_t TARGET_PITCH_DITCH = 34;

// The missile kind a shooter type launches and its range in fine units.
int32_t shooter_missile_kind(int32_t type);
int32_t missile_kind_range(int32_t kind);

// 1 when an aim point or a target was set.
int32_t find_ranged_target(int32_t shooter);
// The aim point at a person (leading a walking one by the speed), or with
// target -1 the stored aim point scattered; then the height spread.
void aim_shot_at_chimp(int32_t shooter, int32_t target, int32_t lead_speed);
// The height spread of a shot (0: none): from above, 20 for a catapult or
// ballista, 50 for a trebuchet, 60 for a mangonel, none for anyone else;
// from level or below, the rise (half again above 75) plus 40, 60 or 70 for
// those engines, at most 280.
int32_t height_spread(int32_t type, int32_t shooter_height, int32_t aim_height);
// The aim point near (x, y, z) with the engine's spread.
void scatter_aim_point(int32_t engine, int32_t x, int32_t y, int32_t z);
// 1 when an engine's aim point was set.
int32_t aim_engine_at_target(int32_t engine);
// Launches one missile of the kind toward (x, y, z); its slot, 0 none.
int32_t launch_missile(int32_t shooter, int32_t kind, int32_t x, int32_t y, int32_t z);
// Operators an engine still needs.
int32_t engine_crew_missing(int32_t engine);
// 1 when the engine has something to shoot at.
int32_t engine_can_fire(int32_t engine);
// 1 when an enemy ladderman climbing toward the spearman's wall was chosen.
int32_t find_climbing_ladderman(int32_t spearman);
// test_only 1: the direction (0-7) of an adjacent enemy ladderman on his
// ladder, else -1. Otherwise: 1 after pushing one off, -1 when none.
int32_t push_off_ladderman(int32_t spearman, int32_t test_only);

}  // namespace vk
