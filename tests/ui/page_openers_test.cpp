// The building-page opener: the page copies of the lord's levels it makes,
// and the networked refusal of a taken gatehouse and of its drawbridge.
#include "buildings/economy_fixture.h"
#include "net/net_session.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Checks what open_building_page does for slot 1, the local lord, by its return value, the info
// page, the lord's panel fields and the remembered foreign building. Screen state, game facts, the
// local slot and the panel selection are globals, so SetUp puts them in a known state and TearDown
// undoes that. One test follows the lord's levels, one the gatehouse rule, and the last sweeps the
// building types for both owners.
class PageOpenerTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        held_screen_ = g_screen_state;
        held_facts_ = g_game_facts;
        held_session_local_ = g_net_session.local_slot;
        g_net_session.local_slot = 1;
        g_net_session.networked = 0;
        g_panel_selection = PanelSelection{};
    }
    void TearDown() override {
        // Goes back to 0, not to a held value, so a test that switched networking on cannot leave
        // it on.
        g_net_session.networked = 0;
        g_net_session.local_slot = held_session_local_;
        g_panel_selection = PanelSelection{};
        g_screen_state = held_screen_;
        g_game_facts = held_facts_;
        EconomyTest::TearDown();
    }
    // Returns a copy for reading; the tests write through lord_panel_field itself.
    int32_t field(LordPanelField f) { return lord_panel_field(lord1, f); }
    ScreenState held_screen_;
    GameFacts held_facts_{};
    int32_t held_session_local_ = 0;
};

TEST_F(PageOpenerTest, TheGranaryKeepAndCagePagesOpenWithTheLordsLevels) {
    // The level and its panel copy start apart, 3 against 0, so a 3 in the panel can only come
    // from the opening.
    lord1.ration_level = 3;
    lord_panel_field(lord1, LORD_PANEL_RATION_LEVEL) = 0;
    const int32_t granary = building(BUILDING_GRANARY, 1, 100, 100);
    ASSERT_EQ(open_building_page(granary), 1);
    EXPECT_EQ(g_screen_state.info_page, 4);
    EXPECT_EQ(field(LORD_PANEL_RATION_LEVEL), 3);

    lord1.tax_level = 7;
    // Two different stale values, 1 and 2, show that both copies are overwritten with 7.
    lord_panel_field(lord1, LORD_PANEL_TAX_LEVEL) = 1;
    lord_panel_field(lord1, LORD_PANEL_SENT_TAX_LEVEL) = 2;
    const int32_t door = building(BUILDING_KEEP_DOOR, 1, 120, 100);
    ASSERT_EQ(open_building_page(door), 1);
    EXPECT_EQ(g_screen_state.info_page, 2);
    EXPECT_EQ(field(LORD_PANEL_TAX_LEVEL), 7);
    EXPECT_EQ(field(LORD_PANEL_SENT_TAX_LEVEL), 7);

    lord_dogs_released(lord1) = 1;
    const int32_t cage = building(BUILDING_DOG_CAGE, 1, 140, 100);
    ASSERT_EQ(open_building_page(cage), 1);
    EXPECT_EQ(lord_dogs_released(lord1), 0) << "a standing cage is shut";

    // Another lord's granary opens nothing and copies nothing.
    lord1.ration_level = 1;
    // The panel still holds 3 from the first opening; a wrong copy would turn it into 1.
    const int32_t other = building(BUILDING_GRANARY, 2, 160, 100);
    EXPECT_EQ(open_building_page(other), 0);
    EXPECT_EQ(field(LORD_PANEL_RATION_LEVEL), 3);
    EXPECT_EQ(g_panel_selection.foreign_structure, other);
}

