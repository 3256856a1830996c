// Food, popularity, immigration and taxes.
#include "buildings/economy_fixture.h"
#include "buildings/popularity.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace vk {
namespace {

// Drives a lord's economy one pass at a time and checks the numbers it leaves in the lord's
// record. A test writes the inputs straight into lord1, runs a pass of `lords` or `table`, and
// reads back the terms, stocks or counters that the pass wrote. Passes that depend on the calendar
// look at flags in `lords.game`, which the tests raise by hand. State carries over from one call
// to the next, so the table-driven tests put back the fields they depend on before each row. Where
// a rule is a plain function of its arguments, such as the immigration step, it is called
// directly.
class PopularityTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The castle brings the campground, at whose tiles the arrival test expects new peasants
        // to appear.
        give_castle(1);
        // The granary must stand before a test calls store_goods, since the food put in there
        // needs a store of lord 1 to hold it.
        granary_ = building(BUILDING_GRANARY, 1, 130, 110);
    }
    // The granaries' per-tick count of the food they hold (their own
    // handler's part), then the food pass.
    void eat(int32_t ticks) {
        // The counts are taken afresh before each pass, so food eaten in one tick is already
        // missing from the next tick's counts.
        for (int32_t t = 0; t < ticks; ++t) {
            // The total is built up with +=, so without this reset it would grow by the whole
            // stock on each tick.
            lord1.granary_food_total = 0;
            for (int32_t k = 0; k < 4; ++k) {
                // Relies on the four foods having consecutive goods numbers starting at bread.
                lord1.granary_food[k] = lord1.goods[GOOD_BREAD + k];
                lord1.granary_food_total += lord1.granary_food[k];
            }
            lords.consume_food();
        }
    }
    // Sums the four foods, so the result does not depend on which kind was eaten. It holds only if
    // no food was added since `before` was taken.
    int32_t food_eaten(int32_t before) const {
        int32_t now = 0;
        for (int32_t k = 0; k < 4; ++k) now += g_lords_state.lords[1].goods[GOOD_BREAD + k];
        return before - now;
    }
    // A weekly popularity update of lord 1 from a known start.
    void weekly() {
        // The flag is up for this one update and lowered again, so that a later direct call to
        // update_popularity does not count as another week.
        lords.game.new_week = 1;
        lords.update_popularity();
        lords.game.new_week = 0;
    }
    // The baseline for the weekly tests: normal rations of one food, no crowding and no services
    // give terms of 0, and tax level 3 gives +25. One weekly() from here therefore ends at 5025,
    // and a row's difference from that comes from the field it changed.
    void plain_town() {
        lord1.population = 100;
        lord1.popularity = 5000;
        lord1.food_kinds_available = 1;
        lord1.food_kinds_eaten = 1;
        lord1.ration_level = 2;
        lord1.tax_level = 3;
        // Some gold is needed for tax levels 0 to 2 to count their own terms; with none they would
        // count +25.
        lord1.goods[GOOD_GOLD] = 100;
        lord1.crowding = 0;
        lord1.entertainment_present = 0;
        lord1.religion_coverage = 0;
        lord1.inns_serving = 0;
        lord1.fear_factor = 0;
        // Clears the countdowns of the timed modifiers; one left running from an earlier row would
        // add its term to the next.
        for (int16_t& m : lord1.popularity_modifiers) m = 0;
        lord1.modifier_escalation = 0;
    }
    int32_t granary_ = 0;
};

TEST_F(PopularityTest, FortyPeopleAtNormalRationsEatOneUnitEveryHundredTicks) {
    lord1.population = 40;
    lord1.ration_level = 2;
    table.store_goods(1, GOOD_BREAD, 100);
    // 99 ticks x 120 = 11,880, just short of the 12,000 that make up one unit, so nothing has left
    // the stock yet.
    eat(99);
    EXPECT_EQ(lord1.goods[GOOD_BREAD], 100);
    EXPECT_EQ(lord1.food_per_tick, 120);
    // One unit lasts 100 ticks and a month is 800, so 100 units last 12.5 months, cut to 12.
    EXPECT_EQ(lord1.food_months_left, 12);  // (12,000 / 120) x 100 / 800
    eat(1);
    EXPECT_EQ(lord1.goods[GOOD_BREAD], 99);
    eat(200);
    EXPECT_EQ(lord1.goods[GOOD_BREAD], 97);
}

