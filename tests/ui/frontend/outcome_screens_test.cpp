// The victory and defeat screens: what comes after the click in each kind of
// game, the score box of a won mission, and the results table of a
// networked game with its awards.
#include "ui/frontend/outcome_screens.h"

#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "platform/files/scratch_folder.h"
#include "support/front_end_state.h"
#include "support/scripted_host.h"
#include "ui/screens.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace vk {
namespace {

class OutcomeScreens : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        test::reset_front_end_state();
        g_net_session = NetSession{};
        g_game_stats = GameStats{};
        for (int16_t& w : g_lords_state.game.winners) w = 0;
        for (int32_t& f : panel_option_flags) f = 0;
        g_scenario.score_line_count = 0;
        level_choice = 1;
        previous_best_score = 0;
        army_purchase_map = 0;
    }
    void TearDown() override {
        test::reset_front_end_state();
        g_net_session = NetSession{};
        g_game_stats = GameStats{};
        for (int16_t& w : g_lords_state.game.winners) w = 0;
        level_choice = 1;
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }
};

// After the click: a won military mission moves the campaign on and plays
// the story of its end (phase 2: the closing scene, then the campaign map);
// a won economic mission goes to the next one's briefing, or to the list
// after the last; a won custom map to the custom list; every lost game, as
// the tutorial, to the main menu.
TEST_F(OutcomeScreens, WhatComesAfterTheClick) {
    struct Case {
        int32_t mode, mission;
        bool won;
        int32_t screen, mission_after, phase_after;
    };
    const Case cases[] = {
        {GAME_MODE_MILITARY, 1, true, SCREEN_STORY, 2, 2},
        {GAME_MODE_MILITARY, 21, true, SCREEN_STORY, 22, 2},
        {GAME_MODE_MILITARY, 3, false, SCREEN_MAIN_MENU, 3, 1},
        {GAME_MODE_ECONOMIC, 33, true, SCREEN_BRIEFING, 34, 1},
        {GAME_MODE_ECONOMIC, 39, true, SCREEN_ECONOMIC_MISSIONS, 39, 1},
        {GAME_MODE_ECONOMIC, 34, false, SCREEN_MAIN_MENU, 34, 1},
        {GAME_MODE_CUSTOM, 0, true, SCREEN_SCENARIO_LIST, 0, 1},
        {GAME_MODE_CUSTOM, 0, false, SCREEN_MAIN_MENU, 0, 1},
        {GAME_MODE_TUTORIAL, 30, true, SCREEN_MAIN_MENU, 30, 1},
    };
    for (const Case& c : cases) {
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        g_game_facts.campaign_phase = 1;
        g_screen_state.briefing_from_game = 1;
        g_screen_state.requested_screen = -1;
        EXPECT_EQ(outcome_next_screen(c.won), c.screen) << c.mode << " " << c.mission;
        outcome_leave(c.won);
        EXPECT_EQ(g_screen_state.requested_screen, c.screen) << c.mode << " " << c.mission << " " << c.won;
        EXPECT_EQ(g_screen_state.request_delay, 0);
        EXPECT_EQ(g_game_facts.mission, c.mission_after) << c.mode << " " << c.mission;
        EXPECT_EQ(g_game_facts.campaign_phase, c.phase_after) << c.mode << " " << c.mission;
        if (c.screen == SCREEN_STORY || c.screen == SCREEN_BRIEFING) {
            EXPECT_EQ(g_screen_state.briefing_from_game, 0);
        }
    }
}

// Moving on switches the features of the next mission: winning military
// mission 11 opens the fletcher's second product of mission 12; winning
// economic mission 34 closes it for mission 35.
TEST_F(OutcomeScreens, MovingOnSwitchesTheNextMissionsFeatures) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 11;
    outcome_leave(true);
    EXPECT_EQ(panel_option_flags[0], 1);
    EXPECT_EQ(panel_option_flags[1], 0);
    g_game_facts.game_mode = GAME_MODE_ECONOMIC;
    g_game_facts.mission = 34;
    outcome_leave(true);
    EXPECT_EQ(g_game_facts.mission, 35);
    EXPECT_EQ(panel_option_flags[0], 0);
    EXPECT_EQ(panel_option_flags[2], 1);
}

