// The frame duties of a networked game: heartbeats go out every frame the
// game's ticks may run (whatever the screen, whether a tick ran or not),
// none while a resynchronisation or a save holds the ticks but one telling
// the tick it holds them at; and the lag
// rules judge each player by his heartbeats: the host warns about a player
// silent for more than 10 s and drops him after 60 s, a client gives up
// only on a silent host.
#include "buildings/game_tick.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "net/packets.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace vk {
namespace {

// A link that keeps what is sent and dropped, and hands out queued packets.
class RecordingLink final : public NetLink {
public:
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::pair<int32_t, int32_t>> dropped;  // id, reason
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> incoming;
    size_t next_incoming = 0;

    int32_t local_id() const override { return 1; }
    int32_t host_id() const override { return 1; }
    int32_t send(int32_t, int32_t, const uint8_t* data, int32_t length) override {
        sent.emplace_back(data, data + length);
        return 1;
    }
    int32_t poll(LinkEvent& event) override {
        if (next_incoming >= incoming.size()) return 0;
        const auto& [from, bytes] = incoming[next_incoming++];
        event = LinkEvent{};
        event.kind = LinkEventKind::Packet;
        event.from = from;
        event.data = bytes.data();
        event.length = static_cast<int32_t>(bytes.size());
        return 1;
    }
    void drop_peer(int32_t id, int32_t reason) override { dropped.emplace_back(id, reason); }
    void set_joinable(int32_t) override {}
    int64_t bytes_sent() const override { return 0; }
    void close(int32_t) override {}

    int32_t count_of(int32_t first_byte) const {
        int32_t n = 0;
        for (const auto& p : sent) n += !p.empty() && p[0] == first_byte ? 1 : 0;
        return n;
    }
};

// A running game of three players, lord k being id k, seen by lord 1, the
// host, through the link given.
void host_of_three(NetSession& session, RecordingLink& through) {
    session.networked = 1;
    session.game_started = 1;
    session.link = &through;
    session.is_host = 1;
    session.local_slot = 1;
    session.local_dpid = 1;
    session.host_dpid = 1;
    for (int32_t k = 1; k <= 3; ++k) session.slot_dpid[k] = k;
}

// Three players in a running game: lord k is id k; this machine is lord 1,
// the host, unless a test makes it a client.
class LagRules : public ::testing::Test {
protected:
    std::unique_ptr<NetSession> session_ = std::make_unique<NetSession>();
    NetSession& s = *session_;
    RecordingLink link;
    int32_t saved_tick = tick_counter;
    GameFacts saved_facts = g_game_facts;