TEST_F(PopularityTest, FoodEatenAndMonthsLeftByRationLevel) {
    struct Case {
        int32_t level, eaten_in_400, months;
    };
    // Level 4 lies between levels 2 and 3 in consumption: 180 a tick x 400 ticks = 72,000, or 6
    // units. Its months are 12,000 / 180 = 66, x 100 / 800 = 8. Level 0 eats nothing, so there is
    // no finite number of months and -1 stands for that.
    const Case cases[] = {{0, 0, -1}, {1, 2, 25}, {2, 4, 12}, {3, 8, 6}, {4, 6, 8}};
    for (const Case& c : cases) {
        lord1.goods[GOOD_BREAD] = 0;
        // The stock is held twice, in the lord's goods and in the granary, so both are emptied and
        // the load recounted before 100 fresh units go in.
        at(granary_).stock[GOOD_BREAD] = 0;
        table.recount_structure_load(granary_);
        table.store_goods(1, GOOD_BREAD, 100);
        // Drops any part of a unit carried over, so that the row's 400 ticks start from zero.
        lord1.food_accumulator = 0;
        lord1.population = 40;
        lord1.ration_level = c.level;
        // One tick is enough to get the estimate while all 100 units are still there; the 399
        // below complete the 400.
        eat(1);
        EXPECT_EQ(lord1.food_months_left, c.months) << c.level;
        eat(399);
        EXPECT_EQ(food_eaten(100), c.eaten_in_400) << c.level;
        EXPECT_EQ(ration_consumption(c.level, 40) == 0, c.level == 0);
    }
    // A level from a bad file or command counts as the nearest one.
    EXPECT_EQ(ration_consumption(9, 40), ration_consumption(4, 40));
    // Levels below the range are held at 0, so -3 gives the no-rations term.
    EXPECT_EQ(ration_term(-3), -200);
}

TEST_F(PopularityTest, KindsAlternateUnitByUnitAndVarietyPleases) {
    lord1.population = 40;
    lord1.ration_level = 2;
    table.store_goods(1, GOOD_BREAD, 10);
    table.store_goods(1, GOOD_CHEESE, 10);
    eat(100);
    // At 100 ticks a unit, the first one comes from the cheese although bread was stored first.
    EXPECT_EQ(lord1.goods[GOOD_CHEESE], 9) << "the cursor moves on to the next kind first";
    eat(100);
    EXPECT_EQ(lord1.goods[GOOD_BREAD], 9);
    // Two more units, one of each kind, bring both stocks from 9 to 8.
    eat(200);
    EXPECT_EQ(lord1.goods[GOOD_BREAD], 8);
    EXPECT_EQ(lord1.goods[GOOD_CHEESE], 8);
    EXPECT_EQ(lord1.food_kinds_eaten, 2);
    lord1.popularity = 5000;
    lord1.goods[GOOD_GOLD] = 10;
    weekly();
    // Normal rations give 0 and the second kind eaten adds 25. In the table below, three kinds at
    // double rations give 200 + 50.
    EXPECT_EQ(lord1.food_term, 25);
}

