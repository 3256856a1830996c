// Each chain of the economy delivers its goods to its store: pitch, iron,
// stone hauled by the ox, wheat to flour to bread, hops to ale; a store
// removed under a delivery loses no good; a long run grows the goods by
// itself and gives the same checksum twice.
#include "people/workers/economy_town.h"

#include "buildings/goods.h"
#include "missions/delivery_stats.h"
#include "people/workers/food_processing.h"
#include "people/workers/iron_miners.h"
#include "people/workers/pitchman.h"
#include "people/workers/quarry_team.h"

namespace vk {
namespace {

using test::EconomyTown;

class Chains : public EconomyTown {
protected:
    // Only these buildings take workers.
    void only_staff(std::initializer_list<int32_t> staffed) {
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
            if (building(s).state == STRUCTURE_FREE) continue;
            bool keep = false;
            for (int32_t k : staffed) keep = keep || k == s;
            building(s).workers_off = keep ? 0 : 1;
        }
    }
    int32_t goods(int32_t good) {
        g_structure_table.recount_lord_goods(1);
        return lord().goods[good];
    }
    // Puts n units of the good into the first goods yard that takes it.
    void stock_yard(int32_t good, int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t yard = g_structure_table.find_store_with_room(good, 1, 1);
            ASSERT_GT(yard, 0);
            ASSERT_EQ(g_structure_table.change_structure_stock(yard, building(yard).serial, good, 1, pile_capacity(good), STOCK_COMMIT), 1);
        }
    }
    static int32_t delivered(int32_t kind) { return g_delivery_stats.delivered[kind][1]; }
};

TEST_F(Chains, EachDiggingCycleGivesOneUnitOfPitchToTheStockpile) {
    only_staff({town.pitch_digger});
    headless_add_peasants(1, 1);
    int32_t cycles = 0;
    ASSERT_GE(run_until(
                  [&] {
                      const int32_t p = first_of_type(PERSON_PITCHMAN);
                      // The digger's own animation completes a cycle whenever he digs.
                      if (p != 0 && chimp(p).ai_status == PITCHMAN_DIGGING && building(town.pitch_digger).cycle_complete == 0) {
                          building(town.pitch_digger).cycle_complete = 1;
                          ++cycles;
                      }
                      return goods(GOOD_PITCH) == 2;
                  },
                  6000),
              0);
    EXPECT_EQ(cycles, 2);
    EXPECT_EQ(delivered(DELIVERY_PITCH), 2);
}

TEST_F(Chains, TheCarrierTakesTheMinesIronOneUnitPerTripToTheStockpile) {
    only_staff({town.iron_mine});
    headless_add_peasants(1, 2);
    ASSERT_GE(run_until([&] { return first_of_type(PERSON_MINER_2) != 0 && first_of_type(PERSON_MINER_1) != 0; }, 1500), 0);
    building(town.iron_mine).stock[GOOD_IRON] = 2;
    ASSERT_GE(run_until([&] { return goods(GOOD_IRON) == 2; }, 4000), 0);
    EXPECT_EQ(building(town.iron_mine).stock[GOOD_IRON], 0);
    EXPECT_EQ(delivered(DELIVERY_IRON), 2);
    // The miner inside marks the mine as worked.
    EXPECT_EQ(chimp(first_of_type(PERSON_MINER_1)).hidden, 1);
}

TEST_F(Chains, TheGruntFillsHisBaseAndTheOxHaulsEightBlocks) {
    only_staff({town.oxen_base});
    // The base's ox (the oxen base breeds it).
    const Structure& base = building(town.oxen_base);
    const int32_t ox = g_chimp_manager.spawn_chimp(1, 0, base.entrance_x * 8, base.entrance_y * 8, 8, PERSON_QUARRY_OX);
    ASSERT_GT(ox, 0);
    chimp(ox).building = static_cast<int16_t>(town.oxen_base);
    chimp(ox).building_serial = base.serial;
    chimp(ox).work_point_x = base.entrance_x;
    chimp(ox).work_point_y = base.entrance_y;
    building(town.oxen_base).ox_person = static_cast<int16_t>(ox);
    building(town.oxen_base).ox_serial = chimp(ox).serial;
    int32_t pile = 0;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (building(s).state == STRUCTURE_LIVE && building(s).type == BUILDING_QUARRY_PILE) pile = s;
    ASSERT_GT(pile, 0);
    building(pile).stock[GOOD_STONE] = 8;
    headless_add_peasants(1, 1);
    ASSERT_GE(run_until([&] { return goods(GOOD_STONE) == 8; }, 20000), 0);
    EXPECT_EQ(building(pile).stock[GOOD_STONE], 0);
    EXPECT_EQ(building(town.oxen_base).stock[GOOD_STONE], 0);
    EXPECT_EQ(chimp(ox).carried, 0);
    EXPECT_EQ(delivered(DELIVERY_STONE), 8);
}

TEST_F(Chains, WheatBecomesFlourAndOneUnitOfFlourEightLoaves) {
    only_staff({town.mill, town.bakery});
    stock_yard(GOOD_WHEAT, 1);
    headless_add_peasants(1, 4);
    ASSERT_GE(run_until(
                  [&] {
                      // The mill's own grinding ends as soon as a miller is in.
                      Structure& m = building(town.mill);
                      m.work_state_c = m.millstone_user != 0 ? MILL_GRIND_DONE : MILL_GRIND_IDLE;
                      return goods(GOOD_BREAD) == 8;
                  },
                  12000),
              0);
    EXPECT_EQ(goods(GOOD_WHEAT), 0);
    EXPECT_EQ(goods(GOOD_FLOUR), 0);
    EXPECT_EQ(delivered(DELIVERY_FOOD), 8);
}

