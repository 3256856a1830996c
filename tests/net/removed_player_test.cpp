// A player the others removed from a running game while his machine stood
// still (its process stopped, the machine asleep) learns it when it goes on,
// and leaves: his own removal on his message line ("<name> has been
// dropped.", the text the others' quit for his slot carries), the leave
// question answered yes, the removal notice for the connection screen. He
// neither judges the others by a silence that was his own nor looks for a
// new host, so he never hosts a game of one beside the game the others
// play on. The others' lag rules drop a player silent for more than 60 s;
// a machine that heard nothing for more than 61 s (the limit and a second's
// margin) knows they did.
#include "buildings/game_tick.h"
#include "net/chat.h"
#include "net/chore_types.h"
#include "net/game_end.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "net/packets.h"
#include "platform/text/fonts.h"

#include "../../tools/datakit/text_table_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

// What the link hands the game after the stall, and what the game sent.
class BacklogLink final : public NetLink {
public:
    std::vector<std::vector<uint8_t>> sent;
    std::vector<LinkEvent> events;
    std::vector<std::vector<uint8_t>> packets;  // the data of packet events
    size_t next_event = 0;

    int32_t local_id() const override { return 13; }
    int32_t host_id() const override { return 11; }
    int32_t send(int32_t, int32_t, const uint8_t* data, int32_t length) override {
        sent.emplace_back(data, data + length);
        return 1;
    }
    int32_t poll(LinkEvent& event) override {
        if (next_event >= events.size()) return 0;
        event = events[next_event++];
        return 1;
    }
    void drop_peer(int32_t, int32_t) override {}
    void set_joinable(int32_t) override {}
    int64_t bytes_sent() const override { return 0; }
    void close(int32_t) override {}

    int32_t count_of(int32_t type) const {
        int32_t n = 0;
        for (const auto& p : sent) n += !p.empty() && p[0] == type ? 1 : 0;
        return n;
    }
    // A heartbeat of player `from` telling `tick`, waiting on the link.
    void heartbeat_from(int32_t from, int32_t tick) {
        packets.emplace_back(PACKET_HEARTBEAT_BYTES);
        build_heartbeat_packet(CHORE_HEARTBEAT, tick, 0, packets.back().data());
        LinkEvent e;
        e.kind = LinkEventKind::Packet;
        e.from = from;
        e.length = PACKET_HEARTBEAT_BYTES;
        events.push_back(e);
    }
    void closed(int32_t reason, int32_t cause) {
        LinkEvent e;
        e.kind = LinkEventKind::Closed;
        e.from = 11;
        e.reason = reason;
        e.cause = cause;
        events.push_back(e);
    }
    // The packets' data, once every event is queued (the vector no longer moves).
    void point_packets() {
        size_t k = 0;
        for (LinkEvent& e : events)
            if (e.kind == LinkEventKind::Packet) e.data = packets[k++].data();
    }
};

// The transport's search for a new host, scripted.
struct Search {
    std::vector<int32_t> offered;
    int32_t result = 0;
    int32_t new_host = 0;
    std::vector<int32_t> came;
};
Search g_search;
int32_t g_search_token = 0;

NetMigration* search_begin(NetLink*, const int32_t* ids, int32_t count) {
    g_search.offered.assign(ids, ids + count);
    return reinterpret_cast<NetMigration*>(&g_search_token);
}
int32_t search_step(NetMigration*, int32_t* host, int32_t* ids, int32_t* count) {
    if (g_search.result <= 0) return g_search.result;
    *host = g_search.new_host;
    *count = static_cast<int32_t>(g_search.came.size());
    for (size_t i = 0; i < g_search.came.size(); ++i) ids[i] = g_search.came[i];
    return 1;
}
void search_cancel(NetMigration*) {}
void search_share(NetLink*) {}

uint32_t g_now = 0;
uint32_t now_clock() { return g_now; }

// A running game of four, for one case: lord k is id 10 + k; lord 1 hosts;
// this machine is lord 3 unless the case makes it another. Put back as it
// was when the case ends.
struct Game {
    std::unique_ptr<NetSession> session_ = std::make_unique<NetSession>();
    NetSession& s = *session_;
    BacklogLink link;
    NetLinkMaker saved_maker = g_net_link_maker;
    TextSystem saved_texts = g_text_system;
    GameFacts saved_facts = g_game_facts;
    int32_t saved_tick = tick_counter;

