/*
 * Builds the unit-command panel, draws its buttons to suit the current selection and turns clicks
 * into orders. append_unit_page writes the widget records, and each record carries a user id, an
 * action and a draw step. The draw steps ask unit_button_shown or the category slots what applies
 * and block the control when nothing does. The actions either send a command at once or set the
 * pointer's order kind and cursor, so that the order waits for a target on the map. The category
 * row reads counts held in the person manager, so they must be recounted after each change of the
 * selection.
 */
#include "ui/ingame/unit_page.h"

#include "buildings/game_tick.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "military/order_acks.h"
#include "military/order_targets.h"
#include "missions/availability.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "people/ranged_targeting.h"
#include "platform/display/display.h"
#include "platform/gfx/current_control.h"
#include "platform/text/fonts.h"
#include "ui/hint_line.h"
#include "ui/ingame/build_menu.h"
#include "ui/ingame/map_pointer.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/uc_layout.h"
#include "ui/widgets.h"
#include "world/camera.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdio>

namespace vk {

UnitPage g_unit_page;

namespace {

// The person type of each selection category.
constexpr int32_t UNIT_PAGE_TYPES[SELECTION_CATEGORIES] = {22, 24, 26, 23, 25, 27, 28, 30, 29,
                                                           5,  37, 39, 40, 59, 58, 60, 41, 61};

// The hint items shown in place of the attack-here and engine-menu hints.
constexpr int32_t HINT_ATTACK_HERE = 202;
constexpr int32_t HINT_POUR_OIL = 198;
constexpr int32_t HINT_TUNNEL = 201;
constexpr int32_t HINT_ENGINES = 291;
// Replaces HINT_ENGINES when the engine button is drawn as the ammunition button for a single
// engine.
constexpr int32_t HINT_AMMUNITION = 308;
// The tooltip rows of the page's buttons (their texts in group 8 at the
// same index; the engine choices' rows give the sites' costs, the category
// rows the slot whose kind the hint names).
constexpr int32_t UNIT_TIP_CATEGORY_FIRST = 188;
constexpr int32_t UNIT_TIP_DISBAND = 199;
constexpr int32_t UNIT_TIP_STOP = 200;
constexpr int32_t UNIT_TIP_ATTACK_HERE = HINT_ATTACK_HERE;
constexpr int32_t UNIT_TIP_LAUNCH_COW = 203;
constexpr int32_t UNIT_TIP_PATROL = 204;
constexpr int32_t UNIT_TIP_STANCE_FIRST = 205;
constexpr int32_t UNIT_TIP_ENGINES_BACK = 208;
// First of five consecutive rows, 209..213, one for each engine choice in the order of the menu.
constexpr int32_t UNIT_TIP_ENGINE_FIRST = 209;
constexpr int32_t UNIT_TIP_ENGINES = HINT_ENGINES;
// The fire cursor of the aimed orders and their aiming value.
constexpr int32_t AIM_HEIGHT = 15;
// Stone a load of engine ammunition costs more than.
constexpr int32_t AMMUNITION_STONE = 9;

// The buttons stand where the layout table puts them (UC_TTS_* for the
// category row, the order entries for the orders); their sizes are the
// page's own.
constexpr int32_t CATEGORY_W = 44, CATEGORY_H = 60;
// Measured from the slot's own y, not the shifted picture's, so the counts stay on one line. At 83
// they stand 23 below the foot of the 60-high click area.
constexpr int32_t COUNT_BELOW = 83;
constexpr int32_t BUTTON_SIZE = 30;
// The font and colour of the counts.
constexpr int32_t COUNT_FONT = 17;

// The clamp keeps the result within 1..LORD_RECORDS - 1, so it can index the lord records even
// when the slot is 0.
int32_t local_lord() { return std::clamp(g_net_session.local_slot, 1, LORD_RECORDS - 1); }
int32_t game_mode() { return g_game_facts.game_mode; }
bool editor_mode() { return game_mode() == GAME_MODE_MAP_EDITOR || game_mode() == GAME_MODE_SCENARIO_EDITOR; }

// The selection is the local player's own (its first person is his).
bool own_selection() { return selected_type() > 0; }

// Reads the stored counts, so the answer is only as fresh as the last count_selection_categories.
bool anything_counted() {
    const ChimpManager& m = g_chimp_manager;
    for (int32_t k = 0; k < SELECTION_CATEGORIES; ++k)
        if (m.category_counts[k] > 0) return true;
    return false;
}

// Looks the type up backwards in UNIT_PAGE_TYPES: type 30 stands at index 7, so category_counts[7]
// is returned. A type that is not in the table counts as 0.
int32_t count_of_type(int32_t type) {
    const ChimpManager& m = g_chimp_manager;
    for (int32_t k = 0; k < SELECTION_CATEGORIES; ++k)
        if (UNIT_PAGE_TYPES[k] == type) return m.category_counts[k];
    return 0;
}

// One such engine anywhere in the selection is enough, unlike the led_by tests, which look at the
// first selected person alone.
bool catapult_or_trebuchet_selected() { return count_of_type(PERSON_CATAPULT) + count_of_type(PERSON_TREBUCHET) > 0; }

// Frame 0 switches the order cursor off and leaves {0, 107, 0, 0}; another frame switches it on,
// so 32 gives {32, 107, 1, 9}.
void order_cursor(int32_t frame) {
    int32_t* c = g_world_view.order_cursor;
    c[0] = frame;
    c[1] = 107;
    c[2] = frame != 0 ? 1 : 0;
    c[3] = frame != 0 ? 9 : 0;
}

// Both fields are set together, so the remembered kind is never an older one than the current.
void set_order_kind(int32_t kind) {
    MapPointer& mp = g_map_pointer;
    mp.order_kind = mp.last_order_kind = kind;
}

// The first selected engine leads without its crew.
bool led_by_uncrewed_engine() {
    const int32_t first = next_selected_chimp(0);
    const Chimp* c = chimp_at(first);
    if (c == nullptr || (c->type != PERSON_CATAPULT && c->type != PERSON_TREBUCHET)) return false;
    return engine_crew_missing(first) > 0;
}

// Not the opposite of led_by_uncrewed_engine: when another type leads, both answer false.
// Launching a cow therefore needs a crewed engine in the lead, while attack-here is refused only
// for an uncrewed one.
bool led_by_crewed_engine() {
    const int32_t first = next_selected_chimp(0);
    const Chimp* c = chimp_at(first);
    if (c == nullptr || (c->type != PERSON_CATAPULT && c->type != PERSON_TREBUCHET)) return false;
    return engine_crew_missing(first) <= 0;
}

void set_hint_alt_a(int32_t item) { g_hint_line.alt_index_a = item; }
void set_hint_alt_b(int32_t item) { g_hint_line.alt_index_b = item; }

// A negative answer means there is no kind to act on or draw, whether the slot is out of range or
// its list entry is itself negative.
int32_t category_in_slot(int32_t slot) {
    if (slot < 0 || slot >= 8) return -1;
    return g_chimp_manager.category_list[slot];
}

}  // namespace

// An empty slot's -1 gives type 0, which troop_row_action takes as nothing to do.
int32_t unit_page_type_of_category(int32_t category) {
    return category >= 0 && category < SELECTION_CATEGORIES ? UNIT_PAGE_TYPES[category] : 0;
}

// The flag outlives the page, so without this reset the engine choices could still stand in place
// of the orders when the page comes up again.
void unit_page_opened() { g_unit_page.engine_menu_open = 0; }

// ---------------------------------------------------------------------------
// Actions.

void troop_row_action(int32_t user_id) {
    // An order still waiting for its target is given up first, even if the slot turns out to be
    // empty.
    set_order_kind(ORDER_NORMAL);
    // The id tells the two clicks apart: 3 keeps the kind in slot 3, 23 drops it.
    const bool drop = user_id >= UNIT_DROP_FIRST;
    const int32_t category = category_in_slot(drop ? user_id - UNIT_DROP_FIRST : user_id);
    const int32_t type = unit_page_type_of_category(category);
    if (type == 0) return;
    if (drop) {
        // The command is sent and the same change is then made to the selection here, so the
        // recount below already sees it.
        send_drop_type_from_selection(type);
        deselect_type(type);
    } else {
        send_keep_type_in_selection(type);
        deselect_other_types(type);
    }
    // The row draws from the stored counts and slot list, which would still show the old selection
    // without this.
    count_selection_categories();
}

void troop_order_action(int32_t user_id) {
    const NetSession& n = g_net_session;
    // The refusal comes before any change, so a click during a sync or a wait also leaves the
    // pointer's order kind and cursor alone.
    if (n.sync_state != 0 || n.wait_state != 0 || !local_lord_gives_orders()) return;
    MapPointer& mp = g_map_pointer;
    // This is the value the patrol button toggles, so any order given here ends patrol mode.
    mp.pointer_value = 0;
    const int32_t group = local_selection_group();
    switch (user_id) {
        case UNIT_ORDER_NORMAL:
            set_order_kind(ORDER_NORMAL);
            order_cursor(0);
            break;
        case UNIT_ORDER_STOP:
            // Stopping also gives up a targeted order that was still being aimed, then sends the
            // stop.
            set_order_kind(ORDER_NORMAL);
            order_cursor(0);
            send_group_order(group, GroupOrder::at<GROUP_ORDER_STOP>());
            break;
        case UNIT_ORDER_ATTACK:
            set_order_kind(ORDER_ATTACK_PERSON);
            // The person hovered earlier is forgotten, so the new attack order does not start with
            // an old target.
            mp.hover_target_person = 0;
            mp.hover_target_serial = 0;
            order_cursor(32);
            break;
        case UNIT_ORDER_ATTACK_HERE:
            // One button serves several kinds of troops, and the tests run from special to
            // general: engineers alone with a load pour oil, tunnellers alone dig, and others fire
            // at a place. With an uncrewed engine in the lead the click changes neither order kind
            // nor cursor.
            if (first_selected_engineer_with_load() > 0 && selection_only_engineers() != 0) {
                set_order_kind(ORDER_POUR_OIL);
                order_cursor(32);
            } else if (selection_only_tunnellers() != 0) {
                // The tunnel normally comes through the build buttons' action, which sets the
                // pointer mode after a false answer. This call bypasses that, so the mode is set
                // by hand on the next line; the consumed flag is not needed.
                bool consumed = true;
                unit_page_build_action(UNIT_BUTTON_TUNNEL, consumed);
                g_world_map.pointer_mode = UNIT_BUTTON_TUNNEL;
            } else if (!led_by_uncrewed_engine()) {
                set_order_kind(ORDER_FIRE_AT_PLACE);
                mp.aim_height = AIM_HEIGHT;
                order_cursor(32);
            }
            break;
        case UNIT_ORDER_NONE:
            set_order_kind(ORDER_UNIT_PAGE);
            send_group_order(group, GroupOrder::at<GROUP_ORDER_UNIT_PAGE>());
            break;
        case UNIT_ORDER_OIL:
            // Any engineer will do here, with or without a load, while attack-here asks for one
            // that carries a load.
            if (first_selected_engineer() > 0) {
                set_order_kind(ORDER_POUR_OIL);
                order_cursor(32);
            } else {
                // With no engineer selected the click is not used up.
                current_control.consumed = 0;
            }
            break;
        case UNIT_ORDER_LAUNCH_COW:
            // Both conditions are tested again at the click, not only when the button is drawn.
            // The stock of cows is not reduced here; only the order kind is set.
            if (g_lord_records[local_lord()].cows > 0 && led_by_crewed_engine()) {
                set_order_kind(ORDER_LAUNCH_COW);
                mp.aim_height = AIM_HEIGHT;
                order_cursor(32);
            }
            break;
        case UNIT_ORDER_DISBAND:
            // A selection that is not the local player's own is neither disbanded nor answered
            // with a spoken line.
            if (!own_selection()) break;
            send_group_order(group, GroupOrder::at<GROUP_ORDER_DISBAND>());
            speak_line41(group);
            break;
        // Only sends the order: unlike UNIT_ORDER_STOP it leaves the pointer's order kind and
        // cursor as they are.
        case UNIT_ORDER_STOP_AND_FORGET: send_group_order(group, GroupOrder::at<GROUP_ORDER_STOP_AND_FORGET>()); break;
        default: break;
    }
}

// True means the click is fully dealt with here. False leaves the caller to carry on as for a
// build button, which the tunnel and the engine sites need because they are placed on the map.
bool unit_page_build_action(int32_t code, bool& consumed) {
    MapPointer& mp = g_map_pointer;
    consumed = true;
    switch (code) {
        case UNIT_BUTTON_PATROL:
            if (selected_type() != -1) {
                // A second click switches patrol off again; the waypoint counter starts over at 1
                // either way.
                mp.pointer_value = mp.pointer_value != 0 ? 0 : 1;
                mp.waypoint_counter = 1;
            }
            return true;
        case UNIT_BUTTON_STANCE_FIRST:
        case UNIT_BUTTON_STANCE_FIRST + 1:
        case UNIT_BUTTON_STANCE_LAST:
            // The three codes 287..289 become stances 0..2, so 288 sends stance 1.
            send_group_stance(local_selection_group(), code - UNIT_BUTTON_STANCE_FIRST);
            return true;
        case UNIT_BUTTON_ENGINES:
            // Engineers come before a lone engine: if both could apply, the menu opens and no
            // ammunition is bought.
            if (first_selected_engineer() > 0) {
                mp.pointer_value = 0;
                g_unit_page.engine_menu_open = 1;
                return true;
            }
            // The answer says whether there is one; the engine itself is
            // left in the person manager's header.
            if (single_selected_catapult_or_trebuchet() != 0) {
                // The comparison is strict, so 10 stone is the least that allows a purchase.
                if (g_lord_records[local_lord()].goods[GOOD_STONE] > AMMUNITION_STONE) {
                    NetSession& s = g_net_session;
                    // The parameter must be in place before the chore is queued. The stone is not
                    // deducted here.
                    s.ring.chore_params[0] = g_chimp_manager.single_engine;
                    s.queue_chore(CHORE_BUY_ENGINE_AMMO);
                } else {
                    play_cannot_advice(1, 6);
                }
                // A refusal for lack of stone also uses up the click, since the player has been
                // given the advice.
                return true;
            }
            consumed = false;
            return true;
        case UNIT_BUTTON_ENGINES_BACK: g_unit_page.engine_menu_open = 0; return true;
        case UNIT_BUTTON_TUNNEL:
            // Patrol mode ends only if there is a tunneller to do the digging; otherwise the click
            // passes on.
            if (first_selected_tunneller() > 0) mp.pointer_value = 0;
            else consumed = false;
            return false;  // the pointer mode is set as for a build button
        default:
            if (code >= UNIT_BUTTON_ENGINE_FIRST && code <= UNIT_BUTTON_ENGINE_LAST) {
                if (first_selected_engineer() > 0) mp.pointer_value = 0;
                else consumed = false;
                return false;
            }
            return false;
    }
}

// ---------------------------------------------------------------------------
// Drawing.

bool unit_button_shown(int32_t sprite, int32_t user_id, int32_t& drawn) {
    const bool menu = g_unit_page.engine_menu_open != 0;
    drawn = sprite;
    // The running game must allow the button's item (its code) at all: the
    // campaign's missions open the siege engines one by one, a custom
    // scenario switches them by its building groups.
    if (may_build(user_id) == 0) return false;
    // Sprites 211..215 are the five engine choices. They vanish once no engineer is selected, even
    // with the menu still open, while the back button depends on the menu alone.
    if (sprite >= 211 && sprite <= 215) return menu && first_selected_engineer() > 0;
    switch (sprite) {
        case UNIT_SPRITE_PATROL: return !menu && own_selection();
        case UNIT_SPRITE_TUNNEL: return !editor_mode() && !menu && first_selected_tunneller() > 0;
        case UNIT_SPRITE_ATTACK_HERE:
            if (editor_mode() || menu) return false;
            // The first match decides the picture, so a loaded engineer in a mixed group wins over
            // shooters and engines. The plain attack-here picture is left for groups that match
            // none of the tests.
            if (first_selected_engineer_with_load() > 0) {
                drawn = UNIT_SPRITE_POUR_OIL;
                return true;
            }
            if (selection_only_tunnellers() != 0) {
                drawn = UNIT_SPRITE_TUNNEL;
                return true;
            }
            if (catapult_or_trebuchet_selected() || selection_only_shooters() != 0) {
                drawn = UNIT_SPRITE_FIRE;
                return true;
            }
            // Groups made up only of laddermen or only of shields get no attack-here button at
            // all.
            if (selection_only_laddermen() != 0 || selection_only_shields() != 0) return false;
            return true;
        case UNIT_SPRITE_LAUNCH_COW:
            return !editor_mode() && !menu && catapult_or_trebuchet_selected() && g_lord_records[local_lord()].cows > 0;
        // The stances do not test the menu, so they stay visible beside the engine choices.
        case UNIT_SPRITE_STANCE_FIRST:
        case UNIT_SPRITE_STANCE_FIRST + 1:
        case UNIT_SPRITE_STANCE_FIRST + 2: return own_selection();
        case UNIT_SPRITE_ENGINES:
            // Only the map editor hides this button; the other buttons that test for an editor are
            // hidden in the scenario editor too.
            if (game_mode() == GAME_MODE_MAP_EDITOR || menu) return false;
            if (first_selected_engineer() > 0) return true;
            // Ammunition is offered only while the local lord has a keep, and only if no engineer
            // is selected, since that case has already returned.
            if (single_selected_catapult_or_trebuchet() > 0 &&
                g_lord_records[local_lord()].key_buildings[KEY_BUILDING_KEEP].slot > 0) {
                drawn = UNIT_SPRITE_AMMUNITION;
                return true;
            }
            return false;
        case UNIT_SPRITE_ENGINES_BACK: return menu;
        default: return !menu && own_selection();
    }
}

void draw_unit_command_button(int32_t user_id) {
    CurrentControl& cc = current_control;
    UnitPage& page = g_unit_page;
    const int32_t sprite = cc.sprite_index;
    // The button's usual hint is set first, even if the button is then hidden; the tests further
    // down replace it when another picture is drawn.
    if (sprite == UNIT_SPRITE_ATTACK_HERE) set_hint_alt_a(HINT_ATTACK_HERE);
    if (sprite == UNIT_SPRITE_ENGINES) set_hint_alt_b(HINT_ENGINES);
    int32_t drawn = sprite;
    // -1 means no number. It is reset on each draw so that one button's count is not written on
    // the next.
    page.last_number = -1;
    if (!unit_button_shown(sprite, user_id, drawn)) {
        cc.blocked = 1;
        page.last_sprite = 0;
        return;
    }
    cc.blocked = 0;
    if (drawn == UNIT_SPRITE_POUR_OIL) set_hint_alt_a(HINT_POUR_OIL);
    // The tunnel picture also belongs to a button of its own, so the hint changes only when
    // attack-here has taken that picture.
    if (drawn == UNIT_SPRITE_TUNNEL && sprite == UNIT_SPRITE_ATTACK_HERE) set_hint_alt_a(HINT_TUNNEL);
    if (drawn == UNIT_SPRITE_AMMUNITION) set_hint_alt_b(HINT_AMMUNITION);
    int32_t lift = 0;
    if (sprite >= UNIT_SPRITE_STANCE_FIRST && sprite <= UNIT_SPRITE_STANCE_FIRST + 2) {
        // Without a live group the stance counts as 0, so the first stance button is shown as the
        // current one.
        const Tribe* t = g_tribe_table.live(local_selection_group());
        const int32_t stance = t != nullptr ? t->stance : 0;
        const bool current = sprite - UNIT_SPRITE_STANCE_FIRST == stance;
        cc.hover = current ? 1 : 0;
        // The current stance is drawn slightly raised: by 5 for stance 0, by 1 for the other two.
        if (current) lift = stance == 0 ? 5 : 1;
    }
    // The button stays lit as long as patrol mode is on, whether or not the mouse is over it.
    if (sprite == UNIT_SPRITE_PATROL && g_map_pointer.pointer_value != 0) cc.hover = 1;
    // The fire picture also serves groups of shooters, which have no engine ammunition to count,
    // so the number needs an engine in the selection.
    if (drawn == UNIT_SPRITE_FIRE && catapult_or_trebuchet_selected())
        page.last_number = max_selected_engine_ammunition();
    if (sprite == UNIT_SPRITE_LAUNCH_COW) page.last_number = g_lord_records[local_lord()].cows;
    // The sprite drawn may differ from the button's own, as when 219 is drawn as 375. The control
    // is changed only around the draw call and then restored, because its own sprite is what
    // identifies the button.
    const int32_t held_sprite = cc.sprite_index, held_y = cc.y;
    cc.sprite_index = drawn;
    cc.y -= lift;
    draw_current_sprite_button();
    cc.sprite_index = held_sprite;
    cc.y = held_y;
    page.last_sprite = drawn;
    // A count of 0 is still written; only -1 leaves the button without a number. The text uses the
    // restored y, so it does not rise with a lifted picture.
    if (page.last_number >= 0) {
        // Twelve bytes hold the longest 32-bit value, -2147483648, with its terminator.
        char text[12];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(page.last_number));
        draw_text(text, cc.x, cc.y + cc.height - 12, cc.width, 0, COUNT_FONT, 0, 0);
    }
}

