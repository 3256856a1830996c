// The networked game's screens: the connection screen draws itself and its
// Back leads to the combat menu; the setup's map list and the host's start
// test; the message window keeps the local player a recipient.
#include "ui/frontend/chat_window.h"
#include "ui/frontend/mp_connect.h"
#include "ui/frontend/mp_setup.h"
#include "ui/net_overlays.h"
#include "ui/notice_receiver.h"
#include "ui/overlay_ids.h"
#include "ui/overlays.h"

#include "buildings/lords.h"
#include "net/alliances.h"
#include "net/chat.h"
#include "net/game_end.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/host_loss.h"
#include "net/net_session.h"
#include "ui/frontend/custom_scenario.h"
#include "net/state_list.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/core/stopwatch.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/text/fonts.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/network_statistics.h"
#include "world/camera.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr uint16_t UNTOUCHED = 0x1234;

class MultiplayerScreens : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    Screen* saved_registry_ = nullptr;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 5000;
        test::reset_front_end_state();
        saved_registry_ = screen_registry;
        register_all_screens();
        g_ui_root = UiRoot{};
        g_ui_root.screen_widget_table = SCREEN_WIDGET_TABLE;
        g_cursor_set = CursorSet{};
        g_net_session = NetSession{};
        g_display.create_display("test");
        redraw_all = screen_entered = 0;
    }
    void TearDown() override {
        open_popup(g_popup_main, -1, 0);
        g_display.shutdown_display();
        screen_registry = saved_registry_;
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        g_net_session = NetSession{};
        g_lords_state.reset_teams();
        test::reset_front_end_state();
        redraw_all = screen_entered = 0;
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }
    void enter(int32_t screen) {
        const Display& d = g_display;
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, UNTOUCHED);
        g_screen_state.request_delay = -1;
        g_screen_state.screen = screen;
        select_widget_list(screen);
        redraw_all = screen_entered = 1;
        screens_run_frame();
    }
    static int32_t touched_pixels() {
        const Display& d = g_display;
        return static_cast<int32_t>(std::count_if(d.back_pixels, d.back_pixels + d.width * d.height,
                                                  [](uint16_t p) { return p != UNTOUCHED; }));
    }
    // A map in maps/ whose header says it is a multiplayer map of n players,
    // with its description and a preview picture of stripes.
    void put_map(const char* name, int32_t players, const char* description = "") {
        auto writer = std::make_unique<SaveFileReader>();
        std::vector<uint8_t> bytes;
        writer->game.map_option_first = 1;
        writer->game.map_option_last = static_cast<uint32_t>(players);
        std::snprintf(writer->game.briefing_text, sizeof writer->game.briefing_text, "%s", description);
        for (uint32_t i = 0; i < 256; ++i) {
            writer->save_preview[2 * i] = static_cast<uint8_t>(i * 37);
            writer->save_preview[2 * i + 1] = static_cast<uint8_t>(i * 11);
        }
        for (uint32_t i = 0; i < 200 * 200; ++i)
            writer->save_preview[512 + i] = static_cast<uint8_t>(1 + (i / 200) / 8);
        ASSERT_EQ(writer->build_saved_game(g_save_chunk_table, bytes), SAVE_OK);
        put(std::string("maps/") + name + ".map", std::string(bytes.begin(), bytes.end()));
    }
    // n players in a session just opened (every map offered by the host is
    // present everywhere until a player reports it missing).
    static void players(int32_t n) {
        NetSession& s = g_net_session;
        s.reset_net_game();
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = k <= n ? 10 + k : -1;
    }
};

TEST_F(MultiplayerScreens, TheConnectionScreenDrawsItselfAndItsBackLeadsToTheCombatMenu) {
    enter(SCREEN_MP_ENTRY);
    EXPECT_EQ(touched_pixels(), g_display.width * g_display.height);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MP_CONNECT);
    g_screen_state.requested_screen = -1;
    g_screen_state.request_delay = -1;
    connection_screen_buttons(3);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_COMBAT_MENU);
    EXPECT_EQ(g_screen_state.request_delay, 0);
    EXPECT_EQ(g_popup_main.open_id, -1);
}

TEST_F(MultiplayerScreens, TheSearchingAnimationSwingsThroughItsTable) {
    // Frame 398 + table[(n / 2) mod 32].
    const struct {
        int32_t n, frame;
    } cases[] = {{0, 398}, {1, 398}, {2, 399}, {14, 405}, {16, 405}, {20, 404}, {32, 406}, {48, 413}, {64, 398}};
    for (const auto& c : cases) EXPECT_EQ(searching_frame(c.n), c.frame) << c.n;
}

