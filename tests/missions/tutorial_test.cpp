// The tutorial's steps: their texts and speech, the gates on building, tax
// and rations, the goals that the player's actions meet, the fades between
// steps and the end.
#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/tutorial.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "ui/popups.h"
#include "ui/screen_ids.h"
#include "ui/screens.h"
#include "ui/tutorial_box.h"
#include "ui/widgets.h"
#include "world/world_map.h"
#include "../platform/files/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace vk {
namespace {

// Each test runs in an empty data folder: no speech files unless it writes them.
class TutorialTest : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 10000;
        g_tutorial_view = TutorialView{};
        g_tutorial_view.screen = 14;
        g_tutorial_view.sub_screen = 10;
        g_tutorial_view.popup = TUTORIAL_POPUP;
        g_world_map.pointer_mode = 0;
        g_net_session.local_slot = 1;
        held_ = *g_lords_state.lord(1);
        g_structure_table.live_count = 0;
        tutorial_reset();
    }
    void TearDown() override {
        *g_lords_state.lord(1) = held_;
        g_tutorial_state = TutorialState{};
        g_tutorial_view = TutorialView{};
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }
    static void write_speech(const char* name) {
        std::filesystem::create_directories("fx/speech");
        std::FILE* f = std::fopen((std::string("fx/speech/") + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }

    // Time passes by a hand's pause and the tick runs.
    void tick_after(uint32_t ms) {
        host_.clock_ms += ms;
        tutorial_tick();
    }
    // The box fades in or out in full (32 levels of 32 ms).
    void finish_fade() { tick_after(1100); }
    // The current step as it stands once its box has faded in.
    void enter_step(int32_t step) {
        TutorialState& t = g_tutorial_state;
        tutorial_reset();
        t.step = step;
        t.page = 0;
        t.page_count = tutorial_page_count(step);
        finish_fade();
        ASSERT_EQ(t.fade, 0);
    }

    LordRecord held_{};
};

TEST_F(TutorialTest, TheStartShowsStepZeroFadingInWithTheTitlesCounted) {
    const TutorialState& t = g_tutorial_state;
    EXPECT_EQ(t.step, 0);
    EXPECT_EQ(t.page, 0);
    EXPECT_EQ(t.page_count, 1);
    EXPECT_EQ(t.step_count, 32);
    EXPECT_EQ(t.finished, 0);
    EXPECT_EQ(t.fade, 1);
    EXPECT_EQ(t.fade_level, 31);
    EXPECT_EQ(t.praise_index, 36);
    // Each step takes its pages plus two entries, from entry 2: step 1 at
    // 2 + 1 + 2, step 2 at 5 + 1 + 2, step 3 at 8 + 3 + 2; the steps before
    // 30 have 42 pages, so step 30 is at 2 + 42 + 60; the last stands at 116.
    struct Case {
        int32_t step, title;
    };
    for (const Case& c : {Case{0, 2}, Case{1, 5}, Case{2, 8}, Case{3, 13}, Case{30, 104}, Case{31, 116}})
        EXPECT_EQ(t.title_index[c.step], c.title) << c.step;
}

TEST_F(TutorialTest, EachPageHasItsSpeechFile) {
    struct Case {
        int32_t record, page;
        const char* file;
    };
    const Case cases[] = {
        {0, 0, "fx\\speech\\Tutorial_1.wav"},    {0, 1, "fx\\speech\\Null.wav"},
        {2, 0, "fx\\speech\\Tutorial_3a.wav"},   {2, 2, "fx\\speech\\Tutorial_3c.wav"},
        {5, 1, "fx\\speech\\Tutorial_6b.wav"},   {30, 1, "fx\\speech\\Tutorial_31b.wav"},
        {31, 0, "fx\\speech\\Tutorial_32a.wav"}, {32, 0, "fx\\speech\\Null.wav"},
        {34, 0, "fx\\speech\\Tutorial_35.wav"},  {35, 0, "fx\\speech\\Tutorial_36.wav"},
        {36, 0, "fx\\speech\\Tutorial_37.wav"},  {39, 0, "fx\\speech\\Tutorial_40.wav"},
        {40, 0, "fx\\speech\\Null.wav"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(tutorial_speech_file(c.record, c.page)), c.file) << c.record;
}

// The gates: what each step lets the player choose, place and set.
TEST_F(TutorialTest, AStepAllowsOnlyWhatItTeaches) {
    struct Case {
        int32_t step, page, goal, repeats, kind, value, allowed;
    };
    const Case cases[] = {
        {2, 0, 0, 0, TUTORIAL_GATE_CHOOSE, 40, 1},        {2, 0, 0, 0, TUTORIAL_GATE_CHOOSE, 3, 0},
        {2, 1, 0, 0, TUTORIAL_GATE_PLACE, 40, 1},         {2, 2, 0, 0, TUTORIAL_GATE_PLACE, 40, 0},
        {5, 0, 0, 0, TUTORIAL_GATE_CHOOSE, 19, 1},        {5, 1, 0, 0, TUTORIAL_GATE_CHOOSE, 19, 0},
        {5, 0, 1, 0, TUTORIAL_GATE_PLACE, 19, 0},         {5, 0, 0, 0, TUTORIAL_GATE_PLACE, 19, 1},
        {17, 0, 0, 3, TUTORIAL_GATE_PLACE, 3, 1},         {17, 0, 0, 4, TUTORIAL_GATE_PLACE, 3, 0},
        {17, 0, 1, 0, TUTORIAL_GATE_CHOOSE, 3, 0},        {17, 0, 0, 0, TUTORIAL_GATE_CHOOSE, 7, 0},
        {21, 0, 0, 0, TUTORIAL_GATE_CHOOSE, 7, 1},        {21, 0, 0, 4, TUTORIAL_GATE_PLACE, 7, 0},
        {24, 0, 0, 0, TUTORIAL_GATE_PLACE, 1, 1},         {24, 0, 1, 0, TUTORIAL_GATE_PLACE, 1, 0},
        {1, 0, 0, 0, TUTORIAL_GATE_PLACE, 40, 0},         {1, 0, 0, 0, TUTORIAL_GATE_TAX, 5, 0},
        {1, 0, 0, 0, TUTORIAL_GATE_RATIONS, 2, 0},        {1, 0, 0, 0, 5, 0, 1},
        {1, 0, 0, 0, TUTORIAL_ACTION_PAGE_OPENED, 19, 1},
    };
    TutorialState& t = g_tutorial_state;
    for (const Case& c : cases) {
        t.step = c.step;
        t.page = c.page;
        t.goal_reached = c.goal;
        t.repeat_count = c.repeats;
        EXPECT_EQ(tutorial_allows(c.kind, c.value), c.allowed)
            << "step " << c.step << " page " << c.page << " kind " << c.kind << " value " << c.value;
    }
    t.finished = 1;
    t.step = 1;
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_PLACE, 40), 1) << "everything once finished";
}

