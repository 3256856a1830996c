// The credits: four pictures cycle (1.6 s in, 20 s held, 1.6 s out), the
// closing credits keep their one picture, the text rises one pixel per
// 30 ms from below its window (faster with Down) and starts again once it
// has gone by, and a press leaves for the main menu.
#include "ui/frontend/credits.h"

#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/help.h"
#include "ui/popups.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

class CreditsTest : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    uint32_t t0_ = 0;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 20000;
        test::reset_front_end_state();
        g_cursor_set = CursorSet{};
        g_display.create_display("test");
    }
    void TearDown() override {
        close_help();
        g_popup_main.open_id = -1;
        g_frontend_menus.end_credits = 0;
        g_display.shutdown_display();
        g_cursor_set = CursorSet{};
        test::reset_front_end_state();
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }
    void enter(int32_t closing) {
        g_frontend_menus.end_credits = closing;
        credits_on_enter(SCREEN_CREDITS);
        t0_ = host_.clock_ms;
    }
};

// Each picture fades in over 32 steps of 50 ms, holds 20 s and fades out
// over 1.6 s; the fourth is followed by the first.
TEST_F(CreditsTest, TheFourPicturesCycle) {
    enter(0);
    const CreditsState& c = g_credits;
    EXPECT_EQ(c.picture, 0);
    EXPECT_EQ(c.fade_state, 1);
    struct Step {
        uint32_t at;  // after the start
        int32_t picture, fade_state, shade;
    };
    const Step steps[] = {
        {0, 0, 1, 0},
        {800, 0, 1, 16},
        {1599, 0, 1, 31},
        {1600, 0, 0, 32},
        {1600 + 20000, 0, 0, 32},   // held 20 s
        {1600 + 20001, 0, -1, 32},  // then it fades out
        {21601 + 800, 0, -1, 16},
        {21601 + 1600, 1, 1, 0},  // the second picture fades in
        {23201 + 1600, 1, 0, 32},
    };
    for (const Step& s : steps) {
        credits_step(t0_ + s.at, 0);
        EXPECT_EQ(c.picture, s.picture) << s.at;
        EXPECT_EQ(c.fade_state, s.fade_state) << s.at;
        EXPECT_EQ(c.shade, s.shade) << s.at;
    }
    // Three more whole cycles of 23.2 s (and a step's lateness each) bring the first back.
    uint32_t t = t0_ + 24801;
    int32_t seen = 0;
    for (int32_t k = 0; k < 4 * 23300 / 10 && c.picture != 0; ++k, t += 10) {
        credits_step(t, 0);
        seen = c.picture;
    }
    EXPECT_EQ(seen, 0);
    EXPECT_GE(t, t0_ + 4 * 23200);
    EXPECT_LE(t, t0_ + 4 * 23200 + 60);
}

// The closing credits fade their one picture in and keep it.
TEST_F(CreditsTest, TheClosingCreditsKeepTheirPicture) {
    enter(1);
    const CreditsState& c = g_credits;
    credits_step(t0_ + 1600, 0);
    EXPECT_EQ(c.fade_state, 0);
    for (uint32_t at = 2000; at < 200000; at += 997) credits_step(t0_ + at, 0);
    EXPECT_EQ(c.fade_state, 0);
    EXPECT_EQ(c.shade, 32);
    EXPECT_EQ(c.picture, 0);
}

