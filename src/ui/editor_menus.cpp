/*
 * Runs the screens that surround the map editor: choosing a new map's size and scenario type, the
 * editor menu, the castle builder, the pause panel and the map options popup. Widget tables tie
 * each button to an action callback and a draw callback; the actions change the shared map_*
 * globals and switch screens, while the frame functions repaint the picture and title. A new
 * scenario goes from size to type to the editor menu, but a new landscape skips the type. The
 * globals reach the save header through store_map_header and come back through take_map_header, so
 * a change to them must be followed by a store before saving.
 */
#include "ui/editor_menus.h"

#include "buildings/game_tick.h"
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/building_types.h"
#include "buildings/structures.h"
#include "military/selection.h"
#include "military/siege_ai.h"
#include "military/sync_selection.h"
#include "missions/message_library.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/editor/editor_tools.h"
#include "ui/file_lists.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/help.h"
#include "ui/hint_line.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"
#include "world/minimap.h"
#include "world/sector_map.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"
#include "world/camera.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

// Either 0 or 1. It decides the editor page, hides the scenario button and empties the start goods
// when the editor menu is entered.
int32_t map_multiplayer = 0;
// May stay 1 while the map is switched to single-player; store_map_header writes the flag to the
// header only together with map_multiplayer.
int32_t map_king_of_hill = 0;
int32_t editor_test_run = 0;
// The side of the square map in tiles; preview_box treats 0 as 400.
int32_t map_size = 0;
// Becomes 1 once a map has been loaded from the list or its size (and type, for a scenario) has
// been chosen. Until then the editor menu refuses everything that needs a map.
int32_t map_ready = 0;
// Raised on entering an editor or changing an option, not on a real edit, and lowered when a frame
// sees map_saved. leave_for_builder_menu asks its question while it is set.
int32_t map_modified = 0;
// While 0 the title shows "Untitled", whatever the save name field still holds from an earlier
// map.
int32_t map_named = 0;
// Follows the local lord's keep, recomputed by editor_load_frame. While it is 0 both castle save
// buttons are grey and their action refuses.
int32_t castle_has_keep = 0;
// Goes to the header as 0 to 2. The castle builder uses 0 for its editable save and 1 for its
// playable one.
int32_t map_save_kind = 0;
// The number of lords with a keep, recounted on entering the menu and again on storing the header,
// so keeps placed or removed in between are taken in.
int32_t map_player_count = 0;
// In pixels, measured when the editor menu is entered. A height of 0 gives no scroll range.
int32_t description_text_height = 0;
// Pixels by which the text is moved up, kept between 0 and description_scroll_range().
int32_t description_scroll_offset = 0;

namespace {

constexpr int32_t TEXT_GROUP_EDITOR = 11;
constexpr int32_t GREY = 0x007F7F7F;
// The builder's Back button (sprite-button entry) and its tooltip.
constexpr int32_t BACK_BUILDER = 349;
constexpr int32_t BACK_TOOLTIP = 325;
// The map editor's mission numbers and pages.
constexpr int32_t MISSION_MAP_EDITOR = 27;
constexpr int32_t MISSION_CASTLE_BUILDER = 31;
constexpr int32_t EDITOR_PAGE_SINGLE = 237;
constexpr int32_t EDITOR_PAGE_MULTI = 239;
// The description box and its limits.
constexpr int32_t DESCRIPTION_WRAP = 360;
// The pixel rows of text taken as visible; only what is taller than this can be scrolled.
constexpr int32_t DESCRIPTION_ROWS = 231;
// Pixels moved by one wheel notch or one click on an arrow button.
constexpr int32_t DESCRIPTION_STEP = 14;
constexpr int32_t DESCRIPTION_PAGE = 252;
constexpr int32_t DESCRIPTION_TYPING_LIMIT = 1000;
constexpr int32_t DESCRIPTION_LIMIT = 999;
// Indexed by button id minus 1: button 3 gives 300.
constexpr int32_t MAP_SIZE_CHOICES[4] = {160, 200, 300, 400};
constexpr int32_t TOOL_TEST_RUN = 32;

// Index in the sprite store's image pool, shared by the five front-end screens here except the
// pause panel; -1 until a screen has loaded it.
int32_t g_background = -1;
int32_t g_pause_logo = -1;  // the pause panel's logo in the image pool

// True while a menu panel or a main popup is up. The screen actions return at once then, so a
// click meant for the panel does not also work the menu behind it.
bool something_open() { return g_menu_panel_stack.open_panel != 0 || g_popup_main.open_id != -1; }

const Display& display() { return g_display; }
int32_t ox() { return g_display.game_origin_x; }
int32_t oy() { return g_display.game_origin_y; }

// The slot count goes back to 0 before the load, so entering screens again and again does not pile
// up pictures.
void load_background() {
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_background = store.load_image_to_pool("frontend_builder2.tgx");
}

// A framed title bar at (48, 6), 704 x 50.
void title_bar() {
    // The rectangle calls take inclusive corners, hence + 703 for a width of 704.
    const Display& d = display();
    const int32_t x = ox() + 48, y = oy() + 6;
    shade_rect(x, y, x + 703, y + 49, 20);
    draw_rect_outline(x, y, x + 703, y + 49, d.ui_colours[COLOUR_BLACK]);
}

// The framed title of screens 31 and 37: (100, 30), 600 x 50, text centred.
void framed_title(int32_t item) {
    const Display& d = display();
    const int32_t x = ox() + 100, y = oy() + 30;
    shade_rect(x, y, x + 599, y + 49, 20);
    draw_rect_outline(x, y, x + 599, y + 49, d.ui_colours[COLOUR_BLACK]);
    draw_text(get_text(TEXT_GROUP_EDITOR, item), x, y + 17, 600, FRONTEND_TEXT_HIGHLIGHT, 16, 0, 0);
}

// The map's name: the save list's name field once named, else "Untitled".
const char* map_name() {
    // The field's text counts only when map_named is set and the text is neither null nor empty.
    const char* name = g_edit_fields.text_field_text(FIELD_SAVE_NAME);
    return map_named != 0 && name != nullptr && name[0] != '\0' ? name : get_text(TEXT_GROUP_EDITOR, 24);
}

// Turns a scenario type into its EDITOR_MENU_* value, which serves both as a button id and as an
// item of the editor's text group. A type outside 0 to 3 gives the siege item.
int32_t type_item(int32_t type) {
    static constexpr int32_t ITEMS[4] = {EDITOR_MENU_SIEGE, EDITOR_MENU_INVASION, EDITOR_MENU_ECONOMIC,
                                         EDITOR_MENU_FREE_BUILD};
    return type >= 0 && type <= 3 ? ITEMS[type] : EDITOR_MENU_SIEGE;
}

// The minimap of the map in its square beside the menus, framed, with its
// size in the corner; `lower` moves it 50 pixels down (screens 31 and 37).
void preview_box(bool lower, bool size_box) {
    const Display& d = display();
    // The corner is chosen so that each square is centred on (600, 240): a 160 square starts at
    // 520 and 160, a 200 one at 500 and 140.
    int32_t square = 200, cx = 500, cy = 140;
    const int32_t size = map_size == 0 ? 400 : map_size;
    switch (size) {
        case 100: square = 100, cx = 550, cy = 190; break;
        case 160: square = 160, cx = 520, cy = 160; break;
        case 200: square = 200, cx = 500, cy = 140; break;
        // Maps of 300 and 400 are shown at half scale, as 150 and 200 pixels; the smaller ones
        // take one pixel per tile.
        case 300: square = 150, cx = 525, cy = 165; break;
        default: break;
    }
    const int32_t shift = lower ? 50 : 0;
    const int32_t x = ox() + cx, y = oy() + cy + shift;
    // The picture under it is drawn again every frame: so is the map.
    g_minimap.force_redraw = 1;
    minimap_draw_framed(x, y, square, square);
    const uint16_t black = d.ui_colours[COLOUR_BLACK];
    // Two outlines just outside the square, so the frame covers none of the map.
    draw_rect_outline(x - 1, y - 1, x + square, y + square, black);
    draw_rect_outline(x - 2, y - 2, x + square + 1, y + square + 1, black);
    if (!size_box) return;
    char text[24];
    std::snprintf(text, sizeof text, "%dx%d", static_cast<int>(size), static_cast<int>(size));
    // The shade's left edge follows the measured text, so a wider label gets a wider box while its
    // right edge stays on the square's.
    const int32_t w = text_width(text, 19);
    const int32_t right = x + square - 5;
    shade_rect(right - w - 15, y, x + square - 1, y + 14, 16);
    g_text_system.draw_text_shadowed(text, right, y + 2, -1, 0x00FFFFFF, 0, 19, 0, 0);
}

// The face of a front-end text button: a darkened box in a black frame,
// with a light inner frame while lit.
void button_face(bool lit) {
    // Reads the rectangle from current_control, so it works only inside a widget's draw callback.
    const CurrentControl& cc = current_control;
    const Display& d = display();
    const int32_t r = cc.x + cc.width - 1, b = cc.y + cc.height - 1;
    shade_rect(cc.x, cc.y, r, b, lit ? 12 : 20);
    draw_rect_outline(cc.x, cc.y, r, b, d.ui_colours[COLOUR_BLACK]);
    if (lit) draw_rect_outline(cc.x + 1, cc.y + 1, r - 1, b - 1, d.pixel_from_rgb(255, 250, 204));
}

// A text button: the label (group 11, item) centred in the font, lit while
// hovered, grey when it cannot be used.
void text_button(int32_t item, bool usable, int32_t font = 17, int32_t dy = 10) {
    // Grey is only a look: it does not stop a click. The action behind the button has to test the
    // same condition itself, as editor_menu_action and editor_load_action do.
    const CurrentControl& cc = current_control;
    const int32_t colour = !usable ? GREY : cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL;
    button_face(usable && cc.hover);
    draw_text(get_text(TEXT_GROUP_EDITOR, item), cc.x, cc.y + dy, cc.width, colour, font, 0, 0);
}

// The Back buttons: the builder's sprite, or a plain box with "Back".
void back_draw(int32_t) {
    // The sprite is used only if its entry exists and its image has a non-zero index; otherwise
    // the box keeps the button visible and usable.
    const CurrentControl& cc = current_control;
    const SpriteButtonEntry* e = sprite_button_entry(cc.sprite_index);
    if (e != nullptr && g_sprite_store.image_index(e->collection, e->base_frame) != 0) {
        draw_current_sprite_button();
        return;
    }
    const Display& d = display();
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
              d.ui_colours[cc.hover ? COLOUR_GOLD : COLOUR_PARCHMENT]);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    draw_text(get_text(74, 17), cc.x, cc.y + 12, cc.width, 0, 18, 0, 0);
}

