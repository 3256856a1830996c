// The data kit's sieges and its border raid, started as the custom list
// starts them (the headless runner's start of a map) and played out by the
// game's own ticks: whoever does nothing loses; a player who plays wins.
// The player's orders are the ones his clicks give: a group of the chosen
// troops, a move, an attack on a building, the aggressive stance.
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/group_orders.h"
#include "military/siege_ai.h"
#include "military/sync_selection.h"
#include "military/tribes.h"
#include "missions/mission_start.h"
#include "platform/savedata/save_file_reader.h"
#include "missions/scenario.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/app/headless_run.h"
#include "platform/app/headless_start.h"
#include "ui/screens.h"
#include "world/tile_searches.h"

#include <gtest/gtest.h>

#include "support/child_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace vk {
namespace {

constexpr int32_t TICKS_PER_MONTH = 800;
constexpr int32_t START_TICKS = 200;
// The defeat of a deadline (or the raid of an invasion) dated month m of
// the start year comes at the first event pass of that month: the week's
// tick 1 of its first week, m x 800 + 1 ticks after a January start.
constexpr int32_t first_pass_of(int32_t month) { return month * TICKS_PER_MONTH + 1; }

class KitSieges : public ::testing::Test {
protected:
    static std::string kit_;

    static void SetUpTestSuite() {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        kit_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/siege-kit";
        std::error_code ec;
        std::filesystem::remove_all(kit_, ec);
        // The kit's own output is read and dropped; its refusals go to the
        // test's standard error.
        test::ChildProcess run;
        const bool written = run.start(kit, {kit_, "folders", "sprite collections", "terrain art and fixture maps",
                                             "message library and custom maps"});
        if (written) run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!written || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) kit_.clear();
    }

    void SetUp() override {
        if (kit_.empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    }
    void TearDown() override { headless_new_world(1); }

    static bool start(const char* name, int32_t side, int32_t level, const int32_t* bought = nullptr,
                      uint32_t seed = 1) {
        headless_new_world(seed);
        // The attack points of a map before it are not carried into the
        // next, as in a fresh program.
        g_spaced_points = SpacedPointTables{};
        if (headless_start_map((kit_ + "/maps/" + name + ".map").c_str(), side, level, bought) != 1) return false;
        // The first ticks: the map's persons take their places, the lord
        // steps out of his keep and the start army arrives.
        headless_run_ticks(START_TICKS);
        return true;
    }
    static int32_t outcome() { return g_lord_records[g_net_session.local_slot].outcome; }
    // The lord's living persons of one type.
    static int32_t living_of(int32_t lord, int32_t type) {
        int32_t n = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            if (p.status == CHIMP_ACTIVE && p.dying == 0 && p.player == lord && p.type == type) ++n;
        }
        return n;
    }
    static int32_t living(int32_t lord, bool military_only) {
        int32_t n = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            if (p.status == CHIMP_ACTIVE && p.dying == 0 && p.player == lord && (!military_only || p.military != 0))
                ++n;
        }
        return n;
    }
    // The lord's persons of a type (0: every military one) in one group, as
    // a drag box over them selects them.
    static int32_t select_group(int32_t lord, int32_t type) {
        const int32_t g = create_group(lord, 0);
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            if (p.status == CHIMP_ACTIVE && p.player == lord && (type == 0 ? p.military != 0 : p.type == type))
                add_group_member(c, g);
        }
        return g;
    }
    static int32_t gate_of(int32_t lord) {
        for (int32_t k = 1; k < STRUCTURE_SLOTS; ++k) {
            const Structure& b = g_structure_table.slots[k];
            if (b.state != STRUCTURE_FREE && b.owner == lord && b.type == BUILDING_GATE_MAIN) return k;
        }
        return 0;
    }
    // Ticks (counted from the start) until the local lord's outcome is set;
    // `bound` when it is not.
    static int32_t run_to_outcome(int32_t bound) {
        for (int32_t t = tick_counter + 1; t <= bound; ++t) {
            headless_run_ticks(1);
            if (outcome() != 0) return t;
        }
        return bound;
    }
};
std::string KitSieges::kit_;

