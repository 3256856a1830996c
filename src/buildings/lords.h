// The lords' state: one record per lord with its economy, population and
// per-lord lists, the game block with the calendar, start goods, market,
// teams, trader and entry signposts, and the ten saved unit lists.
//
// `LordsState` is laid out as saved: the unit lists (chunk 1095), the nine
// lord records (chunk 1022; record 0 is never a lord), the game block
// (chunk 1023) and the phase of the 200-tick cycle (chunk 1024).
#pragma once

#include "buildings/goods_ids.h"
#include "buildings/lord_stats.h"
#include "military/herds.h"
#include "military/troop_waves.h"
#include "missions/delivery_stats.h"
#include "missions/scenario_runtime.h"
#include "missions/tutorial.h"

#include <cstddef>
#include <cstdint>

namespace vk {

constexpr int32_t LORD_RECORDS = 9;  // lords 1..8; record 0 exists but is never a lord
constexpr int32_t KEY_BUILDING_KINDS = 20;
constexpr int32_t UNIT_LISTS = 10;
constexpr int32_t UNIT_LIST_ENTRIES = 1500;
constexpr int32_t ENTRY_SIGNPOSTS = 8;

// The animals' per-tick counters of the game block.
constexpr int32_t ANIMAL_COUNT_DEER = 0;
constexpr int32_t ANIMAL_COUNT_WOLVES = 1;
constexpr int32_t ANIMAL_COUNT_RABBITS = 2;
constexpr int32_t ANIMAL_COUNT_BEARS = 3;
constexpr int32_t ANIMAL_COUNT_CAGE_DOGS = 4;

// Key-building kinds.
constexpr int32_t KEY_BUILDING_KEEP = 0;
constexpr int32_t KEY_BUILDING_GOODS_YARD = 1;
constexpr int32_t KEY_BUILDING_GRANARY = 2;
constexpr int32_t KEY_BUILDING_ARMOURY = 3;
constexpr int32_t KEY_BUILDING_BARRACKS = 5;
constexpr int32_t KEY_BUILDING_TRADEPOST = 7;
constexpr int32_t KEY_BUILDING_TRADING_POST = KEY_BUILDING_TRADEPOST;
constexpr int32_t KEY_BUILDING_CAMPGROUND = 8;
constexpr int32_t KEY_BUILDING_ENGINEERS = 9;
constexpr int32_t KEY_BUILDING_TUNNELLERS = 10;

// Whether a refused `can_afford_building` speaks its advice.
enum AffordReport : int32_t { AFFORD_QUIET = 0, AFFORD_REPORT = 1 };

struct KeyBuilding {
    int32_t slot;  // building slot, 0 none
    int32_t x;
    int32_t y;
    int32_t tile;
    int32_t region;
    uint8_t carried[20];
};
static_assert(sizeof(KeyBuilding) == 40);

struct SpotXY {
    int16_t x;
    int16_t y;
};

// One lord, 5,976 bytes as saved. Per-tick fields are cleared by
// `reset_lord_tick_counters` at the start of every tick's world updates.
// A lord's standing group of one kind of recruit: its index and serial.
struct StandingGroup {
    int16_t group;
    int16_t unused;
    int32_t serial;
};
static_assert(sizeof(StandingGroup) == 8);

struct LordRecord {
    int32_t word_0;                                 // 0
    int32_t panel[15];                              // 4..60: the control panel's report values
    int16_t popularity_fall_announced;              // 64
    int16_t people_leaving_announced;               // 66
    int16_t panel_68[3];                            // 68
    int16_t church_advice;                          // 74
    int16_t cathedral_advice;                       // 76
    int16_t carried_78;                             // 78
    int32_t no_space_time;                          // 80: not written by this program (kept outside the record)
    int32_t trade_income;                           // 84
    int32_t carried_88[2];                          // 88
    int32_t popularity;                             // 96: 0..10,000
    int32_t carried_100;                            // 100
    int32_t workers_missing;                        // 104 per tick
    int32_t immigration;                            // 108: 0..4,000
    int32_t immigration_step;                       // 112
    int32_t housing;                                // 116 per tick
    int32_t workers_seen;                           // 120 per tick
    int32_t carried_124;                            // 124
    int32_t crowding;                               // 128
    int32_t people_seen;                            // 132 per tick
    int32_t peasants_at_campfire;                   // 136 per tick
    int32_t peasants_total;                         // 140 per tick
    int32_t peasants_arriving;                      // 144 per tick
    KeyBuilding key_buildings[KEY_BUILDING_KINDS];  // 148
    int32_t popularity_before_update;               // 948
    int32_t troops_previous;                        // 952
    int32_t engines_this_tick;                      // 956 per tick
    int32_t engines_previous;                       // 960
    uint8_t carried_964[144];                       // 964
    int32_t store_transfer_flag;                    // 1108 per tick
    uint8_t carried_1112[20];                       // 1112
    int32_t start_goods[GOOD_SLOTS];                // 1132
    int32_t goods[GOOD_SLOTS];                      // 1232
    int32_t barracks_flags;                         // 1332: the barracks count of the previous tick
    int32_t barracks_count;                         // 1336 per tick (both 1 when a barracks is registered)
    int32_t troop_count_1340;                       // 1340 per tick
    int32_t parade_cursors[6];                      // 1344 per tick
    SpotXY parade_spots[6][72];                     // 1368
    int32_t parade_spot_count;                      // 3096
    int32_t carried_3100;                           // 3100
    SpotXY engineer_spots[25];                      // 3104
    int32_t engineer_spot_count;                    // 3204
    int32_t carried_3208;                           // 3208
    int32_t spot_tick_count;                        // 3212 per tick
    SpotXY tunneller_spots[25];                     // 3216
    int32_t tunneller_spot_count;                   // 3316
    int32_t carried_3320;                           // 3320
    int32_t spot_cursor;                            // 3324 per tick
    int16_t enemy_list[1000];                       // 3328
    int32_t enemy_count;                            // 5328
    int32_t granary_food[4];                        // 5332 per tick: goods 10..13
    int32_t granary_food_total;                     // 5348 per tick
    int32_t food_kinds_available;                   // 5352 per tick
    int32_t weeks_without_food;                     // 5356
    int32_t food_kinds_eaten;                       // 5360
    int32_t food_cursor;                            // 5364
    int32_t food_per_tick;                          // 5368
    int32_t food_accumulator;                       // 5372
    int32_t troop_type_counts[10];                  // 5376 per tick
    int32_t carried_5416[2];                        // 5416
    int32_t ale_term;                               // 5424
    int32_t religion_term;                          // 5428
    int32_t fear_term;                              // 5432
    int32_t work_rate;                              // 5436
    int32_t carried_5440;                           // 5440
    int32_t inns_serving;                           // 5444 per tick
    int32_t ale_interval;                           // 5448
    int32_t punishments;                            // 5452
    int32_t amenities;                              // 5456
    int32_t fear_factor;                            // 5460: -5..+5
    int32_t fear_remainder;                         // 5464
    int32_t carried_5468;                           // 5468
    int32_t last_payout;                            // 5472
    int32_t payout_accumulator;                     // 5476
    int32_t enemy_troops;                           // 5480
    int32_t wood_half_flag;                         // 5484
    int32_t stone_half_flag;                        // 5488
    int32_t last_tax_income;                        // 5492
    int32_t tax_accumulator;                        // 5496
    int32_t tax_term;                               // 5500
    int32_t food_term;                              // 5504
    int32_t crowding_term;                          // 5508
    int32_t zero_term;                              // 5512
    int32_t worst_factor;                           // 5516
    int32_t carried_5520;                           // 5520
    int32_t drunkards;                              // 5524 per tick
    int32_t last_drunk_inn;                         // 5528
    int32_t non_citizens;                           // 5532 per tick
    int32_t population;                             // 5536
    int32_t may_emigrate;                           // 5540
    int32_t tax_level;                              // 5544
    int32_t ration_level;                           // 5548
    int32_t food_months_left;                       // 5552
    uint8_t type_options[100];                      // 5556
    int32_t lord_chimp;                             // 5656: the lord himself, 0 when dead
    int32_t lord_serial;                            // 5660
    int32_t lady;                                   // 5664
    int32_t lady_serial;                            // 5668
    int32_t jester;                                 // 5672
    int32_t jester_serial;                          // 5676
    int32_t defeated_by;                            // 5680
    int32_t other_lord_killed;                      // 5684
    int16_t stone_refund_quarters;                  // 5688
    int16_t wood_refund_quarters;                   // 5690
    int32_t chickens;                               // 5692 per tick
    int32_t children_game_leader;                   // 5696
    int32_t children_game_serial;                   // 5700
    int32_t entertainment_present;                  // 5704 per tick
    int32_t entertainment_term;                     // 5708
    int32_t carried_5712[2];                        // 5712
    int32_t blessed_count;                          // 5720 per tick
    int32_t unblessed_count;                        // 5724 per tick
    int32_t religion_coverage;                      // 5728
    int32_t outcome;                                // 5732: 0 while the lord plays
    int16_t gold_month_end[2];                      // 5736
    int16_t food_months_now;                        // 5740: the months of food of the previous tick
    int16_t food_months_before;                     // 5742
    int16_t popularity_announced;                   // 5744
    int16_t free_horses;                            // 5746
    int32_t mothers;                                // 5748 per tick
    int32_t children;                               // 5752 per tick
    int32_t wheat_layout;                           // 5756: field layout of the next wheat farm, 0 or 1
    int32_t hops_layout;                            // 5760: of the next hops farm, 0 or 1
    int32_t cattle_layout;                          // 5764: cow spots of the next cattle farm, 0..3
    // The lord figure the map editor has pending: a person reference and
    // the flag that follows it (Alt+V removes the figure and clears them).
    int32_t referred_person;          // 5768
    int32_t referred_serial;          // 5772
    int32_t referred_flag;            // 5776
    int32_t siege_countdown;          // 5780
    int32_t cows;                     // 5784
    int16_t pitch_ditch_counter;      // 5788
    int16_t carried_5790;             // 5790
    int16_t granary_switches[4];      // 5792
    int32_t churches[3];              // 5800: types 36, 37, 38
    int32_t religion_points;          // 5812
    int32_t priests;                  // 5816 per tick
    int32_t hill_countdown;           // 5820
    int32_t carried_5824[2];          // 5824
    int16_t editor_ditch_count;       // 5832
    int16_t editor_moat_count;        // 5834
    int16_t popularity_modifiers[6];  // 5836
    int16_t modifier_terms[6];        // 5848
    int32_t modifier_escalation;      // 5860
    int32_t ghost;                    // 5864: the local lord's ghost at the shrine, 0 none
    int32_t ghost_serial;             // 5868
    int32_t inns;                     // 5872 per tick
    int32_t carried_5876[2];          // 5876
    int32_t enemy_total;              // 5884
    int32_t units_lost;               // 5888: units the lord lost (engines by their crew)
    int32_t units_lost_value;         // 5892: their troop points
    int32_t last_killer;              // 5896: the lord that last killed one of its units
    int32_t killed_by[5];             // 5900: [k - 1] set once lord k (2..5) killed one
    // The standing groups that the lord's recruited engineers, tunnellers
    // and laddermen join, in that order: group index and serial.
    StandingGroup standing_groups[3];  // 5920
    uint8_t carried_5944[32];          // 5944
};

static_assert(offsetof(LordRecord, panel) == 4);
static_assert(offsetof(LordRecord, popularity_fall_announced) == 64);
static_assert(offsetof(LordRecord, people_leaving_announced) == 66);
static_assert(offsetof(LordRecord, panel_68) == 68);
static_assert(offsetof(LordRecord, church_advice) == 74);
static_assert(offsetof(LordRecord, cathedral_advice) == 76);
static_assert(offsetof(LordRecord, no_space_time) == 80);
static_assert(offsetof(LordRecord, trade_income) == 84);
static_assert(offsetof(LordRecord, popularity) == 96);
static_assert(offsetof(LordRecord, workers_missing) == 104);
static_assert(offsetof(LordRecord, immigration) == 108);
static_assert(offsetof(LordRecord, immigration_step) == 112);
static_assert(offsetof(LordRecord, housing) == 116);
static_assert(offsetof(LordRecord, workers_seen) == 120);
static_assert(offsetof(LordRecord, crowding) == 128);
static_assert(offsetof(LordRecord, people_seen) == 132);
static_assert(offsetof(LordRecord, peasants_at_campfire) == 136);
static_assert(offsetof(LordRecord, peasants_total) == 140);
static_assert(offsetof(LordRecord, peasants_arriving) == 144);
static_assert(offsetof(LordRecord, key_buildings) == 148);
static_assert(offsetof(LordRecord, popularity_before_update) == 948);
static_assert(offsetof(LordRecord, troops_previous) == 952);
static_assert(offsetof(LordRecord, engines_this_tick) == 956);
static_assert(offsetof(LordRecord, engines_previous) == 960);
static_assert(offsetof(LordRecord, store_transfer_flag) == 1108);
static_assert(offsetof(LordRecord, start_goods) == 1132);
static_assert(offsetof(LordRecord, start_goods) + 4 * GOOD_STONE == 1148);
static_assert(offsetof(LordRecord, start_goods) + 4 * GOOD_GOLD == 1192);
static_assert(offsetof(LordRecord, goods) == 1232);
static_assert(offsetof(LordRecord, goods) + 4 * GOOD_WOOD == 1240);
static_assert(offsetof(LordRecord, goods) + 4 * GOOD_PITCH == 1260);
static_assert(offsetof(LordRecord, goods) + 4 * GOOD_GOLD == 1292);
static_assert(offsetof(LordRecord, barracks_flags) == 1332);
static_assert(offsetof(LordRecord, barracks_count) == 1336);
static_assert(offsetof(LordRecord, parade_cursors) == 1344);
static_assert(offsetof(LordRecord, parade_spots) == 1368);
static_assert(offsetof(LordRecord, parade_spot_count) == 3096);
static_assert(offsetof(LordRecord, engineer_spots) == 3104);
static_assert(offsetof(LordRecord, engineer_spot_count) == 3204);
static_assert(offsetof(LordRecord, spot_tick_count) == 3212);
static_assert(offsetof(LordRecord, tunneller_spots) == 3216);
static_assert(offsetof(LordRecord, tunneller_spot_count) == 3316);
static_assert(offsetof(LordRecord, spot_cursor) == 3324);
static_assert(offsetof(LordRecord, enemy_list) == 3328);
static_assert(offsetof(LordRecord, enemy_count) == 5328);
static_assert(offsetof(LordRecord, granary_food) == 5332);
static_assert(offsetof(LordRecord, granary_food_total) == 5348);
static_assert(offsetof(LordRecord, food_kinds_available) == 5352);
static_assert(offsetof(LordRecord, weeks_without_food) == 5356);
static_assert(offsetof(LordRecord, food_kinds_eaten) == 5360);
static_assert(offsetof(LordRecord, food_cursor) == 5364);
static_assert(offsetof(LordRecord, troop_type_counts) == 5376);
static_assert(offsetof(LordRecord, ale_term) == 5424);
static_assert(offsetof(LordRecord, work_rate) == 5436);
static_assert(offsetof(LordRecord, inns_serving) == 5444);
static_assert(offsetof(LordRecord, ale_interval) == 5448);
static_assert(offsetof(LordRecord, punishments) == 5452);
static_assert(offsetof(LordRecord, fear_factor) == 5460);
static_assert(offsetof(LordRecord, last_payout) == 5472);
static_assert(offsetof(LordRecord, enemy_troops) == 5480);
static_assert(offsetof(LordRecord, wood_half_flag) == 5484);
static_assert(offsetof(LordRecord, stone_half_flag) == 5488);
static_assert(offsetof(LordRecord, last_tax_income) == 5492);
static_assert(offsetof(LordRecord, tax_term) == 5500);
static_assert(offsetof(LordRecord, worst_factor) == 5516);
static_assert(offsetof(LordRecord, drunkards) == 5524);
static_assert(offsetof(LordRecord, last_drunk_inn) == 5528);
static_assert(offsetof(LordRecord, non_citizens) == 5532);
static_assert(offsetof(LordRecord, population) == 5536);
static_assert(offsetof(LordRecord, may_emigrate) == 5540);
static_assert(offsetof(LordRecord, tax_level) == 5544);
static_assert(offsetof(LordRecord, ration_level) == 5548);
static_assert(offsetof(LordRecord, food_months_left) == 5552);
static_assert(offsetof(LordRecord, type_options) == 5556);
static_assert(offsetof(LordRecord, lord_chimp) == 5656);
static_assert(offsetof(LordRecord, lady) == 5664);
static_assert(offsetof(LordRecord, jester) == 5672);
static_assert(offsetof(LordRecord, defeated_by) == 5680);
static_assert(offsetof(LordRecord, other_lord_killed) == 5684);
static_assert(offsetof(LordRecord, stone_refund_quarters) == 5688);
static_assert(offsetof(LordRecord, wood_refund_quarters) == 5690);
static_assert(offsetof(LordRecord, chickens) == 5692);
static_assert(offsetof(LordRecord, children_game_leader) == 5696);
static_assert(offsetof(LordRecord, entertainment_present) == 5704);
static_assert(offsetof(LordRecord, blessed_count) == 5720);
static_assert(offsetof(LordRecord, unblessed_count) == 5724);
static_assert(offsetof(LordRecord, religion_coverage) == 5728);
static_assert(offsetof(LordRecord, outcome) == 5732);
static_assert(offsetof(LordRecord, gold_month_end) == 5736);
static_assert(offsetof(LordRecord, food_months_now) == 5740);
static_assert(offsetof(LordRecord, popularity_announced) == 5744);
static_assert(offsetof(LordRecord, free_horses) == 5746);
static_assert(offsetof(LordRecord, mothers) == 5748);
static_assert(offsetof(LordRecord, children) == 5752);
static_assert(offsetof(LordRecord, wheat_layout) == 5756);
static_assert(offsetof(LordRecord, hops_layout) == 5760);
static_assert(offsetof(LordRecord, cattle_layout) == 5764);
static_assert(offsetof(LordRecord, referred_person) == 5768);
static_assert(offsetof(LordRecord, referred_flag) == 5776);
static_assert(offsetof(LordRecord, siege_countdown) == 5780);
static_assert(offsetof(LordRecord, cows) == 5784);
static_assert(offsetof(LordRecord, pitch_ditch_counter) == 5788);
static_assert(offsetof(LordRecord, granary_switches) == 5792);
static_assert(offsetof(LordRecord, churches) == 5800);
static_assert(offsetof(LordRecord, religion_points) == 5812);
static_assert(offsetof(LordRecord, priests) == 5816);
static_assert(offsetof(LordRecord, hill_countdown) == 5820);
static_assert(offsetof(LordRecord, editor_ditch_count) == 5832);
static_assert(offsetof(LordRecord, editor_moat_count) == 5834);
static_assert(offsetof(LordRecord, popularity_modifiers) == 5836);
static_assert(offsetof(LordRecord, modifier_terms) == 5848);
static_assert(offsetof(LordRecord, modifier_escalation) == 5860);
static_assert(offsetof(LordRecord, ghost) == 5864);
static_assert(offsetof(LordRecord, ghost_serial) == 5868);
static_assert(offsetof(LordRecord, inns) == 5872);
static_assert(offsetof(LordRecord, enemy_total) == 5884);
static_assert(offsetof(LordRecord, units_lost) == 5888);
static_assert(offsetof(LordRecord, units_lost_value) == 5892);
static_assert(offsetof(LordRecord, last_killer) == 5896);
static_assert(offsetof(LordRecord, killed_by) == 5900);
static_assert(offsetof(LordRecord, standing_groups) == 5920);
static_assert(sizeof(LordRecord) == 5976);

struct EntryPoint {
    int32_t x;
    int32_t y;
    int32_t tile;
    int32_t carried;
};

// The game block, 19,752 bytes as saved.
struct GameBlock {
    int32_t word_0;                   // 0
    int32_t start_buildings_placed;   // 4: the local lord has placed keep and granary
    int32_t unit_list_values[4][10];  // 8: four values per saved unit list; [2] the view bookmarks
    int32_t lord_table_a[9];          // 168
    int32_t lord_table_b[9];          // 204
    // Values the lords' resets name without a place of their own, kept in
    // bytes no other part of the block uses.
    int32_t game_counters[6];     // 240: cleared for a new game, [0] starts at 30
    int32_t animal_counts[5];     // 264 per tick: deer, wolves, rabbits, bears, cage dogs
    int32_t map_goods_values[2];  // 284: cleared with the lords' goods for a new map
    int32_t prepared_value;       // 292: cleared when a map is prepared for a game
    // A networked game's end: decided once one team is left (the tick it
    // was), and the end-of-game record: 1 for each slot on the winning team.
    int32_t game_decided;    // 296
    int32_t decision_tick;   // 300
    int16_t winners[9];      // 304
    int16_t teams_at_start;  // 322: teams with players at the first check
    // Open alliance offers, kept alike on every machine: the tick each slot
    // offered at (0 none) and the slot it offered to.
    int32_t alliance_offer_tick[9];  // 324
    int32_t alliance_offer_to[9];    // 360
    // 396: the game-wide values of the running mission, the start troops
    // and the herds that other subsystems keep in the block, so that a
    // loaded game goes on as the saved one would have (see
    // buildings/game_block_runtime.h).
    ScenarioRuntime scenario_runtime;       // 396: the outcome countdown, invasion alert, losses and kills
    TroopWaves troop_waves;                 // 476: the wave countdown, deer at the start, army bought
    int32_t start_tunnellers;               // 488: the start tunnellers of a custom game
    HerdPoints herd_points;                 // 492: the deer, rabbit and bear spawn points
    int16_t rabbit_boom_countdown;          // 540
    // 542: the level the game is played at (`level_choice`) + 1, which
    // scales its invasions, start troops and goals; 0 in a file written
    // before the level was kept.
    int16_t level_played;                   // 542
    uint8_t carried_544[260];               // 544
    int32_t scenario_week;                  // 804: 0..3
    int32_t scenario_month;                 // 808: 0..11
    int32_t scenario_year;                  // 812
    int32_t carried_816[2];                 // 816
    int32_t new_month;                      // 824
    int32_t new_year;                       // 828
    int32_t new_week;                       // 832
    int32_t mp_option_836;                  // 836
    int32_t mp_option_840;                  // 840
    int32_t carried_844;                    // 844
    int32_t game_clock;                     // 848
    int32_t carried_852[2];                 // 852
    int32_t value_860;                      // 860: starts as 5
    int32_t carried_864;                    // 864
    int32_t tick_50_flag;                   // 868
    LordStatistics lord_statistics;         // 872: the game-wide records by lord (highest population, ...)
    uint8_t carried_1376[256];              // 1376
    int32_t start_goods[GOOD_SLOTS];        // 1632
    int32_t start_army[10];                 // 1732: the pending starting troops by class (the troop waves spawn them)
    int32_t start_popularity;               // 1772: in tenths
    int32_t trade_setting;                  // 1776: the scenario's trade setting 0..19
    int32_t trade_words[2];                 // 1780: cleared when a map starts
    int32_t trader_return_delay;            // 1788
    int32_t trader_arrival_delay;           // 1792
    int32_t trader_week_counter;            // 1796
    int32_t trader_state;                   // 1800
    int32_t trading_lord;                   // 1804
    DeliveryStats delivery_stats;           // 1808: the goods each lord's workers stored, by kind
    uint8_t carried_2024[56];               // 2024
    int32_t market_prices[25][2];           // 2080: buy, sell
    int32_t default_market_prices[25][2];   // 2280: buy, sell; the prices a map starts with
    int32_t market_flags[25];               // 2480
    uint8_t carried_2580[832];              // 2580
    int32_t map_option_flags[7];            // 3412
    int32_t derived_flags[9];               // 3440
    int32_t teams[9];                       // 3476: the team of lords 0..8
    int32_t carried_3512;                   // 3512
    int16_t custom_rations;                 // 3516
    int16_t custom_tax;                     // 3518
    int16_t custom_gold;                    // 3520
    int16_t custom_enabled;                 // 3522
    int16_t carried_3524;                   // 3524
    int16_t entry_point_cursor;             // 3526
    int16_t remembered_entry_points[4][2];  // 3528
    int16_t lady_switch;                    // 3544
    int16_t jester_switch;                  // 3546
    int16_t population_history[9][300];     // 3548: one population per month and lord (0 unused)
    int32_t population_months;              // 8948: months recorded (all lords)
    TutorialProgress tutorial_progress;     // 8952: a saved tutorial's progress (zeros in any other game)
    uint8_t carried_9108[664];              // 9108
    int32_t recent_action_age[32];          // 9772: by trigger action, 1 when it fired, then aged
    int32_t old_unit_list_values[4][10];    // 9900
    int32_t exclusion_counter;              // 10060
    int32_t exclusion_radius;               // 10064
    uint8_t carried_10068[52];              // 10068
    // 10120: the lord that owns the hill keep of a networked King of the
    // Hill game: the computer lord the start gives the first empty slot
    // and a keep of its own (start_hill_keep); 0 in every other game.
    int32_t hill_lord;
    uint8_t carried_10124[348];                // 10124
    int32_t entry_signposts[ENTRY_SIGNPOSTS];  // 10472: building slots, 0 none
    uint8_t carried_10504[32];                 // 10504
    EntryPoint entry_points[ENTRY_SIGNPOSTS];  // 10536
    uint8_t carried_10664[124];                // 10664
    uint8_t hints_revealed[3];                 // 10788: the briefing's hints shown, saved with the game
    uint8_t carried_10791;                     // 10791
    uint8_t edge_points[6400];                 // 10792: the first point is where traders appear
    uint8_t table_17192[2560];                 // 17192: cleared with the entry tables
};

static_assert(offsetof(GameBlock, start_buildings_placed) == 4);
static_assert(offsetof(GameBlock, unit_list_values) == 8);
static_assert(offsetof(GameBlock, lord_table_a) == 168);
static_assert(offsetof(GameBlock, lord_table_b) == 204);
static_assert(offsetof(GameBlock, game_counters) == 240);
static_assert(offsetof(GameBlock, animal_counts) == 264);
static_assert(offsetof(GameBlock, map_goods_values) == 284);
static_assert(offsetof(GameBlock, prepared_value) == 292);
static_assert(offsetof(GameBlock, game_decided) == 296);
static_assert(offsetof(GameBlock, winners) == 304);
static_assert(offsetof(GameBlock, alliance_offer_tick) == 324);
static_assert(offsetof(GameBlock, alliance_offer_to) == 360);
static_assert(offsetof(GameBlock, scenario_runtime) == 396);
static_assert(offsetof(GameBlock, troop_waves) == 476);
static_assert(offsetof(GameBlock, start_tunnellers) == 488);
static_assert(offsetof(GameBlock, herd_points) == 492);
static_assert(offsetof(GameBlock, rabbit_boom_countdown) == 540);
static_assert(offsetof(GameBlock, level_played) == 542);
static_assert(offsetof(GameBlock, carried_544) == 544);
static_assert(offsetof(GameBlock, scenario_week) == 804);
static_assert(offsetof(GameBlock, lord_statistics) == 872);
static_assert(offsetof(GameBlock, carried_1376) == 1376);
static_assert(offsetof(GameBlock, delivery_stats) == 1808);
static_assert(offsetof(GameBlock, carried_2024) == 2024);
static_assert(offsetof(GameBlock, scenario_week) == 804);
static_assert(offsetof(GameBlock, scenario_month) == 808);
static_assert(offsetof(GameBlock, scenario_year) == 812);
static_assert(offsetof(GameBlock, new_month) == 824);
static_assert(offsetof(GameBlock, new_year) == 828);
static_assert(offsetof(GameBlock, new_week) == 832);
static_assert(offsetof(GameBlock, mp_option_836) == 836);
static_assert(offsetof(GameBlock, game_clock) == 848);
static_assert(offsetof(GameBlock, value_860) == 860);
static_assert(offsetof(GameBlock, tick_50_flag) == 868);
static_assert(offsetof(GameBlock, start_goods) == 1632);
static_assert(offsetof(GameBlock, start_army) == 1732);
static_assert(offsetof(GameBlock, start_popularity) == 1772);
static_assert(offsetof(GameBlock, trade_setting) == 1776);
static_assert(offsetof(GameBlock, default_market_prices) == 2280);
static_assert(offsetof(GameBlock, trader_return_delay) == 1788);
static_assert(offsetof(GameBlock, trading_lord) == 1804);
static_assert(offsetof(GameBlock, market_prices) == 2080);
static_assert(offsetof(GameBlock, market_flags) == 2480);
static_assert(offsetof(GameBlock, map_option_flags) == 3412);
static_assert(offsetof(GameBlock, derived_flags) == 3440);
static_assert(offsetof(GameBlock, teams) == 3476);
static_assert(offsetof(GameBlock, custom_rations) == 3516);
static_assert(offsetof(GameBlock, custom_tax) == 3518);
static_assert(offsetof(GameBlock, custom_gold) == 3520);
static_assert(offsetof(GameBlock, custom_enabled) == 3522);
static_assert(offsetof(GameBlock, entry_point_cursor) == 3526);
static_assert(offsetof(GameBlock, remembered_entry_points) == 3528);
static_assert(offsetof(GameBlock, lady_switch) == 3544);
static_assert(offsetof(GameBlock, jester_switch) == 3546);
static_assert(offsetof(GameBlock, population_history) == 3548);
static_assert(offsetof(GameBlock, population_months) == 8948);
static_assert(offsetof(GameBlock, tutorial_progress) == 8952);
static_assert(offsetof(GameBlock, carried_9108) == 9108);
static_assert(offsetof(GameBlock, recent_action_age) == 9772);
static_assert(offsetof(GameBlock, old_unit_list_values) == 9900);
static_assert(offsetof(GameBlock, exclusion_counter) == 10060);
static_assert(offsetof(GameBlock, exclusion_radius) == 10064);
static_assert(offsetof(GameBlock, hill_lord) == 10120);
static_assert(offsetof(GameBlock, entry_signposts) == 10472);
static_assert(offsetof(GameBlock, entry_points) == 10536);
static_assert(offsetof(GameBlock, hints_revealed) == 10788);
static_assert(offsetof(GameBlock, edge_points) == 10792);
static_assert(offsetof(GameBlock, table_17192) == 17192);
static_assert(sizeof(GameBlock) == 19752);

struct UnitListEntry {
    int32_t chimp;   // -1 empty
    int32_t serial;  // -1 empty
};

class LordsState {
public:
    // Teams as after `reset_teams`: every lord its own team until a game
    // sets them.
    LordsState();

