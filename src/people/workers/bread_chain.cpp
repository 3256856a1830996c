/*
 * Keeps the tallies of the bread chain for each lord; workers report their steps through the two
 * counting calls, and the reset zeroes all entries together.
 */
#include "people/workers/bread_chain.h"

#include "buildings/goods_ids.h"

namespace vk {

BreadChainSteps g_bread_chain[LORD_RECORDS];

// The member pointer names the counter, so one range check serves them all.
void count_bread_step(int32_t lord, int64_t BreadChainSteps::* step) {
    if (lord < 1 || lord >= LORD_RECORDS) return;
    ++(g_bread_chain[lord].*step);
}

void count_bread_stored(int32_t lord, int32_t good) {
    switch (good) {
        case GOOD_WHEAT: count_bread_step(lord, &BreadChainSteps::wheat_stored); return;
        case GOOD_FLOUR: count_bread_step(lord, &BreadChainSteps::flour_stored); return;
        case GOOD_BREAD: count_bread_step(lord, &BreadChainSteps::bread_stored); return;
        default: return;
    }
}

void reset_bread_chain() {
    for (BreadChainSteps& s : g_bread_chain) s = BreadChainSteps{};
}

}  // namespace vk
