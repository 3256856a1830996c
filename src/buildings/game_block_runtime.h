// The game-wide values that other subsystems keep in the lords' game block
// (chunk 1023), so that a loaded game goes on as the saved one would have:
// the scenario runtime's outcome countdown, invasion alert and tallies
// (missions/scenario_runtime.h), the recent trigger actions, the start
// troops' waves and tunnellers
// (military/troop_waves.h), the herds' spawn points and the rabbit boom
// (military/herds.h), the lords' statistics and deliveries.
#pragma once

#include <cstdint>

namespace vk {

struct GameBlock;

// A new game's values of these (the lords' reset of a new game runs it,
// after the map's load): no outcome, alert, tally, recent action, rabbit
// boom or remembered herd point, nothing delivered, no start troops pending.
// The deer counted and the tunnellers set by the start before the reset
// stay.
void start_game_block_runtime(GameBlock& g);
// The nothing-pending state of the wave countdown in a cleared block.
void clear_game_block_runtime(GameBlock& g);

// A loaded block's values that the tick takes as counts, countdowns,
// states and tiles: the outcome countdown 0..640, the alert 0..1, the tallies and recent actions 0..1,200 (the
// tallies at least 0), the wave countdown -1..200, the deer counted, the
// bought-army flag 0..1 and the tunnellers at least 0, the level played
// 0..4, the rabbit boom
// 0..1,200, every herd spawn point empty (x 0) or a tile of the map, and a
// kept tutorial's progress within its steps' ranges (missions/tutorial.h).
bool game_block_runtime_valid(const GameBlock& g);

}  // namespace vk
