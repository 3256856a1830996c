/*
 * Runs the current screen and the change from one screen to the next. A change takes two steps:
 * set_screen notes the wanted screen and page and switches the music at once, and
 * apply_screen_request makes them current when the delay has run out. It then raises two flags
 * that tell screens_run_frame to enter and redraw the screen. Pages of the game and the editor
 * live in their own variables, which set_screen reads, so code that wants another page writes the
 * variable first and then requests the screen. The rest hides and shows the panel, and publishes
 * the screen state as plain facts for other parts of the game.
 */
#include "ui/screens.h"

#include "buildings/game_tick.h"
#include "missions/story_scripts.h"
#include "missions/tutorial.h"
#include "ui/tutorial_box.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/combat.h"
#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_system.h"
#include "platform/text/fonts.h"
#include "platform/video/video_player.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/help.h"
#include "ui/hint_line.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/notice_receiver.h"
#include "ui/overlays.h"
#include "ui/platform_hooks.h"
#include "ui/widgets.h"
#include "world/building_sprites.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>

namespace vk {

ScreenState g_screen_state;
// Head of a linked list through the records themselves. The registry owns none of them, so a
// record must live as long as it is linked.
Screen* screen_registry = nullptr;
// Raised when a request is applied and cleared at the end of the next screens_run_frame, so a
// screen is entered once per applied request.
int32_t screen_entered = 0;
int32_t all_missions_open = 0;
int32_t scenario_list_tab = 0;

namespace {

// Without a host the clock stands at 0, and a request with a delay above 0 does not come due.
uint32_t now_ms() { return host() ? host()->millis() : 0; }

bool build_page(int32_t page) { return page >= 10 && page <= 49; }

bool is_game_view_id(int32_t screen) {
    return screen == SCREEN_EDITOR_VIEW || screen == SCREEN_GAME || screen == SCREEN_GAME_INFO;
}

// The pages that a lord who cannot build may still open; resolve_game_page turns his other
// requests into no page.
bool panel_hidden_page(int32_t page) {
    return page == PANEL_HIDDEN || page == PANEL_UNIT_COMMANDS || page == PANEL_HIDDEN_FROM_UNITS;
}

// Plain fills into the back surface, clipped to it.
void fill_back(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t pixel) {
    Display& d = g_display;
    // Right and bottom are exclusive here, unlike the inclusive corners of the overlay boxes.
    if (!d.back_pixels) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, d.width);
    bottom = std::min(bottom, d.height);
    for (int32_t y = top; y < bottom; ++y)
        std::fill(d.back_pixels + static_cast<size_t>(y) * d.width + left,
                  d.back_pixels + static_cast<size_t>(y) * d.width + right, pixel);
}

// The front end's label colour, 0x00BBGGRR.
constexpr int32_t LABEL_COLOUR = 0x00C2F0EB;

// What every screen shows that has no screen of its own.
void draw_no_views_box() {
    const Display& d = g_display;
    fill_back(0, 0, d.width, d.height, d.ui_colours[COLOUR_BLACK]);
    // Centred: on a surface of 1024 by 768 the box of 400 by 40 starts at (312, 364).
    const int32_t left = (d.width - 400) / 2, top = (d.height - 40) / 2;
    fill_back(left, top, left + 400, top + 40, d.ui_colours[COLOUR_DARK_GREY]);
    draw_text("No views have been found.", left, top + 8, 400, LABEL_COLOUR, 17, 0, 0);
}

}  // namespace

// The local lord cannot build at the start of this game: lord 2 of a custom
// game or the tutorial, lord 1 who commands troops before his keep stands,
// or any lord of a custom siege.
bool local_lord_without_economy() {
    const int32_t lord = g_net_session.local_slot;
    const bool mode_2_or_4 = g_game_facts.game_mode == GAME_MODE_CUSTOM || g_game_facts.game_mode == GAME_MODE_TUTORIAL;
    if (mode_2_or_4 && lord == 2) return true;
    // A placement state of 0 means that the keep is still to be placed; resolve_game_page sends
    // the same state to the keeps page.
    if (lord == 1 && start_placement_state(lord) == 0 && count_player_troops(lord) != 0) return true;
    return g_game_facts.game_mode == GAME_MODE_CUSTOM && scenario_type == 0;
}

