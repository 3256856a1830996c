// The scenario editor's edits: the besieger's army held to 500, every
// popup's ranges, new events and their defaults, sort and delete, the
// message picker's filter, the trigger conditions and actions; an edited
// scenario saved and loaded again gives the same chunks byte for byte, and
// an event made in the editor fires in a game.
#include "missions/scenario_editor.h"

#include "buildings/lords.h"
#include "missions/message_library.h"
#include "missions/message_queue.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "missions/scenario_runtime.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/net_session.h"
#include "net/state_list.h"
#include "people/chimps.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_file_reader.h"
#include "support/map_files.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

void put_i32(std::vector<uint8_t>& out, int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}

// A library entry: kind, speech number, video, length, text and terminator.
void put_entry(std::vector<uint8_t>& out, int32_t kind, int32_t speech, const std::u16string& t) {
    put_i32(out, kind);
    if (kind == 0) return;
    put_i32(out, speech);
    put_i32(out, 0);
    put_i32(out, static_cast<int32_t>(t.size()));
    for (char16_t c : t) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

class ScenarioEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        held_type_ = scenario_type;
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        g_lords_state.set_cycle_counters(0, SCENARIO_NEW_YEAR);
    }
    void TearDown() override {
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        g_message_library.clear();
        scenario_type = held_type_;
        g_lords_state.set_cycle_counters(0, 0);
    }
    static ScenarioEvent& edited() { return *editor_event(); }
    static int32_t army_total() {
        int32_t t = 0;
        for (int32_t v : g_scenario.starting_troops) t += v;
        for (int32_t k = 0; k < 5; ++k) t += g_scenario.starting_siege[k];
        return t;
    }
    int32_t held_type_ = 0;
};

// The besieger's army: the slider of a troop row offers what the 500 leaves
// (total 480, value 30, maximum 200: 0..50); a typed value is lowered by the
// excess and held to its row's maximum; the sixth value of the second row
// counts for nothing.
TEST_F(ScenarioEditorTest, TheArmyNeverPassesFiveHundred) {
    Scenario& s = g_scenario;
    s.starting_troops[0] = 30;   // archers, row 20, maximum 200
    s.starting_troops[2] = 400;  // spearmen, row 22, maximum 400
    s.starting_siege[0] = 10;    // row 40
    s.starting_siege[4] = 20;    // row 44
    s.starting_troops[1] = 20;   // row 21
    s.starting_siege[5] = 5;     // tunnellers, row 45: not counted
    EXPECT_EQ(scenario_starting_troops_total(), 480);
    EXPECT_EQ(g_scenario_editor.troops_total, 480);
    EXPECT_EQ(editor_value_max(20), 50);
    EXPECT_EQ(editor_value_max(22), 400);  // 400 + 20 left, held to the row's 400
    EXPECT_EQ(editor_value_max(21), 40);   // 20 + 20
    EXPECT_EQ(editor_value_max(45), 5);    // its own maximum, whatever the total

    struct Case {
        int32_t row, typed, stored;
    };
    // Each case starts from the army above.
    const Case cases[] = {
        {20, 600, 50},   // 1050 in all: lowered by 550
        {20, 45, 45},    // 495: kept
        {20, -7, 0},     // below the range
        {22, 500, 400},  // 580 in all: lowered to 420, then the row's 400
        {45, 9, 5},      // the row's maximum
        {29, 100, 20},   // an empty row: what the 500 leaves
    };
    const Scenario start = s;
    for (const Case& c : cases) {
        s = start;
        ASSERT_TRUE(editor_set_value(c.row, c.typed)) << c.row;
        EXPECT_EQ(*editor_value_target(c.row), c.stored) << "row " << c.row << " typed " << c.typed;
        EXPECT_LE(army_total(), EDITOR_ARMY_TOTAL_MAX) << c.row;
    }
    // A second army: the rest 50, the spearmen typed 600 (650 in all) keep
    // 450 of the total rule and then the row's maximum 400.
    s = Scenario{};
    s.starting_troops[0] = 50;
    ASSERT_TRUE(editor_set_value(22, 600));
    EXPECT_EQ(s.starting_troops[2], 400);
    EXPECT_EQ(scenario_starting_troops_total(), 450);
    EXPECT_FALSE(editor_set_value(31, 5)) << "no such value row";
}

