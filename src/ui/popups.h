// Popup windows: registered templates (a position, size, frame flags, a
// draw callback and a widget list per popup id) shown by two windows, the
// main window for every popup but one and the slider window for the slider
// that opens on top of another popup. Each frame the main loop runs the
// windows' input before the screen's widgets and draws them after the screen.
#pragma once

#include "ui/popup_ids.h"

#include <cstdint>

namespace vk {

struct WidgetList;

// PopupTemplate::flags.
constexpr int32_t POPUP_FLAG_TITLE = 0x2;            // 12-pixel grey title bar
constexpr int32_t POPUP_FLAG_DRAGGABLE = 0x4;        // with TITLE: dragged by the title bar
constexpr int32_t POPUP_FLAG_DARKEN = 0x8;           // the background under the window is halved
constexpr int32_t POPUP_FLAG_BEVEL = 0x10;           // bevelled outline, corner 22
constexpr int32_t POPUP_FLAG_HELP_AREA = 0x20;       // help page area; also the 24-pixel frame
constexpr int32_t POPUP_FLAG_FRAME24 = 0x200;        // 24-pixel tiled frame, size rounded up to 24
constexpr int32_t POPUP_FLAG_WIDGETS_ONLY = 0x800;   // over the popup only over one of its widgets
constexpr int32_t POPUP_FLAG_PASS_THROUGH = 0x1000;  // the pointer never counts as over it

// PopupTemplate::x, y: centred.
constexpr int32_t POPUP_CENTRED = -1;
constexpr int32_t POPUP_TITLE_HEIGHT = 12;
// The bottom panel's rows, which centred popups and drags keep clear of on
// the game views.
constexpr int32_t POPUP_PANEL_ROWS = 128;

using PopupDrawFn = void (*)(int32_t x, int32_t y, int32_t width, int32_t height);
using PopupCloseFn = void (*)();

struct PopupTemplate {
    int32_t id = POPUP_NONE;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t flags = 0;
    PopupDrawFn draw = nullptr;
    WidgetList* list = nullptr;
    PopupTemplate* next = nullptr;
};

struct PopupWindow {
    int32_t instance = 0;          // 0 main, 1 slider window
    PopupTemplate shown;           // the open popup's template as placed
    int32_t open_id = POPUP_NONE;  // -1: no popup open
    int32_t dragging = 0;
    int32_t drag_dx = 0;
    int32_t drag_dy = 0;
    // The slider window.
    int32_t range_min = 0;
    int32_t range_max = 0;
    int32_t label_group = -1;  // -1: no label
    int32_t label_index = -1;
    int32_t shown_value = 0;  // on the compressed scale for wide ranges
    int32_t* target = nullptr;
    int16_t* target_short = nullptr;
    PopupCloseFn on_close = nullptr;
    int32_t fade = 0;
    uint32_t open_time = 0;
    int32_t pointer_over = 0;  // a callback that closes the window during the input sets -1
    // Drawn over the game views' panel in the last frame: the panel is drawn
    // whole until the window has left it.
    int32_t over_panel = 0;
};

extern PopupWindow g_popup_main;
extern PopupWindow g_popup_slider;

// The registry: every id of the game has its template from the start; the
// Parts that own a popup's content attach its draw callback and widget list
// (set_popup_content). register_popup_template adds or replaces a template.
void register_popup_template(PopupTemplate& t, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t flags, PopupDrawFn draw, WidgetList* list);
PopupTemplate* find_popup_template(int32_t id);
// Attaches the content of a registered popup; false for an unknown id.
bool set_popup_content(int32_t id, PopupDrawFn draw, WidgetList* list);
void popup_window_init(PopupWindow& window, int32_t instance);
// Places every template's list by the layout table (the widget registry's install).
void reset_popup_lists();

// Opens the popup, or closes the window with -1. keep_menu: the main window
// leaves an open in-game menu panel open. An id without a template closes
// the window.
void open_popup(PopupWindow& window, int32_t id, int32_t keep_menu);
// Opens the popup at a screen position, kept inside the screen.
void open_popup_at(PopupWindow& window, int32_t id, int32_t x, int32_t y);
// Draws the popup once at once and presents it, leaving the window closed
// (the progress panel while a file loads or saves).
void open_popup_now(PopupWindow& window, int32_t id);
void popup_input(PopupWindow& window);
void draw_popup(PopupWindow& window);
// The content rectangle of the open popup (below its title bar), in drawing
// coordinates; false with no popup open.
bool popup_client_rect(const PopupWindow& window, int32_t& x, int32_t& y, int32_t& width, int32_t& height);

// The slider popup: call before open_popup_at (g_popup_slider, POPUP_SLIDER,
// x, y); the caller sets the label afterwards. The chosen value is written to
// the target as the slider moves; on_close runs when the slider closes.
void init_slider_popup(PopupWindow& window, int32_t min, int32_t max, int32_t value, int32_t* target,
                       PopupCloseFn on_close);
void init_slider_popup_short(PopupWindow& window, int32_t min, int32_t max, int32_t value, int16_t* target,
                             PopupCloseFn on_close);
// The slider's scale: a range wider than 200 gives its lowest fifth four
// positions per unit. The scale's end, the position of a value and the
// value of a position.
int32_t slider_scale_end(int32_t min, int32_t max);
int32_t slider_position_of(int32_t min, int32_t max, int32_t value);
int32_t slider_value_at(int32_t min, int32_t max, int32_t position);

}  // namespace vk
