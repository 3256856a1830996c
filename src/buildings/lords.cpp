#include "buildings/lords.h"

namespace vk {

LordsState g_lords_state;

bool lords_allied(int32_t a, int32_t b) {
    if (a < 0 || a > 8 || b < 0 || b > 8) return false;
    return g_lords_state.team[a] == g_lords_state.team[b];
}

void reset_lords_for_game() {}
void clear_lord_goods() {}
void prepare_lords_for_game() {}
void clear_all_unit_lists() {}
void upgrade_old_save(int32_t, int32_t) {}

}  // namespace vk
