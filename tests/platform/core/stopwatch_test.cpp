/*
 * Checks the stopwatch and the frame pacer on a scripted clock, so that every time is exact. A
 * test sets the host's clock or counter, makes a call and reads the result from the object's
 * fields. The step settings move the clock as it is read, which lets a pacer that spins reach its
 * due time.
 */
#include "platform/core/stopwatch.h"

#include "support/scripted_host.h"

#include <gtest/gtest.h>

namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { vk::set_host(&host); }
    // The host is a member of the fixture, so it is taken out before it is destroyed.
    void TearDown() override { vk::set_host(nullptr); }
    vk::test::ScriptedHost host;
};

TEST_F(ClockTest, StopwatchMeasuresOnceAndSurvivesAWrap) {
    vk::Stopwatch w;
    host.clock_ms = 1000;
    w.stopwatch_start();
    EXPECT_EQ(w.running, 1);
    host.clock_ms = 1040;
    w.stopwatch_stop();
    EXPECT_EQ(w.elapsed, 40);
    EXPECT_EQ(w.running, 0);
    host.clock_ms = 5000;
    w.stopwatch_stop();  // a second stop keeps the first measurement
    EXPECT_EQ(w.elapsed, 40);
    EXPECT_EQ(w.stop_time, 1040u);

    host.clock_ms = 0xFFFFFFF0u;
    w.stopwatch_start();
    host.clock_ms = 0x10;
    w.stopwatch_stop();
    // Unsigned subtraction carries over the wrap: 0x10 - 0xFFFFFFF0 = 0x20, or 32 ms.
    EXPECT_EQ(w.elapsed, 32);

    w.stopwatch_clear();
    EXPECT_EQ(w.elapsed, 0);
    EXPECT_EQ(w.running, 0);
}

TEST_F(ClockTest, PacerOnTheCounterMeasuresLateFrames) {
    host.frequency = 6000000;                 // 100,000 counts per 1/60 s
    host.counter = 0x1'0000'0000ull - 30000;  // the low 32 bits wrap inside the first frame
    vk::FramePacer p;
    p.start_frame_pacing();
    EXPECT_EQ(p.pacing_clock, 0);
    EXPECT_EQ(p.frame_interval, 100000u);
    EXPECT_EQ(p.frame_mark, 0xFFFFFFFFu - 29999);

    host.counter_step = 1000;  // an on-time frame: spins up to the interval
    EXPECT_EQ(p.wait_frame_pacing(), 1);
    EXPECT_FLOAT_EQ(p.pacing_factor, 1.0f);
    EXPECT_FLOAT_EQ(p.pacing_scale, 1.0f);
    // The mark wraps with the counter: -30,000 + 100,000 = 70,000.
    EXPECT_EQ(p.frame_mark, 70000u);

    host.counter_step = 0;
    host.counter += 240000;  // a 40 ms stall
    p.frame_mark = static_cast<uint32_t>(host.counter) - 240000;
    p.wait_frame_pacing();
    // The factor is interval over elapsed time, 100,000 / 240,000, and the scale is its inverse,
    // 2.4.
    EXPECT_NEAR(p.pacing_factor, 0.4167f, 0.001f);
    EXPECT_NEAR(p.pacing_scale, 2.4f, 0.001f);

    host.counter += 6000000;  // a whole second
    p.wait_frame_pacing();
    // Sixty intervals would give a factor near 0.017; it is held at 0.2 and the scale at 5, so a
    // long stall has a bounded effect.
    EXPECT_FLOAT_EQ(p.pacing_factor, 0.2f);
    EXPECT_FLOAT_EQ(p.pacing_scale, 5.0f);
}

TEST_F(ClockTest, PacerFallsBackToTheMillisecondClock) {
    host.frequency = 0;
    host.clock_ms = 500;
    vk::FramePacer p;
    p.start_frame_pacing();
    EXPECT_EQ(p.pacing_clock, 1);
    // 1000 / 60 cut down to whole milliseconds.
    EXPECT_EQ(p.frame_interval, 16u);
    EXPECT_EQ(p.frame_mark, 500u);
    host.millis_step = 1;
    p.wait_frame_pacing();
    EXPECT_EQ(p.frame_mark, 516u);
    EXPECT_FLOAT_EQ(p.pacing_factor, 1.0f);
    // With the clock standing still during reads, the frame measures exactly 20 ms from the mark
    // at 516.
    host.millis_step = 0;
    host.clock_ms = 516 + 20;  // 20 ms: 16/20 = 0.8
    p.wait_frame_pacing();
    EXPECT_FLOAT_EQ(p.pacing_factor, 0.8f);
    EXPECT_FLOAT_EQ(p.pacing_scale, 1.25f);
}

TEST(Stopwatch, GlobalsStartZeroed) {
    EXPECT_EQ(vk::g_siege_stopwatch.running, 0);
    EXPECT_EQ(vk::g_siege_stopwatch.elapsed, 0);
}

}  // namespace
