// The bought siege army: the purse shared by four levels and its scaling.
#include "../../platform/sprites/sprite_fixture.h"

#include "missions/mission_start.h"
#include "net/net_session.h"
#include "ui/frontend/army_purchase.h"
#include "ui/frontend/custom_scenario.h"
#include "ui/popups.h"
#include "ui/screens.h"
#include "platform/display/display.h"
#include "platform/gfx/current_control.h"
#include "platform/sprites/sprite_store.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vk {
namespace {

constexpr int32_t SWORDSMEN = 5, ARCHERS = 0;

class ArmyPurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        held_level_ = level_choice;
        held_tab_ = scenario_list_tab;
        held_slot_ = g_net_session.local_slot;
        clear_army();
        reset_army_purse();
        rebalance_siege_army(1);
        level_choice = 1;
        select_army_level(1);
    }
    void TearDown() override {
        open_popup(g_popup_slider, POPUP_NONE, 0);
        clear_army();
        level_choice = held_level_;
        scenario_list_tab = held_tab_;
        g_net_session.local_slot = held_slot_;
    }
    int32_t held_level_ = 1, held_tab_ = 0, held_slot_ = 1;
};

TEST_F(ArmyPurchaseTest, AFreshPurseGivesEachLevelItsBudget) {
    const ArmyPurchase& a = g_army;
    EXPECT_EQ(a.level_gold[0], 3340);  // 2000 x 167 / 100
    EXPECT_EQ(a.level_gold[1], 2000);
    EXPECT_EQ(a.level_gold[2], 1500);
    EXPECT_EQ(a.level_gold[3], 1000);
    for (int32_t k = 0; k < ARMY_LEVELS; ++k)
        for (int32_t u = 0; u < ARMY_UNITS; ++u) EXPECT_EQ(a.level_armies[k][u], 0);
    EXPECT_EQ(a.army_gold, 2000);
}

TEST_F(ArmyPurchaseTest, BuyingAtLevelOneScalesTheOtherLevels) {
    army_set_count(SWORDSMEN, 10, 1);  // 300 gold
    const ArmyPurchase& a = g_army;
    EXPECT_EQ(a.army_gold, 1700);
    EXPECT_EQ(a.level_armies[0][SWORDSMEN], 16);  // 10 x 167 / 100
    EXPECT_EQ(a.level_gold[0], 3340 - 480);
    EXPECT_EQ(a.level_armies[2][SWORDSMEN], 7);  // 10 x 75 / 100
    EXPECT_EQ(a.level_gold[2], 1500 - 210);
    EXPECT_EQ(a.level_armies[3][SWORDSMEN], 5);
    EXPECT_EQ(a.level_gold[3], 1000 - 150);
    select_army_level(0);
    EXPECT_EQ(a.army_values[SWORDSMEN], 16);
    EXPECT_EQ(a.army_gold, 2860);
}

TEST_F(ArmyPurchaseTest, EditingAnotherLevelRebuildsTheReference) {
    level_choice = 0;
    select_army_level(0);
    army_set_count(ARCHERS, 1, 0);  // 7 gold at level 0
    const ArmyPurchase& a = g_army;
    EXPECT_EQ(a.level_armies[0][ARCHERS], 1);
    EXPECT_EQ(a.level_gold[0], 3333);
    EXPECT_EQ(a.level_armies[1][ARCHERS], 0);  // 1 x 100 / 167
    EXPECT_EQ(a.level_gold[1], 2000);
    army_set_count(ARCHERS, 100, 0);            // 700 gold
    EXPECT_EQ(a.level_armies[1][ARCHERS], 59);  // 100 x 100 / 167
    EXPECT_EQ(a.level_gold[1], 2000 - 59 * 7);
    EXPECT_EQ(a.level_armies[3][ARCHERS], 29);  // 59 x 50 / 100
    EXPECT_EQ(a.level_gold[3], 1000 - 29 * 7);
}

