#include "ui/help.h"

#include "platform/core/strings.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/gfx/pictures.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "ui/ingame/control_panel.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace vk {

HelpViewer g_help_viewer;
HelpNames g_help_names;

HelpViewer::HelpViewer() {
    for (int32_t& h : history) h = -1;
    for (int16_t& p : picture_pool) p = -1;
}

namespace {

constexpr int32_t POPUP_FULL_SCREEN = -1;
constexpr int32_t PAGE_FONT = 17;
constexpr int32_t ROW_MARGIN = 25;
constexpr int32_t FIRST_ROW = 4;
constexpr int32_t SCROLL_STEP = 18;
constexpr int32_t TAB_WIDTH = 30;
constexpr int32_t BUTTON_GROUP = 75;

constexpr int32_t rgb(int32_t r, int32_t g, int32_t b) { return r | g << 8 | b << 16; }
constexpr int32_t TEXT_COLOUR = rgb(255, 250, 204);
constexpr int32_t TEXT_COLOUR_PALE = rgb(235, 240, 194);
constexpr int32_t WHITE_IN_BRIEFING = rgb(215, 210, 164);
constexpr int32_t LINK_COLOUR = rgb(132, 207, 139);
constexpr int32_t CARET_COLOUR = rgb(41, 117, 32);
constexpr int32_t FRAME_COLOUR = rgb(215, 210, 164);
constexpr int32_t BUTTON_HOVERED = 0x00CCFAFF;
constexpr int32_t BUTTON_NORMAL = 0x00C2F0EB;

// The text margins of the open window: left, top, right total, bottom total.
struct Margins {
    int32_t left, top, right, bottom;
};
constexpr Margins DOCKED_MARGINS{15, 13, 60, 65};
constexpr Margins BRIEFING_MARGINS{10, 10, 45, 20};
constexpr Margins SIDE_MARGINS{0, 0, 0, 0};
constexpr Margins EDITOR_MARGINS{10, 10, 45, 53};
Margins g_margins = DOCKED_MARGINS;
int32_t g_laid_out_width = -1;  // the text width of the last layout

HelpViewer& hv() { return g_help_viewer; }

// --- the help file ---

// The whole help file, read afresh for each page, with its sections
// indexed; empty when it cannot be.
struct HelpFileImage {
    std::unique_ptr<uint8_t[]> bytes;
    HelpText text;
    HelpSectionIndex sections;

    bool load() {
        FilePaths& f = g_file_paths;
        if (!f.make_data_path(FOLDER_HELP, HELP_FILE_NAME) || !f.file_exists()) return false;
        const int32_t size = f.file_size();
        if (size < 2 || size > HELP_FILE_MAX_BYTES) return false;
        bytes.reset(new uint8_t[static_cast<size_t>(size)]);
        if (!f.read_file(bytes.get(), size)) return false;
        text.bytes = bytes.get();
        text.size = static_cast<size_t>(std::clamp(f.bytes_read, 0, size));
        sections.build(text);
        text.sections = &sections;
        return true;
    }
};

bool picture_file_exists(const char* name) { return g_sprite_store.image_file_exists(name); }

// --- the rows ---

int32_t clamp_row(int32_t y) { return std::clamp(y, 0, HELP_ROWS - 1); }
int32_t row_left(int32_t y) { return hv().rows[clamp_row(y)].left; }
int32_t row_right(int32_t y) { return hv().rows[clamp_row(y)].right; }

// The first row at or after y that text may use; HELP_ROWS when none.
int32_t first_usable_row(int32_t y) {
    for (int32_t r = std::max(y, 0); r < HELP_ROWS; ++r)
        if (hv().rows[r].left != -1) return r;
    return HELP_ROWS;
}

int32_t font_height(int32_t font) {
    if (font < 15 || font > 19) return 0;
    return g_text_system.fonts[font].font_size;
}

int32_t char_width(int32_t font, uint16_t c) { return g_text_system.font_glyph_width_wide(font, char16_t(c)); }

int32_t colour_of(int32_t index, bool text) {
    if (index < 0 || index >= HELP_COLOURS) return -1;
    if (text && index == 1 && hv().mode == HELP_MODE_BRIEFING) return WHITE_IN_BRIEFING;
    const HelpColour& c = HELP_COLOUR_TABLE[index];
    return rgb(c.red, c.green, c.blue);
}

bool pointer_in(int32_t x, int32_t y, int32_t w, int32_t h) {
    const CursorSet& c = g_cursor_set;
    const int32_t px = c.mouse_x + hv().pointer_dx, py = c.mouse_y + hv().pointer_dy;
    return px >= x && px < x + w && py >= y && py < y + h;
}

// The pointer is over the text rectangle's rows (the part of a clipped line
// that shows).
bool pointer_in_text_rows() {
    const HelpViewer& v = hv();
    const int32_t py = g_cursor_set.mouse_y + v.pointer_dy;
    return py >= v.text_y && py < v.text_y + v.text_height;
}

// One run of the layout over the page (see layout_help_page).
class Layout {
public:
    explicit Layout(int32_t pass) : pass_(pass) {
        HelpViewer& v = hv();
        y_ = first_usable_row(FIRST_ROW);
        x_ = row_left(y_);
        line_height_ = font_height(PAGE_FONT);
        text_colour_ = (v.mode == HELP_MODE_BRIEFING || v.text_editor) ? TEXT_COLOUR_PALE : TEXT_COLOUR;
        v.hovered_token = -1;
        v.hovered_link = -1;
        if (pass_ == 1) v.line_count = 0;
        v.caret_shown = 0;
    }
    // Pass 2 finds what the pointer is over and draws nothing.

