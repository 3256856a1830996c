#include "ui/screens.h"
#include "missions/storyboard.h"

#include "buildings/lords.h"
#include "missions/tutorial.h"
#include "people/chimps.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "platform/sound/sound_system.h"
#include "support/scripted_host.h"
#include "ui/frontend/briefing.h"
#include "ui/frontend/outcome_screens.h"
#include "ui/help.h"
#include "ui/menu_panels.h"
#include "ui/widgets.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vk {
namespace {

std::vector<std::string> g_log;

void log_enter(int32_t id) { g_log.push_back("enter " + std::to_string(id)); }
void log_redraw() { g_log.push_back("redraw"); }
void log_frame() { g_log.push_back("frame"); }
void log_applied(int32_t arg) { g_log.push_back("applied " + std::to_string(arg)); }
void log_click(int32_t id) { g_log.push_back("click " + std::to_string(id)); }

Widget g_menu_table[] = {{WIDGET_BUTTON, 0, 0, 10, 10, log_click, 1}, {}};
Widget g_other_table[] = {{}};
WidgetList g_menu_list(g_menu_table);
WidgetList g_other_list(g_other_table);
const ScreenWidgetEntry TEST_SCREEN_TABLE[] = {
    {SCREEN_MAIN_MENU, &g_menu_list},
    {SCREEN_CREDITS, &g_other_list},
    {-1, nullptr},
};

class ScreensTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    Screen menu_, credits_;
    Screen* saved_registry_ = nullptr;

    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 5000;
        saved_registry_ = screen_registry;
        screen_registry = nullptr;
        register_screen(menu_, SCREEN_MAIN_MENU, log_enter, log_redraw, log_frame);
        register_screen(credits_, SCREEN_CREDITS, log_enter, log_redraw, log_frame);
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_ui_root = UiRoot{};
        g_ui_root.screen_widget_table = TEST_SCREEN_TABLE;
        g_sound_system.current_track = 0;  // the sound system holds a device: reset its music state
        g_sound_system.requested_track = 0;
        g_sound_system.music_fade_state = 0;
        g_sound_system.silence_start = 0;
        g_cursor_set = CursorSet{};
        g_net_session.local_slot = 1;
        g_lords_state.game.start_buildings_placed = 1;  // the start-of-game pages are not under test
        scenario_type = 0;
        redraw_all = 0;
        screen_entered = 0;
        g_log.clear();
    }
    void TearDown() override {
        g_lords_state.game.start_buildings_placed = 0;
        screen_registry = saved_registry_;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_ui_root = UiRoot{};
        scenario_type = 0;
        redraw_all = 0;
        screen_entered = 0;
        set_host(nullptr);
    }
    void go_to(int32_t screen) {
        set_screen(screen, 0);
        apply_screen_request();
        screens_run_frame();
        g_log.clear();
    }
};

TEST_F(ScreensTest, TheLastRequestOfAFrameWinsWithItsDelay) {
    set_screen(SCREEN_CREDITS, 0);
    set_screen(SCREEN_MAIN_MENU, 300);
    apply_screen_request();
    EXPECT_EQ(g_screen_state.screen, 0);
    host_.clock_ms += 299;
    apply_screen_request();
    EXPECT_EQ(g_screen_state.screen, 0);
    host_.clock_ms += 1;
    apply_screen_request();
    EXPECT_EQ(g_screen_state.screen, SCREEN_MAIN_MENU);
    EXPECT_EQ(g_screen_state.request_delay, -1);
    EXPECT_EQ(g_ui_root.active_list, &g_menu_list);
}

TEST_F(ScreensTest, EnterThenRedrawThenFrameAndTheLeaveCallbackOnce) {
    g_screen_state.on_screen_applied = log_applied;
    set_screen(SCREEN_MAIN_MENU, 0);
    apply_screen_request();
    EXPECT_EQ(g_log, (std::vector<std::string>{"applied 0"}));
    EXPECT_EQ(g_screen_state.on_screen_applied, nullptr);
    EXPECT_EQ(g_display.present_request, 2);
    screens_run_frame();
    screens_run_frame();
    redraw_all = 1;
    screens_run_frame();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"applied 0", "enter 41", "redraw", "frame", "frame", "redraw", "frame"}));
    EXPECT_EQ(redraw_all, 0);
    EXPECT_EQ(screen_entered, 0);
}

