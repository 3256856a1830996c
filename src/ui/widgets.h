// Widget lists: the static tables of interactive elements (buttons, sprite
// buttons, sliders, wheel areas, per-frame handlers), run in input, draw,
// reset and top-layer passes; the interface root with its panel slide; the
// tooltips. The popup windows are in popups.h.
#pragma once

#include "platform/gfx/current_control.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/uc_layout.h"

#include <cstdint>

namespace vk {

// Widget kinds (the low 23 bits of Widget::kind).
constexpr int32_t WIDGET_FRAME = 0;          // calls on_input every input pass
constexpr int32_t WIDGET_SCROLL_FRAME = 1;   // as 0 while the view scrolls, else a button
constexpr int32_t WIDGET_REPEAT_BUTTON = 2;  // repeats while the left button is held
constexpr int32_t WIDGET_BUTTON = 3;
constexpr int32_t WIDGET_RIGHT_BUTTON = 4;  // pressed with the right button
constexpr int32_t WIDGET_HSLIDER = 5;
constexpr int32_t WIDGET_VSLIDER = 6;
constexpr int32_t WIDGET_SET_LEAVE_CALLBACK = 7;  // on_input runs when the screen changes next
constexpr int32_t WIDGET_SLIDE_MARKER = 8;        // the sliding build-menu content follows
constexpr int32_t WIDGET_STOP_IF_POPUP = 9;
constexpr int32_t WIDGET_PAGE = 100;  // a block shown only for page user_id
constexpr int32_t WIDGET_STOP_ON_PAGE = 101;
constexpr int32_t WIDGET_END = 102;
constexpr int32_t WIDGET_STOP = 103;

constexpr int32_t WIDGET_KIND_MASK = 0x7FFFFF;
constexpr int32_t WIDGET_TOP_LAYER = 0x800000;
constexpr int32_t WIDGET_GROUP_HEADER = 0x1000000;  // exactly this value: a group header
constexpr int32_t WIDGET_GROUP_MEMBER = 0x2000000;
// Widget::x: take x and y from the layout table; y holds the layout id.
constexpr int32_t WIDGET_FROM_LAYOUT = INT32_MIN;

// Widget::style.
constexpr int32_t WIDGET_STYLE_DRAWN = 1;      // drawn by on_draw
constexpr int32_t WIDGET_STYLE_INVISIBLE = 2;  // not drawn; a wheel area unless a slider
constexpr int32_t WIDGET_STYLE_SPRITE = 3;     // sprite button
constexpr int32_t WIDGET_STYLE_SLIDER = 4;

// Widget::param of a sprite button: hit only on the image's opaque pixels.
constexpr int32_t WIDGET_HIT_OPAQUE = 0x40000000;

// Passes of widget_list_run.
constexpr int32_t WIDGET_PASS_INPUT = 0;
constexpr int32_t WIDGET_PASS_DRAW = 1;
constexpr int32_t WIDGET_PASS_RESET = 2;
constexpr int32_t WIDGET_PASS_TOP = 3;

// Slider callback sub-commands.
constexpr int32_t SLIDER_INIT = 1;     // set min, max and value
constexpr int32_t SLIDER_PAGED = 2;    // a page click before or after the knob changed the value
constexpr int32_t SLIDER_DRAGGED = 3;  // dragging (or clicking) the knob changed the value
constexpr int32_t SLIDER_REFRESH = 4;  // every input pass
constexpr int32_t SLIDER_WHEEL_AWAY = 5;
constexpr int32_t SLIDER_WHEEL_TOWARD = 6;
constexpr int32_t SLIDER_PAGE_STEP = 7;  // the value pointer points to the page step

// Wheel-area directions.
constexpr int32_t WHEEL_AWAY = 1;
constexpr int32_t WHEEL_TOWARD = 2;

// A button's, wheel area's or frame's input callback (user id, or the wheel
// direction) and a drawn widget's draw callback (user id).
using WidgetCallback = void (*)(int32_t);
using SliderCallback = void (*)(int32_t user_id, int32_t sub_command, int32_t* min, int32_t* max, int32_t* value);
using SliderDrawCallback = void (*)(int32_t user_id, int32_t knob_position, int32_t value, int32_t knob_length,
                                    int32_t dragging);

struct WidgetList;

struct Widget {
    // The table's part.
    int32_t kind = WIDGET_END;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    WidgetCallback on_input = nullptr;
    int32_t user_id = 0;
    WidgetCallback on_draw = nullptr;
    int32_t param = 0;
    int32_t style = 0;
    int32_t tooltip = 0;  // low 16 bits: tooltip entry; high 16 bits: hover sound 1..7
    SliderCallback on_slider = nullptr;
    SliderDrawCallback on_slider_draw = nullptr;
    // Runtime state.
    int16_t uc_id = -1;
    int16_t hovered = 0;
    int16_t pressed = 0;
    int16_t disabled = 0;
    int16_t blocked = 0;
    int32_t slider_min = 0;    // buttons: clock of the last press or repeat
    int32_t slider_max = 0;    // buttons: clock of the last activity
    int32_t slider_value = 0;  // repeat buttons: repeat count
    int32_t slider_drag = 0;   // sliders: pointer offset into the knob, -1000 not dragging;
                               // sprite buttons: the frame drawn
    WidgetList* owner = nullptr;
};

struct WidgetList {
    Widget* table = nullptr;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t press_timeout = 1000;
    int32_t needs_init = 0;
    int32_t x_shift = 0;
    int32_t tooltip_state = 0;  // 0 idle, 1 timing, 2 box shown
    int32_t hover_x = -1000;
    int32_t hover_y = -1000;
    int32_t tooltip_group = 0;
    int32_t tooltip_index = 0;
    int32_t tooltip_x = 0;
    int32_t tooltip_y = 0;
    uint32_t hover_time = 0;
    Widget* hovered = nullptr;
    Widget* sounded = nullptr;
    int32_t sound_played = 0;

