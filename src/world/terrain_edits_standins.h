// Stand-ins for operations of other parts of the program that the terrain
// damage and the brushes call, each under its real name and with the least
// behaviour the callers need. Each is replaced by the real operation at its
// own home when that part is built; nothing else should call these.
#pragma once

#include <cstdint>

namespace vk {

class WorldMap;

// --- Buildings ---
// Places a building of the build code for the lord (the ruins of a fallen
// tower). The building slot, 0 when none was placed. Stand-in: places nothing.
int32_t place_building(int32_t lord, int32_t x, int32_t y, int32_t build_code, int32_t size,
                       int32_t variant);
// The next live building of the type on the ring around the footprint of the
// size at (x, y), searched after the previous result; 0 when none.
// Stand-in: walks the ring's cells and takes the first such building with a
// slot above the previous result.
int32_t find_adjacent_structure_of_type(int32_t owner, int32_t x, int32_t y, int32_t size,
                                        int32_t type, int32_t previous);

// --- Editor ---
// Plants of the editor's chosen kind over the brush area of the size around
// (x, y). Stand-in: places nothing.
void editor_place_plant(int32_t x, int32_t y, int32_t size);

}  // namespace vk
