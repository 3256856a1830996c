// The undo of the last building placement.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t UNDO_KIND_BUILDING = 0;
constexpr int32_t UNDO_KIND_PITCH = 4;
constexpr int32_t UNDO_ENTRIES = 100;
constexpr int32_t UNDO_TICKS = 400;

struct BuildUndo {
    int32_t ticks_left = 0;  // 0: disarmed
    int32_t kind = 0;        // 0 building, 1 map object, 2 tower engine, 3 wall tiles, 4 pitch ditches
    int32_t index = 0;       // kinds 0-2: the slot
    int32_t serial = 0;      // kinds 0-2: its serial when armed
    int32_t count = 0;       // kinds 3-4: entries recorded
    int32_t refund_amount = 0;
    int32_t pitch_entries[UNDO_ENTRIES] = {};  // kind 4: pitch-ditch entries
};

extern BuildUndo g_build_undo;

// Arms the undo for a building the local lord placed (a keep disarms it).
// Nothing in a networked game or the scenario editor.
void arm_undo_building(int32_t slot);
// Records a pitch-ditch entry the local lord placed (arming the undo when
// it was not armed), up to 100 entries.
void add_undo_pitch_tile(int32_t entry);
// The world update's undo pass; built with the build undo.
void undo_tick();
// Remembers what the local lord's last wall charge took (amount of the
// good), for the undo's refund; built with the build undo.
void undo_note_charge(int32_t amount, int32_t good);

}  // namespace vk
