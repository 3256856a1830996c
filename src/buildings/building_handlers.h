// The per-type building behaviours: one handler per building type, run by the
// structure pass once per tick for every live building. A handler takes no
// arguments and finds its building through `StructureTable.current_slot`.
#pragma once

#include "buildings/structure_types.h"

#include <array>

namespace vk {

using StructureHandler = void (*)();

// The empty handler.
void structure_handler_none();

// By type 0..109. The types whose behaviour is not built yet share the empty
// handler.
extern const std::array<StructureHandler, BUILDING_TYPE_COUNT> STRUCTURE_TYPE_HANDLERS;

}  // namespace vk
