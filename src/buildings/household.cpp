#include "buildings/household.h"

namespace vk {

void spawn_house_families() {}
void balance_chickens() {}

}  // namespace vk
