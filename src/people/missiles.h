// The missile table: missiles, lodged objects and fires on the map.
//
// Only what the world map reads is here so far.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t MISSILE_SLOTS = 2000;  // slot 0 is never used
constexpr int16_t MISSILE_KIND_FIRE = 9;

struct Missile {
    int16_t state;  // 0 free
    int16_t kind;
    int32_t tile;
};

class MissileTable {
public:
    Missile slots[MISSILE_SLOTS];
    int32_t high_water = MISSILE_SLOTS;
    int32_t fire_count = 0;  // fires burning anywhere on the map
};

extern MissileTable g_missile_table;

// The missile slot as a record, or nullptr for 0 and slots outside the table.
Missile* missile_at(int32_t slot);

// Clears every missile record (high-water mark = capacity) and the fire count.
void missile_table_reset();
// The missiles' fix-ups after loading; built with their subsystem.
void fix_missiles_after_load(int32_t loaded_version, int32_t current_version);

}  // namespace vk
