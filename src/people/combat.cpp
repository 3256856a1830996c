#include "people/combat.h"

#include "people/chimps.h"

namespace vk {

void scan_for_enemy(int32_t) {}
int32_t nearest_enemy_and_target(int32_t) { return 32000; }
int32_t nearest_enemy_distance(int32_t) { return 10000; }

int32_t count_player_troops(int32_t player) {
    const ChimpManager& people = g_chimp_manager;
    int32_t n = 0;
    for (int32_t s = 1; s < people.high_water && s < CHIMP_SLOTS; ++s) {
        const Chimp& c = people.slots[s];
        if (c.status == CHIMP_ACTIVE && c.hidden == 0 && c.dying == 0 && c.military != 0 && c.player == player) ++n;
    }
    return n;
}

}  // namespace vk
