// Goods, stores and costs: capacities and room, storing and taking, the
// charges and refunds, the reasons a building is refused, and the stables.
#include "buildings/buildings_fixture.h"
#include "net/game_notices.h"
#include "ui/overlays.h"
#include "ui/platform_hooks.h"
#include "support/printed_lists.h"

#include <map>
#include <utility>

namespace vk {
namespace {

// Follows goods between a lord's stores, his totals in lord1.goods and the start goods still
// waiting outside the stores. Storing and taking go through the structures and keep the totals in
// step; charges, refunds and refusals build on them. Some tests write stock or totals directly to
// set up a case, and then have to recount, or use calls that read just what was written. The
// helpers build for lord 1.
class GoodsTest : public test::SimulationTest {
protected:
    // The default columns of the three helpers lie 20 apart, so one store of each kind fits side
    // by side. A second store of the same kind needs its own x.
    int32_t yard(int32_t x = 120) { return build_live(BUILDING_GOODS_YARD, 1, x, 150); }
    int32_t granary(int32_t x = 140) { return build_live(BUILDING_GRANARY, 1, x, 150); }
    int32_t armoury(int32_t x = 160) { return build_live(BUILDING_ARMOURY, 1, x, 150); }
};

TEST_F(GoodsTest, EachGoodHasItsStoreAndPileCapacity) {
    struct Case {
        int32_t good, store, capacity;
    };
    // Goods 17 and 24 are the ends of the range kept in store type 11. The numbers outside the
    // goods, -1 and 25, must give 0 for both answers, and gold has a store type but a pile
    // capacity of 0.
    const Case cases[] = {
        {0, 0, 0},
        {GOOD_LOGS, 10, 48},
        {GOOD_WOOD, 10, 48},
        {GOOD_HOPS, 10, 16},
        {GOOD_STONE, 10, 48},
        {5, 10, 48},
        {GOOD_IRON, 10, 48},
        {GOOD_PITCH, 10, 16},
        {8, 10, 16},
        {GOOD_WHEAT, 10, 32},
        {GOOD_BREAD, 19, 250},
        {GOOD_APPLES, 19, 250},
        {GOOD_ALE, 10, 16},
        {GOOD_GOLD, 40, 0},
        {GOOD_FLOUR, 10, 32},
        {17, 11, 50},
        {24, 11, 50},
        {25, 0, 0},
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store_type_for_good(c.good), c.store) << c.good;
        EXPECT_EQ(pile_capacity(c.good), c.capacity) << c.good;
    }
}

TEST_F(GoodsTest, AYardHoldsOneGoodUpToItsCapacity) {
    EXPECT_EQ(table.room_in_player_stores(1, GOOD_WOOD), -1) << "no store of the kind";
    const int32_t y = yard();
    // An empty yard offers its room to any good it can pile; the first good stored then claims it.
    // Note the two kinds of no: -1 above for no store, 0 below for a store without room.
    EXPECT_EQ(table.room_in_player_stores(1, GOOD_STONE), 48);
    EXPECT_EQ(table.store_goods(1, GOOD_WOOD, 48), 1);
    EXPECT_EQ(at(y).stock[GOOD_WOOD], 48);
    EXPECT_EQ(at(y).total_held, 48);
    EXPECT_EQ(at(y).first_good, GOOD_WOOD);
    // The yard remembers its good and that good's capacity, which is why stone finds no room below
    // even though no stone is stored.
    EXPECT_EQ(at(y).first_good_capacity, 48);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 48);
    EXPECT_EQ(table.room_in_player_stores(1, GOOD_WOOD), 0);
    EXPECT_EQ(table.room_in_player_stores(1, GOOD_STONE), 0);
    EXPECT_EQ(table.yard_accepts_good(y, GOOD_STONE), 0);
    EXPECT_EQ(table.store_goods(1, GOOD_STONE, 1), 0);
    // Lookups answer with a structure slot, and 0 stands for none found.
    EXPECT_EQ(table.find_store_with_room(GOOD_STONE, 0, 1), 0);
    EXPECT_GT(at(y).pile_timer, 0);
}

