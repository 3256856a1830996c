/*
 * Adds to per-lord tallies of stored and dropped goods, ignoring arguments outside the tables'
 * ranges.
 */
#include "missions/delivery_stats.h"

#include "buildings/lords.h"

namespace vk {

// Refers to the block's own member, so replacing the block's contents changes these figures too.
DeliveryStats& g_delivery_stats = g_lords_state.game.delivery_stats;

void count_delivery(int32_t lord, int32_t kind) {
    if (lord < 0 || lord > 8 || kind < 0 || kind >= DELIVERY_KINDS) return;
    ++g_delivery_stats.delivered[kind][lord];
}

void count_dropped_goods(int32_t lord, int32_t units) {
    if (lord < 0 || lord > 8 || units <= 0) return;
    g_delivery_stats.dropped[lord] += units;
}

void reset_delivery_stats() { g_delivery_stats = DeliveryStats{}; }

}  // namespace vk
