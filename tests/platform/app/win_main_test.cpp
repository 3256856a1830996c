#include "platform/app/win_main.h"

#include "buildings/game_tick.h"
#include "net/net_session.h"
#include "platform/app/frame_pace.h"
#include "platform/app/frame_ticks.h"
#include "platform/core/stopwatch.h"
#include "platform/display/display.h"
#include "platform/sprites/sprite_store.h"
#include "platform/files/scratch_folder.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/screens.h"

#include "platform/sprites/shade_table.h"

#include <gtest/gtest.h>

#include <utility>

#include <algorithm>
#include <cstdlib>

namespace vk {
namespace {

void* refuse(size_t) { return nullptr; }

// Runs in a scratch folder: the program reads and writes its settings file
// in the working folder.
class WinMainTest : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    Screen* saved_registry_ = nullptr;
    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        saved_registry_ = screen_registry;
        unsetenv("VALDREMARK_AUTOTEST");
        // Every test starts from the state the program starts in.
        g_display.shutdown_display();
        g_display = Display{};
        redraw_all = 0;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_net_session = NetSession{};
        g_frame_ticks = FrameTicks{};
        g_frame_timer = Stopwatch{};
        tick_accumulator = 0;
        tick_counter = 0;
        ticks_run = 0;
        game_paused = 0;
        break_frame_chain();
    }
    void TearDown() override {
        unsetenv("VALDREMARK_AUTOTEST");
        g_display.shutdown_display();
        set_host(nullptr);
        screen_registry = saved_registry_;  // the program registered its screens
        test::reset_front_end_state();
        test::ScratchFolder::TearDown();
    }
    size_t log_index(const std::string& entry) const {
        auto it = std::find(host_.log.begin(), host_.log.end(), entry);
        return it == host_.log.end() ? SIZE_MAX : static_cast<size_t>(it - host_.log.begin());
    }
};

TEST_F(WinMainTest, FailedSpriteStoreAllocationReturnsBeforeAnyWindow) {
    set_sprite_store_allocator(refuse);
    g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
    set_sprite_store_allocator(nullptr);
    ASSERT_EQ(g_sprite_store.status, 1);
    EXPECT_EQ(win_main(""), -1);
    EXPECT_TRUE(host_.log.empty()) << "nothing may run before the check";
    g_sprite_store.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
    EXPECT_EQ(g_sprite_store.status, 0);
}

TEST_F(WinMainTest, RunsFramesWithTicksAndShutsDownInOrderOnClose) {
    setenv("VALDREMARK_AUTOTEST", "ticks=1,close=40", 1);
    host_.millis_step = 3;  // time passes as the game reads the clock
    WindowMessage activate;
    activate.kind = Msg::ActivateApp;
    activate.key = 1;
    host_.queue.push_back(activate);

    EXPECT_EQ(win_main(""), 0);
    EXPECT_GT(ticks_run, 0);
    EXPECT_GT(host_.shows, 1);
    EXPECT_EQ(g_display.quit_state, 3);
    // Start-up and shut-down order as the host saw it.
    const size_t fine = log_index("timer_fine"), window = log_index("create_window:Valdremark"),
                 destroyed = log_index("destroy_window"), normal = log_index("timer_normal");
    ASSERT_NE(normal, SIZE_MAX);
    EXPECT_LT(fine, window);
    EXPECT_LT(window, destroyed);
    EXPECT_LT(destroyed, normal);
}

TEST_F(WinMainTest, QuitRequestBecomesACloseMessage) {
    setenv("VALDREMARK_AUTOTEST", "quit=3", 1);
    WindowMessage activate;
    activate.kind = Msg::ActivateApp;
    activate.key = 1;
    host_.queue.push_back(activate);
    EXPECT_EQ(win_main(""), 0);
    EXPECT_EQ(g_display.quit_state, 3);
    EXPECT_NE(log_index("destroy_window"), SIZE_MAX);
}

