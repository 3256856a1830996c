/*
 * Runs a modal file picker over the game and turns a picked or typed name into a path inside one
 * data folder. run_file_chooser opens the shared g_file_chooser, then alternates between drawing
 * it through ChooserScreen and handing host messages to chooser_message until the state leaves
 * CHOOSER_PENDING. Keys and presses lead to select, type_char, accept or cancel, and accept puts
 * the typed text through check_chosen_name, the same check open() uses to filter the listing.
 * open() has to come first, since it sets the spec, listing and state that the other methods read.
 * The choice lands in the caller's FilePaths, apart from the chooser's own listing.
 */
#include "platform/files/file_chooser.h"

#include "platform/core/strings.h"
#include "platform/display/display.h"
#include "platform/gfx/current_control.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/input/window_procedure.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vk {

FileChooser g_file_chooser;

namespace {

// One less than the buffer size, so a name of full length still has room for its terminating zero.
constexpr int32_t MAX_PATH_CHARS = FILE_PATH_SIZE - 1;  // 80

// The window: a 24-pixel box of 20 x 16 tiles.
constexpr int32_t BOX_WIDTH = 480;
constexpr int32_t BOX_HEIGHT = 384;

// Text colours (0x00BBGGRR) and fonts.
constexpr int32_t INK = 0x00C2F0EB;       // the interface's cream
constexpr int32_t INK_LIT = 0x00FFFFFF;   // hovered or selected
constexpr int32_t INK_DIM = 0x00A8B4A8;   // the folder line
constexpr int32_t INK_WARN = 0x005A5AF0;  // a refused name
constexpr int32_t FONT_TITLE = 18;
constexpr int32_t FONT_ROW = 18;
constexpr int32_t FONT_NOTE = 19;

// Folds A to Z only. Bytes above 0x7F pass unchanged, so accented letters match only when their
// bytes are equal.
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_no_case(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lower_ascii(*a) != lower_ascii(*b)) return false;
    // The loop stops at the end of the shorter string, so the two are equal only if both stand on
    // their terminating zero: "ab" against "abc" ends here comparing zero with 'c'.
    return *a == *b;
}

// "name" ends with "." + extension, in any case.
bool has_extension(const std::string& name, const char* extension) {
    const std::string dotted = std::string(".") + extension;
    // A name needs at least one character before the dot, so ".tgx" alone does not count. The test
    // also keeps the subtraction below from going under zero.
    if (name.size() <= dotted.size()) return false;
    return equal_no_case(name.c_str() + (name.size() - dotted.size()), dotted.c_str());
}

