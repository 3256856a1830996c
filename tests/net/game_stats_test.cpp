// The networked game's results figures: each event counted by the code that
// owns it (the market, the lords' unit tally, a lord's death, the workers'
// delivery, terrain damage, the lords' statistics and popularity, the hill
// keep), only in a networked game and only for slots 1..8; cleared by the
// session's reset and the game's start as each figure asks; and read by the
// results table, whose awards and stars follow from the counted events.
#include "buildings/economy_fixture.h"
#include "buildings/goods.h"
#include "buildings/lord_stats.h"
#include "buildings/market.h"
#include "net/chat.h"
#include "net/game_facts.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "people/household/lord.h"
#include "people/missiles.h"
#include "people/workers/job_cycle.h"
#include "ui/frontend/outcome_screens.h"
#include "world/terrain_damage.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace vk {
namespace {

class GameStatsTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        NetSession& n = g_net_session;
        n.networked = 1;
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) n.slot_dpid[k] = k <= 2 ? k : -1;
        g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
        lords.set_default_market_prices();
        for (int32_t g : MARKET_ORDER) lords.game.market_flags[g] = 1;
        building(BUILDING_TRADEPOST, 1, 130, 110);
        building(BUILDING_TRADEPOST, 2, 134, 110);
        g_game_stats = GameStats{};
        game_stats_reset_session();
        game_stats_start(n);
    }
    void TearDown() override {
        NetSession& n = g_net_session;
        n.networked = 0;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
            n.slot_dpid[k] = k == 1 ? 1 : -1;
            n.lords_killed[k] = 0;
            n.score[k] = 0;
            n.survival_tick[k] = 0;
        }
        g_game_stats = GameStats{};
        g_chat = ChatState{};
        g_missile_table.missile_table_reset();
        tick_counter = 0;
        EconomyTest::TearDown();
    }

    // Stores for the deliveries, side by side in a row of their own.
    int32_t next_store_x_ = 100;
    int32_t new_store(int32_t type, int32_t lord) {
        const int32_t slot = building(type, lord, next_store_x_, 190);
        next_store_x_ += 4;
        return slot;
    }

    // A worker of the lord stores n units of the good, one unit a step, at
    // stores of the good's kind (a new one whenever the last is full).
    void deliver(int32_t lord, int32_t good, int32_t n) {
        const bool food = good == GOOD_MEAT || good == GOOD_APPLES || good == GOOD_CHEESE || good == GOOD_BREAD;
        const DeliverySpec spec{
            good,         food ? GRANARY_CAPACITY : pile_capacity(good), food ? STORE_FOOD : STORE_STOCKPILE, 0, 0,
            DELIVERY_NONE};
        while (n > 0) {
            const int32_t load = std::min(n, spec.capacity);
            const int32_t store = new_store(food ? BUILDING_GRANARY : BUILDING_GOODS_YARD, lord);
            ASSERT_NE(store, 0);
            const int32_t w = person(lord, PERSON_PEASANT, next_store_x_, 194);
            ASSERT_NE(w, 0);
            Chimp& c = chimp(w);
            c.carried = static_cast<int16_t>(load);
            c.target_building = static_cast<int16_t>(store);
            c.target_serial = at(store).serial;
            for (int32_t i = 0; i <= load && c.carried > 0; ++i) job_deliver_tick(w, c, spec, false);
            ASSERT_EQ(c.carried, 0) << "good " << good;
            ASSERT_EQ(at(store).stock[good], load) << "good " << good;
            n -= load;
        }
    }

    // A unit of `victim` dies with `killer` as its last attacker.
    void kill(int32_t victim, int32_t killer, int32_t type = PERSON_ARCHER) {
        const int32_t s = person(victim, type);
        ASSERT_NE(s, 0);
        chimp(s).last_attacker_player = static_cast<int16_t>(killer);
        lords.tally_unit(victim, s);
        chimp(s).status = CHIMP_FREE;
    }

    // n stone put in the lord's yards and sold in lots of 5 at 7 each.
    void sell_stone(int32_t lord, int32_t lots) {
        if (table.room_in_player_stores(lord, GOOD_STONE) < 5 * lots) {
            ASSERT_NE(new_store(BUILDING_GOODS_YARD, lord), 0);
        }
        ASSERT_EQ(table.store_goods(lord, GOOD_STONE, 5 * lots), 1);
        for (int32_t i = 0; i < lots; ++i) ASSERT_EQ(lords.trade_at_market(lord, 1, GOOD_STONE), MARKET_OK);
    }

    // A building of the lord on the map at (x, y) with hit points to lose.
    int32_t target_building(int32_t lord, int32_t x, int32_t y) {
        const int32_t slot = building(BUILDING_BLACKSMITH, lord, x, y);
        at(slot).hit_points = at(slot).max_hit_points = 1000;
        stamp(tile_at(x, y), slot);
        return slot;
    }
    // A free-standing stone wall 30 units over its base of 8.
    static void wall(int32_t x, int32_t y) {
        test::flag(x, y, TILE_WALL);
        g_world_map.base_height[tile_at(x, y)] = 8;
        g_world_map.height[tile_at(x, y)] = 38;
    }
    static int32_t hit(int32_t x, int32_t y, int32_t damage, int32_t player, WallSpare spare = WALL_TAKES_BLOW) {
        return damage_tile(tile_at(x, y), x, y, damage, spare, player, BLOW_PLAIN);
    }

    // The computer lord 3's keep on the hill at (x, y), size 3, its flag
    // raised, as a King of the Hill game starts; every player has the keep
    // value to spend on it.
    int32_t hill_keep(int32_t x, int32_t y, int32_t keep_value) {
        lords.game.hill_lord = 3;
        const int32_t keep = building(BUILDING_KEEP_3, 3, x, y);
        const int32_t flag = spawn_missile(0, 3, 3, 8 * x, 8 * y, 20, 8 * x, 8 * y, 20, MISSILE_KIND_FLAG_1, 0);
        at(keep).hill_flag = static_cast<int16_t>(flag);
        for (int32_t k = 1; k <= 2; ++k) lords.lords[k].hill_countdown = keep_value;
        game_stats_begin_hold(g_net_session, keep_value, 1);
        return keep;
    }
    // n passes of the buildings, as the game tick runs them.
    void passes(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            ++tick_counter;
            lords.phase = (lords.phase + 1) % 200;
            table.update_structures();
        }
    }
};

