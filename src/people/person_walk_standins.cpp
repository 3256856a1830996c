// Do-nothing bodies of the services declared in person_walk_standins.h.
#include "people/person_walk_standins.h"

#include "world/tile_searcher.h"

namespace vk {

int32_t find_land_beyond_moat(int32_t, int32_t, int32_t, int32_t) {
    g_tile_searcher.result_c[0] = g_tile_searcher.result_c[1] = g_tile_searcher.result_c[2] = 0;
    return 0;
}

int32_t unit_is_on_structure_top(int32_t) { return 0; }

int32_t free_neighbour_tile(int32_t, int32_t) { return 0; }

void find_free_tile_same_building(int32_t, int32_t, int32_t) {
    g_tile_searcher.result_c[0] = g_tile_searcher.result_c[1] = g_tile_searcher.result_c[2] = 0;
}

void find_free_wall_tile(int32_t, int32_t, int32_t) {
    g_tile_searcher.result_c[0] = g_tile_searcher.result_c[1] = g_tile_searcher.result_c[2] = 0;
}

void attack_spots_near_walls(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    g_tile_searcher.result_a[0] = g_tile_searcher.result_a[1] = 0;
}

void plants_around_person(int32_t) {}
void mark_plant_trampled(int32_t) {}
void spring_killing_pit(int32_t) {}
void adjust_area_height(int32_t, int32_t, int32_t, int32_t) {}
void note_castle_danger_tile(int32_t) {}
int32_t group_march_delay(int32_t) { return -1; }

}  // namespace vk
