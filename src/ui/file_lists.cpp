/*
 * Lists saved games or maps in a popup panel, with sorting, scrolling and a preview picture, and
 * carries out the load or save the player picks there. A list function fills the shared panel
 * state and the file table, then opens the load or save panel, whose widgets call back into the
 * code here. A chosen load or save is checked, noted in the panel's question value and handed to
 * the progress popup, whose action then does the work. In a networked game the panel queues a
 * command for the machines instead. Rows, positions and entries differ: a row plus the scroll
 * offset gives a position, and the sorted index turns that into an entry of the file table.
 */
#include "ui/file_lists.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "military/selection.h"
#include "military/sync_selection.h"
#include "net/chore_types.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/files/data_paths.h"
#include "platform/files/file_paths.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_director.h"
#include "platform/text/fonts.h"
#include "missions/message_queue.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "ui/editor_menus.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/ingame/game_views.h"
#include "ui/overlays.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "world/minimap.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace vk {

char g_file_panel_notice[128] = {};
// Becomes 1 when a load has succeeded and -1 when the player leaves the list with Back.
int32_t map_list_result = 0;
int32_t map_saved = 0;

namespace {

// Most button ids double as item numbers in this text group, so changing an id also changes its
// label.
constexpr int32_t LABEL_GROUP = 74;
constexpr int32_t COLOUR_HOVERED = 0x00CCFAFF;
constexpr int32_t COLOUR_NORMAL = 0x00C2F0EB;
constexpr int32_t COLOUR_UNAVAILABLE = 0x007F7F7F;
// Two clicks on one list position less than this many milliseconds apart count as a double click.
constexpr uint32_t DOUBLE_CLICK_MS = 500;

uint32_t now_ms() { return host_millis(); }

bool networked() { return g_net_session.networked != 0; }

bool g_preview_shown = false;  // the selected entry's preview picture is built

// A networked save whose copy every machine holds: no machine answered the
// host's check of the listed save that it lacks it or holds another
// (CHORE_SAVE_MISSING marks the entry in the session). Any other list:
// every entry.
bool entry_available(int32_t entry) {
    // An entry outside the list counts as available here, so callers must rule out -1 themselves
    // before they act on it.
    if (!networked() || entry < 0 || entry >= MENU_LIST_ENTRIES) return true;
    // The session keeps answers for the first NET_LIST_ENTRIES entries; later ones go by list_aux
    // alone.
    const bool answered_missing = entry < NET_LIST_ENTRIES && g_net_session.save_available[entry] == 0;
    return g_menu_panel_stack.list_aux[entry] != 0 && !answered_missing;
}

void set_notice(const char* text) {
    // A null text clears the notice, and a text longer than the buffer is cut to 127 characters.
    std::snprintf(g_file_panel_notice, sizeof g_file_panel_notice, "%s", text ? text : "");
}

// The extension of the list's files, by the screen that shows it.
const char* list_extension() {
    // The map flag is tested before the network, so maps keep their own extension in a networked
    // session too.
    const MenuPanelStack& m = g_menu_panel_stack;
    if (m.map_list) return m.temp_list ? ".tmp" : ".map";
    return networked() ? ".msv" : ".sav";
}

int32_t list_folder() { return g_menu_panel_stack.map_list ? FOLDER_MAPS : FOLDER_SAVES; }

// Stamps each listed file's last-write time into its entry's tag.
void stamp_file_dates(int32_t folder, const char* extension) {
    FilePaths& p = g_file_paths;
    for (int32_t i = 0; i < p.file_count; ++i) {
        // A file that can't be found or examined keeps the tag 0, which sorts as the oldest date.
        p.file_tags[i] = 0;
        const std::string name = std::string(data_folder_prefix(folder)) + p.file_list[i] + extension;
        std::string path;
        struct stat st {};
        if (!resolve_data_path(name.c_str(), path) || ::stat(path.c_str(), &st) != 0) continue;
        std::tm t{};
        const std::time_t when = st.st_mtime;
        localtime_r(&when, &t);
        // The C library counts years from 1900 and months from 0, hence the two corrections.
        // Seconds are dropped, so files written within the same minute compare as equal.
        p.file_tags[i] =
            static_cast<int32_t>(pack_file_date(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min));
    }
}

// Takes its count from the file table, so the files must be listed first. The index starts as the
// identity: position i shows entry i until a sort rearranges it.
void reset_list_state() {
    MenuPanelStack& m = g_menu_panel_stack;
    m.file_count = g_file_paths.file_count;
    for (int32_t i = 0; i < m.file_count; ++i) {
        m.list_index[i] = i;
        m.list_aux[i] = 1;
    }
    // 0 is the listed order, 1 its reverse, 2 newest first and 3 oldest first; file_list_sort
    // moves between them.
    m.sort_state = 0;
    m.top_row = 0;
    m.selected_row = m.file_count > 0 ? 0 : -1;
    m.last_click_entry = -1;
    // With a file selected, -1 differs from its position and makes load_panel_draw read the
    // picture. In an empty list the position is -1 as well, so nothing is read there and the flag
    // below has to be cleared here.
    m.preview_entry = -1;
    m.last_click_time = 0;
    m.visible_rows = MENU_LIST_ROWS;
    // A new list shows no picture until its selected entry's is read: an
    // empty list none, never the picture of a map listed before.
    g_preview_shown = false;
    set_notice("");
}

void open_list(int32_t panel) {
    if (panel == POPUP_SAVE_GAME) {
        push_menu_panel(POPUP_SAVE_GAME);
        EditFieldSet& f = g_edit_fields;
        // The field lock is lifted just while the name field becomes the edited one, then put back
        // as it was.
        const int32_t held = f.field_locked;
        f.field_locked = 0;
        f.begin_text_field_edit(FIELD_SAVE_NAME);
        f.text_field_caret_to_end();
        f.field_locked = held;
    } else {
        push_menu_panel(POPUP_LOAD_GAME);
    }
    // Sorting by date from the fresh state 0 gives newest first, so the first selected row is the
    // latest file.
    file_list_sort(1);
}

// The order matters: the flags tell list_folder and list_extension what the list holds, the dates
// need the listed names, and the panel's state needs the final count before the list opens and is
// sorted.
void fill_list(int32_t panel, int32_t folder, const char* extension, bool maps, bool temp) {
    MenuPanelStack& m = g_menu_panel_stack;
    g_cursor_set.busy = 1;
    m.map_list = maps ? 1 : 0;
    m.temp_list = temp ? 1 : 0;
    const std::string pattern = std::string(data_folder_prefix(folder)) + "*" + extension;
    g_file_paths.list_files(pattern.c_str());
    if (maps) build_map_file_list();
    stamp_file_dates(folder, extension);
    reset_list_state();
    g_cursor_set.busy = 0;
    open_list(panel);
}

// The highest scroll offset, at which the last file stands on the bottom row; 0 when the files fit
// without scrolling.
int32_t scroll_max() { return std::max(0, g_menu_panel_stack.file_count - MENU_LIST_ROWS); }

// The file of the selected entry, with the list's folder and extension;
// false when no row is selected.
bool selected_file(std::string& name) {
    const MenuPanelStack& m = g_menu_panel_stack;
    if (m.selected_row < 0) return false;
    // The selection is a row on the panel, not a file: row 3 in a list scrolled by 10 is position
    // 13, and scrolling on by one makes it position 14. The name returned is bare; callers add
    // folder and extension through make_path.
    const int32_t entry = file_list_entry(m.top_row + m.selected_row);
    if (entry < 0) return false;
    name = g_file_paths.file_list[entry];
    return true;
}

// The path is kept in g_file_paths, and calls such as file_exists take no name, so it must be made
// right before them.
bool make_path(int32_t folder, const std::string& name, const char* extension) {
    return g_file_paths.make_data_path(folder, (name + extension).c_str());
}

const char* load_error_text(int32_t code) {
    switch (code) {
        case SAVE_ERR_OPEN: return "the file could not be read";
        case SAVE_ERR_TRUNCATED: return "the file is cut short";
        case SAVE_ERR_CHUNK_BLOCK: return "the file is damaged";
        case SAVE_ERR_CHUNK_INVALID: return "the file holds values out of range";
        case SAVE_ERR_FILE_TOO_LARGE: return "the file is too large";
        case SAVE_ERR_NO_MEMORY: return "there is not enough memory";
        // Every code without a case of its own ends here, so a new error code needs a case to get
        // its own text.
        default: return "the file is not a saved game of this version";
    }
}

void row_draw(int32_t row);
void header_draw(int32_t column);
void label_draw(int32_t id);
void save_name_draw(int32_t id);
void scroll_draw(int32_t id, int32_t pos, int32_t value, int32_t knob, int32_t dragging);
void load_panel_draw(int32_t x, int32_t y, int32_t w, int32_t h);
void save_panel_draw(int32_t x, int32_t y, int32_t w, int32_t h);
void progress_panel_draw(int32_t x, int32_t y, int32_t w, int32_t h);

// Row r lies 20 pixels below the one before: row 0 starts at y 55 and row 15 at 355, ending just
// above the frame line at 376. The row number is the user id that both the click and the draw
// callback receive.
#define VK_ROW(r, click) \
    { WIDGET_BUTTON, 310, 55 + 20 * (r), 340, 20, click, r, row_draw, 0, WIDGET_STYLE_DRAWN }
// The parts both lists share. The arrows use the ids -1 and -2, which can't collide with text
// items, and the two headers hand their column number straight to file_list_sort.
#define VK_LIST_COMMON                                                                                           \
    {                                                                                                            \
        WIDGET_VSLIDER,   651,        55, 20, 300, nullptr, 0, nullptr, 20, WIDGET_STYLE_SLIDER, 0,              \
        file_list_scroll, scroll_draw},                                                                          \
        {WIDGET_REPEAT_BUTTON, 651, 34, 20, 20, file_panel_action, -1, label_draw, 0, WIDGET_STYLE_DRAWN},       \
        {WIDGET_REPEAT_BUTTON, 651, 357, 20, 20, file_panel_action, -2, label_draw, 0, WIDGET_STYLE_DRAWN},      \
        {WIDGET_BUTTON, 310, 34, 200, 20, file_list_sort, 0, header_draw, 0, WIDGET_STYLE_DRAWN},                \
        {WIDGET_BUTTON, 510, 34, 140, 20, file_list_sort, 1, header_draw, 0, WIDGET_STYLE_DRAWN}, {              \
        WIDGET_BUTTON, 50, 350, 210, 27, file_panel_action, PANEL_BUTTON_BACK, label_draw, 0, WIDGET_STYLE_DRAWN \
    }

// The Load button's id 2 is the action that a double click on a row also calls. The empty entry
// ends the table.
Widget g_load_table[] = {
    VK_LIST_COMMON,
    {WIDGET_BUTTON, 50, 310, 210, 27, file_panel_action, 2, label_draw, 0, WIDGET_STYLE_DRAWN},
    VK_ROW(0, file_row_click),
    VK_ROW(1, file_row_click),
    VK_ROW(2, file_row_click),
    VK_ROW(3, file_row_click),
    VK_ROW(4, file_row_click),
    VK_ROW(5, file_row_click),
    VK_ROW(6, file_row_click),
    VK_ROW(7, file_row_click),
    VK_ROW(8, file_row_click),
    VK_ROW(9, file_row_click),
    VK_ROW(10, file_row_click),
    VK_ROW(11, file_row_click),
    VK_ROW(12, file_row_click),
    VK_ROW(13, file_row_click),
    VK_ROW(14, file_row_click),
    VK_ROW(15, file_row_click),
    {},
};
// The frame of no size gives save_enter_check a place to run, so Enter works like the Save button.
// The name box has no action, since open_list has already made its field the edited one.
Widget g_save_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, save_enter_check, 0},
    VK_LIST_COMMON,
    {WIDGET_BUTTON, 50, 310, 210, 27, file_panel_action, 3, label_draw, 0, WIDGET_STYLE_DRAWN},
    {WIDGET_BUTTON, 55, 170, 200, 27, nullptr, 0, save_name_draw, 0, WIDGET_STYLE_DRAWN},
    VK_ROW(0, save_row_click),
    VK_ROW(1, save_row_click),
    VK_ROW(2, save_row_click),
    VK_ROW(3, save_row_click),
    VK_ROW(4, save_row_click),
    VK_ROW(5, save_row_click),
    VK_ROW(6, save_row_click),
    VK_ROW(7, save_row_click),
    VK_ROW(8, save_row_click),
    VK_ROW(9, save_row_click),
    VK_ROW(10, save_row_click),
    VK_ROW(11, save_row_click),
    VK_ROW(12, save_row_click),
    VK_ROW(13, save_row_click),
    VK_ROW(14, save_row_click),
    VK_ROW(15, save_row_click),
    {},
};
// Nothing here waits for a click: the frame's action starts the load or save that the panel
// announces.
Widget g_progress_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, progress_panel_action, 0},
    {},
};