TEST_F(TutorialTest, RationsAndTaxMoveFreelyUntilTheyReachTheTaughtLevel) {
    TutorialState& t = g_tutorial_state;
    LordRecord& l = *g_lords_state.lord(1);
    t.step = 8;
    l.ration_level = 1;
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_RATIONS, 0), 1);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_RATIONS, 3), 1);
    l.ration_level = 3;
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_RATIONS, 2), 0);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_RATIONS, 3), 1);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_TAX, 7), 0) << "taxes are step 10's";
    t.step = 10;
    l.tax_level = 4;
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_TAX, 9), 1);
    l.tax_level = 7;
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_TAX, 6), 0);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_TAX, 7), 1);
}

// A new player's first steps: each goes on when the action its page names
// is done, and not before.
TEST_F(TutorialTest, TheFirstStepsAdvanceOnTheActionsTheirPagesName) {
    TutorialState& t = g_tutorial_state;
    // No speech files here: every page waits for the go-on button.
    tick_after(500);
    EXPECT_EQ(t.goal_reached, 1) << "step 0 has no goal";
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.fade, 1) << "no going on while the box fades in";
    EXPECT_EQ(t.page, 0);
    finish_fade();
    EXPECT_EQ(t.fade, 0);
    EXPECT_EQ(t.speech_missing, 1);
    EXPECT_EQ(t.goal_reached, 1) << "step 0 has no goal";
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.fade, 2);
    finish_fade();
    ASSERT_EQ(t.step, 1);
    finish_fade();

    // Step 1: the arrow keys.
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0);
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.fade, 0) << "the go-on button needs the goal";
    tutorial_count_action(TUTORIAL_COUNT_ROTATE);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0) << "a rotation is not a scroll";
    tutorial_count_action(TUTORIAL_COUNT_SCROLL);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 1);
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    finish_fade();
    finish_fade();
    ASSERT_EQ(t.step, 2);
    EXPECT_EQ(t.page_count, 3);

    // Step 2: the keep chosen, then placed.
    tutorial_note_action(TUTORIAL_ACTION_BUILDING_CHOSEN, 19);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0) << "another building";
    tutorial_note_action(TUTORIAL_ACTION_BUILDING_CHOSEN, 40);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 1);
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.page, 1);
    EXPECT_EQ(t.last_action, 0) << "the record is cleared with the page";
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0);
    tutorial_note_action(TUTORIAL_ACTION_BUILD_MENU_REQUESTED, 1);
    tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 40);
    tutorial_note_action(TUTORIAL_ACTION_BUILD_MENU_REQUESTED, 1);
    EXPECT_EQ(t.last_action, TUTORIAL_ACTION_BUILDING_PLACED) << "a menu request keeps the placement";
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 1);
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.page, 2);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 1) << "the last page has no goal";
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.page, 2);
    finish_fade();
    EXPECT_EQ(t.step, 3);
    EXPECT_EQ(t.page, 0);
    EXPECT_EQ(t.page_count, 3);
}

