// The lords' household and townsfolk: each lord's own person, lady and
// jester at the keep, the local lord's ghost at the shrine, the chickens of
// the food buildings, the mothers and children of the houses and the inns'
// drunkards. This decides when these persons are made and sent away; their
// behaviours belong to the persons. The operations are members of
// `StructureTable` and `LordsState`; the free functions are what the tick
// calls.
#pragma once

#include <cstdint>

namespace vk {

// Most persons a lord's houses hold (mothers and children together).
constexpr int32_t HOUSE_FAMILY_LIMIT = 75;
// Chickens a lord wants for the food in its granaries and its population.
int32_t chickens_wanted(int32_t food, int32_t population);

// The colour variant (`Chimp.param`) of a person the town makes for a lord.
int32_t town_person_colour(int32_t lord);

// Phase 80: families for the houses.
void spawn_house_families();
// Phase 180: the chickens of the granaries.
void balance_chickens();
// The inn's handler: drunkards out of the inn.
void send_out_drunkards(int32_t inn);

}  // namespace vk