#undef VK_ROW
#undef VK_LIST_COMMON

WidgetList g_load_list(g_load_table);
WidgetList g_save_list(g_save_table);
WidgetList g_progress_list(g_progress_table);

const PopupContent LIST_CONTENT[] = {
    {POPUP_LOAD_GAME, load_panel_draw, &g_load_list},
    {POPUP_SAVE_GAME, save_panel_draw, &g_save_list},
    {POPUP_PROGRESS, progress_panel_draw, &g_progress_list},
};

// Takes place and hover state from current_control, so it works only while a widget is being
// drawn. An unavailable button never lights up under the mouse.
void text_box(const char* text, bool available, bool hover_allowed) {
    const CurrentControl& cc = current_control;
    const bool hover = hover_allowed && available && cc.hover;
    text_button_face(hover);
    draw_text(text, cc.x, cc.y + 7, cc.width,
              !available ? COLOUR_UNAVAILABLE
              : hover    ? COLOUR_HOVERED
                         : COLOUR_NORMAL,
              18, 0, 0);
}

void label_draw(int32_t id) {
    const MenuPanelStack& m = g_menu_panel_stack;
    if (id == -1 || id == -2) {
        text_box(id == -1 ? "^" : "v", true, true);
        return;
    }
    if (id == 2) {
        // The same tests as in file_panel_action, so the button looks unavailable in the cases
        // where pressing it would do nothing.
        bool available = m.selected_row >= 0 && file_list_entry(m.top_row + m.selected_row) >= 0;
        if (available) available = entry_available(file_list_entry(m.top_row + m.selected_row));
        text_box(get_text(LABEL_GROUP, networked() ? 38 : 2), available, true);
        return;
    }
    text_box(get_text(LABEL_GROUP, id), true, true);
}