    bool run() {
        HelpViewer& v = hv();
        const uint16_t* t = v.tokens;
        const int32_t count = std::clamp(v.cell_count, 0, HELP_MAX_CELLS - 1);
        int32_t i = 0;
        line_first_ = 0;
        while (i < count && y_ < HELP_ROWS) {
            const uint16_t c = t[i];
            if (c == HELP_TOKEN_END) break;
            if (c >= 32) {
                i = word(i, count);
                continue;
            }
            const int32_t n = std::min(help_token_cells(c), count - i);
            const uint16_t arg = n >= 2 ? t[i + 1] : 0;
            mark_caret(i, c);
            switch (c) {
                case HELP_TOKEN_PARAGRAPH: end_line(4, i + 1); break;
                case HELP_TOKEN_TAB:
                    if (x_ + TAB_WIDTH > row_right(y_)) end_line(2, i);
                    x_ += TAB_WIDTH;
                    drawn_ = true;
                    break;
                case HELP_TOKEN_FONT:
                    if (font_height(arg) > 0) {
                        font_ = arg;
                        line_height_ = drawn_ ? std::max(line_height_, font_height(arg)) : font_height(arg);
                    }
                    break;
                case HELP_TOKEN_COLOUR:
                    if (pass_ == 1 && colour_of(arg, true) >= 0) text_colour_ = colour_of(arg, true);
                    break;
                case HELP_TOKEN_LINK_COLOUR:
                    if (pass_ == 1 && colour_of(arg, false) >= 0) link_colour_ = colour_of(arg, false);
                    break;
                case HELP_TOKEN_LINK: link_ = arg; break;
                case HELP_TOKEN_LINK_END: link_ = -1; break;
                case HELP_TOKEN_CENTRE_ON:
                    centring_ = true;
                    line_centred_ = true;
                    break;
                case HELP_TOKEN_CENTRE_OFF: centring_ = false; break;
                case HELP_TOKEN_PICTURE:
                    if (n == 4 && !picture(i, t[i + 1], t[i + 2])) return false;
                    break;
                default: break;  // sounds and caller strings take no room
            }
            i += std::max(n, 1);
        }
        mark_caret(i, HELP_TOKEN_END);
        if (line_centred_) hv().rows[clamp_row(y_)].shift = static_cast<int16_t>(row_right(y_) - x_);
        close_line(i);
        if (pass_ == 0) {
            HelpViewer& w = hv();
            const int32_t bottom = std::min(y_ + line_height_, HELP_ROWS);
            int32_t r = bottom;
            while (r < HELP_ROWS && (w.rows[r].left != ROW_MARGIN || w.rows[r].right != w.text_width - ROW_MARGIN)) ++r;
            w.content_height = r + 5;
        }
        return true;
    }

private:
    int32_t pass_;
    int32_t y_ = 0, x_ = 0, line_height_ = 0;
    int32_t font_ = PAGE_FONT;
    int32_t text_colour_ = TEXT_COLOUR, link_colour_ = LINK_COLOUR;
    int32_t link_ = -1;
    bool centring_ = false, line_centred_ = false;
    bool drawn_ = false;
    int32_t ordinal_ = -1;
    int32_t line_first_ = 0;

    // The editor's caret, remembered where the hand is at it.
    void mark_caret(int32_t i, uint16_t c) {
        HelpViewer& v = hv();
        if (!v.editor || i != v.caret || c == HELP_TOKEN_PARAGRAPH) return;
        v.caret_shown = 1;
        v.caret_line_y = y_;
        v.caret_line_bottom = y_ + line_height_;
        v.caret_column = i - line_first_;
        if (pass_ != 1) return;
        const int32_t x = v.text_x + x_ + shift() - 1, y = v.text_y + y_ - v.scroll;
        if (visible(y - 1, line_height_ + 2)) {
            const uint16_t px = g_sprite_store.rgb_to_pixel(CARET_COLOUR);
            draw_line(x, y - 1, x, y + line_height_, px);
            draw_line(x + 1, y - 1, x + 1, y + line_height_, px);
        }
    }

    int32_t shift() const { return line_centred_ ? hv().rows[clamp_row(y_)].shift / 2 : 0; }

    // Some row of the box lies inside the text rectangle: a line only partly
    // inside it is drawn, clipped to the rectangle's rows (draw_help_page).
    static bool visible(int32_t y, int32_t h) {
        const HelpViewer& v = hv();
        return y < v.text_y + v.text_height && y + h > v.text_y;
    }

    void close_line(int32_t next) {
        HelpViewer& v = hv();
        if (pass_ == 1 && v.line_count < HELP_LINES)
            v.lines[v.line_count++] = HelpLine{line_first_, next, y_, line_height_};
        line_first_ = next;
    }

    // Ends the line; gap 2 after a line, 4 after a paragraph.
    void end_line(int32_t gap, int32_t next) {
        if (line_centred_) hv().rows[clamp_row(y_)].shift = static_cast<int16_t>(row_right(y_) - x_);
        line_centred_ = centring_;
        close_line(next);
        y_ = first_usable_row(y_ + line_height_ + gap);
        x_ = row_left(y_);
        line_height_ = font_height(font_);
        drawn_ = false;
    }

    // One glyph at the hand, drawn in pass 1 and hit-tested in passes 1 and 2.
    void place_char(int32_t i, uint16_t c, int32_t w) {
        HelpViewer& v = hv();
        mark_caret(i, c);
        if (pass_ >= 1) {
            const int32_t x = v.text_x + x_ + shift(), y = v.text_y + y_ - v.scroll;
            if (visible(y, line_height_)) {
                if (pass_ == 1) {
                    g_text_system.underline = link_ >= 0 ? 1 : 0;
                    g_text_system.font_draw_wide_char(font_, char16_t(c), x, y,
                                                      link_ >= 0 ? link_colour_ : text_colour_, 0);
                    g_text_system.underline = 0;
                }
                if (pointer_in(x, y, w, line_height_ + 2) && pointer_in_text_rows()) {
                    v.hovered_token = i;
                    v.hovered_link = link_;
                }
            }
        }
        x_ += w;
        drawn_ = true;
    }