// A networked game's screens: a session still running goes back to its
// setup with every player in his slot; one already left (the game menu's
// leave, or the host gone) to the connection screen.
TEST_F(OutcomeScreens, ANetworkedGameGoesBackToItsSetupOrLeavesTheSessionItLeft) {
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_net_session.networked = 1;
    g_net_session.local_slot = 2;
    g_net_session.slot_dpid[1] = 11;
    g_net_session.slot_dpid[2] = 12;
    g_net_session.game_started = 1;
    outcome_leave(false);
    EXPECT_EQ(g_net_session.networked, 1);
    EXPECT_EQ(g_net_session.game_started, 0);
    EXPECT_EQ(g_net_session.local_slot, 2);
    EXPECT_EQ(g_net_session.slot_dpid[1], 11);
    EXPECT_EQ(g_net_session.slot_dpid[2], 12);
    EXPECT_EQ(g_game_facts.game_in_progress, 0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_LOBBY);
    g_net_session = NetSession{};

    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    g_net_session.networked = 2;
    outcome_leave(false);
    EXPECT_EQ(g_net_session.networked, 0);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_MP_ENTRY);
}

// The score box of a won mission at level 2 with months left, army points
// and two goal lines: every figure is the score's own, in rows 30 apart
// from y 100, and the box is 200 + 30 + 2 x 30 = 290 high, rounded up to 312.
TEST_F(OutcomeScreens, TheScoreBoxShowsTheScoresFigures) {
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 5;
    level_choice = 2;
    Scenario& sc = g_scenario;
    sc.score_months_left = 3;
    sc.score_months_points = 300;
    sc.score_army_points = 4000;
    sc.score_army_lost_percent = 20;
    sc.score_line_count = 2;
    sc.score_line_good[0] = -1;
    sc.score_line_surplus[0] = 50;
    sc.score_line_points[0] = 500;
    sc.score_line_good[1] = 2;
    sc.score_line_surplus[1] = 100;
    sc.score_line_points[1] = 200;
    sc.score_total = 15000;
    previous_best_score = 777;
    ScoreLayout l;
    victory_score_layout(l);
    EXPECT_EQ(l.box_x, 208);
    EXPECT_EQ(l.box_y, 10);
    EXPECT_EQ(l.box_width, 384);
    EXPECT_EQ(l.box_height, 312);
    ASSERT_EQ(l.title_count, 1);
    EXPECT_EQ(l.title_item[0], 14);
    EXPECT_EQ(l.title_y[0], 30);
    struct Row {
        int32_t y, group, item, points, font;
        int32_t first_kind, first_value, second_kind, second_value;
    };
    const Row rows[] = {
        {70, 12, 2, 10000, 18, 0, 0, 0, 0},    // the level bonus
        {100, 12, 3, 300, 18, 1, 3, 0, 0},     // 3 months left
        {130, 0, 0, 4000, 18, 1, 20, 2, 13},   // 20 "% =", after text 13
        {160, 12, 12, 500, 18, 1, 50, 0, 0},   // the population's surplus
        {190, 12, 11, 200, 18, 2, 2, 1, 100},  // 100 of good 2
        {220, 12, 5, 15000, 17, 0, 0, 0, 0},   // the total
        {260, 12, 10, 777, 18, 0, 0, 0, 0},    // the best before
    };
    ASSERT_EQ(l.row_count, 7);
    for (int32_t i = 0; i < 7; ++i) {
        const ScoreRow& r = l.rows[i];
        const Row& e = rows[i];
        EXPECT_EQ(r.y, e.y) << i;
        EXPECT_EQ(r.label_group, e.group) << i;
        if (e.group != 0) {
            EXPECT_EQ(r.label_item, e.item) << i;
        }
        EXPECT_EQ(r.points, e.points) << i;
        EXPECT_EQ(r.font, e.font) << i;
        EXPECT_EQ(r.label_end, 438) << i;
        EXPECT_EQ(r.before[0].kind, e.first_kind) << i;
        if (e.first_kind == 1) {
            EXPECT_EQ(r.before[0].value, e.first_value) << i;
        }
        if (e.first_kind == 2) {
            EXPECT_EQ(r.before[0].item, e.first_value) << i;
        }
        EXPECT_EQ(r.before[1].kind, e.second_kind) << i;
        if (e.second_kind == 1) {
            EXPECT_EQ(r.before[1].value, e.second_value) << i;
        }
        if (e.second_kind == 2) {
            EXPECT_EQ(r.before[1].item, e.second_value) << i;
        }
    }
    EXPECT_EQ(l.rows[2].before[0].gap, 0) << "the percentage stands right against its label";
    EXPECT_EQ(l.rows[2].before[1].gap, 6);

    // No months, no army, one line: 170 + 30 = 200, rounded up to 216.
    sc.score_months_left = 0;
    sc.score_army_points = 0;
    sc.score_line_count = 1;
    victory_score_layout(l);
    EXPECT_EQ(l.box_height, 216);
    EXPECT_EQ(l.rows[1].y, 100);
    EXPECT_EQ(l.rows[1].label_item, 12);
    // Without a best score of the economic mission 38 there is no "best score
    // before" row: the level bonus, the line and the total are all.
    previous_best_score = 0;
    victory_score_layout(l);
    ASSERT_EQ(l.row_count, 3);
    EXPECT_EQ(l.rows[2].label_item, 5);
}