// Each event in turn, with what it adds by hand; every other figure stays.
TEST_F(GameStatsTest, EachEventCountsWhereItHappensForItsSlot) {
    int32_t lord_two = 0;  // lord 2's own person, killed by lord 1 below
    struct Event {
        const char* name;
        std::function<void()> happen;
        std::function<void(GameStats&)> adds;
    };
    const Event events[] = {
        // The computer lord's keep: lord 2 stands on it for 4 passes, the
        // computer lord's own man beside him counts nothing.
        {"four ticks of lord 2 on the hill",
         [&] {
             hill_keep(200, 200, 100);
             person(2, PERSON_ARCHER, 201, 201);
             person(3, PERSON_ARCHER, 201, 202);
             passes(4);
         },
         [](GameStats& g) {
             for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g.hold_countdown[k] = HOLD_COUNTDOWN_NONE;
             g.hold_countdown[1] = 100;
             g.hold_countdown[2] = 96;
             g.hold_countdown_start = 100;
             g.computer_lord_game = 1;
         }},
        {"a market sale of 5 stone at 7", [&] { sell_stone(1, 1); }, [](GameStats& g) { g.gold[1] += 35; }},
        {"a market purchase wins nothing",
         [&] {
             lord1.goods[GOOD_GOLD] = 500;
             ASSERT_EQ(lords.trade_at_market(1, 0, GOOD_STONE), MARKET_OK);
         },
         [](GameStats&) {}},
        {"an archer of lord 2 killed by lord 1", [&] { kill(2, 1); }, [](GameStats& g) { ++g.kill_table[1][2]; }},
        {"a catapult of lord 1 with its crew of 3 killed by lord 2",
         [&] {
             const int32_t s = person(1, PERSON_CATAPULT);
             chimp(s).crew = 3;
             chimp(s).last_attacker_player = 2;
             lords.tally_unit(1, s);
         },
         [](GameStats& g) { ++g.kill_table[2][1]; }},
        {"a unit killed by its own lord", [&] { kill(1, 1); }, [](GameStats&) {}},
        {"a unit killed by nobody", [&] { kill(2, 0); }, [](GameStats&) {}},
        {"a unit killed by slot 9", [&] { kill(2, 9); }, [](GameStats&) {}},
        {"12 wood", [&] { deliver(1, GOOD_WOOD, 12); }, [](GameStats& g) { g.wood[1] += 12; }},
        {"8 stone by lord 2", [&] { deliver(2, GOOD_STONE, 8); }, [](GameStats& g) { g.stone[2] += 8; }},
        {"2 iron", [&] { deliver(1, GOOD_IRON, 2); }, [](GameStats& g) { g.iron[1] += 2; }},
        {"1 pitch", [&] { deliver(1, GOOD_PITCH, 1); }, [](GameStats& g) { g.pitch[1] += 1; }},
        {"6 meat", [&] { deliver(1, GOOD_MEAT, 6); }, [](GameStats& g) { g.food[1] += 6; }},
        {"3 apples", [&] { deliver(1, GOOD_APPLES, 3); }, [](GameStats& g) { g.food[1] += 3; }},
        {"3 cheese", [&] { deliver(1, GOOD_CHEESE, 3); }, [](GameStats& g) { g.food[1] += 3; }},
        {"8 loaves are no hunter's or farmer's food", [&] { deliver(1, GOOD_BREAD, 8); }, [](GameStats&) {}},
        {"2 wheat", [&] { deliver(1, GOOD_WHEAT, 2); }, [](GameStats&) {}},
        {"lord 2 hits lord 1's building",
         [&] {
             const int32_t b = target_building(1, 150, 150);
             ASSERT_EQ(hit(150, 150, 10, 2), 0);
             ASSERT_EQ(at(b).hit_points, 990);
         },
         [](GameStats& g) { ++g.buildings_damaged[2]; }},
        {"lord 1 hits a wall tile",
         [&] {
             wall(160, 150);
             hit(160, 150, 10, 1);
         },
         [](GameStats& g) { ++g.buildings_damaged[1]; }},
        {"a spared blow damages nothing",
         [&] {
             wall(162, 150);
             hit(162, 150, 10, 1, WALL_SPARED);
         },
         [](GameStats&) {}},
        {"a blow of nobody (a fire)", [&] { hit(150, 150, 10, 0); }, [](GameStats&) {}},
        {"lord 2's blow over an area with two wall tiles",
         [&] {
             wall(170, 150);
             wall(171, 150);
             damage_area(tile_at(170, 150), 170, 150, 5, 2);
         },
         [](GameStats& g) { g.buildings_damaged[2] += 2; }},
        {"lord 1 kills lord 2's own person",
         [&] {
             lord_two = person(2, PERSON_LORD);
             chimp(lord_two).last_attacker_player = 1;
             chimp(lord_two).dying = 1;  // slain: his death books it
             book_lord_death(lord_two);
         },
         [](GameStats& g) {
             g.gold[1] += 1000;
             ++g.kill_table[1][2];
         }},
        {"a population of 40, then 30",
         [&] {
             lord1.people_seen = 40;
             lords.record_lord_stats();
             lord1.people_seen = 30;
             lords.record_lord_stats();
         },
         [](GameStats& g) { g.peak_population[1] = 40; }},
        {"three gardens while lord 1 lives: fear +3, then +1",
         [&] {
             const int32_t own = person(1, PERSON_LORD);
             lord1.lord_chimp = own;
             lord1.lord_serial = chimp(own).serial;
             lord1.population = 0;
             for (int32_t i = 0; i < 3; ++i) building(BUILDING_GARDEN, 1, 100 + 2 * i, 100);
             table.count_good_and_bad_things();
             ASSERT_EQ(lord1.fear_factor, 3);
             building(BUILDING_STOCKS, 1, 100, 110);
             building(BUILDING_STOCKS, 1, 104, 110);
             table.count_good_and_bad_things();
             ASSERT_EQ(lord1.fear_factor, 1);
         },
         [](GameStats& g) { g.fear_high[1] = 3; }},
        {"gallows of lord 2, whose person is dead, count no fear",
         [&] {
             for (int32_t i = 0; i < 4; ++i) building(BUILDING_GALLOWS, 2, 120 + 2 * i, 110);
             lords.lords[2].lord_chimp = lord_two;
             lords.lords[2].lord_serial = chimp(lord_two).serial;
             chimp(lord_two).status = CHIMP_FREE;
             table.count_good_and_bad_things();
             ASSERT_EQ(lords.lords[2].fear_factor, -4);
         },
         [](GameStats&) {}},
        {"lord 1's stocks and gallows: fear -2, then -1",
         [&] {
             for (int32_t i = 0; i < 3; ++i) building(BUILDING_GALLOWS, 1, 130 + 2 * i, 110);
             table.count_good_and_bad_things();
             ASSERT_EQ(lord1.fear_factor, -2);
             building(BUILDING_GARDEN, 1, 140, 100);
             table.count_good_and_bad_things();
             ASSERT_EQ(lord1.fear_factor, -1);
         },
         [](GameStats& g) { g.fear_low[1] = -2; }},
        {"outside a networked game nothing counts",
         [&] {
             g_game_facts.game_mode = GAME_MODE_CUSTOM;
             sell_stone(1, 1);
             kill(2, 1);
             deliver(1, GOOD_WOOD, 5);
             hit(150, 150, 10, 2);
             lord1.people_seen = 90;
             lords.record_lord_stats();
             g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
         },
         [](GameStats&) {}},
        {"slots 0, 9 and -1 count nothing",
         [&] {
             for (const int32_t slot : {0, 9, -1}) {
                 game_stats_note_kill(slot, 1);
                 game_stats_note_kill(1, slot);
                 game_stats_note_gold(slot, 100);
                 game_stats_note_population(slot, 100);
                 game_stats_note_fear(slot, 5);
                 game_stats_note_damage(slot, 10);
                 game_stats_note_delivery(slot, GOOD_WOOD, 10);
                 game_stats_note_hold(slot, 0);
             }
         },
         [](GameStats&) {}},
    };
    GameStats expected = g_game_stats;
    for (const Event& e : events) {
        e.happen();
        e.adds(expected);
        const GameStats& g = g_game_stats;
        EXPECT_EQ(std::memcmp(&g, &expected, sizeof g), 0) << e.name;
        if (std::memcmp(&g, &expected, sizeof g) != 0) expected = g;  // one fault, one report
    }
    // By hand, after all of them.
    const GameStats& g = g_game_stats;
    EXPECT_EQ(g.gold[1], 35 + 1000);
    EXPECT_EQ(g.kill_table[1][2], 2);
    EXPECT_EQ(g.kill_table[2][1], 1);
    EXPECT_EQ(g.food[1], 12);
    EXPECT_EQ(g.buildings_damaged[1], 1);
    EXPECT_EQ(g.buildings_damaged[2], 3);
    EXPECT_EQ(g.hold_countdown[2], 96);
    EXPECT_EQ(g_net_session.lords_killed[1], 1);
}