TEST_F(MultiplayerScreens, AMapTooSmallForTheSessionIsListedButCannotBeStarted) {
    put_map("Pair", 2);
    put_map("Quad", 4);
    put_map("Lonely", 1);  // fewer than two players: not a multiplayer map
    players(3);
    g_net_session.is_host = 1;
    rebuild_setup_map_list();
    const SetupMapList& l = g_setup_maps;
    ASSERT_EQ(l.count, 2);
    EXPECT_STREQ(l.names[0], "Pair");
    EXPECT_EQ(l.available[0], 0);
    EXPECT_STREQ(l.names[1], "Quad");
    EXPECT_EQ(l.available[1], 1);
    // Everyone ready, three teams: the small map cannot start, the big one can.
    for (int32_t k = 1; k <= 3; ++k) g_net_session.ready[k] = 1;
    std::snprintf(g_net_session.map_name, sizeof g_net_session.map_name, "Pair");
    EXPECT_FALSE(setup_may_start());
    std::snprintf(g_net_session.map_name, sizeof g_net_session.map_name, "Quad");
    EXPECT_TRUE(setup_may_start());
}

TEST_F(MultiplayerScreens, TheStartWaitsForReadinessAndTwoTeamsOfAtMostTwo) {
    put_map("Quad", 4);
    players(3);
    NetSession& s = g_net_session;
    s.is_host = 1;
    rebuild_setup_map_list();
    std::snprintf(s.map_name, sizeof s.map_name, "Quad");
    int32_t* teams = g_lords_state.game.teams;
    struct Case {
        int32_t ready[4];
        int32_t teams[4];
        bool may;
    };
    const Case cases[] = {
        {{0, 1, 1, 1}, {0, 1, 2, 3}, true},   // three teams
        {{0, 1, 0, 1}, {0, 1, 2, 3}, false},  // one player not ready
        {{0, 1, 1, 1}, {0, 1, 1, 1}, false},  // one team of three
        {{0, 1, 1, 1}, {0, 1, 1, 2}, true},   // two against one
        {{0, 1, 1, 1}, {0, 2, 2, 2}, false},  // all on one team
    };
    for (const Case& c : cases) {
        for (int32_t k = 1; k <= 3; ++k) {
            s.ready[k] = c.ready[k];
            teams[k] = c.teams[k];
        }
        EXPECT_EQ(setup_may_start(), c.may) << c.ready[2] << " " << c.teams[1] << c.teams[2] << c.teams[3];
    }
    // A client never starts.
    s.is_host = 0;
    for (int32_t k = 1; k <= 3; ++k) teams[k] = k;
    EXPECT_FALSE(setup_may_start());
}

TEST_F(MultiplayerScreens, TheSetupScreenKeepsAnOlderPlayerFromStayingReady) {
    put_map("Quad", 4);
    players(2);
    NetSession& s = g_net_session;
    s.local_slot = 2;
    // Both names came; this machine runs an older version than the host.
    s.name_received[1] = s.name_received[2] = 1;
    s.player_version[1] = GAME_VERSION + 1;
    s.player_version[2] = GAME_VERSION;
    s.ready[2] = 1;
    g_team_play.versions_agree = 1;
    enter(SCREEN_LOBBY);
    EXPECT_EQ(g_team_play.versions_agree, 0);
    EXPECT_EQ(s.ready[2], 0) << "the ready switch does not stay set";
    // The same versions again: the next frame agrees.
    s.player_version[1] = GAME_VERSION;
    screens_run_frame();
    EXPECT_EQ(g_team_play.versions_agree, 1);
    g_team_play.versions_agree = 1;
}

// After the host's Start the setup stays whole (its slot table, panels and
// map list, not only the buttons) while it fades out, and the fade-out,
// rising by the milliseconds since it began / 40 each frame, cuts the game
// view's 10 s delay when it completes: at 20 ms a frame the level is 0, 1,
// 2, 4, 6, 9, 12, 16, 20, 25, 30 and reaches 32 in the 12th frame.
TEST_F(MultiplayerScreens, AfterTheStartTheWholeSetupFadesOutAndTheGameViewFollows) {
    put_map("Quad", 4);
    players(2);
    NetSession& s = g_net_session;
    s.local_slot = 1;
    s.is_host = 1;
    std::snprintf(s.player_name[1], sizeof s.player_name[1], "Hostly");
    std::snprintf(s.player_name[2], sizeof s.player_name[2], "Joiner");
    enter(SCREEN_LOBBY);
    for (int32_t i = 0; i < 60; ++i) {  // the fade-in ends
        host_.clock_ms += 16;
        screens_run_frame();
    }
    ASSERT_EQ(menu_fade_direction, 0);
    // What the start does on every machine once its world is built.
    s.game_started = 1;
    set_screen(SCREEN_GAME, 10000);
    menu_fade_direction = 1;
    menu_fade_start = host_.clock_ms;
    const Display& d = g_display;
    const int32_t ox = d.game_origin_x, oy = d.game_origin_y;
    int32_t frames = 0;
    while (frames < 100 && g_screen_state.request_delay != 0) {
        ++frames;
        host_.clock_ms += 20;
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, UNTOUCHED);
        screens_run_frame();
        // The slot table's shaded panel is drawn in every frame.
        int32_t panel = 0;
        for (int32_t y = oy + 8; y < oy + 40; ++y)
            for (int32_t x = ox + 12; x < ox + 25; ++x) panel += d.back_pixels[y * d.width + x] != UNTOUCHED;
        EXPECT_EQ(panel, 13 * 32) << "frame " << frames;
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
}

