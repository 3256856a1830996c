// The start of a networked game on a map with four keeps: the players take
// the keeps in slot order, the lord left over loses everything, and the
// start goods, troops and market follow the start level.
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/chore_types.h"
#include "net/game_facts.h"
#include "net/game_stats.h"
#include "net/mp_game_start.h"
#include "net/net_session.h"
#include "net/state_list.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "platform/app/headless_run.h"
#include "platform/files/scratch_folder.h"
#include "platform/savedata/save_file_reader.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

// A building on the map (placed, or in use), not one on its way out.
bool standing(const Structure& s) { return s.state == STRUCTURE_CREATED || s.state == STRUCTURE_LIVE; }

constexpr int32_t TOWN_X[4] = {150, 250, 150, 250};
constexpr int32_t TOWN_Y[4] = {150, 150, 250, 250};

struct KeepSpot {
    int32_t x = 0, y = 0;
};

class MultiplayerStartTest : public test::ScratchFolder {
protected:
    KeepSpot keeps[5];

    // maps/Quad.map: four lords' towns on flat land; one of them played by
    // the computer when the map says so.
    void write_map(uint32_t computer_lord = 0) {
        headless_new_world(3);
        for (int32_t k = 1; k <= 4; ++k) ASSERT_EQ(headless_place_town(k, TOWN_X[k - 1], TOWN_Y[k - 1], nullptr), 1);
        for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
            const Structure* s = g_structure_table.at(slot);
            if (s == nullptr || !standing(*s) || s->type < BUILDING_KEEP_1 || s->type > BUILDING_KEEP_5) continue;
            keeps[s->owner] = {s->tile_x, s->tile_y};
        }
        auto writer = std::make_unique<SaveFileReader>();
        std::vector<uint8_t> bytes;
        writer->game.map_option_first = 1;
        writer->game.map_option_last = 4;
        writer->game.multiplayer = computer_lord;
        ASSERT_EQ(writer->build_saved_game(g_save_chunk_table, bytes), SAVE_OK);
        put("maps/Quad.map", std::string(bytes.begin(), bytes.end()));
        // Something else in the world before the start.
        headless_new_world(9);
    }

    // Three players in slots 1..3 of a networked session.
    void three_players(int32_t level) {
        NetSession& s = g_net_session;
        s.reset_net_game();
        s.networked = 1;
        s.local_slot = 2;
        s.slot_dpid[1] = 11;
        s.slot_dpid[2] = 12;
        s.slot_dpid[3] = 13;
        s.setup_options.start_level = level;
        take_level_start_values();
        std::snprintf(s.map_name, sizeof s.map_name, "Quad");
    }

    void TearDown() override {
        g_net_session.reset_net_game();
        g_net_session.local_slot = 1;
        g_net_session.slot_dpid[1] = 1;
        test::ScratchFolder::TearDown();
    }

    static int32_t structures_of(int32_t lord) {
        int32_t n = 0;
        for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
            const Structure* s = g_structure_table.at(slot);
            if (s != nullptr && standing(*s) && s->owner == lord) ++n;
        }
        return n;
    }
    static int32_t people_of(int32_t lord) {
        int32_t n = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            if (p.status == CHIMP_ACTIVE && p.player == lord && p.dying == 0) ++n;
        }
        return n;
    }
};

