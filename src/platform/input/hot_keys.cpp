// The hot keys: the plain key table, the Alt table and the Esc
// back-navigation of the window procedure.
//
// Nothing here changes the shared world directly in a networked game: the
// keys that touch the simulation (pause, game speed, the developer keys)
// act only outside networked games as the tables say, and the selection and
// chat keys go through their owners' commands.
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "military/unit_lists.h"
#include "missions/scenario.h"
#include "net/chat.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/input/window_procedure.h"
#include "ui/debug_windows.h"
#include "ui/help.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>

namespace vk {

int32_t developer_keys = 0;
int32_t signpost_tour_index = 0;

namespace {

constexpr int32_t WORLD_TILES = 80400;
constexpr int32_t ORDER_ROW_PAIR = 401;

bool game_view() { return is_game_screen() != 0; }
bool no_popup() { return g_popup_main.open_id < 0; }
bool popup_open(int32_t id) { return g_popup_main.open_id == id; }
bool right_drag_free() { return !g_cursor_set.right_held; }
bool multiplayer() { return g_game_facts.game_mode == GAME_MODE_MULTIPLAYER; }
bool networked() { return g_net_session.networked != 0; }
bool chat_open_in_multiplayer() { return multiplayer() && popup_open(POPUP_CHAT); }
bool map_keys_allowed() { return game_view() && no_popup() && right_drag_free(); }
void close_popup() { open_popup(g_popup_main, POPUP_NONE, 0); }
int32_t local_lord() { return std::clamp(g_net_session.local_slot, 1, 8); }

// The digit of a digit key (the row or the numeric pad), -1 for other keys.
int32_t digit_of(int32_t key) {
    if (key >= '0' && key <= '9') return key - '0';
    if (key >= vkey::NUMPAD0 && key <= vkey::NUMPAD0 + 9) return key - vkey::NUMPAD0;
    return -1;
}

void toggle_zoom() {
    world_view_set_zoom(g_world_view.zoom ? 0 : 1);
    g_display.present_request = 2;
    redraw_all = 1;
}

// The tile at the centre of the view, or -1 when that place lies outside
// the screen-order table.
int32_t tile_at_view_centre() {
    const WorldView& v = g_world_view;
    const int64_t pair = v.scroll_y / 16 + v.centre_rows / 2;
    const int64_t column = v.scroll_x / 32 + v.centre_columns;
    if (pair < 0 || column < 0 || column >= ORDER_ROW_PAIR) return -1;
    const int64_t index = pair * ORDER_ROW_PAIR + column;
    if (index >= WORLD_TILES) return -1;
    const int32_t tile = world_view_screen_order_tile(g_world_map.rotation, static_cast<int32_t>(index));
    return tile >= 0 && tile < WORLD_TILES ? tile : -1;
}

void store_bookmark(int32_t n) { view_bookmarks[n] = tile_at_view_centre(); }

// A bookmark is a tile index or -1; anything else (from an old or damaged
// saved game) is left alone.
void recall_bookmark(int32_t n) {
    const int32_t tile = view_bookmarks[n];
    if (tile >= 0 && tile < WORLD_TILES) world_view_centre_on_tile(tile);
}

void digit_key(int32_t n) {
    const KeyState& k = g_key_state;
    if (k.ctrl && k.alt) {
        store_bookmark(n);
        return;
    }
    if (k.ctrl) {
        const int32_t group = local_selection_group();
        if (g_map_pointer.pointer_state == 1 && group > 0) {
            clear_unit_list(n);
            fill_unit_list_from_tribe(n, group);
        }
        return;
    }
    send_clear_sync_selection();
    recall_saved_selection(n);
    if (g_chimp_manager.selected_count <= 0) return;
    ScreenState& s = g_screen_state;
    if (g_game_facts.game_page != PANEL_UNIT_COMMANDS) s.return_page = g_game_facts.game_page;
    g_game_facts.game_page = PANEL_UNIT_COMMANDS;
    set_screen(SCREEN_GAME, 0);
    g_map_pointer.pointer_state = 1;
    g_map_pointer.unit_page_sub_mode = 0;
    redraw_all = 1;
}

// The view centres on the building's footprint origin plus (2, 2) tiles.
void centre_on_key_building(int32_t entry) {
    const int32_t slot = g_lord_records[local_lord()].key_buildings[entry].slot;
    int32_t x = 0, y = 0;
    if (slot > 0 && structure_origin(slot, x, y)) world_view_centre_on_xy(x + 2, y + 2);
}

void signpost_tour() {
    int32_t& i = signpost_tour_index;
    if (i < 0 || i >= 8) i = 0;
    int32_t x = 0, y = 0;
    if (signpost_list[i] > 0 && structure_origin(signpost_list[i], x, y)) world_view_centre_on_xy(x + 1, y + 1);
    for (int32_t step = 0; step < 8; ++step) {
        i = (i + 1) % 8;
        if (signpost_list[i] != 0) break;
    }
}

void send_taunt(int32_t n) {
    ChatState& c = g_chat;
    c.chat_taunt = n;
    for (int32_t slot = 1; slot <= 8; ++slot) c.chat_recipients[slot] = 1;
    g_net_session.queue_chore(CHORE_CHAT);
}

// F1 to F10 (F1 and F2 only with Shift up; Alt+F10 too).
void function_key(int32_t number) {
    if (multiplayer() && game_view()) {
        send_taunt(number);
        return;
    }
    if (number == 1 && g_game_facts.game_mode == GAME_MODE_CUSTOM && scenario_type == 3 && game_view() &&
        !g_key_state.shift)
        freebuild_open_invasion_panel(0);
}

bool holds_non_blank(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text)
        if (*text != ' ') return true;
    return false;
}

void enter_key() {
    EditFieldSet& f = g_edit_fields;
    f.text_field_enter();
    f.push_key(KEY_CODE_ENTER);
    if (chat_open_in_multiplayer() || g_screen_state.screen == SCREEN_LOBBY) {
        if (f.editing && f.current_field == FIELD_CHAT && holds_non_blank(f.text_field_text(FIELD_CHAT))) {
            g_chat.chat_taunt = 0;
            g_net_session.queue_chore(CHORE_CHAT);
            f.clear_text_field(FIELD_CHAT);
            close_popup();
        }
    } else if (multiplayer() && no_popup() && game_view()) {
        open_popup(g_popup_main, POPUP_CHAT, 0);
        f.field_locked = 0;
        f.begin_text_field_edit(FIELD_CHAT);
        f.clear_current_text_field();
    } else if (popup_open(POPUP_CHANGE_NAME)) {
        send_player_rename(17);
    }
}

void game_speed_key(int32_t step) {
    if (step > 0 && g_game_facts.game_speed >= 90) return;
    if (step < 0 && g_game_facts.game_speed <= 10) return;
    g_game_facts.game_speed = std::clamp(g_game_facts.game_speed + step, 10, 90);
    show_overlay_for(OVERLAY_GAME_SPEED, 1, 5000);
}

void pause_key() {
    game_paused = game_paused > 0 ? 0 : 1;
    if (game_paused > 0) {
        show_overlay(OVERLAY_SELECTION_LOCK, 1);
        g_world_map.pointer_mode = 0;
    }
}

}  // namespace

