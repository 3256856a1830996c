// The scenario's notice box and time limit over the game view: how far
// their bars are filled, and the warning's lines that end at its anchor.
#include "ui/scenario_overlays.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vk {
namespace {

// Checks the progress numbers and layout behind the scenario's boxes, without drawing anything.
// The tests write globals directly: one helper puts a dated defeat event into the scenario, the
// other sets the current date, and the progress functions then report elapsed and total ticks
// through their reference arguments. Since that state outlives a test, the fixture clears it on
// both sides. The last group needs no fixture, as the line wrapping takes its text, width and
// measuring function as arguments.
class ScenarioOverlays : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(static_cast<void*>(&g_scenario), 0, sizeof g_scenario);
        g_game_facts = GameFacts{};
        g_game_facts.game_mode = GAME_MODE_CUSTOM;
        reset_overlays();
        time_frozen = 0;
    }
    void TearDown() override {
        // SetUp leaves the calendar in g_lords_state alone, so the date must be zeroed here or it
        // would carry over into later tests.
        today(0, 0, 0, 0);
        std::memset(static_cast<void*>(&g_scenario), 0, sizeof g_scenario);
        g_game_facts = GameFacts{};
        reset_overlays();
        time_frozen = 0;
    }

    // A scenario started in March 1200 that is lost in `month` of `year`.
    static void deadline(int32_t month, int32_t year) {
        Scenario& s = g_scenario;
        s.start_month = 2;
        s.start_year = 1200;
        // Always slot 0, so a second call in the same test rewrites the event, date condition
        // included, instead of adding another.
        ScenarioEvent& e = s.events[0];
        e.kind = EVENT_TRIGGER;
        e.month = month;
        e.year = year;
        e.trigger.action = TRIGGER_ACTION_DEFEAT;
        e.trigger.conditions[TRIGGER_COND_DATE].on = 1;
        s.event_count = 1;
    }
    static void today(int32_t month, int32_t year, int32_t week, int32_t phase) {
        GameBlock& g = g_lords_state.game;
        g.scenario_month = month;
        g.scenario_year = year;
        g.scenario_week = week;
        g_lords_state.phase = phase;
    }
};

TEST_F(ScenarioOverlays, TheTimeLimitCountsMonthsOf800TicksAndThisMonthsWeeks) {
    deadline(2, 1201);  // twelve months after the start
    // Month 5 less start month 2 gives 3 whole months; week 2 adds 400 ticks and the phase 37
    // more, 2837 in all.
    today(5, 1200, 2, 37);
    int32_t elapsed = 0, limit = 0;
    ASSERT_TRUE(time_limit_progress(elapsed, limit));
    EXPECT_EQ(limit, 12 * 800);
    EXPECT_EQ(elapsed, 3 * 800 + 2 * 200 + 37);

    // Across a year's end: January 1201 is ten months after March 1200.
    today(0, 1201, 0, 0);
    // One year on is 12 months, less 2 because month 0 lies before start month 2.
    ASSERT_TRUE(time_limit_progress(elapsed, limit));
    EXPECT_EQ(elapsed, 10 * 800);
}

TEST_F(ScenarioOverlays, WhileTimeStandsTheMonthsTicksAreNotCounted) {
    deadline(2, 1201);
    // The last tick of a month: 3 * 200 + 199 = 799, the most that can be dropped while time
    // stands.
    today(5, 1200, 3, 199);
    int32_t elapsed = 0, limit = 0;
    time_frozen = 1;
    ASSERT_TRUE(time_limit_progress(elapsed, limit));
    EXPECT_EQ(elapsed, 3 * 800);
    time_frozen = 0;
    // time_frozen is already back to 0, so the open warning alone must hold back the month's
    // ticks.
    show_overlay(OVERLAY_WARNING, 1);
    ASSERT_TRUE(time_limit_progress(elapsed, limit));
    EXPECT_EQ(elapsed, 3 * 800);
    show_overlay(OVERLAY_WARNING, 0);
    ASSERT_TRUE(time_limit_progress(elapsed, limit));
    EXPECT_EQ(elapsed, 3 * 800 + 3 * 200 + 199);
}

