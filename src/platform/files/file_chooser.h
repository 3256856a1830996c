// The file choosers of the developer tools (picture, help page and sound
// import): a small window over the game that lists the files of one data
// folder and one extension, lets the player pick one or type a name, and
// leaves the choice in FilePaths::chosen_path and chosen_name.
//
// A chooser is modal: choose_* opens it, runs its own message loop until the
// player chooses or cancels, and returns true for a choice. It draws with the
// interface's own pieces (the 24-pixel box, list rows, the scroll bar and the
// game's fonts) over a darkened copy of the screen, and gives the back
// surface back as it found it.
//
// Every name the chooser hands out stays in its data folder: a name is a
// plain file name, never a folder, a drive or a path, and "folder\name"
// fits the 80 characters of chosen_path.
#pragma once

#include "platform/files/file_paths.h"
#include "platform/host_interface.h"

#include <cstdint>

namespace vk {

enum FileChooserKind : int32_t { CHOOSER_OPEN = 0, CHOOSER_SAVE = 1 };

struct FileChooserSpec {
    FileChooserKind kind = CHOOSER_OPEN;
    const char* title = "";
    const char* extension = "";  // the default extension, without its dot ("tgx")
    const char* filter = "";     // the files listed ("*.tgx")
    int32_t folder = 0;          // the start folder (FOLDER_GFX: "gfx\")
};

// What the name check says of a name.
enum ChosenNameCheck : int32_t {
    CHOSEN_NAME_OK = 0,
    CHOSEN_NAME_EMPTY,          // nothing typed or picked
    CHOSEN_NAME_LEAVES_FOLDER,  // a folder separator, a drive, or a name of dots
    CHOSEN_NAME_BAD_CHARACTER,  // a control character or one of < > " | ? *, or a blank or dot at either end
    CHOSEN_NAME_TOO_LONG,       // "folder\name.ext" would pass 80 characters
    CHOSEN_NAME_NOT_LISTED,     // an open chooser takes only a listed file
};

// Checks a name for a chooser: the name must be a plain file name of the
// start folder. The default extension is added unless the name already ends
// with it (in any case). On CHOSEN_NAME_OK, path receives "folder\name.ext"
// and name "name.ext" (both at most 80 characters); otherwise both are left
// untouched. The open kind's check that the file is listed is the chooser's
// (FileChooser::accept); this one never looks at the folder.
ChosenNameCheck check_chosen_name(const FileChooserSpec& spec, const char* typed, char (&path)[FILE_PATH_SIZE],
                                  char (&name)[FILE_PATH_SIZE]);

enum FileChooserState : int32_t { CHOOSER_CLOSED = 0, CHOOSER_PENDING, CHOOSER_CHOSEN, CHOOSER_CANCELLED };

// The chooser's window on the screen, in screen pixels.
struct FileChooserLayout {
    Rect box;       // the whole window
    Rect list;      // the rows of names
    Rect scroll;    // the scroll bar beside them
    Rect name_box;  // the typed name
    Rect accept;    // "Open" or "Save"
    Rect cancel;    // "Cancel"
    int32_t row_height = 0;
    int32_t rows = 0;  // rows shown at once
};

constexpr int32_t CHOOSER_ROWS = 10;
constexpr int32_t CHOOSER_ROW_HEIGHT = 20;
// A second press on the selected row within this time chooses it.
constexpr uint32_t CHOOSER_DOUBLE_CLICK_MS = 500;

class FileChooser {
public:
    FileChooserSpec spec;
    int32_t state = CHOOSER_CLOSED;
    // The start folder's files that pass the filter and the name check,
    // sorted, without folder and extension (the chooser's own list: the
    // load and save panels keep theirs).
    FilePaths listing;
    int32_t count = 0;
    int32_t selected = -1;     // entry of the listing, -1 none
    int32_t first_row = 0;     // entry shown in the top row
    int32_t hover = -1;        // the entry under the pointer, -1 none
    int32_t hover_button = 0;  // 1 the accept button, 2 cancel
    char typed[FILE_PATH_SIZE] = {};
    ChosenNameCheck refusal = CHOSEN_NAME_OK;  // why the last choice was refused
    uint32_t last_press_time = 0;
    int32_t last_press_entry = -1;

    // Prepares the chooser: the clicks are reset (the click that opened it
    // does not act again) and the start folder is listed.
    void open(const FileChooserSpec& s);
    // Picks entry n of the listing: its name becomes the typed name.
    void select(int32_t n);
    void move_selection(int32_t delta);
    void scroll(int32_t rows);
    // Typing edits the name (a code-page character; the file-name
    // characters and the dot are taken).
    void type_char(int32_t c);
    void backspace();
    // Checks the typed name; on success the choice goes to out's
    // chosen_path and chosen_name and the chooser is done. A refused name
    // keeps the chooser open with its reason shown.
    bool accept(FilePaths& out);
    void cancel();

    // The window's input, in screen pixels.
    FileChooserLayout layout() const;
    void pointer_move(int32_t x, int32_t y);
    void pointer_press(int32_t x, int32_t y, uint32_t time, FilePaths& out);
    void wheel(int32_t delta);
    void key_down(int32_t key, FilePaths& out);

    // Draws the window into the back surface.
    void draw() const;
};

extern FileChooser g_file_chooser;

// Runs a chooser to its end: true when the player chose a file (its path in
// out.chosen_path and its name in out.chosen_name), false when the chooser
// was cancelled, the window closed, or there is no screen to show it on.
bool run_file_chooser(const FileChooserSpec& spec, FilePaths& out = g_file_paths);

// The four choosers of the developer tools.
bool choose_tgx_file();                            // open, "*.tgx" in "gfx\"
bool choose_help_file_to_open(const char* title);  // open, "*.hlp" in "help\"
bool choose_help_file_to_save();                   // save, "*.hlp" in "help\"
bool choose_sound_file();                          // open, "*.wav" in "fx\"

}  // namespace vk