// --- the plain key table ---

void hot_key_down(int32_t key, bool fresh) {
    EditFieldSet& f = g_edit_fields;
    KeyScroll& scroll = g_key_scroll;
    const KeyState& k = g_key_state;
    const int32_t rotation = g_world_map.rotation;
    switch (key) {
        case vkey::BACK:
            f.text_field_backspace();
            f.push_key(KEY_CODE_BACKSPACE);
            return;
        case vkey::TAB:
            if (fresh) toggle_panel_hidden();
            return;
        case vkey::RETURN: enter_key(); return;
        case vkey::ESCAPE:
            if (fresh) escape_key();
            return;
        case vkey::SPACE:
            if (fresh && game_view() && no_popup())
                g_world_map.set_full_height_lock(g_world_map.schematic_view ? 0 : 1);
            return;
        case vkey::PRIOR: f.push_key(KEY_CODE_PAGE_UP); return;
        case vkey::NEXT: f.push_key(KEY_CODE_PAGE_DOWN); return;
        case vkey::END:
            f.text_field_caret_to_end();
            f.push_key(KEY_CODE_END);
            return;
        case vkey::HOME:
            f.text_field_caret_home();
            f.push_key(KEY_CODE_HOME);
            return;
        case vkey::LEFT:
            f.text_field_caret_left();
            if (k.ctrl && map_keys_allowed()) g_world_map.request_rotation((rotation + 2) % 8);
            else if (!chat_open_in_multiplayer()) scroll.left_key = 1;
            f.push_key(KEY_CODE_LEFT);
            return;
        case vkey::RIGHT:
            f.text_field_caret_right();
            if (k.ctrl && map_keys_allowed()) g_world_map.request_rotation((rotation + 6) % 8);
            else if (!chat_open_in_multiplayer()) scroll.right_key = 1;
            f.push_key(KEY_CODE_RIGHT);
            return;
        case vkey::UP:
            if (k.ctrl && map_keys_allowed()) toggle_zoom();
            if (!chat_open_in_multiplayer()) scroll.up_key = 1;
            f.push_key(KEY_CODE_UP);
            return;
        case vkey::DOWN:
            if (k.ctrl && map_keys_allowed()) {
                g_world_map.start_height_view_change(3);
                g_key_state.down_latch = 1;
            } else if (!chat_open_in_multiplayer()) {
                scroll.down_key = 1;
            }
            f.push_key(KEY_CODE_DOWN);
            return;
        case vkey::INSERT: text_insert_mode = text_insert_mode ? 0 : 1; return;
        case vkey::DELETE_:
            f.text_field_delete();
            f.push_key(KEY_CODE_DELETE);
            return;
        case 'B':
        case 'G':
        case 'H':
        case 'M':
            if (fresh && game_view() && no_popup())
                centre_on_key_building(key == 'B'   ? KEY_BUILDING_BARRACKS
                                       : key == 'G' ? KEY_BUILDING_GRANARY
                                       : key == 'H' ? KEY_BUILDING_KEEP
                                                    : KEY_BUILDING_TRADING_POST);
            return;
        case 'C':
            if (map_keys_allowed()) g_world_map.request_rotation((rotation + 6) % 8);
            return;
        case 'P':
            if (fresh && game_view() && no_popup()) {
                const int32_t mode = g_game_facts.game_mode;
                if (mode != GAME_MODE_MAP_EDITOR && mode != GAME_MODE_MULTIPLAYER && mode != GAME_MODE_SCENARIO_EDITOR)
                    pause_key();
            }
            return;
        case 'S':
            if (fresh && game_view() && no_popup()) signpost_tour();
            return;
        case 'V':
            if (map_keys_allowed()) {
                g_world_map.start_height_view_change(3);
                g_key_state.v_latch = 1;
            }
            return;
        case 'X':
            if (map_keys_allowed()) g_world_map.request_rotation((rotation + 2) % 8);
            return;
        case 'Z':
            if (fresh && map_keys_allowed()) toggle_zoom();
            return;
        case vkey::ADD:
        case vkey::SUBTRACT:
            if (fresh && game_view() && no_popup() && !networked()) game_speed_key(key == vkey::ADD ? 5 : -5);
            return;
        default: break;
    }
    if (key >= vkey::F1 && key <= vkey::F1 + 9) {
        const int32_t number = key - vkey::F1 + 1;
        if (number <= 2 && k.shift) return;
        function_key(number);
        return;
    }
    const int32_t n = digit_of(key);
    if (n >= 0 && fresh && no_popup() && game_view()) digit_key(n);
}

