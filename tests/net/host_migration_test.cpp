// A new host when the host of a running game goes, on one machine: the
// players still in the game are offered to the transport lowest slot first;
// no tick runs while it finds the new host; the new host removes the old
// host's lord in lock-step, repairs every world to its own, zeroes every
// slot's sync figures and says on its message line that it is the host now;
// a joiner of the new host stops waiting for the old one; without a new
// host, or when the host removed this machine, the game ends here.
#include "buildings/game_tick.h"
#include "net/chat.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "platform/text/fonts.h"

#include "../../tools/datakit/text_table_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

class QuietLink final : public NetLink {
public:
    std::vector<std::vector<uint8_t>> sent;
    std::vector<LinkEvent> events;
    size_t next_event = 0;

    int32_t local_id() const override { return 2; }
    int32_t host_id() const override { return 1; }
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
};

// The transport's side, scripted: what it was offered, and what it answers.
struct FakeTransport {
    std::vector<int32_t> offered;
    int32_t result = 0;  // 0 under way, 1 found, -1 none
    int32_t new_host = 0;
    std::vector<int32_t> came;
    int32_t shared = 0;
    int32_t cancelled = 0;
};
FakeTransport g_fake;
int32_t g_token = 0;

NetMigration* fake_begin(NetLink*, const int32_t* ids, int32_t count) {
    g_fake.offered.assign(ids, ids + count);
    return reinterpret_cast<NetMigration*>(&g_token);
}
int32_t fake_step(NetMigration*, int32_t* host, int32_t* ids, int32_t* count) {
    if (g_fake.result <= 0) return g_fake.result;
    *host = g_fake.new_host;
    *count = static_cast<int32_t>(g_fake.came.size());
    for (size_t i = 0; i < g_fake.came.size(); ++i) ids[i] = g_fake.came[i];
    return 1;
}
void fake_cancel(NetMigration*) { ++g_fake.cancelled; }
void fake_share(NetLink*) { ++g_fake.shared; }

// Four players in a running game, lord k is id 10 + k; lord 1 hosts.
class HostMigration : public ::testing::Test {
protected:
    std::unique_ptr<NetSession> session_ = std::make_unique<NetSession>();
    NetSession& s = *session_;
    QuietLink link;
    NetLinkMaker saved_maker = g_net_link_maker;
    TextSystem saved_texts = g_text_system;
    GameFacts saved_facts = g_game_facts;
    int32_t saved_tick = tick_counter;

    void SetUp() override {
        const std::vector<uint8_t> table = datakit::make_text_table();
        ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
        g_fake = FakeTransport{};
        g_net_link_maker.migrate_begin = fake_begin;
        g_net_link_maker.migrate_step = fake_step;
        g_net_link_maker.migrate_cancel = fake_cancel;
        g_net_link_maker.share_roster = fake_share;
        g_game_facts = GameFacts{};
        g_game_notices.clear();
        clear_messages();
        tick_counter = 900;
        s.networked = 1;
        s.game_started = 1;
        s.link = &link;
        s.chore_latency = 20;
        for (int32_t k = 1; k <= 4; ++k) {
            s.slot_dpid[k] = 10 + k;
            s.sync_total[k] = 0x1000 + k;
            s.sync_tick[k] = 800;
        }
        s.host_dpid = 11;
        s.autosave_clock = 1;
    }
    void TearDown() override {
        s.migration = nullptr;
        s.link = nullptr;
        g_net_link_maker = saved_maker;
        g_text_system = saved_texts;
        g_game_facts = saved_facts;
        g_game_notices.clear();
        clear_messages();
        tick_counter = saved_tick;
    }
    void be(int32_t slot) {
        s.is_host = 0;
        s.local_slot = slot;
        s.local_dpid = 10 + slot;
    }
};