// One pixel every 30 ms from 600 below the window's top; Down adds 60 ms
// of the text's clock a frame (2 pixels), with Shift 200 ms (about 6.7);
// past the page's end the text starts again from below.
TEST_F(CreditsTest, TheTextRisesAndStartsAgainBelow) {
    enter(0);
    HelpViewer& v = g_help_viewer;
    EXPECT_EQ(v.scroll, -600);
    credits_step(t0_ + 3000, 0);
    EXPECT_EQ(v.scroll, -500);
    v.side_redraw = 0;
    credits_step(t0_ + 3010, 0);
    EXPECT_EQ(v.side_redraw, 0) << "nothing moved, nothing redrawn";
    credits_step(t0_ + 3029, 0);
    EXPECT_EQ(v.scroll, -500);
    credits_step(t0_ + 3030, 0);
    EXPECT_EQ(v.scroll, -499);
    EXPECT_EQ(v.side_redraw, 1);

    // Ten frames at the same moment with Down held: 20 pixels more.
    for (int32_t k = 0; k < 10; ++k) credits_step(t0_ + 3030, 60);
    EXPECT_EQ(v.scroll, -479);
    // With Shift: 2000 ms more, 66 pixels (and a third).
    for (int32_t k = 0; k < 10; ++k) credits_step(t0_ + 3030, 200);
    EXPECT_EQ(v.scroll, -479 + 66);

    // A page of 100 pixels: the text starts again once its offset passes it.
    enter(0);
    v.content_height = 100;
    credits_step(t0_ + 30 * 700, 0);
    EXPECT_EQ(v.scroll, 100);
    credits_step(t0_ + 30 * 701, 0);
    EXPECT_EQ(v.scroll, -600);
    credits_step(t0_ + 30 * 701 + 300, 0);
    EXPECT_EQ(v.scroll, -590);
}

// The frame reads the keys: Down held moves the text's clock 60 ms a frame
// (2 pixels at 30 ms a pixel), with Shift 200 ms; thirty frames each, so
// that a millisecond more or less a frame shows in the pixels.
TEST_F(CreditsTest, HoldingDownHurriesTheTextByItsKeys) {
    enter(0);
    HelpViewer& v = g_help_viewer;
    host_.clock_ms = t0_ + 3000;
    credits_on_frame();
    EXPECT_EQ(v.scroll, -500);
    host_.keys[vkey::DOWN] = true;
    for (int32_t k = 0; k < 30; ++k) credits_on_frame();
    EXPECT_EQ(v.scroll, -500 + 30 * 60 / 30);
    host_.keys[vkey::SHIFT] = true;
    for (int32_t k = 0; k < 30; ++k) credits_on_frame();
    EXPECT_EQ(v.scroll, -440 + 30 * 200 / 30);
    host_.keys[vkey::DOWN] = false;
    credits_on_frame();
    EXPECT_EQ(v.scroll, -240) << "Shift alone does nothing";
    host_.keys[vkey::SHIFT] = false;
}

// The text window on the right keeps an offset above the page's top (the
// text still below the window) when it draws, where other help windows
// start at the page's top.
TEST_F(CreditsTest, TheTextWindowKeepsTheTextBelowItsTop) {
    enter(0);
    HelpViewer& v = g_help_viewer;
    const int32_t scrolls[] = {-600, -1, 0};
    for (int32_t scroll : scrolls) {
        v.scroll = scroll;
        draw_help_page(400, 0, 400, 600);
        EXPECT_EQ(v.scroll, scroll);
    }
    v.scroll = -601;
    draw_help_page(400, 0, 400, 600);
    EXPECT_EQ(v.scroll, -600) << "no further than the window's height below";
}

// The text shows in the help window of the right half; a press anywhere
// closes it and goes to the main menu, a release does not.
TEST_F(CreditsTest, APressLeavesForTheMainMenu) {
    enter(0);
    EXPECT_EQ(g_popup_main.open_id, POPUP_HELP_SIDE);
    EXPECT_EQ(g_help_viewer.help_open, 1);
    g_screen_state.screen = SCREEN_CREDITS;
    g_screen_state.request_delay = -1;
    g_cursor_set.left_released = 1;
    credits_on_frame();
    EXPECT_EQ(g_screen_state.request_delay, -1);
    g_cursor_set.left_down = 1;
    credits_on_frame();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MAIN_MENU);
    EXPECT_EQ(g_screen_state.request_delay, 0);
    EXPECT_EQ(g_help_viewer.help_open, 0);
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
}

}  // namespace
}  // namespace vk
