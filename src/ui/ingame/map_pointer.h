// The map pointer control of the game views: what the pointer does over the
// map (and over the radar while the unit-command page is shown) becomes a
// selection, an order, a building or wall preview, a placement, a
// demolition or an editor item.
//
// Every game-changing result is a command queued on the command ring; the
// pointer itself changes only the local selection and what is shown (the
// preview markers, the order cursor, the cursor class). Its state is local
// to this machine; what the drawing draws of it (the cursor ghost, the order
// cursor, the marker animation frame) it leaves in the world view's record.
#pragma once

#include <cstdint>

namespace vk {

// `MapPointer::pointer_state`.
constexpr int32_t POINTER_NOTHING_SELECTED = 0;
constexpr int32_t POINTER_TROOPS_SELECTED = 1;
constexpr int32_t POINTER_BOX_FOUND_NOTHING = 2;
constexpr int32_t POINTER_BOX_ADDING = 3;

// `MapPointer::order_kind`.
constexpr int32_t ORDER_NORMAL = 1;
constexpr int32_t ORDER_ATTACK_PERSON = 4;
constexpr int32_t ORDER_FIRE_AT_PLACE = 5;
constexpr int32_t ORDER_UNIT_PAGE = 8;
constexpr int32_t ORDER_POUR_OIL = 20;
constexpr int32_t ORDER_LAUNCH_COW = 22;

struct MapPointer {
    int32_t pointer_state = POINTER_NOTHING_SELECTED;
    int32_t order_kind = ORDER_NORMAL;
    int32_t last_order_kind = ORDER_NORMAL;
    int32_t hovered_person = 0;
    int32_t hover_action = 0;
    // The pointer's class of the frame lives in the cursor set
    // (CursorSet::hover_kind), where the cursor choice reads it.
    int32_t hover_engine = 0;
    int32_t hover_target_person = 0;
    int32_t hover_target_serial = 0;
    int32_t press_tile[2] = {};
    int32_t press_tile_copy[2] = {};
    int32_t aim_height = 0;
    int32_t press_armed = 0;
    int32_t box_started = 0;
    int32_t double_click_person = -1;
    uint32_t double_click_time = 0;
    int32_t last_move_click_tile[2] = {};
    uint32_t last_move_click_time = 0;
    int32_t pointer_value = 0;
    int32_t waypoint_counter = 1;
    // The marker animation: its frame (WorldView.marker_frame) steps every
    // 70 ms; the steps are counted.
    int32_t anim_ticks = 0;
    uint32_t anim_time = 0;
    int32_t auto_select_countdown = 0;
    int32_t auto_select_person = 0;
    int32_t radar_pointing = 0;
    int32_t execution_armed = 0;  // a demolish click on an own person executes him
    int32_t hover_blocked = 0;
    int32_t unit_page_sub_mode = 0;  // the unit-command page's sub-mode flag
    int32_t large_box_before = 0;    // the drag box was large in the previous frame
    uint32_t last_click_select_time = 0;

    // The view gesture: the action left by the gesture tracker this frame
    // and whether one was made since the right button went down.
    int32_t view_action = 0;
    int32_t gesture_made = 0;
    int32_t gesture_started = 0;

    // Placement: the pick converted at the press and when the tile changes.
    int32_t held_tile = -1;
    // Wall dragging: the line's ends.
    int32_t wall_start_x = 0, wall_start_y = 0, wall_end_x = 0, wall_end_y = 0;
    int32_t wall_dragging = 0;
    // Brushes and pitch ditches while the button is held: the last tile done.
    int32_t brush_last_tile = -1;
    int32_t pitch_last_tile = -1;
    // The variant of the next decoration of kind 15 (0..6).
    int32_t object_variant = 0;
    // A demolition pending while the button drags over the map, and the
    // tile it last took.
    int32_t demolish_pending = 0;
    int32_t demolish_tile = -1;
    // The building last marked as hovered.
    int32_t highlighted_building = 0;
    // The person last under the pointer and when.
    int32_t last_person = 0;
    uint32_t last_person_time = 0;
};

extern MapPointer g_map_pointer;

// The buildings and persons of the control panel's pages.
struct PanelSelection {
    int32_t building = 0;           // the building whose page is shown, 0 none
    int32_t chimp = 0;              // the person whose page is shown, 0 none
    int32_t video_started = 0;      // the page's own video covers the radar
    int32_t foreign_structure = 0;  // another lord's building under the pointer
    int32_t foreign_serial = 0;
};

extern PanelSelection g_panel_selection;

// Per-frame entries of the widget tables of screens 14 and 16 (the argument
// is the widget's user id). Screen 14 runs them in this order: the idle
// reset, the pointer frame, the dispatcher, the wall drag, the placement
// and the demolish pointer.
void map_pointer_idle(int32_t user_id);
void on_map_pointer_frame(int32_t user_id);
void map_pointer_dispatch(int32_t user_id);
void drag_place(int32_t user_id);
void place_under_pointer(int32_t user_id);
void mark_target(int32_t user_id);
// The radar widget's draw callback: whether the pointer gives orders on the radar.
void update_radar_pointing(int32_t user_id);

// The marks of the right-button gestures around the point the gesture
// started from, on the view surface; the frame draws them over the game
// views.
void draw_gesture_marks();

void set_pointer_value(int32_t value);
// Speaks the refusal line of a placement error code.
void say_placement_refusal(int32_t code);
// The line's file name for a code (for tests and the speech).
const char* placement_refusal_line(int32_t code);
// The editor items (pointer modes 270..286) at the pointer tile.
void place_editor_item();

// Clears what the pointer keeps of a game (a new, loaded or left game).
void reset_map_pointer();

// Whether the local lord still gives orders: not once he was killed or his
// game was decided, except, in a networked game, the lord whose number
// equals the team-victory flag (0 during play, 1 once a team won).
bool local_lord_gives_orders();

// The footprint side of a pointer mode (its placement class): 0 for the
// tools, 1..13 for buildings and brushes, -1 for a mode that places nothing.
int32_t pointer_mode_footprint(int32_t mode);

// The pointer's tile this frame: the map tile under the pointer, or the
// tile at the pointed radar point while radar_pointing is set. False when
// the pointer is over neither.
bool pointer_tile(int32_t& x, int32_t& y);

}  // namespace vk
