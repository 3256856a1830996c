#include "missions/availability.h"

#include "missions/scenario.h"
#include "ui/editor_menus.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

class AvailabilityTest : public ::testing::Test {
protected:
    std::unique_ptr<Scenario> s = std::make_unique<Scenario>();
    void SetUp() override { g_screen_state = ScreenState{}; }
    void TearDown() override {
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
        g_game_facts.editor_scenario_map = 0;
    }
    void mode(int32_t m, int32_t screen = SCREEN_GAME) {
        g_game_facts.game_mode = m;
        g_screen_state.screen = screen;
        publish_game_facts();
    }
};

TEST_F(AvailabilityTest, WithEverySwitchOffNothingIsBuiltYetTheMainPagesOpen) {
    scenario_reset_availability(*s);
    EXPECT_EQ(s->group_count, 64);
    mode(GAME_MODE_CUSTOM);
    for (int32_t code : {25, 46, 52, 60, 80, 110, 140, 190, 330}) EXPECT_EQ(may_build(*s, code), 0) << code;
    for (int32_t page : {0, 5, 9, 10, 20, 25, 28, 30, 40}) EXPECT_EQ(may_use_item(*s, page), 1) << page;
    for (int32_t page : {11, 12, 13, 14, 15, 17, 33}) EXPECT_EQ(may_use_item(*s, page), 0) << page;
    // Codes that no row names stay allowed.
    EXPECT_EQ(may_build(*s, 39), 1);
    EXPECT_EQ(may_build(*s, 349), 1);
    // Outside the tables: refused.
    EXPECT_EQ(may_build(*s, 350), 0);
    EXPECT_EQ(may_build(*s, -1), 0);
    EXPECT_EQ(may_use_item(*s, 49), 0);
    EXPECT_EQ(may_use_item(*s, -3), 0);
}

TEST_F(AvailabilityTest, ARowAllowsItsCodesAndOpensItsPages) {
    s->group_switches[15] = 1;  // wooden gates
    scenario_reset_availability(*s);
    mode(GAME_MODE_TUTORIAL);
    for (int32_t code = 140; code <= 143; ++code) EXPECT_EQ(may_build(*s, code), 1);
    EXPECT_EQ(may_build(*s, 144), 1);  // no row names it
    EXPECT_EQ(may_build(*s, 102), 0);
    EXPECT_EQ(may_use_item(*s, 12), 1);
    EXPECT_EQ(may_use_item(*s, 17), 1);
    EXPECT_EQ(may_use_item(*s, 14), 0);
    // The same scenario on another screen, or in another mode, opens everything.
    mode(GAME_MODE_TUTORIAL, SCREEN_GAME_INFO);
    EXPECT_EQ(may_use_item(*s, 14), 1);
    mode(GAME_MODE_MILITARY);
    EXPECT_EQ(may_use_item(*s, 14), 1);
}

TEST_F(AvailabilityTest, AKeepRowSwitchesTheFirstFeatureOnAndLeavesItOn) {
    s->group_switches[2] = 1;
    scenario_reset_availability(*s);
    EXPECT_EQ(s->feature_switches[0], 1);
    EXPECT_EQ(s->feature_switches[1], 0);
    s->group_switches[2] = 0;
    scenario_reset_availability(*s);
    EXPECT_EQ(s->feature_switches[0], 1);
    mode(GAME_MODE_CUSTOM);
    EXPECT_EQ(may_build(*s, 62), 0);
}

