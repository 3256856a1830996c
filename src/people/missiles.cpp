#include "people/missiles.h"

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
int32_t find_fire_on_tile(int32_t) { return 0; }
int32_t start_fire_near(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
void set_missile_start_delay(int32_t, int32_t) {}
void douse_fires_on_tile(int32_t) {}

}  // namespace vk
