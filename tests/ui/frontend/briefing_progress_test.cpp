// The briefing opened again from the running game: the goals of the victory
// trigger that counts now, each amount with what the player has, the ticks
// of goals met, the countdown and time bars filled by the time gone, the
// world held while it shows, and the ways back (Start into the game, Back
// to the question of leaving it). And the column heads of a networked
// game's results, whose tooltips name their columns.
#include "../../../tools/datakit/text_table_image.h"
#include "../../platform/sprites/sprite_fixture.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scores.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "platform/text/fonts.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/frontend/briefing.h"
#include "ui/frontend/briefing_progress.h"
#include "ui/frontend/outcome_screens.h"
#include "ui/menu_panels.h"
#include "ui/popup_ids.h"
#include "ui/screen_table.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace vk {
namespace {

class BriefingProgressTest : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    Screen* saved_registry_ = nullptr;

    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 5000;
        test::reset_front_end_state();
        saved_registry_ = screen_registry;
        register_all_screens();
        g_ui_root = UiRoot{};
        g_ui_root.screen_widget_table = SCREEN_WIDGET_TABLE;
        g_cursor_set = CursorSet{};
        g_net_session = NetSession{};
        g_net_session.local_slot = 1;
        g_display.create_display("test");
        redraw_all = screen_entered = 0;
        *g_lords_state.lord(1) = LordRecord{};
        g_lords_state.game.scenario_year = g_lords_state.game.scenario_month = 0;
        for (uint8_t& h : g_lords_state.game.hints_revealed) h = 0;
        level_choice = 1;
        scenario_clear();
        g_scenario.start_year = 1100;
        g_scenario.start_month = 0;
    }
    void TearDown() override {
        g_display.shutdown_display();
        screen_registry = saved_registry_;
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        g_net_session = NetSession{};
        *g_lords_state.lord(1) = LordRecord{};
        for (uint8_t& h : g_lords_state.game.hints_revealed) h = 0;
        scenario_clear();
        test::reset_front_end_state();
        level_choice = 1;
        redraw_all = screen_entered = 0;
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }

    // The screen made current as a change of screen makes it, and its first
    // frame drawn.
    static void enter(int32_t screen) {
        g_screen_state.request_delay = -1;
        g_screen_state.requested_screen = -1;
        g_screen_state.screen = screen;
        select_widget_list(screen);
        redraw_all = screen_entered = 1;
        screens_run_frame();
    }
    static void now(int32_t year, int32_t month) {
        g_lords_state.game.scenario_year = year;
        g_lords_state.game.scenario_month = month;
    }
    static ScenarioEvent victory(int32_t year, int32_t month) {
        ScenarioEvent e{};
        e.kind = EVENT_TRIGGER;
        e.year = year;
        e.month = month;
        e.trigger.action = TRIGGER_ACTION_VICTORY;
        return e;
    }
    static int32_t listed_rows() {
        int32_t n = 0;
        for (int32_t k = 0; k < BRIEFING_OBJECTIVES; ++k) n += briefing_objective_listed(k) ? 1 : 0;
        return n;
    }
    static std::string line_of(int32_t k) {
        const ObjectiveFigures f = briefing_objective_figures(k);
        return std::string(f.amount) + f.progress;
    }
};

// A mission whose victory trigger has only the gold condition lists one
// line with the amount; opened from the game the line reads the amount,
// " (", the current gold and ")".
TEST_F(BriefingProgressTest, AGoldGoalShowsTheGoldInTheTreasury) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 5;
    ScenarioEvent win = victory(1100, 0);
    win.trigger.conditions[TRIGGER_COND_GOLD] = {1000, 0, 1};
    ASSERT_TRUE(scenario_add_event(win));
    g_lords_state.lord(1)->goods[GOOD_GOLD] = 350;

    briefing_collect_objectives();
    EXPECT_EQ(listed_rows(), 1);
    ASSERT_TRUE(briefing_objective_listed(TRIGGER_COND_GOLD));
    EXPECT_EQ(line_of(TRIGGER_COND_GOLD), "1000") << "before play: the amount alone";

    g_screen_state.briefing_from_game = 1;
    briefing_collect_objectives();
    EXPECT_EQ(listed_rows(), 1);
    EXPECT_EQ(line_of(TRIGGER_COND_GOLD), "1000 (350)");
    EXPECT_EQ(briefing_objective_figures(TRIGGER_COND_GOLD).good, 0);
}