TEST_F(ScreensTest, RequestingTheCurrentScreenOnlyRedraws) {
    go_to(SCREEN_MAIN_MENU);
    g_menu_table[0].pressed = 1;
    g_screen_state.on_screen_applied = log_applied;
    set_screen(SCREEN_MAIN_MENU, 0);
    apply_screen_request();
    EXPECT_EQ(redraw_all, 1);
    EXPECT_EQ(screen_entered, 1);
    EXPECT_EQ(g_menu_table[0].pressed, 1) << "the list keeps its state";
    EXPECT_TRUE(g_log.empty()) << "the leave callback waits for a real change";
    go_to(SCREEN_CREDITS);
    EXPECT_EQ(g_menu_table[0].pressed, 1);
    go_to(SCREEN_MAIN_MENU);
    EXPECT_EQ(g_menu_table[0].pressed, 0) << "selecting the list resets it";
}

TEST_F(ScreensTest, AScreenChangeResetsTheInterfaceState) {
    g_display.layout_x = 112;
    g_display.layout_y = 84;
    g_menu_list.origin_x = 112;
    go_to(SCREEN_MAIN_MENU);
    EXPECT_EQ(g_display.layout_x, 0);
    EXPECT_EQ(g_display.layout_y, 0);
    EXPECT_EQ(g_menu_list.origin_x, 0);
    EXPECT_EQ(g_menu_list.needs_init, 1);
    // A screen without a list keeps the one that was active.
    go_to(SCREEN_PLAYER_NAME);
    EXPECT_EQ(g_ui_root.active_list, &g_menu_list);
    EXPECT_EQ(g_game_facts.game_in_progress, 0);
    g_screen_state.editor_page = 231;
    go_to(SCREEN_EDITOR_VIEW);
    EXPECT_EQ(g_game_facts.game_in_progress, 1);
    EXPECT_EQ(g_screen_state.sub_screen, 231);
}

// Clicks belong to the screen the player saw: those queued behind the
// frame that changed the screen (a fast player on a slow machine) and the
// press that changed it do not act on the next screen's buttons; his next
// click there does. The game views share one map and its pointer: a press
// held from one to another is still seen to its release.
TEST_F(ScreensTest, ClicksMadeBeforeAScreenShowedDoNotActOnIt) {
    go_to(SCREEN_CREDITS);
    CursorSet& c = g_cursor_set;
    // One frame: the events, the screen change due, the mouse, the buttons.
    auto frame = [&](std::initializer_list<int32_t> events) {
        for (const int32_t e : events) c.set_mouse_event(5, 5, e);
        apply_screen_request();
        c.update_mouse_state();
        widget_list_input(*g_ui_root.active_list);
    };
    const int32_t D = MOUSE_LEFT_DOWN, U = MOUSE_LEFT_UP;
    // Credits: a press there asks for the menu; the release and two more
    // taps come before the menu shows.
    frame({D});
    set_screen(SCREEN_MAIN_MENU, 0);
    frame({U, D, U, D, U});
    EXPECT_EQ(g_screen_state.screen, SCREEN_MAIN_MENU);
    for (int32_t i = 0; i < 6; ++i) frame({});
    EXPECT_TRUE(g_log.empty()) << "the menu's button took a click made on the credits";
    frame({D});
    frame({U});
    EXPECT_EQ(g_log, (std::vector<std::string>{"click 1"}));

    // The credits asked for on a press still held when the menu shows.
    go_to(SCREEN_CREDITS);
    frame({D});
    set_screen(SCREEN_MAIN_MENU, 0);
    frame({});
    frame({});
    frame({U});
    frame({});
    EXPECT_TRUE(g_log.empty());

    // From the game view to a building's page on a press: its release is
    // the map pointer's on the page.
    g_screen_state.info_page = 5;
    go_to(SCREEN_GAME);
    frame({D});
    set_screen(SCREEN_GAME_INFO, 0);
    frame({});
    EXPECT_EQ(g_screen_state.screen, SCREEN_GAME_INFO);
    EXPECT_EQ(c.left_held, 1);
    frame({U});
    EXPECT_EQ(c.left_released, 1);
}