// The ranges of the start-value popups and the typed years.
TEST_F(ScenarioEditorTest, StartValuesAreHeldToTheirRanges) {
    struct Case {
        int32_t row, typed, stored;
        int32_t* target;
    };
    Scenario& s = g_scenario;
    const Case cases[] = {
        {0, 9999, 5000, &s.starting_goods[2]},      // wood
        {0, -1, 0, &s.starting_goods[2]},           //
        {1, 201, 200, &s.starting_goods[3]},        // hops
        {2, 1000, 1000, &s.starting_goods[4]},      // stone
        {11, 60000, 50000, &s.starting_goods[15]},  // gold
        {4, 300, 200, &s.starting_goods[8]},        // pitch
        {19, 250, 200, &s.starting_goods[24]},      // metal armour
        {30, 150, 100, &s.start_popularity},        // popularity
        {30, 64, 64, &s.start_popularity},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(editor_set_value(c.row, c.typed)) << c.row;
        EXPECT_EQ(*c.target, c.stored) << "row " << c.row << " typed " << c.typed;
    }
    EXPECT_EQ(editor_year_of_text("1234"), 1234);
    EXPECT_EQ(editor_year_of_text("abc"), 0) << "not a number";
    EXPECT_EQ(editor_year_of_text(""), 0);
    EXPECT_EQ(editor_year_of_text("-40"), 0);
    EXPECT_EQ(editor_year_of_text("99999"), 9999);

    // The month wraps and the calendar follows; a changed year moves it.
    s.start_month = 11;
    s.start_year = 1100;
    editor_next_start_month();
    EXPECT_EQ(s.start_month, 0);
    EXPECT_EQ(g_lords_state.game.scenario_month, 0);
    EXPECT_EQ(g_lords_state.game.scenario_year, 1100);
    g_scenario_editor.year_shown = 1100;
    editor_take_start_year(1250);
    EXPECT_EQ(s.start_year, 1250);
    EXPECT_EQ(g_lords_state.game.scenario_year, 1250);

    // The toggles.
    EXPECT_TRUE(editor_toggle_market_row(20));  // flour
    EXPECT_EQ(s.market_settings[16], 1);
    EXPECT_TRUE(editor_toggle_market_row(20));
    EXPECT_EQ(s.market_settings[16], 0);
    EXPECT_FALSE(editor_toggle_market_row(21));
    EXPECT_TRUE(editor_toggle_group(63));
    EXPECT_EQ(s.group_switches[63], 0);
    EXPECT_FALSE(editor_toggle_group(64)) << "past the group table";
    EXPECT_FALSE(editor_toggle_feature(7));
    EXPECT_FALSE(editor_toggle_panel_option(3));
    editor_set_buildings_top(100);
    EXPECT_EQ(g_scenario_editor.buildings_top, 64 - 19);
}

// Opening the scenario: 900 becomes 1066; a repeating invasion dated before
// the calendar takes its first year back.
TEST_F(ScenarioEditorTest, OpeningTheScenario) {
    Scenario& s = g_scenario;
    s.start_year = 900;
    g_lords_state.set_cycle_counters(5, 1120);
    ScenarioEvent v{};
    v.kind = EVENT_INVASION;
    v.year = 1110;
    v.month = 2;
    v.invasion.repeat_months = 12;
    v.invasion.first_year = 1102;
    s.events[0] = v;
    v.year = 1115;
    v.invasion.first_year = 0;  // none recorded: records its year
    s.events[1] = v;
    v.year = 1130;  // after the calendar: left
    v.invasion.first_year = 1101;
    s.events[2] = v;
    s.event_count = 3;
    g_scenario_editor.selected_row = 4;
    g_scenario_editor.list_top = 7;
    editor_open_scenario();
    EXPECT_EQ(s.start_year, 1066);
    EXPECT_EQ(g_scenario_editor.year_shown, 1066);
    EXPECT_EQ(g_scenario_editor.selected_row, -1);
    EXPECT_EQ(g_scenario_editor.list_top, 0);
    EXPECT_EQ(s.events[0].year, 1102);
    EXPECT_EQ(s.events[1].year, 1115);
    EXPECT_EQ(s.events[1].invasion.first_year, 1115);
    EXPECT_EQ(s.events[2].year, 1130);
}