namespace {

// The page of the game view (14) for a request; may delay the request.
void resolve_game_page() {
    // Starts from the page the game asks for and may replace it: with none under the multiplayer
    // notice, with none for a lord who cannot build, or with the keeps or granary page while that
    // start building is missing. The result is written back to game_page, so the next request
    // starts from the page really shown.
    ScreenState& s = g_screen_state;
    int32_t page = g_game_facts.game_page;
    s.requested_sub_screen = page;
    set_music_battle_flag(0);
    if (page == BUILD_PAGE_NONE) return;
    if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) tutorial_note_action(TUTORIAL_ACTION_BUILD_MENU_REQUESTED, 1);
    if (overlay_visible(OVERLAY_MP_NOTICE)) {
        page = BUILD_PAGE_NONE;
    } else if (local_lord_without_economy()) {
        if (!panel_hidden_page(page)) {
            page = BUILD_PAGE_NONE;
            set_music_battle_flag(1);
        }
    } else {
        const bool on_game_view = s.screen == SCREEN_GAME;
        if (on_game_view && build_page(s.sub_screen) && build_page(page)) {
            // A change between build-menu pages: the page changes while the
            // sliding panel is out of sight.
            s.request_delay = 150;
            // The 150 ms set above replace the delay the caller of set_screen gave, and are half
            // of the 300 passed to the slide.
            start_panel_slide(300);
        }
        // Coming from another screen, any page is checked against the start buildings; on the game
        // view only build pages are, so a unit page can open before the keep stands.
        if (!on_game_view || build_page(page)) {
            // These two pages are let through as asked, whatever is still to be placed.
            if (page != BUILD_PAGE_KEEPS && page != BUILD_PAGE_GRANARY_FIRST) {
                const int32_t placed = start_placement_state(g_net_session.local_slot);
                if (placed == 0) page = BUILD_PAGE_KEEPS;
                else if (placed == -1) page = BUILD_PAGE_GRANARY_FIRST;
            }
        }
    }
    g_game_facts.game_page = page;
    s.requested_sub_screen = page;
}

// Carries out the steps in a fixed order: the old music is stopped or faded before a new track is
// chosen. A track of 0 goes to set_music_track, one above 0 is selected with its volume, and a
// negative one leaves the track alone.
void apply_music_change(const MusicChange& m) {
    if (m.stop_stream) stop_stream(STREAM_MUSIC);
    if (m.fade) fade_out_music();
    if (m.track_15) select_track_15();
    if (m.to_director) {
        g_sound_system.requested_track = -1;
        // Half the milliseconds: the full 32-bit count would not fit a signed number, its half
        // does.
        g_sound_system.silence_start = static_cast<int32_t>(now_ms() / 2);
    }
    if (m.track == 0) set_music_track(0);
    else if (m.track > 0) select_music_track(m.track, m.volume);
    if (m.fade_in_next) fade_in_next_track();
    // Comes last, so that it overrides a fade-in asked for by the steps before.
    if (m.skip_fade_in) g_sound_system.fade_in_next = 0;
}

MusicChange fade_to(int32_t track, int32_t volume) {
    MusicChange m;
    m.fade = true;
    m.track = track;
    m.volume = volume;
    return m;
}

