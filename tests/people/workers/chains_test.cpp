// Each chain of the economy delivers its goods to its store: pitch, iron,
// stone hauled by the ox, wheat to flour to bread, hops to ale; a store
// removed under a delivery loses no good; a long run grows the goods by
// itself and gives the same checksum twice.
#include "people/workers/economy_town.h"

#include "buildings/stamps.h"
#include "buildings/goods.h"
#include "buildings/site_parts.h"
#include "missions/delivery_stats.h"
#include "people/chimp_update.h"
#include "people/workers/farmers.h"
#include "people/workers/food_processing.h"
#include "people/workers/iron_miners.h"
#include "people/workers/pitchman.h"
#include "people/workers/quarry_team.h"
#include "world/world_map.h"

#include <vector>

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
            ASSERT_EQ(g_structure_table.change_structure_stock(yard, building(yard).serial, good, 1,
                                                               pile_capacity(good), STOCK_COMMIT),
                      1);
        }
    }
    static int32_t delivered(int32_t kind) { return g_delivery_stats.delivered[kind][1]; }
};

// The digger's animation is five sequences of 48, 48, 48, 48 and 80 steps
// (272), one step every 4 ticks while the pitchman is in: 1,088 ticks a
// cycle, one unit of pitch each. The peasant arrives and walks out within
// 1,500 ticks, each trip to the stockpile and back within 1,000: two units
// within 1,500 + 2 x (1,088 + 1,000) = 5,676 ticks.
TEST_F(Chains, EachDiggingCycleGivesOneUnitOfPitchToTheStockpile) {
    only_staff({town.pitch_digger});
    headless_add_peasants(1, 1);
    // He comes out of the digger once for each finished cycle.
    int32_t cycles = 0;
    int16_t before = -1;
    ASSERT_GE(run_until(
                  [&] {
                      const int32_t p = first_of_type(PERSON_PITCHMAN);
                      const int16_t now = p != 0 ? chimp(p).ai_status : -1;
                      if (now == PITCHMAN_OUT && before != PITCHMAN_OUT) ++cycles;
                      before = now;
                      return goods(GOOD_PITCH) == 2;
                  },
                  5676),
              0);
    EXPECT_EQ(cycles, 2);
    EXPECT_EQ(delivered(DELIVERY_PITCH), 2);
}

// Out of the digger with his unit, the pitchman asks for a goods yard when
// his count passes 20: on his 21st tick out.
TEST_F(Chains, ThePitchmanAsksForAYardOnHisTwentyFirstTickOut) {
    const Structure& d = building(town.pitch_digger);
    const int32_t p = g_chimp_manager.spawn_chimp(1, 1, d.entrance_x * 8, d.entrance_y * 8, 8, PERSON_PITCHMAN);
    ASSERT_GT(p, 0);
    Chimp& c = chimp(p);
    c.status = CHIMP_ACTIVE;
    c.ai_status = PITCHMAN_OUT;
    c.state_ticks = 0;
    c.carried = 1;
    int32_t ticks = 0;
    while (c.ai_status == PITCHMAN_OUT && ticks < 100) {
        current_chimp = p;
        behave_pitchman();
        ++ticks;
    }
    EXPECT_EQ(ticks, 21);
    EXPECT_EQ(c.ai_status, PITCHMAN_DELIVERING);
}

