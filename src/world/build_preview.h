// The build preview's cycling: the preview turns (every tick or once a
// second), the variant swaps between 80 and 81 once a second, and a build
// code of a variant group (gardens, cess pits, statues, shrines, ponds) steps
// to the next code of its group once a second.
//
// Runs in the map upkeep of every game tick, also while the game is paused.
// It reads the millisecond clock: it changes only what the local pointer
// shows, never the synchronised world.
#pragma once

#include <cstdint>

namespace vk {

class WorldMap;

// Turn modes of `WorldMap.preview_turn_mode`.
constexpr int32_t PREVIEW_TURN_EACH_SECOND = 0;
constexpr int32_t PREVIEW_TURN_EACH_TICK = 5;
constexpr int32_t PREVIEW_CYCLE_MS = 1000;

// The next build code of a variant group, or the code itself when it is in none.
int32_t next_variant_build_code(int32_t code);

// One step of the cycle on the map at the clock time now_ms.
void cycle_build_preview(WorldMap& map, uint32_t now_ms);
// The step of the upkeep: the world map at the clock time the frame read
// before its ticks (`FrameTicks.tick_batch_start`).
void cycle_build_preview();

}  // namespace vk
