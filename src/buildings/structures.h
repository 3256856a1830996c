// The structure table: the buildings on the map.
//
// Only what the world map reads of a building is here so far: the record
// keeps the fields the map and its search engine use, and the services are
// those the map calls (step-mask heights, gate passages, footprints).
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t STRUCTURE_SLOTS = 1000;  // slot 0 is never used

constexpr int16_t STRUCTURE_FREE = 0;
constexpr int16_t STRUCTURE_LIVE = 2;
constexpr int16_t STRUCTURE_REMOVING = 3;

constexpr uint8_t GATE_SHUT = 2;

struct Structure {
    int16_t state;  // 0 free, 2 live, 3 being removed
    int16_t type;
    int16_t owner;  // lord 1 to 8
    int32_t serial;
    int16_t tile_x;  // footprint origin
    int16_t tile_y;
    int32_t tile;
    int32_t footprint_size;
    int16_t hit_points;
    int16_t max_hit_points;
    int16_t variant;  // 80: a gate whose passage runs along x
    uint8_t gate_state;  // 2: shut
    uint8_t locked_gate_state;  // the state `lock_all_gates` (1) saved
    int16_t gate_shared;  // set in a networked game: the gate's links count for every team
};

class StructureTable {
public:
    Structure slots[STRUCTURE_SLOTS];
    int32_t high_water = STRUCTURE_SLOTS;
    // Set by `refresh_tile` when a refreshed tile belongs to a gate or an
    // upper keep; read and cleared by `relink_structures_with_searcher`.
    int32_t relink_flag = 0;
};

extern StructureTable g_structure_table;

// The shared serial counter of persons, buildings, missiles and groups.
extern int32_t serial_counter;

// The building slot as a record, or nullptr for 0 and slots outside the table.
Structure* structure_at(int32_t slot);

// Clears all slots; the high-water mark becomes the capacity.
void clear_structure_slots();
// Height added to the ground for the top of a building standing on a solid
// footprint cell.
int32_t structure_top_height(int32_t slot);
// 1 for the types whose footprint cells count as blocked sides of a step.
int32_t type_has_path_penalty(int32_t type);
int32_t is_gate_type(int32_t type);        // 45, 46, 47
int32_t is_upper_keep_type(int32_t type);  // 41 to 44
// With 1, shuts every live gate (45 to 47) after saving its state; with 0,
// restores the saved states. Both re-set the gate passages.
void lock_all_gates(int32_t flag);
// Refreshes the step masks of a building's footprint cells, then its door bits.
void register_building_footprint(int32_t slot);
// register_building_footprint for every slot whose state is not 0.
void register_all_building_footprints();
// When the re-link flag is set: clears it and re-opens the doors and
// passages of every live building.
void relink_structures_with_searcher();

// Fix-ups and recomputations of the buildings that the world calls; the
// buildings' own part is built with that subsystem.
void build_footprint_tables();
void recompute_all_entrances();
void upgrade_structures_after_load(int32_t loaded_version, int32_t current_version);
void recheck_entrances_after_load(int32_t loaded_version, int32_t current_version);
void reset_production_ticks();

}  // namespace vk
