/*
 * Builds three full-screen menus of text buttons and a popup for typing the player's name. Each
 * screen's table opens with a group header that carries hub_action and hub_button_draw, so a
 * button's id decides its label, its look and its effect. Drawing and acting both ask
 * hub_button_available and both hold back while a panel or popup is open, which keeps a grey
 * button dead. The name lives in the FIELD_PLAYER_NAME edit field and is read straight from there.
 * register_hub_screens ties the screens and the popup to their handlers.
 */
#include "ui/frontend/hub_screens.h"

#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/file_lists.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/world_map.h"

namespace vk {

namespace {

// hub_button_draw uses the button id as the index into this group, so renumbering a button also
// changes its label.
constexpr int32_t LABEL_GROUP = 5;
// Both handlers of the OK button ignore the id they are given.
constexpr int32_t POPUP_NAME_OK = 8;

// Buttons of the main hub.
constexpr int32_t HUB_PLAY = 1, HUB_MULTIPLAYER = 2, HUB_LOBBY = 3, HUB_LOAD = 4, HUB_QUIT = 5, HUB_NAME = 6;
// Of the single-player hub.
constexpr int32_t HUB_MISSIONS = 9, HUB_EDITOR = 10, HUB_CUSTOM = 11, HUB_BACK = 12;
// Of the start hub.
constexpr int32_t HUB_START = 13, HUB_MAIN_MENU = 14;

// Set by hub_enter on entry to a hub screen and shared by the three; -1 until then.
int32_t g_background = -1;

// Tests for an empty string and nothing else: a name made of one space counts.
bool has_name() { return g_edit_fields.text_field_text(FIELD_PLAYER_NAME)[0] != '\0'; }

// The two have different empty values: 0 for no panel, -1 for no popup.
bool something_open() { return g_menu_panel_stack.open_panel != 0 || g_popup_main.open_id != -1; }

void set_panel_options(int32_t a, int32_t b, int32_t c) {
    panel_option_flags[0] = a;
    panel_option_flags[1] = b;
    panel_option_flags[2] = c;
}

// Puts the local player in slot 1 under its own id, which the editor needs because no session was
// set up on the way there.
void local_slot_present() {
    NetSession& n = g_net_session;
    n.local_slot = 1;
    n.slot_dpid[1] = n.local_dpid;
}

// A text button: a bevelled box with white text while hovered, an outline
// with the label colour otherwise, grey text while it cannot be used.
void hub_button_draw(int32_t user_id) {
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    // Asked before hover, so an unavailable button under the mouse stays grey and outlined.
    const bool available = hub_button_available(user_id);
    const bool hover = cc.hover && available && !something_open();
    // The far corner is inclusive: a 400-wide button at x 200 ends at 599.
    const int32_t x1 = cc.x + cc.width - 1, y1 = cc.y + cc.height - 1;
    int32_t colour = FRONTEND_TEXT_NORMAL;
    if (!available) colour = FRONTEND_TEXT_UNAVAILABLE;
    else if (hover) colour = 0x00FFFFFF;
    if (hover) draw_bevel_box(cc.x, cc.y, x1, y1, d.ui_colours[COLOUR_DARK_GREY], 5);
    else draw_rect_outline(cc.x, cc.y, x1, y1, d.pixel_from_rgb(0xEB, 0xF0, 0xC2));
    // Centres a 14-pixel line in the height: 13 pixels down in a 40-pixel button, 10 in a 35-pixel
    // one.
    draw_text(get_text(LABEL_GROUP, user_id), cc.x, cc.y + (cc.height - 14) / 2, cc.width, colour, 17, 0, 0);
}

constexpr int32_t MEMBER = WIDGET_BUTTON | WIDGET_GROUP_MEMBER;

// The member's own input and draw handlers stay null; the group header at the top of its table
// holds both.
#define VK_HUB_BUTTON(id, x, y, w, h) \
    { MEMBER, x, y, w, h, nullptr, id, nullptr, 0, WIDGET_STYLE_DRAWN }

// The empty last entry ends the table. Buttons step down by 60 pixels, and their order here is
// free of the order of the ids.
Widget g_main_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, hub_action, 0, hub_button_draw},
    VK_HUB_BUTTON(HUB_PLAY, 200, 140, 400, 40),
    VK_HUB_BUTTON(HUB_MULTIPLAYER, 200, 200, 400, 40),
    VK_HUB_BUTTON(HUB_LOBBY, 200, 260, 400, 40),
    VK_HUB_BUTTON(HUB_LOAD, 200, 320, 400, 40),
    VK_HUB_BUTTON(HUB_NAME, 200, 380, 400, 40),
    VK_HUB_BUTTON(HUB_QUIT, 200, 440, 400, 40),
    {},
};
Widget g_single_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, hub_action, 0, hub_button_draw},
    VK_HUB_BUTTON(HUB_MISSIONS, 150, 160, 500, 40),
    VK_HUB_BUTTON(HUB_EDITOR, 150, 240, 500, 40),
    VK_HUB_BUTTON(HUB_CUSTOM, 150, 320, 500, 40),
    VK_HUB_BUTTON(HUB_BACK, 150, 400, 500, 40),
    {},
};
Widget g_start_table[] = {
    {WIDGET_GROUP_HEADER, 0, 0, 0, 0, hub_action, 0, hub_button_draw},
    VK_HUB_BUTTON(HUB_START, 550, 520, 200, 35),
    VK_HUB_BUTTON(HUB_MAIN_MENU, 50, 520, 200, 35),
    {},
};