TEST_F(AvailabilityTest, FixedRulesOfTheOtherModes) {
    scenario_reset_availability(*s);  // every switch off: the fixed rules must not read it
    mode(GAME_MODE_MILITARY);
    struct Case {
        int32_t mission, code, allowed;
    };
    const Case campaign[] = {{14, 190, 1}, {14, 194, 1}, {14, 193, 0}, {15, 193, 1}, {12, 190, 0},
                             {17, 192, 0}, {18, 192, 1}, {20, 191, 0}, {21, 191, 1}, {1, 52, 1}};
    for (const Case& c : campaign) {
        g_game_facts.mission = c.mission;
        EXPECT_EQ(may_build(*s, c.code), c.allowed) << c.mission << " " << c.code;
    }
    mode(GAME_MODE_MULTIPLAYER);
    EXPECT_EQ(may_build(*s, 78), 0);
    EXPECT_EQ(may_build(*s, 190), 1);
    mode(GAME_MODE_MAP_EDITOR);
    EXPECT_EQ(may_build(*s, 60), 1);
    g_game_facts.editor_scenario_map = 1;
    EXPECT_EQ(may_build(*s, 59), 1);  // the keeps' neighbours are not held back
    EXPECT_EQ(may_build(*s, 60), 0);
    EXPECT_EQ(may_build(*s, 62), 1);
    EXPECT_EQ(may_build(*s, 64), 0);
    EXPECT_EQ(may_build(*s, 65), 1);
    for (int32_t m : {int32_t{GAME_MODE_ECONOMIC}, int32_t{GAME_MODE_SCENARIO_EDITOR}, int32_t{9}}) {
        mode(m);
        EXPECT_EQ(may_build(*s, 78), 1);
        EXPECT_EQ(may_build(*s, 191), 1);
    }
}

// The table of building groups row by row: its label (a building name of
// text group 8), the build codes it allows and the build-menu pages it opens.
// Each row is switched on alone; it must allow its own codes and open its own
// pages, and every code and page another row names must stay shut.
struct GroupRow {
    int32_t label;
    std::vector<int32_t> codes;
    std::vector<int32_t> pages;  // 49: the keep rows' page past the page flags
};

const std::vector<GroupRow>& printed_group_rows() {
    static const std::vector<GroupRow> rows = {
        {32, {60}, {49}},
        {33, {61}, {49}},
        {34, {62}, {49}},
        {35, {63}, {49}},
        {36, {64}, {49}},
        {21, {110}, {11}},
        {22, {111}, {11}},
        {23, {112}, {11}},
        {24, {113}, {11}},
        {25, {114}, {11}},
        {12, {25, 26, 27}, {}},
        {15, {46}, {}},
        {10, {86}, {}},
        {9, {87}, {}},
        {8, {81}, {}},
        {27, {140, 141, 142, 143}, {17, 12}},
        {29, {102}, {12}},
        {91, {101}, {12}},
        {31, {106, 107}, {12}},
        {30, {105}, {12}},
        {16, {148}, {12}},
        {17, {98}, {12}},
        {204, {99}, {12}},
        {279, {312}, {12}},
        {11, {65}, {14}},
        {66, {88}, {14}},
        {67, {89}, {14}},
        {139, {180}, {14}},
        {47, {330}, {}},
        {134, {190}, {}},
        {135, {191}, {}},
        {136, {192}, {}},
        {137, {193}, {}},
        {138, {194}, {}},
        {133, {210}, {14}},
        {197, {211}, {14}},
        {45, {52}, {}},
        {41, {56, 55}, {}},
        {43, {90}, {}},
        {44, {91}, {}},
        {49, {77}, {}},
        {51, {83}, {}},
        {52, {84}, {}},
        {53, {85}, {}},
        {54, {50}, {}},
        {55, {82}, {}},
        {62, {78}, {}},
        {58, {70}, {}},
        {59, {72}, {}},
        {60, {71}, {}},
        {61, {73}, {}},
        {46, {80}, {}},
        {48, {74}, {}},
        {56, {75}, {}},
        {57, {76}, {}},
        {64, {92}, {}},
        {42, {51}, {}},
        {39, {54}, {}},
        {65, {93}, {}},
        {101, {95}, {}},
        {102, {96}, {}},
        {103, {97}, {}},
        {93, {120, 122, 123, 121, 160, 166, 169, 175}, {15}},
        {125, {177, 176}, {33}},
    };
    return rows;
}

