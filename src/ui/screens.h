// The screen registry and the screen state: the current screen and its panel
// page, the pending screen change, the game mode, the mission and the
// interface settings; screens change only through requests (set_screen) that
// the frame loop applies (apply_screen_request).
#pragma once

#include "net/game_facts.h"
#include "ui/screen_ids.h"

#include <cstdint>

namespace vk {

// Panel pages of the game views that the screen flow knows.
constexpr int32_t BUILD_PAGE_KEEPS = 13;
constexpr int32_t BUILD_PAGE_NONE = 48;
constexpr int32_t BUILD_PAGE_GRANARY_FIRST = 49;
constexpr int32_t PANEL_HIDDEN = 60;
constexpr int32_t PANEL_UNIT_COMMANDS = 61;
constexpr int32_t PANEL_HIDDEN_FROM_UNITS = 62;
constexpr int32_t EDITOR_PAGE_DEFAULT = 231;

using ScreenEnterFn = void (*)(int32_t screen_id);
using ScreenFn = void (*)();

struct Screen {
    int32_t id = 0;
    Screen* next = nullptr;
    ScreenEnterFn on_enter = nullptr;  // the first frame after the screen became current
    ScreenFn on_redraw = nullptr;      // that frame and every frame with redraw_all set
    ScreenFn on_frame = nullptr;       // every frame while current
};

// The registry list (most recently registered first); the flag of a change
// of screen just applied.
extern Screen* screen_registry;
extern int32_t screen_entered;

// Puts the record at the front of the list; a record already on the list
// moves there from its old place.
void register_screen(Screen& screen, int32_t id, ScreenEnterFn on_enter, ScreenFn on_redraw, ScreenFn on_frame);
void screen_register_id(Screen& screen, int32_t id);
// The record registered under the id, or nullptr.
Screen* find_screen(int32_t id);
// Registers every screen of the program (the registry starts empty).
void register_all_screens();
// Registers, with empty callbacks, every screen id but 0 that has no record
// yet (the screens whose own work is not built).
void register_unbuilt_screens();

using ScreenAppliedFn = void (*)(int32_t);

struct ScreenState {
    int32_t request_delay = -1;  // ms to wait before the request applies; -1 none
    uint32_t request_time = 0;   // clock when the request was made
    int32_t screen = 0;
    int32_t sub_screen = BUILD_PAGE_CASTLE;
    int32_t requested_screen = 0;
    int32_t requested_sub_screen = 0;
    int32_t build_return_page = 0;  // the build page a build button returns to (its block's)
    int32_t return_page = 0;        // page to return to from the unit-command page
    int32_t info_page = 0;          // page shown when screen 16 is entered
    int32_t editor_page = 0;        // page shown when the editor view (12) is entered
    int32_t hidden_from_page = 0;   // page kept while the panel is hidden
    int32_t highest_military_mission = 1;
    int32_t highest_economic_mission = 33;
    int32_t best_score = 0;
    int32_t briefing_from_game = 0;
    int32_t story_has_music = 0;  // the story scene brings its own music
    int32_t panel_redraw = 1;
    int32_t panel_video = 0;
    int32_t show_tooltips = 1;
    int32_t levels[6] = {1, 1, 1, 1, 1, 1};
    int32_t hover_suppressed = 0;                 // no widget hover or input this frame; cleared every frame
    int32_t jester_views = 0;                     // the jester's panel page opened, counted up to 3
    ScreenAppliedFn on_screen_applied = nullptr;  // one-shot, run at the next screen change
};

extern ScreenState g_screen_state;

// While set the mission lists offer every mission.
extern int32_t all_missions_open;
// The tab shown by the scenario list (screen 35).
extern int32_t scenario_list_tab;

void set_screen(int32_t screen, int32_t delay_ms);
void apply_screen_request();
void screens_run_frame();
int32_t is_game_screen();
// The local lord has no economy of its own in this game (lord 2 of a custom
// game or the tutorial, lord 1 with troops before his keep stands, any lord
// of a custom siege): no build menu, and the army report for every report.
bool local_lord_without_economy();
bool panel_page_live();
void toggle_panel_hidden();
int32_t is_panel_hidden();
void save_panel_page();
void restore_panel_page();
int32_t is_paused_by_menu();
// Publishes this machine's screen facts the simulation and the drawing read
// (GameFacts: the game views shown, the info page and its building, a menu
// that pauses, the warning overlay, the hidden panel, the person debug
// window). The frame runs it before its ticks and again before it draws the
// world.
void publish_game_facts();
// Publishes GameFacts.panel_hidden alone: every change of the current screen
// runs it at once, before the camera takes its window again.
void publish_panel_hidden();
void update_panel_redraw_flag();
void draw_overlays();
void update_cursor_shape();

// What a screen change does to the music; computed from the screens and the
// music state, then carried out by set_screen.
struct MusicChange {
    bool stop_stream = false;   // stop the music stream at once
    bool fade = false;          // fade the current music out
    bool track_15 = false;      // the editors' track
    bool to_director = false;   // the in-game director chooses from now on
    int32_t track = -1;         // track to request: -1 none, 0 silence
    int32_t volume = 100;       // percent of the track's table volume
    bool fade_in_next = false;  // the requested track fades in
    bool skip_fade_in = false;  // the requested track starts at its full volume

    bool operator==(const MusicChange&) const = default;
};

MusicChange music_for_screen_change(int32_t from, int32_t to);

// The settings file.
void load_settings();
void save_settings();

}  // namespace vk
