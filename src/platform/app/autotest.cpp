#include "platform/app/autotest.h"
#include "platform/app/autotest_net.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/siege_sites.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "military/tribe_table.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "people/siege/engines.h"
#include "platform/display/display.h"
#include "platform/files/data_paths.h"
#include "platform/files/file_paths.h"
#include "platform/input/mouse.h"
#include "net/net_session.h"
#include "platform/input/text_fields.h"
#include "platform/input/window_procedure.h"
#include "net/state_list.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/gfx/shapes.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "platform/video/video_player.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/app/headless_run.h"
#include "missions/tutorial.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/message_queue.h"
#include "missions/scores.h"
#include "ui/file_lists.h"
#include "ui/frontend/briefing.h"
#include "ui/frontend/campaign_progress.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/hint_line.h"
#include "ui/ingame/build_menu.h"
#include "ui/widgets.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/panel_pages.h"
#include "ui/menu_panels.h"
#include "ui/overlays.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "ui/siege_debug.h"
#include "world/minimap.h"
#include "world/tile_flags.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace vk {

namespace {

// The ticks a frame runs while the driver carries the world on to a tick
// ahead (the main loop's pacing owes at most eleven to one frame).
constexpr int32_t RUN_BATCH_TICKS = 10;

struct Autotest {
    bool active = false;
    long ticks = 0;
    long capture_frame = -1;
    long close_frame = -1;
    long quit_frame = -1;
    long min_ticks = 0;
    long startup_shot = 0;
    long text_sample_frame = -1;
    long screen = -1;
    long campaign_map = -1;  // campaign_map=M: the campaign goes on to mission M
    long screen_mode = -1;
    std::string map_name;
    long tile_x = -1, tile_y = -1;
    long pointer_mode = -1;
    long counters = 0;
    std::string custom_name;  // custom=NAME: start that custom map of the tab
    long tab = -1;            // tab=T: the custom scenario tab (0 free build .. 3 invasion)
    std::string clicks;       // clicks=F/X/Y;...: a left click at layout (X, Y) in frame F
    std::string moves;        // moves=F/X/Y;...: the pointer moved to layout (X, Y) in frame F
    std::string drags;        // drags=F/X0/Y0/X1/Y1;...: a left drag from one point to the other
    std::string army;         // army=X/Y: the local lord's troops about that tile, the view on it
    std::vector<int32_t> army_troops;
    bool game_reported = false;
    int32_t reported_tick = 0;  // the tick counter at the last frame
    long page = -1;             // a build page opened by its main-row button at frame 3
    long popup = -1;            // a popup opened at frame 3
    long popup_frame = 3;       // popup_frame=F: the popup opens at frame F instead
    long overlay = -1;          // an overlay shown at frame 3
    long info_page = -1;        // a control-panel page opened at frame 3 (screen 16)
    long point_x = -1;          // the pointer held at a point of the panel's layout
    long point_y = -1;
    std::string name;
    std::string typed;  // type=F/TEXT: TEXT typed in frame F, Enter pressed in F + 1
    long type_frame = -1;
    long act_frame = -1;
    std::string act;
    std::string keys;                     // keys=F/V;...: virtual key V pressed in frame F, released in F + 1
    long report = -1;                     // report=N: "autotest: frame N" after frame N
    bool real_clock = false;              // clock=real: the host's own clock paces the frames
    bool intro = false;                   // intro=1: the intro story plays (else the run starts at the greeting)
    std::string rclicks;                  // rclicks=F/X/Y;...: a right click at layout (X, Y) in frame F
    std::string story;                    // story=M/P: the military campaign's story of mission M in phase P at start
    long engine_view = -1;                // engine_view=F: from frame F the view follows the engine nearest a wall
    bool own = false;                     // own=1: the local lord's buildings and troops, at every change
    bool words = false;                   // words=1: the messages, speech and status lines the player is given
    const void* said_text = nullptr;      // the message text reported last
    std::string said_speech;              // the speech file reported last
    int32_t said_status = -1;             // the status line reported last (group x 1000 + item)
    const void* said_building = nullptr;  // the building whose page showed it
    int32_t said_switches = 0;            // the food switches reported last (bit k: switch k set)
    bool gate = false;                    // gate=1: the local lord's gate, his spearmen beyond it, the orders
    std::string gate_line;                // what was reported last of them
    std::string enemy_line;
    std::string pointer_line;
    std::string gate_page_line;          // the gatehouse page's pressed button, last reported
    int32_t gate_view_at[2] = {-1, -1};  // the view's scroll when the gatehouse's point was looked for
    int32_t gate_point[2] = {-1, -1};
    int32_t outside_point[2] = {-1, -1};  // the ground four tiles beyond the passage's outer end
    int32_t gate_tick = 0;                // the tick counter at the last frame
    std::set<int64_t> gate_passers;       // the spearmen (slot, serial) seen in the gate's passage
    std::string own_line;                 // what was reported last
    uint32_t refusal_shown = 0;           // the start of the refusal hint reported last
    int32_t still_at[2] = {-1, -1};       // where the pointer stands with a building held on it
    int32_t still_frames = 0;             // and for how many frames
    long engine_frames = 0;               // frames since then with an engine of another lord on the map
    long wall_aim_frames = 0;             // of them, frames with an engine's shot aimed at a wall
    int32_t view_x = -1, view_y = -1;     // where the view looks then
    long win_frame = -1;                  // win=F: the goals of the scenario's victory trigger reached in frame F
    long frames = 0;
    bool ended = false;
    // custom=: the briefing's Start is still to be pressed once it shows.
    bool briefing_due = false;
    std::string shutdown_steps;

    // screens=1: every change of screen and outcome, every thousandth tick,
    // the custom list's rows and every left press reported.
    bool watch_screens = false;
    int32_t watched_screen = -1;
    int32_t watched_page = -1;
    int32_t watched_outcome = 0;
    bool list_reported = false;
    int32_t watched_tick = 0;
    int32_t watched_buildings[MAX_PLAYER_SLOTS + 1] = {};
    bool watched_video[2] = {};

    // VALDREMARK_HOLD=FILE: the run's driver holds the world (below).
    std::string hold_file;
    std::string hold_order;    // the file's text last carried out
    int32_t hold_limit = -1;   // no tick runs past it; -1: none
    bool hold_told = true;     // "held at tick" said for the order in force
    bool held_now = false;     // the world stands at its hold this frame
    bool run_on_view = false;  // the order's run has had the world on a game view
};

Autotest g_autotest;

// The game's clock in an unattended run: it stands still while a frame
// runs and moves on only by the main loop's waits between frames, which
// take no time. A run of the same instructions then sees its frames at the
// same times of the game's clock and runs the same ticks in each, however
// fast or loaded the machine; it lasts as long as its frames take to run.
// The high-resolution counter is the same clock in microseconds: the story
// screens and the campaign map pace their steps by it, spinning on it until
// 1/60 s has passed since their last frame, so each read of it is a wait of
// one microsecond that moves the clock on (the spin ends, and costs the
// game's clock what it waited). The sound follows the same clock: no sound
// device opens, and the mixer plays as much sound as the clock moves on (a
// stream of 2 s ends after 2,000 ms of the game's clock, whatever the
// machine's own clock did). Everything else is the host's own.
class SteppedClockHost final : public Host {
public:
    Host* real = nullptr;
    uint64_t micros = 0;  // the game's clock

    // The clock moves on by us microseconds; the sound plays the
    // milliseconds it passed.
    void move_on(uint64_t us) {
        const uint32_t before = millis();
        micros += us;
        g_sound_system.advance_by_game_clock(millis() - before);
    }