// What the session's reset before a setup clears and what the game's start
// clears; the fear's lowest value goes with its highest at the start.
TEST_F(GameStatsTest, TheSessionsResetAndTheGamesStartEachClearTheirFigures) {
    GameStats& g = g_game_stats;
    auto fill = [&] {
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
            for (int32_t j = 1; j <= MAX_PLAYER_SLOTS; ++j) g.kill_table[k][j] = 7;
            g.gold[k] = g.peak_population[k] = g.buildings_damaged[k] = 7;
            g.food[k] = g.wood[k] = g.stone[k] = g.iron[k] = g.pitch[k] = 7;
            g.fear_high[k] = 4;
            g.fear_low[k] = -4;
            g.hold_countdown[k] = 7;
        }
    };
    fill();
    static NetSession kept;
    kept = g_net_session;
    g_net_session.reset_net_game();
    g_net_session = kept;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        EXPECT_EQ(g.buildings_damaged[k], 0);
        EXPECT_EQ(g.food[k] + g.wood[k] + g.stone[k] + g.iron[k] + g.pitch[k], 0);
        EXPECT_EQ(g.hold_countdown[k], 10000000);
        EXPECT_EQ(g.gold[k], 7) << "kept to the game's start";
        EXPECT_EQ(g.peak_population[k], 7);
        EXPECT_EQ(g.kill_table[k][1], 7);
        EXPECT_EQ(g.fear_high[k], 4);
        EXPECT_EQ(g.fear_low[k], -4);
    }

    fill();
    NetSession& n = g_net_session;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) n.slot_dpid[k] = k == 2 || k == 5 ? 10 + k : -1;
    game_stats_start(n);
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        EXPECT_EQ(g.slot_in_game[k], k == 2 || k == 5 ? 1 : 0) << k;
        EXPECT_EQ(g.gold[k] + g.peak_population[k] + g.fear_high[k] + g.fear_low[k], 0) << k;
        for (int32_t j = 1; j <= MAX_PLAYER_SLOTS; ++j) EXPECT_EQ(g.kill_table[k][j], 0);
        EXPECT_EQ(g.buildings_damaged[k], 7) << "kept from the session";
        EXPECT_EQ(g.food[k], 7);
        EXPECT_EQ(g.hold_countdown[k], 7);
    }
    EXPECT_EQ(g.slot_in_game[0], 0);
    // The keep value: the players' countdowns start there, the others far away.
    game_stats_begin_hold(n, 1500, 1);
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        EXPECT_EQ(g.hold_countdown[k], k == 2 || k == 5 ? 1500 : 10000000) << k;
    EXPECT_EQ(g.hold_countdown_start, 1500);
    EXPECT_EQ(g.computer_lord_game, 1);
}