TEST_F(Chains, OneUnitOfHopsBecomesOneUnitOfAle) {
    only_staff({town.brewery});
    stock_yard(GOOD_HOPS, 2);
    headless_add_peasants(1, 1);
    ASSERT_GE(run_until([&] { return goods(GOOD_ALE) == 2; }, 12000), 0);
    EXPECT_EQ(goods(GOOD_HOPS), 0);
    EXPECT_EQ(building(town.brewery).stock[GOOD_HOPS], 0);
    EXPECT_EQ(building(town.brewery).stock[GOOD_ALE], 0);
}

TEST_F(Chains, AStockpileRemovedUnderADeliveryLosesNoGood) {
    only_staff({town.iron_mine});
    headless_add_peasants(1, 2);
    ASSERT_GE(run_until([&] { return first_of_type(PERSON_MINER_2) != 0; }, 1500), 0);
    const int32_t carrier = first_of_type(PERSON_MINER_2);
    building(town.iron_mine).stock[GOOD_IRON] = 1;
    ASSERT_GE(run_until([&] { return chimp(carrier).ai_status == CARRIER_DELIVERING; }, 3000), 0);
    EXPECT_EQ(chimp(carrier).carried, 1);
    // Every stockpile goes while he walks.
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (building(s).state == STRUCTURE_LIVE && building(s).type == BUILDING_GOODS_YARD)
            g_structure_table.mark_structure_removed(s);
    ASSERT_GE(run_until([&] { return chimp(carrier).ai_status == CARRIER_TAKING; }, 3000), 0);
    EXPECT_EQ(chimp(carrier).carried, 1);  // kept, not lost
    headless_run_ticks(100);
    EXPECT_EQ(chimp(carrier).carried, 1);
    // A new stockpile: the load goes there.
    ASSERT_GT(g_structure_table.create_structure(1, CX + 14, CY + 4, 8, BUILDING_GOODS_YARD, 2, 0, 0), 0);
    ASSERT_GE(run_until([&] { return goods(GOOD_IRON) == 1; }, 3000), 0);
    EXPECT_EQ(chimp(carrier).carried, 0);
    EXPECT_EQ(g_delivery_stats.dropped[1], 0);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Two whole runs from the same start: the seeded raw materials (stone on
// the pile, iron in the mine, hops in a stockpile) turn into the lord's
// stone, iron and ale by the workers alone, and the synchronised state ends
// the same.
uint32_t long_run(int32_t& stone, int32_t& iron, int32_t& ale) {
    headless_new_world(11);
    HeadlessTown town;
    if (headless_place_town(1, 110, 170, &town) == 0) return 0;
    headless_run_ticks(1);
    StructureTable& t = g_structure_table;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
        if (t.slots[s].state == STRUCTURE_LIVE && t.slots[s].type == BUILDING_QUARRY_PILE) t.slots[s].stock[GOOD_STONE] = 16;
    t.slots[town.iron_mine].stock[GOOD_IRON] = 4;
    const int32_t yard = t.find_store_with_room(GOOD_HOPS, 1, 1);
    t.change_structure_stock(yard, t.slots[yard].serial, GOOD_HOPS, 3, 16, STOCK_COMMIT);
    // The keep's four stockpiles hold one good each: stone, iron, hops and
    // ale; the digger's pitch would take the fourth.
    t.slots[town.pitch_digger].workers_off = 1;
    // Food for the people, so that nobody leaves the town.
    t.change_structure_stock(town.granary, t.slots[town.granary].serial, GOOD_APPLES, 240, GRANARY_CAPACITY, STOCK_COMMIT);
    // The ox of the base.
    Structure& base = t.slots[town.oxen_base];
    const int32_t ox = g_chimp_manager.spawn_chimp(1, 0, base.entrance_x * 8, base.entrance_y * 8, 8, PERSON_QUARRY_OX);
    Chimp& o = g_chimp_manager.slots[ox];
    o.building = static_cast<int16_t>(town.oxen_base);
    o.building_serial = base.serial;
    o.work_point_x = base.entrance_x;
    o.work_point_y = base.entrance_y;
    base.ox_person = static_cast<int16_t>(ox);
    base.ox_serial = o.serial;
    headless_add_peasants(1, 20);
    // The town has no inn, church or market: its people are kept content,
    // so that nobody leaves it.
    for (int32_t k = 0; k < 40; ++k) {
        g_lords_state.lords[1].popularity = 7000;
        headless_run_ticks(200);
    }
    t.recount_lord_goods(1);
    stone = g_lords_state.lords[1].goods[GOOD_STONE];
    iron = g_lords_state.lords[1].goods[GOOD_IRON];
    ale = g_lords_state.lords[1].goods[GOOD_ALE];
    return headless_state_checksum();
}

TEST(EconomyRun, EightThousandTicksGrowStoneIronAndAleAndRepeatExactly) {
    chimp_behaviour_override[PERSON_PEASANT] = nullptr;
    int32_t stone1 = 0, iron1 = 0, ale1 = 0, stone2 = 0, iron2 = 0, ale2 = 0;
    const uint32_t first = long_run(stone1, iron1, ale1);
    const uint32_t second = long_run(stone2, iron2, ale2);
    headless_new_world(11);
    EXPECT_GE(stone1, 8);
    EXPECT_GE(iron1, 3);
    EXPECT_GE(ale1, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(stone1, stone2);
    EXPECT_EQ(iron1, iron2);
    EXPECT_EQ(ale1, ale2);
}

}  // namespace
}  // namespace vk
