// The data kit's multiplayer maps: flat land with a walled-in town for each
// lord, whose keeps the players of a networked game take.
#pragma once

#include <string>

namespace vk::datakit {

// The multiplayer maps the kit writes: name (under maps/, without ".map")
// and the number of keeps (lords 1..keeps each own a town).
struct MultiplayerMap {
    const char* name;
    int keeps;
    const char* description;  // shown on the game-setup screen
};
extern const MultiplayerMap MULTIPLAYER_MAPS[2];

// Writes every multiplayer map as maps/<name>.map, its header marking it a
// multiplayer map of that many players. Leaves the world it built behind:
// the kit runs it last.
bool write_multiplayer_maps(const std::string& data_folder);

}  // namespace vk::datakit