Widget back_button(int32_t x, int32_t y, WidgetCallback action) {
    Widget w;
    w.kind = WIDGET_BUTTON;
    w.x = x;
    w.y = y;
    w.width = 150;
    w.height = 40;
    w.on_input = action;
    w.user_id = EDITOR_MENU_BACK;
    w.on_draw = back_draw;
    // The sprite-button entry; back_draw finds it again as current_control.sprite_index.
    w.param = BACK_BUILDER;
    w.style = WIDGET_STYLE_SPRITE;
    w.tooltip = BACK_TOOLTIP;
    return w;
}

// A button without a sprite: its look comes wholly from `draw`, and `id` is what both callbacks
// receive. Positions are relative to the list's origin.
Widget drawn_button(int32_t x, int32_t y, int32_t width, int32_t height, WidgetCallback action, int32_t id,
                    WidgetCallback draw) {
    Widget w;
    w.kind = WIDGET_BUTTON;
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
    w.on_input = action;
    w.user_id = id;
    w.on_draw = draw;
    w.style = WIDGET_STYLE_DRAWN;
    return w;
}

// Back from the editor menus: the question first when the map has unsaved
// changes, else the builder menu.
void leave_for_builder_menu() {
    // With unsaved changes this only opens the question and returns; the screen stays until the
    // question is answered.
    if (map_modified != 0) {
        MenuPanelStack& m = g_menu_panel_stack;
        m.question = MENU_QUESTION_LEAVE_EDITOR;
        m.redraw_on_close = 1;
        push_menu_panel(POPUP_CONFIRM_WIDE);
        return;
    }
    // The editor may have been left paused, and the builder menu must not inherit that.
    game_paused = 0;
    set_screen(SCREEN_BUILDER_MENU, 0);
}

void clear_selections() {
    deselect_all_chimps();
    clear_all_sync_selections();
}

// Only slot 1 in use, and it is this machine's.
void single_slot() {
    NetSession& n = g_net_session;
    // A slot id of -1 marks the slot as unused. Slot 1 is cleared here too and filled in below, so
    // the loop has to come first.
    for (int32_t slot = 1; slot <= MAX_PLAYER_SLOTS; ++slot) n.slot_dpid[slot] = -1;
    n.local_slot = 1;
    // Without a network id the slot still needs a value other than -1 to count as taken, so 1
    // stands in.
    n.slot_dpid[1] = n.local_dpid != 0 ? n.local_dpid : 1;
}

// A keep is known by a building slot above 0; a lord without a record has none.
bool lord_has_keep(int32_t lord) {
    const LordRecord* r = g_lords_state.lord(lord);
    return r != nullptr && r->key_buildings[KEY_BUILDING_KEEP].slot > 0;
}

