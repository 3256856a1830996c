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

// One lord's record: only the fields read so far.
struct KeyBuilding {
    int32_t slot = 0;  // building slot, 0 none
    int32_t x = 0;
    int32_t y = 0;
    int32_t tile = 0;
};
constexpr int32_t KEY_BUILDING_CAMPGROUND = 8;
constexpr int32_t KEY_BUILDING_KEEP = 0;
constexpr int32_t KEY_BUILDING_GRANARY = 2;
constexpr int32_t KEY_BUILDING_BARRACKS = 5;
constexpr int32_t KEY_BUILDING_TRADING_POST = 7;
constexpr int32_t GOOD_COUNT = 25;
constexpr int32_t GOOD_GOLD = 15;
struct LordRecord {
    KeyBuilding key_buildings[9];
    int32_t lord_chimp = 0;    // person slot of the lord himself, 0 when he is dead
    int32_t outcome = 0;       // 0 while the lord plays, 1 or 2 once his game is decided
    int32_t popularity = 0;    // 0..10,000
    int32_t population = 0;    // the lord's people
    int32_t work_rate = 0;
    int32_t enemy_troops = 0;  // enemy troops counted against the lord
    int32_t goods[GOOD_COUNT] = {};
};
// Lords 1..8; slot 0 is never used.
extern LordRecord g_lord_records[9];

// The siege planner's counters that the music reads (only these so far).
struct SiegeAi {
    int32_t beaten = 0;           // the computer's troops are beaten
    int32_t force_replans = 0;    // +1 each time an attacking force re-assigns its tasks
    int32_t forces_prepared = 0;  // +1 each time an attacking force is set up
    int32_t keep_intruders = 0;   // persons of no player counted on another lord's keep
    int32_t wall_hits = 0;        // +1 each time a wall tile is hit
};
extern SiegeAi g_siege_ai;
// Developer switch: walls cost nothing to place.
extern int32_t debug_free_build;
// The ten view bookmarks (tile indexes, -1 empty) of the lords' game-wide counters.
extern int32_t view_bookmarks[10];
// The structure slots of the signposts (0 none).
extern int32_t signpost_list[8];
// The origin tile of a building's footprint; false for a slot without one.
bool structure_origin(int32_t slot, int32_t& x, int32_t& y);
// The type of the building in a slot, 0 for none.
int32_t structure_type(int32_t slot);
// The map editor's removal of the person the lord's record refers to (Alt+V).
void remove_referred_person(int32_t lord);

// Structure-table services the start-up calls.
void reset_structure_costs();

// The local lord's start of game: 0 no keep yet, -1 no granary yet, 1 done.
int32_t start_placement_state();

}  // namespace vk