void header_draw(int32_t column) {
    const CurrentControl& cc = current_control;
    draw_list_row(0, 0, 0);
    draw_text(get_text(LABEL_GROUP, column == 0 ? 27 : 28), cc.x + 8, cc.y + 3, 0, COLOUR_NORMAL, 18, 0, 0);
}

void row_draw(int32_t row) {
    const MenuPanelStack& m = g_menu_panel_stack;
    const CurrentControl& cc = current_control;
    draw_list_row(row == m.selected_row ? 1 : 0, row, 0);
    // The selected row is outlined in the highlight colour, whatever the
    // row pictures look like.
    if (row == m.selected_row && file_list_entry(m.top_row + row) >= 0)
        draw_rect_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1,
                          g_display.pixel_from_rgb(0xFF, 0xFA, 0xCC));
    const int32_t entry = file_list_entry(m.top_row + row);
    // Rows below the end of the list keep their background but get no text.
    if (entry < 0) return;
    int32_t colour = (row == m.selected_row || cc.hover) ? COLOUR_HOVERED : COLOUR_NORMAL;
    if (!entry_available(entry)) colour = COLOUR_UNAVAILABLE;
    TextSystem& t = g_text_system;
    // Names are cut at 203 pixels from the row's left edge, 5 short of the date at 208, so a long
    // name can't run into it.
    t.set_text_clip_columns(cc.x + 8, cc.x + 8 + 195);
    draw_text(g_file_paths.file_list[entry], cc.x + 8, cc.y + 3, 0, colour, 18, 0, 0);
    t.reset_text_clip_columns();
    const std::string date = format_file_date(static_cast<uint32_t>(g_file_paths.file_tags[entry]));
    draw_text(date.c_str(), cc.x + 208, cc.y + 3, 0, colour, 18, 0, 0);
}