// A victory on a set day lists its line under the heading with a label of
// its own: the date slot's item is the heading's, so the line would read
// "Mission objectives:" a second time.
TEST_F(BriefingProgressTest, AVictoryOnASetDayIsNotListedUnderTheHeadingsWords) {
    const TextSystem held = g_text_system;
    const std::vector<uint8_t> table = datakit::make_text_table();
    ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    ScenarioEvent win = victory(1101, 3);
    win.trigger.conditions[TRIGGER_COND_DATE] = {0, 0, 1};
    ASSERT_TRUE(scenario_add_event(win));

    briefing_collect_objectives();
    EXPECT_EQ(listed_rows(), 1);
    ASSERT_TRUE(briefing_objective_listed(TRIGGER_COND_DATE));
    const std::string heading = get_text(81, 0);
    const std::string label = get_text(81, briefing_objective_label(TRIGGER_COND_DATE));
    EXPECT_EQ(heading, "Mission objectives:");
    EXPECT_EQ(label, "Hold out until the day is reached");
    g_text_system = held;
}

// The player's figure beside each goal that counts something, by hand from
// the lord's record: for goods, the stock the condition counts (the good
// named, or the whole class for parameter 0); goals that count nothing have
// no figure.
TEST_F(BriefingProgressTest, EachCountedGoalShowsThePlayersFigure) {
    g_game_facts.game_mode = GAME_MODE_ECONOMIC;
    g_game_facts.mission = 34;
    LordRecord& l = *g_lords_state.lord(1);
    l.population = 120;
    l.inns_serving = 2;  // 2 x 30 of 120 people: 50 %
    l.carried_5790 = 7;
    l.fear_factor = -3;
    l.goods[GOOD_BREAD] = 10, l.goods[GOOD_CHEESE] = 5, l.goods[GOOD_MEAT] = 1, l.goods[GOOD_APPLES] = 7;
    l.goods[GOOD_WOOD] = 40, l.goods[GOOD_STONE] = 30, l.goods[GOOD_IRON] = 6, l.goods[GOOD_PITCH] = 2;
    l.goods[GOOD_HOPS] = 3, l.goods[GOOD_WHEAT] = 4, l.goods[GOOD_ALE] = 9;
    l.goods[GOOD_BOWS] = 2, l.goods[GOOD_SPEARS] = 5, l.goods[GOOD_METAL_ARMOUR] = 1;
    struct Case {
        int32_t slot, parameter, figure;
    };
    const Case cases[] = {
        {TRIGGER_COND_POPULATION, 0, 120},        {TRIGGER_COND_LORD_COUNTER, 0, 7},
        {TRIGGER_COND_ALE_COVERAGE, 0, 50},       {TRIGGER_COND_FEAR_BELOW, 0, 3},
        {TRIGGER_COND_FEAR_ABOVE, 0, -3},         {TRIGGER_COND_FOOD, 0, 10 + 5 + 1 + 7},
        {TRIGGER_COND_FOOD, GOOD_APPLES, 7},      {TRIGGER_COND_WEAPONS, 0, 2 + 5 + 1},
        {TRIGGER_COND_WEAPONS_2, GOOD_SPEARS, 5}, {TRIGGER_COND_MATERIALS, 0, 9 + 40 + 3 + 30 + 6 + 2 + 4},
        {TRIGGER_COND_MATERIALS, GOOD_STONE, 30},
    };
    g_screen_state.briefing_from_game = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        objective_param[c.slot] = c.parameter;
        objective_amount[c.slot] = 11;
        int32_t value = -999;
        ASSERT_TRUE(briefing_current_figure(c.slot, value));
        EXPECT_EQ(value, c.figure);
        const ObjectiveFigures f = briefing_objective_figures(c.slot);
        EXPECT_TRUE(f.shown);
        EXPECT_STREQ(f.amount, "11");
        EXPECT_EQ(std::string(f.progress), " (" + std::to_string(c.figure) + ")");
        const bool goods = c.slot == TRIGGER_COND_FOOD || c.slot == TRIGGER_COND_WEAPONS ||
                           c.slot == TRIGGER_COND_WEAPONS_2 || c.slot == TRIGGER_COND_MATERIALS;
        EXPECT_EQ(f.good, goods ? c.parameter : 0) << "the good's name follows a named good only";
        objective_param[c.slot] = objective_amount[c.slot] = 0;
    }
    for (int32_t slot : {TRIGGER_COND_DATE, TRIGGER_COND_LORD_KILLED, TRIGGER_COND_NO_ENEMY_TROOPS,
                         TRIGGER_COND_ATTACK_REPELLED, TRIGGER_COND_COUNTDOWN}) {
        int32_t value = 0;
        EXPECT_FALSE(briefing_current_figure(slot, value)) << slot;
        EXPECT_FALSE(briefing_objective_figures(slot).shown) << slot;
    }
    // Before play no figure follows an amount.
    g_screen_state.briefing_from_game = 0;
    objective_amount[TRIGGER_COND_POPULATION] = 200;
    EXPECT_EQ(line_of(TRIGGER_COND_POPULATION), "200");
    objective_amount[TRIGGER_COND_POPULATION] = 0;
}

