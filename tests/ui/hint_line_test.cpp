/*
 * Checks the message line and the screen overlays by calling their functions directly and reading
 * back the shared globals they change. Time comes from a scripted host clock, so a test moves the
 * clock and then runs the ageing step that expires or scrolls the current message. Overlay tests
 * go through the show, timed-show and toggle calls and then ask for visibility or position. The
 * last two tests cover the start-feature lookup for hints and the averaged frame figures. As the
 * state is global, fixtures or the tests themselves put it back, so that one case does not leak
 * into the next.
 */
#include "ui/hint_line.h"

#include "buildings/lords.h"
#include "platform/display/display.h"
#include "support/scripted_host.h"
#include "ui/overlays.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace vk {
namespace {

// The host is installed before the message line is reset and detached in TearDown, while the
// member still exists, so the global host pointer never outlives it.
class HintLineTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 1000;
        g_hint_line = HintLine{};
    }
    void TearDown() override {
        g_hint_line = HintLine{};
        set_host(nullptr);
    }
    // Moves the clock before ageing, so the ageing step already sees the new time; the other order
    // would test a frame late.
    void frame(uint32_t ms = 16) {
        host_.clock_ms += ms;
        hint_line_age();
    }
};

TEST_F(HintLineTest, ARefusalOutlivesTooltipsForItsSixSeconds) {
    hint_line_set(HINT_TEXT, 77, 4, 0, HINT_PRIORITY_REFUSAL, HINT_REFUSAL_MS);
    // 300 frames of 16 ms take the clock from 1000 to 5800, still inside the refusal's time, and
    // the lower-priority tooltip must fail to replace it in each one.
    for (int32_t i = 0; i < 300; ++i) {  // 4.8 s of frames with a tooltip set in each
        hint_line_set(HINT_TEXT, 8, 1, 0, HINT_PRIORITY_TOOLTIP, HINT_EVERY_FRAME);
        frame();
        ASSERT_EQ(g_hint_line.text_group, 77) << i;
        ASSERT_EQ(g_hint_line.kind, HINT_TEXT);
    }
    // The clock is set outright rather than advanced: 7001 is 6001 ms after the message was set at
    // 1000, just past its six seconds.
    host_.clock_ms = 1000 + 6001;
    hint_line_age();
    EXPECT_EQ(g_hint_line.kind, HINT_NONE);
    EXPECT_EQ(g_hint_line.redraw_countdown, 1);
    // Once it has gone, the tooltip shows.
    hint_line_set(HINT_TEXT, 8, 1, 0, HINT_PRIORITY_TOOLTIP, HINT_EVERY_FRAME);
    EXPECT_EQ(g_hint_line.text_group, 8);
    // Equal or higher priority replaces at once.
    hint_line_set(HINT_PLAIN, 9, 2, 0, HINT_PRIORITY_TOOLTIP, 2000);
    EXPECT_EQ(g_hint_line.kind, HINT_PLAIN);
}

// On the unit-command page the hint's band is the panel's, drawn anew from
// the panel every frame: while a message shows there, and in the frame it
// ends, the panel is redrawn each frame (so its words show, and none stay
// after it); on the build menu the hint stands over the map and asks for
// nothing.
TEST_F(HintLineTest, OnTheUnitPageAMessageRedrawsThePanelUntilItHasGone) {
    // The fixture resets only the message line, so this test keeps a copy of the screen state and
    // writes it back at the end.
    const ScreenState held = g_screen_state;
    ScreenState& s = g_screen_state;
    s.screen = SCREEN_GAME;
    struct Case {
        int32_t page;
        bool redraws;
    };
    for (const Case& c : {Case{PANEL_UNIT_COMMANDS, true}, Case{BUILD_PAGE_CASTLE, false}}) {
        SCOPED_TRACE(c.page);
        s.sub_screen = c.page;
        g_hint_line = HintLine{};
        host_.clock_ms = 1000;
        hint_line_set(HINT_TEXT, 77, 24, 0, HINT_PRIORITY_REFUSAL, HINT_REFUSAL_MS);
        // Five frames of 1000 ms end at clock 6000, 5000 ms after the message was set, so it still
        // shows. The redraw flag is zeroed before each frame, so a 1 can only come from the ageing
        // just run.
        for (int32_t i = 0; i < 5; ++i) {
            s.panel_redraw = 0;
            frame(1000);
            EXPECT_EQ(s.panel_redraw, c.redraws ? 1 : 0) << "while it shows, " << i;
        }
        s.panel_redraw = 0;
        host_.clock_ms = 1000 + 6001;
        hint_line_age();
        EXPECT_EQ(g_hint_line.kind, HINT_NONE);
        EXPECT_EQ(s.panel_redraw, c.redraws ? 1 : 0) << "the frame it ends";
        s.panel_redraw = 0;
        frame();
        EXPECT_EQ(s.panel_redraw, 0) << "after it has gone";
    }
    g_screen_state = held;
}

