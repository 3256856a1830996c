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
        g_net_session.networked = 0;
        g_net_session.local_slot = held_session_local_;
        g_panel_selection = PanelSelection{};
        g_screen_state = held_screen_;
        g_game_facts = held_facts_;
        EconomyTest::TearDown();
    }
    int32_t field(LordPanelField f) { return lord_panel_field(lord1, f); }
    ScreenState held_screen_;
    GameFacts held_facts_{};
    int32_t held_session_local_ = 0;
};

TEST_F(PageOpenerTest, TheGranaryKeepAndCagePagesOpenWithTheLordsLevels) {
    lord1.ration_level = 3;
    lord_panel_field(lord1, LORD_PANEL_RATION_LEVEL) = 0;
    const int32_t granary = building(BUILDING_GRANARY, 1, 100, 100);
    ASSERT_EQ(open_building_page(granary), 1);
    EXPECT_EQ(g_screen_state.info_page, 4);
    EXPECT_EQ(field(LORD_PANEL_RATION_LEVEL), 3);

    lord1.tax_level = 7;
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
    const int32_t other = building(BUILDING_GRANARY, 2, 160, 100);
    EXPECT_EQ(open_building_page(other), 0);
    EXPECT_EQ(field(LORD_PANEL_RATION_LEVEL), 3);
    EXPECT_EQ(g_panel_selection.foreign_structure, other);
}

TEST_F(PageOpenerTest, ATakenGatehouseAndItsDrawbridgeOpenOnlyOutsideNetworkedGames) {
    const int32_t gate = building(BUILDING_GATE_MAIN, 1, 100, 100);
    const int32_t bridge = building(BUILDING_DRAWBRIDGE, 1, 100, 110);
    const Structure& b = at(bridge);
    // The gatehouse stands on the row above the drawbridge.
    for (int32_t x = b.tile_x - 1; x <= b.tile_x + b.footprint_size; ++x) stamp(tile_at(x, b.tile_y - 1), gate);
    at(gate).gate_shared = 1;

    g_net_session.networked = 1;
    EXPECT_EQ(open_building_page(gate), 0);
    EXPECT_EQ(open_building_page(bridge), 0);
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

}  // namespace
}  // namespace vk
