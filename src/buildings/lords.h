// The lords' state: their records, teams and game-wide counters.
#pragma once

#include <cstdint>

namespace vk {

struct LordsState {
    // Team of each lord 0 to 8; two lords are allies when their entries are
    // equal. Until the lords are built every lord is his own team.
    int32_t team[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
};

extern LordsState g_lords_state;

// Two lords 0..8 of the same team; false for any lord outside 0..8.
bool lords_allied(int32_t a, int32_t b);

// The per-game reset and set-up of the lords; built with their subsystem.
void reset_lords_for_game();
void clear_lord_goods();
void prepare_lords_for_game();
void clear_all_unit_lists();
void upgrade_old_save(int32_t loaded_version, int32_t current_version);

}  // namespace vk
