/*
 * Calls the action functions behind the in-game menu panels directly, without drawing or clicking,
 * and then reads the global state they leave. An action opens, closes or swaps panels on
 * g_menu_panel_stack, which keeps g_popup_main in step, and its effects land in the display,
 * sound, session, screen and scenario globals. Choices that need a confirmation go through a
 * stored question: the action opens the confirm panel, and menu_confirm then acts on that
 * question. Because all of this state outlives a test, the fixture resets it on both sides, and
 * tests that touch further globals put those back themselves. The last two tests look at the
 * registered popup templates instead, one by drawing a slider's number and one by comparing
 * control positions.
 */
#include "ui/help.h"
#include "ui/menu_panels.h"

#include "buildings/lords.h"
#include "missions/scenario.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "buildings/game_tick.h"
#include "platform/sound/sound_system.h"
#include "ui/frontend/frontend_menus.h"
#include "ui/screens.h"
#include "ui/popups.h"
#include "ui/widgets.h"
#include "../platform/text/text_fixture.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// The host goes in first and comes out last, so both resets run with one installed. It is a member
// of the fixture, so the global pointer has to be cleared before the fixture is destroyed. The
// quit test leaves quit_state at 1, which is why TearDown clears it by hand.
class MenuPanelsTest : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        set_host(&host_);
        test::reset_front_end_state();
        g_net_session = NetSession{};
    }
    void TearDown() override {
        test::reset_front_end_state();
        g_display.quit_state = 0;
        g_net_session = NetSession{};
        set_host(nullptr);
    }
};

TEST_F(MenuPanelsTest, TheStackKeepsFiveEarlierPanelsNewestFirst) {
    MenuPanelStack& m = g_menu_panel_stack;
    push_menu_panel(POPUP_GAME_MENU);
    EXPECT_EQ(g_popup_main.open_id, POPUP_GAME_MENU);
    push_menu_panel(POPUP_GAME_MENU);  // already open: nothing changes
    // Zero marks an empty entry. Had the second push been stacked, the game menu would now stand
    // here as its own predecessor.
    EXPECT_EQ(m.back_stack[0], 0);
    // Each push moves the panel that was open into entry 0 and shifts the older ones down by one,
    // so after these five the game menu has travelled to entry 4, the last.
    for (int32_t p : {POPUP_OPTIONS, POPUP_VIDEO_OPTIONS, POPUP_SOUND_OPTIONS, POPUP_GAME_OPTIONS, POPUP_INFO_PANEL})
        push_menu_panel(p);
    // The sixth push dropped the empty entry below the game menu.
    EXPECT_EQ(m.open_panel, POPUP_INFO_PANEL);
    const int32_t expect[5] = {POPUP_GAME_OPTIONS, POPUP_SOUND_OPTIONS, POPUP_VIDEO_OPTIONS, POPUP_OPTIONS,
                               POPUP_GAME_MENU};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.back_stack[i], expect[i]) << i;
    // With all five entries in use, this push puts the information panel in entry 0 and moves the
    // options menu from entry 3 to entry 4.
    push_menu_panel(POPUP_CONFIRM);
    EXPECT_EQ(m.back_stack[4], POPUP_OPTIONS);  // the game menu fell off
    // Popping reopens entry 0, and the stack and the popup must agree on it, since each holds its
    // own record of what is open.
    pop_menu_panel();
    EXPECT_EQ(m.open_panel, POPUP_INFO_PANEL);
    EXPECT_EQ(g_popup_main.open_id, POPUP_INFO_PANEL);
}

// Opening a panel locks the text field being edited, and closing the last one has to unlock it, or
// typing would stay blocked after the menu is gone.
TEST_F(MenuPanelsTest, PoppingTheLastPanelClosesAllAndRestoresTheEditedField) {
    EditFieldSet& f = g_edit_fields;
    // A field other than the name comes back empty.
    f.begin_text_field_edit(4);
    f.set_current_text_field("chat line");
    push_menu_panel(POPUP_GAME_MENU);
    EXPECT_EQ(f.field_locked, 1);
    pop_menu_panel();
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    // The two records use different values for nothing open: the stack holds 0, the popup holds
    // -1.
    EXPECT_EQ(g_popup_main.open_id, -1);
    EXPECT_EQ(f.current_field, 4);
    EXPECT_EQ(f.field_locked, 0);
    EXPECT_STREQ(f.text_field_text(4), "");
    // The player's name is kept.
    f.begin_text_field_edit(FIELD_PLAYER_NAME);
    f.set_current_text_field("Hilda");
    push_menu_panel(POPUP_OPTIONS);
    // Closing everything at once must restore the field just as popping the last panel does.
    close_menu_panels();
    EXPECT_STREQ(f.text_field_text(FIELD_PLAYER_NAME), "Hilda");
}