TEST_F(ScreensTest, AScreenWithoutItsOwnViewShowsTheNoViewsBox) {
    g_display.create_display("test");
    const Display& d = g_display;
    ASSERT_NE(d.back_pixels, nullptr);
    std::fill(d.back_pixels, d.back_pixels + d.width * d.height, static_cast<uint16_t>(0x1234));
    auto pixel = [&](int32_t x, int32_t y) { return d.back_pixels[y * d.width + x]; };
    set_screen(SCREEN_STORY, 0);  // not registered here
    apply_screen_request();
    screens_run_frame();
    const int32_t left = (d.width - 400) / 2, top = (d.height - 40) / 2;
    EXPECT_EQ(pixel(0, 0), d.ui_colours[COLOUR_BLACK]);
    EXPECT_EQ(pixel(left, top), d.ui_colours[COLOUR_DARK_GREY]);
    EXPECT_EQ(pixel(left + 399, top + 39), d.ui_colours[COLOUR_DARK_GREY]);
    EXPECT_EQ(pixel(left + 400, top + 39), d.ui_colours[COLOUR_BLACK]);
    EXPECT_EQ(pixel(left, top + 40), d.ui_colours[COLOUR_BLACK]);
    // Only when everything is redrawn.
    d.back_pixels[0] = 0x1234;
    screens_run_frame();
    EXPECT_EQ(pixel(0, 0), 0x1234);
    EXPECT_TRUE(g_log.empty());
    g_display.shutdown_display();
}

TEST_F(ScreensTest, TheGameViewPageIsResolvedAndBuildPagesSlide) {
    g_game_facts.game_page = 20;
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_screen_state.request_delay, 0) << "entering from another screen is immediate";
    apply_screen_request();
    EXPECT_EQ(g_screen_state.sub_screen, 20);

    g_game_facts.game_page = 22;
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_screen_state.request_delay, 150);
    EXPECT_EQ(g_ui_root.slide_active, 1);
    EXPECT_EQ(g_ui_root.slide_duration, 300) << "the panel slides for 300 ms";
    host_.clock_ms += 149;
    apply_screen_request();
    EXPECT_EQ(g_screen_state.sub_screen, 20);
    host_.clock_ms += 1;
    apply_screen_request();
    EXPECT_EQ(g_screen_state.sub_screen, 22);

    g_ui_root.slide_active = 0;
    g_game_facts.game_page = PANEL_UNIT_COMMANDS;
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_screen_state.request_delay, 0) << "only build pages slide";
    EXPECT_EQ(g_ui_root.slide_active, 0);

    struct Case {
        int32_t game_mode, lord, scenario, page, expected;
    };
    const Case cases[] = {
        {GAME_MODE_CUSTOM, 2, 1, 20, BUILD_PAGE_NONE},  // lord 2 of a custom game
        {GAME_MODE_TUTORIAL, 2, 1, 20, BUILD_PAGE_NONE},
        {GAME_MODE_CUSTOM, 1, 0, 20, BUILD_PAGE_NONE},  // a siege scenario
        {GAME_MODE_CUSTOM, 1, 0, PANEL_HIDDEN, PANEL_HIDDEN},
        {GAME_MODE_CUSTOM, 1, 1, 20, 20},
        {GAME_MODE_MILITARY, 2, 0, 20, 20},
    };
    for (const Case& c : cases) {
        g_screen_state.screen = SCREEN_MAIN_MENU;
        g_game_facts.game_mode = c.game_mode;
        g_net_session.local_slot = c.lord;
        scenario_type = c.scenario;
        g_game_facts.game_page = c.page;
        set_screen(SCREEN_GAME, 0);
        EXPECT_EQ(g_screen_state.requested_sub_screen, c.expected) << c.game_mode << "/" << c.lord;
        EXPECT_EQ(g_game_facts.game_page, c.expected);
    }
    g_net_session.local_slot = 1;
}

