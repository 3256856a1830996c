// The wood and the armoury's goods: the woodcutter fells, cuts and saws his
// logs into wood for the stockpile; the hunter's deer becomes meat in the
// granary; each weapon and armour workshop turns its material into its
// product for the armoury.
#include "people/workers/economy_town.h"

#include "buildings/footprints.h"
#include "buildings/goods.h"
#include "buildings/placement.h"
#include "missions/delivery_stats.h"
#include "net/net_session.h"
#include "people/chimp_update.h"
#include "people/workers/hunter.h"
#include "people/workers/job_cycle.h"
#include "people/workers/weapon_workshops.h"
#include "people/workers/woodcutter.h"
#include "platform/sound/sound_ids.h"
#include "world/vegetation.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vk {
namespace {

using test::EconomyTown;

class ArmouryEconomy : public EconomyTown {
protected:
    void only_staff(std::initializer_list<int32_t> staffed) {
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
            if (building(s).state == STRUCTURE_FREE) continue;
            bool keep = false;
            for (int32_t k : staffed) keep = keep || k == s;
            building(s).workers_off = keep ? 0 : 1;
        }
    }
    // Places a building of the lord through the placement rules (free).
    static int32_t place(int32_t code, int32_t x, int32_t y) {
        WorldMap& m = g_world_map;
        const int32_t held = debug_free_build;
        debug_free_build = 1;
        m.last_placed = 0;
        place_building(1, x, y, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT);
        debug_free_build = held;
        return g_structure_table.used(m.last_placed) != nullptr ? m.last_placed : 0;
    }
    static int32_t goods(int32_t good) {
        g_structure_table.recount_lord_goods(1);
        return lord().goods[good];
    }
    static void stock_yard(int32_t good, int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t yard = g_structure_table.find_store_with_room(good, 1, 1);
            ASSERT_GT(yard, 0);
            ASSERT_EQ(g_structure_table.change_structure_stock(yard, building(yard).serial, good, 1,
                                                               pile_capacity(good), STOCK_COMMIT),
                      1);
        }
    }
    static int32_t armoury_holds(int32_t armoury, int32_t good) { return building(armoury).stock[good]; }
    // A grown tree at (x, y).
    static int32_t tree(int32_t x, int32_t y) {
        Vegetation& v = g_vegetation;
        const int32_t s = v.plant_add(x, y, 1, plant_size(1, 3), 0, 0, 3);
        if (s == 0) return 0;
        v.mark_new_plant_tile(s);
        v.plants[s].status = PLANT_LIVE;
        return s;
    }
};

TEST_F(ArmouryEconomy, TheWoodcutterBringsOneLogPerTripAndDeliversTwelveWoodPerThreeLogs) {
    const int32_t hut = place(BUILD_CODE_WOODCUTTERS_HUT, CX + 4, CY + 26);
    ASSERT_GT(hut, 0);
    int32_t wood_in_trees = 0;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t t = tree(CX + 6 + 3 * k, CY + 34);
        ASSERT_GT(t, 0);
        wood_in_trees += g_vegetation.plants[t].wood_left;
    }
    ASSERT_GE(wood_in_trees, 3);
    only_staff({hut});
    const int32_t before = goods(GOOD_WOOD);
    headless_add_peasants(1, 1);
    // The logs in the hut only ever grow one at a time.
    int32_t logs = 0, most_per_step = 0, carried_log = 0;
    ASSERT_GE(run_until(
                  [&] {
                      const int32_t now = building(hut).stock[GOOD_LOGS];
                      if (now > logs) most_per_step = std::max(most_per_step, now - logs);
                      logs = now;
                      const int32_t w = first_of_type(PERSON_WOODCUTTER);
                      if (w != 0 && chimp(w).ai_status == WOODCUTTER_CARRYING_LOG) carried_log = 1;
                      return goods(GOOD_WOOD) >= before + 12;
                  },
                  40000),
              0);
    EXPECT_EQ(carried_log, 1);
    EXPECT_EQ(most_per_step, 1);
    EXPECT_EQ(goods(GOOD_WOOD), before + 12);
    EXPECT_EQ(g_delivery_stats.delivered[DELIVERY_WOOD][1], 12);
    // Three logs went into the load: the hut is empty again.
    EXPECT_EQ(building(hut).stock[GOOD_LOGS], 0);
    EXPECT_EQ(building(hut).stock[GOOD_WOOD], 0);
    int32_t left = 0;
    for (int32_t s = 1; s < PLANT_SLOTS; ++s)
        if (g_vegetation.plants[s].status == PLANT_LIVE) left += g_vegetation.plants[s].wood_left;
    EXPECT_EQ(left, wood_in_trees - 3);
}

