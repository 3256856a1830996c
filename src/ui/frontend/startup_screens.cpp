#include "ui/frontend/startup_screens.h"

#include "buildings/structures.h"
#include "platform/core/strings.h"
#include "platform/display/display.h"
#include "platform/gfx/pictures.h"
#include "platform/gfx/shapes.h"
#include "platform/host_interface.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "platform/video/video_player.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/menu_panels.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <cstring>
#include <ctime>

namespace vk {

StartupState g_startup_state;

namespace {

uint32_t now_ms() { return host() ? host()->millis() : 0; }

// The names the game greets by their own speech; the first entry whose name
// stands in the player's name wins.
const GreetingRecord GREETING_TABLE[] = {
    {"Alaric", "fx\\speech\\Name1.wav"},  {"Bertram", "fx\\speech\\Name2.wav"}, {"Cedric", "fx\\speech\\Name3.wav"},
    {"Dagmar", "fx\\speech\\Name4.wav"},  {"Edmund", "fx\\speech\\Name5.wav"},  {"Freya", "fx\\speech\\Name6.wav"},
    {"Godfrey", "fx\\speech\\Name7.wav"}, {"Hilda", "fx\\speech\\Name8.wav"},
};

void local_date(int32_t& month, int32_t& day) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    month = t.tm_mon + 1;
    day = t.tm_mday;
}

LocalDateSource g_date_source = local_date;

void draw_picture_centred(int32_t slot) {
    const Display& d = g_display;
    int32_t w = 0, h = 0;
    if (slot >= 0 && pooled_image_size(slot, w, h)) {
        g_sprite_store.set_pool_clip_full();
        draw_pooled_image_clipped(slot, (d.width - w) / 2, (d.height - h) / 2);
    } else {
        fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    }
}

int32_t g_startup_slot = -1;

// --- screen 3 ---

void startup_enter(int32_t) {
    serial_counter = 1;
    g_game_facts.game_in_progress = 0;
    SpriteStore& s = g_sprite_store;
    s.bottom_slot_count = 0;
    g_startup_slot = -1;
    const int32_t mode = g_display.screen_mode;
    if (mode == 1 || mode == 2) g_startup_slot = s.load_image_to_pool("startup screen.tgx");
    else if (mode == 4) g_startup_slot = s.load_image_to_pool("startup screen640.tgx");
    g_startup_state.startup_pressed = 0;
}

void startup_redraw() {
    const Display& d = g_display;
    if (g_startup_slot < 0) fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    background_centre_redraw();
}

void startup_frame() { draw_picture_centred(g_startup_slot); }

// The per-frame widget: a press over the picture, then a release in a
// later frame, requests the screen named by the user id.
void startup_click(int32_t next_screen) {
    StartupState& st = g_startup_state;
    const CursorSet& c = g_cursor_set;
    if (c.left_pressed) {
        st.startup_pressed = 1;
        return;
    }
    if (c.left_released && st.startup_pressed) {
        st.startup_pressed = 0;
        set_screen(next_screen, 0);
    }
}

Widget g_startup_table[] = {
    {WIDGET_FRAME, 0, 0, 0, 0, startup_click, SCREEN_PLAYER_NAME},
    {},
};

// --- screen 48 ---

constexpr uint32_t INTRO_MIN_MS = 800;

void intro_enter(int32_t) {
    const Display& d = g_display;
    StartupState& st = g_startup_state;
    // The interface's origin: the game area's corner.
    if (WidgetList* list = g_ui_root.active_list) {
        list->origin_x = d.game_origin_x;
        list->origin_y = d.game_origin_y;
    }
    g_display.layout_x = d.game_origin_x;
    g_display.layout_y = d.game_origin_y;
    fill_rect(0, 0, d.width - 1, d.height - 1, d.ui_colours[COLOUR_BLACK]);
    set_music_track(0);
    stop_stream(0);
    g_sound_system.music_stopped = 1;
    video_open(0, "intro.bik", VIDEO_PLAY_ONCE, 0, d.game_origin_x + 80, d.game_origin_y + 154, 0);
    st.intro_start_time = now_ms();
}

}  // namespace

void intro_frame() {
    const StartupState& st = g_startup_state;
    // The video can be cut short, and ends, only after its first moments.
    if (now_ms() - st.intro_start_time < INTRO_MIN_MS) return;
    if (g_cursor_set.left_released) video_close(0);
    if (!video_channel_open(0)) set_screen(SCREEN_PLAYER_NAME, 0);
}

