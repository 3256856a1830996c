// The person table.
//
// Only the fields the world map and its search engine read or write are in
// the record so far; the person code arrives with its subsystem.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t CHIMP_SLOTS = 1500;  // slot 0 is never used
constexpr int32_t CHIMP_TYPES = 70;

constexpr int16_t CHIMP_FREE = 0;
constexpr int16_t CHIMP_ACTIVE = 2;
constexpr int16_t CHIMP_REMOVED = 3;

struct Chimp {
    int16_t status;  // 0 free, 2 active
    int16_t type;
    int16_t player;
    int32_t serial;
    int16_t tile_x;
    int16_t tile_y;
    int32_t tile;
    int16_t z;
    int16_t jump;
    uint8_t drop_height;
    uint8_t drop_offset;
    int16_t next_chimp;
    int16_t military;
    int16_t can_climb_ladders;  // passed as the link-search mode
    int16_t facing;             // a ladder's direction
    int16_t ai_status;          // 3: a ladderman holding his ladder
    int16_t dying;
    int16_t route_link;
    int16_t created_link;
    int32_t link_serial;
    int16_t link_side;
    int16_t fire_halt;
    int16_t fire_halt_count;
    int16_t fire_halt_state;
};

class ChimpManager {
public:
    Chimp slots[CHIMP_SLOTS];
    int32_t high_water = CHIMP_SLOTS;
    int32_t selected_count = 0;  // persons in the local selection
};

extern ChimpManager g_chimp_manager;

// The person slot as a record, or nullptr for 0 and slots outside the table.
Chimp* chimp_at(int32_t slot);

// Entry [row x 70 + type] of the person-type flags; rows 1 to 6 say which
// person types may use region links of that type. 0 for any row or type
// outside the table.
int32_t chimp_type_flag(int32_t chimp, int32_t row);

// Clears every person record (high-water mark = capacity).
void clear_all_chimps();
// The persons' fix-ups after loading; built with their subsystem.
void upgrade_chimps_after_load(int32_t loaded_version, int32_t current_version);

// Built with the persons; until then they do nothing.
// The per-tick update of every person (the game tick's person pass).
void update_all_chimps();
// The per-tick check and repair of the tiles' person lists.
void repair_tile_chimp_lists();
// The enemy list of a lord 0..8 (the periodic scheduler's job).
void build_enemy_list(int32_t lord);
// Removes the person when it still carries the serial.
void remove_chimp_if_serial(int32_t chimp, int32_t serial);
// Tells a siege engine standing on a removed tower that its ground is gone.
void notify_engine_on_removed_tower(int32_t slot);
// Hands every person of one lord to another.
void transfer_chimps_of_lord(int32_t from, int32_t to);
// Kills every person of the lord.
void kill_player_chimps(int32_t lord);
// The person loses percent % of its maximum hit points; at 1 or less it
// dies (a fire on its building).
void hurt_chimp_by_percent(int32_t chimp, int32_t percent);
// Every active unowned animal dies (the map editor's menu, Alt+E).
void kill_unowned_animals();

}  // namespace vk