    uint32_t millis() override { return static_cast<uint32_t>(micros / 1000); }
    uint64_t perf_counter() override {
        move_on(1);
        return micros;
    }
    uint64_t perf_frequency() override { return 1000000; }
    void set_timer_resolution(bool fine) override { real->set_timer_resolution(fine); }
    DesktopInfo desktop() override { return real->desktop(); }
    bool create_window(const char* caption) override { return real->create_window(caption); }
    void place_window(bool full_screen, int32_t x, int32_t y, int32_t w, int32_t h) override {
        real->place_window(full_screen, x, y, w, h);
    }
    Rect client_rect_on_desktop() override { return real->client_rect_on_desktop(); }
    bool is_foreground() override { return real->is_foreground(); }
    void focus_window() override { real->focus_window(); }
    void destroy_window() override { real->destroy_window(); }
    bool open_screen(int32_t width, int32_t height) override { return real->open_screen(width, height); }
    void close_screen() override { real->close_screen(); }
    uint32_t screen_pixel_format() override { return real->screen_pixel_format(); }
    void show_screen(const uint16_t* pixels, int32_t width, int32_t height) override {
        real->show_screen(pixels, width, height);
    }
    int32_t refresh_rate() override { return real->refresh_rate(); }
    bool peek_message() override { return real->peek_message(); }
    bool get_message(WindowMessage& out) override { return real->get_message(out); }
    void wait_message() override { real->wait_message(); }
    bool wait_message_for(uint32_t timeout_ms) override {
        if (real->peek_message()) return true;
        // Held by the driver: the world runs no tick, so the frames only
        // draw and take input, and come at the machine's own pace instead
        // of as fast as it can run them. A networked game keeps the
        // machine's pace too: its peers, their packets and the lag rules
        // live on the machine's clock, and a game that ran its frames as
        // fast as it could would only wait on them at the lock-step gate,
        // taking the processor from the others.
        if (held || g_net_session.networked) real->wait_message_for(timeout_ms);
        move_on(uint64_t{std::max(timeout_ms, run_frame_ms)} * 1000);
        return real->peek_message();
    }
    bool held = false;
    // While the driver's run carries the world on to its tick, each frame
    // lasts this long of the game's clock (0: the display's pace), so that
    // a frame owes a batch of ticks and draws once for all of them.
    uint32_t run_frame_ms = 0;
    void post_message(Msg kind) override { real->post_message(kind); }
    bool key_down(int32_t virtual_key) override { return real->key_down(virtual_key); }
    void global_mouse(int32_t& x, int32_t& y) override { real->global_mouse(x, y); }
    int32_t create_cursor(const uint32_t* argb, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) override {
        return real->create_cursor(argb, width, height, hot_x, hot_y);
    }
    void show_cursor(int32_t handle) override { real->show_cursor(handle); }
    bool open_audio(AudioSource* source) override { return real->open_audio(source); }
    void close_audio() override { real->close_audio(); }
    bool decode_wav(const void* bytes, size_t size, std::vector<int16_t>& out) override {
        return real->decode_wav(bytes, size, out);
    }
    VideoDecoderFactory* video_decoders() override { return real->video_decoders(); }
};

SteppedClockHost g_stepped_clock;

long value_of(const char* spec, const char* key) {
    const size_t n = std::strlen(key);
    for (const char* p = spec; p && *p;) {
        if (std::strncmp(p, key, n) == 0 && p[n] == '=') return std::strtol(p + n + 1, nullptr, 10);
        p = std::strchr(p, ',');
        if (p) ++p;
    }
    return -1;
}

// The text of an instruction (up to the next comma), "" when absent.
std::string text_of(const char* spec, const char* key) {
    const size_t n = std::strlen(key);
    for (const char* p = spec; p && *p;) {
        if (std::strncmp(p, key, n) == 0 && p[n] == '=') {
            const char* v = p + n + 1;
            const char* end = std::strchr(v, ',');
            return end ? std::string(v, end) : std::string(v);
        }
        p = std::strchr(p, ',');
        if (p) ++p;
    }
    return {};
}

bool plain_name(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The screen point over the tile (x, y), found by picking the view's
// points; the view's centre when no point shows the tile.
int32_t g_pointer_x = -1, g_pointer_y = -1;

void find_pointer_for_tile(long tx, long ty) {
    const WorldView& v = g_world_view;
    const int32_t wanted = tile_at(static_cast<int32_t>(tx), static_cast<int32_t>(ty));
    g_pointer_x = v.viewport_left + v.viewport_width / 2;
    g_pointer_y = v.viewport_top + v.viewport_height / 2;
    int64_t sx = 0, sy = 0, n = 0;
    for (int32_t y = v.viewport_top; y < v.viewport_top + v.viewport_height; y += 2)
        for (int32_t x = v.viewport_left; x < v.viewport_left + v.viewport_width; x += 2)
            if (world_view_tile_at_point(x, y) == wanted) sx += x, sy += y, ++n;
    if (n > 0) {
        g_pointer_x = static_cast<int32_t>(sx / n);
        g_pointer_y = static_cast<int32_t>(sy / n);
    }
}

void hold_pointer_on_tile() { g_cursor_set.set_mouse_event(g_pointer_x, g_pointer_y, MOUSE_MOVE); }

// Six swordsmen of the local lord in a row from the tile, the view centred
// on it.
void place_army(Autotest& a) {
    const long x = std::strtol(a.army.c_str(), nullptr, 10);
    const size_t slash = a.army.find('/');
    const long y = slash == std::string::npos ? -1 : std::strtol(a.army.c_str() + slash + 1, nullptr, 10);
    if (tile_at(static_cast<int32_t>(x), static_cast<int32_t>(y)) < 0) {
        std::fprintf(stderr, "autotest: army refused\n");
        return;
    }
    const int32_t lord = g_net_session.local_slot;
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t tx = static_cast<int32_t>(x) + i, ty = static_cast<int32_t>(y);
        const int32_t t = tile_at(tx, ty);
        if (t < 0) continue;
        const int32_t p =
            g_chimp_manager.spawn_chimp(lord, lord, tx * 8 + 4, ty * 8 + 4, g_world_map.height[t], PERSON_SWORDSMAN);
        if (p != 0) a.army_troops.push_back(p);
    }
    world_view_centre_on_xy(static_cast<int32_t>(x) + 2, static_cast<int32_t>(y));
    // The lord's first placements count as done: the pointer is free for
    // the troops.
    g_lords_state.game.start_buildings_placed = 1;
    g_world_map.pointer_mode = 0;
    std::fprintf(stderr, "autotest: army of %zu at %ld,%ld\n", a.army_troops.size(), x, y);
}

// Where the army stands and how many of it are selected.
void report_army(const Autotest& a) {
    std::string tiles;
    int32_t chosen = 0;
    for (const int32_t p : a.army_troops) {
        const Chimp* c = chimp_at(p);
        if (c == nullptr) continue;
        tiles += " " + std::to_string(c->tile_x) + "," + std::to_string(c->tile_y);
        chosen += c->selected != 0 ? 1 : 0;
    }
    const int32_t group = g_tribe_table.last_selection_group;
    std::fprintf(stderr, "autotest: army selected %d group %d of %d at%s\n", chosen, group,
                 group > 0 && group < TRIBE_SLOTS ? g_tribe_table.records[group].member_count : 0, tiles.c_str());
    std::fprintf(stderr, "autotest: army stance %d page %d\n",
                 group > 0 && group < TRIBE_SLOTS ? g_tribe_table.records[group].stance : -1,
                 g_screen_state.screen == SCREEN_GAME ? g_screen_state.sub_screen : -1);
}

// Left drags: pressed at the first point in frame F, moved to the second in
// F + 1 and F + 2 (held), released there in F + 3.
void run_drags(const Autotest& a) {
    const char* p = a.drags.c_str();
    while (*p) {
        char* end = nullptr;
        long v[5] = {};
        v[0] = std::strtol(p, &end, 10);
        for (int32_t i = 1; i < 5; ++i) {
            if (*end != '/') return;
            v[i] = std::strtol(end + 1, &end, 10);
        }
        const int32_t ox = g_display.game_origin_x, oy = g_display.game_origin_y;
        const int32_t x0 = ox + static_cast<int32_t>(v[1]), y0 = oy + static_cast<int32_t>(v[2]);
        const int32_t x1 = ox + static_cast<int32_t>(v[3]), y1 = oy + static_cast<int32_t>(v[4]);
        const long f = a.frames - v[0];
        if (f == 0) {
            g_cursor_set.set_mouse_event(x0, y0, MOUSE_MOVE);
            g_cursor_set.set_mouse_event(x0, y0, MOUSE_LEFT_DOWN);
        } else if (f == 1) {
            g_cursor_set.set_mouse_event((x0 + x1) / 2, (y0 + y1) / 2, MOUSE_MOVE);
        } else if (f == 2) {
            g_cursor_set.set_mouse_event(x1, y1, MOUSE_MOVE);
        } else if (f == 3) {
            g_cursor_set.set_mouse_event(x1, y1, MOUSE_LEFT_UP);
            std::fprintf(stderr, "autotest: drag %ld,%ld-%ld,%ld on screen %d\n", v[1], v[2], v[3], v[4],
                         g_screen_state.screen);
        }
        if (*end != ';') return;
        p = end + 1;
    }
}

// Loads the map and enters the game view on it.
void enter_map(Autotest& a) {
    if (!plain_name(a.map_name)) {
        std::fprintf(stderr, "autotest: map name refused\n");
        return;
    }
    const std::string file = a.map_name + ".map";
    const bool ok = g_file_paths.make_data_path(FOLDER_MAPS, file.c_str()) &&
                    g_save_file_reader.load_saved_game(g_save_chunk_table) == SAVE_OK;
    std::fprintf(stderr, "autotest: map %s\n", ok ? "loaded" : "refused");
    if (!ok) return;
    enter_game_view();
    if (a.counters == 1) {
        LordRecord& r = g_lord_records[1];
        r.goods[GOOD_GOLD] = 1234;
        r.population = 37;
        r.housing = 48;
        r.popularity = 7500;
    }
    if (!a.army.empty()) place_army(a);
    if (a.tile_x >= 0 && a.tile_y >= 0) {
        world_view_centre_on_xy(static_cast<int32_t>(a.tile_x), static_cast<int32_t>(a.tile_y));
        find_pointer_for_tile(a.tile_x, a.tile_y);
        hold_pointer_on_tile();
    }
}

// Starts the custom map as the list's Start button does, then goes on past
// the briefing as its Start button does.
void start_custom(Autotest& a) {
    scenario_list_tab = static_cast<int32_t>(a.tab >= 0 && a.tab <= 3 ? a.tab : 0);
    last_map_name[0] = '\0';
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    level_choice = 1;
    build_scenario_list();
    int32_t found = -1;
    for (int32_t i = 0; i < g_scenario_list.count; ++i)
        if (a.custom_name == scenario_list_name(i)) found = i;
    if (found < 0) {
        std::fprintf(stderr, "autotest: custom map %s not listed\n", a.custom_name.c_str());
        return;
    }
    g_scenario_list.top = found;
    select_scenario_row(0);
    const int32_t r = start_custom_scenario(0);
    std::fprintf(stderr, "autotest: custom start %s\n", r == 0 ? "done" : "refused");
    if (r != 0) return;
    // The briefing shows at once (no list fades out before it), and its
    // Start is pressed after its first frame.
    set_screen(SCREEN_BRIEFING, 0);
    a.briefing_due = true;
}

// Once the briefing of a custom start shows, its Start as the player's
// click would press it.
void pass_briefing(Autotest& a) {
    if (!a.briefing_due || g_screen_state.screen != SCREEN_BRIEFING) return;
    a.briefing_due = false;
    briefing_action(BRIEFING_START);
    std::fprintf(stderr, "autotest: briefing passed\n");
}

// The goals of the running scenario's first victory trigger that can simply
// be given to the local lord are brought about in its world: the people
// missing from its population arrive at its campfire as immigrants do, and
// the gold missing from its treasury is put there. The trigger's own pass
// then finds its conditions met, and the game is won the scenario's way.
void reach_victory_goals() {
    const int32_t slot = g_net_session.local_slot;
    LordRecord* l = g_lords_state.lord(slot);
    const Scenario& sc = g_scenario;
    const int32_t count = std::clamp(sc.event_count, 0, SCENARIO_EVENTS);
    for (int32_t e = 0; l != nullptr && e < count; ++e) {
        const ScenarioEvent& ev = sc.events[e];
        if (ev.kind != EVENT_TRIGGER) continue;
        if (ev.trigger.action != TRIGGER_ACTION_VICTORY && ev.trigger.action != TRIGGER_ACTION_MESSAGE_THEN_VICTORY)
            continue;
        int32_t people = 0, gold = 0;
        const TriggerCondition& population = ev.trigger.conditions[TRIGGER_COND_POPULATION];
        if (population.on != 0) {
            const int32_t missing = scale_by_level(population.amount) - l->population;
            if (missing > 0) people = headless_add_peasants(slot, missing);
        }
        const TriggerCondition& treasury = ev.trigger.conditions[TRIGGER_COND_GOLD];
        if (treasury.on != 0) {
            gold = std::max(0, scale_by_level(treasury.amount) - l->goods[GOOD_GOLD]);
            l->goods[GOOD_GOLD] += gold;
        }
        std::fprintf(stderr, "autotest: victory goals given: %d people, %d gold\n", people, gold);
        return;
    }
    std::fprintf(stderr, "autotest: no victory trigger to reach\n");
}

// The local lord's start values once the game view runs.
void report_game(Autotest& a) {
    // A game started again (a restart loads its map: the tick counter goes
    // back) is reported again.
    if (g_screen_state.screen != SCREEN_GAME || tick_counter < a.reported_tick) a.game_reported = false;
    a.reported_tick = tick_counter;
    if (a.game_reported || g_screen_state.screen != SCREEN_GAME) return;
    a.game_reported = true;
    const LordRecord& r = g_lord_records[g_net_session.local_slot];
    const GameBlock& g = g_lords_state.game;
    std::fprintf(stderr,
                 "autotest: game view map=%s mode=%d wood=%d stone=%d bread=%d gold=%d popularity=%d date=%d/%d\n",
                 g_scenario.map_name, g_game_facts.game_mode, r.start_goods[GOOD_WOOD], r.start_goods[GOOD_STONE],
                 r.start_goods[GOOD_BREAD], r.start_goods[GOOD_GOLD], r.popularity, g.scenario_month, g.scenario_year);
}

// The local lord's town as it stands: its barracks, armouries and
// markets, its troops (spearmen among them), the spears in its armouries
// and its gold; reported with the frame and tick whenever it changes. A
// refusal the hint line shows (a placement on a person, on uneven ground...)
// is reported as it comes, its text group and item.
void report_refusal(Autotest& a) {
    const HintLine& h = g_hint_line;
    const bool refusal = h.kind != HINT_NONE && h.text_group == TEXT_GROUP_REFUSALS;
    if (refusal && h.start_time != a.refusal_shown) {
        std::fprintf(stderr, "autotest: refusal %d/%d frame %ld tick %d\n", h.text_group, h.text_index, a.frames,
                     tick_counter);
    }
    a.refusal_shown = refusal ? h.start_time : 0;
}

void report_own(Autotest& a) {
    const int32_t local = g_net_session.local_slot;
    const LordRecord* r = g_lords_state.lord(local);
    const int32_t screen = g_screen_state.screen;
    if (r == nullptr || (screen != SCREEN_GAME && screen != SCREEN_GAME_INFO)) return;
    report_refusal(a);
    int32_t barracks = 0, armouries = 0, markets = 0;
    const StructureTable& t = g_structure_table;
    for (int32_t i = 1; i < t.high_water; ++i) {
        const Structure& b = t.slots[i];
        if (b.state == STRUCTURE_FREE || b.owner != local) continue;
        if (b.type == BUILDING_BARRACKS_WOOD || b.type == BUILDING_BARRACKS_STONE) ++barracks;
        if (b.type == BUILDING_ARMOURY) ++armouries;
        if (b.type == BUILDING_TRADEPOST) ++markets;
    }
    int32_t troops = 0, spearmen = 0;
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (c.status != CHIMP_ACTIVE || c.dying != 0 || c.player != local || c.military == 0) continue;
        ++troops;
        if (c.type == PERSON_SPEARMAN) ++spearmen;
    }
    char line[200];
    std::snprintf(line, sizeof line, "barracks %d armouries %d markets %d troops %d spearmen %d spears %d gold %d",
                  barracks, armouries, markets, troops, spearmen, r->goods[GOOD_SPEARS], r->goods[GOOD_GOLD]);
    if (a.own_line == line) return;
    a.own_line = line;
    std::fprintf(stderr, "autotest: own %s frame %ld tick %d\n", line, a.frames, tick_counter);
    std::fflush(stderr);
}