// Sorting: January 1200 before March 1200; in one month invasions, then
// messages, then triggers; equal keys keep their order. Deleting moves the
// later events (and their condition results) down.
TEST_F(ScenarioEditorTest, SortAndDelete) {
    Scenario& s = g_scenario;
    const struct {
        int32_t year, month, kind, tag;
    } events[] = {
        {1200, 2, EVENT_MESSAGE, 0},  {1200, 0, EVENT_TRIGGER, 1},  {1200, 0, EVENT_MESSAGE, 2},
        {1200, 0, EVENT_INVASION, 3}, {1199, 11, EVENT_TRIGGER, 4}, {1200, 0, EVENT_MESSAGE, 5},
    };
    for (const auto& e : events) {
        ScenarioEvent v{};
        v.year = e.year;
        v.month = e.month;
        v.kind = e.kind;
        v.warned = static_cast<int16_t>(e.tag);
        s.condition_status[s.event_count][0] = e.tag;
        s.events[s.event_count++] = v;
    }
    scenario_sort_events();
    const int32_t order[] = {4, 3, 2, 5, 1, 0};  // sorted by hand
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.events[i].warned, order[i]) << i;
        EXPECT_EQ(s.condition_status[i][0], order[i]) << "results travel with their events";
    }
    ASSERT_TRUE(scenario_delete_event(1));
    EXPECT_EQ(s.event_count, 5);
    const int32_t left[] = {4, 2, 5, 1, 0};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s.events[i].warned, left[i]) << i;
        EXPECT_EQ(s.condition_status[i][0], left[i]) << i;
    }
    EXPECT_EQ(s.events[5].kind, EVENT_NONE) << "the freed place is cleared";
    EXPECT_FALSE(scenario_delete_event(5));
    EXPECT_FALSE(scenario_delete_event(-1));
    EXPECT_EQ(s.event_count, 5);
    ASSERT_TRUE(scenario_delete_event(4));
    EXPECT_EQ(s.event_count, 4);
}

// New events take the start date; the 201st is refused.
TEST_F(ScenarioEditorTest, NewEventsAndTheTwoHundredthLimit) {
    Scenario& s = g_scenario;
    s.start_month = 3;
    ASSERT_EQ(editor_new_event(EVENT_TRIGGER, 1150), 0);
    const ScenarioEvent& t = s.events[0];
    EXPECT_EQ(t.year, 1150);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.trigger.action, TRIGGER_ACTION_VICTORY);
    EXPECT_EQ(t.trigger.all_conditions, 1);
    EXPECT_EQ(t.trigger.conditions[TRIGGER_COND_DATE].on, 1);
    for (int32_t slot : {5, 6, 7, 17}) EXPECT_EQ(t.trigger.conditions[slot].parameter, 10) << slot;
    EXPECT_EQ(t.trigger.conditions[22].amount, 5);
    EXPECT_EQ(t.trigger.conditions[23].amount, 5);
    int32_t on = 0;
    for (const TriggerCondition& c : t.trigger.conditions) on += c.on;
    EXPECT_EQ(on, 1);
    EXPECT_EQ(g_scenario_editor.picker_mode, PICKER_TRIGGER_ACTION);

    ASSERT_EQ(editor_new_event(EVENT_INVASION, 1151), 1);
    EXPECT_EQ(s.events[1].invasion.lord, 0);
    EXPECT_EQ(s.events[1].invasion.repeat_months, 0);
    ASSERT_EQ(editor_new_event(EVENT_MESSAGE, 1152), 2);
    EXPECT_EQ(s.events[2].message, -1);
    EXPECT_EQ(g_scenario_editor.picker_mode, PICKER_MESSAGE_EVENT);
    EXPECT_EQ(g_scenario_editor.picker_message, -1);
    EXPECT_EQ(editor_new_event(7, 1152), -1) << "no such kind";

    while (s.event_count < SCENARIO_EVENTS) ASSERT_GE(editor_new_event(EVENT_TRIGGER, 1160), 0);
    EXPECT_EQ(editor_new_event(EVENT_TRIGGER, 1160), -1);
    EXPECT_EQ(editor_new_event(EVENT_MESSAGE, 1160), -1);
    EXPECT_EQ(s.event_count, SCENARIO_EVENTS);
}

// A new message event left without a message goes at OK; one with a
// message takes the typed year and is sorted into place.
TEST_F(ScenarioEditorTest, AMessageEventWithoutAMessageDisappears) {
    std::vector<uint8_t> lib;
    put_i32(lib, 3);
    put_entry(lib, SPEAKER_CIVIL, 4, u"Build more farms.");
    put_entry(lib, 0, 0, u"");
    put_entry(lib, SPEAKER_CIVIL, 2, u"The granary is low.");
    ASSERT_TRUE(g_message_library.load_from(lib.data(), lib.size(), "test.mlb"));
    Scenario& s = g_scenario;
    ASSERT_EQ(editor_new_event(EVENT_MESSAGE, 1070), 0);
    editor_message_confirm(1070);
    EXPECT_EQ(s.event_count, 0);

    ASSERT_EQ(editor_new_event(EVENT_TRIGGER, 1080), 0);
    ASSERT_EQ(editor_new_event(EVENT_MESSAGE, 1066), 1);
    EXPECT_FALSE(editor_choose_message(1)) << "an empty slot";
    EXPECT_FALSE(editor_choose_message(1000));
    ASSERT_TRUE(editor_choose_message(2));
    editor_message_confirm(1075);
    ASSERT_EQ(s.event_count, 2);
    EXPECT_EQ(s.events[0].kind, EVENT_MESSAGE);
    EXPECT_EQ(s.events[0].message, 2);
    EXPECT_EQ(s.events[0].year, 1075);
    EXPECT_TRUE(scenario_event_valid(s.events[0], true));
}