TEST_F(PopularityTest, WeeklyTermsFromTheTables) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and change
        // only the record they are handed.
        void (*set)(LordRecord&);
        int32_t food, crowding, tax, entertainment, religion, ale, fear, worst, popularity;
    };
    // The popularity column is the start plus all the terms: crowded and hungry is 5000 - 100 -
    // 250 + 25 = 4675. The worst column names the most negative term: 1 food, 2 crowding, 4 tax, 8
    // fear, 0 when none is negative. Near the top, 9990 + 25 + 400 would be 10,415 and is held at
    // 10,000.
    const Case cases[] = {
        {"plain", [](LordRecord&) {}, 0, 0, 25, 0, 0, 0, 0, 0, 5025},
        {"no rations", [](LordRecord& l) { l.ration_level = 0; }, -200, 0, 25, 0, 0, 0, 0, 1, 4825},
        {"no food", [](LordRecord& l) { l.food_kinds_available = 0; }, -200, 0, 25, 0, 0, 0, 0, 1, 4825},
        {"double rations, three kinds", [](LordRecord& l) { l.ration_level = 3, l.food_kinds_eaten = 3; }, 250, 0, 25,
         0, 0, 0, 0, 0, 5275},
        {"crowded", [](LordRecord& l) { l.crowding = 130; }, 0, -100, 25, 0, 0, 0, 0, 2, 4925},
        {"crowded and hungry", [](LordRecord& l) { l.crowding = 200, l.ration_level = 1; }, -100, -250, 25, 0, 0, 0, 0,
         2, 4675},
        {"tax 9", [](LordRecord& l) { l.tax_level = 9; }, 0, 0, -400, 0, 0, 0, 0, 4, 4600},
        {"tax 9 and no food", [](LordRecord& l) { l.tax_level = 9, l.food_kinds_available = 0; }, -200, 0, -400, 0, 0,
         0, 0, 4, 4400},
        {"tax 1, no gold", [](LordRecord& l) { l.tax_level = 1, l.goods[GOOD_GOLD] = 0; }, 0, 0, 25, 0, 0, 0, 0, 0,
         5025},
        {"tax 0", [](LordRecord& l) { l.tax_level = 0; }, 0, 0, 175, 0, 0, 0, 0, 0, 5175},
        {"a tax level past the table", [](LordRecord& l) { l.tax_level = 200; }, 0, 0, -400, 0, 0, 0, 0, 4, 4600},
        {"jugglers", [](LordRecord& l) { l.entertainment_present = 1; }, 0, 0, 25, 400, 0, 0, 0, 0, 5425},
        {"religion 60 %", [](LordRecord& l) { l.religion_coverage = 60; }, 0, 0, 25, 0, 50, 0, 0, 0, 5075},
        {"two inns", [](LordRecord& l) { l.inns_serving = 2; }, 0, 0, 25, 0, 0, 50, 0, 0, 5075},
        {"fear -3", [](LordRecord& l) { l.fear_factor = -3; }, 0, 0, 25, 0, 0, 0, -75, 8, 4950},
        {"fear +2", [](LordRecord& l) { l.fear_factor = 2; }, 0, 0, 25, 0, 0, 0, 50, 0, 5075},
        {"near the top", [](LordRecord& l) { l.popularity = 9990, l.entertainment_present = 1; }, 0, 0, 25, 400, 0, 0,
         0, 0, 10000},
    };
    for (const Case& c : cases) {
        // Must come before the row's setter, because the last weekly() moved the popularity and
        // the last setter changed its own fields.
        plain_town();
        c.set(lord1);
        weekly();
        EXPECT_EQ(lord1.food_term, c.food) << c.name;
        EXPECT_EQ(lord1.crowding_term, c.crowding) << c.name;
        EXPECT_EQ(lord1.tax_term, c.tax) << c.name;
        EXPECT_EQ(lord1.entertainment_term, c.entertainment) << c.name;
        EXPECT_EQ(lord1.religion_term, c.religion) << c.name;
        EXPECT_EQ(lord1.ale_term, c.ale) << c.name;
        EXPECT_EQ(lord1.fear_term, c.fear) << c.name;
        EXPECT_EQ(lord1.worst_factor, c.worst) << c.name;
        EXPECT_EQ(lord1.popularity, c.popularity) << c.name;
    }
}

