// The market: traded goods, prices, lots, buying and selling whole or not at
// all with the reasons for a refusal; and the trader's weekly visits.
#include "buildings/economy_fixture.h"
#include "buildings/market.h"
#include "net/net_session.h"

#include "support/printed_lists.h"

#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace vk {
namespace {

// Drives the lords' market and trader methods directly and checks their answers against worked
// prices, lots and visit states. Each test starts from the default price table. A good must have
// its market flag set to be traded, so the tests set flags one by one or all at once with
// trade_all. The trade tests then put up a tradepost and goods yards and follow stock and gold
// through each call. The trader tests call update_trader_visits once per step and stand in for the
// walking trader by marking him arrived or gone.
class MarketTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        lords.set_default_market_prices();
    }
    // Sets the flag of each good in MARKET_ORDER, which lists pitch under its market number 8.
    // Without it a trade is refused as MARKET_NOT_TRADED before stores or stock matter.
    void trade_all() {
        for (int32_t g : MARKET_ORDER) lords.game.market_flags[g] = 1;
    }
};

TEST_F(MarketTest, LotSizesAndPrices) {
    struct Case {
        int32_t stock, lot;
    };
    // The cases stand on both sides of each bound: under 5 the whole stock is the lot, from 5 it
    // is 5, from 50 it is 10, from 100 it is 20 and from 200 it is 50. A negative stock gives 0.
    for (const Case c : {Case{0, 0}, Case{4, 4}, Case{5, 5}, Case{49, 5}, Case{50, 10}, Case{99, 10}, Case{100, 20},
                         Case{150, 20}, Case{199, 20}, Case{200, 50}, Case{-7, 0}}) {
        lord1.goods[GOOD_STONE] = c.stock;
        EXPECT_EQ(lords.market_sell_lot_size(1, GOOD_STONE), c.lot) << c.stock;
        EXPECT_EQ(lords.market_sell_lot_value(1, GOOD_STONE), c.lot * 7) << c.stock;  // 35 / 5
    }
    EXPECT_EQ(lords.market_buy_price(GOOD_WOOD), 20);
    // Prices are kept for a lot of 5, so iron at 225 a lot is 45 a unit.
    EXPECT_EQ(lords.market_buy_price_per_unit(GOOD_IRON), 45);
    EXPECT_EQ(lords.market_sell_price_per_unit(GOOD_WHEAT), 8);
    EXPECT_EQ(lords.market_buy_price(GOOD_SWORDS), 290);
    EXPECT_EQ(lords.market_buy_price(GOOD_GOLD), 0);
    // Pitch is asked about as good 8, and a pitch sale sells the stock of 7.
    lords.game.market_prices[GOOD_PITCH_MARKET][0] = 999;
    EXPECT_EQ(lords.market_buy_price(GOOD_PITCH), 999);
    // The stock of 60 is filed under GOOD_PITCH but asked for under the market number; it falls in
    // the band from 50 to 99, hence a lot of 10.
    lord1.goods[GOOD_PITCH] = 60;
    EXPECT_EQ(lords.market_sell_lot_size(1, GOOD_PITCH_MARKET), 10);
    // Numbers outside the goods table answer 0.
    EXPECT_EQ(lords.market_buy_price(99), 0);
    EXPECT_EQ(lords.market_sell_lot_size(1, -1), 0);
}