// The packets a machine sent: type and payload.
struct SentPacket {
    int32_t type;
    std::vector<uint8_t> payload;
};
std::vector<SentPacket> g_sent;
void record_sent(void*, int32_t type, int32_t, const uint8_t* payload, int32_t length, int32_t) {
    g_sent.push_back({type, std::vector<uint8_t>(payload, payload + length)});
}
int32_t word_at(const std::vector<uint8_t>& p, size_t offset) {
    return offset + 4 <= p.size() ? static_cast<int32_t>(p[offset] | p[offset + 1] << 8 | p[offset + 2] << 16 |
                                                         static_cast<uint32_t>(p[offset + 3]) << 24)
                                  : -1;
}

// Slot 1 hosts, slot 2 plays on another machine; this machine is `local`.
void session_of_two(int32_t local) {
    NetSession& s = g_net_session;
    s.reset_net_game();
    s.networked = 1;
    s.slot_dpid[1] = 11;
    s.slot_dpid[2] = 12;
    s.host_dpid = 11;
    s.local_slot = local;
    s.local_dpid = 10 + local;
    s.is_host = local == 1 ? 1 : 0;
    s.packet_sink = record_sent;
    g_sent.clear();
}

TEST_F(MultiplayerScreens, TheHostStepsTheOptionsAndEveryMachineGetsTheBlock) {
    session_of_two(1);
    NetSession& s = g_net_session;
    s.setup_options.value_16 = 500;  // as the screen offers it first
    // Each click steps one option; the block then goes to everybody, in the
    // order of its wire layout (+16 gold, +24 and +28 the peasants and the
    // lords, +32 the level, +36 the hold time, +44 the hill).
    struct Case {
        int32_t row;
        size_t offset;
        int32_t expected;
    };
    const Case cases[] = {
        {SETUP_OPTION_GOLD, 16, 1000},       {SETUP_OPTION_GOLD, 16, 2000}, {SETUP_OPTION_PEASANTS, 24, 0},
        {SETUP_OPTION_PEASANTS, 24, 1},      {SETUP_OPTION_LORDS, 28, 0},   {SETUP_OPTION_WALL_ASSAULTS, 44, 1},
        {SETUP_OPTION_WALL_ASSAULTS, 44, 0}, {SETUP_OPTION_LEVEL, 32, 3},   {SETUP_OPTION_LEVEL, 32, 4},
        {SETUP_OPTION_LEVEL, 32, 5},         {SETUP_OPTION_LEVEL, 32, 0},
    };
    for (const Case& c : cases) {
        g_sent.clear();
        game_setup_buttons(c.row);
        ASSERT_EQ(g_sent.size(), 1u) << c.row;
        EXPECT_EQ(g_sent[0].type, CHORE_LOBBY_OPTIONS);
        ASSERT_EQ(g_sent[0].payload.size(), 176u);
        EXPECT_EQ(word_at(g_sent[0].payload, c.offset), c.expected) << c.row;
    }
    // A new level brings the start goods and troops of its row: level 0
    // has 96 of the first good, 80 of the ninth and troops 3, 0, 3.
    const std::vector<uint8_t>& p = g_sent.back().payload;
    EXPECT_EQ(word_at(p, 56), 96);
    EXPECT_EQ(word_at(p, 56 + 4 * 8), 80);
    EXPECT_EQ(word_at(p, 56 + 4 * 3), 0);
    EXPECT_EQ(word_at(p, 136), 3);
    EXPECT_EQ(word_at(p, 136 + 4), 0);
    EXPECT_EQ(word_at(p, 136 + 8), 3);
    // Gold wraps round to the first value after the largest.
    s.setup_options.value_16 = 10000;
    game_setup_buttons(SETUP_OPTION_GOLD);
    EXPECT_EQ(s.setup_options.value_16, 500);
    // The hold time is an option only with a computer lord on the map.
    g_sent.clear();
    EXPECT_FALSE(change_setup_option(SETUP_OPTION_KEEP));
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(s.setup_options.value_36, 30000);
}

