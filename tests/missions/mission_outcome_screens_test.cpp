// What the interface does with the scenario's notices: the speaker box opens
// in the second popup window, the outcome's countdown ends on the victory or
// defeat screen or with the continue-or-finish question of a won economic
// map, whose "no" plays on.
#include "buildings/lords.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "platform/host_interface.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/menu_panels.h"
#include "ui/notice_receiver.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

class MissionOutcomeScreens : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        test::reset_front_end_state();
        g_message_queue = MessageQueue{};
        g_game_notices.clear();
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        scenario_clear();
        g_lords_state.clear_lord_records();
        g_lords_state.set_cycle_counters(0, 1066);
        outcome_popup_state = 0;
    }
    void TearDown() override {
        open_popup(g_popup_slider, -1, 1);
        open_popup(g_popup_main, -1, 1);
        test::reset_front_end_state();
        g_message_queue = MessageQueue{};
        g_game_notices.clear();
        scenario_clear();
        g_lords_state.clear_lord_records();
        outcome_popup_state = 0;
        set_host(nullptr);
    }
};

// A pushed message opens the speaker box in the second window; closing the
// box starts the waiting message, which opens the box again.
TEST_F(MissionOutcomeScreens, TheSpeakerBoxOpensAndPassesToTheNextMessage) {
    message_queue_push("first", "", "");
    message_queue_push("second", "", "");
    drain_game_notices();
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SPEAKER_MESSAGE);
    open_popup(g_popup_slider, -1, 0);
    drain_game_notices();
    EXPECT_EQ(g_popup_slider.open_id, POPUP_SPEAKER_MESSAGE);
    EXPECT_STREQ(static_cast<const char*>(g_message_queue.text), "second");
    drain_game_notices();
    open_popup(g_popup_slider, -1, 0);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE);
    EXPECT_EQ(g_message_queue.playing, 0);
}

TEST_F(MissionOutcomeScreens, TheOutcomeAsksForItsScreen) {
    post_game_notice(NOTICE_MISSION_OUTCOME, SCREEN_DEFEAT, 0, 0);
    drain_game_notices();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_DEFEAT);
}

// A won economic map asks whether to play on; "no" clears the outcome,
// marks the outcome triggers fired and adds next month's defeat check.
TEST_F(MissionOutcomeScreens, AWonEconomicMapAsksAndNoPlaysOn) {
    ScenarioEvent win{};
    win.kind = EVENT_TRIGGER;
    win.year = 1066;
    win.trigger.action = TRIGGER_ACTION_VICTORY;
    ASSERT_TRUE(scenario_add_event(win));
    g_lord_records[g_net_session.local_slot].outcome = 1;
    outcome_popup_state = 1;
    post_game_notice(NOTICE_MISSION_OUTCOME, 0, 1, 1);
    drain_game_notices();
    EXPECT_EQ(g_menu_panel_stack.question, MENU_QUESTION_SCENARIO_WON);
    EXPECT_NE(g_menu_panel_stack.open_panel, 0);
    menu_confirm(MENU_ANSWER_NO);
    EXPECT_EQ(g_lord_records[g_net_session.local_slot].outcome, 0);
    EXPECT_EQ(outcome_popup_state, 2);
    ASSERT_EQ(g_scenario.event_count, 2);
    EXPECT_EQ(g_scenario.events[0].fired, 1);
    EXPECT_EQ(g_scenario.events[1].trigger.action, TRIGGER_ACTION_DEFEAT);
    EXPECT_EQ(g_scenario.events[1].trigger.conditions[TRIGGER_COND_LORD_KILLED].on, 1);
}

}  // namespace
}  // namespace vk
