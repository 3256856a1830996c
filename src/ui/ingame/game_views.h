// The game and editor views: screens 12 (the map editor's view), 14 (the
// game view with the build menu, the unit-command page or no panel) and 16
// (the game view with a building, person or report page). The world covers
// the whole screen; these screens draw the bottom panel, laid out for
// 800 x 600 and anchored to the bottom of larger screens: the panel band,
// the side pictures of wide screens, the radar, the lord's face, the date
// and the gold, population and popularity counters. Their widget tables run
// the map pointer and the views' own per-frame entries.
//
// Presentation only: nothing here changes the synchronised world; what a
// click changes goes out as a command (map_pointer.h).
#pragma once

#include <cstdint>

namespace vk {

// The panel's fixed places in the 800 x 600 layout.
constexpr int32_t PANEL_BAND_TOP = 406;
constexpr int32_t PANEL_BAND_BOTTOM = 471;
constexpr int32_t RADAR_X = 571;
constexpr int32_t RADAR_Y = 465;
constexpr int32_t RADAR_SIZE = 126;
constexpr int32_t EDITOR_RADAR_X = 664;
constexpr int32_t EDITOR_RADAR_Y = 464;
constexpr int32_t EDITOR_RADAR_SIZE = 128;
constexpr int32_t FACE_X = 704;
constexpr int32_t FACE_Y = 399;
constexpr int32_t HINT_AREA_X = 20;
constexpr int32_t HINT_AREA_Y = 452;
constexpr int32_t HINT_AREA_WIDTH = 400;
// Screen 16's hint line.
constexpr int32_t INFO_HINT_AREA_X = 20;
constexpr int32_t INFO_HINT_AREA_Y = 415;
constexpr int32_t INFO_HINT_AREA_WIDTH = 400;

// Sprite collections of the panel.
constexpr int32_t PANEL_COLLECTION = 50;  // the panel faces ("face800-blank")
// The build menu's well, inclusive layout corners: the backdrop is clipped
// to it.
constexpr int32_t BUILD_WELL_LEFT = 17, BUILD_WELL_TOP = 473, BUILD_WELL_RIGHT = 513, BUILD_WELL_BOTTOM = 576;
void draw_build_backdrop();
constexpr int32_t BUILD_BACKDROP_COLLECTION = 45;  // "interface_buttons", frame 7
constexpr int32_t PANEL_ICON_COLLECTION = 46;      // "interface_icons2"
constexpr int32_t LORD_FACE_COLLECTION = 142;      // "scribe": 44 faces
constexpr int32_t LORD_FACE_FRAMES = 44;

// Frames of the panel collection.
constexpr int32_t PANEL_FACE_GAME = 1;    // at (0, 456)
constexpr int32_t PANEL_FACE_SMALL = 2;   // the 640 x 480 mode, at (0, 472)
constexpr int32_t PANEL_FACE_EDITOR = 3;  // at (0, 434)
constexpr int32_t PANEL_FACE_UNITS = 5;   // the unit-command page, at (0, 445)
constexpr int32_t BUILD_BACKDROP_FRAME = 7;

// What the views keep between frames (local to this machine).
struct GameViewState {
    int32_t edges_dirty = 1;  // the band and the side pictures must be drawn again
    int32_t drawn_width = 0;  // the display size they were drawn for
    int32_t drawn_height = 0;
    int32_t face_mode = 0;  // 0 the face follows popularity; 1..3 a reaction plays
    int32_t face_step = 0;
    uint32_t face_step_time = 0;
    int32_t face_frame = 1;  // 1..44
    int32_t face_drawn_frame = 0;
    int32_t message_video_on = 0;  // a speaker's portrait video covers the radar
    int32_t view_cycle_index = 0;
    // The view-cycling wheel events: the code (7, 8) and time of the last.
    int32_t cycle_code = 0;
    uint32_t cycle_time = 0;
    int32_t goods_column_slide = 0;
};

extern GameViewState g_game_view;

// The screens' callbacks (registered by register_game_view_screens).
void editor_view_enter(int32_t screen);
void editor_view_redraw();
void editor_view_frame();
void game_view_enter(int32_t screen);
void game_view_redraw();
void game_view_frame();
void panel_draw_background();

// Registers screens 12, 14 and 16.
void register_game_view_screens();
// The widget lists of screens 14 and 16.
struct WidgetList;
extern WidgetList g_game_view_list;
extern WidgetList g_info_view_list;
WidgetList& game_view_widget_list();
WidgetList& info_view_widget_list();

// Enters the game view on the world in play: the panel state reset, the
// calendar running and the castle page of the build menu requested. The one
// call that puts a player into a loaded map.
void enter_game_view();

// The screen position of the 800 x 600 layout for the screen, written to
// the interface root and the active widget list.
void set_layout_origin(int32_t screen);

// The side pictures of a wide screen for screens 14 and 16: the left one
// at x 0 and the right one at right_x; both null at 800 x 600 and 640 x 480.
struct SidePictures {
    const char* left;
    const char* right;
    int32_t right_x;
};
SidePictures side_pictures_for(int32_t screen_mode, bool military_page, bool editor_mode);

// The looks of the panel's numbers.
struct PanelCounterText {
    char text[16];       // the value / 25 with its sign
    int32_t colour;      // 0x00BBGGRR
    int32_t icon_frame;  // of the panel icon collection
    int32_t icon_dy;     // the icon's y from the counter's y
};
PanelCounterText panel_counter_text(int32_t value, int32_t style);

struct StatusCounter {
    int32_t value;
    int32_t digit_set;  // 0..3
    int32_t colour;     // 0x00BBGGRR
};
struct StatusCounters {
    StatusCounter gold;
    StatusCounter people;   // with housing 0: 0 in dark green, set 1
    StatusCounter housing;  // not shown with housing 0
    bool housing_shown;
    StatusCounter popularity;
};
struct LordRecord;
StatusCounters status_counters_of(const LordRecord& lord);

// Panel drawing.
void draw_lord_face();
void draw_status_counters();
// The popularity counter of the pages and reports: value / 25 with its sign
// and a face icon after it.
void draw_panel_counter(int32_t x, int32_t y, int32_t value, int32_t style);
// The report button's drawing on the main row: the face and the counters.
void draw_report_button(int32_t user_id);
// The face's frame for a popularity of 0..10,000: 1 at 100 %, 11 below 10 %.
int32_t face_rest_frame(int32_t popularity);
// A face reaction 1..3 (ignored while one plays).
void start_face_reaction(int32_t kind);

// Per-frame entries of the widget tables (the argument is the user id).
void face_animation_frame(int32_t user_id);
void view_cycle_frame(int32_t user_id);
void arrow_scroll_frame(int32_t user_id);
void message_video_watch(int32_t user_id);
void hold_page_building(int32_t user_id);
void panel_redraw_frame(int32_t user_id);
void stop_panel_video(int32_t user_id);
void radar_click(int32_t user_id);

// The alert button over the radar: 1 when it shows (an alert is kept and no
// video plays in the panel); its draw callback, and its click, which centres
// the view on the oldest alert and drops it.
int32_t alert_button_visible();
void draw_alert_button(int32_t user_id);
void goto_oldest_alert(int32_t user_id);

// Draw callbacks of overlays 1, 12 and 2.
void draw_date_overlay(int32_t x, int32_t y);
// How far the goods column moves down under the overlays above it.
int32_t goods_column_drop();
void draw_goods_column_overlay(int32_t x, int32_t y);
// The goods column's rows, top to bottom: each good the lord's start goods
// still hold and how much of it is still to come into his stores (the keep
// pays the start gold into the treasury, whose gold the panel's counter
// shows; the granary, the goods yard and the armoury take the rest).
struct GoodsColumnRow {
    int32_t good, amount;
};
int32_t goods_column_rows(const LordRecord& r, GoodsColumnRow* out, int32_t room);
void draw_link_mode_overlay(int32_t x, int32_t y, int32_t value);

// Clears the panel state when a game is started, loaded or left: the
// interface's part (reset_panel_view: pages, overlays, the map pointer, the
// drag box) and the play's (reset_play_for_new_world in world/world_map.h).
void reset_panel_state();
void reset_panel_view();

}  // namespace vk