// Lord 1 who commands troops before his keep stands cannot build: the panel
// shows no build page and the music is told of a battle.
TEST_F(ScreensTest, ALordWithTroopsButNoKeepGetsNoBuildPage) {
    g_lords_state.game.start_buildings_placed = 0;
    g_lord_records[1].key_buildings[KEY_BUILDING_KEEP].slot = 0;
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    ChimpManager& people = g_chimp_manager;
    const int32_t saved_high_water = people.high_water;
    const Chimp saved = people.slots[5];
    people.high_water = std::max(people.high_water, 6);
    Chimp& troop = people.slots[5];
    troop = Chimp{};
    troop.status = CHIMP_ACTIVE;
    troop.player = 1;
    troop.military = 1;

    g_game_facts.game_page = 20;
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_screen_state.requested_sub_screen, BUILD_PAGE_NONE);
    EXPECT_EQ(g_sound_system.music.state.battle_forced, 1);
    g_game_facts.game_page = 20;
    troop.dying = 1;  // no troop left: the keep page comes first
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_screen_state.requested_sub_screen, BUILD_PAGE_KEEPS);
    EXPECT_EQ(g_sound_system.music.state.battle_forced, 0);

    troop = saved;
    people.high_water = saved_high_water;
}

TEST_F(ScreensTest, TheTutorialIsToldOfBuildMenuRequests) {
    g_game_facts.game_mode = GAME_MODE_TUTORIAL;
    g_tutorial_state = TutorialState{};
    g_game_facts.game_page = BUILD_PAGE_NONE;
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_tutorial_state.last_action, 0) << "no build page, nothing to tell";
    g_game_facts.game_page = 20;
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_tutorial_state.last_action, TUTORIAL_ACTION_BUILD_MENU_REQUESTED);
    EXPECT_EQ(g_tutorial_state.last_value, 1);
    g_tutorial_state.last_action = TUTORIAL_ACTION_BUILDING_PLACED;
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_tutorial_state.last_action, TUTORIAL_ACTION_BUILDING_PLACED) << "a placement is kept";
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_tutorial_state = TutorialState{};
    set_screen(SCREEN_GAME, 0);
    EXPECT_EQ(g_tutorial_state.last_action, 0) << "outside the tutorial";
}

// The records on the list in order, read at most 8 deep (a list that runs
// round in a circle shows as 8 records).
std::vector<const Screen*> registry_records() {
    std::vector<const Screen*> records;
    for (const Screen* r = screen_registry; r && records.size() < 8; r = r->next) records.push_back(r);
    return records;
}

// A record registered again, at the front or further down the list, leaves
// its old place and stands first once: the list still ends, and an id
// that is not on it is not found.
TEST_F(ScreensTest, ARecordRegisteredAgainMovesToTheFront) {
    Screen help;
    register_screen(help, SCREEN_HELP, log_enter, log_redraw, log_frame);
    using List = std::vector<const Screen*>;
    ASSERT_EQ(registry_records(), (List{&help, &credits_, &menu_}));

    register_screen(help, SCREEN_HELP, log_enter, log_redraw, log_frame);  // the front record
    ASSERT_EQ(registry_records(), (List{&help, &credits_, &menu_}));
    register_screen(menu_, SCREEN_MAIN_MENU, log_enter, log_redraw, log_frame);  // the last record
    ASSERT_EQ(registry_records(), (List{&menu_, &help, &credits_}));
    register_screen(help, SCREEN_HELP, log_enter, log_redraw, log_frame);  // a middle record
    ASSERT_EQ(registry_records(), (List{&help, &menu_, &credits_}));
    EXPECT_EQ(find_screen(SCREEN_BRIEFING), nullptr);
    EXPECT_EQ(find_screen(SCREEN_CREDITS), &credits_);

    // A record taken under another id answers to the new one only.
    register_screen(credits_, SCREEN_BRIEFING, log_enter, log_redraw, log_frame);
    ASSERT_EQ(registry_records(), (List{&credits_, &help, &menu_}));
    EXPECT_EQ(find_screen(SCREEN_BRIEFING), &credits_);
    EXPECT_EQ(find_screen(SCREEN_CREDITS), nullptr);
}

// The program's screens registered twice over, and a group of them once
// more on top, still make a list with one record per id.
TEST_F(ScreensTest, TheProgramsScreensRegisteredAgainKeepOneRecordEach) {
    register_all_screens();
    const Screen* const first = screen_registry;
    register_all_screens();
    EXPECT_EQ(screen_registry, first);
    register_outcome_screens();
    register_briefing_screen();
    register_help_screen();
    int32_t records = 0, victories = 0;
    for (const Screen* r = screen_registry; r && records < 100; r = r->next) {
        ++records;
        victories += r->id == SCREEN_VICTORY ? 1 : 0;
    }
    ASSERT_EQ(records, 37);
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(find_screen(1001), nullptr) << "an id with no record";
}