TEST_F(ArmouryEconomy, AWoodcutterHiredWithThreeLogsInTheHutSawsThemAtOnce) {
    const int32_t hut = place(BUILD_CODE_WOODCUTTERS_HUT, CX + 4, CY + 26);
    ASSERT_GT(hut, 0);
    building(hut).stock[GOOD_LOGS] = 3;
    only_staff({hut});
    const int32_t before = goods(GOOD_WOOD);
    headless_add_peasants(1, 1);
    // No tree on the map: the wood can only come from the hut's logs. Between
    // two saw cycles he waits inside: the tick that brings him in and 47
    // more, the 48th sets the saw going again.
    std::vector<int32_t> waits;
    int32_t inside = 0;
    ASSERT_GE(run_until(
                  [&] {
                      const int32_t w = first_of_type(PERSON_WOODCUTTER);
                      const int32_t state = w != 0 ? chimp(w).ai_status : -1;
                      if (state == WOODCUTTER_INSIDE) {
                          ++inside;
                      } else {
                          if (state == WOODCUTTER_SAWING && inside > 0) waits.push_back(inside);
                          inside = 0;
                      }
                      return goods(GOOD_WOOD) >= before + 12;
                  },
                  20000),
              0);
    EXPECT_EQ(building(hut).stock[GOOD_LOGS], 0);
    // Three logs, three cycles: the waits before the second and third.
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_EQ(waits[1], 48);
    EXPECT_EQ(waits[2], 48);
}