// Right and bottom edges are outside. The row arithmetic relies on it: in a list 200 pixels high
// the last offset is 199, and 199 / 20 gives row 9, never a row 10.
bool inside(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

const char* refusal_text(ChosenNameCheck r) {
    switch (r) {
        case CHOSEN_NAME_EMPTY: return "Type or pick a file name.";
        case CHOSEN_NAME_LEAVES_FOLDER: return "A name may not lead to another folder.";
        case CHOSEN_NAME_BAD_CHARACTER: return "A name may not hold that character there.";
        case CHOSEN_NAME_TOO_LONG: return "That name is too long.";
        case CHOSEN_NAME_NOT_LISTED: return "There is no such file here.";
        default: return "";
    }
}

// The listed spelling of a typed name ("stem.ext"), when the typed name is a
// listed file with or without its extension; else "".
std::string listed_name(const FileChooser& c, const char* typed) {
    // Building a string from a null pointer is undefined; open() has already replaced a null
    // extension with "".
    const std::string ext = c.spec.extension;
    for (int32_t i = 0; i < c.count; ++i) {
        const char* stem = c.listing.file_list[i];
        const std::string full = ext.empty() ? std::string(stem) : std::string(stem) + "." + ext;
        // With "tree" listed and "tgx" as extension, "TREE" and "Tree.TGX" both give "tree.tgx".
        // The first match in list order wins.
        if (equal_no_case(typed, stem) || equal_no_case(typed, full.c_str())) return full;
    }
    return std::string();
}

// --- the screen under the chooser ---

// The back surface as the chooser found it (given back at the end) and the
// darkened picture of the screen it draws over. The last picture a chooser
// showed is kept with its backdrop: a chooser opened right after another,
// before the game drew again, darkens what the game showed, not the last
// chooser.
struct ChooserScreen {
    // Taken once in begin(), before the first frame of the chooser covers the back surface.
    std::vector<uint16_t> saved_back;
    std::vector<uint16_t> backdrop;
    int32_t width = 0, height = 0;

    // These two buffers are static because each run_file_chooser call makes a new ChooserScreen,
    // and the comparison in capture() needs the picture left by the call before.
    static std::vector<uint16_t>& last_shown() {
        static std::vector<uint16_t> pixels;
        return pixels;
    }
    static std::vector<uint16_t>& last_backdrop() {
        static std::vector<uint16_t> pixels;
        return pixels;
    }

    void capture() {
        const Display& d = g_display;
        width = d.width;
        height = d.height;
        const size_t n = static_cast<size_t>(width) * height;
        // What the player sees is on the primary surface; the back surface stands in when there is
        // no primary to read.
        const uint16_t* shown = d.primary_pixels() != nullptr ? d.primary_pixels() : d.back_pixels;
        // The sizes are compared first because std::equal reads as many pixels from the screen as
        // last_shown holds. On a match the old backdrop is reused, since darkening again would
        // halve it twice and leave the old window visible in it.
        if (last_shown().size() == n && last_backdrop().size() == n &&
            std::equal(last_shown().begin(), last_shown().end(), shown)) {
            backdrop = last_backdrop();
            return;
        }
        backdrop.assign(shown, shown + n);
        // Shifting a pixel right by one halves its three channels at once, but the low bit of one
        // channel slides into the top of the next. The mask clears those bits: in 565, white
        // 0xFFFF becomes 0x7FFF and then 0x7BEF, which is 15, 31, 15 in place of 31, 63, 31.
        const uint16_t mask = d.pixel_format == PIXEL_FORMAT_565 ? 0x7BEF : 0x3DEF;
        for (uint16_t& p : backdrop) p = static_cast<uint16_t>((p >> 1) & mask);
    }
    void begin() {
        const Display& d = g_display;
        // Reads the back surface without a test of its own, so the caller has to see usable()
        // return true first.
        saved_back.assign(d.back_pixels, d.back_pixels + static_cast<size_t>(d.width) * d.height);
        capture();
    }
    // Asked again for each frame and not only at the start, because messages handled between
    // frames can change the display.
    bool usable() const {
        const Display& d = g_display;
        return d.ready != 0 && d.back_pixels != nullptr && d.width > 0 && d.height > 0;
    }
    void show(const FileChooser& c) {
        Display& d = g_display;
        if (!usable()) return;
        // A surface made anew (another size) is drawn over as it now shows.
        if (d.width != width || d.height != height) capture();
        // The whole backdrop is laid down for each frame, which wipes the previous one; otherwise
        // old hover colours, names and carets would stay under the new drawing.
        std::copy(backdrop.begin(), backdrop.end(), d.back_pixels);
        c.draw();
        // Copied after the drawing, since this finished picture is what capture() looks for on the
        // screen when the next chooser opens.
        last_shown().assign(d.back_pixels, d.back_pixels + static_cast<size_t>(d.width) * d.height);
        last_backdrop() = backdrop;
        d.view_mode = 0;
        d.present_request = 1;
        d.present_frame(0);
    }
    void end() {
        Display& d = g_display;
        if (usable() && d.width == width && d.height == height && !saved_back.empty())
            std::copy(saved_back.begin(), saved_back.end(), d.back_pixels);
        // The game's screen comes back whole on its next frame.
        redraw_all = 1;
        d.present_request = 2;
    }
};

// The drawing targets of the interface: the back surface for sprites,
// shapes, text and pictures, at full size over the whole screen; what was
// set is restored.
struct BackSurfaceTarget {
    int32_t sprites, shapes, text, pictures, half;
    int32_t clip[2];
    // The initialisers save the old settings before the body overwrites them. The clip pair has to
    // be copied before reset_screen_clip() for the same reason.
    BackSurfaceTarget()
        : sprites(g_sprite_store.draw_target),
          shapes(g_shape_painter.draw_to_view),
          text(g_text_system.text_target),
          pictures(g_sprite_store.picture_target),
          half(g_sprite_store.half_scale) {
        g_sprite_store.draw_target = 0;
        g_shape_painter.draw_to_view = 0;
        g_text_system.text_target = 0;
        g_sprite_store.picture_target = 0;
        g_sprite_store.half_scale = 0;
        clip[0] = g_sprite_store.screen_clip[0];
        clip[1] = g_sprite_store.screen_clip[1];
        g_sprite_store.reset_screen_clip();
    }
    // Runs when draw() returns, by whatever way, so the game's own drawing goes on with the
    // targets and clip it had set.
    ~BackSurfaceTarget() {
        g_sprite_store.screen_clip[0] = clip[0];
        g_sprite_store.screen_clip[1] = clip[1];
        g_sprite_store.draw_target = sprites;
        g_shape_painter.draw_to_view = shapes;
        g_text_system.text_target = text;
        g_sprite_store.picture_target = pictures;
        g_sprite_store.half_scale = half;
    }
    // A copy would restore the same settings a second time, perhaps over newer ones.
    BackSurfaceTarget(const BackSurfaceTarget&) = delete;
    BackSurfaceTarget& operator=(const BackSurfaceTarget&) = delete;
};

// Sends one host message either to the chooser or on to the game's window procedure. Mouse presses
// reach the game's mouse state only as moves, which keeps the pointer position current without
// leaving a click behind.
void chooser_message(FileChooser& c, const WindowMessage& m, FilePaths& out) {
    switch (m.kind) {
        case Msg::KeyDown: c.key_down(m.key, out); break;
        // No hot key of the game acts while the chooser is open.
        case Msg::SysKeyDown: break;
        case Msg::Char:
            if (m.key > 0) {
                // Typed names are kept as code-page bytes. A character with no such byte gives a
                // negative result and is dropped.
                const int32_t b = unicode_to_ansi(static_cast<uint32_t>(m.key));
                if (b >= 0) c.type_char(b);
            }
            break;
        case Msg::MouseMove:
            set_mouse_event(m.x, m.y, MOUSE_MOVE);
            c.pointer_move(m.x, m.y);
            break;
        case Msg::LButtonDown:
        // The second press of a quick pair can arrive as a double-click message in place of a
        // button-down. It is handled as a plain press, because pointer_press does its own timing.
        case Msg::LButtonDblClk:
            set_mouse_event(m.x, m.y, MOUSE_MOVE);
            c.pointer_press(m.x, m.y, m.time, out);
            break;
        // The game sees none of the chooser's clicks, only where the pointer is.
        case Msg::LButtonUp:
        case Msg::RButtonDown:
        case Msg::RButtonUp:
        case Msg::RButtonDblClk:
        case Msg::MButtonDown:
        case Msg::MButtonUp: set_mouse_event(m.x, m.y, MOUSE_MOVE); break;
        case Msg::MouseWheel: c.wheel(m.wheel); break;
        // Closing the window closes the chooser too; the game closes as asked.
        case Msg::Close:
        case Msg::Destroy:
        case Msg::Quit:
            // Cancelling first makes the loop in run_file_chooser end after this message, while
            // the window procedure still carries out the close.
            c.cancel();
            window_procedure(m);
            break;
        // Painting, activation, focus, moves and key releases as ever.
        default: window_procedure(m); break;
    }
}

}  // namespace

