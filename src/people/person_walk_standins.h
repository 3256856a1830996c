// Services of later parts that the walker calls, each under its own name with
// the least the walker needs: the castle's danger tiles and the unit groups'
// marching pace. The killing pit's trap is buildings/gates.h. The bodies in person_walk_standins.cpp
// change nothing; each goes when its owner is built.
#pragma once

#include "buildings/gates.h"

#include <cstdint>

namespace vk {

// Defence: a tile of danger (a pitch ditch walked on).
void note_castle_danger_tile(int32_t tile);
// Unit groups: the group's march step delay when its members keep its pace,
// -1 when the person walks at its own pace.
int32_t group_march_delay(int32_t group);

}  // namespace vk
