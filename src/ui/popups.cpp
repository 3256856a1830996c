#include "ui/popups.h"

#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/text/fonts.h"
#include "ui/help.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vk {

namespace {

uint32_t now_ms() { return host() ? host()->millis() : 0; }

constexpr int32_t C = POPUP_CENTRED;
constexpr int32_t DEBUG_FLAGS = POPUP_FLAG_TITLE | POPUP_FLAG_DRAGGABLE | POPUP_FLAG_DARKEN;
constexpr int32_t F24 = POPUP_FLAG_FRAME24;

// The slider popup's content.
constexpr int32_t SLIDER_WIDTH = 200;
constexpr int32_t SLIDER_HEIGHT = 15;
constexpr int32_t SLIDER_KNOB_MIN = 10;
constexpr int32_t SLIDER_NARROW_RANGE = 200;
constexpr int32_t SLIDER_BACKDROP_COLLECTION = 46;
constexpr int32_t SLIDER_BACKDROP_FRAME = 270;
constexpr int32_t SLIDER_LABEL_FONT = 19;

void slider_popup_frame(int32_t user_id);
void slider_popup_callback(int32_t user_id, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
void slider_popup_draw_slider(int32_t user_id, int32_t knob_position, int32_t value, int32_t knob_length,
                              int32_t dragging);
void slider_popup_draw(int32_t x, int32_t y, int32_t width, int32_t height);

Widget slider_widget() {
    Widget w;
    w.kind = WIDGET_HSLIDER;
    w.x = 2;
    w.y = 2;
    w.width = SLIDER_WIDTH;
    w.height = SLIDER_HEIGHT;
    w.param = SLIDER_KNOB_MIN;
    w.style = WIDGET_STYLE_SLIDER;
    w.on_slider = slider_popup_callback;
    w.on_slider_draw = slider_popup_draw_slider;
    return w;
}

Widget frame_widget(WidgetCallback callback) {
    Widget w;
    w.kind = WIDGET_FRAME;
    w.on_input = callback;
    return w;
}

Widget g_slider_table[] = {frame_widget(slider_popup_frame), slider_widget(), Widget{}};
WidgetList g_slider_list(g_slider_table);

// Every popup of the game, by id. Content (draw callback, widget list) is
// attached by the popup's owner; the slider's is here.
PopupTemplate g_templates[] = {
    {POPUP_DEBUG_LORDS, 267, 3, 400, 242, DEBUG_FLAGS},
    {POPUP_DEBUG_PERSONS, 267, 3, 400, 142, DEBUG_FLAGS},
    {POPUP_DEBUG_SIEGE_AI, 267, 3, 400, 200, DEBUG_FLAGS},
    {POPUP_DEBUG_NET, 167, 3, 500, 200, DEBUG_FLAGS},
    {POPUP_GAME_MENU, C, C, 500, 357, F24},
    {POPUP_VIDEO_OPTIONS, C, C, 500, 357, F24},
    {POPUP_SOUND_OPTIONS, C, C, 500, 357, F24},
    {POPUP_INFO_PANEL, C, C, 500, 357, F24},
    {POPUP_LOAD_GAME, C, C, 700, 397, F24},
    {POPUP_SAVE_GAME, C, C, 700, 397, F24},
    {POPUP_CONFIRM, C, C, 450, 150, F24},
    {POPUP_OPTIONS, C, C, 500, 357, F24},
    {POPUP_GAME_OPTIONS, C, C, 500, 357, F24},
    {POPUP_PROGRESS, C, 80, 400, 100, F24},
    {POPUP_HELP_DOCKED, C, C, 504, 336, POPUP_FLAG_HELP_AREA},
    {POPUP_MP_CONNECT, 150, 80, 500, 408, F24},
    {POPUP_MP_SESSIONS, C, C, 500, 360, F24},
    {POPUP_SPEAKER_MESSAGE, 0, 0, 0, 0, 0},
    {POPUP_MP_FIND, C, C, 500, 100, F24},
    {POPUP_HUB_NAME, C, C, 500, 150, POPUP_FLAG_BEVEL},
    {POPUP_SLIDER, 0, 0, 204, 17, 0, slider_popup_draw, &g_slider_list},
    {POPUP_LIST_MENU, 0, 0, 240, 0, 0},
    {POPUP_HELP_TEXT_EDIT, C, C, 400, 230, POPUP_FLAG_HELP_AREA},
    {POPUP_HELP_BRIEFING, C, 30, 696, 408, F24 | POPUP_FLAG_PASS_THROUGH},
    {POPUP_CHAT, 20, 20, 760, 220, F24},
    {POPUP_HELP_LARGE, C, C, 768, 432, POPUP_FLAG_HELP_AREA},
    {POPUP_CONFIRM_WIDE, C, C, 500, 150, F24},
    {POPUP_HELP_SIDE, 400, 0, 400, 600, 0},
    {POPUP_MAP_SAVE_OPTIONS, C, C, 400, 300, F24},
    {POPUP_LOBBY_OPTION, C, C, 408, 200, F24},
    {POPUP_MP_GAME_MENU, C, C, 400, 235, F24},
    {POPUP_MP_END_VOTE, C, 10, 400, 200, F24},
    {POPUP_CHANGE_NAME, C, C, 500, 200, F24},
    {POPUP_ENTER_NAME, C, 100, 500, 200, F24},
    {POPUP_LOBBY_OPTION_TALL, C, C, 408, 230, F24},
    {POPUP_FREEBUILD_INVASION, C, C, 700, 440, F24},
    {POPUP_FREEBUILD_EVENTS, C, C, 408, 540, F24},
    {POPUP_FREEBUILD_MENU, C, C, 408, 144, F24},
    {POPUP_FREEBUILD_EVENT_CONFIRM, C, C, 408, 168, F24},
    {POPUP_EDITOR_MESSAGE_PICKER, C, C, 663, 440, F24},
    {POPUP_EDITOR_ALLOWED_GOODS, C, C, 600, 390, F24},
    {POPUP_EDITOR_STARTING_GOODS, C, C, 600, 390, F24},
    {POPUP_EDITOR_INVASION, C, C, 700, 440, F24},
    {POPUP_EDITOR_MESSAGE_EVENT, C, C, 700, 510, F24},
    {POPUP_EDITOR_TRIGGER_EVENT, C, C, 600, 470, F24},
    {POPUP_EDITOR_CONDITIONS, C, C, 700, 540, F24},
    {POPUP_EDITOR_ACTIONS, C, C, 760, 540, F24},
    {POPUP_EDITOR_MESSAGE_EDIT, C, C, 700, 460, F24},
    {POPUP_EDITOR_STARTING_TROOPS, C, C, 600, 440, F24},
    {POPUP_EDITOR_ALLOWED_BUILDINGS, C, C, 700, 540, F24},
    {POPUP_TUTORIAL, C, 20, 600, 150, POPUP_FLAG_WIDGETS_ONLY},
    {POPUP_TUTORIAL_ALT, C, 20, 600, 150, POPUP_FLAG_WIDGETS_ONLY},
    {POPUP_EDITOR_BUILDING_TOGGLES, C, C, 400, 240, F24},
    {POPUP_EDITOR_BUILDING_TOGGLES_SMALL, C, C, 400, 240, F24},
    {POPUP_DEBUG_SPLINTER, 267, 3, 500, 302, DEBUG_FLAGS},
    {POPUP_DEBUG_SECTORS, 4, 4, 600, 414, DEBUG_FLAGS},
    {POPUP_DEBUG_TILE, 267, 3, 400, 142, DEBUG_FLAGS},
};
static_assert(std::size(g_templates) == 57);

// Templates registered at run time (newest first); they take precedence.
PopupTemplate* g_registered = nullptr;

bool on_game_view() { return is_game_screen() != 0; }

// The rows of the game views' panel (the screen's bottom 128) that an open
// window covers, on the screen, right and bottom edges left out; none
// while the panel is hidden.
struct PanelRows {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

bool panel_rows_under(const PopupWindow& window, PanelRows& r) {
    if (window.open_id == POPUP_NONE || !on_game_view()) return false;
    if (is_panel_hidden() != 0 && g_screen_state.screen != SCREEN_GAME_INFO) return false;
    const Display& d = g_display;
    const PopupTemplate& t = window.shown;
    r.x0 = std::max(t.x, 0);
    r.x1 = std::min(t.x + t.width, d.width);
    r.y0 = std::max(t.y, d.height - POPUP_PANEL_ROWS);
    r.y1 = std::min(t.y + t.height, d.height);
    return r.x0 < r.x1 && r.y0 < r.y1;
}

// Copies the rows between the back surface (which holds the panel) and the
// view surface (at the view's origin): onto the view, or back.
void copy_panel_rows(const PanelRows& r, bool onto_view) {
    const Display& d = g_display;
    const int32_t vx = d.view_origin_x, vy = d.view_origin_y;
    if (d.back_pixels == nullptr || d.view_pixels == nullptr) return;
    if (r.x0 + vx < 0 || r.x1 + vx > VIEW_WIDTH || r.y0 + vy < 0 || r.y1 + vy > VIEW_HEIGHT) return;
    const size_t bytes = static_cast<size_t>(r.x1 - r.x0) * sizeof(uint16_t);
    for (int32_t y = r.y0; y < r.y1; ++y) {
        uint16_t* back = d.back_pixels + static_cast<size_t>(y) * d.width + r.x0;
        uint16_t* view = d.view_pixels + static_cast<size_t>(y + vy) * VIEW_PITCH + r.x0 + vx;
        if (onto_view) std::memcpy(view, back, bytes);
        else std::memcpy(back, view, bytes);
    }
}

// A window over the panel is drawn on the panel's rows as the frame's panel
// pass left them: the panel is drawn whole in every frame while a window
// covers it, and once more after, which wipes the window off it.
void redraw_panel_under_windows() {
    bool redraw = false;
    for (PopupWindow* w : {&g_popup_main, &g_popup_slider}) {
        PanelRows r;
        if (panel_rows_under(*w, r) || w->over_panel != 0) redraw = true;
        if (!panel_rows_under(*w, r)) w->over_panel = 0;
    }
    if (redraw) g_screen_state.panel_redraw = 1;
}

// The main window (instance 0); the slider window is the other.
bool is_main(const PopupWindow& w) { return &w != &g_popup_slider && w.instance == 0; }

int32_t round_up_24(int32_t n) { return (n - 1) / 24 * 24 + 24; }

// Steps 1 and 2 of opening: the menu panels and the speaker message. False
// when the request is dropped.
bool before_open(PopupWindow& window, bool close_menu) {
    if (is_main(window) && close_menu && g_menu_panel_stack.open_panel != 0) close_menu_panels();
    if (window.open_id == POPUP_SPEAKER_MESSAGE) {
        window.open_id = POPUP_NONE;
        if (message_queue_next() != 0) return false;
    }
    return true;
}

// Step 8: the list made ready: its controls' hover, press and slider
// state cleared, no tooltip, buttons shown pressed only in the frame of the
// press, and the sliders to ask their range again.
void ready_list(WidgetList* list) {
    if (list == nullptr) return;
    widget_list_run(*list, WIDGET_PASS_RESET);
    list->tooltip_state = 0;
    list->press_timeout = 0;
    list->needs_init = 1;
}

// Steps 3 to 5: the id, the template copied, the frame's rounding. False
// when the window was closed (id -1 or no template): the closed popup's
// list is made ready all the same, so that nothing of its last showing
// (a pressed button, a dragged slider, a tooltip) is left on it.
bool take_template(PopupWindow& window, int32_t id) {
    const PopupTemplate* t = id < 0 ? nullptr : find_popup_template(id);
    window.dragging = 0;
    if (t == nullptr) {
        window.open_id = POPUP_NONE;
        ready_list(window.shown.list);
        return false;
    }
    window.open_id = id;
    window.shown = *t;
    window.shown.next = nullptr;
    if (t->flags & (POPUP_FLAG_FRAME24 | POPUP_FLAG_HELP_AREA)) {
        window.shown.width = round_up_24(window.shown.width);
        window.shown.height = round_up_24(window.shown.height);
    }
    return true;
}

void keep_inside_screen(int32_t& x, int32_t& y, int32_t width, int32_t height, int32_t bottom) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x + width >= g_display.width) x = std::max(g_display.width - width, 0);
    if (y + height >= bottom) y = std::max(bottom - height, 0);
}

// Step 6: centred, or the layout's place on this screen; then kept whole on
// the screen, as a window opened at a point is. A popup taller than the
// room above the game views' panel (the free-build events list, 408 x 552
// in its frame, centred above the panel of an 800 x 600 screen) would stand
// with its title above the screen's top: it starts at the top instead and
// reaches over the panel, which draw_popup shows.
void place_from_template(PopupWindow& window) {
    const Display& d = g_display;
    PopupTemplate& t = window.shown;
    t.x = t.x == POPUP_CENTRED ? d.width / 2 - t.width / 2 : t.x + (d.width - 800) / 2;
    if (t.y == POPUP_CENTRED)
        t.y = on_game_view() ? (d.height - POPUP_PANEL_ROWS) / 2 - t.height / 2 : d.height / 2 - t.height / 2;
    else t.y = t.y + (d.height - 600) / 2;
    keep_inside_screen(t.x, t.y, t.width, t.height, d.height);
}

// Steps 7 and 8: the fade, the clock and the list made ready.
void finish_open(PopupWindow& window) {
    window.fade = 32;
    window.open_time = now_ms();
    ready_list(window.shown.list);
}

// --- the slider popup ---

PopupWindow& slider_window() { return g_popup_slider; }

void write_slider_target(PopupWindow& w, int32_t value) {
    if (w.target) *w.target = value;
    else if (w.target_short) *w.target_short = static_cast<int16_t>(value);
}

void slider_popup_callback(int32_t, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value) {
    PopupWindow& w = slider_window();
    const int32_t r = w.range_max - w.range_min;
    switch (sub_command) {
        case SLIDER_INIT:
            *min = r <= SLIDER_NARROW_RANGE ? w.range_min : 0;
            *max = r <= SLIDER_NARROW_RANGE ? w.range_max : slider_scale_end(w.range_min, w.range_max);
            *value = w.shown_value;
            break;
        case SLIDER_PAGED:
        case SLIDER_DRAGGED:
            w.shown_value = *value;
            write_slider_target(w, slider_value_at(w.range_min, w.range_max, *value));
            break;
        case SLIDER_PAGE_STEP:
            if (r <= SLIDER_NARROW_RANGE) *value = 1;
            else *value = *value <= slider_scale_end(w.range_min, w.range_max) / 2 ? 4 : 1;
            break;
        default: break;
    }
}

void close_slider(PopupWindow& w) {
    open_popup(w, POPUP_NONE, 0);
    if (w.on_close) w.on_close();
    w.pointer_over = -1;
}

void slider_popup_frame(int32_t) {
    PopupWindow& w = slider_window();
    const CursorSet& c = g_cursor_set;
    if (w.open_id == POPUP_NONE) return;
    const PopupTemplate& t = w.shown;
    const bool inside = c.mouse_x >= t.x && c.mouse_x < t.x + t.width && c.mouse_y >= t.y && c.mouse_y < t.y + t.height;
    if (c.right_pressed || (c.left_pressed && !inside)) close_slider(w);
}

void slider_popup_draw(int32_t x, int32_t y, int32_t, int32_t) {
    g_sprite_store.draw_image(SLIDER_BACKDROP_COLLECTION, SLIDER_BACKDROP_FRAME, x, y);
}

void slider_popup_draw_slider(int32_t, int32_t knob_position, int32_t, int32_t knob_length, int32_t dragging) {
    const PopupWindow& w = slider_window();
    const CurrentControl& cc = current_control;
    const Display& d = g_display;
    // The list's origin is the window's corner in drawing coordinates, so
    // the control's place is already on the surface drawn to.
    UiDrawTarget target(on_game_view() ? 1 : 0);
    const int32_t x = cc.x, y = cc.y;
    shade_rect(x, y, x + SLIDER_WIDTH - 1, y + SLIDER_HEIGHT - 1, 12);
    const char* label = w.label_group >= 0 ? get_text(w.label_group, w.label_index) : nullptr;
    if (label) g_text_system.draw_text(label, x, y + 2, SLIDER_WIDTH, 0x00FFFFFF, SLIDER_LABEL_FONT, 0, 0);
    const uint16_t knob = d.ui_colours[dragging ? COLOUR_GREEN : COLOUR_PARCHMENT];
    fill_rect(x + knob_position, y, x + knob_position + knob_length - 1, y + SLIDER_HEIGHT - 1, knob);
    if (label && knob_length >= SLIDER_WIDTH)
        g_text_system.draw_text(label, x, y + 2, SLIDER_WIDTH, 0x00CCFAFF, SLIDER_LABEL_FONT, 0, 0);
}

void init_slider_common(PopupWindow& w, int32_t min, int32_t max, int32_t value, PopupCloseFn on_close) {
    if (max < min) max = min;
    value = std::clamp(value, min, max);
    w.range_min = min;
    w.range_max = max;
    w.on_close = on_close;
    w.label_group = w.label_index = -1;
    w.shown_value = slider_position_of(min, max, value);
    g_slider_list.needs_init = 1;
}

}  // namespace

