#include "buildings/game_tick.h"

#include "platform/core/random_table.h"
#include "world/map_passes.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

namespace vk {

int32_t tick_counter = 0;
int32_t load_tick = 0;
int32_t game_paused = 0;
int32_t week_flag = 0;
LordRecord g_lord_records[9];
SiegeAi g_siege_ai;
int32_t debug_free_build = 0;
int32_t view_bookmarks[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int32_t signpost_list[8] = {};

// The simulation's passes join this tick as their subsystems are built. For
// now a tick runs the map upkeep that exists, advances both random cursors
// and counts itself, and the pause state behaves as it will.
void run_game_tick() {
    WorldMap& map = g_world_map;
    TileSearcher& searcher = g_tile_searcher;

    // The map upkeep runs in every tick, also while paused.
    const bool rotation_pending = map.pending_rotation < 8;
    map.apply_pending_rotation();
    map.run_tick_while_paused = 0;
    map.step_height_view();
    relink_structures_with_searcher();
    searcher.relabel_regions(0);
    run_map_passes(map);
    searcher.set_changed_rows(0);

    // A pending rotation or a finished height change lets a paused game run
    // this tick's simulation step.
    if (game_paused > 0 && !rotation_pending && map.run_tick_while_paused == 0) return;
    if (game_paused < 0) game_paused = 0;
    g_random_table.next_random_a();
    g_random_table.next_random_b();
    ++tick_counter;
    week_flag = (tick_counter % 200) == 0 ? 1 : 0;
    searcher.update_region_links();
}

// The structure table arrives with the buildings; until then no slot holds
// a building.
bool structure_origin(int32_t, int32_t&, int32_t&) { return false; }
int32_t structure_type(int32_t) { return 0; }
void remove_referred_person(int32_t) {}

void reset_structure_costs() {}
int32_t start_placement_state() { return 1; }

}  // namespace vk
