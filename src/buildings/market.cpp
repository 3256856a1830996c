#include "buildings/market.h"

namespace vk {

void update_trader_visits() {}

}  // namespace vk
