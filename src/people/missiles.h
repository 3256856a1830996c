// The missile table: missiles, lodged objects and fires on the map.
//
// Only what the world map reads is here so far.
#pragma once

#include "people/missile_kinds.h"

#include <cstdint>

namespace vk {

constexpr int32_t MISSILE_SLOTS = 2000;  // slot 0 is never used

struct Missile {
    int16_t state;  // 0 free
    int16_t kind;
    int32_t tile;
    // What the renderer reads (the rest of the record arrives with the
    // missile table).
    int16_t next_on_tile;   // next missile of the same tile, 0 ends the list
    int16_t owner;
    int32_t frame;          // 0: not drawn
    int16_t collection;
    int16_t second_frame;   // shadow frame (kinds 23, 28, 29) or mask frame
    int32_t colour;         // palette lord of the drawing
    int16_t screen_offset_x, screen_offset_y;
    int16_t sprite_anchor_x, sprite_anchor_y;
    int16_t height;
    int16_t cow_landed;
    int16_t draw_level;     // negative: masked (parameter -1 - level); positive: translucent
};

class MissileTable {
public:
    Missile slots[MISSILE_SLOTS];
    int32_t high_water = MISSILE_SLOTS;
    int32_t fire_count = 0;  // fires burning anywhere on the map
};

extern MissileTable g_missile_table;

// The missile slot as a record, or nullptr for 0 and slots outside the table.
Missile* missile_at(int32_t slot);

// Clears every missile record (high-water mark = capacity) and the fire count.
void missile_table_reset();
// The missiles' fix-ups after loading; built with their subsystem.
void fix_missiles_after_load(int32_t loaded_version, int32_t current_version);

// Built with the missiles; until then they do nothing.
// The per-tick update of every missile.
void update_missiles();
// A missile of the kind over the tile at the height; a negative delay holds
// it that many ticks before it starts. The slot, 0 when none was made.
int32_t spawn_missile(int32_t kind, int32_t owner, int32_t tile_x, int32_t tile_y, int32_t height,
                      int32_t delay);
// The full launch: a shooter person (0 none), its owner, an extra value, the
// start and target in eighths of a tile and height units, the kind and the
// shooter's kind (the ambient effects pass their variant 0..2 here).
int32_t spawn_missile(int32_t shooter, int32_t owner, int32_t extra, int32_t start_x, int32_t start_y,
                      int32_t start_z, int32_t target_x, int32_t target_y, int32_t target_z, int32_t kind,
                      int32_t shooter_kind);
// The fire burning on the tile, 0 when none.
int32_t find_fire_on_tile(int32_t tile);
// Starts a fire of the strength at the position for the owner; the missile
// slot, 0 when none started.
int32_t start_fire_near(int32_t owner, int32_t tile_x, int32_t tile_y, int32_t height, int32_t strength);
// Holds a missile back for the ticks before it starts.
void set_missile_start_delay(int32_t missile, int32_t ticks);
// Puts out every fire on the tile.
void douse_fires_on_tile(int32_t tile);
// Lodged missiles (kinds 10 to 15) on the tile fall (state 3) when the tile
// shows them (appearance bit 0x1000), and the bit is cleared.
void drop_missiles_at_tile(int32_t tile);
// A spreading fire of the strength at the point (eighths of a tile) for the
// owner. Built with the missiles; until then it starts nothing.
void spread_fire_near(int32_t owner, int32_t fine_x, int32_t fine_y, int32_t height, int32_t strength);
// Run by the person update between its presence pass and its main pass:
// the fires' owners join the presence map; the persons that live missiles
// are aimed at are flagged (`Chimp.incoming_missile`).
void mark_fire_presence();
void flag_missile_persons();

}  // namespace vk
