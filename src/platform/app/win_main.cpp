#include "platform/app/win_main.h"

#include "buildings/game_tick.h"
#include "missions/message_library.h"
#include "net/net_session.h"
#include "platform/app/autotest.h"
#include "platform/app/frame_pace.h"
#include "platform/app/frame_ticks.h"
#include "platform/core/stopwatch.h"
#include "platform/display/display.h"
#include "platform/files/data_paths.h"
#include "platform/gfx/pictures.h"
#include "platform/gfx/shapes.h"
#include "platform/input/mouse.h"
#include "platform/input/window_procedure.h"
#include "net/state_list.h"
#include "net/game_load_steps.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/video/video_player.h"
#include "ui/frontend/session_search.h"
#include "ui/hint_line.h"
#include "ui/hot_key_actions.h"
#include "ui/ingame/map_pointer.h"
#include "ui/menu_panels.h"
#include "ui/notice_receiver.h"
#include "ui/overlays.h"
#include "ui/platform_hooks.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "world/minimap.h"
#include "world/tile_searcher.h"
#include "world/world_chunks.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <ctime>

namespace vk {

uint32_t play_start_time = 0;
int32_t reminder_flags[6] = {};
int32_t panel_minimap_phase = 0;

namespace {

int32_t local_hour() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts.tm_hour;
}

HourSource g_hour_source = local_hour;

// Frames that follow each other measure the time owed to the simulation from
// the start of the previous frame: with a millisecond clock, a frame shorter
// than a millisecond would otherwise count as 0 and its time would be lost,
// so fast frames would never owe a tick. A wait for messages breaks the chain.
bool g_frames_chained = false;
uint32_t g_previous_frame_start = 0;

struct Reminder {
    int32_t flag;
    uint32_t after_ms;
    int32_t first_hour;  // inclusive; -1: any hour
    int32_t last_hour;   // inclusive
    const char* file;
};

constexpr Reminder REMINDERS[] = {
    {0, 7200000, -1, -1, "fx\\speech\\General_message16.wav"},
    {1, 14400000, -1, -1, "fx\\speech\\General_message13.wav"},
    {4, 3600000, 0, 1, "fx\\speech\\General_message14.wav"},
    {5, 3600000, 2, 5, "fx\\speech\\General_message15.wav"},
};

void start_up(const char* command_line) {
    Host* h = host();
    Display& d = g_display;
    // What the window's input needs of the game: its hot keys, whether a
    // game view is shown, the map's rotation for the gestures.
    register_hot_key_actions();
    set_game_view_query(is_game_screen);
    g_cursor_set.map_rotation = &g_world_map.rotation;
    h->set_timer_resolution(true);
    // Saves, settings and captures killed in the middle of their write left
    // temporary files behind.
    remove_stale_write_temporaries_everywhere();
    load_settings();
    apply_autotest_settings();
    d.create_display("Valdremark");
    g_cursor_set.busy = 1;
    update_cursor_shape();
    d.change_display_mode(1, d.screen_mode);
    load_cursors(104, 105, 114);
    register_all_screens();
    register_session_search_popup();
    install_widget_registry(SCREEN_WIDGET_TABLE, UC_LAYOUT_TABLE, "valdremark.uc");
    init_panel_slide(17, 516);
    select_widget_list(3);

    // The loading picture starts a fresh bottom series of the picture area.
    g_sprite_store.bottom_slot_count = 0;
    int32_t loading = g_sprite_store.load_image_to_pool("frontend_loading.tgx");
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    g_ui_root.active_list->origin_x = ox;
    g_ui_root.active_list->origin_y = oy;
    g_display.layout_x = ox;
    g_display.layout_y = oy;
    int32_t pw = 0, ph = 0;
    // A missing loading picture is simply not drawn. The clipped draw keeps
    // it inside the whole screen.
    if (loading >= 0 && g_sprite_store.pooled_image_size(loading, pw, ph)) {
        g_sprite_store.set_pool_clip_full();
        g_sprite_store.draw_pooled_image_clipped(loading, (d.width - pw) / 2, (d.height - ph) / 2);
    }
    draw_loading_bar(ox, oy);
    d.present_frame(0);

    // The sound system opens the sound device before the first music plays;
    // what it follows of the game is handed down first.
    install_platform_hooks();
    start_sound_system();
    set_music_track(7);
    update_music();
    load_all_gm1();
    set_up_fonts();
    g_game_facts.mission = 1000;
    set_screen(SCREEN_STORY, 0);
    parse_launch_args(command_line);
    enter_command_line_session();
    load_effect_tables();

    install_world_load_step();
    install_music_load_steps();
    install_game_load_steps();
    // An empty world: every entry of the synchronised state's list to its
    // new-game state, then the new map, the full size, the regions, the
    // footprints and the relight (the list's after-reset steps).
    reset_synchronised_state();
    minimap_rebuild_terrain_band(0, 100);
    minimap_rebuild_feature_band(0, 100);
    world_view_clamp();

    play_start_time = h->millis();
    for (int32_t& flag : reminder_flags) flag = 0;
    reset_structure_costs();
    g_cursor_set.busy = 0;
}

void shut_down() {
    host()->set_timer_resolution(false);
    autotest_note_shutdown_step("timer");
    close_session();
    autotest_note_shutdown_step("session");
    save_settings();
    autotest_note_shutdown_step("settings");
    g_display.shutdown_display();
    autotest_note_shutdown_step("display");
    // Last, as at the program's exit: the music timer's thread ends and the
    // sound device closes.
    stop_sound_system();
    // There is no external lobby to relaunch on this platform: the prepared
    // command line of a lobby is never run through a shell.
}

bool drawing_allowed() { return !g_display.restore_pending && g_display.app_active; }

// The interface pass of a frame whose screen is a game view with a steady
// panel: only the panel's live parts are redrawn.
void draw_live_panel_parts() {
    const ScreenState& s = g_screen_state;
    Display& d = g_display;
    const int32_t ox = g_display.layout_x, oy = g_display.layout_y;
    if (s.screen == SCREEN_EDITOR_VIEW && s.sub_screen != PANEL_HIDDEN) {
        g_minimap.force_redraw = 1;
        minimap_draw_at(ox + 664, oy + 464, 128, 128);
        d.present_request = 4;
    } else if ((s.screen == SCREEN_GAME && s.sub_screen != PANEL_HIDDEN && s.sub_screen != PANEL_HIDDEN_FROM_UNITS) ||
               s.screen == SCREEN_GAME_INFO) {
        if (!video_channel_open(0) && !video_channel_open(1) && !s.panel_video) {
            panel_minimap_phase ^= 1;
            if (panel_minimap_phase == 1) {
                g_minimap.force_redraw = 1;
                minimap_draw_panel();
                d.present_request = 3;
            }
        } else {
            video_draw_frames(1);
            d.present_request = 3;
            panel_minimap_phase = 0;
        }
    }
}

void draw_frame() {
    Display& d = g_display;
    ScreenState& s = g_screen_state;
    frame_input();
    draw_map_markers();
    publish_game_facts();
    const bool game_screen = is_game_screen() != 0;
    if (game_screen) {
        d.view_mode =
            ((s.sub_screen == PANEL_HIDDEN || s.sub_screen == PANEL_HIDDEN_FROM_UNITS) && s.screen != SCREEN_GAME_INFO)
                ? 2
                : 1;
        g_game_facts.game_running = 1;
        world_draw();
        draw_overlays();
        update_radar_pointing(0);  // the radar stands in for the map on the unit page
        world_pick_tile(g_cursor_set.mouse_x, g_cursor_set.mouse_y);
        hint_map_object_under_pointer();
        draw_drag_box();
        draw_gesture_marks();
    }
    video_step_frames();
    s.hover_suppressed = 0;

    note_panel_video_end(g_video_player);
    const bool full_pass = g_game_facts.game_mode == GAME_MODE_TUTORIAL || s.panel_redraw || redraw_all ||
                           !game_screen || g_ui_root.slide_active || week_flag || panel_page_live();
    if (full_pass) {
        if (game_screen) d.present_request = 2;
        screens_run_frame();
        video_draw_frames(1);
        widget_list_run(*g_ui_root.active_list, WIDGET_PASS_DRAW);
        widget_list_tooltip(*g_ui_root.active_list);
    } else {
        draw_live_panel_parts();
    }
    widget_list_run(*g_ui_root.active_list, WIDGET_PASS_TOP);
    draw_popup(g_popup_main);
    draw_popup(g_popup_slider);
    video_draw_frames(0);
    copy_rect_set_to_view_buffer();
    sound_frame_update();
    d.present_frame(0);
}

// What a frame may have moved, taken before and after it.
struct Motion {
    int32_t tick = 0;
    int32_t scroll_x = 0, scroll_y = 0, zoom = 0, rotation = 0;
    int32_t screen = 0, sub_screen = 0, popup = 0, slider = 0, panel = 0;

