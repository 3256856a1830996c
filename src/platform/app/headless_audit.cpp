/*
 * Builds the rest of an economy around a town and checks the running simulation against records
 * held in g_headless_audit. headless_place_towns puts the towns down first and then brings in the
 * peasants. headless_audit_begin has to run before headless_audit_tick, because it zeroes the
 * goods ledger and measures the holdings that later ticks are compared with. A tick that finds the
 * goods in balance stores what buildings and persons hold, so that the next one can name the
 * holders behind a difference. The tick returns at its first fault: goods first, then collapsed
 * towns, then stuck workers.
 */
#include "platform/app/headless_audit.h"
#include "platform/app/headless_run.h"

#include "buildings/footprints.h"
#include "buildings/game_tick.h"
#include "buildings/goods.h"
#include "buildings/goods_ledger.h"
#include "buildings/lords.h"
#include "buildings/placement.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "people/person_queries.h"
#include "people/person_types.h"
#include "people/workers/farmers.h"
#include "people/workers/iron_miners.h"
#include "people/workers/job_cycle.h"
#include "people/workers/quarry_team.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace vk {

HeadlessAudit g_headless_audit;

// The header writes these lengths as plain numbers (1500, 25 and 9). Dividing an array's size by
// its element's size gives the length back, so the build stops when a table limit changes and the
// header does not follow.
static_assert(sizeof(HeadlessAudit::serial) / sizeof(int32_t) == CHIMP_SLOTS);
static_assert(sizeof(HeadlessAudit::start[0]) / sizeof(int64_t) == GOOD_SLOTS);
static_assert(sizeof(HeadlessAudit::start) / sizeof(HeadlessAudit::start[0]) == LORD_RECORDS);

namespace {

// The length of HeadlessAudit::longest and longest_state; the tick check compares a person's type
// with it before using the type as an index.
constexpr int32_t PERSON_TYPES_AUDITED = 80;

// Gives the new building's slot, or 0. The outcome is read from last_placed, which is cleared
// first so that a refused placement cannot pass off the slot of an earlier building as its own.
int32_t place(int32_t lord, int32_t code, int32_t x, int32_t y) {
    WorldMap& m = g_world_map;
    m.placement_reason = 0;
    m.last_placed = 0;
    place_building(lord, x, y, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT);
    const Structure* s = g_structure_table.used(m.last_placed);
    return s != nullptr && s->owner == lord ? m.last_placed : 0;
}

// A grown tree (an oak at its third stage) at (x, y); 1 when it stands.
int32_t plant_tree(int32_t x, int32_t y) {
    Vegetation& v = g_vegetation;
    const int32_t t = tile_at(x, y);
    // A spot off the map or already taken gives 0, which leaves w.trees as it was, and
    // headless_place_works goes on to the next of its 64 spots. With no refusals the 35 trees fill
    // seven rows of five.
    if (t < 0 || g_world_map.plant_id[t] != 0 || g_world_map.building_id[t] != 0) return 0;
    const int32_t s = v.plant_add(x, y, 1, plant_size(1, 3), 0, 0, 3);
    if (s == 0) return 0;
    v.mark_new_plant_tile(s);
    v.plants[s].status = PLANT_LIVE;
    return 1;
}

// The troops in the order the lord recruits them: each needs its weapon and,
// the last three, their armour.
constexpr int32_t RECRUIT_ORDER[] = {PERSON_ARCHER, PERSON_SPEARMAN, PERSON_MACEMAN, PERSON_PIKEMAN,
                                     PERSON_CROSSBOWMAN};
// Per lord, the index in RECRUIT_ORDER where the next search starts. Lords 1 to 8 use their own
// entry; entry 0 takes the reset for any other number.
int32_t next_recruit[9] = {};

// The one test of whether a load counts. The totals, the snapshot and the fault report share it;
// if they differed, the report could show moves that the totals never saw.
bool person_counts(const Chimp& c) { return c.status != CHIMP_FREE && c.carried > 0; }

}  // namespace