TEST_F(WinMainTest, InactiveSinglePlayerWindowWaitsInsteadOfRunningFrames) {
    // No activation ever arrives: the loop waits for messages; the test's
    // wait answers with a close request.
    struct WaitingHost : test::ScriptedHost {
        int waits = 0;
        void wait_message() override {
            ++waits;
            post_message(Msg::Close);
        }
    } waiting;
    set_host(&waiting);
    EXPECT_EQ(win_main(""), 0);
    EXPECT_EQ(waiting.waits, 1);
    EXPECT_EQ(g_frame_ticks.ticks_this_frame, 0);
    set_host(&host_);
}

// A host whose clock moves only while the loop waits between frames, as a
// sleeping program's would; it keeps what the waits asked for.
struct SleepingHost : test::ScriptedHost {
    int waits = 0;
    uint32_t waited_ms = 0;
    uint32_t longest_wait = 0;
    bool wait_message_for(uint32_t ms) override {
        if (!queue.empty()) return true;
        ++waits;
        waited_ms += ms;
        longest_wait = std::max(longest_wait, ms);
        clock_ms += ms;
        return !queue.empty();
    }
};

WindowMessage activation() {
    WindowMessage m;
    m.kind = Msg::ActivateApp;
    m.key = 1;
    return m;
}

TEST_F(WinMainTest, WaitsBetweenFramesKeepTheTicksOfTheGameSpeed) {
    // A world in play on a screen where nothing moves: the frames soon come
    // only every idle period, and each owes the ticks of its whole wait.
    setenv("VALDREMARK_AUTOTEST", "clock=real,ticks=1,quit=130", 1);
    SleepingHost sleeping;
    sleeping.queue.push_back(activation());
    set_host(&sleeping);
    const uint32_t first_frame = sleeping.clock_ms;  // nothing waits before the first frame
    EXPECT_EQ(win_main(""), 0);
    set_host(&host_);
    const uint32_t span = g_frame_pace.last_frame_start - first_frame;
    // 130 frames took over five seconds: most of them were idle frames,
    // slept for rather than spun.
    EXPECT_GT(span, 5000u);
    EXPECT_GT(sleeping.waits, 100);
    EXPECT_LE(sleeping.longest_wait, IDLE_FRAME_MS);
    // 40 ticks a second (the settings' game speed): one tick for each 25 ms
    // between the first frame's start and the last one's.
    EXPECT_EQ(ticks_run, static_cast<int32_t>(span / 25));
}

TEST_F(WinMainTest, UnattendedRunWaitsOnlyOnItsOwnClock) {
    // The same run on the game's own clock: the machine's clock never moves
    // and nothing sleeps, yet the frames and ticks are those of the run
    // above, time for time.
    setenv("VALDREMARK_AUTOTEST", "ticks=1,quit=130", 1);
    SleepingHost sleeping;
    sleeping.queue.push_back(activation());
    set_host(&sleeping);
    const uint32_t start = sleeping.clock_ms;
    EXPECT_EQ(win_main(""), 0);
    EXPECT_EQ(host(), &sleeping) << "the run's own clock is gone after it";
    set_host(&host_);
    EXPECT_EQ(sleeping.waits, 0);
    EXPECT_EQ(sleeping.clock_ms, start);
    const uint32_t span = g_frame_pace.last_frame_start - start;
    EXPECT_GT(span, 5000u);
    EXPECT_EQ(ticks_run, static_cast<int32_t>(span / 25));
}

class FrameTest : public WinMainTest {
protected:
    void SetUp() override {
        WinMainTest::SetUp();
        g_display.create_display("Valdremark");
        g_display.app_active = 1;
        g_game_facts.game_in_progress = 1;
        g_game_facts.game_speed = 40;  // 25 ms a tick
    }
};

