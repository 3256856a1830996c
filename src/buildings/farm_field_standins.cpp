// The farm fields' queries, until the farm fields are built: no field tile
// is ever found, so the wheat and hops farmers stay idle at their farms.
#include "buildings/structures.h"

namespace vk {

int32_t StructureTable::farm_has_field_in_state(int32_t) { return 0; }
int32_t StructureTable::field_tile_reachable(int32_t) { return 0; }

}  // namespace vk