    bool operator==(const Motion&) const = default;
};

Motion motion_now() {
    Motion m;
    m.tick = tick_counter;
    m.scroll_x = g_world_view.scroll_x;
    m.scroll_y = g_world_view.scroll_y;
    m.zoom = g_world_view.zoom;
    m.rotation = g_world_map.rotation;
    m.screen = g_screen_state.screen;
    m.sub_screen = g_screen_state.sub_screen;
    m.popup = g_popup_main.open_id;
    m.slider = g_popup_slider.open_id;
    m.panel = g_menu_panel_stack.open_panel;
    return m;
}

// Whether something moved in the frame between the two looks: the world
// advanced, the view or the screen changed, something plays or is held.
bool frame_moved(const Motion& before, const Motion& after) {
    if (g_net_session.networked || video_channel_open(0) || video_channel_open(1)) return true;
    if (g_ui_root.slide_active) return true;
    if (g_cursor_set.left_held || g_cursor_set.right_held || g_cursor_set.middle_held) return true;
    return !(after == before);
}

}  // namespace

void frame_input() {
    const ScreenState& s = g_screen_state;
    key_scroll_update(g_menu_panel_stack.open_panel == 0);
    world_pointer_recheck(g_cursor_set.mouse_x, g_cursor_set.mouse_y);
    popup_input(g_popup_slider);
    if (!g_popup_slider.pointer_over) popup_input(g_popup_main);
    const bool over_popup = g_popup_slider.pointer_over || g_popup_main.pointer_over;
    // The buttons of the overlays lie over the map, under the popups: a
    // press on one is theirs (to its release), never the map's.
    if (!over_popup && is_game_screen() != 0) overlays_input();
    if ((!over_popup && !s.hover_suppressed) || video_channel1_just_ended()) widget_list_input(*g_ui_root.active_list);
}

