// Stand-ins for the troop waves and the herd keeper that a game's start
// calls, under their real names with the least it needs: the start troops'
// wave countdown, the count of deer at the start and the spawning of a wave
// group. The troop waves' and herds' work replaces them at their own home.
#pragma once

#include <cstdint>

namespace vk {

// The game-wide values a start sets for the troop waves and the herds.
struct TroopWaves {
    int32_t countdown = -1;  // the start troops' wave countdown: -1 nothing pending, else ticks counted
    int32_t start_deer = 0;  // deer on the map when the scenario started
};
extern TroopWaves g_troop_waves;

// Counts the living deer of the map into TroopWaves.start_deer.
void count_deer();
// A group of the owner with the group kind at (x, y), its `count` persons of
// the type spawned at spaced points of a flood from there (avoiding units,
// 2,000 tiles at most). Nothing (0) when x and y are both 0 or less or no
// group can be made; else the group. The spot numbers the wave; its point,
// force and march order are the troop waves' own.
int32_t spawn_ai_wave_group(int32_t spot, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t type,
                            int32_t count);
// A group of the owner with the group kind at the tile (x, y): its spot,
// the siege planner's newest force and march order 1; first_count persons
// of first_type and second_count of second_type at the tile's centre. 0
// when x and y are both 0 or less or no group can be made; else the group.
int32_t spawn_troop_group(int32_t spot, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t first_type,
                          int32_t second_type, int32_t first_count, int32_t second_count);
// Where the next invasion or wolf pack enters: from the cursor, the first
// of the four remembered entry points that is set (the cursor moves past
// it). 0 when none is set.
int32_t next_entry_point(int32_t& x, int32_t& y);

}  // namespace vk