// The local lord's first gate and a sally through it: every hundredth tick;
// the gate's state, how many of his spearmen stand beyond it (on the ground
// its passage leads to away from his campground), how many of them have
// stood in its passage and how many are in his synchronised selection (the
// world's), with the tick, at every change; each release of the left button
// and press of the right one on the game views; while the game is paused or
// held, the points of the screen (as the pointer gives them) of the
// gatehouse's middle tile, of the radar's point that centres the view
// between his spearmen and the ground beyond the gate, of that ground, of
// the box around his spearmen's pictures, of the first of them drawn, and of
// the soldier beyond the gate (clear of the walls and buildings that could
// hide him) drawn in the view nearest to its outer end (the middle of his
// picture, where a click finds him); while the gatehouse's page shows, the button it draws pressed (10
// Close, 11 Open); while troops are selected, the order pointer drawn over
// the map (frame/collection: 0 none, 65/172 refused, 32/107 an attack) with
// the hover rules' action and the tile under it, at every change; and each
// refusal the hint line shows, its text group and item.
void report_gate(Autotest& a) {
    const int32_t local = g_net_session.local_slot;
    const LordRecord* r = g_lords_state.lord(local);
    const int32_t screen = g_screen_state.screen;
    if (r == nullptr || (screen != SCREEN_GAME && screen != SCREEN_GAME_INFO)) return;
    const Structure* gate = nullptr;
    for (int32_t i = 1; i < STRUCTURE_SLOTS && gate == nullptr; ++i) {
        const Structure& b = g_structure_table.slots[i];
        if (b.state != STRUCTURE_FREE && b.owner == local && is_gate_type(b.type)) gate = &b;
    }
    const KeyBuilding& camp = r->key_buildings[KEY_BUILDING_CAMPGROUND];
    if (gate == nullptr || camp.slot <= 0) return;
    // The left button let go and the right one pressed, as the frame took
    // them (a click's order goes at its release; the right button drops the
    // selection).
    const CursorSet& mouse = g_cursor_set;
    const int32_t mx = mouse.mouse_x - g_display.game_origin_x, my = mouse.mouse_y - g_display.game_origin_y;
    if (mouse.left_released != 0)
        std::fprintf(stderr, "autotest: release %d,%d on screen %d tick %d\n", mx, my, screen, tick_counter);
    if (mouse.right_pressed != 0)
        std::fprintf(stderr, "autotest: right press %d,%d on screen %d tick %d\n", mx, my, screen, tick_counter);
    // The passage's two ends beyond the footprint; the outer one is the
    // farther from the campground, and the ground beyond the gate is the
    // region it lies in (the regions are numbered with every gate shut).
    const int32_t n = gate->footprint_size, half = n / 2;
    const bool along_x = gate->variant == 80;
    const int32_t ax = along_x ? gate->tile_x - 1 : gate->tile_x + half;
    const int32_t ay = along_x ? gate->tile_y + half : gate->tile_y - 1;
    const int32_t bx = along_x ? gate->tile_x + n : ax, by = along_x ? ay : gate->tile_y + n;
    const auto far = [&](int32_t x, int32_t y) { return std::max(std::abs(x - camp.x), std::abs(y - camp.y)); };
    const bool a_out = far(ax, ay) > far(bx, by);
    const int32_t ox = a_out ? ax : bx, oy = a_out ? ay : by;
    const WorldMap& m = g_world_map;
    const int32_t outer = tile_at(ox, oy);
    const int32_t outside = outer >= 0 ? m.region_id[outer] : 0;
    const auto beyond = [&](const Chimp& c) {
        return outside != 0 && c.tile >= 0 && c.tile < MAP_TILES && m.region_id[c.tile] == outside;
    };
    // A person's picture in the view: the point of the screen at its middle,
    // and whether it lies in the view at least 48 pixels from its edges (a
    // pointer at an edge scrolls the view).
    const WorldView& v = g_world_view;
    constexpr int32_t EDGE = 48;
    const auto point = [&](const Chimp& c, int32_t& px, int32_t& py) {
        px = c.screen_rect[0] + c.screen_rect[2] / 2 - g_display.view_origin_x;
        py = c.screen_rect[1] + c.screen_rect[3] / 2 - g_display.view_origin_y;
        return (c.screen_rect[0] != 0 || c.screen_rect[1] != 0) && px >= v.viewport_left + EDGE &&
               px < v.viewport_left + v.viewport_width - EDGE && py >= v.viewport_top + EDGE &&
               py < v.viewport_top + v.viewport_height - EDGE;
    };
    // Not by a wall, nor behind a wall or a building that stands between him
    // and the viewer (down the screen: x and y growing, the view unturned),
    // which may hide him from the pointer.
    const auto by_wall = [&](const Chimp& e) {
        constexpr uint32_t TALL = TILE_WALL | TILE_FOOTPRINT_SOLID;
        const auto tall = [&](int32_t x, int32_t y) {
            const int32_t t = tile_at(x, y);
            return t >= 0 && (m.tile_flags[t] & TALL) != 0;
        };
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx)
                if (tall(e.tile_x + dx, e.tile_y + dy)) return true;
        for (int32_t k = 0; k <= 10; ++k)
            if (tall(e.tile_x + k, e.tile_y + k) || tall(e.tile_x + k + 1, e.tile_y + k) ||
                tall(e.tile_x + k, e.tile_y + k + 1))
                return true;
        return false;
    };
    int32_t spearmen = 0, out = 0, enemy = 0, enemy_far = 0, chosen = 0;
    int32_t box[4] = {100000, 100000, -100000, -100000};  // the spearmen's points
    int32_t one[2] = {-1, -1};                            // the first of them drawn
    int32_t sum_x = 0, sum_y = 0;                         // and tiles
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (c.status != CHIMP_ACTIVE || c.dying != 0) continue;
        int32_t px = 0, py = 0;
        const bool drawn = point(c, px, py);
        if (c.player == local && c.type == PERSON_SPEARMAN) {
            ++spearmen;
            out += beyond(c) ? 1 : 0;
            chosen += c.sync_selection_player == local ? 1 : 0;
            const bool in_passage =
                along_x ? c.tile_y == gate->tile_y + half && c.tile_x >= gate->tile_x && c.tile_x < gate->tile_x + n
                        : c.tile_x == gate->tile_x + half && c.tile_y >= gate->tile_y && c.tile_y < gate->tile_y + n;
            if (in_passage) a.gate_passers.insert((int64_t{k} << 32) | static_cast<uint32_t>(c.serial));
            sum_x += c.tile_x, sum_y += c.tile_y;
            if (drawn) {
                if (one[0] < 0) one[0] = px, one[1] = py;
                box[0] = std::min(box[0], px), box[1] = std::min(box[1], py);
                box[2] = std::max(box[2], px), box[3] = std::max(box[3], py);
            }
        }
        // (A tunneller may be under the ground, where no pointer finds him.)
        if (c.player < 1 || c.player > MAX_PLAYER_SLOTS || c.player == local || c.military == 0 || c.hidden != 0 ||
            c.type == PERSON_TUNNELER || !beyond(c) || by_wall(c))
            continue;
        const int32_t d = std::max(std::abs(c.tile_x - ox), std::abs(c.tile_y - oy));
        if (drawn && (enemy == 0 || d < enemy_far)) enemy = k, enemy_far = d;
    }
    // Every hundredth tick, by which a run counts its waits.
    if (tick_counter / 100 != a.gate_tick / 100) {
        a.gate_tick = tick_counter;
        std::fprintf(stderr, "autotest: hundredth tick %d\n", tick_counter / 100 * 100);
    }
    char line[160];
    std::snprintf(line, sizeof line, "gate %d spearmen beyond %d of %d through %zu selected %d", gate->gate_state, out,
                  spearmen, a.gate_passers.size(), chosen);
    if (a.gate_line != line) {
        a.gate_line = line;
        std::fprintf(stderr, "autotest: %s tick %d\n", line, tick_counter);
    }
    // Paused by its key, or held by the run's driver: the world stands still.
    const bool still = game_paused != 0 || (a.hold_limit >= 0 && tick_counter >= a.hold_limit);
    if (still) {
        // The gatehouse's middle tile, where a click opens its page (looked
        // for again when the view has moved).
        const int32_t view_at[2] = {v.scroll_x, v.scroll_y};
        if (view_at[0] != a.gate_view_at[0] || view_at[1] != a.gate_view_at[1]) {
            find_pointer_for_tile(gate->tile_x + half, gate->tile_y + half);
            a.gate_point[0] = g_pointer_x, a.gate_point[1] = g_pointer_y;
            const int32_t ahead = a_out ? -4 : 4;
            find_pointer_for_tile(along_x ? ox + ahead : ox, along_x ? oy : oy + ahead);
            a.outside_point[0] = g_pointer_x, a.outside_point[1] = g_pointer_y;
            a.gate_view_at[0] = view_at[0], a.gate_view_at[1] = view_at[1];
        }
        std::string seen = "gate point " + std::to_string(a.gate_point[0]) + "," + std::to_string(a.gate_point[1]);
        // The radar's point whose click centres the view half way between
        // the spearmen and the ground four tiles beyond the gate's outer end
        // (both in a view of the 800 x 600 window; with no spearman, that
        // ground six tiles beyond it); the radar shows a window around the
        // view.
        const int32_t held[2] = {v.scroll_x, v.scroll_y};
        const int32_t step = a_out ? -6 : 6, ahead = a_out ? -4 : 4;
        int32_t cx = along_x ? ox + step : ox, cy = along_x ? oy : oy + step;
        if (spearmen > 0) {
            cx = ((along_x ? ox + ahead : ox) + sum_x / spearmen) / 2;
            cy = ((along_x ? oy : oy + ahead) + sum_y / spearmen) / 2;
        }
        world_view_centre_on_xy(cx, cy);
        const int32_t want[2] = {v.scroll_x, v.scroll_y};
        g_world_view.scroll_x = held[0], g_world_view.scroll_y = held[1];
        const Minimap& r = g_minimap;
        int32_t best = -1, rx = -1, ry = -1;
        for (int32_t y = 0; r.col_px > 0 && r.row_px > 0 && y < r.height; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                const int32_t sx = ((x / r.col_px) * r.scale - (v.draw_columns - 5) / 2 + r.first_col) * 32;
                const int32_t sy = ((y / r.row_px) * r.scale - v.draw_rows / 2 + r.first_row) * 8;
                const int32_t off = std::abs(sx - want[0]) / 32 + std::abs(sy - want[1]) / 8;
                if (best < 0 || off < best) best = off, rx = r.screen_x + x, ry = r.screen_y + y;
            }
        seen += " radar point " + std::to_string(rx) + "," + std::to_string(ry);
        if (box[0] > box[2]) box[0] = box[1] = box[2] = box[3] = -1;  // none in the view
        seen += " spearmen points " + std::to_string(box[0]) + "," + std::to_string(box[1]) + "-" +
                std::to_string(box[2]) + "," + std::to_string(box[3]);
        seen += " outside point " + std::to_string(a.outside_point[0]) + "," + std::to_string(a.outside_point[1]);
        seen += " spearman point " + std::to_string(one[0]) + "," + std::to_string(one[1]);
        if (enemy != 0) {
            const Chimp& c = g_chimp_manager.slots[enemy];
            int32_t px = 0, py = 0;
            point(c, px, py);
            seen += " enemy tile " + std::to_string(c.tile_x) + "," + std::to_string(c.tile_y) + " point " +
                    std::to_string(px) + "," + std::to_string(py);
        }
        if (a.enemy_line != seen) {
            a.enemy_line = seen;
            std::fprintf(stderr, "autotest: %s tick %d\n", seen.c_str(), tick_counter);
        }
    }
    // The gatehouse's page: the button drawn pressed (10 Close, 11 Open).
    if (screen == SCREEN_GAME_INFO && g_screen_state.sub_screen == PAGE_GATEHOUSE) {
        std::snprintf(line, sizeof line, "gate page pressed %d", r->panel[LORD_PANEL_GATE]);
        if (a.gate_page_line != line) {
            a.gate_page_line = line;
            std::fprintf(stderr, "autotest: %s tick %d\n", line, tick_counter);
        }
    } else {
        a.gate_page_line.clear();
    }
    if (g_chimp_manager.selected_count > 0) {
        const int32_t* cursor = g_world_view.order_cursor;
        std::snprintf(line, sizeof line, "order pointer %d/%d action %d tile %d,%d", cursor[0], cursor[1],
                      g_map_pointer.hover_action, g_world_view.mouse_tile_x, g_world_view.mouse_tile_y);
        if (a.pointer_line != line) {
            a.pointer_line = line;
            std::fprintf(stderr, "autotest: %s tick %d\n", line, tick_counter);
        }
    }
    std::fflush(stderr);
}