void save_name_draw(int32_t) {
    const CurrentControl& cc = current_control;
    const EditFieldSet& f = g_edit_fields;
    draw_bevel_outline(cc.x, cc.y, cc.x + cc.width - 1, cc.y + cc.height - 1, 5);
    // The caret belongs to the field being edited, while the text drawn below is the save name's.
    // They match because open_list starts the edit on that field.
    const int32_t caret = cc.x + f.text_field_caret_x() + 6;
    fill_rect(caret, cc.y + 2, caret, cc.y + cc.height - 4, g_display.pixel_from_rgb(0x29, 0x75, 0x20));
    g_text_system.draw_text_shadowed(f.text_field_text(FIELD_SAVE_NAME), cc.x + 8, cc.y + 7, 0, 0x00FFFFFF, 0, 18, 0,
                                     0);
}

void scroll_draw(int32_t, int32_t pos, int32_t, int32_t knob, int32_t) {
    const CurrentControl& cc = current_control;
    draw_scroll_bar(cc.x, cc.y, cc.height, pos, 0, knob, 0);
}

void list_frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t title) {
    // Over the world the panel's inside is a shade through which the game
    // shows; over a menu screen it is solid, so that the screen's own
    // buttons and texts, which take no clicks while the panel is open, do
    // not show through it.
    // (A dark ground, lighter than the name field's own, so the field shows.)
    if (is_game_screen() == 0) fill_rect(x + 24, y + 24, x + w - 25, y + h - 25, g_display.pixel_from_rgb(40, 36, 30));
    draw_panel_frame(x, y, 304, h, LABEL_GROUP, title);
    const uint16_t c = g_display.ui_colours[COLOUR_PARCHMENT];
    for (int32_t yy : {33, 54, 376}) draw_line(x + 309, y + yy, x + 671, y + yy, c);
    draw_line(x + 309, y + 34, x + 309, y + 375, c);
    draw_line(x + 671, y + 34, x + 671, y + 375, c);
    draw_line(x + 650, y + 34, x + 650, y + 375, c);
    draw_line(x + 651, y + 355, x + 670, y + 355, c);
    // The notice wraps in the left part of the panel, below the name field and above the buttons.
    if (g_file_panel_notice[0])
        g_text_system.draw_wrapped_text(g_file_panel_notice, x + 40, y + 220, 240, 0x006060FF, 18, 0);
}


void load_panel_draw(int32_t x, int32_t y, int32_t w, int32_t h) {
    list_frame(x, y, w, h, 2);
    MenuPanelStack& m = g_menu_panel_stack;
    const int32_t position = m.selected_row >= 0 ? m.top_row + m.selected_row : -1;
    // The file is read when the position changes, not at each drawing. The position is stored
    // before the attempt, so a file without a readable picture is tried once and then left alone.
    if (position != m.preview_entry) {
        m.preview_entry = position;
        g_preview_shown = false;
        std::string name;
        // Each step needs the one before: the header is read from the path that make_path has just
        // set. If any of them fails, no picture is shown.
        if (selected_file(name) && make_path(list_folder(), name, list_extension()) &&
            g_save_file_reader.read_save_header(true) == SAVE_OK && g_save_file_reader.preview.has_picture) {
            g_minimap.minimap_build_base_image();
            g_preview_shown = true;
        }
    }
    if (g_preview_shown) minimap_blit(x + 55, y + 95);
}

void save_panel_draw(int32_t x, int32_t y, int32_t w, int32_t h) { list_frame(x, y, w, h, 3); }

// Set by progress_panel_draw and used by save_progress, which is told how far the work is but not
// where the bar stands.
int32_t g_bar_x = 0, g_bar_y = 0;

void progress_panel_draw(int32_t x, int32_t y, int32_t w, int32_t) {
    // The question value is also the item number of the text shown, so the MENU_PROGRESS values
    // must match the text group.
    g_text_system.draw_text(get_text(LABEL_GROUP, g_menu_panel_stack.question), x, y + 25, w, COLOUR_NORMAL, 16, 0, 0);
    g_bar_x = x + (w - 300) / 2;
    g_bar_y = y + 65;
    // While the session waits, the bar is shown full; otherwise it starts as a dark strip that
    // save_progress fills from the left.
    if (g_net_session.wait_state != 0)
        fill_rect(g_bar_x, g_bar_y, g_bar_x + 299, g_bar_y + 14, g_display.ui_colours[COLOUR_PARCHMENT]);
    else darken_rect(g_bar_x, g_bar_y, g_bar_x + 299, g_bar_y + 14);
}