PopupWindow g_popup_main;
PopupWindow g_popup_slider = [] {
    PopupWindow w;
    w.instance = 1;
    return w;
}();

void register_popup_template(PopupTemplate& t, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t flags, PopupDrawFn draw, WidgetList* list) {
    t.id = id;
    t.x = x;
    t.y = y;
    t.width = width;
    t.height = height;
    t.flags = flags;
    t.draw = draw;
    t.list = list;
    t.next = g_registered;
    g_registered = &t;
}

PopupTemplate* find_popup_template(int32_t id) {
    if (id < 0) return nullptr;
    for (PopupTemplate* t = g_registered; t; t = t->next)
        if (t->id == id) return t;
    for (PopupTemplate& t : g_templates)
        if (t.id == id) return &t;
    return nullptr;
}

bool set_popup_content(int32_t id, PopupDrawFn draw, WidgetList* list) {
    PopupTemplate* t = find_popup_template(id);
    if (t == nullptr) return false;
    t->draw = draw;
    t->list = list;
    return true;
}

void popup_window_init(PopupWindow& window, int32_t instance) {
    window.instance = instance;
    window.open_id = POPUP_NONE;
}

void reset_popup_lists() {
    for (PopupTemplate* t = g_registered; t; t = t->next)
        if (t->list) apply_uc_layout(*t->list, 0);
    for (PopupTemplate& t : g_templates)
        if (t.list) apply_uc_layout(*t.list, 0);
}