// A hops farmer with his load asks for a goods yard every 11 ticks: the
// 11th tick in his carrying state sends him to one.
TEST_F(Chains, AFarmerWithHisLoadAsksForAYardOnHisEleventhTick) {
    const Structure& d = building(town.pitch_digger);
    const int32_t f = g_chimp_manager.spawn_chimp(1, 1, d.entrance_x * 8, d.entrance_y * 8, 8, PERSON_FARMER_HOPS);
    ASSERT_GT(f, 0);
    Chimp& c = chimp(f);
    c.status = CHIMP_ACTIVE;
    c.ai_status = HOPS_CARRYING;
    c.state_ticks = 0;
    c.carried = 6;
    int32_t ticks = 0;
    while (c.ai_status == HOPS_CARRYING && ticks < 100) {
        current_chimp = f;
        behave_hops_farmer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(c.ai_status, HOPS_DELIVERING);
}

// The mine's first unit comes after the miner's first turn: part A's
// states 0-3 (80 + 464 + 76 + 106 steps), at most 53 steps waiting for the
// furnace, the furnace (448 + 28) and the pour (82): 1,337 steps, one every
// second tick, 2,674 ticks; each later unit within 1,752 ticks. Arrival and
// the walk in take at most 1,000 ticks and the carrier's trip 1,000: two
// units within 1,000 + 2,674 + 1,752 + 1,000 = 6,426 ticks.
TEST_F(Chains, TheCarrierTakesTheMinesIronOneUnitPerTripToTheStockpile) {
    only_staff({town.iron_mine});
    headless_add_peasants(1, 2);
    ASSERT_GE(run_until([&] { return goods(GOOD_IRON) == 2; }, 6426), 0);
    EXPECT_EQ(delivered(DELIVERY_IRON), 2);
    // The miner inside marks the mine as worked.
    EXPECT_EQ(chimp(first_of_type(PERSON_MINER_1)).hidden, 1);
}

// The quarry cuts a block in at most about 600 ticks with its three masons
// (the cutter's longest path of sequences, 108 + 70 + 21 + 63 + 15 + 10
// steps, every second tick, the dressing of 161 steps running beside it);
// the grunt carries them one by one to his base until 8 are there, the base
// breeds its ox after 100 ticks and the ox hauls the 8 to the stockpile.
// Eight blocks: 8 x 600 = 4,800 ticks, the grunt's last trip, the ox's haul
// and the arrivals within another 5,200: 8 stone within 10,000 ticks.
TEST_F(Chains, TheQuarryCutsTheGruntFillsHisBaseAndTheOxHaulsEightBlocks) {
    only_staff({town.quarry, town.oxen_base});
    headless_add_peasants(1, 4);
    ASSERT_GE(run_until([&] { return goods(GOOD_STONE) == 8; }, 10000), 0);
    EXPECT_EQ(delivered(DELIVERY_STONE), 8);
    const int32_t ox = building(town.oxen_base).ox_person;
    ASSERT_GT(ox, 0);
    EXPECT_EQ(chimp(ox).type, PERSON_QUARRY_OX);
    EXPECT_EQ(chimp(ox).carried, 0);
}

// A goods yard that fills in the middle of the ox's unloading: one pile has
// room for 3 blocks and every other pile holds wood. The ox stores 3, keeps
// the other 5 and takes them back to its base, where the grunt stacks the
// next 8 (and loads nothing while no yard has room). The chain waits without
// losing a block; once the stone is taken out of the yard the grunt adds his
// 8 to the ox's 5 and it takes them out: 16 blocks stored in all.
TEST_F(Chains, AnOxLeftWithAPartLoadTakesItOutOnceAYardHasRoom) {
    only_staff({town.quarry, town.oxen_base});
    StructureTable& t = g_structure_table;
    int32_t stone_pile = 0;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const Structure& p = building(s);
        if (p.state != STRUCTURE_LIVE || p.type != BUILDING_GOODS_YARD || p.owner != 1) continue;
        const int32_t good = stone_pile == 0 ? GOOD_STONE : GOOD_WOOD;
        const int32_t n = stone_pile == 0 ? 45 : 1;
        ASSERT_EQ(t.change_structure_stock(s, p.serial, good, n, pile_capacity(good), STOCK_COMMIT), 1);
        if (stone_pile == 0) stone_pile = s;
    }
    ASSERT_GT(stone_pile, 0);
    headless_add_peasants(1, 4);
    const Structure& base = building(town.oxen_base);
    auto ox = [&]() -> const Chimp* {
        const Chimp& c = chimp(base.ox_person);
        return base.ox_person != 0 && c.status != CHIMP_FREE && c.type == PERSON_QUARRY_OX ? &c : nullptr;
    };
    ASSERT_GE(run_until([&] { return ox() != nullptr && ox()->carried == 5 && base.stock[GOOD_STONE] == 8; }, 20000),
              0);
    EXPECT_EQ(delivered(DELIVERY_STONE), 3);
    EXPECT_EQ(building(stone_pile).stock[GOOD_STONE], 48);
    // Nothing goes while no yard has room, and nothing is lost.
    headless_run_ticks(2000);
    ASSERT_NE(ox(), nullptr);
    EXPECT_EQ(ox()->carried, 5);
    EXPECT_EQ(base.stock[GOOD_STONE], 8);
    EXPECT_EQ(delivered(DELIVERY_STONE), 3);
    // The stone is used: room in the yard, and the chain goes on.
    ASSERT_EQ(t.change_structure_stock(stone_pile, building(stone_pile).serial, GOOD_STONE, -48, 48, STOCK_COMMIT), 1);
    ASSERT_GE(run_until([&] { return delivered(DELIVERY_STONE) == 16; }, 6000), 0);
    EXPECT_EQ(building(stone_pile).stock[GOOD_STONE], 13);
    EXPECT_EQ(g_delivery_stats.dropped[1], 0);
}

