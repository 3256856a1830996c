// The roster the host shares (where each player's connection comes from)
// and the relay a new host takes over, driven frame by frame through a wire
// of the test's own: no sockets.
#include "net/chore_types.h"
#include "net/net_session.h"
#include "net/packets.h"
#include "net/transport/link_frames.h"
#include "net/transport/link_relay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace vk;

// One frame as the relay handed it over, with head and data joined into a single run of bytes, so
// a test can index it from the frame kind at byte 0 onward.
struct Sent {
    int32_t connection;
    std::vector<uint8_t> bytes;
};

// Stands in for the sockets: it keeps what the relay sends and closes, and the tests read that
// record back after each step. Nothing is delivered, so a machine's answer has to be fed in by
// hand through relay.received.
class TestWire final : public RelayWire {
public:
    std::vector<Sent> sent;
    std::vector<int32_t> closed;
    void send(int32_t connection, int32_t, const uint8_t* head, int32_t head_length, const uint8_t* data,
              int32_t length) override {
        // Both parts are copied because the pointers belong to the caller, while the record is
        // read after the call has returned.
        Sent s{connection, std::vector<uint8_t>(head, head + head_length)};
        if (length > 0) s.bytes.insert(s.bytes.end(), data, data + length);
        sent.push_back(s);
    }
    void close_later(int32_t connection, int32_t) override { closed.push_back(connection); }
    void cut(int32_t connection, int32_t) override { closed.push_back(connection); }
    // Connection k comes from 10.0.0.(k+1), port 5000+k (as the socket keeps them).
    bool where(int32_t connection, uint32_t& address, uint16_t& port) const override {
        // The address keeps its first octet in the low byte, so adding 0x01000000 raises the last
        // octet by one. Connection 2 gives 0x0300000A and connection 7 gives 0x0800000A, the
        // values the roster test expects.
        address = 0x0100000Au + static_cast<uint32_t>(connection) * 0x01000000u;
        port = static_cast<uint16_t>(5000 + connection);
        return true;
    }
    // Picks the frames of one kind sent to one connection, in sending order. They are copies, so
    // they stay valid after wire.sent is cleared.
    std::vector<Sent> to(int32_t connection, uint8_t first) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.connection == connection && !s.bytes.empty() && s.bytes[0] == first) out.push_back(s);
        return out;
    }
};

// The relay and the machines that say hello to it both use this identity, so the version and build
// in a hello agree with the host's own.
LinkIdentity identity() {
    LinkIdentity id;
    id.game_version = GAME_VERSION;
    id.build_id = net_build_id();
    std::snprintf(id.name, sizeof id.name, "%s", "Host");
    return id;
}

// Builds a frame as a player sends it up: the kind, a 32-bit destination, then a command packet
// with a one-byte payload. Destination 0 reaches the host's game and the other players. On the way
// down the same four bytes hold the sender's id instead.
std::vector<uint8_t> data_frame(int32_t destination, int32_t type) {
    std::vector<uint8_t> packet(PACKET_BUFFER_BYTES);
    const uint8_t payload[1] = {1};
    const int32_t n = build_command_packet(type, 0, payload, 1, packet.data(), PACKET_BUFFER_BYTES);
    std::vector<uint8_t> frame(static_cast<size_t>(DATA_HEAD + n));
    frame[0] = FRAME_DATA;
    link_put32(frame.data() + 1, static_cast<uint32_t>(destination));
    // The packet is built in a full-size buffer because its length is known only afterwards; just
    // the n bytes in use go into the frame.
    std::memcpy(frame.data() + DATA_HEAD, packet.data(), static_cast<size_t>(n));
    return frame;
}

class RelayRoster : public ::testing::Test {
protected:
    // Must be declared before the relay: members are built in this order, and the relay is
    // constructed with a reference to the wire.
    TestWire wire;
    LinkRelay relay{wire, identity()};
    uint32_t now = 1000;

    // A machine on `connection` says hello and, when `join`, joins.
    void arrive(int32_t connection, bool join) {
        LinkEvent e;
        // The connection has to be announced before its hello is passed in. A failed ASSERT here
        // leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(relay.connected(connection, now));
        uint8_t hello[HELLO_BYTES];
        build_hello_frame(identity(), hello);
        relay.received(connection, LINK_CHANNEL_ORDERED, hello, HELLO_BYTES, now, e);
        // Exactly one welcome is expected in the whole record, so a test can call this just once
        // for each connection.
        ASSERT_EQ(wire.to(connection, FRAME_WELCOME).size(), 1u);
        if (!join) return;
        const std::vector<uint8_t> f = data_frame(0, CHORE_JOIN);
        relay.received(connection, LINK_CHANNEL_ORDERED, f.data(), static_cast<int32_t>(f.size()), now, e);
    }
};

