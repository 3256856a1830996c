// The editor view's panel (screen 12), laid out like the game's own bottom
// panel: the hint line along its top; on the left the menu, test and eraser
// buttons and the brush size; beside them the eight page buttons (heights,
// land, water, plants, rocks, animals, troops, castle); in the middle the
// page's tool buttons, four rows of five; the radar on the right (drawn by
// the view). Every button is a panel text button with a hint on the hint
// line while the pointer rests on it; the button of the pointer's tool and
// of the page shown are lit.
#include "ui/editor/editor_tools.h"

#include "buildings/building_types.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/gfx/current_control.h"
#include "platform/gfx/shapes.h"
#include "platform/text/fonts.h"
#include "ui/editor_menus.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/hint_line.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"
#include "world/world_map.h"

#include <cstdio>

namespace vk {

namespace {

constexpr int32_t TEXT_GROUP_EDITOR = 11;
constexpr int32_t GREY = 0x007F7F7F;

// Panel-only actions of the side buttons (negative, never tool ids).
constexpr int32_t PANEL_LORD = -1;             // the lord whose troops the troop page places
constexpr int32_t PANEL_SCENARIO_EDITOR = -2;  // the scenario editor (single-player maps)
constexpr int32_t PANEL_TEST_RUN = -101;

// Tool buttons: page, tool id, label, hint (text group 11).
constexpr EditorToolButton BUTTONS[] = {
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_RAISE, 100, 200},
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_LOWER, 101, 201},
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_SMOOTH, 102, 202},
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_FLATTEN, 103, 203},
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_MOUNTAIN, 104, 204},
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_HIGH, 105, 205},
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_PLATEAU, 106, 206},
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_HIGH_PLATEAU, 107, 207},
    {EDITOR_PANEL_HEIGHTS, EDITOR_MODE_RAISE_AREA, 108, 208},
    {EDITOR_PANEL_HEIGHTS, 38, 109, 209},
    {EDITOR_PANEL_HEIGHTS, 203, 110, 210},
    {EDITOR_PANEL_LAND, EDITOR_MODE_GRASS, 111, 211},
    {EDITOR_PANEL_LAND, EDITOR_MODE_DIRT, 112, 212},
    {EDITOR_PANEL_LAND, EDITOR_MODE_SAND, 113, 213},
    {EDITOR_PANEL_LAND, EDITOR_MODE_STONY, 114, 214},
    {EDITOR_PANEL_LAND, EDITOR_MODE_PEBBLES, 115, 215},
    {EDITOR_PANEL_LAND, EDITOR_MODE_BOULDERS, 116, 216},
    {EDITOR_PANEL_LAND, EDITOR_MODE_STONE, 117, 217},
    {EDITOR_PANEL_LAND, EDITOR_MODE_IRON, 118, 218},
    {EDITOR_PANEL_LAND, EDITOR_MODE_MARSH, 119, 219},
    {EDITOR_PANEL_LAND, EDITOR_MODE_PITCH, 120, 220},
    {EDITOR_PANEL_WATER, EDITOR_MODE_SEA, 121, 221},
    {EDITOR_PANEL_WATER, EDITOR_MODE_SHALLOW, 122, 222},
    {EDITOR_PANEL_WATER, EDITOR_MODE_RIVER, 123, 223},
    {EDITOR_PANEL_WATER, EDITOR_MODE_FORD, 124, 224},
    {EDITOR_PANEL_WATER, EDITOR_MODE_RIPPLE, 125, 225},
    {EDITOR_PANEL_WATER, BUILD_CODE_MOAT_DUG, 126, 226},
    {EDITOR_PANEL_WATER, BUILD_CODE_MOAT_REMOVE, 127, 227},
    {EDITOR_PANEL_PLANTS, 40, 128, 228},
    {EDITOR_PANEL_PLANTS, 41, 129, 229},
    {EDITOR_PANEL_PLANTS, 42, 130, 230},
    {EDITOR_PANEL_PLANTS, 43, 131, 231},
    {EDITOR_PANEL_PLANTS, 130, 132, 232},
    {EDITOR_PANEL_PLANTS, 131, 133, 232},
    {EDITOR_PANEL_PLANTS, 132, 134, 232},
    {EDITOR_PANEL_PLANTS, 133, 135, 232},
    {EDITOR_PANEL_PLANTS, 134, 136, 232},
    {EDITOR_PANEL_PLANTS, 135, 137, 232},
    {EDITOR_PANEL_PLANTS, 205, 138, 238},
    {EDITOR_PANEL_ROCKS, EDITOR_MODE_ROCK_FIRST + 0, 140, 240},
    {EDITOR_PANEL_ROCKS, EDITOR_MODE_ROCK_FIRST + 1, 141, 240},
    {EDITOR_PANEL_ROCKS, EDITOR_MODE_ROCK_FIRST + 4, 142, 240},
    {EDITOR_PANEL_ROCKS, EDITOR_MODE_ROCK_FIRST + 5, 143, 240},
    {EDITOR_PANEL_ROCKS, EDITOR_MODE_ROCK_FIRST + 8, 144, 240},
    {EDITOR_PANEL_ROCKS, EDITOR_MODE_ROCK_FIRST + 9, 145, 240},
    {EDITOR_PANEL_ROCKS, EDITOR_MODE_ROCK_FIRST + 12, 146, 240},
    {EDITOR_PANEL_ROCKS, EDITOR_MODE_ROCK_FIRST + 13, 147, 240},
    {EDITOR_PANEL_ROCKS, 206, 148, 248},
    {EDITOR_PANEL_ROCKS, 207, 149, 248},
    {EDITOR_PANEL_ROCKS, 208, 150, 248},
    {EDITOR_PANEL_ROCKS, 209, 151, 251},
    {EDITOR_PANEL_ANIMALS, 220, 152, 252},
    {EDITOR_PANEL_ANIMALS, 221, 153, 253},
    {EDITOR_PANEL_ANIMALS, 222, 154, 254},
    {EDITOR_PANEL_ANIMALS, 223, 155, 255},
    {EDITOR_PANEL_ANIMALS, 224, 156, 256},
    {EDITOR_PANEL_ANIMALS, 225, 157, 257},
    {EDITOR_PANEL_TROOPS, PANEL_LORD, 158, 258},
    {EDITOR_PANEL_TROOPS, 270, 160, 260},
    {EDITOR_PANEL_TROOPS, 271, 161, 260},
    {EDITOR_PANEL_TROOPS, 272, 162, 260},
    {EDITOR_PANEL_TROOPS, 273, 163, 260},
    {EDITOR_PANEL_TROOPS, 274, 164, 260},
    {EDITOR_PANEL_TROOPS, 275, 165, 260},
    {EDITOR_PANEL_TROOPS, 276, 166, 260},
    {EDITOR_PANEL_TROOPS, 277, 167, 260},
    {EDITOR_PANEL_TROOPS, 278, 168, 260},
    {EDITOR_PANEL_TROOPS, 279, 194, 260},
    {EDITOR_PANEL_TROOPS, 280, 169, 260},
    {EDITOR_PANEL_TROOPS, 286, 170, 260},
    {EDITOR_PANEL_TROOPS, 281, 171, 271},
    {EDITOR_PANEL_TROOPS, 282, 172, 271},
    {EDITOR_PANEL_TROOPS, 283, 173, 271},
    {EDITOR_PANEL_TROOPS, 284, 174, 271},
    {EDITOR_PANEL_TROOPS, 285, 175, 271},
    {EDITOR_PANEL_CASTLE, 240, 176, 276},
    {EDITOR_PANEL_CASTLE, 241, 177, 276},
    {EDITOR_PANEL_CASTLE, 242, 178, 276},
    {EDITOR_PANEL_CASTLE, 243, 179, 276},
    {EDITOR_PANEL_CASTLE, 244, 180, 276},
    {EDITOR_PANEL_CASTLE, 245, 181, 276},
    {EDITOR_PANEL_CASTLE, 246, 182, 276},
    {EDITOR_PANEL_CASTLE, 247, 183, 276},
    {EDITOR_PANEL_CASTLE, BUILD_CODE_GOODS_YARD, 184, 284},
    {EDITOR_PANEL_CASTLE, BUILD_CODE_GRANARY, 185, 285},
    {EDITOR_PANEL_CASTLE, BUILD_CODE_WOODCUTTERS_HUT, 186, 286},
    {EDITOR_PANEL_CASTLE, BUILD_CODE_HOUSE, 187, 287},
    {EDITOR_PANEL_CASTLE, BUILD_CODE_WALL_STONE, 188, 288},
    {EDITOR_PANEL_CASTLE, BUILD_CODE_TOWER_1, 189, 289},
    {EDITOR_PANEL_CASTLE, BUILD_CODE_GATE_MAIN, 190, 290},
    {EDITOR_PANEL_CASTLE, BUILD_CODE_SIGNPOST, 191, 291},
    {EDITOR_PANEL_CASTLE, 230, 192, 292},
    {EDITOR_PANEL_CASTLE, PANEL_SCENARIO_EDITOR, 193, 293},
};
constexpr int32_t BUTTON_COUNT = static_cast<int32_t>(sizeof BUTTONS / sizeof BUTTONS[0]);