// The cases are tried in order, so a story that follows a victory gets track 4 whatever the
// mission. Otherwise missions 22 and 1000 have rules of their own, and the remaining ones either
// keep the music or fade to track 4.
MusicChange story_music(int32_t from) {
    const ScreenState& s = g_screen_state;
    const int32_t narrative = volume_for_sample("NARRATIVE_VOLUME");
    MusicChange m;
    if (from == SCREEN_VICTORY) {
        m.stop_stream = true;
        m.track = 4;
        m.volume = narrative;
        return m;
    }
    if (g_game_facts.mission == 22) {
        m.stop_stream = true;
        // The scene about to be written says whether it brings its music.
        g_screen_state.story_has_music = story_scene_has_music(22, g_game_facts.campaign_phase) ? 1 : 0;
        // The reference s shows the value written just above. A scene with music of its own only
        // has the stream stopped; one without also gets track 0.
        if (!s.story_has_music) m.track = 0;
        return m;
    }
    if (g_game_facts.mission == 1000) {
        // The loading music (track 7) goes on into the intro story.
        if (g_sound_system.requested_track != 7 && g_sound_system.current_track != 7) m = fade_to(7, 100);
        return m;
    }
    // Reasons to leave the music alone. A game in progress is one of them, except in mission 6
    // once its script flag is 1, where track 4 still comes in.
    const bool keep =
        g_sound_system.requested_track == 4 || g_game_facts.mission == 20 ||
        (g_game_facts.mission == 21 && g_game_facts.campaign_phase == 0) || s.briefing_from_game ||
        (g_game_facts.game_in_progress && !(g_game_facts.mission == 6 && g_game_facts.mission_script_flag == 1));
    if (keep) return m;
    return fade_to(4, narrative);
}

}  // namespace

void register_screen(Screen& screen, int32_t id, ScreenEnterFn on_enter, ScreenFn on_redraw, ScreenFn on_frame) {
    // A record registered again leaves its old place first: linked twice,
    // the list would run round in a circle.
    for (Screen** link = &screen_registry; *link; link = &(*link)->next)
        if (*link == &screen) {
            *link = screen.next;
            break;
        }
    screen.id = id;
    screen.on_enter = on_enter;
    screen.on_redraw = on_redraw;
    screen.on_frame = on_frame;
    // New records go to the front and find_screen takes the first match, so of two records with
    // the same id the later one wins.
    screen.next = screen_registry;
    screen_registry = &screen;
}

void screen_register_id(Screen& screen, int32_t id) { register_screen(screen, id, nullptr, nullptr, nullptr); }

Screen* find_screen(int32_t id) {
    for (Screen* s = screen_registry; s; s = s->next)
        if (s->id == id) return s;
    return nullptr;
}

void screens_run_frame() {
    const int32_t id = g_screen_state.screen;
    Screen* screen = id == SCREEN_NONE ? nullptr : find_screen(id);
    if (!screen) {
        // Screen 0, and any screen that is not registered.
        if (redraw_all || screen_entered) draw_no_views_box();
    } else {
        // Entering comes before drawing, so that on_redraw can rely on what on_enter has set up;
        // on_frame runs whether or not the screen is redrawn.
        if (screen_entered && screen->on_enter) screen->on_enter(id);
        if ((redraw_all || screen_entered) && screen->on_redraw) screen->on_redraw();
        if (screen->on_frame) screen->on_frame();
    }
    // Cleared after the callbacks, so a redraw_all raised inside one of them is lost as well.
    redraw_all = 0;
    screen_entered = 0;
}