void draw_unit_category_button(int32_t slot) {
    CurrentControl& cc = current_control;
    const int32_t category = category_in_slot(slot);
    if (!anything_counted() || category < 0) {
        cc.blocked = 1;
        g_unit_page.last_sprite = 0;
        return;
    }
    cc.blocked = 0;
    int32_t dx = 0, dy = 0;
    // Corrections for single pictures, in pixels from the slot's place. Category 4 in a slot at y
    // 500 is drawn at 480; categories 0 and 5 also shift a little under the mouse.
    switch (category) {
        case 0: dy = cc.hover ? -15 : -13; break;
        case 4: dy = -20; break;
        case 5: dx = cc.hover ? 1 : 0; break;
        case 6: dy = -8, dx = -1; break;
        case 8: dy = -8; break;
        case 9: dy = -19; break;
        case 15: dy = -2; break;
        case 16: dy = -4; break;
        default: break;
    }
    const int32_t held_sprite = cc.sprite_index, held_x = cc.x, held_y = cc.y;
    cc.sprite_index = UNIT_SPRITE_CATEGORY_FIRST + category;
    cc.x += dx;
    cc.y += dy;
    draw_current_sprite_button();
    cc.sprite_index = held_sprite;
    cc.x = held_x;
    cc.y = held_y;
    g_unit_page.last_sprite = UNIT_SPRITE_CATEGORY_FIRST + category;
    char text[12];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(g_chimp_manager.category_counts[category]));
    // Placed from the held position, not the corrected one, so the counts line up whatever the
    // picture's offset.
    draw_text(text, held_x, held_y + COUNT_BELOW, cc.width, 0, COUNT_FONT, 0, 0);
}

