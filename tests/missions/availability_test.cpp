#include "missions/availability.h"

#include "missions/scenario.h"
#include "ui/editor_menus.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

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
