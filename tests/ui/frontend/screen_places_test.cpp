// Where the front end's controls stand, screen by screen and popup by popup,
// as the layout prints them: the hub screens and their name popup, the
// start-up picture's click, the credits' text half, the custom scenario
// screen, and the connection and game-setup screens of a networked game.
#include "support/printed_places.h"

#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/frontend/hub_screens.h"
#include "ui/frontend/mp_setup.h"
#include "ui/frontend/session_search.h"
#include "ui/frontend/startup_screens.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::ANY_ID;
using test::expect_printed_places;
using test::expect_printed_popup;

constexpr int32_t C = POPUP_CENTRED;

class ScreenPlaces : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    Screen* saved_registry_ = nullptr;

    void SetUp() override {
        set_host(&host_);
        test::reset_front_end_state();
        saved_registry_ = screen_registry;
        register_all_screens();
    }
    void TearDown() override {
        screen_registry = saved_registry_;
        test::reset_front_end_state();
        set_host(nullptr);
    }
};

// The three hub screens: the main hub's buttons 400 x 40 and the
// single-player hub's 500 x 40, each centred on the 800-pixel layout
// (200 + 400 / 2 = 150 + 500 / 2 = 400), the start hub's 200 x 35; popup 22
// of 500 x 150 with its name field (user id 3) and OK (user id 8).
TEST_F(ScreenPlaces, TheHubScreensButtons) {
    expect_printed_places(g_hub_main_list, "hub 23",
                          {
                              {1, 200, 140, 400, 40},
                              {2, 200, 200, 400, 40},
                              {3, 200, 260, 400, 40},
                              {4, 200, 320, 400, 40},
                              {6, 200, 380, 400, 40},
                              {5, 200, 440, 400, 40},
                          });
    expect_printed_places(g_hub_single_list, "single-player hub 24",
                          {
                              {9, 150, 160, 500, 40},
                              {10, 150, 240, 500, 40},
                              {11, 150, 320, 500, 40},
                              {12, 150, 400, 500, 40},
                          });
    expect_printed_places(g_hub_start_list, "start hub 25",
                          {
                              {13, 550, 520, 200, 35},
                              {14, 50, 520, 200, 35},
                          });
    expect_printed_popup(POPUP_HUB_NAME, C, C, 500, 150, {{3, ANY_ID, ANY_ID, 0, 0}, {8, 320, 120, 120, 27}});
}

// The start-up picture's one per-frame widget names the greeting screen (40)
// by its user id; the credits' text runs in the right half of the screen:
// popup 30 at (400, 0), 400 x 600.
TEST_F(ScreenPlaces, TheStartUpClickAndTheCreditsHalf) {
    int32_t frames = 0;
    for (const Widget* w = g_startup_list.table; w->kind != WIDGET_END; ++w) {
        EXPECT_EQ(w->kind, WIDGET_FRAME);
        EXPECT_EQ(w->user_id, 40);
        ++frames;
    }
    EXPECT_EQ(frames, 1);
    expect_printed_popup(POPUP_HELP_SIDE, 400, 0, 400, 600, {});
}

// The custom scenario screen (35): the two pairs of Back and Start sprite
// buttons with their styles and tooltips, Level and Side, the gold box, the
// description's and the list's scroll bars with their arrows, and the two
// list blocks of 13 rows with their column headers.
TEST_F(ScreenPlaces, TheCustomScenarioScreen) {
    const WidgetList& list = g_scenario_list_widgets;
    expect_printed_places(list, "screen 35",
                          {
                              {2, 10, 489, 0, 0},
                              {-1000, 10, 475, 0, 0},
                              {65, 620, 489, 0, 0},
                              {-1100, 620, 475, 0, 0},
                              {69, 40, 250, 260, 28},
                              {77, 340, 250, 110, 28},
                              {1000, 250, 505, 150, 34},
                              {ANY_ID, 454, 37, 20, 168},
                              {-100, 455, 16, 20, 20},
                              {-101, 455, 206, 20, 20},
                              {ANY_ID, 761, 274, 20, 240},
                              {-10, 761, 253, 20, 20},
                              {-11, 761, 514, 20, 20},
                              {0, 360, 253, 200, 0},
                              {1, 560, 253, 200, 0},
                              {0, 500, 253, 140, 0},
                              {1, 640, 253, 120, 0},
                          });
    struct Sprite {
        int32_t id, x, y, style, tooltip;
    };
    const Sprite sprites[] = {
        {2, 10, 489, 368, 325}, {-1000, 10, 475, 369, 325}, {65, 620, 489, 378, 326}, {-1100, 620, 475, 379, 326}};
    for (const Sprite& s : sprites) {
        SCOPED_TRACE(s.id);
        int32_t found = 0;
        for (const Widget* w = list.table; w->kind != WIDGET_END; ++w) {
            if (w->user_id != s.id || w->x != s.x || w->y != s.y) continue;
            ++found;
            EXPECT_EQ(w->param, s.style);
            EXPECT_EQ(w->tooltip & 0xFFFF, s.tooltip);
        }
        EXPECT_EQ(found, 1);
    }
    // The column headers' widths as printed; the rows: block 0 (every tab
    // but the siege's) at x 360, 400 wide; block 1 (the siege tab) at x 500,
    // 260 wide; row n at y 274 + 20 n, 20 high. Each block behind its page.
    struct Block {
        int32_t page, x, width, header_x[2], header_width[2];
    };
    const Block blocks[] = {{0, 360, 400, {360, 560}, {200, 200}}, {1, 500, 260, {500, 640}, {140, 120}}};
    for (const Block& b : blocks) {
        SCOPED_TRACE("block " + std::to_string(b.page));
        const Widget* w = list.table;
        while (w->kind != WIDGET_END && !(w->kind == WIDGET_PAGE && w->user_id == b.page)) ++w;
        ASSERT_EQ(w->kind, WIDGET_PAGE);
        int32_t rows = 0, headers = 0;
        for (++w; w->kind != WIDGET_END && w->kind != WIDGET_PAGE; ++w) {
            if (w->y == 253) {
                ASSERT_LT(headers, 2);
                EXPECT_EQ(w->user_id, headers);
                EXPECT_EQ(w->x, b.header_x[headers]);
                EXPECT_EQ(w->width, b.header_width[headers]);
                ++headers;
                continue;
            }
            EXPECT_EQ(w->user_id, rows);
            EXPECT_EQ(w->x, b.x);
            EXPECT_EQ(w->y, 274 + 20 * rows);
            EXPECT_EQ(w->width, b.width);
            EXPECT_EQ(w->height, 20);
            ++rows;
        }
        EXPECT_EQ(headers, 2);
        EXPECT_EQ(rows, 13);
    }
}