    Game() {
        const std::vector<uint8_t> table = datakit::make_text_table();
        g_text_system.load_text_table_bytes(table.data(), table.size());
        g_search = Search{};
        g_net_link_maker.migrate_begin = search_begin;
        g_net_link_maker.migrate_step = search_step;
        g_net_link_maker.migrate_cancel = search_cancel;
        g_net_link_maker.share_roster = search_share;
        g_net_link_maker.set_silence_limit = nullptr;
        g_game_facts = GameFacts{};
        g_game_notices.clear();
        clear_messages();
        reset_game_end();
        g_now = 500000;
        g_net_clock_source = now_clock;
        s.lag_clock = now_clock;
        tick_counter = 900;
        s.networked = 1;
        s.game_started = 1;
        s.link = &link;
        s.chore_latency = 20;
        for (int32_t k = 1; k <= 4; ++k) {
            s.slot_dpid[k] = 10 + k;
            s.stream_tick[k] = 890;
        }
        s.host_dpid = 11;
        be(3);
    }
    ~Game() {
        s.migration = nullptr;
        s.link = nullptr;
        g_net_link_maker = saved_maker;
        g_text_system = saved_texts;
        g_game_facts = saved_facts;
        g_game_notices.clear();
        clear_messages();
        reset_game_end();
        g_net_clock_source = nullptr;
        tick_counter = saved_tick;
    }
    void be(int32_t slot) {
        s.is_host = slot == 1 ? 1 : 0;
        s.local_slot = slot;
        s.local_dpid = 10 + slot;
    }
    // This machine listens (every other player heard now) and then stands
    // still for `ms`.
    void listen_then_stall(uint32_t ms) {
        s.receive_packets();
        for (int32_t k = 1; k <= 4; ++k) s.heard_ms[k] = g_now;
        g_now += ms;
    }
    // The link's events, handled as the frame's listen handles them (what
    // the game prints kept apart).
    void listen() {
        link.point_packets();
        testing::internal::CaptureStderr();
        s.receive_packets();
        testing::internal::GetCapturedStderr();
    }
    static bool leave_asked() {
        GameNotice n;
        bool asked = false;
        while (g_game_notices.take(n))
            asked = asked || (n.kind == NOTICE_ANSWER_YES && n.args[0] == GAME_QUESTION_LEAVE);
        return asked;
    }
    // The message line's entries, oldest first: "sender's slot, text".
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int32_t i = 1; i <= MESSAGE_RING_SIZE; ++i) {
            const MessageEntry& e = g_chat.entries[(g_chat.message_index + i) % MESSAGE_RING_SIZE];
            if (e.active) out.push_back(std::to_string(e.sender_slot) + " " + e.text);
        }
        return out;
    }
};

// Silent longer than the others keep a silent player: out, told, and the
// link's backlog (in which the host would look like the silent one) is
// never read. Within the margin the machine plays on.
TEST(RemovedPlayer, AMachineThatHeardNothingForOverSixtyOneSecondsLeavesTheGameTold) {
    struct Case {
        // The lag rules' clock when the machine last listened (a listen at
        // 0 is kept as one at 1: 0 says it has not listened yet).
        uint32_t listen_at;
        uint32_t stall_ms;
        bool out;
    };
    for (const Case c : {Case{500000, 30000, false}, Case{500000, 61000, false}, Case{500000, 61001, true},
                         Case{500000, 300000, true}, Case{0, 61002, true}}) {
        SCOPED_TRACE(c.stall_ms);
        Game g;
        NetSession& s = g.s;
        g_now = c.listen_at;
        g.listen_then_stall(c.stall_ms);
        // What waits after the stall: the link gave up on the host.
        g.link.closed(LINK_REASON_LEFT, 0);
        g.listen();
        if (!c.out) {
            // Within the margin: the link's word that the host went is taken.
            EXPECT_EQ(g.link.next_event, g.link.events.size()) << "the backlog is read";
            EXPECT_EQ(s.networked, 1);
            EXPECT_EQ(g_search.offered, (std::vector<int32_t>{12, 13, 14}));
            continue;
        }
        EXPECT_EQ(s.networked, 2);
        EXPECT_EQ(g.link.next_event, 0u) << "nothing of the game left is read";
        EXPECT_TRUE(g_search.offered.empty()) << "no new host looked for";
        EXPECT_EQ(s.migration, nullptr);
        EXPECT_EQ(s.is_host, 0);
        EXPECT_EQ(Game::lines(), std::vector<std::string>{"3 has been dropped."});
        EXPECT_EQ(s.kick_notice_time, g_now) << "the connection screen's removal notice";
        EXPECT_TRUE(Game::leave_asked());
        EXPECT_EQ(g.link.count_of(CHORE_PLAYER_QUIT), 0) << "he removes nobody";
    }
}

// The host too: the others gave him up after 60 s and found a new host. He
// reads his own removal, without the notice of a player the host removed.
TEST(RemovedPlayer, AHostThatStoodStillIsOutToo) {
    Game g;
    g.be(1);
    g.listen_then_stall(61001);
    g.listen();
    EXPECT_EQ(g.s.networked, 2);
    EXPECT_EQ(Game::lines(), std::vector<std::string>{"1 has been dropped."});
    EXPECT_EQ(g.s.kick_notice_time, 0u);
    EXPECT_EQ(g.s.end_line_time, g_now);
    EXPECT_EQ(g.s.end_line_text, 62);
    EXPECT_EQ(g.link.count_of(CHORE_PLAYER_QUIT), 0) << "he removes nobody";
}

