// Lord statistics: the population from the per-tick counts, the monthly
// history, the units lost and the debug page's values.
#include "buildings/economy_fixture.h"
#include "buildings/lord_stats.h"
#include "../platform/text/text_fixture.h"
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

#include <climits>
#include <memory>
#include <string>
#include <vector>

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

// The page's labels are each followed by their numbers: a label at its
// column (x + 4, 152 or 302), its number 10 or 12 pixels past the label's
// end (its value column, x + 14, 164 or 314, plus the label's width); on line
// 13 "Enemy hit: " in colour 33023 with the eight lords' counts 20 pixels
// apart after it. Drawn with glyphs of the test's own (font 18: 3 pixels
// wide, advance 4), every item's pixels are apart from the next on its line,
// and all lie inside the window's 400 pixels, "FlLim" too (in the free third
// column of line 12). The values are the counters' own.
TEST_F(LordStatsTest, EachLabelIsFollowedByItsNumberInsideTheWindow) {
    const int32_t held_hidden = g_world_view.hidden_tile_count;
    g_world_view.hidden_tile_count = 321;
    clear_combat_counters();
    for (int32_t k = 1; k <= 8; ++k) g_combat_counters.enemy_hits[k] = 100 + k;
    lord1.popularity = 10000;
    lord1.goods[GOOD_STONE] = 12345;
    g_net_session.local_slot = 1;

    test::TextFixture glyphs;
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    struct Restore {
        const TextSystem& held;
        ~Restore() { g_text_system = held; }
    } restore{*held_texts};
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();

    const DebugStatsValues v = collect_debug_stats(1);
    EXPECT_EQ(v.skipped_isos, 321);

    constexpr int32_t X = 100, Y = 40, WINDOW = 400;
    const std::vector<DebugPageItem> page = lay_out_debug_stats_page(v, X, Y);
    // The page as the window draws it.
    glyphs.fx.clear(0);
    draw_debug_stats_panel(X, Y);
    g_world_view.hidden_tile_count = held_hidden;
    clear_combat_counters();
    const std::vector<uint16_t> whole(g_display.back_pixels,
                                      g_display.back_pixels + g_display.width * g_display.height);
    // Each item drawn alone: its pixels' columns.
    struct Box {
        int32_t left = INT32_MAX, right = -1;
    };
    std::vector<Box> boxes;
    std::vector<uint16_t> items(whole.size(), 0);
    for (const DebugPageItem& d : page) {
        glyphs.fx.clear(0);
        if (d.is_number) g_text_system.draw_number(d.number, d.x, d.y, 0, d.colour, 18, 0, 0);
        else g_text_system.draw_text(d.text.c_str(), d.x, d.y, 0, d.colour, 18, 0, 0);
        Box b;
        for (int32_t y = 0; y < g_display.height; ++y)
            for (int32_t x = 0; x < g_display.width; ++x)
                if (test::TextFixture::back(x, y) != 0) {
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    items[static_cast<size_t>(y * g_display.width + x)] = test::TextFixture::back(x, y);
                }
        boxes.push_back(b);
    }
    EXPECT_TRUE(items == whole) << "the items are what the page draws";

    int32_t last_line = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const DebugPageItem& d = page[i];
        SCOPED_TRACE(d.is_number ? std::to_string(d.number) : d.text);
        EXPECT_LT(boxes[i].right, X + WINDOW) << "inside the window";
        last_line = std::max(last_line, d.y);
        if (i == 0 || page[i - 1].y != d.y) continue;
        const DebugPageItem& before = page[i - 1];
        EXPECT_GT(boxes[i].left, boxes[i - 1].right + 1) << "apart from the item before it";
        if (!d.is_number) continue;
        // A number goes on from its label's end (or the number before it).
        const int32_t gap = boxes[i].left - before.x -
                            g_text_system.text_width(
                                before.is_number ? std::to_string(before.number).c_str() : before.text.c_str(), 18);
        if (d.colour == 33023) EXPECT_EQ(gap, before.is_number ? 20 : 10) << "the enemy hits";
        else EXPECT_TRUE(gap == 10 || gap == 12) << gap;
    }
    // Fifteen lines 14 pixels apart, the last at y + 210, inside the window's
    // 242 rows with its 12-row title.
    EXPECT_EQ(last_line, Y + 14 * 15);
    auto find_label = [&](const char* text) -> size_t {
        for (size_t i = 0; i < page.size(); ++i)
            if (!page[i].is_number && page[i].text == text) return i;
        return page.size();
    };
    const size_t skipped = find_label("skipped isos");
    ASSERT_LT(skipped + 1, page.size());
    EXPECT_EQ(page[skipped].x, X + 152);
    EXPECT_EQ(page[skipped].y, Y + 14 * 8);
    EXPECT_EQ(page[skipped + 1].number, 321);
    const size_t hits = find_label("Enemy hit: ");
    ASSERT_LT(hits + 8, page.size());
    EXPECT_EQ(page[hits].x, X + 4);
    EXPECT_EQ(page[hits].y, Y + 14 * 13);
    EXPECT_EQ(page[hits].colour, 33023);
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(page[hits + 1 + k].number, 101 + k) << "lord " << k + 1;
    const size_t missiles = find_label("FlLim: ");
    ASSERT_LT(missiles + 1, page.size());
    // "FlLim", with no room on the limits' line, in the free third column
    // of line 12.
    EXPECT_EQ(page[missiles].x, X + 302);
    EXPECT_EQ(page[missiles].y, Y + 14 * 12);
    EXPECT_EQ(page[missiles + 1].number, v.missile_limit);
}

}  // namespace
}  // namespace vk
