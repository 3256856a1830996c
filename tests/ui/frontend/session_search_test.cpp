// A networked game asked for on the command line: a joiner searches from the
// multiplayer entry screen until the host answers, then goes to the game
// setup; a host goes there at once; the search can be cancelled.
#include "ui/frontend/session_search.h"

#include "net/chore_types.h"
#include "net/net_session.h"
#include "platform/input/text_fields.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

// A host that takes the connection but never answers the hello.
bool g_host_silent = false;

// A link to a host that answers the hello: id 2 here, the host 1.
class AnsweringLink final : public NetLink {
public:
    explicit AnsweringLink(int32_t local) : local_(local) {}
    std::vector<std::vector<uint8_t>> sent;
    int32_t local_id() const override { return local_; }
    int32_t host_id() const override { return 1; }
    int32_t send(int32_t, int32_t, const uint8_t* data, int32_t length) override {
        sent.emplace_back(data, data + length);
        if (length >= 1 && data[0] == CHORE_CLIENT_HELLO && !g_host_silent) answer_waiting_ = true;
        return 1;
    }
    int32_t poll(LinkEvent& event) override {
        if (!answer_waiting_) return 0;
        answer_waiting_ = false;
        event = LinkEvent{};
        event.kind = LinkEventKind::Packet;
        event.from = 1;
        event.data = answer_;
        event.length = 4;
        return 1;
    }
    void drop_peer(int32_t, int32_t) override {}
    void set_joinable(int32_t) override {}
    int64_t bytes_sent() const override { return 0; }
    void close(int32_t) override {}

private:
    int32_t local_;
    bool answer_waiting_ = false;
    const uint8_t answer_[4] = {CHORE_HOST_ANSWER, 0, 0, 0};
};

struct Calls {
    std::string address;
    int32_t port = -1;
    int32_t joins = 0;
    bool host_found = true;
    AnsweringLink* link = nullptr;
};
Calls g_calls;

NetLink* fake_host(const char* address, int32_t port, const char*) {
    g_calls.address = address;
    g_calls.port = port;
    g_calls.link = new AnsweringLink(1);
    return g_calls.link;
}

NetLink* fake_join(const char* address, int32_t port, const char*, int32_t) {
    ++g_calls.joins;
    g_calls.address = address;
    g_calls.port = port;
    if (!g_calls.host_found) return nullptr;
    g_calls.link = new AnsweringLink(2);
    return g_calls.link;
}

void fake_release(NetLink* link) {
    if (link == g_calls.link) g_calls.link = nullptr;
    delete link;
}

class CommandLineSession : public ::testing::Test {
protected:
    NetLinkMaker saved_maker_ = g_net_link_maker;
    void SetUp() override {
        g_net_session = NetSession{};
        g_calls = Calls{};
        g_net_link_maker = NetLinkMaker{fake_host, fake_join, fake_release};
        g_screen_state.requested_screen = 0;
        open_popup(g_popup_main, -1, 0);
        g_edit_fields.set_text_field(FIELD_PLAYER_NAME, "Aldous");
        register_session_search_popup();
    }
    void TearDown() override {
        g_host_silent = false;
        g_net_clock_source = nullptr;
        g_net_session.close_session();
        open_popup(g_popup_main, -1, 0);
        g_net_link_maker = saved_maker_;
        g_net_session = NetSession{};
    }
    std::vector<int32_t> sent_types() const {
        std::vector<int32_t> types;
        if (g_calls.link)
            for (const auto& p : g_calls.link->sent) types.push_back(p[0]);
        return types;
    }
};

TEST_F(CommandLineSession, AJoinSearchesFromTheEntryScreenAndGoesToTheSetupOnceTheHostAnswers) {
    parse_launch_args("+connect 127.0.0.1:7300 +name Aldous");
    enter_command_line_session();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MP_ENTRY);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MP_FIND);
    EXPECT_EQ(g_calls.joins, 0);  // nothing happens before the popup's first frame

    session_search_frame(0);
    EXPECT_EQ(g_calls.address, "127.0.0.1");
    EXPECT_EQ(g_calls.port, 7300);
    EXPECT_EQ(g_net_session.host_answered, 1);
    // The hello, then the join with its byte 1.
    ASSERT_EQ(sent_types(), (std::vector<int32_t>{CHORE_CLIENT_HELLO, CHORE_JOIN}));
    EXPECT_EQ(g_calls.link->sent[1], (std::vector<uint8_t>{CHORE_JOIN, 0, 0, 0, 1}));
    EXPECT_EQ(g_net_session.auto_join_state, 2);
    EXPECT_EQ(g_popup_main.open_id, -1);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_LOBBY);
}