// The living persons of the other lords on the map (troops and engines, no
// animals): their count, their owners, their middle tile and how far the
// farthest stands from it, and the distance from the middle to the local
// lord's keep in tiles (-1 without a keep).
void report_enemies() {
    const int32_t local = g_net_session.local_slot;
    const auto enemy = [local](const Chimp& c) {
        return c.status == CHIMP_ACTIVE && c.dying == 0 && c.animal == 0 && c.player >= 1 &&
               c.player <= MAX_PLAYER_SLOTS && c.player != local;
    };
    long n = 0, sx = 0, sy = 0;
    uint32_t owners = 0;
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (!enemy(c)) continue;
        ++n;
        sx += c.tile_x;
        sy += c.tile_y;
        owners |= 1u << c.player;
    }
    const long mx = n > 0 ? sx / n : 0, my = n > 0 ? sy / n : 0;
    long spread = 0;
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (!enemy(c)) continue;
        spread = std::max({spread, std::labs(c.tile_x - mx), std::labs(c.tile_y - my)});
    }
    long distance = -1;
    if (const LordRecord* r = g_lords_state.lord(local); r != nullptr && n > 0) {
        const KeyBuilding& keep = r->key_buildings[KEY_BUILDING_KEEP];
        if (keep.slot > 0) distance = std::max(std::labs(keep.x - mx), std::labs(keep.y - my));
    }
    std::string lords;
    for (int32_t p = 1; p <= MAX_PLAYER_SLOTS; ++p)
        if ((owners & (1u << p)) != 0) lords += (lords.empty() ? "" : ",") + std::to_string(p);
    std::fprintf(stderr, "autotest: enemies %ld of lords %s at %ld,%ld spread %ld keep distance %ld\n", n,
                 lords.empty() ? "-" : lords.c_str(), mx, my, spread, distance);
}

