// The unit-command page: the bottom panel of the game view while the local
// player has troops selected. It shows the selection by kind with counts
// (a click keeps only that kind, a right click drops it), the orders that
// take a target on the map (attack here, launch a cow), stop, disband,
// patrol, the three stances, and the engineers' engine menu or a single
// engine's ammunition. Every order it gives goes out through the selection
// and order commands; the page itself changes only the pointer's order
// kind and what it shows.
#pragma once

#include <cstdint>

namespace vk {

struct Widget;

// User ids of the order buttons (the pointer's order kinds where they set one).
constexpr int32_t UNIT_ORDER_NORMAL = 1;
constexpr int32_t UNIT_ORDER_STOP = 3;
constexpr int32_t UNIT_ORDER_ATTACK = 4;
constexpr int32_t UNIT_ORDER_ATTACK_HERE = 5;
constexpr int32_t UNIT_ORDER_NONE = 8;
constexpr int32_t UNIT_ORDER_OIL = 20;
constexpr int32_t UNIT_ORDER_LAUNCH_COW = 22;
constexpr int32_t UNIT_ORDER_DISBAND = 30;
constexpr int32_t UNIT_ORDER_STOP_AND_FORGET = 31;
// The second row's areas over the kinds' pictures (a right click drops the
// kind of slot n) carry ids 20 + n; the first row's buttons ids 0..7.
constexpr int32_t UNIT_DROP_FIRST = 20;
// Ids of the buttons that share the build buttons' action.
constexpr int32_t UNIT_BUTTON_PATROL = 34;
constexpr int32_t UNIT_BUTTON_TUNNEL = 66;
constexpr int32_t UNIT_BUTTON_ENGINE_FIRST = 190;
constexpr int32_t UNIT_BUTTON_ENGINE_LAST = 194;
constexpr int32_t UNIT_BUTTON_STANCE_FIRST = 287;
constexpr int32_t UNIT_BUTTON_STANCE_LAST = 289;
constexpr int32_t UNIT_BUTTON_ENGINES = 291;
constexpr int32_t UNIT_BUTTON_ENGINES_BACK = 292;

// The sprite buttons of the page.
constexpr int32_t UNIT_SPRITE_PATROL = 216;
constexpr int32_t UNIT_SPRITE_DISBAND = 217;
constexpr int32_t UNIT_SPRITE_TUNNEL = 218;
constexpr int32_t UNIT_SPRITE_ATTACK_HERE = 219;
constexpr int32_t UNIT_SPRITE_LAUNCH_COW = 220;
constexpr int32_t UNIT_SPRITE_POUR_OIL = 210;
constexpr int32_t UNIT_SPRITE_STANCE_FIRST = 370;
constexpr int32_t UNIT_SPRITE_STOP = 373;
constexpr int32_t UNIT_SPRITE_ENGINES = 374;
constexpr int32_t UNIT_SPRITE_FIRE = 375;
constexpr int32_t UNIT_SPRITE_ENGINES_BACK = 376;
constexpr int32_t UNIT_SPRITE_AMMUNITION = 377;
constexpr int32_t UNIT_SPRITE_CATEGORY_FIRST = 380;
// The engine menu's back button stands low at the panel's foot.
constexpr int32_t UNIT_BACK_HEIGHT = 19;

// The page's own state (local to this machine).
struct UnitPage {
    int32_t engine_menu_open = 0;  // the engineers' engine choices replace the orders
    // What the last draw of each button chose (for tests and the datakit):
    // the sprite drawn, 0 when hidden; and the number written on it.
    int32_t last_sprite = 0;
    int32_t last_number = -1;
};
extern UnitPage g_unit_page;

// The person type of each selection category, in category order.
int32_t unit_page_type_of_category(int32_t category);

// Widget callbacks of the page.
void troop_row_action(int32_t user_id);
void troop_order_action(int32_t user_id);
void draw_unit_command_button(int32_t user_id);
void draw_unit_category_button(int32_t slot);
// The drop area's draw: active while its slot (its id less 20) holds a kind.
void check_unit_category_slot(int32_t user_id);

// The page's buttons that share the build buttons' action: patrol, the
// tunnel and engine sites, the stances, the engine menu and its back
// button. Returns false for any other code. `consumed` false: with nothing
// fitting selected the click falls through.
bool unit_page_build_action(int32_t code, bool& consumed);

// Whether the page would show the button of the widget with this sprite and
// user id now (the drawing's rule, without drawing); the sprite it would
// draw comes back in `sprite`.
bool unit_button_shown(int32_t sprite, int32_t user_id, int32_t& sprite_drawn);

// The page block of screen 14: the records written (at most `room`).
int32_t append_unit_page(Widget* out, int32_t room);

// Opening the page closes the engine menu.
void unit_page_opened();

}  // namespace vk
