// The build undo: the local player may take back his last build action (a
// building, a wall line, pitch ditches, a map object or a tower engine) for
// 400 ticks, provided nothing has happened to it since. It remembers the
// local lord's last action only, is never armed in a networked game or the
// scenario editor, and is not saved; carrying it out queues an ordinary
// command, so every machine removes the same thing at the same tick.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t UNDO_TILE_ENTRIES = 100;
constexpr int32_t UNDO_ENTRIES = UNDO_TILE_ENTRIES;
constexpr int32_t UNDO_TICKS = 400;

// One recorded tile of a wall line or a pitch-ditch line. The 100 entries
// travel as they are behind the parameters of the undo-line command, so the
// layout is part of that command's format.
struct BuildUndoTile {
    int32_t tile;         // walls: the tile index; pitch ditches: the ditch entry
    uint8_t wall_damage;  // the tile's wall damage before the wall was built
    uint8_t height;       // the tile's height before the wall was built
    uint8_t reserved[2];  // always 0
    uint32_t flags;       // the tile's flags before, masked with 0x470b00
};
static_assert(offsetof(BuildUndoTile, wall_damage) == 4);
static_assert(offsetof(BuildUndoTile, height) == 5);
static_assert(offsetof(BuildUndoTile, flags) == 8);
static_assert(sizeof(BuildUndoTile) == 12);
constexpr int32_t UNDO_TILE_RECORD_BYTES = UNDO_TILE_ENTRIES * static_cast<int32_t>(sizeof(BuildUndoTile));
static_assert(UNDO_TILE_RECORD_BYTES == 1200);

// The flags a wall line records and restores.
constexpr uint32_t UNDO_WALL_FLAGS = 0x470b00;

// Undo kinds.
constexpr int32_t UNDO_KIND_BUILDING = 0;
constexpr int32_t UNDO_KIND_MAP_OBJECT = 1;
constexpr int32_t UNDO_KIND_TOWER_ENGINE = 2;
constexpr int32_t UNDO_KIND_WALLS = 3;
constexpr int32_t UNDO_KIND_PITCH = 4;

struct BuildUndo {
    int32_t ticks_left = 0;     // 0: disarmed
    int32_t kind = 0;           // 0 building, 1 map object, 2 tower engine, 3 wall tiles, 4 pitch ditches
    int32_t index = 0;          // kinds 0-2: the slot
    int32_t serial = 0;         // kinds 0-2: its serial when armed
    int32_t count = 0;          // kinds 3-4: entries recorded
    int32_t refund_amount = 0;  // walls: units charged; pitch: units of pitch charged
    int32_t refund_is_wood = 0;
    // Kind 4: 1 while the last ditch tile placed was recorded; the pitch it
    // is charged counts toward the refund only then, so a line longer than
    // the record refunds only what its undo removes.
    int32_t pitch_tile_recorded = 0;
    // Kinds 3-4: the recorded tiles (kind 4: `tile` is the pitch-ditch entry).
    BuildUndoTile tiles[UNDO_TILE_ENTRIES] = {};
    // Where the undo-line command puts the entries it carries.
    BuildUndoTile received_tiles[UNDO_TILE_ENTRIES] = {};
};

extern BuildUndo g_build_undo;

// Arms the undo for a building the local lord placed (a keep disarms it).
// Nothing in a networked game or the scenario editor.
void arm_undo_building(int32_t slot);
// Records a pitch-ditch entry the local lord placed (arming the undo when
// it was not armed), up to 100 entries; the pitch charged for later tiles of
// the line is not refunded, as their ditches stay.
void add_undo_pitch_tile(int32_t entry);
// The game tick's undo pass: counts down and re-validates.
void undo_tick();
// Remembers what a charge of the local lord took for the armed line: a wall
// line's whole charge (stone or wood), or one more unit of pitch of a ditch
// line.
void undo_note_charge(int32_t amount, int32_t good);
// A wall line of the local lord begins; each tile it changes is recorded
// before the change (up to 100: a longer line cannot be undone).
void arm_undo_walls();
void add_undo_wall_tile(int32_t tile);

// Arming the undo for the local lord's last action, carrying it out as a
// command, and the undo-line command's receiving side.
void arm_undo_unit(int32_t chimp);
void arm_undo_object(int32_t missile);
void arm_undo_pitch();
void perform_undo();
void undo_walls(int32_t lord, int32_t count, int32_t amount, int32_t wood);
void undo_pitch_ditches(int32_t lord, int32_t count, int32_t amount);

}  // namespace vk