TEST_F(PopularityTest, TheWeekRunsOnlyOnNewWeekTicksAndSpecialCases) {
    plain_town();
    // Called directly, without the flag that weekly() raises, so the popularity must stay as it
    // was.
    lords.update_popularity();
    EXPECT_EQ(lord1.popularity, 5000) << "not a new week";
    // With nobody in town the terms do not matter: the popularity is set to 7500, whatever it was.
    lord1.population = 0;
    lord1.popularity = 4000;
    weekly();
    EXPECT_EQ(lord1.popularity, 7500) << "an empty town starts afresh";
    // 100 - 400 for tax 9 - 200 for no food would be -500, and is held at 0.
    lord1.popularity = 100;
    lord1.population = 10;
    lord1.tax_level = 9;
    lord1.food_kinds_available = 0;
    weekly();
    EXPECT_EQ(lord1.popularity, 0) << "never below 0";
    EXPECT_EQ(lord1.weeks_without_food, 1);
    weekly();
    EXPECT_EQ(lord1.weeks_without_food, 2);
    // The first timed modifier eases as its counter grows; the others add
    // their term while they run.
    plain_town();
    // The countdown of 3 is above 1, so the escalation counter goes from 0 to 1 this week, which
    // puts the term in the -125 band.
    lord1.popularity_modifiers[0] = 3;
    // A countdown of 1 still counts in this week's update and has run out by the next one, where
    // the term is 0.
    lord1.popularity_modifiers[4] = 1;
    weekly();
    EXPECT_EQ(lord1.modifier_terms[0], -125);
    EXPECT_EQ(lord1.modifier_terms[4], 200);
    EXPECT_EQ(lord1.popularity, 5000 + 25 - 125 + 200);
    weekly();
    EXPECT_EQ(lord1.modifier_terms[4], 0);
}

TEST_F(PopularityTest, TaxesAndPayoutsAtTheMonthsEnd) {
    plain_town();
    lord1.tax_level = 5;
    // Three weeks only add to what is due; the fourth call, made with new_month raised, adds its
    // own week and settles the sum.
    for (int32_t week = 0; week < 3; ++week) lords.collect_taxes();
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 100) << "gold moves only at the month's end";
    lords.game.new_month = 1;
    lords.collect_taxes();
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 180);  // 4 weeks x (5 - 1) x 100 / 2 / 10
    EXPECT_EQ(lord1.last_tax_income, 80);
    EXPECT_EQ(g_lord_statistics.tax_collected[1], 80);
    // The newest month end comes first; the entry after it is still 0 because no earlier month has
    // been closed.
    EXPECT_EQ(lord1.gold_month_end[0], 180);
    EXPECT_EQ(lord1.gold_month_end[1], 0);
    // The estimate for the same level and people agrees with what was really collected.
    EXPECT_EQ(lords.tax_income_for_level(1, 5, 100), 80);
    lords.game.new_month = 0;

    // Level 0 pays 5 x 100 / 2 a week; the lord's gold never goes below 0.
    lord1.tax_level = 0;
    // Four weeks of 250 make 1000, / 10 = 100 due, more than the 70 held. The gold stops at 0,
    // while last_payout still records the full 100.
    lord1.goods[GOOD_GOLD] = 70;
    for (int32_t week = 0; week < 3; ++week) lords.collect_taxes();
    lords.game.new_month = 1;
    lords.collect_taxes();
    EXPECT_EQ(lord1.last_payout, 100);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 0);
    // The gold has just run out. The same level and people with gold in hand give 100, as the
    // table in the next test shows.
    EXPECT_EQ(lords.tax_payout_for_level(1, 0, 100), 0) << "no gold, no payout";

    // Level 1 without gold pays nothing; level 3 neither pays nor collects.
    for (int32_t level : {1, 3}) {
        lord1.tax_level = level;
        lord1.goods[GOOD_GOLD] = 0;
        // new_month is still raised from above, so this single call closes a month by itself.
        lords.collect_taxes();
        EXPECT_EQ(lord1.goods[GOOD_GOLD], 0) << level;
        EXPECT_EQ(lord1.last_payout, 0) << level;
    }
}

// The tax panel's monthly estimates: income (4 x ((level - 1) x people / 2))
// / 10 above level 3, payout (4 x step) / 10 below it with the step
// (5 - level) x people / 2, nothing without gold; integer divisions.
TEST_F(PopularityTest, TheTaxPanelsMonthlyEstimates) {
    struct Case {
        int32_t level, people, gold, income, payout;
    };
    const Case cases[] = {
        {0, 100, 50, 0, 100},  // step 250
        {1, 33, 50, 0, 26},    // step 66: 264 / 10
        {2, 7, 50, 0, 4},      // step 10: 40 / 10
        {2, 7, 0, 0, 0},       // no gold: no payout
        {3, 100, 50, 0, 0},    // level 3 neither
        {4, 31, 0, 18, 0},     // 3 x 31 / 2 = 46: 184 / 10
        {5, 100, 0, 80, 0},    // 200: 800 / 10
        {9, 13, 0, 20, 0},     // 8 x 13 / 2 = 52: 208 / 10
        {9, 0, 0, 0, 0},       // no people: nothing
        {0, 0, 50, 0, 0},      // no people: nothing
    };
    for (const Case& c : cases) {
        // Gold decides only whether there is a payout; the income rows are run with none and still
        // expect their income.
        lord1.goods[GOOD_GOLD] = c.gold;
        EXPECT_EQ(lords.tax_income_for_level(1, c.level, c.people), c.income) << c.level << " " << c.people;
        EXPECT_EQ(lords.tax_payout_for_level(1, c.level, c.people), c.payout) << c.level << " " << c.people;
    }
}

