// The screens of the game views and the widget tables of screens 14 and
// 16: first the per-frame entries in their fixed order, then the controls.
// The build menu, the hint line, the main row and the pages join these
// tables with their own work, in the places marked.
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/minimap.h"

namespace vk {

namespace {

constexpr int32_t ALERT_BUTTON_SIZE = 20;
constexpr int32_t REPORT_BUTTON = 71;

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
Widget report_button() {
    return control(WIDGET_BUTTON, FACE_X + 24, FACE_Y + 8, 72, 64, nullptr, REPORT_BUTTON, draw_report_button,
                   WIDGET_STYLE_DRAWN);
}

Widget g_game_view_table[] = {
    // Per-frame entries.
    frame_entry(map_pointer_idle),
    frame_entry(on_map_pointer_frame),
    frame_entry(map_pointer_dispatch),
    frame_entry(drag_place),
    frame_entry(place_under_pointer),
    frame_entry(mark_target),
    frame_entry(face_animation_frame),
    frame_entry(view_cycle_frame),
    marker(WIDGET_SCROLL_FRAME, 0, arrow_scroll_frame),
    frame_entry(message_video_watch),
    // Nothing more while the panel is hidden.
    marker(WIDGET_STOP_ON_PAGE, PANEL_HIDDEN),
    marker(WIDGET_STOP_ON_PAGE, PANEL_HIDDEN_FROM_UNITS),
    // The hint line's timing and area join here.
    // Controls.
    alert_button(),
    radar_button(),
    // The main row (a group of panel buttons) replaces this report button.
    report_button(),
    // The unit-command page and the build-menu pages join here.
    Widget{},
};

Widget g_info_view_table[] = {
    frame_entry(hold_page_building),
    frame_entry(on_map_pointer_frame),
    frame_entry(map_pointer_idle),
    frame_entry(map_pointer_dispatch),
    frame_entry(face_animation_frame),
    frame_entry(view_cycle_frame),
    marker(WIDGET_SCROLL_FRAME, 0, arrow_scroll_frame),
    marker(WIDGET_SET_LEAVE_CALLBACK, 0, stop_panel_video),
    frame_entry(panel_redraw_frame),
    frame_entry(message_video_watch),
    // The hint line's timing and area, and the building status line, join here.
    alert_button(),
    radar_button(),
    report_button(),
    // The page-help button and the page blocks join here.
    Widget{},
};

Screen g_screen_editor_view;
Screen g_screen_game;
Screen g_screen_game_info;

}  // namespace

WidgetList g_game_view_list(g_game_view_table);
WidgetList g_info_view_list(g_info_view_table);

WidgetList& game_view_widget_list() { return g_game_view_list; }
WidgetList& info_view_widget_list() { return g_info_view_list; }

void register_game_view_screens() {
    register_screen(g_screen_editor_view, SCREEN_EDITOR_VIEW, editor_view_enter, editor_view_redraw,
                    editor_view_frame);
    register_screen(g_screen_game, SCREEN_GAME, game_view_enter, game_view_redraw, game_view_frame);
    register_screen(g_screen_game_info, SCREEN_GAME_INFO, panel_enter, panel_draw_background, panel_draw_page);
}

}  // namespace vk