// The siege engines of the other lords and the engine sites of lord 2:
// how many engines, of which lords, the engine standing nearest to a wall
// tile (the greater of the two tile distances, looked for within
// ENGINE_WALL_REACH tiles; -1 when none is that near), and how many engines
// are winding up or releasing a shot whose aim lies within a tile of a wall
// (the first of them with its aim).
constexpr int32_t ENGINE_WALL_REACH = 40;
constexpr int32_t AIM_NEAR_WALL = 1;
constexpr int32_t ENGINE_NEAR_WALL = 3;
struct EngineSight {
    long count = 0;
    uint32_t owners = 0;
    long sites = 0;
    int32_t x = -1, y = -1;  // the engine nearest a wall (the first engine when none is near)
    int32_t distance = -1;
    int32_t aiming_at_wall = 0;
    int32_t shot_x = -1, shot_y = -1;  // an engine throwing at a wall, and where its shot falls
    int32_t aim_x = -1, aim_y = -1;
};

int32_t wall_distance(int32_t x, int32_t y) {
    for (int32_t r = 0; r <= ENGINE_WALL_REACH; ++r)
        for (int32_t dy = -r; dy <= r; ++dy)
            for (int32_t dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                const int32_t t = tile_at(x + dx, y + dy);
                if (t >= 0 && (g_world_map.tile_flags[t] & (TILE_WALL | TILE_WALL_PIECE)) != 0) return r;
            }
    return -1;
}

EngineSight look_at_engines() {
    EngineSight e;
    const int32_t local = g_net_session.local_slot;
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (c.status != CHIMP_ACTIVE || c.dying != 0 || !chimp_is_engine_type(c.type)) continue;
        if (c.player < 1 || c.player > MAX_PLAYER_SLOTS || c.player == local) continue;
        ++e.count;
        e.owners |= 1u << c.player;
        const int32_t d = wall_distance(c.tile_x, c.tile_y);
        if (e.x < 0 || (d >= 0 && (e.distance < 0 || d < e.distance))) {
            e.x = c.tile_x;
            e.y = c.tile_y;
            if (d >= 0) e.distance = d;
        }
        if (c.ai_status == ENGINE_WIND_UP || c.ai_status == ENGINE_RELEASE) {
            const int32_t aim = wall_distance(c.aim_x / 8, c.aim_y / 8);
            if (aim >= 0 && aim <= AIM_NEAR_WALL && e.aiming_at_wall++ == 0) {
                e.shot_x = c.tile_x;
                e.shot_y = c.tile_y;
                e.aim_x = c.aim_x / 8;
                e.aim_y = c.aim_y / 8;
            }
        }
    }
    for (int32_t k = 1; k < STRUCTURE_SLOTS; ++k) {
        const Structure& s = g_structure_table.slots[k];
        if (s.state != STRUCTURE_FREE && s.owner == 2 && siege_site_kind(s.type) != nullptr) ++e.sites;
    }
    return e;
}

void report_engines(const Autotest& a) {
    const EngineSight e = look_at_engines();
    std::string lords;
    for (int32_t p = 1; p <= MAX_PLAYER_SLOTS; ++p)
        if ((e.owners & (1u << p)) != 0) lords += (lords.empty() ? "" : ",") + std::to_string(p);
    std::fprintf(stderr, "autotest: engines %ld of lords %s sites %ld nearest %d,%d wall distance %d\n", e.count,
                 lords.empty() ? "-" : lords.c_str(), e.sites, e.x, e.y, e.distance);
    if (a.engine_view >= 0)
        std::fprintf(stderr, "autotest: engines aimed at walls in %ld frames of %ld\n", a.wall_aim_frames,
                     a.engine_frames);
}

// The siege planner's debug page as text, a line of the report each.
void report_planner() {
    const SiegeDebugPage page = siege_debug_page();
    std::string figures;
    for (const SiegeDebugFigure& f : page.figures) figures += std::string(f.label) + f.value + "  ";
    std::fprintf(stderr, "autotest: planner %s\n", figures.c_str());
    for (const SiegeDebugLine& l : page.lines) {
        char text[SIEGE_DEBUG_TEXT_BYTES];
        siege_debug_line_text(l, text, sizeof text);
        std::fprintf(stderr, "autotest: planner %s\n", text);
    }
}

// Types the text as the keyboard does (one character message each), then
// presses and releases Enter in the next frame.
void run_typing(const Autotest& a) {
    if (a.frames == a.type_frame) {
        for (const char c : a.typed) {
            WindowMessage m;
            m.kind = Msg::Char;
            m.key = static_cast<unsigned char>(c);
            window_procedure(m);
        }
        std::fprintf(stderr, "autotest: typed \"%s\" on screen %d\n", a.typed.c_str(), g_screen_state.screen);
    } else if (a.frames == a.type_frame + 1) {
        WindowMessage m;
        m.kind = Msg::KeyDown;
        m.key = vkey::RETURN;
        window_procedure(m);
        m.kind = Msg::KeyUp;
        window_procedure(m);
    }
}

// A left click (or, for moves, the pointer moved there with no button) at
// a point of the 800 x 600 layout in the frames named.
void run_clicks(const Autotest& a, const std::string& list, bool click, bool right = false) {
    const char* p = list.c_str();
    while (*p) {
        char* end = nullptr;
        const long frame = std::strtol(p, &end, 10);
        if (*end != '/') return;
        const long x = std::strtol(end + 1, &end, 10);
        if (*end != '/') return;
        const long y = std::strtol(end + 1, &end, 10);
        const int32_t sx = g_display.game_origin_x + static_cast<int32_t>(x);
        const int32_t sy = g_display.game_origin_y + static_cast<int32_t>(y);
        if (frame == a.frames) {
            g_cursor_set.set_mouse_event(sx, sy, MOUSE_MOVE);
            if (click) g_cursor_set.set_mouse_event(sx, sy, right ? MOUSE_RIGHT_DOWN : MOUSE_LEFT_DOWN);
            else std::fprintf(stderr, "autotest: pointer to %ld,%ld on screen %d\n", x, y, g_screen_state.screen);
        } else if (click && frame + 1 == a.frames) {
            g_cursor_set.set_mouse_event(sx, sy, right ? MOUSE_RIGHT_UP : MOUSE_LEFT_UP);
            std::fprintf(stderr, "autotest: %sclick %ld,%ld on screen %d\n", right ? "right " : "", x, y,
                         g_screen_state.screen);
            if (g_screen_state.screen == SCREEN_GAME)
                std::fprintf(stderr, "autotest: click tile %d,%d\n", g_world_view.mouse_tile_x,
                             g_world_view.mouse_tile_y);
        }
        if (*end != ';') return;
        p = end + 1;
    }
}

// Virtual keys pressed in the frames named and released in the next.
void run_keys(const Autotest& a) {
    const char* p = a.keys.c_str();
    while (*p) {
        char* end = nullptr;
        const long frame = std::strtol(p, &end, 10);
        if (*end != '/') return;
        const long key = std::strtol(end + 1, &end, 10);
        WindowMessage m;
        m.key = static_cast<int32_t>(key);
        if (frame == a.frames) {
            m.kind = Msg::KeyDown;
            window_procedure(m);
        } else if (frame + 1 == a.frames) {
            m.kind = Msg::KeyUp;
            window_procedure(m);
            std::fprintf(stderr, "autotest: key %ld on screen %d\n", key, g_screen_state.screen);
        }
        if (*end != ';') return;
        p = end + 1;
    }
}