TEST_F(HintLineTest, APerFrameMessageLastsOneFrameAfterItIsNoLongerSet) {
    hint_line_set(HINT_TEXT, 8, 1, 0, HINT_PRIORITY_TOOLTIP, HINT_EVERY_FRAME);
    frame();
    EXPECT_EQ(g_hint_line.kind, HINT_TEXT);  // 0 became -1
    hint_line_set(HINT_TEXT, 8, 1, 0, HINT_PRIORITY_TOOLTIP, HINT_EVERY_FRAME);
    frame();
    EXPECT_EQ(g_hint_line.kind, HINT_TEXT);
    frame();  // not set again: gone
    EXPECT_EQ(g_hint_line.kind, HINT_NONE);
    // The expiry left a redraw countdown of 1; one more ageing step brings it to 0.
    frame();
    EXPECT_EQ(g_hint_line.redraw_countdown, 0);
    // Kind 0 clears whatever priority shows.
    hint_line_set(HINT_TEXT, 77, 1, 0, HINT_PRIORITY_REFUSAL, HINT_REFUSAL_MS);
    hint_line_set(HINT_NONE, 0, 0, 0, 0, 0);
    EXPECT_EQ(g_hint_line.kind, HINT_NONE);
}

TEST_F(HintLineTest, TheTickerRestartsOnlyForANewText) {
    hint_line_age();  // the clock of the first frame
    hint_line_set(HINT_TICKER, 60, 1, 0, 40, 10000);
    // Two frames of 100 ms scroll the ticker to -200, one unit per millisecond. Setting the same
    // group and index again keeps that position, while changing the index from 1 to 4 starts it
    // over at 0.
    frame(100);
    frame(100);
    EXPECT_EQ(g_hint_line.scroll, -200);
    hint_line_set(HINT_TICKER, 60, 1, 0, 40, 10000);
    EXPECT_EQ(g_hint_line.scroll, -200);
    hint_line_set(HINT_TICKER, 60, 4, 0, 40, 10000);
    EXPECT_EQ(g_hint_line.scroll, 0);
}

TEST_F(HintLineTest, GroupMinusOneTakesTheTextOfTheTooltipWithTheKey) {
    // The last number of an entry is the key, the two before it the text's group and index. Key 52
    // stands twice, and the lookup must give 150 from the earlier entry, not 160.
    static const TooltipEntry table[] = {
        {0, 0, 0, 0}, {3, 8, 150, 52}, {0, 8, 160, 52}, {0, 9, 7, 53}, {-1, 0, 0, 0},
    };
    const TooltipEntry* held = g_ui_root.tooltip_table;
    g_ui_root.tooltip_table = table;
    hint_line_set(HINT_BUILD_COST, -1, 0, 52, 50, 1000);
    EXPECT_EQ(g_hint_line.text_index, 150);
    EXPECT_EQ(g_hint_line.key, 52);
    hint_line_set(HINT_PLAIN, -1, 0, 53, 50, 1000);
    EXPECT_EQ(g_hint_line.text_group, 9);
    EXPECT_EQ(g_hint_line.text_index, 7);
    // An unmatched key is still stored, although the text index from the previous message is kept.
    hint_line_set(HINT_PLAIN, -1, 0, 99, 50, 1000);  // no entry: the text stays
    EXPECT_EQ(g_hint_line.text_index, 7);
    EXPECT_EQ(g_hint_line.key, 99);
    g_ui_root.tooltip_table = held;
}

class OverlayTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 1000;
        reset_overlays();
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
    }
    void TearDown() override {
        reset_overlays();
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        set_host(nullptr);
    }
};

TEST_F(OverlayTest, ValuesTimeOutsAndUnknownIds) {
    EXPECT_TRUE(overlay_visible(OVERLAY_BLANK));
    EXPECT_FALSE(overlay_visible(OVERLAY_GAME_SPEED));
    // A timed show stores its duration, and a plain show afterwards overwrites it with -1, which
    // means no time-out.
    show_overlay_for(OVERLAY_GAME_SPEED, 1, 5000);
    EXPECT_EQ(g_screen_overlays[OVERLAY_GAME_SPEED].display_ms, 5000);
    show_overlay(OVERLAY_GAME_SPEED, 2);  // permanent again
    EXPECT_EQ(g_screen_overlays[OVERLAY_GAME_SPEED].display_ms, -1);
    // Toggling a visible overlay hides it even though the value passed, 3, differs from the 2 it
    // shows; toggling again shows it with 3.
    toggle_overlay(OVERLAY_GAME_SPEED, 3);
    EXPECT_FALSE(overlay_visible(OVERLAY_GAME_SPEED));
    toggle_overlay(OVERLAY_GAME_SPEED, 3);
    EXPECT_EQ(g_screen_overlays[OVERLAY_GAME_SPEED].value, 3);
    // Ids without an overlay, negative and very large ones included, must be ignored by all three
    // calls and report as not visible.
    for (int32_t id : {8, 10, 11, 13, 15, 29, 63, 64, -1, 100000}) {
        show_overlay(id, 5);
        show_overlay_for(id, 5, 10);
        toggle_overlay(id, 5);
        EXPECT_FALSE(overlay_visible(id)) << id;
    }
    warning_sound_armed = 1;
    show_overlay(OVERLAY_WARNING, 0);  // no change: stays armed
    EXPECT_EQ(warning_sound_armed, 1);
    show_overlay(OVERLAY_WARNING, 2);
    EXPECT_EQ(warning_sound_armed, 0);
}