TEST_F(AvailabilityTest, EachRowOfTheGroupTableAllowsItsCodesAndOpensItsPages) {
    const std::vector<GroupRow>& rows = printed_group_rows();
    ASSERT_EQ(rows.size(), 64u);
    // Every code and page some row names, and the pages only the rows open.
    std::vector<int32_t> named_codes;
    for (const GroupRow& r : rows) named_codes.insert(named_codes.end(), r.codes.begin(), r.codes.end());
    const int32_t row_pages[] = {11, 12, 14, 15, 17, 33};
    mode(GAME_MODE_CUSTOM);
    for (size_t j = 0; j < rows.size(); ++j) {
        SCOPED_TRACE("row " + std::to_string(j));
        const GroupRow& r = rows[j];
        // The editor's list shows the row by its label.
        EXPECT_EQ(AVAILABILITY_GROUP_TABLE[j][0], r.label);
        s = std::make_unique<Scenario>();
        s->group_switches[j] = 1;
        scenario_reset_availability(*s);
        EXPECT_EQ(s->group_count, 64);
        for (int32_t code : named_codes) {
            const bool own = std::find(r.codes.begin(), r.codes.end(), code) != r.codes.end();
            EXPECT_EQ(may_build(*s, code), own ? 1 : 0) << "code " << code;
        }
        for (int32_t page : row_pages) {
            const bool own = std::find(r.pages.begin(), r.pages.end(), page) != r.pages.end();
            EXPECT_EQ(may_use_item(*s, page), own ? 1 : 0) << "page " << page;
        }
        const bool keep_row = std::find(r.pages.begin(), r.pages.end(), 49) != r.pages.end();
        EXPECT_EQ(s->feature_switches[0], keep_row ? 1 : 0);
        // The pages that are open whatever the switches say.
        for (int32_t page : {0, 9, 10, 20, 25, 28, 30, 40}) EXPECT_EQ(may_use_item(*s, page), 1) << "page " << page;
        for (int32_t page : {13, 16, 18, 19, 21, 48}) EXPECT_EQ(may_use_item(*s, page), 0) << "page " << page;
    }
    // The row after the last ends the table.
    EXPECT_EQ(AVAILABILITY_GROUP_TABLE[64][0], -1);
    // With every switch on, every named code is allowed and every row's page opens.
    s = std::make_unique<Scenario>();
    for (size_t j = 0; j < rows.size(); ++j) s->group_switches[j] = 1;
    scenario_reset_availability(*s);
    for (int32_t code : named_codes) EXPECT_EQ(may_build(*s, code), 1) << code;
    for (int32_t page : row_pages) EXPECT_EQ(may_use_item(*s, page), 1) << page;
}

// The military campaign opens the siege engines with the missions: each code
// on either side of its first mission.
TEST_F(AvailabilityTest, TheCampaignsEnginesOpenAtTheirMissions) {
    scenario_reset_availability(*s);
    mode(GAME_MODE_MILITARY);
    struct Case {
        int32_t code, first_mission;
    };
    for (const Case& c : {Case{190, 13}, Case{194, 13}, Case{193, 15}, Case{192, 18}, Case{191, 21}}) {
        g_game_facts.mission = c.first_mission - 1;
        EXPECT_EQ(may_build(*s, c.code), 0) << c.code;
        g_game_facts.mission = c.first_mission;
        EXPECT_EQ(may_build(*s, c.code), 1) << c.code;
    }
    // The engines' neighbours are not held back.
    g_game_facts.mission = 1;
    for (int32_t code : {189, 195}) EXPECT_EQ(may_build(*s, code), 1) << code;
}