// The grunt does not look where the ox is: once his base holds 8 blocks and
// a yard has room he loads the ox while it is still away with its last
// load, and the base is cleared at once. The blocks it still carries stay
// with it (none is lost): 8 more and its work bonus. Every load it takes at
// its base it holds 80 ticks standing before it sets off.
TEST_F(Chains, TheGruntLoadsTheOxWhileItIsAwayAndNoBlockIsLost) {
    only_staff({town.quarry, town.oxen_base});
    headless_add_peasants(1, 4);
    const Structure& base = building(town.oxen_base);
    auto ox = [&]() -> Chimp* {
        Chimp& c = chimp(base.ox_person);
        return base.ox_person != 0 && c.status != CHIMP_FREE && c.type == PERSON_QUARRY_OX ? &c : nullptr;
    };
    // The first load: its walk-hold counter is 80.
    ASSERT_GE(run_until([&] { return ox() != nullptr && ox()->ai_status == OX_HAULING; }, 10000), 0);
    EXPECT_EQ(ox()->march_delay, 80);
    EXPECT_GE(ox()->carried, 8);
    // It stands while the counter runs down: one a tick by itself and one
    // more on each step that falls due meanwhile (its step delay of 3 less
    // its speed bonus of -1: every third tick), 80 = t + t / 3 after t = 60
    // ticks; its first step then comes within its step delay of 3.
    const int32_t x = ox()->fine_x, y = ox()->fine_y;
    int32_t stood = 0;
    while (ox()->fine_x == x && ox()->fine_y == y && stood < 200) {
        headless_run_ticks(1);
        ++stood;
    }
    EXPECT_GE(stood, 60);
    EXPECT_LE(stood, 64);
    // On its way: the grunt's next 8 are stacked and he takes them to it.
    ASSERT_EQ(g_structure_table.change_structure_stock(town.oxen_base, base.serial, GOOD_STONE,
                                                       8 - base.stock[GOOD_STONE], 48, STOCK_COMMIT),
              1);
    const int32_t grunt = first_of_type(PERSON_QUARRY_GRUNT);
    ASSERT_GT(grunt, 0);
    chimp(grunt).ai_status = GRUNT_AT_BASE;
    chimp(grunt).anim_frame_no = 20;
    // Blocks on the ox and in the yard: the load adds 8 and the bonus.
    auto held = [&] { return ox()->carried + delivered(DELIVERY_STONE); };
    const int32_t before = held();
    headless_run_ticks(1);
    EXPECT_EQ(base.stock[GOOD_STONE], 0);
    EXPECT_EQ(ox()->ai_status, OX_HAULING);
    EXPECT_EQ(held(), before + 8 + ox()->last_bonus);
    // Every block reaches the yard.
    const int32_t expected = held();
    ASSERT_GE(run_until([&] { return delivered(DELIVERY_STONE) == expected; }, 6000), 0);
    EXPECT_EQ(ox()->carried, 0);
    EXPECT_EQ(g_delivery_stats.dropped[1], 0);
}

// One unit of wheat in the stockpile: the miller grinds it at the mill
// (135 grinding steps) into one unit of flour, the baker bakes that into
// eight loaves for the granary, and no more come of it.
TEST_F(Chains, WheatBecomesFlourAndOneUnitOfFlourEightLoaves) {
    only_staff({town.mill, town.bakery});
    stock_yard(GOOD_WHEAT, 1);
    headless_add_peasants(1, 4);
    // The people eat from the granary (their start food and the bread):
    // the loaves are counted as they are delivered.
    ASSERT_GE(run_until([&] { return delivered(DELIVERY_FOOD) == 8; }, 12000), 0);
    EXPECT_EQ(goods(GOOD_WHEAT), 0);
    EXPECT_EQ(goods(GOOD_FLOUR), 0);
    headless_run_ticks(2000);
    EXPECT_EQ(delivered(DELIVERY_FOOD), 8);
}