TEST_F(GoodsTest, StoringFillsPilesOfTheGoodFirstAndTakingEmptiesInSlotOrder) {
    // Slots follow the order of building, so a comes before b and b before c; the expectations
    // below rest on that order.
    const int32_t a = yard(120), b = yard(124), c = yard(128);
    EXPECT_EQ(table.store_goods(1, GOOD_STONE, 10), 1);
    EXPECT_EQ(table.store_goods(1, GOOD_WOOD, 5), 1);
    EXPECT_EQ(at(a).stock[GOOD_STONE], 10);
    EXPECT_EQ(at(b).stock[GOOD_WOOD], 5);
    EXPECT_EQ(table.find_store_with_room(GOOD_STONE, 0, 1), a);
    // Yard a takes 38 to reach 48, b is passed over because it holds wood, and the remaining 12
    // open a new pile in c.
    EXPECT_EQ(table.store_goods(1, GOOD_STONE, 50), 1);
    EXPECT_EQ(at(a).stock[GOOD_STONE], 48);
    EXPECT_EQ(at(c).stock[GOOD_STONE], 12);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 60);
    EXPECT_EQ(table.store_goods(1, GOOD_STONE, 37), 0) << "36 more fit: refused before anything moves";
    EXPECT_EQ(lord1.goods[GOOD_STONE], 60);

    // A probe writes what it would take into preview_take of each store: all 48 of a, then 2 of c.
    // The commit below takes the same amounts and clears the preview.
    table.take_goods_from_stores(1, GOOD_STONE, 50, TAKE_PROBE);
    EXPECT_EQ(at(a).preview_take, 48);
    EXPECT_EQ(at(c).preview_take, 2);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 60) << "a probe takes nothing";
    table.take_goods_from_stores(1, GOOD_STONE, 50, TAKE_COMMIT);
    EXPECT_EQ(at(a).stock[GOOD_STONE], 0);
    EXPECT_EQ(at(c).stock[GOOD_STONE], 10);
    EXPECT_EQ(at(a).preview_take, 0);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 10);
    // Asks for 30 with 10 in store: the 10 are taken and the total stops at 0. The call does not
    // refuse, so callers must check beforehand that the goods are there.
    table.take_goods_from_stores(1, GOOD_STONE, 30, TAKE_COMMIT);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 0) << "a shortfall is not taken";
    EXPECT_EQ(table.find_structure_holding_good(GOOD_WOOD, 5, 1), b);
}

TEST_F(GoodsTest, GranaryAndArmouryRoom) {
    const int32_t g1 = granary(140), g2 = granary(146);
    // Stock written directly passes by store_goods(), so the structure's load and then the lord's
    // totals have to be recounted by hand. The second granary is filled so that the last one
    // visited has no room.
    at(g2).stock[GOOD_BREAD] = 250;
    table.recount_structure_load(g2);
    table.recount_lord_goods(1);
    // Every granary's room counts, not only the last one's.
    EXPECT_EQ(table.room_in_player_stores(1, GOOD_BREAD), 250);
    EXPECT_EQ(table.store_goods(1, GOOD_APPLES, 100), 1);
    EXPECT_EQ(at(g1).stock[GOOD_APPLES], 100);
    EXPECT_EQ(lord1.goods[GOOD_BREAD], 250);
    EXPECT_EQ(table.find_store_with_room(GOOD_BREAD, 0, 1), g1);
    // The 10 is a percentage taken from each food, not a number of units: 100 apples lose 10 and
    // 250 bread lose 25.
    table.take_food_share(1, 10);
    EXPECT_EQ(lord1.goods[GOOD_APPLES], 90);
    EXPECT_EQ(lord1.goods[GOOD_BREAD], 225);

    const int32_t a1 = armoury(160), a2 = armoury(166);
    EXPECT_EQ(table.store_goods(1, 17, 30), 1);
    EXPECT_EQ(at(a1).stock[17], 30);
    // The whole amount must fit one armoury: the largest room counts.
    EXPECT_EQ(table.room_in_player_stores(1, 18), 50);
    // The first armoury has 20 places left, too few for 40, so the whole amount goes to the
    // second. Unlike stone in the yards, weapons are not split between stores.
    EXPECT_EQ(table.store_goods(1, 18, 40), 1);
    EXPECT_EQ(at(a2).stock[18], 40);
    // The 50 places are shared by the weapon goods: 30 of good 17 leave 20 for any other.
    EXPECT_EQ(table.armoury_room(a1), 20);
    EXPECT_EQ(table.find_armoury_with_room(0, 0, 1, 15), a1);
    // With a2 named, the answer is 0: it has 10 places left, and a1, which could take the 15, is
    // not offered instead.
    EXPECT_EQ(table.find_armoury_with_room(a2, 0, 1, 15), 0);
    // Together the armouries have 30 places left, but the larger room is 20, so 21 are refused.
    EXPECT_EQ(table.store_goods(1, 19, 21), 0);
}

