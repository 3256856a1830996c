// Mission start: the military campaign's level adjustments of missions 15,
// 18 and 21, the deer counted and the troop waves' countdown armed.
#include "missions/mission_start.h"

#include "buildings/lords.h"
#include "military/sync_selection.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "military/troop_waves.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/files/scratch_folder.h"
#include "platform/savedata/save_file_reader.h"
#include "support/map_files.h"
#include "world/tile_searcher.h"
#include "world/tile_searches.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vk {
namespace {

// A troop table of the test's own: spearmen 1, macemen 2, catapults 10.
int32_t test_points(int32_t type) {
    switch (type) {
        case PERSON_SPEARMAN: return 1;
        case PERSON_MACEMAN: return 2;
        case PERSON_CATAPULT: return 10;
        default: return 0;
    }
}

class MissionLevels : public test::ScratchFolder {
protected:
    void SetUp() override {
        test::ScratchFolder::SetUp();
        held_mode_ = g_game_facts.game_mode;
        held_mission_ = g_game_facts.mission;
        held_level_ = level_choice;
        held_slot_ = g_net_session.local_slot;
        g_net_session.local_slot = 1;
        g_world_map.reset_world_for_new_map();
        g_world_map.set_playable_size(160);
        g_tile_searcher.refresh_all_tiles();
        clear_all_chimps();
        tribe_table_clear();
        scenario_clear();
        // The map points and waves of a game before are not this test's.
        g_spaced_points = SpacedPointTables{};
        g_troop_waves = TroopWaves{};
    }
    void TearDown() override {
        clear_all_chimps();
        tribe_table_clear();
        scenario_clear();
        g_lords_state.clear_lord_records();
        g_world_map.reset_world_for_new_map();
        g_spaced_points = SpacedPointTables{};
        g_troop_waves = TroopWaves{};
        g_game_facts.game_mode = held_mode_;
        g_game_facts.mission = held_mission_;
        level_choice = held_level_;
        g_net_session.local_slot = held_slot_;
        test::ScratchFolder::TearDown();
    }
    // Persons of the lord in play (as after their first update), in this
    // order of slots, at the map's middle.
    static std::vector<int32_t> spawn(int32_t lord, int32_t type, int32_t n) {
        std::vector<int32_t> slots;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t c = g_chimp_manager.spawn_chimp(lord, 0, 200 * 8 + 4, 200 * 8 + 4, 8, type);
            EXPECT_GT(c, 0);
            if (c > 0) g_chimp_manager.slots[c].status = CHIMP_ACTIVE;
            slots.push_back(c);
        }
        return slots;
    }
    static bool alive(int32_t c) { return g_chimp_manager.slots[c].status == CHIMP_ACTIVE; }
    // The lord's persons of the type, new or in play.
    static int32_t count_of(int32_t lord, int32_t type) {
        int32_t n = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            if ((p.status == CHIMP_ACTIVE || p.status == CHIMP_NEW) && p.player == lord && p.type == type) ++n;
        }
        return n;
    }
    int32_t held_mode_ = 0, held_mission_ = 0, held_level_ = 1, held_slot_ = 1;
};

// Level 2 of mission 18 takes a third of the troop value away, every third
// soldier in slot order over up to three passes; the lord's last catapult is
// counted but kept. (A catapult of 10, then 9 spearmen of 1: 19 points, 7 to
// take; the passes remove spearmen 2, 5, 8, then 1 and 6, then keep the
// catapult and remove 7, and stop with 1 point left.)
TEST_F(MissionLevels, LevelTwoTakesAThirdOfTheTroopsAwayAndKeepsTheLastEngine) {
    const std::vector<int32_t> catapult = spawn(1, PERSON_CATAPULT, 1);
    const std::vector<int32_t> spear = spawn(1, PERSON_SPEARMAN, 9);
    const std::vector<int32_t> other = spawn(2, PERSON_SPEARMAN, 3);
    EXPECT_EQ(player_troop_points(1, test_points), 19);
    apply_mission_level_adjustments(18, 2, test_points);
    const bool expected_alive[9] = {false, false, true, true, false, false, false, false, true};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(alive(spear[static_cast<size_t>(i)]), expected_alive[i]) << i + 1;
    EXPECT_TRUE(alive(catapult[0]));
    for (int32_t c : other) EXPECT_TRUE(alive(c)) << "another lord's troops stay";
}

// Level 3 of mission 21 takes half away, every second soldier: 10 of 19
// points to take; spearmen 2, 4, 6, 8, then 3 and 7, then 5 go, the catapult
// stays.
TEST_F(MissionLevels, LevelThreeTakesHalfAway) {
    const std::vector<int32_t> spear = spawn(1, PERSON_SPEARMAN, 9);
    const std::vector<int32_t> catapult = spawn(1, PERSON_CATAPULT, 1);
    apply_mission_level_adjustments(21, 3, test_points);
    const bool expected_alive[9] = {true, false, false, false, false, false, false, false, true};
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(alive(spear[static_cast<size_t>(i)]), expected_alive[i]) << i + 1;
    EXPECT_TRUE(alive(catapult[0]));
}

// Level 1, and any other mission, changes nothing.
TEST_F(MissionLevels, LevelOneAndOtherMissionsChangeNothing) {
    spawn(1, PERSON_SPEARMAN, 9);
    apply_mission_level_adjustments(18, 1, test_points);
    apply_mission_level_adjustments(14, 3, test_points);
    apply_mission_level_adjustments(14, 0, test_points);
    EXPECT_EQ(count_of(1, PERSON_SPEARMAN), 9);
    EXPECT_EQ(count_of(1, PERSON_MACEMAN), 0);
}

