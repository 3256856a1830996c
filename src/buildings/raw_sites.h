// The raw-material sites: the woodcutter's hut, the oxen base, the iron
// mine, the pitch digger, the hunter's hut and the quarry. The woodcutter's
// hut and the pitch digger only animate their worker's work (he makes and
// carries the goods himself); the iron mine makes its iron, the hunter's
// hut butchers its meat and keeps its dog, the quarry cuts stone onto its
// pile, and the oxen base breeds the ox that hauls the stone.
//
// Each handler runs once per tick for the building in the structure
// table's current slot (the type handler contract).
#pragma once

#include <cstdint>

namespace vk {

void tick_woodcutters_hut();
void tick_oxen_base();
void tick_iron_mine();
void tick_pitch_digger();
void tick_hunters_hut();
void tick_quarry();

// Capacities of the sites' own stocks.
constexpr int32_t IRON_MINE_CAPACITY = 8;
constexpr int32_t HUNTERS_HUT_MEAT_CAPACITY = 6;
constexpr int32_t QUARRY_PILE_CAPACITY = 48;
// The iron mine rests in part A's last state while it holds this much; the
// quarry waits while its pile holds this much.
constexpr int32_t IRON_MINE_PAUSE = 7;
constexpr int32_t QUARRY_PILE_PAUSE = 47;

// The ticks between an ox gone and the next, and after a burned ox.
constexpr int32_t OX_SPAWN_TICKS = 100;
constexpr int32_t OX_BURNED_COOLDOWN = 300;
constexpr int32_t DOG_BURNED_COOLDOWN = 400;

}  // namespace vk