    // The word from i: text cells up to and including the first space.
    int32_t word(int32_t i, int32_t count) {
        const uint16_t* t = hv().tokens;
        int32_t end = i, width = 0;
        while (end < count && t[end] >= 32) {
            width += char_width(font_, t[end]);
            if (t[end++] == ' ') break;
        }
        // A word that does not fit ends the line, an empty one too; still
        // wider than the new row, it is placed character by character.
        if (x_ + width > row_right(y_)) end_line(2, i);
        const bool split = width > row_right(y_) - x_;
        for (int32_t k = i; k < end && y_ < HELP_ROWS; ++k) {
            const int32_t w = char_width(font_, t[k]);
            if (split && x_ + w > row_right(y_) && x_ > row_left(y_)) end_line(2, k);
            place_char(k, t[k], w);
        }
        return end;
    }

    // A picture token; false when the run ends to lay out again.
    bool picture(int32_t i, uint16_t slot, uint16_t position) {
        HelpViewer& v = hv();
        if (slot >= HELP_PAGE_PICTURES) return true;
        int32_t w = 0, h = 0;
        if (!pooled_image_size(v.picture_pool[slot], w, h)) return true;
        const int32_t n = ++ordinal_;
        const bool next = n == v.placed_count && v.placed_count < HELP_PLACED_PICTURES;
        if (position != HELP_PIC_HERE) {
            if (pass_ != 0 || !next) return true;
            const int32_t left = row_left(y_), right = row_right(y_);
            int32_t px = 0;
            for (int32_t r = y_; r <= y_ + h + 49 && r < HELP_ROWS; ++r) {
                HelpRow& row = v.rows[r];
                if (row.left == -1) continue;
                if (position == HELP_PIC_LEFT) row.left = static_cast<int16_t>(left + w + 25);
                else if (position == HELP_PIC_RIGHT) row.right = static_cast<int16_t>(right - w - 25);
                else row.left = -1;
            }
            if (position == HELP_PIC_LEFT) px = left;
            else if (position == HELP_PIC_RIGHT) px = right - w;
            else px = (v.text_width - w) / 2;
            v.placed[v.placed_count++] = HelpPlacedPicture{static_cast<int16_t>(px), static_cast<int16_t>(y_ + 25),
                                                           static_cast<int16_t>(slot), static_cast<int16_t>(link_)};
            return false;
        }
        if (x_ + w + 3 > row_right(y_)) {
            end_line(2, i);
            while (y_ < HELP_ROWS && row_right(y_) - row_left(y_) < w + 3) {
                y_ = first_usable_row(y_ + 1);
                x_ = row_left(y_);
            }
        }
        if (pass_ == 0 && next)
            v.placed[v.placed_count++] = HelpPlacedPicture{static_cast<int16_t>(x_), static_cast<int16_t>(y_),
                                                           static_cast<int16_t>(slot), static_cast<int16_t>(link_)};
        line_height_ = std::max(line_height_, h);
        x_ += w + 3;
        drawn_ = true;
        return true;
    }
};

// --- opening ---

void push_history(int32_t page) {
    HelpViewer& v = hv();
    for (int32_t i = HELP_HISTORY - 1; i > 0; --i) v.history[i] = v.history[i - 1];
    v.history[0] = page;
}

void apply_margins(const Margins& m) {
    g_margins = m;
    HelpViewer& v = hv();
    set_help_rect(v.window_x, v.window_y, v.window_width, v.window_height);
}

// Opening in a window (popup id, or the full screen).
void open_in(int32_t popup, int32_t mode, int32_t large, const Margins& margins, int32_t page) {
    HelpViewer& v = hv();
    if (!v.help_open || v.text_editor) {
        v.help_open = 1;
        v.editor = 0;
        v.text_editor = 0;
        v.pointer_dx = v.pointer_dy = 0;
        if (popup == POPUP_FULL_SCREEN) {
            v.saved_screen = g_screen_state.screen;
            v.saved_sub_screen = g_screen_state.sub_screen;
            v.saved_variant = g_panel_state.report_subpage;
            v.restore_view = 1;
        }
    }
    v.mode = mode;
    v.large = large;
    v.caret = 0;
    if (page < 0) {
        close_help();
        return;
    }
    v.layout_on = 1;
    if (popup == POPUP_FULL_SCREEN) {
        set_screen(SCREEN_HELP, 0);
        g_screen_state.requested_sub_screen = 0;
        const Display& d = g_display;
        v.window_x = d.game_origin_x + 80;
        v.window_y = d.game_origin_y + 60;
        v.window_width = 640;
        v.window_height = 480;
        apply_margins(Margins{10, 10, 40, 45});  // the text at (90, 70), 600 x 435
    } else {
        if (g_popup_main.open_id != popup) open_popup(g_popup_main, popup, 0);
        int32_t x = 0, y = 0, w = 0, h = 0;
        popup_client_rect(g_popup_main, x, y, w, h);
        v.window_x = x;
        v.window_y = y;
        v.window_width = w;
        v.window_height = h;
        apply_margins(margins);
    }
    g_edit_fields.key_count = 0;
    push_history(v.current_page);
    v.current_page = page;
    v.scroll = 0;
    v.side_redraw = 1;
    load_help_page();
}

bool docked_showing() {
    const int32_t id = g_popup_main.open_id;
    return hv().help_open &&
           (id == POPUP_HELP_DOCKED || id == POPUP_HELP_LARGE || id == POPUP_HELP_BRIEFING || id == POPUP_HELP_SIDE);
}

void clamp_scroll() {
    HelpViewer& v = hv();
    // The side window (the credits) runs its page up from below its bottom
    // edge until the page has gone by.
    if (g_popup_main.open_id == POPUP_HELP_SIDE) {
        v.scroll = std::clamp(v.scroll, -v.text_height, std::max(v.content_height, 0));
        return;
    }
    v.scroll = std::clamp(v.scroll, 0, help_scroll_limit());
}

// The page's lines after a drawing pass: the caret moved up or down.
void resolve_caret_move() {
    HelpViewer& v = hv();
    if (v.caret_move == 0 || v.line_count == 0) return;
    int32_t line = 0;
    for (int32_t i = 0; i < v.line_count; ++i)
        if (v.caret >= v.lines[i].first && (v.caret < v.lines[i].end || i == v.line_count - 1)) {
            line = i;
            break;
        }
    const int32_t target = line + v.caret_move;
    v.caret_move = 0;
    if (target < 0 || target >= v.line_count) return;
    const HelpLine& l = v.lines[target];
    const int32_t last = std::max(l.first, (target == v.line_count - 1 ? v.cell_count : l.end - 1));
    v.caret = std::clamp(l.first + v.caret_column, l.first, last);
    v.caret = std::clamp(v.caret, 0, v.cell_count);
    // Left where no line shows it (on a line's closing paragraph break), the
    // caret steps back one cell.
    layout_help_page(2);
    if (v.caret_shown == 0 && v.caret > 0) --v.caret;
}

// --- widgets ---

#define VK_HELP_KEYS \
    { WIDGET_FRAME, 0, 0, 0, 0, help_keys, 0, nullptr }
#define VK_HELP_BUTTON(x, y, w, h, id) \
    { WIDGET_BUTTON, x, y, w, h, help_editor_action, id, help_editor_draw, 0, WIDGET_STYLE_DRAWN }
#define VK_HELP_ARROW(x, y, id) \
    { WIDGET_REPEAT_BUTTON, x, y, 20, 20, help_editor_action, id, help_editor_draw, 0, WIDGET_STYLE_DRAWN }
#define VK_HELP_SCROLL(x, y, h) \
    { WIDGET_VSLIDER, x, y, 20, h, nullptr, 0, nullptr, 20, WIDGET_STYLE_SLIDER, 0, help_scroll, ui_draw_scroll_bar }
#define VK_HELP_AREA(x, y, w, h) \
    { WIDGET_BUTTON, x, y, w, h, help_editor_action, HELP_PAGE_AREA, ui_draw_none, 0, WIDGET_STYLE_DRAWN }

Widget g_screen_table[] = {
    VK_HELP_KEYS,
    VK_HELP_AREA(90, 70, 600, 435),
    VK_HELP_SCROLL(695, 95, 385),
    VK_HELP_ARROW(695, 70, HELP_BUTTON_UP),
    VK_HELP_ARROW(695, 485, HELP_BUTTON_DOWN),
    VK_HELP_BUTTON(90, 513, 80, 20, HELP_BUTTON_BACK),
    VK_HELP_BUTTON(630, 513, 80, 20, HELP_BUTTON_CLOSE),
    Widget{},
};
Widget g_docked_table[] = {
    VK_HELP_KEYS,
    VK_HELP_AREA(10, 10, 464, 281),
    VK_HELP_SCROLL(469, 38, 226),
    VK_HELP_ARROW(469, 17, HELP_BUTTON_UP),
    VK_HELP_ARROW(469, 265, HELP_BUTTON_DOWN),
    VK_HELP_BUTTON(15, 293, 120, 27, HELP_BUTTON_BACK),
    VK_HELP_BUTTON(369, 293, 120, 27, HELP_BUTTON_CLOSE),
    Widget{},
};
Widget g_large_table[] = {
    VK_HELP_KEYS,
    VK_HELP_AREA(10, 10, 728, 377),
    VK_HELP_SCROLL(733, 38, 322),
    VK_HELP_ARROW(733, 17, HELP_BUTTON_UP),
    VK_HELP_ARROW(733, 361, HELP_BUTTON_DOWN),
    VK_HELP_BUTTON(115, 389, 120, 27, HELP_BUTTON_BACK),
    VK_HELP_BUTTON(533, 389, 120, 27, HELP_BUTTON_CLOSE),
    Widget{},
};
Widget g_briefing_table[] = {
    VK_HELP_KEYS,
    VK_HELP_AREA(10, 10, 656, 378),
    VK_HELP_SCROLL(667, 30, 348),
    VK_HELP_ARROW(667, 11, HELP_BUTTON_UP),
    VK_HELP_ARROW(667, 381, HELP_BUTTON_DOWN),
    VK_HELP_BUTTON(10, 410, 120, 27, HELP_BUTTON_BACK),
    Widget{},
};
Widget g_editor_table[] = {
    VK_HELP_KEYS,
    VK_HELP_SCROLL(375, 35, 135),
    VK_HELP_ARROW(375, 15, HELP_BUTTON_UP),
    VK_HELP_ARROW(375, 171, HELP_BUTTON_DOWN),
    VK_HELP_BUTTON(270, 200, 120, 27, HELP_BUTTON_CLOSE),
    Widget{},
};
WidgetList g_docked_list(g_docked_table);
WidgetList g_large_list(g_large_table);
WidgetList g_briefing_list(g_briefing_table);
WidgetList g_editor_list(g_editor_table);

Screen g_help_screen;

void help_screen_enter(int32_t) {
    const Display& d = g_display;
    g_display.layout_x = d.game_origin_x;
    g_display.layout_y = d.game_origin_y;
    g_help_screen_list.origin_x = d.game_origin_x;
    g_help_screen_list.origin_y = d.game_origin_y;
    help_reapply_display();
}

void help_screen_redraw() {}

void help_screen_frame() { draw_help_if_open(); }

}  // namespace

