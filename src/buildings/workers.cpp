#include "buildings/workers.h"

namespace vk {

void recount_workers(int32_t) {}
void assign_workers() {}

}  // namespace vk