// Opened from the game, a later victory trigger counts once its date has
// come: the last one dated no later than the current month, the walk
// stopping at the first dated later. Before play the first one counts. The
// ticks are the runtime's last results of that trigger's conditions.
TEST_F(BriefingProgressTest, TheLaterVictoryTriggerIsTakenByDate) {
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    ScenarioEvent first = victory(1100, 0);
    first.trigger.conditions[TRIGGER_COND_GOLD] = {500, 0, 1};
    ScenarioEvent second = victory(1100, 5);
    second.trigger.conditions[TRIGGER_COND_POPULATION] = {60, 0, 1};
    ScenarioEvent third = victory(1101, 2);
    third.trigger.conditions[TRIGGER_COND_FOOD] = {80, GOOD_BREAD, 1};
    ASSERT_TRUE(scenario_add_event(third));
    ASSERT_TRUE(scenario_add_event(first));
    ASSERT_TRUE(scenario_add_event(second));
    // The events in date order: first, second, third.
    ASSERT_EQ(g_scenario.events[1].month, 5);
    g_scenario.condition_status[1][TRIGGER_COND_POPULATION] = 1;

    struct Case {
        int32_t from_game, year, month, event, slot;
    };
    const Case cases[] = {
        {0, 1101, 6, 0, TRIGGER_COND_GOLD},                                             // before play: the first
        {1, 1100, 4, 0, TRIGGER_COND_GOLD},                                             // the second not due yet
        {1, 1100, 5, 1, TRIGGER_COND_POPULATION},                                       // due this month
        {1, 1100, 11, 1, TRIGGER_COND_POPULATION}, {1, 1101, 2, 2, TRIGGER_COND_FOOD},  // the last one dated no later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << " from game " << c.from_game);
        g_screen_state.briefing_from_game = c.from_game;
        now(c.year, c.month);
        EXPECT_EQ(briefing_victory_trigger(), c.event);
        briefing_collect_objectives();
        EXPECT_EQ(listed_rows(), 1);
        EXPECT_TRUE(briefing_objective_listed(c.slot));
        EXPECT_EQ(objective_met[c.slot], c.event == 1 ? 1 : 0) << "the tick of the trigger that counts";
    }
    // A later trigger dated after the current month ends the walk, even when
    // one after it would be due (the events are out of order).
    g_scenario.events[1].year = 1102;
    g_screen_state.briefing_from_game = 1;
    now(1101, 6);
    EXPECT_EQ(briefing_victory_trigger(), 0);
    scenario_clear();
    EXPECT_EQ(briefing_victory_trigger(), -1);
}