WidgetList g_help_screen_list(g_screen_table);

// --- names and sections ---

int32_t intern_help_file(const char* name) { return g_help_names.intern_file(name); }

int32_t help_section_exists(const char* name) {
    HelpFileImage file;
    if (!file.load()) return 0;
    size_t at = 0;
    return find_help_section(file.text, name, at) ? 1 : 0;
}

void read_help_file() {
    HelpViewer& v = hv();
    std::memset(v.tokens, 0, sizeof v.tokens);
    v.cell_count = 0;
    v.section_found = 0;
    g_help_names.clear_page();
    HelpFileImage file;
    if (!file.load()) return;
    HelpReadOptions options;
    options.docked = v.mode == HELP_MODE_DOCKED || v.mode == HELP_MODE_BRIEFING;
    options.caller_strings = v.caller_strings;
    options.picture_exists = picture_file_exists;
    const HelpReadResult r =
        read_help_page(file.text, g_help_names.file_name(v.current_page), g_help_names, options, v.tokens);
    v.cell_count = r.cells;
    v.section_found = r.found ? 1 : 0;
}

// --- opening and closing ---

void open_help_page(int32_t page) {
    if (docked_showing()) {
        const HelpViewer& v = hv();
        if (v.mode == HELP_MODE_BRIEFING) open_in(POPUP_HELP_BRIEFING, HELP_MODE_BRIEFING, 0, BRIEFING_MARGINS, page);
        else if (v.large) open_in(POPUP_HELP_LARGE, HELP_MODE_DOCKED, 1, DOCKED_MARGINS, page);
        else open_in(POPUP_HELP_DOCKED, HELP_MODE_DOCKED, 0, DOCKED_MARGINS, page);
        return;
    }
    open_in(POPUP_FULL_SCREEN, HELP_MODE_PAGE, 0, DOCKED_MARGINS, page);
}