    UnitListEntry unit_lists[UNIT_LISTS][UNIT_LIST_ENTRIES];  // chunk 1095
    LordRecord lords[LORD_RECORDS];                           // chunk 1022
    GameBlock game;                                           // chunk 1023
    int32_t phase;                                            // chunk 1024: 0..199

    // The record of lord 1..8, or nullptr.
    LordRecord* lord(int32_t lord);
    const LordRecord* lord(int32_t lord) const;

    // --- The game tick (game_tick.cpp) ---
    void run_game_tick();
    void run_periodic_phase();
    void update_cycle_flags(int32_t first_tick_of_week, int32_t phase_now);
    void set_cycle_counters(int32_t month, int32_t year);

    // --- Resets and game start ---
    void clear_lord_records();
    // Everything as constructed (the state before a new game's preparation):
    // zero records, every lord its own team, the bookmarks and unit lists
    // empty.
    void reset_to_empty();
    void reset_lords_state();
    void reset_lords_for_game();
    void reset_game_counters();
    void clear_lord_goods();
    void prepare_lords_for_game();
    void reset_lord_tick_counters();

    // --- Key buildings ---
    void register_key_building(int32_t slot, int32_t lord, int32_t kind);
    void validate_key_building(int32_t lord, int32_t kind);
    void validate_all_key_buildings();
    void release_key_building(int32_t slot);