// What the loaded file's header tells of its game: the custom map it was
// started on (the in-game Restart starts that map again), the map's class and
// whether its attacker bought his army. A file without the map's name in its
// header names it in its scenario ("NAME.map").
void take_loaded_header() {
    const SaveHeaderValues& h = g_save_file_reader.game;
    char name[LAST_MAP_NAME_SIZE] = {};
    // The precision limits the copy to the buffer less its closing zero, even if the header's text
    // has no end of its own.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof name - 1), h.scenario_name);
    if (name[0] == '\0') {
        std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof name - 1), g_scenario.map_name);
        const size_t n = std::strlen(name);
        // The ending is matched in any letter case, so "Valley.MAP" becomes "Valley". The length
        // test keeps the pointer from going before the start of a short name.
        if (n >= 4 && strcasecmp(name + n - 4, ".map") == 0) name[n - 4] = '\0';
    }
    std::memcpy(last_map_name, name, sizeof name);
    // A type above 3 leaves the current scenario type as it was.
    if (h.scenario_type <= 3) scenario_type = static_cast<int32_t>(h.scenario_type);
    army_purchase_map = h.settings_word != 0 ? 1 : 0;
    const int32_t tab = custom_tab_of_scenario_type(h.scenario_type);
    // The scenario list's tab follows the loaded map in a custom game, and only when its type has
    // a tab.
    if (g_game_facts.game_mode == GAME_MODE_CUSTOM && tab >= 0) scenario_list_tab = tab;
}

// The load of the selected entry, after every check passed: the game as it
// was loaded goes on.
void after_load() {
    take_loaded_header();
    ScreenState& s = g_screen_state;
    NetSession& n = g_net_session;
    scenario_list_fresh = 1;
    // The speaker's messages were the game's that the load replaced: the
    // one showing goes with them.
    message_queue_clear();
    close_menu_panels();
    map_list_result = 1;
    for (int32_t id : {17, 20, 21, 16}) show_overlay(id, 0);
    deselect_all_chimps();
    // The screen the load was asked from decides what follows: the editor's load screen stays, the
    // builder menu goes on to the editor menu, and any other screen enters the game.
    const int32_t screen = s.screen;
    if (screen == SCREEN_EDITOR_LOAD) return;
    auto reset_slots = [&] {
        // The loop clears the local slot along with the rest, so the local id has to be written
        // after it. A local slot of 0 becomes 1 first, as the slots count from 1.
        for (int32_t slot = 1; slot <= MAX_PLAYER_SLOTS; ++slot) n.slot_dpid[slot] = -1;
        if (n.local_slot == 0) n.local_slot = 1;
        n.slot_dpid[n.local_slot] = 1;
    };
    if (screen == SCREEN_BUILDER_MENU) {
        set_screen(SCREEN_EDITOR_MENU, 0);
        reset_slots();
        g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
        for (int32_t lord = 1; lord <= 8; ++lord) g_lord_records[lord].outcome = 0;
        return;
    }
    reset_slots();
    enter_game_view();
}

void run_load() {
    MenuPanelStack& m = g_menu_panel_stack;
    // No message waits over the game to come, and the slider window goes.
    message_queue_drop_pending();
    open_popup(g_popup_slider, POPUP_NONE, 1);
    std::string name;
    if (!selected_file(name) || !make_path(list_folder(), name, list_extension())) {
        // Only the progress panel is taken away, so the list beneath it is there again.
        pop_menu_panel();
        return;
    }
    // The next save then proposes the name of this file. The field is set before the load, so it
    // changes even if the load is refused.
    g_edit_fields.set_text_field(FIELD_SAVE_NAME, name.c_str());
    g_sound_director.play_advisor_line(2);
    g_save_file_reader.progress_callback = save_progress;
    const int32_t result = g_save_file_reader.load_saved_game(g_save_chunk_table);
    if (result != SAVE_OK) {
        // The running game is as it was: back to the list, saying why.
        std::fprintf(stderr, "load refused: %s: %s\n", g_file_paths.current_path(), load_error_text(result));
        pop_menu_panel();
        char text[128];
        std::snprintf(text, sizeof text, "Not loaded: %s.", load_error_text(result));
        set_notice(text);
        m.question = 0;
        return;
    }
    after_load();
}

