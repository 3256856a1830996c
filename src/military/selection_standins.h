// Stand-ins for the local selection, the synchronised selections with their
// order commands, the group drawing, the troop spawning and the order
// acknowledgements that the map pointer calls, under their real names with
// the least the pointer needs. The selection work replaces them at their
// own home; nothing else should call these.
#pragma once

#include <cstdint>

namespace vk {

// --- Local selection ---
// Selects the persons in the drag box (box_select_add keeps the selection).
void box_select();
void box_select_add();
// Selects the first person of the player under the pointer: 1 when one was.
int32_t box_select_first_any();
// The person under the pointer's pick box for the mode (1 enemy, 2 own
// engine, 4 hover, 5 own soldier), 0 none.
int32_t chimp_at_cursor(int32_t mode);
void count_selection_categories();
void deselect_all_chimps();
// 1 when the person is drawn where the pointer is.
int32_t person_visible_at_pointer(int32_t chimp);
// The selected person after `from` (0: the first), 0 when none is left.
int32_t next_selected_chimp(int32_t from);
int32_t selection_has_moat_diggers();
int32_t selection_has_archers();
int32_t selection_has_no_ranged();
int32_t selection_only_engineers();
int32_t first_selected_lord();
int32_t engine_accepts_selected_engineers(int32_t engine);
// Selects every person of the type and owner on screen; the count.
int32_t select_all_of_type(int32_t type, int32_t owner);

// --- Synchronised selections and order commands ---
// Sends the whole local selection / the persons added to it: 1 when sent.
int32_t send_local_selection();
int32_t send_selection_additions();
void send_move_order(int32_t x, int32_t y, int32_t mode, int32_t flags);
void send_group_order(int32_t kind, int32_t target, int32_t serial, int32_t flag);
void send_waypoint_order(int32_t number, int32_t x, int32_t y);
void send_add_to_group(int32_t chimp);
void send_deselect_person(int32_t chimp);

// --- Groups ---
void draw_selected_group(int32_t group);
// A group of `count` persons of the type at the tile for the lord (the
// editor's troops): the group, 0 none.
int32_t spawn_troop_group(int32_t lord, int32_t group_kind, int32_t person_type, int32_t x, int32_t y, int32_t count);

// --- Order acknowledgements ---
void speak_order_ack(int32_t kind);

}  // namespace vk