// Start-up's empty loading bar: outlined in black from (ox + 231, oy + 486)
// to (ox + 569, oy + 514), shaded inside, the screen untouched around it.
TEST_F(FrameTest, TheLoadingBarStandsWhereStartUpDrawsIt) {
    Display& d = g_display;
    std::fill(d.back_pixels, d.back_pixels + d.width * d.height, uint16_t{0x7FFF});
    const int32_t ox = 0, oy = 0;
    draw_loading_bar(ox, oy);
    auto at = [&](int32_t x, int32_t y) { return d.back_pixels[y * d.width + x]; };
    const uint16_t black = d.ui_colours[COLOUR_BLACK];
    for (const auto& [x, y] : {std::pair{231, 486}, {569, 514}, {231, 514}, {569, 486}, {400, 486}, {231, 500}})
        EXPECT_EQ(at(ox + x, oy + y), black) << x << "," << y;
    // Shaded inside at level 20.
    EXPECT_EQ(at(ox + 400, oy + 500), shade_pixel(0x7FFF, 20, d.pixel_format == PIXEL_FORMAT_565));
    for (const auto& [x, y] : {std::pair{230, 500}, {570, 500}, {400, 485}, {400, 515}})
        EXPECT_EQ(at(ox + x, oy + y), 0x7FFF) << x << "," << y;
}

TEST_F(FrameTest, OwedTicksRunAndTheirCostIsMeasured) {
    g_frame_timer.elapsed = 100;  // the last frame took 100 ms: four intervals owed
    host_.millis_step = 20;       // the ticks take 20 ms between the two clock reads
    run_frame();
    EXPECT_EQ(g_frame_ticks.ticks_this_frame, 4);
    EXPECT_EQ(g_frame_ticks.tick_index, 4);
    EXPECT_EQ(ticks_run, 4);
    EXPECT_EQ(g_frame_ticks.tick_cost_ms, 5u);
}

TEST_F(FrameTest, FastFramesStillOweTicksAtTheGameSpeed) {
    // Each frame takes no measurable time, but the clock moves on by one
    // millisecond between frames: one second of frames owes 40 ticks.
    for (int frame = 0; frame < 1000; ++frame) {
        run_frame();
        host_.clock_ms += 1;
    }
    EXPECT_GE(ticks_run, 39);
    EXPECT_LE(ticks_run, 40);
}

TEST_F(FrameTest, FrameWithoutTicksKeepsTheTickCost) {
    g_frame_ticks.tick_cost_ms = 7;
    g_frame_timer.elapsed = 1;
    tick_accumulator = 0;
    run_frame();
    EXPECT_EQ(g_frame_ticks.ticks_this_frame, 0);
    EXPECT_EQ(g_frame_ticks.tick_cost_ms, 7u);
}

TEST_F(FrameTest, StopTicksLetsNoTickRun) {
    g_net_session.stop_ticks = 1;
    g_frame_timer.elapsed = 100;
    run_frame();
    EXPECT_EQ(g_frame_ticks.ticks_this_frame, 0);
    EXPECT_EQ(ticks_run, 0);
}

TEST_F(FrameTest, NetworkedGameReadsItsPacketsWhileItWaits) {
    SleepingHost sleeping;
    set_host(&sleeping);
    g_frame_pace = FramePace{};
    g_net_session.networked = 1;
    int frames = 0;
    for (int turn = 0; turn < 200; ++turn) {
        const int waits = sleeping.waits;
        run_frame_when_due();
        if (sleeping.waits == waits) ++frames;
    }
    g_net_session.networked = 0;
    set_host(&host_);
    // Its waits are no longer than the packet poll, and its frames still
    // come at the display's pace: a frame every 16 ms, eight waits between.
    EXPECT_LE(sleeping.longest_wait, NET_POLL_MS);
    EXPECT_EQ(sleeping.waits, 200 - frames);
    EXPECT_EQ(g_frame_pace.last_frame_start - 1000u, 16u * static_cast<uint32_t>(frames - 1));
}

TEST_F(FrameTest, FrameComesOnlyWhenDue) {
    SleepingHost sleeping;
    set_host(&sleeping);
    g_frame_pace = FramePace{};
    run_frame_when_due();  // the first frame at once
    EXPECT_EQ(sleeping.waits, 0);
    EXPECT_EQ(g_frame_pace.last_frame_start, 1000u);
    run_frame_when_due();  // then a wait for the rest of the display's period
    EXPECT_EQ(sleeping.waits, 1);
    EXPECT_EQ(sleeping.waited_ms, 16u);
    run_frame_when_due();
    EXPECT_EQ(g_frame_pace.last_frame_start, 1016u);
    set_host(&host_);
}