void run_save() {
    MenuPanelStack& m = g_menu_panel_stack;
    EditFieldSet& f = g_edit_fields;
    // The name is copied because the edit moves to another field before the last use of it.
    const std::string name = f.text_field_text(FIELD_SAVE_NAME);
    int32_t folder = FOLDER_SAVES;
    const char* extension = networked() ? ".msv" : ".sav";
    if (m.temp_list) folder = FOLDER_MAPS, extension = ".tmp";
    else if (m.map_list) folder = FOLDER_MAPS, extension = ".map";
    const char* reason = nullptr;
    // Starting from a write error sends a refused name or an impossible path into the same failure
    // branch as a failed write. Without a reason from the name check, the general notice is shown.
    int32_t result = SAVE_ERR_WRITE;
    // The name is checked and the path made again here, because save_game_with_progress gets here
    // without going through file_panel_action.
    if (save_name_acceptable(name.c_str(), &reason) && make_path(folder, name, extension)) {
        g_sound_director.play_advisor_line(3);
        g_save_file_reader.progress_callback = save_progress;
        // A networked save is written by every machine alike and keeps no
        // picture: the minimap follows this machine's rotation.
        if (networked()) std::memset(g_save_file_reader.save_preview, 0, SAVE_PREVIEW_RAW_SIZE);
        else minimap_make_preview(g_save_file_reader.save_preview);
        result = g_save_file_reader.write_saved_game(g_save_chunk_table);
    }
    f.field_locked = 0;
    f.begin_text_field_edit(FIELD_IDLE);
    if (result != SAVE_OK) {
        // The old file, if any, is untouched; the list says so.
        std::fprintf(stderr, "save failed: %s%s\n", name.c_str(), extension);
        pop_menu_panel();
        set_notice(reason ? reason : "Not saved: the file could not be written; any older file is kept.");
        return;
    }
    scenario_list_fresh = 1;
    map_saved = 1;
    if (!networked()) close_menu_panels();
}

}  // namespace

// Packs a date so that a later one is a larger number: year from 1980 in the top 7 bits, then
// month, day, hour and minute, with the low 5 bits zero. 9 March 2024, 14:30 gives the year 44 and
// the value 0x586973C0. Years outside 1980 to 2107 are clamped; the other parts are merely masked.
uint32_t pack_file_date(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    const uint32_t y = static_cast<uint32_t>(std::clamp(year - 1980, 0, 127));
    return (y << 25) | (static_cast<uint32_t>(month & 15) << 21) | (static_cast<uint32_t>(day & 31) << 16) |
           (static_cast<uint32_t>(hour & 31) << 11) | (static_cast<uint32_t>(minute & 63) << 5);
}

// Reverses pack_file_date with the day first: 0x586973C0 gives "09/03/24 14:30". The year is shown
// less 2000, so 1999 reads as -1, and the tag 0 of an unreadable file gives "00/00/-20 00:00".
std::string format_file_date(uint32_t packed) {
    const int32_t year = static_cast<int32_t>(packed >> 25) + 1980;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", static_cast<int>((packed >> 16) & 31),
                  static_cast<int>((packed >> 21) & 15), year - 2000, static_cast<int>((packed >> 11) & 31),
                  static_cast<int>((packed >> 5) & 63));
    return text;
}

// The name and the parameters must be in place before queue_chore, which is told only the command.
// The tick and the checksum are those of this machine at the time of queuing.
void queue_networked_save(const char* name) {
    NetSession& n = g_net_session;
    std::snprintf(n.save_name, sizeof n.save_name, "%s", name);
    n.ring.chore_params[0] = tick_counter;
    n.ring.chore_params[1] = chimp_table_checksum();
    n.ring.chore_params[2] = 0;
    n.queue_chore(CHORE_SAVE_GAME);
}

// Returns true when no objection was found, and then sets the reason to null, so a caller never
// sees an old one. Callers that need no reason may pass null for it.
bool save_name_acceptable(const char* name, const char** reason) {
    const char* why = nullptr;
    if (!name || !*name) {
        why = "Not saved: the name is empty.";
    } else if (name[0] == '.') {
        why = "Not saved: a name may not start with a full stop.";
    } else {
        for (const char* p = name; *p; ++p) {
            // As a signed char, a byte above 0x7F would be negative and fail the control character
            // test; unsigned, accented letters pass.
            const unsigned char c = static_cast<unsigned char>(*p);
            // These characters separate folders or drives, so a name holding one could point
            // outside the list's folder.
            if (c == '/' || c == '\\' || c == ':') {
                why = "Not saved: a name may not hold / \\ or :.";
                break;
            }
            if (c < 0x20 || c == 0x7F) {
                why = "Not saved: a name may not hold control characters.";
                break;
            }
        }
    }
    if (reason) *reason = why;
    return why == nullptr;
}

void register_file_list_popups() {
    for (const PopupContent& c : LIST_CONTENT) set_popup_content(c.id, c.draw, c.list);
}

// Turns a position in the sorted list into an entry of the file table, or -1 if there is none. The
// other functions rely on this check for empty rows and for an empty selection, whose row is -1.
int32_t file_list_entry(int32_t position) {
    const MenuPanelStack& m = g_menu_panel_stack;
    if (position < 0 || position >= m.file_count || position >= MENU_LIST_ENTRIES) return -1;
    const int32_t entry = m.list_index[position];
    return entry >= 0 && entry < m.file_count ? entry : -1;
}