TEST_F(GoodsTest, StockChangesCheckTheSerialAndTheCapacity) {
    const int32_t y = yard();
    const int32_t serial = at(y).serial;
    // A change must name the slot and the serial of the structure in it. A serial that does not
    // match is refused, so a number kept from an earlier structure cannot alter the present one.
    EXPECT_EQ(table.change_structure_stock(y, serial + 1, GOOD_WOOD, 1, 48, STOCK_COMMIT), 0);
    EXPECT_EQ(table.change_structure_stock(y, serial, GOOD_WOOD, 5, 48, STOCK_TEST), 1);
    EXPECT_EQ(at(y).stock[GOOD_WOOD], 0) << "a test changes nothing";
    EXPECT_EQ(table.change_structure_stock(y, serial, GOOD_WOOD, 5, 48, STOCK_COMMIT), 1);
    // Changes are all or nothing at both ends: 5 - 6 would fall below 0, and 5 + 44 = 49 would
    // pass the capacity of 48. Neither is cut down to what would fit.
    EXPECT_EQ(table.change_structure_stock(y, serial, GOOD_WOOD, -6, 48, STOCK_COMMIT), 0);
    EXPECT_EQ(table.change_structure_stock(y, serial, GOOD_WOOD, 44, 48, STOCK_COMMIT), 0);
    EXPECT_EQ(table.change_structure_stock(y, serial, 25, 1, 48, STOCK_COMMIT), 0);
    // A capacity of 0 refuses and keeps the stock and the lord's totals.
    EXPECT_EQ(table.change_structure_stock(y, serial, GOOD_WOOD, 1, 0, STOCK_COMMIT), 0);
    EXPECT_EQ(at(y).stock[GOOD_WOOD], 5);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 5);
    EXPECT_EQ(table.structure_stock_of_good(y, serial, GOOD_WOOD), 5);
    // Reading with a wrong serial gives 0, the same answer as an empty stock, so the caller cannot
    // tell the two apart.
    EXPECT_EQ(table.structure_stock_of_good(y, serial + 1, GOOD_WOOD), 0);
    // Deleting a store takes its stock out of the lord's totals.
    table.delete_structure(y);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 0);
}

TEST_F(GoodsTest, CostsAreChargedAndRefundedAtAPercent) {
    yard(120);
    yard(124);
    table.store_goods(1, GOOD_WOOD, 40);
    lord1.goods[GOOD_GOLD] = 500;
    table.charge_structure_cost(1, BUILDING_BLACKSMITH, TAKE_COMMIT);  // 20 wood, 200 gold
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 20);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 300);
    table.charge_structure_cost(1, BUILDING_BLACKSMITH, TAKE_PROBE);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 20) << "a probe charges nothing";
    const int32_t smithy = build_live(BUILDING_BLACKSMITH, 1, 140, 150);
    // Half of 20 wood and 200 gold comes back: wood goes from 20 to 30 and gold from 300 to 400.
    table.refund_structure_cost(smithy, 1, 50);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 30);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 400);
    // 250 percent is cut to 100, so gold rises by 200 and not by 500.
    table.refund_structure_cost(smithy, 1, 250);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 600) << "never more than the cost";
    table.refund_structure_cost(smithy, 1, 0);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 600);

    // Gold never goes below 0; a keep is free outside a networked game.
    table.charge_structure_cost(1, 35, TAKE_COMMIT);  // stables: 400 gold
    // The first charge leaves 600 - 400 = 200, and the second would give -200 without the stop at
    // 0. Charging does not test whether the lord can pay.
    table.charge_structure_cost(1, 35, TAKE_COMMIT);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 0);
    const int32_t wood = lord1.goods[GOOD_WOOD];
    table.charge_structure_cost(1, BUILDING_KEEP_1, TAKE_COMMIT);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], wood);

    // Undoing a mounted engine refunds that engine's own fixed cost.
    table.costs[86] = StructureCost{{0, 0, 0, 0, 50}};  // the mangonel's entry
    // The two rows get different prices because the default table gives both 50 gold; with 50 and
    // 70 the refund shows which row each negative code uses.
    table.costs[87] = StructureCost{{0, 0, 0, 0, 70}};  // the ballista's
    lord1.goods[GOOD_GOLD] = 0;
    table.refund_structure_cost(-3, 1, 100);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 50);
    table.refund_structure_cost(-4, 1, 100);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 120);
    // Half of 70 is 35, and 120 + 35 = 155.
    table.refund_structure_cost(-4, 1, 50);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 155);
    // The changed rows must not stay in the cost table, so the defaults are restored.
    table.reset_structure_costs();

    // Stone wall pieces come back in quarter units.
    yard(128);
    // A piece of wall gives back two quarters of a stone. The first refund is just noted in
    // stone_refund_quarters; the second makes four quarters, which become one stone in the stores
    // and leave the count at 0.
    table.refund_structure_cost(-1, 1, 100);
    EXPECT_EQ(lord1.stone_refund_quarters, 2);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 0);
    table.refund_structure_cost(-1, 1, 100);
    EXPECT_EQ(lord1.stone_refund_quarters, 0);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 1);
}

