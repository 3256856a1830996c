// Stand-ins for operations of the map editor's tools that the commands call,
// under their real names with the least the callers need. The editor's
// work replaces them at their own home; nothing else should call these.
#pragma once

#include <cstdint>

namespace vk {

// Plants of the editor's chosen kind over the brush area of the size around
// (x, y). Stand-in: places nothing.
void editor_place_plant(int32_t x, int32_t y, int32_t size);

}  // namespace vk