// Inside between two cycles the fletcher waits 30 ticks with the workshop's
// work held; on the 30th the workshop's wood goes into the next bow.
TEST_F(ArmouryEconomy, AWorkshopWorkerWaitsThirtyTicksInsideBetweenCycles) {
    const int32_t shop = place(BUILD_CODE_FLETCHER, CX + 4, CY + 26);
    ASSERT_GT(shop, 0);
    headless_run_ticks(1);
    building(shop).stock[GOOD_WOOD] = 2;
    const Structure& s = building(shop);
    const int32_t w = g_chimp_manager.spawn_chimp(1, 1, s.entrance_x * 8, s.entrance_y * 8, 8, PERSON_FLETCHER);
    ASSERT_GT(w, 0);
    Chimp& c = chimp(w);
    c.status = CHIMP_ACTIVE;
    c.building = static_cast<int16_t>(shop);
    c.building_serial = s.serial;
    c.ai_status = FLETCHER_PREPARING;
    c.state_ticks = 0;
    int32_t ticks = 0;
    while (c.ai_status == FLETCHER_PREPARING && ticks < 100) {
        current_chimp = w;
        behave_fletcher();
        ++ticks;
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(c.ai_status, FLETCHER_MAKING);
    EXPECT_EQ(building(shop).stock[GOOD_WOOD], 0);
}

// The hunter stalks the deer until he is close enough, shoots it, carries
// the carcass to his hut and the meat to the granary: alone and in a
// networked game alike (where he only holds back the early long shot).
class HunterGame : public ArmouryEconomy, public ::testing::WithParamInterface<int32_t> {
protected:
    void TearDown() override {
        g_net_session.networked = 0;
        ArmouryEconomy::TearDown();
    }
};

TEST_P(HunterGame, TheHuntersDeerBecomesSixUnitsOfMeatInTheGranary) {
    g_net_session.networked = GetParam();
    const int32_t hut = place(BUILD_CODE_HUNTERS_HUT, CX + 4, CY + 26);
    ASSERT_GT(hut, 0);
    const int32_t deer = g_chimp_manager.spawn_chimp(0, 0, (CX + 6) * 8, (CY + 52) * 8, 8, PERSON_DEER);
    ASSERT_GT(deer, 0);
    const int32_t deer_serial = chimp(deer).serial;
    only_staff({hut});
    const int32_t before = goods(GOOD_MEAT);
    headless_add_peasants(1, 1);
    int32_t shots = 0, aimed_from = 0, last_state = -1;
    ASSERT_GE(run_until(
                  [&] {
                      const int32_t h = first_of_type(PERSON_HUNTER);
                      if (h == 0) return false;
                      const Chimp& c = chimp(h);
                      if (c.ai_status == HUNTER_SHOOTING && c.anim_frame_no == 22 && c.frame_advanced != 0) ++shots;
                      // The distance to his deer when he stops stalking to aim.
                      if (c.ai_status == HUNTER_TURNING && last_state == HUNTER_STALKING && aimed_from == 0) {
                          const Chimp* d = g_chimp_manager.at(c.order_target);
                          if (d != nullptr)
                              aimed_from = std::abs(d->tile_x - c.tile_x) + std::abs(d->tile_y - c.tile_y);
                      }
                      last_state = c.ai_status;
                      return goods(GOOD_MEAT) >= before + 6;
                  },
                  40000),
              0);
    EXPECT_GE(shots, 1);
    // In a networked game he takes no early shot: he aims only once the deer
    // is within 28 tiles (counted along both axes).
    if (GetParam() != 0) {
        EXPECT_GT(aimed_from, 0);
        EXPECT_LE(aimed_from, 28);
    }
    // The hut keeps one dog: it reports itself every tick.
    int32_t dogs = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
        if (chimp(s).status != CHIMP_FREE && chimp(s).type == PERSON_DOG) ++dogs;
    EXPECT_EQ(dogs, 1);
    EXPECT_EQ(goods(GOOD_MEAT), before + 6);
    EXPECT_EQ(building(hut).stock[GOOD_MEAT], 0);
    // The carcass was carried off.
    EXPECT_TRUE(chimp(deer).status == CHIMP_FREE || chimp(deer).serial != deer_serial ||
                chimp(deer).ai_status == AI_FADE_OUT);
}

INSTANTIATE_TEST_SUITE_P(AloneAndNetworked, HunterGame, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                             return std::string(i.param != 0 ? "Networked" : "Alone");
                         });