// The wheat farmer ploughs and sows the farm's 36 field tiles one after the
// other, each from the tile beside it: a step or two between tiles and 16
// frames of 3 ticks each, under 150 ticks a tile; with his arrival (1,500)
// all are sown within 1,500 + 36 x 150 = 6,900 ticks, and the tiles he
// stands on between them stay as they were.
// A miller who finds more wheat after a delivery goes straight on to it:
// his work cycle (the average that work pauses are owed by) ends only when
// he goes home. Each of the mill's millers is watched: his cycle ends on
// the ticks he turns home from a delivery, and on no other.
TEST_F(Chains, TheMillersCycleEndsWhenHeGoesHomeNotAtEachDelivery) {
    only_staff({town.mill});
    stock_yard(GOOD_WHEAT, 6);
    headless_add_peasants(1, 3);
    struct Watch {
        int32_t slot, last_state;
    };
    std::vector<Watch> seen(CHIMP_SLOTS, Watch{-1, -1});
    int32_t straight_on = 0, home = 0, ended = 0, ended_elsewhere = 0;
    ASSERT_GE(run_until(
                  [&] {
                      for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
                          const Chimp& c = chimp(s);
                          if (c.status == CHIMP_FREE || c.type != PERSON_MILLER) continue;
                          Watch& w = seen[static_cast<size_t>(s)];
                          const bool turned_home = w.last_state == MILLER_DELIVERING && c.ai_status == MILLER_WALK_HOME;
                          if (w.last_state == MILLER_DELIVERING && c.ai_status == MILLER_FETCHING) ++straight_on;
                          if (turned_home) ++home;
                          if (w.slot >= 0 && c.working_slot != w.slot) {
                              ++ended;
                              if (!turned_home) ++ended_elsewhere;
                          }
                          w.slot = c.working_slot;
                          w.last_state = c.ai_status;
                      }
                      return goods(GOOD_FLOUR) >= 6;
                  },
                  20000),
              0);
    headless_run_ticks(200);  // the last ones home
    EXPECT_GT(straight_on, 0);
    EXPECT_EQ(ended_elsewhere, 0);
    EXPECT_EQ(ended, home);
}

// The wheat farmer, his farm ripe: he harvests, collects each sheaf and
// carries it to the stockpile, and from there goes straight back to the
// field while it has ripe tiles or sheaves; his work cycle ends only when
// he goes home.
TEST_F(Chains, TheWheatFarmersCycleEndsWhenHeGoesHome) {
    only_staff({town.wheat_farm});
    headless_add_peasants(1, 1);
    ASSERT_GE(run_until(
                  [&] {
                      const int32_t f = first_of_type(PERSON_FARMER_WHEAT);
                      return f != 0 && chimp(f).ai_status == FARMER_IDLE;
                  },
                  3000),
              0);
    const int32_t f = first_of_type(PERSON_FARMER_WHEAT);
    Structure& farm = building(town.wheat_farm);
    for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i) g_world_map.wall_damage[farm.tile_list[i]] = 11;
    farm.farm_state = 6;
    int32_t slot = chimp(f).working_slot, last = chimp(f).ai_status;
    int32_t straight_on = 0, home = 0, ended = 0, ended_elsewhere = 0;
    ASSERT_GE(run_until(
                  [&] {
                      const Chimp& c = chimp(f);
                      const bool turned_home = last == WHEAT_DELIVERING && c.ai_status == FARMER_WALK_HOME;
                      if (last == WHEAT_DELIVERING && (c.ai_status == WHEAT_TO_RIPE || c.ai_status == WHEAT_TO_SHEAF))
                          ++straight_on;
                      if (turned_home) ++home;
                      if (c.working_slot != slot) {
                          ++ended;
                          if (!turned_home) ++ended_elsewhere;
                      }
                      slot = c.working_slot;
                      last = c.ai_status;
                      return home > 0;
                  },
                  40000),
              0);
    EXPECT_GT(straight_on, 0);
    EXPECT_EQ(ended_elsewhere, 0);
    EXPECT_EQ(ended, 1);
}

