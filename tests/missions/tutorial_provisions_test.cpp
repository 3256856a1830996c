// The tutorial's provisions: the map's starting goods reach the lord's
// stores through the tutorial itself, as far as the stores have room.
#include "buildings/buildings_fixture.h"
#include "missions/tutorial.h"
#include "net/net_session.h"
#include "support/scripted_host.h"

namespace vk {
namespace {

class TutorialProvisions : public test::SimulationTest {
protected:
    test::ScriptedHost host_;
    GameBlock held_game_{};

    void SetUp() override {
        test::SimulationTest::SetUp();
        set_host(&host_);
        host_.clock_ms = 10000;
        held_game_ = g_lords_state.game;
        g_net_session.local_slot = 1;
        for (int32_t& g : g_lords_state.game.start_goods) g = 0;
        // The tutorial's map: 200 wood, 50 stone, 60 bread and 1,000 gold.
        g_lords_state.game.start_goods[GOOD_WOOD] = 200;
        g_lords_state.game.start_goods[GOOD_STONE] = 50;
        g_lords_state.game.start_goods[GOOD_BREAD] = 60;
        g_lords_state.game.start_goods[GOOD_GOLD] = 1000;
        tutorial_reset();
    }
    void TearDown() override {
        g_tutorial_state = TutorialState{};
        g_lords_state.game = held_game_;
        set_host(nullptr);
        test::SimulationTest::TearDown();
    }
};

TEST_F(TutorialProvisions, TheStartingGoodsReachTheStoresAsTheyStand) {
    TutorialState& t = g_tutorial_state;
    lord1.goods[GOOD_GOLD] = 0;
    // Before the keep: only the gold, which the lord holds himself.
    tutorial_hand_over_provisions();
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 1000);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 0);
    EXPECT_EQ(t.provisions[GOOD_WOOD], 200);
    EXPECT_EQ(t.provisions[GOOD_GOLD], 0);

    // The keep's stockpile takes a full pile of wood (48); the stone finds
    // no pile of its own and waits, and so does the bread without a granary.
    const int32_t yard = build_live(BUILDING_GOODS_YARD, 1, 120, 150);
    ASSERT_NE(yard, 0);
    tutorial_hand_over_provisions();
    EXPECT_EQ(at(yard).stock[GOOD_WOOD], 48);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 48);
    EXPECT_EQ(t.provisions[GOOD_WOOD], 200 - 48);
    EXPECT_EQ(t.provisions[GOOD_STONE], 50);
    EXPECT_EQ(t.provisions[GOOD_BREAD], 60);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 1000) << "the gold came once";

    // The granary takes the bread; wood used for a building is made up
    // from what waits.
    const int32_t granary = build_live(BUILDING_GRANARY, 1, 140, 150);
    ASSERT_NE(granary, 0);
    table.take_goods_from_stores(1, GOOD_WOOD, 10, TAKE_COMMIT);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 38);
    tutorial_hand_over_provisions();
    EXPECT_EQ(at(granary).stock[GOOD_BREAD], 60);
    EXPECT_EQ(lord1.goods[GOOD_BREAD], 60);
    EXPECT_EQ(t.provisions[GOOD_BREAD], 0);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 48);
    EXPECT_EQ(t.provisions[GOOD_WOOD], 200 - 58);

    // A second stockpile takes the next pile, wood first as goods go in
    // their order: 142 - 48 still wait, and the stone still waits.
    const int32_t second = build_live(BUILDING_GOODS_YARD, 1, 160, 150);
    ASSERT_NE(second, 0);
    tutorial_hand_over_provisions();
    EXPECT_EQ(at(second).stock[GOOD_WOOD], 48);
    EXPECT_EQ(t.provisions[GOOD_WOOD], 94);
    EXPECT_EQ(t.provisions[GOOD_STONE], 50);
}

// The tutorial's tick hands them over too; another lord's stores take nothing.
TEST_F(TutorialProvisions, TheTickHandsThemOverToTheLocalLordOnly) {
    const int32_t other = build_live(BUILDING_GOODS_YARD, 2, 120, 150);
    ASSERT_NE(other, 0);
    tutorial_tick();
    EXPECT_EQ(at(other).stock[GOOD_WOOD], 0);
    EXPECT_EQ(g_tutorial_state.provisions[GOOD_WOOD], 200);
    const int32_t own = build_live(BUILDING_GOODS_YARD, 1, 140, 150);
    ASSERT_NE(own, 0);
    tutorial_tick();
    EXPECT_EQ(at(own).stock[GOOD_WOOD], 48);
}

}  // namespace
}  // namespace vk
