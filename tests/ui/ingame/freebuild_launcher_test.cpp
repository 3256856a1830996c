// The free-build launcher: its panels' way through, the orders it sends,
// and the invasion's troop limits.
#include "ui/ingame/freebuild_launcher.h"

#include "missions/scenario_runtime.h"
#include "net/chore_handlers_freebuild.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/menu_panels.h"
#include "ui/popups.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

class FreebuildLauncherTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        test::reset_front_end_state();
        g_net_session = NetSession{};
        g_freebuild_order = FreebuildOrder{};
        register_freebuild_launcher();
        g_game_facts.game_mode = GAME_MODE_CUSTOM;
        g_game_facts.scenario_type = 3;
    }
    void TearDown() override {
        close_menu_panels();
        open_popup(g_popup_slider, -1, 1);
        test::reset_front_end_state();
        g_net_session = NetSession{};
        set_host(nullptr);
    }
};

// F1 opens the menu with fresh choices; an event without an amount is sent
// at once and closes the panels; one with an amount waits on its panel
// (amount 1, up to 10 or 50) until Run sends it; Close shuts everything.
TEST_F(FreebuildLauncherTest, EventsGoOutAtOnceOrAfterTheirAmount) {
    g_freebuild_launcher.troops[3] = 40;
    g_freebuild_launcher.invader = 2;
    freebuild_open_invasion_panel();
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_MENU);
    EXPECT_EQ(g_freebuild_launcher.troops[3], 0);
    EXPECT_EQ(g_freebuild_launcher.invader, 0);

    freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_EVENTS);
    freebuild_event_action(FREEBUILD_RABBITS);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    EXPECT_EQ(g_freebuild_order.kind, FREEBUILD_KIND_EVENT);
    EXPECT_EQ(g_freebuild_order.value, FREEBUILD_RABBITS);

    struct Case {
        int32_t event, max;
    };
    for (const Case& c : {Case{FREEBUILD_PLAGUE, 10}, Case{FREEBUILD_WOLVES, 10}, Case{FREEBUILD_FIRE, 10},
                          Case{FREEBUILD_BANDITS, 50}, Case{FREEBUILD_ARCHERS, 50}}) {
        g_freebuild_order = FreebuildOrder{};
        freebuild_open_invasion_panel();
        freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
        freebuild_event_action(c.event);
        EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_EVENT_CONFIRM) << c.event;
        EXPECT_EQ(g_freebuild_launcher.event, c.event);
        EXPECT_EQ(g_freebuild_launcher.event_amount, 1);
        EXPECT_EQ(g_freebuild_launcher.event_max, c.max);
        EXPECT_EQ(g_freebuild_order.value, 0) << "nothing sent yet";
        g_freebuild_launcher.event_amount = c.max;
        freebuild_event_action(FREEBUILD_BUTTON_RUN);
        EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
        EXPECT_EQ(g_freebuild_order.value, c.event);
        EXPECT_EQ(g_freebuild_order.amount, c.max);
    }
    // An amount from outside the range is held to it.
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_EVENTS);
    freebuild_event_action(FREEBUILD_FIRE);
    g_freebuild_launcher.event_amount = 99;
    freebuild_event_action(FREEBUILD_BUTTON_RUN);
    EXPECT_EQ(g_freebuild_order.amount, 10);

    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_CLOSE);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
}

// The invasion panel: the lord chosen, then Attack sends the counts.
TEST_F(FreebuildLauncherTest, TheInvasionGoesOutWithItsLordAndCounts) {
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_FREEBUILD_INVASION);
    freebuild_event_action(FREEBUILD_BUTTON_FIRST_INVADER + 3);
    EXPECT_EQ(g_freebuild_launcher.invader, 3);
    g_freebuild_launcher.troops[0] = 25;
    g_freebuild_launcher.troops[15] = 4;
    freebuild_event_action(FREEBUILD_BUTTON_ATTACK);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    EXPECT_EQ(g_freebuild_order.kind, FREEBUILD_KIND_INVASION);
    EXPECT_EQ(g_freebuild_order.value, 3);
    EXPECT_EQ(g_freebuild_order.troops[0], 25);
    EXPECT_EQ(g_freebuild_order.troops[15], 4);
}

// A troop slider reaches at most its slot's own limit, and never past 500 for
// the fifteen counted slots together; the tunnellers have only their own 10.
TEST_F(FreebuildLauncherTest, TroopLimits) {
    FreebuildLauncher& l = g_freebuild_launcher;
    for (int32_t& t : l.troops) t = 0;
    EXPECT_EQ(freebuild_troop_limit(0), 200);
    EXPECT_EQ(freebuild_troop_limit(6), 50);
    EXPECT_EQ(freebuild_troop_limit(9), 10);
    l.troops[0] = 150;
    l.troops[1] = 100;
    l.troops[2] = 200;
    EXPECT_EQ(freebuild_invasion_total(), 450);
    EXPECT_EQ(freebuild_troop_limit(0), 200);  // 150 - 450 + 500
    EXPECT_EQ(freebuild_troop_limit(3), 50);   // 0 - 450 + 500
    EXPECT_EQ(freebuild_troop_limit(1), 100);
    l.troops[4] = 50;
    EXPECT_EQ(freebuild_troop_limit(3), 0);
    EXPECT_EQ(freebuild_troop_limit(15), 10) << "the tunnellers are not counted";
    l.troops[15] = 10;
    EXPECT_EQ(freebuild_invasion_total(), 500);
    // Opening a slot's slider binds it to the count within the limit.
    freebuild_open_invasion_panel();
    l.troops[0] = 150;
    l.troops[1] = 100;
    l.troops[2] = 200;
    l.troops[4] = 50;
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    freebuild_troop_action(3);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_popup_slider.range_max, 0);
    EXPECT_EQ(g_popup_slider.target, &l.troops[3]);
    EXPECT_EQ(g_popup_slider.label_index, 94);
}

// Over the game view (its drawing 112 and 84 pixels into the view surface,
// as on a 1024 x 768 screen) a slot's slider window opens on the screen 62
// pixels left of the slot's button and 25 below its top: the fourth slot's
// button stands at (570, 140) in the invasion panel.
TEST_F(FreebuildLauncherTest, ASlotsSliderOpensBelowItsButtonOverTheGameView) {
    const int32_t held_x = g_display.view_origin_x, held_y = g_display.view_origin_y;
    const int32_t held_w = g_display.width, held_h = g_display.height;
    g_display.width = 1024;
    g_display.height = 768;
    g_display.view_origin_x = 112;
    g_display.view_origin_y = 84;
    g_screen_state.screen = SCREEN_GAME;
    for (int32_t& t : g_freebuild_launcher.troops) t = 0;
    freebuild_open_invasion_panel();
    freebuild_event_action(FREEBUILD_BUTTON_INVASION);
    ASSERT_EQ(g_popup_main.open_id, POPUP_FREEBUILD_INVASION);
    freebuild_troop_action(3);
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    EXPECT_EQ(g_popup_slider.shown.x, g_popup_main.shown.x + 570 - 62);
    EXPECT_EQ(g_popup_slider.shown.y, g_popup_main.shown.y + 140 + 25);
    g_display.view_origin_x = held_x;
    g_display.view_origin_y = held_y;
    g_display.width = held_w;
    g_display.height = held_h;
}

}  // namespace
}  // namespace vk