TEST_F(MenuPanelsTest, ResolutionCyclesBetweenTheTwoOfferedModesAndAppliesOnlyOnApply) {
    MenuPanelStack& m = g_menu_panel_stack;
    // Mode 3 is not one of the two offered, so the first click has to land on an offered one. The
    // clicks below go 3, 1, 2, 1.
    g_display.screen_mode = 3;
    options_menu_action(4);
    EXPECT_EQ(m.open_panel, POPUP_VIDEO_OPTIONS);
    EXPECT_EQ(m.pending_screen_mode, 3);
    video_options_action(11);
    EXPECT_EQ(m.pending_screen_mode, 1);
    video_options_action(11);
    EXPECT_EQ(m.pending_screen_mode, 2);
    video_options_action(11);
    EXPECT_EQ(m.pending_screen_mode, 1);
    video_options_action(16);
    video_options_action(16);
    video_options_action(16);
    EXPECT_EQ(m.pending_key_scroll, 0);
    // At this point the pending mode is 1 while the display still has 3, so a panel that applied
    // its choices on the way out would show here.
    video_options_action(PANEL_BUTTON_BACK);  // back applies nothing
    EXPECT_EQ(g_display.screen_mode, 3);
    // Leaves mode 1 behind instead of the 3 this test set.
    g_display.screen_mode = 1;
}

TEST_F(MenuPanelsTest, SoundVolumesApplyWhileTheSliderMovesAndTheBackKeepsThem) {
    options_menu_action(5);
    int32_t lo = 0, hi = 0, value = 0;
    // The init message makes the slider report its range and present value through the pointers;
    // the zeros passed in are overwritten.
    volume_slider(1, SLIDER_INIT, &lo, &hi, &value);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(value, 100);
    value = 40;
    // This one slider drives three volumes, streams 1 and 2 and the effects, and writes them at
    // once, with no pending copy as the video panel has.
    volume_slider(1, SLIDER_DRAGGED, &lo, &hi, &value);
    EXPECT_EQ(g_sound_system.stream_percent[1], 40);
    EXPECT_EQ(g_sound_system.stream_percent[2], 40);
    EXPECT_EQ(g_sound_system.effects_volume, 40);
    // Control -4 stands in the same row as slider 2 and sets stream 3 back to 85, leaving the
    // other streams alone.
    sound_options_action(-4);  // the speech default
    EXPECT_EQ(g_sound_system.stream_percent[3], 85);
    // Back only closes the panel. As the volumes were already written, there is nothing to undo
    // and the 40 stays.
    sound_options_action(PANEL_BUTTON_BACK);
    EXPECT_EQ(g_sound_system.stream_percent[1], 40);
}

TEST_F(MenuPanelsTest, NetworkedSpeedSliderShowsTheSessionsSpeed) {
    g_net_session.networked = 1;
    g_net_session.session_speed = 55;
    int32_t lo = 0, hi = 0, value = 20;
    // In a networked game the dragged value 20 is replaced by the session's 55, so the knob
    // springs back and a player cannot change the shared speed from here.
    speed_slider(0, SLIDER_DRAGGED, &lo, &hi, &value);
    EXPECT_EQ(value, 55);
    g_net_session.networked = 0;
    g_menu_panel_stack.pending_speed = 40;
    // Offline, one wheel step moves the pending speed by 1. The passed value is still 55 from
    // above, so a result of 41 shows that the step starts from pending_speed and not from the
    // slider's value.
    speed_slider(0, SLIDER_WHEEL_TOWARD, &lo, &hi, &value);
    EXPECT_EQ(g_menu_panel_stack.pending_speed, 41);
}

TEST_F(MenuPanelsTest, QuitQuestionEndsTheProgramOnYesAndReturnsOnNo) {
    MenuPanelStack& m = g_menu_panel_stack;
    push_menu_panel(POPUP_GAME_MENU);
    game_menu_action(9);
    EXPECT_EQ(m.open_panel, POPUP_CONFIRM);
    EXPECT_EQ(m.question, MENU_QUESTION_QUIT);
    // No pops the confirm panel, which brings back the game menu it was opened from. Yes, further
    // down, closes the whole stack instead.
    menu_confirm(MENU_ANSWER_NO);
    EXPECT_EQ(m.open_panel, POPUP_GAME_MENU);
    EXPECT_EQ(g_display.quit_state, 0);
    game_menu_action(9);
    menu_confirm(MENU_ANSWER_YES);
    EXPECT_EQ(g_display.quit_state, 1);
    EXPECT_EQ(m.open_panel, 0);
    EXPECT_EQ(g_popup_main.open_id, -1);
}

