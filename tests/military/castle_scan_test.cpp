// The castle scan of the siege planner on small fixture castles laid out
// tile by tile: which point list each wall, moat, building and defender
// goes to and with which stand tile, the scores by castle distance, the
// finders handing out entries, the point tables' slots, and the targets
// the members of a computer group get.
#include "../buildings/buildings_fixture.h"

#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "military/siege_ai.h"
#include "military/siege_scan.h"
#include "military/siege_targets.h"
#include "military/siege_tasks.h"
#include "military/tribe_table.h"
#include "military/tribes.h"
#include "net/net_session.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "world/area_marks.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace vk {
namespace {

constexpr int32_t FORCE = 1;
constexpr int16_t INSIDE = 900;  // a region id no flat map gives

// Fixture shared by the tests below. It starts from a map with every castle distance at zero, and
// a tile enters the scan only once a helper or test gives it a distance. Helpers write straight
// into the global map and planner, so a test states its castle tile by tile.
class CastleScanTest : public test::SimulationTest {
protected:
    void SetUp() override {
        test::SimulationTest::SetUp();
        tribe_table_clear();
        siege_ai_clear();
        // Slot 1 ends as the one slot with an id other than -1, and it is also the local slot.
        // Owner 2, whose plan is being made further down, therefore has no id here.
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g_net_session.slot_dpid[k] = -1;
        g_net_session.slot_dpid[1] = 1;
        g_net_session.local_slot = 1;
        EntryPoint& e = lords.game.entry_points[0];
        e.x = 150, e.y = 150, e.tile = test::tile(150, 150);
        // The region is read before the repaint at the end of SetUp and kept, since the map's own
        // labelling picks the number. Tests compare against this value instead of a literal.
        outside = g_world_map.region_id[e.tile];
        g_siege_ai.current_owner = 2;
        std::fill(std::begin(g_world_map.castle_distance), std::end(g_world_map.castle_distance), uint8_t{0});
        // Needs the entry point above to be set already. The tiles x 201 to 205 are repainted only
        // afterwards, so the region search still sees the map as it was labelled.
        siege_ai_find_target_region(FORCE);
        // The castle side of the wall line x = 200 is another region.
        for (int32_t y = 185; y <= 205; ++y)
            for (int32_t x = 201; x <= 205; ++x) g_world_map.region_id[test::tile(x, y)] = INSIDE;
    }
    // The tribe table and planner are globals, so they are emptied here as well as in SetUp,
    // before the base fixture takes its world down.
    void TearDown() override {
        tribe_table_clear();
        siege_ai_clear();
        test::SimulationTest::TearDown();
    }
    // A tile the scan looks at (castle distance d).
    void scanned(int32_t x, int32_t y, int32_t d = 1) { g_world_map.castle_distance[test::tile(x, y)] = uint8_t(d); }
    // Builds a wall tile as the scan reads it: flag, height, region, mark and zone are written by
    // hand, with no building placed. The mark decides the list: AREA_MARK_0x20 leads to the hack
    // and scale points, while 0 leads to the wide points. The tile is also put into the scan.
    void stone_wall(int32_t x, int32_t y, uint8_t marks, int32_t zone = 9) {
        WorldMap& m = g_world_map;
        const int32_t t = test::tile(x, y);
        m.tile_flags[t] |= TILE_WALL;
        m.height[t] = 40;
        m.region_id[t] = 0;
        m.ai_marks[t] = marks;
        m.ai_zone[t] = uint8_t(zone);
        scanned(x, y);
    }
    int32_t person(int32_t lord, int32_t type, int32_t x, int32_t y) {
        // A tile is 8 units wide and 4 reaches its middle, so tile 160 becomes 1284. Slot 0 means
        // that the spawn failed.
        const int32_t slot = g_chimp_manager.spawn_chimp(lord, 0, x * 8 + 4, y * 8 + 4, 8, type);
        EXPECT_NE(slot, 0);
        g_chimp_manager.slots[slot].status = CHIMP_ACTIVE;
        g_chimp_manager.slots[slot].hidden = 0;
        // Placing links the person into the tile's unit list. The check after it holds only if the
        // new person heads that list, so put people on tiles of their own.
        g_chimp_manager.place_chimp_at_tile(slot, x, y, 8);
        EXPECT_EQ(g_world_map.unit_list_head[test::tile(x, y)], slot);
        return slot;
    }
    // A building of the lord standing on a tile of the scan.
    void building_on(int32_t type, int32_t x, int32_t y) {
        // The building itself goes up at (120, 250), away from the tiles under test, and only its
        // id is written on the scanned tile. That lets one tile stand for a whole building, so the
        // lists get a single entry for it.
        const int32_t slot = build_live(type, 1, 120, 250);
        ASSERT_NE(slot, 0);
        g_world_map.building_id[test::tile(x, y)] = static_cast<int16_t>(slot);
        scanned(x, y);
    }
    const SiegePointList& list(int32_t id) { return g_siege_ai.point_lists[id]; }
    // Reads up to count, the entries really stored. The list's total also counts targets that got
    // no entry, so the two can differ.
    std::vector<int32_t> stands(int32_t id) {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < list(id).count; ++i) v.push_back(list(id).entries[i].stand);
        return v;
    }
    static int32_t T(int32_t x, int32_t y) { return test::tile(x, y); }
    int32_t outside = 0;
};