TEST_F(CommandLineSession, AJoinWithoutAHostKeepsSearching) {
    g_calls.host_found = false;
    parse_launch_args("+connect 127.0.0.1:7300");
    enter_command_line_session();
    session_search_frame(0);
    EXPECT_EQ(g_calls.joins, 1);
    EXPECT_EQ(g_net_session.auto_join_state, 1);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MP_FIND);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MP_ENTRY);
    // The next attempt waits its three seconds: the frames in between try nothing.
    session_search_frame(0);
    EXPECT_EQ(g_calls.joins, 1);
}

TEST_F(CommandLineSession, TheSearchsCancelClosesTheSessionForTheCombatMenu) {
    g_calls.host_found = false;
    parse_launch_args("+connect 127.0.0.1:7300");
    enter_command_line_session();
    session_search_frame(0);
    session_search_cancel(3);
    EXPECT_EQ(g_popup_main.open_id, -1);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_COMBAT_MENU);
    EXPECT_EQ(g_net_session.link, nullptr);
    EXPECT_EQ(g_net_session.networked, 0);
}

TEST_F(CommandLineSession, AHostOpensItsSessionTakesLordOneAndGoesToTheSetup) {
    parse_launch_args("+host 7301");
    EXPECT_EQ(g_calls.port, 7301);
    EXPECT_EQ(g_net_session.is_host, 1);
    EXPECT_EQ(g_net_session.networked, 1);
    EXPECT_EQ(g_net_session.local_slot, 1);
    enter_command_line_session();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_LOBBY);
    EXPECT_EQ(g_popup_main.open_id, -1);
}

TEST_F(CommandLineSession, NoSessionOptionsLeaveTheStartAlone) {
    parse_launch_args("+name Aldous");
    enter_command_line_session();
    EXPECT_EQ(g_screen_state.requested_screen, 0);
    EXPECT_EQ(g_popup_main.open_id, -1);
    EXPECT_EQ(g_calls.joins, 0);
}

// A join the transport is still making: each step answers "not yet" until
// the test lets it finish (joined with a link, or failed).
struct PendingJoins {
    int32_t begun = 0, steps = 0, cancelled = 0;
    int32_t outcome = 0;  // what the next step says: 0 not yet, 1 joined, -1 failed
};
PendingJoins g_pending;
int32_t g_handle = 0;

NetJoin* pending_begin(const char* address, int32_t port, const char*, int32_t) {
    ++g_pending.begun;
    g_calls.address = address;
    g_calls.port = port;
    return reinterpret_cast<NetJoin*>(&g_handle);
}
int32_t pending_step(NetJoin*, NetLink** link) {
    ++g_pending.steps;
    if (g_pending.outcome == 1) {
        g_calls.link = new AnsweringLink(2);
        *link = g_calls.link;
    }
    return g_pending.outcome;
}
void pending_cancel(NetJoin*) { ++g_pending.cancelled; }

TEST_F(CommandLineSession, AJoinToAnAddressWithoutAHostTakesOneStepAFrameAndTriesAgainLater) {
    g_pending = PendingJoins{};
    g_net_link_maker.join_begin = pending_begin;
    g_net_link_maker.join_step = pending_step;
    g_net_link_maker.join_cancel = pending_cancel;
    parse_launch_args("+connect 127.0.0.1:7300");
    enter_command_line_session();
    // Frame after frame the join is asked once and the frame goes on.
    for (int32_t frame = 1; frame <= 5; ++frame) {
        session_search_frame(0);
        EXPECT_EQ(g_pending.steps, frame);
        EXPECT_EQ(g_net_session.join_phase, JOIN_CONNECTING);
        EXPECT_EQ(g_popup_main.open_id, POPUP_MP_FIND);
    }
    EXPECT_EQ(g_pending.begun, 1);
    EXPECT_EQ(g_calls.port, 7300);
    // No host: the join fails; the next try waits its three seconds.
    g_pending.outcome = -1;
    session_search_frame(0);
    EXPECT_EQ(g_net_session.join_phase, JOIN_NONE);
    EXPECT_EQ(g_net_session.link, nullptr);
    session_search_frame(0);
    EXPECT_EQ(g_pending.begun, 1);
    g_net_session.last_join_attempt -= 3001;
    g_pending.outcome = 0;
    session_search_frame(0);
    EXPECT_EQ(g_pending.begun, 2);
    // Cancelling the search gives the running join up.
    session_search_cancel(3);
    EXPECT_EQ(g_pending.cancelled, 1);
    EXPECT_EQ(g_net_session.join_phase, JOIN_NONE);
}