TEST_F(ArmyPurchaseTest, GoldNeverFallsBelowZero) {
    // The most the purse buys, and more asked for.
    EXPECT_EQ(army_unit_max(SWORDSMEN), 66);
    army_set_count(SWORDSMEN, 500, 1);
    const ArmyPurchase& a = g_army;
    EXPECT_EQ(a.army_values[SWORDSMEN], 66);
    EXPECT_EQ(a.army_gold, 20);
    // Level 0 scales to 110 swordsmen (3300 gold of its 3340): 40 left;
    // level 2's 49 cost 1470 of 1500.
    EXPECT_EQ(a.level_gold[0], 40);
    EXPECT_EQ(a.level_gold[2], 30);
    army_set_count(SWORDSMEN, -5, 1);
    EXPECT_EQ(a.army_values[SWORDSMEN], 0);
    EXPECT_EQ(a.army_gold, 2000);
    // Edited at level 3 beyond what the reference's budget can scale to.
    level_choice = 3;
    select_army_level(3);
    army_set_count(SWORDSMEN, army_unit_max(SWORDSMEN), 3);
    EXPECT_EQ(a.army_values[SWORDSMEN], 33);
    for (int32_t k = 0; k < ARMY_LEVELS; ++k) EXPECT_GE(a.level_gold[k], 0) << k;
}

// The units' prices as printed: from the fresh purse of 2000 gold one unit
// costs its price, and the most the purse buys is 2000 / price.
TEST_F(ArmyPurchaseTest, EachUnitCostsItsPrintedPrice) {
    struct Unit {
        const char* name;
        int32_t index, price;
    };
    const Unit printed[] = {{"archers", 0, 7},    {"crossbowmen", 1, 12}, {"spearmen", 2, 4},    {"pikemen", 3, 10},
                            {"macemen", 4, 10},   {"swordsmen", 5, 30},   {"knights", 6, 30},    {"laddermen", 7, 1},
                            {"engineers", 8, 10}, {"monks", 9, 8},        {"tunnellers", 10, 10}};
    for (const Unit& u : printed) {
        SCOPED_TRACE(u.name);
        clear_army();
        reset_army_purse();
        rebalance_siege_army(1);
        select_army_level(1);
        EXPECT_EQ(army_unit_max(u.index), 2000 / u.price);
        army_set_count(u.index, 1, 1);
        EXPECT_EQ(g_army.army_values[u.index], 1);
        EXPECT_EQ(g_army.army_gold, 2000 - u.price);
    }
}

// Each cell shows its unit's picture as printed: collection 174, frames 1 to
// 9 for archers to engineers, 11 for the monks and 10 for the tunnellers, at
// the cell's left (5 pixels out) and centred 12 pixels below its top.
TEST_F(ArmyPurchaseTest, EachCellShowsItsUnitsPicture) {
    using test::Gm1File;
    test::SpriteFixture fx(PIXEL_FORMAT_555);
    SpriteStore& s = test::SpriteFixture::empty_game_store();
    // Frame f is a 4 x 4 square of its own colour (full blue: opaque).
    auto colour = [](int32_t f) { return static_cast<uint16_t>((f << 10) | (5 << 5) | 31); };
    Gm1File pictures;
    pictures.add_squares(16, colour);
    const std::vector<uint8_t> bytes = pictures.bytes();
    ASSERT_TRUE(s.load_gm1_bytes(174, bytes.data(), bytes.size()));
    scenario_list_tab = CUSTOM_TAB_SIEGE;
    g_army.custom_army_on = 1;
    g_net_session.local_slot = 2;
    const int32_t held_fade = menu_fade_level;
    menu_fade_level = 0;
    struct Unit {
        const char* name;
        int32_t index, frame;
    };
    const Unit printed[] = {{"archers", 0, 1},   {"crossbowmen", 1, 2}, {"spearmen", 2, 3},    {"pikemen", 3, 4},
                            {"macemen", 4, 5},   {"swordsmen", 5, 6},   {"knights", 6, 7},     {"laddermen", 7, 8},
                            {"engineers", 8, 9}, {"monks", 9, 11},      {"tunnellers", 10, 10}};
    for (const Unit& u : printed) {
        SCOPED_TRACE(u.name);
        fx.clear(test::SpriteFixture::BACKGROUND);
        current_control = CurrentControl{};
        current_control.x = 100;
        current_control.y = 100;
        current_control.width = 110;
        current_control.height = 27;
        draw_army_cell(u.index);
        // The 4-pixel picture: from x 95, y 100 - 2 + 12.
        EXPECT_EQ(test::SpriteFixture::back(95, 110), colour(u.frame));
        EXPECT_EQ(test::SpriteFixture::back(98, 113), colour(u.frame));
    }
    menu_fade_level = held_fade;
    current_control = CurrentControl{};
    s.init_sprite_store(SPRITE_POOL_BYTES, PICTURE_AREA_BYTES);
}