// A won mission that computes no score (missions 30 to 37) shows the title
// alone, as the last economic mission does: no box, no level bonus and no
// total that was never counted, whatever the score fields hold from an
// earlier win. Mission 29, the last scored one, still shows its box.
TEST_F(OutcomeScreens, AMissionWithoutAScoreShowsItsTitleAlone) {
    g_game_facts.game_mode = GAME_MODE_ECONOMIC;
    Scenario& sc = g_scenario;
    sc.score_total = 0;
    sc.score_months_left = 4;
    sc.score_line_count = 1;
    for (int32_t mission = 30; mission <= 37; ++mission) {
        g_game_facts.mission = mission;
        for (int32_t level = 0; level <= 3; ++level) {
            level_choice = level;
            ScoreLayout l;
            victory_score_layout(l);
            EXPECT_EQ(l.box_width, 0) << mission << " " << level;
            EXPECT_EQ(l.second_box_width, 0) << mission << " " << level;
            EXPECT_EQ(l.row_count, 0) << mission << " " << level;
            ASSERT_EQ(l.title_count, 1) << mission << " " << level;
            EXPECT_EQ(l.title_item[0], 1) << mission << " " << level;
            EXPECT_EQ(l.title_y[0], 20) << mission << " " << level;
        }
    }
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 29;
    level_choice = 1;
    ScoreLayout l;
    victory_score_layout(l);
    EXPECT_EQ(l.box_width, 384);
    ASSERT_EQ(l.title_count, 1);
    EXPECT_EQ(l.title_item[0], 14);
    ASSERT_GE(l.row_count, 2);
    EXPECT_EQ(l.rows[0].points, 5000) << "the level bonus of the normal level";
}

// The economic campaign's scored mission at the highest level: two title
// lines and everything 40 pixels lower.
TEST_F(OutcomeScreens, TheEconomicScoreAtTheHighestLevel) {
    g_game_facts.game_mode = GAME_MODE_ECONOMIC;
    g_game_facts.mission = 38;
    level_choice = 3;
    g_scenario.score_surplus = 120;
    g_scenario.score_surplus_points = 6000;
    ScoreLayout l;
    victory_score_layout(l);
    ASSERT_EQ(l.title_count, 2);
    EXPECT_EQ(l.title_item[0], 6);
    EXPECT_EQ(l.title_y[1], 60);
    EXPECT_EQ(l.box_y, 100);
    EXPECT_EQ(l.box_height, 168);
    ASSERT_EQ(l.row_count, 5);
    const int32_t ys[5] = {119, 144, 169, 204, 239};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(l.rows[i].y, ys[i]) << i;
    EXPECT_EQ(l.rows[0].points, 12000);
    EXPECT_EQ(l.rows[2].before[0].value, 120);
    EXPECT_EQ(l.rows[2].points, 6000);
}

