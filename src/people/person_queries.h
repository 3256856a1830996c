// Searches over the person table for the behaviours, the group orders and
// the scenario runtime: prey, a cow, someone to bless or to visit, the first
// engine or troop of a lord, a free tile beyond a wall, and the engine on a
// removed tower. Every search runs over the used slots in slot order and
// considers active persons that are not dying; a tie keeps the lower slot.
#pragma once

#include "buildings/structures.h"

#include <cstdint>

namespace vk {

// The hunter's deer: the nearest unowned deer farther than 20 tiles (then 5);
// one nearer than 44 only with a clear line of flight. 0 none.
int32_t find_deer_to_hunt(int32_t hunter);
// The nearest cow of the player standing in state 0, nearer than 10,000.
int32_t nearest_idle_cow(int32_t player, int32_t x, int32_t y);
// For wolves and cage dogs: visible, not fighting, within range and in the
// region of (x, y); deer, rabbits and cows, or with `people` every person
// without the animal flag. Score distance + 3 x hunters; lowest below 10,000.
int32_t nearest_prey(int32_t range, int32_t people, int32_t x, int32_t y);
// For the bear: the nearest visible, not fighting person (no animal, no
// peasant) within range.
int32_t nearest_prey_for_bear(int32_t range, int32_t x, int32_t y);
// Starts the hunter's hunt of the prey (state 207); 0 when refused.
int32_t start_hunt(int32_t hunter, int32_t prey);
// For the priest: the player's person most in need of a blessing within 40.
int32_t find_chimp_to_bless(int32_t priest);
// For the lord's, lady's and jester's visits: the person of the player who
// waited longest (kind 1 workers, 10 soldiers, else all); the winner's wait
// restarts.
int32_t pick_longest_waiting_chimp(int32_t excluded, int32_t player, int32_t x, int32_t y, int32_t by_distance,
                                   int32_t kind);
int32_t first_siege_engine_of_player(int32_t player);
int32_t first_troop_of_player(int32_t player);
// A standing tile two steps from a straight wall's tile on the person's
// side, with the block beyond it free; 0 none.
int32_t reachable_tile_beside(int32_t chimp, int32_t tile);
// Every lord whose player slot nobody holds: its siege countdown 100,000.
void mark_unused_player_slots();

// One attempt of the tunneller's growing search from his tunnel entrance
// for a wall or building of another team: attempts 0-1 reach 20 tiles, 2-3
// 40, 4-5 80; each starts beside the building's origin (north of it on even
// attempts, west on odd ones), and the start is kept as the building's
// recorded tile. 1 on a find; 0 otherwise, and always after a find or after
// the sixth attempt (the counter is then -1).
int32_t search_enemy_from_building_step(int32_t building);
// The building's search attempt counter (negative: the search is over).
inline int16_t& enemy_search_step(Structure& s) { return s.carried_614; }

}  // namespace vk