// The map's own text, held in the save header values, so it is saved and loaded with the map.
const char* description_text() { return g_save_file_reader.game.briefing_text; }

// The description taken from the message library, or null when the map
// has its own text.
const char16_t* description_message() {
    const SaveHeaderValues& h = g_save_file_reader.game;
    if (h.briefing_from_library == 0) return nullptr;
    return g_message_library.message_text(static_cast<int32_t>(h.briefing_message));
}

// Measures with the same font (17) and wrap width as description_box_draw. If one of them changes
// the other must follow, or the scroll range no longer fits the text.
int32_t description_wrapped_height() {
    if (const char16_t* message = description_message())
        return g_text_system.font_draw_wrapped_wide(17, message, 0, 0, DESCRIPTION_WRAP, 0, 0, WRAP_HEIGHT);
    return g_text_system.draw_wrapped_text_lines(17, description_text(), 0, 0, DESCRIPTION_WRAP, 0, 0, WRAP_HEIGHT);
}

// A text 300 pixels high gives 300 - 231 = 69; one of 231 or less gives 0 and cannot be scrolled.
int32_t description_scroll_range() { return std::max(0, description_text_height - DESCRIPTION_ROWS); }

// The clamp shortens the last step: with a range of 69, a fifth step of 14 from 56 stops at 69
// instead of 70.
void scroll_description(int32_t step) {
    description_scroll_offset = std::clamp(description_scroll_offset + step, 0, description_scroll_range());
}

// --- Screen 31: the new map's size -------------------------------------

void new_map_size_draw(int32_t id) {
    // The id is tested before it is used as an index, since id - 1 goes straight into the four
    // size choices.
    const CurrentControl& cc = current_control;
    if (id < 1 || id > 4) return;
    char text[24];
    std::snprintf(text, sizeof text, "%dx%d", static_cast<int>(MAP_SIZE_CHOICES[id - 1]),
                  static_cast<int>(MAP_SIZE_CHOICES[id - 1]));
    button_face(cc.hover != 0);
    draw_text(text, cc.x, cc.y + 10, cc.width, cc.hover ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 17, 0, 0);
}

void new_map_size_frame() {
    draw_frontend_picture(g_background);
    framed_title(20);
    preview_box(true, true);
}

// --- Screen 37: the scenario type ----------------------------------------

void scenario_type_draw(int32_t id) { text_button(id, true); }

void scenario_type_frame() {
    draw_frontend_picture(g_background);
    framed_title(27);
    preview_box(true, true);
}

// --- Screen 17: the editor menu --------------------------------------------

void editor_menu_enter(int32_t) {
    // Takes the keyboard away from whichever text field was being edited on the screen before.
    g_edit_fields.begin_text_field_edit(FIELD_IDLE);
    load_background();
    // A map loaded for editing from the builder menu's list.
    if (map_list_result == 1) {
        // Used up at once: on a later return to this menu the header must not be taken again, or
        // it would overwrite settings changed since.
        map_list_result = 0;
        map_ready = 1;
        map_named = 1;
        // Has to come before the multiplayer test below, because it sets map_multiplayer from the
        // loaded header.
        take_map_header();
    }
    if (map_multiplayer != 0) {
        // A multiplayer map's goods come from the game setup: neither its
        // lords nor the game keep start goods of their own.
        map_player_count = 0;
        for (int32_t lord = 1; lord <= MAX_PLAYER_SLOTS; ++lord) {
            if (lord_has_keep(lord)) ++map_player_count;
            if (LordRecord* r = g_lords_state.lord(lord))
                for (int32_t& good : r->start_goods) good = 0;
        }
        // The game's own start goods are separate from the lords' and are emptied as well.
        for (int32_t& good : g_lords_state.game.start_goods) good = 0;
    }
    description_text_height = 0;
    description_scroll_offset = 0;
    // Measured once here rather than on each frame; a description changed elsewhere gets its new
    // height when the menu is entered again.
    if (map_ready != 0) description_text_height = description_wrapped_height();
}

// Serves as both the redraw and the frame callback, so the whole background is painted again each
// time and nothing drawn may rely on the last frame.
void editor_menu_frame() {
    draw_frontend_picture(g_background);
    title_bar();
    if (map_ready != 0) {
        char title[320];
        if (map_multiplayer != 0)
            std::snprintf(title, sizeof title, "%s - %s", get_text(TEXT_GROUP_EDITOR, 13), map_name());
        else
            std::snprintf(title, sizeof title, "%s - %s - %s", get_text(TEXT_GROUP_EDITOR, 12),
                          get_text(TEXT_GROUP_EDITOR, type_item(scenario_type)), map_name());
        draw_text(title, ox() + 140, oy() + 23, 0, FRONTEND_TEXT_HIGHLIGHT, 17, 0, 0);
    }
    // The size label is left out while a panel or popup is open.
    preview_box(false, !something_open());
    if (game_paused > 0)
        draw_text(get_text(TEXT_GROUP_EDITOR, 38), ox() + 798, oy() + 576, -1, FRONTEND_TEXT_HIGHLIGHT, 17, 0, 0);
    // map_saved is a one-time signal: the save button clears it before opening the list, and once
    // it is seen here the map counts as unchanged and named. It is reset so that later edits are
    // not marked as saved.
    if (map_saved != 0) {
        map_modified = 0;
        map_saved = 0;
        map_named = 1;
    }
}

void description_box_draw(int32_t) {
    const CurrentControl& cc = current_control;
    const Display& d = display();
    shade_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 16);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    // The scroll column beside it.
    draw_rect_outline(cc.x + 370, cc.y + 5, cc.x + 390, cc.y + 240, d.ui_colours[COLOUR_BLACK]);
    // The box and the scroll column's outline are drawn even without a map; only the text needs
    // one.
    if (map_ready == 0) return;
    // The text moves up by its scroll and shows only on the box's rows
    // inside its frame; the clip rows are those of the store the glyphs
    // are drawn through.
    SpriteStore& store = g_text_system.sprites != nullptr ? *g_text_system.sprites : g_sprite_store;
    // The clip in force is kept so that it can be narrowed here and put back afterwards.
    const int32_t held_top = store.screen_clip[0], held_end = store.screen_clip[1];
    // The box's rows are intersected with the old clip, not put in its place, so the text cannot
    // spill past a limit already set by the caller.
    store.set_screen_clip(std::max(cc.y + 1, held_top), std::min(cc.y + cc.height - 1, held_end));
    // With a scroll of 28 the first line starts at cc.y - 17, above the clip's top at cc.y + 1,
    // and so is cut off.
    const int32_t x = cc.x + 5, y = cc.y + 11 - description_scroll_offset;
    if (const char16_t* message = description_message())
        g_text_system.draw_wrapped_wide_text(message, x, y, DESCRIPTION_WRAP, FRONTEND_TEXT_NORMAL, 17, 0);
    else g_text_system.draw_wrapped_text(description_text(), x, y, DESCRIPTION_WRAP, FRONTEND_TEXT_NORMAL, 17, 0);
    // Left out, this would cut everything drawn later to the description box.
    store.set_screen_clip(held_top, held_end);
}