TEST_F(MenuPanelsTest, RestartOnlyInTheCampaignsAndCustomScenarios) {
    struct Case {
        int32_t mode;
        bool offered;
    };
    for (const Case& c : {Case{GAME_MODE_MILITARY, true}, Case{GAME_MODE_ECONOMIC, true}, Case{GAME_MODE_CUSTOM, true},
                          Case{GAME_MODE_MAP_EDITOR, false}, Case{GAME_MODE_MULTIPLAYER, false},
                          Case{GAME_MODE_TUTORIAL, false}, Case{GAME_MODE_SCENARIO_EDITOR, false}}) {
        // SetUp runs once per test, not per case. Without this reset, a confirm panel opened by
        // one mode would still be open for the next and count as offered.
        test::reset_front_end_state();
        g_game_facts.game_mode = c.mode;
        push_menu_panel(POPUP_GAME_MENU);
        game_menu_action(44);
        EXPECT_EQ(g_menu_panel_stack.open_panel == POPUP_CONFIRM, c.offered) << c.mode;
    }
}

// The single player way out: game_in_progress is cleared and the main menu requested, while the
// networked test below ends on another screen.
TEST_F(MenuPanelsTest, LeavingASinglePlayerGameGoesToTheMainMenu) {
    g_game_facts.game_in_progress = 1;
    push_menu_panel(POPUP_GAME_MENU);
    game_menu_action(7);
    EXPECT_EQ(g_menu_panel_stack.question, MENU_QUESTION_LEAVE);
    menu_confirm(MENU_ANSWER_YES);
    EXPECT_EQ(g_game_facts.game_in_progress, 0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MAIN_MENU);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
}

// Leaving a networked game for the multiplayer menus: the connection popup
// next, every panel option on and the lords' colours back to their defaults.
TEST_F(MenuPanelsTest, LeavingANetworkedGameStartsTheNextOneAfresh) {
    g_game_facts.game_in_progress = 1;
    g_net_session.networked = 2;
    // The flags and two colours start away from their defaults, so the checks at the end can pass
    // only if the answer writes them.
    for (int32_t& f : panel_option_flags) f = 0;
    lord_colours[1] = 5;
    lord_colours[2] = 8;
    // The question is set directly, with no panel open: menu_confirm decides by the stored
    // question, not by how it was asked.
    g_menu_panel_stack.question = MENU_QUESTION_LEAVE;
    menu_confirm(MENU_ANSWER_YES);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MP_ENTRY);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_MULTIPLAYER);
    EXPECT_EQ(g_net_session.entry_popup, POPUP_MP_CONNECT);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(panel_option_flags[k], 1) << k;
    // Indexed by lord. The defaults are not simply the lord's own number: lord 2 gets colour 3 and
    // lord 4 gets colour 2.
    const int32_t colours[9] = {0, 1, 3, 4, 2, 6, 5, 7, 8};
    for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(lord_colours[k], colours[k]) << k;
}

// Yes to leaving the editor un-pauses it; Yes to restarting a mission fades
// to the narration's music (track 4, or its twin 5 by chance).
TEST_F(MenuPanelsTest, LeavingTheEditorUnpausesAndRestartingFadesToTheNarration) {
    game_paused = 1;
    g_menu_panel_stack.question = MENU_QUESTION_LEAVE_EDITOR;
    menu_confirm(MENU_ANSWER_YES);
    EXPECT_EQ(game_paused, 0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_BUILDER_MENU);
    // The second half needs a fresh start, or the screen requested by the first would carry over.
    test::reset_front_end_state();
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 20;
    // A track that is neither 4 nor 5, so that the check below proves a new request was made.
    g_sound_system.requested_track = 3;
    g_menu_panel_stack.question = MENU_QUESTION_RESTART;
    menu_confirm(MENU_ANSWER_YES);
    // An even mission's narration is either of its two tracks, by chance.
    EXPECT_TRUE(g_sound_system.requested_track == 4 || g_sound_system.requested_track == 5)
        << g_sound_system.requested_track;
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_BRIEFING);
    g_sound_system.requested_track = 0;
}