// The default cost of every building type as the cost table prints it,
// charged from a lord's stores: wood, stone, iron, pitch, gold. Types not
// listed (the keeps among them) cost nothing.
TEST_F(GoodsTest, EveryTypeCostsThePrintedGoods) {
    struct Row {
        const char* types;
        int32_t wood, stone, iron, pitch, gold;
    };
    const Row rows[] = {
        {"1, 2", 6, 0, 0, 0, 0},
        {"3", 3, 0, 0, 0, 0},
        {"4", 10, 0, 0, 0, 0},
        {"5, 6", 20, 0, 0, 0, 0},
        {"7", 5, 0, 0, 0, 0},
        {"8", 15, 0, 0, 0, 0},
        {"9", 0, 15, 0, 0, 0},
        {"11", 10, 0, 0, 0, 0},
        {"12, 15", 20, 0, 0, 0, 100},
        {"13", 20, 0, 0, 0, 200},
        {"14, 16, 24, 25", 10, 0, 0, 0, 100},
        {"17, 18, 19", 10, 0, 0, 0, 0},
        {"20", 20, 0, 0, 0, 0},
        {"22", 50, 0, 0, 0, 25},
        {"23", 10, 0, 0, 0, 50},
        {"26", 15, 0, 0, 0, 0},
        {"27", 0, 0, 0, 0, 30},
        {"28", 0, 0, 10, 0, 100},
        {"29", 10, 0, 0, 0, 0},
        {"30, 31", 15, 0, 0, 0, 0},
        {"32", 5, 0, 0, 0, 0},
        {"33", 10, 0, 0, 0, 0},
        {"34", 20, 0, 0, 0, 0},
        {"35", 20, 0, 0, 0, 400},
        {"36", 0, 10, 0, 0, 250},
        {"37", 0, 20, 0, 0, 350},
        {"38", 0, 40, 0, 0, 500},
        {"45", 0, 20, 0, 0, 0},
        {"46", 0, 10, 0, 0, 0},
        {"47, 49, 74", 10, 0, 0, 0, 0},
        {"54", 8, 0, 0, 0, 0},
        {"62, 63, 64, 86, 87, 91-98", 0, 0, 0, 0, 50},
        {"65, 66, 100-105", 0, 0, 0, 0, 30},
        {"67", 6, 0, 0, 0, 0},
        {"68", 0, 0, 0, 1, 0},
        {"75", 0, 10, 0, 0, 0},
        {"76", 0, 15, 0, 0, 0},
        {"77", 0, 35, 0, 0, 0},
        {"78", 0, 40, 0, 0, 0},
        {"80-83", 0, 0, 0, 0, 150},
        {"84", 0, 0, 0, 0, 5},
        {"99", 10, 0, 0, 0, 100},
    };
    // Spreads the rows out to one entry per type. A type missing from the map is expected to cost
    // nothing, so the loop below also catches a price where there should be none.
    std::map<int32_t, Row> cost_of;
    for (const Row& r : rows)
        for (const int32_t t : test::listed(r.types)) cost_of[t] = r;
    // Yards hold one good each: 96 wood need two piles, and stone, iron and pitch one each. Seven
    // yards leave room to spare.
    for (int32_t x = 100; x <= 124; x += 4) yard(x);
    const int32_t goods[5] = {GOOD_WOOD, GOOD_STONE, GOOD_IRON, GOOD_PITCH, GOOD_GOLD};
    // The stock exceeds the highest price in each column, for instance 96 against 50 wood and 1000
    // against 500 gold. Otherwise a charge stopping at 0 could hide part of a price.
    const int32_t stocked[5] = {96, 48, 48, 16, 1000};
    for (int32_t type = 1; type <= 105; ++type) {
        // Tops up what the previous type took, so each type starts from the same stock. Gold is
        // not piled in the yards and is set directly.
        for (int32_t k = 0; k < 4; ++k) table.store_goods(1, goods[k], stocked[k] - lord1.goods[goods[k]]);
        lord1.goods[GOOD_GOLD] = stocked[4];
        // A pitch ditch pays when its counter is at 0 and passes free in between, so the counter
        // is cleared to make its tile cost the listed pitch.
        lord1.pitch_ditch_counter = 0;
        table.charge_structure_cost(1, type, TAKE_COMMIT);
        const auto it = cost_of.find(type);
        const Row none{"", 0, 0, 0, 0, 0};
        const Row& r = it != cost_of.end() ? it->second : none;
        const int32_t expected[5] = {r.wood, r.stone, r.iron, r.pitch, r.gold};
        for (int32_t k = 0; k < 5; ++k)
            EXPECT_EQ(stocked[k] - lord1.goods[goods[k]], expected[k]) << "type " << type << " good " << goods[k];
    }
}

