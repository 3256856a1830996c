// The game's hot keys: one action per key of the plain and the Alt table,
// registered with the window procedure's hot keys at start-up.
#include "ui/hot_key_actions.h"

#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "military/unit_lists.h"
#include "missions/scenario.h"
#include "net/chat.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/input/hot_keys.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/input/window_procedure.h"
#include "ui/debug_windows.h"
#include "ui/editor/scenario_event_popups.h"
#include "ui/help.h"
#include "ui/ingame/freebuild_launcher.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <iterator>

namespace vk {

// Set to 1 by Alt+Shift+A outside a game view. The debug actions of the Alt table test it
// themselves and do nothing while it is 0.
int32_t developer_keys = 0;
// The entry of signpost_list the next press of S goes to. signpost_tour brings a value outside 0
// to 7 back to 0 before using it.
int32_t signpost_tour_index = 0;

namespace {

constexpr int32_t WORLD_TILES = 80400;
// Entries of the screen-order table for one pair of tile rows; tile_at_view_centre multiplies by
// it to step down the screen.
constexpr int32_t ORDER_ROW_PAIR = 401;

bool game_view() { return is_game_screen() != 0; }
// Open popups have ids from 0 up, so a negative id means that none is open.
bool no_popup() { return g_popup_main.open_id < 0; }
bool popup_open(int32_t id) { return g_popup_main.open_id == id; }
bool right_drag_free() { return !g_cursor_set.right_held; }
bool multiplayer() { return g_game_facts.game_mode == GAME_MODE_MULTIPLAYER; }
bool networked() { return g_net_session.networked != 0; }
bool chat_open_in_multiplayer() { return multiplayer() && popup_open(POPUP_CHAT); }
// The common condition of the keys that turn, zoom or flatten the map. It also holds them back
// while the right mouse button is down.
bool map_keys_allowed() { return game_view() && no_popup() && right_drag_free(); }
void close_popup() { open_popup(g_popup_main, POPUP_NONE, 0); }
// Clamped to 1 to 8 so that the result can index the lord records directly; a local slot of 0 is
// treated as lord 1.
int32_t local_lord() { return std::clamp(g_net_session.local_slot, 1, 8); }

// The digit of a digit key (the row or the numeric pad), -1 for other keys.
int32_t digit_of(int32_t key) {
    if (key >= '0' && key <= '9') return key - '0';
    if (key >= vkey::NUMPAD0 && key <= vkey::NUMPAD0 + 9) return key - vkey::NUMPAD0;
    return -1;
}

void toggle_zoom() {
    world_view_set_zoom(g_world_view.zoom ? 0 : 1);
    // A new zoom changes the whole picture, so both a present and a full redraw are requested.
    g_display.present_request = 2;
    redraw_all = 1;
}

// The tile at the centre of the view, or -1 when that place lies outside
// the screen-order table.
int32_t tile_at_view_centre() {
    const WorldView& v = g_world_view;
    // With scroll_y 800 and 30 centre rows the pair is 50 + 15 = 65; with scroll_x 320 and 12
    // centre columns the column is 22. The index is then 65 * 401 + 22 = 26087. The column is
    // checked on its own because one that is too large would otherwise run into the next row pair.
    const int64_t pair = v.scroll_y / 16 + v.centre_rows / 2;
    const int64_t column = v.scroll_x / 32 + v.centre_columns;
    if (pair < 0 || column < 0 || column >= ORDER_ROW_PAIR) return -1;
    const int64_t index = pair * ORDER_ROW_PAIR + column;
    if (index >= WORLD_TILES) return -1;
    // The table is read for the current rotation, so the same place on the screen gives a
    // different tile after the map is turned. The result is checked again before it is handed on.
    const int32_t tile = world_view_screen_order_tile(g_world_map.rotation, static_cast<int32_t>(index));
    return tile >= 0 && tile < WORLD_TILES ? tile : -1;
}

// Stores the tile, not the scroll position, so the bookmark still names the same ground after a
// rotation. When the centre lies off the table, -1 replaces the old bookmark and recalling it does
// nothing.
void store_bookmark(int32_t n) { view_bookmarks[n] = tile_at_view_centre(); }

// A bookmark is a tile index or -1; anything else (from an old or damaged
// saved game) is left alone.
void recall_bookmark(int32_t n) {
    const int32_t tile = view_bookmarks[n];
    if (tile >= 0 && tile < WORLD_TILES) world_view_centre_on_tile(tile);
}

void digit_key(int32_t n) {
    const KeyState& k = g_key_state;
    // Ctrl with Alt has to be tested before Ctrl alone, or storing a bookmark would overwrite a
    // unit list instead.
    if (k.ctrl && k.alt) {
        store_bookmark(n);
        return;
    }
    if (k.ctrl) {
        const int32_t group = local_selection_group();
        // Nothing is stored without a current selection, so the digit's earlier list is kept. The
        // list is cleared before it is filled so that its old members do not stay among the new
        // ones.
        if (g_map_pointer.pointer_state == 1 && group > 0) {
            clear_unit_list(n);
            fill_unit_list_from_tribe(n, group);
        }
        return;
    }
    // The current selection is dropped first and the saved one recalled in its place. If that
    // leaves no one selected, the page stays as it is, but the old selection is still gone.
    send_clear_sync_selection();
    recall_saved_selection(n);
    if (g_chimp_manager.selected_count <= 0) return;
    ScreenState& s = g_screen_state;
    // The page to return to is noted only when coming from another page. Pressing a second digit
    // on the unit page would otherwise make the unit page its own return page.
    if (g_game_facts.game_page != PANEL_UNIT_COMMANDS) s.return_page = g_game_facts.game_page;
    g_game_facts.game_page = PANEL_UNIT_COMMANDS;
    set_screen(SCREEN_GAME, 0);
    g_map_pointer.pointer_state = 1;
    g_map_pointer.unit_page_sub_mode = 0;
    redraw_all = 1;
}

// The view centres on the building's footprint origin plus (2, 2) tiles.
void centre_on_key_building(int32_t entry) {
    // A slot of 0 or less means the lord has no such building, and the view stays put; the same
    // goes when structure_origin finds no origin.
    const int32_t slot = g_lord_records[local_lord()].key_buildings[entry].slot;
    int32_t x = 0, y = 0;
    if (slot > 0 && structure_origin(slot, x, y)) world_view_centre_on_xy(x + 2, y + 2);
}

// Shows the signpost at the index, then moves the index on to the next used entry. With posts in
// entries 0 and 3, the first press shows 0, the second 3, the third 0 again. If the entry at the
// index is empty, the press just moves on.
void signpost_tour() {
    int32_t& i = signpost_tour_index;
    if (i < 0 || i >= 8) i = 0;
    int32_t x = 0, y = 0;
    if (signpost_list[i] > 0 && structure_origin(signpost_list[i], x, y)) world_view_centre_on_xy(x + 1, y + 1);
    // Eight steps lead back to the starting entry, so the search ends even when the list is empty,
    // and a single post is found again.
    for (int32_t step = 0; step < 8; ++step) {
        i = (i + 1) % 8;
        if (signpost_list[i] != 0) break;
    }
}

void send_taunt(int32_t n) {
    ChatState& c = g_chat;
    // Marks slots 1 to 8 as recipients, overwriting whatever choice the chat had before.
    for (int32_t slot = 1; slot <= 8; ++slot) c.chat_recipients[slot] = 1;
    queue_chat(g_net_session, n);
}

// F1 to F10 (F1 and F2 only with Shift up; Alt+F10 too).
void function_key(int32_t number) {
    // During a multiplayer game view the function keys are taunts, numbered as the keys are; the
    // invasion panel below is reached in a custom game.
    if (multiplayer() && game_view()) {
        send_taunt(number);
        return;
    }
    if (number == 1 && g_game_facts.game_mode == GAME_MODE_CUSTOM && scenario_type == 3 && game_view() &&
        !g_key_state.shift)
        freebuild_open_invasion_panel();
}

// Null, empty and space-only texts give false. Other characters, a tab included, count as content.
bool holds_non_blank(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text)
        if (*text != ' ') return true;
    return false;
}

// After the text field has taken the Enter (hot_key_down).
void enter_key() {
    EditFieldSet& f = g_edit_fields;
    // In the lobby the chat field is used without the chat popup, so the screen is accepted as
    // well. If the field is not being edited or holds only blanks, Enter does nothing and an open
    // chat stays open.
    if (chat_open_in_multiplayer() || g_screen_state.screen == SCREEN_LOBBY) {
        if (f.editing && f.current_field == FIELD_CHAT && holds_non_blank(f.text_field_text(FIELD_CHAT))) {
            // The number 0 marks a typed message, while send_taunt passes 1 to 10. Queueing comes
            // before clearing, so the text is still in the field at that point.
            queue_chat(g_net_session, 0);
            f.clear_text_field(FIELD_CHAT);
            close_popup();
        }
    } else if (multiplayer() && no_popup() && game_view()) {
        open_popup(g_popup_main, POPUP_CHAT, 0);
        // The field is unlocked before editing begins, then emptied so that the chat opens without
        // text left from the last time.
        f.field_locked = 0;
        f.begin_text_field_edit(FIELD_CHAT);
        f.clear_current_text_field();
    } else if (popup_open(POPUP_CHANGE_NAME)) {
        send_player_rename(17);
    }
}

void game_speed_key(int32_t step) {
    // At the end of the range the key does nothing, not even show the overlay. Inside it the step
    // is clamped: 88 plus 5 gives 90.
    if (step > 0 && g_game_facts.game_speed >= 90) return;
    if (step < 0 && g_game_facts.game_speed <= 10) return;
    g_game_facts.game_speed = std::clamp(g_game_facts.game_speed + step, 10, 90);
    show_overlay_for(OVERLAY_GAME_SPEED, 1, 5000);
}

void pause_key() {
    // Values above 0 count as paused. Pausing also shows the overlay and resets the pointer mode;
    // resuming touches neither.
    game_paused = game_paused > 0 ? 0 : 1;
    if (game_paused > 0) {
        show_overlay(OVERLAY_SELECTION_LOCK, 1);
        g_world_map.pointer_mode = 0;
    }
}

// --- the plain keys ---
// Each runs after the text field's own editing of its key (hot_key_down).

void tab_action(int32_t, bool fresh) {
    // Acting on the fresh press alone keeps a held key from flipping the panel back and forth with
    // each auto-repeat. The other toggles that test fresh need it for the same reason.
    if (fresh) toggle_panel_hidden();
}

void enter_action(int32_t, bool) { enter_key(); }

void escape_action(int32_t, bool fresh) {
    if (fresh) escape_key();
}

void space_action(int32_t, bool fresh) {
    // Toggles by the view as it is now, schematic or not, rather than by a state of its own.
    if (fresh && game_view() && no_popup()) g_world_map.set_full_height_lock(g_world_map.schematic_view ? 0 : 1);
}

void left_action(int32_t, bool) {
    // Rotation goes in steps of 2 within 0 to 7: from 6, adding 2 gives 0. When Ctrl is down but
    // map keys are not allowed, the key falls through to scrolling. Scrolling is held back while
    // the multiplayer chat is open.
    if (g_key_state.ctrl && map_keys_allowed()) g_world_map.request_rotation((g_world_map.rotation + 2) % 8);
    else if (!chat_open_in_multiplayer()) g_key_scroll.left_key = 1;
}

void right_action(int32_t, bool) {
    // Adding 6 modulo 8 turns back by 2 without a negative value: from 0 it gives 6.
    if (g_key_state.ctrl && map_keys_allowed()) g_world_map.request_rotation((g_world_map.rotation + 6) % 8);
    else if (!chat_open_in_multiplayer()) g_key_scroll.right_key = 1;
}

void up_action(int32_t, bool) {
    if (g_key_state.ctrl && map_keys_allowed()) toggle_zoom();
    if (!chat_open_in_multiplayer()) g_key_scroll.up_key = 1;
}

void down_action(int32_t, bool) {
    if (g_key_state.ctrl && map_keys_allowed()) {
        g_world_map.start_height_view_change(3);
        // Notes that this key began the height change, as flatten_action does for V with its own
        // latch.
        g_key_state.down_latch = 1;
    } else if (!chat_open_in_multiplayer()) {
        g_key_scroll.down_key = 1;
    }
}

void key_building_action(int32_t key, bool fresh) {
    if (fresh && game_view() && no_popup())
        centre_on_key_building(key == 'B'   ? KEY_BUILDING_BARRACKS
                               : key == 'G' ? KEY_BUILDING_GRANARY
                               : key == 'H' ? KEY_BUILDING_KEEP
                                            : KEY_BUILDING_TRADING_POST);
}

void rotate_right_action(int32_t, bool) {
    if (map_keys_allowed()) g_world_map.request_rotation((g_world_map.rotation + 6) % 8);
}

void rotate_left_action(int32_t, bool) {
    if (map_keys_allowed()) g_world_map.request_rotation((g_world_map.rotation + 2) % 8);
}

void pause_action(int32_t, bool fresh) {
    if (fresh && game_view() && no_popup()) {
        const int32_t mode = g_game_facts.game_mode;
        // Pausing is limited to the modes other than the two editors and multiplayer.
        if (mode != GAME_MODE_MAP_EDITOR && mode != GAME_MODE_MULTIPLAYER && mode != GAME_MODE_SCENARIO_EDITOR)
            pause_key();
    }
}

void signpost_action(int32_t, bool fresh) {
    if (fresh && game_view() && no_popup()) signpost_tour();
}

void flatten_action(int32_t, bool) {
    if (map_keys_allowed()) {
        g_world_map.start_height_view_change(3);
        g_key_state.v_latch = 1;
    }
}

void zoom_action(int32_t, bool fresh) {
    if (fresh && map_keys_allowed()) toggle_zoom();
}

void game_speed_action(int32_t key, bool fresh) {
    // Steps by 5, up for the plus key and down for whichever other key is bound. Networked games
    // are left out, since this changes the speed on the spot without queueing anything for the
    // other players.
    if (fresh && game_view() && no_popup() && !networked()) game_speed_key(key == vkey::ADD ? 5 : -5);
}

// F1 to F10.
void function_action(int32_t key, bool) {
    // The key codes of F1 to F10 run on without gaps, so the difference gives the number: F3 gives
    // 3.
    const int32_t number = key - vkey::F1 + 1;
    if (number <= 2 && g_key_state.shift) return;
    function_key(number);
}

void digit_action(int32_t key, bool fresh) {
    // digit_of returns -1 for keys that are not digits, and digit_key uses the number as an index,
    // so this action may be bound to digit keys only. The same holds for alt_digit_action.
    if (fresh && no_popup() && game_view()) digit_key(digit_of(key));
}

// --- the keys with Alt (on auto-repeats too) ---

void alt_digit_action(int32_t key, bool) {
    if (!game_view()) return;
    // Unlike the plain digits this works while a popup is open, and repeats while the key is held.
    if (g_key_state.ctrl) store_bookmark(digit_of(key));
    else recall_bookmark(digit_of(key));
}

void alt_developer_switch_action(int32_t, bool) {
    // Outside a game view only, whereas the debug windows need the view; the switch therefore has
    // to be set before a game is entered.
    if (g_key_state.shift && !game_view()) developer_keys = 1;
}

void alt_open_missions_action(int32_t, bool) {
    if (developer_keys && !game_view()) all_missions_open = 1;
}

void alt_tile_colouring_action(int32_t, bool) {
    if (developer_keys) {
        WorldView& v = g_world_view;
        // Cycles through 0, 1 and 2, and the overlay shows the new value.
        v.debug_tile_colouring = (v.debug_tile_colouring + 1) % 3;
        show_overlay(OVERLAY_LINK_MODE, v.debug_tile_colouring);
    }
}

void alt_kill_animals_action(int32_t, bool) {
    if (g_screen_state.screen == SCREEN_EDITOR_MENU) kill_unowned_animals();
}

void alt_freeze_time_action(int32_t, bool) {
    if (g_game_facts.game_mode == GAME_MODE_MAP_EDITOR) {
        // The new state is worked out from the editor's own flag and written to both, so the two
        // agree after each press even if they differed before.
        const int32_t frozen = editor_time_frozen ? 0 : 1;
        editor_time_frozen = frozen;
        time_frozen = frozen;
    }
}

void alt_free_build_action(int32_t, bool) {
    // Toggled between 0 and 1; networked games are excluded, as they are for the gold key.
    if (developer_keys && !networked()) debug_free_build = debug_free_build ? 0 : 1;
}

// The person debug window, opened over a game view.
void alt_person_debug_action(int32_t, bool) {
    if (developer_keys && game_view()) toggle_debug_window(POPUP_DEBUG_PERSONS);
}

// The siege planner's debug window, opened over a game view.
void alt_siege_debug_action(int32_t, bool) {
    if (developer_keys && game_view()) toggle_debug_window(POPUP_DEBUG_SIEGE_AI);
}

// The lords' statistics page (L), the network statistics (N) and the
// network's split box (B), opened over a game view as the other debug
// windows are.
void alt_lord_stats_action(int32_t, bool) {
    if (developer_keys && game_view()) toggle_debug_window(POPUP_DEBUG_LORDS);
}
void alt_net_stats_action(int32_t, bool) {
    if (developer_keys && game_view()) toggle_debug_window(POPUP_DEBUG_NET);
}
void alt_split_box_action(int32_t, bool) {
    if (developer_keys && game_view()) toggle_debug_window(POPUP_DEBUG_SPLINTER);
}

void alt_capture_action(int32_t, bool) {
    if (game_view()) g_display.save_screen_capture();
}

void alt_latency_action(int32_t, bool) {
    if (networked()) toggle_overlay(OVERLAY_MP_LATENCY, 1);
}

void alt_execution_action(int32_t, bool) {
    // This only arms the execution, and needs the info page of a dungeon in a game that is not
    // networked.
    if (!networked() && g_screen_state.screen == SCREEN_GAME_INFO &&
        structure_type(g_panel_selection.building) == BUILDING_DUNGEON)
        g_map_pointer.execution_armed = 1;
}

void alt_remove_lord_figure_action(int32_t, bool) {
    if (g_game_facts.game_mode == GAME_MODE_MAP_EDITOR) remove_referred_person(local_lord());
}

// The person under the pointer becomes the watched one.
void alt_watch_person_action(int32_t, bool) {
    if (developer_keys && game_view()) watch_person_under_pointer();
}

void alt_gold_action(int32_t, bool) {
    if (developer_keys && !networked()) {
        // Writes straight into the local lord's record: popularity is set to 10000, while the gold
        // grows by 1000 with each call, auto-repeats included.
        LordRecord& lord = g_lord_records[local_lord()];
        lord.popularity = 10000;
        lord.goods[GOOD_GOLD] += 1000;
    }
}

void alt_map_options_action(int32_t, bool) {
    if (g_screen_state.screen == SCREEN_EDITOR_MENU && !scenario_has_invasion()) {
        // Opens the options when no popup is open and closes them when they are the open one;
        // another open popup is left alone.
        if (no_popup()) open_popup(g_popup_main, POPUP_MAP_SAVE_OPTIONS, 0);
        else if (popup_open(POPUP_MAP_SAVE_OPTIONS)) close_popup();
    }
}

void alt_editor_extras_action(int32_t, bool) {
    if (g_screen_state.screen == SCREEN_SCENARIO_EDITOR)
        scenario_editor_extra_controls = scenario_editor_extra_controls ? 0 : 1;
}

void alt_f10_action(int32_t, bool) { function_key(10); }

// Letters and digits stand as characters because their Windows virtual key codes equal the
// upper-case ASCII codes. The numeric pad has codes of its own and so needs its own rows.
constexpr HotKeyBinding PLAIN_KEYS[] = {
    {vkey::TAB, tab_action},
    {vkey::RETURN, enter_action},
    {vkey::ESCAPE, escape_action},
    {vkey::SPACE, space_action},
    {vkey::LEFT, left_action},
    {vkey::RIGHT, right_action},
    {vkey::UP, up_action},
    {vkey::DOWN, down_action},
    {'B', key_building_action},
    {'G', key_building_action},
    {'H', key_building_action},
    {'M', key_building_action},
    {'C', rotate_right_action},
    {'P', pause_action},
    {'S', signpost_action},
    {'V', flatten_action},
    {'X', rotate_left_action},
    {'Z', zoom_action},
    {vkey::ADD, game_speed_action},
    {vkey::SUBTRACT, game_speed_action},
    // F1 to F10.
    {vkey::F1, function_action},
    {vkey::F1 + 1, function_action},
    {vkey::F1 + 2, function_action},
    {vkey::F1 + 3, function_action},
    {vkey::F1 + 4, function_action},
    {vkey::F1 + 5, function_action},
    {vkey::F1 + 6, function_action},
    {vkey::F1 + 7, function_action},
    {vkey::F1 + 8, function_action},
    {vkey::F1 + 9, function_action},
    // The digits of the row and of the numeric pad.
    {'0', digit_action},
    {'1', digit_action},
    {'2', digit_action},
    {'3', digit_action},
    {'4', digit_action},
    {'5', digit_action},
    {'6', digit_action},
    {'7', digit_action},
    {'8', digit_action},
    {'9', digit_action},
    {vkey::NUMPAD0, digit_action},
    {vkey::NUMPAD0 + 1, digit_action},
    {vkey::NUMPAD0 + 2, digit_action},
    {vkey::NUMPAD0 + 3, digit_action},
    {vkey::NUMPAD0 + 4, digit_action},
    {vkey::NUMPAD0 + 5, digit_action},
    {vkey::NUMPAD0 + 6, digit_action},
    {vkey::NUMPAD0 + 7, digit_action},
    {vkey::NUMPAD0 + 8, digit_action},
    {vkey::NUMPAD0 + 9, digit_action},
};

// Entries are not filtered here: each action checks the developer switch, mode or screen it needs.
// The characters behind the OEM codes depend on the keyboard layout.
constexpr HotKeyBinding ALT_KEYS[] = {
    // The bookmarks: Ctrl stores, without it the view goes back.
    {'0', alt_digit_action},
    {'1', alt_digit_action},
    {'2', alt_digit_action},
    {'3', alt_digit_action},
    {'4', alt_digit_action},
    {'5', alt_digit_action},
    {'6', alt_digit_action},
    {'7', alt_digit_action},
    {'8', alt_digit_action},
    {'9', alt_digit_action},
    {vkey::NUMPAD0, alt_digit_action},
    {vkey::NUMPAD0 + 1, alt_digit_action},
    {vkey::NUMPAD0 + 2, alt_digit_action},
    {vkey::NUMPAD0 + 3, alt_digit_action},
    {vkey::NUMPAD0 + 4, alt_digit_action},
    {vkey::NUMPAD0 + 5, alt_digit_action},
    {vkey::NUMPAD0 + 6, alt_digit_action},
    {vkey::NUMPAD0 + 7, alt_digit_action},
    {vkey::NUMPAD0 + 8, alt_digit_action},
    {vkey::NUMPAD0 + 9, alt_digit_action},
    {'A', alt_developer_switch_action},
    {'B', alt_split_box_action},
    {'C', alt_open_missions_action},
    {'D', alt_tile_colouring_action},
    {'E', alt_kill_animals_action},
    {'H', alt_freeze_time_action},
    {'K', alt_free_build_action},
    {'L', alt_lord_stats_action},
    {'N', alt_net_stats_action},
    {'P', alt_person_debug_action},
    {'Q', alt_capture_action},
    {'S', alt_siege_debug_action},
    {'T', alt_latency_action},
    {'U', alt_execution_action},
    {'V', alt_remove_lord_figure_action},
    {'W', alt_watch_person_action},
    {'X', alt_gold_action},
    {vkey::OEM_COMMA, alt_map_options_action},
    {vkey::OEM_3, alt_editor_extras_action},
    {vkey::OEM_7, alt_editor_extras_action},
    {vkey::F1 + 9, alt_f10_action},
};

}  // namespace