// A loaded game of four lords in which only the players of slots 1 and 2
// came back: the lords of the empty slots lose their possessions at one
// logic tick, through the host's command, never while the launch screen
// runs; the computer lord of a map that has one keeps his.
TEST_F(MultiplayerStartTest, TheLaunchClearsTheEmptySlotsLordsAtATick) {
    struct Case {
        uint32_t computer_lord_map;
        int32_t kept[5];  // 1: the lord still owns his town
    };
    const Case cases[] = {
        {0, {0, 1, 1, 0, 0}}, {1, {0, 1, 1, 1, 0}},  // lord 3, the first empty slot with a keep, is the computer's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.computer_lord_map);
        headless_new_world(3);
        for (int32_t k = 1; k <= 4; ++k) ASSERT_EQ(headless_place_town(k, TOWN_X[k - 1], TOWN_Y[k - 1], nullptr), 1);
        g_save_file_reader.game.multiplayer = c.computer_lord_map;
        g_game_facts.game_in_progress = 1;
        NetSession& s = g_net_session;
        s.reset_net_game();
        s.networked = 1;
        s.is_host = 1;
        s.local_slot = 1;
        s.local_dpid = s.host_dpid = 11;
        s.slot_dpid[1] = 11;
        s.slot_dpid[2] = 12;
        for (int32_t k = 1; k <= 4; ++k) ASSERT_GT(structures_of(k), 0) << k;
        const int32_t queued_at = tick_counter;
        EXPECT_EQ(queue_clear_empty_lords(), c.kept[3] ? 0x1F0 : 0x1F8);
        // Nothing went at the launch itself.
        for (int32_t k = 1; k <= 4; ++k) EXPECT_GT(structures_of(k), 0) << k;
        int32_t cleared_at = -1;
        for (int32_t t = 0; t < 200 && cleared_at < 0; ++t) {
            ++tick_counter;
            s.run_due_chores();
            if (structures_of(4) == 0) cleared_at = tick_counter;
        }
        EXPECT_GT(cleared_at, queued_at);
        for (int32_t k = 1; k <= 4; ++k) EXPECT_EQ(structures_of(k) > 0 ? 1 : 0, c.kept[k]) << k;
        EXPECT_EQ(people_of(4), 0);
        tick_counter = queued_at;
    }
    g_save_file_reader.game.multiplayer = 0;
}

TEST_F(MultiplayerStartTest, OnlyTheHostClearsLords) {
    headless_new_world(3);
    for (int32_t k = 1; k <= 3; ++k) ASSERT_EQ(headless_place_town(k, TOWN_X[k - 1], TOWN_Y[k - 1], nullptr), 1);
    g_game_facts.game_in_progress = 1;
    NetSession& s = g_net_session;
    s.reset_net_game();
    s.networked = 1;
    s.local_slot = 2;
    s.local_dpid = 12;
    s.host_dpid = 11;
    s.slot_dpid[1] = 11;
    s.slot_dpid[2] = 12;
    s.slot_dpid[5] = 15;
    s.is_host = 0;
    // A client does not send it.
    EXPECT_EQ(queue_clear_empty_lords(), 0);
    // Slot 5's word on lord 3 is not taken, the host's is.
    const uint8_t mask[2] = {0x08, 0x00};
    const int32_t dropped = s.ring.dropped_chore_count;
    ASSERT_EQ(s.receive_chore(CHORE_CLEAR_EMPTY_LORDS, 15, tick_counter + 1, mask, 2), 1);
    ++tick_counter;
    s.run_due_chores();
    EXPECT_GT(structures_of(3), 0);
    EXPECT_EQ(s.ring.dropped_chore_count, dropped + 1);
    ASSERT_EQ(s.receive_chore(CHORE_CLEAR_EMPTY_LORDS, 11, tick_counter + 1, mask, 2), 1);
    ++tick_counter;
    s.run_due_chores();
    EXPECT_EQ(structures_of(3), 0);
    EXPECT_GT(structures_of(1), 0);
    EXPECT_GT(structures_of(2), 0);
}

TEST_F(MultiplayerStartTest, ThreePlayersTakeTheFirstThreeKeepsAndTheFourthLordLosesAll) {
    write_map();
    three_players(2);
    ASSERT_EQ(start_multiplayer_game(), 1);
    const MultiplayerStart& st = g_mp_start;
    EXPECT_EQ(st.position_count, 4);
    for (int32_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(st.slot_position[k], k);
        const Structure* keep = g_structure_table.at(st.keep_slot[k]);
        ASSERT_NE(keep, nullptr);
        EXPECT_EQ(keep->owner, k);
        EXPECT_GE(keep->type, BUILDING_KEEP_1);
        EXPECT_LE(keep->type, BUILDING_KEEP_5);
        EXPECT_EQ(keep->tile_x, keeps[k].x);
        EXPECT_EQ(keep->tile_y, keeps[k].y);
        // The rest of the town is the player's too.
        EXPECT_GT(structures_of(k), 5);
    }
    EXPECT_EQ(structures_of(4), 0);
    EXPECT_EQ(people_of(4), 0);
    EXPECT_EQ(g_game_facts.game_mode, GAME_MODE_MULTIPLAYER);
    EXPECT_EQ(g_game_facts.mission, 24);  // 22 + level 2
}