// Every font size in white on black, one band of 90 rows per font from the
// top: a line of letters and digits, then a shadowed, centred line. It is
// drawn into the back surface (the screen shows it) and into the view
// surface where the screen's top-left lies (the capture, as on the game
// views, takes all but the panel's rows from there).
void draw_text_sample() {
    Display& d = g_display;
    if (d.back_pixels == nullptr || d.view_pixels == nullptr) return;
    TextSystem& t = g_text_system;
    ShapePainter& p = g_shape_painter;
    const int32_t held_text = t.text_target, held_shapes = p.draw_to_view;
    for (int32_t target = 0; target <= 1; ++target) {
        const int32_t ox = target ? g_display.view_origin_x : 0;
        const int32_t oy = target ? g_display.view_origin_y : 0;
        t.text_target = p.draw_to_view = target;
        p.fill_rect(ox, oy, ox + d.width - 1, oy + d.height - 1, d.ui_colours[COLOUR_BLACK]);
        for (int32_t font = 15; font <= 19; ++font) {
            const int32_t y = oy + (font - 15) * 90 + 8;
            // Width 0 continues the run: each piece follows the one before.
            t.draw_text("Font ", ox + 10, y, 0, 0x00FFFFFF, font, 0, 0);
            t.draw_number(font, ox + 10, y, 0, 0x00FFFFFF, font, 1, 0);
            t.draw_text(": The quick brown fox, 0123456789!", ox + 10, y, 0, 0x00FFFFFF, font, 1, 0);
            t.draw_text_shadowed("Centred", ox, y + 45, d.width, 0x00C2F0EB, 0x00505050, font, 0, 0);
        }
    }
    t.text_target = held_text;
    p.draw_to_view = held_shapes;
    d.present_frame(0);
}

// A menu action as the player's click would run it.
void run_act(const std::string& act) {
    if (act == "quit") {
        main_menu_action(5);
    } else if (act == "game_menu") {
        push_menu_panel(POPUP_GAME_MENU);
    } else if (act == "load_list") {
        main_menu_action(4);
        std::fprintf(stderr, "autotest: list shows %d files\n", g_menu_panel_stack.file_count);
    } else if (act.rfind("save:", 0) == 0 && plain_name(act.substr(5))) {
        list_saved_games(POPUP_SAVE_GAME);
        g_edit_fields.set_text_field(FIELD_SAVE_NAME, act.substr(5).c_str());
        file_panel_action(3);
        progress_panel_action(0);
        std::fprintf(stderr, "autotest: save %s\n", g_menu_panel_stack.open_panel == 0 ? "written" : "failed");
    } else {
        std::fprintf(stderr, "autotest: unknown act\n");
    }
}

// screens=1, what the world does (after every tick, and after every frame
// for what changes outside a tick, as a load): every change of the local
// lord's outcome and of a lord's number of buildings on a game view, and
// every thousandth tick. Each is told at the tick it came, however many
// ticks a frame runs.
void watch_world(Autotest& a) {
    const GameBlock& g = g_lords_state.game;
    const LordRecord* l = g_lords_state.lord(g_net_session.local_slot);
    const int32_t outcome = l != nullptr ? l->outcome : 0;
    if (outcome != a.watched_outcome) {
        a.watched_outcome = outcome;
        std::fprintf(stderr, "autotest: outcome %d at frame %ld tick %d date %d/%d\n", outcome, a.frames,
                     static_cast<int>(tick_counter), g.scenario_month, g.scenario_year);
    }
    // The lords' standing buildings, counted again when a game runs.
    if (is_game_screen() != 0) {
        int32_t counts[MAX_PLAYER_SLOTS + 1] = {};
        for (int32_t k = 1; k < STRUCTURE_SLOTS; ++k) {
            const Structure& b = g_structure_table.slots[k];
            if (b.state != STRUCTURE_FREE && b.owner >= 1 && b.owner <= MAX_PLAYER_SLOTS) ++counts[b.owner];
        }
        for (int32_t lord = 1; lord <= MAX_PLAYER_SLOTS; ++lord) {
            if (counts[lord] == a.watched_buildings[lord]) continue;
            a.watched_buildings[lord] = counts[lord];
            std::fprintf(stderr, "autotest: lord %d buildings %d at tick %d\n", lord, counts[lord],
                         static_cast<int>(tick_counter));
        }
    }
    // Every thousandth tick of a game.
    if (tick_counter / 1000 != a.watched_tick / 1000) {
        a.watched_tick = tick_counter;
        std::fprintf(stderr, "autotest: tick %d on screen %d date %d/%d\n", static_cast<int>(tick_counter),
                     g_screen_state.screen, g.scenario_month, g.scenario_year);
    }
    std::fflush(stderr);
}

// screens=1, what the screens show (after every frame): a line at every
// change of screen, with the frame, the tick, the date and the local lord's
// outcome, at every change of a game view's panel page once it stands
// still, at every video channel that opens and every thousandth frame; and
// one at every press of the left button (whoever made it: the X server's
// clicks too), with the point of the 800 x 600 layout and, on a game view,
// the tile under it.
void watch_screens(Autotest& a) {
    const ScreenState& s = g_screen_state;
    const GameBlock& g = g_lords_state.game;
    const LordRecord* l = g_lords_state.lord(g_net_session.local_slot);
    if (s.screen != a.watched_screen) {
        a.watched_screen = s.screen;
        a.list_reported = false;
        std::fprintf(stderr, "autotest: screen %d at frame %ld tick %d date %d/%d outcome %d\n", s.screen, a.frames,
                     static_cast<int>(tick_counter), g.scenario_month, g.scenario_year, l != nullptr ? l->outcome : 0);
        std::fflush(stderr);
    }
    // A game view's panel page once it stands still: asked for, applied
    // and its slide over (an eye clicks on a page's buttons once it sees
    // them there).
    const bool page_settled = s.request_delay == -1 && g_ui_root.slide_active == 0;
    if (is_game_screen() == 0) {
        a.watched_page = -1;
    } else if (page_settled && s.sub_screen != a.watched_page) {
        a.watched_page = s.sub_screen;
        std::fprintf(stderr, "autotest: page %d at frame %ld tick %d\n", s.sub_screen, a.frames,
                     static_cast<int>(tick_counter));
        std::fflush(stderr);
    }
    // The custom list's visible rows, once it is built.
    const ScenarioList& list = g_scenario_list;
    if (s.screen == SCREEN_SCENARIO_LIST && !a.list_reported && list.rebuild == 0) {
        a.list_reported = true;
        for (int32_t row = 0; row < SCENARIO_LIST_ROWS; ++row)
            if (const char* name = scenario_list_name(list.top + row))
                std::fprintf(stderr, "autotest: list row %d %s\n", row, name);
    }
    // A video channel that opens (a speaker's portrait, an announcement).
    for (int32_t channel = 0; channel < 2; ++channel) {
        const bool open = video_channel_open(channel);
        if (open == a.watched_video[channel]) continue;
        a.watched_video[channel] = open;
        if (!open) continue;
        std::fprintf(stderr, "autotest: video %d opened at tick %d\n", channel, static_cast<int>(tick_counter));
        std::fflush(stderr);
    }
    // Every thousandth frame: how far the run has gone, by which the tests
    // bound their waits in frames rather than in the machine's seconds.
    if (a.frames % 1000 == 0) {
        std::fprintf(stderr, "autotest: progress frame %ld tick %d screen %d\n", a.frames,
                     static_cast<int>(tick_counter), s.screen);
        std::fflush(stderr);
    }
    const CursorSet& c = g_cursor_set;
    const int32_t x = c.mouse_x - g_display.game_origin_x, y = c.mouse_y - g_display.game_origin_y;
    // With a building held on the pointer on a game view: the pointer's
    // point once it has stood there three frames, by when the screen shows
    // the building's preview there.
    if (is_game_screen() != 0 && g_world_map.pointer_mode != 0) {
        if (x != a.still_at[0] || y != a.still_at[1]) {
            a.still_at[0] = x, a.still_at[1] = y;
            a.still_frames = 0;
        } else if (++a.still_frames == 3) {
            std::fprintf(stderr, "autotest: pointer still at %d,%d frame %ld\n", x, y, a.frames);
            std::fflush(stderr);
        }
    } else {
        a.still_at[0] = a.still_at[1] = -1;
    }
    if (c.left_pressed == 0) return;
    if (is_game_screen() != 0)
        std::fprintf(stderr, "autotest: press %d,%d on screen %d tile %d,%d tick %d\n", x, y, s.screen,
                     g_world_view.mouse_tile_x, g_world_view.mouse_tile_y, static_cast<int>(tick_counter));
    else std::fprintf(stderr, "autotest: press %d,%d on screen %d\n", x, y, s.screen);
    std::fflush(stderr);
}

// words=1: what the game says to the player, as he reads and hears it:
// every message the speaker box starts ("autotest: message TEXT at tick
// T date M/Y", the game's month and year), every speech file started
// ("autotest: speech NAME at tick T"), the foods the granary's switches
// keep back ("autotest: food kept back bread B cheese C meat M apples A at
// tick T") and each status line a building
// page shows ("autotest: status of type B: G/I TEXT at tick T", "...: none
// at tick T" when the page of a building of type B shows none). The
// messages and speech are told at the tick they start (report_said, after
// every tick too).
void report_said(Autotest& a) {
    const int32_t tick = static_cast<int32_t>(tick_counter);
    const MessageQueue& q = g_message_queue;
    const void* text = q.playing != 0 ? q.text : nullptr;
    if (text != a.said_text) {
        a.said_text = text;
        std::string said;
        if (text != nullptr && q.narrow_text != 0) said = static_cast<const char*>(text);
        else if (text != nullptr)
            for (const char16_t* c = static_cast<const char16_t*>(text); *c != 0; ++c)
                said += *c < 128 ? static_cast<char>(*c) : '?';
        if (!said.empty()) {
            const GameBlock& g = g_lords_state.game;
            std::fprintf(stderr, "autotest: message %s at tick %d date %d/%d\n", said.c_str(), tick, g.scenario_month,
                         g.scenario_year);
        }
    }
    const char* path = g_sound_director.last_speech_name;
    if (a.said_speech != path) {
        a.said_speech = path;
        const char* name = std::strrchr(path, '\\');
        if (path[0] != 0)
            std::fprintf(stderr, "autotest: speech %s at tick %d\n", name != nullptr ? name + 1 : path, tick);
    }
}