TEST(TickPacing, OwedTicksFollowTheAccumulator) {
    g_game_facts.game_in_progress = 1;
    g_game_facts.game_speed = 40;  // interval 25 ms
    g_net_session = NetSession{};
    struct Case {
        int32_t accumulator, frame_ms, cost, ticks, accumulator_after;
    };
    const Case cases[] = {
        {0, 10, 0, 0, 10},   // less than an interval owed: nothing, the frame's time stays owed
        {0, 25, 0, 1, 0},    // exactly one interval
        {0, 60, 0, 2, 10},   // 35 owed after the interval: 2 ticks, 10 kept
        {0, 400, 0, 11, 0},  // more than ten intervals: 11 and the rest dropped
        {0, 100, 30, 2, 0},  // ticks slower than their interval: only two
        {0, 100, 20, 3, 0},  // slower than 70 %: three
    };
    for (const Case& c : cases) {
        tick_accumulator = c.accumulator;
        g_frame_timer.elapsed = c.frame_ms;
        g_frame_ticks.tick_cost_ms = static_cast<uint32_t>(c.cost);
        EXPECT_EQ(ticks_to_run(1), c.ticks) << c.frame_ms << "/" << c.cost;
        EXPECT_EQ(tick_accumulator, c.accumulator_after) << c.frame_ms << "/" << c.cost;
    }
    g_game_facts.game_in_progress = 0;
    EXPECT_EQ(ticks_to_run(1), 0);
}

int32_t hour_of_one() { return 1; }
int32_t hour_of_noon() { return 12; }
int32_t g_test_hour = 0;
int32_t hour_of_test() { return g_test_hour; }

// The reminders' table as the game states it: two hours, four hours, one
// hour past midnight (hours 0 and 1) and one hour in the early morning
// (hours 2 to 5); each plays only once its time is strictly exceeded and
// its hours hold. The other reminders stand as played, so each case hears
// only its own.
TEST_F(WinMainTest, EachPlayTimeReminderHasItsTimeAndHours) {
    struct Case {
        int32_t flag;
        uint32_t elapsed;
        int32_t hour;
        int32_t plays;
    };
    const Case cases[] = {
        {0, 7200000, 12, 0},  {0, 7200001, 12, 1},  {1, 14400000, 12, 0}, {1, 14400001, 12, 1},
        {4, 3600000, 1, 0},   {4, 3600001, 1, 1},   {4, 3600001, 0, 1},   {4, 3600001, 2, 0},
        {5, 3600000, 3, 0},   {5, 3600001, 2, 1},   {5, 3600001, 5, 1},   {5, 3600001, 6, 0},
        {5, 3600001, 1, 0},
    };
    set_hour_source(hour_of_test);
    for (const Case& c : cases) {
        std::fill(std::begin(reminder_flags), std::end(reminder_flags), 1);
        reminder_flags[c.flag] = 0;
        play_start_time = 100;
        host_.clock_ms = 100 + c.elapsed;
        g_test_hour = c.hour;
        play_time_reminders();
        EXPECT_EQ(reminder_flags[c.flag], c.plays) << "flag " << c.flag << " at " << c.elapsed << " ms, hour " << c.hour;
    }
    set_hour_source(nullptr);
    std::fill(std::begin(reminder_flags), std::end(reminder_flags), 0);
}

TEST_F(WinMainTest, PlayTimeRemindersPlayOnceWhenDue) {
    host_.clock_ms = 100;
    play_start_time = 100;
    std::fill(std::begin(reminder_flags), std::end(reminder_flags), 0);
    set_hour_source(hour_of_noon);
    host_.clock_ms = 100 + 3600001;
    play_time_reminders();
    EXPECT_EQ(reminder_flags[4] + reminder_flags[5] + reminder_flags[0], 0);

    set_hour_source(hour_of_one);
    play_time_reminders();
    EXPECT_EQ(reminder_flags[4], 1);
    EXPECT_EQ(reminder_flags[5], 0);

    host_.clock_ms = 100 + 7200001;
    play_time_reminders();
    EXPECT_EQ(reminder_flags[0], 1);
    EXPECT_EQ(reminder_flags[1], 0);
    set_hour_source(nullptr);
}

}  // namespace
}  // namespace vk