TEST_F(CastleScanTest, WallsMoatTownGateDefendersAndTheLordGoToTheirListsWithTheirStandTiles) {
    // The wall runs north to south with INSIDE ground to its east. Zone 7 sits at y = 195, in the
    // middle of the zone 9 tiles, so neither the first nor the last wall visited could yield the
    // expected scale_zone of 7.
    for (int32_t y = 190; y <= 199; ++y) stone_wall(200, y, AREA_MARK_0x20, y == 195 ? 7 : 9);
    // The corner flag keeps (200, 197) out of the scale list but not out of the hack list. This is
    // why 197 appears among the hack stands and is missing from the scale stands.
    test::flag(200, 197, TILE_WALL_CORNER);
    // A wooden wall: hack only (height test only).
    test::flag(185, 190, TILE_WALL | TILE_WALL_LIGHT);
    scanned(185, 190);
    test::flag(190, 190, TILE_MOAT);
    scanned(190, 190);
    building_on(BUILDING_GRANARY, 180, 180);
    building_on(BUILDING_GATE_MAIN, 175, 180);
    // The military flag separates the two people: the archer with 1 goes to the people list, the
    // lord with 0 to the lord list.
    g_chimp_manager.slots[person(1, PERSON_ARCHER, 160, 160)].military = 1;
    scanned(160, 160);
    const int32_t lord = person(1, PERSON_LORD, 165, 160);
    g_chimp_manager.slots[lord].military = 0;
    scanned(165, 160);
    // Some attacker already strikes (200, 193): no entries for it.
    const int32_t attacker = person(3, PERSON_MACEMAN, 140, 140);
    g_chimp_manager.slots[attacker].military = 1;
    // The strike is aimed at the wall tile at y = 193. That tile still counts in the totals,
    // giving 11 hack targets with 10 entries and 9 scale targets with 8 entries.
    g_chimp_manager.slots[attacker].target_tile = T(200, 193);

    // Must run before the scan, which relies on this list to leave out targets that another
    // owner's people already strike.
    build_foreign_target_list();
    scan_castle_targets(1);

    const SiegeAi& s = g_siege_ai;
    EXPECT_EQ(s.stone_total, 10);
    EXPECT_EQ(list(POINTS_HACK).total, 11);  // ten stone tiles and the wooden one
    // Stand tiles are tried north, east, south, west. The wall's top tile takes the ground to its
    // north, (200, 189). Those below have wall to the north and south and INSIDE to the east, so
    // they fall to the west at x = 199. The bottom tile finds (200, 200) to its south before west
    // is tried.
    std::vector<int32_t> hack = {T(185, 189), T(200, 189)};
    for (int32_t y : {191, 192, 194, 195, 196, 197, 198}) hack.push_back(T(199, y));
    hack.push_back(T(200, 200));
    EXPECT_EQ(stands(POINTS_HACK), hack);
    EXPECT_EQ(list(POINTS_SCALE).total, 9);  // not the corner
    std::vector<int32_t> scale = {T(200, 189)};
    for (int32_t y : {191, 192, 194, 195, 196, 198}) scale.push_back(T(199, y));
    scale.push_back(T(200, 200));
    EXPECT_EQ(stands(POINTS_SCALE), scale);
    EXPECT_EQ(s.scale_zone, 7);
    // The wall at (200, 191) carries zone 9, and its stand tile comes out with 10.
    EXPECT_EQ(g_world_map.ai_zone[T(199, 191)], 10);  // a stone hack entry's stand tile
    EXPECT_EQ(list(POINTS_WIDE).total, 0);
    EXPECT_EQ(stands(POINTS_MOAT), std::vector<int32_t>{T(190, 189)});
    EXPECT_EQ(stands(POINTS_TOWN), std::vector<int32_t>{T(180, 179)});
    EXPECT_EQ(stands(POINTS_GATE), std::vector<int32_t>{T(175, 179)});
    EXPECT_EQ(list(POINTS_PEOPLE).total, 1);
    // One defender yields four entries, one for each side in the order north, east, south, west,
    // while the total counts him once. The lord below likewise counts once but yields eight.
    EXPECT_EQ(stands(POINTS_PEOPLE), (std::vector<int32_t>{T(160, 159), T(161, 160), T(160, 161), T(159, 160)}));
    EXPECT_EQ(list(POINTS_LORD).total, 1);
    EXPECT_EQ(list(POINTS_LORD).count, 8);
    EXPECT_EQ(list(POINTS_LORD).entries[0].target, T(165, 160));
    EXPECT_EQ(s.lord_region, outside);
    EXPECT_EQ(list(POINTS_HIGH).total + list(POINTS_ARCH).total, 0);
}

