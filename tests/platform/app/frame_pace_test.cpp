#include "platform/app/frame_pace.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

TEST(FramePace, FramePeriodFollowsTheDisplaysRate) {
    struct Case {
        int32_t rate;
        uint32_t frame_ms;
    };
    const Case cases[] = {
        {60, 16},    // 1000 / 60
        {75, 13},    // 1000 / 75
        {144, 6},    // 1000 / 144
        {0, 16},     // unknown: 60 a second
        {-5, 16},    // likewise
        {1000, 16},  // beyond any display: taken for a wrong report
        {10, 41},    // fewer than 24 a second: 24
    };
    for (const Case& c : cases) {
        FramePace p;
        p.set_refresh_rate(c.rate);
        EXPECT_EQ(p.frame_ms, c.frame_ms) << c.rate;
    }
}

// A run of frames on a clock that moves only by the waits the pace asks
// for: returns the frames' start times.
struct PacedRun {
    FramePace pace;
    uint32_t now = 5000;
    std::vector<uint32_t> starts;

    // One pass of the loop: the frame when it is due, else the wait.
    void step(bool moved, bool changed) {
        const uint32_t wait = pace.wait_ms(now);
        if (wait > 0) {
            now += wait;
            return;
        }
        pace.frame_started(now);
        starts.push_back(now);
        pace.frame_done(now, moved, changed);
    }
    void frames(int n, bool moved, bool changed) {
        const size_t until = starts.size() + static_cast<size_t>(n);
        while (starts.size() < until) step(moved, changed);
    }
    uint32_t gap(size_t i) const { return starts[i] - starts[i - 1]; }
};

TEST(FramePace, StillScreenDropsToTheIdlePeriodAfterHalfASecond) {
    PacedRun r;
    r.pace.set_refresh_rate(60);
    r.frames(60, false, false);
    // The first frame at once, then every 16 ms for the first 500 ms (the
    // 31st comes at 496 ms), then one every 100 ms.
    EXPECT_EQ(r.starts[0], 5000u);
    for (size_t i = 1; i <= 31; ++i) EXPECT_EQ(r.gap(i), 16u) << i;
    for (size_t i = 32; i < r.starts.size(); ++i) EXPECT_EQ(r.gap(i), 100u) << i;
}

TEST(FramePace, MovingFramesKeepTheDisplaysPace) {
    PacedRun r;
    r.pace.set_refresh_rate(60);
    r.frames(200, true, false);
    for (size_t i = 1; i < r.starts.size(); ++i) ASSERT_EQ(r.gap(i), 16u) << i;
}

TEST(FramePace, AMessageEndsTheIdleWaitAtOnce) {
    PacedRun r;
    r.pace.set_refresh_rate(60);
    r.frames(40, false, false);
    ASSERT_TRUE(r.pace.idle(r.now));
    // 30 ms into an idle wait a message comes: the next frame is due at once
    // (the last one began more than a display period ago).
    r.now += 30;
    r.pace.note_activity(r.now);
    EXPECT_FALSE(r.pace.idle(r.now));
    EXPECT_EQ(r.pace.wait_ms(r.now), 0u);
    r.frames(1, false, false);
    EXPECT_EQ(r.starts.back(), r.now);
    // Then the display's pace for half a second.
    r.frames(10, false, false);
    for (size_t i = r.starts.size() - 10; i < r.starts.size(); ++i) EXPECT_EQ(r.gap(i), 16u);
}

TEST(FramePace, PictureChangesAloneAtAnIdlePaceStayIdle) {
    // A menu button's animation steps every 100 ms: the idle frame that
    // sees the new step is followed by one at the display's pace, which
    // sees nothing new; the screen stays idle.
    PacedRun r;
    r.pace.set_refresh_rate(60);
    r.frames(40, false, false);
    ASSERT_TRUE(r.pace.idle(r.now));
    for (int i = 0; i < 10; ++i) {
        r.frames(1, false, true);
        r.frames(1, false, false);
        EXPECT_EQ(r.gap(r.starts.size() - 1), 16u);
        EXPECT_TRUE(r.pace.idle(r.now));
    }
}

TEST(FramePace, PicturesChangingInEveryFrameBringTheDisplaysPaceBack) {
    // A story screen starts to animate on an idle screen: the idle frame
    // changes the picture, the next two at the display's pace too: an
    // animation runs, and the display's pace stays while it does.
    PacedRun r;
    r.pace.set_refresh_rate(60);
    r.frames(40, false, false);
    ASSERT_TRUE(r.pace.idle(r.now));
    r.frames(3, false, true);
    EXPECT_FALSE(r.pace.idle(r.now));
    r.frames(100, false, true);
    for (size_t i = r.starts.size() - 100; i < r.starts.size(); ++i) ASSERT_EQ(r.gap(i), 16u) << i;
}

TEST(FramePace, ResetRunsTheNextFrameAtOnce) {
    PacedRun r;
    r.frames(5, false, false);
    r.pace.reset();
    EXPECT_EQ(r.pace.wait_ms(r.now), 0u);
    EXPECT_FALSE(r.pace.idle(r.now + 100000));
}

}  // namespace
}  // namespace vk