// The tests run from the typed text outwards: empty, separators, characters, ends, and last the
// length of the built path. Both outputs are written only once all of them have passed, so a
// refused name leaves the caller's buffers as they were.
ChosenNameCheck check_chosen_name(const FileChooserSpec& spec, const char* typed, char (&path)[FILE_PATH_SIZE],
                                  char (&name)[FILE_PATH_SIZE]) {
    if (typed == nullptr || typed[0] == '\0') return CHOSEN_NAME_EMPTY;
    const std::string t = typed;
    // A plain name: no folder separator, no drive, not "." or "..".
    if (t.find_first_of("\\/:") != std::string::npos) return CHOSEN_NAME_LEAVES_FOLDER;
    // Catches ".", ".." and any longer run of dots. Names that merely begin or end with a dot fall
    // to the later test and get the other refusal.
    if (t.find_first_not_of('.') == std::string::npos) return CHOSEN_NAME_LEAVES_FOLDER;
    for (const char ch : t) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F || std::strchr("<>\"|?*", ch) != nullptr) return CHOSEN_NAME_BAD_CHARACTER;
    }
    // Nor hidden, nor blanks or dots at its ends.
    if (t.front() == ' ' || t.front() == '.' || t.back() == ' ' || t.back() == '.') return CHOSEN_NAME_BAD_CHARACTER;

    const char* extension = spec.extension != nullptr ? spec.extension : "";
    std::string full = t;
    // "tree" becomes "tree.tgx", while "tree.TGX" keeps its own ending and gains nothing.
    if (extension[0] != '\0' && !has_extension(full, extension)) full += std::string(".") + extension;
    const std::string folder = data_folder_prefix(spec.folder);
    // The limit covers folder, stem and extension together. With "gfx\" taking 4 of the 80
    // characters and ".tgx" another 4, a stem may have 72.
    if (full.size() > static_cast<size_t>(MAX_PATH_CHARS) ||
        folder.size() + full.size() > static_cast<size_t>(MAX_PATH_CHARS))
        return CHOSEN_NAME_TOO_LONG;
    const std::string whole = folder + full;
    std::memcpy(path, whole.c_str(), whole.size() + 1);
    std::memcpy(name, full.c_str(), full.size() + 1);
    return CHOSEN_NAME_OK;
}

