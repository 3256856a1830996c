// The widget table of the custom scenario screen (35): the buttons, the
// army grid of a siege, then the list rows of the two list blocks (page 0
// for every tab but the siege's, page 1 for the siege's).
#include "ui/frontend/army_purchase.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/screens.h"
#include "ui/widgets.h"

namespace vk {

namespace {

Widget button(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, WidgetCallback input, int32_t id,
              WidgetCallback draw) {
    Widget b;
    b.kind = kind;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.on_input = input;
    b.user_id = id;
    b.on_draw = draw;
    b.style = WIDGET_STYLE_DRAWN;
    return b;
}

Widget list_button(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return button(WIDGET_BUTTON, x, y, w, h, scenario_list_action, id, scenario_list_draw_button);
}

// A sprite button of the front end's small-button styles; its size is its
// image's, taken when it is drawn.
Widget sprite_button(int32_t x, int32_t y, int32_t style, int32_t id, int32_t tooltip) {
    Widget b = button(WIDGET_BUTTON, x, y, 140, 36, scenario_list_action, id, scenario_list_draw_button);
    b.style = WIDGET_STYLE_SPRITE;
    b.param = style;
    b.tooltip = tooltip;
    return b;
}

Widget page(int32_t n) {
    Widget p;
    p.kind = WIDGET_PAGE;
    p.user_id = n;
    return p;
}

// The list blocks' column headers (they take no clicks).
void header_click(int32_t) {}
Widget header(int32_t x, int32_t width, int32_t id) {
    return button(WIDGET_BUTTON, x, 253, width, 20, header_click, id, draw_scenario_list_header);
}

// A vertical scroll bar with its smallest knob of 20 pixels.
Widget scroll_bar(int32_t x, int32_t y, int32_t height, SliderCallback slider) {
    Widget b = button(WIDGET_VSLIDER, x, y, 20, height, nullptr, 0, nullptr);
    b.param = 20;
    b.style = WIDGET_STYLE_SLIDER;
    b.on_slider = slider;
    b.on_slider_draw = draw_scenario_list_scrollbar;
    return b;
}

Widget row(int32_t x, int32_t width, int32_t n) {
    return button(WIDGET_BUTTON, x, 274 + 20 * n, width, 20, scenario_row_click, n, draw_scenario_row);
}

// The army cells: columns x 40, 190, 340; rows y 300, 350, 400, 450.
struct Cell {
    int32_t unit, x, y;
};
constexpr Cell ARMY_CELLS[ARMY_UNITS] = {
    {2, 40, 300},  {0, 40, 350},  {8, 40, 400},  {3, 40, 450},  {4, 190, 300},  {5, 190, 350},
    {1, 190, 400}, {6, 190, 450}, {9, 340, 350}, {7, 340, 400}, {10, 340, 450},
};

Widget cell(int32_t i) {
    const Cell& c = ARMY_CELLS[i];
    return button(WIDGET_BUTTON, c.x, c.y, 110, 27, army_cell_action, c.unit, draw_army_cell);
}

}  // namespace

bool army_cell_position(int32_t unit, int32_t& x, int32_t& y) {
    for (const Cell& c : ARMY_CELLS) {
        if (c.unit != unit) continue;
        x = c.x;
        y = c.y;
        return true;
    }
    return false;
}

namespace {

Widget g_table[] = {
    sprite_button(10, 489, 368, 2, 325),
    sprite_button(10, 475, 369, -1000, 325),
    sprite_button(620, 489, 378, 65, 326),
    sprite_button(620, 475, 379, -1100, 326),
    list_button(40, 250, 260, 28, 69),
    list_button(340, 250, 110, 28, 77),
    button(WIDGET_BUTTON, 250, 505, 150, 34, army_cell_action, ARMY_GOLD_BOX, draw_army_cell),
    cell(0),
    cell(1),
    cell(2),
    cell(3),
    cell(4),
    cell(5),
    cell(6),
    cell(7),
    cell(8),
    cell(9),
    cell(10),
    list_button(455, 16, 20, 20, -100),
    list_button(455, 206, 20, 20, -101),
    list_button(761, 253, 20, 20, -10),
    list_button(761, 514, 20, 20, -11),
    scroll_bar(761, 274, 240, scenario_list_scroll),
    scroll_bar(454, 37, 168, description_scroll),
    page(0),
    header(360, 200, 0),
    header(560, 200, 1),
    row(360, 400, 0),
    row(360, 400, 1),
    row(360, 400, 2),
    row(360, 400, 3),
    row(360, 400, 4),
    row(360, 400, 5),
    row(360, 400, 6),
    row(360, 400, 7),
    row(360, 400, 8),
    row(360, 400, 9),
    row(360, 400, 10),
    row(360, 400, 11),
    row(360, 400, 12),
    page(1),
    header(500, 140, 0),
    header(640, 120, 1),
    row(500, 260, 0),
    row(500, 260, 1),
    row(500, 260, 2),
    row(500, 260, 3),
    row(500, 260, 4),
    row(500, 260, 5),
    row(500, 260, 6),
    row(500, 260, 7),
    row(500, 260, 8),
    row(500, 260, 9),
    row(500, 260, 10),
    row(500, 260, 11),
    row(500, 260, 12),
    Widget{},
};

Screen g_screen;

}  // namespace

WidgetList g_scenario_list_widgets(g_table);

void register_custom_scenario_screen() {
    register_screen(g_screen, SCREEN_SCENARIO_LIST, scenario_list_enter, scenario_list_redraw, scenario_list_frame);
}

}  // namespace vk