// With its speech, a page before the last goes on once the speech has
// ended (nothing plays here); the pages after the first speak a second
// after they appear. Without the speech, a page waits for the button.
TEST_F(TutorialTest, PagesWithSpeechGoOnByThemselvesAndPagesWithoutWait) {
    TutorialState& t = g_tutorial_state;
    write_speech("Tutorial_4a.wav");
    write_speech("Tutorial_4b.wav");
    enter_step(3);
    EXPECT_EQ(t.speech_missing, 0) << "the first page's speech was found";
    tick_after(20);
    EXPECT_EQ(t.page, 1) << "page 0 went on";
    tick_after(500);  // the tick that first shows page 1
    tick_after(900);
    EXPECT_EQ(t.page, 1) << "page 1 speaks a second after it appears";
    EXPECT_EQ(t.speech_started, 0);
    tick_after(200);
    EXPECT_EQ(t.page, 2) << "its speech started, and nothing plays";
    tick_after(1100);
    tick_after(1100);
    EXPECT_EQ(t.page, 2) << "the last page waits for the button";
    EXPECT_EQ(t.speech_missing, 1) << "Tutorial_4c.wav is missing";
    EXPECT_EQ(t.fade, 0);

    enter_step(7);
    EXPECT_EQ(t.speech_missing, 1);
    tick_after(3000);
    EXPECT_EQ(t.page, 0) << "no speech: the page waits";
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.page, 1);
}

TEST_F(TutorialTest, AStandingKeepSkipsThePageThatPlacesIt) {
    TutorialState& t = g_tutorial_state;
    enter_step(2);
    g_structure_table.live_count = 1;
    tutorial_note_action(TUTORIAL_ACTION_BUILDING_CHOSEN, 40);
    tick_after(20);
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.page, 2);
    g_structure_table.live_count = 0;
}

