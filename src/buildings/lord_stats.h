// Lord statistics: after the persons have run in a tick each lord's
// population and religion coverage are derived from the counts the person
// update made, with a monthly population history (in the game block) and
// the game-wide records; `tally_unit` books every unit a lord loses. The
// debug statistics page prints these and other counters for the local lord.
#pragma once

#include "buildings/goods_ids.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vk {

constexpr int32_t POPULATION_HISTORY_MONTHS = 300;

// Game-wide records per lord 1..8 (index 0 unused), counted on every
// machine alike; cleared for a new game. They lie in the lords' game block
// (saved as chunk 1023, `GameBlock.lord_statistics`), so a loaded game
// counts on from the saved records; the record is part of that file format.
struct LordStatistics {
    int32_t highest_population[9];
    int32_t fear_high[9];  // highest positive fear factor while the lord lives
    int32_t fear_low[9];   // lowest negative fear factor while the lord lives
    int32_t tax_collected[9];
    int32_t market_gold[9];     // the value of every market sale
    int32_t kill_matrix[9][9];  // [killer][victim], networked games
};
static_assert(sizeof(LordStatistics) == 504);
static_assert(offsetof(LordStatistics, fear_high) == 36);
static_assert(offsetof(LordStatistics, market_gold) == 144);
static_assert(offsetof(LordStatistics, kill_matrix) == 180);
extern LordStatistics& g_lord_statistics;
void clear_lord_statistics();

// The debug page's values for a lord, in the order the page prints them.
struct DebugStatsValues {
    int32_t lord;
    int32_t goods[GOOD_SLOTS];
    int32_t organisms, new_organisms, seed_attempts, crc;
    int32_t people_seen, population, weeks_without_food;
    int32_t lightning, power, enemies;
    int32_t popularity, crowding, housing;
    int32_t immigration, lord_person, ale_interval;
    int32_t group_counter, skipped_isos;
    int32_t moat_tiles, gate_links, fires;
    int32_t easy_paths, hard_paths, oneways;
    int32_t likely_tests, gatehouse_tests;
    int32_t spreads, mini_spreads;
    int32_t enemy_hits[8];
    int32_t troops, chimp_limit, structure_limit, missile_limit;
    int32_t moat_limit, plant_limit, ditch_limit;
};
DebugStatsValues collect_debug_stats(int32_t lord);

// One thing the debug page draws: a label or a number at (x, y), in font 18
// and its colour.
struct DebugPageItem {
    int32_t x, y, colour;
    bool is_number;
    int32_t number;
    std::string text;
};
// What the page draws at (x, y) for these values, in drawing order; the
// places of the numbers come from the widths of the texts before them in
// the page's font (18) of the text system.
std::vector<DebugPageItem> lay_out_debug_stats_page(const DebugStatsValues& v, int32_t x, int32_t y);

// The world update's statistics pass.
void record_lord_stats();
// A lord's unit is lost (a troop, worker or engine died or was disbanded).
void tally_unit(int32_t lord, int32_t person);
// Draws the debug statistics page of the local lord at (x, y).
void draw_debug_stats_panel(int32_t x, int32_t y);
// The value column of a label drawn at x + label_x: the value follows its
// label, drawn at x + the answer + the label's width (the text run goes on).
int32_t debug_stats_value_x(int32_t label_x);

}  // namespace vk
