// The session's own rules: heartbeats and the latency, pings, the lock-step
// gate, the session and lobby commands and the command line.
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/chat.h"
#include "net/chore_types.h"
#include "net/game_notices.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "net/session_commands.h"
#include "people/chimps.h"
#include "platform/files/file_paths.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

struct Session : ::testing::Test {
    std::unique_ptr<NetSession> s = std::make_unique<NetSession>();
    int32_t saved_tick = tick_counter;
    GameBlock saved_game = g_lords_state.game;
    void SetUp() override {
        s->networked = 1;
        s->local_slot = 1;
        s->local_dpid = 11;
        s->host_dpid = 11;
        s->is_host = 1;
        s->slot_dpid[1] = 11;
        s->slot_dpid[2] = 12;
        s->slot_dpid[3] = 13;
    }
    void TearDown() override {
        tick_counter = saved_tick;
        g_lords_state.game = saved_game;
    }
    void set_average(int32_t ticks) {
        for (int32_t k = 1; k <= 3; ++k) s->ping[k].average_ticks = ticks;
    }
};

TEST_F(Session, LatencySettlesAtThePingTarget) {
    // Average half round trip in ticks -> where the latency settles from 35.
    const int32_t cases[][2] = {{0, 20}, {1, 20}, {2, 25}, {10, 37}, {30, 50}};
    for (const auto& c : cases) {
        s->chore_latency = 35;
        s->heartbeat_count = 0;
        set_average(c[0]);
        for (int32_t i = 0; i < 7 * 20; ++i) s->send_heartbeat(CHORE_HEARTBEAT);
        EXPECT_EQ(s->chore_latency, c[1]) << "half round trip " << c[0];
    }
}

TEST_F(Session, LatencyFallsByOneEverySeventhHeartbeat) {
    s->chore_latency = 35;
    set_average(1);
    for (int32_t i = 0; i < 6; ++i) s->send_heartbeat(CHORE_HEARTBEAT);
    EXPECT_EQ(s->chore_latency, 35);
    s->send_heartbeat(CHORE_HEARTBEAT);
    EXPECT_EQ(s->chore_latency, 34);
    for (int32_t i = 0; i < 6; ++i) s->send_heartbeat(CHORE_HEARTBEAT);
    EXPECT_EQ(s->chore_latency, 34);
    s->send_heartbeat(CHORE_HEARTBEAT);
    EXPECT_EQ(s->chore_latency, 33);
}

TEST_F(Session, AReportedLagLiftsTheLatencyByFiveAHeartbeat) {
    tick_counter = 500;
    s->chore_latency = 20;
    const int32_t expected[] = {25, 30, 35, 40, 45, 50, 50};
    for (int32_t want : expected) {
        s->on_heartbeat(2, 500, 40);
        EXPECT_EQ(s->chore_latency, want);
    }
    // A lag beyond what an honest machine reports counts as 45.
    s->chore_latency = 50;
    s->on_heartbeat(2, 500, 127);
    EXPECT_EQ(s->chore_latency, 55);
    s->on_heartbeat(2, 500, 127);
    EXPECT_EQ(s->chore_latency, 55);
}

