// The packets of a networked game as they leave the session: byte layouts
// of the text, the run-length block, and the checks of a received packet.
#include "net/packets.h"

#include "buildings/game_tick.h"
#include "net/chore_types.h"
#include "net/net_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vk {
namespace {

// A link that keeps what is sent.
class CaptureLink final : public NetLink {
public:
    struct Sent {
        int32_t destination, channel;
        std::vector<uint8_t> bytes;
    };
    std::vector<Sent> sent;
    int32_t local_id() const override { return 1; }
    int32_t host_id() const override { return 1; }
    int32_t send(int32_t destination, int32_t channel, const uint8_t* data, int32_t length) override {
        sent.push_back({destination, channel, std::vector<uint8_t>(data, data + length)});
        return 1;
    }
    int32_t poll(LinkEvent&) override { return 0; }
    void drop_peer(int32_t, int32_t) override {}
    void set_joinable(int32_t) override {}
    int64_t bytes_sent() const override { return 0; }
    void close(int32_t) override {}
};

struct Wire : ::testing::Test {
    std::unique_ptr<NetSession> s = std::make_unique<NetSession>();
    CaptureLink link;
    int32_t saved_tick = tick_counter;
    void SetUp() override {
        s->networked = 1;
        s->link = &link;
        s->local_slot = 1;
        s->local_dpid = 1;
        s->slot_dpid[1] = 1;
        s->slot_dpid[2] = 2;
    }
    void TearDown() override {
        s->link = nullptr;
        tick_counter = saved_tick;
    }
};

TEST_F(Wire, APlainLockStepCommandIsTypeTickAndPayload) {
    tick_counter = 100;
    s->high_peer_tick = 98;
    s->chore_latency = 20;
    s->ring.chore_params[0] = 7;
    ASSERT_EQ(s->queue_chore(CHORE_SET_TAX), 1);
    ASSERT_EQ(link.sent.size(), 1u);
    // Type 34, tick 100 + 20 = 120 in 24 bits, the tax level.
    EXPECT_EQ(link.sent[0].bytes, (std::vector<uint8_t>{34, 120, 0, 0, 7}));
    EXPECT_EQ(link.sent[0].destination, 0);
    EXPECT_EQ(link.sent[0].channel, LINK_CHANNEL_ORDERED);
}

TEST_F(Wire, AStampWhoseLowTwentyFourBitsAreZeroRunsOneTickLater) {
    // Tick counter + latency 20 -> the stamp kept and sent; 16,777,216 is 2^24,
    // whose 24 wire bits would read as "immediate".
    const int32_t cases[][2] = {
        {16777195, 16777215}, {16777196, 16777217}, {16777197, 16777217}, {33554412, 33554433}, {100, 120}};
    for (const auto& c : cases) {
        link.sent.clear();
        tick_counter = c[0];
        s->high_peer_tick = c[0];
        s->chore_latency = 20;
        s->ring.chore_params[0] = 3;
        ASSERT_EQ(s->queue_chore(CHORE_SET_TAX), 1) << c[0];
        ASSERT_EQ(link.sent.size(), 1u);
        const std::vector<uint8_t>& bytes = link.sent[0].bytes;
        const uint32_t wire = bytes[1] | (bytes[2] << 8) | (bytes[3] << 16);
        EXPECT_EQ(wire, static_cast<uint32_t>(c[1]) & 0xFFFFFFu) << c[0];
        // The local copy waits for the same tick the peers will run it at.
        bool kept = false;
        for (const Chore& e : s->ring.entries)
            if (e.state == CHORE_PENDING && e.type == CHORE_SET_TAX && e.execute_tick == c[1]) kept = true;
        EXPECT_TRUE(kept) << c[0];
        // A peer takes the packet and widens its tick back to the same one.
        static uint8_t unpack[PACKET_BUFFER_BYTES];
        PacketView view;
        ASSERT_EQ(check_packet(bytes.data(), static_cast<int32_t>(bytes.size()), unpack, PACKET_BUFFER_BYTES, view),
                  PacketFault::None)
            << c[0];
        EXPECT_EQ(widen_tick(view.wire_tick, c[0]), c[1]) << c[0];
        s->reset_chore_ring();
    }
}

TEST_F(Wire, AMoveOrderCarriesGroupPositionModeAndFlags) {
    // Group 300, x 210, y 145, mode -1, flags 0x80 (a double click), at tick 70,030.
    const uint8_t payload[8] = {0x2C, 0x01, 0xD2, 0x00, 0x91, 0x00, 0xFF, 0x80};
    s->send_packet(CHORE_MOVE_ORDER, 70030, payload, 8, 0);
    ASSERT_EQ(link.sent.size(), 1u);
    // 70,030 = 0x01118E.
    EXPECT_EQ(link.sent[0].bytes,
              (std::vector<uint8_t>{17, 0x8E, 0x11, 0x01, 0x2C, 0x01, 0xD2, 0x00, 0x91, 0x00, 0xFF, 0x80}));
}

TEST_F(Wire, AHeartbeatAtTickSeventyThousandIsFiveBytes) {
    tick_counter = 70000;
    s->own_lag = 3;
    s->send_heartbeat(CHORE_HEARTBEAT);
    ASSERT_EQ(link.sent.size(), 1u);
    // 70,000 = 0x011170; the lag as sent, then lowered by one.
    EXPECT_EQ(link.sent[0].bytes, (std::vector<uint8_t>{0, 0x70, 0x11, 0x01, 3}));
    EXPECT_EQ(link.sent[0].channel, LINK_CHANNEL_ORDERED);
    EXPECT_EQ(s->own_lag, 2);
}

TEST_F(Wire, ALargePayloadTravelsAsOneRunLengthBlock) {
    // A lord record of 5,980 bytes: five distinct bytes, then zeros.
    std::vector<uint8_t> payload(5980, 0);
    for (int i = 0; i < 5; ++i) payload[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    s->send_packet(CHORE_RESYNC_LORD, 0, payload.data(), 5980, 0);
    ASSERT_EQ(link.sent.size(), 1u);
    // '}', type 60, tick 0; block of 8 + 7 + 3 = 18 bytes for 5,980 (0x175C);
    // a literal of five (0x8004) and a run of 5,975 zeros (0x1756 + 1).
    const std::vector<uint8_t> expected = {125, 60,   0,    0, 0, 18, 0, 0, 0,    0x5C, 0x17, 0,
                                           0,   0x04, 0x80, 1, 2, 3,  4, 5, 0x56, 0x17, 0};
    EXPECT_EQ(link.sent[0].bytes, expected);
    // Read back, it is the payload again.
    static uint8_t unpack[PACKET_BUFFER_BYTES];
    PacketView view;
    ASSERT_EQ(check_packet(expected.data(), static_cast<int32_t>(expected.size()), unpack, PACKET_BUFFER_BYTES, view),
              PacketFault::None);
    EXPECT_EQ(view.type, CHORE_RESYNC_LORD);
    ASSERT_EQ(view.length, 5980);
    EXPECT_EQ(std::vector<uint8_t>(view.payload, view.payload + 5980), payload);
}

TEST(Packets, PackingFollowsTheSizeAndTheTypesException) {
    std::vector<uint8_t> payload(2520, 9);
    uint8_t out[PACKET_BUFFER_BYTES];
    // 201 bytes of a person record go packed; 2,520 bytes of layer C plain.
    std::vector<uint8_t> chimp(1048, 1);
    EXPECT_EQ(build_command_packet(CHORE_RESYNC_CHIMP, 0, chimp.data(), 1048, out, sizeof out) > 0 ? out[0] : 0, 125);
    EXPECT_EQ(build_command_packet(CHORE_RESYNC_LAYER_C, 0, payload.data(), 2520, out, sizeof out), 2524);
    EXPECT_EQ(out[0], CHORE_RESYNC_LAYER_C);
    // A 6-byte run is one 3-byte record; five distinct bytes one 7-byte literal.
    const uint8_t run[6] = {4, 4, 4, 4, 4, 4};
    const uint8_t distinct[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(packed_block_size(run, 6), 8 + 3);
    EXPECT_EQ(packed_block_size(distinct, 5), 8 + 7);
}

TEST(Packets, EveryMalformedPacketIsRefusedWithItsReason) {
    static uint8_t unpack[PACKET_BUFFER_BYTES];
    struct Case {
        std::vector<uint8_t> bytes;
        PacketFault fault;
    };
    const std::vector<Case> cases = {
        {{34}, PacketFault::TooShort},
        {{110, 0}, PacketFault::UnknownType},
        {{110, 5, 0, 0, 1}, PacketFault::UnknownType},
        {{8, 0, 0, 0}, PacketFault::UnknownType},           // a number never sent
        {{34, 20, 0, 0, 1, 2, 3}, PacketFault::WrongSize},  // tax carries one byte
        {{0, 20, 0, 0}, PacketFault::WrongSize},            // a heartbeat without its lag
        {{126, 1, 0}, PacketFault::WrongSize},              // a ping is two bytes
        {{34, 0, 0, 0, 1}, PacketFault::NoTick},            // lock-step at tick 0
        {{7, 5, 0, 0, 1, 0, 0, 0}, PacketFault::TickOfImmediate},
        {{125, 34, 20, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 7}, PacketFault::BadBlock},  // block size 9 of 11
        {{125, 34, 20, 0, 0, 11, 0, 0, 0, 1, 0, 0, 0, 0, 0, 7}, PacketFault::NeedlessPacking},
    };
    for (const Case& c : cases) {
        PacketView view;
        EXPECT_EQ(check_packet(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), unpack, PACKET_BUFFER_BYTES, view),
                  c.fault)
            << "first byte " << int(c.bytes[0]) << ", " << c.bytes.size() << " bytes";
    }
    // A heartbeat's lag is a signed byte.
    const uint8_t beat[5] = {0, 0x70, 0x11, 0x01, 0xFE};
    PacketView view;
    ASSERT_EQ(check_packet(beat, 5, unpack, PACKET_BUFFER_BYTES, view), PacketFault::None);
    EXPECT_EQ(view.kind, PacketKind::Heartbeat);
    EXPECT_EQ(view.wire_tick, 70000u);
    EXPECT_EQ(view.lag, -2);
}

TEST(Packets, TheTwentyFourBitTickWidensToTheNearestTick) {
    EXPECT_EQ(widen_tick(70000, 69990), 70000);
    // Past 2^24 = 16,777,216 the wire starts again at 0.
    EXPECT_EQ(widen_tick(5, 16777210), 16777221);
    EXPECT_EQ(widen_tick(0xFFFFF0, 16777230), 16777200);
    EXPECT_EQ(widen_tick(30, 0), 30);
}

}  // namespace
}  // namespace vk
