// The food-chain buildings: the wheat and hops farms grow their fields, the
// cattle farm breeds cows and makes cheese, the mill grinds, the granary
// takes the lord's start food and adds its stock to the lord's food sums,
// the inn serves ale and the well waits for fires.
//
// Each handler runs once per tick for the building in the structure
// table's current slot (the type handler contract).
#pragma once

#include <cstdint>

namespace vk {

void tick_wheatfarm();
void tick_hopsfarm();
void tick_cattlefarm();
void tick_mill();
void tick_granary();
void tick_inn();
void tick_well();

// Cows of one cattle farm, and the ticks the farm waits before a calf or a
// milking.
constexpr int32_t CATTLE_HERD = 3;
constexpr int32_t CATTLE_WAIT_TICKS = 400;
// The sail speed a miller sets when he goes in.
constexpr int32_t MILL_SAIL_SPEED = 300;
// Food a granary holds before it takes no more start food.
constexpr int32_t GRANARY_START_FOOD_LIMIT = 250;

}  // namespace vk