// --- the Alt table ---

void alt_key_down(int32_t key) {
    const ScreenState& s = g_screen_state;
    const KeyState& k = g_key_state;
    const int32_t n = digit_of(key);
    if (n >= 0) {
        if (!game_view()) return;
        if (k.ctrl) store_bookmark(n);
        else recall_bookmark(n);
        return;
    }
    switch (key) {
        case 'A':
            if (k.shift && !game_view()) developer_keys = 1;
            return;
        case 'C':
            if (developer_keys && !game_view()) all_missions_open = 1;
            return;
        case 'D':
            if (developer_keys) {
                WorldView& v = g_world_view;
                v.debug_tile_colouring = (v.debug_tile_colouring + 1) % 3;
                show_overlay(OVERLAY_LINK_MODE, v.debug_tile_colouring);
            }
            return;
        case 'E':
            if (s.screen == SCREEN_EDITOR_MENU) kill_unowned_animals();
            return;
        case 'H':
            if (g_game_facts.game_mode == GAME_MODE_MAP_EDITOR) {
                const int32_t frozen = editor_time_frozen ? 0 : 1;
                editor_time_frozen = frozen;
                time_frozen = frozen;
            }
            return;
        case 'K':
            if (developer_keys && !networked()) debug_free_build = debug_free_build ? 0 : 1;
            return;
        case 'P':
            // The person debug window, opened over a game view.
            if (developer_keys && game_view()) toggle_debug_window(POPUP_DEBUG_PERSONS);
            return;
        case 'Q':
            if (game_view()) g_display.save_screen_capture();
            return;
        case 'T':
            if (networked()) toggle_overlay(OVERLAY_MP_LATENCY, 1);
            return;
        case 'U':
            if (!networked() && s.screen == SCREEN_GAME_INFO &&
                structure_type(g_panel_selection.building) == BUILDING_DUNGEON)
                g_map_pointer.execution_armed = 1;
            return;
        case 'V':
            if (g_game_facts.game_mode == GAME_MODE_MAP_EDITOR) remove_referred_person(local_lord());
            return;
        case 'W':
            // The person under the pointer becomes the watched one.
            if (developer_keys && game_view()) watch_person_under_pointer();
            return;
        case 'X':
            if (developer_keys && !networked()) {
                LordRecord& lord = g_lord_records[local_lord()];
                lord.popularity = 10000;
                lord.goods[GOOD_GOLD] += 1000;
            }
            return;
        case vkey::OEM_COMMA:
            if (s.screen == SCREEN_EDITOR_MENU && !scenario_has_invasion()) {
                if (no_popup()) open_popup(g_popup_main, POPUP_MAP_SAVE_OPTIONS, 0);
                else if (popup_open(POPUP_MAP_SAVE_OPTIONS)) close_popup();
            }
            return;
        case vkey::OEM_3:
        case vkey::OEM_7:
            if (s.screen == SCREEN_SCENARIO_EDITOR)
                scenario_editor_extra_controls = scenario_editor_extra_controls ? 0 : 1;
            return;
        case vkey::F1 + 9: function_key(10); return;
        default: return;
    }
}

// --- Esc: back-navigation (the first matching row acts) ---

void escape_key() {
    ScreenState& s = g_screen_state;
    const int32_t screen = s.screen;
    if (popup_open(POPUP_CONFIRM_WIDE) && g_menu_panel_stack.question == MENU_QUESTION_SCENARIO_WON) return;
    if (popup_open(POPUP_MP_END_VOTE)) {
        g_net_session.ring.chore_params[0] = 1;
        g_net_session.queue_chore(CHORE_ANSWER_END);
        close_popup();
        return;
    }
    if (popup_open(POPUP_EDITOR_CONDITIONS)) {
        trigger_condition_editor_action(37);
        return;
    }
    if (popup_open(POPUP_CHAT) || popup_open(POPUP_LOBBY_OPTION)) {
        close_popup();
        return;
    }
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
            close_session();
            set_screen(SCREEN_COMBAT_MENU, 0);
            return;
        case SCREEN_SCENARIO_LIST:
            close_popup();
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
            if (!no_popup()) close_popup();
            else set_screen(SCREEN_STARTUP, 0);
            return;
        case SCREEN_HUB_SINGLE_PLAYER:
            close_popup();
            set_screen(SCREEN_HUB_MAIN, 0);
            return;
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
