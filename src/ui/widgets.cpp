/*
 * Drives interface screens made of widget tables. A WidgetList binds to a table that ends with a
 * WIDGET_END entry, and widget_list_run walks it once per pass: input, draw, top layer or reset.
 * current_control carries a widget's state into its callback and brings the answer back, such as
 * pressed, consumed or blocked. select_widget_list makes a screen's list the active one, resets it
 * and marks its sliders for a first read; the input pass then finds the hovered widget, which
 * widget_list_tooltip needs afterwards. g_ui_root holds what the lists share: the layout, the
 * tooltip table and the panel slide.
 */
#include "ui/widgets.h"

#include "ui/menu_panels.h"

#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_system.h"
#include "platform/text/fonts.h"
#include "ui/hint_line.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"

#include <algorithm>

namespace vk {

namespace {

Widget g_empty_table[] = {{}};

uint32_t now_ms() { return host() ? host()->millis() : 0; }

int32_t kind_of(const Widget& w) { return w.kind & WIDGET_KIND_MASK; }

bool is_slider(const Widget& w) {
    const int32_t k = kind_of(w);
    return k == WIDGET_HSLIDER || k == WIDGET_VSLIDER;
}

// Widget::slider_min and slider_max hold clock values for buttons.
uint32_t as_clock(int32_t v) { return static_cast<uint32_t>(v); }
int32_t from_clock(uint32_t v) { return static_cast<int32_t>(v); }

// The slider's range made sound: max at least min, value inside.
void normalise_slider(Widget& w) {
    // std::clamp is undefined when its low bound exceeds the high one, so the maximum is raised
    // first.
    if (w.slider_max < w.slider_min) w.slider_max = w.slider_min;
    w.slider_value = std::clamp(w.slider_value, w.slider_min, w.slider_max);
}

// The callback gets pointers to the live range, so it may change it; callers normalise afterwards.
// The third pointer is the slider's value, except for SLIDER_PAGE_STEP, where it is the step.
void call_slider(Widget& w, int32_t sub_command, int32_t* third) {
    if (w.on_slider) w.on_slider(w.user_id, sub_command, &w.slider_min, &w.slider_max, third);
}

void init_slider(Widget& w) {
    call_slider(w, SLIDER_INIT, &w.slider_value);
    // -1000 means no drag. A real drag stores the grab point within the knob, from 0 to knob - 1.
    w.slider_drag = -1000;
    normalise_slider(w);
}

struct SliderGeometry {
    int32_t length;  // along the slider
    int32_t start;   // screen position of the slider's start
    int32_t mouse;   // pointer along the slider
    int32_t range;
    int32_t knob;
    int32_t position;
    int32_t room;  // length - knob: how far the knob can move
};

// Sizes and places the knob. With length 200, range 9, param 16 and a value 3 above the minimum,
// the knob is max(200 / 10, 16) = 20 long, has room for 180 and stands at 3 * 180 / 9 = 60. With
// range 0 it fills the slider and the room is 0.
SliderGeometry slider_geometry(const Widget& w, const WidgetList& list) {
    const bool horizontal = kind_of(w) == WIDGET_HSLIDER;
    SliderGeometry g{};
    g.length = horizontal ? w.width : w.height;
    g.start = horizontal ? list.origin_x + w.x : list.origin_y + w.y;
    g.mouse = horizontal ? g_cursor_set.mouse_x : g_cursor_set.mouse_y;
    g.range = w.slider_max - w.slider_min;
    g.knob = g.length;
    g.position = 0;
    if (g.range > 0) {
        g.knob = std::max(g.length / (g.range + 1), w.param);
        g.position =
            static_cast<int32_t>(static_cast<int64_t>(w.slider_value - w.slider_min) * (g.length - g.knob) / g.range);
    }
    g.room = g.length - g.knob;
    return g;
}

void slider_input(Widget& w, WidgetList& list) {
    const CursorSet& c = g_cursor_set;
    if (list.needs_init) {
        init_slider(w);
        return;
    }
    normalise_slider(w);
    call_slider(w, SLIDER_REFRESH, &w.slider_value);
    if (c.wheel == 7) call_slider(w, SLIDER_WHEEL_TOWARD, &w.slider_value);
    if (c.wheel == 8) call_slider(w, SLIDER_WHEEL_AWAY, &w.slider_value);
    normalise_slider(w);
    if (!c.left_pressed && !c.left_held) {
        w.slider_drag = -1000;
        return;
    }
    // Taken only now, because the refresh and wheel callbacks above may have changed the range or
    // the value.
    const SliderGeometry g = slider_geometry(w, list);
    const bool horizontal = kind_of(w) == WIDGET_HSLIDER;
    const int32_t across = horizontal ? c.mouse_y - (list.origin_y + w.y) : c.mouse_x - (list.origin_x + w.x);
    const int32_t across_size = horizontal ? w.height : w.width;
    const bool inside_across = across >= 0 && across < across_size;
    const int32_t along = g.mouse - g.start;
    const bool inside = inside_across && along >= 0 && along < g.length;
    if (inside) w.hovered = 1;
    const bool on_knob = inside_across && along >= g.position && along < g.position + g.knob;

    if (c.left_pressed) {
        if (inside) {
            if (on_knob) {
                // Keeps the grab point, so the knob does not jump under the pointer: a knob at 60
                // pressed at 65 stores 5.
                w.slider_drag = along - g.position;
                normalise_slider(w);
                call_slider(w, SLIDER_DRAGGED, &w.slider_value);
            } else if (g.room > 0) {
                // A page click; a knob that fills the slider has no room to move.
                int32_t step = std::max(static_cast<int32_t>(static_cast<int64_t>(g.range) * g.knob / g.room), 1);
                // The step is one knob length in value units, at least 1: range 99, knob 20 and
                // room 180 give 11. The callback may replace it before it is applied.
                call_slider(w, SLIDER_PAGE_STEP, &step);
                if (along < g.position) w.slider_value = std::max(w.slider_value - step, w.slider_min);
                else w.slider_value = std::min(w.slider_value + step, w.slider_max);
                call_slider(w, SLIDER_PAGED, &w.slider_value);
            }
        }
    } else if (w.slider_drag > -1000 && g.range > 0 && g.room > 0) {
        // Half a step is added so the division rounds to the nearest value. With range 9, room 180
        // and grab point 5, the pointer at 74 gives 79 * 9 / 180 = 3 and at 75 it gives 80 * 9 /
        // 180 = 4. The drag goes on with the pointer outside the slider, hence the clamp.
        const int64_t pixels = g.room / g.range / 2 + g.mouse - g.start - w.slider_drag;
        w.slider_value = w.slider_min + static_cast<int32_t>(pixels * g.range / g.room);
        w.slider_value = std::clamp(w.slider_value, w.slider_min, std::max(w.slider_max, w.slider_min));
        call_slider(w, SLIDER_DRAGGED, &w.slider_value);
    }
    normalise_slider(w);
}

// A press of a button: the clock words, the pressed state and the callback.
void press(Widget& w, uint32_t now) {
    // For a button, slider_min is the time of the last repeat step and slider_max the last time it
    // was seen held; a press starts both.
    w.slider_min = w.slider_max = from_clock(now);
    w.pressed = 1;
    current_control.pressed = 1;
    if (w.on_input) w.on_input(w.user_id);
}

constexpr int32_t TOOLTIP_DELAY_MS = 200;

int32_t hint_kind_of_mode(int32_t mode) {
    static constexpr int32_t kinds[12] = {0, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11};
    return kinds[mode];
}

// Draws the box at the pointer's present position, so it follows the pointer. On a display 800
// wide, a text 100 wide with the pointer at 780 would start at 738 and is moved left to 680. The
// left edge is corrected last and wins if the text is too wide.
void draw_tooltip_box(const WidgetList& list) {
    const Display& d = g_display;
    const CursorSet& c = g_cursor_set;
    const char* text = get_text(list.tooltip_group, list.tooltip_index);
    const int32_t w = text_width(text, 17);
    int32_t x = c.mouse_x - w / 2 + 8;
    const bool outcome_screen = g_screen_state.screen == SCREEN_VICTORY || g_screen_state.screen == SCREEN_DEFEAT;
    int32_t y = outcome_screen ? c.mouse_y + 16 : c.mouse_y - 68;
    if (y + 23 > d.height) y = c.mouse_y - 23;
    if (x + w + 20 > d.width) x = d.width - w - 20;
    x = std::max(x, 0);
    darken_rect(x, y, x + w + 18, y + 26);
    draw_rect_outline(x - 1, y - 1, x + w + 19, y + 27, d.pixel_from_rgb(238, 238, 189));
    draw_text(text, x + 11, y + 3, 0, 0x00FFFFFF, 17, 0, 0);
}

}  // namespace

WidgetList g_empty_widget_list(g_empty_table);
UiRoot g_ui_root;

// Indexed by the count of steps, at least 40 ms each, that a repeat button has been held; a 1
// calls its callback. The first is at 10, so repeats begin after 400 ms or more. The count stays
// at 99, also a 1, so from there each step fires.
const uint8_t repeat_schedule[100] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 10
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0,  // 20
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0,  // 30
    1, 0, 0, 0, 1, 0, 0, 0, 1, 0,  // 40
    0, 0, 1, 0, 0, 0, 1, 0, 0, 0,  // 50
    1, 0, 0, 1, 0, 0, 1, 0, 0, 1,  // 60
    0, 0, 1, 0, 0, 1, 0, 0, 1, 0,  // 70
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0,  // 80
    1, 0, 1, 0, 1, 0, 1, 0, 1, 1,  // 90
};