TEST_F(MarketTest, TheTradedGoodsInTheMarketOrder) {
    lords.game.market_flags[GOOD_PITCH_MARKET] = 1;
    EXPECT_EQ(lords.market_good_enabled(GOOD_PITCH), 1);
    EXPECT_EQ(lords.market_has_choice(), 0);
    EXPECT_EQ(lords.next_market_good(GOOD_PITCH_MARKET), GOOD_PITCH_MARKET) << "a single good returns itself";
    // Meat is not traded yet, but stepping from it still finds the one traded good.
    EXPECT_EQ(lords.previous_market_good(GOOD_MEAT), GOOD_PITCH_MARKET);
    lords.game.market_flags[GOOD_MEAT] = 1;
    lords.game.market_flags[GOOD_HOPS] = 1;
    EXPECT_EQ(lords.market_has_choice(), 1);
    EXPECT_EQ(lords.next_market_good(GOOD_HOPS), GOOD_MEAT) << "wraps from the last to the first";
    EXPECT_EQ(lords.previous_market_good(GOOD_MEAT), GOOD_HOPS);
    // The cycle is now meat, pitch, hops; the untraded goods between them are skipped.
    EXPECT_EQ(lords.next_market_good(GOOD_MEAT), GOOD_PITCH_MARKET);
    lords.game.market_flags[GOOD_GOLD] = 1;
    EXPECT_EQ(lords.market_good_enabled(GOOD_GOLD), 0) << "gold is never traded";
    std::memset(lords.game.market_flags, 0, sizeof lords.game.market_flags);
    // With no good traded the step answers 0.
    EXPECT_EQ(lords.next_market_good(GOOD_MEAT), 0);
}

// The default prices of a lot of 5 as the price table prints them (goods not
// listed cost and fetch 0), and the market's order stepped through whole.
TEST_F(MarketTest, ThePrintedPricesAndMarketOrder) {
    // Each row holds the good numbers as printed text, then the buying and the selling price.
    const std::tuple<const char*, int32_t, int32_t> prices[] = {
        {"2", 20, 5},
        {"3", 75, 40},
        {"4", 70, 35},
        {"6", 225, 115},
        {"7, 8", 150, 75},
        {"9", 115, 40},
        {"10-13", 40, 20},
        {"14", 100, 50},
        {"16", 160, 50},
        {"17", 155, 75},
        {"18, 21, 22, 24", 290, 150},
        {"19", 100, 50},
        {"20", 180, 90},
        {"23", 125, 60},
    };
    std::map<int32_t, std::pair<int32_t, int32_t>> price_of;
    // Spreads each printed list into one entry per good, so that a good missing from the map is
    // expected at 0 below.
    for (const auto& [goods, buy, sell] : prices)
        for (const int32_t g : test::listed(goods)) price_of[g] = {buy, sell};
    for (int32_t good = 0; good < GOOD_SLOTS; ++good) {
        const auto it = price_of.find(good);
        const int32_t buy = it != price_of.end() ? it->second.first : 0;
        const int32_t sell = it != price_of.end() ? it->second.second : 0;
        // Only the raw table row of good 7 is left out; the price calls below still run for it and
        // must give good 8's 150 and 75.
        if (good != GOOD_PITCH) {  // pitch is asked about as good 8
            EXPECT_EQ(lords.game.market_prices[good][0], buy) << good;
            EXPECT_EQ(lords.game.market_prices[good][1], sell) << good;
        }
        EXPECT_EQ(lords.market_buy_price(good), buy) << good;
        EXPECT_EQ(lords.market_buy_price_per_unit(good), buy / 5) << good;
        EXPECT_EQ(lords.market_sell_price_per_unit(good), sell / 5) << good;
    }
    // With every good traded, the panel steps through the order and back.
    trade_all();
    const std::vector<int32_t> order =
        test::listed("12, 11, 13, 10, 9, 16, 2, 4, 6, 8, 19, 17, 21, 18, 20, 22, 23, 24, 14, 3");
    ASSERT_EQ(order.size(), 20u);
    for (size_t i = 0; i < order.size(); ++i) {
        // The remainder closes the ring: from the last entry, 3, the next is the first, 12. Each
        // neighbouring pair is checked in both directions.
        EXPECT_EQ(lords.next_market_good(order[i]), order[(i + 1) % order.size()]) << order[i];
        EXPECT_EQ(lords.previous_market_good(order[(i + 1) % order.size()]), order[i]) << order[i];
    }
}

