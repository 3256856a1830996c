// Goods, stores and costs: stock moved in and out of buildings, the lords'
// totals, the building costs, the affordability tests and the stables.
#include "buildings/goods.h"

#include "buildings/build_undo.h"
#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/goods_ledger.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/text/fonts.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

// Moves goods between buildings and the lords' records, prices buildings and answers whether a
// lord can pay. The per-building stock arrays are the base figures: a change goes through
// change_structure_stock or take_goods_from_stores, which then refresh the building's derived load
// and the owner's totals, while gold lives in the lord's record alone. Charges go down from
// charge_structure_cost through take_for_cost to the stores, and refunds come back through
// store_goods. LordsState asks the same cost table before a purchase, so its free cases and those
// of the charging code have to stay in step. Slot scans start at 1, which leaves 0 as the result
// for nothing found.
int32_t& debug_free_build = g_structure_table.debug_free_build;
// One time of the last warning for each lord number from 0 to 8, used by warn_no_space to space
// its warnings out.
uint32_t (&no_space_warned_ms)[9] = g_structure_table.no_space_warned_ms;

namespace {

int32_t game_mode() { return g_game_facts.game_mode; }
bool scenario_editor() { return game_mode() == GAME_MODE_SCENARIO_EDITOR; }
bool map_editor() { return game_mode() == GAME_MODE_MAP_EDITOR; }
bool valid_good(int32_t good) { return good >= 0 && good < GOOD_SLOTS; }
// Only these three types count towards a lord's totals. Stock in another building, such as a
// quarry pile, can change without touching the totals.
bool store_type(int32_t type) {
    return type == BUILDING_GOODS_YARD || type == BUILDING_ARMOURY || type == BUILDING_GRANARY;
}
// The product is formed in 64 bits so that a large amount cannot overflow before the division. The
// result is cut towards zero: 50 percent of 15 is 7.
int32_t percent_of(int32_t a, int32_t percent) { return static_cast<int32_t>(static_cast<int64_t>(a) * percent / 100); }

// The goods of a cost entry in its order: wood, stone, iron, pitch, gold.
constexpr int32_t COST_GOODS[5] = {GOOD_WOOD, GOOD_STONE, GOOD_IRON, GOOD_PITCH, GOOD_GOLD};

// One cost for an inclusive range of building types, with the amounts in the order of COST_GOODS.
// The entry {17, 19, {10, 0, 0, 0, 0}} gives types 17, 18 and 19 a cost of 10 wood each.
struct CostDefault {
    int16_t first_type;
    int16_t last_type;
    int32_t amount[5];
};
// The ranges do not overlap, so the order of the entries has no effect; an overlapping one would
// overwrite the earlier entry when the costs are reset. A type without an entry, such as 10 or 21,
// costs nothing.
constexpr CostDefault COST_DEFAULTS[] = {
    {1, 2, {6, 0, 0, 0, 0}},      {3, 3, {3, 0, 0, 0, 0}},      {4, 4, {10, 0, 0, 0, 0}},
    {5, 6, {20, 0, 0, 0, 0}},     {7, 7, {5, 0, 0, 0, 0}},      {8, 8, {15, 0, 0, 0, 0}},
    {9, 9, {0, 15, 0, 0, 0}},     {11, 11, {10, 0, 0, 0, 0}},   {12, 12, {20, 0, 0, 0, 100}},
    {15, 15, {20, 0, 0, 0, 100}}, {13, 13, {20, 0, 0, 0, 200}}, {14, 14, {10, 0, 0, 0, 100}},
    {16, 16, {10, 0, 0, 0, 100}}, {24, 25, {10, 0, 0, 0, 100}}, {17, 19, {10, 0, 0, 0, 0}},
    {20, 20, {20, 0, 0, 0, 0}},   {22, 22, {50, 0, 0, 0, 25}},  {23, 23, {10, 0, 0, 0, 50}},
    {26, 26, {15, 0, 0, 0, 0}},   {27, 27, {0, 0, 0, 0, 30}},   {28, 28, {0, 0, 10, 0, 100}},
    {29, 29, {10, 0, 0, 0, 0}},   {30, 31, {15, 0, 0, 0, 0}},   {32, 32, {5, 0, 0, 0, 0}},
    {33, 33, {10, 0, 0, 0, 0}},   {34, 34, {20, 0, 0, 0, 0}},   {35, 35, {20, 0, 0, 0, 400}},
    {36, 36, {0, 10, 0, 0, 250}}, {37, 37, {0, 20, 0, 0, 350}}, {38, 38, {0, 40, 0, 0, 500}},
    {45, 45, {0, 20, 0, 0, 0}},   {46, 46, {0, 10, 0, 0, 0}},   {47, 47, {10, 0, 0, 0, 0}},
    {49, 49, {10, 0, 0, 0, 0}},   {74, 74, {10, 0, 0, 0, 0}},   {54, 54, {8, 0, 0, 0, 0}},
    {62, 64, {0, 0, 0, 0, 50}},   {86, 87, {0, 0, 0, 0, 50}},   {91, 98, {0, 0, 0, 0, 50}},
    {65, 66, {0, 0, 0, 0, 30}},   {100, 105, {0, 0, 0, 0, 30}}, {67, 67, {6, 0, 0, 0, 0}},
    {68, 68, {0, 0, 0, 1, 0}},    {75, 75, {0, 10, 0, 0, 0}},   {76, 76, {0, 15, 0, 0, 0}},
    {77, 77, {0, 35, 0, 0, 0}},   {78, 78, {0, 40, 0, 0, 0}},   {80, 83, {0, 0, 0, 0, 150}},
    {84, 84, {0, 0, 0, 0, 5}},    {99, 99, {10, 0, 0, 0, 100}},
};

}  // namespace