    void SetUp() override {
        tick_counter = 500;
        host_of_three(s, link);
        s.chore_latency = 20;
        g_game_notices.clear();
        // No game view of an earlier test makes the lobby a game.
        g_game_facts = GameFacts{};
    }
    void TearDown() override {
        s.link = nullptr;
        tick_counter = saved_tick;
        g_game_facts = saved_facts;
        g_game_notices.clear();
    }
    void be_client_of_host_1() {
        s.is_host = 0;
        s.local_slot = 2;
        s.local_dpid = 2;
    }
};

TEST_F(LagRules, TheHostWarnsAfterTenSecondsOfSilenceAndDropsAfterSixty) {
    const uint32_t base = 100000;
    s.heard_ms[2] = base;
    const struct {
        uint32_t silent_ms;
        int32_t warnings, dropped;
    } steps[] = {
        {10000, 0, 0},  // exactly 10 s: not yet
        {10001, 1, 0},  // the warning, once
        {30000, 1, 0},  // no second warning while one is open
        {60000, 1, 0},  // exactly 60 s: still in the game
        {60001, 1, 1},  // dropped as timed out
    };
    for (const auto& step : steps) {
        s.heard_ms[3] = base + step.silent_ms;  // lord 3 speaks all along
        s.judge_lag(base + step.silent_ms);
        EXPECT_EQ(link.count_of(CHORE_LAG_WARNING), step.warnings) << step.silent_ms;
        EXPECT_EQ(static_cast<int32_t>(link.dropped.size()), step.dropped) << step.silent_ms;
    }
    EXPECT_EQ(s.lag_warning_slot, 2);
    ASSERT_EQ(link.dropped.size(), 1u);
    EXPECT_EQ(link.dropped[0], std::make_pair(2, 62));
    EXPECT_EQ(s.peer_gone[2], 1);
    EXPECT_EQ(s.drop_reasons[2], 62);
    EXPECT_EQ(s.peer_gone[3], 0);
    // Every machine hears of it in lock-step: the quit names lord 2 and why.
    EXPECT_EQ(link.count_of(CHORE_PLAYER_QUIT), 1);
}

TEST_F(LagRules, APlayerWhoAnswersPingsButSendsNoHeartbeatsIsWarnedAndDropped) {
    const uint32_t base = 200000;
    s.heard_ms[2] = base;
    s.ping[2].answered = 1;
    s.ping[2].last_reply_ms = base + 60000;  // his pings come back
    s.heard_ms[3] = base + 10001;
    s.judge_lag(base + 10001);
    EXPECT_EQ(link.count_of(CHORE_LAG_WARNING), 1);
    s.heard_ms[3] = base + 60001;
    s.judge_lag(base + 60001);
    EXPECT_EQ(s.peer_gone[2], 1);
}

uint32_t g_test_lag_ms = 0;
uint32_t test_lag_clock() { return g_test_lag_ms; }

// Lord `from`'s heartbeat of `tick`, handed to the session as it comes at `at_ms`.
void heartbeat_at(NetSession& session, RecordingLink& through, int32_t from, int32_t tick, uint32_t at_ms) {
    g_test_lag_ms = at_ms;
    uint8_t beat[PACKET_HEARTBEAT_BYTES];
    build_heartbeat_packet(CHORE_HEARTBEAT, tick, 0, beat);
    through.incoming.push_back({from, std::vector<uint8_t>(beat, beat + PACKET_HEARTBEAT_BYTES)});
    session.receive_packets();
}

// A player whose heartbeats come but tell the same tick while that tick
// holds this machine's ticks back does not answer: the host warns about him
// after 10 s and drops him after 60 s, as a silent one. A player whose ticks
// move on, however slowly, or who holds nothing back, is heard.
TEST_F(LagRules, APlayerWhoseHeartbeatsRepeatTheTickThatHoldsTheGameIsWarnedAndDroppedAsASilentOne) {
    s.lag_clock = test_lag_clock;
    const uint32_t base = 400000;
    s.stream_tick[2] = s.stream_tick[3] = 480;  // heard all along
    // Lord 2 stays at 481; lord 3 runs on. At 500 this machine's ticks are
    // held by lord 2 (481 + 19) and not by lord 3.
    const struct {
        uint32_t at_ms;
        int32_t tick3;
        int32_t warnings, dropped;
    } steps[] = {
        {0, 495, 0, 0},      // the same tick again, now holding this machine: not heard
        {10000, 496, 0, 0},  // exactly 10 s: no warning yet
        {10001, 497, 1, 0},  // just past 10 s: the warning, naming lord 2
        {60000, 498, 1, 0},  // exactly 60 s: still in the game
        {60001, 499, 1, 1},  // dropped as timed out
    };
    tick_counter = 499;
    heartbeat_at(s, link, 2, 481, base);  // told just before it holds this machine back
    tick_counter = 500;
    for (const auto& step : steps) {
        const uint32_t now = base + step.at_ms;
        heartbeat_at(s, link, 2, 481, now);
        heartbeat_at(s, link, 3, step.tick3, now);
        s.judge_lag(now);
        EXPECT_EQ(link.count_of(CHORE_LAG_WARNING), step.warnings) << step.at_ms;
        EXPECT_EQ(static_cast<int32_t>(link.dropped.size()), step.dropped) << step.at_ms;
    }
    EXPECT_EQ(s.lag_warning_slot, 2);
    ASSERT_EQ(link.dropped.size(), 1u);
    EXPECT_EQ(link.dropped[0], std::make_pair(2, 62));
    EXPECT_EQ(s.peer_gone[3], 0) << "lord 3 held nothing back";
    EXPECT_EQ(s.protocol_faults, 0);
}

TEST_F(LagRules, AHeldBackMachineHearsAPlayerWhoseTicksMoveOnHoweverSlowly) {
    s.lag_clock = test_lag_clock;
    const uint32_t base = 500000;
    s.stream_tick[2] = s.stream_tick[3] = 480;
    tick_counter = 500;
    // Lord 2 moves on by one tick every 9 s; lord 3, held back himself by
    // lord 2, tells the same tick all along but holds nothing back here.
    for (int32_t k = 0; k <= 8; ++k) {
        const uint32_t now = base + static_cast<uint32_t>(k) * 9000;
        heartbeat_at(s, link, 2, 481 + k, now);
        tick_counter = 500 + k;  // this machine runs the tick each one lets go
        heartbeat_at(s, link, 3, 520, now);
        s.judge_lag(now);
    }
    EXPECT_EQ(link.count_of(CHORE_LAG_WARNING), 0);
    EXPECT_TRUE(link.dropped.empty());
    EXPECT_EQ(s.heard_ms[2], base + 8 * 9000);
    EXPECT_EQ(s.heard_ms[3], base + 8 * 9000);
}

TEST_F(LagRules, AClientLeavesSilentPlayersToTheHostButGivesUpOnASilentHost) {
    be_client_of_host_1();
    const uint32_t base = 300000;
    s.heard_ms[1] = base + 1000;
    s.heard_ms[3] = base;
    s.judge_lag(base + 60001);
    EXPECT_EQ(link.count_of(CHORE_LAG_WARNING), 0) << "only the host warns";
    EXPECT_TRUE(link.dropped.empty()) << "lord 3 is the host's to drop";
    EXPECT_EQ(s.peer_gone[3], 0);
    s.judge_lag(base + 61002);
    ASSERT_EQ(link.dropped.size(), 1u);
    EXPECT_EQ(link.dropped[0].first, 1) << "the silent host";
    EXPECT_EQ(s.peer_gone[1], 1);
}

TEST_F(LagRules, ASilenceCountsFromTheFirstFrameOfTheGameAndAHeartbeatEndsIt) {
    // Nobody heard yet: the frame duties start every player's count.
    s.net_frame_duties();
    const uint32_t armed = s.heard_ms[2];
    EXPECT_NE(armed, 0u);
    EXPECT_NE(s.heard_ms[3], 0u);
    EXPECT_EQ(s.heard_ms[1], 0u) << "this machine is not judged";
    // Lord 2's heartbeat arrives: he is heard now.
    s.heard_ms[2] = 1;
    uint8_t beat[PACKET_HEARTBEAT_BYTES];
    build_heartbeat_packet(CHORE_HEARTBEAT, 3, 0, beat);
    link.incoming.push_back({2, std::vector<uint8_t>(beat, beat + PACKET_HEARTBEAT_BYTES)});
    s.receive_packets();
    EXPECT_GE(s.heard_ms[2], armed);
    EXPECT_EQ(s.stream_tick[2], 3);
}

TEST_F(LagRules, HeartbeatsGoOutWithoutATickOnAnyScreenButNotInTheLobbyOrWhileHeld) {
    // In the lobby no ticks run: nothing is sent.
    s.game_started = 0;
    s.net_frame_duties();
    EXPECT_EQ(link.count_of(CHORE_HEARTBEAT), 0);
    // The game started (on the setup screen, no tick run yet): the first
    // heartbeat says tick 500 at once.
    s.game_started = 1;
    s.net_frame_duties();
    ASSERT_EQ(link.count_of(CHORE_HEARTBEAT), 1);
    const std::vector<uint8_t> first = link.sent.back();
    ASSERT_EQ(first.size(), static_cast<size_t>(PACKET_HEARTBEAT_BYTES));
    EXPECT_EQ(first[1] | first[2] << 8 | first[3] << 16, 500);
    // The next frame within 100 ms sends none; a frame 100 ms later does.
    s.net_frame_duties();
    EXPECT_EQ(link.count_of(CHORE_HEARTBEAT), 1);
    s.last_heartbeat_ms -= 100;
    s.net_frame_duties();
    EXPECT_EQ(link.count_of(CHORE_HEARTBEAT), 2);
    // A resynchronisation holds the ticks: no heartbeat, no ping, and the
    // silences count again afterwards.
    s.sync_state = 1;
    s.last_heartbeat_ms -= 1000;
    s.last_ping_ms -= 2000;
    link.sent.clear();
    s.net_frame_duties();
    EXPECT_TRUE(link.sent.empty());
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) EXPECT_EQ(s.heard_ms[k], 0u) << k;
    s.sync_state = 0;
    s.wait_state = 1;  // a networked save's wait holds them too
    s.net_frame_duties();
    EXPECT_TRUE(link.sent.empty());
}