void list_saved_games(int32_t panel) {
    scenario_list_fresh = 1;
    // The name field keeps the name last typed or loaded; the list opens with
    // the caret at its end.
    g_save_file_reader.preview = SavePreview{};
    fill_list(panel, FOLDER_SAVES, networked() ? ".msv" : ".sav", false, false);
    if (networked()) {
        // Each listed save is offered to the others by its file-list entry;
        // an answer that one lacks it marks that entry (nothing is known of
        // the new list's entries yet).
        NetSession& n = g_net_session;
        // The marks are reset before the checks are queued, so answers about the former list don't
        // stick to entries of the new one.
        for (int32_t& a : n.save_available) a = 1;
        for (int32_t i = 0; i < g_menu_panel_stack.file_count; ++i) {
            n.ring.chore_params[0] = i;
            n.queue_chore(CHORE_SAVE_CHECK);
        }
    }
}

// The editors' save list proposes the edited map's own name once it has
// one; a map without a name starts from an empty field, not from the name
// of whatever was saved or loaded last.
void list_maps(int32_t panel) {
    // The field is cleared before the list opens, because opening it puts the caret at the end of
    // the text.
    if (panel == POPUP_SAVE_GAME && map_named == 0) g_edit_fields.clear_text_field(FIELD_SAVE_NAME);
    fill_list(panel, FOLDER_MAPS, ".map", true, false);
}
void list_temp_maps(int32_t panel) {
    if (panel == POPUP_SAVE_GAME && map_named == 0) g_edit_fields.clear_text_field(FIELD_SAVE_NAME);
    fill_list(panel, FOLDER_MAPS, ".tmp", true, true);
}

// A click on the column already in use turns its order round; coming from the other column starts
// with listed order or newest first. From state 2, clicking names gives 0, then 1, then 0 again;
// clicking dates gives 3, then 2.
void file_list_sort(int32_t column) {
    MenuPanelStack& m = g_menu_panel_stack;
    const int32_t n = std::min(m.file_count, MENU_LIST_ENTRIES);
    if (column == 0) {
        const bool reverse = m.sort_state == 0;
        // No names are compared: the order is that of the file table, forwards or backwards. With
        // 5 files, the reverse puts entry 4 at position 0.
        for (int32_t i = 0; i < n; ++i) m.list_index[i] = reverse ? n - 1 - i : i;
        m.sort_state = reverse ? 1 : 0;
    } else {
        const bool oldest_first = m.sort_state == 2;
        // The tags are stored signed but must be compared unsigned: from 2044 on the year part
        // reaches 64 and sets the top bit, which would make the newest files look oldest.
        const auto date = [](int32_t entry) { return static_cast<uint32_t>(g_file_paths.file_tags[entry]); };
        for (int32_t pass = 0; pass < n; ++pass) {
            bool swapped = false;
            for (int32_t i = 0; i + 1 < n; ++i) {
                const uint32_t a = date(m.list_index[i]), b = date(m.list_index[i + 1]);
                // Equal dates are not swapped, so such files keep their order and a pass without a
                // swap ends the sort.
                if (oldest_first ? a > b : a < b) {
                    std::swap(m.list_index[i], m.list_index[i + 1]);
                    swapped = true;
                }
            }
            if (!swapped) break;
        }
        m.sort_state = oldest_first ? 3 : 2;
    }
    // The selected row stays where it is but may now hold another file, so its picture must be
    // read again.
    m.preview_entry = -1;
}

void file_row_click(int32_t row) {
    MenuPanelStack& m = g_menu_panel_stack;
    const int32_t position = m.top_row + row;
    if (file_list_entry(position) < 0) return;
    m.selected_row = row;
    const uint32_t now = now_ms();
    // last_click_entry holds a position, so the same row after scrolling is not a double click.
    // Clicks at 1000 and 1400 ms load the file; at 1000 and 1500 they don't. The unsigned
    // difference stays right when the clock wraps round.
    if (position == m.last_click_entry && now - m.last_click_time < DOUBLE_CLICK_MS) {
        file_panel_action(2);
        // Forgetting the position makes a third quick click count as a first one.
        m.last_click_entry = -1;
        return;
    }
    m.last_click_time = now;
    m.last_click_entry = position;
}

void save_row_click(int32_t row) {
    MenuPanelStack& m = g_menu_panel_stack;
    const int32_t entry = file_list_entry(m.top_row + row);
    if (entry < 0) return;
    m.selected_row = row;
    // A click just copies the name into the field; saving over that file still takes the Save
    // button or Enter, and then the overwrite question.
    g_edit_fields.set_current_text_field(g_file_paths.file_list[entry]);
}

void file_list_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    MenuPanelStack& m = g_menu_panel_stack;
    switch (sub_command) {
        case SLIDER_INIT:
            *min = 0;
            *max = scroll_max();
            *value = m.top_row;
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED: m.top_row = std::clamp(*value, 0, scroll_max()); break;
        // The arrow buttons move top_row without the slider, so it is given the current offset
        // again here.
        case SLIDER_REFRESH:
            *max = scroll_max();
            *value = m.top_row;
            break;
        case SLIDER_WHEEL_AWAY: *value = m.top_row = std::max(0, m.top_row - 1); break;
        case SLIDER_WHEEL_TOWARD: *value = m.top_row = std::min(scroll_max(), m.top_row + 1); break;
        // A page is one row less than the panel shows, so one row of the old page stays in view.
        case SLIDER_PAGE_STEP: *value = MENU_LIST_ROWS - 1; break;
        default: break;
    }
}