TEST_F(CommandLineSession, AJoinThatConnectsAsksTheHostAndJoinsOnceItAnswers) {
    g_pending = PendingJoins{};
    g_net_link_maker.join_begin = pending_begin;
    g_net_link_maker.join_step = pending_step;
    g_net_link_maker.join_cancel = pending_cancel;
    parse_launch_args("+connect 127.0.0.1:7300");
    enter_command_line_session();
    session_search_frame(0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MP_ENTRY);
    g_pending.outcome = 1;
    session_search_frame(0);
    ASSERT_NE(g_calls.link, nullptr);
    EXPECT_EQ(g_net_session.networked, 1);
    EXPECT_EQ(g_net_session.local_dpid, 2);
    EXPECT_EQ(g_net_session.host_answered, 1);
    ASSERT_EQ(sent_types(), (std::vector<int32_t>{CHORE_CLIENT_HELLO, CHORE_JOIN}));
    EXPECT_EQ(g_net_session.auto_join_state, 2);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_LOBBY);
}

// The games of the local network as a search hears them: each query, and
// the answers waiting for the next receive.
struct FakeNetwork {
    int32_t queries = 0;
    std::string last_address;
    std::vector<SessionFound> waiting;
};
FakeNetwork g_network;
int32_t g_search_handle = 0;

NetSearch* fake_search_open() { return reinterpret_cast<NetSearch*>(&g_search_handle); }
void fake_search_send(NetSearch*, const char* address, int32_t) {
    ++g_network.queries;
    g_network.last_address = address;
}
int32_t fake_search_receive(NetSearch*, SessionFound* found) {
    if (g_network.waiting.empty()) return 0;
    *found = g_network.waiting.front();
    g_network.waiting.erase(g_network.waiting.begin());
    return 1;
}
void fake_search_close(NetSearch*) {}

SessionFound game(const char* name, const char* address, int32_t port) {
    SessionFound f;
    std::snprintf(f.name, sizeof f.name, "%s", name);
    std::snprintf(f.address, sizeof f.address, "%s", address);
    f.port = port;
    f.players = 2;
    f.joinable = 1;
    return f;
}

TEST_F(CommandLineSession, TheListOfGamesKeepsTheChosenOneAndForgetsTheSilent) {
    g_network = FakeNetwork{};
    g_net_link_maker.search_open = fake_search_open;
    g_net_link_maker.search_send = fake_search_send;
    g_net_link_maker.search_receive = fake_search_receive;
    g_net_link_maker.search_close = fake_search_close;
    NetSession& s = g_net_session;
    // The first search goes out at once, to the whole network.
    s.enum_sessions(1, "", 7200);
    EXPECT_EQ(g_network.queries, 1);
    EXPECT_EQ(g_network.last_address, "");
    g_network.waiting = {game("Valdremark-Ann", "10.0.0.5", 7200), game("Valdremark-Bob", "10.0.0.6", 7200)};
    s.enum_sessions(1, "", 7200);
    EXPECT_EQ(g_network.queries, 1) << "the next query waits its 3 s";
    ASSERT_EQ(s.session_count, 2);
    EXPECT_STREQ(s.sessions[1].name, "Valdremark-Bob");
    s.session_row = 1;
    // A name with a control character is shown without it.
    SessionFound odd = game("Bad\nName", "10.0.0.7", 7300);
    g_network.waiting = {odd};
    s.enum_sessions(0, "", 7200);
    EXPECT_EQ(g_network.queries, 2);
    ASSERT_EQ(s.session_count, 3);
    EXPECT_STREQ(s.sessions[2].name, "Bad?Name");
    // Ann falls silent for two searches: she leaves the list, and Bob, now
    // first, stays chosen.
    for (SessionFound& f : s.sessions) f.seen_ms -= SESSION_FORGET_MS + 1;
    g_network.waiting = {game("Valdremark-Bob", "10.0.0.6", 7200), odd};
    s.enum_sessions(0, "", 7200);
    ASSERT_EQ(s.session_count, 2);
    EXPECT_STREQ(s.sessions[0].name, "Valdremark-Bob");
    EXPECT_EQ(s.session_top + s.session_row, 0);
    s.end_search();
    EXPECT_EQ(s.session_count, 0);
    EXPECT_EQ(s.session_row, -1);
}