// A machine that ran ticks since its last heartbeat and then stops at a
// repair's or a save's tick tells that tick once: a machine behind it (here
// the new host after a change of host, 19 ticks behind the last heartbeat
// it heard) must still reach the stop, or both wait for each other for good.
TEST_F(LagRules, AWorldThatStopsTellsTheTickItStoppedAtOnceSoAMachineBehindReachesIt) {
    be_client_of_host_1();
    s.net_frame_duties();
    ASSERT_EQ(link.count_of(CHORE_HEARTBEAT), 1);
    // Within the same 100 ms the world runs on to tick 523 (frames of many
    // ticks after a wait): no heartbeat yet.
    tick_counter = 523;
    s.net_frame_duties();
    ASSERT_EQ(link.count_of(CHORE_HEARTBEAT), 1);
    const struct {
        int32_t sync_state, wait_state, tick;
    } stops[] = {
        {10, 0, 523},  // the repair's splinter ran at 523
        {0, 1, 611},   // later, a networked save's wait at 611
    };
    int32_t expected = 1;
    for (const auto& stop : stops) {
        tick_counter = stop.tick;
        s.sync_state = stop.sync_state;
        s.wait_state = stop.wait_state;
        s.last_ping_ms -= 2000;
        const int32_t pings = link.count_of(PACKET_PING);
        s.net_frame_duties();
        ++expected;
        ASSERT_EQ(link.count_of(CHORE_HEARTBEAT), expected) << stop.tick;
        const std::vector<uint8_t>& beat = link.sent.back();
        EXPECT_EQ(beat[1] | beat[2] << 8 | beat[3] << 16, stop.tick);
        EXPECT_EQ(link.count_of(PACKET_PING), pings) << "no ping while the world stands still";
        // The next frames of the stop send nothing more.
        s.last_heartbeat_ms -= 1000;
        s.net_frame_duties();
        s.net_frame_duties();
        EXPECT_EQ(link.count_of(CHORE_HEARTBEAT), expected) << stop.tick;
        s.sync_state = 0;
        s.wait_state = 0;
    }
    // The machine behind, at tick 504, hears the first two heartbeats
    // (ticks 500 and 523): its counter may run on to 523 + 19 = 542, past the stop.
    NetSession behind;
    RecordingLink behind_link;
    host_of_three(behind, behind_link);
    behind.peer_gone[3] = 1;
    behind.stream_tick[2] = 480;  // heard all along
    for (const std::vector<uint8_t>& p : link.sent)
        if (p[0] == CHORE_HEARTBEAT && behind_link.incoming.size() < 2) behind_link.incoming.push_back({2, p});
    tick_counter = 504;
    behind.receive_packets();
    EXPECT_EQ(behind.stream_tick[2], 523);
    EXPECT_EQ(behind.gate_ticks_allowed(), 542 - 504);
    behind.link = nullptr;
}