// Only works out what should happen to the music; apply_music_change carries it out. An untouched
// MusicChange is returned where the music goes on. One path also writes state: a story in mission
// 22 updates story_has_music.
MusicChange music_for_screen_change(int32_t from, int32_t to) {
    const ScreenState& s = g_screen_state;
    const SoundSystem& sound = g_sound_system;
    MusicChange m;
    if (from == to) return m;
    switch (to) {
        case SCREEN_EDITOR_VIEW:
        case SCREEN_EDITOR_MENU: m.track_15 = true; return m;
        case SCREEN_GAME:
            // These ways back into the game keep the music that is playing; any other way in fades
            // it and hands the choice over, or starts the tutorial's track.
            if (from == SCREEN_EDITOR_VIEW || from == SCREEN_GAME_INFO ||
                (from == SCREEN_BRIEFING && s.briefing_from_game))
                return m;
            if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) {
                if (sound.requested_track != 9) m = fade_to(9, 50);
                return m;
            }
            m.fade = true;
            m.to_director = true;
            return m;
        case SCREEN_GAME_INFO:
        case SCREEN_MP_ENTRY_ALT:
        case SCREEN_HELP:
        case SCREEN_HUB_MAIN:
        case SCREEN_HUB_SINGLE_PLAYER:
        case SCREEN_CAMPAIGN_MAP:
        case SCREEN_NEW_MAP_SIZE:
        case SCREEN_NEW_MAP_OPTIONS:
        case SCREEN_MP_LAUNCH:
        case SCREEN_SCENARIO_LIST:
        // Handled here although ScreenId has no name for it.
        case 36:
        case SCREEN_SCENARIO_TYPE:
        case SCREEN_MILITARY_MISSIONS:
        case SCREEN_ECONOMIC_MISSIONS:
        case SCREEN_INTRO:
        case SCREEN_SCENARIO_EDITOR: return m;
        case SCREEN_MP_ENTRY:
        case SCREEN_LOBBY:
        case SCREEN_PLAYER_NAME:
        case SCREEN_MAIN_MENU:
        case SCREEN_COMBAT_MENU:
        case SCREEN_ECONOMICS_MENU:
        case SCREEN_BUILDER_MENU:
            // Moving between these menus does not restart track 3. If the fade state is not 0, the
            // track is requested again.
            if (sound.requested_track == 3 && sound.music_fade_state == 0) return m;
            return fade_to(3, 100);
        case SCREEN_STORY: return story_music(from);
        case SCREEN_BRIEFING:
            if (s.briefing_from_game || g_game_facts.mission == 20 || g_game_facts.mission == 21) return m;
            return fade_to(0, 100);
        case SCREEN_VICTORY:
        case SCREEN_DEFEAT: return fade_to(0, 100);
        case SCREEN_CREDITS: {
            // The closing credits have their own piece, at once at full volume.
            if (g_frontend_menus.end_credits == 0) return fade_to(15, 100);
            MusicChange credits = fade_to(38, 100);
            credits.skip_fade_in = true;
            return credits;
        }
        // Reached by ids not listed above, such as 25 and 47. Unlike the menus, they fade to track
        // 3 even when it is already requested.
        default: return fade_to(3, 100);
    }
}

void set_screen(int32_t screen, int32_t delay_ms) {
    drain_game_notices();
    ScreenState& s = g_screen_state;
    s.requested_screen = screen;
    // Stored before the page is resolved, because resolve_game_page may put its own delay here.
    // The screen itself stays the old one until the request is applied.
    s.request_delay = delay_ms;
    s.request_time = now_ms();
    if (screen == SCREEN_EDITOR_VIEW) {
        s.requested_sub_screen = s.editor_page;
        if (s.editor_page != PANEL_HIDDEN && s.sub_screen != PANEL_HIDDEN) g_world_map.pointer_mode = 0;
    } else if (screen == SCREEN_GAME_INFO) {
        s.requested_sub_screen = s.info_page;
    } else if (screen == SCREEN_GAME) {
        resolve_game_page();
    } else {
        video_close(0);
        video_close(1);
    }
    // The music timer's thread writes the music state read here.
    const auto music_lock = g_sound_system.lock_music();
    // The lock covers both the decision and its execution. The screen still current is passed as
    // the origin, so a change of page alone leaves the music as it is.
    apply_music_change(music_for_screen_change(s.screen, screen));
}

