// Lord statistics: the population from the per-tick counts, the monthly
// history, the units lost and the debug page's values.
#include "buildings/economy_fixture.h"
#include "buildings/lord_stats.h"
#include "net/net_session.h"
#include "military/siege_ai.h"
#include "military/tribe_table.h"
#include "buildings/game_tick.h"
#include "net/game_sync.h"
#include "people/combat.h"
#include "people/missiles.h"
#include "world/camera.h"
#include "world/region_links.h"
#include "world/tile_searcher.h"

namespace vk {
namespace {

class LordStatsTest : public test::EconomyTest {};

TEST_F(LordStatsTest, PopulationAndCoverageFromTheTicksCounts) {
    const int32_t own = person(1, PERSON_LORD);
    const int32_t lady = person(1, PERSON_LADY);
    lord1.lord_chimp = own;
    lord1.lord_serial = chimp(own).serial;
    lord1.lady = lady;
    lord1.lady_serial = chimp(lady).serial + 1;  // the recorded lady is someone else now
    lord1.people_seen = 50;
    lord1.barracks_count = 2;
    lord1.non_citizens = 5;
    lord1.drunkards = 3;
    lord1.workers_seen = 30;
    lord1.peasants_at_campfire = 8;
    lord1.blessed_count = 3;
    lord1.unblessed_count = 1;
    lords.record_lord_stats();
    EXPECT_EQ(lord1.population, 39);
    EXPECT_EQ(lord1.may_emigrate, 22);
    EXPECT_EQ(lord1.religion_coverage, 75);
    EXPECT_EQ(g_lord_statistics.highest_population[1], 39);

    // A dead lord is no longer taken off; nobody blessed covers nothing.
    chimp(own).status = CHIMP_FREE;
    lord1.blessed_count = 0;
    lords.record_lord_stats();
    EXPECT_EQ(lord1.population, 40);
    EXPECT_EQ(lord1.religion_coverage, 0);
    // Counts that do not add up never make a negative population.
    lord1.people_seen = 1;
    lords.record_lord_stats();
    EXPECT_EQ(lord1.population, 0);
    EXPECT_EQ(g_lord_statistics.highest_population[1], 40);
}

TEST_F(LordStatsTest, TheHistoryKeepsTheLast300Months) {
    lords.game.new_month = 1;
    for (int32_t month = 0; month < 302; ++month) {
        lord1.people_seen = month;
        lords.lords[2].people_seen = 1000 + month;
        lords.record_lord_stats();
    }
    const GameBlock& g = lords.game;
    EXPECT_EQ(g.population_months, 302);
    EXPECT_EQ(g.population_history[1][0], 2);
    EXPECT_EQ(g.population_history[1][299], 301);
    EXPECT_EQ(g.population_history[2][299], 1301);
    // Outside a new month nothing is recorded.
    lords.game.new_month = 0;
    lord1.people_seen = 7;
    lords.record_lord_stats();
    EXPECT_EQ(g.population_months, 302);
    EXPECT_EQ(g.population_history[1][299], 301);
}

TEST_F(LordStatsTest, UnitsLostAndWhoKilledThem) {
    const int32_t catapult = person(1, PERSON_CATAPULT);
    chimp(catapult).crew = 3;
    chimp(catapult).last_attacker_player = 3;
    lords.tally_unit(1, catapult);
    EXPECT_EQ(lord1.units_lost, 3);
    EXPECT_EQ(lord1.units_lost_value, 3 * troop_points_of_type(PERSON_ENGINEER));
    EXPECT_EQ(lord1.last_killer, 3);
    EXPECT_EQ(lord1.killed_by[2], 1);

    const int32_t archer = person(1, PERSON_ARCHER);
    chimp(archer).last_attacker_player = 7;
    lords.tally_unit(1, archer);
    EXPECT_EQ(lord1.units_lost, 4);
    EXPECT_EQ(lord1.last_killer, 7);
    EXPECT_EQ(lord1.killed_by[4], 0) << "only lords 2 to 5 leave a flag";
    EXPECT_EQ(g_lord_statistics.kill_matrix[7][1], 0) << "single player keeps no matrix";

    g_net_session.networked = 1;
    lords.tally_unit(1, archer);
    EXPECT_EQ(g_lord_statistics.kill_matrix[7][1], 1);
    g_net_session.networked = 0;
    lords.tally_unit(0, archer);  // no lord 0
    lords.tally_unit(9, archer);
    EXPECT_EQ(lord1.units_lost, 5);
}

TEST_F(LordStatsTest, TheDebugPageShowsTheLocalLordsCounters) {
    lord1.popularity = 6543;
    lord1.immigration = 2100;
    lord1.goods[GOOD_STONE] = 12;
    lord1.troop_type_counts[2] = 4;
    const DebugStatsValues v = collect_debug_stats(1);
    EXPECT_EQ(v.popularity, 6543);
    EXPECT_EQ(v.immigration, 2100);
    EXPECT_EQ(v.goods[GOOD_STONE], 12);
    EXPECT_EQ(v.troops, 4);
    EXPECT_EQ(v.structure_limit, table.high_water);
    EXPECT_EQ(collect_debug_stats(0).popularity, 0) << "no lord, no values";
}

// The counters whose owners live elsewhere: the low 12 bits of the sync
// checksum, the groups' move orders, the region links of gates (not of
// ladders) and the live fires; each value drawn 10 or 12 pixels right of
// its label's column.
TEST_F(LordStatsTest, TheDebugPageReadsTheChecksumGateLinksFiresAndMoveOrders) {
    ++g_game_tick.ticks_run;
    EXPECT_EQ(collect_debug_stats(1).crc, static_cast<int32_t>(sync_state_checksum() & 0xfff));
    const int32_t held_orders = g_tribe_table.move_orders;
    g_tribe_table.move_orders = 37;
    const int32_t held_fires = g_missile_table.fire_count;
    g_missile_table.fire_count = 6;
    TileSearcher& s = g_tile_searcher;
    const RegionLink held[4] = {s.links[1], s.links[2], s.links[3], s.links[4]};
    const int32_t types[4] = {LINK_MAIN_GATE, LINK_WOODEN_GATE, LINK_LADDER, LINK_INNER_GATE};
    for (int32_t k = 0; k < 4; ++k) {
        s.links[k + 1] = RegionLink{};
        s.links[k + 1].active = k == 3 ? 0 : 1;  // the inner gate's link is free
        s.links[k + 1].type = types[k];
    }
    const DebugStatsValues v = collect_debug_stats(1);
    EXPECT_EQ(v.group_counter, 37);
    EXPECT_EQ(v.fires, 6);
    EXPECT_EQ(v.gate_links, 2);
    for (int32_t k = 0; k < 4; ++k) s.links[k + 1] = held[k];
    g_tribe_table.move_orders = held_orders;
    g_missile_table.fire_count = held_fires;
    EXPECT_EQ(debug_stats_value_x(4), 14);
    EXPECT_EQ(debug_stats_value_x(152), 164);
    EXPECT_EQ(debug_stats_value_x(302), 314);
}

// The page draws each value where its label's column puts it: the
// renderer's skipped tiles after "skipped isos" on line 8 at x + 164, and on
// line 13 "Enemy hit: " with the eight lords' counts 20 pixels apart from
// x + 14, all in colour 33023; the values are the counters' own.
TEST_F(LordStatsTest, ThePageDrawsTheRenderersSkippedTilesAndEachLordsEnemyHits) {
    const int32_t held_hidden = g_world_view.hidden_tile_count;
    g_world_view.hidden_tile_count = 321;
    clear_combat_counters();
    for (int32_t k = 1; k <= 8; ++k) g_combat_counters.enemy_hits[k] = 100 + k;
    const DebugStatsValues v = collect_debug_stats(1);
    g_world_view.hidden_tile_count = held_hidden;
    clear_combat_counters();
    EXPECT_EQ(v.skipped_isos, 321);

    constexpr int32_t X = 100, Y = 40;
    const std::vector<DebugPageItem> page = lay_out_debug_stats_page(v, X, Y);
    auto find = [&](int32_t x, int32_t y, bool number) -> const DebugPageItem* {
        for (const DebugPageItem& d : page)
            if (d.x == x && d.y == y && d.is_number == number) return &d;
        return nullptr;
    };
    const int32_t line8 = Y + 14 * 8, line13 = Y + 14 * 13;
    const DebugPageItem* label = find(X + 152, line8, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "skipped isos");
    const DebugPageItem* skipped = find(X + 164, line8, true);
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->number, 321);

    const DebugPageItem* hits = find(X + 4, line13, false);
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->text, "Enemy hit: ");
    EXPECT_EQ(hits->colour, 33023);
    for (int32_t k = 0; k < 8; ++k) {
        const DebugPageItem* n = find(X + 14 + 20 * k, line13, true);
        ASSERT_NE(n, nullptr) << "lord " << k + 1;
        EXPECT_EQ(n->number, 101 + k);
        EXPECT_EQ(n->colour, 33023);
    }
    // Every line is 14 pixels below the last: the last one is line 15.
    int32_t lowest = 0;
    for (const DebugPageItem& d : page) lowest = std::max(lowest, d.y);
    EXPECT_EQ(lowest, Y + 14 * 15);
}

}  // namespace
}  // namespace vk