void file_panel_action(int32_t id) {
    MenuPanelStack& m = g_menu_panel_stack;
    switch (id) {
        case 2: {
            std::string name;
            if (!selected_file(name)) break;
            const int32_t entry = file_list_entry(m.top_row + m.selected_row);
            if (!entry_available(entry)) break;
            // The file may have gone since the list was made, so it is looked for again before
            // anything opens.
            if (!make_path(list_folder(), name, list_extension()) || !g_file_paths.file_exists()) break;
            if (networked() && !m.map_list) {
                // Every machine loads its own copy at one tick: the command
                // names the save, and its run on each machine loads it.
                close_menu_panels();
                NetSession& n = g_net_session;
                std::snprintf(n.save_name, sizeof n.save_name, "%s", name.c_str());
                n.queue_chore(CHORE_LOAD_GAME);
                break;
            }
            // The question must be set before the popup opens, as the popup's drawing and its
            // action both read it.
            m.question = MENU_PROGRESS_LOAD;
            push_menu_panel(POPUP_PROGRESS);
            break;
        }
        case 3: {
            const char* text = g_edit_fields.text_field_text(FIELD_SAVE_NAME);
            if (!text[0]) break;
            const char* reason = nullptr;
            if (!save_name_acceptable(text, &reason)) {
                set_notice(reason);
                break;
            }
            set_notice("");
            const int32_t folder = m.map_list ? FOLDER_MAPS : FOLDER_SAVES;
            const char* extension = m.temp_list ? ".tmp" : m.map_list ? ".map" : (networked() ? ".msv" : ".sav");
            if (!make_path(folder, text, extension)) {
                set_notice("Not saved: the name is too long.");
                break;
            }
            // An existing file is confirmed first, networked or not; a new name goes on at once,
            // as a command or through the progress popup.
            if (g_file_paths.file_exists()) {
                m.question = MENU_QUESTION_OVERWRITE;
                push_menu_panel(POPUP_CONFIRM);
            } else if (networked()) {
                close_menu_panels();
                queue_networked_save(text);
            } else {
                m.question = MENU_PROGRESS_SAVE;
                push_menu_panel(POPUP_PROGRESS);
            }
            break;
        }
        case PANEL_BUTTON_BACK:
            pop_menu_panel();
            map_list_result = -1;
            break;
        case -1: m.top_row = std::max(0, m.top_row - 1); break;
        case -2: m.top_row = std::min(scroll_max(), m.top_row + 1); break;
        default: break;
    }
    // The cases leave by break rather than return so that the handled click is cleared here,
    // before a panel that has just opened or closed can take it.
    reset_mouse_clicks();
}

void save_enter_check(int32_t) {
    EditFieldSet& f = g_edit_fields;
    if (!f.enter_pressed) return;
    // The key press is used up before the action; otherwise the next check would save again.
    f.enter_pressed = 0;
    file_panel_action(3);
}

void save_progress(int32_t permille) {
    // Thousandths become pixels of a 300 pixel bar: 500 gives 150, while values up to 3 round down
    // to 0 and draw nothing.
    const int32_t w = std::clamp(permille, 0, 1000) * 300 / 1000;
    if (w > 0) fill_rect(g_bar_x, g_bar_y, g_bar_x + w - 1, g_bar_y + 14, g_display.ui_colours[COLOUR_PARCHMENT]);
    Display& d = g_display;
    // The bar is put on the screen from here because the load or save runs within a single call,
    // during which no ordinary frame is drawn.
    if (!d.ready) return;
    if (is_game_screen()) d.present_game_region(g_bar_x, g_bar_y, g_bar_x + 300, g_bar_y + 15);
    else d.present_region(g_bar_x, g_bar_y, g_bar_x + 300, g_bar_y + 15);
}

void progress_panel_action(int32_t) {
    // While the session waits, nothing starts; the panel stays and a later call of this action
    // tries again.
    if (g_net_session.networked && g_net_session.wait_state != 0) return;
    const int32_t message = g_menu_panel_stack.question;
    if (message == MENU_PROGRESS_LOAD) run_load();
    else if (message == MENU_PROGRESS_SAVE || message == MENU_PROGRESS_AUTOSAVE) run_save();
    reset_mouse_clicks();
}

// Saves without the list, under the name already in the save name field. The popup is opened
// directly rather than pushed, so open_panel is set by hand, and the work starts within this call
// unless the session is waiting.
void save_game_with_progress(int32_t autosave) {
    MenuPanelStack& m = g_menu_panel_stack;
    m.question = autosave ? MENU_PROGRESS_AUTOSAVE : MENU_PROGRESS_SAVE;
    open_popup(g_popup_main, POPUP_PROGRESS, 1);
    m.open_panel = POPUP_PROGRESS;
    progress_panel_action(0);
}

// The file is the selected entry of the list as last filled, so a list with a selection must
// exist; without one, run_load just takes the panel away.
void load_game_with_progress() {
    MenuPanelStack& m = g_menu_panel_stack;
    m.question = MENU_PROGRESS_LOAD;
    open_popup(g_popup_main, POPUP_PROGRESS, 1);
    m.open_panel = POPUP_PROGRESS;
    progress_panel_action(0);
}

}  // namespace vk
