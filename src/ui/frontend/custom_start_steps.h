// The last steps of a custom game's start from the custom list, after the
// defender's view was set: the mission number of custom games, the
// attacker's view on the map's first attack point, and the clear ground
// around the keeps of a map played with a bought army.
#pragma once

#include <cstdint>

namespace vk {

// The mission number every custom game runs under.
constexpr int32_t CUSTOM_GAME_MISSION = 28;
// The clear ground kept around the keeps of a bought army's map.
constexpr int32_t ARMY_MAP_EXCLUSION_RADIUS = 30;

void finish_custom_start_view(bool attacking, bool army_map);

}  // namespace vk
