/*
 * Gives the build and plant calls empty bodies, so neither places anything, and answers the ring
 * search from the live map.
 */
#include "world/terrain_edits_standins.h"

#include "buildings/structures.h"
#include "world/world_map.h"

namespace vk {

int32_t place_building(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

void editor_place_plant(int32_t, int32_t, int32_t) {}

// Returns the lowest matching slot above previous, so feeding each result back walks the matches
// in ascending order until 0. The first argument plays no part in the match.
int32_t find_adjacent_structure_of_type(int32_t, int32_t x, int32_t y, int32_t size, int32_t type,
                                        int32_t previous) {
    const WorldMap& m = g_world_map;
    int32_t best = 0;
    // The ring: every cell one step outside the footprint square.
    for (int32_t dy = -1; dy <= size; ++dy) {
        for (int32_t dx = -1; dx <= size; ++dx) {
            if (dx >= 0 && dx < size && dy >= 0 && dy < size) continue;
            const int32_t t = tile_at(x + dx, y + dy);
            if (t < 0) continue;
            const int32_t slot = m.building_id[t];
            const Structure* s = structure_at(slot);
            if (s == nullptr || s->state != STRUCTURE_LIVE || s->type != type || slot <= previous) continue;
            if (best == 0 || slot < best) best = slot;
        }
    }
    return best;
}

}  // namespace vk