// Level 0 gives the local player extra wave groups, one at each of the
// first points of slot 0 of the lord point table: mission 15 three groups of
// 10 macemen (group kind 9), mission 18 eight of 10 spearmen, mission 21
// three of 5 swordsmen.
TEST_F(MissionLevels, LevelZeroGivesExtraWaveGroups) {
    struct Case {
        int32_t mission, type, group_kind, groups, persons;
    };
    for (const Case& c : {Case{15, PERSON_MACEMAN, 9, 3, 10}, Case{18, PERSON_SPEARMAN, 5, 8, 10},
                          Case{21, PERSON_SWORDSMAN, 8, 3, 5}}) {
        clear_all_chimps();
        tribe_table_clear();
        g_spaced_points = SpacedPointTables{};
        for (int32_t n = 0; n < 10; ++n) g_spaced_points.lord_points[0][n] = PointXY{150 + 10 * n, 200};
        apply_mission_level_adjustments(c.mission, 0, test_points);
        EXPECT_EQ(count_of(1, c.type), c.groups * c.persons) << c.mission;
        int32_t groups = 0;
        for (int32_t g = 1; g < TRIBE_SLOTS; ++g) {
            const Tribe* t = g_tribe_table.live(g);
            if (t == nullptr) continue;
            ++groups;
            EXPECT_EQ(t->owner, 1);
            EXPECT_EQ(t->group_type, c.group_kind) << c.mission;
            EXPECT_EQ(t->member_count, c.persons) << c.mission;
        }
        EXPECT_EQ(groups, c.groups) << c.mission;
    }
}

// The start of any map counts its deer and arms the start troops' waves;
// the military campaign's level adjustments run only in game mode 0.
TEST_F(MissionLevels, AStartCountsTheDeerAndArmsTheTroopWaves) {
    spawn(0, PERSON_DEER, 4);
    spawn(1, PERSON_SPEARMAN, 2);
    test::write_running_tables("maps/deer.map");
    clear_all_chimps();
    g_troop_waves = TroopWaves{};
    EXPECT_EQ(g_troop_waves.countdown, -1);

    g_game_facts.game_mode = GAME_MODE_CUSTOM;
    g_game_facts.mission = 0;
    ASSERT_EQ(scenario_start_map("deer.map"), SAVE_OK);
    EXPECT_EQ(g_troop_waves.start_deer, 4);
    EXPECT_EQ(g_troop_waves.countdown, 0);

    // Mission 15 at level 0 in the campaign: the extra macemen come (at the
    // point table's points, which the test sets before the start).
    g_spaced_points.lord_points[0][0] = PointXY{200, 200};
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 15;
    level_choice = 0;
    ASSERT_EQ(scenario_start_map("deer.map"), SAVE_OK);
    EXPECT_EQ(g_game_facts.mission, 15);
    EXPECT_EQ(level_choice, 0);
    EXPECT_EQ(count_of(1, PERSON_MACEMAN), 10);
    EXPECT_EQ(g_troop_waves.start_deer, 4);
}

// The hints the player opened on the briefing are still open once Start has
// loaded the map (whose file holds none); the start leaves no synchronised
// selection and clears the market's two per-good trade counters.
TEST_F(MissionLevels, TheStartKeepsTheHintsAndClearsSelectionsAndTradeCounters) {
    GameBlock& game = g_lords_state.game;
    const std::vector<int32_t> soldiers = spawn(1, PERSON_SPEARMAN, 2);
    auto dirty = [&] {
        for (int32_t c : soldiers) g_chimp_manager.slots[c].sync_selection_player = 1;
        g_chimp_manager.sync_selection_count[1] = 2;
        for (int32_t g = 0; g < 25; ++g) {
            set_trade_counter(0, g, 7 + g);
            set_trade_counter(1, g, 40 + g);
        }
    };
    for (uint8_t& h : game.hints_revealed) h = 0;
    dirty();
    test::write_running_tables("maps/hints.map");
    game.hints_revealed[0] = 1;
    game.hints_revealed[1] = 1;
    dirty();

    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_game_facts.mission = 4;
    ASSERT_EQ(scenario_start_map("hints.map"), SAVE_OK);
    EXPECT_EQ(game.hints_revealed[0], 1);
    EXPECT_EQ(game.hints_revealed[1], 1);
    EXPECT_EQ(game.hints_revealed[2], 0);
    EXPECT_EQ(g_chimp_manager.sync_selection_count[1], 0);
    for (int32_t c = 1; c < CHIMP_SLOTS; ++c) EXPECT_EQ(g_chimp_manager.slots[c].sync_selection_player, 0) << c;
    for (int32_t g = 0; g < 25; ++g) {
        EXPECT_EQ(trade_counter(0, g), 0) << g;
        EXPECT_EQ(trade_counter(1, g), 0) << g;
    }
    // They are the block's bytes from 2580 and 2680, as a save holds them.
    set_trade_counter(1, 2, 0x01020304);
    int32_t raw = 0;
    std::memcpy(&raw, reinterpret_cast<const uint8_t*>(&game) + 2680 + 2 * 4, sizeof raw);
    EXPECT_EQ(raw, 0x01020304);
    set_trade_counter(1, 2, 0);
    for (uint8_t& h : game.hints_revealed) h = 0;
}

}  // namespace
}  // namespace vk