TEST_F(CastleScanTest, AnUnmarkedWallWithOpenGroundBesideItIsAWidePointAndMarksItsArea) {
    stone_wall(200, 194, 0);
    stone_wall(200, 195, 0);
    stone_wall(200, 196, 0);
    // Distance 0 takes both outer tiles out of the scan again. They remain as walls blocking north
    // and south of the middle tile, so exactly one wide point can result.
    g_world_map.castle_distance[T(200, 194)] = 0;
    g_world_map.castle_distance[T(200, 196)] = 0;
    scan_castle_targets(1);
    const SiegeAi& s = g_siege_ai;
    EXPECT_EQ(list(POINTS_WIDE).total, 1);
    EXPECT_EQ(stands(POINTS_WIDE), std::vector<int32_t>{T(199, 195)});  // north and east fail, west has both diagonals
    // A wide point counts neither as stone nor as a hack target, though the tile was laid as a
    // stone wall.
    EXPECT_EQ(s.stone_total, 0);
    EXPECT_EQ(list(POINTS_HACK).total, 0);
    // The scan itself sets this mark here, the same one the wall test above writes by hand. It
    // reaches past the wall onto the ground around it.
    EXPECT_NE(g_world_map.ai_marks[T(200, 195)] & AREA_MARK_0x20, 0);
    EXPECT_NE(g_world_map.ai_marks[T(197, 195)] & AREA_MARK_0x20, 0);  // three steps away
}

TEST_F(CastleScanTest, EachListStopsAtItsRoomWhileItsTotalCounts) {
    // 1,200 moat tiles in rows of ground.
    for (int32_t i = 0; i < 1200; ++i) {
        // A hundred columns two tiles apart and twelve rows three apart, ending at (298, 133). The
        // gaps leave ground beside each moat tile, so a missing entry can only come from the list
        // being full.
        const int32_t x = 100 + (i % 100) * 2, y = 100 + (i / 100) * 3;
        test::flag(x, y, TILE_MOAT);
        scanned(x, y);
    }
    scan_castle_targets(1);
    EXPECT_EQ(list(POINTS_MOAT).total, 1200);
    EXPECT_EQ(list(POINTS_MOAT).count, 1000);
}

// Fills the point lists directly and skips the scan, so a score depends on the castle distances
// given and not on how targets are found.
class ScoringTest : public CastleScanTest {
protected:
    void SetUp() override {
        CastleScanTest::SetUp();
        const int32_t camp = build_live(BUILDING_CAMPGROUND, 1, 120, 120);
        lord1.key_buildings[KEY_BUILDING_CAMPGROUND].slot = camp;
    }
    // Entries whose target tiles lie at the castle distances given.
    void entries(int32_t id, const std::vector<int32_t>& distances) {
        SiegePointList& l = g_siege_ai.point_lists[id];
        l.count = 0;
        for (size_t i = 0; i < distances.size(); ++i) {
            const int32_t t = T(100 + int32_t(i), 100 + id);
            g_world_map.castle_distance[t] = uint8_t(distances[i]);
            l.entries[l.count++] = SiegePointEntry{t, t, 0, 0};
        }
    }
    std::vector<int32_t> scores(int32_t id) {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < list(id).count; ++i) v.push_back(list(id).entries[i].score);
        return v;
    }
};