WidgetList::WidgetList(Widget* bound_table) { widget_list_bind(*this, bound_table); }

void widget_list_bind(WidgetList& list, Widget* table) {
    list.table = table;
    list.origin_x = list.origin_y = 0;
    list.press_timeout = 1000;
    list.tooltip_state = 0;
    list.hover_time = 0;
    list.hover_x = list.hover_y = -1000;
    if (!table) return;
    int32_t i = 0;
    for (; kind_of(table[i]) != WIDGET_END; ++i) {
        Widget& w = table[i];
        w.owner = &list;
        // Such a widget carries its layout id in y until it is bound. The id is saved here because
        // apply_uc_layout overwrites x and y; a second bind after that would find plain
        // coordinates and set uc_id to -1.
        w.uc_id = w.x == WIDGET_FROM_LAYOUT ? static_cast<int16_t>(w.y) : static_cast<int16_t>(-1);
        w.blocked = 0;
    }
    table[i].owner = &list;
    for (int32_t at = 0; kind_of(table[at]) != WIDGET_END; ++at) {
        Widget& w = table[at];
        if (kind_of(w) == WIDGET_PAGE && w.kind >= 0) {
            int32_t n = 0;
            for (int32_t j = at + 1;; ++j) {
                const int32_t k = kind_of(table[j]);
                if (k == WIDGET_PAGE || k == WIDGET_END) break;
                ++n;
                // A stop is counted as part of its page, so skipping the page skips it too. For
                // page, A, B, stop, C the count is 3 and the walk goes on at C.
                if (k == WIDGET_STOP) break;
            }
            w.param = n;
        } else if (w.kind == WIDGET_GROUP_HEADER) {
            int32_t n = 0;
            for (int32_t j = at + 1; kind_of(table[j]) != WIDGET_END && (table[j].kind & WIDGET_GROUP_MEMBER); ++j) {
                Widget& m = table[j];
                if (!m.on_input) m.on_input = w.on_input;
                if (!m.on_draw) m.on_draw = w.on_draw;
                if (!m.on_slider) m.on_slider = w.on_slider;
                if (!m.on_slider_draw) m.on_slider_draw = w.on_slider_draw;
                ++n;
            }
            w.param = n;
        }
    }
}

