#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "platform/app/frame_ticks.h"
#include "platform/core/stopwatch.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <memory>

namespace vk {
namespace {

class TickPacingTest : public ::testing::Test {
protected:
    std::unique_ptr<NetSession> session_ = std::make_unique<NetSession>();
    NetSession& s = *session_;

    void SetUp() override {
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_game_facts.game_in_progress = 1;
        tick_accumulator = 0;
        tick_counter = 0;
        load_tick = 0;
        g_frame_ticks = FrameTicks{};
        g_frame_timer = Stopwatch{};
    }
    void TearDown() override {
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        tick_accumulator = 0;
        tick_counter = 0;
        load_tick = 0;
        g_frame_ticks = FrameTicks{};
        g_frame_timer = Stopwatch{};
    }
    int32_t frame(int32_t frame_ms, int32_t cost_ms) {
        g_frame_timer.elapsed = frame_ms;
        g_frame_ticks.tick_cost_ms = static_cast<uint32_t>(cost_ms);
        return s.ticks_to_run(s.local_slot);
    }
};

TEST_F(TickPacingTest, OwedTicksFollowFrameTimeSpeedAndTickCost) {
    struct Case {
        int32_t speed, accumulator, frame_ms, cost, ticks, after;
    };
    const Case cases[] = {
        {40, 0, 10, 0, 0, 10},                            // less than an interval: none, the time stays owed
        {40, 0, 25, 0, 1, 0},                             // one interval
        {40, 0, 50, 0, 1, 25},                            // exactly one interval owed after it: still one
        {40, 0, 60, 0, 2, 10},                            // 35 owed: 35 / 25 + 1, 10 kept
        {40, 20, 40, 0, 2, 10},                           // the earlier remainder counts
        {40, 0, 400, 17, 11, 0},                          // more than ten intervals: 11 and the rest dropped
        {40, 0, 400, 18, 3, 0},                           // ticks above 70 % of the interval: three
        {40, 0, 400, 25, 3, 0},  {40, 0, 400, 26, 2, 0},  // ticks slower than their interval: two
        {40, 60, 25, 30, 2, 0},                           // slow ticks with 60 owed
        {40, 0, 75, 26, 2, 0},                            // just two intervals owed
        {40, 0, 74, 26, 2, 24},                           // not quite: the ordinary count
        {20, 0, 120, 0, 2, 20},                           // 50 ms a tick
        {90, 0, 11, 0, 1, 0},                             // 11 ms a tick
        {0, 0, 5000, 0, 5, 0},                            // a speed of 0 runs one tick a second, never divides by 0
        {5000, 0, 3, 0, 3, 0},                            // above 1,000 a second: one tick a millisecond
    };
    for (const Case& c : cases) {
        g_game_facts.game_speed = c.speed;
        s.tick_accumulator = c.accumulator;
        EXPECT_EQ(frame(c.frame_ms, c.cost), c.ticks) << c.speed << " " << c.frame_ms << " " << c.cost;
        EXPECT_EQ(s.tick_accumulator, c.after) << c.speed << " " << c.frame_ms << " " << c.cost;
    }
}

TEST_F(TickPacingTest, ShortFramesCarryTheirTimeOver) {
    int32_t ticks[6];
    for (int32_t& t : ticks) t = frame(10, 0);
    const int32_t expected[6] = {0, 0, 1, 0, 1, 0};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(ticks[i], expected[i]) << i;
}

TEST_F(TickPacingTest, NoTicksWithoutAGameOrWhileStopped) {
    g_game_facts.game_in_progress = 0;
    EXPECT_EQ(frame(400, 0), 0);
    g_game_facts.game_in_progress = 1;
    s.stop_ticks = 1;
    EXPECT_EQ(frame(400, 0), 0);
    EXPECT_EQ(s.tick_accumulator, 0);
}

TEST_F(TickPacingTest, SinglePlayerHighestPeerTickIsTheTickCounter) {
    tick_counter = 321;
    s.high_peer_tick = 5;
    frame(25, 0);
    EXPECT_EQ(s.high_peer_tick, 321);
}

TEST_F(TickPacingTest, ANetworkedMachineAheadOfTheSlowestSlowsDown) {
    s.networked = 1;
    s.local_slot = 1;
    for (int32_t slot = 1; slot <= 3; ++slot) s.slot_dpid[slot] = 10 + slot;
    struct Case {
        int32_t own, others, latency, load, catch_up, session, rate, relative;
    };
    const Case cases[] =
        {
            {1000, 1000, 30, 0, 1, 40, 40, 0},
            {1005, 1000, 30, 0, 1, 40, 40, 5},  // up to 5 ahead: the session speed
            {1006, 1000, 30, 0, 1, 40, 40, 6},
            {1007, 1000, 30, 0, 1, 40, 39, 7},
            {1008, 1000, 30, 0, 1, 40, 38, 8},
            {1009, 1000, 30, 0, 1, 40, 38, 9},
            {1041, 1000, 30, 0, 1, 40, 16, 41},
            {1042, 1000, 30, 0, 1, 40, 16, 42},
            {1043, 1000, 30, 0, 1, 40, 15, 43},
            {1105, 1000, 30, 0, 1, 40, 15, 105},   // latency + 75 is still slowed, not held
            {1106, 1000, 30, 0, 1, 40, 1, 106},    // held back to the catch-up speed
            {1110, 1000, 30, 0, 81, 40, 40, 110},  // a quit in flight: at most 40
            {1110, 1000, 30, 0, 0, 40, 1, 110},    // the catch-up speed is at least 1
            {10, 4, 30, 0, 1, 40, 1, 6},           // just after a load, 6 ahead is held back
            {12, 5, 30, 0, 1, 40, 39, 7},          // 5 ticks after the load: slowed as usual
            {1000, 1020, 30, 0, 1, 60, 60, -20},   // the slowest runs at the session speed
            {1003, 1000, 30, 0, 1, 60, 60, 3},
        };
    for (const Case& c : cases) {
        s.peer_tick[1] = c.own;
        s.peer_tick[2] = c.others;
        s.peer_tick[3] = c.others;
        s.chore_latency = c.latency;
        load_tick = c.load;
        s.catch_up_speed = c.catch_up;
        s.session_speed = c.session;
        EXPECT_EQ(s.tick_rate(1), c.rate) << c.own << " vs " << c.others;
        EXPECT_EQ(s.relative_time, c.relative) << c.own << " vs " << c.others;
    }
}

TEST_F(TickPacingTest, PeerLagFiguresCoverTheUsedSlotsOnly) {
    s.networked = 1;
    s.slot_dpid[1] = 11;
    s.slot_dpid[4] = 14;
    s.slot_dpid[6] = 16;
    s.peer_tick[1] = 50;
    s.peer_tick[4] = -1;  // not heard yet: counts as this machine's tick
    s.peer_tick[6] = 80;
    s.peer_tick[2] = 5;  // a slot nobody holds
    tick_counter = 60;
    s.peer_lag_status(1);
    EXPECT_EQ(s.peer_tick[4], 60);
    EXPECT_EQ(s.low_peer_tick, 50);
    EXPECT_EQ(s.high_peer_tick, 80);
    EXPECT_EQ(s.peer_tick_spread, 30);
    EXPECT_EQ(s.ticks_behind, -30);
    EXPECT_EQ(s.ticks_ahead, 0);
    s.peer_lag_status(6);
    EXPECT_EQ(s.ticks_ahead, 30);
    EXPECT_EQ(s.ticks_behind, 0);
}

TEST_F(TickPacingTest, FrameDutiesClearTheLatencyOutsideANetworkedGame) {
    s.chore_latency = 35;
    s.net_frame_duties();
    EXPECT_EQ(s.chore_latency, 0);
    s.networked = 1;
    s.chore_latency = 35;
    s.net_frame_duties();
    EXPECT_EQ(s.chore_latency, 35);
}

}  // namespace
}  // namespace vk
