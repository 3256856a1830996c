// Stores, grounds, houses and services: the houses, the barracks, the goods
// yard and the armoury (which fill themselves from the lord's start goods),
// the healer, the tunnellers' guild, the tradepost, the oil smelter (which
// boils the oil the engineers pour), the stables (which breed horses), the
// tunnel entrance, the campground with its campfire, the drill grounds and
// the platform a docked siege tower builds against a wall.
//
// Each handler runs once per tick for the building in the structure
// table's current slot (the type handler contract).
#pragma once

#include <cstdint>

namespace vk {

void tick_house();
void tick_barracks_wood();
void tick_barracks_stone();
void tick_goods_yard();
void tick_armoury();
void tick_healer();
void tick_tunnellers_guild();
void tick_tradepost();
void tick_oil_smelter();
void tick_stables();
void tick_tunnel_entrance();
void tick_campground();
void tick_paradeground_miss();
void tick_paradeground_lgt();
void tick_paradeground_hvy();
void tick_person_linked_structure();

// Horses a stables holds, and the ticks between two foals.
constexpr int32_t STABLES_HORSES = 4;
constexpr int32_t STABLES_BREED_TICKS = 550;
// The smelter's pitch store.
constexpr int32_t OIL_SMELTER_PITCH_CAPACITY = 16;
// The campfire's counter: it lights at, and burns down from, this value.
constexpr int32_t CAMPFIRE_BURN = 40;

// The campground's modes, read by the peasants for their campfire
// animations.
constexpr int16_t CAMPFIRE_ALONE = 1;
constexpr int16_t CAMPFIRE_AFTER_SHOW = 2;
constexpr int16_t CAMPFIRE_GATHERED = 3;
constexpr int16_t CAMPFIRE_RESTING = 4;
constexpr int16_t CAMPFIRE_PERFORMING = 5;
constexpr int16_t CAMPFIRE_DANCING = 6;

// The immigration gauge of a campground: -50 .. +50 for the lord's
// immigration 0 .. 4,000.
int32_t campground_gauge(int32_t immigration);

}  // namespace vk