    // --- Entry signposts ---
    void collect_signposts();
    void collect_signpost(int32_t slot);
    void release_signpost(int32_t slot);
    void rebuild_entry_signposts();
    int32_t any_entry_signpost() const;
    int32_t pick_entry_signpost() const;
    void clear_entry_tables();
    // The siege planner's floods (nothing in a networked game): from every
    // entry point, from a marked position, from the local lord's campground.
    void prepare_entry_floods();
    void flood_fill_from_marked_position(int32_t x, int32_t y);
    void flood_fill_from_local_lord();

    // --- Campground region tests ---
    int32_t camp_region_changed(int32_t lord) const;
    int32_t camp_shares_region_with_entry(int32_t lord) const;
    // The same against the entry point the siege planner gave the force, and
    // whether persons of the kind reach it through region links.
    int32_t camp_shares_region_with_lord_entry(int32_t lord, int32_t force) const;
    int32_t camp_reaches_lord_entry(int32_t lord, int32_t person_kind, int32_t force) const;
    int32_t lord_has_campground(int32_t lord) const;

    // --- Teams and possessions ---
    void reset_teams();
    int32_t lords_are_enemies(int32_t a, int32_t b) const;
    int32_t enemy_lord_mask(int32_t chimp) const;
    void give_all_lords_to(int32_t lord);
    void transfer_lord_possessions(int32_t from, int32_t to);
    void remove_lord_possessions(int32_t lord);
    int32_t is_computer_lord(int32_t lord) const;
    // 0: the lord still has to place its keep, -1 its granary, 1 done.
    int32_t start_placement_state(int32_t lord);
    // The map editor's removal of the lord figure the record refers to
    // (Alt+V): a person still carrying the serial is removed at the next
    // update; the reference and its flag are cleared.
    void remove_referred_person(int32_t lord);

