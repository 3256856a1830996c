// The local selection: what the player on this machine has picked on
// screen, a flag in each person and the counts in the person manager's
// header. It lives on this machine only and never changes the game: to act
// on it, it is sent as a command (military/sync_selection.h).
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t SELECTION_CATEGORIES = 18;

// The selection category of a person type (0 archer .. 17 ballista), -1
// for a type of none.
int32_t selection_category_of_type(int32_t type);

// --- Selection makers ---
// The drag box released over the map: the local player's persons in it
// (the lord only when he is alone), else the other players' persons in it.
void box_select();
// The persons in the box, and those of the local player's synchronised
// selection, are selected anew (never the lord).
void box_select_add();
// The first selectable person in the box, whoever owns it: 1 when one was
// selected.
int32_t box_select_first_any();
// Every drawn, active, not dying, not hidden person of the player and type
// is selected (a double click): the count.
int32_t select_all_of_type(int32_t player, int32_t type);
// The first active, not dying, not hidden person under the pointer's pick
// box for the mode: 0 anyone, 1 not allied with the local lord, 2 an engine
// of his, 3 any of his, 4 a soldier with an owner, 5 a soldier of his, 6 a
// ladderman of his. 0 when none.
int32_t chimp_at_cursor(int32_t mode);
void deselect_all_chimps();
void deselect_chimp(int32_t chimp);
void deselect_type(int32_t type);
void deselect_other_types(int32_t type);
// Saved selection 0..9 selected anew (its gone persons crossed out) and
// sent when anyone was selected.
void recall_saved_selection(int32_t slot);

// --- Queries over the local player's selected persons ---
void count_selection_categories();
int32_t selection_only_engineers();
int32_t selection_has_engineers();
int32_t selection_has_archers();
int32_t selection_has_wall_barred();
int32_t selection_only_wall_barred();
int32_t selection_only_tunnellers();
int32_t selection_only_shooters();
int32_t selection_only_laddermen();
int32_t selection_only_shields();
int32_t selection_only_rolling_engines();
int32_t selection_only_towers_and_shields();
int32_t selection_has_no_ranged();
int32_t selection_has_moat_diggers();
// Type of the first selected person, -1 when not the local player's, 0 when
// nothing is selected.
int32_t selected_type();
int32_t first_selected_lord();
int32_t first_selected_of_types(int32_t a, int32_t b);
int32_t first_selected_engineer();
int32_t first_selected_tunneller();
int32_t first_selected_ladderman();
int32_t first_selected_shooting_engine();
int32_t first_selected_catapult_or_trebuchet();
int32_t first_selected_engineer_with_load();
int32_t selection_has_movable();
int32_t selection_can_climb_ladders();
int32_t selection_all_can_climb_ladders();
int32_t max_selected_engine_ammunition();
int32_t single_selected_catapult_or_trebuchet();
// The first selected active, not dying person of the local player at or
// after `from`, -1 when none.
int32_t next_selected_chimp(int32_t from);
// 1 when the person is an engine that takes crew, has room and engineers
// are selected.
int32_t engine_accepts_selected_engineers(int32_t engine);
// The tower or keep on the tile has no room for the selection: the local
// lord's persons already fill its footprint, or fill half of it and the
// selected persons that may walk on walls outnumber twice the room left. 0
// for any other tile.
int32_t tower_lacks_room_for_selection(int32_t tile);
// 1 unless a wall or a solid building cell under the pointer stands in
// front of the person.
int32_t person_visible_at_pointer(int32_t chimp);

}  // namespace vk