TEST_F(MultiplayerScreens, AnotherPlayerSeesTheOptionsButCannotChangeThem) {
    session_of_two(2);
    NetSession& s = g_net_session;
    const SetupOptions before = s.setup_options;
    for (int32_t row : {SETUP_OPTION_LEVEL, SETUP_OPTION_GOLD, SETUP_OPTION_PEASANTS, SETUP_OPTION_LORDS,
                        SETUP_OPTION_WALL_ASSAULTS}) {
        EXPECT_FALSE(change_setup_option(row)) << row;
        game_setup_buttons(row);
    }
    EXPECT_EQ(std::memcmp(&before, &s.setup_options, sizeof before), 0);
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(MultiplayerScreens, TheChatFieldDoesNotReadyThePlayer) {
    session_of_two(2);
    NetSession& s = g_net_session;
    s.slots_received = 1;
    enter(SCREEN_LOBBY);
    // Click in the middle of the chat input (14,520, 500 x 19).
    g_edit_fields.editing = 0;
    const Widget* w = nullptr;
    for (const Widget* i = g_mp_setup_list.table; i->kind != WIDGET_END; ++i)
        if (i->x == 14 && i->y == 520) w = i;
    ASSERT_NE(w, nullptr);
    game_setup_buttons(w->user_id);
    EXPECT_EQ(s.ready[2], 0);
    EXPECT_EQ(g_edit_fields.editing, 1);
}

TEST_F(MultiplayerScreens, EveryMachineShowsThePreviewAndDescriptionOfTheChosenMap) {
    put_map("Quad", 4, "Four hills round a lake.");
    put_map("Pair", 2, "Two valleys.");
    players(2);
    NetSession& s = g_net_session;
    s.is_host = 1;
    rebuild_setup_map_list();
    ASSERT_EQ(g_setup_maps.count, 2);
    // The host chooses the second row: the map is Quad, and so is its preview.
    game_setup_buttons(1000 + 1);
    ASSERT_STREQ(s.map_name, "Quad");
    refresh_setup_preview();
    const SetupPreview& p = g_setup_preview;
    EXPECT_STREQ(p.name, "Quad");
    EXPECT_STREQ(p.description, "Four hills round a lake.");
    EXPECT_TRUE(p.has_picture);
    // Another machine follows the name the host sent.
    s.is_host = 0;
    std::snprintf(s.map_name, sizeof s.map_name, "Pair");
    refresh_setup_preview();
    EXPECT_STREQ(p.description, "Two valleys.");
    // No map chosen: nothing shown; a map that is not there: nothing either.
    s.map_name[0] = 0;
    refresh_setup_preview();
    EXPECT_FALSE(p.has_picture);
    EXPECT_STREQ(p.description, "");
    std::snprintf(s.map_name, sizeof s.map_name, "Gone");
    refresh_setup_preview();
    EXPECT_FALSE(p.has_picture);
    EXPECT_STREQ(p.description, "");
}

// After a networked load every machine shows the launch screen until every
// player is back (a client: the host says so), then the game view.
TEST_F(MultiplayerScreens, TheLaunchScreenWaitsForThePlayersOfALoadedGameThenOpensTheGame) {
    players(2);
    NetSession& s = g_net_session;
    s.networked = 1;
    s.game_started = 1;
    s.local_slot = 2;
    s.local_dpid = 12;
    s.host_dpid = 11;
    s.slots_received = 0;
    g_screen_state.requested_screen = -1;
    enter(SCREEN_MP_LAUNCH);
    EXPECT_GT(touched_pixels(), 0);
    EXPECT_NE(g_screen_state.requested_screen, SCREEN_GAME);
    screens_run_frame();
    EXPECT_NE(g_screen_state.requested_screen, SCREEN_GAME);
    s.slots_received = 1;
    screens_run_frame();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_game_facts.game_page, 10);
}

TEST_F(MultiplayerScreens, TheMessageWindowKeepsTheLocalPlayerARecipient) {
    players(3);
    g_net_session.local_slot = 2;
    ChatState& c = g_chat;
    struct Case {
        int32_t button;
        int32_t expected[4];
    };
    const Case cases[] = {
        {-3, {0, 0, 1, 1}},  // player 3 alone, and oneself
        {31, {0, 1, 1, 1}},  // everybody
        {32, {0, 0, 1, 0}},  // nobody but oneself
    };
    for (const Case& k : cases) {
        chat_player_button(k.button);
        for (int32_t slot = 1; slot <= 3; ++slot) EXPECT_EQ(c.chat_recipients[slot], k.expected[slot]) << k.button;
    }
    chat_toggle_recipient(-2);
    EXPECT_EQ(c.chat_recipients[2], 1);
    chat_toggle_recipient(-1);
    EXPECT_EQ(c.chat_recipients[1], 1);
}

// The message window's player buttons: a left click chooses the player
// alone, a right click adds him to the recipients or takes him off; the
// local player stays one whatever is clicked.
TEST_F(MultiplayerScreens, ARightClickOnAPlayersButtonTogglesHimAsARecipient) {
    players(3);
    g_net_session.local_slot = 2;
    ChatState& c = g_chat;
    open_popup(g_popup_main, POPUP_CHAT, 0);
    ASSERT_EQ(g_popup_main.open_id, POPUP_CHAT);
    draw_popup(g_popup_main);
    int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(popup_client_rect(g_popup_main, x, y, w, h));
    if (g_popup_main.shown.flags & POPUP_FLAG_TITLE) y -= POPUP_TITLE_HEIGHT;
    chat_player_button(32);
    struct Case {
        int32_t slot;
        bool right;
        int32_t expected[4];
    };
    const Case cases[] = {
        {3, true, {0, 0, 1, 1}},   // player 3 added
        {1, true, {0, 1, 1, 1}},   // player 1 added
        {3, true, {0, 1, 1, 0}},   // player 3 taken off
        {2, true, {0, 1, 1, 0}},   // the local player stays
        {3, false, {0, 0, 1, 1}},  // a left click: player 3 alone (and oneself)
    };
    for (const Case& k : cases) {
        // The button of slot k: 176 x 24 at (26 + 180 * ((k - 1) % 4), 62 + 27 * ((k - 1) / 4)).
        g_cursor_set = CursorSet{};
        g_cursor_set.mouse_x = x + 26 + 180 * ((k.slot - 1) % 4) + 88;
        g_cursor_set.mouse_y = y + 62 + 27 * ((k.slot - 1) / 4) + 12;
        if (k.right) g_cursor_set.right_pressed = 1;
        else g_cursor_set.left_pressed = g_cursor_set.left_held = 1;
        popup_input(g_popup_main);
        ASSERT_EQ(g_popup_main.open_id, POPUP_CHAT);
        for (int32_t slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(c.chat_recipients[slot], k.expected[slot]) << "slot " << k.slot << (k.right ? " right" : " left");
    }
    g_cursor_set = CursorSet{};
}

uint32_t g_line_clock = 0;
uint32_t line_clock() { return g_line_clock; }

TEST_F(MultiplayerScreens, AMessageStaysOnTheLineForTenSeconds) {
    uint32_t (*held)() = g_message_clock;
    g_message_clock = line_clock;
    clear_messages();
    g_line_clock = 70000;
    std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "%s", "hold the gate");
    post_message(2, 0);
    const MessageEntry& e = message_entry_back(0);
    ASSERT_EQ(e.active, 1);
    g_line_clock = 80000;  // 10,000 ms on: still shown
    draw_messages(4, 400, 1);
    EXPECT_EQ(e.active, 1);
    g_line_clock = 80001;
    draw_messages(4, 400, 1);
    EXPECT_EQ(e.active, 0);
    clear_messages();
    g_message_clock = held;
}

