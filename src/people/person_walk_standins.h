// Services of later parts that the walker calls, each under its own name with
// the least the walker needs: the castle's danger tiles. The killing pit's trap is buildings/gates.h. The bodies in person_walk_standins.cpp
// change nothing; each goes when its owner is built.
#pragma once

#include "buildings/gates.h"

#include <cstdint>

namespace vk {

// Defence: a tile of danger (a pitch ditch walked on).
void note_castle_danger_tile(int32_t tile);

}  // namespace vk
