// The transport over loopback in one process: a host link and bare
// connections that play honest and hostile machines frame by frame. The
// transport's own waits and allowances run on the tests' clock; ENet runs on
// its own (moved on where a test needs a silent minute).
#include "net/chore_types.h"
#include "net/net_link.h"
#include "net/net_session.h"
#include "net/packets.h"
#include "net/transport/bare_link.h"
#include "net/transport/enet_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace vk;

uint32_t g_now = 0;
uint32_t test_clock() { return g_now; }

LinkIdentity identity(const char* name) {
    LinkIdentity id;
    id.game_version = GAME_VERSION;
    id.build_id = net_build_id();
    std::snprintf(id.name, sizeof id.name, "%s", name);
    return id;
}

struct Event {
    LinkEventKind kind;
    int32_t from;
    int32_t reason;
    int32_t length;
    uint8_t first;
};

// A frame a bare connection received.
struct Frame {
    int32_t length;
    uint8_t bytes[BARE_LINK_FRAME_BYTES];
};

std::vector<uint8_t> command(int32_t type, int32_t tick, std::vector<uint8_t> payload) {
    std::vector<uint8_t> out(PACKET_BUFFER_BYTES);
    const int32_t n = build_command_packet(type, tick, payload.data(), static_cast<int32_t>(payload.size()), out.data(),
                                           static_cast<int32_t>(out.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

const std::vector<uint8_t> JOIN = command(CHORE_JOIN, 0, {1});
const std::vector<uint8_t> SET_TAX = command(CHORE_SET_TAX, 120, {3});
const std::vector<uint8_t> CHAT_LIKE = command(
    CHORE_CLIENT_HELLO, 0, std::vector<uint8_t>(static_cast<size_t>(chore_type_table[CHORE_CLIENT_HELLO].length)));
const std::vector<uint8_t> HEARTBEAT = {CHORE_HEARTBEAT, 9, 0, 0, 0};
const std::vector<uint8_t> PING = {PACKET_PING, 1};
const std::vector<uint8_t> REPLY = {PACKET_PING_REPLY, 1};

class LinkDefence : public ::testing::Test {
protected:
    NetLink* host = nullptr;
    int32_t port = 0;
    std::vector<Event> events;
    std::vector<BareLink*> bares;
    std::vector<std::vector<Frame>> frames;

    void SetUp() override {
        g_now = 100000;
        set_link_clock(test_clock);
        open_host();
    }
    void TearDown() override {
        close_host();
        set_link_clock(nullptr);
    }
    void open_host() {
        host = enet_host_session("127.0.0.1", 0, identity("Host"));
        ASSERT_NE(host, nullptr);
        port = link_port(host);
        ASSERT_GT(port, 0);
    }
    void close_host() {
        for (BareLink* b : bares) bare_link_free(b);
        bares.clear();
        frames.clear();
        events.clear();
        enet_free_link(host);
        host = nullptr;
    }
    // A new session for the next case, a while later.
    void fresh_host() {
        close_host();
        g_now += 100000;
        open_host();
    }

    void service() {
        LinkEvent e;
        while (host->poll(e) != 0)
            events.push_back(Event{e.kind, e.from, e.reason, e.length, e.length > 0 ? e.data[0] : uint8_t{0}});
        for (size_t k = 0; k < bares.size(); ++k) {
            if (!bares[k]) continue;
            bare_link_service(bares[k]);
            Frame f{};
            while ((f.length = bare_link_take_frame(bares[k], f.bytes, BARE_LINK_FRAME_BYTES)) >= 0)
                frames[k].push_back(f);
        }
    }
    // Services everything (real time passes, the tests' clock stands) until
    // `done`, for at most two seconds.
    // Gives up only after two seconds and 1,000 rounds of service both: a
    // busy machine that runs few rounds in its seconds still gets them all.
    bool pump_until(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (int32_t round = 0;; ++round) {
            service();
            if (done()) return true;
            if (round >= 1000 && std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Services everything for a while, and at least five rounds: what is on
    // its way arrives.
    void settle(int ms = 60) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (int32_t round = 0; round < 5 || std::chrono::steady_clock::now() < until; ++round) {
            service();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    // A connection; with `hello` welcomed, with `join` also in the game.
    int32_t machine(bool hello = true, bool join = true) {
        BareLink* b = bare_link_open("127.0.0.1", port);
        EXPECT_NE(b, nullptr);
        bares.push_back(b);
        frames.emplace_back();
        const size_t k = bares.size() - 1;
        EXPECT_TRUE(pump_until([&] { return bare_link_state(b) == BareLinkState::Connected; }));
        // The connection's last acknowledgement reaches the host: it counts
        // the connection (and its waits) from here.
        for (int32_t round = 0; round < 3; ++round) {
            service();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (hello) {
            bare_link_say_hello(b, identity("Guest"));
            EXPECT_TRUE(pump_until([&] { return bare_link_welcomed_id(b) != 0 || bare_link_refused(b); }));
        }
        if (hello && join) {
            send(k, 0, JOIN);
            const int32_t id = bare_link_welcomed_id(b);
            EXPECT_TRUE(pump_until([&] { return packets_from(id, CHORE_JOIN) > 0; }));
        }
        return static_cast<int32_t>(k);
    }
    int32_t id_of(int32_t k) const { return bare_link_welcomed_id(bares[static_cast<size_t>(k)]); }
    BareLinkState state(int32_t k) const { return bare_link_state(bares[static_cast<size_t>(k)]); }
    int32_t send(size_t k, int32_t destination, const std::vector<uint8_t>& packet,
                 int32_t channel = LINK_CHANNEL_ORDERED) {
        return bare_link_send_packet(bares[k], destination, channel, packet.data(),
                                     static_cast<int32_t>(packet.size()));
    }

    int32_t packets_from(int32_t id, uint8_t first) const {
        int32_t n = 0;
        for (const Event& e : events)
            if (e.kind == LinkEventKind::Packet && e.from == id && e.first == first) ++n;
        return n;
    }
    int32_t gone(int32_t id, int32_t reason) const {
        int32_t n = 0;
        for (const Event& e : events)
            if (e.kind == LinkEventKind::PeerGone && e.from == id && e.reason == reason) ++n;
        return n;
    }
    // Data frames machine k received from `origin` whose packet starts with `first`.
    int32_t received(int32_t k, int32_t origin, uint8_t first) const {
        int32_t n = 0;
        for (const Frame& f : frames[static_cast<size_t>(k)]) {
            if (f.length < 6 || f.bytes[0] != 4) continue;
            const int32_t from = f.bytes[1] | f.bytes[2] << 8 | f.bytes[3] << 16 | f.bytes[4] << 24;
            if (from == origin && f.bytes[5] == first) ++n;
        }
        return n;
    }
    // The "gone" frames machine k received about `id` with `reason`.
    int32_t told_gone(int32_t k, int32_t id, int32_t reason) const {
        int32_t n = 0;
        for (const Frame& f : frames[static_cast<size_t>(k)])
            if (f.length == 6 && f.bytes[0] == 5 && f.bytes[1] == id && f.bytes[5] == reason) ++n;
        return n;
    }
    // Removed (63): its connection ends, the host's game and every other
    // player hear it once.
    void expect_removed_for_fault(int32_t k, const std::vector<int32_t>& others, const char* what) {
        const int32_t id = id_of(k);
        EXPECT_TRUE(pump_until([&] {
            bool all = gone(id, LINK_REASON_FAULT) == 1 && state(k) == BareLinkState::Cut;
            for (int32_t o : others) all = all && told_gone(o, id, LINK_REASON_FAULT) == 1;
            return all;
        })) << what;
        EXPECT_EQ(gone(id, LINK_REASON_FAULT), 1) << what;
    }
};

TEST_F(LinkDefence, AFrameTheTransportRefusesRemovesItsSenderOnTheHostsGameAsOnEveryOther) {
    // Each breaks the link's own protocol; the host's game used to wait for
    // the removed player at the lock-step gate for good.
    const std::vector<std::vector<uint8_t>> frames_of_fault = {
        {4, 0, 0, 0, 0},                          // a data frame that is all header
        {4, 0, 0},                                // shorter still
        {9, 1, 2, 3},                             // no frame of the link
        {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // a welcome, which only the host sends
        std::vector<uint8_t>(5 + 45001, 4),       // data beyond the largest packet
    };
    for (size_t i = 0; i < frames_of_fault.size(); ++i) {
        fresh_host();
        const int32_t a = machine(), b = machine();
        const std::vector<uint8_t>& f = frames_of_fault[i];
        bare_link_send(bares[static_cast<size_t>(a)], LINK_CHANNEL_ORDERED, f.data(), static_cast<int32_t>(f.size()));
        expect_removed_for_fault(a, {b}, ("frame " + std::to_string(i)).c_str());
        EXPECT_EQ(state(b), BareLinkState::Connected) << i;
        EXPECT_EQ(gone(id_of(b), LINK_REASON_FAULT), 0) << i;
    }
}

TEST_F(LinkDefence, ALockStepCommandGoesToEveryMachineOrToNone) {
    const int32_t a = machine(), b = machine(), c = machine();
    // To everyone: every machine and the host's game run it.
    send(static_cast<size_t>(a), 0, SET_TAX);
    ASSERT_TRUE(pump_until([&] {
        return packets_from(id_of(a), CHORE_SET_TAX) == 1 && received(b, id_of(a), CHORE_SET_TAX) == 1 &&
               received(c, id_of(a), CHORE_SET_TAX) == 1;
    }));
    // An immediate command may go to one machine alone.
    send(static_cast<size_t>(a), id_of(b), CHAT_LIKE);
    ASSERT_TRUE(pump_until([&] { return received(b, id_of(a), CHORE_CLIENT_HELLO) == 1; }));
    settle();
    EXPECT_EQ(received(c, id_of(a), CHORE_CLIENT_HELLO), 0);
    EXPECT_EQ(packets_from(id_of(a), CHORE_CLIENT_HELLO), 0);
    // A lock-step command for one machine (or for the host alone) is its
    // sender's fault: nobody runs it.
    for (const int32_t to : {id_of(b), host->local_id()}) {
        const int32_t sender = machine();
        send(static_cast<size_t>(sender), to, SET_TAX);
        expect_removed_for_fault(sender, {b, c}, "lock-step to one");
        EXPECT_EQ(received(b, id_of(sender), CHORE_SET_TAX), 0);
        EXPECT_EQ(received(c, id_of(sender), CHORE_SET_TAX), 0);
        EXPECT_EQ(packets_from(id_of(sender), CHORE_SET_TAX), 0);
    }
    EXPECT_EQ(state(a), BareLinkState::Connected);
    // The host's own lock-step command reaches everyone, whatever it names.
    host->send(id_of(b), LINK_CHANNEL_ORDERED, SET_TAX.data(), static_cast<int32_t>(SET_TAX.size()));
    EXPECT_TRUE(pump_until([&] {
        return received(a, host->local_id(), CHORE_SET_TAX) == 1 && received(b, host->local_id(), CHORE_SET_TAX) == 1 &&
               received(c, host->local_id(), CHORE_SET_TAX) == 1;
    }));
}

TEST_F(LinkDefence, AHeartbeatOrALockStepCommandOffTheOrderedWayToEveryoneIsItsSendersFault) {
    const int32_t a = machine(), b = machine();
    // A heartbeat told to everyone on the ordered channel reaches everyone.
    send(static_cast<size_t>(a), 0, HEARTBEAT);
    ASSERT_TRUE(pump_until(
        [&] { return packets_from(id_of(a), CHORE_HEARTBEAT) == 1 && received(b, id_of(a), CHORE_HEARTBEAT) == 1; }));
    struct Case {
        const std::vector<uint8_t>* packet;
        bool to_host, to_b;
        int32_t channel;
        const char* what;
    };
    // Told to the host alone, the host would hear a player every other
    // machine waits for at the gate; told on the channel that may lose it
    // or let it overtake, a heartbeat could let a machine run a tick before
    // its sender's commands came, and a lock-step command reach some
    // machines and not others.
    const Case cases[] = {
        {&HEARTBEAT, true, false, LINK_CHANNEL_ORDERED, "a heartbeat for the host alone"},
        {&HEARTBEAT, false, true, LINK_CHANNEL_ORDERED, "a heartbeat for one player"},
        {&HEARTBEAT, false, false, LINK_CHANNEL_UNRELIABLE, "a heartbeat that may be lost"},
        {&SET_TAX, false, false, LINK_CHANNEL_UNRELIABLE, "a lock-step command that may be lost"},
    };
    for (const Case& c : cases) {
        const int32_t sender = machine();
        const int32_t to = c.to_host ? host->local_id() : c.to_b ? id_of(b) : 0;
        send(static_cast<size_t>(sender), to, *c.packet, c.channel);
        expect_removed_for_fault(sender, {a, b}, c.what);
        EXPECT_EQ(received(b, id_of(sender), (*c.packet)[0]), 0) << c.what;
        EXPECT_EQ(received(a, id_of(sender), (*c.packet)[0]), 0) << c.what;
        EXPECT_EQ(packets_from(id_of(sender), (*c.packet)[0]), 0) << c.what;
    }
    EXPECT_EQ(state(a), BareLinkState::Connected);
    EXPECT_EQ(state(b), BareLinkState::Connected);
}

TEST_F(LinkDefence, PingsComeAtTheGamesPaceOfOneASecondWithAMinuteOfThemAtOnce) {
    struct Case {
        int32_t at_once;    // pings at one instant
        uint32_t later_ms;  // then one more this long after (0: none)
        bool removed;
    };
    const Case cases[] = {
        {64, 0, false},     // a minute of pings delayed together
        {65, 0, true},      // one more than that
        {64, 999, true},    // the allowance spent, the next before its second
        {64, 1000, false},  // ... and on it
    };
    for (const Case& t : cases) {
        fresh_host();
        const int32_t a = machine(), b = machine();
        for (int32_t i = 0; i < t.at_once; ++i) send(static_cast<size_t>(a), 0, PING);
        const int32_t id = id_of(a);
        if (t.later_ms != 0) {
            ASSERT_TRUE(pump_until([&] { return packets_from(id, PACKET_PING) == t.at_once; }));
            g_now += t.later_ms;
            send(static_cast<size_t>(a), 0, PING);
        }
        const int32_t passed = t.at_once + (t.later_ms != 0 ? 1 : 0) - (t.removed ? 1 : 0);
        if (t.removed) {
            expect_removed_for_fault(a, {b}, "pings");
        } else {
            ASSERT_TRUE(pump_until([&] { return received(b, id, PACKET_PING) == passed; }));
            settle();
            EXPECT_EQ(state(a), BareLinkState::Connected);
        }
        EXPECT_EQ(packets_from(id, PACKET_PING), passed) << t.at_once << " " << t.later_ms;
        EXPECT_EQ(received(b, id, PACKET_PING), passed) << t.at_once << " " << t.later_ms;
    }
    // A steady ping a second, for longer than the allowance holds, is play.
    const int32_t a = machine(), b = machine();
    for (int32_t i = 0; i < 200; ++i) {
        send(static_cast<size_t>(a), 0, PING);
        ASSERT_TRUE(pump_until([&] { return received(b, id_of(a), PACKET_PING) == i + 1; })) << i;
        g_now += 1000;
    }
    EXPECT_EQ(state(a), BareLinkState::Connected);
    EXPECT_EQ(gone(id_of(a), LINK_REASON_FAULT), 0);
}

TEST_F(LinkDefence, APingReplyGoesOnlyToItsPingerAndOncePerPing) {
    const int32_t a = machine(), b = machine();
    // b pings: a answers b once, and only b hears it.
    send(static_cast<size_t>(b), 0, PING);
    ASSERT_TRUE(pump_until([&] { return received(a, id_of(b), PACKET_PING) == 1; }));
    send(static_cast<size_t>(a), id_of(b), REPLY);
    ASSERT_TRUE(pump_until([&] { return received(b, id_of(a), PACKET_PING_REPLY) == 1; }));
    EXPECT_EQ(packets_from(id_of(a), PACKET_PING_REPLY), 0);
    // The host pings: each answers the host once.
    host->send(0, LINK_CHANNEL_ORDERED, PING.data(), 2);
    ASSERT_TRUE(pump_until([&] { return received(a, host->local_id(), PACKET_PING) == 1; }));
    send(static_cast<size_t>(a), host->local_id(), REPLY);
    ASSERT_TRUE(pump_until([&] { return packets_from(id_of(a), PACKET_PING_REPLY) == 1; }));
    settle();
    EXPECT_EQ(state(a), BareLinkState::Connected);
    EXPECT_EQ(received(b, id_of(a), PACKET_PING_REPLY), 1);

    // Replies nobody asked for: again to a ping answered, to everyone, to
    // someone who never pinged.
    struct Case {
        const char* what;
        int32_t to;  // -1: b's id
    };
    for (const Case& t : {Case{"a second reply", -1}, Case{"to everyone", 0}, Case{"to the host unasked", 1}}) {
        const int32_t x = machine();
        if (t.to == -1) {
            send(static_cast<size_t>(b), 0, PING);
            ASSERT_TRUE(pump_until([&] { return received(x, id_of(b), PACKET_PING) >= 1; }));
            send(static_cast<size_t>(x), id_of(b), REPLY);
        }
        send(static_cast<size_t>(x), t.to == -1 ? id_of(b) : t.to, REPLY);
        expect_removed_for_fault(x, {b}, t.what);
        EXPECT_LE(received(b, id_of(x), PACKET_PING_REPLY), t.to == -1 ? 1 : 0) << t.what;
    }
}

TEST_F(LinkDefence, EachPlayersPacketsAndBytesKeepToTheirAllowances) {
    // A machine's join is its first packet (5 bytes); then heartbeats in
    // bursts: each step moves the clock on and sends `count` of `size` bytes.
    struct Step {
        uint32_t after_ms;
        int32_t count;
        int32_t size;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool removed;
    };
    constexpr int32_t K32 = 32768;
    const int32_t join = static_cast<int32_t>(JOIN.size());
    const Case cases[] = {
        {"16,000 packets at once", {{0, 15999, 5}}, false},
        {"16,001", {{0, 16000, 5}}, true},
        {"then 4,000 in the next second", {{0, 15999, 5}, {1000, 4000, 5}}, false},
        {"then 4,001", {{0, 15999, 5}, {1000, 4001, 5}}, true},
        {"4 MiB at once", {{0, 127, K32}, {0, 1, K32 - join}}, false},
        {"4 MiB and a byte", {{0, 127, K32}, {0, 1, K32 - join}, {0, 1, 1}}, true},
        {"then 512 KiB in the next second", {{0, 127, K32}, {0, 1, K32 - join}, {1000, 16, K32}}, false},
        {"then 512 KiB and a byte", {{0, 127, K32}, {0, 1, K32 - join}, {1000, 16, K32}, {0, 1, 1}}, true},
    };
    for (const Case& t : cases) {
        fresh_host();
        const int32_t a = machine();
        const int32_t id = id_of(a);
        int32_t sent = 0;
        for (const Step& step : t.steps) {
            if (step.after_ms != 0) {
                ASSERT_TRUE(pump_until([&] { return packets_from(id, CHORE_HEARTBEAT) == sent; })) << t.what;
                g_now += step.after_ms;
            }
            std::vector<uint8_t> packet = HEARTBEAT;
            packet.resize(static_cast<size_t>(step.size), 0);
            for (int32_t i = 0; i < step.count; ++i) {
                // Each at another tick: none repeats the last.
                packet[1] = static_cast<uint8_t>(sent);
                packet[2] = static_cast<uint8_t>(sent >> 8);
                packet[3] = static_cast<uint8_t>(sent >> 16);
                send(static_cast<size_t>(a), 0, packet);
                ++sent;
                // Keep ENet's queue short.
                if (sent % 256 == 0) pump_until([&] { return packets_from(id, CHORE_HEARTBEAT) >= sent - 64; });
            }
        }
        if (t.removed) {
            EXPECT_TRUE(pump_until([&] { return gone(id, LINK_REASON_FAULT) == 1; })) << t.what;
            settle();
            EXPECT_EQ(packets_from(id, CHORE_HEARTBEAT), sent - 1) << t.what;
        } else {
            EXPECT_TRUE(pump_until([&] { return packets_from(id, CHORE_HEARTBEAT) == sent; })) << t.what;
            EXPECT_EQ(gone(id, LINK_REASON_FAULT), 0) << t.what;
        }
    }
}

TEST_F(LinkDefence, AHeartbeatRepeatingTheLastIsPassedOnAtTheGamesPaceAndCostsNothing) {
    const int32_t a = machine(), b = machine();
    const int32_t id = id_of(a);
    const std::vector<uint8_t> next_tick = {CHORE_HEARTBEAT, 10, 0, 0, 0};
    auto heard = [&] { return received(b, id, CHORE_HEARTBEAT); };
    struct Step {
        uint32_t after_ms;
        const std::vector<uint8_t>* heartbeat;
        int32_t heard_then;
    };
    const Step steps[] = {
        {0, &HEARTBEAT, 1},   // the first
        {0, &HEARTBEAT, 1},   // the same again at once
        {99, &HEARTBEAT, 1},  // ... and before 100 ms
        {1, &HEARTBEAT, 2},   // ... and at 100 ms
        {1, &next_tick, 3},   // another tick, at once
        {0, &HEARTBEAT, 4},   // back to the first: not the last one
    };
    for (const Step& step : steps) {
        g_now += step.after_ms;
        send(static_cast<size_t>(a), 0, *step.heartbeat);
        settle(40);
        EXPECT_EQ(heard(), step.heard_then) << step.after_ms;
        EXPECT_EQ(packets_from(id, CHORE_HEARTBEAT), step.heard_then) << step.after_ms;
    }
    // A machine held at one tick repeats its heartbeat as fast as it likes:
    // more than every allowance, and it stays.
    for (int32_t i = 0; i < PACKET_BURST + 4000; ++i) {
        send(static_cast<size_t>(a), 0, HEARTBEAT);
        if (i % 256 == 255) settle(2);
    }
    settle(200);
    EXPECT_EQ(heard(), 4);
    EXPECT_EQ(state(a), BareLinkState::Connected);
    EXPECT_EQ(gone(id, LINK_REASON_FAULT), 0);
}

TEST_F(LinkDefence, AConnectionThatSaysNoHelloIsCutAfterFiveSeconds) {
    const int32_t a = machine(false, false);
    g_now += 4999;
    settle();
    EXPECT_EQ(state(a), BareLinkState::Connected);
    EXPECT_EQ(link_connections(host), 1);
    g_now += 1;
    EXPECT_TRUE(pump_until([&] { return state(a) == BareLinkState::Cut; }));
    EXPECT_EQ(link_connections(host), 0);
    EXPECT_TRUE(events.empty());  // nobody the game knew
}

TEST_F(LinkDefence, AMachineWelcomedButNotJoiningHoldsNoPlaceAndGoesAfterAMinute) {
    // Seven machines that say hello and nothing more.
    std::vector<int32_t> guests;
    for (int32_t i = 0; i < 7; ++i) guests.push_back(machine(true, false));
    for (int32_t g : guests) EXPECT_NE(id_of(g), 0);
    // A player still finds room, and more: the places are the players'.
    const int32_t player = machine();
    EXPECT_NE(id_of(player), 0);
    EXPECT_EQ(packets_from(id_of(player), CHORE_JOIN), 1);
    g_now += 59999;
    settle();
    for (int32_t g : guests) EXPECT_EQ(state(g), BareLinkState::Connected);
    g_now += 1;
    EXPECT_TRUE(pump_until([&] {
        bool all = true;
        for (int32_t g : guests) all = all && state(g) == BareLinkState::Cut;
        return all;
    }));
    EXPECT_TRUE(pump_until([&] { return link_connections(host) == 1; }));
    EXPECT_EQ(state(player), BareLinkState::Connected);
}

TEST_F(LinkDefence, EightPlayersFillTheGameAndANinthIsRefused) {
    const int32_t early_guest = machine(true, false);
    for (int32_t i = 0; i < 7; ++i) machine();
    // A hello now: the game is full.
    BareLink* late = bare_link_open("127.0.0.1", port);
    bares.push_back(late);
    frames.emplace_back();
    ASSERT_TRUE(pump_until([&] { return bare_link_state(late) == BareLinkState::Connected; }));
    bare_link_say_hello(late, identity("Late"));
    EXPECT_TRUE(pump_until([&] { return bare_link_refused(late); }));
    // The machine welcomed before the seventh joined asks to join: refused too.
    send(static_cast<size_t>(early_guest), 0, JOIN);
    EXPECT_TRUE(pump_until([&] { return state(early_guest) == BareLinkState::Cut; }));
    EXPECT_EQ(packets_from(id_of(early_guest), CHORE_JOIN), 0);
}

TEST_F(LinkDefence, SilentConnectionsOnEveryPlaceStillLeaveRoomForAPlayer) {
    for (int32_t i = 0; i < 16; ++i) {
        BareLink* b = bare_link_open("127.0.0.1", port);
        bares.push_back(b);
        frames.emplace_back();
        pump_until([&] { return bare_link_state(b) != BareLinkState::Connecting; });
    }
    settle();
    const int32_t player = machine();
    EXPECT_NE(id_of(player), 0);
    EXPECT_EQ(packets_from(id_of(player), CHORE_JOIN), 1);
    EXPECT_EQ(state(player), BareLinkState::Connected);
}

TEST_F(LinkDefence, ARemovedMachineIsCutTwoSecondsAfterItsGoodbyeAnsweredOrNot) {
    const int32_t a = machine(), b = machine();
    const uint8_t bad[5] = {4, 0, 0, 0, 0};
    bare_link_send(bares[static_cast<size_t>(a)], LINK_CHANNEL_ORDERED, bad, 5);
    // a is silent from here on: it never answers the goodbye.
    BareLink* silent = bares[static_cast<size_t>(a)];
    bares[static_cast<size_t>(a)] = nullptr;
    ASSERT_TRUE(pump_until([&] { return gone(bare_link_welcomed_id(silent), LINK_REASON_FAULT) == 1; }));
    g_now += 1999;
    settle();
    EXPECT_EQ(link_connections(host), 2);
    g_now += 1;
    settle();
    EXPECT_EQ(link_connections(host), 1);
    EXPECT_EQ(state(b), BareLinkState::Connected);
    bare_link_free(silent);
}

TEST_F(LinkDefence, ASilentMachineOutlastsTheGamesOwnMinuteOnTheTransport) {
    const int32_t a = machine();
    const int32_t id = id_of(a);
    // a answers nothing from here on; the host keeps sending to it.
    BareLink* silent = bares[static_cast<size_t>(a)];
    bares[static_cast<size_t>(a)] = nullptr;
    for (uint32_t step = 0; step < 61; ++step) {
        host->send(0, LINK_CHANNEL_ORDERED, HEARTBEAT.data(), 5);
        advance_link_transport_time(1000);
        settle(5);
    }
    settle(100);
    EXPECT_EQ(gone(id, LINK_REASON_LEFT), 0);  // the game drops it at 60 s, not the transport
    // ENet gives it up at its own time-out, 90 s after the first packet it
    // never acknowledged, seen when a resend comes due; its resends back off
    // to a minute and more apart, so its clock is moved on until it has
    // (the machine's own pace never decides it).
    for (uint32_t step = 61; step < 400 && gone(id, LINK_REASON_LEFT) == 0; ++step) {
        if (step < 100) host->send(0, LINK_CHANNEL_ORDERED, HEARTBEAT.data(), 5);
        advance_link_transport_time(1000);
        settle(5);
    }
    EXPECT_EQ(gone(id, LINK_REASON_LEFT), 1);
    bare_link_free(silent);
}

// A host that closes while a player has not yet acknowledged its last data
// (his frame is slow) still says goodbye: the player learns at once that
// the host went, instead of taking it for silent until the time-out.
TEST_F(LinkDefence, AClosingHostsGoodbyeReachesAPlayerWhoHasNotAcknowledgedItsLastData) {
    const int32_t a = machine();
    settle();
    ASSERT_EQ(state(a), BareLinkState::Connected);
    // The host sends, then closes while a services nothing.
    host->send(0, LINK_CHANNEL_ORDERED, SET_TAX.data(), static_cast<int32_t>(SET_TAX.size()));
    enet_free_link(host);
    host = nullptr;
    BareLink* b = bares[static_cast<size_t>(a)];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int32_t round = 0;
         bare_link_service(b) != BareLinkState::Cut && (round < 1000 || std::chrono::steady_clock::now() < until);
         ++round)
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    EXPECT_EQ(bare_link_state(b), BareLinkState::Cut);
}

}  // namespace

// The sync check's summaries are the one kind of packet that travels
// unreliably. When the round trips jump, as on a busy machine, the
// transport still sends every one: ENet's throttle, left as it comes, gives
// up on more of them with every jump (the check then heard nothing of a
// split world while the machine stayed busy). On ENet's clock: heartbeats
// acknowledged 20 ms after they leave for a while (two of ENet's 5-second
// spans of measure), then 200 ms after, a summary after each.
TEST_F(LinkDefence, UnreliablePacketsStillGoOutWhileRoundTripsJump) {
    const int32_t a = machine();
    const std::vector<uint8_t> summary = command(CHORE_SYNC_SUMMARY, 0, std::vector<uint8_t>(10));
    BareLink* b = bares[static_cast<size_t>(a)];
    auto poll_host = [&] {
        LinkEvent e;
        while (host->poll(e) != 0) {}
    };
    auto take_frames = [&] {
        Frame f{};
        while ((f.length = bare_link_take_frame(b, f.bytes, BARE_LINK_FRAME_BYTES)) >= 0)
            frames[static_cast<size_t>(a)].push_back(f);
    };
    // A heartbeat whose acknowledgement comes back `trip_ms` after it left;
    // then `idle_ms` pass.
    auto round_trip = [&](uint32_t trip_ms, uint32_t idle_ms) {
        host->send(0, LINK_CHANNEL_ORDERED, HEARTBEAT.data(), 5);
        poll_host();
        advance_link_transport_time(trip_ms);
        bare_link_service(b);
        take_frames();
        poll_host();
        advance_link_transport_time(idle_ms);
    };
    for (int32_t i = 0; i < 40; ++i) round_trip(20, 280);
    advance_link_transport_time(5000);
    round_trip(20, 0);  // a new span of measure begins
    constexpr int32_t SPIKES = 20;
    for (int32_t i = 0; i < SPIKES; ++i) {
        round_trip(200, 0);
        host->send(0, LINK_CHANNEL_UNRELIABLE, summary.data(), static_cast<int32_t>(summary.size()));
        poll_host();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bare_link_service(b);
        take_frames();
    }
    settle(100);
    EXPECT_EQ(received(a, 1, CHORE_SYNC_SUMMARY), SPIKES);
    EXPECT_EQ(received(a, 1, CHORE_HEARTBEAT), 41 + SPIKES);
    EXPECT_EQ(state(a), BareLinkState::Connected);
}