// The result is compared with the type of a building when stores are searched. Gold gets a marker
// of its own because it sits in the lord's record, and a good without a store gets 0.
int32_t store_type_for_good(int32_t good) {
    if (good >= GOOD_LOGS && good <= GOOD_WHEAT) return BUILDING_GOODS_YARD;
    if (good >= GOOD_BREAD && good <= GOOD_APPLES) return BUILDING_GRANARY;
    if (good == GOOD_ALE || good == GOOD_FLOUR) return BUILDING_GOODS_YARD;
    if (good == GOOD_GOLD) return STORE_LORD_RECORD;
    if (good >= GOOD_BOWS && good <= GOOD_METAL_ARMOUR) return BUILDING_ARMOURY;
    return 0;
}

// For a goods yard this is the limit of one building's pile of a single good. For granary and
// armoury goods it is the capacity of the whole building, which all the goods in it share. A good
// with no limit listed gets 0, and change_structure_stock refuses a capacity of 0.
int32_t pile_capacity(int32_t good) {
    switch (good) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6: return 48;
        case 3:
        case 7:
        case 8:
        case 14: return 16;
        case 9:
        case 16: return 32;
        case 10:
        case 11:
        case 12:
        case 13: return GRANARY_CAPACITY;
        default: return (good >= GOOD_BOWS && good <= GOOD_METAL_ARMOUR) ? ARMOURY_CAPACITY : 0;
    }
}

// The whole table is cleared first, so that types missing from the defaults end up free of charge
// and do not keep an earlier cost.
void StructureTable::reset_structure_costs() {
    for (StructureCost& c : costs) c = StructureCost{};
    for (const CostDefault& d : COST_DEFAULTS)
        for (int32_t t = d.first_type; t <= d.last_type; ++t)
            for (int32_t k = 0; k < 5; ++k) costs[t].amount[k] = d.amount[k];
}

// ---------------------------------------------------------------------------
// Stock of one building.

namespace {

// The panel's figures of this machine's lord (the resources report, the
// stock pages) are drawn anew at once when its stores change, also while the
// pointer is over the map and the panel would otherwise keep its last
// picture. Presentation only: the queue keeps one such notice at a time.
void redraw_stock_figures(int32_t lord_no) {
    if (lord_no == g_net_session.local_slot) post_game_notice(NOTICE_REDRAW_PANEL);
}

}  // namespace

// Adds delta, which may be negative, to one good of a building, all of it or nothing. The serial
// must match the building now in the slot. The capacity is held against this good alone, not
// against the building's whole load, so callers filling a shared store must test the total
// themselves. With 40 held and a capacity of 48, a delta of 8 succeeds, while 10 and -41 are
// refused. STOCK_TEST gives the same answer and changes nothing.
int32_t StructureTable::change_structure_stock(int32_t slot, int32_t serial, int32_t good, int32_t delta,
                                               int32_t capacity, StockChange commit) {
    Structure* s = used(slot);
    if (s == nullptr || s->serial != serial || !valid_good(good)) return 0;
    // A capacity of 0 refuses and changes nothing.
    if (capacity == 0) return 0;
    // The sum is taken in 64 bits, so an extreme delta cannot wrap round into the permitted range.
    const int64_t now = static_cast<int64_t>(s->stock[good]) + delta;
    if (now < 0 || now > capacity) return 0;
    if (commit == STOCK_TEST) return 1;
    s->stock[good] = static_cast<int32_t>(now);
    if (store_type(s->type))
        if (LordRecord* lord = g_lords_state.lord(s->owner)) {
            // The total is moved by the same delta here. The recount further down then finds
            // matching figures and has no second redraw to post.
            lord->goods[good] += delta;
            if (delta != 0) redraw_stock_figures(s->owner);
        }
    // This reaches every live building of the same type, whoever owns it, not just the one whose
    // stock changed.
    raise_type_timer(s->type, 800);
    // total_held and first_good are derived from the stock array. The room tests read total_held,
    // so it has to be refreshed as soon as the stock changes.
    recount_structure_load(slot);
    recount_lord_goods(s->owner);
    draw_building_footprint(slot);
    return 1;
}

int32_t StructureTable::structure_stock_of_good(int32_t slot, int32_t serial, int32_t good) const {
    const Structure* s = used(slot);
    if (s == nullptr || s->serial != serial || !valid_good(good)) return 0;
    return s->stock[good];
}

// Room in a building that may hold just one kind of good. Any other good in it, even one piece,
// makes the room 0; otherwise 5 held of a capacity of 16 leave 11.
int32_t StructureTable::room_for_single_good(int32_t slot, int32_t good, int32_t capacity) const {
    const Structure* s = used(slot);
    if (s == nullptr || !valid_good(good)) return 0;
    for (int32_t g = 0; g < GOOD_SLOTS; ++g)
        if (g != good && s->stock[g] > 0) return 0;
    return std::max(0, capacity - s->stock[good]);
}

// The good is not looked at, since all goods share the capacity here. The answer rests on
// total_held, so it is only as fresh as the last recount_structure_load.
int32_t StructureTable::structure_free_room(int32_t slot, int32_t, int32_t capacity) const {
    const Structure* s = used(slot);
    if (s == nullptr) return 0;
    return std::max(0, capacity - s->total_held);
}

// An empty yard takes any valid good. After that the yard belongs to the good in it: the stock of
// this good must make up the whole load and still be under the pile limit, so 47 of good 1 accept
// more and 48 do not.
int32_t StructureTable::yard_accepts_good(int32_t slot, int32_t good) const {
    const Structure* s = used(slot);
    if (s == nullptr || !valid_good(good)) return 0;
    if (s->total_held <= 0) return 1;
    return (s->stock[good] == s->total_held && s->stock[good] < pile_capacity(good)) ? 1 : 0;
}