// Resets the whole state of the previous run, then lists the folder and keeps the names that could
// be handed out. The null strings of the spec are replaced first because later methods use them
// without testing.
void FileChooser::open(const FileChooserSpec& s) {
    // The click that opened the chooser does not act again.
    reset_mouse_clicks();
    spec = s;
    if (spec.title == nullptr) spec.title = "";
    if (spec.extension == nullptr) spec.extension = "";
    if (spec.filter == nullptr) spec.filter = "";
    state = CHOOSER_PENDING;
    selected = -1;
    first_row = 0;
    hover = -1;
    hover_button = 0;
    typed[0] = '\0';
    refusal = CHOSEN_NAME_OK;
    last_press_time = 0;
    last_press_entry = -1;

    char pattern[2 * FILE_PATH_SIZE];
    std::snprintf(pattern, sizeof pattern, "%s%s", data_folder_prefix(spec.folder), spec.filter);
    listing.list_files(pattern);
    // Only names the chooser can hand out are shown.
    count = 0;
    for (int32_t i = 0; i < listing.file_count; ++i) {
        // The extension is put back before the check because check_chosen_name adds none to a name
        // that already ends with it. A file "a.tgx.tgx" has the stem "a.tgx", which would
        // otherwise be checked as a different, shorter name.
        const std::string full =
            spec.extension[0] != '\0' ? std::string(listing.file_list[i]) + "." + spec.extension : listing.file_list[i];
        char p[FILE_PATH_SIZE], n[FILE_PATH_SIZE];
        if (check_chosen_name(spec, full.c_str(), p, n) != CHOSEN_NAME_OK) continue;
        // Packs the kept names to the front in place. count never passes i, so no unread entry is
        // overwritten, and the sorted order holds: if the second of three is refused, the third
        // moves to slot 1 and slot 2 is blanked below.
        listing.move_file_list_item(i, count);
        ++count;
    }
    for (int32_t i = count; i < listing.file_count; ++i) listing.file_list[i][0] = '\0';
    listing.file_count = count;
}

