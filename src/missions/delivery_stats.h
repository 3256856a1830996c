// The goods each lord's workers have stored, by kind: the victory and defeat
// screens compare them in their score table. Workers raise them in the
// tick, so they are synchronised state; like the lords' other game-wide
// statistics they lie in the lords' game block (saved as chunk 1023,
// `GameBlock.delivery_stats`): a new game starts them at zero, a load
// counts on from the saved figures.
//
// Goods whose way to a store was cut (the worker's store and workplace both
// gone, no store with room) are counted as dropped, so that no good leaves
// the game without a trace.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

enum DeliveryKind : int32_t {
    DELIVERY_NONE = -1,
    DELIVERY_FOOD = 0,
    DELIVERY_WOOD = 1,
    DELIVERY_STONE = 2,
    DELIVERY_PITCH = 3,
    DELIVERY_IRON = 4,
};
constexpr int32_t DELIVERY_KINDS = 5;

// The five counters by lord 0..8, then the dropped units by lord.
struct DeliveryStats {
    int32_t delivered[DELIVERY_KINDS][9];
    int32_t dropped[9];
};
static_assert(sizeof(DeliveryStats) == 216);
static_assert(offsetof(DeliveryStats, dropped) == 180);

extern DeliveryStats& g_delivery_stats;

// +1 to the lord's counter of the kind; nothing for DELIVERY_NONE or a lord
// outside 0..8.
void count_delivery(int32_t lord, int32_t kind);
// + units to the lord's dropped count.
void count_dropped_goods(int32_t lord, int32_t units);
void reset_delivery_stats();

}  // namespace vk
