// The data kit's fixture maps: small worlds with hills, water, cliffs and
// walls in maps/, for the map renderer and the game.
#pragma once

#include <string>

namespace vk::datakit {

// Builds fixture world `index` (0 .. FIXTURE_MAP_COUNT - 1) into the world
// map: heights, base heights and terrain flags only (the map passes draw
// the rest after loading). Returns its file name under maps/.
constexpr int FIXTURE_MAP_COUNT = 3;
const char* build_fixture_map(int index);

// Writes every fixture map as maps/<name>.map in the saved-data container.
bool write_fixture_maps(const std::string& data_folder);

// The terrain part of the kit: the role-marked terrain art (after the
// sprite collections) and the fixture maps.
bool write_terrain_kit(const std::string& data_folder);

}  // namespace vk::datakit
