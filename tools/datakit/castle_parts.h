// The pictures the game lays over its castle buildings: the stone
// gatehouses' portcullis at each step of its fall (body_gate), the wooden
// gate's closed doors and the stone merlon of the towers' tops and joins
// (anim_castle), and the cracks of damaged gatehouses and towers (cracks).
#pragma once

#include "sprite_art.h"

#include <string_view>

namespace vk::datakit {

// The picture of frame `frame` of the collection when it is one of the
// above; false leaves `out` untouched for the collection's plain boxes.
bool castle_part(std::string_view collection, int frame, Canvas& out);

// The frames written for body_gate (the catalogue's count).
inline constexpr int GATE_PART_FRAMES = 100;

}  // namespace vk::datakit