// The tool grid: four rows of five.
constexpr int32_t GRID_X = 232, GRID_Y = 476, GRID_W = 77, GRID_H = 28, GRID_STEP_X = 80, GRID_STEP_Y = 30;
constexpr int32_t GRID_COLUMNS = 5, GRID_SLOTS = 20;
// The page buttons: two columns of four.
constexpr int32_t PAGE_X = 116, PAGE_W = 54, PAGE_STEP_X = 58;
// The side buttons.
constexpr int32_t SIDE_X = 12, SIDE_W = 98;
// Side button ids (user ids 50..).
constexpr int32_t SIDE_MENU = 50, SIDE_TEST = 51, SIDE_ERASE = 52, SIDE_SMALLER = 53, SIDE_LARGER = 54;

// Page button labels and hints.
constexpr int32_t PAGE_LABEL_FIRST = 60;  // items 61..68
constexpr int32_t PAGE_HINT_FIRST = 70;   // items 71..78

// The button of slot s on the page shown, or nullptr.
const EditorToolButton* slot_button(int32_t slot) {
    int32_t k = 0;
    for (const EditorToolButton& b : BUTTONS) {
        if (b.page != g_editor_tools.panel_page) continue;
        if (k++ == slot) return &b;
    }
    return nullptr;
}