void report_words(Autotest& a) {
    report_said(a);
    const int32_t tick = static_cast<int32_t>(tick_counter);
    const LordRecord* l = g_lords_state.lord(g_net_session.local_slot);
    int32_t group = 0, item = -1;
    // The granary's food switches (bread, cheese, meat, apples), as the
    // food report marks them.
    int32_t switches = 0;
    if (l != nullptr)
        for (int32_t k = 0; k < 4; ++k) switches |= l->granary_switches[k] != 0 ? 1 << k : 0;
    if (switches != a.said_switches) {
        a.said_switches = switches;
        std::fprintf(stderr, "autotest: food kept back bread %d cheese %d meat %d apples %d at tick %d\n", switches & 1,
                     (switches >> 1) & 1, (switches >> 2) & 1, (switches >> 3) & 1, tick);
    }
    // The building pages draw a status line; the person page and the
    // reports do not.
    const int32_t page = current_panel_page();
    const bool building_page =
        g_screen_state.screen == SCREEN_GAME_INFO && page != PAGE_PERSON && page < PAGE_REPORT_MENU;
    const Structure* b = building_page ? panel_structure() : nullptr;
    if (b != nullptr) {
        group = 18;
        item = building_status_item(*b);
        if (item < 0 && b->type == BUILDING_MILL) group = 52, item = mill_status_item(*b);
    }
    const int32_t status = item < 0 ? -1 : group * 1000 + item;
    const void* shown = b;
    if (status != a.said_status || shown != a.said_building) {
        a.said_status = status;
        a.said_building = shown;
        if (status >= 0)
            std::fprintf(stderr, "autotest: status of type %d: %d/%d %s at tick %d\n", b->type, group, item,
                         get_text(group, item), tick);
        else if (b != nullptr) std::fprintf(stderr, "autotest: status of type %d: none at tick %d\n", b->type, tick);
    }
    std::fflush(stderr);
}

}  // namespace

// The driver's order in the hold file: "hold SEQ" holds the world at the
// tick it has reached (SEQ tells one hold from the next), "tick T" lets it
// run up to tick T and holds it there, "free" (or no file) lets it run.
// The file is read every frame and an order carried out once, when its
// text changes.
void read_hold_order(Autotest& a) {
    char text[64] = {};
    size_t n = 0;
    if (FILE* f = std::fopen(a.hold_file.c_str(), "rb")) {
        n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
    }
    std::string order(text, n);
    while (!order.empty() && (order.back() == '\n' || order.back() == ' ')) order.pop_back();
    if (order == a.hold_order) return;
    a.hold_order = order;
    if (order.rfind("hold", 0) == 0) {
        a.hold_limit = tick_counter;
    } else if (order.rfind("tick ", 0) == 0) {
        a.run_on_view = false;
        char* end = nullptr;
        const long t = std::strtol(order.c_str() + 5, &end, 10);
        a.hold_limit = end != order.c_str() + 5 && t >= 0 ? static_cast<int32_t>(std::min<long>(t, INT32_MAX)) : -1;
    } else {
        a.hold_limit = -1;
    }
    a.hold_told = a.hold_limit < 0;
}

void autotest_begin() {
    Autotest& a = g_autotest;
    a = Autotest{};
    const char* spec = std::getenv("VALDREMARK_AUTOTEST");
    if (!spec || !*spec) return;
    a.active = true;
    a.ticks = value_of(spec, "ticks");
    a.capture_frame = value_of(spec, "capture");
    a.close_frame = value_of(spec, "close");
    a.quit_frame = value_of(spec, "quit");
    a.min_ticks = value_of(spec, "min_ticks");
    a.startup_shot = value_of(spec, "startup_shot");
    a.text_sample_frame = value_of(spec, "text_sample");
    a.screen = value_of(spec, "screen");
    a.campaign_map = value_of(spec, "campaign_map");
    a.screen_mode = value_of(spec, "mode");
    a.map_name = text_of(spec, "map");
    a.tile_x = value_of(spec, "tile_x");
    a.tile_y = value_of(spec, "tile_y");
    a.pointer_mode = value_of(spec, "pointer_mode");
    a.counters = value_of(spec, "counters");
    a.custom_name = text_of(spec, "custom");
    a.tab = value_of(spec, "tab");
    a.clicks = text_of(spec, "clicks");
    a.moves = text_of(spec, "moves");
    a.drags = text_of(spec, "drags");
    a.army = text_of(spec, "army");
    a.page = value_of(spec, "page");
    a.popup = value_of(spec, "popup");
    if (const long f = value_of(spec, "popup_frame"); f > 0) a.popup_frame = f;
    a.overlay = value_of(spec, "overlay");
    a.info_page = value_of(spec, "info_page");
    a.point_x = value_of(spec, "point_x");
    a.point_y = value_of(spec, "point_y");
    a.name = text_of(spec, "name");
    const std::string type = text_of(spec, "type");
    const size_t slash = type.find('/');
    if (slash != std::string::npos) {
        a.type_frame = std::strtol(type.c_str(), nullptr, 10);
        a.typed = type.substr(slash + 1);
    }
    a.act_frame = value_of(spec, "act_frame");
    a.act = text_of(spec, "act");
    a.keys = text_of(spec, "keys");
    a.report = value_of(spec, "report");
    a.real_clock = text_of(spec, "clock") == "real";
    a.intro = value_of(spec, "intro") == 1;
    a.rclicks = text_of(spec, "rclicks");
    a.story = text_of(spec, "story");
    a.win_frame = value_of(spec, "win");
    a.engine_view = value_of(spec, "engine_view");
    a.own = value_of(spec, "own") == 1;
    a.words = value_of(spec, "words") == 1;
    a.gate = value_of(spec, "gate") == 1;
    a.watch_screens = value_of(spec, "screens") == 1;
    if (const char* hold = std::getenv("VALDREMARK_HOLD"); hold && *hold) a.hold_file = hold;
    if (!a.real_clock && host() != nullptr && host() != &g_stepped_clock) {
        g_stepped_clock.real = host();
        g_stepped_clock.micros = uint64_t{host()->millis()} * 1000;
        set_host(&g_stepped_clock);
        g_sound_system.pace_by_game_clock(true);
    }
    apply_autotest_settings();
    if (a.ticks == 1) g_game_facts.game_in_progress = 1;
}

void apply_autotest_settings() {
    const Autotest& a = g_autotest;
    if (!a.active) return;
    if (a.screen_mode >= 1 && a.screen_mode <= 3) g_display.screen_mode = static_cast<int32_t>(a.screen_mode);
    if (!a.name.empty()) g_edit_fields.set_text_field(FIELD_PLAYER_NAME, a.name == "-" ? "" : a.name.c_str());
}

void autotest_after_start_up() {
    Autotest& a = g_autotest;
    if (!a.active) return;
    if (a.screen == SCREEN_SCENARIO_LIST && a.tab >= 0 && a.tab <= 3) {
        // The custom scenario list opened afresh on the tab, as the menus open it.
        scenario_list_tab = static_cast<int32_t>(a.tab);
        g_game_facts.game_mode = GAME_MODE_CUSTOM;
        scenario_list_fresh = 1;
    }
    // The intro story is passed over unless the run asks for it, as its
    // stand-in did: the greeting follows at once.
    if (!a.intro && a.screen < 0 && g_screen_state.requested_screen == SCREEN_STORY && g_game_facts.mission == 1000)
        set_screen(SCREEN_PLAYER_NAME, 0);
    if (!a.story.empty()) {
        // As a won campaign mission hands on: the counter moved on, phase 2.
        char* end = nullptr;
        const long mission = std::strtol(a.story.c_str(), &end, 10);
        const long phase = *end == '/' ? std::strtol(end + 1, nullptr, 10) : 0;
        GameFacts& f = g_game_facts;
        f.game_mode = GAME_MODE_MILITARY;
        f.mission = static_cast<int32_t>(mission);
        f.campaign_phase = static_cast<int32_t>(phase);
        set_screen(SCREEN_STORY, 0);
        std::fprintf(stderr, "autotest: story of mission %d phase %d\n", f.mission, f.campaign_phase);
    }
    if (a.screen >= 0) set_screen(static_cast<int32_t>(a.screen), 0);
    if (a.campaign_map >= 1 && a.campaign_map <= 22) {
        // Mission M - 1 was won and the campaign goes on as it does after
        // the closing story: the progress the game keeps (raised, and the
        // settings file written), the next mission, then the map.
        GameFacts& f = g_game_facts;
        f.game_mode = GAME_MODE_MILITARY;
        f.mission = static_cast<int32_t>(a.campaign_map) - 1;
        if (f.mission >= 1) campaign_mission_won();
        f.mission = static_cast<int32_t>(a.campaign_map);
        f.campaign_phase = 0;
        set_screen(SCREEN_CAMPAIGN_MAP, 0);
    }
    if (!a.map_name.empty()) enter_map(a);
    if (!a.custom_name.empty()) {
        if (plain_name(a.custom_name)) start_custom(a);
        else std::fprintf(stderr, "autotest: custom name refused\n");
    }
    if (a.startup_shot != 1 || !g_display.ready) return;
    const Display& d = g_display;
    std::vector<uint8_t> file(54 + static_cast<size_t>(d.capture_bytes));
    encode_capture_bmp(d.primary_pixels(), d.width, d.height, d.pixel_format, file.data());
    const bool ok = write_file_atomic("autotest_startup.bmp", file.data(), file.size());
    std::fprintf(stderr, "autotest: start-up screen %s\n", ok ? "written" : "failed");
}