TEST_F(MultiplayerScreens, AJoinerCountsAtOnceAndIsAskedForEveryMap) {
    put_map("Pair", 2);
    put_map("Quad", 4);
    players(2);
    NetSession& s = g_net_session;
    s.is_host = 1;
    s.networked = 1;
    s.local_slot = 1;
    s.local_dpid = 11;
    std::vector<int32_t> sent;
    s.packet_sink = [](void* c, int32_t type, int32_t, const uint8_t*, int32_t, int32_t) {
        static_cast<std::vector<int32_t>*>(c)->push_back(type);
    };
    s.packet_sink_context = &sent;
    enter(SCREEN_LOBBY);
    for (int32_t k = 1; k <= 3; ++k) {
        s.ready[k] = 1;
        g_lords_state.game.teams[k] = k;
    }
    std::snprintf(s.map_name, sizeof s.map_name, "Pair");
    EXPECT_TRUE(setup_may_start());
    // A third player joins after the list was built: the two-keep map no
    // longer starts, before any rebuild.
    s.slot_dpid[3] = 13;
    EXPECT_FALSE(setup_may_start());
    // The next frame builds the list again for the three and asks every
    // player about each map that has room for them.
    sent.clear();
    screen_entered = 0;
    screens_run_frame();
    EXPECT_EQ(g_setup_maps.available[0], 0);
    EXPECT_EQ(g_setup_maps.available[1], 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), CHORE_MAP_CHECK), 1);
    std::snprintf(s.map_name, sizeof s.map_name, "Quad");
    EXPECT_TRUE(setup_may_start());
    // He lacks the map: the host hears it and cannot start until he leaves.
    s.map_available[1] = 0;
    EXPECT_FALSE(setup_may_start());
    s.drop_player(3);
    screens_run_frame();
    EXPECT_EQ(s.map_available[1], 1) << "asked again without him";
    s.packet_sink = nullptr;
}

uint32_t g_notice_now = 0;
uint32_t notice_clock() { return g_notice_now; }

TEST_F(MultiplayerScreens, TheLagNoticeTellsEveryoneWhatBecameOfTheSilentPlayer) {
    players(2);
    NetSession& s = g_net_session;
    s.networked = 1;
    s.game_started = 1;
    s.is_host = 1;
    s.local_slot = 1;
    s.local_dpid = 11;
    s.host_dpid = 11;
    std::vector<std::pair<int32_t, int32_t>> sent;  // type, first payload byte
    s.packet_sink = [](void* c, int32_t type, int32_t, const uint8_t* payload, int32_t length, int32_t) {
        static_cast<std::vector<std::pair<int32_t, int32_t>>*>(c)->push_back({type, length > 0 ? payload[0] : -1});
    };
    s.packet_sink_context = &sent;
    uint32_t (*held)() = g_lag_notice_clock;
    g_lag_notice_clock = notice_clock;
    auto notices = [&] {
        std::vector<int32_t> v;
        for (const auto& [type, first] : sent)
            if (type == CHORE_LAG_NOTICE) v.push_back(first);
        return v;
    };
    g_notice_now = 200000;
    s.lag_warning_slot = 2;
    show_overlay(OVERLAY_LAG_NOTICE, 1);
    // Silent for more than 10 s: the host sees the countdown, no notice.
    s.heard_ms[2] = 200000 - 10001;
    draw_lag_notice(400, 10, 1);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(s.lag_notice_text, 0);
    // Heard within the last 10 s: he is back, everyone is told.
    s.heard_ms[2] = 200000 - 10000;
    draw_lag_notice(400, 10, 1);
    EXPECT_EQ(notices(), std::vector<int32_t>{67});
    EXPECT_EQ(s.lag_notice_text, 67);
    // The notice stays 2,000 ms, then the warning closes.
    g_notice_now += 2000;
    draw_lag_notice(400, 10, 1);
    EXPECT_EQ(s.lag_notice_text, 67);
    EXPECT_TRUE(overlay_visible(OVERLAY_LAG_NOTICE));
    g_notice_now += 1;
    draw_lag_notice(400, 10, 1);
    EXPECT_EQ(s.lag_notice_text, 0);
    EXPECT_EQ(s.lag_warning_slot, 0);
    EXPECT_FALSE(overlay_visible(OVERLAY_LAG_NOTICE));
    // A player who left: "he has gone".
    s.lag_warning_slot = 2;
    show_overlay(OVERLAY_LAG_NOTICE, 1);
    s.peer_gone[2] = 1;
    draw_lag_notice(400, 10, 1);
    EXPECT_EQ(notices(), (std::vector<int32_t>{67, 65}));
    // The host's Remove: "the host's choice", and the player is dropped.
    g_notice_now += 5000;
    draw_lag_notice(400, 10, 1);
    s.peer_gone[2] = 0;
    s.lag_warning_slot = 2;
    s.heard_ms[2] = g_notice_now - 30000;
    sent.clear();
    lag_notice_remove();
    EXPECT_EQ(notices(), std::vector<int32_t>{66});
    EXPECT_EQ(s.peer_gone[2], 1);
    EXPECT_EQ(s.drop_reasons[2], 62);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const auto& p) { return p.first == CHORE_PLAYER_QUIT; }), 1);
    s.packet_sink = nullptr;
    g_lag_notice_clock = held;
    show_overlay(OVERLAY_LAG_NOTICE, 0);
}

