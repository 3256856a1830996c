// Food, popularity, immigration and taxes; built with their issue.
#pragma once

#include <cstdint>

namespace vk {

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
