// The in-game menu panels: popups shown one at a time in the main popup
// window, with a back stack of five earlier panels. The game menu, the
// options with their video, sound and game panels, the confirmation panel
// and its answers (menu_confirm, also used by the front end), the
// multiplayer game menu with the vote on ending the game, and the two
// player-name panels. The saved-game and map lists share the stack
// (ui/file_lists.h).
#pragma once

#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/widgets.h"

#include <cstdint>

namespace vk {

// Questions of the confirmation panel (their title is text (74, q)), and the
// messages of the progress panel.
enum MenuQuestion : int32_t {
    MENU_QUESTION_NONE = 0,
    MENU_QUESTION_LEAVE = 7,
    MENU_QUESTION_QUIT = 9,
    MENU_QUESTION_OVERWRITE = 30,
    MENU_PROGRESS_LOAD = 31,
    MENU_PROGRESS_SAVE = 32,
    MENU_QUESTION_LEAVE_EDITOR = 43,
    MENU_QUESTION_RESTART = 44,
    MENU_PROGRESS_AUTOSAVE = 46,
    MENU_QUESTION_SCENARIO_WON = 47,
};

// Answers of menu_confirm.
constexpr int32_t MENU_ANSWER_YES = 22;
constexpr int32_t MENU_ANSWER_NO = 23;

// Button ids shared by the panels.
constexpr int32_t PANEL_BUTTON_BACK = 17;
constexpr int32_t PANEL_BUTTON_APPLY = 18;

constexpr int32_t MENU_BACK_STACK = 5;
constexpr int32_t MENU_LIST_ROWS = 16;
constexpr int32_t MENU_LIST_ENTRIES = 500;

struct MenuPanelStack {
    int32_t pending_screen_mode = 0;  // video panel: display mode 1..4
    int32_t pending_zoom = 0;
    int32_t pending_speed = 0;       // game options: ticks per second
    int32_t pending_key_scroll = 0;  // 0..2
    int32_t pending_tooltips = 0;
    int32_t pending_sound_on = 0;
    int32_t pending_music_volume = 0;
    int32_t pending_effects_volume = 0;
    int32_t pending_speech_volume = 0;
    int32_t pending_cursor_group = 0;          // 1 or 2
    int32_t question = 0;                      // the confirmation's question or the progress panel's message
    int32_t open_panel = 0;                    // popup id of the panel shown, 0 none
    int32_t back_stack[MENU_BACK_STACK] = {};  // earlier panels, newest first
    // The saved-game and map lists (ui/file_lists.h).
    int32_t file_count = 0;
    int32_t sort_state = 0;    // 0 file order, 1 reversed, 2 newest first, 3 oldest first
    int32_t selected_row = 0;  // from the top row, -1 none
    int32_t top_row = 0;
    int32_t visible_rows = MENU_LIST_ROWS;
    int32_t last_click_entry = -1;
    uint32_t last_click_time = 0;
    int32_t preview_entry = -1;
    int32_t temp_list = 0;  // the list shows ".tmp" maps
    int32_t map_list = 0;   // the list shows maps (builder and editor menus)
    int32_t saved_edit_field = 0;
    int32_t redraw_on_close = 0;
    int32_t editor_exit_question = 0;  // the editor's leave question is pending (cleared by the economics menu)
    int32_t list_marker[MENU_LIST_ENTRIES] = {};
    int32_t list_index[MENU_LIST_ENTRIES] = {};
    int32_t list_aux[MENU_LIST_ENTRIES] = {};
};

extern MenuPanelStack g_menu_panel_stack;

void push_menu_panel(int32_t panel);
void pop_menu_panel();
void close_menu_panels();
void drop_menu_panels();
void clear_menu_panel_history();
void menu_confirm(int32_t answer);

// Group callbacks of the panels' buttons.
void game_menu_action(int32_t id);
void options_menu_action(int32_t id);
void video_options_action(int32_t id);
void sound_options_action(int32_t id);
void game_options_action(int32_t id);
void info_panel_action(int32_t id);
void mp_menu_action(int32_t id);
void change_name_action(int32_t id);
void enter_name_action(int32_t id);
void volume_slider(int32_t slider, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
void speed_slider(int32_t slider, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
// Sends the name typed in the change-name panel (the panel's button).
void send_player_rename(int32_t field);

// A panel's content, attached to its popup's registered template: the draw
// callback (x, y, width, height of the placed window) and the widget list.
struct PopupContent {
    int32_t id;
    PopupDrawFn draw;
    WidgetList* list;
};
// Attaches the panels' and the file lists' content to their popups (once at
// start-up, after the widget lists are placed).
void register_menu_panel_popups();

// The face of a panel's text button at the current widget: tint 0 (-1 the
// stretched form of the slider tracks), the hover glow only when `hover`.
void text_button_face(bool hover, int32_t tint = 0);

uint32_t host_millis();

// Whether the game menu shows its entry: a hidden entry is neither drawn
// nor acts (every entry is shown today).
bool game_menu_entry_shown(int32_t id);
// The title text (group, item) of a panel.
void menu_panel_title(int32_t panel, int32_t& group, int32_t& item);

// Text-button look of the panels: a box with the label (74, id) centred.
void panel_button_draw(int32_t id);
// The panel's frame with its title (group, item), as at (x, y, width).
void draw_panel_frame(int32_t x, int32_t y, int32_t width, int32_t height, int32_t group, int32_t item);

}  // namespace vk