// Marker entries steer the walk and are not widgets themselves. Only the input pass can return
// nonzero: a widget consumed the input, and later entries see none of it.
int32_t widget_list_run(WidgetList& list, int32_t pass) {
    list.x_shift = 0;
    if (!list.table) return 0;
    const int32_t page = g_screen_state.sub_screen;
    for (int32_t i = 0;; ++i) {
        Widget& w = list.table[i];
        const int32_t k = kind_of(w);
        if (k == WIDGET_END) return 0;
        if (w.kind < 0) continue;
        switch (k) {
            case WIDGET_PAGE:
                // The reset pass does not skip other pages, so their widgets lose old hover and
                // press state as well.
                if (page != w.user_id && pass != WIDGET_PASS_RESET) i += std::max(w.param, 0);
                continue;
            case WIDGET_STOP_ON_PAGE:
                if (page == w.user_id && pass != WIDGET_PASS_RESET) return 0;
                continue;
            case WIDGET_STOP: return 0;
            case WIDGET_SLIDE_MARKER:
                // While the panel slides, entries after the marker take no input but are still
                // drawn, moved by the shift.
                if (g_ui_root.slide_active && pass == WIDGET_PASS_INPUT) return 0;
                list.x_shift = g_ui_root.slide_shift;
                continue;
            case WIDGET_STOP_IF_POPUP:
                if (g_popup_main.open_id != POPUP_NONE) return 0;
                continue;
            case WIDGET_SET_LEAVE_CALLBACK: g_screen_state.on_screen_applied = w.on_input; continue;
            default: break;
        }
        if (w.kind == WIDGET_GROUP_HEADER) continue;
        switch (pass) {
            case WIDGET_PASS_INPUT:
                if (const int32_t r = widget_input(w)) return r;
                break;
            case WIDGET_PASS_DRAW:
                if (!(w.kind & WIDGET_TOP_LAYER)) widget_draw(w);
                break;
            case WIDGET_PASS_TOP:
                if (w.kind & WIDGET_TOP_LAYER) widget_draw(w);
                break;
            case WIDGET_PASS_RESET: widget_reset(w); break;
            default: return 0;
        }
    }
}

