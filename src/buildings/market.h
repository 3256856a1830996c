// Market and trader; built with their issue.
#pragma once

#include <cstdint>

namespace vk {

// Weekly: the trader's visits.
void update_trader_visits();

// Whether the market trades the good (good 7 is looked up as 8). Built with
// the market; until then every good 1..24 but gold is traded.
int32_t market_good_enabled(int32_t good);

}  // namespace vk