void open_popup(PopupWindow& window, int32_t id, int32_t keep_menu) {
    if (!before_open(window, keep_menu == 0)) return;
    if (!take_template(window, id)) return;
    place_from_template(window);
    finish_open(window);
}

void open_popup_at(PopupWindow& window, int32_t id, int32_t x, int32_t y) {
    if (!before_open(window, true)) return;
    if (!take_template(window, id)) return;
    PopupTemplate& t = window.shown;
    t.x = x;
    t.y = y;
    keep_inside_screen(t.x, t.y, t.width, t.height, g_display.height);
    finish_open(window);
}

void open_popup_now(PopupWindow& window, int32_t id) {
    if (!before_open(window, true)) return;
    if (!take_template(window, id)) return;
    place_from_template(window);
    window.fade = 32;
    window.open_time = now_ms();
    draw_popup(window);
    const PopupTemplate& t = window.shown;
    Display& d = g_display;
    if (on_game_view()) d.present_game_region(t.x, t.y, t.x + t.width, t.y + t.height);
    else d.present_region(t.x, t.y, t.x + t.width, t.y + t.height);
    window.open_id = POPUP_NONE;
}

namespace {

void window_input(PopupWindow& window) {
    window.pointer_over = 0;
    if (window.open_id == POPUP_NONE) return;
    PopupTemplate& t = window.shown;
    const CursorSet& c = g_cursor_set;
    const Display& d = g_display;
    if ((t.flags & POPUP_FLAG_TITLE) && (t.flags & POPUP_FLAG_DRAGGABLE)) {
        if (c.left_pressed && c.mouse_x >= t.x && c.mouse_x < t.x + t.width && c.mouse_y >= t.y &&
            c.mouse_y < t.y + POPUP_TITLE_HEIGHT) {
            window.dragging = 1;
            window.drag_dx = c.mouse_x - t.x;
            window.drag_dy = c.mouse_y - t.y;
        }
        if (window.dragging && c.left_held) {
            t.x = c.mouse_x - window.drag_dx;
            t.y = c.mouse_y - window.drag_dy;
            keep_inside_screen(t.x, t.y, t.width, t.height, on_game_view() ? d.height - POPUP_PANEL_ROWS : d.height);
        } else {
            window.dragging = 0;
        }
    }
    if (t.list) {
        t.list->origin_x = t.x;
        t.list->origin_y = t.y;
        widget_list_input(*t.list);
    }
    if (window.pointer_over == -1) {
        window.pointer_over = 0;
    } else {
        const bool inside =
            c.mouse_x >= t.x && c.mouse_x < t.x + t.width && c.mouse_y >= t.y && c.mouse_y < t.y + t.height;
        const int32_t s = g_screen_state.screen;
        window.pointer_over = (inside || window.dragging || (!on_game_view() && s != SCREEN_BRIEFING) ||
                               (is_main(window) && is_paused_by_menu() != 0))
                                  ? 1
                                  : 0;
    }
    if (window.open_id == POPUP_NONE) return;
    if (t.flags & POPUP_FLAG_WIDGETS_ONLY) window.pointer_over = g_ui_root.pointer_over_widget;
    if (t.flags & POPUP_FLAG_PASS_THROUGH) window.pointer_over = 0;
}

}  // namespace

