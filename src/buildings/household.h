// The lords' household and townsfolk; built with their issue.
#pragma once

namespace vk {

// Phase 80: families for the houses.
void spawn_house_families();
// Phase 180: the chickens of the granaries.
void balance_chickens();

}  // namespace vk