#undef VK_HUB_BUTTON

// Popup 22: the name field and OK.
void name_field_draw(int32_t) {
    const CurrentControl& cc = current_control;
    const EditFieldSet& f = g_edit_fields;
    draw_bevel_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 5);
    g_text_system.draw_text_shadowed(f.text_field_text(FIELD_PLAYER_NAME), cc.x + 8, cc.y + 9, 0, 0x00FFFFFF, 0, 18, 0,
                                     0);
    // A caret one pixel wide: left and right are the same column, offset by the width the edit
    // field reports.
    const int32_t caret = cc.x + 6 + f.text_field_caret_x();
    fill_rect(caret, cc.y + 2, caret, cc.y + cc.height - 4, g_display.pixel_from_rgb(0x29, 0x75, 0x20));
}

void name_ok_draw(int32_t) {
    const CurrentControl& cc = current_control;
    text_button_face(cc.hover != 0);
    draw_text(get_text(8, 302), cc.x, cc.y + 7, cc.width, cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 18,
              0, 0);
}

// The field has no input handler because hub_action has already started the edit before it opens
// the popup.
Widget g_name_table[] = {
    {WIDGET_BUTTON, 50, 60, 400, 34, nullptr, 3, name_field_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 320, 120, 120, 27, hub_name_ok, POPUP_NAME_OK, name_ok_draw, 0, WIDGET_STYLE_DRAWN},
    {},
};
WidgetList g_name_list(g_name_table);

// The title of popup 22 in a 400-pixel bevelled band.
void name_popup_draw(int32_t x, int32_t y, int32_t width, int32_t) {
    const Display& d = g_display;
    // Centres the band: in a popup 500 wide it starts 50 pixels in.
    const int32_t left = x + (width - 400) / 2;
    draw_bevel_box(left, y + 10, left + 399, y + 44, d.ui_colours[COLOUR_DARK_GREY], 5);
    draw_text(get_text(5, 6), left, y + 20, 400, FRONTEND_TEXT_HIGHLIGHT, 17, 0, 0);
}

void hub_enter(int32_t) {
    SpriteStore& store = g_sprite_store;
    // The slot count is cleared before the loads, on each entry. Only the background's index is
    // kept; the second picture's is dropped.
    store.bottom_slot_count = 0;
    g_background = store.load_image_to_pool("multi_background.tgx");
    store.load_image_to_pool("gm_vane.tgx");
}

void hub_frame() {
    draw_frontend_picture(g_background);
    // The other two hubs are finished once the picture is down.
    if (g_screen_state.screen != SCREEN_HUB_SINGLE_PLAYER) return;
    // The player's name beside its caption.
    const Display& d = g_display;
    const int32_t x = d.game_origin_x, y = d.game_origin_y;
    draw_text(get_text(LABEL_GROUP, 7), x + 250, y + 30, -1, FRONTEND_TEXT_NORMAL, 17, 0, 0);
    draw_text(g_edit_fields.text_field_text(FIELD_PLAYER_NAME), x + 254, y + 30, 0, FRONTEND_TEXT_HIGHLIGHT, 17, 0, 0);
}

Screen g_main_screen, g_single_screen, g_start_screen;

}  // namespace

WidgetList g_hub_main_list(g_main_table);
WidgetList g_hub_single_list(g_single_table);
WidgetList g_hub_start_list(g_start_table);

