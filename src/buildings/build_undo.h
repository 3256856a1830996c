// The undo of the last building placement.
#pragma once

#include <cstdint>

namespace vk {

struct BuildUndo {
    int32_t ticks_left = 0;  // 0: disarmed
};

extern BuildUndo g_build_undo;

// The world update's undo pass; built with the build undo.
void undo_tick();
// Remembers what the local lord's last wall charge took (amount of the
// good), for the undo's refund; built with the build undo.
void undo_note_charge(int32_t amount, int32_t good);

}  // namespace vk
