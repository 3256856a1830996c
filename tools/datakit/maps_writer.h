// The data kit's stand-in maps: one empty map of each map size in maps/.
#pragma once

#include <string>

namespace vk::datakit {

// The map sizes (playable width of the diamond) the kit writes.
extern const int MAP_SIZES[5];

// Writes "maps/empty_<size>.map" under `folder` for each map size, in the
// saved-data container. An empty map is the game's chunk table written from
// a fresh program state: every tile layer and record table zero (flat land
// at height 0, nothing on it, no persons, buildings or plants), rotation 0,
// the playable size chunk (1050) set to the size, the random table filled
// from seed 1, and a header marking it as an editable map (map kind 0) named
// "Empty <size>", with a plain green preview. Returns false when a file
// could not be built or written.
bool write_stand_in_maps(const std::string& folder);

}  // namespace vk::datakit
