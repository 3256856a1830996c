// The lords' resets for a new game and per tick, and the campground's
// region tests against a force's entry point.
#include "buildings/buildings_fixture.h"
#include "missions/scenario.h"
#include "platform/core/random_table.h"
#include "world/tile_searcher.h"

namespace vk {
namespace {

class LordsTest : public test::SimulationTest {
protected:
    void TearDown() override {
        attack_warnings_off = 0;
        test::SimulationTest::TearDown();
    }
};

TEST_F(LordsTest, ANewGameResetsEveryValueTheResetsName) {
    attack_warnings_off = 1;
    time_frozen = 1;
    lords.game.value_860 = 0;
    lords.game.game_clock = 99;
    lords.game.start_buildings_placed = 1;
    for (int32_t& v : lords.game.game_counters) v = 7;
    lords.reset_lords_state();
    EXPECT_EQ(attack_warnings_off, 0);
    EXPECT_EQ(time_frozen, 0);
    EXPECT_EQ(lords.game.value_860, 5);
    EXPECT_EQ(lords.game.game_clock, 0);
    EXPECT_EQ(lords.game.start_buildings_placed, 0);
    const int32_t counters[6] = {30, 0, 0, 0, 0, 0};
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(lords.game.game_counters[k], counters[k]) << k;

    lords.game.map_goods_values[0] = lords.game.map_goods_values[1] = 4;
    lord1.goods[GOOD_WOOD] = 12;
    lords.clear_lord_goods();
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 0);
    EXPECT_EQ(lords.game.map_goods_values[0], 0);
    EXPECT_EQ(lords.game.map_goods_values[1], 0);
}

// Each lord's siege planner waits a countdown that starts at -1,000 in a
// new game, as it does after loading a file older than version 138.
TEST_F(LordsTest, TheSiegePlannersCountdownStartsAtMinusOneThousand) {
    for (int32_t k = 1; k <= 8; ++k) lords.lords[k].siege_countdown = 5;
    lords.reset_lords_for_game();
    for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(lords.lords[k].siege_countdown, -1000) << k;
}

// A file older than version 138 had no countdown: loading one starts every
// lord's planner at -1,000; a file of version 138 keeps its own.
TEST_F(LordsTest, LoadingAFileOlderThan138StartsTheSiegeCountdownAtMinusOneThousand) {
    for (const int32_t version : {137, 138}) {
        for (int32_t k = 0; k <= 8; ++k) lords.lords[k].siege_countdown = 5;
        upgrade_old_save(version, 160);
        for (int32_t k = 1; k <= 8; ++k)
            EXPECT_EQ(lords.lords[k].siege_countdown, version == 137 ? -1000 : 5) << version << " lord " << k;
        EXPECT_EQ(lords.lords[0].siege_countdown, 5) << version << ": the lords are 1 to 8";
    }
}

// The entry signpost for an arriving force: among two or more signposts,
// only those whose point lies in a region of more than 10,000 tiles; none
// such, or fewer than two signposts, answers entry 0.
TEST_F(LordsTest, TheEntrySignpostIsOneInARegionOfMoreThanTenThousandTiles) {
    TileSearcher& s = g_tile_searcher;
    const int32_t points[3][2] = {{120, 120}, {160, 120}, {200, 120}};
    const int16_t regions[3] = {901, 902, 903};
    for (int32_t k = 0; k < 3; ++k) {
        lords.game.entry_signposts[k] = build_live(BUILDING_SIGNPOST, 1, points[k][0], points[k][1]);
        lords.game.entry_points[k].x = points[k][0];
        lords.game.entry_points[k].y = points[k][1];
        g_world_map.region_id[tile_at(points[k][0], points[k][1])] = regions[k];
    }
    auto sizes = [&](int32_t a, int32_t b, int32_t c) {
        s.region_sizes[901] = a;
        s.region_sizes[902] = b;
        s.region_sizes[903] = c;
    };
    const int16_t saved_b = g_random_table.value_b;
    g_random_table.value_b = 7;
    sizes(10000, 10000, 10000);
    EXPECT_EQ(lords.pick_entry_signpost(), 0) << "no region larger than 10,000";
    sizes(10000, 10001, 10000);
    EXPECT_EQ(lords.pick_entry_signpost(), 1) << "the one large one";
    sizes(10001, 10000, 10001);
    EXPECT_EQ(lords.pick_entry_signpost(), 2) << "value b 7 mod 2 large: the second large one";
    sizes(10001, 10001, 10001);
    EXPECT_EQ(lords.pick_entry_signpost(), 1) << "all large: value b 7 mod 3";
    // One signpost alone answers 0 however large its region.
    lords.game.entry_signposts[1] = lords.game.entry_signposts[2] = 0;
    EXPECT_EQ(lords.pick_entry_signpost(), 0);
    g_random_table.value_b = saved_b;
}

TEST_F(LordsTest, EveryTickClearsItsCountersAndKeepsLastTicksValues) {
    LordRecord& l = lords.lords[3];
    l.barracks_count = 2;
    l.barracks_flags = 9;
    l.food_months_left = 7;
    l.housing = 40;
    l.chickens = 5;
    l.engines_this_tick = 3;
    l.troop_type_counts[2] = 4;
    l.ale_interval = 0;
    for (int32_t& n : lords.game.animal_counts) n = 11;
    lords.reset_lord_tick_counters();
    EXPECT_EQ(l.barracks_flags, 2) << "the barracks count becomes last tick's";
    EXPECT_EQ(l.barracks_count, 0);
    EXPECT_EQ(l.food_months_now, 7) << "so do the months of food";
    EXPECT_EQ(l.food_months_left, 7);
    EXPECT_EQ(l.housing, 0);
    EXPECT_EQ(l.chickens, 0);
    EXPECT_EQ(l.engines_previous, 3);
    EXPECT_EQ(l.engines_this_tick, 0);
    EXPECT_EQ(l.troops_previous, 4);
    EXPECT_EQ(l.goods[0], 1);
    EXPECT_EQ(l.ale_interval, 30);
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(lords.game.animal_counts[k], 0) << k;
}

// The force arrives at entry 0 (the siege planner's choice); the campground
// point is the campground's origin + (3, 0).
TEST_F(LordsTest, TheCampgroundAgainstAForcesEntryPoint) {
    WorldMap& m = g_world_map;
    const int32_t camp = build_live(BUILDING_CAMPGROUND, 1, 120, 150);
    lords.register_key_building(camp, 1, KEY_BUILDING_CAMPGROUND);
    lords.game.entry_points[0] = EntryPoint{200, 210, tile_at(200, 210), 0};
    const int32_t camp_tile = tile_at(123, 150), entry_tile = tile_at(200, 210);
    const int32_t camp_region = m.region_id[camp_tile], entry_region = m.region_id[entry_tile];

    m.region_id[camp_tile] = 5;
    m.region_id[entry_tile] = 5;
    EXPECT_EQ(lords.camp_shares_region_with_lord_entry(1, 1), 1);
    EXPECT_EQ(lords.camp_reaches_lord_entry(1, 1, 1), 1);
    m.region_id[entry_tile] = 6;  // another region, no link between them
    EXPECT_EQ(lords.camp_shares_region_with_lord_entry(1, 1), 0);
    EXPECT_EQ(lords.camp_reaches_lord_entry(1, 1, 1), 0);
    m.region_id[camp_tile] = 0;
    m.region_id[entry_tile] = 0;
    EXPECT_EQ(lords.camp_shares_region_with_lord_entry(1, 1), 0) << "no region is no way";
    EXPECT_EQ(lords.camp_reaches_lord_entry(1, 1, 1), 0);
    EXPECT_EQ(lords.camp_shares_region_with_lord_entry(2, 1), 0) << "a lord without a campground";
    EXPECT_EQ(lords.camp_shares_region_with_lord_entry(9, 1), 0);

    m.region_id[camp_tile] = camp_region;
    m.region_id[entry_tile] = entry_region;
}

}  // namespace
}  // namespace vk