TEST_F(TutorialTest, ARefusedActionShowsTheNoticeForOneSecond) {
    TutorialState& t = g_tutorial_state;
    enter_step(1);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_CHOOSE, 3), 0);
    EXPECT_NE(tutorial_mark_event(), 0);
    EXPECT_EQ(t.notice, 1);
    tick_after(900);
    EXPECT_EQ(t.notice, 1);
    tick_after(200);
    EXPECT_EQ(t.notice, 0);
}

TEST_F(TutorialTest, FourWoodcuttersAndNoBuildingInHandMeetStepSeventeen) {
    TutorialState& t = g_tutorial_state;
    enter_step(17);
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_PLACE, 3), 1) << n;
        tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 3);
        tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 1);  // another type counts nothing
    }
    EXPECT_EQ(t.repeat_count, 4);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_PLACE, 3), 0) << "no fifth hut";
    g_world_map.pointer_mode = 20;
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0) << "a building is still in hand";
    g_world_map.pointer_mode = 0;
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 1);
}

// The steps that go on by themselves: opening the granary's page ends
// step 6 at once, with no button.
TEST_F(TutorialTest, OpeningTheGranaryPageLeavesStepSixByItself) {
    TutorialState& t = g_tutorial_state;
    enter_step(6);
    tutorial_note_action(TUTORIAL_ACTION_PAGE_OPENED, 40);
    tick_after(20);
    EXPECT_EQ(t.fade, 0);
    tutorial_note_action(TUTORIAL_ACTION_PAGE_OPENED, 19);
    tick_after(20);
    EXPECT_EQ(t.fade, 2);
    EXPECT_EQ(t.praise_index, 37) << "leaving step 6 praises";
    finish_fade();
    EXPECT_EQ(t.step, 7);
}

// The goals that look at the screens and the view's gestures.
TEST_F(TutorialTest, ScreenAndGestureGoals) {
    TutorialState& t = g_tutorial_state;
    TutorialView& v = g_tutorial_view;
    enter_step(9);
    v.screen = 16;
    v.sub_screen = 4;
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0) << "the granary's page is not the keep's";
    v.sub_screen = 2;
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 1);

    v.screen = 16;
    enter_step(14);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0);
    v.screen = 14;
    tick_after(20);
    EXPECT_EQ(t.fade, 2) << "step 14 goes on by itself";

    enter_step(28);
    tutorial_count_action(TUTORIAL_COUNT_ZOOM);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0);
    tutorial_count_action(TUTORIAL_COUNT_ZOOM);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 1);

    enter_step(30);
    t.goal_reached = 1;
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    ASSERT_EQ(t.page, 1);
    tutorial_count_action(TUTORIAL_COUNT_HEIGHTS_BACK);
    tutorial_count_action(TUTORIAL_COUNT_FLATTEN);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 0) << "flattened, not yet back";
    tutorial_count_action(TUTORIAL_COUNT_HEIGHTS_BACK);
    tick_after(20);
    EXPECT_EQ(t.goal_reached, 1);
}

// Leaving the lesson on food and taxes sets the town to ordinary levels
// and a content people.
TEST_F(TutorialTest, LeavingStepFourteenSettlesTaxRationsAndPopularity) {
    LordRecord& l = *g_lords_state.lord(1);
    l.tax_level = 7;
    l.ration_level = 3;
    l.popularity = 4000;
    g_tutorial_view.screen = 16;  // the report page
    enter_step(14);
    g_tutorial_view.screen = 14;
    tick_after(20);  // the game view: the goal is met and the step goes on
    EXPECT_EQ(g_tutorial_state.fade, 2);
    EXPECT_EQ(l.tax_level, 3);
    EXPECT_EQ(l.panel[2], 3);
    EXPECT_EQ(l.panel[4], 3);
    EXPECT_EQ(l.ration_level, 2);
    EXPECT_EQ(l.panel[5], 2);
    EXPECT_EQ(l.popularity, 10000);
}