void description_box_input(int32_t) {}

void draw_map_description_scrollbar(int32_t user_id, int32_t knob_position, int32_t value, int32_t knob_length,
                                    int32_t dragging) {
    ui_draw_scroll_bar(user_id, knob_position, value, knob_length, dragging);
}

// The map options are refused to a scenario with an invasion event, as
// their key (Alt+comma) refuses them.
bool map_options_usable() { return map_ready != 0 && !scenario_has_invasion(); }

// Decides how the buttons look. editor_menu_action tests these conditions again, so a new rule has
// to be added in both places.
bool editor_menu_usable(int32_t id) {
    switch (id) {
        case EDITOR_MENU_EDIT_MAP:
        case EDITOR_MENU_DESCRIPTION:
        case EDITOR_MENU_SAVE: return map_ready != 0;
        case EDITOR_MENU_OPTIONS: return map_options_usable();
        case EDITOR_MENU_SCENARIO: return map_ready != 0 && map_multiplayer == 0;
        default: return true;
    }
}

void editor_menu_draw(int32_t id) {
    // This button disappears when it cannot be used, where the others turn grey.
    if (id == EDITOR_MENU_SCENARIO && !editor_menu_usable(id)) return;
    // Ids -1 and -2 are the description's up and down arrows; they have no item in the text group,
    // so they are handled before text_button.
    if (id == -1 || id == -2) {
        const CurrentControl& cc = current_control;
        button_face(cc.hover != 0);
        draw_text(id == -1 ? "^" : "v", cc.x, cc.y + 3, cc.width, FRONTEND_TEXT_NORMAL, 18, 0, 0);
        return;
    }
    // This button is 30 high instead of 35, hence the other font and the smaller text offset.
    if (id == EDITOR_MENU_DESCRIPTION) text_button(id, editor_menu_usable(id), 18, 8);
    else text_button(id, editor_menu_usable(id));
}

// --- Screen 47: the castle builder -------------------------------------------

void editor_load_enter(int32_t) {
    g_edit_fields.begin_text_field_edit(FIELD_IDLE);
    load_background();
    // Each entry starts as "Untitled" again; saving from this screen sets the name flag.
    map_named = 0;
    map_size = g_world_map.playable_size;
}

void editor_load_frame() {
    // A castle is kept as type 0 on each frame, so a type chosen earlier in the map editor does
    // not carry over.
    scenario_type = 0;
    draw_frontend_picture(g_background);
    title_bar();
    // The instructions share their place with the hint box, at (18, 118) and 456 wide, so they
    // give way as soon as there is a hint.
    if (g_hint_line.kind == HINT_NONE)
        g_text_system.draw_wrapped_text(get_text(TEXT_GROUP_EDITOR, 37), ox() + 18, oy() + 118, 456,
                                        FRONTEND_TEXT_HIGHLIGHT, 17, 0);
    char title[320];
    std::snprintf(title, sizeof title, "%s - %s", get_text(TEXT_GROUP_EDITOR, 34), map_name());
    draw_text(title, ox() + 140, oy() + 23, 0, FRONTEND_TEXT_HIGHLIGHT, 17, 0, 0);
    preview_box(false, !something_open());
    // Unlike the editor menu, this leaves map_named alone: the save action here has set it
    // already.
    if (map_saved != 0) {
        map_modified = 0;
        map_saved = 0;
    }
    // Looked up on each frame, so the save buttons follow the castle without any message from the
    // editor.
    castle_has_keep = lord_has_keep(g_net_session.local_slot) ? 1 : 0;
}

void editor_load_draw(int32_t id) {
    // Only the two save buttons depend on the keep; New, Load and Edit stay usable without one.
    const bool saving = id == EDITOR_MENU_SAVE_EDITABLE || id == EDITOR_MENU_SAVE_PLAYABLE;
    text_button(id, !saving || castle_has_keep != 0);
}

// --- Screen 1: the pause panel -------------------------------------------------

void new_map_enter(int32_t) { load_background(); }

void editor_pause_enter(int32_t) {
    SpriteStore& store = g_sprite_store;
    store.bottom_slot_count = 0;
    g_pause_logo = store.load_image_to_pool("builder_logo.tgx");
}

// Paints the panel once, on a redraw; the frame callback is empty, so between redraws only the
// buttons paint themselves.
void editor_pause_redraw() {
    const Display& d = display();
    cover_screen_pattern();
    // Centres the 600 x 400 panel on the display: at 800 x 600 it starts at (100, 100). The logo,
    // the texts and the buttons are placed from the game origin instead.
    const int32_t left = (d.width - 600) / 2, top = (d.height - 400) / 2;
    fill_rect(left, top, left + 599, top + 399, d.ui_colours[COLOUR_WHITE]);
    draw_rect_outline(left, top, left + 599, top + 399, d.ui_colours[COLOUR_BLACK]);
    // The index is tested because the draw call needs a picture that was really loaded into the
    // pool.
    if (g_pause_logo >= 0) g_sprite_store.draw_pooled_image(g_pause_logo, ox() + 100, oy() + 100);
    draw_text("Corvane's", ox() + 400, oy() + 210, 0, 0x000080FF, 15, 0, 0);
    draw_text("Valdremark", ox() + 400, oy() + 248, 0, 0, 17, 0, 0);
    // The table's button positions are relative to the list's origin, so it is moved to the game
    // origin to line the buttons up with the logo and texts.
    g_ui_root.active_list->origin_x = ox();
    g_ui_root.active_list->origin_y = oy();
}

void editor_pause_frame() {}

void editor_pause_draw(int32_t id) {
    const CurrentControl& cc = current_control;
    const Display& d = display();
    const bool hover = cc.hover != 0;
    fill_rect(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[hover ? COLOUR_BLACK : COLOUR_WHITE]);
    draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, d.ui_colours[COLOUR_BLACK]);
    // Id 0, and any id other than 10 or 12, is labelled "Exit".
    const char* label = id == 10 ? "Continue" : id == 12 ? "Test map" : "Exit";
    draw_text(label, cc.x, cc.y + 6, cc.width, hover ? 0x000000FF : 0, 17, 0, 0);
}

// --- Popup 31: the map options ---------------------------------------------------

void map_options_draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    // The menu behind is darkened so the choices stand out.
    shade_rect(x + 12, y + 12, x + width - 13, y + height - 13, 24);
    draw_panel_frame(x, y, width, height, TEXT_GROUP_EDITOR, 40);
}

