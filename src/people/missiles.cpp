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

}  // namespace vk