TEST_F(Session, TheFirstReplyFillsEverySampleAndAStaleOneOnlyNotesTheTime) {
    // The first reply after the per-game reset fills all five samples of its
    // player: the average is that reply.
    s->game_started = 1;
    s->session_speed = 40;
    s->ping[2].sequence = 9;
    s->ping[2].sent_ms = 1000;
    s->on_ping(2, true, 9, 1200);  // 100 ms each way: 4 ticks at 40 a second
    EXPECT_EQ(s->ping[2].average_ms, 100);
    EXPECT_EQ(s->ping[2].average_ticks, 4);
    EXPECT_EQ(s->ping[2].answered, 1);
    s->on_ping(2, true, 8, 1500);
    EXPECT_EQ(s->ping[2].last_reply_ms, 1500u);
    EXPECT_EQ(s->ping[2].average_ms, 100);
    // The samples' write position is one for every player: another
    // player's first reply takes only position 0 of his samples (the others
    // still 0), and the next reply of either player position 1 of his.
    s->ping[3].sequence = 9;
    s->ping[3].sent_ms = 1000;
    s->on_ping(3, true, 9, 1050);  // 25 ms each way
    EXPECT_EQ(s->ping[3].average_ms, 25 / 5);
    s->ping[2].sequence = 10;
    s->ping[2].sent_ms = 2000;
    s->on_ping(2, true, 10, 2400);  // 200 ms each way: 8 ticks
    EXPECT_EQ(s->ping[2].average_ms, (4 * 100 + 200) / 5);
    EXPECT_EQ(s->ping[2].average_ticks, (4 * 4 + 8) / 5);
    EXPECT_EQ(s->ping[2].sample_ms[1], 200) << "position 1: slot 3's reply took position 0";
    EXPECT_EQ(s->ping[2].sample_ms[0], 100);
    s->ping[3].sequence = 10;
    s->ping[3].sent_ms = 2000;
    s->on_ping(3, true, 10, 2050);
    EXPECT_EQ(s->ping[3].sample_ms[2], 25);
    EXPECT_EQ(s->ping[3].average_ms, 2 * 25 / 5);
    // Every position taken, the next goes back to the first.
    for (int32_t seq = 11; seq <= 12; ++seq) {
        s->ping[2].sequence = seq;
        s->ping[2].sent_ms = 3000;
        s->on_ping(2, true, seq, 3100);
    }
    s->ping[3].sequence = 13;
    s->ping[3].sent_ms = 4000;
    s->on_ping(3, true, 13, 4100);  // 50 ms each way
    EXPECT_EQ(s->ping[3].sample_ms[0], 50);
    EXPECT_EQ(s->ping[3].average_ms, (50 + 25) / 5);
}

TEST_F(Session, TheGateWaitsForTheSlowestPeersHeartbeat) {
    s->game_started = 1;
    tick_counter = 100;
    s->stream_tick[2] = 90;
    s->stream_tick[3] = 85;
    // Ticks at counters 100..103 may run: the counter reaches 85 + 19 = 104
    // and no further, so lord 3's next command (85 + 20 at the least) comes
    // while its tick is still ahead.
    EXPECT_EQ(s->gate_ticks_allowed(), 4);
    EXPECT_FALSE(s->holds_gate(3));
    s->stream_tick[3] = 80;
    EXPECT_EQ(s->gate_ticks_allowed(), 0);
    EXPECT_TRUE(s->holds_gate(3)) << "80 + 19 = 99: the clock is past it";
    EXPECT_FALSE(s->holds_gate(2));
    // A player gone is not waited for: 90 + 19 = 109.
    s->peer_gone[3] = 1;
    EXPECT_EQ(s->gate_ticks_allowed(), 9);
    EXPECT_FALSE(s->holds_gate(3));
    // Before his first heartbeat a player's stream is at tick 0: the clock
    // reaches 19 and no further.
    s->peer_gone[3] = 0;
    s->stream_tick[2] = s->stream_tick[3] = -1;
    tick_counter = 18;
    EXPECT_EQ(s->gate_ticks_allowed(), 1);
    EXPECT_FALSE(s->holds_gate(3));
    tick_counter = 19;
    EXPECT_EQ(s->gate_ticks_allowed(), 0);
    EXPECT_TRUE(s->holds_gate(3));
}

// Runs an immediate command as if received from the id.
void receive(NetSession& s, int32_t type, int32_t from, const std::vector<uint8_t>& payload) {
    s.receive_chore(type, from, 0, payload.data(), static_cast<int32_t>(payload.size()));
}

std::vector<uint8_t> name_payload(int32_t slot, const char* name) {
    std::vector<uint8_t> p(254, 0);
    p[0] = static_cast<uint8_t>(slot);
    std::memcpy(p.data() + 4, name, std::strlen(name));
    return p;
}