// The first row from the top that a drawing changed in column x, -1 none.
int32_t top_touched_row(int32_t x) {
    const Display& d = g_display;
    for (int32_t y = 0; y < d.height; ++y)
        if (d.back_pixels[y * d.width + x] != UNTOUCHED) return y;
    return -1;
}
void clear_back_pixels() {
    const Display& d = g_display;
    std::fill(d.back_pixels, d.back_pixels + d.width * d.height, UNTOUCHED);
}

// The lag notice and the resynchronisation box sit 65 pixels lower in a game
// with a hill (a King of the Hill game: below the players' boxes); the
// setup's bar on wall assaults does not move them.
TEST_F(MultiplayerScreens, TheLagNoticeAndTheRepairBoxDropBelowTheHillsBoxes) {
    players(2);
    NetSession& s = g_net_session;
    s.networked = 1;
    s.local_slot = 2;
    s.lag_warning_slot = 1;
    const GameBlock held = g_lords_state.game;
    struct Case {
        int32_t hill_lord, no_wall_assaults, drop;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 0}, {3, 0, 65}, {3, 1, 65}};
    int32_t plain_notice = -1, plain_box = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hill_lord * 10 + c.no_wall_assaults);
        g_lords_state.game.hill_lord = c.hill_lord;
        s.setup_options.value_44 = c.no_wall_assaults;
        clear_back_pixels();
        draw_lag_notice(400, 10, 1);
        const int32_t notice = top_touched_row(400);
        clear_back_pixels();
        draw_resync_box(400, 10, 1);
        const int32_t box = top_touched_row(400);
        ASSERT_GE(notice, 10);
        ASSERT_GE(box, 10);
        if (plain_notice < 0) plain_notice = notice, plain_box = box;
        EXPECT_EQ(notice - plain_notice, c.drop);
        EXPECT_EQ(box - plain_box, c.drop);
    }
    g_lords_state.game = held;
}

// A stand-in font with no glyphs: each character draws its underline, a
// line blank_width wide at the baseline + 2.
struct UnderlinedFont {
    int32_t font;
    FontRecord held;
    int32_t held_underline;
    explicit UnderlinedFont(int32_t f)
        : font(f), held(g_text_system.fonts[f]), held_underline(g_text_system.underline) {
        FontRecord& r = g_text_system.fonts[f];
        r = FontRecord{};
        r.glyph_collection = 1;  // none loaded: every character is a blank
        r.baseline = 10;
        r.blank_width = 6;
        g_text_system.underline = 1;
    }
    ~UnderlinedFont() {
        g_text_system.fonts[font] = held;
        g_text_system.underline = held_underline;
    }
};

// The owner of the person under the pointer, in a networked game: on the
// info view (screen 16) his name stands 40 pixels higher over page 1 and 20
// over the other pages.
TEST_F(MultiplayerScreens, TheOwnersNameRisesOverTheInfoViewsPages) {
    players(2);
    NetSession& s = g_net_session;
    std::snprintf(s.player_name[2], sizeof s.player_name[2], "%s", "Bertram");
    s.refresh_display_names();
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    const int32_t p = g_chimp_manager.spawn_chimp(2, 2, 150 * 8, 150 * 8, 8, PERSON_SPEARMAN);
    ASSERT_GT(p, 0);
    g_chimp_manager.slots[p].status = CHIMP_ACTIVE;
    g_world_view.chimp_under_mouse = p;
    const UnderlinedFont font(16);
    struct Case {
        int32_t screen, page, raise;
    };
    const Case cases[] = {
        {SCREEN_GAME, 10, 0}, {SCREEN_GAME_INFO, 1, 40}, {SCREEN_GAME_INFO, 2, 20}, {SCREEN_GAME_INFO, 11, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen * 100 + c.page);
        g_screen_state.screen = c.screen;
        g_screen_state.sub_screen = c.page;
        clear_back_pixels();
        draw_owner_name(400, 430, 1);
        EXPECT_EQ(top_touched_row(400), 430 + 12 - c.raise);
    }
    g_world_view.chimp_under_mouse = 0;
    g_chimp_manager.slots[p].status = CHIMP_FREE;
    g_game_facts = GameFacts{};
}

