#include "military/troop_wave_standins.h"

#include "military/tribe_table.h"
#include "military/tribes.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/tile_searcher.h"

namespace vk {

TroopWaves g_troop_waves;

void count_deer() {
    const ChimpManager& people = g_chimp_manager;
    int32_t n = 0;
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
        const Chimp& p = people.slots[c];
        if (p.status == CHIMP_ACTIVE && p.type == PERSON_DEER && p.dying == 0) ++n;
    }
    g_troop_waves.start_deer = n;
}

int32_t spawn_ai_wave_group(int32_t, int32_t group_kind, int32_t x, int32_t y, int32_t owner, int32_t type,
                            int32_t count) {
    if (x <= 0 && y <= 0) return 0;
    const int32_t group = create_group(owner, 0);
    Tribe* t = g_tribe_table.live(group);
    if (t == nullptr) return 0;
    t->group_type = static_cast<int16_t>(group_kind);
    g_tile_searcher.flood_avoiding_units(x, y, -1, -1, 2000, FLOOD_FRESH);
    g_tile_searcher.spawn_wave_at_spaced_points(owner, 0, count, type, group);
    return group;
}

}  // namespace vk