namespace {

void intro_draw() {}

// --- screen 40 ---

int32_t g_name_slot = -1;

void greeting_frame() {
    StartupState& st = g_startup_state;
    if (st.greeted) return;
    draw_picture_centred(g_name_slot);
    EditFieldSet& f = g_edit_fields;
    if (f.enter_pressed) {
        f.enter_pressed = 0;
        open_popup(g_popup_main, -1, 0);
        g_menu_panel_stack.open_panel = 0;
        f.field_locked = 0;
        f.begin_text_field_edit(FIELD_IDLE);
        set_screen(SCREEN_MAIN_MENU, 0);
    }
}

void greeting_redraw() {}

Screen g_startup_screen, g_intro_screen, g_greeting_screen;

}  // namespace

WidgetList g_startup_list(g_startup_table);

int32_t find_greeting(const char* player_name) {
    if (!player_name) return -1;
    char copy[TEXT_FIELD_BYTES] = {};
    std::strncpy(copy, player_name, sizeof copy - 1);
    const int32_t n = static_cast<int32_t>(sizeof GREETING_TABLE / sizeof GREETING_TABLE[0]);
    for (int32_t i = 0; i < n; ++i)
        if (name_matches(copy, GREETING_TABLE[i].first_name)) return i;
    return -1;
}

int32_t dated_greeting(int32_t month, int32_t day) {
    if (month == 12 && day == 14) return 1;
    if (month == 12 && day == 25) return 2;
    return 0;
}

void set_local_date_source(LocalDateSource source) { g_date_source = source ? source : local_date; }

void greet_player(int32_t) {
    StartupState& st = g_startup_state;
    int32_t month = 0, day = 0;
    g_date_source(month, day);
    bool dated = false;
    const int32_t which = dated_greeting(month, day);
    if (which == 1 && !st.december_14_greeted && !stream_playing(3)) {
        play_on_speech_stream("fx\\speech\\General_message18.wav", PLAY_ONCE);
        st.december_14_greeted = 1;
        dated = true;
    } else if (which == 2 && !st.december_25_greeted && !stream_playing(3)) {
        play_on_speech_stream("fx\\speech\\General_message17.wav", PLAY_ONCE);
        st.december_25_greeted = 1;
        dated = true;
    }
    EditFieldSet& f = g_edit_fields;
    const char* name = f.text_field_text(FIELD_PLAYER_NAME);
    const int32_t match = find_greeting(name);
    // Each greeting is spoken once. After a dated greeting the name's
    // greeting follows it on the same stream instead of cutting it short.
    if (match >= 0 && dated) queue_on_speech_stream(GREETING_TABLE[match].speech_file, PLAY_ONCE);
    else if (match >= 0) play_on_speech_stream(GREETING_TABLE[match].speech_file, PLAY_ONCE);
    else if (!dated) g_sound_director.play_advisor_line(0);

    if (name[0] != '\0') {
        st.greeted = 1;
        st.greeted_time = now_ms();
        // The main menu shows in this same frame.
        set_screen(SCREEN_MAIN_MENU, 0);
        apply_screen_request();
        main_menu_enter(SCREEN_MAIN_MENU);
        menu_redraw();
        menu_redraw();
        redraw_all = 0;
        screen_entered = 0;
        return;
    }
    SpriteStore& s = g_sprite_store;
    s.bottom_slot_count = 0;
    g_name_slot = s.load_image_to_pool("frontend_id.tgx");
    st.greeted = 0;
    f.field_locked = 0;
    f.begin_text_field_edit(FIELD_PLAYER_NAME);
    // The suggested name is selected: typing replaces it, Enter keeps it.
    f.set_current_text_field(get_text(74, 48));
    f.select_current_text_field();
    open_popup(g_popup_main, POPUP_ENTER_NAME, 0);
}

void register_startup_screens() {
    register_screen(g_startup_screen, SCREEN_STARTUP, startup_enter, startup_redraw, startup_frame);
    register_screen(g_intro_screen, SCREEN_INTRO, intro_enter, intro_draw, intro_frame);
    register_screen(g_greeting_screen, SCREEN_PLAYER_NAME, greet_player, greeting_redraw, greeting_frame);
}

}  // namespace vk