// Ids are handed out from 2 in order of welcome, whether or not the machine joins. Connection 5
// therefore uses up id 3 and connection 7 becomes player 4, which shows that the roster goes by id
// and not by connection number.
TEST_F(RelayRoster, GoesToEveryJoinedPlayerAndNamesOnlyThem) {
    arrive(2, true);   // id 2
    arrive(5, false);  // id 3: welcomed, never joined
    arrive(7, true);   // id 4
    const LinkRoster sent = relay.share_roster();
    ASSERT_EQ(sent.count, 2);
    for (int32_t connection : {2, 7}) {
        const std::vector<Sent> got = wire.to(connection, FRAME_ROSTER);
        ASSERT_EQ(got.size(), 1u) << connection;
        // 6 bytes of head and 10 a player.
        ASSERT_EQ(got[0].bytes.size(), 26u);
        LinkRoster read;
        ASSERT_TRUE(read_roster_frame(got[0].bytes.data(), 26, read));
        ASSERT_EQ(read.count, 2);
        const RosterEntry* a = read.of_id(2);
        const RosterEntry* b = read.of_id(4);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->address, 0x0300000Au);
        EXPECT_EQ(a->port, 5002);
        EXPECT_EQ(b->address, 0x0800000Au);
        EXPECT_EQ(b->port, 5007);
        EXPECT_EQ(read.of_id(3), nullptr);
        EXPECT_EQ(read.of_address(0x0800000Au, 5007), b);
        // The lookup needs address and port to match together: this is player 4's address with
        // player 2's port.
        EXPECT_EQ(read.of_address(0x0800000Au, 5002), nullptr);
    }
    EXPECT_TRUE(wire.to(5, FRAME_ROSTER).empty());
}

TEST_F(RelayRoster, APlayerWhoSendsTheHostARosterIsRemovedForAFault) {
    arrive(2, true);
    arrive(3, true);
    LinkRoster r;
    r.count = 1;
    r.entries[0] = RosterEntry{3, 0x0100007Fu, 4000};
    uint8_t frame[ROSTER_FRAME_BYTES];
    const int32_t n = build_roster_frame(r, frame, sizeof frame);
    // One entry makes 6 + 10 = 16 bytes. The frame is well formed, so the fault lies in who sent
    // it and not in its contents.
    ASSERT_EQ(n, 16);
    LinkEvent e;
    EXPECT_FALSE(relay.received(2, LINK_CHANNEL_ORDERED, frame, n, now, e));
    bool gone = false;
    // The removal is reported through the event queue, so the queue is drained until the event for
    // player 2 turns up among the others.
    while (relay.next_event(e))
        if (e.kind == LinkEventKind::PeerGone && e.from == 2 && e.reason == LINK_REASON_FAULT) gone = true;
    EXPECT_TRUE(gone);
    // The host counts itself as a player: it and player 3 are left.
    EXPECT_EQ(relay.players(), 2);
}

// Each case spoils one thing in a valid two-player frame of 26 bytes. The count is at byte 5, the
// first entry starts at byte 6 with its port at 14 and 15, and the second entry starts at 16.
// Writing 2 at byte 16 thus repeats the first player's id.
TEST(LinkRosterFrame, AnythingButAWholeWellFormedRosterIsRefusedAndChangesNothing) {
    LinkRoster good;
    good.count = 2;
    good.entries[0] = RosterEntry{2, 0x0100007Fu, 4000};
    good.entries[1] = RosterEntry{5, 0x0200007Fu, 4001};
    uint8_t base[ROSTER_FRAME_BYTES];
    ASSERT_EQ(build_roster_frame(good, base, sizeof base), 26);
    struct Case {
        const char* what;
        int32_t at;  // byte changed (-1: none)
        uint8_t value;
        int32_t length;
    };
    const Case cases[] = {
        {"the magic", 1, 0x00, 26},  {"a count of 9", 5, 9, 26},
        {"a byte short", -1, 0, 25}, {"a byte over", -1, 0, 27},
        {"id 0", 6, 0, 26},          {"an id twice", 16, 2, 26},
        {"port 0", 14, 0, 26},       {"another frame", 0, FRAME_GONE, 26},
    };
    for (const Case& c : cases) {
        // One byte longer than the largest roster frame, so the case that claims 27 bytes still
        // reads inside the array.
        uint8_t frame[ROSTER_FRAME_BYTES + 1] = {};
        std::memcpy(frame, base, 26);
        if (c.at >= 0) frame[c.at] = c.value;
        // Port 4000 is 0x0FA0, with neither byte zero, so clearing one byte alone would leave a
        // valid port.
        if (c.at == 14) frame[15] = 0;  // both bytes of the first port
        LinkRoster kept;
        // An entry that appears in no frame here; it must survive, so the reader may write its
        // result only once the whole frame has passed.
        kept.count = 1;
        kept.entries[0] = RosterEntry{7, 9, 9};
        EXPECT_FALSE(read_roster_frame(frame, c.length, kept)) << c.what;
        EXPECT_EQ(kept.count, 1) << c.what;
        EXPECT_EQ(kept.entries[0].id, 7) << c.what;
    }
    // The unspoiled frame must still be accepted, which proves that the refusals came from the
    // changes.
    LinkRoster read;
    ASSERT_TRUE(read_roster_frame(base, 26, read));
    ASSERT_EQ(read.count, 2);
    EXPECT_EQ(read.entries[1].id, 5);
    EXPECT_EQ(read.entries[1].port, 4001);
}

