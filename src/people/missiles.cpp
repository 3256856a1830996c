#include "people/missiles.h"

#include "world/world_map.h"

#include <cstring>

namespace vk {

MissileTable g_missile_table;

Missile* missile_at(int32_t slot) {
    if (slot <= 0 || slot >= MISSILE_SLOTS) return nullptr;
    return &g_missile_table.slots[slot];
}

void missile_table_reset() {
    std::memset(g_missile_table.slots, 0, sizeof(g_missile_table.slots));
    g_missile_table.high_water = MISSILE_SLOTS;
    g_missile_table.fire_count = 0;
}

void fix_missiles_after_load(int32_t, int32_t) {}

void update_missiles() {}
int32_t spawn_missile(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t spawn_missile(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t) {
    return 0;
}
int32_t find_fire_on_tile(int32_t) { return 0; }
int32_t start_fire_near(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
void set_missile_start_delay(int32_t, int32_t) {}
void douse_fires_on_tile(int32_t) {}

void drop_missiles_at_tile(int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return;
    WorldMap& m = g_world_map;
    if ((m.appearance_bits[tile] & APPEARANCE_MAP_OBJECTS) == 0) return;
    MissileTable& missiles = g_missile_table;
    for (int32_t i = 1; i < MISSILE_SLOTS; ++i) {
        Missile& missile = missiles.slots[i];
        if (missile.state != 0 && missile.kind >= MISSILE_KIND_FLAG_1 && missile.kind <= MISSILE_KIND_HEADS_ON_STAKES && missile.tile == tile)
            missile.state = 3;
    }
    m.appearance_bits[tile] = static_cast<uint16_t>(m.appearance_bits[tile] & ~APPEARANCE_MAP_OBJECTS);
}

void spread_fire_near(int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