int32_t widget_list_input(WidgetList& list) {
    // Tests what the previous pass hovered, so it has to stand before the next line. Once the
    // pointer has left all widgets, returning to the same one sounds again.
    if (!list.hovered) list.sounded = nullptr;
    list.hovered = nullptr;
    list.sound_played = 0;
    g_ui_root.pointer_over_widget = 0;
    const int32_t result = widget_list_run(list, WIDGET_PASS_INPUT);
    list.needs_init = 0;
    return result;
}

int32_t widget_input(Widget& w) {
    if (!w.owner) return 0;
    WidgetList& list = *w.owner;
    CurrentControl& cc = current_control;
    const CursorSet& c = g_cursor_set;
    const int32_t k = kind_of(w);
    // blocked is the answer of the widget's last draw, where on_draw may set it.
    if (w.disabled || w.blocked) return 0;
    w.hovered = 0;
    if (k == WIDGET_FRAME || (k == WIDGET_SCROLL_FRAME && g_key_scroll.scrolling)) {
        if (w.on_input) w.on_input(w.user_id);
        return 0;
    }
    const uint32_t now = now_ms();
    if (w.pressed && now - as_clock(w.slider_max) > static_cast<uint32_t>(list.press_timeout)) w.pressed = 0;
    if (k == WIDGET_HSLIDER || k == WIDGET_VSLIDER) {
        slider_input(w, list);
        return 0;
    }

    cc.consumed = 1;
    const int32_t x = list.origin_x + w.x, y = list.origin_y + w.y;
    if (!point_in_rect(x, y, w.width, w.height)) return 0;
    g_ui_root.pointer_over_widget = 1;
    cc.x = x;
    cc.y = y;
    cc.pressed = w.pressed;
    if (w.style == WIDGET_STYLE_SPRITE && (w.param & WIDGET_HIT_OPAQUE)) {
        cc.sprite_index = w.param & WIDGET_KIND_MASK;
        cc.hover = (w.pressed || w.hovered) && !g_screen_state.hover_suppressed;
        cc.result = w.slider_drag;
        if (!sprite_button_hit()) return 0;
    }
    // A mere hover does not end the walk, so of overlapping widgets the last one in the table
    // stays as the hovered one.
    list.hovered = &w;
    const int32_t sound = (w.tooltip >> 16) & 0xFFFF;
    // The upper 16 bits of tooltip choose the rollover sound, the lower 16 the tooltip: 1 is wood,
    // 2 to 7 count up from SFX_METAL_ROLLOVER_3. At most one plays per pass.
    if (&w != list.sounded && !list.sound_played && sound >= 1 && sound <= 7) {
        play_effect(sound == 1 ? SFX_WOOD_ROLLOVER : SFX_METAL_ROLLOVER_3 + (sound - 2));
        list.sounded = &w;
        list.sound_played = 1;
    }
    w.hovered = 1;

    if (k == WIDGET_RIGHT_BUTTON) {
        if (!c.right_pressed) return 0;
        press(w, now);
        w.slider_value = 0;
        w.pressed = static_cast<int16_t>(cc.pressed);
        return cc.consumed;
    }
    if (c.left_pressed) {
        press(w, now);
        w.slider_value = 0;
        w.pressed = static_cast<int16_t>(cc.pressed);
        return cc.consumed;
    }
    if (c.left_held && k == WIDGET_REPEAT_BUTTON) {
        // Renewed on each pass of a hold, so the pressed state does not time out.
        w.slider_max = from_clock(now);
        w.pressed = 1;
        cc.pressed = 1;
        // Keeps the repeat speed independent of the frame rate: a step counts only after 40 ms.
        if (now - as_clock(w.slider_min) < 40) return 0;
        w.slider_min = from_clock(now);
        w.slider_value = std::min(w.slider_value + 1, 99);
        cc.repeat_count = w.slider_value;
        if (!repeat_schedule[std::clamp(w.slider_value, 0, 99)]) return 0;
        if (w.on_input) w.on_input(w.user_id);
        w.pressed = static_cast<int16_t>(cc.pressed);
        w.slider_value = cc.repeat_count;
        return cc.consumed;
    }
    // Over an invisible widget the wheel calls on_input with the direction instead of user_id, ten
    // times, or 100 times with the middle button held.
    if (w.style == WIDGET_STYLE_INVISIBLE && (c.wheel == 7 || c.wheel == 8)) {
        const int32_t direction = c.wheel == 7 ? WHEEL_TOWARD : WHEEL_AWAY;
        w.slider_min = w.slider_max = from_clock(now);
        w.pressed = 1;
        cc.pressed = 1;
        const int32_t calls = c.middle_held ? 100 : 10;
        for (int32_t i = 0; i < calls; ++i)
            if (w.on_input) w.on_input(direction);
        w.slider_value = 0;
        w.pressed = static_cast<int16_t>(cc.pressed);
        return cc.consumed;
    }
    return 0;
}