// From counted events to the results table: lord 1 leads every column past
// its threshold and by more than twice lord 2, 3 + 2 + 2 + 3 + 1 + 1 + 1 +
// 1 + 1 = 15 points, 5 stars; with two players in the game 4, with four 5.
TEST_F(GameStatsTest, CountedEventsAwardPointsAndStars) {
    struct Case {
        int32_t players, stars;
    };
    for (const Case c : {Case{2, 4}, Case{4, 5}}) {
        TearDown();
        SetUp();
        for (int32_t k = 3; k <= c.players; ++k) g_net_session.slot_dpid[k] = k;
        game_stats_start(g_net_session);
        for (int32_t i = 0; i < 11; ++i) kill(2, 1);  // kills: 11 > 10
        kill(1, 2);
        sell_stone(1, 3);  // gold: 3 x 35 = 105 > 100
        sell_stone(2, 1);  // 35: 105 > 70
        target_building(2, 150, 150);
        for (int32_t i = 0; i < 3; ++i) hit(150, 150, 10, 1);  // buildings damaged: 3 > 2
        deliver(1, GOOD_MEAT, 51);                             // food: 51 > 50
        deliver(2, GOOD_APPLES, 25);                           // 51 > 50
        deliver(1, GOOD_WOOD, 101);                            // wood: 101 > 100
        deliver(1, GOOD_STONE, 51);                            // stone: 51 > 50
        deliver(1, GOOD_IRON, 11);                             // iron: 11 > 10
        deliver(1, GOOD_PITCH, 21);                            // pitch: 21 > 20
        lord1.people_seen = 25;                                // peak population: 25 > 24
        lords.lords[2].people_seen = 12;                       // 25 > 24
        lords.record_lord_stats();

        ResultsTable t;
        compute_results_table(t);
        EXPECT_EQ(t.kills[1], 11);
        EXPECT_EQ(t.losses[1], 1);
        EXPECT_EQ(t.points[1], 15) << c.players;
        EXPECT_EQ(t.points[2], 0);
        EXPECT_EQ(t.stars[1], c.stars) << c.players;
        EXPECT_EQ(t.stars[2], 0);
    }
    // Lord 2's population of 13 is exactly half of 26: no point for it.
    lord1.people_seen = 26;
    lords.lords[2].people_seen = 13;
    lords.record_lord_stats();
    ResultsTable t;
    compute_results_table(t);
    EXPECT_EQ(t.points[1], 14);
    EXPECT_EQ(t.stars[1], 4);
}