// The gold of the special build codes and of the persons a lord recruits.
TEST_F(GoodsTest, SpecialCodesAndRecruitsCostThePrintedGold) {
    const std::pair<const char*, int32_t> codes[] = {
        {"98, 148", 5},       {"99", 2},        {"106, 277", 1}, {"210", 50}, {"211", 50},      {"270", 12}, {"271", 8},
        {"272-274, 286", 20}, {"275, 276", 40}, {"278", 30},     {"280", 10}, {"281-284", 150}, {"285", 5},
    };
    for (const auto& [list, expected] : codes)
        for (const int32_t code : test::listed(list)) {
            // -1 is no price, so an output left unwritten would fail the comparison.
            int32_t stone = -1, gold = -1;
            table.build_code_cost(code, stone, gold);
            EXPECT_EQ(gold, expected) << "code " << code;
        }
    // An ordinary code costs its type's stone and gold: the cathedral.
    int32_t stone = -1, gold = -1;
    table.build_code_cost(97, stone, gold);
    EXPECT_EQ(stone, 40);
    EXPECT_EQ(gold, 500);
    const std::pair<const char*, int32_t> persons[] = {
        {"5, 23, 25, 26", 20}, {"22", 12}, {"24", 8},       {"27, 28", 40}, {"29", 1},  {"30", 30}, {"37", 10},
        {"39, 40", 150},       {"41", 50}, {"58, 59", 150}, {"60", 5},      {"61", 50},
    };
    std::map<int32_t, int32_t> person_gold;
    for (const auto& [list, expected] : persons)
        for (const int32_t t : test::listed(list)) person_gold[t] = expected;
    // Goes through the unlisted person types too: for those chimp_type_cost() must leave the
    // output alone, so g keeps its starting -7.
    for (int32_t type = 0; type < 70; ++type) {
        int32_t g = -7;
        table.chimp_type_cost(type, g);
        const auto it = person_gold.find(type);
        EXPECT_EQ(g, it != person_gold.end() ? it->second : -7) << "person type " << type;
    }
    // The editor's prices are in gold, while in play a ditch tile is paid in pitch and a killing
    // pit in wood.
    table.editor_cost(BUILDING_PITCH_DITCH, stone, gold);
    EXPECT_EQ(gold, 2);
    table.editor_cost(BUILDING_KILLING_PIT, stone, gold);
    EXPECT_EQ(gold, 5);
}

TEST_F(GoodsTest, WallPiecesCostHalfUnitsAndPitchDitchesEveryFourthTile) {
    yard(120);
    table.store_goods(1, GOOD_STONE, 10);
    int32_t stone = 10;
    // A piece costs half a stone. The first half is owed and takes nothing, the second settles it
    // with a whole unit, and so on in turn: four pieces take two stones.
    for (int32_t expected : {0, 1, 0, 1}) {
        table.charge_goods_by_halves(1, 1, 0, TAKE_COMMIT);
        EXPECT_EQ(stone - lord1.goods[GOOD_STONE], expected);
        stone = lord1.goods[GOOD_STONE];
    }
    // Eight stones with nothing owed make 16 pieces. The next piece takes no stone but leaves half
    // a unit owed, so the same eight stones are then good for 15.
    EXPECT_EQ(lords.wall_segments_affordable(1, GOOD_STONE), 16);
    table.charge_goods_by_halves(1, 1, 0, TAKE_COMMIT);
    EXPECT_EQ(lords.wall_segments_affordable(1, GOOD_STONE), 15) << "half a unit is owed";
    EXPECT_EQ(lords.wall_segments_affordable(1, GOOD_IRON), 0);

    yard(124);
    table.store_goods(1, GOOD_PITCH, 10);
    // The counter lets four tiles share one unit of pitch, paid by the first of them: eight tiles
    // take two of the ten.
    for (int32_t tile = 0; tile < 8; ++tile) table.charge_structure_cost(1, BUILDING_PITCH_DITCH, TAKE_COMMIT);
    EXPECT_EQ(lord1.goods[GOOD_PITCH], 8) << "tiles 1 and 5 cost one pitch";
}

TEST_F(GoodsTest, AFirstWoodcuttersHutIsFreeForALordWithoutWood) {
    // A result of 1 means that the hut is granted free: the lord has no wood and no hut yet. That
    // is what lets a lord without wood start gathering it.
    EXPECT_EQ(table.woodcutter_shortage(1, BUILDING_WOODCUTTERS_HUT), 1);
    EXPECT_EQ(lords.can_afford_building(51, 1, AFFORD_QUIET), 1);
    // With one hut standing the exception ends, and the next is refused for lack of wood, reason
    // 5.
    build_live(BUILDING_WOODCUTTERS_HUT);
    EXPECT_EQ(table.woodcutter_shortage(1, BUILDING_WOODCUTTERS_HUT), 0);
    EXPECT_EQ(lords.refusal_reason(51, 1), 5);
}

