#include "buildings/market.h"

namespace vk {

void update_trader_visits() {}

int32_t market_good_enabled(int32_t good) { return (good >= 1 && good <= 24 && good != 15) ? 1 : 0; }

}  // namespace vk
