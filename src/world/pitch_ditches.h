// The pitch-ditch list: tiles a lord has lowered and filled with pitch.
//
// The table is saved as it lies in memory, so the record is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t PITCH_DITCH_SLOTS = 4000;  // entry 0 is never used

struct PitchDitch {
    int32_t tile;
    int32_t serial;
    int16_t player;  // owning lord 1 to 8; 0 = entry free
    int16_t x;
    int16_t y;
    int16_t seed;
    int16_t stage;    // 0 new, 1 ready, 2 burning, 3 burnt, -1 to be removed
    int16_t counter;  // ticks spent in the current stage
};

static_assert(offsetof(PitchDitch, tile) == 0);
static_assert(offsetof(PitchDitch, serial) == 4);
static_assert(offsetof(PitchDitch, player) == 8);
static_assert(offsetof(PitchDitch, x) == 10);
static_assert(offsetof(PitchDitch, y) == 12);
static_assert(offsetof(PitchDitch, seed) == 14);
static_assert(offsetof(PitchDitch, stage) == 16);
static_assert(offsetof(PitchDitch, counter) == 18);
static_assert(sizeof(PitchDitch) == 20);

struct PitchDitchList {
    PitchDitch entries[PITCH_DITCH_SLOTS];
    int32_t count_word;  // saved (chunk 1082); not read by the ditch operations
    int32_t high_water;  // not saved
};

class WorldMap;

// The operations work on the world map; tiles outside the playable area
// are refused.

// The ditch of the tile (the existing one when it has one); 0 when the table
// is full or the tile lies outside the playable area.
int32_t add_pitch_ditch(int32_t player, int32_t x, int32_t y);
// The first used entry below the high-water mark with that tile, or 0.
int32_t find_pitch_ditch(int32_t tile);
// Clears the ditch from its tile and zeroes the entry.
void remove_pitch_ditch(int32_t entry);
// Zeroes all entries and sets the high-water mark to the capacity.
void clear_pitch_ditches(WorldMap& map);
// Clears TILE_PITCH_DITCH under every used entry; the ticks then remove them.
void unflag_pitch_ditches();
// The per-tick states of the pitch ditches.
void pitch_ditch_tick();

// The tile dx columns and dy rows from a tile, or 0 when that is off the map.
int32_t step_tiles(int32_t tile, int32_t dx, int32_t dy);
// A standing tile two steps from (x, y) in the region of (x0, y0): 1 found,
// 0 none; the pair below holds the tile (or (x, y) when none).
int32_t find_standing_tile_two_away(int32_t x0, int32_t y0, int32_t x, int32_t y);
extern int32_t& standing_two_away_x;  // TileSearcher.two_away_x
extern int32_t& standing_two_away_y;

// The building exclusion radius: the full radius from the game mode, and
// its growth over 40 ticks (countdown and full radius in the game block).
constexpr int32_t EXCLUSION_GROWTH_TICKS = 40;
void reset_exclusion_radius();
void exclusion_radius_tick();
// The radius the growth has reached: from the countdown and the full radius
// of the game block (-1 before the growth starts and for a bad countdown).
int32_t exclusion_growth_radius();

}  // namespace vk
