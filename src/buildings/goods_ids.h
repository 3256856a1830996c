// The goods: 25 slots, slot 0 holds nothing. Gold lives in the lord record
// alone; no building produces goods 5 or 8; the logs live only in the
// woodcutter's hut.
#pragma once

#include <cstdint>

namespace vk {

enum Good : int32_t {
    GOOD_NONE = 0,
    GOOD_LOGS = 1,
    GOOD_WOOD = 2,
    GOOD_HOPS = 3,
    GOOD_STONE = 4,
    GOOD_CARRIED = 5,
    GOOD_HIDES = 5,  // the tannery keeps its hides in this slot
    GOOD_IRON = 6,
    GOOD_PITCH = 7,
    GOOD_PITCH_MARKET = 8,  // pitch as the market names it
    GOOD_WHEAT = 9,
    GOOD_BREAD = 10,
    GOOD_CHEESE = 11,
    GOOD_MEAT = 12,
    GOOD_APPLES = 13,
    GOOD_ALE = 14,
    GOOD_GOLD = 15,
    GOOD_FLOUR = 16,
    GOOD_BOWS = 17,  // the fletcher's
    GOOD_CROSSBOWS = 18,
    GOOD_SPEARS = 19,  // the poleturner's
    GOOD_PIKES = 20,
    GOOD_MACES = 21,  // the blacksmith's
    GOOD_SWORDS = 22,
    GOOD_LEATHER_ARMOUR = 23,  // the tanner's
    GOOD_METAL_ARMOUR = 24,    // the armourer's
};

constexpr int32_t GOOD_SLOTS = 25;  // goods 0..24

}  // namespace vk