TEST_F(TutorialTest, TheLastStepEndsTheTutorialAndClosesTheBox) {
    TutorialState& t = g_tutorial_state;
    enter_step(30);
    t.goal_reached = 1;
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    t.goal_reached = 1;
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    finish_fade();
    EXPECT_EQ(t.step, 31);
    EXPECT_EQ(t.popup_wanted, TUTORIAL_POPUP_LAST);
    g_tutorial_view.popup = TUTORIAL_POPUP_LAST;
    finish_fade();
    EXPECT_EQ(t.goal_reached, 1);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_PLACE, 40), 0);
    tutorial_advance(TUTORIAL_BUTTON_GO_ON);
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_PLACE, 40), 1);
    finish_fade();
    EXPECT_EQ(t.step, 32);
    EXPECT_EQ(t.popup_wanted, -1);
    g_tutorial_view.popup = -1;
    t.popup_wanted = 0;
    tick_after(20);
    EXPECT_EQ(t.popup_wanted, 0) << "the box never reopens";
}

TEST_F(TutorialTest, AClosedBoxIsAskedBackWhileTheStepsRun) {
    TutorialState& t = g_tutorial_state;
    g_tutorial_view.popup = -1;
    tick_after(20);
    EXPECT_EQ(t.popup_wanted, TUTORIAL_POPUP);
    t.popup_wanted = 0;
    g_tutorial_view.popup = 5;  // a menu panel holds the window
    tick_after(20);
    EXPECT_EQ(t.popup_wanted, 0);
}

// A saved tutorial keeps its progress: the step and page, the goal, the
// counted actions and the provisions still owed come back with a loaded
// game, whatever this machine's tutorial stood at; the box fades in again.
// A step fading out was left: it comes back as the step it fades into (the
// last one as the finished tutorial).
TEST_F(TutorialTest, AKeptProgressGoesOnAtItsStep) {
    struct Case {
        const char* what;
        int32_t step, page, goal, fading_out;
        int32_t step_back, page_back, goal_back, repeats_back, finished_back, box;
    };
    const Case cases[] = {
        {"woodcutters, two placed", 17, 0, 0, 0, 17, 0, 0, 2, 0, TUTORIAL_POPUP},
        {"second page of the rations, goal met", 8, 1, 1, 0, 8, 1, 1, 2, 0, TUTORIAL_POPUP},
        {"the heights' second page", 30, 1, 0, 0, 30, 1, 0, 2, 0, TUTORIAL_POPUP},
        {"the granary's page fading out", 6, 0, 1, 1, 7, 0, 0, 0, 0, TUTORIAL_POPUP},
        {"the step before the last fading out", 30, 1, 1, 1, 31, 0, 0, 0, 0, TUTORIAL_POPUP_LAST},
        {"the last step fading out", 31, 0, 1, 1, 32, 0, 0, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialState& t = g_tutorial_state;
        enter_step(c.step);
        t.page = c.page;
        t.goal_reached = c.goal;
        t.praise_index = 38;
        tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 3);
        tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 3);
        t.repeat_count = 2;  // as step 17 counts them
        t.provisions[GOOD_WOOD] = 150;
        t.provisions[GOOD_BREAD] = 12;
        if (c.fading_out) {
            if (c.step == TUTORIAL_LAST_STEP) t.finished = 1;
            tutorial_fade(2);
        }
        TutorialProgress kept{};
        tutorial_keep_progress(kept);
        EXPECT_TRUE(tutorial_progress_valid(kept));

        // Another game went on here meanwhile; then the saved one is loaded.
        tutorial_reset();
        t.step = 3;
        t.provisions[GOOD_WOOD] = 1;
        tutorial_resume(kept);
        EXPECT_EQ(t.step, c.step_back);
        EXPECT_EQ(t.page, c.page_back);
        EXPECT_EQ(t.goal_reached, c.goal_back);
        EXPECT_EQ(t.repeat_count, c.repeats_back);
        EXPECT_EQ(t.finished, c.finished_back);
        EXPECT_EQ(t.praise_index, 38);
        EXPECT_EQ(t.provisions[GOOD_WOOD], 150) << "what is still owed";
        EXPECT_EQ(t.provisions[GOOD_BREAD], 12);
        EXPECT_EQ(t.popup_wanted, c.box);
        if (c.step_back < TUTORIAL_STEPS) {
            EXPECT_EQ(t.page_count, tutorial_page_count(c.step_back));
            EXPECT_EQ(t.fade, 1) << "the box fades in";
            EXPECT_EQ(t.title_index[c.step_back], c.step_back == TUTORIAL_LAST_STEP ? 116 : t.title_index[c.step_back]);
        } else {
            EXPECT_EQ(t.fade, 0);
        }
    }
    // The gates stand as they stood: two huts placed, two more allowed, and
    // nothing the step does not teach.
    enter_step(17);
    g_tutorial_state.repeat_count = 3;
    TutorialProgress kept{};
    tutorial_keep_progress(kept);
    tutorial_reset();
    tutorial_resume(kept);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_PLACE, 3), 1);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_CHOOSE, 1), 0);
    tutorial_note_action(TUTORIAL_ACTION_BUILDING_PLACED, 3);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_PLACE, 3), 0) << "the fourth hut was the last";
}