// Rebuilds the derived load figures from the stock array. Index 0 is added to the total but cannot
// become first_good, because 0 there means that no good was found.
void StructureTable::recount_structure_load(int32_t slot) {
    Structure* s = used(slot);
    if (s == nullptr) return;
    int32_t total = 0, first = 0;
    for (int32_t g = 0; g < GOOD_SLOTS; ++g) {
        total += s->stock[g];
        if (first == 0 && g > 0 && s->stock[g] > 0) first = g;
    }
    s->total_held = total;
    s->first_good = static_cast<int16_t>(first);
    s->first_good_capacity = pile_capacity(first);
}

// Lifts the timer to the value but never shortens one that is already longer. The value is stored
// in 16 bits and has to fit them.
void StructureTable::raise_type_timer(int32_t type, int32_t value) {
    for (int32_t i = 1; i < high_water; ++i) {
        Structure& s = slots[i];
        if (s.state == STRUCTURE_LIVE && s.type == type && s.pile_timer <= value)
            s.pile_timer = static_cast<int16_t>(value);
    }
}

// ---------------------------------------------------------------------------
// The lord's stores.

int32_t StructureTable::find_structure_holding_good(int32_t good, int32_t amount, int32_t lord) const {
    if (!valid_good(good)) return 0;
    const int32_t kind = store_type_for_good(good);
    // One building must hold the whole amount: two yards with 5 each do not satisfy a request for
    // 8. The scan runs from the highest slot down, unlike the other searches here, so the last
    // matching slot wins.
    for (int32_t i = high_water - 1; i >= 1; --i) {
        const Structure& s = slots[i];
        if (s.state == STRUCTURE_LIVE && s.owner == lord && s.type == kind && s.stock[good] >= amount) return i;
    }
    return 0;
}

// Serves yards and granaries only; armouries have find_armoury_with_room, and every other kind
// gets 0. The amount is not considered, so the store found may have room for a single piece.
int32_t StructureTable::find_store_with_room(int32_t good, int32_t, int32_t lord) {
    const int32_t kind = store_type_for_good(good);
    if (kind == BUILDING_GOODS_YARD) {
        const int32_t cap = pile_capacity(good);
        // Started piles are filled before an empty yard is given up to the good. With slot 3 empty
        // and slot 7 holding 40 of a possible 48, the answer is 7, and slot 3 stays free for
        // another good.
        for (int32_t i = 1; i < high_water; ++i) {
            const Structure& s = slots[i];
            if (s.state == STRUCTURE_LIVE && s.owner == lord && s.type == kind && s.stock[good] > 0 &&
                s.stock[good] < cap)
                return i;
        }
        for (int32_t i = 1; i < high_water; ++i) {
            const Structure& s = slots[i];
            if (s.state == STRUCTURE_LIVE && s.owner == lord && s.type == kind && s.total_held <= 0) return i;
        }
        return 0;
    }
    if (kind == BUILDING_GRANARY) {
        for (int32_t i = 1; i < high_water; ++i) {
            const Structure& s = slots[i];
            if (s.state != STRUCTURE_LIVE || s.owner != lord || s.type != kind) continue;
            // The load is counted anew before it is judged. As s refers to the slot itself, the
            // next test already sees the new total.
            recount_structure_load(i);
            if (s.total_held < GRANARY_CAPACITY && check_structure_entrance(i) != 0) return i;
        }
    }
    return 0;
}

// Gives 0 for anything that is not a live armoury, which lets callers run over all slots without
// testing state and type themselves. The capacity is shared by all goods in the building.
int32_t StructureTable::armoury_room(int32_t slot) const {
    const Structure* s = at(slot);
    if (s == nullptr || s->state != STRUCTURE_LIVE || s->type != BUILDING_ARMOURY) return 0;
    return std::max(0, ARMOURY_CAPACITY - s->total_held);
}

// A slot other than 0 asks about that one building, without an entrance test; slot 0 searches for
// the first armoury that fits and can be entered. The separate test for room above 0 matters when
// the amount is 0, as a full armoury would otherwise pass.
int32_t StructureTable::find_armoury_with_room(int32_t slot, int32_t, int32_t lord, int32_t amount) const {
    if (slot != 0) {
        const Structure* s = at(slot);
        return (s != nullptr && s->owner == lord && armoury_room(slot) >= amount && armoury_room(slot) > 0) ? slot : 0;
    }
    for (int32_t i = 1; i < high_water; ++i)
        if (slots[i].owner == lord && armoury_room(i) >= amount && armoury_room(i) > 0 &&
            check_structure_entrance(i) != 0)
            return i;
    return 0;
}

// Sets the lord's totals to the sum over his live stores, which corrects any drift between the
// two. However many goods differ, the panel is asked to redraw once.
void StructureTable::recount_lord_goods(int32_t lord_no) {
    LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr) return;
    int32_t totals[GOOD_SLOTS] = {};
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        if (s.state != STRUCTURE_LIVE || s.owner != lord_no || !store_type(s.type)) continue;
        for (int32_t g = 1; g < GOOD_SLOTS; ++g) totals[g] += s.stock[g];
    }
    bool changed = false;
    for (int32_t g = 1; g < GOOD_SLOTS; ++g) {
        // Gold is in no store, so its sum here does not stand for what the lord owns. Without this
        // exception a recount would overwrite his gold.
        if (g == GOOD_GOLD || lord->goods[g] == totals[g]) continue;
        lord->goods[g] = totals[g];
        changed = true;
    }
    if (changed) redraw_stock_figures(lord_no);
}