// The start goods still waiting to be carried into the stockpile (the goods
// column shows them) are the lord's: a granary (10 wood) is paid with 5
// stored units and 5 waiting ones; a wall line counts them too. What is
// stored is taken first.
TEST_F(GoodsTest, ALordPaysWithTheStartGoodsStillWaitingForTheStockpile) {
    yard(120);
    table.store_goods(1, GOOD_WOOD, 5);
    lord1.start_goods[GOOD_WOOD] = 139;
    lord1.start_goods[GOOD_STONE] = 12;
    // What a lord can pay with is the sum of both places, 5 stored and 139 waiting.
    EXPECT_EQ(lords.goods_to_pay(1, GOOD_WOOD), 144);
    EXPECT_EQ(lords.refusal_reason(BUILD_CODE_GRANARY, 1), 0);
    table.charge_structure_cost(1, BUILDING_GRANARY, TAKE_PROBE);
    EXPECT_EQ(lord1.start_goods[GOOD_WOOD], 139) << "a probe takes nothing";
    // The price of 10 empties the store of its 5 and takes the other 5 from the waiting goods, 139
    // - 5 = 134.
    table.charge_structure_cost(1, BUILDING_GRANARY, TAKE_COMMIT);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 0);
    EXPECT_EQ(lord1.start_goods[GOOD_WOOD], 134);
    // 12 waiting stone pay for 24 wall pieces of half a unit each.
    EXPECT_EQ(lords.wall_segments_affordable(1, GOOD_STONE), 24);
    table.charge_goods_by_halves(1, 24, 0, TAKE_COMMIT);
    EXPECT_EQ(lord1.start_goods[GOOD_STONE], 0);
    EXPECT_EQ(lords.refusal_reason(BUILD_CODE_GRANARY, 1), 0);
    lord1.start_goods[GOOD_WOOD] = 9;
    EXPECT_EQ(lords.refusal_reason(BUILD_CODE_GRANARY, 1), 5) << "9 units are too few";
    // With wood waiting, the first woodcutter's hut is no longer free.
    lord1.start_goods[GOOD_WOOD] = 3;
    // The limit is the price of the hut, 3 wood: with 3 waiting the lord can pay and must, with 2
    // he is still short and gets it free.
    EXPECT_EQ(table.woodcutter_shortage(1, BUILDING_WOODCUTTERS_HUT), 0);
    lord1.start_goods[GOOD_WOOD] = 2;
    EXPECT_EQ(table.woodcutter_shortage(1, BUILDING_WOODCUTTERS_HUT), 1);
}

// A change in the stores of this machine's lord asks for the panel to be
// drawn anew (the resources report and the stock pages show the stock of
// now, also while the pointer stays over the map); another lord's stores
// and a recount that changes nothing ask for nothing.
TEST_F(GoodsTest, ALocalLordsStockChangeRedrawsThePanel) {
    // Empties the notice queue and counts the redraw requests in it, dropping other notices. Each
    // call therefore reports what has happened since the last one.
    auto redraws = [] {
        int32_t n = 0;
        GameNotice notice;
        while (g_game_notices.take(notice)) n += notice.kind == NOTICE_REDRAW_PANEL ? 1 : 0;
        return n;
    };
    yard(120);
    build_live(BUILDING_GOODS_YARD, 2, 120, 180);
    // Throws away the notices raised by building the yards, which would otherwise be counted for
    // the first step.
    redraws();
    struct Step {
        int32_t lord, good, amount;
        bool take;
        int32_t redraws;
    };
    // A step with amount 0 that takes nothing stands for a bare recount. It comes last, when the
    // totals are already right, so it must not ask for a redraw.
    const Step steps[] = {{1, GOOD_STONE, 5, false, 1},
                          {1, GOOD_STONE, 2, true, 1},
                          {2, GOOD_STONE, 5, false, 0},
                          {2, GOOD_STONE, 1, true, 0},
                          {1, GOOD_STONE, 0, false, 0}};
    for (const Step& s : steps) {
        if (s.take) table.take_goods_from_stores(s.lord, s.good, s.amount, TAKE_COMMIT);
        else if (s.amount > 0) table.store_goods(s.lord, s.good, s.amount);
        else table.recount_lord_goods(s.lord);
        EXPECT_EQ(redraws(), s.redraws) << "lord " << s.lord << (s.take ? " takes " : " stores ") << s.amount;
    }
    EXPECT_EQ(lord1.goods[GOOD_STONE], 3);
}