void apply_screen_request() {
    ScreenState& s = g_screen_state;
    // A delay of -1 means that no request is waiting; 0 means at once.
    if (s.request_delay == -1) return;
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967290 to
    // 10 it gives 16.
    if (s.request_delay != 0 && now_ms() - s.request_time < static_cast<uint32_t>(std::max(s.request_delay, 0))) return;
    // Asking for the screen and page already shown enters and redraws them, but skips the rest of
    // the change; a pending on_screen_applied callback stays pending.
    if (s.requested_screen == s.screen && s.requested_sub_screen == s.sub_screen) {
        redraw_all = 1;
        screen_entered = 1;
        s.request_delay = -1;
        return;
    }
    // Taken out before the call, so the callback can set a new one without losing it. It still
    // sees the old screen, and since the requested ids are read afterwards, a request made inside
    // it takes effect in this same pass.
    if (ScreenAppliedFn applied = s.on_screen_applied) {
        s.on_screen_applied = nullptr;
        applied(0);
    }
    // A click belongs to the screen the player saw when he made it: one
    // that ended a screen, or was made while it was still shown, does not
    // act again on the next. The game views are one map under three panels:
    // the pointer's press carries on across them.
    if (s.requested_screen != s.screen && !(is_game_view_id(s.screen) && is_game_view_id(s.requested_screen)))
        g_cursor_set.hand_over();
    s.screen = s.requested_screen;
    s.sub_screen = s.requested_sub_screen;
    // Needs the new screen and page, so it follows the two assignments.
    publish_panel_hidden();
    world_view_reapply_zoom();
    redraw_all = 1;
    screen_entered = 1;
    g_display.present_request = 2;
    clear_drag_box();
    select_widget_list(s.screen);
    // Must follow select_widget_list, so that the new list is the one reset. A screen without a
    // row in the widget table keeps the previous list, which is then reset too.
    g_ui_root.active_list->origin_x = 0;
    g_ui_root.active_list->origin_y = 0;
    g_display.layout_x = 0;
    g_display.layout_y = 0;
    hint_line_set(0, 0, 0, 0, 0, 0);
    clear_saved_rect_set();
    s.request_delay = -1;
    if (s.screen == SCREEN_EDITOR_VIEW) g_game_facts.game_in_progress = 1;
}

int32_t is_game_screen() { return is_game_view_id(g_screen_state.screen) ? 1 : 0; }

bool panel_page_live() {
    const ScreenState& s = g_screen_state;
    return s.screen == SCREEN_GAME_INFO &&
           (s.sub_screen == 2 || s.sub_screen == 4 || (s.sub_screen >= 58 && s.sub_screen <= 62));
}

// Looks at the page alone, whatever the screen; publish_panel_hidden also requires the game or the
// editor view.
int32_t is_panel_hidden() {
    const int32_t page = g_screen_state.sub_screen;
    return (page == PANEL_HIDDEN || page == PANEL_HIDDEN_FROM_UNITS) ? 1 : 0;
}

// The game and the editor share this one slot, so a page saved in one replaces the page saved in
// the other.
void save_panel_page() {
    ScreenState& s = g_screen_state;
    if (s.screen == SCREEN_GAME) s.hidden_from_page = g_game_facts.game_page;
    else if (s.screen == SCREEN_EDITOR_VIEW) s.hidden_from_page = s.editor_page;
}

void restore_panel_page() {
    ScreenState& s = g_screen_state;
    g_game_facts.game_page =
        g_game_facts.game_page == PANEL_HIDDEN_FROM_UNITS ? PANEL_UNIT_COMMANDS : s.hidden_from_page;
}

// Changes the page variable of the current view and then requests the same screen, which picks the
// new page up. Unit commands have a hidden page of their own, so that page value itself tells
// where to return, and the saved page is not touched.
void toggle_panel_hidden() {
    ScreenState& s = g_screen_state;
    if (s.screen != SCREEN_GAME && s.screen != SCREEN_EDITOR_VIEW) return;
    if (g_cursor_set.drag_state == 1) return;
    if (!is_panel_hidden()) {
        if (s.screen == SCREEN_GAME && s.sub_screen == PANEL_UNIT_COMMANDS) {
            g_game_facts.game_page = PANEL_HIDDEN_FROM_UNITS;
        } else if (s.screen == SCREEN_GAME) {
            // Saved before the variable is overwritten with the hidden page.
            save_panel_page();
            g_game_facts.game_page = PANEL_HIDDEN;
        } else {
            save_panel_page();
            s.editor_page = PANEL_HIDDEN;
        }
    } else {
        if (s.screen == SCREEN_GAME && s.sub_screen == PANEL_HIDDEN_FROM_UNITS) {
            g_game_facts.game_page = PANEL_UNIT_COMMANDS;
        } else if (s.screen == SCREEN_GAME) {
            restore_panel_page();
            // The saved page can itself be the hidden one; without this fallback the panel would
            // stay hidden.
            if (g_game_facts.game_page == PANEL_HIDDEN) g_game_facts.game_page = BUILD_PAGE_CASTLE;
        } else {
            s.editor_page = s.hidden_from_page;
            if (s.editor_page == PANEL_HIDDEN) s.editor_page = EDITOR_PAGE_DEFAULT;
        }
    }
    set_screen(s.screen, 0);
}