void open_help_docked(int32_t page) { open_in(POPUP_HELP_DOCKED, HELP_MODE_DOCKED, 0, DOCKED_MARGINS, page); }
void open_help_large(int32_t page) { open_in(POPUP_HELP_LARGE, HELP_MODE_DOCKED, 1, DOCKED_MARGINS, page); }
void open_help_briefing(int32_t page) { open_in(POPUP_HELP_BRIEFING, HELP_MODE_BRIEFING, 0, BRIEFING_MARGINS, page); }
void open_help_side(int32_t page) { open_in(POPUP_HELP_SIDE, HELP_MODE_BRIEFING, 0, SIDE_MARGINS, page); }

void clear_help_history() {
    for (int32_t& h : hv().history) h = -1;
}

void close_help() {
    HelpViewer& v = hv();
    if (!v.help_open) return;
    clear_help_history();
    v.help_open = 0;
    v.current_page = -1;
    for (const char16_t*& s : v.caller_strings) s = nullptr;
    if (v.text_editor) {
        if (g_popup_main.open_id == POPUP_HELP_TEXT_EDIT) open_popup(g_popup_main, -1, 0);
        if (v.edit_target != nullptr) {
            // The text, its paragraph breaks as the line breaks it came
            // with, cut at the write-back limit.
            static char16_t wide[HELP_MAX_CELLS];
            const int32_t count = std::clamp(v.cell_count, 0, HELP_MAX_CELLS - 1);
            int32_t n = 0;
            for (int32_t i = 0; i < count && n < v.edit_limit; ++i) {
                const uint16_t c = v.tokens[i];
                if (c == HELP_TOKEN_PARAGRAPH) {
                    if (v.edit_crlf != 0) {
                        if (n + 2 > v.edit_limit) break;
                        wide[n++] = u'\r';
                    }
                    wide[n++] = u'\n';
                } else if (c == HELP_TOKEN_TAB) {
                    wide[n++] = u'\t';
                } else if (c >= 32) {
                    wide[n++] = char16_t(c);
                }
            }
            wide[n] = 0;
            wide_to_ansi(v.edit_target, static_cast<size_t>(v.edit_limit) + 1, wide);
        }
        v.edit_target = nullptr;
        v.editor = v.text_editor = 0;
        screen_entered = 1;
    } else if (v.mode != HELP_MODE_PAGE) {
        const int32_t id = g_popup_main.open_id;
        if (id == POPUP_HELP_DOCKED || id == POPUP_HELP_LARGE || id == POPUP_HELP_BRIEFING || id == POPUP_HELP_SIDE)
            open_popup(g_popup_main, -1, 0);
    } else {
        ScreenState& s = g_screen_state;
        const int32_t back = v.saved_screen == SCREEN_HELP ? SCREEN_MAIN_MENU : v.saved_screen;
        if (back == SCREEN_GAME) g_game_facts.game_page = v.saved_sub_screen;
        else if (back == SCREEN_EDITOR_VIEW) s.editor_page = v.saved_sub_screen;
        else if (back == SCREEN_GAME_INFO) s.info_page = v.saved_sub_screen;
        // The page comes back as it was left, on its own sub-page.
        g_panel_state.report_subpage = v.saved_variant;
        set_screen(back, 0);
        if (back != SCREEN_GAME && back != SCREEN_EDITOR_VIEW && back != SCREEN_GAME_INFO)
            s.requested_sub_screen = v.saved_sub_screen;
    }
    v.mode = HELP_MODE_PAGE;
    v.large = 0;
}

void help_go_back() {
    HelpViewer& v = hv();
    if (!v.help_open) return;
    const int32_t page = v.history[0];
    for (int32_t i = 0; i < HELP_HISTORY - 1; ++i) v.history[i] = v.history[i + 1];
    v.history[HELP_HISTORY - 1] = -1;
    if (page < 0) {
        close_help();
        return;
    }
    v.current_page = page;
    v.scroll = 0;
    v.side_redraw = 1;
    load_help_page();
}

// --- the page ---

void load_help_page() {
    HelpViewer& v = hv();
    v.content_height = -1;
    v.scroll = 0;
    if (!v.text_editor) read_help_file();
    // The page's pictures from the top of the picture area: picture k in 99 - k.
    SpriteStore& s = g_sprite_store;
    s.top_slot = PICTURE_SLOT_COUNT - 1;
    s.picture_slots[s.top_slot].used_from_top = 0;
    for (int16_t& p : v.picture_pool) p = -1;
    if (!v.text_editor)
        for (int32_t k = 0; k < g_help_names.picture_count; ++k)
            v.picture_pool[k] = static_cast<int16_t>(s.load_image_to_pool_top(g_help_names.pictures[k]));
    v.caret = 0;
    relayout_help_page();
}