// A game of the tutorial saved before it kept its progress (zeros in its
// place) goes on as a finished tutorial: nothing is refused, the box stays
// closed and nothing owed is handed over a second time.
TEST_F(TutorialTest, AnOlderSaveOfTheTutorialGoesOnFinished) {
    enter_step(17);
    g_tutorial_state.provisions[GOOD_WOOD] = 150;
    const TutorialProgress none{};
    tutorial_resume(none);
    const TutorialState& t = g_tutorial_state;
    EXPECT_EQ(t.finished, 1);
    EXPECT_EQ(t.provisions[GOOD_WOOD], 0);
    EXPECT_LE(t.popup_wanted, 0);
    EXPECT_EQ(tutorial_allows(TUTORIAL_GATE_CHOOSE, 1), 1);
    g_tutorial_view.popup = -1;
    tick_after(20);
    EXPECT_LE(g_tutorial_state.popup_wanted, 0) << "the box never opens";
}

// A kept progress is checked when its file is loaded: the steps go on only
// from a step, page and counts they can reach.
TEST_F(TutorialTest, AKeptProgressOutOfItsRangesIsRefused) {
    struct Case {
        const char* what;
        void (*set)(TutorialProgress&);
        bool valid;
    };
    const Case cases[] = {
        {"none kept (zeros)", [](TutorialProgress& p) { p = TutorialProgress{}; }, true},
        {"bytes without the mark", [](TutorialProgress& p) { p.marker = 7, p.step = -40; }, true},
        {"step 17", [](TutorialProgress&) {}, true},
        {"the first step", [](TutorialProgress& p) { p.step = 0, p.page = 0; }, true},
        {"the last page of step 2", [](TutorialProgress& p) { p.step = 2, p.page = 2; }, true},
        {"a page past step 2's three", [](TutorialProgress& p) { p.step = 2, p.page = 3; }, false},
        {"a step below 0", [](TutorialProgress& p) { p.step = -1; }, false},
        {"past the end, finished", [](TutorialProgress& p) { p.step = 32, p.finished = 1; }, true},
        {"past the end, not finished", [](TutorialProgress& p) { p.step = 32; }, false},
        {"step 33", [](TutorialProgress& p) { p.step = 33, p.finished = 1; }, false},
        {"a praise line below 36", [](TutorialProgress& p) { p.praise_index = 35; }, false},
        {"a praise line above 39", [](TutorialProgress& p) { p.praise_index = 40; }, false},
        {"a goal of 2", [](TutorialProgress& p) { p.goal_reached = 2; }, false},
        {"finished 2", [](TutorialProgress& p) { p.finished = 2; }, false},
        {"scrolled twice over", [](TutorialProgress& p) { p.scrolled = 2; }, false},
        {"a flatten state of 3", [](TutorialProgress& p) { p.flatten_state = 3; }, false},
        {"negative repeats", [](TutorialProgress& p) { p.repeat_count = -1; }, false},
        {"an unknown action", [](TutorialProgress& p) { p.last_action = 16; }, false},
        {"a debt below 0", [](TutorialProgress& p) { p.provisions[GOOD_STONE] = -1; }, false},
    };
    for (const Case& c : cases) {
        enter_step(17);
        TutorialProgress p{};
        tutorial_keep_progress(p);
        c.set(p);
        EXPECT_EQ(tutorial_progress_valid(p), c.valid) << c.what;
    }
}