// The gate and the rule for late commands agree: whatever this machine's
// tick, once it has run every tick the gate allows, a peer's next command,
// stamped at its last heartbeat's tick plus the least latency (20), still
// comes before its tick. A player held at that heartbeat (waiting for a
// silent one) sends just such a command when the silent one is dropped.
TEST_F(LagRules, ThePeersNextCommandAtTheLeastLatencyComesBeforeItsTickWhereverTheGateStops) {
    for (const int32_t start : {480, 500, 519}) {
        NetSession r;
        RecordingLink through;
        host_of_three(r, through);
        r.chore_latency = 20;
        tick_counter = start;
        r.stream_tick[2] = 480;  // heard all along
        r.stream_tick[3] = 480;
        uint8_t beat[PACKET_HEARTBEAT_BYTES];
        build_heartbeat_packet(CHORE_HEARTBEAT, 500, 0, beat);
        through.incoming.push_back({2, std::vector<uint8_t>(beat, beat + PACKET_HEARTBEAT_BYTES)});
        build_heartbeat_packet(CHORE_HEARTBEAT, 600, 0, beat);
        through.incoming.push_back({3, std::vector<uint8_t>(beat, beat + PACKET_HEARTBEAT_BYTES)});
        r.receive_packets();
        ASSERT_EQ(r.stream_tick[2], 500);
        // Every tick the gate lets run, one at a time as the frame loop does.
        for (int32_t i = 0; i < 100 && r.gate_ticks_allowed() > 0; ++i) ++tick_counter;
        EXPECT_EQ(tick_counter, 519) << start << ": the clock stops 19 past lord 2's heartbeat";
        const uint8_t tax[1] = {4};
        uint8_t order[8];
        const int32_t n = build_command_packet(CHORE_SET_TAX, 500 + 20, tax, 1, order, sizeof order);
        through.incoming.push_back({2, std::vector<uint8_t>(order, order + n)});
        r.receive_packets();
        EXPECT_EQ(r.late_commands, 0) << start;
        EXPECT_EQ(r.protocol_faults, 0) << start;
        EXPECT_TRUE(through.dropped.empty()) << start << ": an honest player blamed";
        EXPECT_EQ(r.count_pending_chores(), 1) << start << ": the order waits for its tick";
        r.link = nullptr;
    }
}