void run_frame_when_due() {
    Host* h = host();
    FramePace& pace = g_frame_pace;
    const uint32_t now = h->millis();
    const uint32_t wait = pace.wait_ms(now);
    if (wait > 0) {
        // A networked game keeps reading its packets while it waits.
        if (g_net_session.networked) {
            receive_packets();
            h->wait_message_for(std::min(wait, NET_POLL_MS));
        } else {
            h->wait_message_for(wait);
        }
        return;
    }
    pace.frame_started(now);
    const Motion before = motion_now();
    const uint32_t pictures = g_display.picture_changes;
    run_frame();
    pace.frame_done(now, frame_moved(before, motion_now()), g_display.picture_changes != pictures);
}

void break_frame_chain() { g_frames_chained = false; }

void set_hour_source(HourSource source) { g_hour_source = source ? source : local_hour; }

void draw_loading_bar(int32_t ox, int32_t oy) {
    shade_rect(ox + 231, oy + 486, ox + 569, oy + 514, 20);
    draw_rect_outline(ox + 231, oy + 486, ox + 569, oy + 514, g_display.ui_colours[COLOUR_BLACK]);
}

void play_time_reminders() {
    const uint32_t elapsed = host()->millis() - play_start_time;
    const int32_t hour = g_hour_source();
    for (const Reminder& r : REMINDERS) {
        if (reminder_flags[r.flag]) continue;
        if (elapsed <= r.after_ms) continue;
        if (r.first_hour >= 0 && (hour < r.first_hour || hour > r.last_hour)) continue;
        if (stream_playing(STREAM_SPEECH)) continue;
        play_on_speech_stream(r.file, PLAY_ONCE);
        reminder_flags[r.flag] = 1;
    }
}