// Takes up to the amount, going through the stores from the lowest slot. If 60 are wanted and two
// yards hold 48 and 40, the first is emptied and the second keeps 28. A shortfall is not reported,
// so callers must check beforehand that the lord can pay. A probe only notes in preview_take what
// each store would give.
void StructureTable::take_goods_from_stores(int32_t lord_no, int32_t good, int32_t amount, GoodsTake probe) {
    LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr || amount <= 0 || !valid_good(good)) return;
    // These amounts are plain numbers in the lord's record with no building behind them, so a
    // probe has nothing to mark and returns.
    if (scenario_editor() || good == GOOD_GOLD) {
        if (probe == TAKE_PROBE) return;
        // A shortfall is not taken: the amount held never goes below 0.
        int32_t& held = scenario_editor() ? lord->start_goods[good] : lord->goods[good];
        held = std::max(0, held - amount);
        return;
    }
    const int32_t kind = store_type_for_good(good);
    int32_t wanted = amount;
    for (int32_t i = 1; i < high_water && wanted > 0; ++i) {
        Structure& s = slots[i];
        if (s.state != STRUCTURE_LIVE || s.owner != lord_no || s.type != kind) continue;
        // A commit clears the mark a probe left on the stores it passes through.
        if (probe == TAKE_COMMIT) s.preview_take = 0;
        if (s.stock[good] > 0) {
            const int32_t n = std::min(s.stock[good], wanted);
            wanted -= n;
            if (probe == TAKE_PROBE) {
                s.preview_take = static_cast<int16_t>(n);
            } else {
                s.stock[good] -= n;
                lord->goods[good] -= n;
                redraw_stock_figures(lord_no);
                ledger_used(lord_no, good, n);
                recount_structure_load(i);
                recount_lord_goods(lord_no);
            }
        }
        draw_building_footprint(i);
    }
}

// The result -1 means an invalid good or no store of the right kind, while 0 means that stores
// exist but are full. For a good with a pile limit of 48, an empty yard, a yard holding 40 of it
// and a yard with another good give 48 + 8 + 0 = 56.
int32_t StructureTable::room_in_player_stores(int32_t lord, int32_t good) const {
    if (good == GOOD_GOLD) return GOLD_ROOM;
    if (!valid_good(good)) return -1;
    const int32_t kind = store_type_for_good(good);
    int32_t room = -1;
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        if (s.state != STRUCTURE_LIVE || s.owner != lord || s.type != kind) continue;
        if (room < 0) room = 0;
        if (kind == BUILDING_ARMOURY) {
            // The whole amount must fit one armoury: the largest room counts.
            room = std::max(room, armoury_room(i));
        } else if (kind == BUILDING_GRANARY) {
            // Every granary's room counts, not only the last one's.
            room += std::max(0, GRANARY_CAPACITY - s.total_held);
        } else if (s.total_held <= 0) {
            room += pile_capacity(good);
        } else if (s.stock[good] > 0) {
            room += std::max(0, pile_capacity(good) - s.stock[good]);
        }
    }
    return room;
}

// Returns 1 when the goods were stored or there was nothing to store, and 0 when they do not fit.
// Gold goes straight into the record and is not entered in the ledger.
int32_t StructureTable::store_goods(int32_t lord_no, int32_t good, int32_t amount) {
    LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr || !valid_good(good) || good == 0) return 0;
    if (amount <= 0) return 1;
    // Testing the whole amount before anything moves keeps a delivery from being stored in part
    // and then refused. A lord without a fitting store fails here too, as -1 is below any positive
    // amount.
    if (room_in_player_stores(lord_no, good) < amount) return 0;
    if (good == GOOD_GOLD) {
        lord->goods[GOOD_GOLD] += amount;
        return 1;
    }
    const int32_t kind = store_type_for_good(good);
    if (kind == BUILDING_ARMOURY) {
        // The armoury_room test guards the limit shared by all weapons. change_structure_stock
        // compares the stock of this one good only, and would let a mixed load grow past the
        // capacity.
        for (int32_t i = 1; i < high_water; ++i)
            if (slots[i].owner == lord_no && armoury_room(i) >= amount &&
                change_structure_stock(i, slots[i].serial, good, amount, ARMOURY_CAPACITY, STOCK_COMMIT) != 0) {
                ledger_made(lord_no, good, amount);
                return 1;
            }
        return 0;
    }
    int32_t left = amount;
    if (kind == BUILDING_GOODS_YARD) {
        const int32_t cap = pile_capacity(good);
        // The first pass tops up started piles and the second opens empty yards. Storing 20 of a
        // good with a limit of 48, where one yard holds 40, puts 8 there and 12 into an empty
        // yard.
        for (int32_t pass = 0; pass < 2 && left > 0; ++pass)
            for (int32_t i = 1; i < high_water && left > 0; ++i) {
                const Structure& s = slots[i];
                if (s.state != STRUCTURE_LIVE || s.owner != lord_no || s.type != kind) continue;
                const bool fits = pass == 0 ? (s.stock[good] > 0 && s.stock[good] < cap) : s.total_held <= 0;
                if (!fits) continue;
                const int32_t n = std::min(left, cap - s.stock[good]);
                if (change_structure_stock(i, s.serial, good, n, cap, STOCK_COMMIT) != 0) {
                    left -= n;
                    ledger_made(lord_no, good, n);
                }
            }
        recount_lord_goods(lord_no);
        return left == 0 ? 1 : 0;
    }
    for (int32_t i = 1; i < high_water && left > 0; ++i) {
        const Structure& s = slots[i];
        if (s.state != STRUCTURE_LIVE || s.owner != lord_no || s.type != BUILDING_GRANARY) continue;
        // All foods share the granary's capacity, so the portion is measured against the total
        // load and not against this food's stock.
        const int32_t n = std::min(left, GRANARY_CAPACITY - s.total_held);
        if (n <= 0) continue;
        // The shared limit is already settled by n, so the capacity passed is exactly the stock
        // that results: 30 held and 20 added give 50, which passes the test.
        if (change_structure_stock(i, s.serial, good, n, s.stock[good] + n, STOCK_COMMIT) != 0) {
            left -= n;
            ledger_made(lord_no, good, n);
        }
    }
    recount_lord_goods(lord_no);
    return 1;
}

