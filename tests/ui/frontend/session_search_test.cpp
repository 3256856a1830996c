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

// A link to a host that answers the hello: id 2 here, the host 1.
class AnsweringLink final : public NetLink {
public:
    explicit AnsweringLink(int32_t local) : local_(local) {}
    std::vector<std::vector<uint8_t>> sent;
    int32_t local_id() const override { return local_; }
    int32_t host_id() const override { return 1; }
    int32_t send(int32_t, int32_t, const uint8_t* data, int32_t length) override {
        sent.emplace_back(data, data + length);
        if (length >= 1 && data[0] == CHORE_CLIENT_HELLO) answer_waiting_ = true;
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

}  // namespace
}  // namespace vk