// The columns: amounts at max(200, widest label + 35), ticks at max(300,
// widest label + 35, amounts + widest figures + 5).
TEST(BriefingColumns, FromTheWidestLabelAndFigures) {
    struct Case {
        int32_t label, figures, amount_x, tick_x;
    };
    const Case cases[] = {
        {100, 40, 200, 300},   // both at their least
        {180, 40, 215, 300},   // a long label moves the amounts
        {100, 120, 200, 325},  // long figures move the ticks
        {300, 10, 335, 350},
    };
    for (const Case& c : cases) {
        const ObjectiveColumns col = briefing_objective_columns(c.label, c.figures);
        EXPECT_EQ(col.amount_x, c.amount_x) << c.label << " " << c.figures;
        EXPECT_EQ(col.tick_x, c.tick_x) << c.label << " " << c.figures;
    }
}

// A custom scenario with a deadline trigger dated 24 months after the start
// shows a time bar empty before play and one third full (83 of 250 pixels)
// when opened from the game 8 months in.
TEST_F(BriefingProgressTest, TheTimeBarOfACustomDeadlineFillsWithTheMonthsGone) {
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    ScenarioEvent deadline{};
    deadline.kind = EVENT_TRIGGER;
    deadline.year = 1102;
    deadline.month = 0;
    deadline.trigger.action = TRIGGER_ACTION_DEFEAT;
    deadline.trigger.conditions[TRIGGER_COND_DATE].on = 1;
    ASSERT_TRUE(scenario_add_event(deadline));
    briefing_collect_objectives();
    const Display& d = g_display;
    const uint16_t gold = d.ui_colours[COLOUR_GOLD];
    // The filled pixels of the bar drawn at y 200 (story area).
    auto filled = [&](int32_t done, int32_t full) {
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, uint16_t{0});
        briefing_draw_bar(20, 200, done, full);
        const uint16_t* row = d.back_pixels + static_cast<ptrdiff_t>(d.game_origin_y + 208) * d.width;
        return static_cast<int32_t>(std::count(row, row + d.width, gold));
    };
    struct Case {
        int32_t from_game, year, month, done, pixels;
    };
    for (const Case& c : {Case{0, 1100, 8, 0, 0}, Case{1, 1100, 8, 8, 83}, Case{1, 1102, 5, 24, 250}}) {
        SCOPED_TRACE(c.month);
        g_screen_state.briefing_from_game = c.from_game;
        now(c.year, c.month);
        int32_t label = 0, full = 0, done = 0;
        ASSERT_TRUE(briefing_time_bar(label, full, done));
        EXPECT_EQ(label, 20);
        EXPECT_EQ(full, 24);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(briefing_bar_fill(done, full), c.pixels);
        EXPECT_EQ(filled(done, full), c.pixels);
    }
}

// The countdown of a timed goal: shown while its countdown runs, filled by
// the ticks gone of the ticks it started from.
TEST_F(BriefingProgressTest, TheCountdownBarFollowsTheRunningCountdown) {
    int32_t elapsed = 0, start = 0;
    objective_enabled[TRIGGER_COND_COUNTDOWN] = 1;
    g_scenario.countdown_running = 0;
    EXPECT_FALSE(briefing_countdown_bar(elapsed, start)) << "not yet running";
    g_scenario.countdown_running = 1;
    g_scenario.countdown_start = 1600;
    g_scenario.countdown_left = 400;
    ASSERT_TRUE(briefing_countdown_bar(elapsed, start));
    EXPECT_EQ(elapsed, 1200);
    EXPECT_EQ(start, 1600);
    EXPECT_EQ(briefing_bar_fill(elapsed, start), 187);  // 1200 x 250 / 1600
    objective_enabled[TRIGGER_COND_COUNTDOWN] = 0;
    EXPECT_FALSE(briefing_countdown_bar(elapsed, start)) << "a countdown of another trigger";
}