// Needs the lord's town to be there already, since the second granary and the yards go beside
// standing stores. Every placement is tried even after one fails, and `works` is filled in either
// way, so a 0 slot in it shows which one was refused.
int32_t headless_place_works(int32_t lord, int32_t cx, int32_t cy, HeadlessWorks* works) {
    HeadlessWorks w;
    // The caller's setting is kept and put back after the last placement, so that free building
    // does not leak into the run that follows.
    const int32_t held_free = debug_free_build;
    debug_free_build = 1;
    // Everything stays within the town's square (30 tiles west and north of
    // the centre, 43 east and south): the workshops, the armoury and the
    // cattle farm north-east of the quarry, the orchards along the south.
    w.fletcher = place(lord, BUILD_CODE_FLETCHER, cx + 15, cy - 30);
    w.poleturner = place(lord, BUILD_CODE_POLETURNER, cx + 20, cy - 30);
    w.blacksmith = place(lord, BUILD_CODE_BLACKSMITH, cx + 25, cy - 30);
    w.armourer = place(lord, BUILD_CODE_ARMOURER, cx + 30, cy - 30);
    w.tanner = place(lord, BUILD_CODE_TANNER, cx + 35, cy - 30);
    w.armoury = place(lord, BUILD_CODE_ARMOURY, cx + 15, cy - 25);
    w.cattle_farm = place(lord, BUILD_CODE_CATTLE_FARM, cx + 28, cy - 25);
    // The woodcutter stands beside a wood of its own in the south-east
    // corner: the trees seed around it.
    w.woodcutter = place(lord, BUILD_CODE_WOODCUTTERS_HUT, cx + 20, cy + 26);
    // Twelve tiles apart: the four orchards start at cx - 30, cx - 18, cx - 6 and cx + 6.
    for (int32_t k = 0; k < HEADLESS_WORKS_ORCHARDS; ++k)
        w.orchards[k] = place(lord, BUILD_CODE_APPLE_FARM, cx - 30 + 12 * k, cy + 26);
    // The same row (cy - 8) and the same step of 4 as the houses of headless_place_town, from cx +
    // 18 to cx + 38.
    for (int32_t k = 0; k < HEADLESS_WORKS_HOUSES; ++k)
        w.houses[k] = place(lord, BUILD_CODE_HOUSE, cx + 18 + 4 * k, cy - 8);
    // The second granary beside the first (the runner's town puts it at
    // (cx - 6, cy)), and more goods yards, each beside one that stands.
    // A store is placed only beside a standing one of its kind: the stores
    // placed so far stand at once, as the first pass of the buildings would
    // make them.
    auto stand_yards = [lord] {
        for (int32_t k = 1; k < STRUCTURE_SLOTS; ++k) {
            Structure& s = g_structure_table.slots[k];
            // Only this lord's stores that are still in the created state change; his other
            // buildings are left for the game's own pass.
            if (s.state == STRUCTURE_CREATED && s.owner == lord &&
                (s.type == BUILDING_GOODS_YARD || s.type == BUILDING_GRANARY))
                s.state = STRUCTURE_LIVE;
        }
    };
    // Needed before the granary below: when no tick has run since the town was placed, its granary
    // is still only created and nothing could be put beside it.
    stand_yards();
    if (const LordRecord* l = g_lords_state.lord(lord)) {
        // Directly south of the first granary: same x, and y moved on by that granary's footprint.
        // Without a first granary the slot stays 0 and the function returns 0 at the end.
        if (const Structure* g = g_structure_table.used(l->key_buildings[KEY_BUILDING_GRANARY].slot))
            w.granary = place(lord, BUILD_CODE_GRANARY, g->tile_x, g->tile_y + g->footprint_size);
    }
    for (int32_t k = 0; k < HEADLESS_WORKS_YARDS; ++k) {
        // Repeated for each yard, because the next one may have only the yard just placed to stand
        // beside.
        stand_yards();
        // Rows of three, five tiles apart: k = 4 gives row 1, column 1, so the yard goes to (cx +
        // 27, cy + 7).
        const int32_t row = k / 3, col = k % 3;
        w.yards[k] = place(lord, BUILD_CODE_GOODS_YARD, cx + 22 + 5 * col, cy + 2 + 5 * row);
    }
    // The loop makes stores live before it places, so its last yard still needs this pass.
    stand_yards();
    for (int32_t k = 0; k < HEADLESS_WORKS_GALLOWS; ++k)
        w.gallows[k] = place(lord, BUILD_CODE_GALLOWS, cx - 30 + 2 * k, cy + 39);
    debug_free_build = held_free;
    // The wood: grown trees east of the hut, four tiles apart (closer trees
    // are thinned out when the game is loaded).
    for (int32_t i = 0; i < 64 && w.trees < HEADLESS_WORKS_TREES; ++i)
        w.trees += plant_tree(cx + 24 + 4 * (i % 5), cy + 16 + 4 * (i / 5));
    // The wood and iron go into start_goods, the gold straight into goods. The amounts are added
    // to what is there, so a second call for the same lord adds them again.
    if (LordRecord* rec = g_lords_state.lord(lord)) {
        rec->start_goods[GOOD_WOOD] += 60;
        rec->start_goods[GOOD_IRON] += 10;
        rec->goods[GOOD_GOLD] += 20000;
        rec->ration_level = HEADLESS_WORKS_RATIONS;
    }
    next_recruit[lord >= 1 && lord <= 8 ? lord : 0] = 0;
    if (works != nullptr) *works = w;
    // Reads the struct as a plain run of int32_t from its first member. The 9 single buildings and
    // the arrays of 4, 6, 5 and 10 make 34 slots, which ends just before `trees`. A new building
    // field has to be an int32_t placed before `trees`, and has to be added to this sum.
    const int32_t* all = &w.woodcutter;
    constexpr int32_t BUILDINGS =
        9 + HEADLESS_WORKS_ORCHARDS + HEADLESS_WORKS_HOUSES + HEADLESS_WORKS_YARDS + HEADLESS_WORKS_GALLOWS;
    for (int32_t k = 0; k < BUILDINGS; ++k)
        if (all[k] == 0) return 0;
    return w.trees == HEADLESS_WORKS_TREES ? 1 : 0;
}