// The shown values of the video panel change as their labels do.
TEST_F(MenuPanelsTest, AClickOnAVideoValueChangesItAsItsLabelDoes) {
    MenuPanelStack& m = g_menu_panel_stack;
    g_display.screen_mode = 1;
    options_menu_action(4);
    // Control -1 is the value shown beside button 11, and both step the same pending mode, here 1,
    // 2, 1.
    video_options_action(-1);
    EXPECT_EQ(m.pending_screen_mode, 2);
    video_options_action(-1);
    EXPECT_EQ(m.pending_screen_mode, 1);
    EXPECT_EQ(m.pending_key_scroll, 0);
    video_options_action(-3);
    EXPECT_EQ(m.pending_key_scroll, 1);
    // One click gave 1 and two more come back to 0, so the setting runs through three values; a
    // plain on and off switch would stand at 1 after three clicks.
    video_options_action(-3);
    video_options_action(-3);
    EXPECT_EQ(m.pending_key_scroll, 0);
    EXPECT_EQ(m.pending_zoom, 0);
    video_options_action(-2);
    EXPECT_EQ(m.pending_zoom, 1);
    EXPECT_EQ(g_display.screen_mode, 1) << "nothing applies before Apply";
}

// Each panel's title; the options menu shares the game menu's.
TEST_F(MenuPanelsTest, EachPanelHasItsOwnTitle) {
    struct Case {
        int32_t panel, group, item;
    };
    for (const Case& c :
         {Case{POPUP_GAME_MENU, 74, 1}, Case{POPUP_OPTIONS, 74, 1}, Case{POPUP_VIDEO_OPTIONS, 74, 4},
          Case{POPUP_SOUND_OPTIONS, 74, 5}, Case{POPUP_GAME_OPTIONS, 74, 25}, Case{POPUP_INFO_PANEL, 74, 6},
          Case{POPUP_MP_GAME_MENU, 74, 7}, Case{POPUP_MP_END_VOTE, 76, 59}, Case{POPUP_CHANGE_NAME, 74, 45},
          Case{POPUP_ENTER_NAME, 5, 6}}) {
        int32_t group = 0, item = 0;
        menu_panel_title(c.panel, group, item);
        EXPECT_EQ(group, c.group) << c.panel;
        EXPECT_EQ(item, c.item) << c.panel;
    }
    // The confirm panel has no fixed title: its item is the stored question's own number, so the
    // question must be set before the title is asked for.
    g_menu_panel_stack.question = MENU_QUESTION_RESTART;
    int32_t group = 0, item = 0;
    menu_panel_title(POPUP_CONFIRM, group, item);
    EXPECT_EQ(item, MENU_QUESTION_RESTART);
}

// The game menu's Help entry is shown and opens the main help page in the
// large help window, closing the menu.
TEST_F(MenuPanelsTest, HelpOpensTheMainPageLarge) {
    for (int32_t id : {26, 3, 2, 24, 44, 7, 9, 10}) EXPECT_TRUE(game_menu_entry_shown(id)) << id;
    push_menu_panel(POPUP_GAME_MENU);
    game_menu_action(26);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    EXPECT_EQ(g_popup_main.open_id, POPUP_HELP_LARGE);
    EXPECT_EQ(g_help_viewer.help_open, 1);
    EXPECT_EQ(g_help_viewer.current_page, 0);
    // Closing help leaves no popup open. The game menu does not come back, because opening help
    // had already emptied the stack.
    close_help();
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
}