TEST_F(OverlayTest, AnchorsFollowTheScreenAndThePanel) {
    const int32_t held_width = g_display.width, held_height = g_display.height;
    g_display.width = 1024;
    g_display.height = 768;
    struct Case {
        int32_t id, screen, page, x, y;
    };
    // The screen is 224 wider and 168 higher than 800 x 600. Overlays tied to the right or bottom
    // edge move by the whole difference, centred ones by half, 112 and 84. The status count also
    // drops 128 when the panel is hidden, to 724, and rises 20 on the info screen, to 576.
    const Case cases[] = {
        {OVERLAY_STATUS_COUNT, SCREEN_GAME, 10, 4, 428 + 168},
        {OVERLAY_STATUS_COUNT, SCREEN_GAME, PANEL_HIDDEN, 4, 428 + 168 + 128},
        {OVERLAY_STATUS_COUNT, SCREEN_GAME_INFO, 5, 4, 428 + 168 - 20},
        {OVERLAY_FRAME_RATE, SCREEN_GAME, 10, 730 + 224, 9},
        {OVERLAY_GAME_SPEED, SCREEN_GAME, 10, 770 + 112, 9 + 84},
        {OVERLAY_WARNING, SCREEN_GAME, 10, 725 + 112, 447 + 168},
    };
    for (const Case& c : cases) {
        g_screen_state.screen = c.screen;
        g_screen_state.sub_screen = c.page;
        int32_t x = 0, y = 0;
        overlay_screen_position(*find_overlay(c.id), x, y);
        EXPECT_EQ(x, c.x) << c.id;
        EXPECT_EQ(y, c.y) << c.id;
    }
    g_display.width = held_width;
    g_display.height = held_height;
}

TEST(HintLineFeatures, RecruitAndFeatureHintsFollowTheStartFeatureWords) {
    GameBlock& g = g_lords_state.game;
    // Both flag arrays belong to the shared game block, so they are saved, zeroed and later
    // restored; the copies need room for the full arrays.
    int32_t held_words[7], held_flags[9];
    std::copy(std::begin(g.map_option_flags), std::end(g.map_option_flags), held_words);
    std::copy(std::begin(g.derived_flags), std::end(g.derived_flags), held_flags);
    std::fill(std::begin(g.map_option_flags), std::end(g.map_option_flags), 0);
    std::fill(std::begin(g.derived_flags), std::end(g.derived_flags), 0);
    g.map_option_flags[2] = 1;
    g.derived_flags[1] = 1;
    struct Case {
        int32_t key;
        bool shown;
    };
    // Keys from 10 up name the same features as the keys 10 lower: 12 reads word 2. Past the seven
    // words the index runs on into the derived flags, so 18 becomes 8 and then flag 8 - 7 = 1,
    // which is set, while 7 reads flag 0, which is not. Key -1 shows without a flag.
    const Case cases[] = {
        {2, true},   {3, false}, {12, true}, {13, false},  // troop kind 2 and feature word 2
        {8, true},   {18, true}, {7, false},               // past the seventh word: the flags after it
        {26, false}, {-1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(hint_feature_on(c.key), c.shown) << c.key;
    std::copy(std::begin(held_words), std::end(held_words), g.map_option_flags);
    std::copy(std::begin(held_flags), std::end(held_flags), g.derived_flags);
}

TEST(FrameStatistics, AveragesOverTheLastHundredFrames) {
    g_frame_statistics = FrameStatistics{};
    // 100 frames of 20 ms with one tick each give 1000 / 20 = 50 frames and 50 ticks per second.
    for (int32_t i = 0; i < 100; ++i) note_frame_statistics(20, 1);
    EXPECT_EQ(g_frame_statistics.frame_ms, 20);
    EXPECT_EQ(g_frame_statistics.frames_per_second, 50);
    EXPECT_EQ(g_frame_statistics.ticks_per_second, 50);
    // A hundred zero-length frames push out the earlier ones; with no time elapsed both rates must
    // come out as 1000 instead of dividing by zero.
    for (int32_t i = 0; i < 100; ++i) note_frame_statistics(0, 0);
    EXPECT_EQ(g_frame_statistics.frames_per_second, 1000);
    EXPECT_EQ(g_frame_statistics.ticks_per_second, 1000);
    g_frame_statistics = FrameStatistics{};
}

}  // namespace
}  // namespace vk
