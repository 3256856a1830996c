// The pictures the game lays over its workshops, farms and stores while they
// work: the windmill's sails, the chimneys' smoke, the iron mine's ore
// bucket, the granary's piles of food, the armoury's stacks of shields, and
// each workshop's tool or ware, frame by frame. Each stands on a clear
// ground, so only the thing itself covers the building under it.
#pragma once

#include "sprite_art.h"

#include <string_view>

namespace vk::datakit {

// The picture of frame `frame` (from 1) of the collection, with its size,
// when the collection is one of the above (16-bit collections only); false
// leaves `out` untouched.
bool workshop_part(std::string_view collection, int frame, Canvas& out);

}  // namespace vk::datakit