// The connection screen's popups: 17 at (150, 80), 500 x 408, with the
// connection row, the address and port fields, the next-address button and
// Host, Join and Back; 18 centred, 500 x 360, with its ten session rows,
// arrows, scroll bar, Join and Back; 21 centred, 500 x 100, with Cancel.
TEST_F(ScreenPlaces, TheConnectionScreensPopups) {
    expect_printed_popup(POPUP_MP_CONNECT, 150, 80, 500, 408,
                         {
                             {0, 40, 85, 400, 20},
                             {ANY_ID, 50, 215, 400, 34},
                             {ANY_ID, 50, 315, 400, 34},
                             {-1000, 460, 215, 20, 27},
                             {7, 60, 360, 120, 27},
                             {8, 190, 360, 120, 27},
                             {3, 320, 360, 120, 27},
                         });
    expect_printed_popup(POPUP_MP_SESSIONS, C, C, 500, 360,
                         {
                             {ANY_ID, 40, 85, 400, 20},
                             {ANY_ID, 40, 105, 400, 20},
                             {ANY_ID, 40, 125, 400, 20},
                             {ANY_ID, 40, 145, 400, 20},
                             {ANY_ID, 40, 165, 400, 20},
                             {ANY_ID, 40, 185, 400, 20},
                             {ANY_ID, 40, 205, 400, 20},
                             {ANY_ID, 40, 225, 400, 20},
                             {ANY_ID, 40, 245, 400, 20},
                             {ANY_ID, 40, 265, 400, 20},
                             {-1, 441, 85, 20, 20},
                             {-2, 441, 265, 20, 20},
                             {ANY_ID, 441, 106, 20, 158},
                             {10000, 50, 310, 180, 27},
                             {3, 270, 310, 180, 27},
                         });
    register_session_search_popup();
    expect_printed_popup(POPUP_MP_FIND, C, C, 500, 100, {{3, 320, 60, 120, 27}});
}

// The game-setup screen (20): per slot k the ready mark, the team number
// and the "x"; the eight map rows; the description's and the chat's arrows;
// the option rows, 350 x 30; the chat input 520 x 19 at (14, 520).
TEST_F(ScreenPlaces, TheGameSetupScreen) {
    const WidgetList& list = g_mp_setup_list;
    for (int32_t k = 1; k <= 8; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        expect_printed_places(list, "screen 20",
                              {
                                  {-k, 345, 43 + 20 * (k - 1), 0, 0},
                                  {-(100 + k), 415, 42 + 20 * (k - 1), 20, 18},
                                  {-(200 + k), 488, 42 + 20 * (k - 1), 20, 18},
                              });
    }
    for (int32_t r = 0; r < 8; ++r) expect_printed_places(list, "screen 20", {{ANY_ID, 564, 372 + 20 * r, 200, 20}});
    expect_printed_places(list, "screen 20",
                          {
                              {ANY_ID, 765, 228, 0, 0},
                              {ANY_ID, 765, 322, 0, 0},
                              {ANY_ID, 522, 445, 0, 0},
                              {ANY_ID, 522, 491, 0, 0},
                              {31, 10, 225, 350, 30},
                              {14, 10, 256, 350, 30},
                              {16, 10, 287, 350, 30},
                              {22, 10, 318, 350, 30},
                              {83, 10, 380, 350, 30},
                              {ANY_ID, 383, 356, 0, 0},
                              {ANY_ID, 14, 520, 520, 19},
                          });
}

}  // namespace
}  // namespace vk