TEST_F(CommandLineSession, ACommandLineJoinTakesOnlyAGameNamedPlainly) {
    g_network = FakeNetwork{};
    g_net_link_maker.search_open = fake_search_open;
    g_net_link_maker.search_send = fake_search_send;
    g_net_link_maker.search_receive = fake_search_receive;
    g_net_link_maker.search_close = fake_search_close;
    parse_launch_args("+connect 127.0.0.1:7300");
    enter_command_line_session();
    // A game hosted from the menus answers: it is not joined.
    g_network.waiting = {game("Valdremark-Ann", "127.0.0.1", 7300)};
    session_search_frame(0);
    EXPECT_EQ(g_network.last_address, "127.0.0.1");
    EXPECT_EQ(g_calls.joins, 0);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MP_FIND);
    // A command-line host's game ("Valdremark", in any case) is.
    g_network.waiting = {game("VALDREMARK", "127.0.0.1", 7300)};
    session_search_frame(0);
    EXPECT_EQ(g_calls.joins, 1);
    EXPECT_EQ(g_calls.port, 7300);
    EXPECT_EQ(g_net_session.auto_join_state, 2);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_LOBBY);
}

uint32_t g_now = 0;
uint32_t test_clock() { return g_now; }

// A command-line join that reaches a host which never answers the hello
// waits 20,000 ms for the answer, then closes the session and shows the
// connection popup (the search popup is left).
TEST_F(CommandLineSession, AHostThatNeverAnswersSendsThePlayerBackToTheConnectionPopup) {
    g_net_clock_source = test_clock;
    g_now = 100000;
    g_host_silent = true;
    g_pending = PendingJoins{};
    g_net_link_maker.join_begin = pending_begin;
    g_net_link_maker.join_step = pending_step;
    g_net_link_maker.join_cancel = pending_cancel;
    parse_launch_args("+connect 127.0.0.1:7300");
    enter_command_line_session();
    session_search_frame(0);
    g_pending.outcome = 1;
    session_search_frame(0);
    ASSERT_NE(g_calls.link, nullptr);
    EXPECT_EQ(sent_types(), std::vector<int32_t>{CHORE_CLIENT_HELLO});
    EXPECT_EQ(g_net_session.join_phase, JOIN_ASKING);
    g_now += 20000;
    session_search_frame(0);
    EXPECT_EQ(g_net_session.join_phase, JOIN_ASKING) << "still waiting at 20,000 ms";
    EXPECT_EQ(g_popup_main.open_id, POPUP_MP_FIND);
    g_now += 1;
    session_search_frame(0);
    EXPECT_EQ(g_net_session.link, nullptr);
    EXPECT_EQ(g_net_session.networked, 0);
    EXPECT_EQ(g_popup_main.open_id, POPUP_MP_CONNECT);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MP_ENTRY);
    // The search is over: no new join is tried.
    const int32_t begun = g_pending.begun;
    g_now += 10000;
    session_search_frame(0);
    auto_join_named_session();
    EXPECT_EQ(g_pending.begun, begun);
}

// The list of games asks the network again only when 3,000 ms have passed
// since the last query (unless asked to at once).
TEST_F(CommandLineSession, TheGamesAreAskedForEveryThreeSeconds) {
    g_network = FakeNetwork{};
    g_net_link_maker.search_open = fake_search_open;
    g_net_link_maker.search_send = fake_search_send;
    g_net_link_maker.search_receive = fake_search_receive;
    g_net_link_maker.search_close = fake_search_close;
    g_net_clock_source = test_clock;
    g_now = 50000;
    NetSession& s = g_net_session;
    s.enum_sessions(1, "", 7200);
    EXPECT_EQ(g_network.queries, 1) << "the first at once";
    g_now += 2999;
    s.enum_sessions(1, "", 7200);
    EXPECT_EQ(g_network.queries, 1);
    g_now += 1;
    s.enum_sessions(1, "", 7200);
    EXPECT_EQ(g_network.queries, 2);
    s.enum_sessions(0, "", 7200);
    EXPECT_EQ(g_network.queries, 3) << "asked at once";
    s.end_search();
}

}  // namespace
}  // namespace vk