// A hops farmer planting his farm's last bare tile goes home keeping the
// count of the tiles he harvested before; going on to another bare tile he
// gives that count up.
TEST_F(Chains, AHopsFarmerKeepsHisHarvestedTilesWhenHeGoesHomeFromPlanting) {
    only_staff({town.hops_farm});
    headless_add_peasants(1, 1);
    ASSERT_GE(run_until([&] { return first_of_type(PERSON_FARMER_HOPS) != 0; }, 3000), 0);
    const int32_t f = first_of_type(PERSON_FARMER_HOPS);
    headless_run_ticks(200);
    Structure& farm = building(town.hops_farm);
    for (const bool another : {false, true}) {
        for (int32_t i = 0; i < HOPS_FIELD_TILES; ++i) g_world_map.wall_damage[farm.tile_list[i]] = 2;
        g_world_map.wall_damage[farm.tile_list[0]] = 0;
        if (another) g_world_map.wall_damage[farm.tile_list[5]] = 0;
        farm.farm_state = 3;
        Chimp& c = chimp(f);
        c.ai_status = HOPS_PLANTING;
        c.anim_frame_no = 32;  // the end of the planting table
        c.target_tile = farm.tile_list[0];
        c.carried = 4;
        current_chimp = f;
        chimp_behaviour_table[PERSON_FARMER_HOPS]();
        EXPECT_EQ(g_world_map.wall_damage[farm.tile_list[0]], 2);
        EXPECT_EQ(c.ai_status, another ? int32_t{HOPS_TO_PLANT} : int32_t{FARMER_WALK_HOME}) << another;
        EXPECT_EQ(c.carried, another ? 0 : 4) << another;
    }
}

TEST_F(Chains, TheWheatFarmerSowsEveryFieldTileOfHisFarm) {
    only_staff({town.wheat_farm});
    headless_add_peasants(1, 1);
    const Structure& farm = building(town.wheat_farm);
    auto sown = [&] {
        int32_t n = 0;
        for (int32_t i = 0; i < WHEAT_FIELD_TILES; ++i)
            if (g_world_map.wall_damage[farm.tile_list[i]] >= CROP_WHEAT_SOWN) ++n;
        return n;
    };
    ASSERT_GE(run_until([&] { return sown() == WHEAT_FIELD_TILES; }, 6900), 0);
    // No crop byte outside the farm's list was touched. The layer also holds
    // the fence shape of a cattle farm's fence tiles, stamped with the farm.
    const WorldMap& m = g_world_map;
    for (int32_t t = 0; t < MAP_TILES; ++t) {
        if (m.building_id[t] == town.wheat_farm || (m.tile_flags[t] & TILE_FIELD_CATTLE) != 0) continue;
        ASSERT_EQ(m.wall_damage[t], 0) << "tile " << t;
    }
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
    // The mine's first unit (the miner's walk in, at most 1,000 ticks, and
    // his first turn, at most 2,674) goes out with him.
    ASSERT_GE(run_until([&] { return chimp(carrier).ai_status == CARRIER_DELIVERING; }, 3674), 0);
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
    // He asks for a yard on every 11th tick of his wait beside the mine.
    ASSERT_EQ(chimp(carrier).ai_status, CARRIER_TAKING);
    chimp(carrier).state_ticks = 0;
    headless_run_ticks(10);
    EXPECT_EQ(chimp(carrier).ai_status, CARRIER_TAKING);
    headless_run_ticks(1);
    EXPECT_EQ(chimp(carrier).ai_status, CARRIER_DELIVERING);
    ASSERT_GE(run_until([&] { return goods(GOOD_IRON) == 1; }, 3000), 0);
    EXPECT_EQ(chimp(carrier).carried, 0);
    EXPECT_EQ(g_delivery_stats.dropped[1], 0);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// What one whole run left: the lord's goods and the deliveries counted.
struct RunResult {
    uint32_t checksum = 0;
    int32_t stone = 0, iron = 0, pitch = 0, ale = 0;
    int32_t flour = 0, bread_made = 0;
    int32_t chickens = 0;
};

constexpr int32_t LONG_RUN_TICKS = 16000;

// A town as the headless runner builds it, nothing seeded and nothing
// driven: the granary's start food, twelve arriving peasants (immigration
// brings more), the buildings' own handlers and the workers.
RunResult long_run() {
    RunResult r;
    headless_new_world(11);
    if (headless_place_town(1, 110, 170, nullptr) == 0) return r;
    headless_add_peasants(1, 12);
    // The people eat the bread as it comes: the loaves are counted as the
    // granaries' bread grows.
    const LordRecord& l = g_lords_state.lords[1];
    int32_t bread = 0;
    for (int32_t t = 0; t < LONG_RUN_TICKS; ++t) {
        headless_run_ticks(1);
        g_structure_table.recount_lord_goods(1);
        if (l.goods[GOOD_BREAD] > bread) r.bread_made += l.goods[GOOD_BREAD] - bread;
        bread = l.goods[GOOD_BREAD];
    }
    r.stone = l.goods[GOOD_STONE];
    r.iron = l.goods[GOOD_IRON];
    r.pitch = l.goods[GOOD_PITCH];
    r.ale = l.goods[GOOD_ALE];
    r.flour = l.goods[GOOD_FLOUR];
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k)
        if (g_chimp_manager.slots[k].status != CHIMP_FREE && g_chimp_manager.slots[k].type == PERSON_CHICKEN)
            ++r.chickens;
    r.checksum = headless_state_checksum();
    return r;
}

