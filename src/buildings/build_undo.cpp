#include "buildings/build_undo.h"

#include "buildings/structures.h"
#include "ui/screens.h"

namespace vk {

BuildUndo g_build_undo;

namespace {

bool undo_off() {
    const int32_t mode = g_screen_state.game_mode;
    return mode == GAME_MODE_MULTIPLAYER || mode == GAME_MODE_SCENARIO_EDITOR;
}

}  // namespace

void arm_undo_building(int32_t slot) {
    if (undo_off()) return;
    BuildUndo& u = g_build_undo;
    const Structure* s = g_structure_table.used(slot);
    if (s == nullptr) return;
    if (is_keep_type(s->type)) {
        u.ticks_left = 0;
        return;
    }
    u.kind = UNDO_KIND_BUILDING;
    u.index = slot;
    u.serial = s->serial;
    u.ticks_left = UNDO_TICKS;
}

void add_undo_pitch_tile(int32_t entry) {
    if (undo_off() || entry == 0) return;
    BuildUndo& u = g_build_undo;
    if (u.ticks_left == 0) {
        u.ticks_left = UNDO_TICKS;
        u.count = 0;
        u.refund_amount = 0;
    }
    if (u.count >= UNDO_ENTRIES) return;
    u.tiles[u.count++].tile = entry;
    ++u.refund_amount;
    u.ticks_left = UNDO_TICKS;
}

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