// A town that fails only clears `placed`; the loop goes on, so `err` gets a line for each lord
// with trouble.
int32_t headless_place_towns(int32_t lords, bool works, std::FILE* err) {
    int32_t placed = 1;
    for (int32_t k = 1; k <= lords; ++k) {
        int32_t cx = 0, cy = 0;
        // Fails for a lord above 8. This ends the call at once: the towns placed so far stay, but
        // no peasants are added to them.
        if (headless_town_centre(k, &cx, &cy) == 0) return 0;
        // The larder is tried only when the town itself was placed whole; the works below are
        // tried in either case.
        if (headless_place_town(k, cx, cy, nullptr) == 0 || headless_place_larder(k, cx, cy, nullptr) == 0) {
            if (err != nullptr) std::fprintf(err, "lord %d: some buildings of the town could not be placed\n", k);
            placed = 0;
        }
        if (works && headless_place_works(k, cx, cy, nullptr) == 0) {
            if (err != nullptr) std::fprintf(err, "lord %d: some buildings of the works could not be placed\n", k);
            placed = 0;
        }
    }
    for (int32_t k = 1; k <= lords; ++k) headless_add_peasants(k, works ? 30 : 12);
    return placed;
}

// Tries each kind once, starting from the lord's turn, and skips those that cannot be recruited
// now.
int32_t headless_recruit(int32_t lord) {
    // Keeps the index into next_recruit in range.
    if (lord < 1 || lord > 8) return 0;
    constexpr int32_t KINDS = static_cast<int32_t>(sizeof RECRUIT_ORDER / sizeof RECRUIT_ORDER[0]);
    for (int32_t k = 0; k < KINDS; ++k) {
        const int32_t type = RECRUIT_ORDER[(next_recruit[lord] + k) % KINDS];
        // The call with a last argument of 1 is used only as a question; the call with 0 below
        // supplies the slot that is returned.
        if (g_chimp_manager.recruit_troop(type, 0, lord, 1) == 0) continue;
        const int32_t slot = g_chimp_manager.recruit_troop(type, 0, lord, 0);
        // The turn moves just past the kind chosen. From turn 3, with pikeman and crossbowman
        // refused, k = 2 picks index (3 + 2) % 5 = 0, the archer, and the next search starts at 1,
        // the spearman.
        next_recruit[lord] = (next_recruit[lord] + k + 1) % KINDS;
        return slot;
    }
    return 0;
}