TEST_F(ScoringTest, ScoresFollowTheCastleDistanceOfEachList) {
    entries(POINTS_MOAT, {0, 10, 11, 16, 21, 26});
    entries(POINTS_HACK, {3, 17, 18});
    entries(POINTS_SCALE, {1, 2});
    entries(POINTS_WIDE, {2, 1});
    entries(POINTS_TOWN, {0, 5});
    entries(POINTS_GATE, {11, 20, 21});
    score_castle_targets();
    // The moat distance is multiplied by a factor that grows with it: 10 stays 10, 11 x 2 = 22, 16
    // x 3 = 48, 21 x 4 = 84, 26 x 5 = 130. Distance 0 gives 9999, the score of an entry not to be
    // used.
    EXPECT_EQ(scores(POINTS_MOAT), (std::vector<int32_t>{9999, 10, 22, 48, 84, 130}));
    EXPECT_EQ(scores(POINTS_HACK), (std::vector<int32_t>{3, 17, 9999}));  // below the lowest 3 + 15
    EXPECT_EQ(scores(POINTS_SCALE), (std::vector<int32_t>{0, 9999}));
    EXPECT_EQ(scores(POINTS_WIDE), (std::vector<int32_t>{9999, 0}));
    EXPECT_EQ(scores(POINTS_TOWN), (std::vector<int32_t>{9999, 5}));
    EXPECT_EQ(scores(POINTS_GATE), (std::vector<int32_t>{0, 0, 9999}));  // lowest 11: up to 20
    EXPECT_EQ(g_siege_ai.lowest_gate_distance, 11);
    EXPECT_EQ(g_siege_ai.lowest_hack_distance, 3);
    // Only these two lists are replaced. The others keep their entries from the first round and
    // are scored again with the same distances.
    entries(POINTS_GATE, {5, 10, 11});
    entries(POINTS_HACK, {40, 41});
    score_castle_targets();
    EXPECT_EQ(scores(POINTS_GATE), (std::vector<int32_t>{0, 0, 9999}));  // lowest 5: up to 10
    EXPECT_EQ(scores(POINTS_HACK), (std::vector<int32_t>{9999, 9999}));  // the lowest is not below 40
    count_free_points(0);
    EXPECT_EQ(list(POINTS_GATE).free, 2);
    EXPECT_EQ(list(POINTS_HACK).free, 0);
    // Six moat entries less the one at 9999. An entry counts as free only with a usable score.
    EXPECT_EQ(list(POINTS_MOAT).free, 5);
}

class FinderTest : public CastleScanTest {
protected:
    // Puts the target one tile south of the stand tile, so a test can tell which of the two a
    // finder hands back. Taker 0 means that nobody has the entry.
    void entry(int32_t id, int32_t x, int32_t y, int32_t score, int32_t taker = 0) {
        SiegePointList& l = g_siege_ai.point_lists[id];
        l.entries[l.count++] = SiegePointEntry{T(x, y + 1), T(x, y), score, taker};
    }
};

TEST_F(FinderTest, TheHackFinderWeighsDistanceWithEightTimesTheScoreAndTakesEachEntryOnce) {
    entry(POINTS_HACK, 110, 100, 2);     // distance 10 + 16 = 26
    entry(POINTS_HACK, 120, 100, 0);     // 20
    entry(POINTS_HACK, 100, 120, 0);     // 20: later, not chosen first
    entry(POINTS_HACK, 105, 100, 9999);  // unusable
    const int32_t a = person(2, PERSON_MACEMAN, 100, 100);
    const int32_t b = person(2, PERSON_MACEMAN, 100, 101);
    const int32_t c = person(2, PERSON_MACEMAN, 101, 100);
    const int32_t d = person(2, PERSON_MACEMAN, 101, 101);
    // Two entries tie at 20 and the earlier one wins. The finder returns the stand tile, while
    // finder_result holds that tile's x and y followed by the target tile.
    EXPECT_EQ(find_hack_target(a), T(120, 100));
    EXPECT_EQ(g_siege_ai.finder_result[0], 120);
    EXPECT_EQ(g_siege_ai.finder_result[1], 100);
    EXPECT_EQ(g_siege_ai.finder_result[2], T(120, 101));
    EXPECT_EQ(list(POINTS_HACK).entries[1].taker, a);
    // With (120, 100) taken, the choice is 19 for (100, 120) against 10 + 16 = 26 for (110, 100).
    // The last person finds only the 9999 entry left and gets 0, meaning no target.
    EXPECT_EQ(find_hack_target(b), T(100, 120));
    EXPECT_EQ(find_hack_target(c), T(110, 100));
    EXPECT_EQ(find_hack_target(d), 0);
}