    // --- Unit lists ---
    void clear_unit_list(int32_t list);
    void clear_all_unit_lists();
    void fill_unit_list_from_tribe(int32_t list, int32_t group);

    // --- Calamities (calamities.cpp) ---
    // n times a fly plague at a random store, barracks or guild of the lord,
    // after one at its campground.
    void release_flies_on_lord(int32_t lord, int32_t n);
    // 6 to 10 fly swarms near the building, with their sound and an alert.
    void spawn_flies_near_structure(int32_t slot);

    // --- Goods and horses (goods.cpp) ---
    int32_t can_afford_building(int32_t code, int32_t lord, AffordReport report);
    // The reason `can_afford_building` refuses (1 iron, 2 pitch, 3 gold,
    // 4 wood and stone, 5 wood, 6 stone), 0 when the lord can pay.
    int32_t refusal_reason(int32_t code, int32_t lord) const;
    // The good a lord can pay with: stored, and still waiting in its start
    // goods (outside the scenario editor, which pays from the start goods).
    int32_t goods_to_pay(int32_t lord, int32_t good) const;
    int32_t wall_segments_affordable(int32_t lord, int32_t good) const;
    void count_free_horses();
    int32_t take_horse_from_stables(int32_t lord);

    // --- Workers for buildings (workers.cpp) ---
    // Phase 95: the keep's persons, then idle peasants to the buildings that
    // need workers, for every lord with keep and campground.
    void assign_workers();

