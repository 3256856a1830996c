#include "buildings/structures.h"

#include "world/screen_order.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <cstring>

namespace vk {

StructureTable g_structure_table;
int32_t serial_counter = 0;

Structure* structure_at(int32_t slot) {
    if (slot <= 0 || slot >= STRUCTURE_SLOTS) return nullptr;
    return &g_structure_table.slots[slot];
}

void clear_structure_slots() {
    std::memset(g_structure_table.slots, 0, sizeof(g_structure_table.slots));
    g_structure_table.high_water = STRUCTURE_SLOTS;
}

int32_t structure_top_height(int32_t slot) {
    const Structure* s = structure_at(slot);
    if (s == nullptr) return 0;
    switch (s->type) {
        case 40: return 64;
        case 41: return 125;
        case 42: return 109;
        case 43:
        case 76: return 166;
        case 44: return 250;
        case 47:
        case 74: return 66;
        case 69: return 118;
        case 75: return 142;
        case 77:
        case 78: return 192;
        default: return 0;
    }
}

int32_t type_has_path_penalty(int32_t type) {
    if (type == 8 || type == 9 || type == 11 || type == 34 || type == 36) return 1;
    if (type >= 40 && type <= 48) return 1;
    if (type >= 70 && type <= 79) return 1;
    return 0;
}

int32_t is_gate_type(int32_t type) { return type >= 45 && type <= 47 ? 1 : 0; }
int32_t is_upper_keep_type(int32_t type) { return type >= 41 && type <= 44 ? 1 : 0; }

namespace {

// The door bits of one building by its type.
void open_doors(int32_t slot) {
    const Structure* s = structure_at(slot);
    if (s == nullptr) return;
    if (is_upper_keep_type(s->type))
        g_tile_searcher.open_door_pair(slot);
    else if (is_gate_type(s->type))
        g_tile_searcher.update_gate_passage(slot);
    else if (s->type == 69)
        g_tile_searcher.open_siege_tower_passage(slot);
}

}  // namespace

void lock_all_gates(int32_t flag) {
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        Structure& s = g_structure_table.slots[i];
        if (s.state != STRUCTURE_LIVE || !is_gate_type(s.type)) continue;
        if (flag == 1) {
            s.locked_gate_state = s.gate_state;
            s.gate_state = GATE_SHUT;
        } else {
            s.gate_state = s.locked_gate_state;
        }
        g_tile_searcher.update_gate_passage(i);
    }
}

void register_building_footprint(int32_t slot) {
    const Structure* s = structure_at(slot);
    if (s == nullptr) return;
    const int32_t size = s->footprint_size;
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t y = s->tile_y + dy;
            const int32_t t = tile_at(s->tile_x + dx, y);
            if (t >= 0) g_tile_searcher.refresh_tile(y, t);
        }
    }
    open_doors(slot);
}

void register_all_building_footprints() {
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (g_structure_table.slots[i].state != STRUCTURE_FREE) register_building_footprint(i);
}

void relink_structures_with_searcher() {
    if (g_structure_table.relink_flag <= 0) return;
    g_structure_table.relink_flag = 0;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i) {
        const int16_t state = g_structure_table.slots[i].state;
        if (state != STRUCTURE_FREE && state != STRUCTURE_REMOVING) open_doors(i);
    }
}

// The buildings' own fix-ups arrive with their subsystem.
void build_footprint_tables() {}
void recompute_all_entrances() {}
void upgrade_structures_after_load(int32_t, int32_t) {}
void recheck_entrances_after_load(int32_t, int32_t) {}
void reset_production_ticks() {}

}  // namespace vk