void relayout_help_page() {
    HelpViewer& v = hv();
    if (!v.layout_on) return;
    const int16_t right = static_cast<int16_t>(v.text_width - ROW_MARGIN);
    for (HelpRow& r : v.rows) r = HelpRow{ROW_MARGIN, right, 0};
    for (int32_t r = 0; r < FIRST_ROW; ++r) v.rows[r].left = -1;
    v.placed_count = 0;
    g_laid_out_width = v.text_width;
    // Each run ends after placing a floating picture, so it ends within
    // one run per picture.
    for (int32_t run = 0; run <= HELP_PLACED_PICTURES + 1; ++run)
        if (layout_help_page(0)) break;
    if (v.editor) {
        const int32_t text_h = v.text_height;
        if (v.caret_line_y < v.scroll) v.scroll = v.caret_line_y;
        else if (v.caret_line_bottom > v.scroll + text_h) v.scroll = v.caret_line_bottom - text_h + 5;
    }
}

bool layout_help_page(int32_t pass) {
    if (!hv().layout_on) return true;
    Layout layout(pass);
    return layout.run();
}

void set_help_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    HelpViewer& v = hv();
    v.window_x = x;
    v.window_y = y;
    v.window_width = width;
    v.window_height = height;
    v.text_x = x + g_margins.left;
    v.text_y = y + g_margins.top;
    v.text_width = width - g_margins.right;
    v.text_height = height - g_margins.bottom;
}

int32_t help_scroll_limit() {
    const HelpViewer& v = hv();
    return std::max(v.content_height - v.text_height, 0);
}

void draw_help_pictures() {
    HelpViewer& v = hv();
    SpriteStore& s = g_sprite_store;
    const int32_t top = v.text_y, bottom = v.text_y + v.text_height;
    s.set_pool_clip(v.text_x, top, v.text_x + v.text_width, bottom);
    // Pictures go where the page's text goes (the view's buffer when docked on a game view).
    const int32_t held_target = s.picture_target;
    s.picture_target = g_text_system.text_target;
    const uint16_t frame = s.rgb_to_pixel(FRAME_COLOUR);
    for (int32_t i = 0; i < v.placed_count; ++i) {
        const HelpPlacedPicture& p = v.placed[i];
        if (p.slot < 0 || p.slot >= HELP_PAGE_PICTURES) continue;
        const int32_t pool = v.picture_pool[p.slot];
        int32_t w = 0, h = 0;
        if (!pooled_image_size(pool, w, h)) continue;
        const int32_t x = v.text_x + p.x, y = v.text_y + p.y - v.scroll;
        if (y + h <= top || y >= bottom) continue;
        if (v.mode == HELP_MODE_DOCKED && !s.pooled_image_starts_with_skip(pool)) {
            const int32_t y0 = std::max(y - 2, top), y1 = std::min(y + h + 1, bottom - 1);
            if (y0 <= y1) {
                fill_rect(x - 2, y0, x - 1, y1, frame);
                fill_rect(x + w, y0, x + w + 1, y1, frame);
            }
            if (y - 2 >= top) fill_rect(x - 2, y - 2, x + w + 1, y - 1, frame);
            if (y + h + 1 < bottom) fill_rect(x - 2, y + h, x + w + 1, y + h + 1, frame);
        }
        s.draw_pooled_image_clipped(pool, x, y);
        if (pointer_in(x, y, w, h) && p.link >= 0) v.hovered_link = p.link;
    }
    s.set_pool_clip_full();
    s.picture_target = held_target;
}

// The page is laid out in the text rectangle as it stands: set when the
// page opened, and again each time a help window with the page area flag
// is drawn (draw_popup), so that the text goes where its window is.
void draw_help_page(int32_t x, int32_t y, int32_t width, int32_t height) {
    (void)width;
    (void)height;
    HelpViewer& v = hv();
    if (!v.help_open) return;
    // Drawing minus screen coordinates of the window.
    if (g_popup_main.open_id != POPUP_NONE && v.mode != HELP_MODE_PAGE) {
        v.pointer_dx = x - g_popup_main.shown.x;
        v.pointer_dy = y - g_popup_main.shown.y;
    } else if (v.text_editor) {
        v.pointer_dx = x - g_popup_main.shown.x;
        v.pointer_dy = y - g_popup_main.shown.y;
    }
    if (v.content_height < 0 || g_laid_out_width != v.text_width) relayout_help_page();
    clamp_scroll();
    TextSystem& t = g_text_system;
    t.set_text_clip_columns(v.text_x, v.text_x + v.text_width);
    {
        // The text's rows are clipped to the rectangle, in both surfaces the
        // page may be drawn into (the glyphs' and the lines' store).
        SpriteStore& store = t.sprites != nullptr ? *t.sprites : g_sprite_store;
        const int32_t screen_top = store.screen_clip[0], screen_end = store.screen_clip[1];
        const int32_t view_top = store.view_clip[0], view_end = store.view_clip[1];
        const int32_t top = v.text_y, end = v.text_y + v.text_height;
        store.set_screen_clip(std::max(top, screen_top), std::min(end, screen_end));
        store.set_view_clip(std::max(top, view_top), std::min(end, view_end));
        layout_help_page(1);
        store.set_screen_clip(screen_top, screen_end);
        store.set_view_clip(view_top, view_end);
    }
    t.reset_text_clip_columns();
    draw_help_pictures();
    if (v.editor && v.caret_move != 0) {
        resolve_caret_move();
        relayout_help_page();
    }
}