// Each food is reduced by its own percentage, rounded down, so small stocks may lose nothing: 10
// percent of 5 is 0.
void StructureTable::take_food_share(int32_t lord_no, int32_t percent) {
    const LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr) return;
    for (int32_t g = GOOD_BREAD; g <= GOOD_APPLES; ++g)
        take_goods_from_stores(lord_no, g, percent_of(lord->goods[g], percent), TAKE_COMMIT);
}

// ---------------------------------------------------------------------------
// Costs.

int32_t StructureTable::woodcutter_shortage(int32_t lord_no, int32_t type) const {
    // Yields 1 when a lord without a woodcutter's hut cannot pay the wood for one.
    // charge_structure_cost then charges nothing and refusal_reason does not refuse, so a lord who
    // has run out of wood can still get his first hut.
    const LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr || scenario_editor() || type != BUILDING_WOODCUTTERS_HUT) return 0;
    if (find_structure_of_player(lord_no, BUILDING_WOODCUTTERS_HUT) != 0) return 0;
    return g_lords_state.goods_to_pay(lord_no, GOOD_WOOD) < costs[BUILDING_WOODCUTTERS_HUT].amount[COST_WOOD] ? 1 : 0;
}

void StructureTable::take_for_cost(int32_t lord_no, int32_t good, int32_t amount, GoodsTake probe) {
    LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr || amount <= 0 || !valid_good(good)) return;
    if (scenario_editor()) {
        take_goods_from_stores(lord_no, good, amount, probe);
        return;
    }
    // The stores pay first and start_goods covers the rest. For a cost of 50 with 30 stored and 25
    // in start_goods, the stores give 30, start_goods gives 20 and keeps 5. goods_to_pay adds up
    // the same two sources, so what it reports is what can be taken here.
    const int32_t stored = std::max(0, lord->goods[good]);
    take_goods_from_stores(lord_no, good, std::min(amount, stored), probe);
    const int32_t rest = amount - std::min(amount, stored);
    if (rest > 0 && probe == TAKE_COMMIT)
        lord->start_goods[good] -= std::min(rest, std::max(0, lord->start_goods[good]));
}

// Leaves without charging in the free cases: map editor, free building, a keep outside a networked
// game, and the first woodcutter's hut that cannot be paid. refusal_reason grants the same
// exceptions, and one changed here alone would let the two disagree.
void StructureTable::charge_structure_cost(int32_t lord_no, int32_t type, GoodsTake probe) {
    LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr || type < 0 || type >= BUILDING_TYPE_COUNT) return;
    if (map_editor() || debug_free_build != 0) return;
    if (is_keep_type(type) && g_net_session.networked == 0) return;
    if (woodcutter_shortage(lord_no, type) != 0) return;
    if (type == BUILDING_PITCH_DITCH) {
        if (scenario_editor()) return;
        // One pitch pays for four ditches. The counter goes 0, 1, 2, 3 and back to 0, and pitch is
        // taken only when it stands at 0, so the first and the fifth ditch are charged and the
        // three between them are not.
        if (lord->pitch_ditch_counter <= 0) {
            take_for_cost(lord_no, GOOD_PITCH, 1, probe);
            if (probe == TAKE_COMMIT) lord->pitch_ditch_counter = 1;
            // The undo of the local lord's ditches refunds the pitch taken.
            if (probe == TAKE_COMMIT && lord_no == g_net_session.local_slot) undo_note_charge(1, GOOD_PITCH);
        } else if (probe == TAKE_COMMIT) {
            lord->pitch_ditch_counter =
                static_cast<int16_t>(lord->pitch_ditch_counter >= 3 ? 0 : lord->pitch_ditch_counter + 1);
        }
        return;
    }
    if (scenario_editor()) {
        int32_t stone = 0, gold = 0;
        editor_cost(type, stone, gold);
        take_goods_from_stores(lord_no, GOOD_STONE, stone, probe);
        take_goods_from_stores(lord_no, GOOD_GOLD, gold, probe);
        return;
    }
    // Outside the editor every good of the cost entry is charged, with zero amounts skipped.
    for (int32_t k = 0; k < 5; ++k)
        if (costs[type].amount[k] != 0) take_for_cost(lord_no, COST_GOODS[k], costs[type].amount[k], probe);
}