// A new scenario: 1066 from month 0 (the calendar too), no events, no goods
// or troops but the second row's sixth value, popularity 100; the picker
// as on a first opening and the start-year field reading "1066".
TEST_F(ScenarioEditorTest, ANewScenarioStartsIn1066WithTheFieldAndPickerReset) {
    Scenario& sc = g_scenario;
    sc.start_year = 1250;
    sc.start_month = 7;
    sc.starting_goods[3] = 40;
    sc.starting_troops[2] = 9;
    sc.starting_siege[1] = 4;
    sc.starting_siege[5] = 6;
    sc.start_popularity = 55;
    sc.group_switches[2] = 0;
    ScenarioEvent win{};
    win.kind = EVENT_TRIGGER;
    win.year = 1250;
    win.trigger.action = TRIGGER_ACTION_VICTORY;
    ASSERT_TRUE(scenario_add_event(win));
    ScenarioEditor& e = g_scenario_editor;
    e.picker_category = PICKER_LORDS;
    e.picker_sub = 3;
    e.picker_mood = 2;
    e.picker_count = 5;
    e.picker_list[0] = 17;
    e.picker_top = 4;
    e.picker_row = 2;
    e.picker_message = 17;
    g_edit_fields.set_text_field(10, "1250");

    scenario_new();
    EXPECT_EQ(sc.start_year, 1066);
    EXPECT_EQ(sc.start_month, 0);
    EXPECT_EQ(g_lords_state.game.scenario_year, 1066);
    EXPECT_EQ(g_lords_state.game.scenario_month, 0);
    EXPECT_EQ(sc.event_count, 0);
    EXPECT_EQ(sc.starting_goods[3], 0);
    EXPECT_EQ(sc.starting_troops[2], 0);
    EXPECT_EQ(sc.starting_siege[1], 0);
    EXPECT_EQ(sc.starting_siege[5], 6);
    EXPECT_EQ(sc.start_popularity, 100);
    EXPECT_EQ(sc.group_switches[2], 1);
    EXPECT_STREQ(g_edit_fields.text_field_text(10), "1066");
    EXPECT_EQ(e.picker_category, 3);
    EXPECT_EQ(e.picker_sub, 1);
    EXPECT_EQ(e.picker_mood, 0);
    EXPECT_EQ(e.picker_count, 0);
    EXPECT_EQ(e.picker_list[0], 0);
    EXPECT_EQ(e.picker_top, 0);
    EXPECT_EQ(e.picker_row, -1);
    EXPECT_EQ(e.picker_message, -1);
    g_edit_fields.set_text_field(10, "1066");
}