namespace {

// A lord without a record counts as holding nothing, so input_missing sees his workshop workers as
// waiting.
int32_t lord_holds(int32_t lord, int32_t good) {
    const LordRecord* l = g_lords_state.lord(lord);
    return l != nullptr ? l->goods[good] : 0;
}

// The raw material the worker's next cycle needs is nowhere to be had.
bool input_missing(const Chimp& c) {
    const StructureTable& t = g_structure_table;
    // Workers supplied from the stores are judged by the lord's count of the good, the others by
    // their own workplace or by what can be found on the map.
    switch (c.type) {
        case PERSON_FLETCHER:
        case PERSON_POLETURNER: return lord_holds(c.player, GOOD_WOOD) <= 0;
        case PERSON_BLACKSMITH:
        case PERSON_ARMOURER: return lord_holds(c.player, GOOD_IRON) <= 0;
        case PERSON_MILLER: return lord_holds(c.player, GOOD_WHEAT) <= 0;
        case PERSON_BAKER: return lord_holds(c.player, GOOD_FLOUR) <= 0;
        case PERSON_BREWER: return lord_holds(c.player, GOOD_HOPS) <= 0;
        case PERSON_TANNER: return nearest_idle_cow(c.player, c.tile_x, c.tile_y) == 0;
        // Depends on the iron lying at his own mine, not on the lord's stores; with no mine in use
        // he waits too.
        case PERSON_MINER_2: {
            const Structure* mine = t.used(c.building);
            return mine == nullptr || mine->stock[GOOD_IRON] <= 0;
        }
        case PERSON_QUARRY_GRUNT: {
            const Structure* base = t.used(c.building);
            // Both must fail before he counts as waiting: less than one ox load at his own base,
            // and no pile to fetch from elsewhere.
            return (base == nullptr || base->stock[GOOD_STONE] < OX_LOAD) &&
                   t.best_quarry_pile(c.player, c.tile_x, c.tile_y) == 0;
        }
        // The farmers wait in their idle state while their crops grow.
        case PERSON_FARMER_WHEAT:
        case PERSON_FARMER_HOPS:
        case PERSON_FARMER_CATTLE: return c.ai_status == FARMER_IDLE;
        case PERSON_FARMER_APPLES: return c.ai_status == FARMER_IDLE || c.ai_status == APPLE_LOOKING;
        // The remaining types never lack a raw material here; only a lack of room can make them
        // wait.
        default: return false;
    }
}

// No store of the lord has room for what the worker makes.
bool output_blocked(const Chimp& c) {
    const int32_t good = delivered_good_of(c);
    // A worker with no good to deliver cannot be blocked.
    if (good <= 0) return false;
    StructureTable& t = g_structure_table;
    // An armoury takes a worker's first search only with room for his whole
    // load; a load he kept goes on with room for one unit.
    if (store_type_for_good(good) == BUILDING_ARMOURY) {
        // A load of 4 needs room for 4 and an empty-handed worker needs room for 1; a load kept
        // after an earlier delivery needs only 1.
        const int32_t room = c.phase == PHASE_LOAD_KEPT ? 1 : std::max<int32_t>(1, c.carried);
        return t.find_armoury_with_room(0, 0, c.player, room) == 0;
    }
    return t.find_store_with_room(good, 1, c.player) == 0;
}

}  // namespace

// Either lack is enough. headless_audit_tick restarts the clock of a worker for which this is
// true, so a condition too wide hides stuck workers and one too narrow reports those who merely
// wait.
bool headless_worker_waits(const Chimp& c) { return input_missing(c) || output_blocked(c); }

int32_t headless_buy_food(int32_t lord, int32_t below, int32_t amount) {
    const LordRecord* l = g_lords_state.lord(lord);
    if (l == nullptr) return 0;
    int32_t food = 0;
    // Relies on the foods being numbered in one unbroken run from bread to apples.
    for (int32_t g = GOOD_BREAD; g <= GOOD_APPLES; ++g) food += l->goods[g];
    // Holding exactly `below` is enough: with 100 asked for, 100 buys nothing and 99 buys the
    // whole amount.
    if (food >= below) return 0;
    return g_structure_table.store_goods(lord, GOOD_APPLES, amount) != 0 ? amount : 0;
}

// The mason and the first miner are decided before the range test, so that their inside states
// stay out of the check. The range follows the numbering of the person types: a type added between
// woodcutter and tanner is audited unless it is excluded here.
bool headless_audited_worker(int32_t type, int32_t ai_status) {
    if (type == PERSON_QUARRY_MASON) return ai_status != MASON_INSIDE;
    if (type == PERSON_MINER_1) return ai_status != MINER_INSIDE;
    return (type >= PERSON_WOODCUTTER && type <= PERSON_TANNER && type != PERSON_TUNNELER) || type == PERSON_MINER_2;
}