// An armoury that no longer has room for the whole load a worker still
// carries is taken as full: he goes on to one that has, storing nothing in
// the first. With room nowhere he keeps the load, and once an armoury has
// room for one unit it goes there unit by unit: nothing is lost, he does
// not stay stuck.
TEST_F(ArmouryEconomy, AnArmouryWithoutRoomForTheWholeLoadIsPassedBy) {
    const int32_t first = place(BUILD_CODE_ARMOURY, CX - 10, CY + 26);
    ASSERT_GT(first, 0);
    headless_run_ticks(1);
    // The second beside the first, as an armoury must stand.
    const int32_t side = footprint_side_of_code(BUILD_CODE_ARMOURY);
    const int32_t second = place(BUILD_CODE_ARMOURY, CX - 10, CY + 26 + side);
    ASSERT_GT(second, 0);
    headless_run_ticks(1);
    StructureTable& t = g_structure_table;
    auto fill = [&](int32_t armoury, int32_t held) {
        building(armoury).stock[GOOD_BOWS] = held;
        t.recount_structure_load(armoury);
    };
    const Structure& a = building(first);
    const int32_t w = g_chimp_manager.spawn_chimp(1, 1, a.entrance_x * 8, a.entrance_y * 8, 8, PERSON_FLETCHER);
    ASSERT_GT(w, 0);
    headless_run_ticks(1);
    Chimp& c = chimp(w);
    const DeliverySpec bows = {GOOD_BOWS, ARMOURY_CAPACITY, STORE_WEAPONS, 12, SFX_STOCK_WEAPONS, DELIVERY_NONE};
    auto arrive = [&](int32_t armoury, int32_t load) {
        c.carried = static_cast<int16_t>(load);
        c.phase = 0;
        c.target_building = static_cast<int16_t>(armoury);
        c.target_serial = building(armoury).serial;
        c.state_ticks = 4;  // the fifth tick of the delivering state
        g_chimp_manager.clear_chimp_path(w);
        c.walk_state = 0;
        current_chimp = w;
        return job_deliver_tick(w, c, bows, true);
    };
    // Room for two of his three: on to the second armoury.
    fill(first, ARMOURY_CAPACITY - 2);
    fill(second, 0);
    EXPECT_EQ(arrive(first, 3), DELIVER_WALKING);
    EXPECT_EQ(c.target_building, second);
    EXPECT_EQ(c.carried, 3);
    EXPECT_EQ(building(first).stock[GOOD_BOWS], ARMOURY_CAPACITY - 2);
    // Room enough: the first unit is stored on arrival.
    fill(first, ARMOURY_CAPACITY - 3);
    EXPECT_EQ(arrive(first, 3), DELIVER_STORED);
    EXPECT_EQ(c.carried, 2);
    // Neither has room for the load: he keeps it...
    fill(first, ARMOURY_CAPACITY - 2);
    fill(second, ARMOURY_CAPACITY - 2);
    EXPECT_EQ(arrive(first, 3), DELIVER_NO_STORE);
    EXPECT_EQ(c.carried, 3);
    job_keep_load(c, FLETCHER_OUT);
    // ...and a kept load goes on as soon as one unit fits, unit by unit.
    c.target_building = static_cast<int16_t>(first);
    c.target_serial = building(first).serial;
    c.state_ticks = 4;
    current_chimp = w;
    EXPECT_EQ(job_deliver_tick(w, c, bows, true), DELIVER_STORED);
    EXPECT_EQ(c.carried, 2);
    EXPECT_EQ(building(first).stock[GOOD_BOWS], ARMOURY_CAPACITY - 1);
}

// The tanner leads a cow of the cattle farm to his tannery, slaughters it
// there and has three hides of it, each one leather armour for the armoury:
// with the farm closed after the first cow, three armours and no more.
TEST_F(ArmouryEconomy, EachCowGivesTheTannerThreeHides) {
    const int32_t farm = place(BUILD_CODE_CATTLE_FARM, CX + 18, CY - 30);
    const int32_t shop = place(BUILD_CODE_TANNER, CX + 4, CY + 26);
    const int32_t armoury = place(BUILD_CODE_ARMOURY, CX - 10, CY + 26);
    ASSERT_GT(farm, 0);
    ASSERT_GT(shop, 0);
    ASSERT_GT(armoury, 0);
    only_staff({farm, shop});
    headless_add_peasants(1, 2);
    int32_t most_hides = 0;
    ASSERT_GE(run_until(
                  [&] {
                      most_hides = std::max(most_hides, building(shop).stock[GOOD_HIDES]);
                      return most_hides > 0;
                  },
                  12000),
              0);
    // The first cow is slaughtered: the farm is closed, its cows go.
    building(farm).workers_off = 1;
    EXPECT_EQ(most_hides, 3);
    ASSERT_GE(run_until([&] { return armoury_holds(armoury, GOOD_LEATHER_ARMOUR) >= 3; }, 20000), 0);
    headless_run_ticks(5000);
    EXPECT_EQ(armoury_holds(armoury, GOOD_LEATHER_ARMOUR), 3);
    EXPECT_EQ(building(shop).stock[GOOD_HIDES], 0);
}