void popup_input(PopupWindow& window) {
    const int32_t shown = window.open_id;
    window_input(window);
    redraw_panel_under_windows();
    // A press the window took (over it, or on one of its buttons that
    // closed or replaced it) is the window's to its release: the screen
    // under it never sees it. A press that only closed the window from
    // outside (the slider's) goes on to the screen.
    CursorSet& c = g_cursor_set;
    const bool replaced = window.open_id != shown && g_ui_root.pointer_over_widget != 0;
    if (shown != POPUP_NONE && (window.pointer_over != 0 || replaced)) c.take_left_press();
    // The main window's input is the last before the screen's.
    if (is_main(window)) c.hide_taken_left();
}

void draw_popup(PopupWindow& window) {
    if (window.open_id == POPUP_NONE) return;
    const PopupTemplate& t = window.shown;
    Display& d = g_display;
    // On the game views the window is drawn on the view surface, which the
    // screen shows above the panel; the rows it covers of the panel are
    // laid under it there and taken back onto the panel once it is drawn.
    PanelRows under;
    const bool over_panel = panel_rows_under(window, under);
    if (over_panel) copy_panel_rows(under, true);
    UiDrawTarget target(on_game_view() ? 1 : 0);
    int32_t x = t.x + target.dx(), y = t.y + target.dy(), h = t.height;
    // The drawn width ends at the screen's right edge. A window of no size
    // (the speaker message's, whose text its callback places) draws no
    // frame, but its callback runs all the same.
    int32_t w = std::max(0, std::min(t.width, d.width - t.x));
    const bool framed = w > 0 && h > 0;
    if (framed && (t.flags & POPUP_FLAG_TITLE)) {
        fill_rect(x, y, x + w - 1, y + POPUP_TITLE_HEIGHT - 1, d.ui_colours[COLOUR_GREY]);
        y += POPUP_TITLE_HEIGHT;
        h -= POPUP_TITLE_HEIGHT;
    }
    if (framed && (t.flags & POPUP_FLAG_DARKEN)) darken_rect(x, y, x + w - 1, y + h - 1);
    if (framed && (t.flags & POPUP_FLAG_BEVEL)) draw_bevel_outline(x, y, x + w - 1, y + h - 1, 22);
    // The help page follows its window wherever the window is drawn.
    if (t.flags & POPUP_FLAG_HELP_AREA) set_help_rect(x, y, w, h);
    if (framed && (t.flags & (POPUP_FLAG_FRAME24 | POPUP_FLAG_HELP_AREA))) draw_tiled_box24(x, y, w, h);
    if (t.draw) t.draw(x, y, w, std::max(0, h));
    target.set(on_game_view() ? 1 : 0);
    if (t.list) {
        // The window's corner, in drawing coordinates.
        t.list->origin_x = t.x + target.dx();
        t.list->origin_y = t.y + target.dy();
        widget_list_run(*t.list, WIDGET_PASS_DRAW);
        widget_list_tooltip(*t.list);
    }
    window.over_panel = over_panel ? 1 : 0;
    if (!over_panel) return;
    copy_panel_rows(under, false);
    // The panel's rows go to the screen with the view (a whole picture of
    // the back surface, when asked for, holds them already).
    if (d.present_request != 1) d.present_request = 2;
}