// Overlay 7 shows the last time the second stopwatch (the siege planner's)
// measured, whatever its value.
TEST_F(MultiplayerScreens, TheNumberOverlayShowsTheSecondStopwatch) {
    const UnderlinedFont font(15);
    const Stopwatch held = g_siege_stopwatch;
    auto drawn = [](int32_t elapsed) {
        g_siege_stopwatch.elapsed = elapsed;
        clear_back_pixels();
        find_overlay(OVERLAY_NUMBER)->draw(700, 9, 1);
        const Display& d = g_display;
        return std::count_if(d.back_pixels, d.back_pixels + d.width * d.height,
                             [](uint16_t px) { return px != UNTOUCHED; });
    };
    // Each digit more lengthens both lines (the shadow's and the text's) by
    // the blank's width, 6.
    const auto one_digit = drawn(7);
    ASSERT_GT(one_digit, 0);
    EXPECT_EQ(drawn(12345), one_digit + 4 * 2 * 6);
    EXPECT_EQ(drawn(42), one_digit + 2 * 6);
    g_siege_stopwatch = held;
}

uint32_t g_connection_now = 0;
uint32_t connection_clock() { return g_connection_now; }

// Removed by the host, the player sees the notice above the connection
// popup for 5,000 ms.
TEST_F(MultiplayerScreens, TheRemovedPlayersNoticeStaysFiveSeconds) {
    g_net_clock_source = connection_clock;
    g_connection_now = 80000;
    enter(SCREEN_MP_ENTRY);
    ASSERT_EQ(g_popup_main.open_id, POPUP_MP_CONNECT);
    NetSession& s = g_net_session;
    s.kick_notice_time = 80000;
    const int32_t band_x = g_popup_main.shown.x + 250, band_y = g_popup_main.shown.y - 40;
    auto band_drawn = [&] {
        clear_back_pixels();
        draw_popup(g_popup_main);
        const Display& d = g_display;
        return d.back_pixels[band_y * d.width + band_x] != UNTOUCHED;
    };
    g_connection_now = 85000;
    EXPECT_TRUE(band_drawn());
    EXPECT_EQ(s.kick_notice_time, 80000u);
    g_connection_now = 85001;
    EXPECT_TRUE(band_drawn()) << "drawn a last time";
    EXPECT_EQ(s.kick_notice_time, 0u);
    EXPECT_FALSE(band_drawn());
    g_net_clock_source = nullptr;
}

// The connection list's frame has its divider at x + 440, where its scroll
// bar stands beside it; the games' list likewise.
TEST_F(MultiplayerScreens, TheConnectionListsHaveTheirScrollBarsDivider) {
    enter(SCREEN_MP_ENTRY);
    const Display& d = g_display;
    const uint16_t black = d.ui_colours[COLOUR_BLACK];
    for (const int32_t popup : {POPUP_MP_CONNECT, POPUP_MP_SESSIONS}) {
        SCOPED_TRACE(popup);
        open_popup(g_popup_main, popup, 0);
        int32_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(popup_client_rect(g_popup_main, x, y, w, h));
        clear_back_pixels();
        draw_popup(g_popup_main);
        for (const int32_t row : {100, 120, 160}) EXPECT_EQ(d.back_pixels[(y + row) * d.width + x + 440], black) << row;
        EXPECT_NE(d.back_pixels[(y + 120) * d.width + x + 439], black) << "inside the list";
    }
}

// The games' list scrolls by its bar (441, 106, 20 x 158) as by its arrows:
// a press below the knob shows the next ten games, above it the ten before,
// never beyond the last ten.
TEST_F(MultiplayerScreens, TheGamesListScrollsByItsBar) {
    enter(SCREEN_MP_ENTRY);
    NetSession& s = g_net_session;
    open_popup(g_popup_main, POPUP_MP_SESSIONS, 0);
    s.session_count = 25;
    for (int32_t i = 0; i < 25; ++i) std::snprintf(s.sessions[i].name, SESSION_NAME_BYTES, "Game %d", i);
    s.session_top = 0;
    s.session_row = 3;
    int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(popup_client_rect(g_popup_main, x, y, w, h));
    auto frame = [&](int32_t event, int32_t px, int32_t py) {
        if (event != 0) g_cursor_set.set_mouse_event(px, py, event);
        else g_cursor_set.set_mouse_event(px, py, MOUSE_MOVE);
        host_.clock_ms += 16;
        g_cursor_set.update_mouse_state();
        popup_input(g_popup_main);
    };
    auto press = [&](int32_t px, int32_t py) {
        frame(MOUSE_LEFT_DOWN, px, py);
        frame(MOUSE_LEFT_UP, px, py);
        frame(0, px, py);
    };
    frame(0, 0, 0);  // the list's first pass sets its bar up
    const int32_t bar_x = x + 451, low = y + 106 + 150, high = y + 106 + 2;
    press(bar_x, low);
    EXPECT_EQ(s.session_top, 10);
    EXPECT_EQ(s.session_row, -1) << "the chosen row moved off";
    press(bar_x, low);
    EXPECT_EQ(s.session_top, 15) << "the last ten";
    press(bar_x, high);
    EXPECT_EQ(s.session_top, 5);
    open_popup(g_popup_main, -1, 0);
    s.session_count = 0;
}