// Opened from the game: no preload of the mission, no clearing of the
// hints, the conditions' results or the level; the world is held while the
// briefing shows. Back asks whether to leave the game (No comes back here);
// Start returns to the running game.
TEST_F(BriefingProgressTest, OpenedFromTheGameTheWorldWaitsAndTheWaysLeadBack) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 4;  // maps/mission4.map is not there: a preload would empty the scenario
    g_game_facts.game_in_progress = 1;
    g_game_facts.campaign_phase = 1;
    level_choice = 2;
    g_screen_state.levels[0] = 0;
    ScenarioEvent win = victory(1100, 0);
    win.trigger.conditions[TRIGGER_COND_GOLD] = {1000, 0, 1};
    ASSERT_TRUE(scenario_add_event(win));
    g_scenario.condition_status[0][TRIGGER_COND_GOLD] = 1;
    g_lords_state.game.hints_revealed[0] = 1;
    g_lords_state.lord(1)->goods[GOOD_GOLD] = 1600;
    g_screen_state.briefing_from_game = 1;

    enter(SCREEN_BRIEFING);
    EXPECT_EQ(g_screen_state.requested_screen, -1) << "the briefing stays on the screen";
    EXPECT_EQ(g_game_facts.game_in_progress, 0) << "no tick runs while it shows";
    EXPECT_EQ(level_choice, 2);
    EXPECT_EQ(objective_amount[TRIGGER_COND_GOLD], 1500) << "the game's level, 150 %";
    EXPECT_EQ(objective_met[TRIGGER_COND_GOLD], 1) << "the runtime's result is kept";
    EXPECT_EQ(line_of(TRIGGER_COND_GOLD), "1500 (1600)");
    EXPECT_EQ(g_lords_state.game.hints_revealed[0], 1);
    EXPECT_TRUE(briefing_page_button_shown(BRIEFING_LEVEL)) << "the game's level shows";
    briefing_action(BRIEFING_LEVEL);  // but is not changed in play
    EXPECT_EQ(level_choice, 2);
    host_.clock_ms += 2000;
    screens_run_frame();  // a frame past the speech's delay draws with the figures

    briefing_action(BRIEFING_BACK);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_CONFIRM);
    EXPECT_EQ(g_menu_panel_stack.question, MENU_QUESTION_LEAVE);
    briefing_action(BRIEFING_START);
    EXPECT_EQ(g_screen_state.requested_screen, -1) << "nothing while the question is open";
    menu_confirm(MENU_ANSWER_NO);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);
    EXPECT_EQ(g_screen_state.requested_screen, -1) << "No stays on the briefing";
    EXPECT_EQ(g_game_facts.game_in_progress, 0);

    briefing_action(BRIEFING_START);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);
    EXPECT_EQ(g_game_facts.game_in_progress, 1) << "the world runs on";
    EXPECT_EQ(g_game_facts.campaign_phase, 1) << "the mission is not started again";
    EXPECT_EQ(g_scenario.event_count, 1);
}

// The results table's column heads (a networked game): the pointer resting
// on a head shows its caption from the kit's text table in a box, and the
// box stays while the pointer stays; outside a networked game the heads are
// not there.
class ResultsHeads : public ::testing::Test {
protected:
    test::ScriptedHost host_;
    std::unique_ptr<TextSystem> held_texts_;
    void SetUp() override {
        set_host(&host_);
        host_.clock_ms = 10000;
        held_texts_ = std::make_unique<TextSystem>(g_text_system);
        const std::vector<uint8_t> table = datakit::make_text_table();
        ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
        test::reset_front_end_state();
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        current_control = CurrentControl{};
        g_screen_state.screen = SCREEN_VICTORY;
        g_screen_state.show_tooltips = 1;
    }
    void TearDown() override {
        g_text_system = *held_texts_;
        test::reset_front_end_state();
        g_ui_root = UiRoot{};
        g_cursor_set = CursorSet{};
        set_host(nullptr);
    }
    // One frame of the screen's list: input, draw, tooltip.
    void frame(uint32_t advance) {
        host_.clock_ms += advance;
        WidgetList& list = g_outcome_list;
        widget_list_input(list);
        widget_list_run(list, WIDGET_PASS_DRAW);
        widget_list_tooltip(list);
    }
};