// One workshop: its material in a stockpile (or the hides in the tannery),
// an armoury, and the product it must deliver.
struct WorkshopCase {
    const char* name;
    int32_t code;
    int32_t person;
    int32_t chosen;       // the product chosen, 0 leaves the workshop's own
    int32_t material;     // in the stockpile, 0: hides in the tannery
    int32_t per_product;  // units of material used
    int32_t product;
};

class EachWorkshop : public ArmouryEconomy, public ::testing::WithParamInterface<WorkshopCase> {};

TEST_P(EachWorkshop, UsesItsMaterialAndDeliversItsProductToTheArmoury) {
    const WorkshopCase& w = GetParam();
    const int32_t shop = place(w.code, CX + 4, CY + 26);
    const int32_t armoury = place(BUILD_CODE_ARMOURY, CX - 10, CY + 26);
    ASSERT_GT(shop, 0);
    ASSERT_GT(armoury, 0);
    if (w.chosen != 0) building(shop).chosen_product = static_cast<int16_t>(w.chosen);
    // The material of exactly one product.
    if (w.material != 0) stock_yard(w.material, w.per_product);
    else building(shop).stock[GOOD_HIDES] = 1;
    const int32_t material = w.material != 0 ? w.material : static_cast<int32_t>(GOOD_HIDES);
    only_staff({shop});
    headless_add_peasants(1, 1);
    ASSERT_GE(run_until([&] { return armoury_holds(armoury, w.product) >= 1; }, 30000), 0) << w.name;
    EXPECT_GT(first_of_type(w.person), 0) << w.name;
    // All of it went into the one product, and nothing more comes of nothing.
    headless_run_ticks(3000);
    EXPECT_EQ(armoury_holds(armoury, w.product), 1) << w.name;
    EXPECT_EQ(goods(material), 0) << w.name;
    EXPECT_EQ(building(shop).stock[material], 0) << w.name;
    EXPECT_EQ(g_delivery_stats.dropped[1], 0) << w.name;
}

INSTANTIATE_TEST_SUITE_P(
    Workshops, EachWorkshop,
    ::testing::Values(
        WorkshopCase{"bows", BUILD_CODE_FLETCHER, PERSON_FLETCHER, GOOD_BOWS, GOOD_WOOD, 2, GOOD_BOWS},
        WorkshopCase{"crossbows", BUILD_CODE_FLETCHER, PERSON_FLETCHER, GOOD_CROSSBOWS, GOOD_WOOD, 3, GOOD_CROSSBOWS},
        WorkshopCase{"spears", BUILD_CODE_POLETURNER, PERSON_POLETURNER, GOOD_SPEARS, GOOD_WOOD, 1, GOOD_SPEARS},
        WorkshopCase{"pikes", BUILD_CODE_POLETURNER, PERSON_POLETURNER, GOOD_PIKES, GOOD_WOOD, 2, GOOD_PIKES},
        WorkshopCase{"maces", BUILD_CODE_BLACKSMITH, PERSON_BLACKSMITH, GOOD_MACES, GOOD_IRON, 1, GOOD_MACES},
        WorkshopCase{"swords", BUILD_CODE_BLACKSMITH, PERSON_BLACKSMITH, GOOD_SWORDS, GOOD_IRON, 1, GOOD_SWORDS},
        WorkshopCase{"armour", BUILD_CODE_ARMOURER, PERSON_ARMOURER, 0, GOOD_IRON, 1, GOOD_METAL_ARMOUR},
        WorkshopCase{"leather", BUILD_CODE_TANNER, PERSON_TANNER, 0, 0, 1, GOOD_LEATHER_ARMOUR}),
    [](const ::testing::TestParamInfo<WorkshopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vk