// The result box of a networked game gives way to the victory screen (a
// winner) or the defeat screen 8,000 ms after it was shown.
TEST_F(MultiplayerScreens, TheResultBoxGivesWayToTheOutcomeAfterEightSeconds) {
    players(2);
    NetSession& s = g_net_session;
    s.networked = 1;
    s.local_slot = 1;
    const GameBlock held = g_lords_state.game;
    struct Case {
        int32_t winner, screen;
    };
    for (const Case c : {Case{1, SCREEN_VICTORY}, Case{2, SCREEN_DEFEAT}}) {
        SCOPED_TRACE(c.winner);
        for (int16_t& w : g_lords_state.game.winners) w = 0;
        g_lords_state.game.winners[c.winner] = 1;
        host_.clock_ms = 20000;
        show_game_result();
        g_screen_state.requested_screen = -1;
        g_screen_state.request_delay = -1;
        host_.clock_ms = 20000 + 7999;
        find_overlay(OVERLAY_MP_RESULT)->draw(400, 240, 1);
        EXPECT_EQ(g_screen_state.requested_screen, -1);
        EXPECT_TRUE(overlay_visible(OVERLAY_MP_RESULT));
        host_.clock_ms = 20000 + 8000;
        find_overlay(OVERLAY_MP_RESULT)->draw(400, 240, 1);
        EXPECT_EQ(g_screen_state.requested_screen, c.screen);
        EXPECT_FALSE(overlay_visible(OVERLAY_MP_RESULT));
    }
    g_lords_state.game = held;
}

TEST_F(MultiplayerScreens, WhenTheHostGoesTheGameEndsAndTheConnectionScreenNamesHim) {
    players(2);
    NetSession& s = g_net_session;
    s.networked = 1;
    s.game_started = 1;
    s.local_slot = 2;
    s.local_dpid = 12;
    s.host_dpid = 11;
    std::snprintf(s.player_name[1], sizeof s.player_name[1], "%s", "Hostly");
    s.refresh_display_names();
    g_game_notices.clear();
    end_session_host_gone(s);
    EXPECT_EQ(s.networked, 2);
    EXPECT_NE(s.end_line_time, 0u);
    EXPECT_STREQ(s.end_line_name, "Hostly");
    // The leave question answered yes, as every machine the host left does.
    drain_game_notices();
    EXPECT_EQ(s.networked, 0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MP_ENTRY);
    enter(SCREEN_MP_ENTRY);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MP_CONNECT);
    EXPECT_NE(s.end_line_time, 0u) << "the connection screen still names the host";
    g_game_notices.clear();
}

// A player the others removed (his machine stood still past their drop
// limit) leaves for the connection screen, which says so: the removal
// notice above it and, under its title, his own name with the reason, not
// that the host left.
TEST_F(MultiplayerScreens, ARemovedPlayersConnectionScreenSaysHeWasDropped) {
    players(3);
    NetSession& s = g_net_session;
    s.networked = 1;
    s.game_started = 1;
    s.local_slot = 3;
    s.local_dpid = 13;
    s.host_dpid = 11;
    std::snprintf(s.player_name[1], sizeof s.player_name[1], "%s", "Hostly");
    std::snprintf(s.player_name[3], sizeof s.player_name[3], "%s", "Cedric");
    s.refresh_display_names();
    g_game_notices.clear();
    testing::internal::CaptureStderr();
    leave_removed_game(s, DROP_REASON_TIMED_OUT);
    testing::internal::GetCapturedStderr();
    drain_game_notices();
    EXPECT_EQ(s.networked, 0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MP_ENTRY);
    enter(SCREEN_MP_ENTRY);
    ASSERT_EQ(g_popup_main.open_id, POPUP_MP_CONNECT);
    EXPECT_NE(s.kick_notice_time, 0u);
    EXPECT_NE(s.end_line_time, 0u);
    EXPECT_STREQ(s.end_line_name, "Cedric");
    EXPECT_EQ(s.end_line_text, 62) << "has been dropped.";
    EXPECT_EQ(s.slot_dpid[3], -1) << "the session is closed";
    // The notice's band is drawn above the popup.
    clear_back_pixels();
    draw_popup(g_popup_main);
    const Display& d = g_display;
    EXPECT_NE(d.back_pixels[(g_popup_main.shown.y - 40) * d.width + g_popup_main.shown.x + 250], UNTOUCHED);
    g_game_notices.clear();
}

}  // namespace
}  // namespace vk
