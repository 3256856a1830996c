#include "buildings/build_undo.h"

namespace vk {

BuildUndo g_build_undo;

void undo_tick() {}
void undo_note_charge(int32_t, int32_t) {}

}  // namespace vk