// The causes are met one at a time, each step removing the one before. The second argument of
// trade_at_market is 0 to buy and 1 to sell.
TEST_F(MarketTest, RefusalsWithTheirReasons) {
    trade_all();
    lord1.goods[GOOD_GOLD] = 1000;
    EXPECT_EQ(lords.trade_at_market(1, 0, GOOD_STONE), MARKET_NO_TRADEPOST);
    building(BUILDING_TRADEPOST, 1, 130, 110);
    EXPECT_EQ(lords.trade_at_market(1, 0, GOOD_STONE), MARKET_NO_STORE);
    // The message depends on the good as well as the reason: a missing store gives 6 for stone but
    // 5 for bread.
    EXPECT_EQ(market_refusal_message(MARKET_NO_STORE, GOOD_STONE), 6);
    EXPECT_EQ(market_refusal_message(MARKET_NO_STORE, GOOD_BREAD), 5);
    EXPECT_EQ(market_refusal_message(MARKET_STORE_FULL, GOOD_MACES), 10);
    const int32_t yard = building(BUILDING_GOODS_YARD, 1, 140, 110);
    table.store_goods(1, GOOD_WOOD, 1);  // the only pile holds wood
    EXPECT_EQ(lords.trade_at_market(1, 0, GOOD_STONE), MARKET_STORE_FULL);
    EXPECT_EQ(lords.trade_at_market(1, 1, GOOD_IRON), MARKET_NO_STOCK);
    // The only pile holds wood, so iron would not fit either; the answer shows that the traded
    // flag is tested before the space.
    lords.game.market_flags[GOOD_IRON] = 0;
    EXPECT_EQ(lords.trade_at_market(1, 0, GOOD_IRON), MARKET_NOT_TRADED);
    EXPECT_EQ(lords.trade_at_market(1, 0, GOOD_GOLD), MARKET_NOT_TRADED) << "no gold for nothing";
    // A lot of wood costs 20, so 19 is one short. Wood fits the pile that already holds it, which
    // leaves gold as the only obstacle.
    lord1.goods[GOOD_GOLD] = 19;
    EXPECT_EQ(lords.trade_at_market(1, 0, GOOD_WOOD), MARKET_NO_GOLD);
    // A refused purchase must leave the gold, the lord's total and the pile's own stock as they
    // were.
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 19);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 1);
    EXPECT_EQ(at(yard).stock[GOOD_WOOD], 1);
}

TEST_F(MarketTest, APurchaseAndASaleMoveGoodsAndGoldTogether) {
    trade_all();
    building(BUILDING_TRADEPOST, 1, 130, 110);
    building(BUILDING_GOODS_YARD, 1, 140, 110);
    lord1.goods[GOOD_GOLD] = 100;
    // Five stone cost 70, which leaves 30 of the 100 gold.
    EXPECT_EQ(lords.trade_at_market(1, 0, GOOD_STONE), MARKET_OK);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 5);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 30);
    EXPECT_EQ(lord1.trade_income, -70);
    EXPECT_EQ(lords.trade_at_market(1, 1, GOOD_STONE), MARKET_OK);  // a lot of 5 at 7
    EXPECT_EQ(lord1.goods[GOOD_STONE], 0);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 65);
    // Income is a signed balance: -70 for the purchase plus 35 for the sale.
    EXPECT_EQ(lord1.trade_income, -35);
    // The statistic holds the sale's 35 alone; the purchase is not taken off it.
    EXPECT_EQ(g_lord_statistics.market_gold[1], 35);

    // A large stock sells 20 at a time.
    building(BUILDING_GOODS_YARD, 1, 150, 110);
    building(BUILDING_GOODS_YARD, 1, 160, 110);
    building(BUILDING_GOODS_YARD, 1, 170, 110);
    // The sale below counts on all 150 being stored, so the test stops here if they do not fit.
    ASSERT_EQ(table.store_goods(1, GOOD_STONE, 150), 1);
    EXPECT_EQ(lords.trade_at_market(1, 1, GOOD_STONE), MARKET_OK);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 130);
    // A stock of 150 sells a lot of 20 at 7 each, which adds 140.
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 65 + 140);
}