int32_t is_paused_by_menu() {
    // In a networked game an open menu does not pause.
    if (g_net_session.networked) return 0;
    return (g_menu_panel_stack.open_panel != 0 || g_popup_main.open_id == POPUP_HELP_LARGE) ? 1 : 0;
}

void publish_panel_hidden() {
    const ScreenState& s = g_screen_state;
    g_game_facts.panel_hidden = (s.screen == SCREEN_GAME || s.screen == SCREEN_EDITOR_VIEW) &&
                                        (s.sub_screen == PANEL_HIDDEN || s.sub_screen == PANEL_HIDDEN_FROM_UNITS)
                                    ? 1
                                    : 0;
}

void publish_game_facts() {
    GameFacts& f = g_game_facts;
    const ScreenState& s = g_screen_state;
    const bool info = s.screen == SCREEN_GAME_INFO;
    f.game_view_shown = is_game_screen();
    f.editor_view_shown = s.screen == SCREEN_EDITOR_VIEW ? 1 : 0;
    f.game_screen_shown = s.screen == SCREEN_GAME ? 1 : 0;
    // The page and building read 0 on other screens, so no stale selection is published.
    f.info_page = info ? s.sub_screen : 0;
    f.info_building = info ? g_panel_selection.building : 0;
    g_shown_foreign_building = {g_panel_selection.foreign_structure, g_panel_selection.foreign_serial};
    f.paused_by_menu = is_paused_by_menu();
    f.warning_shown = overlay_visible(OVERLAY_WARNING) ? 1 : 0;
    f.person_debug_shown = g_popup_main.open_id == POPUP_DEBUG_PERSONS ? 1 : 0;
    publish_panel_hidden();
    // Comes last, so the tutorial's step runs with the facts of this call in place.
    tutorial_frame();
}

void update_panel_redraw_flag() {
    ScreenState& s = g_screen_state;
    note_panel_video_end(g_video_player);  // an earlier close is part of what this decides anew
    // Set again only while the pointer is off the map and no key scrolls the view.
    s.panel_redraw = 0;
    if (!g_world_view.pointer_over_map && !g_key_scroll.scrolling) s.panel_redraw = 1;
}

// The cursor kind of the frame, by the first rule that applies: busy while
// lists are built; the plain arrow under a menu panel or the help; the
// object pointer while the cursor set holds a pointer class of 0..999 (the
// map pointer's, which the world drawing spends) and on the start-up screen;
// the demolish pointer on the game screen in the demolish mode, refused near
// enemies; the editor's in the map editor.
void update_cursor_shape() {
    const CursorSet& c = g_cursor_set;
    const ScreenState& s = g_screen_state;
    // Example: a pointer class of 1200 lies outside 0..999, so on the game screen in demolish mode
    // the demolish rule decides.
    int32_t kind = CURSOR_KIND_DEFAULT;
    if (c.busy) kind = CURSOR_KIND_BUSY;
    else if (g_menu_panel_stack.open_panel != 0 || g_help_viewer.help_open) kind = CURSOR_KIND_DEFAULT;
    else if ((c.hover_kind >= 0 && c.hover_kind <= 999) || s.screen == SCREEN_STARTUP) kind = CURSOR_KIND_OBJECT;
    else if (s.screen == SCREEN_GAME && g_world_map.pointer_mode == BUILD_CODE_DEMOLISH)
        kind = g_map_pointer.hover_blocked != 0 ? CURSOR_KIND_REFUSED : CURSOR_KIND_DEMOLISH;
    else if (g_game_facts.game_mode == GAME_MODE_MAP_EDITOR) kind = CURSOR_KIND_EDITOR;
    set_cursor_kind(kind);
}

}  // namespace vk
