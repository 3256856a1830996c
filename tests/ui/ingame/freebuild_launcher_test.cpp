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

#include <string>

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

// The panels' buttons as printed: popup, user id and place (x, y, width,
// height inside the panel). The troop buttons of the invasion panel are
// named by their slot.
TEST_F(FreebuildLauncherTest, ThePanelsButtonsStandWherePrinted) {
    struct Button {
        int32_t popup, id, x, y, w, h;
        bool troop;
    };
    const Button printed[] = {
        {40, 23, 29, 40, 150, 27, false},   {40, 46, 229, 40, 150, 27, false},   {40, 36, 129, 90, 150, 27, false},
        {39, 133, 44, 90, 320, 28, false},  {39, 139, 44, 130, 320, 28, false},  {39, 143, 44, 170, 320, 28, false},
        {39, 144, 44, 210, 320, 28, false}, {39, 145, 44, 250, 320, 28, false},  {39, 146, 44, 290, 320, 28, false},
        {39, 148, 44, 330, 320, 28, false}, {39, 149, 44, 370, 320, 28, false},  {39, 150, 44, 410, 320, 28, false},
        {39, 179, 44, 450, 320, 28, false}, {39, 36, 129, 490, 150, 27, false},  {41, 36, 44, 114, 150, 27, false},
        {41, 37, 214, 114, 150, 27, false}, {38, 9, 30, 180, 140, 25, false},    {38, 10, 30, 220, 140, 25, false},
        {38, 11, 30, 260, 140, 25, false},  {38, 12, 30, 300, 140, 25, false},   {38, 0, 210, 140, 110, 20, true},
        {38, 1, 330, 140, 110, 20, true},   {38, 2, 450, 140, 110, 20, true},    {38, 3, 570, 140, 110, 20, true},
        {38, 4, 210, 180, 110, 20, true},   {38, 5, 330, 180, 110, 20, true},    {38, 6, 450, 180, 110, 20, true},
        {38, 14, 570, 180, 110, 20, true},  {38, 8, 210, 220, 110, 20, true},    {38, 7, 330, 220, 110, 20, true},
        {38, 15, 450, 220, 110, 20, true},  {38, 9, 210, 260, 110, 20, true},    {38, 10, 330, 260, 110, 20, true},
        {38, 11, 450, 260, 110, 20, true},  {38, 12, 570, 260, 110, 20, true},   {38, 13, 210, 300, 110, 20, true},
        {38, 36, 50, 400, 120, 27, false},  {38, 212, 530, 400, 120, 27, false},
    };
    for (const Button& b : printed) {
        SCOPED_TRACE(std::to_string(b.popup) + (b.troop ? " slot " : " id ") + std::to_string(b.id));
        const PopupTemplate* t = find_popup_template(b.popup);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->list, nullptr);
        int32_t found = 0;
        for (const Widget* w = t->list->table; w->kind != WIDGET_END; ++w) {
            if (w->user_id != b.id || (w->on_input == freebuild_troop_action) != b.troop) continue;
            ++found;
            EXPECT_EQ(w->x, b.x);
            EXPECT_EQ(w->y, b.y);
            EXPECT_EQ(w->width, b.w);
            EXPECT_EQ(w->height, b.h);
        }
        EXPECT_EQ(found, 1);
    }
    // The amount slider of the confirmation panel.
    const PopupTemplate* confirm = find_popup_template(41);
    ASSERT_NE(confirm, nullptr);
    const Widget& slider = confirm->list->table[0];
    EXPECT_EQ(slider.x, 139);
    EXPECT_EQ(slider.y, 84);
    EXPECT_EQ(slider.width, 130);
    EXPECT_EQ(slider.height, 27);
}

// The events as printed: the button, the trigger action it runs and the
// largest amount its confirmation panel offers (0: run at once).
TEST_F(FreebuildLauncherTest, EachEventButtonRunsItsActionWithItsAmount) {
    struct Event {
        int32_t button, action, max;
    };
    const Event printed[] = {{133, 5, 0},   {139, 11, 10}, {143, 15, 0}, {144, 16, 0}, {145, 17, 10},
                             {146, 18, 50}, {148, 20, 50}, {149, 21, 0}, {150, 22, 0}, {179, 30, 10}};
    for (const Event& e : printed) {
        SCOPED_TRACE(e.button);
        EXPECT_EQ(freebuild_event_trigger(e.button), e.action);
        g_freebuild_order = FreebuildOrder{};
        freebuild_open_invasion_panel();
        freebuild_event_action(23);
        EXPECT_EQ(g_menu_panel_stack.open_panel, 39);
        freebuild_event_action(e.button);
        if (e.max == 0) {
            EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
            EXPECT_EQ(g_freebuild_order.value, e.button);
            continue;
        }
        EXPECT_EQ(g_menu_panel_stack.open_panel, 41);
        EXPECT_EQ(g_freebuild_launcher.event_max, e.max);
        g_freebuild_launcher.event_amount = e.max + 1;
        freebuild_event_action(37);
        EXPECT_EQ(g_freebuild_order.value, e.button);
        EXPECT_EQ(g_freebuild_order.amount, e.max);
    }
    // Buttons beside them run nothing.
    for (int32_t other : {132, 134, 147, 151, 178, 180}) EXPECT_EQ(freebuild_event_trigger(other), -1) << other;
    // The invader buttons 9 to 12 choose the lords 0 to 3.
    freebuild_open_invasion_panel();
    freebuild_event_action(46);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 38);
    for (int32_t id = 9; id <= 12; ++id) {
        freebuild_event_action(id);
        EXPECT_EQ(g_freebuild_launcher.invader, id - 9);
    }
}

// Each troop slot's own limit as printed (with nothing else chosen the 500
// of the whole invasion does not bind), and its slider's title: text group
// 199 items 91 to 99 for slots 0 to 8, 157 to 162 for 9 to 14, 170 for 15.
TEST_F(FreebuildLauncherTest, EachTroopSlotsLimitAndTitle) {
    const int32_t limit[16] = {200, 100, 200, 100, 100, 100, 50, 100, 50, 10, 10, 10, 10, 10, 50, 10};
    const int32_t title[16] = {91, 92, 93, 94, 95, 96, 97, 98, 99, 157, 158, 159, 160, 161, 162, 170};
    for (int32_t slot = 0; slot < 16; ++slot) {
        SCOPED_TRACE(slot);
        freebuild_open_invasion_panel();
        freebuild_event_action(46);
        EXPECT_EQ(freebuild_troop_limit(slot), limit[slot]);
        freebuild_troop_action(slot);
        ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
        EXPECT_EQ(g_popup_slider.range_max, limit[slot]);
        EXPECT_EQ(g_popup_slider.label_index, title[slot]);
        open_popup(g_popup_slider, -1, 1);
    }
}

}  // namespace
}  // namespace vk