    // --- Food, popularity, immigration and taxes (popularity.cpp) ---
    void consume_food();
    void update_food_variety();
    void update_popularity();
    void update_immigration();
    void emigrate_one(int32_t lord);
    void update_crowding();
    void collect_taxes();
    void set_ale_interval();
    void update_work_rate();
    void count_religious_buildings();
    int32_t lord_needs_church(int32_t lord) const;
    int32_t lord_needs_cathedral(int32_t lord) const;
    int32_t ale_coverage_percent(int32_t lord) const;
    int32_t tax_income_for_level(int32_t lord, int32_t level, int32_t population) const;
    int32_t tax_payout_for_level(int32_t lord, int32_t level, int32_t population) const;

    // --- Lord statistics (lord_stats.cpp) ---
    void record_lord_stats();
    void tally_unit(int32_t lord, int32_t person);

    // --- Household and townsfolk (household.cpp) ---
    void balance_chickens();
    void spawn_house_families();
    void send_out_drunkards(int32_t inn);

    // --- Market and trader (market.cpp) ---
    int32_t market_good_enabled(int32_t good) const;
    int32_t market_has_choice() const;
    int32_t next_market_good(int32_t good) const;
    int32_t previous_market_good(int32_t good) const;
    int32_t market_buy_price(int32_t good) const;
    int32_t market_buy_price_per_unit(int32_t good) const;
    int32_t market_sell_price_per_unit(int32_t good) const;
    int32_t market_sell_lot_size(int32_t lord, int32_t good) const;
    int32_t market_sell_lot_value(int32_t lord, int32_t good) const;
    // Why the lord may not buy (sell 0) or sell (sell 1) a lot of the good
    // now: a MARKET_* reason, MARKET_OK when it may.
    int32_t market_trade_refusal(int32_t lord, int32_t sell, int32_t good) const;
    // One purchase of 5 units or one sale of a lot, whole or not at all;
    // the reason as `market_trade_refusal` (MARKET_OK when it happened).
    int32_t trade_at_market(int32_t lord, int32_t sell, int32_t good);
    void set_default_market_prices();
    void update_trader_visits();
    void mark_trader_arrived();
    void mark_trader_left();
    int32_t next_lord_with_tradepost(int32_t after) const;
};

static_assert(offsetof(LordsState, unit_lists) == 0);
static_assert(offsetof(LordsState, lords) == 120000);
static_assert(offsetof(LordsState, game) == 120000 + 53784);
static_assert(offsetof(LordsState, phase) == 120000 + 53784 + 19752);
static_assert(sizeof(LordsState) == 120000 + 53784 + 19752 + 4);

extern LordsState g_lords_state;

// The presentation of a lord record: the control panel's report values
// (bytes 4-63 and 68-73), the church and cathedral advice countdowns
// (74-77) and the no-space warning's time (80-83), all kept for the local
// lord's panel and advisor. The presentation of the game block: the local
// player's ten view bookmarks (bytes 88-127). The sync checksum and the
// resynchronisation skip them.
struct PresentationMask;
extern const PresentationMask LORD_RECORD_PRESENTATION;
extern const PresentationMask GAME_BLOCK_PRESENTATION;
// The lords' records under their usual name: g_lord_records[lord].
extern LordRecord (&g_lord_records)[LORD_RECORDS];
// The ten view bookmarks (tile indexes, -1 empty), kept with the unit lists'
// values of the game block, so a saved game carries them.
extern int32_t (&view_bookmarks)[UNIT_LISTS];
// The structure slots of the entry signposts (0 none), as the game block keeps them.
extern int32_t (&signpost_list)[ENTRY_SIGNPOSTS];

// Two lords 0..8 of the same team; false for any lord outside 0..8.
bool lords_allied(int32_t a, int32_t b);

// The global lords' state's resets that the world calls.
void reset_lords_for_game();
void clear_lord_goods();
void prepare_lords_for_game();
void clear_all_unit_lists();
void remove_referred_person(int32_t lord);
// The lords' fix-ups after loading; the version steps arrive with the load
// fix-ups.
void upgrade_old_save(int32_t loaded_version, int32_t current_version);

}  // namespace vk