// The start takes the game's first sync sums on every machine and sends
// the host their summary (the arrival margin, the total and the tick they
// were taken at), also after a game whose new host skipped its checks; the
// host stores it under the sender's slot.
TEST_F(MultiplayerStartTest, TheStartSendsTheHostTheSummaryOfItsFirstSums) {
    struct Sent {
        int32_t type;
        std::vector<uint8_t> bytes;
    };
    static std::vector<Sent> sent;
    sent.clear();
    write_map();
    NetSession& net = g_net_session;
    // A new session starts with no skip; the skip a new host set in the
    // game before does not hold back this game's first check either.
    net.sync_skip_count = 2;
    three_players(2);
    EXPECT_EQ(net.sync_skip_count, 0);
    net.packet_sink = [](void*, int32_t type, int32_t, const uint8_t* payload, int32_t length, int32_t) {
        sent.push_back({type, std::vector<uint8_t>(payload, payload + length)});
    };
    net.sync_skip_count = 2;
    ASSERT_EQ(start_multiplayer_game(), 1);
    net.packet_sink = nullptr;
    EXPECT_EQ(net.sync_skip_count, 0);
    ASSERT_NE(net.sync_total[2], 0) << "the sums were taken";
    const Sent* summary = nullptr;
    for (const Sent& p : sent)
        if (p.type == CHORE_SYNC_SUMMARY) summary = &p;
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->bytes.size(), 10u);
    int32_t total = 0, tick = 0;
    std::memcpy(&total, summary->bytes.data() + 2, 4);
    std::memcpy(&tick, summary->bytes.data() + 6, 4);
    EXPECT_EQ(total, net.sync_total[2]);
    EXPECT_EQ(tick, net.sync_tick[2]);
    // At the host (slot 1), it stands under slot 2.
    const int32_t taken_total = net.sync_total[2], taken_tick = net.sync_tick[2];
    net.local_slot = 1;
    net.is_host = 1;
    net.sync_total[2] = net.sync_tick[2] = 0;
    ASSERT_EQ(net.receive_chore(CHORE_SYNC_SUMMARY, 12, 0, summary->bytes.data(), 10), 1);
    EXPECT_EQ(net.sync_total[2], taken_total);
    EXPECT_EQ(net.sync_tick[2], taken_tick);
}

// The game's start marks its players in the results figures before it
// loads the map; the map's own session block (saved with it) is not this
// game's: the marks and cleared figures stay.
TEST_F(MultiplayerStartTest, TheResultsFiguresOfTheStartOutliveTheMapsLoad) {
    headless_new_world(3);
    g_game_stats.kill_table[4][1] = 7;
    g_game_stats.slot_in_game[4] = 1;
    write_map();
    three_players(2);
    game_stats_start(g_net_session);
    ASSERT_EQ(start_multiplayer_game(), 1);
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) EXPECT_EQ(g_game_stats.slot_in_game[k], k <= 3 ? 1 : 0) << k;
    EXPECT_EQ(g_game_stats.kill_table[4][1], 0);
}

// Every player starts with the whole hold time of the setup's keep value;
// on a map with a computer lord his keep at the first free position is the
// hill, with its flag.
TEST_F(MultiplayerStartTest, TheHillGameStartsEveryPlayerWithTheWholeHoldTime) {
    struct Case {
        uint32_t computer_lord_map;
        int32_t keep_value;  // 0: the option block's reset value
        int32_t expected;
    };
    const Case cases[] = {{0, 0, 30000}, {1, 0, 30000}, {1, 12345, 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.computer_lord_map * 100000 + c.keep_value);
        write_map(c.computer_lord_map);
        three_players(2);
        if (c.keep_value != 0) g_net_session.setup_options.value_36 = c.keep_value;
        ASSERT_EQ(start_multiplayer_game(), 1);
        const GameBlock& game = g_lords_state.game;
        for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(g_lords_state.lords[k].hill_countdown, c.expected) << k;
        for (int32_t k = 4; k <= 8; ++k) EXPECT_EQ(g_lords_state.lords[k].hill_countdown, 0) << k;
        EXPECT_EQ(g_net_session.hold_countdown_start, c.expected);
        if (c.computer_lord_map == 0) {
            EXPECT_EQ(game.hill_lord, 0);
            EXPECT_EQ(structures_of(4), 0);
            continue;
        }
        // Lord 4, the first empty slot, holds the hill at the fourth keep.
        EXPECT_EQ(g_mp_start.computer_slot, 4);
        EXPECT_EQ(game.hill_lord, 4);
        const Structure* hill = g_structure_table.at(g_mp_start.keep_slot[4]);
        ASSERT_NE(hill, nullptr);
        EXPECT_EQ(hill->owner, 4);
        EXPECT_EQ(hill->tile_x, keeps[4].x);
        EXPECT_EQ(hill->tile_y, keeps[4].y);
        const Missile* flag = missile_at(hill->hill_flag);
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->kind, 11);
        EXPECT_EQ(flag->colour, 5);
    }
}

