// A load in the middle of a networked game: every machine loads at one tick
// of the lock-step clock, which carries on from there; nothing sent before a
// player's load acts after it, and what a player sends after its load waits
// for this machine's.
#include "buildings/game_tick.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/net_link.h"
#include "net/net_session.h"
#include "net/packets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace vk {
namespace {

// A link whose packets the test hands in, one player at a time, and which
// keeps what the session sends.
class FeedLink final : public NetLink {
public:
    struct Sent {
        int32_t channel;
        std::vector<uint8_t> bytes;
    };
    std::deque<std::pair<int32_t, std::vector<uint8_t>>> in;
    std::vector<uint8_t> current;
    std::vector<Sent> sent;

    int32_t local_id() const override { return 11; }
    int32_t host_id() const override { return 11; }
    int32_t send(int32_t, int32_t channel, const uint8_t* data, int32_t length) override {
        sent.push_back({channel, std::vector<uint8_t>(data, data + length)});
        return 1;
    }
    int32_t poll(LinkEvent& event) override {
        if (in.empty()) return 0;
        current = in.front().second;
        event = LinkEvent{};
        event.kind = LinkEventKind::Packet;
        event.from = in.front().first;
        event.data = current.data();
        event.length = static_cast<int32_t>(current.size());
        in.pop_front();
        return 1;
    }
    void drop_peer(int32_t, int32_t) override {}
    void set_joinable(int32_t) override {}
    int64_t bytes_sent() const override { return 0; }
    void close(int32_t) override {}
};

// What ran: a tax order (the clock's tick, the sender's lord, the rate).
struct Ran {
    int32_t tick, slot, rate;
    bool operator==(const Ran&) const = default;
};
std::vector<Ran> g_ran;

// The world a load brings back: its tick counter.
constexpr int32_t SAVED_TICK = 600;

void record_tax(NetSession& s) {
    int32_t rate = s.ring.chore_params[0];
    s.chore_field(rate, 1, false, 1);
    if (s.ring.chore_mode != CHORE_EXECUTE) return;
    g_ran.push_back({s.session_tick(), s.sender_slot, rate});
}

// The load as every machine runs it, without a file: the world goes back to
// its saved tick.
void fake_load(NetSession& s) {
    uint8_t payload[41] = {};
    s.chore_io(payload, 41, 1, s.ring.chore_mode == CHORE_PACK ? 0 : 1);
    if (s.ring.chore_mode != CHORE_EXECUTE) return;
    const int32_t at = s.session_tick();
    tick_counter = SAVED_TICK;
    s.enter_load_epoch(at);
}

class NetworkLoad : public ::testing::Test {
protected:
    std::unique_ptr<NetSession> s = std::make_unique<NetSession>();
    FeedLink* link = nullptr;
    ChoreHandler table[CHORE_TYPE_COUNT] = {};
    int32_t saved_tick = tick_counter;
    int32_t saved_in_progress = g_game_facts.game_in_progress;

    void SetUp() override {
        std::memcpy(table, chore_handler_table, sizeof table);
        table[CHORE_SET_TAX] = record_tax;
        table[CHORE_LOAD_GAME] = fake_load;
        s->handlers = table;
        s->networked = 1;
        s->game_started = 1;
        s->is_host = 1;
        s->local_slot = 1;
        s->local_dpid = s->host_dpid = 11;
        s->slot_dpid[1] = 11;
        s->slot_dpid[2] = 12;
        s->chore_latency = 20;
        link = new FeedLink;
        s->link = link;
        tick_counter = 1000;
        s->stream_tick[2] = 1000;
        g_game_facts.game_in_progress = 1;
        g_ran.clear();
    }
    void TearDown() override {
        s->link = nullptr;
        delete link;
        tick_counter = saved_tick;
        g_game_facts.game_in_progress = saved_in_progress;
    }

    // Player 2's packets, as they come on its ordered channel.
    void heartbeat_from_2(int32_t type, int32_t tick) {
        std::vector<uint8_t> p(PACKET_HEARTBEAT_BYTES);
        build_heartbeat_packet(type, tick, 0, p.data());
        link->in.push_back({12, p});
    }
    void tax_from_2(int32_t tick, int32_t rate) {
        const uint8_t payload[1] = {static_cast<uint8_t>(rate)};
        std::vector<uint8_t> p(16);
        p.resize(static_cast<size_t>(build_command_packet(CHORE_SET_TAX, tick, payload, 1, p.data(), 16)));
        link->in.push_back({12, p});
    }
    // The host's load, stamped for the clock's tick `at`.
    void load_at(int32_t at) {
        const uint8_t payload[41] = {};
        ASSERT_EQ(s->receive_chore(CHORE_LOAD_GAME, 11, at, payload, 41), 1);
    }
    // Runs the clock up to (not including) tick `until` as the frame loop
    // does: the due commands, then the game tick.
    void run_until(int32_t until) {
        while (s->session_tick() < until) {
            s->run_due_chores();
            ++tick_counter;
        }
    }
    // The heartbeats this machine sent: (type byte, tick).
    std::vector<std::pair<int32_t, int32_t>> heartbeats_sent() const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const FeedLink::Sent& p : link->sent) {
            PacketView v;
            uint8_t unpack[64];
            if (check_packet(p.bytes.data(), static_cast<int32_t>(p.bytes.size()), unpack, 64, v) ==
                    PacketFault::None &&
                v.kind == PacketKind::Heartbeat)
                out.push_back({v.type, widen_tick(v.wire_tick, 1000)});
        }
        return out;
    }
};