void widget_draw(Widget& w) {
    if (w.disabled || !w.owner) return;
    WidgetList& list = *w.owner;
    CurrentControl& cc = current_control;
    const UiRoot& root = g_ui_root;
    if (w.style == WIDGET_STYLE_SPRITE) {
        int32_t width = 0, height = 0;
        // The size follows the sprite, so the next input pass tests the pointer against what was
        // drawn.
        if (sprite_button_size(w.param & WIDGET_KIND_MASK, width, height)) {
            w.width = width;
            w.height = height;
        }
    }
    cc.x = list.origin_x - list.x_shift + w.x;
    cc.y = list.origin_y + w.y;
    cc.width = w.width;
    cc.height = w.height;
    cc.sprite_index = w.param & WIDGET_KIND_MASK;
    cc.hover = (w.pressed || w.hovered) && !g_screen_state.hover_suppressed ? 1 : 0;
    cc.tint = 0;
    cc.blocked = w.blocked;
    const int32_t hover_before = cc.hover;

    if (list.x_shift != 0) {
        const int32_t p = root.slide_progress;
        const int32_t left = w.x - list.x_shift;
        // During a slide, widgets outside the clip range are left out, and all of them from 46 to
        // 54 percent, around the jump of the shift to the other side.
        if (left < root.clip_left || left + w.width > root.clip_right || (p >= 46 && p <= 54)) return;
        // The tint rises to 32 at 45 percent and falls from 32 at 55 percent to 0 at 100; progress
        // 9 gives 6.
        cc.tint = p < 50 ? p * 32 / 45 : (p >= 55 ? (100 - p) * 32 / 45 : 0);
    }

    switch (w.style) {
        case WIDGET_STYLE_SLIDER: {
            if (list.needs_init) init_slider(w);
            const SliderGeometry g = slider_geometry(w, list);
            if (w.on_slider_draw)
                w.on_slider_draw(w.user_id, g.position, w.slider_value, g.knob, w.slider_drag > -1000 ? 1 : 0);
            break;
        }
        case WIDGET_STYLE_DRAWN:
            if (w.on_draw) w.on_draw(w.user_id);
            break;
        case WIDGET_STYLE_SPRITE:
            if (w.on_draw) w.on_draw(w.user_id);
            w.slider_drag = cc.result;
            break;
        default: break;
    }
    if (&w == list.hovered && cc.hover != hover_before) list.tooltip_state = 0;
    // The callback's answer decides whether the widget takes input until its next draw.
    w.blocked = static_cast<int16_t>(cc.blocked);
}