// Awards: a column's leader earns its points only above the threshold and
// above twice the runner-up; one player can take several columns.
TEST_F(OutcomeScreens, ResultsTableAwards) {
    GameStats& g = g_game_stats;
    for (int32_t k : {1, 2, 3}) g.slot_in_game[k] = 1;
    // Kills: slot 1 killed 21 of slot 2, slot 2 10 of slot 1: 21 > 20.
    g.kill_table[1][2] = 21;
    g.kill_table[2][1] = 10;
    g.kill_table[1][1] = 50;  // its own units are no kills
    // Gold: exactly twice the runner-up earns nothing.
    g.gold[3] = 400;
    g.gold[1] = 200;
    // Food: a tie at the top earns nothing.
    g.food[1] = g.food[2] = 300;
    // Wood, stone and iron to slot 3.
    g.wood[3] = 101;
    g.stone[3] = 51;
    g.iron[3] = 11;
    // Buildings damaged: 2 is not above the threshold.
    g.buildings_damaged[2] = 2;
    ResultsTable t;
    compute_results_table(t);
    EXPECT_EQ(t.kills[1], 21);
    EXPECT_EQ(t.losses[1], 10);
    EXPECT_EQ(t.kills[2], 10);
    EXPECT_EQ(t.losses[2], 21);
    EXPECT_EQ(t.points[1], 3);
    EXPECT_EQ(t.points[2], 0);
    EXPECT_EQ(t.points[3], 3);
    EXPECT_EQ(t.stars[1], 1);
    EXPECT_EQ(t.stars[3], 1);
}

// Stars: points / 3, at most 5, and at most 4 with fewer than four players.
TEST_F(OutcomeScreens, ResultsTableStars) {
    GameStats& g = g_game_stats;
    for (int32_t players : {3, 4}) {
        g = GameStats{};
        for (int32_t k = 1; k <= players; ++k) g.slot_in_game[k] = 1;
        // Slot 1 leads kills (3), gold (3), buildings (2), food (2), wood,
        // stone, iron, pitch and population (1 each): 15 points.
        g.kill_table[1][2] = 100;
        g.gold[1] = 1000;
        g.buildings_damaged[1] = 10;
        g.food[1] = 100;
        g.wood[1] = 200;
        g.stone[1] = 100;
        g.iron[1] = 20;
        g.pitch[1] = 30;
        g.peak_population[1] = 30;
        ResultsTable t;
        compute_results_table(t);
        EXPECT_EQ(t.points[1], 15);
        EXPECT_EQ(t.stars[1], players == 3 ? 4 : 5) << players;
    }
}

// The rows' order: the latest alive first; two lords alive at the end by
// their winner marks, then by slot.
TEST_F(OutcomeScreens, ResultsTableOrder) {
    NetSession& n = g_net_session;
    n.survival_tick[1] = 500;
    n.survival_tick[2] = 900;
    n.survival_tick[3] = 900;
    n.survival_tick[4] = 900;
    g_lords_state.game.winners[4] = 1;
    ResultsTable t;
    compute_results_table(t);
    const int32_t expect[8] = {4, 2, 3, 1, 5, 6, 7, 8};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(t.result_order[i], expect[i]) << i;
}

// With a computer lord the stars come from the hold on its keep: the slot
// whose countdown reached 0 gets 5 x runner-up / start stars, nobody else.
TEST_F(OutcomeScreens, ResultsTableHoldStars) {
    GameStats& g = g_game_stats;
    g.computer_lord_game = 1;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) g.hold_countdown[k] = 10000000;
    g.hold_countdown_start = 1000;
    g.hold_countdown[2] = 0;
    g.hold_countdown[3] = 600;
    g.gold[1] = 5000;  // points count for nothing here
    ResultsTable t;
    compute_results_table(t);
    EXPECT_EQ(t.hold_order[0], 2);
    EXPECT_EQ(t.stars[2], 3);
    EXPECT_EQ(t.stars[1], 0);
    EXPECT_EQ(t.stars[3], 0);
    g.hold_countdown[2] = 1;  // not reached: nobody
    compute_results_table(t);
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) EXPECT_EQ(t.stars[k], 0) << k;
}

