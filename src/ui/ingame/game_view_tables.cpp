// The screens of the game views and the widget tables of screens 14 and
// 16: first the per-frame entries in their fixed order, then the controls:
// the hint line, the main row and the build menu's pages. The unit-command
// page joins before the build pages, the control panel's pages in the place
// marked.
#include "ui/hint_line.h"
#include "ui/ingame/build_menu.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/ingame/unit_page.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/minimap.h"

namespace vk {

namespace {

constexpr int32_t ALERT_BUTTON_SIZE = 20;

Widget frame_entry(WidgetCallback callback) {
    Widget w;
    w.kind = WIDGET_FRAME;
    w.on_input = callback;
    return w;
}

Widget marker(int32_t kind, int32_t user_id = 0, WidgetCallback callback = nullptr) {
    Widget w;
    w.kind = kind;
    w.user_id = user_id;
    w.on_input = callback;
    return w;
}

Widget control(int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height, WidgetCallback on_input,
               int32_t user_id, WidgetCallback on_draw, int32_t style, int32_t param = 0) {
    Widget w;
    w.kind = kind;
    w.x = x;
    w.y = y;
    w.width = width;
    w.height = height;
    w.on_input = on_input;
    w.user_id = user_id;
    w.on_draw = on_draw;
    w.style = style;
    w.param = param;
    return w;
}

// The alert button, the radar and the report button of the main row (whose
// drawing shows the lord's face, the date and the counters).
Widget alert_button() {
    return control(WIDGET_BUTTON | WIDGET_TOP_LAYER, MINIMAP_ALERT_BUTTON_X, MINIMAP_ALERT_BUTTON_Y, ALERT_BUTTON_SIZE,
                   ALERT_BUTTON_SIZE, goto_oldest_alert, 0, draw_alert_button, WIDGET_STYLE_SPRITE,
                   MINIMAP_ALERT_BUTTON_SPRITE);
}
Widget radar_button() {
    return control(WIDGET_REPEAT_BUTTON, RADAR_X, RADAR_Y, RADAR_SIZE, RADAR_SIZE, radar_click, 0,
                   update_radar_pointing, WIDGET_STYLE_DRAWN);
}
// The hint line's area, in the top layer: drawn after the pages, whose
// backdrop covers its band on the unit-command page; its ageing runs as a
// per-frame entry.
Widget hint_area() {
    return control(WIDGET_FRAME | WIDGET_TOP_LAYER, HINT_AREA_X, HINT_AREA_Y, HINT_AREA_WIDTH, 20, nullptr, 0,
                   hint_line_widget_draw, WIDGET_STYLE_DRAWN);
}
// Screen 16's, over the pages' band.
Widget info_hint_area() {
    return control(WIDGET_FRAME, INFO_HINT_AREA_X, INFO_HINT_AREA_Y, INFO_HINT_AREA_WIDTH, 20, nullptr, 0,
                   hint_line_widget_draw, WIDGET_STYLE_DRAWN);
}

constexpr int32_t TABLE_ROOM = 400;

// A table of fixed room filled in order and ended.
struct TableWriter {
    Widget* out;
    int32_t n = 0;
    void add(const Widget& w) {
        if (n < TABLE_ROOM - 1) out[n++] = w;
    }
    void add_main_row(bool page_panel = false) { n += append_main_row(out + n, TABLE_ROOM - 1 - n, page_panel); }
    void add_unit_page() { n += append_unit_page(out + n, TABLE_ROOM - 1 - n); }
    void add_build_pages() { n += append_build_pages(out + n, TABLE_ROOM - 1 - n); }
    void add_panel_pages() { n += append_panel_pages(out + n, TABLE_ROOM - 1 - n); }
    void end() { out[n] = Widget{}; }
};

Widget g_game_view_table[TABLE_ROOM];
Widget g_info_view_table[TABLE_ROOM];

bool g_tables_built = [] {
    TableWriter game{g_game_view_table};
    // Per-frame entries.
    game.add(frame_entry(map_pointer_idle));
    game.add(frame_entry(on_map_pointer_frame));
    game.add(frame_entry(map_pointer_dispatch));
    game.add(frame_entry(drag_place));
    game.add(frame_entry(place_under_pointer));
    game.add(frame_entry(mark_target));
    game.add(frame_entry(face_animation_frame));
    game.add(frame_entry(view_cycle_frame));
    game.add(marker(WIDGET_SCROLL_FRAME, 0, arrow_scroll_frame));
    game.add(frame_entry(message_video_watch));
    // Nothing more while the panel is hidden.
    game.add(marker(WIDGET_STOP_ON_PAGE, PANEL_HIDDEN));
    game.add(marker(WIDGET_STOP_ON_PAGE, PANEL_HIDDEN_FROM_UNITS));
    game.add(frame_entry(hint_line_age));
    game.add(hint_area());
    // Controls: the alert button, the radar, the main row and the pages.
    game.add(alert_button());
    game.add(radar_button());
    game.add_main_row();
    game.add_unit_page();
    // The unit page's block ends with a stop: nothing after it runs while it
    // shows, and the slide marker stays outside it.
    game.add(marker(WIDGET_STOP));
    // The build pages slide: they shift with the panel and take no clicks
    // while it moves.
    game.add(marker(WIDGET_SLIDE_MARKER));
    game.add_build_pages();
    game.end();

    TableWriter info{g_info_view_table};
    info.add(frame_entry(hold_page_building));
    info.add(frame_entry(on_map_pointer_frame));
    info.add(frame_entry(map_pointer_idle));
    info.add(frame_entry(map_pointer_dispatch));
    info.add(frame_entry(face_animation_frame));
    info.add(frame_entry(view_cycle_frame));
    info.add(marker(WIDGET_SCROLL_FRAME, 0, arrow_scroll_frame));
    info.add(marker(WIDGET_SET_LEAVE_CALLBACK, 0, stop_panel_video));
    info.add(frame_entry(panel_redraw_frame));
    info.add(frame_entry(message_video_watch));
    info.add(frame_entry(hint_line_age));
    info.add(info_hint_area());
    // The building status line joins here.
    info.add(alert_button());
    info.add(radar_button());
    info.add_main_row(true);
    // The page-help button and the page blocks.
    info.add_panel_pages();
    info.end();
    return true;
}();

Screen g_screen_editor_view;
Screen g_screen_game;
Screen g_screen_game_info;

}  // namespace

WidgetList g_game_view_list(g_game_view_table);
WidgetList g_info_view_list(g_info_view_table);

WidgetList& game_view_widget_list() { return g_game_view_list; }
WidgetList& info_view_widget_list() { return g_info_view_list; }

void register_game_view_screens() {
    register_screen(g_screen_editor_view, SCREEN_EDITOR_VIEW, editor_view_enter, editor_view_redraw, editor_view_frame);
    register_screen(g_screen_game, SCREEN_GAME, game_view_enter, game_view_redraw, game_view_frame);
    register_screen(g_screen_game_info, SCREEN_GAME_INFO, panel_enter, panel_draw_background, panel_draw_page);
}

}  // namespace vk
