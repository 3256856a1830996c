// A count of the goods that come into each lord's economy and go out of it:
// made (cut, mined, harvested, butchered, baked, brewed, forged, a work
// bonus, start goods moving into the stores, goods bought or refunded) and
// used (eaten, spent on buildings and recruits, sold, turned into another
// good). Between the two the goods are held: in the stock of a building or
// carried by a person. For every lord and good, made - used = held (plus
// what a removed building or person took with it), whatever the workers
// do; the headless runner's audit checks it tick by tick.
//
// Nothing in the game reads the ledger: it is not synchronised state, it is
// neither saved nor checksummed, and a loaded game starts it from zero.
#pragma once

#include "buildings/goods_ids.h"
#include "buildings/lords.h"

#include <cstdint>

namespace vk {

struct GoodsLedger {
    int64_t made[LORD_RECORDS][GOOD_SLOTS];
    int64_t used[LORD_RECORDS][GOOD_SLOTS];
    // Units a worker had to drop for want of any store (never expected).
    int64_t dropped[LORD_RECORDS][GOOD_SLOTS];
};

extern GoodsLedger g_goods_ledger;

// n units of the good made, used or dropped by the lord's economy; nothing
// for a lord outside 1..8, a good outside 1..24, gold (which lives in the
// lord's record) or n of 0.
void ledger_made(int32_t lord, int32_t good, int32_t n);
void ledger_used(int32_t lord, int32_t good, int32_t n);
void ledger_dropped(int32_t lord, int32_t good, int32_t n);
void reset_goods_ledger();

}  // namespace vk
