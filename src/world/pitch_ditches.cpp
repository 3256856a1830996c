#include "world/pitch_ditches.h"

#include "world/world_map.h"

#include <cstring>

namespace vk {

void clear_pitch_ditches(WorldMap& map) {
    std::memset(map.pitch_ditches.entries, 0, sizeof(map.pitch_ditches.entries));
    map.pitch_ditches.high_water = PITCH_DITCH_SLOTS;
}

void pitch_ditch_tick() {}

}  // namespace vk
