#include "buildings/stores.h"

#include "buildings/structures.h"

#include <algorithm>

namespace vk {

void light_store_interior(int32_t slot) {
    Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    if (s->pile_timer > 0) {
        s->working = 1;
        --s->pile_timer;
    } else {
        s->pile_timer = 0;
        s->working = 0;
    }
    g_structure_table.fade_working_animation(slot);
}

void fill_store_piles(int32_t* undrawn, const int32_t* units_per_pile, int32_t kinds, int32_t* frames, int32_t piles) {
    for (int32_t p = 0; p < piles; ++p) {
        int32_t best = -1;
        for (int32_t k = 0; k < kinds; ++k)
            if (undrawn[k] > 0 && (best < 0 || undrawn[k] > undrawn[best])) best = k;
        if (best < 0) {
            frames[p] = 0;
            continue;
        }
        const int32_t amount = std::min(undrawn[best], std::clamp(units_per_pile[best], 1, STORE_PILE_FRAMES));
        undrawn[best] -= amount;
        frames[p] = best * STORE_PILE_FRAMES + amount;
    }
}

}  // namespace vk
