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

// Every operation refuses entries outside 1..15,999 and tiles outside the
// playable area.

// The entry of the tile (the existing one when it has one), 0 when nothing
// was added: table full, a tile outside the playable area, a player outside
// 1..8, or the scenario editor's gold does not cover one more item.
// filled 0: a dig entry (mode 1, stage 0); else a fill entry (mode 2, stage 4).
int32_t add_moat_tile(WorldMap& map, int32_t player, int32_t x, int32_t y, int32_t filled);
// The first entry below the high-water mark with a player and that tile, or 0.
int32_t find_moat_tile(const WorldMap& map, int32_t tile);
// Zeroes an entry; the used count falls only when the entry was in use.
void free_moat_tile(WorldMap& map, int32_t entry);
// Frees every used entry at (x, y).
void free_moat_tile_at(WorldMap& map, int32_t x, int32_t y);
// The cheapest entry for a worker (mode 1 dig: the player's marks; mode 2
// fill: other lords' moat), whose load grows by 20; -1 when none qualifies.
int32_t choose_moat_tile(WorldMap& map, int32_t player, int32_t person, int32_t mode);
// 1 when one of the tile's eight neighbours lies in the region and at most
// 16 height units above it.
int32_t entry_has_standing_neighbour(const WorldMap& map, int32_t region, int32_t tile, int32_t y);
// The tile a worker stands on to work the entry (mode 1 dig, 2 fill), 0 when
// none; writes the work position.
int32_t moat_work_position(WorldMap& map, int32_t entry, int32_t mode, int32_t worker_x, int32_t worker_y);
// One digging step; 1 when the tile became moat.
int32_t dig_moat_step(WorldMap& map, int32_t entry);
// One filling step; 1 when the tile became ground again (the entry is freed).
int32_t fill_moat_step(WorldMap& map, int32_t entry);
// Frees the marks of a marked tile and clears its flag.
void unmark_moat_tile(WorldMap& map, int32_t tile);
// Stores the drawbridge state (2 raised, 0 lowered) of the tile's entry.
void set_moat_tile_state(WorldMap& map, int32_t tile, int32_t state);
// Zeroes all entries and the used count.
void clear_moat_tiles(WorldMap& map);
// High-water mark = one past the highest entry with a player (0 when none).
void recount_moat_tiles(WorldMap& map);
// Frees every used entry whose tile has neither TILE_MOAT nor
// TILE_MOAT_MARKED and carries no building.
void prune_moat_tiles(WorldMap& map);
// The periodic load decay (recount, then every load above 0 falls by one)
// and the handing over of a lord's moat entries, on the world map.
void decay_moat_loads();
void reassign_moat_tiles(int32_t from, int32_t to);

}  // namespace vk