// Lights a button for two reasons, the pointer being over it or its choice being the current one,
// so the popup shows the map's settings without a separate mark.
void map_options_button_draw(int32_t id) {
    const CurrentControl& cc = current_control;
    bool lit = false;
    int32_t item = 0;
    switch (id) {
        case 12: {
            // Only a multiplayer map can be a King of the Hill map.
            if (map_multiplayer == 0) {
                // On a single-player map the button is blocked and nothing is drawn for it;
                // map_options_action refuses id 12 then as well.
                current_control.blocked = 1;
                return;
            }
            // Lit also while the flag is on, since this button is a switch and not one of a group
            // of choices.
            const bool on = cc.hover != 0 || map_king_of_hill != 0;
            button_face(on);
            draw_text("King of the Hill", cc.x, cc.y + 7, cc.width, on ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL,
                      17, 0, 0);
            return;
        }
        // Ids 10 and 11 are the two sides of one choice, so exactly one of them is lit.
        case 10: lit = map_multiplayer == 0, item = 41; break;
        case 11: lit = map_multiplayer != 0, item = 42; break;
        case 3:
        case 4:
        case 5:
        // Ids 3 to 6 stand for types 0 to 3: id 5 is lit while scenario_type is 2.
        case 6: lit = scenario_type == id - 3, item = type_item(id - 3); break;
        default: item = 43; break;
    }
    button_face(cc.hover != 0 || lit);
    draw_text(get_text(TEXT_GROUP_EDITOR, item), cc.x, cc.y + 7, cc.width,
              cc.hover || lit ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL, 17, 0, 0);
}

// Each table ends with an empty widget; new entries belong before it.
Widget g_new_map_size_table[] = {
    back_button(10, 430, new_map_size_action),
    drawn_button(75, 210, 300, 35, new_map_size_action, 1, new_map_size_draw),
    drawn_button(75, 255, 300, 35, new_map_size_action, 2, new_map_size_draw),
    drawn_button(75, 300, 300, 35, new_map_size_action, 3, new_map_size_draw),
    drawn_button(75, 345, 300, 35, new_map_size_action, 4, new_map_size_draw),
    {},
};

// A button whose hint goes to the screen's hint box.
Widget hinted(Widget w, int32_t tooltip) {
    // Works on a copy, so it can wrap any widget inside a table's initialiser.
    w.tooltip = tooltip;
    return w;
}

// The hint box: the hint line drawn wrapped in the box, and its ageing.
Widget hint_box(int32_t x, int32_t y, int32_t width, int32_t height) {
    Widget w = drawn_button(x, y, width, height, nullptr, 0, hint_line_widget_draw);
    // Turned from a button into a frame: it has no action and only shows text.
    w.kind = WIDGET_FRAME;
    return w;
}
// Has neither size nor draw callback; it is in a table only so that hint_line_age is called
// through the input callback. A screen with a hint box needs this entry too, or its hints do not
// age.
Widget hint_ageing() {
    Widget w;
    w.kind = WIDGET_FRAME;
    w.on_input = hint_line_age;
    return w;
}

Widget g_scenario_type_table[] = {
    back_button(10, 430, scenario_type_action),
    hint_ageing(),
    hint_box(200, 430, 550, 100),
    hinted(drawn_button(75, 210, 300, 35, scenario_type_action, EDITOR_MENU_SIEGE, scenario_type_draw), 314),
    hinted(drawn_button(75, 255, 300, 35, scenario_type_action, EDITOR_MENU_INVASION, scenario_type_draw), 315),
    hinted(drawn_button(75, 300, 300, 35, scenario_type_action, EDITOR_MENU_ECONOMIC, scenario_type_draw), 316),
    hinted(drawn_button(75, 345, 300, 35, scenario_type_action, EDITOR_MENU_FREE_BUILD, scenario_type_draw), 317),
    {},
};

// A frame whose input callback does nothing; scrolling is left to the slider and the arrow buttons
// beside it.
Widget description_box() {
    Widget w = drawn_button(50, 100, 365, 280, description_box_input, 0, description_box_draw);
    w.kind = WIDGET_FRAME;
    return w;
}

// The scroll column is made of three widgets that must stay flush: the up arrow from y 105, the
// slider from 125 for 195 pixels, and the down arrow from 320. Together they fill the outline that
// description_box_draw puts at 370 from the box's left edge.
Widget g_editor_menu_table[] = {
    back_button(10, 430, editor_menu_action),
    description_box(),
    {WIDGET_VSLIDER, 420, 125, 20, 195, nullptr, 0, nullptr, 20, WIDGET_STYLE_SLIDER, 0, map_description_scroll,
     draw_map_description_scrollbar},
    drawn_button(420, 105, 20, 20, editor_menu_action, -1, editor_menu_draw),
    drawn_button(420, 320, 20, 20, editor_menu_action, -2, editor_menu_draw),
    drawn_button(450, 520, 300, 35, editor_menu_action, EDITOR_MENU_EDIT_MAP, editor_menu_draw),
    drawn_button(450, 470, 300, 35, editor_menu_action, EDITOR_MENU_SAVE, editor_menu_draw),
    drawn_button(450, 420, 300, 35, editor_menu_action, EDITOR_MENU_SCENARIO, editor_menu_draw),
    drawn_button(450, 370, 300, 35, editor_menu_action, EDITOR_MENU_OPTIONS, editor_menu_draw),
    drawn_button(270, 342, 120, 30, editor_menu_action, EDITOR_MENU_DESCRIPTION, editor_menu_draw),
    {},
};

// The hint box covers the same area as the instructions drawn by editor_load_frame; move one and
// the other has to move with it.
Widget g_editor_load_table[] = {
    hinted(back_button(10, 460, editor_load_action), 344),
    hint_ageing(),
    hint_box(18, 118, 456, 378),
    // New and Load stand clear of the Back button's sprite.
    hinted(drawn_button(175, 420, 260, 35, editor_load_action, EDITOR_MENU_NEW, editor_load_draw), 345),
    hinted(drawn_button(175, 470, 260, 35, editor_load_action, EDITOR_MENU_LOAD, editor_load_draw), 346),
    hinted(drawn_button(450, 420, 300, 35, editor_load_action, EDITOR_MENU_SAVE_EDITABLE, editor_load_draw), 347),
    hinted(drawn_button(450, 470, 300, 35, editor_load_action, EDITOR_MENU_SAVE_PLAYABLE, editor_load_draw), 348),
    hinted(drawn_button(450, 520, 300, 35, editor_load_action, EDITOR_MENU_EDIT_MAP, editor_load_draw), 349),
    {},
};

