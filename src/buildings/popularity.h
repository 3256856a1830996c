// Food, popularity, immigration and taxes: how the people eat, how popular
// their lord is, how people arrive and leave, and how taxes and payouts move
// gold. The operations are members of `LordsState` (and
// `count_good_and_bad_things` of `StructureTable`); the free functions are
// what the tick calls. Only the lord records, the buildings and the random
// table feed them; messages and speech for the local lord are presentation.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t POPULARITY_MAX = 10000;
constexpr int32_t IMMIGRATION_MAX = 4000;
constexpr int32_t IMMIGRATION_RESET = 2000;
// Consumption points per unit of food eaten.
constexpr int32_t FOOD_UNIT_POINTS = 12000;
constexpr int32_t RATION_LEVELS = 5;
constexpr int32_t TAX_LEVELS = 10;

// The lowest-term codes of the last popularity update.
constexpr int32_t WORST_FACTOR_NONE = 0;
constexpr int32_t WORST_FACTOR_FOOD = 1;
constexpr int32_t WORST_FACTOR_CROWDING = 2;
constexpr int32_t WORST_FACTOR_TAX = 4;
constexpr int32_t WORST_FACTOR_FEAR = 8;

// Food eaten per tick by the population at the ration level (0..4; a level
// outside counts as the nearest), and the level's popularity term.
int32_t ration_consumption(int32_t level, int32_t population);
int32_t ration_term(int32_t level);
// The popularity terms of a tax level (0..9; above 9 as 9, below 0 as 0),
// of a crowding percent and of a coverage percent (religion or ale).
int32_t tax_term(int32_t level, int32_t gold);
int32_t crowding_term(int32_t crowding);
int32_t coverage_term(int32_t percent);
// The immigration step at a popularity (the table index clamped to 0..20).
int32_t immigration_step(int32_t popularity, int32_t population, bool networked_or_outcome);
// The order in which persons of a type leave (higher first, 0 never).
int32_t leaving_priority(int32_t person_type);

// Weekly, in this order.
void update_crowding();
void collect_taxes();
void set_ale_interval();
void count_good_and_bad_things();
void update_work_rate();
// Every tick (the popularity acts only on new-week ticks).
void update_popularity();
void update_immigration();
// The world update's food pass.
void consume_food();
// Recounts the lords' churches.
void count_religious_buildings();

}  // namespace vk
