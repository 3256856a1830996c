// Running the simulation with no display: a flat world with a working town
// per lord (or a loaded map), a number of ticks, and a report of each lord's
// goods and people with a checksum of the synchronised state. The headless
// runner (tools/headless) prints it; the tests and the benchmarks build
// their towns with it.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vk {

// Houses of a town: with the keep they give 8 + 8 x 4 = 40 places, more
// than the twelve workers and the peasants at the campfire need.
constexpr int32_t HEADLESS_HOUSES = 4;
constexpr int32_t HEADLESS_MORE_YARDS = 2;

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
    int32_t apple_farm = 0;
    int32_t houses[HEADLESS_HOUSES] = {};
    // More stockpiles: each of a yard's four piles holds one good, and the
    // town makes eight goods for them.
    int32_t more_yards[HEADLESS_MORE_YARDS] = {};
};

// The food each lord's granary takes in at the start.
constexpr int32_t HEADLESS_START_APPLES = 100;

// A new flat world of the full size with every table emptied, the random
// table filled from the seed, the lords set up as a free-build game starts
// them (popularity 70 %, no tax, normal rations, HEADLESS_START_APPLES of
// start food) and the game view unpaused.
void headless_new_world(uint32_t seed);
// The lord's town around (cx, cy), placed through the placement rules
// (stone, iron and marsh are laid under the sites that need them; costs are
// not charged); 1 when every building stood.
int32_t headless_place_town(int32_t lord, int32_t cx, int32_t cy, HeadlessTown* town);
// A block of extra workplaces for the lord with its corner at (x0, y0):
// `mines` iron mines in rows of six (on a 5-tile grid, ore laid under them),
// then `mills` mills in rows of eight (on a 4-tile grid) below them. The
// number of buildings that stood.
int32_t headless_place_works_block(int32_t lord, int32_t x0, int32_t y0, int32_t mines, int32_t mills);
// The centre (the keep's corner) of lord k's town (1..8) on the flat
// world: eight squares of 74 x 74 tiles, four apart, laid over the map's
// diamond (three squares in each of the two middle rows, one above and one
// below), each holding a town with its larder and its works (the buildings
// of the town reach 30 tiles west and north of the centre and 43 east and
// south). 0 for a lord outside 1..8.
int32_t headless_town_centre(int32_t lord, int32_t* cx, int32_t* cy);

// More food for the town of `headless_place_town`, so that its forty places
// are fed at normal rations by the rates of the farms and the bakery.
// Forty people eat 40 x 3 / 12,000 = 1/100 unit a tick. An orchard gives
// one load of 3 apples in each 2,080-tick round of its trees (500 + 300 +
// 200 + 1,000 + 40 + 40 ticks, 1,000 of them ripe): 3/2,080 a tick. A
// baker turns one unit of flour into 8 loaves in a bake of 408 steps of 4
// ticks (1,632 ticks) and his walks: about 8/2,300 a tick, while the
// town's one wheat farm and mill keep him in flour. With the town's orchard
// and bakery, three more orchards and two more bakers give 4 x 3/2,080 +
// 3 x 8/2,300 = 0.016 a tick, more than the 0.010 eaten, the bakers being
// short of flour a third of the time.
constexpr int32_t HEADLESS_LARDER_ORCHARDS = 3;
constexpr int32_t HEADLESS_LARDER_BAKERIES = 2;
struct HeadlessLarder {
    int32_t orchards[HEADLESS_LARDER_ORCHARDS] = {};
    int32_t bakeries[HEADLESS_LARDER_BAKERIES] = {};
};
// The larder west of the town's mill, placed as the town is; 1 when every
// building stood.
int32_t headless_place_larder(int32_t lord, int32_t cx, int32_t cy, HeadlessLarder* larder);

// n peasants arriving at the lord's campground, as immigration brings them.
int32_t headless_add_peasants(int32_t lord, int32_t n);
// Loads a map or saved game through the game's own load: the reader with
// the steps the program installs at start-up (the world's rebuild, the
// music's state, the game's own steps), then the game view. 0 and a line
// naming the file and the reason on stderr when it is refused.
int32_t headless_load_map(const char* path);
// Saves the running game into a file as the game's save does (every chunk
// of the game's table); 0 and a line on stderr when it cannot be written.
int32_t headless_save_game(const char* path);
// n game ticks.
void headless_run_ticks(int32_t n);
// The sync checksum of the synchronised state (presentation left out).
uint32_t headless_state_checksum();
// One line per lord with people: goods in its stores, population, peasants.
void headless_print_report(std::FILE* out);
// One line per used building (type, lord, workers, work states, stock) and
// per person (type, lord, state, tile, workplace, load): for looking into a
// run.
void headless_print_detail(std::FILE* out);
// One line per lord with a keep: the steps of its bread chain so far (field
// tiles sown, tended and harvested, sheaves collected, wheat stored and
// fetched, grindings, flour stored and fetched, bakes, bread stored).
void headless_print_bread_chain(std::FILE* out);
// Runs the world as a networked game whose first `lords` lords are played
// from their machines (this machine the host, lord 1), or with `lords` 0 as
// a game played alone. Called after the new world.
void headless_set_networked(int32_t lords);

}  // namespace vk