// Keeps the picked entry, the typed name and the visible rows in step. An index outside the
// listing changes nothing.
void FileChooser::select(int32_t n) {
    if (n < 0 || n >= count) return;
    selected = n;
    std::string full = listing.file_list[n];
    if (spec.extension[0] != '\0') full += std::string(".") + spec.extension;
    const size_t len = std::min(full.size(), static_cast<size_t>(MAX_PATH_CHARS));
    std::memcpy(typed, full.c_str(), len);
    typed[len] = '\0';
    refusal = CHOSEN_NAME_OK;
    // Keep the pick in sight.
    if (selected < first_row) first_row = selected;
    // Scrolls just far enough to make the pick the bottom row: picking entry 14 with first_row 0
    // gives 14 - 10 + 1 = 5, so rows 5 to 14 show.
    if (selected >= first_row + CHOOSER_ROWS) first_row = selected - CHOOSER_ROWS + 1;
}

void FileChooser::move_selection(int32_t delta) {
    if (count == 0) return;
    // With nothing picked, moving down starts above the first name and
    // moving up below the last.
    const int32_t from = selected >= 0 ? selected : (delta > 0 ? -1 : count);
    // The clamp makes large steps stop at the ends. In a list of 25 with nothing picked, a page
    // down goes from -1 to 9, and a page up from 25 to 15.
    select(std::clamp(from + delta, 0, count - 1));
}

void FileChooser::scroll(int32_t rows) {
    // The last page stays full: 25 names allow a first_row of at most 15, and a list of ten or
    // fewer cannot scroll. The selection is left alone and may move out of sight.
    first_row = std::clamp(first_row + rows, 0, std::max(0, count - CHOOSER_ROWS));
}

void FileChooser::type_char(int32_t c) {
    if (state != CHOOSER_PENDING) return;
    // The dot is let through here so that an extension can be typed; where a dot may stand is
    // decided later by check_chosen_name.
    if (c != '.' && !file_name_char_allowed(c)) return;
    const size_t len = std::strlen(typed);
    if (len >= static_cast<size_t>(MAX_PATH_CHARS)) return;
    typed[len] = static_cast<char>(c);
    typed[len + 1] = '\0';
    // Edited text no longer stands for the picked row, so the pick is dropped. This also keeps a
    // second press on that row from accepting the edited text.
    selected = -1;
    refusal = CHOSEN_NAME_OK;
}

void FileChooser::backspace() {
    const size_t len = std::strlen(typed);
    // type_char stores one byte for each character, so removing one byte removes one character.
    if (len > 0) typed[len - 1] = '\0';
    selected = -1;
    refusal = CHOSEN_NAME_OK;
}

// Ends the chooser only on success. A refusal leaves the state pending and out untouched, and the
// stored reason is drawn until the name is edited or another entry is picked.
bool FileChooser::accept(FilePaths& out) {
    if (state != CHOOSER_PENDING) return false;
    char path[FILE_PATH_SIZE], name[FILE_PATH_SIZE];
    ChosenNameCheck r = check_chosen_name(spec, typed, path, name);
    if (r == CHOSEN_NAME_OK) {
        // A listed file is taken as the folder spells it.
        const std::string listed = listed_name(*this, typed);
        // The listed spelling goes through the check again to fill path and name afresh. When
        // saving, typing "PAGE" beside an existing "page.hlp" therefore yields "page.hlp" and not
        // a second spelling.
        if (!listed.empty()) r = check_chosen_name(spec, listed.c_str(), path, name);
        else if (spec.kind == CHOOSER_OPEN) r = CHOSEN_NAME_NOT_LISTED;
    }
    if (r != CHOSEN_NAME_OK) {
        refusal = r;
        return false;
    }
    std::memcpy(out.chosen_path, path, sizeof path);
    std::memcpy(out.chosen_name, name, sizeof name);
    state = CHOOSER_CHOSEN;
    return true;
}