void register_hot_key_actions() {
    // The tables are constants at namespace scope, so the pointers handed over stay valid as long
    // as the program runs. The counts come from the arrays and follow when rows are added.
    g_hot_keys.register_tables(PLAIN_KEYS, static_cast<int32_t>(std::size(PLAIN_KEYS)), ALT_KEYS,
                               static_cast<int32_t>(std::size(ALT_KEYS)));
}

// --- Esc: back-navigation (the first matching row acts) ---

void escape_key() {
    ScreenState& s = g_screen_state;
    const int32_t screen = s.screen;
    // The question after a won scenario swallows Esc, so the player has to answer it. This stands
    // first because the open-panel row below could otherwise act on it.
    if (popup_open(POPUP_CONFIRM_WIDE) && g_menu_panel_stack.question == MENU_QUESTION_SCENARIO_WON) return;
    if (popup_open(POPUP_MP_END_VOTE)) {
        // Esc counts as an answer to the vote. The parameter is set before the chore is queued, so
        // that the chore has it to send.
        g_net_session.ring.chore_params[0] = 1;
        g_net_session.queue_chore(CHORE_ANSWER_END);
        close_popup();
        return;
    }
    if (popup_open(POPUP_EDITOR_CONDITIONS)) {
        // Handed to the condition editor as its action 37, without closing the popup here.
        trigger_condition_editor_action(37);
        return;
    }
    if (popup_open(POPUP_CHAT) || popup_open(POPUP_LOBBY_OPTION)) {
        close_popup();
        return;
    }
    // Open menu panels come before the help and screen rows, so Esc goes back one panel before it
    // leaves the screen. The name popup is the exception: Esc sends the rename with the same call
    // as Enter.
    if (g_menu_panel_stack.open_panel != 0) {
        if (popup_open(POPUP_CHANGE_NAME)) send_player_rename(17);
        else pop_menu_panel();
        return;
    }
    if (screen == SCREEN_HELP) {
        open_help_page(-1);
        return;
    }
    if (screen == SCREEN_CREDITS) {
        close_help();
        close_popup();
        set_screen(SCREEN_MAIN_MENU, 0);
        return;
    }
    // Help opened over another screen is closed without changing that screen. On the briefing
    // screen this row is skipped.
    if (g_help_viewer.help_open && screen != SCREEN_BRIEFING) {
        close_help();
        return;
    }
    if (screen == SCREEN_EDITOR_VIEW) {
        close_popup();
        set_screen(SCREEN_EDITOR_MENU, 0);
        return;
    }
    if (game_view()) {
        if (g_game_facts.game_mode == GAME_MODE_MAP_EDITOR) {
            set_screen(SCREEN_EDITOR_MENU, 0);
        } else if (g_game_facts.game_mode == GAME_MODE_SCENARIO_EDITOR) {
            set_screen(SCREEN_EDITOR_LOAD, 0);
        } else {
            // If a change to a screen outside the game is already requested, the menu is not
            // pushed, as it would open over a game that is about to be left. A request_delay of -1
            // means that no request is pending.
            const bool elsewhere_pending =
                s.request_delay != -1 && s.requested_screen != SCREEN_GAME && s.requested_screen != SCREEN_GAME_INFO;
            if (!elsewhere_pending) push_menu_panel(5);
        }
        return;
    }
    switch (screen) {
        case SCREEN_MP_ENTRY:
        case SCREEN_LOBBY:
            close_popup();
            // Leaving the multiplayer entry or the lobby also ends the session, before the combat
            // menu appears.
            close_session();
            set_screen(SCREEN_COMBAT_MENU, 0);
            return;
        case SCREEN_SCENARIO_LIST:
            close_popup();
            // Tabs 2 and up go back to the combat menu, the lower ones to the economics menu.
            set_screen(scenario_list_tab >= 2 ? SCREEN_COMBAT_MENU : SCREEN_ECONOMICS_MENU, 0);
            return;
        case SCREEN_PLAYER_NAME:
            if (!no_popup()) close_popup();
            set_screen(SCREEN_STARTUP, 0);
            return;
        case SCREEN_COMBAT_MENU:
        case SCREEN_ECONOMICS_MENU:
        case SCREEN_BUILDER_MENU:
            close_popup();
            set_screen(SCREEN_MAIN_MENU, 0);
            return;
        case SCREEN_HUB_MAIN:
            // Takes two presses when a popup is open: the first closes it, the second goes back to
            // the startup screen.
            if (!no_popup()) close_popup();
            else set_screen(SCREEN_STARTUP, 0);
            return;
        case SCREEN_HUB_SINGLE_PLAYER:
            close_popup();
            set_screen(SCREEN_HUB_MAIN, 0);
            return;
        // The editor menu is not left by Esc; an open popup is closed and the screen stays.
        case SCREEN_EDITOR_MENU: close_popup(); return;
        case SCREEN_MILITARY_MISSIONS:
            close_popup();
            set_screen(SCREEN_COMBAT_MENU, 0);
            return;
        case SCREEN_ECONOMIC_MISSIONS:
            close_popup();
            set_screen(SCREEN_ECONOMICS_MENU, 0);
            return;
        case SCREEN_NEW_MAP_KIND:
            close_popup();
            set_screen(SCREEN_EDITOR_MENU, 0);
            return;
        case SCREEN_NEW_MAP_SIZE: set_screen(SCREEN_BUILDER_MENU, 0); return;
        case SCREEN_NEW_MAP_OPTIONS:
            close_popup();
            set_screen(SCREEN_NEW_MAP_SIZE, 0);
            return;
        case SCREEN_SCENARIO_TYPE: set_screen(SCREEN_NEW_MAP_SIZE, 0); return;
        default: return;  // screens 25 to 30, 1002 and those no row names
    }
}

}  // namespace vk
