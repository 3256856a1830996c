#include "people/chimps.h"

namespace vk {

// The persons arrive with their own work.
ChimpManager g_chimp_manager;
void kill_unowned_animals() {}

}  // namespace vk
