/*
 * Gives the map pointer a fixed answer for each call it makes: no person is ever found, selected,
 * ordered or drawn. No function here reads or changes any state, so callers can use them in any
 * order.
 */
#include "military/selection_standins.h"

namespace vk {

// Until the selections are built nothing is ever selected, so no order is
// given and nothing is sent.
void box_select() {}
void box_select_add() {}
int32_t box_select_first_any() { return 0; }
int32_t chimp_at_cursor(int32_t) { return 0; }
void count_selection_categories() {}
void deselect_all_chimps() {}
int32_t person_visible_at_pointer(int32_t) { return 0; }
// 0 is the end mark of this header, so a walk over the selection stops before its first person.
int32_t next_selected_chimp(int32_t) { return 0; }
int32_t selection_has_moat_diggers() { return 0; }
int32_t selection_has_archers() { return 0; }
// The one query that answers 1: an empty selection holds no ranged person.
int32_t selection_has_no_ranged() { return 1; }
int32_t selection_only_engineers() { return 0; }
int32_t first_selected_lord() { return 0; }
int32_t engine_accepts_selected_engineers(int32_t) { return 0; }
int32_t select_all_of_type(int32_t, int32_t) { return 0; }
int32_t send_local_selection() { return 0; }
int32_t send_selection_additions() { return 0; }
void send_move_order(int32_t, int32_t, int32_t, int32_t) {}
void send_group_order(int32_t, int32_t, int32_t, int32_t) {}
void send_waypoint_order(int32_t, int32_t, int32_t) {}
void send_add_to_group(int32_t) {}
void send_deselect_person(int32_t) {}
void draw_selected_group(int32_t) {}
int32_t spawn_troop_group(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
void speak_order_ack(int32_t) {}

}  // namespace vk