    WidgetList() = default;
    // Binds the table (widget_list_bind).
    explicit WidgetList(Widget* bound_table);
};

// One row of the screen-to-list table, ended by screen -1.
struct ScreenWidgetEntry {
    int32_t screen;
    WidgetList* list;
};

// One tooltip: mode 0 none, 1 floating box, 2..11 hint line of kind 1, 2, 3,
// 4, 6, 7, 8, 9, 10, 11 (6 and 7 also while tooltips are off). Ended by -1.
struct TooltipEntry {
    int32_t mode;
    int32_t group;
    int32_t index;
    int32_t key;
};

// Tooltip rows 0..354 (0: none), then the end row.
constexpr int32_t TOOLTIP_ENTRIES = 355;
// Tooltip modes: none, the floating box, then the hint line of kind 1, 2,
// 3, 4, 6, 7, 8, 9, 10 and 11 (what each kind shows is the hint line's).
constexpr int32_t TOOLTIP_MODE_NONE = 0;
constexpr int32_t TOOLTIP_MODE_BOX = 1;
constexpr int32_t TOOLTIP_MODE_TEXT = 2;         // kind 1: the text
constexpr int32_t TOOLTIP_MODE_BUILD_COST = 3;   // kind 2: a build code's costs (key: the code)
constexpr int32_t TOOLTIP_MODE_TICKER = 4;       // kind 3
constexpr int32_t TOOLTIP_MODE_STONE = 5;        // kind 4
constexpr int32_t TOOLTIP_MODE_RECRUIT = 6;      // kind 6: a troop's cost (key: troop kind), also with tooltips off
constexpr int32_t TOOLTIP_MODE_WRAPPED = 7;      // kind 7: a wrapped hint box, also with tooltips off
constexpr int32_t TOOLTIP_MODE_REPAIR_COST = 8;  // kind 8
constexpr int32_t TOOLTIP_MODE_WOOD = 9;         // kind 9
constexpr int32_t TOOLTIP_MODE_UNIT_ROW = 10;    // kind 10
constexpr int32_t TOOLTIP_MODE_FIXED_GOLD = 11;  // kind 11 (key 0, 1 or 2)
extern const TooltipEntry TOOLTIP_TABLE[TOOLTIP_ENTRIES + 1];
// The tooltip row of a build button's code (its building-cost hint), 0 none.
int32_t tooltip_of_build_code(int32_t code);

// A list that holds nothing; the active list until a screen selects another.
extern WidgetList g_empty_widget_list;

struct UiRoot {
    const ScreenWidgetEntry* screen_widget_table = nullptr;
    WidgetList* active_list = &g_empty_widget_list;
    const UcLayoutRecord* uc_layout = nullptr;
    const TooltipEntry* tooltip_table = TOOLTIP_TABLE;
    int32_t slide_active = 0;
    int32_t clip_left = 17;  // layout x range in which shifted widgets are drawn
    int32_t clip_right = 516;
    int32_t slide_offset = 0;
    int32_t slide_shift = 0;
    int32_t slide_direction = -1;
    uint32_t slide_start = 0;
    int32_t slide_duration = 0;
    int32_t slide_progress = 0;  // 1..100 percent
    int32_t pointer_over_widget = 0;
};

extern UiRoot g_ui_root;

// A repeat button fires when the byte at its repeat count is 1.
extern const uint8_t repeat_schedule[100];

void widget_list_bind(WidgetList& list, Widget* table);
// Runs one pass; returns the result of the input that stopped the pass, else 0.
int32_t widget_list_run(WidgetList& list, int32_t pass);
int32_t widget_list_input(WidgetList& list);
int32_t widget_input(Widget& w);
void widget_draw(Widget& w);
void widget_reset(Widget& w);
void widget_list_tooltip(WidgetList& list);

void install_widget_registry(const ScreenWidgetEntry* screen_table, const UcLayoutRecord* layout,
                             const char* file_name);
void select_widget_list(int32_t screen);
void apply_uc_layout(WidgetList& list, int32_t mission);

void init_panel_slide(int32_t clip_left, int32_t clip_right);
void start_panel_slide(int32_t duration_ms);
void update_panel_slide();

// Shared callbacks.
void ui_draw_none(int32_t user_id);
void ui_draw_scroll_bar(int32_t user_id, int32_t knob_position, int32_t value, int32_t knob_length, int32_t dragging);
void background_centre_redraw();

}  // namespace vk