// The hint of the button the pointer rests on (group 11), 0 none: set by
// the buttons' drawing, drawn after them.
int32_t g_panel_hint = 0;

bool blocked() { return g_popup_main.open_id != -1 || g_menu_panel_stack.open_panel != 0; }

// The panel's text button at the current widget with its label, lit when
// `lit`, grey when it cannot be used; its hint while hovered.
void face(const char* label, bool lit, bool usable, int32_t hint_item) {
    CurrentControl& cc = current_control;
    const bool hover = cc.hover != 0 && usable;
    // A sunken box of the panel: darkened, framed in black, with a light
    // inner frame while lit.
    const Display& d = g_display;
    const int32_t r = cc.x + cc.width - 1, b = cc.y + cc.height - 1;
    shade_rect(cc.x, cc.y, r, b, hover || lit ? 6 : 12);
    draw_rect_outline(cc.x, cc.y, r, b, d.ui_colours[COLOUR_BLACK]);
    if (hover || lit) draw_rect_outline(cc.x + 1, cc.y + 1, r - 1, b - 1, d.pixel_from_rgb(255, 250, 204));
    const int32_t colour = !usable ? GREY : (hover || lit) ? FRONTEND_TEXT_HIGHLIGHT : FRONTEND_TEXT_NORMAL;
    draw_text(label, cc.x, cc.y + (cc.height - 12) / 2, cc.width, colour, 19, 0, 0);
    if (cc.hover != 0 && hint_item > 0) g_panel_hint = hint_item;
}

bool scenario_editor_usable() { return map_multiplayer == 0 && map_ready != 0; }

void run_button(const EditorToolButton& b) {
    switch (b.tool) {
        case PANEL_LORD: {
            // The troops belong to the lord played on the editor view.
            NetSession& n = g_net_session;
            n.local_slot = n.local_slot >= 8 || n.local_slot < 1 ? 1 : n.local_slot + 1;
            return;
        }
        case PANEL_SCENARIO_EDITOR:
            if (scenario_editor_usable()) {
                map_modified = 1;
                set_screen(SCREEN_SCENARIO_EDITOR, 0);
            }
            return;
        default: editor_tool_action(b.tool); return;
    }
}