// Question 47 (a custom scenario is won): "no" plays on (the outcome undone,
// the deciding triggers fired, a defeat check next month, the popup state
// 2); "yes" ends on the victory screen.
TEST_F(MenuPanelsTest, PlayingOnAfterAVictoryMarksItDecided) {
    scenario_clear();
    ScenarioEvent victory{};
    victory.kind = EVENT_TRIGGER;
    victory.year = 1100;
    victory.trigger.action = TRIGGER_ACTION_VICTORY;
    // An assertion, since everything below relies on this trigger being in the scenario.
    ASSERT_TRUE(scenario_add_event(victory));
    // Counted after the victory trigger is in, so the one extra event expected later is the defeat
    // check alone.
    const int32_t events = g_scenario.event_count;
    // The outcome undone by the answer is that of the lord in the local slot, hence record 1
    // below.
    g_net_session.local_slot = 1;
    g_lord_records[1].outcome = 1;
    outcome_popup_state = 1;
    g_menu_panel_stack.question = MENU_QUESTION_SCENARIO_WON;
    push_menu_panel(POPUP_CONFIRM_WIDE);
    menu_confirm(MENU_ANSWER_NO);
    EXPECT_EQ(g_lord_records[1].outcome, 0);
    EXPECT_EQ(outcome_popup_state, 2);
    EXPECT_EQ(g_scenario.event_count, events + 1) << "a defeat check is added";
    // The events are searched by kind and action, not by position, so the test does not depend on
    // where the new trigger is placed. The victory must be marked fired, and the defeat must still
    // be unfired with its lord killed condition on.
    bool victory_fired = false, defeat_added = false;
    for (int32_t i = 0; i < g_scenario.event_count; ++i) {
        const ScenarioEvent& e = g_scenario.events[i];
        if (e.kind != EVENT_TRIGGER) continue;
        if (e.trigger.action == TRIGGER_ACTION_VICTORY) victory_fired = e.fired != 0;
        if (e.trigger.action == TRIGGER_ACTION_DEFEAT && e.fired == 0 &&
            e.trigger.conditions[TRIGGER_COND_LORD_KILLED].on != 0)
            defeat_added = true;
    }
    EXPECT_TRUE(victory_fired);
    EXPECT_TRUE(defeat_added);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);

    // The second half asks again in the same scenario and answers yes, which returns the popup
    // state to 0 instead of 2.
    outcome_popup_state = 1;
    g_menu_panel_stack.question = MENU_QUESTION_SCENARIO_WON;
    push_menu_panel(POPUP_CONFIRM_WIDE);
    menu_confirm(MENU_ANSWER_YES);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_VICTORY);
    EXPECT_EQ(outcome_popup_state, 0);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    // The lord's record, the popup state, the scenario and the cycle counters are not named in
    // TearDown, so they are put back here for later tests.
    g_lord_records[1].outcome = 0;
    outcome_popup_state = 0;
    scenario_clear();
    g_lords_state.set_cycle_counters(0, 0);
}

// An options slider's value is written centred on the point 20 pixels right
// of its track (the game speed's track at (260, 130), 200 wide: x 480), so
// it keeps inside the panel's frame.
TEST_F(MenuPanelsTest, ASlidersValueIsCentredTwentyPixelsRightOfItsTrack) {
    test::TextFixture glyphs;
    SpriteStore* held = g_text_system.sprites;
    // The fonts are built from the sprite store, so they are set up again after each swap, here
    // and at the end. The fixture's store is local, so the global pointer must be given back
    // before it goes.
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();
    g_text_system.text_target = 0;
    register_menu_panel_popups();
    const PopupTemplate* t = find_popup_template(POPUP_GAME_OPTIONS);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->list, nullptr);
    const Widget& slider = t->list->table[0];
    ASSERT_NE(slider.on_slider_draw, nullptr);
    for (const int32_t value : {5, 40, 90}) {
        SCOPED_TRACE(value);
        // Wipes the previous value's digits, which would otherwise widen the measured span.
        glyphs.fx.clear(0);
        // The draw callback takes its rectangle from current_control, not from its arguments, so
        // the slider's place has to be set before the call.
        current_control.x = 260;
        current_control.y = 130;
        current_control.width = 200;
        current_control.height = 27;
        slider.on_slider_draw(0, 20, value, 20, 0);
        // Starting values no pixel can produce. If nothing is drawn, right stays below left and
        // the assertion after the scan fails.
        int32_t left = 10000, right = -1;
        // The track ends at 260 + 200 = 460, so scanning from 461 sees the number but not the
        // track or knob. The rows from 110 to 159 take in the control's height of 27 with room on
        // both sides.
        for (int32_t y = 110; y < 160; ++y)
            for (int32_t x = 461; x < 560; ++x)
                if (test::TextFixture::back(x, y) != 0) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, left);
        // The number starts half its measured width left of 480.
        EXPECT_EQ(left, 480 - g_text_system.number_width(value, 18) / 2) << left << ".." << right;
        // The ink covers left to right inclusive, hence the + 1. A number 17 wide would start at
        // 480 - 8 = 472 and end at 488, which centres on 480.5, so the tolerance of one pixel
        // allows for odd widths.
        EXPECT_NEAR((left + right + 1) / 2.0, 480.0, 1.0) << left << ".." << right;
    }
    g_text_system.sprites = held;
    g_text_system.set_up_fonts();
}