// Loads on the way count as well as stock, so a delivery leaves the total alone: 20 in a yard and
// 5 carried make 25, before and after.
void headless_goods_held(int64_t (&held)[9][25]) {
    for (auto& lord : held)
        for (int64_t& h : lord) h = 0;
    const StructureTable& t = g_structure_table;
    const int32_t buildings = std::min<int32_t>(t.high_water, STRUCTURE_SLOTS);
    for (int32_t i = 1; i < buildings; ++i) {
        const Structure& s = t.slots[i];
        // The owner is used as an index into `held`, so buildings of no lord from 1 to 8 are left
        // out.
        if (s.state == STRUCTURE_FREE || s.owner < 1 || s.owner > 8) continue;
        for (int32_t g = 1; g < GOOD_SLOTS; ++g)
            if (g != GOOD_GOLD) held[s.owner][g] += s.stock[g];
    }
    const int32_t persons = std::min<int32_t>(g_chimp_manager.high_water, CHIMP_SLOTS);
    for (int32_t i = 1; i < persons; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        if (c.player < 1 || c.player > 8 || !person_counts(c)) continue;
        const int32_t g = carried_good(c);
        if (g > 0 && g < GOOD_SLOTS && g != GOOD_GOLD) held[c.player][g] += c.carried;
    }
}

namespace {

// Remembers what each building and person holds now.
void remember_holdings(HeadlessAudit& a) {
    const int32_t buildings = std::min<int32_t>(g_structure_table.high_water, STRUCTURE_SLOTS);
    for (int32_t i = 1; i < buildings; ++i) {
        const Structure& s = g_structure_table.slots[i];
        // A free slot is remembered as empty, so a building that appears there later is reported
        // as rising from 0.
        for (int32_t g = 0; g < GOOD_SLOTS; ++g) a.stock[i][g] = s.state != STRUCTURE_FREE ? s.stock[g] : 0;
    }
    const int32_t persons = std::min<int32_t>(g_chimp_manager.high_water, CHIMP_SLOTS);
    for (int32_t i = 1; i < persons; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        const bool counts = person_counts(c);
        a.load_good[i] = counts ? carried_good(c) : 0;
        a.load[i] = counts ? c.carried : 0;
    }
}

// Appends to the report where the lord's holdings of the good moved.
void describe_moves(const HeadlessAudit& a, int32_t lord, int32_t good, char* report, size_t size) {
    // `report` must already hold a terminated string; the moves are added after it.
    size_t used = std::strlen(report);
    auto add = [&](const char* format, auto... args) {
        if (used + 1 >= size) return;
        const int n = std::snprintf(report + used, size - used, format, args...);
        // snprintf returns the length it wanted, not what fitted. With size 100, used 90 and n 25,
        // `used` stops at 99, on the terminator, and later calls add nothing.
        if (n > 0) used = std::min(size - 1, used + static_cast<size_t>(n));
    };
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        const Structure& s = g_structure_table.slots[i];
        const int32_t now = s.state != STRUCTURE_FREE ? s.stock[good] : 0;
        if (s.owner == lord && now != a.stock[i][good])
            add("; building %d (type %d) %d -> %d", i, s.type, a.stock[i][good], now);
    }
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        if (c.player != lord) continue;
        const bool counts = person_counts(c);
        const int32_t g = counts ? carried_good(c) : 0;
        const int32_t before = a.load_good[i] == good ? a.load[i] : 0;
        const int32_t now = g == good ? c.carried : 0;
        // The second half also lists a person whose load changed in size but is of another good.
        // When wheat is in question, a baker's mate going from nothing to 3 flour still shows.
        if (before != now || (c.carried > 0 && a.load[i] != c.carried))
            add("; person %d (type %d, state %d, resume %d, phase %d) carried %d of %d -> %d of %d", i, c.type,
                c.ai_status, c.resume_ai_status, c.phase, a.load[i], a.load_good[i], c.carried, g);
    }
}

}  // namespace

void headless_audit_begin() {
    HeadlessAudit& a = g_headless_audit;
    a = HeadlessAudit{};
    // Reset together with the measuring of the start: goods made before this moment are already in
    // `start` and would otherwise be counted twice.
    reset_goods_ledger();
    headless_goods_held(a.start);
    for (int32_t lord = 0; lord < LORD_RECORDS; ++lord)
        for (int32_t g = 0; g < GOOD_SLOTS; ++g) a.held[lord][g] = a.start[lord][g];
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        a.serial[i] = c.status != CHIMP_FREE ? c.serial : 0;
        a.state[i] = c.ai_status;
        // Time spent in a state before the audit began does not count.
        a.since[i] = tick_counter;
    }
    remember_holdings(a);
}