void widget_reset(Widget& w) {
    w.hovered = 0;
    w.pressed = 0;
    w.slider_min = w.slider_max = w.slider_value = w.slider_drag = 0;
    if (is_slider(w)) w.slider_drag = -1000;
}

// Sends the hovered widget's tooltip to the hint line or shows it as a box once the pointer has
// rested. tooltip_state is 0 for nothing, 1 for waiting and 2 for shown. Needs widget_list_input
// first, which finds the hovered widget.
void widget_list_tooltip(WidgetList& list) {
    const ScreenState& s = g_screen_state;
    const CursorSet& c = g_cursor_set;
    Widget* w = list.hovered;
    const int32_t index = w ? (w->tooltip & 0xFFFF) : 0;
    if (index == 0) {
        list.tooltip_state = 0;
        return;
    }
    if (s.screen == SCREEN_GAME_INFO) {
        const int32_t p = s.sub_screen;
        if (p != 1 && p != 23 && p != 24 && p != 36 && p != 46) {
            list.tooltip_state = 0;
            return;
        }
    }
    // The entry, if the table holds that many.
    const TooltipEntry* table = g_ui_root.tooltip_table;
    const TooltipEntry* e = nullptr;
    // Goes entry by entry, so an index beyond the closing -1 entry gives no tooltip instead of a
    // read past the table.
    for (int32_t i = 0; table && table[i].mode != -1; ++i) {
        if (i == index) {
            e = &table[i];
            break;
        }
    }
    if (!e) {
        list.tooltip_state = 0;
        return;
    }
    if (e->mode == 0) return;
    if (e->mode >= 2 && e->mode <= 11) {
        if (s.show_tooltips || e->mode == 6 || e->mode == 7)
            hint_line_set(hint_kind_of_mode(e->mode), e->group, e->index, e->key, 50, -1);
        list.tooltip_state = 0;
        return;
    }
    if (c.left_held || c.right_held || c.middle_held || !s.show_tooltips) {
        list.tooltip_state = 0;
        return;
    }
    const uint32_t now = now_ms();
    switch (list.tooltip_state) {
        case 0:
            list.tooltip_state = 1;
            list.hover_time = now;
            list.hover_x = c.mouse_x;
            list.hover_y = c.mouse_y;
            break;
        case 1:
            if (c.mouse_x != list.hover_x || c.mouse_y != list.hover_y) {
                list.tooltip_state = 0;
            } else if (now - list.hover_time > static_cast<uint32_t>(TOOLTIP_DELAY_MS)) {
                list.tooltip_state = 2;
                list.tooltip_group = e->group;
                list.tooltip_index = e->index;
                if (s.briefing_from_game && e->group == 8 && e->index == 302) {
                    list.tooltip_group = 74;
                    list.tooltip_index = 10;
                }
                list.tooltip_x = c.mouse_x;
                list.tooltip_y = c.mouse_y;
                // sounded also notes whose box is shown: moving within the widget keeps the box,
                // while another widget starts the wait again.
                list.sounded = w;
            }
            break;
        default:
            if (w == list.sounded) draw_tooltip_box(list);
            else list.tooltip_state = 0;
            break;
    }
}

// Place and disabled are computed anew from the saved id, so this can run again for another
// mission. An id the layout lacks puts the widget at (0, 0), enabled.
void apply_uc_layout(WidgetList& list, int32_t mission) {
    if (!list.table) return;
    for (int32_t i = 0; kind_of(list.table[i]) != WIDGET_END; ++i) {
        Widget& w = list.table[i];
        if (w.uc_id == -1) continue;
        int32_t x = 0, y = 0, disabled = 0;
        find_uc_entry(g_ui_root.uc_layout, w.uc_id, x, y, disabled, mission);
        w.x = x;
        w.y = y;
        w.disabled = static_cast<int16_t>(disabled);
    }
}