// A King of the Hill game: lord 1 holds the computer lord's keep for the
// whole keep value of 100 ticks, lord 2 for 40 of them: lord 1 alone gets
// 5 x 60 / 100 = 3 stars, whatever points the columns give.
TEST_F(GameStatsTest, HoldingTheHillGivesStarsByTheRunnerUpsTimeLeft) {
    hill_keep(200, 200, 100);
    person(1, PERSON_ARCHER, 201, 201);
    person(2, PERSON_ARCHER, 202, 201);
    passes(40);
    // Lord 2 leaves the hill; lord 1 stays on past his last tick.
    g_chimp_manager.clear_all_chimps();
    person(1, PERSON_ARCHER, 201, 201);
    passes(65);
    const GameStats& g = g_game_stats;
    EXPECT_EQ(g.hold_countdown[1], 0);
    EXPECT_EQ(g.hold_countdown[2], 60);
    EXPECT_EQ(g.hold_countdown[1], lords.lords[1].hill_countdown);
    EXPECT_EQ(g.hold_countdown[2], lords.lords[2].hill_countdown);
    for (int32_t i = 0; i < 11; ++i) kill(1, 2);  // lord 2 leads the kills
    ResultsTable t;
    compute_results_table(t);
    EXPECT_EQ(t.hold_order[0], 1);
    EXPECT_EQ(t.hold_order[1], 2);
    EXPECT_EQ(t.stars[1], 3);
    EXPECT_EQ(t.stars[2], 0);
    EXPECT_EQ(t.points[2], 3);
}

}  // namespace
}  // namespace vk