void tool_slot_action(int32_t slot) {
    if (blocked()) return;
    if (const EditorToolButton* b = slot_button(slot)) run_button(*b);
}

void tool_slot_draw(int32_t slot) {
    const EditorToolButton* b = slot_button(slot);
    if (b == nullptr) return;
    const WorldMap& m = g_world_map;
    char text[48];
    const char* label = get_text(TEXT_GROUP_EDITOR, b->label);
    bool lit = m.pointer_mode == b->tool;
    bool usable = true;
    if (b->tool == PANEL_LORD) {
        std::snprintf(text, sizeof text, "%s %d", label, static_cast<int>(g_net_session.local_slot));
        label = text;
    } else if (b->tool == 38) {
        label = get_text(TEXT_GROUP_EDITOR, m.brush_water_mode != 0 ? 139 : b->label);
    } else if (b->tool >= 240 && b->tool <= 247) {
        lit = m.pointer_mode >= BUILD_CODE_KEEP_1 && m.pointer_mode <= BUILD_CODE_KEEP_5 &&
              g_net_session.editor_owner == b->tool - 239;
    } else if (b->tool == 230) {
        std::snprintf(text, sizeof text, "%s %d", label, static_cast<int>(map_size == 0 ? 400 : map_size));
        label = text;
    } else if (b->tool == PANEL_SCENARIO_EDITOR) {
        usable = scenario_editor_usable();
    }
    face(label, lit, usable, b->hint);
}

void page_action(int32_t page) {
    if (blocked()) return;
    g_editor_tools.panel_page = page;
}

void page_draw(int32_t page) {
    face(get_text(TEXT_GROUP_EDITOR, PAGE_LABEL_FIRST + page), g_editor_tools.panel_page == page, true,
         PAGE_HINT_FIRST + page);
}

void side_action(int32_t id) {
    if (blocked()) return;
    switch (id) {
        case SIDE_MENU: editor_tool_action(152); return;
        case SIDE_TEST: editor_test_run_button(PANEL_TEST_RUN); return;
        case SIDE_ERASE: editor_tool_action(EDITOR_MODE_ERASE); return;
        case SIDE_SMALLER: editor_tool_action(331); return;
        case SIDE_LARGER: editor_tool_action(1); return;
        default: return;
    }
}

void side_draw(int32_t id) {
    char text[32];
    switch (id) {
        case SIDE_MENU: face(get_text(TEXT_GROUP_EDITOR, 50), false, true, 80); return;
        case SIDE_TEST: face(get_text(TEXT_GROUP_EDITOR, 51), false, true, 81); return;
        case SIDE_ERASE:
            face(get_text(TEXT_GROUP_EDITOR, 52), g_world_map.pointer_mode == EDITOR_MODE_ERASE, true, 82);
            return;
        case SIDE_SMALLER: face("-", false, true, 83); return;
        case SIDE_LARGER: face("+", false, true, 83); return;
        default: break;
    }
    (void)text;
}

// The brush size between the two size buttons.
void brush_size_draw(int32_t) {
    const CurrentControl& cc = current_control;
    char text[32];
    std::snprintf(text, sizeof text, "%s %d", get_text(TEXT_GROUP_EDITOR, 53),
                  static_cast<int>(g_world_map.brush_size));
    draw_text(text, cc.x, cc.y + (cc.height - 12) / 2, cc.width, FRONTEND_TEXT_HIGHLIGHT, 19, 0, 0);
}

// Each frame starts without a hint; the hovered button's drawing sets it.
void panel_hover_hint(int32_t) { g_panel_hint = 0; }

// The hint, along the panel's top edge above the buttons.
void panel_hint_draw(int32_t) {
    if (g_panel_hint <= 0) return;
    const CurrentControl& cc = current_control;
    g_text_system.draw_text_shadowed(get_text(TEXT_GROUP_EDITOR, g_panel_hint), cc.x, cc.y, 0, FRONTEND_TEXT_HIGHLIGHT,
                                     0, 19, 0, 0);
}

Widget frame_entry(WidgetCallback callback) {
    Widget w;
    w.kind = WIDGET_FRAME;
    w.on_input = callback;
    return w;
}