// The ids are not in screen order: from top to bottom the buttons are 10, 12 and 0.
Widget g_editor_pause_table[] = {
    drawn_button(480, 440, 200, 25, editor_pause_action, 0, editor_pause_draw),
    drawn_button(480, 380, 200, 25, editor_pause_action, 10, editor_pause_draw),
    drawn_button(480, 410, 200, 25, editor_pause_action, 12, editor_pause_draw),
    {},
};

// Ids 10 and 11 choose single or multiplayer, 3 to 6 the scenario type, 12 switches King of the
// Hill and 17 closes the popup.
Widget g_map_options_table[] = {
    drawn_button(30, 95, 160, 27, map_options_action, 10, map_options_button_draw),
    drawn_button(210, 95, 160, 27, map_options_action, 11, map_options_button_draw),
    drawn_button(30, 145, 160, 27, map_options_action, 3, map_options_button_draw),
    drawn_button(210, 145, 160, 27, map_options_action, 4, map_options_button_draw),
    drawn_button(30, 185, 160, 27, map_options_action, 5, map_options_button_draw),
    drawn_button(210, 185, 160, 27, map_options_action, 6, map_options_button_draw),
    drawn_button(120, 215, 160, 27, map_options_action, 12, map_options_button_draw),
    drawn_button(120, 250, 160, 27, map_options_action, 17, map_options_button_draw),
    {},
};
WidgetList g_map_options_list(g_map_options_table);

// Kept at file level because the screens are registered by reference and must outlive the call
// that registers them.
Screen g_screen_pause, g_screen_menu, g_screen_size, g_screen_type, g_screen_load;

}  // namespace

// These lists have to stay below their tables: globals in one source file are initialised in order
// of definition, and the tables are filled by function calls at start-up.
WidgetList g_editor_menu_list(g_editor_menu_table);
WidgetList g_new_map_size_list(g_new_map_size_table);
WidgetList g_scenario_type_list(g_scenario_type_table);
WidgetList g_editor_load_list(g_editor_load_table);
WidgetList g_editor_pause_list(g_editor_pause_table);

// Gives code outside this file access to the box's drawing, which is local to it.
void draw_map_description_box(int32_t user_id) { description_box_draw(user_id); }

// The slider's callback: sub_command tells whether it asks for its range and value, reports a new
// value or asks for a step. The range is worked out anew on each call, so it follows a changed
// text height.
void map_description_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    const int32_t range = description_scroll_range();
    switch (sub_command) {
        case SLIDER_INIT:
        case SLIDER_REFRESH:
            *min = 0;
            *max = range;
            *value = std::clamp(description_scroll_offset, 0, range);
            break;
        case SLIDER_PAGED:
        // The slider has already moved here; its value is only taken over, within the range.
        case SLIDER_DRAGGED: description_scroll_offset = std::clamp(*value, 0, range); break;
        // Away from the user moves the text back by 14 pixels, towards the user forward. The new
        // offset is returned so that the knob follows.
        case SLIDER_WHEEL_AWAY:
        case SLIDER_WHEEL_TOWARD:
            scroll_description(sub_command == SLIDER_WHEEL_AWAY ? -DESCRIPTION_STEP : DESCRIPTION_STEP);
            *value = description_scroll_offset;
            break;
        // Only answers with the size of a page; the offset itself changes when SLIDER_PAGED
        // arrives.
        case SLIDER_PAGE_STEP: *value = DESCRIPTION_PAGE; break;
        default: break;
    }
}

// snprintf would silently cut a longer notice, so the length, with its ending zero, is checked
// while compiling.
static_assert(sizeof NOTHING_TO_BUILD_NOTICE <= sizeof g_file_panel_notice, "the notice fits the list's line");
static_assert(sizeof NO_GRANARY_NOTICE <= sizeof g_file_panel_notice, "the notice fits the list's line");

// One unit of any of the listed goods is enough to return false. Multiplayer maps and type 0
// scenarios are exempt and get no notice.
bool map_gives_nothing_to_build() {
    if (map_multiplayer != 0 || scenario_type == 0) return false;
    const int32_t* goods = g_scenario.starting_goods;
    for (int32_t good : {GOOD_WOOD, GOOD_STONE, GOOD_IRON, GOOD_PITCH, GOOD_PITCH_MARKET, GOOD_GOLD})
        if (goods[good] > 0) return false;
    return true;
}

const char* nothing_to_build_notice() {
    // The single-player lord's keep and granary on the map.
    constexpr int32_t LORD = 1;
    // Both are gathered over the whole table, since the structures may stand in any order.
    bool keep = false, granary = false;
    // Slot 0 is skipped: it stands for "no structure", as in lord_has_keep, where only slots above
    // 0 count.
    for (int32_t k = 1; k < STRUCTURE_SLOTS; ++k) {
        const Structure& b = g_structure_table.slots[k];
        if (b.state == STRUCTURE_FREE || b.owner != LORD) continue;
        keep = keep || (b.type >= BUILDING_KEEP_1 && b.type <= BUILDING_KEEP_5);
        granary = granary || b.type == BUILDING_GRANARY;
    }
    // Only a keep without a granary gets the granary notice. With no keep, or with both, the
    // general one is used, which fits because the caller has already found the goods empty.
    return keep && !granary ? NO_GRANARY_NOTICE : NOTHING_TO_BUILD_NOTICE;
}

// Fills the header values in memory and writes no file. It has to run after the globals change and
// before the map is saved.
void store_map_header() {
    SaveHeaderValues& h = g_save_file_reader.game;
    // Section 4 marks a multiplayer map and its players; section 6's first
    // word is the King of the Hill (computer-lord) flag.
    h.map_option_first = map_multiplayer != 0 ? 1 : 0;
    // For a single-player map neither the count nor map_option_last is touched; map_option_first
    // being 0 already tells it apart.
    if (map_multiplayer != 0) {
        // Its players: the lords given a keep.
        map_player_count = 0;
        for (int32_t lord = 1; lord <= MAX_PLAYER_SLOTS; ++lord)
            if (lord_has_keep(lord)) ++map_player_count;
        h.map_option_last = static_cast<uint32_t>(map_player_count);
    }
    // The hill flag needs both globals, so a flag left on after switching to single-player is
    // stored as 0.
    h.multiplayer = map_multiplayer != 0 && map_king_of_hill != 0 ? 1 : 0;
    // Clamped before the cast, since a negative value would become a huge unsigned one.
    h.scenario_type = static_cast<uint32_t>(std::clamp(scenario_type, 0, 3));
    h.map_kind = static_cast<uint32_t>(std::clamp(map_save_kind, 0, 2));
    h.settings_word = army_purchase_map != 0 ? 1 : 0;
}