TEST_F(FinderTest, NoEntryAtAMetricOfAThousandIsHandedOut) {
    // For the town list a higher score is better: the metric adds twice what the score lacks to
    // 100. A score of 100 adds nothing, and -400 adds 1000, so even a tile one step away comes to
    // 1001 and is refused.
    entry(POINTS_TOWN, 150, 100, 100);   // distance 50 + 2 x 0
    entry(POINTS_TOWN, 101, 100, -400);  // 1 + 2 x 500: too far
    const int32_t a = person(2, PERSON_MACEMAN, 100, 100);
    const int32_t b = person(2, PERSON_MACEMAN, 100, 101);
    EXPECT_EQ(find_town_target(a), T(150, 100));
    EXPECT_EQ(find_town_target(b), 0);
}

TEST_F(FinderTest, AFullGateListForgetsItsTakersAndHandsOutTheBestUnmarked) {
    // Both entries start out taken, so the finder has none to give until it clears the takers. It
    // then picks the nearer, 10 steps against 30, and leaves that entry without a taker too.
    entry(POINTS_GATE, 130, 100, 0, 77);
    entry(POINTS_GATE, 110, 100, 0, 78);
    const int32_t a = person(2, PERSON_MACEMAN, 100, 100);
    EXPECT_EQ(find_gate_target(a), T(110, 100));
    EXPECT_EQ(list(POINTS_GATE).entries[0].taker, 0);
    EXPECT_EQ(list(POINTS_GATE).entries[1].taker, 0);
}

TEST_F(FinderTest, TheLordFinderTakesTheEntriesInOrderThenHandsOutTheFirstUnmarked) {
    entry(POINTS_LORD, 140, 100, 0);
    entry(POINTS_LORD, 101, 100, 0);
    const int32_t a = person(2, PERSON_MACEMAN, 100, 100);
    const int32_t b = person(2, PERSON_MACEMAN, 100, 101);
    const int32_t c = person(2, PERSON_MACEMAN, 101, 100);
    EXPECT_EQ(find_lord_target(a), T(140, 100));  // list order, not distance
    EXPECT_EQ(find_lord_target(b), T(101, 100));
    // With both entries taken, the first is handed out again. Its taker remains the first person,
    // so unlike the gate list this one is not cleared.
    EXPECT_EQ(find_lord_target(c), T(140, 100));
    EXPECT_EQ(list(POINTS_LORD).entries[0].taker, a);
}

// Slot 0 is kept out of use, because the lookup returns 0 for a tile it does not find and
// archer_point_next is 0 when no slot is free.
TEST_F(CastleScanTest, APointLookupWalksEverySlotAndRemembersTheFirstFree) {
    SiegeAi& s = g_siege_ai;
    s.archer_points[1].tile = T(120, 120);
    s.archer_points[3].tile = T(130, 130);
    s.archer_points[150].tile = T(140, 140);
    s.archer_point_count = 1;  // the count of the last build does not bound the walk
    EXPECT_EQ(find_archer_point(T(140, 140)), 150);
    // Slot 1 is filled and slot 2 is the first gap, even though the match lay far beyond it at
    // 150.
    EXPECT_EQ(s.archer_point_next, 2);
    EXPECT_EQ(find_archer_point(T(130, 130)), 3);
    EXPECT_EQ(find_archer_point(T(131, 130)), 0);
    // Gives each slot its own tile with x at most 199, so (250, 250) matches none and the walk has
    // to reach the end.
    for (int32_t i = 1; i < SIEGE_ARCHER_SLOTS; ++i) s.archer_points[i].tile = T(100 + i % 100, 100 + i / 100);
    find_archer_point(T(250, 250));
    EXPECT_EQ(s.archer_point_next, 0);  // none free
}