void run_frame() {
    Host* h = host();
    FrameTicks& ft = g_frame_ticks;
    const bool drawing = drawing_allowed();

    play_time_reminders();
    g_frame_timer.stopwatch_start();
    if (g_frames_chained)
        g_frame_timer.elapsed = static_cast<int32_t>(g_frame_timer.start_time - g_previous_frame_start);
    g_previous_frame_start = g_frame_timer.start_time;
    g_frames_chained = true;
    refresh_key_state();
    // What the simulation asked while the last frame drew and the messages
    // ran (a load, an editor's tool) comes before the screen change.
    drain_game_notices();
    apply_screen_request();
    update_music();
    receive_packets();
    if (drawing) {
        update_mouse_state();
        update_cursor_shape();
    }
    ft.ticks_last_frame = ft.ticks_this_frame;
    ft.ticks_this_frame = autotest_allowed_ticks(ticks_to_run(g_net_session.local_slot));
    autosave_tick();
    update_panel_redraw_flag();
    publish_game_facts();
    if (ft.ticks_this_frame != 0) ft.tick_batch_start = h->millis();
    ft.tick_index = 0;
    while (ft.tick_index < ft.ticks_this_frame) {
        run_due_chores();
        run_game_tick();
        autotest_after_tick();
        receive_packets();
        video_step_frames();
        if (g_net_session.stop_ticks) break;
        ++ft.tick_index;
    }
    if (ft.ticks_this_frame != 0)
        ft.tick_cost_ms = (h->millis() - ft.tick_batch_start) / static_cast<uint32_t>(ft.ticks_this_frame);
    else if (autotest_world_held()) run_map_upkeep();
    drain_game_notices();
    // Whether or not a tick ran, on whatever screen the game is: a machine
    // that sent no heartbeat would hold every other at the lock-step gate.
    net_frame_duties();
    if (drawing) draw_frame();
    g_frame_timer.stopwatch_stop();
    autotest_after_frame();
}

int win_main(const char* command_line) {
    if (g_sprite_store.status != 0) return -1;
    if (!host()) return -1;
    // An unattended run may put its own clock in front of the host.
    autotest_begin();
    Host* h = host();
    // The text table is read from the data folder, which the program has
    // entered by now, before anything else can ask for a text.
    g_text_system.load_text_table();
    g_message_library.load();
    break_frame_chain();
    start_up(command_line ? command_line : "");
    autotest_after_start_up();
    g_frame_pace.set_refresh_rate(h->refresh_rate());
    g_frame_pace.reset();

    Display& d = g_display;
    if (d.quit_state == 0) {
        for (;;) {
            if (h->peek_message()) {
                WindowMessage m;
                if (!h->get_message(m)) break;
                window_procedure(m);
                g_frame_pace.note_activity(h->millis());
            } else if ((!d.restore_pending && d.app_active) || g_net_session.networked) {
                run_frame_when_due();
            } else {
                sound_frame_update();
                receive_packets();
                break_frame_chain();
                g_frame_pace.reset();
                h->wait_message();
            }
            if (d.quit_state == 1) {
                h->post_message(Msg::Close);
                d.quit_state = 0;
            }
        }
    }
    shut_down();
    autotest_end();
    return 0;
}

}  // namespace vk