// The text editor's window is solid inside its frame: the screen behind it
// (the editor menu's labels and buttons) never shows through the text or
// its Done button.
void draw_text_editor_window(int32_t x, int32_t y, int32_t width, int32_t height) {
    constexpr int32_t FRAME = 24;
    if (width > 2 * FRAME && height > 2 * FRAME)
        fill_rect(x + FRAME, y + FRAME, x + width - FRAME - 1, y + height - FRAME - 1,
                  g_display.ui_colours[COLOUR_BLACK]);
    draw_help_page(x, y, width, height);
}

void draw_side_help(int32_t x, int32_t y, int32_t width, int32_t height) {
    HelpViewer& v = hv();
    if (!v.side_redraw) return;
    v.side_redraw = 0;
    draw_help_page(x, y, width, height);
    for (int32_t band = 0; band < 30; ++band) {
        const int32_t level = 2 + band;
        shade_rect(x, y + 4 * band, x + width - 1, y + 4 * band + 3, level);
        shade_rect(x, y + height - 4 * band - 4, x + width - 1, y + height - 4 * band - 1, level);
    }
}

void draw_help_frame() {
    const HelpViewer& v = hv();
    fill_rect(v.window_x, v.window_y, v.window_x + v.window_width - 1, v.window_y + v.window_height - 1,
              g_display.ui_colours[COLOUR_BLACK]);
}

void draw_help_if_open() {
    HelpViewer& v = hv();
    if (!v.help_open) return;
    if (v.mode == HELP_MODE_PAGE && !v.text_editor) {
        UiDrawTarget target(0);
        v.pointer_dx = v.pointer_dy = 0;
        draw_help_frame();
        draw_help_page(v.window_x, v.window_y, v.window_width, v.window_height);
    }
}

void help_reapply_display() {
    HelpViewer& v = hv();
    const int32_t s = v.saved_screen;
    if (v.restore_view && (s == SCREEN_EDITOR_VIEW || s == SCREEN_GAME || s == SCREEN_GAME_INFO))
        g_display.copy_view_to_back_buffer();
    v.restore_view = 0;
}

// --- input ---

void help_editor_action(int32_t id) {
    HelpViewer& v = hv();
    switch (id) {
        case HELP_PAGE_AREA:
            // What lies under the pointer now (the last drawing saw it a frame ago).
            layout_help_page(2);
            for (int32_t i = 0; i < v.placed_count; ++i) {
                const HelpPlacedPicture& p = v.placed[i];
                int32_t w = 0, h = 0;
                if (p.slot < 0 || p.slot >= HELP_PAGE_PICTURES || !pooled_image_size(v.picture_pool[p.slot], w, h))
                    continue;
                if (p.link >= 0 && pointer_in(v.text_x + p.x, v.text_y + p.y - v.scroll, w, h)) v.hovered_link = p.link;
            }
            if (v.hovered_link >= 0) open_help_page(v.hovered_link);
            break;
        case HELP_BUTTON_BACK:
            if (v.history[0] != -1) help_go_back();
            break;
        case HELP_BUTTON_CLOSE:
            if (v.text_editor) close_help();
            else open_help_page(-1);
            break;
        case HELP_BUTTON_UP: v.scroll = std::max(v.scroll - SCROLL_STEP, 0); break;
        case HELP_BUTTON_DOWN: v.scroll = std::min(v.scroll + SCROLL_STEP, help_scroll_limit()); break;
        default: break;
    }
    v.side_redraw = 1;
}

void help_editor_draw(int32_t id) {
    const CurrentControl& cc = current_control;
    const HelpViewer& v = hv();
    if (id == HELP_BUTTON_BACK && v.history[0] == -1 && v.mode == HELP_MODE_BRIEFING) return;
    if (id == HELP_BUTTON_UP || id == HELP_BUTTON_DOWN) {
        text_button_face(cc.hover != 0);
        draw_text(id == HELP_BUTTON_UP ? "^" : "v", cc.x, cc.y + 3, cc.width, cc.hover ? BUTTON_HOVERED : BUTTON_NORMAL,
                  18, 0, 0);
        return;
    }
    text_button_face(cc.hover != 0);
    const int32_t item = id == HELP_BUTTON_BACK ? 1 : 2;
    const char* label = get_text(BUTTON_GROUP, item);
    if (label[0] == 0) label = item == 1 ? "Back" : v.text_editor ? "Done" : "Close";
    draw_text(label, cc.x, cc.y + (cc.height - 16) / 2, cc.width, cc.hover ? BUTTON_HOVERED : BUTTON_NORMAL, 18, 0, 0);
}

void help_scroll(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    HelpViewer& v = hv();
    const int32_t range = help_scroll_limit();
    switch (sub_command) {
        case SLIDER_INIT:
        case SLIDER_REFRESH:
            *min = 0;
            *max = range;
            *value = std::clamp(v.scroll, 0, range);
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED: v.scroll = std::clamp(*value, 0, range); break;
        case SLIDER_WHEEL_AWAY:
        case SLIDER_WHEEL_TOWARD: {
            const int32_t step = range / 20 < 2 ? 1 : range / 20;
            v.scroll = std::clamp(v.scroll + (sub_command == SLIDER_WHEEL_AWAY ? -step : step), 0, range);
            *value = v.scroll;
            break;
        }
        case SLIDER_PAGE_STEP: *value = std::max(v.text_height - 20, 1); break;
        default: break;
    }
    v.side_redraw = 1;
}

void help_keys(int32_t) {
    const int32_t code = g_edit_fields.pop_key();
    if (code >= 0) help_editor_key(code);
}