// The stall may end inside a frame, after its listen: the frame duties then
// judge nobody until the next listen, which brings what the others sent
// meanwhile. The host warns about nobody; a client keeps his host.
TEST(RemovedPlayer, AStallOfItsOwnMakesNobodyElseSilent) {
    struct Case {
        int32_t slot;
        uint32_t stall_ms;
    };
    for (const Case c : {Case{1, 30000}, Case{3, 60500}, Case{1, 1001}}) {
        SCOPED_TRACE(c.stall_ms);
        Game g;
        NetSession& s = g.s;
        g.be(c.slot);
        g.listen_then_stall(c.stall_ms);
        // Lord 2 was silent for 10 s already when this machine last listened.
        s.heard_ms[2] = g_now - c.stall_ms - 10000;
        testing::internal::CaptureStderr();
        s.net_frame_duties();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.link.count_of(CHORE_LAG_WARNING), 0);
        EXPECT_TRUE(g_search.offered.empty());
        // The next frame listens: everyone's heartbeats of the stall.
        for (int32_t k = 1; k <= 4; ++k)
            if (k != c.slot) g.link.heartbeat_from(10 + k, 905);
        g.listen();
        s.net_frame_duties();
        EXPECT_EQ(g.link.count_of(CHORE_LAG_WARNING), 0);
        EXPECT_TRUE(g_search.offered.empty());
        EXPECT_EQ(s.networked, 1);
        EXPECT_EQ(Game::lines(), std::vector<std::string>{});
    }
}

// A judgement right after a listen goes ahead: the host warns about a
// player silent for more than 10 s when it listened up to a second before.
TEST(RemovedPlayer, TheLagRulesJudgeWhatWasHeardUpToASecondBefore) {
    Game g;
    g.be(1);
    g.listen_then_stall(1000);
    g.s.heard_ms[2] = g_now - 10001;
    g.s.net_frame_duties();
    EXPECT_EQ(g.link.count_of(CHORE_LAG_WARNING), 1);
}

// The host's goodbye names why it removed this machine: the player reads
// his own removal, never that the host left, and looks for no new host.
TEST(RemovedPlayer, TheHostsGoodbyeTellsThePlayerWhyHeWasRemoved) {
    struct Case {
        int32_t cause;
        const char* line;
    };
    for (const Case c : {Case{62, "3 has been dropped."}, Case{63, "3 does not answer."},
                         Case{61, "3 has left the game."}, Case{200, "3 has left the game."}}) {
        SCOPED_TRACE(c.cause);
        Game g;
        NetSession& s = g.s;
        g.link.closed(LINK_REASON_REMOVED, c.cause);
        g.listen();
        EXPECT_EQ(s.networked, 2);
        EXPECT_TRUE(g_search.offered.empty());
        EXPECT_EQ(Game::lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(s.kick_notice_time, g_now);
        EXPECT_TRUE(Game::leave_asked());
    }
}

// A machine that lost the host and finds none of the others when it looks
// for a new host is the one cut off: it leaves, told, instead of hosting a
// game of its own. Alone in the game already (a game of two whose host
// left), it takes the game over as before.
TEST(RemovedPlayer, NobodyComingToItsNewGameTellsAMachineItWasCutOff) {
    struct Case {
        int32_t players;   // slots 1..players; the host (slot 1) went
        int32_t slot;      // this machine's, the new host found
        const char* said;  // on standard error, "" when it hosts
    };
    for (const Case c : {Case{4, 2, "network: none of the 2 other players came\n"},
                         Case{3, 2, "network: none of the 1 other player came\n"},
                         Case{3, 3, "network: none of the 1 other player came\n"}, Case{2, 2, ""}}) {
        SCOPED_TRACE(testing::Message() << c.players << " players, slot " << c.slot);
        Game g;
        NetSession& s = g.s;
        for (int32_t k = 1; k <= 4; ++k) s.slot_dpid[k] = k <= c.players ? 10 + k : -1;
        g.be(c.slot);
        testing::internal::CaptureStderr();
        s.host_connection_lost(DROP_REASON_TIMED_OUT);
        testing::internal::GetCapturedStderr();
        ASSERT_NE(s.migration, nullptr);
        g_search.result = 1;
        g_search.new_host = 10 + c.slot;
        g.link.point_packets();
        testing::internal::CaptureStderr();
        s.receive_packets();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.migration, nullptr);
        const std::string me = std::to_string(c.slot);
        if (c.said[0] != 0) {
            EXPECT_EQ(said.substr(0, said.find('\n') + 1), c.said);
            EXPECT_EQ(s.networked, 2);
            EXPECT_EQ(s.is_host, 0);
            EXPECT_EQ(g.link.count_of(CHORE_SPLINTER), 0);
            EXPECT_EQ(g.link.count_of(CHORE_PLAYER_QUIT), 0);
            EXPECT_EQ(Game::lines(), std::vector<std::string>{me + " has been dropped."});
            EXPECT_TRUE(Game::leave_asked());
        } else {
            EXPECT_EQ(s.networked, 1);
            EXPECT_EQ(s.is_host, 1);
            EXPECT_EQ(Game::lines(), std::vector<std::string>{me + " is the host now."});
        }
    }
}

}  // namespace
}  // namespace vk
