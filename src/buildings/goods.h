// Goods: which building stores which good and how much, the building costs,
// and the switches the economy reads.
//
// Goods 1..24 in 25 slots: 1 logs, 2 wood, 3 hops, 4 stone, 5 carried,
// 6 iron, 7 pitch, 8 pitch as the market names it, 9 wheat, 10 bread,
// 11 cheese, 12 meat, 13 apples, 14 ale, 15 gold (in the lord record only),
// 16 flour, 17..24 weapons and armour. The operations are StructureTable's
// and LordsState's (structures.h, lords.h).
#pragma once

#include "buildings/goods_ids.h"

#include <cstdint>

namespace vk {

constexpr int32_t GRANARY_CAPACITY = 250;
constexpr int32_t ARMOURY_CAPACITY = 50;
constexpr int32_t GOLD_ROOM = 1000000;
// The store type of gold in the store table: the lord record.
constexpr int32_t STORE_LORD_RECORD = 40;

// The building type that stores the good (10 goods yard, 19 granary,
// 11 armoury, 40 the lord record for gold), 0 for good 0 and any good
// outside 0..24.
int32_t store_type_for_good(int32_t good);
// The pile capacity of the good (48, 16, 32, 250 or 50), 0 for gold and
// any good outside 1..24.
int32_t pile_capacity(int32_t good);

// While set, building and wall costs are neither tested nor charged. The
// window procedure's debug key toggles it; a networked session clears it.
extern int32_t debug_free_build;

// Wall-clock stamps of the no-space warning by lord: local to this machine,
// never part of the synchronised records.
extern uint32_t no_space_warned_ms[9];

}  // namespace vk
