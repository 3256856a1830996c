// Running the simulation with no display: a flat world with a working town
// per lord (or a loaded map), a number of ticks, and a report of each lord's
// goods and people with a checksum of the synchronised state. The headless
// runner (tools/headless) prints it; the tests and the benchmarks build
// their towns with it.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vk {

// The buildings of one lord's town (structure slots, 0 when one could not
// be placed).
struct HeadlessTown {
    int32_t keep = 0;
    int32_t campground = 0;
    int32_t goods_yard = 0;
    int32_t granary = 0;
    int32_t quarry = 0;
    int32_t oxen_base = 0;
    int32_t iron_mine = 0;
    int32_t pitch_digger = 0;
    int32_t wheat_farm = 0;
    int32_t hops_farm = 0;
    int32_t mill = 0;
    int32_t bakery = 0;
    int32_t brewery = 0;
};

// A new flat world of the full size with every table emptied, the random
// table filled from the seed and the game view unpaused.
void headless_new_world(uint32_t seed);
// The lord's town around (cx, cy), placed through the placement rules
// (stone, iron and marsh are laid under the sites that need them; costs are
// not charged); 1 when every building stood.
int32_t headless_place_town(int32_t lord, int32_t cx, int32_t cy, HeadlessTown* town);
// n peasants arriving at the lord's campground, as immigration brings them.
int32_t headless_add_peasants(int32_t lord, int32_t n);
// Loads a map or saved game; 0 and a line naming the file and the reason
// on stderr when it is refused.
int32_t headless_load_map(const char* path);
// n game ticks.
void headless_run_ticks(int32_t n);
// The sync checksum of the synchronised state (presentation left out).
uint32_t headless_state_checksum();
// One line per lord with people: goods in its stores, population, peasants.
void headless_print_report(std::FILE* out);

}  // namespace vk
