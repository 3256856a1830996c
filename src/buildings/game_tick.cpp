#include "buildings/game_tick.h"

#include "platform/core/random_table.h"

namespace vk {

int32_t tick_counter = 0;
int32_t load_tick = 0;
int32_t game_paused = 0;
int32_t week_flag = 0;
LordRecord g_lord_records[9];
int32_t debug_free_build = 0;
int32_t view_bookmarks[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int32_t signpost_list[8] = {};

// The simulation's passes join this tick as their subsystems are built. For
// now a tick advances both random cursors and counts itself, and the pause
// state behaves as it will.
void run_game_tick() {
    if (game_paused > 0) return;
    if (game_paused < 0) game_paused = 0;
    g_random_table.next_random_a();
    g_random_table.next_random_b();
    ++tick_counter;
    week_flag = (tick_counter % 200) == 0 ? 1 : 0;
}

// The structure table arrives with the buildings; until then no slot holds
// a building.
bool structure_origin(int32_t, int32_t&, int32_t&) { return false; }
int32_t structure_type(int32_t) { return 0; }
void remove_referred_person(int32_t) {}

void register_all_building_footprints() {}
void reset_structure_costs() {}
int32_t start_placement_state() { return 1; }

}  // namespace vk
