// Numbers of the missions' goals as a player meets them: the economic
// score counts swords (good 22) and bows (good 17) over their goals, and
// the trigger conditions take the amounts of their printed ranges in the
// scenario editor (the date condition none at all).
#include "buildings/lords.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scenario_editor.h"
#include "missions/scores.h"
#include "net/game_facts.h"
#include "net/net_session.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

constexpr int32_t YEAR = 1200;

class GoalNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        held_mode_ = g_game_facts.game_mode;
        held_mission_ = g_game_facts.mission;
        held_level_ = level_choice;
        held_slot_ = g_net_session.local_slot;
        g_game_facts.game_mode = GAME_MODE_ECONOMIC;
        g_game_facts.mission = 35;
        level_choice = 1;
        g_net_session.local_slot = 1;
        g_lords_state.clear_lord_records();
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        g_lords_state.set_cycle_counters(4, YEAR);
    }
    void TearDown() override {
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        g_lords_state.clear_lord_records();
        g_lords_state.set_cycle_counters(0, 0);
        g_game_facts.game_mode = held_mode_;
        g_game_facts.mission = held_mission_;
        level_choice = held_level_;
        g_net_session.local_slot = held_slot_;
    }
    static ScenarioEvent trigger(int32_t month, int32_t year, int32_t action) {
        ScenarioEvent e{};
        e.kind = EVENT_TRIGGER;
        e.month = month;
        e.year = year;
        e.trigger.action = action;
        e.trigger.all_conditions = 1;
        return e;
    }
    int32_t held_mode_ = 0, held_mission_ = 0, held_level_ = 0, held_slot_ = 0;
};

// Goals of 4 swords (22) and 3 bows (17) in the two weapons slots of the
// victory trigger, a deadline two months on; every good in stock with its
// own amount (good g: 100 + g). Surplus = (100 + 22) + (100 + 17) - 4 - 3 =
// 232; score = 4,000 + 50 x (232 + 2 x 2) = 15,800. A goal of any other
// good does not count.
TEST_F(GoalNumbers, TheEconomicScoreCountsSwordsAndBows) {
    ScenarioEvent deadline = trigger(6, YEAR, TRIGGER_ACTION_DEFEAT);
    deadline.trigger.conditions[TRIGGER_COND_DATE] = {0, 0, 1};
    for (const bool swords_first : {true, false}) {
        SCOPED_TRACE(swords_first ? "swords in slot 6" : "bows in slot 6");
        scenario_clear();
        ScenarioEvent victory = trigger(4, YEAR, TRIGGER_ACTION_VICTORY);
        victory.trigger.conditions[TRIGGER_COND_WEAPONS] = {swords_first ? int16_t{4} : int16_t{3},
                                                            static_cast<uint8_t>(swords_first ? 22 : 17), 1};
        victory.trigger.conditions[TRIGGER_COND_WEAPONS_2] = {swords_first ? int16_t{3} : int16_t{4},
                                                              static_cast<uint8_t>(swords_first ? 17 : 22), 1};
        ASSERT_TRUE(scenario_add_event(victory));
        ASSERT_TRUE(scenario_add_event(deadline));
        LordRecord* l = g_lords_state.lord(1);
        ASSERT_NE(l, nullptr);
        for (int32_t g = 1; g < 25; ++g) l->goods[g] = 100 + g;
        scenario_score_economic();
        EXPECT_EQ(g_scenario.score_surplus, 232);
        EXPECT_EQ(g_scenario.score_surplus_points, 232 * 50);
        EXPECT_EQ(g_scenario.score_months_left, 2);
        EXPECT_EQ(g_scenario.score_total, 15800);
    }
    // The same stock with goals on goods 21 and 23 instead: no goal is
    // taken off, surplus 122 + 117 = 239.
    scenario_clear();
    ScenarioEvent victory = trigger(4, YEAR, TRIGGER_ACTION_VICTORY);
    victory.trigger.conditions[TRIGGER_COND_WEAPONS] = {4, 21, 1};
    victory.trigger.conditions[TRIGGER_COND_WEAPONS_2] = {3, 23, 1};
    ASSERT_TRUE(scenario_add_event(victory));
    ASSERT_TRUE(scenario_add_event(deadline));
    scenario_score_economic();
    EXPECT_EQ(g_scenario.score_surplus, 239);
}