void help_editor_key(int32_t code) {
    HelpViewer& v = hv();
    if (!v.help_open) return;
    if (!v.editor) {
        const int32_t limit = help_scroll_limit();
        switch (code) {
            case KEY_CODE_UP: v.scroll = std::max(v.scroll - SCROLL_STEP, 0); break;
            case KEY_CODE_DOWN: v.scroll += SCROLL_STEP; break;
            case KEY_CODE_HOME: v.scroll = 0; break;
            case KEY_CODE_END: v.scroll = limit; break;
            case KEY_CODE_PAGE_UP: v.scroll -= v.text_height; break;
            case KEY_CODE_PAGE_DOWN: v.scroll += v.text_height; break;
            default: return;
        }
        v.scroll = std::clamp(v.scroll, 0, limit);
        v.side_redraw = 1;
        return;
    }
    uint16_t* t = v.tokens;
    const int32_t count = std::clamp(v.cell_count, 0, HELP_MAX_CELLS - 1);
    v.caret = std::clamp(v.caret, 0, count);
    // The size of the token that ends before / starts at the caret.
    auto before = [&]() {
        const uint16_t c = t[v.caret - 1];
        const int32_t n = c < 32 ? help_token_cells(c) : 1;
        return (n > 1 && v.caret - n >= 0 && t[v.caret - n] == c) ? n : 1;
    };
    auto at = [&]() {
        const uint16_t c = t[v.caret];
        return std::min(c < 32 ? help_token_cells(c) : 1, count - v.caret);
    };
    auto remove = [&](int32_t from, int32_t n) {
        std::memmove(t + from, t + from + n, sizeof(uint16_t) * static_cast<size_t>(count - from - n));
        std::memset(t + count - n, 0, sizeof(uint16_t) * static_cast<size_t>(n));
        v.cell_count = count - n;
    };
    switch (code) {
        case KEY_CODE_LEFT:
            if (v.caret > 0) v.caret -= before();
            break;
        case KEY_CODE_RIGHT:
            if (v.caret < count) v.caret += at();
            break;
        case KEY_CODE_UP:
        case KEY_CODE_DOWN: v.caret_move = code == KEY_CODE_UP ? -1 : 1; break;
        case KEY_CODE_HOME: v.caret = 0; break;
        case KEY_CODE_END: v.caret = count; break;
        case KEY_CODE_BACKSPACE:
            if (v.caret > 0) {
                const int32_t n = before();
                v.caret -= n;
                remove(v.caret, n);
            }
            break;
        case KEY_CODE_DELETE:
            if (v.caret < count) remove(v.caret, at());
            break;
        case KEY_CODE_ENTER: break;
        default: {
            if (code < 32 || code >= 240) break;
            if (v.typing_limit >= 0 && count >= v.typing_limit) break;
            if (count >= HELP_MAX_CELLS - 1) break;
            std::memmove(t + v.caret + 1, t + v.caret, sizeof(uint16_t) * static_cast<size_t>(count - v.caret));
            t[v.caret] = ansi_char_to_wide(static_cast<char>(code));
            v.cell_count = count + 1;
            ++v.caret;
            break;
        }
    }
    relayout_help_page();
    if (v.caret_move != 0) {
        // The page is drawn at once so that the move is resolved.
        UiDrawTarget target(0);
        layout_help_page(1);
        resolve_caret_move();
        relayout_help_page();
    }
}

// --- the text editor ---

void open_help_text_editor(int32_t page) {
    HelpViewer& v = hv();
    if (page < 0) {
        close_help();
        return;
    }
    if (!v.help_open) {
        v.help_open = 1;
        v.mode = HELP_MODE_PAGE;
        v.pointer_dx = v.pointer_dy = 0;
    }
    v.editor = v.text_editor = 1;
    v.caret = 0;
    v.edit_target = nullptr;
    v.layout_on = 0;
    open_popup(g_popup_main, POPUP_HELP_TEXT_EDIT, 0);
    int32_t x = 0, y = 0, w = 0, h = 0;
    popup_client_rect(g_popup_main, x, y, w, h);
    v.window_x = x;
    v.window_y = y;
    v.window_width = w;
    v.window_height = h;
    apply_margins(EDITOR_MARGINS);
    g_edit_fields.key_count = 0;
    push_history(v.current_page);
    v.current_page = -1;
    v.scroll = 0;
    load_help_page();
}

void set_help_text(char* text, int32_t limit) {
    HelpViewer& v = hv();
    v.edit_target = text;
    v.edit_limit = std::clamp(limit, 0, HELP_MAX_CELLS - 1);
    v.edit_crlf = 0;
    std::memset(v.tokens, 0, sizeof v.tokens);
    int32_t n = 0;
    for (const char* p = text; p != nullptr && *p != 0 && n < HELP_MAX_CELLS - 1; ++p) {
        // A line break (CR LF, LF or CR) is a paragraph break of the page and
        // a tab a tab cell; other control characters would read as tokens
        // and are left out.
        if (*p == '\t') {
            v.tokens[n++] = HELP_TOKEN_TAB;
            continue;
        }
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && p[1] == '\n') {
                v.edit_crlf = 1;
                ++p;
            }
            v.tokens[n++] = HELP_TOKEN_PARAGRAPH;
            continue;
        }
        const char16_t c = ansi_char_to_wide(*p);
        if (c >= 32) v.tokens[n++] = c;
    }
    v.cell_count = n;
    v.layout_on = 1;
    load_help_page();
}

// --- registration ---

void register_help_screen() {
    if (find_screen(SCREEN_HELP) == nullptr)
        register_screen(g_help_screen, SCREEN_HELP, help_screen_enter, help_screen_redraw, help_screen_frame);
}

void register_help_popups() {
    set_popup_content(POPUP_HELP_DOCKED, draw_help_page, &g_docked_list);
    set_popup_content(POPUP_HELP_LARGE, draw_help_page, &g_large_list);
    set_popup_content(POPUP_HELP_BRIEFING, draw_help_page, &g_briefing_list);
    set_popup_content(POPUP_HELP_TEXT_EDIT, draw_text_editor_window, &g_editor_list);
    set_popup_content(POPUP_HELP_SIDE, draw_side_help, nullptr);
}

}  // namespace vk