TEST_F(CastleScanTest, AComputerGroupsMembersEachGetTheirOwnNearestTarget) {
    SiegePointList& l = g_siege_ai.point_lists[POINTS_HACK];
    // The nearest entry is deliberately not the first in the list, so list order alone would give
    // the wrong answer.
    for (int32_t x : {130, 110, 120}) l.entries[l.count++] = SiegePointEntry{T(x, 102), T(x, 101), 0, 0};
    const int32_t g = create_group(2, 0);
    g_tribe_table.records[g].group_type = TRIBE_KIND_MACEMEN;
    std::vector<int32_t> men;
    for (int32_t x : {100, 101}) {
        men.push_back(person(2, PERSON_MACEMAN, x, 100));
        add_group_member(men.back(), g);
    }
    // Read from the record, as the test does not presume which of the two men leads. That is also
    // why the leader's x is compared with his own target and not with a number.
    const int32_t leader = g_tribe_table.records[g].leader;
    assign_group_task_targets(g, 1010);
    std::vector<int32_t> targets;
    for (int32_t m : men) {
        const Chimp& c = g_chimp_manager.slots[m];
        targets.push_back(c.target_tile);
        EXPECT_EQ(c.task, 1010);
        EXPECT_EQ(c.ai_status, AI_WALK_TO_ORDER);
    }
    // The man at x = 100 takes the entry at 110, ten steps off. For the man at 101 it is gone, so
    // he gets 120. What they store is the target tile at y = 102, not the stand tile at 101.
    EXPECT_EQ(targets, (std::vector<int32_t>{T(110, 102), T(120, 102)}));
    const Chimp& lc = g_chimp_manager.slots[leader];
    EXPECT_EQ(g_tribe_table.records[g].leader_task_target[0], lc.target_x);
    EXPECT_EQ(g_tribe_table.records[g].leader_task_target[1], 102);
    // Walking to their targets already: a second call changes nothing.
    assign_group_task_targets(g, 1010);
    // The entry at x = 130 was the last one free. Had the second call searched again, one of the
    // men would have been marked here.
    EXPECT_EQ(l.entries[0].taker, 0);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// A small castle: a keep, a square of stone walls around it, the entry
// outside. The replan, run twice from the same start, leaves the same
// planner block and the same zone and mark layers.
class ReplanTest : public CastleScanTest {};

TEST_F(ReplanTest, TwoReplansFromTheSameStartAreEqual) {
    WorldMap& m = g_world_map;
    // Lays four sides of 17 tiles, from 192 to 208. The corners are written twice, which does no
    // harm since both writes are the same.
    for (int32_t i = -8; i <= 8; ++i)
        for (const auto& p :
             {std::pair{200 + i, 192}, std::pair{200 + i, 208}, std::pair{192, 200 + i}, std::pair{208, 200 + i}}) {
            const int32_t t = T(p.first, p.second);
            m.tile_flags[t] |= TILE_WALL;
            m.height[t] = 40;
        }
    // The walls were written straight into the map layers, so tiles and then regions are refreshed
    // before the planner reads them.
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
    const int32_t keep = build_live(BUILDING_KEEP_1, 1, 198, 198);
    // Resets the whole record first, so fields not set below hold their defaults.
    lord1.key_buildings[KEY_BUILDING_KEEP] = KeyBuilding{};
    lord1.key_buildings[KEY_BUILDING_KEEP].slot = keep;
    lord1.key_buildings[KEY_BUILDING_KEEP].x = 198;
    lord1.key_buildings[KEY_BUILDING_KEEP].y = 198;
    const SiegeAi start = g_siege_ai;
    siege_ai_replan(1, FORCE);
    const SiegeAi first = g_siege_ai;
    const std::vector<uint8_t> marks(std::begin(m.ai_marks), std::end(m.ai_marks));
    const std::vector<uint8_t> zones(std::begin(m.ai_zone), std::end(m.ai_zone));
    // Guards the comparison: two replans that found nothing would also be equal.
    EXPECT_GT(first.point_lists[POINTS_HACK].count, 0);  // the walls were found
    // Only the planner block is put back. The mark and zone layers still hold the first run's
    // result, so the test also fails if a replan builds on what an earlier one left there.
    g_siege_ai = start;
    siege_ai_replan(1, FORCE);
    // Compares raw bytes, so a field added to SiegeAi is covered without a change here. It
    // requires SiegeAi to stay a plain block without owned memory.
    EXPECT_EQ(std::memcmp(&first, &g_siege_ai, sizeof first), 0);
    EXPECT_EQ(marks, std::vector<uint8_t>(std::begin(m.ai_marks), std::end(m.ai_marks)));
    EXPECT_EQ(zones, std::vector<uint8_t>(std::begin(m.ai_zone), std::end(m.ai_zone)));
}

TEST_F(CastleScanTest, ALadderEscortTakesAWaypointBesideTheLadderGroupOfItsAssignmentIndex) {
    auto ladder_group = [&](int32_t x) {
        const int32_t g = create_group(2, 0);
        g_tribe_table.records[g].group_type = TRIBE_KIND_LADDERMEN;
        add_group_member(person(2, PERSON_LADDERMAN, x, 120), g);
        return g;
    };
    // The order of creation matters: the assignment index counts ladder groups from 0, so the
    // group at x = 110 is index 0 and the one at 130 is index 1.
    ladder_group(110);
    ladder_group(130);
    const int32_t escort = create_group(2, 0);
    Tribe& t = g_tribe_table.records[escort];
    t.group_type = TRIBE_KIND_ARCHERS;
    add_group_member(person(2, PERSON_ARCHER, 100, 100), escort);
    t.task = 1030;
    t.planner_030 = 1;  // the second ladder group
    t.start_delay = 5;
    // A start delay of 5 makes the first four runs wait, and the waypoint stays unset. The fifth
    // run sets it and puts task_ticks back to 0.
    for (int32_t i = 0; i < 4; ++i) run_group_task(escort);
    EXPECT_EQ(t.waypoints[0][0], 0);  // not due yet
    run_group_task(escort);
    EXPECT_EQ(t.task_ticks, 0);
    // The second ladderman stands on (130, 120): the free tile found is his or one beside it.
    EXPECT_LE(std::max(std::abs(t.waypoints[0][0] - 130), std::abs(t.waypoints[0][1] - 120)), 1);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Archer points keep apart by a spacing that the previous replan's count
// sets: 8 before the first, 5 below 2, 6 below 4, 7 below 8, 8 below 20
// and 10 from 20. On a straight row of candidate tiles (ring 2 beside ring
// 4) the points then stand spacing + 1 tiles apart.
TEST_F(CastleScanTest, ArcherPointsKeepASpacingSetByThePreviousCount) {
    // The count left by the previous build, and the distance expected between neighbouring points,
    // which is the spacing plus one.
    struct Case {
        int32_t before, gap;
    };
    // Takes the counts on both sides of each threshold: 1 and 2, 3 and 4, 7 and 8, 19 and 20. A
    // limit moved by one fails here.
    const Case cases[] = {{-1, 9}, {0, 6}, {1, 6}, {2, 7}, {3, 7}, {4, 8}, {7, 8}, {8, 9}, {19, 9}, {20, 11}};
    WorldMap& m = g_world_map;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.before);
        // Points from the previous case are marks in this same layer, so they must go before the
        // row is laid again.
        std::fill(std::begin(m.ai_marks), std::end(m.ai_marks), uint8_t{0});
        for (int32_t x = 100; x < 200; ++x) {
            m.ai_marks[T(x, 150)] = 2;
            m.ai_marks[T(x, 151)] = 4;
            // A fixed value keeps the tile's random number from making one column or case differ
            // from another.
            m.tile_random[T(x, 151)] = 0;
        }
        // Set anew for each case, since the build overwrites it with its own count.
        g_siege_ai.archer_points_made = k.before;
        build_archer_points();
        std::vector<int32_t> xs;
        for (int32_t x = 100; x < 200; ++x)
            if ((m.ai_marks[T(x, 150)] & AREA_MARK_ARCHER) != 0) xs.push_back(x);
        // Three points give at least two gaps to compare. The widest gap, 11, still fits ten
        // points between x = 100 and 199.
        ASSERT_GE(xs.size(), 3u);
        EXPECT_EQ(xs[0], 100);
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], k.gap) << i;
        EXPECT_EQ(g_siege_ai.archer_points_made, static_cast<int32_t>(xs.size())) << "remembered for the next";
    }
    // The last case leaves its points in the global layer, so they are wiped here.
    std::fill(std::begin(m.ai_marks), std::end(m.ai_marks), uint8_t{0});
}

}  // namespace
}  // namespace vk