void FileChooser::cancel() {
    // Acts on a pending chooser only, so a late cancel cannot undo a choice already made.
    if (state == CHOOSER_PENDING) state = CHOOSER_CANCELLED;
}

// Computed anew for each use from the current display size, so drawing and hit tests agree after a
// size change. At 640 x 480 the box starts at 80, 48 and the list covers x 120 to 499 and y 120 to
// 319.
FileChooserLayout FileChooser::layout() const {
    const Display& d = g_display;
    FileChooserLayout l;
    const int32_t x = (d.width - BOX_WIDTH) / 2, y = (d.height - BOX_HEIGHT) / 2;
    l.box = Rect{x, y, x + BOX_WIDTH, y + BOX_HEIGHT};
    l.row_height = CHOOSER_ROW_HEIGHT;
    l.rows = CHOOSER_ROWS;
    l.list = Rect{x + 40, y + 72, x + 420, y + 72 + CHOOSER_ROWS * CHOOSER_ROW_HEIGHT};
    l.scroll = Rect{x + 424, l.list.top, x + 444, l.list.bottom};
    l.name_box = Rect{x + 40, y + 284, x + 444, y + 308};
    l.accept = Rect{x + 120, y + 334, x + 220, y + 358};
    l.cancel = Rect{x + 260, y + 334, x + 360, y + 358};
    return l;
}

void FileChooser::pointer_move(int32_t x, int32_t y) {
    const FileChooserLayout l = layout();
    hover = -1;
    if (inside(l.list, x, y)) {
        // The pixel offset inside the list divided by the row height gives the visible row: 45
        // pixels down with first_row 5 is 5 + 2 = entry 7. Rows past the last name give no hover.
        const int32_t n = first_row + (y - l.list.top) / l.row_height;
        if (n < count) hover = n;
    }
    hover_button = inside(l.accept, x, y) ? 1 : (inside(l.cancel, x, y) ? 2 : 0);
}

void FileChooser::pointer_press(int32_t x, int32_t y, uint32_t time, FilePaths& out) {
    if (state != CHOOSER_PENDING) return;
    // Brings the hover up to date even if no move message came before the press.
    pointer_move(x, y);
    const FileChooserLayout l = layout();
    if (inside(l.list, x, y)) {
        const int32_t n = first_row + (y - l.list.top) / l.row_height;
        if (n >= count) return;
        // A second press on the picked name chooses it.
        if (n == selected && n == last_press_entry && time - last_press_time <= CHOOSER_DOUBLE_CLICK_MS) {
            accept(out);
            return;
        }
        select(n);
        last_press_entry = n;
        last_press_time = time;
        return;
    }
    // A press anywhere outside the list breaks the pair, so the next press on a row counts as a
    // first one.
    last_press_entry = -1;
    if (inside(l.scroll, x, y)) {
        // Above the middle of the bar pages up, below it down.
        scroll(y < (l.scroll.top + l.scroll.bottom) / 2 ? -CHOOSER_ROWS : CHOOSER_ROWS);
    } else if (inside(l.accept, x, y)) {
        accept(out);
    } else if (inside(l.cancel, x, y)) {
        cancel();
    }
}

void FileChooser::wheel(int32_t delta) {
    // Only the sign of the delta matters: each wheel message moves three rows, up when positive.
    if (delta > 0) scroll(-3);
    else if (delta < 0) scroll(3);
}