// The interface's side: the box opens when the steps ask for it, not over
// another popup; the leave button closes it and goes back to the main menu.
TEST_F(TutorialTest, TheBoxFollowsTheStepsAndTheLeaveButtonReturnsToTheMainMenu) {
    GameFacts held = g_game_facts;
    const ScreenState held_screens = g_screen_state;
    g_game_facts.game_mode = GAME_MODE_TUTORIAL;
    g_game_facts.game_in_progress = 1;
    g_screen_state.screen = SCREEN_GAME;
    open_popup(g_popup_main, POPUP_NONE, 0);
    g_tutorial_state.popup_wanted = TUTORIAL_POPUP;
    tutorial_frame();
    EXPECT_EQ(g_popup_main.open_id, TUTORIAL_POPUP);
    EXPECT_EQ(g_tutorial_view.popup, TUTORIAL_POPUP);
    EXPECT_EQ(g_tutorial_state.popup_wanted, 0);

    open_popup(g_popup_main, POPUP_CONFIRM, 0);
    g_tutorial_state.popup_wanted = TUTORIAL_POPUP;
    tutorial_frame();
    EXPECT_EQ(g_popup_main.open_id, POPUP_CONFIRM) << "another popup keeps the window";

    open_popup(g_popup_main, TUTORIAL_POPUP_LAST, 0);
    tutorial_button(TUTORIAL_BUTTON_LEAVE);
    EXPECT_EQ(g_popup_main.open_id, POPUP_NONE);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MAIN_MENU);
    EXPECT_EQ(g_game_facts.game_in_progress, 0);
    g_game_facts = held;
    g_screen_state = held_screens;
}

// Before the step's goal is met the go-on button is not drawn, and its
// empty place is the map's: the pointer there does not count as over the
// box (the arrow keys still scroll, a click goes to the map). Once the goal
// is met the button is drawn and holds the pointer.
TEST_F(TutorialTest, TheGoOnButtonHoldsThePointerOnlyOnceItIsShown) {
    const GameFacts held = g_game_facts;
    const ScreenState held_screens = g_screen_state;
    const CursorSet held_cursor = g_cursor_set;
    g_game_facts.game_mode = GAME_MODE_TUTORIAL;
    g_screen_state.screen = SCREEN_GAME;
    register_tutorial_popups();
    enter_step(1);  // the arrow keys' step: its goal is open
    open_popup(g_popup_main, TUTORIAL_POPUP, 0);
    ASSERT_EQ(g_popup_main.open_id, TUTORIAL_POPUP);
    WidgetList* list = g_popup_main.shown.list;
    ASSERT_NE(list, nullptr);
    // The go-on button: 150 x 27 at (430, 110) in the box.
    g_cursor_set.mouse_x = g_popup_main.shown.x + 430 + 75;
    g_cursor_set.mouse_y = g_popup_main.shown.y + 110 + 13;
    auto frame = [&] {
        popup_input(g_popup_main);
        widget_list_run(*list, WIDGET_PASS_DRAW);
        return g_popup_main.pointer_over;
    };
    frame();
    EXPECT_EQ(frame(), 0) << "the hidden button holds the pointer";
    g_tutorial_state.goal_reached = 1;
    frame();
    EXPECT_EQ(frame(), 1) << "the shown button does not hold the pointer";
    g_tutorial_state.goal_reached = 0;
    frame();
    EXPECT_EQ(frame(), 0);
    open_popup(g_popup_main, POPUP_NONE, 0);
    g_game_facts = held;
    g_screen_state = held_screens;
    g_cursor_set = held_cursor;
}

}  // namespace
}  // namespace vk
