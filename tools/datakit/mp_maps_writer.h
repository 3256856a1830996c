// The data kit's multiplayer maps: flat land with a walled-in town for each
// lord, whose keeps the players of a networked game take.
#pragma once

#include <string>

namespace vk::datakit {

// The multiplayer maps the kit writes: name (under maps/, without ".map")
// and the number of keeps (lords 1..keeps each own a town, lord k's keep at
// towns[k - 1]).
struct MultiplayerMap {
    const char* name;
    int keeps;
    const char* description;  // shown on the game-setup screen
    // A King of the Hill map: its header carries the computer-lord flag, so
    // the game takes one keep fewer players and the computer lord holds the
    // keep after the players' (the last: lord keeps'), which is the hill.
    int hill;
    int towns[4][2];
};
extern const MultiplayerMap MULTIPLAYER_MAPS[3];

// Writes every multiplayer map as maps/<name>.map, its header marking it a
// multiplayer map of that many players. Leaves the world it built behind:
// the kit runs it last.
bool write_multiplayer_maps(const std::string& data_folder);

}  // namespace vk::datakit