void StructureTable::charge_goods_by_halves(int32_t lord_no, int32_t stone_pieces, int32_t wood_pieces,
                                            GoodsTake probe) {
    LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr || map_editor() || debug_free_build != 0) return;
    if (scenario_editor()) {
        // In the scenario editor a piece costs a whole stone, not half of one, in line with
        // wall_segments_affordable, which returns the stone amount as the number of pieces.
        take_goods_from_stores(lord_no, GOOD_STONE, stone_pieces, probe);
        return;
    }
    // Two pieces cost one unit, and the flag carries an odd half over to the next call. Three
    // pieces with the flag clear charge 1 and set it; three more charge 2 and clear it, making 3
    // for 6 pieces. A probe works out the same number but leaves the flag alone, so it can be
    // repeated freely.
    auto halves = [probe](int32_t pieces, int32_t& flag) {
        int32_t whole = pieces / 2;
        if (pieces % 2 != 0) {
            if (flag == 1) {
                ++whole;
                if (probe == TAKE_COMMIT) flag = 0;
            } else if (probe == TAKE_COMMIT) {
                flag = 1;
            }
        }
        return whole;
    };
    const int32_t stone = halves(stone_pieces, lord->stone_half_flag);
    const int32_t wood = halves(wood_pieces, lord->wood_half_flag);
    take_for_cost(lord_no, GOOD_WOOD, wood, probe);
    take_for_cost(lord_no, GOOD_STONE, stone, probe);
    if (probe == TAKE_COMMIT && lord_no == g_net_session.local_slot) {
        if (stone > 0) undo_note_charge(stone, GOOD_STONE);
        else if (wood > 0) undo_note_charge(wood, GOOD_WOOD);
    }
}

// A negative number selects a fixed refund: -1 a stone piece, -2 a wood piece, -3 and -4 the tower
// engines. Anything else is a building slot, and the building must still be in use there because
// its type is read for the cost.
void StructureTable::refund_structure_cost(int32_t what, int32_t lord_no, int32_t percent) {
    LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr || percent <= 0) return;
    if (scenario_editor()) percent = 100;
    // A refund never exceeds what was charged.
    percent = std::min(percent, 100);
    auto store_piece_refund = [&](int16_t& quarters, int32_t good) {
        if (scenario_editor()) {
            lord->start_goods[good] += 1;
            return;
        }
        // A piece costs half a unit, so a full refund is two quarters; 50 to 99 percent give one
        // quarter and less than 50 give none. Whole units are stored and the remainder waits: 3
        // quarters kept plus 2 make 5, which stores 1 and keeps 1.
        const int32_t q = quarters + percent * 2 / 100;
        quarters = static_cast<int16_t>(q % 4);
        if (q / 4 > 0 && store_goods(lord_no, good, q / 4) == 0) warn_no_space(lord_no);
    };
    if (what == -1) {
        if (scenario_editor()) lord->start_goods[GOOD_STONE] += 1;
        else store_piece_refund(lord->stone_refund_quarters, GOOD_STONE);
        return;
    }
    if (what == -2) {
        if (scenario_editor()) lord->start_goods[GOOD_WOOD] += 1;
        else store_piece_refund(lord->wood_refund_quarters, GOOD_WOOD);
        return;
    }
    int32_t amounts[5] = {};
    if (what == -3 || what == -4) {
        // The fixed costs of the engines mounted on towers: -3 the
        // mangonel's, -4 the ballista's, each its own code's cost entry.
        const int32_t type = build_code_to_structure_type(what == -3 ? BUILD_CODE_MANGONEL : BUILD_CODE_BALLISTA);
        for (int32_t k = 0; k < 5; ++k) amounts[k] = percent_of(costs[type].amount[k], percent);
    } else {
        const Structure* s = used(what);
        if (s == nullptr || s->type < 0 || s->type >= BUILDING_TYPE_COUNT) return;
        // The editor gives back the full price that editor_cost charges, directly into
        // start_goods, so neither the percentage nor store room matters.
        if (scenario_editor()) {
            int32_t stone = 0, gold = 0;
            editor_cost(s->type, stone, gold);
            lord->start_goods[GOOD_STONE] += stone;
            lord->start_goods[GOOD_GOLD] += gold;
            return;
        }
        for (int32_t k = 0; k < 5; ++k) amounts[k] = percent_of(costs[s->type].amount[k], percent);
    }
    // Goods are refunded one by one. If one finds no room its whole amount is lost and the lord is
    // warned, but the others are still stored.
    for (int32_t k = 0; k < 5; ++k)
        if (amounts[k] > 0 && store_goods(lord_no, COST_GOODS[k], amounts[k]) == 0) warn_no_space(lord_no);
}

// Starts from the cost of the type the code maps to, then replaces the gold for codes with a price
// of their own; the stone is not replaced. Codes that read another type's entry follow later
// changes to the cost table. They do not run in parallel: 283 reads type 83, but 284 reads type
// 82.
void StructureTable::build_code_cost(int32_t code, int32_t& stone, int32_t& gold) const {
    const int32_t type = build_code_to_structure_type(code);
    stone = costs[type].amount[COST_STONE];
    gold = costs[type].amount[COST_GOLD];
    auto gold_of = [this](int32_t t) { return costs[t].amount[COST_GOLD]; };
    switch (code) {
        case 98:
        case 148: gold = 5; break;
        case 99: gold = 2; break;
        case 106:
        case 277: gold = 1; break;
        case 210: gold = gold_of(86); break;
        case 211: gold = gold_of(87); break;
        case 270: gold = 12; break;
        case 271: gold = 8; break;
        case 272:
        case 273:
        case 274:
        case 286: gold = 20; break;
        case 275:
        case 276: gold = 40; break;
        case 278: gold = 30; break;
        case 280: gold = 10; break;
        case 281: gold = gold_of(80); break;
        case 282: gold = gold_of(81); break;
        case 283: gold = gold_of(83); break;
        case 284: gold = gold_of(82); break;
        case 285: gold = gold_of(84); break;
        default: break;
    }
}