TEST_F(ArmyPurchaseTest, ACellOpensTheCountSliderOnlyWhenAttackingWithABoughtArmy) {
    scenario_list_tab = CUSTOM_TAB_SIEGE;
    g_army.custom_army_on = 1;
    g_net_session.local_slot = 2;
    army_cell_action(SWORDSMEN);
    ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
    // 0 to the most 2000 gold buys at 30 each.
    EXPECT_EQ(g_popup_slider.range_min, 0);
    EXPECT_EQ(g_popup_slider.range_max, 66);
    // The knob moved to 10 swordsmen; the slider closes: 300 gold spent.
    *g_popup_slider.target = 10;
    g_popup_slider.on_close();
    EXPECT_EQ(g_army.army_values[SWORDSMEN], 10);
    EXPECT_EQ(g_army.army_gold, 1700);
    open_popup(g_popup_slider, POPUP_NONE, 0);

    for (const auto& [slot, tab] : {std::pair{1, CUSTOM_TAB_SIEGE}, std::pair{2, CUSTOM_TAB_INVASION}}) {
        g_net_session.local_slot = slot;
        scenario_list_tab = tab;
        army_cell_action(SWORDSMEN);
        EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE) << slot << " " << tab;
    }
    // The gold box opens nothing.
    g_net_session.local_slot = 2;
    scenario_list_tab = CUSTOM_TAB_SIEGE;
    army_cell_action(ARMY_GOLD_BOX);
    EXPECT_EQ(g_popup_slider.open_id, POPUP_NONE);
}

// The army grid as printed: each unit's cell (110 x 27) and the gold box
// (id 1000, 150 x 34) on the custom scenario screen; a cell's slider opens
// 37 pixels left of the cell and 25 below its top, titled with its unit's
// item of text group 199.
TEST_F(ArmyPurchaseTest, EachCellStandsWherePrintedAndTitlesItsUnit) {
    struct Cell {
        int32_t unit, x, y, title;
    };
    const Cell printed[] = {{2, 40, 300, 93},   {0, 40, 350, 91},  {8, 40, 400, 99},   {3, 40, 450, 94},
                            {4, 190, 300, 95},  {5, 190, 350, 96}, {1, 190, 400, 92},  {6, 190, 450, 97},
                            {9, 340, 350, 162}, {7, 340, 400, 98}, {10, 340, 450, 170}};
    // An 800 x 600 screen, the layout at its corner.
    Display& d = g_display;
    const int32_t held_w = d.width, held_h = d.height, held_x = d.game_origin_x, held_y = d.game_origin_y;
    d.width = 800;
    d.height = 600;
    d.game_origin_x = d.game_origin_y = 0;
    scenario_list_tab = CUSTOM_TAB_SIEGE;
    g_army.custom_army_on = 1;
    g_net_session.local_slot = 2;
    int32_t cells = 0, boxes = 0;
    for (const Widget* w = g_scenario_list_widgets.table; w->kind != WIDGET_END; ++w) {
        if (w->on_input != army_cell_action) continue;
        if (w->user_id == 1000) {
            ++boxes;
            EXPECT_EQ(w->x, 250);
            EXPECT_EQ(w->y, 505);
            EXPECT_EQ(w->width, 150);
            EXPECT_EQ(w->height, 34);
            continue;
        }
        ++cells;
        EXPECT_EQ(w->width, 110);
        EXPECT_EQ(w->height, 27);
    }
    EXPECT_EQ(cells, 11);
    EXPECT_EQ(boxes, 1);
    for (const Cell& c : printed) {
        SCOPED_TRACE(c.unit);
        int32_t found = 0;
        for (const Widget* w = g_scenario_list_widgets.table; w->kind != WIDGET_END; ++w) {
            if (w->on_input != army_cell_action || w->user_id != c.unit) continue;
            ++found;
            EXPECT_EQ(w->x, c.x);
            EXPECT_EQ(w->y, c.y);
        }
        EXPECT_EQ(found, 1);
        army_cell_action(c.unit);
        ASSERT_EQ(g_popup_slider.open_id, POPUP_SLIDER);
        EXPECT_EQ(g_popup_slider.label_group, 199);
        EXPECT_EQ(g_popup_slider.label_index, c.title);
        EXPECT_EQ(g_popup_slider.shown.x, c.x - 37);
        EXPECT_EQ(g_popup_slider.shown.y, c.y + 25);
        open_popup(g_popup_slider, POPUP_NONE, 0);
    }
    d.width = held_w;
    d.height = held_h;
    d.game_origin_x = held_x;
    d.game_origin_y = held_y;
}

}  // namespace
}  // namespace vk