TEST_F(GoodsTest, TheReasonsABuildingIsRefused) {
    table.costs[BUILDING_HOUSE] = StructureCost{{5, 5, 0, 0, 0}};  // wood and stone, for the both-short case
    // The reasons are 0 for allowed, 1 iron, 2 pitch, 3 gold, 4 wood and stone together, 5 wood
    // and 6 stone.
    struct Case {
        int32_t code, wood, stone, iron, pitch, gold, ditch_counter, reason;
    };
    // Most refusals sit one unit below the price, to pin the limit. Code 180 shows both of its
    // goods in turn: 9 iron with enough gold gives 1, and 10 iron with 99 gold gives 3.
    const Case cases[] = {
        {54, 5, 5, 0, 0, 0, 0, 0},                                // house: enough
        {54, 4, 4, 0, 0, 0, 0, 4},                                // wood and stone
        {54, 4, 5, 0, 0, 0, 0, 5},                                // wood
        {54, 5, 4, 0, 0, 0, 0, 6},                                // stone
        {180, 0, 0, 9, 0, 100, 0, 1},                             // oil smelter: 10 iron
        {180, 0, 0, 10, 0, 99, 0, 3},                             // and 100 gold
        {99, 0, 0, 0, 0, 2, 0, 2},                                // a pitch ditch tile without pitch
        {99, 0, 0, 0, 0, 0, 1, 0},                                // passes while the counter is not 0, without gold
        {99, 0, 0, 0, 1, 0, 0, 0},                                // in play a ditch costs pitch only
        {98, 6, 0, 0, 0, 0, 0, 0},                                // a killing pit costs 6 wood and no gold
        {98, 5, 0, 0, 0, 5, 0, 5},    {60, 0, 0, 0, 0, 0, 0, 0},  // the keep codes pass
        {330, 0, 0, 0, 0, 29, 0, 3},                              // well: 30 gold
    };
    install_platform_hooks();  // the interface shows a refusal's reason
    for (const Case& c : cases) {
        // The totals are set without any store behind them, which is enough here because the
        // refusal reads totals and not piles.
        lord1.goods[GOOD_WOOD] = c.wood;
        lord1.goods[GOOD_STONE] = c.stone;
        lord1.goods[GOOD_IRON] = c.iron;
        lord1.goods[GOOD_PITCH] = c.pitch;
        lord1.goods[GOOD_GOLD] = c.gold;
        lord1.pitch_ditch_counter = static_cast<int16_t>(c.ditch_counter);
        EXPECT_EQ(lords.refusal_reason(c.code, 1), c.reason) << c.code << " " << c.wood << " " << c.stone;
        // Cleared before the reporting call and again before the quiet one, so that a reason left
        // from an earlier call cannot pass for a new one.
        g_screen_overlays[OVERLAY_INFO_TEXT] = ScreenOverlay{};
        EXPECT_EQ(lords.can_afford_building(c.code, 1, AFFORD_REPORT), c.reason == 0 ? 1 : 0) << c.code;
        // A reported refusal shows its reason for 5 s.
        EXPECT_EQ(g_screen_overlays[OVERLAY_INFO_TEXT].value, c.reason) << c.code;
        EXPECT_EQ(g_screen_overlays[OVERLAY_INFO_TEXT].display_ms, c.reason == 0 ? -1 : 5000) << c.code;
        g_screen_overlays[OVERLAY_INFO_TEXT] = ScreenOverlay{};
        EXPECT_EQ(lords.can_afford_building(c.code, 1, AFFORD_QUIET), c.reason == 0 ? 1 : 0) << c.code;
        EXPECT_EQ(g_screen_overlays[OVERLAY_INFO_TEXT].value, 0) << "unreported";
    }
    // Free building and the map editor pass everything.
    lord1 = LordRecord{};
    // The lord has just been emptied, so code 180 could not be paid for; the switch alone lets it
    // pass. It is turned off again because it would hide the refusals tested next.
    debug_free_build = 1;
    EXPECT_EQ(lords.refusal_reason(180, 1), 0);
    debug_free_build = 0;
    // The scenario editor tests the start goods: stone first, then gold,
    // with its own gold for the killing pit and the pitch ditch.
    g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
    EXPECT_EQ(lords.refusal_reason(95, 1), 6);  // church: 10 stone, 250 gold
    lord1.start_goods[GOOD_STONE] = 10;
    EXPECT_EQ(lords.refusal_reason(95, 1), 3);
    // Four gold lies between the two editor prices: too little for the killing pit at 5, enough
    // for the ditch at 2.
    lord1.start_goods[GOOD_GOLD] = 4;
    EXPECT_EQ(lords.refusal_reason(98, 1), 3);  // 5 gold
    EXPECT_EQ(lords.refusal_reason(99, 1), 0);  // 2 gold
}

TEST_F(GoodsTest, CodeAndPersonCostsAndRepairs) {
    int32_t stone = -1, gold = -1;
    table.build_code_cost(96, stone, gold);  // church2
    EXPECT_EQ(stone, 20);
    EXPECT_EQ(gold, 350);
    table.build_code_cost(283, stone, gold);
    EXPECT_EQ(gold, 150);
    table.build_code_cost(106, stone, gold);
    EXPECT_EQ(stone, 0);
    EXPECT_EQ(gold, 1);
    table.chimp_type_cost(60, gold);
    EXPECT_EQ(gold, 5);
    gold = 77;
    table.chimp_type_cost(1, gold);
    EXPECT_EQ(gold, 77) << "other person types leave the output";
    table.editor_cost(BUILDING_KILLING_PIT, stone, gold);
    EXPECT_EQ(gold, 5);

    const int32_t barracks = build_live(BUILDING_BARRACKS_STONE);  // 15 stone, 500 hit points
    // The return value says whether there is anything to repair; the amounts are left in
    // table.repair_stone and table.repair_wood, where the next call replaces them.
    EXPECT_EQ(table.structure_repair_cost(barracks), 0);
    // One lost point of 500 comes to 15 * 1 / 500, which is 0 in whole numbers, so the cost is
    // raised to 1. At 100 points the same sum gives 15 * 400 / 500 = 12.
    at(barracks).hit_points = 499;
    EXPECT_EQ(table.structure_repair_cost(barracks), 1);
    EXPECT_EQ(table.repair_stone, 1) << "at least one unit";
    EXPECT_EQ(table.repair_wood, 0);
    at(barracks).hit_points = 100;
    table.structure_repair_cost(barracks);
    EXPECT_EQ(table.repair_stone, 15 * 400 / 500);
    at(barracks).max_hit_points = 0;
    EXPECT_EQ(table.structure_repair_cost(barracks), 1);
    EXPECT_EQ(table.repair_stone, 0) << "no division by a maximum of 0";
}