// The least each chain gives in 16,000 ticks, with the arrivals and first
// walks within 2,500 ticks (see the chain tests above for each cycle):
// - stone: a block every 600 ticks, 8 a haul: two hauls (16) need 9,600
//   ticks of cutting plus the grunt's and ox's trips;
// - iron: the first turn within 2,674 ticks, each later one within 1,752:
//   (13,500 - 2,674) / 1,752 = 6 more, one of them maybe still on its way:
//   at least 6;
// - pitch: a cycle of 1,088 ticks and a trip of at most 1,000: 13,500 /
//   2,088 = 6;
// - bread: the wheat farmer ploughs and sows the 36 tiles by tick 6,900
//   (see above), tends them, and the wheat ripens in 9 growth steps of 150
//   ticks; the first sheaves reach the stockpile before tick 10,000; the
//   mill grinds a unit into flour (135 steps), the baker bakes it (392 + 16
//   steps, 4 ticks each: 1,632 ticks) into 8 loaves: at least 8 loaves and
//   more wheat waiting as flour;
// - ale: the hops farmer plants 24 tiles by tick 6,000; hops ripen in 12
//   growth steps of 400 ticks (4,800) and 6 harvested tiles make a unit: the
//   first unit reaches the stockpile before tick 11,000; the brewer fetches
//   it (1,000), brews 668 steps of 4 ticks (2,672) and carries the ale out
//   (1,000): one unit before tick 15,672 (nobody drinks it: no inn).
TEST(EconomyRun, SixteenThousandTicksGrowStoneIronPitchBreadAndAleAndRepeatExactly) {
    chimp_behaviour_override[PERSON_PEASANT] = nullptr;
    const RunResult first = long_run();
    const RunResult second = long_run();
    headless_new_world(11);
    EXPECT_GE(first.stone, 16);
    EXPECT_GE(first.iron, 6);
    EXPECT_GE(first.pitch, 6);
    EXPECT_GE(first.bread_made, 8);
    EXPECT_GE(first.flour, 1);
    EXPECT_GE(first.ale, 1);
    EXPECT_NE(first.checksum, 0u);
    // The chickens count themselves: the granary's food asks for 10 at most.
    EXPECT_LE(first.chickens, 10);
    EXPECT_EQ(first.checksum, second.checksum);
    EXPECT_EQ(first.stone, second.stone);
    EXPECT_EQ(first.iron, second.iron);
    EXPECT_EQ(first.pitch, second.pitch);
    EXPECT_EQ(first.bread_made, second.bread_made);
    EXPECT_EQ(first.flour, second.flour);
    EXPECT_EQ(first.ale, second.ale);
}

}  // namespace
}  // namespace vk
