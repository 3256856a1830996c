#include "world/terrain_edits_standins.h"

#include "buildings/structures.h"
#include "people/missiles.h"
#include "world/world_map.h"

namespace vk {

int32_t place_building(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t find_adjacent_structure_of_type(int32_t, int32_t x, int32_t y, int32_t size, int32_t type,
                                        int32_t previous) {
    const WorldMap& m = g_world_map;
    int32_t best = 0;
    // The ring: every cell one step outside the footprint square.
    for (int32_t dy = -1; dy <= size; ++dy) {
        for (int32_t dx = -1; dx <= size; ++dx) {
            if (dx >= 0 && dx < size && dy >= 0 && dy < size) continue;
            const int32_t t = tile_at(x + dx, y + dy);
            if (t < 0) continue;
            const int32_t slot = m.building_id[t];
            const Structure* s = structure_at(slot);
            if (s == nullptr || s->state != STRUCTURE_LIVE || s->type != type || slot <= previous) continue;
            if (best == 0 || slot < best) best = slot;
        }
    }
    return best;
}

void drop_missiles_at_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return;
    WorldMap& m = g_world_map;
    if ((m.appearance_bits[tile] & 0x1000) == 0) return;
    MissileTable& missiles = g_missile_table;
    for (int32_t i = 1; i < MISSILE_SLOTS; ++i) {
        Missile& missile = missiles.slots[i];
        if (missile.state != 0 && missile.kind >= 10 && missile.kind <= 15 && missile.tile == tile)
            missile.state = 3;
    }
    m.appearance_bits[tile] = static_cast<uint16_t>(m.appearance_bits[tile] & ~0x1000u);
}

void spread_fire_near(int32_t, int32_t, int32_t, int32_t, int32_t) {}

int32_t find_or_clear_lodged_missiles(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t enemy_unit_within(int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t breaks_castle_distance_rule(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

int32_t add_moat_tile(WorldMap& map, int32_t player, int32_t x, int32_t y, int32_t filled) {
    const int32_t tile = tile_at(x, y);
    if (tile < 0) return 0;
    MoatTileList& list = map.moat_tiles;
    const int32_t found = find_moat_tile(map, tile);
    if (found != 0) return found;
    for (int32_t i = 1; i < MOAT_TILE_SLOTS; ++i) {
        MoatTile& e = list.entries[i];
        if (e.player != 0) continue;
        e = MoatTile{};
        e.tile = tile;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        e.state = 2;
        e.player = static_cast<uint8_t>(player);
        e.mode = filled != 0 ? MOAT_MODE_FILL : MOAT_MODE_DIG;
        e.stage = filled != 0 ? 4 : 0;
        if (i + 1 > list.high_water) list.high_water = i + 1;
        ++list.used_count;
        return i;
    }
    return 0;
}

void free_moat_tile_at(WorldMap& map, int32_t x, int32_t y) {
    MoatTileList& list = map.moat_tiles;
    const int32_t limit = list.high_water < MOAT_TILE_SLOTS ? list.high_water : MOAT_TILE_SLOTS;
    for (int32_t i = 1; i < limit; ++i) {
        MoatTile& e = list.entries[i];
        if (e.player == 0 || e.x != x || e.y != y) continue;
        e = MoatTile{};
        if (list.used_count > 0) --list.used_count;
    }
}

}  // namespace vk
