// The missile kinds (`Missile.kind`, 0..32): everything that flies, burns,
// drifts or lies briefly on the map. The spawn call also takes the aliases
// 91..94, which make burning arrows and bolts.
#pragma once

#include <cstdint>

namespace vk {

enum MissileKind : int16_t {
    MISSILE_KIND_NONE = 0,
    MISSILE_KIND_ARROW = 1,
    MISSILE_KIND_CATAPULT_STONE = 2,
    MISSILE_KIND_TREBUCHET_STONE = 3,
    MISSILE_KIND_MANGONEL_SHOT = 4,
    MISSILE_KIND_TRAIL_PUFF = 5,
    MISSILE_KIND_AFTERIMAGE = 6,
    MISSILE_KIND_BOLT = 7,
    MISSILE_KIND_BOILING_OIL = 8,
    MISSILE_KIND_FIRE = 9,
    MISSILE_KIND_FLAG_1 = 10,  // flags of four designs, 10..13
    MISSILE_KIND_FLAG_2 = 11,
    MISSILE_KIND_FLAG_3 = 12,
    MISSILE_KIND_FLAG_4 = 13,
    MISSILE_KIND_BRAZIER = 14,
    MISSILE_KIND_HEADS_ON_STAKES = 15,
    MISSILE_KIND_BALLISTA_BOLT = 20,
    MISSILE_KIND_STEAM = 21,
    MISSILE_KIND_FLY_SWARM = 22,
    MISSILE_KIND_FLUNG_COW = 23,
    MISSILE_KIND_SHORT_ARROW = 24,  // becomes an arrow once spawned
    MISSILE_KIND_SHORT_BOLT = 25,   // becomes a bolt once spawned
    MISSILE_KIND_SMOKE = 26,
    MISSILE_KIND_STONE_CHIPS = 27,
    MISSILE_KIND_CROW = 28,
    MISSILE_KIND_GULL = 29,
    MISSILE_KIND_DUST_CLOUD = 30,
    MISSILE_KIND_SPLASH = 31,
    MISSILE_KIND_BURNING_DEBRIS = 32,
    // Spawn aliases: an arrow of burning variant 1 or 2 (2: the ditch arrow).
    MISSILE_KIND_BURNING_ARROW = 91,
    MISSILE_KIND_BURNING_SHORT_ARROW = 92,
    MISSILE_KIND_DITCH_ARROW = 93,
    MISSILE_KIND_DITCH_SHORT_ARROW = 94,
};

constexpr int32_t MISSILE_KIND_COUNT = 33;

}  // namespace vk
