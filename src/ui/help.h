// The help viewer: one help page at a time, full screen (screen 22) or
// docked in a popup (the docked, large, briefing and side windows), laid
// out in pixel rows around floating pictures, drawn with fonts, colours,
// underlined links and pictures; links, a Back history and scrolling. The
// same object is the small multi-line text editor of the map editor.
#pragma once

#include "platform/text/help_markup.h"

#include <cstdint>

namespace vk {

struct WidgetList;

constexpr int32_t HELP_HISTORY = 30;
constexpr int32_t HELP_ROWS = 20000;
constexpr int32_t HELP_PLACED_PICTURES = 50;
constexpr int32_t HELP_LINES = 4096;  // lines the editor's caret can move between

// HelpViewer::mode.
constexpr int32_t HELP_MODE_PAGE = 0;      // full screen, and the text editor
constexpr int32_t HELP_MODE_DOCKED = 1;    // popups 15 and 28
constexpr int32_t HELP_MODE_BRIEFING = 2;  // popups 26 and 30

// Widget ids of the help windows.
constexpr int32_t HELP_BUTTON_UP = -1;
constexpr int32_t HELP_BUTTON_DOWN = -2;
constexpr int32_t HELP_PAGE_AREA = -3;
constexpr int32_t HELP_BUTTON_BACK = -4;
constexpr int32_t HELP_BUTTON_CLOSE = -5;

struct HelpRow {
    int16_t left = 25;  // -1: no text on this row
    int16_t right = 0;
    int16_t shift = 0;  // the free room of a centred line
};

struct HelpPlacedPicture {
    int16_t x = 0, y = 0;
    int16_t slot = 0;   // the page's picture
    int16_t link = -1;  // help file index, -1 none
};

struct HelpLine {
    int32_t first = 0;  // first cell
    int32_t end = 0;    // one past the last cell
    int32_t y = 0;
    int32_t height = 0;
};

struct HelpViewer {
    uint16_t tokens[HELP_MAX_CELLS] = {};
    int32_t cell_count = 0;
    int32_t help_open = 0;
    int32_t mode = HELP_MODE_PAGE;
    int32_t large = 0;
    int32_t saved_screen = 0;
    int32_t saved_sub_screen = 0;
    int32_t saved_variant = 0;  // the saved page's own sub-page (the reports' halves)
    int32_t side_redraw = 0;
    int32_t section_found = 0;
    int32_t current_page = -1;
    int32_t history[HELP_HISTORY] = {};
    int32_t scroll = 0;
    int32_t content_height = -1;
    int32_t window_x = 0, window_y = 0, window_width = 0, window_height = 0;
    int32_t text_x = 0, text_y = 0, text_width = 0, text_height = 0;
    int32_t pointer_dx = 0, pointer_dy = 0;  // drawing minus screen coordinates
    int32_t caret = 0;
    int32_t editor = 0;
    int32_t text_editor = 0;
    int32_t layout_on = 0;
    char* edit_target = nullptr;
    int32_t edit_limit = 0;
    int32_t typing_limit = -1;
    HelpRow rows[HELP_ROWS] = {};
    int32_t placed_count = 0;
    HelpPlacedPicture placed[HELP_PLACED_PICTURES] = {};
    int16_t picture_pool[HELP_PAGE_PICTURES] = {};  // pool slot of each page picture, -1 none
    const char16_t* caller_strings[HELP_CALLER_STRINGS] = {};
    int32_t restore_view = 0;
    int32_t hovered_token = -1;
    int32_t hovered_link = -1;
    int32_t caret_move = 0;  // -1 up, +1 down
    int32_t caret_column = 0;
    int32_t caret_line_y = 0, caret_line_bottom = 0;
    int32_t caret_shown = 0;  // the last layout pass met the caret where a line shows it
    int32_t edit_crlf = 0;    // the edited text broke its lines with CR LF (written back so)
    HelpLine lines[HELP_LINES] = {};
    int32_t line_count = 0;

    HelpViewer();
};

extern HelpViewer g_help_viewer;
// The help file names of the run and the current page's pictures and sounds.
extern HelpNames g_help_names;
// The widgets of the full-screen page (screen 22).
extern WidgetList g_help_screen_list;

// Opens page (a help file index) in the current window: a docked page is
// replaced in its popup, otherwise the page shows full screen; -1 closes.
void open_help_page(int32_t page);
void open_help_docked(int32_t page);
void open_help_large(int32_t page);
void open_help_briefing(int32_t page);
void open_help_side(int32_t page);
void close_help();
void help_go_back();
void clear_help_history();

int32_t intern_help_file(const char* name);
// Whether the help file holds the page's section.
int32_t help_section_exists(const char* name);

void load_help_page();
void read_help_file();
void relayout_help_page();
// Pass 0 lays out (true once the end of the page is reached); pass 1 draws
// and finds what the pointer is over; pass 2 only finds it.
bool layout_help_page(int32_t pass);
// The popups' draw callback: the page in the window's text rectangle.
void draw_help_page(int32_t x, int32_t y, int32_t width, int32_t height);
void draw_side_help(int32_t x, int32_t y, int32_t width, int32_t height);
// The window of the text editor (popup 25): solid inside its frame, then the page.
void draw_text_editor_window(int32_t x, int32_t y, int32_t width, int32_t height);
void draw_help_pictures();
void draw_help_frame();
void set_help_rect(int32_t x, int32_t y, int32_t width, int32_t height);
void draw_help_if_open();
void help_reapply_display();
// The largest scroll offset of the page.
int32_t help_scroll_limit();

// The help windows' widgets' callbacks.
void help_editor_action(int32_t id);
void help_editor_draw(int32_t id);
void help_keys(int32_t id);
void help_scroll(int32_t id, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);

// The text editor (popup 25) over a caller's narrow string: opened (page -1
// closes), then given its text; the text goes back into the string, cut to
// the limit, when the editor closes.
void open_help_text_editor(int32_t page);
void set_help_text(char* text, int32_t limit);
// Edits with one key code of the key queue (text_fields.h).
void help_editor_key(int32_t code);

// Screen 22 and the help popups' content.
void register_help_screen();
void register_help_popups();

}  // namespace vk