// Every screen id has exactly one record; a screen whose own work is not
// built has empty callbacks and draws nothing, screen 0 the "No views" box.
TEST_F(ScreensTest, EveryScreenIdIsRegisteredOnce) {
    register_all_screens();
    const int32_t ids[] = {0,  1,  3,  12, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,  29,
                           30, 31, 32, 33, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 47, 48, 49, 1002};
    int32_t records = 0;
    for (const Screen* r = screen_registry; r; r = r->next) ++records;
    EXPECT_EQ(records, 37);
    for (int32_t id : ids) {
        int32_t found = 0;
        for (const Screen* r = screen_registry; r; r = r->next) found += r->id == id ? 1 : 0;
        EXPECT_EQ(found, 1) << id;
        const Screen* r = find_screen(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_EQ(r->on_enter != nullptr, id != 0) << id;
        EXPECT_EQ(r->on_frame != nullptr, id != 0) << id;
    }
    for (int32_t id : {2, 10, 11, 34, 36, 46, 50, 1001}) EXPECT_EQ(find_screen(id), nullptr) << id;

    // A screen registered by its own work keeps its id: no empty record
    // joins it.
    screen_registry = nullptr;
    Screen own;
    register_screen(own, SCREEN_CREDITS, log_enter, log_redraw, log_frame);
    register_unbuilt_screens();
    records = 0;
    for (const Screen* r = screen_registry; r; r = r->next) ++records;
    EXPECT_EQ(records, 36) << "all but screen 0";
    EXPECT_EQ(find_screen(SCREEN_CREDITS), &own);
    register_all_screens();  // the program's chain again, without the local record

    g_display.create_display("test");
    const Display& d = g_display;
    ASSERT_NE(d.back_pixels, nullptr);
    std::fill(d.back_pixels, d.back_pixels + d.width * d.height, static_cast<uint16_t>(0x1234));
    set_screen(SCREEN_BLANK, 0);
    apply_screen_request();
    screens_run_frame();
    EXPECT_EQ(d.back_pixels[(d.height / 2) * d.width + d.width / 2], 0x1234) << "an empty screen draws nothing";
    g_display.shutdown_display();
}

TEST_F(ScreensTest, HidingAndShowingThePanelReturnsToThePage) {
    struct Case {
        int32_t screen, page, hidden, shown;
    };
    const Case cases[] = {
        {SCREEN_GAME, PANEL_UNIT_COMMANDS, PANEL_HIDDEN_FROM_UNITS, PANEL_UNIT_COMMANDS},
        {SCREEN_GAME, 21, PANEL_HIDDEN, 21},
        {SCREEN_EDITOR_VIEW, 237, PANEL_HIDDEN, 237},
    };
    for (const Case& c : cases) {
        go_to(SCREEN_MAIN_MENU);
        if (c.screen == SCREEN_GAME) g_game_facts.game_page = c.page;
        else g_screen_state.editor_page = c.page;
        go_to(c.screen);
        ASSERT_EQ(g_screen_state.sub_screen, c.page);
        toggle_panel_hidden();
        apply_screen_request();
        EXPECT_EQ(g_screen_state.sub_screen, c.hidden) << c.page;
        EXPECT_EQ(is_panel_hidden(), 1);
        toggle_panel_hidden();
        apply_screen_request();
        EXPECT_EQ(g_screen_state.sub_screen, c.shown) << c.page;
        EXPECT_EQ(is_panel_hidden(), 0);
    }
    // Hidden with nothing to return to: the castle page, the editor's first page.
    g_screen_state.hidden_from_page = PANEL_HIDDEN;
    g_game_facts.game_page = PANEL_HIDDEN;
    go_to(SCREEN_MAIN_MENU);
    go_to(SCREEN_GAME);
    toggle_panel_hidden();
    apply_screen_request();
    EXPECT_EQ(g_screen_state.sub_screen, BUILD_PAGE_CASTLE);
    g_screen_state.editor_page = PANEL_HIDDEN;
    go_to(SCREEN_EDITOR_VIEW);
    toggle_panel_hidden();
    apply_screen_request();
    EXPECT_EQ(g_screen_state.sub_screen, EDITOR_PAGE_DEFAULT);
    // Not while a drag box is drawn, nor on other screens.
    g_cursor_set.drag_state = 1;
    toggle_panel_hidden();
    EXPECT_EQ(g_screen_state.request_delay, -1);
    g_cursor_set.drag_state = 0;
    go_to(SCREEN_MAIN_MENU);
    toggle_panel_hidden();
    EXPECT_EQ(g_screen_state.request_delay, -1);
}

// The camera takes its window from the published fact of a hidden panel,
// which the screen change publishes before it applies the zoom again: at
// 800 x 600 the 128-pixel panel is 16 more screen rows of 8 pixels.
TEST_F(ScreensTest, HidingThePanelGivesTheCameraTheWholeHeightAtOnce) {
    Display& d = g_display;
    const int32_t held_mode = d.screen_mode, held_w = d.width, held_h = d.height;
    d.screen_mode = 1;
    d.width = 800;
    d.height = 600;
    g_world_view = WorldView{};
    const WorldView& v = g_world_view;
    struct Case {
        int32_t screen;
        bool editor;
    };
    for (const Case& c : {Case{SCREEN_GAME, false}, Case{SCREEN_EDITOR_VIEW, true}}) {
        if (c.editor) g_screen_state.editor_page = 237;
        else g_game_facts.game_page = 21;
        go_to(SCREEN_MAIN_MENU);
        go_to(c.screen);
        EXPECT_EQ(g_game_facts.panel_hidden, 0);
        EXPECT_EQ(v.viewport_height, 600 - 128);
        EXPECT_EQ(v.draw_rows, 63);
        toggle_panel_hidden();
        apply_screen_request();
        EXPECT_EQ(g_game_facts.panel_hidden, 1) << c.screen;
        EXPECT_EQ(v.viewport_height, 600) << c.screen;
        EXPECT_EQ(v.draw_rows, 63 + 128 / 8) << c.screen;
        toggle_panel_hidden();
        apply_screen_request();
        EXPECT_EQ(g_game_facts.panel_hidden, 0) << c.screen;
        EXPECT_EQ(v.viewport_height, 600 - 128) << c.screen;
        EXPECT_EQ(v.draw_rows, 63) << c.screen;
    }
    // Leaving the game view for another screen shows no hidden panel.
    toggle_panel_hidden();
    apply_screen_request();
    ASSERT_EQ(g_game_facts.panel_hidden, 1);
    go_to(SCREEN_MAIN_MENU);
    EXPECT_EQ(g_game_facts.panel_hidden, 0);
    EXPECT_EQ(v.viewport_height, 600 - 128);
    g_world_view = WorldView{};
    d.screen_mode = held_mode;
    d.width = held_w;
    d.height = held_h;
}

MusicChange fade_to(int32_t track, int32_t volume) {
    MusicChange m;
    m.fade = true;
    m.track = track;
    m.volume = volume;
    return m;
}

TEST_F(ScreensTest, MusicFollowsTheScreen) {
    MusicChange keep, editors, director, stop_narrate, stop_silence;
    editors.track_15 = true;
    director.fade = true;
    director.to_director = true;
    stop_narrate.stop_stream = true;
    stop_narrate.track = 4;
    stop_narrate.volume = 100;
    stop_silence.stop_stream = true;
    stop_silence.track = 0;
    struct Case {
        const char* what;
        int32_t from, to, mode, mission, requested, fading, from_game, in_progress;
        MusicChange expected;
    };
    const Case cases[] = {
        {"same screen", 41, 41, 0, 0, 5, 0, 0, 0, keep},
        {"editor view", 41, 12, 0, 0, 3, 0, 0, 0, editors},
        {"editor menu", 44, 17, 0, 0, 3, 0, 0, 0, editors},
        {"game from the editor", 12, 14, 0, 0, 15, 0, 0, 0, keep},
        {"game from its info page", 16, 14, 0, 0, 0, 0, 0, 0, keep},
        {"game from the in-game briefing", 28, 14, 0, 0, 0, 0, 1, 0, keep},
        {"game from the briefing", 28, 14, 0, 0, 0, 0, 0, 0, director},
        {"tutorial", 28, 14, 4, 0, 3, 0, 0, 0, fade_to(9, 50)},
        {"tutorial, track 9 on", 28, 14, 4, 0, 9, 0, 0, 0, keep},
        {"info page", 14, 16, 0, 0, 0, 0, 0, 0, keep},
        {"campaign map", 26, 27, 0, 0, 4, 0, 0, 0, keep},
        {"scenario editor", 17, 1002, 0, 0, 15, 0, 0, 0, keep},
        {"menu, menu track on", 42, 41, 0, 0, 3, 0, 0, 0, keep},
        {"menu, menu track fading", 42, 41, 0, 0, 3, 1, 0, 0, fade_to(3, 100)},
        {"menu after a game", 14, 41, 0, 0, 8, 0, 0, 0, fade_to(3, 100)},
        {"lobby", 19, 20, 0, 0, 3, 0, 0, 0, keep},
        {"briefing", 27, 28, 0, 5, 4, 0, 0, 0, fade_to(0, 100)},
        {"briefing from the game", 14, 28, 0, 5, 8, 0, 1, 0, keep},
        {"briefing of mission 21", 27, 28, 0, 21, 4, 0, 0, 0, keep},
        {"victory", 14, 29, 0, 5, 8, 0, 0, 0, fade_to(0, 100)},
        {"defeat", 14, 30, 0, 5, 8, 0, 0, 0, fade_to(0, 100)},
        {"credits", 41, 45, 0, 0, 3, 0, 0, 0, fade_to(15, 100)},
        {"any other screen", 41, 47, 0, 0, 3, 0, 0, 0, fade_to(3, 100)},
        {"story after a victory", 29, 26, 0, 5, 0, 0, 0, 0, stop_narrate},
        {"story of mission 22", 27, 26, 0, 22, 4, 0, 0, 0, stop_silence},
        {"intro story", 3, 26, 0, 1000, 3, 0, 0, 0, fade_to(7, 100)},
        {"intro story, track 7 on", 3, 26, 0, 1000, 7, 0, 0, 0, keep},
        {"story, narration on", 27, 26, 0, 5, 4, 0, 0, 0, keep},
        {"story of mission 20", 27, 26, 0, 20, 3, 0, 0, 0, keep},
        {"story during a game", 14, 26, 0, 5, 8, 0, 0, 1, keep},
        {"story", 27, 26, 0, 5, 3, 0, 0, 0, fade_to(4, 100)},
    };
    for (const Case& c : cases) {
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        g_screen_state.briefing_from_game = c.from_game;
        g_game_facts.game_in_progress = c.in_progress;
        g_sound_system.requested_track = c.requested;
        g_sound_system.music_fade_state = c.fading;
        EXPECT_EQ(music_for_screen_change(c.from, c.to), c.expected) << c.what;
    }
    // Mission 6 with its story flag set gets the narration even in a game.
    g_game_facts.mission = 6;
    g_game_facts.game_in_progress = 1;
    g_game_facts.mission_script_flag = 1;
    g_sound_system.requested_track = 8;
    EXPECT_EQ(music_for_screen_change(14, 26), fade_to(4, 100));
    // Mission 22's story after mission 21 is won is mission 21's closing
    // scene, which brings its music: nothing is started for it; the
    // epilogue has none and gets the silent track.
    g_game_facts.mission = 22;
    g_game_facts.campaign_phase = 2;
    g_storyboard.campaign_completed = 0;
    MusicChange stop_only;
    stop_only.stop_stream = true;
    EXPECT_EQ(music_for_screen_change(27, 26), stop_only);
    EXPECT_EQ(g_screen_state.story_has_music, 1);
    g_storyboard.campaign_completed = 1;
    MusicChange stop_silent = stop_only;
    stop_silent.track = 0;
    EXPECT_EQ(music_for_screen_change(27, 26), stop_silent);
    EXPECT_EQ(g_screen_state.story_has_music, 0);
    g_storyboard.campaign_completed = 0;
    g_game_facts.campaign_phase = 0;
}

TEST_F(ScreensTest, MenusPauseOnlyOutsideNetworkedGames) {
    g_net_session.networked = 0;
    g_menu_panel_stack.open_panel = 0;
    g_popup_main.open_id = -1;
    EXPECT_EQ(is_paused_by_menu(), 0);
    g_popup_main.open_id = POPUP_HELP_LARGE;
    EXPECT_EQ(is_paused_by_menu(), 1);
    g_net_session.networked = 1;
    EXPECT_EQ(is_paused_by_menu(), 0);
    g_net_session.networked = 0;
    g_popup_main.open_id = -1;
}

}  // namespace
}  // namespace vk