TEST_F(MarketTest, TheTraderComesBackForALaterVisit) {
    lords.game.trader_arrival_delay = 2;
    lords.game.trader_return_delay = 1;
    const int32_t point[2] = {150, 160};
    // Fills only the first edge point, as x then y; the trader is expected to appear there.
    std::memcpy(lords.game.edge_points, point, sizeof point);
    building(BUILDING_TRADEPOST, 1, 130, 110);
    // Counts traders still on the map. The status must be tested too, since a chimp marked removed
    // keeps its type.
    auto traders = [] {
        int32_t n = 0;
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
            const Chimp& c = g_chimp_manager.slots[s];
            if (c.status != CHIMP_FREE && c.status != CHIMP_REMOVED && c.type == PERSON_TRADER) ++n;
        }
        return n;
    };
    lords.update_trader_visits();
    // With an arrival delay of 2 the first update brings nobody and the second brings the trader.
    EXPECT_EQ(traders(), 0);
    lords.update_trader_visits();
    ASSERT_EQ(traders(), 1);
    EXPECT_EQ(lords.game.trader_state, TRADER_VISITING);
    EXPECT_EQ(lords.game.trading_lord, 1);
    int32_t trader = 0, horse = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        if (chimp(s).type == PERSON_TRADER) trader = s;
        if (chimp(s).type == PERSON_TRADER_HORSE) horse = s;
    }
    EXPECT_EQ(chimp(trader).tile_x, 150);
    EXPECT_EQ(chimp(trader).tile_y, 160);
    // The trader belongs to no lord, although the visit is to lord 1.
    EXPECT_EQ(chimp(trader).player, 0);
    // The horse holds both the slot and the serial of its trader; the serial sits in
    // building_serial.
    EXPECT_EQ(chimp(horse).leader_chimp, trader);
    EXPECT_EQ(chimp(horse).building_serial, chimp(trader).serial);

    lords.update_trader_visits();
    EXPECT_EQ(lords.game.trader_state, TRADER_VISITING) << "still on the way";
    lords.mark_trader_arrived();
    // Two or more computer troops attacking hold a finished visit.
    g_siege_ai.attack_troop_count = 2;
    lords.update_trader_visits();
    EXPECT_EQ(lords.game.trader_state, TRADER_ARRIVED);
    g_siege_ai.attack_troop_count = 1;
    lords.update_trader_visits();
    // The same state covers coming and leaving; trading_lord tells them apart, 1 on the way in and
    // 0 on the way out.
    EXPECT_EQ(lords.game.trader_state, TRADER_VISITING) << "time to leave";
    EXPECT_EQ(lords.game.trading_lord, 0);
    // The horse leaves the map and ends the visit.
    lords.mark_trader_left();
    // No chimp is moved in this test, so both are removed by hand; otherwise the old trader would
    // still be counted below.
    chimp(trader).status = CHIMP_REMOVED;
    chimp(horse).status = CHIMP_REMOVED;
    lords.update_trader_visits();
    EXPECT_EQ(traders(), 0);
    lords.update_trader_visits();
    EXPECT_EQ(traders(), 1) << "the next visit";
}

TEST_F(MarketTest, AVisitWhoseTraderAndHorseAreGoneEnds) {
    lords.game.trader_arrival_delay = 1;
    building(BUILDING_TRADEPOST, 1, 130, 110);
    const int32_t point[2] = {150, 160};
    std::memcpy(lords.game.edge_points, point, sizeof point);
    lords.update_trader_visits();
    ASSERT_EQ(lords.game.trader_state, TRADER_VISITING);
    // The trader reached the map's edge first and the horse was removed
    // without ending the visit.
    g_chimp_manager.clear_all_chimps();
    // Nobody called mark_trader_left, so the update itself has to notice that both are gone and
    // set the state back, or no later trader could come.
    lords.update_trader_visits();
    EXPECT_EQ(lords.game.trader_state, TRADER_NONE);
    lords.update_trader_visits();
    EXPECT_EQ(lords.game.trader_state, TRADER_VISITING) << "a new trader comes";
    // No trader in a networked game.
    g_chimp_manager.clear_all_chimps();
    lords.mark_trader_left();
    g_net_session.networked = 1;
    // Three updates are more than the two that brought a new trader above, so the empty state
    // comes from the networked flag and not from a delay.
    for (int32_t w = 0; w < 3; ++w) lords.update_trader_visits();
    EXPECT_EQ(lords.game.trader_state, TRADER_NONE);
    // The session is global and outlives this test, so the flag is put back.
    g_net_session.networked = 0;
}

}  // namespace
}  // namespace vk