// The condition slots' ranges as printed, reached through the editor: a
// picked condition's amount is raised to the minimum, and where the slot
// has a maximum above 0 the amount can be set and is held to it; a slot of
// range 0..0 (the date first of all) takes no amount.
TEST_F(GoalNumbers, EachConditionTakesTheAmountsOfItsRange) {
    struct Slot {
        int32_t slot, min, max;
        int32_t parameter;  // 0 none, 1 good, 2 player
    };
    const Slot printed[] = {
        {0, 0, 0, 0},     {1, 10, 500, 0},  {2, 0, 0, 2},     {3, 0, 0, 0},    {4, 1, 25000, 0}, {5, 1, 10000, 1},
        {6, 1, 10000, 1}, {7, 1, 10000, 1}, {8, 0, 0, 0},     {9, 0, 0, 0},    {10, 0, 0, 0},    {11, 0, 0, 0},
        {12, 0, 0, 0},    {13, 1, 1000, 2}, {14, 1, 1000, 2}, {15, 0, 0, 0},   {16, 1, 100, 0},  {17, 1, 10000, 1},
        {18, 0, 0, 0},    {19, 0, 0, 0},    {20, 0, 100, 0},  {21, 0, 100, 0}, {22, 1, 5, 0},    {23, 1, 5, 0},
        {30, 1, 100, 0},  {31, 1, 10, 0},   {39, 0, 60, 0},
    };
    ASSERT_EQ(editor_new_event(EVENT_TRIGGER, YEAR), 0);
    ScenarioEvent& e = *editor_event();
    for (const Slot& s : printed) {
        SCOPED_TRACE("slot " + std::to_string(s.slot));
        TriggerCondition& c = e.trigger.conditions[s.slot];
        c = {-50, 0, 0};
        if (!editor_condition_pick(s.slot)) {
            // Not offered in the editor (or the countdown, which needs
            // another condition first): its range as stored.
            const TriggerConditionLimits& l = TRIGGER_CONDITION_LIMITS[s.slot];
            EXPECT_EQ(l.min_amount, s.min);
            EXPECT_EQ(l.max_amount, s.max);
            EXPECT_EQ(l.parameter_kind, s.parameter);
            continue;
        }
        EXPECT_EQ(c.amount, s.min) << "raised to the minimum";
        EXPECT_EQ(editor_condition_set_amount(30000), s.max > 0);
        EXPECT_EQ(c.amount, s.max > 0 ? s.max : s.min);
        if (s.max > 0) {
            EXPECT_TRUE(editor_condition_set_amount(-30000));
            EXPECT_EQ(c.amount, s.min);
        }
        editor_condition_step_parameter();
        if (s.parameter == 2) {
            EXPECT_EQ(c.parameter, 1) << "player 1 after any player";
        } else if (s.parameter == 1) {
            EXPECT_GT(c.parameter, 1) << "a good after every good";
        } else {
            EXPECT_EQ(c.parameter, 0);
        }
        c = {0, 0, 0};
    }
    // The date condition keeps the amount a stored file gave it and takes no
    // other.
    TriggerCondition& date = e.trigger.conditions[TRIGGER_COND_DATE];
    date = {0, 0, 0};
    ASSERT_TRUE(editor_condition_pick(TRIGGER_COND_DATE));
    EXPECT_EQ(date.amount, 0);
    EXPECT_FALSE(editor_condition_set_amount(1));
    EXPECT_EQ(date.amount, 0);
}

}  // namespace
}  // namespace vk