// Event bytes by offset (the stored layout).
uint8_t* raw(ScenarioEvent& e) { return reinterpret_cast<uint8_t*>(&e); }
void put32(ScenarioEvent& e, int32_t at, int32_t v) { std::memcpy(raw(e) + at, &v, 4); }
int32_t get32(ScenarioEvent& e, int32_t at) {
    int32_t v;
    std::memcpy(&v, raw(e) + at, 4);
    return v;
}

TEST_F(AvailabilityTest, OldFilesGetMonthsTheFortySlotTriggersAndTheSwitchesOn) {
    s->event_count = 3;
    put32(s->events[0], 8, 1);  // invasion repeating every 2 (years)
    put32(s->events[0], 96, 2);
    put32(s->events[1], 8, 3);                         // trigger in the old layout
    put32(s->events[1], 28 + 0 * 4, 0x101);            // flag 0: low byte 1 -> on
    put32(s->events[1], 28 + 4 * 4, 0x100);            // flag 4: low byte 0 -> off
    put32(s->events[1], 28 + 19 * 4, 1);               // flag 19 on
    const uint8_t record4[4] = {0x10, 0x27, 9, 0xEE};  // amount 10000, parameter 9
    std::memcpy(raw(s->events[1]) + 108 + 4 * 4, record4, 4);
    const uint8_t record19[4] = {5, 0, 2, 0xEE};
    std::memcpy(raw(s->events[1]) + 108 + 19 * 4, record19, 4);
    put32(s->events[2], 8, 1);  // invasion without a repeat
    scenario_apply_upgrades(*s, 152);

    EXPECT_EQ(get32(s->events[0], 96), 24);
    EXPECT_EQ(get32(s->events[2], 96), 0);
    for (int16_t v : s->panel_options) EXPECT_EQ(v, 1);
    for (int16_t v : s->feature_switches) EXPECT_EQ(v, 1);
    const uint8_t* c = raw(s->events[1]) + 28;
    // Slot 4: the amount and parameter carried, off; slot 19 on; the date
    // slot 0 was on beside slot 19, so it is switched off.
    EXPECT_EQ(c[4 * 4 + 0], 0x10);
    EXPECT_EQ(c[4 * 4 + 1], 0x27);
    EXPECT_EQ(c[4 * 4 + 2], 9);
    EXPECT_EQ(c[4 * 4 + 3], 0);
    EXPECT_EQ(c[19 * 4 + 0], 5);
    EXPECT_EQ(c[19 * 4 + 2], 2);
    EXPECT_EQ(c[19 * 4 + 3], 1);
    EXPECT_EQ(c[0 * 4 + 3], 0);
    for (int32_t k = 20; k < 40; ++k) EXPECT_EQ(c[k * 4 + 3], 0) << k;
}

TEST_F(AvailabilityTest, CurrentFilesOnlyLoseTheDateConditionBesideAnother) {
    s->event_count = 2;
    for (ScenarioEvent& e : s->events) put32(e, 8, 3);
    raw(s->events[0])[28 + 3] = 1;          // date on
    raw(s->events[0])[28 + 4 * 4 + 3] = 1;  // gold on
    raw(s->events[1])[28 + 3] = 1;          // date alone
    raw(s->events[2])[28 + 3] = 1;          // past the event count: untouched
    raw(s->events[2])[28 + 4 * 4 + 3] = 1;
    put32(s->events[1], 96, 7);
    scenario_apply_upgrades(*s, 156);
    EXPECT_EQ(raw(s->events[0])[28 + 3], 0);
    EXPECT_EQ(raw(s->events[1])[28 + 3], 1);
    EXPECT_EQ(raw(s->events[2])[28 + 3], 1);
    EXPECT_EQ(s->feature_switches[0], 0);
    // A bad count from a file is bounded.
    s->event_count = 100000;
    scenario_apply_upgrades(*s, 154);
    EXPECT_EQ(raw(s->events[2])[28 + 3], 0);
}

}  // namespace
}  // namespace vk