int32_t headless_audit_tick(int32_t stuck_limit, char* report, size_t size) {
    HeadlessAudit& a = g_headless_audit;
    ++a.ticks;
    const GoodsLedger& ledger = g_goods_ledger;
    // Static to keep the table off the stack; headless_goods_held clears it on each call, so
    // nothing carries over.
    static int64_t held_now[LORD_RECORDS][GOOD_SLOTS];
    headless_goods_held(held_now);
    for (int32_t lord = 1; lord <= 8; ++lord) {
        const int64_t* now = held_now[lord];
        // Gold is not skipped here. It is 0 in both the start and the held counts, so this holds
        // only while its ledger entries cancel out.
        for (int32_t g = 1; g < GOOD_SLOTS; ++g) {
            // With 60 at the start, 10 made, 4 used and 1 dropped, 65 must be held.
            const int64_t expected =
                a.start[lord][g] + ledger.made[lord][g] - ledger.used[lord][g] - ledger.dropped[lord][g];
            if (now[g] != expected) {
                std::snprintf(report, size,
                              "tick %d: lord %d holds %" PRId64 " of good %d, the ledger %" PRId64 " (start %" PRId64
                              ", made %" PRId64 ", used %" PRId64 ", dropped %" PRId64 "; a tick before %" PRId64 ")",
                              tick_counter, lord, now[g], g, expected, a.start[lord][g], ledger.made[lord][g],
                              ledger.used[lord][g], ledger.dropped[lord][g], a.held[lord][g]);
                // Has to come before remember_holdings, since it compares the live tables with the
                // snapshot of the tick before.
                describe_moves(a, lord, g, report, size);
                return 1;
            }
            a.held[lord][g] = now[g];
        }
    }
    remember_holdings(a);
    for (int32_t lord = 1; lord <= 8; ++lord) {
        const LordRecord& l = g_lords_state.lords[lord];
        // A lord without a keep has no town to judge.
        if (l.key_buildings[KEY_BUILDING_KEEP].slot == 0) continue;
        a.highest_population[lord] = std::max(a.highest_population[lord], l.population);
        const int32_t highest = a.highest_population[lord];
        // From a peak of 24, a population of 12 still passes and 11 is a collapse. The peak is
        // updated first, so growth never counts as a fall.
        if (highest >= HEADLESS_COLLAPSE_PEOPLE && l.population * 2 < highest) {
            std::snprintf(report, size, "tick %d: the people of lord %d fell from %d to %d (popularity %d)",
                          tick_counter, lord, highest, l.population, l.popularity);
            return 1;
        }
        // An empty town is not judged by its popularity.
        if (l.population > 0 && l.popularity < HEADLESS_COLLAPSE_POPULARITY) {
            std::snprintf(report, size, "tick %d: the popularity of lord %d fell to %d (people %d, food %d)",
                          tick_counter, lord, l.popularity, l.population, l.granary_food_total);
            return 1;
        }
    }
    for (int32_t i = 1; i < CHIMP_SLOTS; ++i) {
        const Chimp& c = g_chimp_manager.slots[i];
        const int32_t serial = c.status != CHIMP_FREE ? c.serial : 0;
        // The serial is compared as well as the state, so a new person in a reused slot starts
        // with a fresh clock.
        if (serial != a.serial[i] || c.ai_status != a.state[i]) {
            a.serial[i] = serial;
            a.state[i] = c.ai_status;
            a.since[i] = tick_counter;
            continue;
        }
        if (serial == 0 || !headless_audited_worker(c.type, c.ai_status)) continue;
        // A worker waiting for what is not there is not stuck: its clock
        // starts again when the material or the room comes.
        if (headless_worker_waits(c)) {
            a.since[i] = tick_counter;
            continue;
        }
        const int32_t spent = tick_counter - a.since[i];
        // Noted before the limit is tested, so the table of longest times includes the one that
        // fails the run.
        if (c.type >= 0 && c.type < PERSON_TYPES_AUDITED && spent > a.longest[c.type]) {
            a.longest[c.type] = spent;
            a.longest_state[c.type] = c.ai_status;
        }
        // Exactly the limit still passes: with 500, the report comes at 501.
        if (spent > stuck_limit) {
            std::snprintf(report, size,
                          "tick %d: person %d (type %d, lord %d) has been in state %d for %d ticks at %d,%d "
                          "(building %d, carried %d, phase %d)",
                          tick_counter, i, c.type, c.player, c.ai_status, spent, c.tile_x, c.tile_y, c.building,
                          c.carried, c.phase);
            return 1;
        }
    }
    return 0;
}

}  // namespace vk