// Starting or loading a game needs a name, while changing the name falls to the default and stays
// usable, so a player without one can still get one.
bool hub_button_available(int32_t user_id) {
    switch (user_id) {
        case HUB_PLAY:
        case HUB_MULTIPLAYER:
        case HUB_LOAD: return has_name();
        case HUB_LOBBY: return false;
        default: return true;
    }
}

void hub_action(int32_t user_id) {
    // Repeats the test of the drawing code, since a grey button still receives clicks. This return
    // leaves the clicks as they are.
    if (something_open() || !hub_button_available(user_id)) return;
    GameFacts& f = g_game_facts;
    ScreenState& s = g_screen_state;
    switch (user_id) {
        case HUB_PLAY: set_screen(SCREEN_HUB_SINGLE_PLAYER, 0); break;
        case HUB_MULTIPLAYER: multiplayer_start(); break;
        case HUB_LOAD:
            // The old world is cleared before the list of saved games opens.
            g_world_map.reset_world_for_new_map();
            list_saved_games(POPUP_LOAD_GAME);
            break;
        case HUB_NAME: {
            EditFieldSet& e = g_edit_fields;
            // The field is unlocked and focused before the popup shows, with the caret after the
            // existing name, so typing continues it.
            e.field_locked = 0;
            e.begin_text_field_edit(FIELD_PLAYER_NAME);
            e.text_field_caret_to_end();
            open_popup(g_popup_main, POPUP_HUB_NAME, 0);
            break;
        }
        case HUB_QUIT: g_display.quit_state = 1; break;
        case HUB_MISSIONS: set_screen(SCREEN_MILITARY_MISSIONS, 0); break;
        case HUB_EDITOR:
            // Zero replaces a mission number that a mission list or an earlier game may have left.
            f.mission = 0;
            local_slot_present();
            g_lords_state.reset_teams();
            f.game_page = BUILD_PAGE_CASTLE;
            set_screen(SCREEN_EDITOR_MENU, 0);
            break;
        case HUB_CUSTOM:
            f.mission = 0;
            set_panel_options(1, 1, 1);
            f.game_mode = GAME_MODE_CUSTOM;
            g_lords_state.reset_teams();
            // The list is built afresh for its tab.
            scenario_list_fresh = 1;
            set_screen(SCREEN_SCENARIO_LIST, 0);
            break;
        case HUB_BACK: set_screen(SCREEN_HUB_MAIN, 0); break;
        case HUB_START: {
            // On failure the hub stays up, but the break still reaches the click reset below.
            if (mission_start(f.mission) != SAVE_OK) break;  // the start printed why
            f.game_page = BUILD_PAGE_CASTLE;
            set_screen(SCREEN_GAME, 0);
            f.campaign_phase = 1;
            s.editor_page = EDITOR_PAGE_DEFAULT;
            clear_menu_panel_history();
            // Queued only after the start has succeeded and the game screen is set.
            g_net_session.queue_chore(CHORE_JOIN);
            break;
        }
        case HUB_MAIN_MENU: set_screen(SCREEN_MAIN_MENU, 0); break;
        default: break;
    }
    // Drops the click just handled, so the screen or popup that opened does not act on it again.
    reset_mouse_clicks();
}

// Moves typing away to the idle field, closes the popup (-1) and goes to the main menu, not back
// to the hub. Nothing is copied, as the edit field itself holds the name. An empty one is accepted
// and leaves has_name false.
void hub_name_ok(int32_t) {
    EditFieldSet& e = g_edit_fields;
    e.field_locked = 0;
    e.begin_text_field_edit(FIELD_IDLE);
    open_popup(g_popup_main, -1, 0);
    set_screen(SCREEN_MAIN_MENU, 0);
    reset_mouse_clicks();
}

void register_hub_screens() {
    // One enter and one frame handler serve the three screens; hub_frame looks at the current
    // screen to tell them apart.
    register_screen(g_main_screen, SCREEN_HUB_MAIN, hub_enter, hub_frame, hub_frame);
    register_screen(g_single_screen, SCREEN_HUB_SINGLE_PLAYER, hub_enter, hub_frame, hub_frame);
    register_screen(g_start_screen, SCREEN_HUB_START, hub_enter, hub_frame, hub_frame);
    set_popup_content(POPUP_HUB_NAME, name_popup_draw, &g_name_list);
}

}  // namespace vk