// The award table as printed, column by column: a leader one above the
// column's threshold (with nobody behind) gains the column's points; a
// leader at the threshold gains nothing.
TEST_F(OutcomeScreens, EachColumnAwardsItsPointsAboveItsThreshold) {
    struct Column {
        const char* name;
        int32_t threshold, points;
        void (*set)(GameStats&, int32_t);
    };
    const Column printed[] = {
        {"kills", 10, 3, [](GameStats& g, int32_t v) { g.kill_table[1][2] = v; }},
        {"buildings damaged", 2, 2, [](GameStats& g, int32_t v) { g.buildings_damaged[1] = v; }},
        {"food", 50, 2, [](GameStats& g, int32_t v) { g.food[1] = v; }},
        {"gold", 100, 3, [](GameStats& g, int32_t v) { g.gold[1] = v; }},
        {"peak population", 24, 1, [](GameStats& g, int32_t v) { g.peak_population[1] = v; }},
        {"wood", 100, 1, [](GameStats& g, int32_t v) { g.wood[1] = v; }},
        {"stone", 50, 1, [](GameStats& g, int32_t v) { g.stone[1] = v; }},
        {"iron", 10, 1, [](GameStats& g, int32_t v) { g.iron[1] = v; }},
        {"pitch", 20, 1, [](GameStats& g, int32_t v) { g.pitch[1] = v; }},
    };
    for (const Column& c : printed) {
        SCOPED_TRACE(c.name);
        for (int32_t above : {0, 1}) {
            GameStats& g = g_game_stats;
            g = GameStats{};
            for (int32_t k = 1; k <= 4; ++k) g.slot_in_game[k] = 1;
            c.set(g, c.threshold + above);
            ResultsTable t;
            compute_results_table(t);
            EXPECT_EQ(t.points[1], above != 0 ? c.points : 0) << "value " << c.threshold + above;
            for (int32_t k = 2; k <= 8; ++k) EXPECT_EQ(t.points[k], 0) << k;
        }
    }
}

// The column heads of the results table as printed: place, sprite button
// and tooltip entry.
TEST_F(OutcomeScreens, TheColumnHeadsStandWherePrinted) {
    struct Head {
        const char* column;
        int32_t x, y, sprite, tooltip;
    };
    const Head printed[] = {
        {"kills", 325, 111, 432, 333},
        {"losses", 356, 130, 433, 334},
        {"buildings damaged", 398, 101, 437, 338},
        {"gold", 453, 148, 434, 335},
        {"food", 498, 137, 438, 339},
        {"wood", 534, 137, 439, 340},
        {"stone", 570, 139, 450, 341},
        {"iron", 606, 138, 451, 342},
        {"pitch", 642, 133, 452, 343},
        {"peak population", 678, 137, 435, 336},
        {"face", 708, 121, 436, 337},
    };
    std::vector<const Widget*> heads;
    for (const Widget* w = g_outcome_list.table; w->kind != WIDGET_END; ++w)
        if (w->style == WIDGET_STYLE_SPRITE) heads.push_back(w);
    ASSERT_EQ(heads.size(), std::size(printed));
    for (size_t i = 0; i < heads.size(); ++i) {
        SCOPED_TRACE(printed[i].column);
        EXPECT_EQ(heads[i]->x, printed[i].x);
        EXPECT_EQ(heads[i]->y, printed[i].y);
        EXPECT_EQ(heads[i]->param, printed[i].sprite);
        EXPECT_EQ(heads[i]->tooltip & 0xFFFF, printed[i].tooltip);
    }
}

}  // namespace
}  // namespace vk