TEST_F(MultiplayerStartTest, AMissingOrUnsafeMapChangesNothing) {
    write_map();
    three_players(2);
    std::snprintf(g_net_session.map_name, sizeof g_net_session.map_name, "Nowhere");
    EXPECT_LT(start_multiplayer_game(), 0);
    std::snprintf(g_net_session.map_name, sizeof g_net_session.map_name, "../maps/Quad");
    EXPECT_LT(start_multiplayer_game(), 0);
}

// Goods: wood 2, hops 3, stone 4, iron 6, pitch 7, wheat 9, bread 10,
// cheese 11, meat 12, apples 13, ale 14, gold 15, then 17..24.
struct LevelCase {
    int32_t level;
    int32_t goods[25];
    int32_t army[10];
};

TEST_F(MultiplayerStartTest, StartGoodsAndTroopsFollowTheLevelTables) {
    write_map();
    const LevelCase cases[] = {
        // Level 0: wood, meat and the first weapons; apples not allowed
        // (their column holds 0 anyway).
        {0,
         {0, 0, 96, 0, 0, 0, 0, 0, 0, 0, 0, 0, 80, 0, 0, 500, 0, 2, 0, 2, 0, 0, 0, 0, 0},
         {3, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
        // Level 1: good 23's 4 is not allowed.
        {1,
         {0, 0, 96, 0, 0, 0, 12, 0, 0, 0, 0, 15, 35, 0, 0, 500, 0, 4, 0, 4, 0, 0, 0, 0, 0},
         {4, 0, 4, 0, 4, 0, 0, 0, 1, 0}},
        {2,
         {0, 0, 96, 0, 48, 0, 24, 8, 0, 0, 0, 15, 15, 50, 0, 500, 0, 6, 2, 6, 0, 2, 0, 4, 0},
         {4, 0, 4, 0, 2, 0, 0, 0, 2, 0}},
        // Level 5: every troop column allows (its maximum is above 0).
        {5,
         {0, 0, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {6, 0, 6, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        three_players(c.level);
        ASSERT_EQ(start_multiplayer_game(), 1);
        const GameBlock& g = g_lords_state.game;
        for (int32_t good = 0; good < 25; ++good) EXPECT_EQ(g.start_goods[good], c.goods[good]) << "good " << good;
        for (int32_t t = 0; t < 10; ++t) EXPECT_EQ(g.start_army[t], c.army[t]) << "troop " << t;
    }
}

TEST_F(MultiplayerStartTest, MarketPricesAndTradeableGoodsOfLevelTwo) {
    write_map();
    three_players(2);
    ASSERT_EQ(start_multiplayer_game(), 1);
    const GameBlock& g = g_lords_state.game;
    struct Price {
        int32_t good, buy, sell;
    };
    for (const Price& p : {Price{2, 20, 5}, Price{3, 75, 40}, Price{6, 225, 115}, Price{9, 115, 40}, Price{14, 100, 50},
                           Price{16, 160, 50}, Price{18, 290, 150}, Price{23, 125, 60}}) {
        EXPECT_EQ(g.market_prices[p.good][0], p.buy) << p.good;
        EXPECT_EQ(g.market_prices[p.good][1], p.sell) << p.good;
    }
    // Level 2 allows wood, stone, iron, pitch, cheese, meat, apples and
    // goods 17, 18, 19, 21 and 23; flour waits for level 3.
    const int32_t tradeable[25] = {0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0};
    for (int32_t good = 0; good < 25; ++good) EXPECT_EQ(g.market_flags[good], tradeable[good]) << good;
}

}  // namespace
}  // namespace vk