TEST_F(PageOpenerTest, ATakenGatehouseAndItsDrawbridgeOpenOnlyOutsideNetworkedGames) {
    const int32_t gate = building(BUILDING_GATE_MAIN, 1, 100, 100);
    const int32_t bridge = building(BUILDING_DRAWBRIDGE, 1, 100, 110);
    // Its corner and footprint place the gatehouse row, one tile past either side: a footprint of
    // 5 stamps seven tiles.
    const Structure& b = at(bridge);
    // The gatehouse stands on the row above the drawbridge.
    for (int32_t x = b.tile_x - 1; x <= b.tile_x + b.footprint_size; ++x) stamp(tile_at(x, b.tile_y - 1), gate);
    at(gate).gate_shared = 1;

    // Only the gatehouse carries the flag, so the drawbridge's refusal has to come from the
    // gatehouse beside it.
    g_net_session.networked = 1;
    EXPECT_EQ(open_building_page(gate), 0);
    EXPECT_EQ(open_building_page(bridge), 0);
    // Still networked: clearing the flag alone lifts both refusals.
    at(gate).gate_shared = 0;
    EXPECT_EQ(open_building_page(bridge), 1);
    EXPECT_EQ(g_screen_state.info_page, 37);
    EXPECT_EQ(open_building_page(gate), 1);
    EXPECT_EQ(g_screen_state.info_page, 36);

    at(gate).gate_shared = 1;
    g_net_session.networked = 0;
    EXPECT_EQ(open_building_page(gate), 1) << "a single-player game has no taken gates";
    EXPECT_EQ(open_building_page(bridge), 1);
}

// The page each building type opens, as printed (0: no page), for every
// type 1 to 105 of the local lord; and which of another lord's buildings are
// remembered as the foreign building (types 1-38, 45-53, 55-59, 62-65, 67,
// 69, 74-78 and 91-105). The lord's own type 69 is remembered the same way
// and opens nothing.
TEST_F(PageOpenerTest, EveryBuildingTypeOpensItsPrintedPage) {
    struct Run {
        int32_t first, last, page, step;  // page of `first`; step 1: the page counts up with the type
    };
    // The runs do not overlap, so their order is free. A type in no run, such as 39 or 54, has
    // page 0.
    const Run printed[] = {
        {8, 9, 1, 0},    {40, 44, 2, 0},  {71, 73, 2, 0},  {22, 22, 3, 0},  {19, 19, 4, 0},
        {1, 2, 5, 0},    {3, 7, 6, 1},    {10, 18, 11, 1}, {20, 21, 20, 1}, {23, 35, 22, 1},
        {36, 38, 35, 0}, {45, 47, 36, 0}, {49, 49, 37, 0}, {48, 48, 38, 0}, {50, 50, 39, 0},
        {52, 52, 41, 0}, {67, 67, 42, 0}, {55, 55, 43, 0}, {74, 78, 46, 0}, {62, 65, 47, 1},
        {51, 51, 52, 0}, {53, 53, 52, 0}, {56, 59, 52, 0}, {80, 84, 58, 1}, {91, 105, 80, 1},
    };
    // Type 25 falls in {23, 35, 22, 1}: 22 + 1 * (25 - 23) = 24. With step 0 the whole run shares
    // one page.
    auto page_of = [&](int32_t type) {
        for (const Run& r : printed)
            if (type >= r.first && type <= r.last) return r.page + r.step * (type - r.first);
        return 0;
    };
    // Not the same set as the types with a page: 40-44, 71-73 and 80-84 have one but are not
    // remembered.
    auto remembered = [](int32_t t) {
        return (t >= 1 && t <= 38) || (t >= 45 && t <= 53) || (t >= 55 && t <= 59) || (t >= 62 && t <= 65) || t == 67 ||
               t == 69 || (t >= 74 && t <= 78) || (t >= 91 && t <= 105);
    };
    for (int32_t type = 1; type <= 105; ++type) {
        SCOPED_TRACE(type);
        const int32_t page = page_of(type);
        EXPECT_EQ(building_page_of_type(type), page);
        g_panel_selection = PanelSelection{};
        // No type has page -1, so an opening that does nothing leaves it standing.
        g_screen_state.info_page = -1;
        const int32_t own = building(type, 1, 100, 100);
        // Ids must be above 0, because 0 in foreign_structure means nothing is remembered.
        ASSERT_GT(own, 0);
        EXPECT_EQ(open_building_page(own), page != 0 ? 1 : 0);
        EXPECT_EQ(g_screen_state.info_page, page != 0 ? page : -1);
        EXPECT_EQ(g_panel_selection.foreign_structure, type == 69 ? own : 0);
        g_structure_table.delete_structure(own);
        // Type 69 has just left the lord's own building here, which would spoil the next check.
        g_panel_selection = PanelSelection{};
        const int32_t other = building(type, 2, 100, 100);
        ASSERT_GT(other, 0);
        EXPECT_EQ(open_building_page(other), 0);
        EXPECT_EQ(g_panel_selection.foreign_structure, remembered(type) ? other : 0);
        g_structure_table.delete_structure(other);
    }
}

}  // namespace
}  // namespace vk