void autotest_after_frame() {
    Autotest& a = g_autotest;
    if (!a.active) return;
    ++a.frames;
    if (a.frames == 1) {
        std::fprintf(stderr, "autotest: running\n");
        std::fflush(stderr);
    }
    if (a.frames == a.text_sample_frame) draw_text_sample();
    if (a.type_frame >= 0) run_typing(a);
    if (!a.clicks.empty()) run_clicks(a, a.clicks, true);
    if (!a.moves.empty()) run_clicks(a, a.moves, false);
    if (!a.rclicks.empty()) run_clicks(a, a.rclicks, true, true);
    if (!a.drags.empty()) run_drags(a);
    if (!a.keys.empty()) run_keys(a);
    pass_briefing(a);
    if (a.frames == a.win_frame) reach_victory_goals();
    if (a.frames == a.report) {
        if (!a.army_troops.empty()) report_army(a);
        if (g_game_facts.game_mode == GAME_MODE_TUTORIAL) {
            const TutorialState& t = g_tutorial_state;
            std::fprintf(stderr, "autotest: tutorial step %d page %d goal %d popup %d\n", t.step, t.page,
                         t.goal_reached, g_popup_main.open_id);
        }
        if (g_screen_state.screen == SCREEN_GAME) {
            report_enemies();
            report_engines(a);
            if (g_popup_main.open_id == POPUP_DEBUG_SIEGE_AI) report_planner();
        }
        if (g_screen_state.screen == SCREEN_BRIEFING)
            std::fprintf(stderr, "autotest: briefing of mission %d mode %d\n", g_game_facts.mission,
                         g_game_facts.game_mode);
        std::fprintf(stderr, "autotest: frame %ld\n", a.frames);
        std::fprintf(stderr, "autotest: current screen %d\n", g_screen_state.screen);
        std::fflush(stderr);
    }
    if (a.watch_screens) {
        watch_world(a);
        watch_screens(a);
    }
    report_game(a);
    autotest_report_network();
    if (a.own) report_own(a);
    if (a.words) report_words(a);
    if (a.gate) {
        report_gate(a);
        if (!a.own) report_refusal(a);
    }
    // Frames with ticks keep a world in play whatever screen shows.
    if (a.ticks == 1) g_game_facts.game_in_progress = 1;
    if (a.pointer_mode > 0 && g_screen_state.screen == SCREEN_GAME)
        g_world_map.pointer_mode = static_cast<int32_t>(a.pointer_mode);
    if (a.tile_x >= 0 && a.tile_y >= 0) hold_pointer_on_tile();
    if (a.engine_view >= 0 && a.frames >= a.engine_view && g_screen_state.screen == SCREEN_GAME) {
        // The view shows an engine throwing at a wall with the wall, half
        // way between them (the last such throw seen); else the engine
        // nearest to a wall.
        const EngineSight e = look_at_engines();
        if (e.count > 0) ++a.engine_frames;
        if (e.aiming_at_wall > 0) {
            ++a.wall_aim_frames;
            a.view_x = (e.shot_x + e.aim_x) / 2;
            a.view_y = (e.shot_y + e.aim_y) / 2;
        } else if (e.count > 0 && e.distance >= 0 && e.distance <= ENGINE_NEAR_WALL) {
            a.view_x = e.x;
            a.view_y = e.y;
        } else if (a.view_x < 0 && e.x >= 0) {
            a.view_x = e.x;
            a.view_y = e.y;
        }
        if (a.view_x >= 0) world_view_centre_on_xy(a.view_x, a.view_y);
    }
    if (a.point_x >= 0 && a.point_y >= 0) {
        // A point of the 800 x 600 layout, anchored to the screen's bottom as the panel is.
        const int32_t x = static_cast<int32_t>(a.point_x) + g_display.game_origin_x;
        const int32_t y = static_cast<int32_t>(a.point_y) + g_display.height - 600;
        g_cursor_set.set_mouse_event(x, y, MOUSE_MOVE);
    }
    if (a.frames == 3) {
        if (a.page > 0 && g_screen_state.screen == SCREEN_GAME) {
            // The lord's start-of-game placement counts as done, so that
            // the build pages open.
            g_lords_state.game.start_buildings_placed = 1;
            panel_button_action(static_cast<int32_t>(a.page));
        }
        if (a.info_page > 0 && g_screen_state.screen == SCREEN_GAME) {
            g_lords_state.game.start_buildings_placed = 1;
            open_panel_page_on_fixture(static_cast<int32_t>(a.info_page), 198, 198);
        }
        if (a.overlay >= 0) show_overlay(static_cast<int32_t>(a.overlay), 1);
    }
    if (a.frames == a.popup_frame && a.popup > 0) open_popup(g_popup_main, static_cast<int32_t>(a.popup), 0);
    if (a.frames == a.act_frame) run_act(a.act);
    if (a.frames == a.capture_frame) {
        if (a.page > 0 || a.popup > 0 || a.overlay >= 0 || a.info_page > 0)
            std::fprintf(stderr, "autotest: screen %d page %d popup %d\n", g_screen_state.screen,
                         g_screen_state.sub_screen, g_popup_main.open_id);
        bool ok = g_display.save_screen_capture();
        if (a.pointer_mode > 0)
            std::fprintf(stderr, "autotest: pointer at %d,%d over %d,%d placement %d\n", g_pointer_x, g_pointer_y,
                         g_world_view.mouse_tile_x, g_world_view.mouse_tile_y, g_world_map.placement_result);
        std::fprintf(stderr, "autotest: capture %s\n", ok ? "written" : "failed");
    }
    if (a.ended || ticks_run < a.min_ticks) return;
    if (!a.army_troops.empty() &&
        ((a.close_frame >= 0 && a.frames >= a.close_frame) || (a.quit_frame >= 0 && a.frames >= a.quit_frame)))
        report_army(a);
    if (a.close_frame >= 0 && a.frames >= a.close_frame && host()) {
        host()->post_message(Msg::Close);
        a.ended = true;
    }
    if (a.quit_frame >= 0 && a.frames >= a.quit_frame) {
        if (a.report >= 0 && g_screen_state.screen == SCREEN_GAME) report_enemies();
        g_display.quit_state = 1;
        a.ended = true;
    }
}

void autotest_after_tick() {
    Autotest& a = g_autotest;
    if (!a.active) return;
    if (a.watch_screens) watch_world(a);
    if (a.words) report_said(a);
    std::fflush(stderr);
}

int32_t autotest_allowed_ticks(int32_t owed) {
    Autotest& a = g_autotest;
    if (!a.active || a.hold_file.empty()) return owed;
    // A networked world waits for its peers, not for a driver.
    if (g_net_session.networked) {
        g_stepped_clock.held = a.held_now = false;
        return owed;
    }
    read_hold_order(a);
    // A run that had the world on a game view ends where the world leaves
    // it (a victory or defeat screen): held there.
    const bool on_view = is_game_screen() != 0;
    if (a.hold_limit > tick_counter) {
        if (on_view) a.run_on_view = true;
        else if (a.run_on_view) a.hold_limit = tick_counter;
    }
    int32_t allowed = owed;
    if (a.hold_limit >= 0) {
        // A paused world counts no tick: its refresh ticks run while the
        // limit is ahead.
        allowed = std::clamp(a.hold_limit - tick_counter, 0, owed);
        if (tick_counter >= a.hold_limit && !a.hold_told) {
            a.hold_told = true;
            std::fprintf(stderr, "autotest: held at tick %d\n", static_cast<int>(tick_counter));
            std::fflush(stderr);
        }
    }
    a.held_now = a.hold_limit >= 0 && tick_counter >= a.hold_limit;
    g_stepped_clock.held = a.held_now;
    // Carried on to a tick ahead, the world runs as fast as its ticks are
    // computed: frames of RUN_BATCH_TICKS ticks each (the most a frame
    // owes without dropping time), drawn once each.
    const bool running = a.hold_limit > tick_counter && on_view;
    g_stepped_clock.run_frame_ms =
        running ? static_cast<uint32_t>(RUN_BATCH_TICKS * std::max(1000 / std::max(g_game_facts.game_speed, 1), 1)) : 0;
    return allowed;
}

bool autotest_world_held() {
    const Autotest& a = g_autotest;
    return a.active && a.held_now && !g_net_session.networked && g_game_facts.game_view_shown != 0;
}

void autotest_note_shutdown_step(const char* step) {
    Autotest& a = g_autotest;
    if (!a.active) return;
    if (!a.shutdown_steps.empty()) a.shutdown_steps += ',';
    a.shutdown_steps += step;
}

void autotest_end() {
    Autotest& a = g_autotest;
    if (host() == &g_stepped_clock) {
        set_host(g_stepped_clock.real);
        g_sound_system.pace_by_game_clock(false);
    }
    if (!a.active) return;
    std::fprintf(stderr, "autotest: frames=%ld ticks=%d shutdown=%s\n", a.frames, static_cast<int>(ticks_run),
                 a.shutdown_steps.c_str());
    std::fflush(stderr);
}

}  // namespace vk