// Writes gold only for the types listed, so the caller must set it beforehand to get a defined
// value for the others. The fixed prices also appear in build_code_cost, so look at both when one
// of them changes.
void StructureTable::chimp_type_cost(int32_t chimp_type, int32_t& gold) const {
    auto gold_of = [this](int32_t t) { return costs[t].amount[COST_GOLD]; };
    switch (chimp_type) {
        case 5:
        case 23:
        case 25:
        case 26: gold = 20; break;
        case 22: gold = 12; break;
        case 24: gold = 8; break;
        case 27:
        case 28: gold = 40; break;
        case 29: gold = 1; break;
        case 30: gold = 30; break;
        case 37: gold = 10; break;
        case 39: gold = gold_of(80); break;
        case 40: gold = gold_of(81); break;
        case 41: gold = gold_of(86); break;
        case 58: gold = gold_of(82); break;
        case 59: gold = gold_of(83); break;
        case 60: gold = gold_of(84); break;
        case 61: gold = gold_of(87); break;
        default: break;
    }
}

// Sets the two special gold prices by type, as build_code_cost does by code, so that the editor
// charges the price refusal_reason has tested.
void StructureTable::editor_cost(int32_t type, int32_t& stone, int32_t& gold) const {
    if (type < 0 || type >= BUILDING_TYPE_COUNT) {
        stone = gold = 0;
        return;
    }
    stone = costs[type].amount[COST_STONE];
    gold = costs[type].amount[COST_GOLD];
    if (type == BUILDING_KILLING_PIT) gold = 5;
    if (type == BUILDING_PITCH_DITCH) gold = 2;
}

// The result says whether there is damage; the costs themselves are left in repair_wood and
// repair_stone. When it is 0 those two keep their earlier values and must not be read as a new
// answer.
int32_t StructureTable::structure_repair_cost(int32_t slot) {
    const Structure* s = used(slot);
    if (s == nullptr || s->hit_points == s->max_hit_points) return 0;
    const int32_t m = s->max_hit_points;
    const int32_t lost = std::max(0, m - s->hit_points);
    const int32_t type = (s->type >= 0 && s->type < BUILDING_TYPE_COUNT) ? s->type : 0;
    auto part = [&](int32_t amount) {
        if (amount == 0 || m <= 0) return 0;
        // The cost is in proportion to the hit points lost, but at least 1 for a good the building
        // uses. With a cost of 20 and 1000 hit points, losing 500 costs 10, and losing 30 costs 1
        // although the division gives 0.
        return std::max(1, amount * lost / m);
    };
    repair_wood = part(costs[type].amount[COST_WOOD]);
    repair_stone = part(costs[type].amount[COST_STONE]);
    return 1;
}

int32_t StructureTable::best_quarry_pile(int32_t lord, int32_t x, int32_t y) const {
    int32_t best = 0, found = 0;
    for (int32_t i = 1; i < high_water; ++i) {
        const Structure& s = slots[i];
        if (s.state != STRUCTURE_LIVE || s.owner != lord || s.type != BUILDING_QUARRY_PILE) continue;
        const int32_t stone = s.stock[GOOD_STONE];
        if (stone <= 0 || check_structure_entrance(i) == 0) continue;
        // Nearness, counted along both axes, is weighed against stock, and piles above 7 stone
        // gain four points a piece. A pile of 8 at distance 50 scores 350 + 32 = 382 and beats a
        // pile of 7 at distance 40 with 360 + 7 = 367.
        int32_t score = 400 - (std::abs(s.tile_x - x) + std::abs(s.tile_y - y));
        if (stone > 7) score += 4 * stone;
        else if (stone >= 2) score += stone;
        // A score below 0 rules a pile out as too far away. On equal scores the later slot wins.
        if (score >= 0 && score >= best) {
            best = score;
            found = i;
        }
    }
    return found;
}

// Charges by comparing the present counts with those of the last call, so removed tiles give their
// gold back. At prices of 1 and 2, going from 10 to 13 moats and from 4 to 3 ditches costs 3 - 2 =
// 1 gold.
void StructureTable::charge_editor_placements() {
    if (!scenario_editor()) return;
    LordRecord* lord = g_lords_state.lord(g_net_session.local_slot);
    if (lord == nullptr) return;
    const WorldMap& m = g_world_map;
    const int32_t moats = m.moat_tiles.used_count;
    int32_t ditches = 0;
    for (const PitchDitch& d : m.pitch_ditches.entries)
        if (d.tile != 0) ++ditches;
    int32_t stone = 0, moat_gold = 0, ditch_gold = 0;
    build_code_cost(106, stone, moat_gold);
    build_code_cost(99, stone, ditch_gold);
    lord->start_goods[GOOD_GOLD] -=
        (moats - lord->editor_moat_count) * moat_gold + (ditches - lord->editor_ditch_count) * ditch_gold;
    // The counts are remembered so that the next call charges only what has changed since; without
    // this, the same tiles would be paid for again.
    lord->editor_moat_count = static_cast<int16_t>(moats);
    lord->editor_ditch_count = static_cast<int16_t>(ditches);
}

int32_t StructureTable::editor_gold_covers_code_106(int32_t lord_no) const {
    const LordRecord* lord = g_lords_state.lord(lord_no);
    if (lord == nullptr) return 0;
    int32_t stone = 0, gold = 0;
    build_code_cost(106, stone, gold);
    return lord->start_goods[GOOD_GOLD] >= gold ? 1 : 0;
}

void StructureTable::warn_no_space(int32_t lord) {
    if (lord != g_net_session.local_slot || lord < 0 || lord > 8 || host() == nullptr) return;
    const uint32_t now = host()->millis();
    // At most one warning in ten seconds for a lord. A stored 0 means not warned yet, so the first
    // warning is not held back, and the unsigned difference stays right when the millisecond
    // counter wraps.
    if (no_space_warned_ms[lord] != 0 && now - no_space_warned_ms[lord] < 10000) return;
    no_space_warned_ms[lord] = now;
    g_sound_director.play_speech("space_warning5.wav");
}