Widget button(int32_t x, int32_t y, int32_t w, int32_t h, WidgetCallback on_input, int32_t user_id,
              WidgetCallback on_draw) {
    Widget b;
    b.kind = WIDGET_BUTTON;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.on_input = on_input;
    b.user_id = user_id;
    b.on_draw = on_draw;
    b.style = WIDGET_STYLE_DRAWN;
    return b;
}

constexpr int32_t TABLE_ROOM = 64;
Widget g_table[TABLE_ROOM];

bool g_built = [] {
    int32_t n = 0;
    auto add = [&](const Widget& w) {
        if (n < TABLE_ROOM - 1) g_table[n++] = w;
    };
    // Per-frame entries: the map pointer's, then the editor's brushes.
    add(frame_entry(map_pointer_idle));
    add(frame_entry(on_map_pointer_frame));
    add(frame_entry(map_pointer_dispatch));
    add(frame_entry(drag_place));
    add(frame_entry(place_under_pointer));
    add(frame_entry(mark_target));
    add(frame_entry(editor_pointer_frame));
    add(frame_entry(view_cycle_frame));
    Widget scroll;
    scroll.kind = WIDGET_SCROLL_FRAME;
    scroll.on_input = arrow_scroll_frame;
    add(scroll);
    // Nothing more while the panel is hidden.
    Widget stop;
    stop.kind = WIDGET_STOP_ON_PAGE;
    stop.user_id = PANEL_HIDDEN;
    add(stop);
    stop.user_id = PANEL_HIDDEN_FROM_UNITS;
    add(stop);
    add(frame_entry(hint_line_age));
    add(frame_entry(panel_hover_hint));
    // The side buttons.
    add(button(SIDE_X, GRID_Y, SIDE_W, GRID_H, side_action, SIDE_MENU, side_draw));
    add(button(SIDE_X, GRID_Y + GRID_STEP_Y, SIDE_W, GRID_H, side_action, SIDE_TEST, side_draw));
    add(button(SIDE_X, GRID_Y + 2 * GRID_STEP_Y, SIDE_W, GRID_H, side_action, SIDE_ERASE, side_draw));
    add(button(SIDE_X, GRID_Y + 3 * GRID_STEP_Y, 24, GRID_H, side_action, SIDE_SMALLER, side_draw));
    Widget size = button(SIDE_X + 24, GRID_Y + 3 * GRID_STEP_Y, SIDE_W - 48, GRID_H, nullptr, 0, brush_size_draw);
    size.kind = WIDGET_FRAME;
    add(size);
    add(button(SIDE_X + SIDE_W - 24, GRID_Y + 3 * GRID_STEP_Y, 24, GRID_H, side_action, SIDE_LARGER, side_draw));
    // The page buttons.
    for (int32_t p = 1; p <= EDITOR_PANEL_PAGES; ++p)
        add(button(PAGE_X + ((p - 1) % 2) * PAGE_STEP_X, GRID_Y + ((p - 1) / 2) * GRID_STEP_Y, PAGE_W, GRID_H,
                   page_action, p, page_draw));
    // The page's tools.
    for (int32_t s = 0; s < GRID_SLOTS; ++s)
        add(button(GRID_X + (s % GRID_COLUMNS) * GRID_STEP_X, GRID_Y + (s / GRID_COLUMNS) * GRID_STEP_Y, GRID_W, GRID_H,
                   tool_slot_action, s, tool_slot_draw));
    // The hint line (the map pointer's refusals) and the buttons' hints.
    Widget hint = button(HINT_AREA_X, HINT_AREA_Y, 480, 20, nullptr, 0, hint_line_widget_draw);
    hint.kind = WIDGET_FRAME;
    add(hint);
    Widget panel_hint = button(GRID_X, GRID_Y - 18, 400, 16, nullptr, 0, panel_hint_draw);
    panel_hint.kind = WIDGET_FRAME;
    add(panel_hint);
    g_table[n] = Widget{};
    return true;
}();

}  // namespace

WidgetList g_editor_view_list(g_table);

const EditorToolButton* editor_tool_buttons(int32_t& count) {
    count = BUTTON_COUNT;
    return BUTTONS;
}

}  // namespace vk