void FileChooser::key_down(int32_t key, FilePaths& out) {
    switch (key) {
        case vkey::ESCAPE: cancel(); break;
        case vkey::RETURN: accept(out); break;
        case vkey::UP: move_selection(-1); break;
        case vkey::DOWN: move_selection(1); break;
        case vkey::PRIOR: move_selection(-CHOOSER_ROWS); break;
        case vkey::NEXT: move_selection(CHOOSER_ROWS); break;
        // A step of the whole count reaches the first or last name from any position, because
        // move_selection clamps it.
        case vkey::HOME: move_selection(-count); break;
        case vkey::END: move_selection(count); break;
        case vkey::BACK: backspace(); break;
        default: break;
    }
}

// Paints the window from the current state and changes none of it. The target object comes first
// so that all the drawing below goes to the back surface.
void FileChooser::draw() const {
    const Display& d = g_display;
    BackSurfaceTarget target;
    TextSystem& text = g_text_system;
    const FileChooserLayout l = layout();
    const int32_t x = l.box.left, y = l.box.top;

    draw_tiled_box24(x, y, BOX_WIDTH, BOX_HEIGHT);
    text.draw_text(spec.title, x, y + 28, BOX_WIDTH, INK, FONT_TITLE, 0, 0);
    char where[2 * FILE_PATH_SIZE];
    std::snprintf(where, sizeof where, "%s%s", data_folder_prefix(spec.folder), spec.filter);
    text.draw_text(where, x, y + 50, BOX_WIDTH, INK_DIM, FONT_NOTE, 0, 0);

    // The names, a row each.
    text.set_text_clip_columns(l.list.left, l.list.right - 8);
    for (int32_t row = 0; row < l.rows; ++row) {
        const int32_t n = first_row + row;
        // draw_list_row gets its place and hover state through the global current_control, so
        // these fields are set before each call.
        current_control.x = l.list.left;
        current_control.y = l.list.top + row * l.row_height;
        current_control.width = l.list.right - l.list.left;
        current_control.height = l.row_height;
        current_control.hover = n < count && n == hover ? 1 : 0;
        draw_list_row(n < count && n == selected ? 1 : 0, n, 0);
        // Rows beyond the last name still get their background, but there is no entry to read for
        // them.
        if (n >= count) continue;
        std::string full = listing.file_list[n];
        if (spec.extension[0] != '\0') full += std::string(".") + spec.extension;
        text.draw_text(full.c_str(), l.list.left + 6, current_control.y + 3, 0,
                       n == selected || n == hover ? INK_LIT : INK, FONT_ROW, 0, 0);
    }
    text.reset_text_clip_columns();
    if (count == 0)
        text.draw_text("No files here.", l.list.left, l.list.top + 3, l.list.right - l.list.left, INK_DIM, FONT_NOTE, 0,
                       0);

    // The scroll bar: the thumb's share of the bar is the rows' share of the names.
    const int32_t length = l.scroll.bottom - l.scroll.top;
    int32_t thumb = length, offset = 0;
    if (count > l.rows) {
        // For a bar of 200 pixels and 40 names the thumb is 200 * 10 / 40 = 50, and first_row 30
        // puts it at 150 * 30 / 30 = 150, flush with the bottom. Long lists keep a thumb of at
        // least 20 pixels. The outer test also keeps the divisor above zero.
        thumb = std::max(20, length * l.rows / count);
        offset = (length - thumb) * first_row / (count - l.rows);
    }
    draw_scroll_bar(l.scroll.left, l.scroll.top, length, offset, 0, thumb, 0);

    // The name, its end in sight, with the caret after it.
    draw_bevel_outline(l.name_box.left, l.name_box.top, l.name_box.right - 1, l.name_box.bottom - 1, 5);
    const int32_t room = l.name_box.right - l.name_box.left - 16;
    const int32_t w = text.text_width(typed, FONT_ROW);
    // Text wider than the box is placed by its right end, 8 pixels inside the edge, and its start
    // falls outside the clip columns. Shorter text starts 8 pixels from the left.
    const int32_t tx = w > room ? l.name_box.right - 8 - w : l.name_box.left + 8;
    text.set_text_clip_columns(l.name_box.left + 4, l.name_box.right - 4);
    const int32_t end = text.draw_text(typed, tx, l.name_box.top + 4, 0, INK_LIT, FONT_ROW, 0, 0);
    text.reset_text_clip_columns();
    draw_line(end + 1, l.name_box.top + 4, end + 1, l.name_box.bottom - 5, d.ui_colours[COLOUR_WHITE]);

    if (refusal != CHOSEN_NAME_OK)
        text.draw_text(refusal_text(refusal), x, l.name_box.bottom + 6, BOX_WIDTH, INK_WARN, FONT_NOTE, 0, 0);

    // The two buttons.
    const struct {
        const Rect& r;
        const char* label;
        int32_t lit;
    } buttons[2] = {{l.accept, spec.kind == CHOOSER_SAVE ? "Save" : "Open", hover_button == 1},
                    {l.cancel, "Cancel", hover_button == 2}};
    for (const auto& b : buttons) {
        draw_bevel_outline(b.r.left, b.r.top, b.r.right - 1, b.r.bottom - 1, 5);
        text.draw_text(b.label, b.r.left, b.r.top + 4, b.r.right - b.r.left, b.lit ? INK_LIT : INK, FONT_ROW, 0, 0);
    }
}

