#include "buildings/build_undo.h"

namespace vk {

BuildUndo g_build_undo;

void undo_tick() {}
void undo_note_charge(int32_t, int32_t) {}

// The build undo arrives with its own work; until then nothing is armed and
// an undo-line command changes nothing.
void arm_undo_unit(int32_t) {}
void arm_undo_object(int32_t) {}
void arm_undo_pitch() {}
void perform_undo() {}
void undo_walls(int32_t, int32_t, int32_t, int32_t) {}
void undo_pitch_ditches(int32_t, int32_t, int32_t) {}

}  // namespace vk
