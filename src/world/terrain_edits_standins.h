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

// --- Missiles ---
// Lodged missiles (kinds 10 to 15) on the tile fall (state 3) when the tile
// shows them (appearance bit 0x1000), and the bit is cleared.
void drop_missiles_at_tile(int32_t tile);
// A spreading fire of the strength at the point (eighths of a tile) for the
// owner. Stand-in: starts nothing.
void spread_fire_near(int32_t owner, int32_t fine_x, int32_t fine_y, int32_t height,
                      int32_t strength);

// --- Nearest-tile searches ---
// Stand-ins answer 0 (nothing found, nothing refused).
int32_t find_or_clear_lodged_missiles(int32_t player, int32_t x, int32_t y, int32_t radius,
                                      int32_t remove);
int32_t enemy_unit_within(int32_t player, int32_t x, int32_t y, int32_t radius);
int32_t breaks_castle_distance_rule(int32_t player, int32_t x, int32_t y, int32_t radius,
                                    int32_t radius2, int32_t radius3);

// --- The moat tile list ---
// The tile's entry (an existing one unchanged, else the first free entry:
// filled 0 = to be dug, else a dug moat); 0 when the table is full.
int32_t add_moat_tile(WorldMap& map, int32_t player, int32_t x, int32_t y, int32_t filled);
// Frees every entry at (x, y).
void free_moat_tile_at(WorldMap& map, int32_t x, int32_t y);

}  // namespace vk
