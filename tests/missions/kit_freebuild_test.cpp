// The data kit's free-build map, Meadowlands, started as the custom list
// starts it (the headless runner's start of a map): its entry signposts give
// the launcher's attack, bandits and archers a way in at the map's edge.
#include "buildings/building_types.h"
#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/scenario.h"
#include "net/chore_handlers_freebuild.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/app/headless_run.h"
#include "platform/app/headless_start.h"
#include "world/tile_searches.h"
#include "world/tile_flags.h"
#include "world/world_map.h"

#include <gtest/gtest.h>

#include "support/kit_folder.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vk {
namespace {

class KitFreeBuild : public ::testing::Test {
protected:
    static test::KitFolder* kit_;
    static void SetUpTestSuite() {
        kit_ = new test::KitFolder(
            "freebuild-kit", {"sprite collections", "terrain art and fixture maps", "message library and custom maps"});
    }
    static void TearDownTestSuite() {
        delete kit_;
        kit_ = nullptr;
    }
    void SetUp() override {
        if (kit_ == nullptr || kit_->path.empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        headless_new_world(1);
        g_spaced_points = SpacedPointTables{};
        ASSERT_EQ(headless_start_map((kit_->path + "/maps/Meadowlands.map").c_str(), 1, 1), 1);
        ASSERT_EQ(g_game_facts.game_mode, GAME_MODE_CUSTOM);
        ASSERT_EQ(g_game_facts.scenario_type, 3) << "a free build";
        // The game in play, as its view has it: the world's commands run.
        g_game_facts.game_in_progress = 1;
        headless_run_ticks(10);
    }
    void TearDown() override {
        g_game_facts.game_in_progress = 0;
        headless_new_world(1);
    }

    // One logic tick as a frame runs it: the commands due, then the tick.
    static void tick() {
        run_due_chores();
        run_game_tick();
    }

    // The living persons of a lord and type.
    static std::vector<const Chimp*> living(int32_t lord, int32_t type) {
        std::vector<const Chimp*> out;
        for (int32_t c = 1; c < CHIMP_SLOTS; ++c) {
            const Chimp& p = g_chimp_manager.slots[c];
            if (p.status == CHIMP_ACTIVE && p.dying == 0 && p.player == lord && p.type == type) out.push_back(&p);
        }
        return out;
    }
    // The tile lies beside the map's border ring (one of its four
    // neighbours is a border tile).
    static bool at_the_edge(int32_t x, int32_t y) {
        const WorldMap& m = g_world_map;
        for (const int32_t d : {-1, 1})
            for (const auto& [nx, ny] : {std::pair{x + d, y}, std::pair{x, y + d}}) {
                const int32_t t = tile_at(nx, ny);
                if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) return true;
            }
        return false;
    }
};
test::KitFolder* KitFreeBuild::kit_ = nullptr;

// The map holds its entry signposts: two entries, each with the points of
// the map's edge beside it recorded.
TEST_F(KitFreeBuild, MeadowlandsHasEntrySignposts) {
    const GameBlock& g = g_lords_state.game;
    int32_t entries = 0;
    for (int32_t k = 0; k < ENTRY_SIGNPOSTS; ++k) {
        const int32_t slot = g.entry_signposts[k];
        if (slot <= 0) continue;
        const Structure* s = g_structure_table.at(slot);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->type, BUILDING_SIGNPOST);
        ++entries;
        const EdgePoint p = edge_point(k, 0);
        EXPECT_TRUE(p.x > 0 || p.y > 0) << "entry " << k << " has its edge points";
        EXPECT_TRUE(at_the_edge(p.x, p.y)) << p.x << "," << p.y;
    }
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(g_lords_state.any_entry_signpost(), 1);
}

// F1's Attack with 25 archers of the Snake (lord 1, owner 3), as the
// launcher's Attack button sends it: at the tick the order runs (the tick
// it is queued at, in a game of one machine) the 25 archers stand at the
// map's edge; nothing of them before.
TEST_F(KitFreeBuild, TheLaunchersAttackBringsTroopsInAtTheEdgeAtTheTick) {
    g_freebuild_order = FreebuildOrder{};
    g_freebuild_order.kind = FREEBUILD_KIND_INVASION;
    g_freebuild_order.value = 1;
    g_freebuild_order.troops[0] = 25;
    const int32_t at = tick_counter;
    queue_freebuild_order(g_net_session);
    EXPECT_TRUE(living(3, PERSON_ARCHER).empty()) << "not before its tick";
    tick();
    EXPECT_EQ(tick_counter, at + 1);
    const std::vector<const Chimp*> archers = living(3, PERSON_ARCHER);
    ASSERT_EQ(archers.size(), 25u);
    for (const Chimp* a : archers)
        EXPECT_TRUE(at_the_edge(a->tile_x, a->tile_y)) << "an archer inland at " << a->tile_x << "," << a->tile_y;
}

// The bandits (n + 1 macemen of owner 8) and the raiding archers (n archers
// of the local lord, and a monk) come in by an entry signpost: with the
// map's signposts the events bring them at their tick.
TEST_F(KitFreeBuild, BanditsAndArchersComeInByTheSignposts) {
    struct Case {
        int32_t button, amount, owner, type, count;
    };
    for (const Case& c :
         {Case{FREEBUILD_BANDITS, 5, 8, PERSON_MACEMAN, 6}, Case{FREEBUILD_ARCHERS, 4, 1, PERSON_ARCHER, 4}}) {
        g_freebuild_order = FreebuildOrder{};
        g_freebuild_order.kind = FREEBUILD_KIND_EVENT;
        g_freebuild_order.value = c.button;
        g_freebuild_order.amount = c.amount;
        queue_freebuild_order(g_net_session);
        tick();
        EXPECT_EQ(living(c.owner, c.type).size(), static_cast<size_t>(c.count)) << c.button;
    }
}

}  // namespace
}  // namespace vk
