#include "world/moat_tiles.h"

#include "world/world_map.h"

#include <cstring>

namespace vk {

int32_t find_moat_tile(const WorldMap& map, int32_t tile) {
    const MoatTileList& list = map.moat_tiles;
    const int32_t end = list.high_water < MOAT_TILE_SLOTS ? list.high_water : MOAT_TILE_SLOTS;
    for (int32_t i = 1; i < end; ++i)
        if (list.entries[i].player != 0 && list.entries[i].tile == tile) return i;
    return 0;
}

void clear_moat_tiles(WorldMap& map) {
    std::memset(map.moat_tiles.entries, 0, sizeof(map.moat_tiles.entries));
    map.moat_tiles.used_count = 0;
}

void recount_moat_tiles(WorldMap& map) {
    MoatTileList& list = map.moat_tiles;
    list.high_water = 0;
    for (int32_t i = MOAT_TILE_SLOTS - 1; i > 0; --i) {
        if (list.entries[i].player != 0) {
            list.high_water = i + 1;
            break;
        }
    }
}

void prune_moat_tiles(WorldMap& map) {
    MoatTileList& list = map.moat_tiles;
    for (int32_t i = 1; i < MOAT_TILE_SLOTS; ++i) {
        MoatTile& e = list.entries[i];
        if (e.player == 0) continue;
        // Entries reach here checked: their tile is a tile of the map.
        if (e.tile < 0 || e.tile >= MAP_TILES) continue;
        const uint32_t f = map.tile_flags[e.tile];
        if ((f & (TILE_MOAT | TILE_MOAT_MARKED)) != 0 || map.building_id[e.tile] != 0) continue;
        e = MoatTile{};
        if (list.used_count > 0) --list.used_count;
    }
}

void decay_moat_loads() {}
void reassign_moat_tiles(int32_t, int32_t) {}

}  // namespace vk