// The panels' controls as printed: popup, user id, place and (where
// printed) size; the sliders (kind slider) by their number, with their
// smallest knob.
TEST_F(MenuPanelsTest, ThePanelsControlsStandWherePrinted) {
    struct Control {
        int32_t popup, id, x, y, w, h;  // w 0: size not printed
        bool slider;
    };
    const Control printed[] = {
        // The game menu: 300 x 27 at x 100, y 78 + 32 k.
        {5, 3, 100, 78, 300, 27, false},
        {5, 2, 100, 110, 300, 27, false},
        {5, 24, 100, 142, 300, 27, false},
        {5, 26, 100, 174, 300, 27, false},
        {5, 44, 100, 206, 300, 27, false},
        {5, 7, 100, 238, 300, 27, false},
        {5, 9, 100, 270, 300, 27, false},
        {5, 10, 100, 302, 300, 27, false},
        // The options menu.
        {12, 25, 100, 100, 300, 27, false},
        {12, 4, 100, 135, 300, 27, false},
        {12, 5, 100, 170, 300, 27, false},
        {12, 45, 100, 205, 300, 27, false},
        {12, 17, 100, 250, 300, 27, false},
        // Video options.
        {6, 11, 50, 130, 180, 27, false},
        {6, -1, 270, 130, 0, 0, false},
        {6, 16, 50, 165, 0, 0, false},
        {6, -3, 270, 165, 0, 0, false},
        {6, -10, 104, 215, 0, 0, false},
        {6, -20, 140, 215, 0, 0, false},
        {6, 18, 50, 270, 0, 0, false},
        {6, 17, 270, 270, 0, 0, false},
        // Sound options.
        {7, 0, 270, 145, 180, 27, true},
        {7, 1, 270, 180, 180, 27, true},
        {7, 2, 270, 215, 180, 27, true},
        {7, 35, 40, 145, 200, 27, false},
        {7, 36, 40, 180, 200, 27, false},
        {7, 37, 40, 215, 200, 27, false},
        {7, 34, 40, 110, 200, 27, false},
        {7, -1, 270, 110, 0, 0, false},
        {7, -2, 245, 145, 20, 27, false},
        {7, -3, 245, 180, 20, 27, false},
        {7, -4, 245, 215, 20, 27, false},
        {7, 17, 100, 270, 300, 27, false},
        // Game options: all 200 x 27.
        {13, 0, 260, 130, 200, 27, true},
        {13, 15, 40, 130, 200, 27, false},
        {13, 33, 40, 165, 200, 27, false},
        {13, -1, 260, 165, 200, 27, false},
        {13, 18, 40, 220, 200, 27, false},
        {13, 17, 260, 220, 200, 27, false},
        // The information panel, the multiplayer menu and the end vote.
        {8, 17, 100, 85, 300, 27, false},
        {33, 1, 50, 90, 300, 27, false},
        {33, 2, 50, 140, 300, 27, false},
        {33, 3, 50, 190, 300, 27, false},
        {34, 4, 50, 95, 0, 0, false},
        {34, 5, 50, 146, 0, 0, false},
        // The player's name.
        {35, 4, 80, 100, 340, 34, false},
        {35, 17, 270, 170, 180, 27, false},
        {36, 3, 80, 100, 340, 34, false},
        {36, 302, 100, 160, 300, 27, false},
    };
    for (const Control& c : printed) {
        SCOPED_TRACE("popup " + std::to_string(c.popup) + " id " + std::to_string(c.id));
        const PopupTemplate* t = find_popup_template(c.popup);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->list, nullptr);
        int32_t found = 0;
        // The table carries no length; it ends at the WIDGET_END entry.
        for (const Widget* w = t->list->table; w->kind != WIDGET_END; ++w) {
            // Group headers are passed over so that a header's id is not taken for a control's.
            if (w->kind == WIDGET_GROUP_HEADER || w->user_id != c.id) continue;
            // Sliders are numbered on their own from 0, so the kind has to match as well as the
            // number.
            if ((w->kind == WIDGET_HSLIDER) != c.slider) continue;
            ++found;
            EXPECT_EQ(w->x, c.x);
            EXPECT_EQ(w->y, c.y);
            if (c.w != 0) {
                EXPECT_EQ(w->width, c.w);
                EXPECT_EQ(w->height, c.h);
            }
            // Every slider's knob is at least 20 wide.
            if (c.slider) {
                EXPECT_EQ(w->param, 20);
            }
        }
        // Zero means the control is missing from its popup, and more than one that the id is used
        // twice.
        EXPECT_EQ(found, 1);
    }
}

}  // namespace
}  // namespace vk