// The reverse of store_map_header, for a map that has just been loaded. With (map_option_first,
// multiplayer) of (1, 1) it is a hill map, with (1, 0) plain multiplayer, with (0, 1) multiplayer
// without the hill and with (0, 0) single-player.
void take_map_header() {
    const SaveHeaderValues& h = g_save_file_reader.game;
    // Maps saved by earlier editors marked a multiplayer map in section 6
    // alone: such a map is a multiplayer map without the hill.
    map_multiplayer = h.map_option_first != 0 || h.multiplayer != 0 ? 1 : 0;
    map_king_of_hill = h.map_option_first != 0 && h.multiplayer != 0 ? 1 : 0;
    // An unknown type leaves the current one as it is, while an unknown map kind below falls back
    // to 0.
    if (h.scenario_type <= 3) scenario_type = static_cast<int32_t>(h.scenario_type);
    map_save_kind = h.map_kind <= 2 ? static_cast<int32_t>(h.map_kind) : 0;
    // Comes from the world and not from the header, so the world has to be loaded before this is
    // called.
    map_size = g_world_map.playable_size;
}

// Builds the new map in full before leaving the screen: size, tiles, regions, one game tick, the
// derived tables, the minimap, and last the cleared header values.
void new_map_size_action(int32_t id) {
    if (something_open()) return;
    reset_mouse_clicks();
    if (id == EDITOR_MENU_BACK) {
        set_screen(SCREEN_BUILDER_MENU, 0);
        return;
    }
    if (id < 1 || id > 4) return;
    map_size = MAP_SIZE_CHOICES[id - 1];
    // Cleared so that editor_menu_enter does not take the new map for one loaded from the list and
    // mark it as named.
    map_list_result = 0;
    WorldMap& m = g_world_map;
    // The size comes first, because the tile refresh and the region labels below are worked out
    // from it.
    m.set_playable_size(map_size);
    m.mark_all_tiles_dirty();
    g_tile_searcher.refresh_all_tiles();
    // The regions at once: the border rings of the new size are walls to
    // them, and a map saved before the next due relabelling keeps them.
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    m.blend_request = 1;
    m.request_relight();
    // One tick, so that the state derived from the new map exists.
    run_game_tick();
    // These counts and marks are rebuilt after the tick, from the state it has just produced.
    for (int32_t row = 0; row < 40; ++row) recount_sector_row(row);
    derive_sector_marks();
    derive_sector_marks_second();
    compute_force_points();
    minimap_rebuild_terrain_band(0, 100);
    minimap_rebuild_feature_band(0, 100);
    world_view_clamp();
    SaveHeaderValues& h = g_save_file_reader.game;
    // The header still holds the last map's description; both its library reference and its own
    // text are emptied.
    h.briefing_from_library = 0;
    h.briefing_message = 0;
    h.briefing_text[0] = '\0';
    map_save_kind = 0;
    map_named = 0;
    map_modified = 0;
    // The builder menu's new landscape is a multiplayer map, ready at once
    // for the editor's menu; its new scenario a single-player map, whose
    // type comes next.
    map_multiplayer = new_map_kind == NEW_MAP_LANDSCAPE ? 1 : 0;
    map_king_of_hill = 0;
    // Must follow the assignments above, since it copies them into the header.
    store_map_header();
    if (map_multiplayer != 0) {
        map_ready = 1;
        set_screen(SCREEN_EDITOR_MENU, 0);
    } else {
        // map_ready is left alone on this path; scenario_type_action sets it once the type is
        // known.
        set_screen(SCREEN_SCENARIO_TYPE, 0);
    }
}

// Turns the button's id into type 0 to 3. Back returns to the size screen and leaves the current
// type unchanged.
void scenario_type_action(int32_t id) {
    if (something_open()) return;
    reset_mouse_clicks();
    int32_t type = -1;
    switch (id) {
        case EDITOR_MENU_BACK: set_screen(SCREEN_NEW_MAP_SIZE, 0); return;
        case EDITOR_MENU_SIEGE: type = 0; break;
        case EDITOR_MENU_INVASION: type = 1; break;
        case EDITOR_MENU_ECONOMIC: type = 2; break;
        case EDITOR_MENU_FREE_BUILD: type = 3; break;
        default: return;
    }
    scenario_type = type;
    // Stored at once, so the header already has the type when the editor menu opens.
    store_map_header();
    map_ready = 1;
    set_screen(SCREEN_EDITOR_MENU, 0);
}

void editor_menu_action(int32_t id) {
    if (something_open()) return;
    g_editor_tools.editor_unit_count = 1;
    reset_mouse_clicks();
    switch (id) {
        case EDITOR_MENU_BACK: leave_for_builder_menu(); return;
        case EDITOR_MENU_EDIT_MAP: {
            if (map_ready == 0) return;
            // Opening the editor already counts as a change, so leaving the menu afterwards asks
            // the question even if nothing was edited.
            map_modified = 1;
            g_world_map.pointer_mode = 0;
            g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
            g_game_facts.mission = MISSION_MAP_EDITOR;
            clear_selections();
            // Editing is done alone as slot 1, so slots left from a network game are emptied
            // before the view opens.
            single_slot();
            g_screen_state.editor_page = map_multiplayer != 0 ? EDITOR_PAGE_MULTI : EDITOR_PAGE_SINGLE;
            set_screen(SCREEN_EDITOR_VIEW, 0);
            return;
        }
        case EDITOR_MENU_SCENARIO:
            // Tests multiplayer as well as readiness, although the button is not drawn in that
            // case.
            if (map_ready == 0 || map_multiplayer != 0) return;
            map_modified = 1;
            set_screen(SCREEN_SCENARIO_EDITOR, 0);
            return;
        case EDITOR_MENU_DESCRIPTION: {
            if (map_ready == 0) return;
            map_modified = 1;
            SaveHeaderValues& h = g_save_file_reader.game;
            // Typing may reach 1000 characters; 999 of them are written back.
            g_help_viewer.typing_limit = DESCRIPTION_TYPING_LIMIT;
            // The text must be handed over before it is emptied below; the other way round the
            // editor would open with nothing in it.
            open_help_text_editor(0);
            set_help_text(h.briefing_text, DESCRIPTION_LIMIT);
            // The editor holds the text now: the description is empty (and
            // the map's own text) until the editor writes it back.
            h.briefing_text[0] = '\0';
            h.briefing_from_library = 0;
            // No text, no scroll range: the slider and arrows stay at 0 until the height is
            // measured again.
            description_text_height = 0;
            description_scroll_offset = 0;
            return;
        }
        case EDITOR_MENU_SAVE:
            if (map_ready == 0) return;
            // The map is saved as an editable map of its kind; the name field
            // keeps its name for the next save.
            scenario_classify();
            store_map_header();
            // Cleared before the list opens, so a signal left from an earlier save cannot mark
            // this map as saved.
            map_saved = 0;
            g_menu_panel_stack.redraw_on_close = 1;
            list_maps(POPUP_SAVE_GAME);
            // The author hears it before saving: a lord of this map would
            // have nothing to build with.
            if (map_gives_nothing_to_build())
                std::snprintf(g_file_panel_notice, sizeof g_file_panel_notice, "%s", nothing_to_build_notice());
            return;
        case EDITOR_MENU_OPTIONS:
            // The grey button can still be clicked, so the rule is applied here too.
            if (!map_options_usable()) return;
            open_popup(g_popup_main, POPUP_MAP_SAVE_OPTIONS, 0);
            return;
        case -1: scroll_description(-DESCRIPTION_STEP); return;
        case -2: scroll_description(DESCRIPTION_STEP); return;
        default: return;
    }
}