// ---------------------------------------------------------------------------
// The lords' side: affordability and horses.

int32_t LordsState::refusal_reason(int32_t code, int32_t lord_no) const {
    // The result names what is lacking: 1 iron, 2 pitch, 3 gold, 4 wood and stone, 5 wood, 6
    // stone, and 0 when nothing is. An unknown lord also gives 3. The order of the tests decides
    // which shortage is named when there are several.
    const LordRecord* l = lord(lord_no);
    if (l == nullptr) return 3;
    const StructureTable& table = g_structure_table;
    int32_t stone = 0, gold = 0;
    table.build_code_cost(code, stone, gold);
    if (scenario_editor()) {
        if (l->start_goods[GOOD_STONE] < stone) return 6;
        if (l->start_goods[GOOD_GOLD] < gold) return 3;
        return 0;
    }
    if (map_editor() || debug_free_build != 0) return 0;
    if (code >= BUILD_CODE_KEEP_1 && code <= BUILD_CODE_KEEP_5 && g_net_session.networked == 0) return 0;
    const int32_t type = build_code_to_structure_type(code);
    // The killing pit's and the pitch ditch's gold of their codes is the
    // scenario editor's price; in play they cost what their type costs.
    if (code == BUILD_CODE_KILLING_PIT || code == BUILD_CODE_PITCH_DITCH) gold = table.costs[type].amount[COST_GOLD];
    if (table.woodcutter_shortage(lord_no, type) != 0) return 0;
    const StructureCost& cost = table.costs[type];
    if (goods_to_pay(lord_no, GOOD_IRON) < cost.amount[COST_IRON]) return 1;
    // While the counter is not 0 the ditch is covered by pitch already paid, so a lord with no
    // pitch left may finish the group of four.
    if (goods_to_pay(lord_no, GOOD_PITCH) < cost.amount[COST_PITCH] &&
        !(type == BUILDING_PITCH_DITCH && l->pitch_ditch_counter != 0))
        return 2;
    if (goods_to_pay(lord_no, GOOD_GOLD) < gold) return 3;
    const bool wood_short = goods_to_pay(lord_no, GOOD_WOOD) < cost.amount[COST_WOOD];
    const bool stone_short = goods_to_pay(lord_no, GOOD_STONE) < stone;
    if (wood_short && stone_short) return 4;
    if (wood_short) return 5;
    if (stone_short) return 6;
    return 0;
}

int32_t LordsState::goods_to_pay(int32_t lord_no, int32_t good) const {
    const LordRecord* l = lord(lord_no);
    if (l == nullptr || good < 0 || good >= GOOD_SLOTS) return 0;
    if (scenario_editor()) return l->start_goods[good];
    // Each part is held at 0 or above on its own, so a negative figure in one cannot eat into the
    // other: -5 and 20 give 20.
    return std::max(0, l->goods[good]) + std::max(0, l->start_goods[good]);
}

int32_t LordsState::can_afford_building(int32_t code, int32_t lord_no, AffordReport report) {
    const int32_t reason = refusal_reason(code, lord_no);
    if (reason != 0 && report == AFFORD_REPORT) play_cannot_advice(1, reason);
    return reason == 0 ? 1 : 0;
}

int32_t LordsState::wall_segments_affordable(int32_t lord_no, int32_t good) const {
    const LordRecord* l = lord(lord_no);
    if (l == nullptr) return 0;
    if (map_editor() || debug_free_build != 0) return 100;
    if (scenario_editor()) return l->start_goods[GOOD_STONE];
    int32_t flag = 0;
    if (good == GOOD_STONE) flag = l->stone_half_flag;
    else if (good == GOOD_WOOD) flag = l->wood_half_flag;
    else return 0;
    // Each unit pays for two pieces, less one if a half is already owed: 10 stone with the flag
    // set allow 19. With no stone and the flag set the sum is -1, which the clamp turns into 0.
    const int32_t n = 2 * goods_to_pay(lord_no, good) - (flag != 0 ? 1 : 0);
    return std::clamp(n, 0, 250);
}

// Rebuilds the figure from nothing, so the records are cleared first and a lord with several
// stables gets their sum. A stable adds the horses it holds less those that are out.
void LordsState::count_free_horses() {
    for (int32_t k = 1; k < LORD_RECORDS; ++k) lords[k].free_horses = 0;
    const StructureTable& table = g_structure_table;
    for (int32_t i = 1; i < table.high_water; ++i) {
        const Structure& s = table.slots[i];
        if (s.state == STRUCTURE_FREE || s.type != BUILDING_STABLES) continue;
        if (LordRecord* l = lord(s.owner))
            l->free_horses = static_cast<int16_t>(l->free_horses + s.horses_held - s.horses_out);
    }
}

// Takes from the first stable that has a horse left and returns its slot, or 0 if there is none.
// The stable's count and the lord's figure move together, so the figure stays the same as a new
// count_free_horses would give.
int32_t LordsState::take_horse_from_stables(int32_t lord_no) {
    LordRecord* l = lord(lord_no);
    if (l == nullptr) return 0;
    StructureTable& table = g_structure_table;
    for (int32_t i = 1; i < table.high_water; ++i) {
        Structure& s = table.slots[i];
        if (s.state == STRUCTURE_FREE || s.type != BUILDING_STABLES || s.owner != lord_no) continue;
        if (s.horses_out >= s.horses_held) continue;
        ++s.horses_out;
        --l->free_horses;
        return i;
    }
    return 0;
}

}  // namespace vk