TEST_F(RelayRoster, ANewHostRelaysThePlayersWhoCameUnderItsOwnIdAndTakesNoJoiner) {
    const int32_t connections[2] = {1, 4};
    const int32_t ids[2] = {2, 4};
    // The two arrays pair up by index: connection 1 is player 2 and connection 4 is player 4. No
    // hello or join is needed for them.
    relay.take_over(3, connections, ids, 2, 5, now);
    EXPECT_EQ(relay.own_id(), 3);
    EXPECT_EQ(relay.players(), 3);
    EXPECT_FALSE(relay.joinable());
    // Player 2's command reaches player 4 as his, and this machine's game.
    const std::vector<uint8_t> f = data_frame(0, CHORE_SET_TAX);
    LinkEvent e;
    ASSERT_TRUE(relay.received(1, LINK_CHANNEL_ORDERED, f.data(), static_cast<int32_t>(f.size()), now, e));
    EXPECT_EQ(e.from, 2);
    const std::vector<Sent> down = wire.to(4, FRAME_DATA);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(link_get32(down[0].bytes.data() + 1), 2u);
    // The host's own packets go as player 3's.
    wire.sent.clear();
    // The relay puts its own head on what it sends, so the frame's head is skipped and only the
    // packet is passed.
    EXPECT_EQ(relay.send(0, LINK_CHANNEL_ORDERED, f.data() + DATA_HEAD, static_cast<int32_t>(f.size()) - DATA_HEAD), 1);
    ASSERT_EQ(wire.to(1, FRAME_DATA).size(), 1u);
    EXPECT_EQ(link_get32(wire.to(1, FRAME_DATA)[0].bytes.data() + 1), 3u);
    // A machine that comes now is turned away: the game runs.
    ASSERT_TRUE(relay.connected(9, now));
    uint8_t hello[HELLO_BYTES];
    build_hello_frame(identity(), hello);
    relay.received(9, LINK_CHANNEL_ORDERED, hello, HELLO_BYTES, now, e);
    const std::vector<Sent> refused = wire.to(9, FRAME_REFUSE);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].bytes[1], static_cast<uint8_t>(JoinRefusal::Closed));
    // Player 4 answers pings this host and player 2 sent through the old
    // host: 64 replies to each pass; the 65th to this host is a fault.
    const uint8_t reply_packet[2] = {PACKET_PING_REPLY, 1};
    // Sends one ping reply from player 4 to the given player, then moves the clock on by 1000, so
    // no two replies arrive at the same time.
    auto reply = [&](int32_t to) {
        std::vector<uint8_t> r(DATA_HEAD + 2);
        r[0] = FRAME_DATA;
        link_put32(r.data() + 1, static_cast<uint32_t>(to));
        std::memcpy(r.data() + DATA_HEAD, reply_packet, 2);
        LinkEvent ev;
        relay.received(4, LINK_CHANNEL_UNRELIABLE, r.data(), static_cast<int32_t>(r.size()), now, ev);
        now += 1000;
    };
    // Replies are counted separately for each destination: 64 to player 2 leave the full 64 for
    // player 3, and after 128 replies nobody has been removed.
    for (int32_t k = 0; k < 64; ++k) reply(2);
    for (int32_t k = 0; k < 64; ++k) reply(3);
    EXPECT_EQ(relay.players(), 3);
    // The 65th reply to player 3 removes player 4. The host and player 2 remain, and since the
    // roster leaves out the host, it has one entry.
    reply(3);
    EXPECT_EQ(relay.players(), 2);
    // The roster the new host shares names both.
    EXPECT_EQ(relay.share_roster().count, 1);
}

}  // namespace