TEST_F(HostMigration, TheLowestSlotLeftBecomesTheHostRemovesTheOldLordAndRepairsTheGame) {
    be(2);
    s.host_connection_lost(DROP_REASON_LEFT);
    ASSERT_NE(s.migration, nullptr);
    EXPECT_EQ(g_fake.offered, (std::vector<int32_t>{12, 13, 14}));
    // No tick runs while the players look for the new host.
    EXPECT_EQ(s.gate_ticks_allowed(), 0);
    s.receive_packets();
    EXPECT_NE(s.migration, nullptr);
    // Found: this machine, and only player 3 came back.
    g_fake.result = 1;
    g_fake.new_host = 12;
    g_fake.came = {13};
    s.receive_packets();
    EXPECT_EQ(s.migration, nullptr);
    EXPECT_EQ(s.is_host, 1);
    EXPECT_EQ(s.host_dpid, 12);
    EXPECT_EQ(s.host_changes, 1);
    EXPECT_EQ(g_fake.shared, 1) << "the new host tells everyone where the others are";
    for (int32_t k = 1; k <= 4; ++k) {
        EXPECT_EQ(s.sync_total[k], 0) << k;
        EXPECT_EQ(s.sync_tick[k], 0) << k;
    }
    EXPECT_NE(s.autosave_clock, 1u);
    EXPECT_EQ(s.migration_skip, 1) << "two sync checks skipped once the repair is done";
    // Its message line: "<its name> is the host now."
    const MessageEntry& line = g_chat.entries[g_chat.message_index];
    EXPECT_EQ(line.sender_slot, 2);
    EXPECT_EQ(std::string(line.text), get_text(76, 60));
    EXPECT_EQ(std::string(line.text), "is the host now.");
    // The old host's lord and the player who did not come back go in
    // lock-step; then the repair.
    EXPECT_EQ(s.peer_gone[1], 1);
    EXPECT_EQ(s.peer_gone[4], 1);
    EXPECT_EQ(s.peer_gone[3], 0);
    EXPECT_EQ(link.count_of(CHORE_PLAYER_QUIT), 2);
    EXPECT_EQ(link.count_of(CHORE_SPLINTER), 1);
    EXPECT_EQ(s.migration_repair, 1);
}

TEST_F(HostMigration, AJoinerOfTheNewHostStopsWaitingForTheOldOne) {
    be(3);
    s.host_connection_lost(DROP_REASON_TIMED_OUT);
    ASSERT_NE(s.migration, nullptr);
    EXPECT_EQ(g_fake.offered, (std::vector<int32_t>{12, 13, 14}));
    g_fake.result = 1;
    g_fake.new_host = 12;
    g_fake.came = {13, 14};
    s.receive_packets();
    EXPECT_EQ(s.is_host, 0);
    EXPECT_EQ(s.host_dpid, 12);
    EXPECT_EQ(s.peer_gone[1], 1);
    EXPECT_EQ(s.drop_reasons[1], DROP_REASON_TIMED_OUT);
    EXPECT_EQ(s.player_dropped[1], 1);
    EXPECT_EQ(s.sync_excluded[1], 1);
    EXPECT_EQ(s.peer_gone[2] + s.peer_gone[4], 0);
    // The sync figures and the repair are the new host's.
    EXPECT_EQ(s.sync_total[2], 0x1002);
    EXPECT_EQ(g_fake.shared, 0);
    EXPECT_EQ(link.count_of(CHORE_SPLINTER), 0);
    EXPECT_EQ(s.networked, 1);
    // The ticks wait for the players still in the game, not for the old host.
    s.stream_tick[2] = s.stream_tick[4] = tick_counter + 5;
    s.stream_tick[1] = 0;
    EXPECT_GT(s.gate_ticks_allowed(), 0);
}

TEST_F(HostMigration, WithoutANewHostTheGameEndsHere) {
    be(2);
    s.host_connection_lost(DROP_REASON_LEFT);
    ASSERT_NE(s.migration, nullptr);
    g_fake.result = -1;
    s.receive_packets();
    EXPECT_EQ(s.migration, nullptr);
    EXPECT_EQ(s.networked, 2);
    EXPECT_EQ(s.host_changes, 0);
}

TEST_F(HostMigration, AMachineTheHostRemovedLooksForNoNewHost) {
    be(3);
    LinkEvent closed;
    closed.kind = LinkEventKind::Closed;
    closed.from = 11;
    closed.reason = LINK_REASON_REMOVED;
    link.events.push_back(closed);
    s.receive_packets();
    EXPECT_TRUE(g_fake.offered.empty());
    EXPECT_EQ(s.migration, nullptr);
    EXPECT_EQ(s.networked, 2);
}

TEST_F(HostMigration, InTheLobbyTheHostsLeavingEndsTheSession) {
    be(3);
    s.game_started = 0;
    s.host_connection_lost(DROP_REASON_LEFT);
    EXPECT_TRUE(g_fake.offered.empty());
    EXPECT_EQ(s.networked, 2);
}

// The line a machine prints when the host goes counts the players that look
// for a new one, in the singular for one.
TEST_F(HostMigration, TheLineCountsThePlayersThatLookForANewHost) {
    struct Case {
        int32_t players;  // slots 1..players used, the host on slot 1
        const char* line;
    };
    for (const Case& c : {Case{2, "network: the host is gone; 1 player looks for a new host\n"},
                          Case{4, "network: the host is gone; 3 players look for a new host\n"}}) {
        SCOPED_TRACE(c.players);
        for (int32_t k = 1; k <= 4; ++k) s.slot_dpid[k] = k <= c.players ? 10 + k : -1;
        s.migration = nullptr;
        be(2);
        testing::internal::CaptureStderr();
        s.host_connection_lost(DROP_REASON_LEFT);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        ASSERT_NE(s.migration, nullptr);
        s.peer_gone[1] = 0;
    }
}

}  // namespace
}  // namespace vk