void install_widget_registry(const ScreenWidgetEntry* screen_table, const UcLayoutRecord* layout,
                             const char* /*file_name*/) {
    g_ui_root.screen_widget_table = screen_table;
    // Has to be stored before the loop, because apply_uc_layout reads the layout from g_ui_root.
    g_ui_root.uc_layout = layout;
    for (const ScreenWidgetEntry* e = screen_table; e && e->screen != -1; ++e)
        if (e->list) apply_uc_layout(*e->list, g_game_facts.mission);
    alloc_sprite_button_mask();
    reset_popup_lists();
}

void select_widget_list(int32_t screen) {
    WidgetList* list = nullptr;
    for (const ScreenWidgetEntry* e = g_ui_root.screen_widget_table; e && e->screen != -1; ++e) {
        if (e->screen == screen) {
            list = e->list;
            break;
        }
    }
    // A screen without a list leaves the former list active.
    if (!list) return;
    g_ui_root.active_list = list;
    widget_list_run(*list, WIDGET_PASS_RESET);
    list->tooltip_state = 0;
    list->needs_init = 1;
    apply_uc_layout(*list, g_game_facts.mission);
}

void init_panel_slide(int32_t clip_left, int32_t clip_right) {
    UiRoot& r = g_ui_root;
    r.clip_left = clip_left;
    r.clip_right = clip_right;
    r.slide_active = 0;
    r.slide_offset = r.slide_shift = 0;
    r.slide_progress = 0;
    r.slide_direction = -1;
}

void start_panel_slide(int32_t duration_ms) {
    UiRoot& r = g_ui_root;
    r.slide_start = now_ms();
    r.slide_duration = duration_ms;
    // Each start turns the direction; init_panel_slide leaves it at -1, so the first slide runs
    // with 1.
    r.slide_direction = r.slide_direction >= 0 ? -1 : 1;
    r.slide_active = 1;
    r.slide_progress = 0;
    play_effect(SFX_MENU_SLIDE);
}

void update_panel_slide() {
    UiRoot& r = g_ui_root;
    if (!r.slide_active) return;
    if (r.slide_progress >= 100) {
        r.slide_active = 0;
        return;
    }
    const uint32_t elapsed = now_ms() - r.slide_start;
    int32_t p = 100;
    if (r.slide_duration > 0)
        p = static_cast<int32_t>(
            std::min<uint64_t>(uint64_t{elapsed} * 100 / static_cast<uint32_t>(r.slide_duration), 100));
    p = std::clamp(p, 1, 100);
    r.slide_progress = p;
    // The travel is 376 pixels. In direction 1, 40 percent gives d 150 and shift 150, and 60
    // percent gives d 225 and shift -151: the content leaves on the left, enters from the right
    // and ends at shift 0. The other direction mirrors this.
    const int32_t d = p * 376 / 100;
    if (r.slide_direction > 0) {
        r.slide_offset = d;
        r.slide_shift = p < 50 ? d : d - 376;
    } else {
        r.slide_offset = 376 - d;
        r.slide_shift = p < 50 ? -d : 376 - d;
    }
}

void ui_draw_none(int32_t) { current_control.consumed = 0; }

void ui_draw_scroll_bar(int32_t, int32_t knob_position, int32_t, int32_t knob_length, int32_t dragging) {
    const CurrentControl& cc = current_control;
    draw_scroll_bar(cc.x, cc.y, cc.height, knob_position, dragging, knob_length, 0);
}

void background_centre_redraw() {
    const Display& d = g_display;
    int32_t w = 0, h = 0;
    if (pooled_image_size(0, w, h)) draw_pooled_image_clipped(0, (d.width - w) / 2, (d.height - h) / 2);
    // Needs an active list, so select_widget_list must have found one before.
    g_ui_root.active_list->origin_x = d.game_origin_x;
    g_ui_root.active_list->origin_y = d.game_origin_y;
    g_display.layout_x = d.game_origin_x;
    g_display.layout_y = d.game_origin_y;
}

}  // namespace vk