TEST_F(ResultsHeads, ARestingPointerShowsTheColumnsCaption) {
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    WidgetList& list = g_outcome_list;
    list.origin_x = list.origin_y = 0;
    struct Case {
        int32_t x, y;
        const char* caption;
    };
    const Case cases[] = {
        {325, 111, "Kills"},
        {356, 130, "Losses"},
        {398, 101, "Buildings damaged"},
        {453, 148, "Gold"},
        {498, 137, "Food"},
        {534, 137, "Wood"},
        {570, 139, "Stone"},
        {606, 138, "Iron"},
        {642, 133, "Pitch"},
        {678, 137, "Peak population"},
        {708, 121, "Fear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        g_cursor_set.mouse_x = c.x + 4;
        g_cursor_set.mouse_y = c.y + 4;
        list.tooltip_state = 0;
        frame(0);
        frame(0);
        EXPECT_EQ(list.tooltip_state, 1) << "waiting";
        frame(250);
        ASSERT_EQ(list.tooltip_state, 2);
        EXPECT_STREQ(get_text(list.tooltip_group, list.tooltip_index), c.caption);
        frame(100);
        EXPECT_EQ(list.tooltip_state, 2) << "the box stays over the head";
    }
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_cursor_set.mouse_x = 329;
    g_cursor_set.mouse_y = 115;
    list.tooltip_state = 0;
    frame(0);
    frame(0);
    frame(250);
    EXPECT_EQ(list.tooltip_state, 0) << "no heads outside a networked game";
}

// The marks the results rows draw themselves (a winner's star) and the
// briefing's ticks land on the screen's own surface, not on the world's
// view behind it (which no front-end screen shows).
TEST(ScreenSurface, ResultsMarksAndBriefingTicksDrawOnTheBackSurface) {
    using test::Gm1File;
    using test::Rle;
    using test::SpriteFixture;
    test::ScriptedHost host;
    SpriteFixture fixture(PIXEL_FORMAT_555);
    SpriteStore& s = test::SpriteFixture::empty_game_store();
    constexpr uint16_t STAR = 0x03E0, TICK = 0x001F, OTHER = 0x7C00;
    auto collection = [&](int32_t number, int32_t frames, int32_t marked, uint16_t colour) {
        Gm1File art;
        for (int32_t f = 1; f <= frames; ++f) {
            const uint16_t c = f == marked ? colour : OTHER;
            const int16_t size = f == marked ? 6 : 2;
            art.add(size, size, Rle::image(size, size, [c](int, int) { return c; }).bytes);
        }
        const std::vector<uint8_t> bytes = art.bytes();
        return s.load_gm1_bytes(number, bytes.data(), bytes.size());
    };
    ASSERT_TRUE(collection(156, 180, 139, STAR));
    ASSERT_TRUE(collection(45, 10, 6, TICK));
    auto count = [](uint16_t colour, bool view) {
        const Display& d = g_display;
        const uint16_t* p = view ? d.view_pixels : d.back_pixels;
        const int32_t n = view ? VIEW_PITCH * VIEW_HEIGHT : d.width * d.height;
        return static_cast<int32_t>(std::count(p, p + n, colour));
    };
    Screen* held_registry = screen_registry;
    test::reset_front_end_state();
    screen_registry = nullptr;  // the outcome screens alone, off the list held
    register_outcome_screens();
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_game_stats = GameStats{};
    g_game_stats.slot_in_game[1] = 1;
    g_lords_state.game.winners[1] = 1;
    g_screen_state.screen = SCREEN_VICTORY;
    find_screen(SCREEN_VICTORY)->on_frame();
    EXPECT_EQ(count(STAR, false), 36) << "the winner's star in the back surface";
    EXPECT_EQ(count(STAR, true), 0);

    fixture.clear(SpriteFixture::BACKGROUND);
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    objective_enabled[TRIGGER_COND_GOLD] = objective_met[TRIGGER_COND_GOLD] = 1;
    briefing_draw_objective_rows(100);
    EXPECT_EQ(count(TICK, false), 36) << "the goal's tick in the back surface";
    EXPECT_EQ(count(TICK, true), 0);

    objective_enabled[TRIGGER_COND_GOLD] = objective_met[TRIGGER_COND_GOLD] = 0;
    g_lords_state.game.winners[1] = 0;
    g_game_stats = GameStats{};
    screen_registry = held_registry;
    test::reset_front_end_state();
    s.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
}

}  // namespace
}  // namespace vk
