// What the interface does with the scenario's notices: the speaker box opens
// in the second popup window, the outcome's countdown ends on the victory or
// defeat screen or with the continue-or-finish question of a won economic
// map, whose "no" plays on.
#include "buildings/lords.h"
#include "missions/message_queue.h"
#include "missions/scenario.h"
#include "missions/scenario_runtime.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "platform/host_interface.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/ingame/speaker_box.h"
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

// A game lost while three messages wait (as the raid's warning, its speech
// and its announcement do): each frame draws the speaker box, a window of
// no size whose drawing closes it once its message is over (an empty text
// with no video or speech at once), which starts the next one. The
// countdown runs only while nothing waits: the first frame leaves one
// waiting, so the 240 ticks end at tick 241 and the defeat screen is asked
// for then, not before.
TEST_F(MissionOutcomeScreens, ALostGameWithMessagesWaitingReachesTheDefeatScreen) {
    register_speaker_box_popup();
    g_net_session.networked = 0;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_lord_records[g_net_session.local_slot].outcome = 2;
    g_scenario_runtime.message_countdown = 240;
    for (int32_t k = 0; k < 3; ++k) message_queue_push("", "", "");
    drain_game_notices();
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SPEAKER_MESSAGE);
    g_screen_state.requested_screen = -1;
    int32_t ticks = 0;
    while (ticks < 1000 && g_screen_state.requested_screen != SCREEN_DEFEAT) {
        host_.clock_ms += 25;
        draw_popup(g_popup_slider);
        drain_game_notices();
        scenario_tick();
        ++ticks;
        drain_game_notices();
    }
    EXPECT_EQ(ticks, 241);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_DEFEAT);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE);
    EXPECT_EQ(g_message_queue.pending_count, 0);
    g_scenario_runtime = ScenarioRuntime{};
}

// Leaving the game while messages wait: the box closes for good (the
// waiting messages are dropped before it closes, so none starts), and the
// main menu has no window over it that would take its clicks.
TEST_F(MissionOutcomeScreens, LeavingWithMessagesWaitingLeavesNoBoxOverTheMenu) {
    for (int32_t k = 0; k < 3; ++k) message_queue_push("a message", "", "");
    drain_game_notices();
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SPEAKER_MESSAGE);
    ASSERT_EQ(g_message_queue.pending_count, 2);
    g_menu_panel_stack.question = MENU_QUESTION_LEAVE;
    menu_confirm(MENU_ANSWER_YES);
    drain_game_notices();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MAIN_MENU);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE);
    EXPECT_EQ(g_message_queue.playing, 0);
    EXPECT_EQ(g_message_queue.pending_count, 0);
    // On the menu, a window's hold on the pointer is gone.
    g_screen_state.screen = SCREEN_MAIN_MENU;
    publish_game_facts();
    popup_input(g_popup_slider);
    popup_input(g_popup_main);
    EXPECT_EQ(g_popup_slider.pointer_over, 0);
    EXPECT_EQ(g_popup_main.pointer_over, 0);
}

}  // namespace
}  // namespace vk