TEST_F(LagRules, AToolRunningUnpacedSendsAHeartbeatWheneverItsClockMoved) {
    s.heartbeat_each_tick = 1;
    s.net_frame_duties();
    EXPECT_EQ(link.count_of(CHORE_HEARTBEAT), 1);
    s.net_frame_duties();
    EXPECT_EQ(link.count_of(CHORE_HEARTBEAT), 1) << "the same tick: no second one";
    ++tick_counter;
    s.net_frame_duties();
    EXPECT_EQ(link.count_of(CHORE_HEARTBEAT), 2);
}

// The lobby: a player who leaves leaves nothing behind for the next one.
TEST_F(LagRules, APlayerWhoLeavesTheLobbyFreesHisSlotWhole) {
    s.game_started = 0;
    std::snprintf(s.player_name[2], sizeof s.player_name[2], "Bertram");
    s.ready[2] = 1;
    s.name_received[2] = 1;
    s.player_version[2] = GAME_VERSION;
    s.stream_tick[2] = 40;
    s.peer_left(2, DROP_REASON_LEFT);
    EXPECT_EQ(s.slot_dpid[2], -1);
    EXPECT_STREQ(s.player_name[2], "");
    EXPECT_EQ(s.ready[2], 0);
    EXPECT_EQ(s.name_received[2], 0);
    EXPECT_EQ(s.player_version[2], 0);
    EXPECT_EQ(s.peer_gone[2], 0);
    EXPECT_EQ(s.player_dropped[2], 1) << "dropped until another takes the slot";
    EXPECT_EQ(s.stream_tick[2], -1);
    EXPECT_EQ(s.lobby_changed, 1);
    // The next joiner (id 7) takes the slot and is heard.
    uint8_t join[5] = {CHORE_JOIN, 0, 0, 0, 1};
    link.incoming.push_back({7, std::vector<uint8_t>(join, join + 5)});
    uint8_t version[8] = {CHORE_VERSION, 0, 0, 0};
    const uint32_t v = static_cast<uint32_t>(GAME_VERSION);
    for (int32_t i = 0; i < 4; ++i) version[4 + i] = static_cast<uint8_t>(v >> (8 * i));
    link.incoming.push_back({7, std::vector<uint8_t>(version, version + 8)});
    s.receive_packets();
    EXPECT_EQ(s.slot_dpid[2], 7);
    EXPECT_EQ(s.player_dropped[2], 0);
    EXPECT_EQ(s.player_version[2], GAME_VERSION) << "the new player's packets are taken";
    EXPECT_EQ(s.ready[2], 0);
}

// The latency rules of the heartbeats, with the numbers printed: the target
// from the largest average half round trip (1 or less: 20; 2: 25; else + 27,
// at most 50); a reported lag lifts the latency at once, by at most 5 ticks
// a heartbeat, to the lag + 10; this machine's own lag follows the distance
// to a peer's tick by at most 5 a heartbeat, up to 45.
TEST(LatencyRules, TheTargetAndTheStepsAsPrinted) {
    auto session = std::make_unique<NetSession>();
    NetSession& s = *session;
    s.networked = 1;
    s.local_slot = 1;
    for (int32_t k = 1; k <= 3; ++k) s.slot_dpid[k] = k;
    const int32_t targets[][2] = {{0, 20}, {1, 20}, {2, 25}, {3, 30}, {10, 37}, {23, 50}, {24, 50}, {30, 50}};
    for (const auto& t : targets) {
        s.ping[2].average_ticks = t[0];
        s.ping[3].average_ticks = t[0] / 2;
        EXPECT_EQ(s.latency_target(), t[1]) << "half round trip " << t[0];
    }
    s.ping[2].average_ticks = s.ping[3].average_ticks = 0;

    // A peer reporting lag 40 (with his tick that of this machine).
    const int32_t held_tick = tick_counter;
    tick_counter = 1000;
    s.chore_latency = 20;
    s.own_lag = 0;
    for (const int32_t expected : {25, 30, 35, 40, 45, 50, 50}) {
        s.on_heartbeat(2, s.session_tick(), 40);
        EXPECT_EQ(s.chore_latency, expected);
        EXPECT_EQ(s.own_lag, 0);
    }
    // A peer 100 ticks behind: the own lag grows by 5 a heartbeat up to 45,
    // and the latency follows it to 55.
    s.chore_latency = 20;
    for (const int32_t expected : {5, 10, 15, 20, 25, 30, 35, 40, 45, 45}) {
        s.on_heartbeat(3, s.session_tick() - 100, 0);
        EXPECT_EQ(s.own_lag, expected);
    }
    EXPECT_EQ(s.chore_latency, 55);
    tick_counter = held_tick;
}

}  // namespace
}  // namespace vk