// The picker: the filter of each speaker kind, the list by speech number,
// the chosen message kept in sight.
TEST_F(ScenarioEditorTest, TheMessagePickerFiltersBySpeaker) {
    struct Case {
        int32_t kind, category, sub, mood;
    };
    const Case cases[] = {
        {1, 0, -1, -1}, {3, 2, -1, -1}, {5, 4, 0, 0},   {12, 4, 1, 3},  {18, 4, 3, 1},
        {21, 3, 1, -1}, {22, 3, 1, -1}, {23, 3, 2, -1}, {24, 3, 2, -1},
    };
    ScenarioEditor& e = g_scenario_editor;
    for (const Case& c : cases) {
        e.picker_sub = e.picker_mood = -1;
        editor_set_message_filter(c.kind);
        EXPECT_EQ(e.picker_category, c.category) << c.kind;
        if (c.sub >= 0) {
            EXPECT_EQ(e.picker_sub, c.sub) << c.kind;
        }
        if (c.mood >= 0) {
            EXPECT_EQ(e.picker_mood, c.mood) << c.kind;
        }
        if (c.kind != 21 && c.kind != 24) {
            EXPECT_EQ(editor_filter_speaker_kind(), c.kind) << c.kind;
        }
    }

    // Fifteen military messages with speech numbers 15 down to 1, one civil.
    std::vector<uint8_t> lib;
    put_i32(lib, 16);
    for (int32_t i = 0; i < 15; ++i) put_entry(lib, SPEAKER_MILITARY, 15 - i, u"To arms!");
    put_entry(lib, SPEAKER_CIVIL, 1, u"Taxes are due.");
    ASSERT_TRUE(g_message_library.load_from(lib.data(), lib.size(), "test.mlb"));
    e.picker_category = PICKER_ADVISERS;
    e.picker_sub = 2;
    e.picker_visible = PICKER_ROWS_EVENT;
    editor_filter_messages();
    ASSERT_EQ(e.picker_count, 15);
    for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(e.picker_list[i], 14 - i) << "by speech number";
    // Message 2 (speech 13) is 13th: the last visible row with the list scrolled.
    e.picker_message = 2;
    editor_show_chosen_message();
    EXPECT_EQ(e.picker_top, 4);
    EXPECT_EQ(e.picker_row, 8);
    e.picker_message = 12;  // 3rd
    editor_show_chosen_message();
    EXPECT_EQ(e.picker_top, 0);
    EXPECT_EQ(e.picker_row, 2);
    // The civil advisers' list does not hold it: no row.
    editor_filter_sub(1);
    EXPECT_EQ(e.picker_count, 1);
    EXPECT_EQ(e.picker_row, -1);
    // Lords: the adviser's sub is kept in range; choosing advisers again
    // from lord 0 or 3 gives the civil adviser.
    editor_filter_category(PICKER_LORDS);
    editor_filter_sub(3);
    EXPECT_EQ(e.picker_sub, 3);
    editor_filter_category(PICKER_ADVISERS);
    EXPECT_EQ(e.picker_sub, 1);
    editor_picker_scroll(100);
    EXPECT_EQ(e.picker_top, 0);
    EXPECT_FALSE(editor_picker_pick_row(1)) << "past the list";
    EXPECT_TRUE(editor_picker_pick_row(0));
    EXPECT_EQ(e.picker_message, 15);
}

// A new trigger shows the date condition; switching gold on and pressing
// OK leaves only gold. Amounts are held to their slots' ranges.
TEST_F(ScenarioEditorTest, TriggerConditions) {
    ASSERT_EQ(editor_new_event(EVENT_TRIGGER, 1100), 0);
    TriggerCondition* c = edited().trigger.conditions;
    EXPECT_FALSE(editor_condition_pick(TRIGGER_COND_COUNTDOWN)) << "nothing for the countdown to count";
    EXPECT_FALSE(editor_condition_pick(16)) << "not offered";
    EXPECT_FALSE(editor_condition_pick(18)) << "not offered";
    ASSERT_TRUE(editor_condition_pick(TRIGGER_COND_GOLD));
    EXPECT_EQ(c[TRIGGER_COND_GOLD].amount, 1) << "raised to the minimum";
    EXPECT_TRUE(editor_condition_set_amount(30000));
    EXPECT_EQ(c[TRIGGER_COND_GOLD].amount, 25000);
    EXPECT_TRUE(editor_condition_set_amount(-3));
    EXPECT_EQ(c[TRIGGER_COND_GOLD].amount, 1);
    EXPECT_TRUE(editor_condition_set_amount(500));
    editor_conditions_confirm();
    EXPECT_EQ(c[TRIGGER_COND_DATE].on, 0);
    EXPECT_EQ(c[TRIGGER_COND_GOLD].on, 1);

    ASSERT_TRUE(editor_condition_pick(TRIGGER_COND_POPULATION));
    EXPECT_EQ(c[TRIGGER_COND_POPULATION].amount, 10);
    ASSERT_TRUE(editor_condition_pick(TRIGGER_COND_NO_WOLVES));
    EXPECT_FALSE(editor_condition_set_amount(5)) << "no amount";
    ASSERT_TRUE(editor_condition_pick(TRIGGER_COND_COUNTDOWN));
    EXPECT_TRUE(editor_condition_set_amount(61));
    EXPECT_EQ(c[TRIGGER_COND_COUNTDOWN].amount, 60);

    // A goods parameter steps from "all goods" to the cycle's second good,
    // and after the last back to the first; a player's wraps 4 to 0.
    ASSERT_TRUE(editor_condition_pick(TRIGGER_COND_FOOD));
    c[TRIGGER_COND_FOOD].parameter = 0;
    editor_condition_step_parameter();
    EXPECT_EQ(c[TRIGGER_COND_FOOD].parameter, 11);
    c[TRIGGER_COND_FOOD].parameter = 24;
    editor_condition_step_parameter();
    EXPECT_EQ(c[TRIGGER_COND_FOOD].parameter, 10);
    ASSERT_TRUE(editor_condition_pick(TRIGGER_COND_UNITS_LOST));
    c[TRIGGER_COND_UNITS_LOST].parameter = 4;
    editor_condition_step_parameter();
    EXPECT_EQ(c[TRIGGER_COND_UNITS_LOST].parameter, 0);
    editor_condition_step_parameter();
    EXPECT_EQ(c[TRIGGER_COND_UNITS_LOST].parameter, 1);

    // A right click within 1000 ms of an amount-slider change keeps the slot.
    g_scenario_editor.slider_time = 5000;
    EXPECT_FALSE(editor_condition_switch_off(TRIGGER_COND_GOLD, 5999));
    EXPECT_EQ(c[TRIGGER_COND_GOLD].on, 1);
    EXPECT_TRUE(editor_condition_switch_off(TRIGGER_COND_GOLD, 6000));
    EXPECT_EQ(c[TRIGGER_COND_GOLD].on, 0);
    editor_toggle_all_conditions();
    EXPECT_EQ(edited().trigger.all_conditions, 0);
    EXPECT_TRUE(scenario_event_valid(edited(), true));
}