// The custom lists show each kit map's picture: the header's preview holds
// the map as the minimap draws it, not an empty square (colour 0 is
// transparent): most of its 200 x 200 points are drawn, in several colours.
TEST(KitMaps, EveryCustomMapCarriesItsPicture) {
    const char* kit = std::getenv("VK_DATAKIT");
    if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
    const char* tmp = std::getenv("VK_TEST_TMP");
    const std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/preview-kit";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    test::ChildProcess run;
    ASSERT_TRUE(run.start(kit, {folder, "folders", "sprite collections", "terrain art and fixture maps",
                                "message library and custom maps"}));
    run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    auto reader = std::make_unique<SaveFileReader>();
    for (const char* name : {"Meadowlands", "Tradewater", "Northmarch", "Stonewatch", "Ravenhold", "Swiftmoor"}) {
        std::ifstream in(folder + "/maps/" + name + ".map", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty()) << name;
        ASSERT_EQ(reader->read_save_header_from(bytes.data(), bytes.size(), true), SAVE_OK) << name;
        ASSERT_TRUE(reader->preview.has_picture) << name;
        const uint8_t* p = reader->preview.picture;
        int32_t drawn = 0;
        std::set<uint16_t> colours;
        for (int32_t k = 0; k < 200 * 200; ++k) {
            const uint8_t index = p[512 + k];
            const uint16_t colour = static_cast<uint16_t>(p[2 * index] | p[2 * index + 1] << 8);
            if (index == 0 || colour == 0) continue;
            ++drawn;
            colours.insert(colour);
        }
        EXPECT_GT(drawn, 200 * 200 / 2) << name;
        EXPECT_GE(colours.size(), 3u) << name;
    }
    std::filesystem::remove_all(folder, ec);
}

// Stonewatch defended by nobody: from the list's level (normal) up the
// besiegers take the castle and the defender loses, with his relief of 14
// knights still standing where the map put them. (At the easiest level the
// garrison alone holds the castle.)
TEST_F(KitSieges, StonewatchIsLostByADefenderWhoDoesNothing) {
    for (int32_t level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(start("Stonewatch", 1, level));
        // The garrison's 4 archers and 6 spearmen, the relief's 14 knights.
        EXPECT_EQ(living_of(1, PERSON_ARCHER), 4);
        EXPECT_EQ(living_of(1, PERSON_SPEARMAN), 6);
        EXPECT_EQ(living_of(1, PERSON_KNIGHT), 14);
        EXPECT_EQ(living(1, false) - 1, 4 + 6 + 14) << "nobody else besides the lord";
        // The map's 12 archers, 10 spearmen, 2 swordsmen and 8 engineers at
        // the level's 67, 100, 133 or 167 % (rounded down), and its 6
        // tunnellers.
        struct Besiegers {
            int32_t archers, spearmen, swordsmen, engineers;
        };
        static constexpr Besiegers BESIEGERS[4] = {{8, 6, 1, 5}, {12, 10, 2, 8}, {15, 13, 2, 10}, {20, 16, 3, 13}};
        const Besiegers& b = BESIEGERS[level];
        EXPECT_EQ(living_of(2, PERSON_ARCHER), b.archers);
        EXPECT_EQ(living_of(2, PERSON_SPEARMAN), b.spearmen);
        EXPECT_EQ(living_of(2, PERSON_SWORDSMAN), b.swordsmen);
        EXPECT_EQ(living_of(2, PERSON_ENGINEER), b.engineers);
        EXPECT_EQ(living_of(2, PERSON_TUNNELER), 6);
        EXPECT_EQ(living(2, true), b.archers + b.spearmen + b.swordsmen + b.engineers + 6) << "nobody else";
        // The engines the engineers are to build: the map's 2 catapults and
        // siege tower at the level's 66, 100, 133 or 166 % (rounded down).
        static constexpr int32_t CATAPULTS[4] = {1, 2, 2, 3}, TOWERS[4] = {0, 1, 1, 1};
        const int32_t force = g_siege_ai.current_force;
        ASSERT_GE(force, 1);
        EXPECT_EQ(g_siege_ai.force_engines[force][0], CATAPULTS[level]);
        EXPECT_EQ(g_siege_ai.force_engines[force][3], TOWERS[level]);
        run_to_outcome(20000);
        EXPECT_EQ(outcome(), 2);
        int32_t knights = 0;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            knights += p.status == CHIMP_ACTIVE && p.player == 1 && p.type == PERSON_KNIGHT ? 1 : 0;
        }
        EXPECT_EQ(knights, 14);
    }
}

// The same siege won by one order: the 14 knights sent to the ground before
// the great gate in the west, at once or half a month in, fall on the
// besiegers there and break the siege, at the two easier levels.
TEST_F(KitSieges, StonewatchIsWonBySendingTheReliefToTheGate) {
    struct Case {
        int32_t level, order_tick;
    };
    for (const Case c : {Case{0, 400}, Case{1, 400}, Case{0, 1200}, Case{1, 1200}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " order at tick " << c.order_tick);
        ASSERT_TRUE(start("Stonewatch", 1, c.level));
        headless_run_ticks(c.order_tick - tick_counter);
        ASSERT_EQ(outcome(), 0);
        const int32_t relief = select_group(1, PERSON_KNIGHT);
        ASSERT_EQ(order_group_move(relief, 170, 203, 0, 1, 0), 1);
        run_to_outcome(20000);
        EXPECT_EQ(outcome(), 1);
    }
}