bool popup_client_rect(const PopupWindow& window, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    if (window.open_id == POPUP_NONE) return false;
    const PopupTemplate& t = window.shown;
    UiDrawTarget target(on_game_view() ? 1 : 0);
    x = t.x + target.dx();
    y = t.y + target.dy();
    width = t.width;
    height = t.height;
    if (t.flags & POPUP_FLAG_TITLE) {
        y += POPUP_TITLE_HEIGHT;
        height -= POPUP_TITLE_HEIGHT;
    }
    return true;
}

int32_t slider_scale_end(int32_t min, int32_t max) {
    const int32_t r = max - min;
    return r <= SLIDER_NARROW_RANGE ? max : r + 3 * r / 5;
}

int32_t slider_position_of(int32_t min, int32_t max, int32_t value) {
    const int32_t r = max - min;
    if (r <= SLIDER_NARROW_RANGE) return value;
    if (value >= max) return slider_scale_end(min, max);
    const int32_t v = value - min;
    return v <= r / 5 ? 4 * v : v + 3 * r / 5;
}

int32_t slider_value_at(int32_t min, int32_t max, int32_t position) {
    const int32_t r = max - min;
    if (r <= SLIDER_NARROW_RANGE) return position;
    const int32_t end = slider_scale_end(min, max);
    if (position >= end) return max;
    if (position <= end / 2) return min + position / 4;
    return position - 3 * r / 5 + min;
}

void init_slider_popup(PopupWindow& window, int32_t min, int32_t max, int32_t value, int32_t* target,
                       PopupCloseFn on_close) {
    window.target = target;
    window.target_short = nullptr;
    init_slider_common(window, min, max, value, on_close);
}

void init_slider_popup_short(PopupWindow& window, int32_t min, int32_t max, int32_t value, int16_t* target,
                             PopupCloseFn on_close) {
    window.target = nullptr;
    window.target_short = target;
    init_slider_common(window, min, max, value, on_close);
}

}  // namespace vk
