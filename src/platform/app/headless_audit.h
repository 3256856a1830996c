// The long run of a whole free-build town with no display, and its checks.
//
// The town is the headless runner's (quarry, iron mine, pitch digger, the
// farms, mill, bakery and brewery) with the rest of a working economy: a
// woodcutter in a wood, the five weapon and armour workshops, a cattle farm
// for the tanner's hides, an armoury, more houses, goods yards and a second
// granary. The lord recruits troops from the armoury as a player would.
//
// The audit, run after every tick, checks three things:
// - no good is lost: for every lord and good, the goods held (in the stock
//   of any building and carried by any person) equal what the start held,
//   plus what was made, less what was used or dropped (the goods ledger);
// - no worker is stuck: no worker of the economy stays in one state longer
//   than the longest cycle of its job while its material is there and its
//   stores have room;
// - no town collapses: no lord's population falls below half the highest it
//   reached (once that was 10 or more), and no lord's popularity falls below
//   4,000 (where at least 6 people in 2,000 ticks leave a small town).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace vk {

// The town's buildings beyond the runner's own town (0 when one could not be
// placed).
constexpr int32_t HEADLESS_WORKS_HOUSES = 6;
// With the runner's three, eight goods yards: their 32 empty piles are as
// many as a lord may have.
constexpr int32_t HEADLESS_WORKS_YARDS = 5;
constexpr int32_t HEADLESS_WORKS_TREES = 35;
// Orchards enough to feed the town that grows: the people of full houses
// eat more than one apple farm, the cattle and the bakery give.
constexpr int32_t HEADLESS_WORKS_ORCHARDS = 4;
// Gallows enough that the fear of them makes the people work harder than
// the full work rate, so that loads carry their work bonus; the lord gives
// extra rations to keep them content.
constexpr int32_t HEADLESS_WORKS_GALLOWS = 10;
constexpr int32_t HEADLESS_WORKS_RATIONS = 3;
struct HeadlessWorks {
    int32_t woodcutter = 0;
    int32_t fletcher = 0;
    int32_t poleturner = 0;
    int32_t blacksmith = 0;
    int32_t armourer = 0;
    int32_t tanner = 0;
    int32_t armoury = 0;
    int32_t cattle_farm = 0;
    int32_t granary = 0;
    int32_t orchards[HEADLESS_WORKS_ORCHARDS] = {};
    int32_t houses[HEADLESS_WORKS_HOUSES] = {};
    int32_t yards[HEADLESS_WORKS_YARDS] = {};
    int32_t gallows[HEADLESS_WORKS_GALLOWS] = {};
    int32_t trees = 0;  // trees planted
};

// The rest of the economy for the lord whose town `headless_place_town`
// put around (cx, cy): the buildings of HeadlessWorks in its square, placed
// through the placement rules without charge, the trees of the wood, start
// goods of wood and iron for the workshops, gold for the recruits and the
// extra rations.
// 1 when every building stood.
int32_t headless_place_works(int32_t lord, int32_t cx, int32_t cy, HeadlessWorks* works);

// Lords 1..lords each get their town (with its larder, and its works when
// asked) in the square `headless_town_centre` gives them; then the peasants
// arrive (30 with works, else 12). A town that cannot be placed whole is an
// error of the run: 0, with a line naming the lord on `err`.
int32_t headless_place_towns(int32_t lords, bool works, std::FILE* err);

// One troop recruited from the lord's idle peasants, as the player's
// command would: the next kind in turn whose weapons (and armour) the
// armoury holds. The person's slot, 0 when none could be recruited.
int32_t headless_recruit(int32_t lord);
// Food bought at the market when the lord's granaries run low, as a player
// would: `amount` apples when they hold fewer than `below` units of food.
// The units bought (0 when the granaries have no room or hold enough).
int32_t headless_buy_food(int32_t lord, int32_t below, int32_t amount);

// The worker persons the stuck check follows: their types and the states
// that last by design as long as the workplace does (the quarry masons and
// the iron miner working inside).
bool headless_audited_worker(int32_t type, int32_t ai_status);
struct Chimp;
// A worker that waits for what is not there: the raw material of its next
// cycle is in none of its lord's stores (the farmers: their crops grow), or
// no store has room for what it makes. Its time in a state counts only
// while it does not wait.
bool headless_worker_waits(const Chimp& c);

struct HeadlessAudit {
    // The goods held at the start and at the last tick, by lord and good.
    int64_t start[9][25] = {};
    int64_t held[9][25] = {};
    // Per person slot: its serial, state and the tick its state began.
    int32_t serial[1500] = {};
    int16_t state[1500] = {};
    int32_t since[1500] = {};
    // The longest time a worker spent in one state, by person type, and
    // where it was seen last.
    int32_t longest[80] = {};
    int32_t longest_state[80] = {};
    int32_t ticks = 0;
    // What each building and person held at the last tick, for the report
    // of a fault.
    int32_t stock[1000][25] = {};
    int32_t load_good[1500] = {};
    int32_t load[1500] = {};
    // The highest population of each lord since the audit began.
    int32_t highest_population[9] = {};
};
// A town collapses when its population falls below half the highest it
// reached (once it reached this many) or its popularity below this.
constexpr int32_t HEADLESS_COLLAPSE_PEOPLE = 10;
constexpr int32_t HEADLESS_COLLAPSE_POPULARITY = 4000;
extern HeadlessAudit g_headless_audit;

// The goods held now by each lord: each good of every used building's stock
// and every person's load (gold, which lives in the lord's record, is left
// out).
void headless_goods_held(int64_t (&held)[9][25]);
// Starts the audit at the current tick: the ledger from zero, the goods
// held as the start.
void headless_audit_begin();
// The check after one tick: 0 when it holds, else 1 with a line describing
// the first fault in `report` (a good whose holdings moved without being
// made, used or dropped, or a worker in one state longer than
// `stuck_limit` ticks), or a lord's town whose people or popularity
// collapsed.
int32_t headless_audit_tick(int32_t stuck_limit, char* report, size_t size);

}  // namespace vk
