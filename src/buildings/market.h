// Market and trader; built with their issue.
#pragma once

namespace vk {

// Weekly: the trader's visits.
void update_trader_visits();

}  // namespace vk
