// The in-game menu panels' and the file lists' windows and controls where
// their layout prints them: the panels' sizes, the two confirmation panels'
// answers, the load and save lists with their rows, headers, scroll bar,
// buttons and name field, and the progress panel.
#include "support/printed_places.h"

#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/popups.h"
#include "ui/screen_table.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::ANY_ID;
using test::expect_printed_places;
using test::expect_printed_popup;

constexpr int32_t C = POPUP_CENTRED;

class PanelPlaces : public ::testing::Test {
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

// The panels' windows: the game menu and the options menu 500 x 357; the
// multiplayer menu 400 x 235; the end vote 400 x 200 at the top of the
// screen; the name panels 500 x 200, the first-name panel at y 100. The
// confirmation panels' yes (22) and no (23), 100 x 27 at y 103: x 105 and
// 245 in popup 11, 80 and 320 in the wide popup 29.
TEST_F(PanelPlaces, ThePanelsAndTheirAnswers) {
    expect_printed_popup(POPUP_GAME_MENU, C, C, 500, 357, {});
    expect_printed_popup(POPUP_OPTIONS, C, C, 500, 357, {});
    expect_printed_popup(POPUP_MP_GAME_MENU, C, C, 400, 235, {});
    expect_printed_popup(POPUP_CHANGE_NAME, C, C, 500, 200, {});
    expect_printed_popup(POPUP_ENTER_NAME, C, 100, 500, 200, {});
    const PopupTemplate* vote = find_popup_template(POPUP_MP_END_VOTE);
    ASSERT_NE(vote, nullptr);
    EXPECT_EQ(vote->x, C);
    EXPECT_NE(vote->y, C) << "at the top of the screen";
    EXPECT_LE(vote->y, 20);
    EXPECT_EQ(vote->width, 400);
    EXPECT_EQ(vote->height, 200);
    for (const int32_t popup : {POPUP_CONFIRM, POPUP_CONFIRM_WIDE}) {
        const PopupTemplate* t = find_popup_template(popup);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->list, nullptr);
        const int32_t yes = popup == POPUP_CONFIRM ? 105 : 80, no = popup == POPUP_CONFIRM ? 245 : 320;
        expect_printed_places(*t->list, "popup " + std::to_string(popup),
                              {{22, yes, 103, 100, 27}, {23, no, 103, 100, 27}});
    }
}

// The load list (popup 9) and the save list (popup 10), 700 x 397: sixteen
// rows of 340 x 20 at (310, 55 + 20 r), the name header (310, 34) 200 x 20
// and the date header (510, 34) 140 x 20, the scroll bar 20 x 300 at
// (651, 55) with its smallest knob 20 and its arrows -1 (651, 34) and -2
// (651, 357), Back (17) at (50, 350), 210 x 27; Load (2) or Save (3) at
// (50, 310), 210 x 27; the save list's name field (55, 170), 200 x 27. The
// progress panel (14): 400 x 100, centred across at y 80.
TEST_F(PanelPlaces, TheFileListsAndTheProgressPanel) {
    for (const int32_t popup : {POPUP_LOAD_GAME, POPUP_SAVE_GAME}) {
        const bool load = popup == POPUP_LOAD_GAME;
        SCOPED_TRACE(load ? "load list" : "save list");
        expect_printed_popup(popup, C, C, 700, 397,
                             {
                                 {0, 310, 34, 200, 20},
                                 {1, 510, 34, 140, 20},
                                 {ANY_ID, 651, 55, 20, 300},
                                 {-1, 651, 34, 20, 20},
                                 {-2, 651, 357, 20, 20},
                                 {17, 50, 350, 210, 27},
                                 {load ? 2 : 3, 50, 310, 210, 27},
                             });
        const PopupTemplate* t = find_popup_template(popup);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->list, nullptr);
        for (int32_t r = 0; r < 16; ++r) expect_printed_places(*t->list, "row", {{r, 310, 55 + 20 * r, 340, 20}});
        for (const Widget* w = t->list->table; w->kind != WIDGET_END; ++w)
            if (w->kind == WIDGET_VSLIDER) {
                EXPECT_EQ(w->param, 20) << "the smallest knob";
            }
        if (!load) expect_printed_places(*t->list, "name field", {{ANY_ID, 55, 170, 200, 27}});
    }
    expect_printed_popup(POPUP_PROGRESS, C, 80, 400, 100, {});
}

}  // namespace
}  // namespace vk