bool run_file_chooser(const FileChooserSpec& spec, FilePaths& out) {
    FileChooser& c = g_file_chooser;
    // One chooser at a time.
    if (c.state == CHOOSER_PENDING) return false;
    c.open(spec);
    Host* h = host();
    Display& d = g_display;
    ChooserScreen screen;
    // Without a host or a usable screen nothing could show the window or end the loop, so the
    // chooser is cancelled before begin() touches the surface.
    if (h == nullptr || !screen.usable() || d.window == 0 || d.quit_state != 0) {
        c.cancel();
    } else {
        screen.begin();
        while (c.state == CHOOSER_PENDING) {
            if (d.quit_state != 0 || d.window == 0) {
                c.cancel();
                break;
            }
            // One frame is drawn for each batch of messages. Nothing is drawn while the window is
            // inactive or awaits a restore, but messages are still read.
            if (!d.restore_pending && d.app_active) screen.show(c);
            if (!h->peek_message()) {
                h->wait_message();
                // A host that has nothing more to say ends the chooser.
                if (!h->peek_message()) {
                    c.cancel();
                    break;
                }
            }
            // Stops as soon as the chooser is done, leaving the remaining messages in the queue
            // for the game.
            while (c.state == CHOOSER_PENDING && h->peek_message()) {
                WindowMessage m;
                if (!h->get_message(m)) {
                    // The quit message stays for the game's own loop.
                    h->post_message(Msg::Quit);
                    c.cancel();
                    break;
                }
                chooser_message(c, m, out);
            }
        }
        screen.end();
    }
    // Nor does the click that closed it act on the game.
    reset_mouse_clicks();
    // The result is read before the state becomes CHOOSER_CLOSED, which is what lets the next
    // chooser open.
    const bool chosen = c.state == CHOOSER_CHOSEN;
    c.state = CHOOSER_CLOSED;
    return chosen;
}

bool choose_tgx_file() {
    return run_file_chooser({CHOOSER_OPEN, "Select TGX file to import", "tgx", "*.tgx", FOLDER_GFX});
}

bool choose_help_file_to_open(const char* title) {
    // A null title becomes an empty one. As with the other choosers here, the result goes to
    // g_file_paths by default.
    return run_file_chooser({CHOOSER_OPEN, title != nullptr ? title : "", "hlp", "*.hlp", FOLDER_HELP});
}

bool choose_help_file_to_save() {
    return run_file_chooser({CHOOSER_SAVE, "Select help file to save", "hlp", "*.hlp", FOLDER_HELP});
}

bool choose_sound_file() {
    return run_file_chooser({CHOOSER_OPEN, "Select sound file to import", "wav", "*.wav", FOLDER_FX});
}

}  // namespace vk
