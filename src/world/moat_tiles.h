// The moat tile list: every tile marked for digging and every dug moat tile.
//
// The table is saved as it lies in memory, so the record is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t MOAT_TILE_SLOTS = 16000;  // entry 0 is never used

constexpr uint8_t MOAT_MODE_DIG = 1;   // waiting for diggers
constexpr uint8_t MOAT_MODE_FILL = 2;  // a dug moat, waiting for fillers

struct MoatTile {
    int32_t tile;
    int16_t x;
    int16_t y;
    int16_t state;  // 2 open moat; 0 while a lowered drawbridge covers it
    uint8_t reserved[2];
    uint8_t player;  // owning lord 1 to 8; 0 = entry free
    uint8_t stage;   // 0 untouched ground ... 4 fully dug
    uint8_t mode;    // MOAT_MODE_DIG or MOAT_MODE_FILL
    int8_t load;     // workers assigned recently
};

static_assert(offsetof(MoatTile, tile) == 0);
static_assert(offsetof(MoatTile, x) == 4);
static_assert(offsetof(MoatTile, y) == 6);
static_assert(offsetof(MoatTile, state) == 8);
static_assert(offsetof(MoatTile, reserved) == 10);
static_assert(offsetof(MoatTile, player) == 12);
static_assert(offsetof(MoatTile, stage) == 13);
static_assert(offsetof(MoatTile, mode) == 14);
static_assert(offsetof(MoatTile, load) == 15);
static_assert(sizeof(MoatTile) == 16);

struct MoatTileList {
    MoatTile entries[MOAT_TILE_SLOTS];
    int32_t used_count;  // saved (chunk 1042)
    int32_t high_water;  // one past the highest used entry; not saved
    int32_t work_x;      // the work position of the last choice
    int32_t work_y;
    int32_t work_tile;
};

class WorldMap;

// The first entry below the high-water mark with a player and that tile, or 0.
int32_t find_moat_tile(const WorldMap& map, int32_t tile);
// Zeroes all entries and the used count.
void clear_moat_tiles(WorldMap& map);
// High-water mark = one past the highest entry with a player (0 when none).
void recount_moat_tiles(WorldMap& map);
// Frees every used entry whose tile has neither TILE_MOAT nor
// TILE_MOAT_MARKED and carries no building.
void prune_moat_tiles(WorldMap& map);
// Built with the moat work: the load decay of the scheduler and the handing
// over of a lord's moat entries.
void decay_moat_loads();
void reassign_moat_tiles(int32_t from, int32_t to);

}  // namespace vk
