#include "buildings/popularity.h"

namespace vk {

void update_crowding() {}
void collect_taxes() {}
void set_ale_interval() {}
void count_good_and_bad_things() {}
void update_work_rate() {}
void update_popularity() {}
void update_immigration() {}
void consume_food() {}
void count_religious_buildings() {}

}  // namespace vk