TEST_F(GoodsTest, TheScenarioEditorChargesMoatAndDitchTilesFromTheStartGold) {
    WorldMap& m = g_world_map;
    lord1.start_goods[GOOD_GOLD] = 100;
    // Moat tiles are charged by their number, at 1 gold. Ditches are charged by the entries whose
    // tile is not 0, at 2 gold, wherever these lie in the list.
    m.moat_tiles.used_count = 3;
    m.pitch_ditches.entries[5].tile = 1234;
    m.pitch_ditches.entries[9].tile = 1240;
    table.charge_editor_placements();
    EXPECT_EQ(lord1.start_goods[GOOD_GOLD], 100) << "only in the scenario editor";
    g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
    table.charge_editor_placements();
    EXPECT_EQ(lord1.start_goods[GOOD_GOLD], 100 - 3 * 1 - 2 * 2);
    // The call settles the difference from what it has charged before, so it can be repeated
    // without charging a tile twice, and a smaller count turns into a refund.
    table.charge_editor_placements();
    EXPECT_EQ(lord1.start_goods[GOOD_GOLD], 93) << "each tile is charged once";
    m.pitch_ditches.entries[9].tile = 0;
    table.charge_editor_placements();
    EXPECT_EQ(lord1.start_goods[GOOD_GOLD], 95) << "a removed tile gives its gold back";
    // Code 106 costs 1 gold, so 95 covers it and 0 does not.
    EXPECT_EQ(table.editor_gold_covers_code_106(1), 1);
    lord1.start_goods[GOOD_GOLD] = 0;
    EXPECT_EQ(table.editor_gold_covers_code_106(1), 0);
    // The map is global, so the tiles entered by hand are taken out again.
    m.moat_tiles.used_count = 0;
    m.pitch_ditches.entries[5].tile = 0;
}

TEST_F(GoodsTest, HorsesAreCountedAndTakenFromStables) {
    const int32_t a = build_live(BUILDING_STABLES, 1, 120, 150), b = build_live(BUILDING_STABLES, 1, 130, 150);
    at(a).horses_held = 1;
    at(b).horses_held = 2;
    lords.count_free_horses();
    EXPECT_EQ(lord1.free_horses, 3);
    // Horses are taken in slot order: the one in a, then the two in b. Once both stables are empty
    // the answer is 0, and the free count has gone down with each horse.
    EXPECT_EQ(lords.take_horse_from_stables(1), a);
    EXPECT_EQ(lords.take_horse_from_stables(1), b);
    EXPECT_EQ(lords.take_horse_from_stables(1), b);
    EXPECT_EQ(lords.take_horse_from_stables(1), 0);
    EXPECT_EQ(lord1.free_horses, 0);
    // The recount works from the stables themselves. Getting 0 again shows that the horses really
    // left them and that the lord's number was not merely lowered.
    lords.count_free_horses();
    EXPECT_EQ(lord1.free_horses, 0);
}

TEST_F(GoodsTest, TheBestQuarryPileWeighsDistanceAndStone) {
    const int32_t near = build_live(BUILDING_QUARRY_PILE, 1, 110, 150),
                  far = build_live(BUILDING_QUARRY_PILE, 1, 120, 150);
    at(near).stock[GOOD_STONE] = 1;  // 400 - 10
    at(far).stock[GOOD_STONE] = 8;   // 400 - 20 + 32
    // The pile at distance 20 scores 400 - 20 + 4 * 8 = 412 and beats the one at distance 10,
    // since a unit of stone outweighs a few tiles of way.
    EXPECT_EQ(table.best_quarry_pile(1, 100, 150), far);
    // Without stone the far pile loses its lead and the near one wins. Lord 2 owns no pile and
    // gets 0 below.
    at(far).stock[GOOD_STONE] = 0;
    EXPECT_EQ(table.best_quarry_pile(1, 100, 150), near);
    EXPECT_EQ(table.best_quarry_pile(2, 100, 150), 0);
}

}  // namespace
}  // namespace vk