TEST_F(NetworkLoad, EveryCommandFromBeforeTheLoadGoesAndTheClockCarriesOn) {
    // Player 2's orders: one before the load's tick, one at it (after the
    // load in the order of the tick: lord 2 after lord 1) and one after it.
    tax_from_2(1025, 3);
    tax_from_2(1030, 4);
    tax_from_2(1040, 5);
    s->receive_packets();
    load_at(1030);
    run_until(1031);
    EXPECT_EQ(g_ran, (std::vector<Ran>{{1025, 2, 3}}));
    EXPECT_EQ(s->load_epoch, 1);
    EXPECT_EQ(s->load_epoch_tick, 1030);
    EXPECT_EQ(tick_counter, SAVED_TICK + 1);
    EXPECT_EQ(s->session_tick(), 1031);
    EXPECT_EQ(s->count_pending_chores(), 0);
    // The first heartbeat of the new epoch went out at the load, of the other type.
    const auto beats = heartbeats_sent();
    ASSERT_EQ(beats.size(), 1u);
    EXPECT_EQ(beats[0], std::make_pair(int32_t{CHORE_HEARTBEAT_ALT}, 1030));
    run_until(1060);
    EXPECT_EQ(g_ran.size(), 1u) << "the order for 1040 never ran";
    // A new order of this machine is stamped on the clock, not the world's tick.
    s->ring.chore_params[0] = 7;
    ASSERT_EQ(s->queue_chore(CHORE_SET_TAX), 1);
    run_until(1081);
    EXPECT_EQ(g_ran.back(), (Ran{1080, 1, 7}));
    EXPECT_EQ(s->protocol_faults, 0);
}

TEST_F(NetworkLoad, WhatAPlayerSentBeforeItsLoadIsRefusedAfterThisMachinesLoad) {
    load_at(1010);
    run_until(1012);
    ASSERT_EQ(s->load_epoch, 1);
    const int32_t stream = s->stream_tick[2];
    // Still from before player 2's load: a heartbeat and an order.
    heartbeat_from_2(CHORE_HEARTBEAT, 1011);
    tax_from_2(1040, 3);
    s->receive_packets();
    EXPECT_EQ(s->stale_refused, 2);
    EXPECT_EQ(s->stream_tick[2], stream) << "an old heartbeat moves nothing";
    EXPECT_EQ(s->count_pending_chores(), 0);
    // Its load: the heartbeat of the other type, then its new orders.
    heartbeat_from_2(CHORE_HEARTBEAT_ALT, 1010);
    tax_from_2(1035, 4);
    s->receive_packets();
    EXPECT_EQ(s->peer_epoch[2], 1);
    EXPECT_EQ(s->stream_tick[2], 1010);
    run_until(1050);
    EXPECT_EQ(g_ran, (std::vector<Ran>{{1035, 2, 4}}));
    EXPECT_EQ(s->stale_refused, 2);
    EXPECT_EQ(s->protocol_faults, 0);
}

TEST_F(NetworkLoad, WhatAPlayerSendsAfterItsLoadWaitsForThisMachinesLoad) {
    load_at(1010);
    tax_from_2(1020, 3);  // before its load: goes with the epoch
    heartbeat_from_2(CHORE_HEARTBEAT, 1000);
    heartbeat_from_2(CHORE_HEARTBEAT_ALT, 1010);
    tax_from_2(1030, 4);  // after its load: waits for this machine's
    tax_from_2(1030, 5);
    s->receive_packets();
    EXPECT_EQ(s->peer_epoch[2], 1);
    EXPECT_EQ(s->load_epoch, 0);
    run_until(1040);
    // Its two orders ran after the load, in the order it sent them.
    EXPECT_EQ(g_ran, (std::vector<Ran>{{1030, 2, 4}, {1030, 2, 5}}));
    EXPECT_EQ(s->stale_refused, 0);
    EXPECT_EQ(s->protocol_faults, 0);
    // It loads again: one epoch ahead of this machine is the most there can
    // be (a load needs everyone's heartbeats of the epoch before).
    heartbeat_from_2(CHORE_HEARTBEAT, 1040);
    s->receive_packets();
    EXPECT_EQ(s->peer_epoch[2], 2);
    EXPECT_EQ(s->protocol_faults, 0);
    heartbeat_from_2(CHORE_HEARTBEAT_ALT, 1041);
    s->receive_packets();
    EXPECT_EQ(s->protocol_faults, 1);
}

TEST_F(NetworkLoad, OnlyTheHostLoadsAndNeverDuringASaveOrARepair) {
    s->handlers = chore_handler_table;
    const uint8_t payload[41] = {};
    struct Case {
        int32_t sender;
        int32_t wait_state, sync_state;
    };
    const Case cases[] = {{12, 0, 0}, {11, 1, 0}, {11, 0, 10}};
    for (const Case& c : cases) {
        s->wait_state = c.wait_state;
        s->sync_state = c.sync_state;
        const int32_t refused = s->ring.dropped_chore_count;
        ASSERT_EQ(s->receive_chore(CHORE_LOAD_GAME, c.sender, s->session_tick() + 20, payload, 41), 1);
        run_until(s->session_tick() + 21);
        EXPECT_EQ(s->ring.dropped_chore_count, refused + 1) << c.sender;
        EXPECT_EQ(s->load_epoch, 0);
    }
}

}  // namespace
}  // namespace vk
