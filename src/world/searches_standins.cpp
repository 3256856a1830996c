#include "world/searches_standins.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "people/chimps.h"
#include "world/world_map.h"

namespace vk {

int32_t troop_points_of_type(int32_t) { return 0; }

int32_t first_enemy_on_tile_of_player(int32_t player, int32_t tile) {
    if (tile < 0 || tile >= MAP_TILES) return 0;
    int32_t guard = 0;
    for (int32_t i = g_world_map.unit_list_head[tile]; i > 0 && guard < CHIMP_SLOTS; ++guard) {
        const Chimp* c = chimp_at(i);
        if (c == nullptr || c->status == CHIMP_FREE) break;
        if (!lords_allied(c->player, player) && c->dying == 0 && c->animal == 0) return i;
        i = c->next_chimp;
    }
    return 0;
}

void add_group_member(int32_t, int32_t) {}
int32_t find_archer_point(int32_t) { return 0; }
int32_t find_support_point(int32_t) { return 0; }
int32_t find_tent_point(int32_t) { return 0; }
int32_t siege_point_free_for_group(int32_t, int32_t, int32_t) { return 1; }
int32_t& siege_castle_distance_limit = g_siege_ai.castle_distance_limit;
int32_t (&siege_zone_histogram)[80] = g_siege_ai.zone_histogram;
int32_t siege_force_entry(int32_t) { return 0; }
void siege_force_reset_entry(int32_t) {}

void footprint_ring_cell(int32_t s, int32_t distance, int32_t index, int32_t shift) {
    // Clockwise from (x0, -1) along the north edge, down the east edge, back
    // along the south edge, up the west edge, then the rest of the north edge.
    StructureTable& t = g_structure_table;
    if (s < 1) s = 1;
    const int32_t n = 4 * s;
    index = ((index % n) + n) % n;
    const int32_t x0 = s == 1 ? 0 : (s == 2 ? 1 : (s - 1) / 2);
    int32_t k = index, dx, dy;
    if (k < s - x0) {
        dx = x0 + k, dy = -1;
    } else if ((k -= s - x0) < s) {
        dx = s, dy = k;
    } else if ((k -= s) < s) {
        dx = s - 1 - k, dy = s;
    } else if ((k -= s) < s) {
        dx = -1, dy = s - 1 - k;
    } else {
        k -= s;
        dx = k, dy = -1;
    }
    const int32_t quarter = index / s;
    if (quarter == 1) dx += shift;
    else if (quarter == 2) dy += shift;
    else if (quarter == 3) dx -= shift;
    else dy -= shift;
    if (dx < s && dy < s) {
        if (dx < 0)
            dx -= distance - 1;
        else if (dy < 0)
            dy -= distance - 1;
    }
    t.ring_dx = dx;
    t.ring_dy = dy;
}

int32_t structure_zone_barrier(int32_t) { return 0; }
int32_t structure_fine_z(int32_t slot) {
    const Structure* s = structure_at(slot);
    return s != nullptr ? s->base_height : 0;
}


}  // namespace vk