void check_unit_category_slot(int32_t user_id) {
    // The drop areas carry ids 20..27 for the slots 0..7.
    const int32_t slot = user_id >= UNIT_DROP_FIRST ? user_id - UNIT_DROP_FIRST : user_id;
    // Draws nothing: the keep button over the same place draws the picture. Both use the same
    // test, so the left-click and right-click areas become active and blocked together.
    current_control.blocked = anything_counted() && category_in_slot(slot) >= 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The page block.

namespace {

// Fills in everything but the tooltip, which the callers add. When x is WIDGET_FROM_LAYOUT, y
// carries a layout entry instead of a coordinate.
Widget button(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, WidgetCallback action, int32_t user,
              WidgetCallback draw, int32_t sprite) {
    Widget r;
    r.kind = kind;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.on_input = action;
    r.user_id = user;
    r.on_draw = draw;
    r.style = WIDGET_STYLE_SPRITE;
    r.param = sprite;
    return r;
}

}  // namespace

int32_t append_unit_page(Widget* out, int32_t room) {
    int32_t n = 0;
    auto put = [&](const Widget& w) {
        // Records beyond the room are dropped without notice and n stops there. The full page
        // takes 32: the page record, 10 orders, 5 engines and 16 category areas.
        if (n < room) out[n++] = w;
    };
    Widget block;
    block.kind = WIDGET_PAGE;
    block.user_id = PANEL_UNIT_COMMANDS;
    put(block);
    // The orders and their layout entries.
    struct Order {
        int32_t layout;
        // Chooses the click's callback, and with it the set of ids that user belongs to: the
        // UNIT_BUTTON codes when true, the UNIT_ORDER codes when false.
        bool build_action;
        int32_t user, sprite, tooltip;
    };
    // The tunnel has no entry of its own, because attack-here takes over its picture and action
    // when only tunnellers are selected.
    static constexpr Order ORDERS[] = {
        {UC_STANCE_STAND, true, UNIT_BUTTON_STANCE_FIRST, UNIT_SPRITE_STANCE_FIRST, UNIT_TIP_STANCE_FIRST},
        {UC_STANCE_DEFENSIVE, true, UNIT_BUTTON_STANCE_FIRST + 1, UNIT_SPRITE_STANCE_FIRST + 1,
         UNIT_TIP_STANCE_FIRST + 1},
        {UC_STANCE_AGGRESSIVE, true, UNIT_BUTTON_STANCE_LAST, UNIT_SPRITE_STANCE_FIRST + 2, UNIT_TIP_STANCE_FIRST + 2},
        {UC_PATROL, true, UNIT_BUTTON_PATROL, UNIT_SPRITE_PATROL, UNIT_TIP_PATROL},
        {UC_STOP, false, UNIT_ORDER_STOP_AND_FORGET, UNIT_SPRITE_STOP, UNIT_TIP_STOP},
        {UC_DISBAND, false, UNIT_ORDER_DISBAND, UNIT_SPRITE_DISBAND, UNIT_TIP_DISBAND},
        {UC_ATTACKHERE, false, UNIT_ORDER_ATTACK_HERE, UNIT_SPRITE_ATTACK_HERE, UNIT_TIP_ATTACK_HERE},
        {UC_LAUNCHCOW, false, UNIT_ORDER_LAUNCH_COW, UNIT_SPRITE_LAUNCH_COW, UNIT_TIP_LAUNCH_COW},
        {UC_BUILD, true, UNIT_BUTTON_ENGINES, UNIT_SPRITE_ENGINES, UNIT_TIP_ENGINES},
        {UC_BACK, true, UNIT_BUTTON_ENGINES_BACK, UNIT_SPRITE_ENGINES_BACK, UNIT_TIP_ENGINES_BACK},
    };
    // The hover sound of the order buttons rides in the tooltip word's high
    // half.
    constexpr int32_t HOVER_SOUND = 1 << 16;
    for (const Order& o : ORDERS) {
        const int32_t height = o.layout == UC_BACK ? UNIT_BACK_HEIGHT : BUTTON_SIZE;
        Widget w = button(WIDGET_BUTTON, WIDGET_FROM_LAYOUT, o.layout, BUTTON_SIZE, height,
                          o.build_action ? build_button_action : troop_order_action, o.user, draw_unit_command_button,
                          o.sprite);
        // The row stays in the low 16 bits: row 200 with the sound flag is 200 + 65,536 = 65,736.
        w.tooltip = o.tooltip | HOVER_SOUND;
        put(w);
    }
    // The engine menu's choices take the places of the orders while it is
    // open; their hints name the engine and its cost.
    static constexpr int32_t ENGINE_LAYOUT[5] = {UC_BLD_CATAPULT, UC_BLD_TREBUCHET, UC_BLD_SIEGE_TOWER,
                                                 UC_BLD_BATTERING_RAM, UC_BLD_PORTABLE_SHIELD};
    // One index ties four sequences together, so their orders must agree. For k = 2, the siege
    // tower, the user id is 192, the sprite 213 and the tooltip row 211.
    for (int32_t k = 0; k < 5; ++k) {
        Widget w = button(WIDGET_BUTTON, WIDGET_FROM_LAYOUT, ENGINE_LAYOUT[k], BUTTON_SIZE, BUTTON_SIZE,
                          build_button_action, UNIT_BUTTON_ENGINE_FIRST + k, draw_unit_command_button, 211 + k);
        w.tooltip = (UNIT_TIP_ENGINE_FIRST + k) | HOVER_SOUND;
        put(w);
    }
    // The categories: a click keeps the kind, a right click drops it; the
    // hint names the kind of the slot.
    for (int32_t slot = 0; slot < 8; ++slot) {
        // Relies on the eight category entries of the layout table following one another from
        // UC_TTS_SPEARMEN.
        const int32_t layout = UC_TTS_SPEARMEN + slot;
        // The sprite given here is only a base: the draw step picks 380 plus the category that the
        // slot holds at that moment.
        Widget keep = button(WIDGET_BUTTON, WIDGET_FROM_LAYOUT, layout, CATEGORY_W, CATEGORY_H, troop_row_action, slot,
                             draw_unit_category_button, UNIT_SPRITE_CATEGORY_FIRST);
        keep.tooltip = UNIT_TIP_CATEGORY_FIRST + slot;
        put(keep);
        // Lies exactly over the keep button and differs in its widget kind and its id, slot 3
        // being 23. Its sprite can be 0 because its draw step shows no picture.
        Widget drop = button(WIDGET_RIGHT_BUTTON, WIDGET_FROM_LAYOUT, layout, CATEGORY_W, CATEGORY_H, troop_row_action,
                             UNIT_DROP_FIRST + slot, check_unit_category_slot, 0);
        drop.tooltip = UNIT_TIP_CATEGORY_FIRST + slot;
        put(drop);
    }
    return n;
}

}  // namespace vk