TEST_F(PopularityTest, TheImmigrationSteps) {
    struct Case {
        int32_t popularity, population;
        bool networked;
        int32_t step;
    };
    // The step is looked up by popularity / 500, so 4999 falls in entry 9 (-5) and 5000 in entry
    // 10 (+5), where leaving turns into arriving. Popularity outside 0 to 10,000 takes the nearest
    // end: 30,000 gives the same 10 as 10,000.
    const Case cases[] = {
        {4999, 50, false, -5},   {5000, 50, false, 5},   {10000, 50, false, 10},
        {10000, 150, false, 20}, {7500, 150, false, 12}, {0, 150, false, -20},
        {0, 50, true, -8},       {30000, 50, false, 10}, {-5, 50, false, -20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(immigration_step(c.popularity, c.population, c.networked), c.step) << c.popularity;
}

// The weekly terms' tables whole, each bound of each band asked through the
// weekly update: rations, taxes, crowding, religion coverage, the timed
// modifiers and the fear factor's work rate.
TEST_F(PopularityTest, EveryBandOfTheWeeklyTermsAsPrinted) {
    // level, consumption of 40 people per tick, term
    const int32_t rations[][3] = {{0, 0, -200}, {1, 60, -100}, {2, 120, 0}, {3, 240, 200}, {4, 180, 100}};
    // Consumption is asked directly, the term through a weekly update from the plain town, where
    // the single food kind adds nothing to it.
    for (const auto& r : rations) {
        EXPECT_EQ(ration_consumption(r[0], 40), r[1]) << r[0];
        plain_town();
        lord1.ration_level = r[0];
        weekly();
        EXPECT_EQ(lord1.food_term, r[2]) << r[0];
    }
    // Indexed by tax level. The plain town's 100 gold lets levels 0 to 2 show their own terms.
    const int32_t taxes[] = {175, 125, 75, 25, -50, -100, -150, -200, -300, -400};
    for (int32_t level = 0; level < 10; ++level) {
        plain_town();
        lord1.tax_level = level;
        weekly();
        EXPECT_EQ(lord1.tax_term, taxes[level]) << level;
    }
    // crowding percent, term
    const int32_t crowding[][2] = {{100, 0},    {101, -50},  {120, -50},  {121, -100}, {140, -100}, {141, -150},
                                   {160, -150}, {161, -200}, {180, -200}, {181, -250}, {400, -250}};
    // The upper bound belongs to its band: 120 is still -50 and 121 is already -100. Above 180 the
    // term stays at -250.
    for (const auto& c : crowding) {
        plain_town();
        lord1.crowding = c[0];
        weekly();
        EXPECT_EQ(lord1.crowding_term, c[1]) << c[0];
    }
    // religion coverage percent, term
    const int32_t religion[][2] = {{24, 0}, {25, 25}, {49, 25}, {50, 50}, {74, 50}, {75, 75}, {99, 75}, {100, 100}};
    // Here the lower bound belongs to the band, the other way round from crowding: 24 gives 0 and
    // 25 gives 25.
    for (const auto& c : religion) {
        plain_town();
        lord1.religion_coverage = c[0];
        weekly();
        EXPECT_EQ(lord1.religion_term, c[1]) << c[0];
        EXPECT_EQ(coverage_term(c[0]), c[1]) << "the ale's bands are the same: " << c[0];
    }
    // The first timed modifier by its escalation counter after this week's
    // step (a running countdown above 1 raises it by one).
    const int32_t first_modifier[][2] = {{0, -150}, {1, -125}, {5, -125}, {6, -100}, {10, -100}, {11, -75},
                                         {15, -75}, {16, -50}, {20, -50}, {21, -25}, {25, -25},  {26, 0}};
    for (const auto& m : first_modifier) {
        plain_town();
        lord1.popularity_modifiers[0] = 5;
        // Set one below the wanted value because the update raises the counter before it picks the
        // band; the row for 0 therefore starts at -1.
        lord1.modifier_escalation = static_cast<int16_t>(m[0] - 1);
        weekly();
        EXPECT_EQ(lord1.modifier_escalation, m[0]);
        EXPECT_EQ(lord1.modifier_terms[0], m[1]) << m[0];
    }
    // Modifier 0 depends on its counter and was checked above, so entry k - 1 here belongs to
    // modifier k.
    const int32_t fixed_modifiers[] = {-75, -125, -50, 200, 50};
    for (int32_t k = 1; k < 6; ++k) {
        plain_town();
        lord1.popularity_modifiers[k] = 2;
        weekly();
        EXPECT_EQ(lord1.modifier_terms[k], fixed_modifiers[k - 1]) << k;
        EXPECT_EQ(lord1.popularity, 5000 + 25 + fixed_modifiers[k - 1]) << k;
    }
    // fear factor, work rate
    const int32_t work_rates[][2] = {{-7, 150}, {-5, 150}, {-4, 140}, {-3, 130}, {-2, 120}, {-1, 110}, {0, 100},
                                     {1, 90},   {2, 80},   {3, 70},   {4, 60},   {5, 50},   {9, 50}};
    // The rate is 100 - 10 x the fear factor, with the factor held to -5 to 5: -7 still gives 150
    // and 9 still gives 50.
    for (const auto& w : work_rates) {
        lord1.fear_factor = static_cast<int16_t>(w[0]);
        lords.update_work_rate();
        EXPECT_EQ(lord1.work_rate, w[1]) << w[0];
    }
}

// Below tax level 3 a lord without gold counts +25 instead of the level's
// term; a single gold piece is enough to count the level's own.
TEST_F(PopularityTest, ALordWithoutGoldCountsTwentyFiveBelowTaxLevelThree) {
    // level, gold, term
    const int32_t cases[][3] = {{0, 0, 25}, {0, 1, 175}, {2, 0, 25}, {2, 1, 75}, {3, 0, 25}, {4, 0, -50}};
    // The gold matters only below level 3: level 4 without any still counts its own -50, and level
    // 3's own term is 25 anyway.
    for (const auto& c : cases) {
        plain_town();
        lord1.tax_level = c[0];
        lord1.goods[GOOD_GOLD] = c[1];
        weekly();
        EXPECT_EQ(lord1.tax_term, c[2]) << c[0] << " " << c[1];
    }
}

// The three immigration step tables at every index (popularity / 500).
TEST_F(PopularityTest, TheImmigrationStepTablesAsPrinted) {
    const char* small_town = "-20 -15 -12 -10 -9 -8 -7 -6 -5 -5 5 5 6 6 7 7 8 8 9 9 10";
    const char* large_town = "-20 -15 -12 -10 -9 -8 -7 -6 -5 -5 5 6 7 8 10 12 14 16 18 20 20";
    const char* networked = "-8 -6 -5 -4 -3 -3 -2 -2 -1 -1 5 6 7 8 10 12 14 16 18 20 20";
    auto steps = [](const char* text) {
        std::vector<int32_t> v;
        for (const char* p = text; *p != '\0';) {
            char* end = nullptr;
            // strtol skips the blank before a number and leaves `end` just behind it. The text
            // must not end in a blank: nothing would be converted there, `end` would not move and
            // the loop would never finish.
            v.push_back(static_cast<int32_t>(std::strtol(p, &end, 10)));
            p = end;
        }
        return v;
    };
    const std::vector<int32_t> s = steps(small_town), l = steps(large_town), n = steps(networked);
    // These stop the test before the loop below indexes entries 0 to 20 of a table that is too
    // short.
    ASSERT_EQ(s.size(), 21u);
    ASSERT_EQ(l.size(), 21u);
    ASSERT_EQ(n.size(), 21u);
    for (int32_t i = 0; i <= 20; ++i) {
        // Asks both ends of each band: for i = 3 these are 1500 and 1999, which must give the same
        // step.
        for (const int32_t popularity : {i * 500, i * 500 + 499}) {
            // The last entry belongs to 10,000 alone, so its upper end of 10,499 is left out.
            if (popularity > 10000) continue;
            // A town of 100 people still uses the small table and one of 101 the large one.
            EXPECT_EQ(immigration_step(popularity, 100, false), s[i]) << popularity;
            EXPECT_EQ(immigration_step(popularity, 101, false), l[i]) << popularity;
            EXPECT_EQ(immigration_step(popularity, 100, true), n[i]) << popularity;
            // A networked game uses its own table whatever the town's size, so 500 people get the
            // same step as 100.
            EXPECT_EQ(immigration_step(popularity, 500, true), n[i]) << popularity;
        }
    }
}

// Who leaves first when the town is unhappy: the leaving priority by type.
TEST_F(PopularityTest, TheLeavingOrderAsPrinted) {
    // Pairs of person type and priority; a higher number leaves earlier.
    const int32_t pairs[][2] = {{34, 23}, {33, 22}, {36, 21}, {17, 20}, {21, 19}, {20, 18}, {19, 17}, {18, 16},
                                {4, 15},  {12, 14}, {10, 12}, {31, 11}, {32, 10}, {8, 9},   {7, 8},   {3, 7},
                                {16, 6},  {15, 5},  {11, 4},  {6, 3},   {13, 2},  {14, 1}};
    std::map<int32_t, int32_t> priority;
    for (const auto& p : pairs) priority[p[0]] = p[1];
    // Walks all types from 0 to 69, so that one not listed is checked too: its priority must be 0.
    for (int32_t type = 0; type < 70; ++type) {
        const auto it = priority.find(type);
        EXPECT_EQ(leaving_priority(type), it != priority.end() ? it->second : 0) << type;
    }
    // Driven: of two workers next in the order, the higher one leaves.
    const int32_t miller = person(1, PERSON_MILLER), baker = person(1, PERSON_BAKER);
    // Leaving shows as the fade-out state on the person, so the test looks at ai_status and not
    // for a freed slot.
    lords.emigrate_one(1);
    EXPECT_EQ(chimp(baker).ai_status, AI_FADE_OUT);
    EXPECT_NE(chimp(miller).ai_status, AI_FADE_OUT);
}

TEST_F(PopularityTest, PeasantsArriveWhileThereIsRoomAndLeaveWhenUnhappy) {
    lord1.popularity = 10000;
    lord1.population = 10;
    lord1.housing = 20;
    // The step at popularity 10,000 is 10, so 3995 passes the top of 4000: one peasant arrives and
    // the accumulator goes back to the middle, 2000.
    lord1.immigration = 3995;
    lords.update_immigration();
    EXPECT_EQ(lord1.immigration, 2000);
    EXPECT_EQ(lord1.immigration_step, 10);
    // The scan starts at slot 1, which leaves 0 free to mean that no peasant was found.
    int32_t arrived = 0;
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
        if (chimp(s).status != CHIMP_FREE && chimp(s).type == PERSON_PEASANT) arrived = s;
    ASSERT_NE(arrived, 0);
    EXPECT_EQ(chimp(arrived).player, 1);
    EXPECT_EQ(chimp(arrived).tile_x, 113);  // the campground's origin + (3, 1)
    EXPECT_EQ(chimp(arrived).tile_y, 101);
    EXPECT_EQ(chimp(arrived).change_after_fade, 1);

    // Full houses: the accumulator waits at its top.
    lord1.population = 20;
    lord1.immigration = 3995;
    // Five steps of 10 would reach 4045; with 20 people in 20 places nobody can come, and the
    // value is held at 4000.
    for (int32_t t = 0; t < 5; ++t) lords.update_immigration();
    EXPECT_EQ(lord1.immigration, 4000);

    // Unhappy: the idle peasant leaves first, then the highest leaving priority.
    lord1.popularity = 0;
    // The step at popularity 0 is -20, which takes 15 below zero: one person leaves and the
    // accumulator returns to 2000.
    lord1.immigration = 15;
    // Five is the smallest count that lets anyone go; the end of the test shows that 4 holds them
    // all.
    lord1.may_emigrate = 5;
    // The newcomer is taken out of its arrival state by hand, so that it counts as an idle peasant
    // who can leave.
    chimp(arrived).status = CHIMP_ACTIVE;
    chimp(arrived).change_after_fade = 0;
    const int32_t fletcher = person(1, PERSON_FLETCHER);
    const int32_t healer = person(1, PERSON_HEALER);
    lords.update_immigration();
    EXPECT_EQ(lord1.immigration, 2000);
    EXPECT_EQ(chimp(arrived).ai_status, AI_FADE_OUT);
    EXPECT_EQ(lord1.people_leaving_announced, 1);
    // Asked directly, past the accumulator. With the idle peasant already fading out, the healer
    // goes before the fletcher.
    lords.emigrate_one(1);
    EXPECT_EQ(chimp(healer).ai_status, AI_FADE_OUT);
    EXPECT_EQ(chimp(fletcher).ai_status, 0);
    // Nobody leaves while at most four could.
    lord1.may_emigrate = 4;
    lord1.immigration = 5;
    lords.update_immigration();
    // 5 - 20 is held at 0 and is not reset to 2000, since nobody left.
    EXPECT_EQ(lord1.immigration, 0);
    EXPECT_EQ(chimp(fletcher).ai_status, 0);
}

TEST_F(PopularityTest, FearFactorAndWorkRateFromAmenitiesAndPunishments) {
    for (int32_t i = 0; i < 10; ++i) building(BUILDING_GARDEN, 1, 150 + 2 * i, 150);
    building(BUILDING_STOCKS, 1, 150, 160);
    building(BUILDING_GALLOWS, 1, 155, 160);
    building(BUILDING_GALLOWS, 2, 160, 160);
    lord1.population = 100;
    table.count_good_and_bad_things();
    // Each garden counts as one amenity. The two punishments are lord 1's own stocks and gallows;
    // the second gallows belongs to lord 2.
    EXPECT_EQ(lord1.amenities, 10);
    EXPECT_EQ(lord1.punishments, 2);
    EXPECT_EQ(lord1.fear_factor, 1);  // 8 / (100 / 16 + 1)
    EXPECT_EQ(lord1.fear_remainder, 6);
    // Must follow the count, because the work rate is derived from the fear factor that the count
    // has just written.
    lords.update_work_rate();
    EXPECT_EQ(lord1.work_rate, 90);
    EXPECT_EQ(lords.lords[2].fear_factor, -1);
    EXPECT_EQ(lords.lords[2].work_rate, 110);
    // Many punishments in a small town: at most -5.
    for (int32_t i = 0; i < 12; ++i) building(BUILDING_DUNGEON, 2, 150 + 3 * i, 170);
    table.count_good_and_bad_things();
    // Thirteen punishments, the gallows and twelve dungeons, with no amenity against them: the
    // factor stops at -5.
    EXPECT_EQ(lords.lords[2].fear_factor, -5);
}

TEST_F(PopularityTest, CrowdingAndAle) {
    struct Case {
        int32_t population, housing, crowding;
    };
    // A town within its housing counts as 0, not as 90 percent. People without any housing get a
    // fixed 150, which also avoids dividing by zero, and an empty town gets 0.
    for (const Case c : {Case{130, 100, 130}, Case{90, 100, 0}, Case{10, 0, 150}, Case{0, 0, 0}}) {
        lord1.population = c.population;
        lord1.housing = c.housing;
        lords.update_crowding();
        EXPECT_EQ(lord1.crowding, c.crowding) << c.population << " " << c.housing;
    }
    lord1.inns_serving = 1;
    lord1.population = 30;
    // One inn covers 30 people, so 60 people are half covered. This is also why two inns in the
    // plain town of 100 give 60 percent and an ale term of 50.
    EXPECT_EQ(lords.ale_coverage_percent(1), 100);
    lord1.population = 60;
    EXPECT_EQ(lords.ale_coverage_percent(1), 50);
    lord1.population = 0;
    // Without people the coverage is 0, even though an inn is serving.
    EXPECT_EQ(lords.ale_coverage_percent(1), 0);
}

}  // namespace
}  // namespace vk