TEST_F(ScenarioOverlays, NoTimeLimitWithoutADatedDefeatOrOutsideTheGames) {
    int32_t elapsed = 1, limit = 1;
    EXPECT_FALSE(time_limit_progress(elapsed, limit));
    deadline(2, 1201);
    g_scenario.events[0].trigger.conditions[TRIGGER_COND_DATE].on = 0;
    EXPECT_FALSE(time_limit_progress(elapsed, limit));
    // Puts the date condition back on, leaving the map editor mode as the only reason for the
    // refusal.
    deadline(2, 1201);
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    EXPECT_FALSE(time_limit_progress(elapsed, limit));
}

TEST_F(ScenarioOverlays, TheNoticeBarShowsTheCountdownRun) {
    int32_t done = 1, whole = 1;
    EXPECT_FALSE(notice_box_progress(done, whole));
    Scenario& s = g_scenario;
    s.countdown_running = 1;
    s.countdown_start = 3 * 800;
    // The bar shows time used, not time left: 2400 - 600 = 1800, three quarters of the width.
    s.countdown_left = 600;
    ASSERT_TRUE(notice_box_progress(done, whole));
    EXPECT_EQ(whole, 2400);
    EXPECT_EQ(done, 1800);
    EXPECT_EQ(scenario_bar_fill(100, done, whole), 75);
}

TEST_F(ScenarioOverlays, BarsFillInProportionAndNeverPastTheirEnds) {
    struct Case {
        int32_t width, done, whole, filled;
    };
    // Fractions are cut, so 9599 of 9600 gives 119 and only a full count reaches 120. Overshoot
    // stops at the width, a negative count gives 0, and so does a whole of 0, which must not be
    // divided by.
    for (const Case c :
         {Case{120, 0, 9600, 0}, Case{120, 2400, 9600, 30}, Case{120, 9599, 9600, 119}, Case{120, 9600, 9600, 120},
          Case{120, 20000, 9600, 120}, Case{120, -5, 9600, 0}, Case{120, 5, 0, 0}}) {
        SCOPED_TRACE(c.done);
        EXPECT_EQ(scenario_bar_fill(c.width, c.done, c.whole), c.filled);
    }
}

TEST_F(ScenarioOverlays, TheBarIsAsWideAsTheTextUnderIt) {
    const ScenarioBoxGeometry g = scenario_box_geometry(100, 8, 90);
    // Both edges are pixels of the bar, hence the + 1.
    EXPECT_EQ(g.bar_right - g.bar_left + 1, 90);
    EXPECT_EQ(g.text_x, g.bar_left);
    EXPECT_GT(g.bar_top, g.text_y);
    EXPECT_LE(g.bar_bottom, g.bottom);
    // The goods column moves 50 pixels down for the boxes: they end above it.
    EXPECT_LT(g.bottom, 8 + 50);
}

TEST(WarningLines, WrappedIn580PixelsWithTheWordsKept) {
    // Ten pixels a character.
    auto measure = [](const std::string& s) { return static_cast<int32_t>(s.size()) * 10; };
    // Nine characters measure exactly 90, so a line that just meets the limit still fits.
    EXPECT_EQ(wrap_warning_lines("aaaa bbbb cccc", 90, measure), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(wrap_warning_lines("aaaa bbbb cccc", 140, measure), (std::vector<std::string>{"aaaa bbbb cccc"}));
    // 58 characters, 580 pixels: each word fills a line exactly, and the space at the break
    // belongs to neither.
    const std::string sixty(58, 'x');
    const std::string text = sixty + " " + sixty;  // 1170 pixels: two lines of 580
    EXPECT_EQ(wrap_warning_lines(text.c_str(), 580, measure), (std::vector<std::string>{sixty, sixty}));
    EXPECT_TRUE(wrap_warning_lines("", 580, measure).empty());
}

}  // namespace
}  // namespace vk
