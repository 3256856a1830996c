// Area marks, attack spots and castle zones: the searcher's operations that
// write areas (death marks, the siege planner's mark bits, castle distances
// and zones, attack-spot lists, the exclusion zone, area fires). They are
// members of TileSearcher (tile_searcher.h), defined in area_marks.cpp.
#pragma once

#include "world/tile_searches.h"

#include <cstdint>

namespace vk {

// Mark bits of `WorldMap.ai_marks`.
constexpr uint8_t AREA_MARK_LOW_BITS = 0x0F;  // any of them keeps mark_ai_area away
constexpr uint8_t AREA_MARK_ARCHER = 0x10;
constexpr uint8_t AREA_MARK_0x20 = 0x20;
constexpr uint8_t AREA_MARK_SUPPORT = 0x40;
constexpr uint8_t AREA_MARK_TENT = 0x80;

}  // namespace vk
