// The tutorial's hand points at the control its step asks for, where this
// game's panel draws it in the tutorial's mission: each step's hand is read
// against the rectangle of that control in the widget tables of the game
// view (screen 14) and the page panel (screen 16), as laid out for the
// tutorial's mission.
#include "buildings/lords.h"
#include "missions/tutorial.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "ui/ingame/build_menu.h"
#include "ui/ingame/game_views.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "ui/uc_layout.h"
#include "ui/widgets.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// Where a control stands: a widget of a page block of the table (-1: the
// main row, outside the blocks) with its user id.
struct Place {
    // Stays false when no widget matched; the zero rectangle then means nothing and must not be
    // compared with.
    bool found = false;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// Walks the table to its end mark, keeping track of the page block it is in, and returns the first
// widget that fits. An id alone is not enough: build_button tells the building buttons from other
// controls by their input handler.
Place place_of(WidgetList& list, int32_t page, int32_t id, bool build_button) {
    Place p;
    // The widgets ahead of the first page mark belong to the main row, so the walk starts with -1.
    int32_t block = -1;
    for (int32_t i = 0; (list.table[i].kind & WIDGET_KIND_MASK) != WIDGET_END; ++i) {
        const Widget& w = list.table[i];
        const int32_t kind = w.kind & WIDGET_KIND_MASK;
        if (kind == WIDGET_PAGE) {
            // A page mark holds for the widgets after it until the next mark.
            block = w.user_id;
            continue;
        }
        // A widget without width covers no pixels, so the hand cannot stand on it.
        if (block != page || w.user_id != id || w.width <= 0) continue;
        // Passes over labels, pictures and other kinds that may share the id; just buttons, repeat
        // buttons and horizontal sliders are taken.
        if (kind != WIDGET_BUTTON && kind != WIDGET_REPEAT_BUTTON && kind != WIDGET_HSLIDER) continue;
        if (build_button != (w.on_input == build_button_action)) continue;
        p.found = true;
        p.x = w.x;
        p.y = w.y;
        p.width = w.width;
        p.height = w.height;
        return p;
    }
    return p;
}

// Lays out both widget tables for the tutorial's mission before a test and for mission 0 after it,
// and keeps the layout pointer and lord 1's record meanwhile.
class TutorialHand : public ::testing::Test {
protected:
    void SetUp() override {
        held_layout_ = g_ui_root.uc_layout;
        held_lord_ = g_lord_records[1];
        // apply_uc_layout is given a list and a mission but no records, so the records are chosen
        // here before the calls.
        g_ui_root.uc_layout = UC_LAYOUT_TABLE;
        apply_uc_layout(game_view_widget_list(), TUTORIAL_MISSION);
        apply_uc_layout(info_view_widget_list(), TUTORIAL_MISSION);
        // Makes lord 1 the local player, whose ration and tax levels the tests set.
        g_net_session.local_slot = 1;
    }
    void TearDown() override {
        // The tables are laid out again while the layout chosen in SetUp is still in place; the
        // former pointer comes back afterwards.
        apply_uc_layout(game_view_widget_list(), 0);
        apply_uc_layout(info_view_widget_list(), 0);
        g_ui_root.uc_layout = held_layout_;
        g_lord_records[1] = held_lord_;
        g_tutorial_state = TutorialState{};
        g_tutorial_view = TutorialView{};
        g_world_map.pointer_mode = 0;
    }
    const UcLayoutRecord* held_layout_ = nullptr;
    LordRecord held_lord_{};
};

// Sets up the panel as the player would see it at a step, asks for the hand's point, and looks up
// the expected control in the same laid-out table, so the test holds no coordinates of its own.
TEST_F(TutorialHand, EachStepsHandStandsOnTheButtonItAsksFor) {
    // The same value place_of starts its block with.
    constexpr int32_t ROW = -1;  // the main row
    // screen and sub_screen are what the player has open; block and id name the control expected.
    // They differ when the hand first has to lead to another page.
    struct Case {
        const char* what;
        int32_t step, page, screen, sub_screen, pointer_mode;
        bool info_list;  // the page panel's table (screen 16)
        int32_t block, id;
        bool build_button;
    };
    // Several steps appear twice because the hand depends on the open page: at step 17 it points
    // at tab 20 while page 10 is open, and at the hut's button 51 once page 20 is.
    const Case cases[] = {
        {"the keep, first of the keeps' page", 2, 0, SCREEN_GAME, 13, 0, false, 13, 60, true},
        {"the granary of the first granary's page", 5, 0, SCREEN_GAME, 49, 0, false, 49, 80, true},
        {"the third ration level on the granary's page", 8, 0, SCREEN_GAME_INFO, 4, 0, true, 4, 3, false},
        {"the tax's raise button on the keep's page", 10, 0, SCREEN_GAME_INFO, 2, 0, true, 2, -2, false},
        {"the report button over the build menu", 11, 1, SCREEN_GAME, 10, 0, false, ROW, 71, false},
        {"the report button over a building's page", 11, 1, SCREEN_GAME_INFO, 2, 0, true, ROW, 71, false},
        {"the popularity report of the report menu", 12, 0, SCREEN_GAME_INFO, 71, 0, true, 71, 72, false},
        {"the industry page's tab, where the woodcutters are", 16, 0, SCREEN_GAME, 10, 0, false, ROW, 20, false},
        {"the industry page's tab from another page", 17, 0, SCREEN_GAME, 10, 0, false, ROW, 20, false},
        {"the woodcutter's hut on the industry page", 17, 0, SCREEN_GAME, 20, 0, false, 20, 51, true},
        {"the farms page's tab", 21, 0, SCREEN_GAME, 10, 0, false, ROW, 40, false},
        {"the hunter's post on the farms page", 21, 0, SCREEN_GAME, 40, 0, false, 40, 78, true},
        {"the report button at the panel's right", 23, 0, SCREEN_GAME, 10, 0, false, ROW, 71, false},
        {"the town page's tab", 24, 0, SCREEN_GAME, 10, 0, false, ROW, 30, false},
        {"the house on the town page", 24, 0, SCREEN_GAME, 30, 0, false, 30, 54, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_tutorial_state = TutorialState{};
        g_tutorial_state.step = c.step;
        g_tutorial_state.page = c.page;
        g_tutorial_view.screen = c.screen;
        g_tutorial_view.sub_screen = c.sub_screen;
        g_world_map.pointer_mode = c.pointer_mode;
        // Both levels are short of what the steps ask for; at rations 3 or tax 7 the hand goes
        // away, as the next test checks.
        g_lord_records[1].ration_level = 2;
        g_lord_records[1].tax_level = 3;
        // Starts outside the panel, so a point that was never filled in would fail the checks
        // below.
        int32_t x = -1, y = -1;
        ASSERT_TRUE(tutorial_point_for_step(c.step, x, y));
        WidgetList& list = c.info_list ? info_view_widget_list() : game_view_widget_list();
        const Place p = place_of(list, c.block, c.id, c.build_button);
        ASSERT_TRUE(p.found) << "no button " << c.id << " on page " << c.block;
        // The finger well inside the button, not on its edge.
        EXPECT_GE(x, p.x + 3) << x << "," << y << " against " << p.x << "," << p.y;
        // With the check above this keeps three pixels free on either side: a button at 100, 30
        // wide, covers 100 to 129 and takes x from 103 to 126.
        EXPECT_LE(x, p.x + p.width - 4) << x << "," << y << " against " << p.x << "," << p.y;
        EXPECT_GE(y, p.y + 3) << x << "," << y << " against " << p.x << "," << p.y;
        EXPECT_LE(y, p.y + p.height - 4) << x << "," << y << " against " << p.x << "," << p.y;
    }
}

// Where the step's control is already in hand (the building on the
// pointer, the level set, the goal met) or on no panel shown, no hand.
TEST_F(TutorialHand, NoHandOnceTheStepsControlWasUsed) {
    // The fields that can end a step: the goal flag, the building on the pointer, and the two
    // levels.
    struct Case {
        const char* what;
        int32_t step, page, goal, screen, sub_screen, pointer_mode, rations, tax;
    };
    // Most cases repeat one from the test above with a single thing changed, so the missing hand
    // can be put down to it. For a building on the pointer, pointer_mode is the id of its build
    // button: 60, 80 or 51.
    const Case cases[] = {
        {"the keep on the pointer", 2, 0, 0, SCREEN_GAME, 13, 60, 2, 3},
        {"the granary on the pointer", 5, 0, 0, SCREEN_GAME, 49, 80, 2, 3},
        {"the rations at level 3", 8, 0, 0, SCREEN_GAME_INFO, 4, 0, 3, 3},
        {"the tax at 7", 10, 0, 0, SCREEN_GAME_INFO, 2, 0, 2, 7},
        {"a woodcutter's hut on the pointer", 17, 0, 0, SCREEN_GAME, 20, 51, 2, 3},
        {"four huts placed", 17, 0, 1, SCREEN_GAME, 10, 0, 2, 3},
        {"the industry tab from a building's page", 16, 0, 0, SCREEN_GAME_INFO, 2, 0, 2, 3},
        {"a step without a control", 3, 0, 0, SCREEN_GAME, 10, 0, 2, 3},
    };
    for (const Case& c : cases) {
        g_tutorial_state = TutorialState{};
        g_tutorial_state.step = c.step;
        g_tutorial_state.page = c.page;
        g_tutorial_state.goal_reached = c.goal;
        g_tutorial_view.screen = c.screen;
        g_tutorial_view.sub_screen = c.sub_screen;
        g_world_map.pointer_mode = c.pointer_mode;
        g_lord_records[1].ration_level = c.rations;
        g_lord_records[1].tax_level = c.tax;
        int32_t x = -1, y = -1;
        // The coordinates go into the message alone, to show where an unwanted hand would stand.
        EXPECT_FALSE(tutorial_point_for_step(c.step, x, y)) << c.what << ": " << x << "," << y;
    }
}

}  // namespace
}  // namespace vk