// Choosing an action resets the message and the repeats; counts and the
// repeat sliders are held to their ranges.
TEST_F(ScenarioEditorTest, TriggerActionsAndTheirRanges) {
    ASSERT_EQ(editor_new_event(EVENT_TRIGGER, 1100), 0);
    ScenarioEvent& e = edited();
    EXPECT_FALSE(editor_trigger_set_action(6)) << "not offered";
    EXPECT_FALSE(editor_trigger_set_action(23));
    EXPECT_FALSE(editor_trigger_set_action(31));
    struct Case {
        int32_t action, typed, stored;
    };
    const Case cases[] = {
        {TRIGGER_ACTION_PLAGUE, 0, 1},
        {TRIGGER_ACTION_PLAGUE, 11, 10},
        {TRIGGER_ACTION_BANDITS, 51, 50},
        {TRIGGER_ACTION_ARCHERS, 50, 50},
        {TRIGGER_ACTION_BREAD_STOLEN, 150, 100},
        {TRIGGER_ACTION_FIRE, 4, 4},
        {TRIGGER_ACTION_RELEASE_WOLF_PACKS, 12, 10},
        {TRIGGER_ACTION_WOLVES, -2, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(editor_trigger_set_action(c.action)) << c.action;
        EXPECT_GE(e.message, 1) << "a count starts at 1";
        ASSERT_TRUE(editor_trigger_set_count(c.typed));
        EXPECT_EQ(e.message, c.stored) << c.action << " typed " << c.typed;
        EXPECT_TRUE(scenario_event_valid(e, true)) << c.action;
    }
    ASSERT_TRUE(editor_trigger_set_action(TRIGGER_ACTION_MESSAGE_THEN_DEFEAT));
    EXPECT_EQ(e.message, -1);
    EXPECT_EQ(e.trigger.repeat_delay, 0);
    EXPECT_EQ(e.trigger.repeats_left, 10);
    EXPECT_FALSE(editor_trigger_set_count(5)) << "no count";
    ASSERT_TRUE(editor_trigger_set_action(TRIGGER_ACTION_FAIR));
    EXPECT_EQ(e.message, 0);
    EXPECT_TRUE(trigger_action_repeats(TRIGGER_ACTION_FAIR));
    EXPECT_FALSE(trigger_action_repeats(TRIGGER_ACTION_VICTORY));
    EXPECT_TRUE(editor_trigger_set_delay(99));
    EXPECT_EQ(e.trigger.repeat_delay, 60);
    EXPECT_TRUE(editor_trigger_set_repeats(0));
    EXPECT_EQ(e.trigger.repeats_left, 1);
    EXPECT_TRUE(editor_trigger_set_repeats(12));
    EXPECT_EQ(e.trigger.repeats_left, 10);
    EXPECT_TRUE(scenario_event_valid(e, true));
}

// An invasion: each slot offers what the 500 leaves; the lord and the
// repeat interval are held; OK writes the total and the first year.
TEST_F(ScenarioEditorTest, InvasionsNeverPassFiveHundred) {
    ASSERT_EQ(editor_new_event(EVENT_INVASION, 1100), 0);
    ScenarioEvent& e = edited();
    EXPECT_EQ(editor_invasion_troop_max(0), 200);
    EXPECT_EQ(editor_invasion_troop_max(6), 50);
    EXPECT_EQ(editor_invasion_troop_max(9), 10);
    ASSERT_TRUE(editor_invasion_set_troop(0, 250));
    EXPECT_EQ(e.invasion.troops[0], 200);
    for (int32_t slot : {2, 4, 14}) ASSERT_TRUE(editor_invasion_set_troop(slot, 200));
    // 200 + 200 + 100 (the macemen's most) + 0: the 500 is reached at 500.
    EXPECT_EQ(e.invasion.troops[2], 200);
    EXPECT_EQ(e.invasion.troops[4], 100);
    EXPECT_EQ(e.invasion.troops[14], 0);
    EXPECT_EQ(editor_invasion_total(), 500);
    for (int32_t slot = 0; slot < 15; ++slot)
        EXPECT_EQ(editor_invasion_troop_max(slot), e.invasion.troops[slot]) << "a full invasion, slot " << slot;
    EXPECT_EQ(editor_invasion_troop_max(16), 0);
    EXPECT_FALSE(editor_invasion_set_troop(16, 1));
    editor_invasion_set_lord(7);
    EXPECT_EQ(e.invasion.lord, 3);
    ASSERT_TRUE(editor_invasion_set_repeat(130));
    EXPECT_EQ(e.invasion.repeat_months, 120);
    ASSERT_TRUE(editor_invasion_set_repeat(-4));
    EXPECT_EQ(e.invasion.repeat_months, 0);
    editor_invasion_confirm(1111);
    const ScenarioEvent& v = g_scenario.events[0];
    EXPECT_EQ(v.year, 1111);
    EXPECT_EQ(v.invasion.first_year, 1111);
    EXPECT_EQ(v.message, 500);
    EXPECT_TRUE(scenario_event_valid(v, true));
}

// The scenario's chunks of the saved-data table, by id.
constexpr uint16_t SCENARIO_CHUNKS[] = {1089, 1056, 1057, 1058, 1059, 1067, 1060, 1061, 1073,
                                        1085, 1086, 1087, 1088, 1062, 1063, 1064, 1065};

std::vector<uint8_t> chunk_bytes(uint16_t id) {
    const SaveChunkTable& t = g_save_chunk_table;
    for (int32_t i = 0; i < t.count; ++i)
        if (t.entries[i].id == id) {
            const auto* p = static_cast<const uint8_t*>(t.entries[i].target);
            return std::vector<uint8_t>(p, p + t.entries[i].size);
        }
    return {};
}

class EditedScenarioFiles : public test::ScratchFolder {
protected:
    void SetUp() override {
        test::ScratchFolder::SetUp();
        held_mode_ = g_game_facts.game_mode;
        held_type_ = scenario_type;
        held_slot_ = g_net_session.local_slot;
        g_world_map.reset_world_for_new_map();
        g_world_map.set_playable_size(160);
        clear_all_chimps();
        g_lords_state.clear_lord_records();
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        std::vector<uint8_t> lib;
        put_i32(lib, 2);
        put_entry(lib, SPEAKER_CIVIL, 1, u"Welcome to the valley.");
        put_entry(lib, SPEAKER_MILITARY, 2, u"The enemy gathers.");
        ASSERT_TRUE(g_message_library.load_from(lib.data(), lib.size(), "test.mlb"));
    }
    void TearDown() override {
        scenario_clear();
        g_scenario_editor = ScenarioEditor{};
        g_message_library.clear();
        g_lords_state.clear_lord_records();
        g_world_map.reset_world_for_new_map();
        g_scenario_runtime = ScenarioRuntime{};
        g_message_queue = MessageQueue{};
        g_game_notices.clear();
        g_game_facts.game_mode = held_mode_;
        scenario_type = held_type_;
        g_net_session.local_slot = held_slot_;
        test::ScratchFolder::TearDown();
    }

    // A scenario made through the editor's edits: start values, allowed
    // goods and buildings, a message, an invasion and a gold trigger.
    static void edit_scenario() {
        Scenario& s = g_scenario;
        scenario_type = 1;  // invasion map
        s.start_year = 1180;
        editor_open_scenario();
        editor_next_start_month();
        editor_take_start_year(1190);
        ASSERT_TRUE(editor_set_value(0, 300));    // wood
        ASSERT_TRUE(editor_set_value(11, 2500));  // gold
        ASSERT_TRUE(editor_set_value(EDITOR_VALUE_POPULARITY, 70));
        ASSERT_TRUE(editor_toggle_market_row(5));  // wheat
        ASSERT_TRUE(editor_toggle_group(12));      // barracks off
        ASSERT_TRUE(editor_toggle_feature(3));
        ASSERT_TRUE(editor_toggle_panel_option(1));
        ASSERT_EQ(editor_new_event(EVENT_MESSAGE, 1190), 0);
        ASSERT_TRUE(editor_choose_message(0));
        editor_message_confirm(1190);
        ASSERT_GE(editor_new_event(EVENT_INVASION, 1191), 0);
        ASSERT_TRUE(editor_invasion_set_troop(2, 40));
        editor_invasion_set_lord(2);
        ASSERT_TRUE(editor_invasion_set_repeat(6));
        editor_invasion_confirm(1192);
        ASSERT_GE(editor_new_event(EVENT_TRIGGER, 1190), 0);
        ASSERT_TRUE(editor_condition_pick(TRIGGER_COND_GOLD));
        ASSERT_TRUE(editor_condition_set_amount(3000));
        editor_conditions_confirm();
        ASSERT_TRUE(editor_trigger_set_action(TRIGGER_ACTION_VICTORY));
        editor_trigger_confirm(1190);
        ASSERT_EQ(s.event_count, 3);
    }

    int32_t held_mode_ = 0, held_type_ = 0, held_slot_ = 1;
};

// Saved and loaded again, the edited scenario's chunks are the same bytes,
// and the file written again is the same file.
TEST_F(EditedScenarioFiles, SavedAndLoadedTheChunksAreTheSameBytes) {
    ASSERT_NO_FATAL_FAILURE(edit_scenario());
    std::vector<std::vector<uint8_t>> before;
    for (uint16_t id : SCENARIO_CHUNKS) {
        before.push_back(chunk_bytes(id));
        ASSERT_FALSE(before.back().empty()) << id;
    }
    auto writer = std::make_unique<SaveFileReader>();
    std::vector<uint8_t> first, second;
    ASSERT_EQ(writer->build_saved_game(g_save_chunk_table, first), SAVE_OK);

    scenario_clear();
    g_scenario.start_year = 1300;
    ASSERT_EQ(writer->load_saved_game_from(first.data(), first.size(), g_save_chunk_table), SAVE_OK);
    for (size_t i = 0; i < std::size(SCENARIO_CHUNKS); ++i)
        EXPECT_EQ(chunk_bytes(SCENARIO_CHUNKS[i]), before[i]) << "chunk " << SCENARIO_CHUNKS[i];
    EXPECT_EQ(g_scenario.start_year, 1190);
    EXPECT_EQ(g_scenario.start_month, 1);
    EXPECT_EQ(g_scenario.events[2].invasion.troops[2], 40);

    auto rewriter = std::make_unique<SaveFileReader>();
    rewriter->game = writer->game;
    ASSERT_EQ(rewriter->build_saved_game(g_save_chunk_table, second), SAVE_OK);
    EXPECT_TRUE(first == second) << "the file written again differs";
}

// The gold trigger made in the editor, saved with the map and started as a
// custom scenario, wins the game once the lord holds the gold; the message
// made beside it is spoken at its month.
TEST_F(EditedScenarioFiles, AnEventMadeInTheEditorFiresInAGame) {
    ASSERT_NO_FATAL_FAILURE(edit_scenario());
    test::write_running_tables("maps/edited.map", {.name = "edited", .scenario_type = 1});
    scenario_clear();
    g_net_session.local_slot = 1;
    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    ASSERT_EQ(scenario_start_map("edited.map"), SAVE_OK);
    ASSERT_EQ(g_scenario.event_count, 3);
    EXPECT_EQ(g_lords_state.game.scenario_year, 1190);
    EXPECT_EQ(g_lords_state.game.scenario_month, 1);
    LordsState& l = g_lords_state;
    g_lord_records[1].goods[GOOD_GOLD] = 2999;
    auto tick = [&l] {
        if (++l.phase >= 200) l.phase = 0;
        l.update_cycle_flags(l.phase == 0 ? 1 : 0, l.phase);
        scenario_tick();
    };
    for (int32_t t = 0; t < 60; ++t) tick();
    EXPECT_EQ(g_lord_records[1].outcome, 0) << "2999 gold is not enough";
    EXPECT_EQ(g_scenario.events[0].kind, EVENT_MESSAGE);
    EXPECT_EQ(g_scenario.events[0].fired, 1) << "the message of the start month";
    g_lord_records[1].goods[GOOD_GOLD] = 3000;
    for (int32_t t = 0; t < 60; ++t) tick();
    EXPECT_EQ(g_lord_records[1].outcome, 1) << "the editor's gold trigger won the game";
    EXPECT_EQ(g_scenario.victory_kind, 2);
}

}  // namespace
}  // namespace vk