// Ravenhold with the army bought on the list (11 archers and 8 swordsmen):
// set against the great gate they break it, and sent aggressive into the
// courtyard they kill the castle's lord, which wins, before the deadline of
// December (month 11). Left standing, the same army is told at the deadline's
// pass that the time has run out and loses at the end of that month.
TEST_F(KitSieges, RavenholdIsTakenByTheBoughtArmyOrLostAtItsDeadline) {
    const int32_t bought[11] = {11, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0};
    ASSERT_TRUE(start("Ravenhold", 2, 1, bought));
    EXPECT_EQ(living_of(2, PERSON_ARCHER), 11);
    EXPECT_EQ(living_of(2, PERSON_SWORDSMAN), 8);
    EXPECT_EQ(living(2, true), 19) << "the bought army alone";
    // The castle's 8 archers and 6 spearmen, and its lord.
    EXPECT_EQ(living_of(1, PERSON_ARCHER), 8);
    EXPECT_EQ(living_of(1, PERSON_SPEARMAN), 6);
    EXPECT_EQ(living(1, false), 8 + 6 + 1) << "nobody else";
    EXPECT_EQ(run_to_outcome(first_pass_of(12) + 10), first_pass_of(12)) << "nobody besieged the castle";
    EXPECT_EQ(outcome(), 2);

    ASSERT_TRUE(start("Ravenhold", 2, 1, bought));
    const int32_t army = select_group(2, 0);
    const int32_t gate = gate_of(1);
    ASSERT_NE(gate, 0);
    ASSERT_EQ(order_group_action(army, GROUP_ORDER_ATTACK_BUILDING, gate, g_structure_table.slots[gate].serial, 0), 1);
    while (tick_counter < first_pass_of(11) && gate_of(1) == gate) headless_run_ticks(1);
    ASSERT_NE(gate_of(1), gate) << "the gate still stands at tick " << tick_counter;
    // The way in is open once the map's regions know the gate is gone (the
    // next relabelling of the regions, within two hundred ticks).
    headless_run_ticks(200);
    set_group_stance(army, 2);
    ASSERT_EQ(order_group_move(army, 190, 203, 0, 1, 0), 1);
    const int32_t t = run_to_outcome(first_pass_of(11));
    EXPECT_EQ(outcome(), 1) << "at tick " << t;
    EXPECT_LT(t, first_pass_of(11));
}

// The border raid: in April 1066 (month 3) 8 archers and 12 spearmen of
// the Snake (owner 3) come in, twice as many at level 3, where the lord's
// ten archers cannot hold them: the lord is killed and the game lost.
TEST_F(KitSieges, NorthmarchsRaidComesInAprilAndKillsALordWhoDoesNothing) {
    struct Case {
        int32_t level, archers, spearmen;
    };
    for (const Case c : {Case{1, 8, 12}, Case{3, 16, 24}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(start("Northmarch", 1, c.level));
        EXPECT_EQ(living_of(1, PERSON_ARCHER), 10);
        EXPECT_EQ(living(1, true), 10 + 1) << "his archers and the lord";
        headless_run_ticks(first_pass_of(3) - 1 - tick_counter);
        EXPECT_EQ(living(3, true), 0);
        headless_run_ticks(1);
        EXPECT_EQ(living_of(3, PERSON_ARCHER), c.archers);
        EXPECT_EQ(living_of(3, PERSON_SPEARMAN), c.spearmen);
        EXPECT_EQ(living(3, true), c.archers + c.spearmen) << "nobody else";
    }
    run_to_outcome(20000);
    EXPECT_EQ(outcome(), 2);
    EXPECT_NE(g_lord_records[1].defeated_by, 0);
}

// The kit's other siege maps, started as sieges defended by the local lord,
// bring their attackers at the normal level: Ravenhold's 16 archers, 10
// macemen and 8 swordsmen, the three fixtures' 10 archers, 10 spearmen and 5
// macemen each.
TEST_F(KitSieges, TheOtherSiegeMapsBringTheirAttackers) {
    struct Case {
        const char* map;
        int32_t archers, spearmen, macemen, swordsmen;
    };
    for (const Case c : {Case{"Ravenhold", 16, 0, 10, 8}, Case{"fixture_castle", 10, 10, 5, 0},
                         Case{"fixture_hills", 10, 10, 5, 0}, Case{"fixture_coast", 10, 10, 5, 0}}) {
        SCOPED_TRACE(c.map);
        ASSERT_TRUE(start(c.map, 1, 1));
        EXPECT_EQ(living_of(2, PERSON_ARCHER), c.archers);
        EXPECT_EQ(living_of(2, PERSON_SPEARMAN), c.spearmen);
        EXPECT_EQ(living_of(2, PERSON_MACEMAN), c.macemen);
        EXPECT_EQ(living_of(2, PERSON_SWORDSMAN), c.swordsmen);
        EXPECT_EQ(living(2, true), c.archers + c.spearmen + c.macemen + c.swordsmen) << "nobody else";
    }
}

}  // namespace
}  // namespace vk
