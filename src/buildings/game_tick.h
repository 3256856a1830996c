// The game tick: one simulation step in its fixed order.
#pragma once

#include "buildings/structures.h"

#include <cstdint>

namespace vk {

// Ticks run since the game began.
extern int32_t tick_counter;
// The tick counter's value when the current saved game or map was loaded.
extern int32_t load_tick;
// While above 0 the simulation steps are skipped; below 0 lets one tick run.
extern int32_t game_paused;
// Set when the last tick completed a 200-tick cycle of the lords' jobs.
extern int32_t week_flag;

void run_game_tick();

// Structure-table services the start-up calls.
void reset_structure_costs();

// The local lord's start of game: 0 no keep yet, -1 no granary yet, 1 done.
int32_t start_placement_state();

}  // namespace vk