// The castle builder's actions. New and Edit both end in the editor, Load and the two saves open a
// file list and stay on this screen.
void editor_load_action(int32_t id) {
    if (something_open()) return;
    g_editor_tools.editor_unit_count = 1;
    reset_mouse_clicks();
    switch (id) {
        case EDITOR_MENU_BACK: leave_for_builder_menu(); return;
        case EDITOR_MENU_NEW: {
            g_world_map.reset_world_for_new_map();
            // The load call takes no path, so the path has to be made first. The || keeps that
            // order and skips the load if the path fails; either failure returns without entering
            // the editor.
            if (!g_file_paths.make_data_path(FOLDER_MAPS, "mission22.map") ||
                g_save_file_reader.load_saved_game(g_save_chunk_table) != SAVE_OK)
                return;
            // Needs the version of the file just read, so it can only follow a successful load.
            g_world_map.rebuild_world_after_load(g_save_file_reader.loaded_version);
            outcome_popup_state = 0;
            // Comes before the gold and stone are given below, so the reset does not undo them.
            g_lords_state.reset_lords_state();
            // No person counted until the next tick's count finds them.
            g_chimp_manager.high_water = 0;
            clear_selections();
            scenario_type = 0;
            army_purchase_map = 1;
            // The local slot may have no lord record; the start goods are skipped then and the
            // rest goes on.
            if (LordRecord* local = g_lords_state.lord(g_net_session.local_slot)) {
                local->start_goods[GOOD_GOLD] = 1500;
                local->start_goods[GOOD_STONE] = 1000;
                local->editor_moat_count = 0;
                local->editor_ditch_count = 0;
            }
            scenario_apply_start_values();
            siege_ai_reset();
            castle_has_keep = 1;
            // A new castle goes straight on into the editor, with the same steps as editing the
            // present one.
            [[fallthrough]];
        }
        case EDITOR_MENU_EDIT_MAP:
            map_modified = 1;
            g_world_map.pointer_mode = 0;
            g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
            clear_selections();
            single_slot();
            g_game_facts.mission = MISSION_CASTLE_BUILDER;
            // Mode, slot and mission are set before this call. No set_screen follows here, unlike
            // when the map editor is entered.
            editor_tool_action(TOOL_TEST_RUN);
            castle_has_keep = 1;
            return;
        case EDITOR_MENU_LOAD:
            map_list_result = 0;
            g_menu_panel_stack.redraw_on_close = 1;
            // Editable castles are loaded from the same kind of list that the editable save below
            // uses; playable ones are saved to the list of ordinary maps.
            list_temp_maps(POPUP_LOAD_GAME);
            castle_has_keep = 1;
            return;
        case EDITOR_MENU_SAVE_EDITABLE:
        case EDITOR_MENU_SAVE_PLAYABLE:
            if (castle_has_keep == 0) return;
            scenario_type = 0;
            scenario_classify();
            map_saved = 0;
            // Has to be set before store_map_header, which copies it: 0 for the editable save, 1
            // for the playable one.
            map_save_kind = id == EDITOR_MENU_SAVE_EDITABLE ? 0 : 1;
            store_map_header();
            g_menu_panel_stack.redraw_on_close = 1;
            if (id == EDITOR_MENU_SAVE_EDITABLE) list_temp_maps(POPUP_SAVE_GAME);
            else list_maps(POPUP_SAVE_GAME);
            // Set here because this screen's frame, unlike the editor menu's, does not do it when
            // the save is done.
            map_named = 1;
            return;
        default: return;
    }
}

// Exit sets the display's quit state and does not change the screen itself.
void editor_pause_action(int32_t id) {
    reset_mouse_clicks();
    switch (id) {
        case 0: g_display.quit_state = 1; return;
        // A panel with only a way out of the program would be a dead end:
        // Continue goes back to the editor, Test map runs the map.
        case 10: set_screen(SCREEN_EDITOR_VIEW, 0); return;
        case 12: editor_test_run_button(-101); return;
        default: return;
    }
}

// Each choice takes effect and is stored in the header at once, so there is nothing to confirm or
// undo when the popup closes.
void map_options_action(int32_t id) {
    reset_mouse_clicks();
    switch (id) {
        case 10:
        // The hill flag is not touched here: switching to single-player and back brings the
        // earlier choice back.
        case 11: map_multiplayer = id == 11 ? 1 : 0; break;
        case 12:
            if (map_multiplayer == 0) return;
            map_king_of_hill = map_king_of_hill != 0 ? 0 : 1;
            break;
        case 3:
        case 4:
        case 5:
        // Id 4 gives type 1. The result stays within 0 to 3 because only ids 3 to 6 reach this.
        case 6: scenario_type = id - 3; break;
        // Returns before the lines below, so closing the popup does not by itself mark the map as
        // changed.
        case 17: open_popup(g_popup_main, POPUP_NONE, 0); return;
        default: return;
    }
    map_modified = 1;
    store_map_header();
}

// Has to run before set_screen is used with any of these screens. Four of them pass one function
// as both redraw and frame and so repaint fully; the pause panel has separate ones and stays as
// painted.
void register_editor_menu_screens() {
    register_screen(g_screen_pause, SCREEN_EDITOR_PAUSE, editor_pause_enter, editor_pause_redraw, editor_pause_frame);
    register_screen(g_screen_menu, SCREEN_EDITOR_MENU, editor_menu_enter, editor_menu_frame, editor_menu_frame);
    register_screen(g_screen_size, SCREEN_NEW_MAP_SIZE, new_map_enter, new_map_size_frame, new_map_size_frame);
    register_screen(g_screen_type, SCREEN_SCENARIO_TYPE, new_map_enter, scenario_type_frame, scenario_type_frame);
    register_screen(g_screen_load, SCREEN_EDITOR_LOAD, editor_load_enter, editor_load_frame, editor_load_frame);
}

// Ties the popup's id to its drawing and its buttons, which must be done before
// EDITOR_MENU_OPTIONS opens it.
void register_map_options_popup() { set_popup_content(POPUP_MAP_SAVE_OPTIONS, map_options_draw, &g_map_options_list); }

}  // namespace vk