TEST_F(Session, APlayerNamesItsOwnSlotOnly) {
    receive(*s, CHORE_PLAYER_NAME, 12, name_payload(2, "Aldith"));
    EXPECT_STREQ(s->player_name[2], "Aldith");
    EXPECT_STREQ(s->display_name[2], "Aldith");
    EXPECT_EQ(s->name_received[2], 1);
    EXPECT_EQ(s->protocol_faults, 0);
    // Slot 3 named by the player of slot 2: refused, counted.
    receive(*s, CHORE_PLAYER_NAME, 12, name_payload(3, "Impostor"));
    EXPECT_STREQ(s->player_name[3], "");
    EXPECT_EQ(s->name_received[3], 0);
    EXPECT_EQ(s->protocol_faults, 1);
    // A name without its terminator ends at the field's end.
    std::vector<uint8_t> full(254, 'x');
    full[0] = 2;
    full[1] = full[2] = full[3] = 0;
    receive(*s, CHORE_PLAYER_NAME, 12, full);
    EXPECT_EQ(std::strlen(s->player_name[2]), 249u);
}

// Two copies of the game on one machine read one settings file: both
// players bring the same name. The names the screens show tell them apart:
// a name that a lower slot already shows (letter case and blanks at either
// end aside) takes the slot's number after it, and should that too be a
// lower slot's name, a count after the number.
TEST_F(Session, PlayersOfOneNameAreToldApartByTheirSlots) {
    const std::string long_name(249, 'x');
    struct Case {
        const char* what;
        std::vector<std::string> names, shown;  // slots 1..n
    };
    const Case cases[] = {
        {"two copies", {"Tester", "Tester"}, {"Tester", "Tester (2)"}},
        {"three copies", {"Tester", "Tester", "Tester"}, {"Tester", "Tester (2)", "Tester (3)"}},
        {"another name between", {"Tester", "Bob", "tester "}, {"Tester", "Bob", "tester (3)"}},
        {"all different", {"Osric", "Aldith", "Wulfric"}, {"Osric", "Aldith", "Wulfric"}},
        {"the first slot empty", {"", "Tester", "Tester"}, {"", "Tester", "Tester (3)"}},
        {"a lower slot named as the number would make it",
         {"Tester (3)", "Tester", "Tester"},
         {"Tester (3)", "Tester", "Tester (3-2)"}},
        {"a full-length name", {long_name, long_name}, {long_name, std::string(245, 'x') + " (2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = std::make_unique<NetSession>();
        for (size_t k = 0; k < c.names.size(); ++k)
            std::snprintf(m->player_name[k + 1], NET_NAME_BYTES, "%s", c.names[k].c_str());
        m->refresh_display_names();
        for (size_t k = 0; k < c.shown.size(); ++k) EXPECT_EQ(m->display_name[k + 1], c.shown[k]) << "slot " << k + 1;
        for (size_t k = c.names.size() + 1; k <= MAX_PLAYER_SLOTS; ++k) EXPECT_STREQ(m->display_name[k], "");
    }
}

// The names shown are derived alike on every machine: the players' names
// reach the machines in different orders (each names itself at once, the
// others' names come by the network), and all show the same names.
TEST_F(Session, EveryMachineShowsTheSameNamesWhateverOrderTheyArriveIn) {
    auto other = std::make_unique<NetSession>();
    other->networked = 1;
    other->local_slot = 2;
    other->local_dpid = 12;
    other->host_dpid = 11;
    for (int32_t k = 1; k <= 3; ++k) other->slot_dpid[k] = s->slot_dpid[k];
    receive(*s, CHORE_PLAYER_NAME, 11, name_payload(1, "Tester"));
    receive(*s, CHORE_PLAYER_NAME, 12, name_payload(2, "Tester"));
    receive(*s, CHORE_PLAYER_NAME, 13, name_payload(3, "Tester"));
    receive(*other, CHORE_PLAYER_NAME, 13, name_payload(3, "Tester"));
    receive(*other, CHORE_PLAYER_NAME, 12, name_payload(2, "Tester"));
    EXPECT_STREQ(other->display_name[2], "Tester") << "the lowest of its name so far";
    receive(*other, CHORE_PLAYER_NAME, 11, name_payload(1, "Tester"));
    for (const NetSession* m : {s.get(), other.get()}) {
        EXPECT_STREQ(m->display_name[1], "Tester");
        EXPECT_STREQ(m->display_name[2], "Tester (2)");
        EXPECT_STREQ(m->display_name[3], "Tester (3)");
        EXPECT_STREQ(m->player_name[2], "Tester") << "the player's own name stays as he sent it";
    }
}

// In the game setup a player who leaves takes his name with him: the next
// of that name shows it plain again. Once the game runs, one who leaves
// keeps the name shown (the results list him), and so do the others.
TEST_F(Session, TheNamesShownFollowTheSetupAndStayOnceTheGameRuns) {
    for (int32_t k = 1; k <= 3; ++k) std::snprintf(s->player_name[k], NET_NAME_BYTES, "Tester");
    s->refresh_display_names();
    s->drop_player(1);
    EXPECT_STREQ(s->display_name[1], "");
    EXPECT_STREQ(s->display_name[2], "Tester");
    EXPECT_STREQ(s->display_name[3], "Tester (3)");

    std::snprintf(s->player_name[1], NET_NAME_BYTES, "Tester");
    s->slot_dpid[1] = 11;
    s->refresh_display_names();
    s->game_started = 1;
    s->player_name[2][0] = 0;  // his lord gone, as a quit at its tick leaves it
    s->refresh_display_names();
    EXPECT_STREQ(s->display_name[1], "Tester");
    EXPECT_STREQ(s->display_name[2], "Tester (2)");
    EXPECT_STREQ(s->display_name[3], "Tester (3)");
}

// A line on the message line names its player as shown: a line of the
// second copy's player, posted while his name was still alone, shows the
// number once the first copy's name arrives.
TEST_F(Session, TheMessageLineNamesThePlayerAsShown) {
    NetSession& g = g_net_session;
    const auto held = std::make_unique<NetSession>(g);
    g = NetSession{};
    clear_messages();
    g.networked = 1;
    g.local_slot = 2;
    g.slot_dpid[1] = 11;
    g.slot_dpid[2] = 12;
    std::snprintf(g.player_name[2], NET_NAME_BYTES, "Tester");
    g.refresh_display_names();
    std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "has left the game.");
    post_message(2, 0);
    EXPECT_STREQ(message_entry_back(0).sender_name, "Tester");
    std::snprintf(g.player_name[1], NET_NAME_BYTES, "Tester");
    g.refresh_display_names();
    EXPECT_STREQ(message_entry_back(0).sender_name, "Tester (2)");
    clear_messages();
    g = *held;
}

// The host removes a player: only the removed machine leaves, and it leaves
// the game as the leave question answered yes would; nobody else may remove.
TEST_F(Session, TheRemovedPlayerAloneLeavesTheGame) {
    s->is_host = 0;
    s->local_slot = 2;
    s->local_dpid = 12;
    g_game_notices.clear();
    const std::vector<uint8_t> slot3 = {3, 0, 0, 0}, slot2 = {2, 0, 0, 0};
    receive(*s, CHORE_KICK_PLAYER, 11, slot3);
    EXPECT_EQ(s->networked, 1);
    EXPECT_EQ(g_game_notices.count, 0);
    receive(*s, CHORE_KICK_PLAYER, 13, slot2);  // from a player, not the host
    EXPECT_EQ(s->networked, 1);
    EXPECT_EQ(s->protocol_faults, 1);
    EXPECT_EQ(g_game_notices.count, 0);
    receive(*s, CHORE_KICK_PLAYER, 11, slot2);
    EXPECT_EQ(s->networked, 2);
    GameNotice n;
    ASSERT_TRUE(g_game_notices.take(n));
    EXPECT_EQ(n.kind, NOTICE_ANSWER_YES);
    EXPECT_EQ(n.args[0], 7);  // the leave question
    g_game_notices.clear();
}

TEST_F(Session, AJoinOutsideANetworkedGameMakesTheLocalPlayerLordOne) {
    s->networked = 0;
    s->local_slot = 0;
    s->ring.chore_params[0] = 0;
    ASSERT_EQ(s->queue_chore(CHORE_JOIN), 1);
    EXPECT_EQ(s->local_slot, 1);
    EXPECT_EQ(s->slot_dpid[1], 1);
    for (int32_t k = 2; k <= 8; ++k) EXPECT_EQ(s->slot_dpid[k], -1);
}

std::vector<uint8_t> ready_payload(int32_t ready, int32_t host, const std::vector<int32_t>& teams) {
    std::vector<uint8_t> p(44, 0);
    p[0] = static_cast<uint8_t>(ready);
    p[4] = static_cast<uint8_t>(host);
    for (size_t k = 0; k < teams.size(); ++k) p[8 + 4 * k] = static_cast<uint8_t>(teams[k]);
    return p;
}

TEST_F(Session, ReadyAndTeamsFromAPlayerAndFromTheHost) {
    const std::vector<int32_t> teams = {0, 1, 1, 2, 2, 3, 3, 4, 4};
    for (int32_t k = 0; k <= 8; ++k) s->lobby_team[k] = k;
    // A player: its own switch only.
    s->is_host = 0;
    s->local_slot = 3;
    s->local_dpid = 13;
    receive(*s, CHORE_READY_TEAMS, 12, ready_payload(1, 0, teams));
    EXPECT_EQ(s->ready[2], 1);
    EXPECT_EQ(s->lobby_team[2], 2);
    // The host: the switch and everyone's teams.
    receive(*s, CHORE_READY_TEAMS, 11, ready_payload(1, 1, teams));
    EXPECT_EQ(s->ready[1], 1);
    EXPECT_EQ(s->lobby_team[3], 2);
    EXPECT_EQ(g_lords_state.game.teams[4], 2);
    EXPECT_EQ(s->protocol_faults, 0);
    // A player that says it is the host: refused.
    receive(*s, CHORE_READY_TEAMS, 12, ready_payload(0, 1, {0, 8, 8, 8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(s->ready[2], 1);
    EXPECT_EQ(s->lobby_team[3], 2);
    EXPECT_EQ(s->protocol_faults, 1);
}

TEST_F(Session, HostCommandsFromAnotherPlayerAreRefused) {
    s->is_host = 0;
    s->local_slot = 2;
    s->local_dpid = 12;
    std::vector<uint8_t> map(84, 0);
    std::memcpy(map.data() + 4, "Valley", 6);
    receive(*s, CHORE_LOBBY_MAP, 13, map);
    EXPECT_STREQ(s->map_name, "");
    EXPECT_EQ(s->protocol_faults, 1);
    receive(*s, CHORE_LOBBY_MAP, 11, map);
    EXPECT_STREQ(s->map_name, "Valley");
    // Index -1 empties the name.
    std::vector<uint8_t> none(84, 0);
    none[0] = none[1] = none[2] = none[3] = 0xFF;
    receive(*s, CHORE_LOBBY_MAP, 11, none);
    EXPECT_STREQ(s->map_name, "");
    // A slot assigned by anyone but the host is not taken.
    const std::vector<uint8_t> slot5 = {5, 0, 0, 0};
    receive(*s, CHORE_ASSIGN_SLOT, 13, slot5);
    EXPECT_EQ(s->local_slot, 2);
    receive(*s, CHORE_ASSIGN_SLOT, 11, slot5);
    EXPECT_EQ(s->local_slot, 5);
}

TEST_F(Session, ARemapToTheSameSlotOnlyMarksIt) {
    s->saved_slot_dpid[2] = 40;
    receive(*s, CHORE_SLOT_REMAP, 12, {2, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_EQ(s->slot_remapped[2], 1);
    EXPECT_EQ(s->save_slot_claimed[2], 1);
    EXPECT_EQ(s->slot_dpid[2], 12);
    // A remap of another player's slot breaks the protocol.
    receive(*s, CHORE_SLOT_REMAP, 12, {3, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(s->slot_remapped[3], 0);
    EXPECT_EQ(s->protocol_faults, 1);
}

TEST_F(Session, TeamsAreValidWithAtMostTwoPlayersEach) {
    g_lords_state.game.teams[1] = 1;
    g_lords_state.game.teams[2] = 1;
    g_lords_state.game.teams[3] = 2;
    EXPECT_EQ(s->count_teams_if_valid(), 2);
    EXPECT_EQ(s->team_mate_slot(1), 2);
    EXPECT_EQ(s->team_mate_slot(3), 0);
    g_lords_state.game.teams[3] = 1;
    EXPECT_EQ(s->count_teams_if_valid(), 0);
}

TEST_F(Session, TheCommandLineConnectFillsTheAddressAndPortFields) {
    g_edit_fields.set_text_field(6, "");
    s->parse_launch_args("valdremark +connect 127.0.0.1:2300 +name \"Sir Hugh\"");
    EXPECT_EQ(s->command_line_mode, 1);
    EXPECT_STREQ(g_edit_fields.text_field_text(5), "127.0.0.1:2300");
    EXPECT_STREQ(g_edit_fields.text_field_text(6), "2300");
    EXPECT_EQ(s->command_line_port, 2300);
    EXPECT_STREQ(s->name_option, "Sir Hugh");
    EXPECT_EQ(s->entry_popup, 21);
    // Without a colon the port field stays as it was.
    g_edit_fields.set_text_field(6, "4000");
    s->parse_launch_args("+connect 127.0.0.1");
    EXPECT_STREQ(g_edit_fields.text_field_text(5), "127.0.0.1");
    EXPECT_STREQ(g_edit_fields.text_field_text(6), "4000");
    EXPECT_EQ(s->command_line_port, 0);
}

TEST_F(Session, TheAddressHistoryKeepsFourInTheOrderTyped) {
    struct Case {
        std::vector<const char*> typed;
        const char* kept[4];
    };
    const Case cases[] = {
        // The first empty entry takes a new address.
        {{"10.0.0.1", "10.0.0.2"}, {"10.0.0.1", "10.0.0.2", "", ""}},
        // The same address again, in another case, is kept once where it was.
        {{"host.example", "10.0.0.2", "HOST.Example"}, {"host.example", "10.0.0.2", "", ""}},
        // A fifth distinct address drops the first one and comes last.
        {{"a1", "a2", "a3", "a4", "a5"}, {"a2", "a3", "a4", "a5"}},
        // One already kept changes nothing even when all four are used.
        {{"a1", "a2", "a3", "a4", "A2"}, {"a1", "a2", "a3", "a4"}},
        // An entry holds at most 19 characters; an empty address is not kept.
        {{"", "0123456789abcdefghijkl"}, {"0123456789abcdefghi", "", "", ""}},
    };
    for (const Case& c : cases) {
        std::memset(s->address_history, 0, sizeof s->address_history);
        for (const char* a : c.typed) s->remember_address(a);
        for (int i = 0; i < 4; ++i) EXPECT_STREQ(s->address_history[i], c.kept[i]) << c.typed.back() << " " << i;
    }
}

TEST_F(Session, WireTextAndFileNamesAreMadeSafe) {
    char text[8] = {'a', 1, 'b', 'c', 'd', 'e', 'f', 'g'};
    clean_wire_text(text, 8);
    EXPECT_STREQ(text, "a bcdef");
    EXPECT_TRUE(wire_file_name_ok("Green Valley_2"));
    EXPECT_FALSE(wire_file_name_ok("../saves/x"));
    EXPECT_FALSE(wire_file_name_ok("maps\\x"));
    EXPECT_FALSE(wire_file_name_ok(""));
}

// What the session sends, by type, with its payload.
struct Sent {
    int32_t type, tick, destination;
    std::vector<uint8_t> payload;
};
void record_sent(void* context, int32_t type, int32_t tick, const uint8_t* payload, int32_t length,
                 int32_t destination) {
    static_cast<std::vector<Sent>*>(context)->push_back(
        {type, tick, destination, std::vector<uint8_t>(payload, payload + length)});
}

// The parameters a save command was queued with.
int32_t g_save_params[3] = {};
int32_t g_save_queued = 0;
void note_save_params(NetSession& s) {
    if (s.ring.chore_mode != CHORE_PACK) return;
    std::memcpy(g_save_params, s.ring.chore_params, sizeof g_save_params);
    ++g_save_queued;
}

TEST_F(Session, TheHostsAutosaveCarriesTheTickAndThePersonTablesChecksum) {
    static ChoreHandler table[CHORE_TYPE_COUNT];
    std::memcpy(table, chore_handler_table, sizeof table);
    table[CHORE_SAVE_GAME] = note_save_params;
    s->handlers = table;
    static Chimp kept[CHIMP_SLOTS];
    std::memcpy(kept, g_chimp_manager.slots, sizeof kept);
    // Every person record zero but the table's last word, 0x80000001: the
    // sum rotated left once after adding it is 3.
    std::memset(g_chimp_manager.slots, 0, sizeof g_chimp_manager.slots);
    uint8_t* last = reinterpret_cast<uint8_t*>(g_chimp_manager.slots) + sizeof g_chimp_manager.slots - 4;
    last[0] = 0x01;
    last[3] = 0x80;
    EXPECT_EQ(chimp_table_checksum(), 3);
    tick_counter = 4321;
    s->chore_latency = 20;
    // {minutes, ms since the last autosave, saves made}.
    const uint32_t cases[][3] = {{10, 600001, 1}, {10, 599000, 0}, {0, 6000000, 0}, {5, 300001, 1}};
    for (const auto& c : cases) {
        g_save_queued = 0;
        std::memset(g_save_params, 0, sizeof g_save_params);
        s->autosave_minutes = static_cast<int32_t>(c[0]);
        s->autosave_clock = net_clock_ms() - c[1];
        s->autosave_tick();
        EXPECT_EQ(g_save_queued, static_cast<int32_t>(c[2])) << c[0] << " " << c[1];
        if (c[2] == 0) continue;
        EXPECT_EQ(g_save_params[0], 4321);
        EXPECT_EQ(g_save_params[1], 3);
        EXPECT_EQ(g_save_params[2], 1);
        EXPECT_STREQ(s->save_name, "autosave");
    }
    std::memcpy(g_chimp_manager.slots, kept, sizeof kept);
}

TEST_F(Session, OnlyAPlayerWithALordAnswersTheRequestForNamesAndVersions) {
    std::vector<Sent> sent;
    s->packet_sink = record_sent;
    s->packet_sink_context = &sent;
    s->is_host = 0;
    s->local_dpid = 13;
    g_edit_fields.set_text_field(FIELD_PLAYER_NAME, "Edith");
    // Still waiting for its slot: the request answers another player's join.
    s->local_slot = 0;
    receive(*s, CHORE_REQUEST_PLAYER_INFO, 11, {});
    EXPECT_TRUE(sent.empty());
    // With its lord: the version, then the name under its own slot.
    s->local_slot = 3;
    receive(*s, CHORE_REQUEST_PLAYER_INFO, 11, {});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, CHORE_VERSION);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0x14, 0x00, 0x03, 0x00}));  // 196,628 = 0x030014
    EXPECT_EQ(sent[1].type, CHORE_PLAYER_NAME);
    ASSERT_EQ(sent[1].payload.size(), 254u);
    EXPECT_EQ(std::vector<uint8_t>(sent[1].payload.begin(), sent[1].payload.begin() + 9),
              (std::vector<uint8_t>{3, 0, 0, 0, 'E', 'd', 'i', 't', 'h'}));
}

// A saved game offered by the host: a client with the same file (its header's
// tick and checksum too) stays quiet, any other answers that it lacks it.
class SaveCheck : public test::ScratchFolder {
protected:
    std::unique_ptr<NetSession> s = std::make_unique<NetSession>();
    std::vector<Sent> sent;
    SaveHeaderValues kept_values = g_save_file_reader.game;
    void SetUp() override {
        test::ScratchFolder::SetUp();
        std::filesystem::create_directories("saves");
        write_save("keep", 12000, 0x1234567);
        s->networked = 1;
        s->local_slot = 2;
        s->local_dpid = 12;
        s->host_dpid = 11;
        s->slot_dpid[1] = 11;
        s->slot_dpid[2] = 12;
        s->packet_sink = record_sent;
        s->packet_sink_context = &sent;
    }
    void TearDown() override {
        g_save_file_reader.game = kept_values;
        test::ScratchFolder::TearDown();
    }
    static void write_save(const char* name, uint32_t tick, uint32_t checksum) {
        g_save_file_reader.game.save_check_tick = tick;
        g_save_file_reader.game.save_check_sum = checksum;
        const std::string file = std::string(name) + ".msv";
        ASSERT_TRUE(g_file_paths.make_data_path(FOLDER_SAVES, file.c_str()));
        ASSERT_EQ(g_save_file_reader.write_saved_game(SaveChunkTable::empty()), SAVE_OK);
    }
    static std::vector<uint8_t> check_payload(const char* name, int32_t entry, int32_t tick, int32_t checksum) {
        std::vector<uint8_t> p(92, 0);
        std::memcpy(p.data(), name, std::strlen(name));
        for (int32_t i = 0; i < 4; ++i) {
            p[static_cast<size_t>(80 + i)] = static_cast<uint8_t>(entry >> (8 * i));
            p[static_cast<size_t>(84 + i)] = static_cast<uint8_t>(tick >> (8 * i));
            p[static_cast<size_t>(88 + i)] = static_cast<uint8_t>(checksum >> (8 * i));
        }
        return p;
    }
};

TEST_F(SaveCheck, AClientAnswersWhenItsSaveIsMissingOrItsHeaderDiffers) {
    struct Case {
        const char* name;
        int32_t tick, checksum;
        bool missing;
    };
    const Case cases[] = {
        {"keep", 12000, 0x1234567, false},
        {"keep", 12001, 0x1234567, true},
        {"keep", 12000, 0x1234568, true},
        {"gone", 12000, 0x1234567, true},
    };
    for (const Case& c : cases) {
        sent.clear();
        const std::vector<uint8_t> p = check_payload(c.name, 7, c.tick, c.checksum);
        ASSERT_EQ(s->receive_chore(CHORE_SAVE_CHECK, 11, 0, p.data(), static_cast<int32_t>(p.size())), 1);
        if (!c.missing) {
            EXPECT_TRUE(sent.empty()) << c.name << " " << c.tick;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.name << " " << c.tick << " " << c.checksum;
        EXPECT_EQ(sent[0].type, CHORE_SAVE_MISSING);
        EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{0, 0, 0, 0, 7, 0, 0, 0}));
    }
}

// The host offers the save at the entry it names: that file of the list of
// saves it shows, with its own header's tick and checksum, whatever it
// saved last.
TEST_F(SaveCheck, TheHostOffersTheListedSaveWithItsOwnHeader) {
    write_save("other", 300, 0x77);
    s->is_host = 1;
    s->local_slot = 1;
    s->local_dpid = 11;
    std::snprintf(s->save_name, sizeof s->save_name, "other");
    s->save_header_tick = 5;
    s->save_header_checksum = 6;
    FilePaths& p = g_file_paths;
    ASSERT_EQ(p.list_files((std::string(data_folder_prefix(FOLDER_SAVES)) + "*.msv").c_str()), 2);
    for (int32_t entry = 0; entry < 2; ++entry) {
        sent.clear();
        s->ring.chore_params[0] = entry;
        ASSERT_EQ(s->queue_chore(CHORE_SAVE_CHECK), 1);
        ASSERT_EQ(sent.size(), 1u);
        const bool keep = std::string(p.file_list[entry]) == "keep";
        EXPECT_EQ(sent[0].payload,
                  keep ? check_payload("keep", entry, 12000, 0x1234567) : check_payload("other", entry, 300, 0x77))
            << p.file_list[entry];
    }
    // An entry past the list names no file.
    sent.clear();
    s->ring.chore_params[0] = 2;
    ASSERT_EQ(s->queue_chore(CHORE_SAVE_CHECK), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, check_payload("", 2, 0, 0));
}

}  // namespace
}  // namespace vk
