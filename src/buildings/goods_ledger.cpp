/*
 * Adds amounts to running totals by lord and good, with one shared filter keeping out-of-range
 * lords and goods from indexing the tables.
 */
#include "buildings/goods_ledger.h"

#include <cstring>

namespace vk {

GoodsLedger g_goods_ledger;

namespace {

// A negative n passes and lowers the total; slot 0 and gold are turned away.
bool counted(int32_t lord, int32_t good, int32_t n) {
    return lord >= 1 && lord < LORD_RECORDS && good >= 1 && good < GOOD_SLOTS && good != GOOD_GOLD && n != 0;
}

}  // namespace

void ledger_made(int32_t lord, int32_t good, int32_t n) {
    if (counted(lord, good, n)) g_goods_ledger.made[lord][good] += n;
}

void ledger_used(int32_t lord, int32_t good, int32_t n) {
    if (counted(lord, good, n)) g_goods_ledger.used[lord][good] += n;
}

void ledger_dropped(int32_t lord, int32_t good, int32_t n) {
    if (counted(lord, good, n)) g_goods_ledger.dropped[lord][good] += n;
}

void reset_goods_ledger() { std::memset(&g_goods_ledger, 0, sizeof g_goods_ledger); }

}  // namespace vk
