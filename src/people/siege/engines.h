// The stone- and bolt-throwing siege engines: the catapult (type 39) and the
// trebuchet (40) in the field, the mangonel (41) and the ballista (61) on
// towers. Each is a person with one behaviour in `chimp_behaviour_table`.
//
// An engine works only with its crew of engineers inside (two; three for
// the trebuchet). Engineers assigned to an engine (`Chimp.target_type` 16,
// `Chimp.order_target` the engine) who stand close enough are taken in: they
// fade out, leave their tiles' lists and die with it. A crewed engine runs
// decide (0) -> turn to the target (8) -> wind up (2) -> release (4) -> 0;
// without a crew it waits in state 6. The target search, the aim and the
// launch are the ranged-targeting services'; the stones, bolts and cows are
// missiles.
#pragma once

#include <cstdint>

namespace vk {

// The engines' own `Chimp.ai_status` steps (the shared ones are AI_*).
enum EngineState : int16_t {
    ENGINE_DECIDE = 0,
    ENGINE_MARCH = 1,  // catapult: walking at a march pace
    ENGINE_WIND_UP = 2,
    ENGINE_RELEASE = 4,
    ENGINE_WAIT_FOR_CREW = 6,
    ENGINE_TARGET_CHECK = 7,
    ENGINE_TURN = 8,
    // 9: the catapult moves on toward the castle (AI_CATAPULT_MOVING_ON);
    // a mangonel or ballista is dismantled (its tower was removed).
    ENGINE_DISMANTLED = 9,
};

// Crew an engine of the type needs to act (0 for other types).
int32_t engine_crew_size(int32_t type);

void behave_catapult();
void behave_trebuchet();
void behave_mangonel();
void behave_ballista();

}  // namespace vk
