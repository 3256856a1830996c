// The nearest-tile searches and area tests: each search against small
// fixtures on a flat map, with the tile it must find or none.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/missiles.h"
#include "ui/screens.h"
#include "military/siege_ai.h"
#include "world/vegetation.h"
#include "world/tile_searches.h"
#include "world/world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vk {
namespace {

using test::flag;
using test::flat_world;
using test::set_height;
using test::tile;

constexpr int32_t CX = 200, CY = 200;  // the fixtures' centre
// Marks an expected miss in the case table only. The searches themselves report a miss as 0, 0,
// which is what the test loop compares with when it sees this value.
constexpr int32_t NONE = -1;

// Serves both as the tile a search should give and as a plain coordinate pair for the cells handed
// to put_building.
struct Expect {
    int32_t x;
    int32_t y;
};

// Places a person of a lord on a tile (first in the tile's list).
void put_chimp(int32_t slot, int32_t player, int32_t x, int32_t y, int32_t z = 8) {
    Chimp& c = g_chimp_manager.slots[slot];
    // Wipes what an earlier fixture left in the slot. It does not unlink the slot from any tile,
    // so place a slot once per cleared list: placing it again as head of the same tile would make
    // it its own successor.
    c = Chimp{};
    c.status = CHIMP_ACTIVE;
    c.player = static_cast<int16_t>(player);
    c.tile_x = static_cast<int16_t>(x);
    c.tile_y = static_cast<int16_t>(y);
    c.tile = tile(x, y);
    c.z = static_cast<int16_t>(z);
    c.type = PERSON_ARCHER;
    // The old head is saved in next_chimp before the head is overwritten; the other way round the
    // person would point at itself and the rest of the list would be lost. With an empty tile,
    // placing 7 and then 8 gives 8, 7, 0, where 0 ends the list.
    c.next_chimp = g_world_map.unit_list_head[c.tile];
    g_world_map.unit_list_head[c.tile] = static_cast<int16_t>(slot);
}

// A live building of a lord covering the given tiles.
void put_building(int32_t slot, int32_t type, int32_t owner, std::initializer_list<Expect> cells) {
    Structure& s = g_structure_table.slots[slot];
    s = Structure{};
    s.state = STRUCTURE_LIVE;
    s.type = static_cast<int16_t>(type);
    s.owner = static_cast<int16_t>(owner);
    // The first cell becomes the structure's own position, so the list must not be empty. The
    // footprint stays 1 however many cells are given; the building's extent lives only in the
    // building_id entries written below.
    s.tile_x = static_cast<int16_t>(cells.begin()->x);
    s.tile_y = static_cast<int16_t>(cells.begin()->y);
    s.footprint_size = 1;
    for (const Expect& c : cells) g_world_map.building_id[tile(c.x, c.y)] = static_cast<int16_t>(slot);
}

// A wall tile of a lord (owner byte = lord - 1).
void put_wall(int32_t x, int32_t y, int32_t lord) {
    // No structure slot is used here: the wall belongs to its lord through the owner byte alone.
    // Lords count from 1, so lord 2 is stored as 1.
    flag(x, y, TILE_WALL);
    g_world_map.owner[tile(x, y)] = static_cast<uint8_t>(lord - 1);
}

// Brings region ids into line with terrain a fixture has just changed. Call it after the last flag
// or height is written and before region_id is looked up, or the ids still describe the flat map.
void relabel() {
    g_tile_searcher.refresh_all_tiles();
    g_tile_searcher.relabel_regions(RELABEL_NOW);
}

// One row of the search table, run as setup, search, result. The three steps are functions because
// the whole list is built before the map is reset for the first row; a value taken at that time
// would come from the wrong world.
struct Case {
    std::string name;
    std::function<void()> setup;
    std::function<int32_t()> search;  // 1 found, 0 none
    std::function<Expect()> result;
    Expect expected;  // NONE, NONE: nothing found
};

// The searches leave their tile in different members of the shared searcher, so each row names the
// reader that fits its search. Read it straight after the search, since a later one may overwrite
// it.
Expect result_c() { return {g_tile_searcher.result_c[0], g_tile_searcher.result_c[1]}; }
Expect result_a() { return {g_tile_searcher.result_a[0], g_tile_searcher.result_a[1]}; }
Expect result_xy() { return {g_tile_searcher.result_x, g_tile_searcher.result_y}; }

// The references s and m name globals, so lambdas that capture them still work after this function
// has returned. A captured local object would be gone by the time the test runs the row.
std::vector<Case> cases() {
    TileSearcher& s = g_tile_searcher;
    WorldMap& m = g_world_map;
    return {
        // The nearest tile to stand on.
        {"standing: alone on its tile",
         [] { put_chimp(5, 1, CX, CY); },
         [&] { return s.find_free_standing_tile(5, CX, CY); },
         result_c,
         {CX, CY}},
        {"standing: taken start, north first",
         [] { put_chimp(7, 1, CX, CY); },
         [&] { return s.find_free_standing_tile(5, CX, CY); },
         result_c,
         {CX, CY - 1}},
        {"standing: north water, then east",
         [] {
             put_chimp(7, 1, CX, CY);
             flag(CX, CY - 1, TILE_WATER);
         },
         [&] { return s.find_free_standing_tile(5, CX, CY); },
         result_c,
         {CX + 1, CY}},
        {"standing: presence counts as taken",
         [&] {
             // No person is put on the northern tile, so the presence bits alone must make the
             // search pass it over and go on to the east.
             put_chimp(7, 1, CX, CY);
             m.presence_bits[tile(CX, CY - 1)] = 1;
         },
         [&] { return s.find_free_standing_tile(5, CX, CY); },
         result_c,
         {CX + 1, CY}},
        {"standing: walled in by plants",
         [] {
             put_chimp(7, 1, CX, CY);
             // Even directions are the four straight steps. Blocking just these is enough for a
             // miss although the diagonal tiles stay free, which shows that the search does not
             // spread over corners.
             for (int32_t d : {0, 2, 4, 6}) flag(CX + DIRECTION_STEPS[d].dx, CY + DIRECTION_STEPS[d].dy, TILE_PLANT);
         },
         [&] { return s.find_free_standing_tile(5, CX, CY); },
         result_c,
         {NONE, NONE}},
        {"standing: start outside the map",
         [] {},
         [&] { return s.find_free_standing_tile(5, 0, 0); },
         result_c,
         {NONE, NONE}},
        {"standing: start on the border ring",
         [] {},
         [&] { return s.find_free_standing_tile(5, 0, 200); },
         result_c,
         {NONE, NONE}},

        // The first free neighbour, in direction order.
        {"neighbour: north", [] {}, [&] { return s.free_neighbour_tile(CX, CY); }, result_c, {CX, CY - 1}},
        {"neighbour: north moat, north-east rough",
         [] {
             // Both tiles that come before east in direction order must be blocked. With
             // north-east left open the answer would be (201, 199) instead of (201, 200).
             flag(CX, CY - 1, TILE_MOAT);
             flag(CX + 1, CY - 1, TILE_ROUGH_BLOCKING);
         },
         [&] { return s.free_neighbour_tile(CX, CY); },
         result_c,
         {CX + 1, CY}},
        {"neighbour: the row's end is no tile",
         [] {},
         [&] { return s.free_neighbour_tile(2, 200); },
         result_c,
         {2, 199}},

        // A free tile of the same building.
        {"same building: east cell of the building",
         [] {
             // The tile to the north is free as well but carries no building id 3, so the search
             // has to pass it by and take the building's second cell at (201, 200).
             put_building(3, 20, 1, {{CX, CY}, {CX + 1, CY}});
             put_chimp(7, 1, CX, CY);
         },
         [&] { return s.find_free_tile_same_building(5, CX, CY); },
         result_c,
         {CX + 1, CY}},

        // A free wall tile along the wall.
        {"wall: two taken, the third free",
         [] {
             // The wall runs from x 200 to 205 with persons on 200 and 201, so 202 is the first
             // free wall tile. The open ground beside it is nearer but is no wall.
             for (int32_t x = CX; x <= CX + 5; ++x) put_wall(x, CY, 1);
             put_chimp(7, 1, CX, CY);
             put_chimp(8, 1, CX + 1, CY);
         },
         [&] { return s.find_free_wall_tile(5, CX, CY); },
         result_c,
         {CX + 2, CY}},
        {"wall: the chimp's own tile",
         [] {
             // Slot 5 is the person the search is made for, so its own presence does not make the
             // tile taken. Slot 7 on the start tile in the row above does.
             put_wall(CX, CY, 1);
             put_chimp(5, 1, CX, CY);
         },
         [&] { return s.find_free_wall_tile(5, CX, CY); },
         result_c,
         {CX, CY}},

        // A tile at the person's height in its region.
        {"unit height: north too high, east",
         [] {
             // The person stands at height 8 and the northern tile is raised to 30, so that tile
             // is refused for its height alone and east is next.
             put_chimp(9, 1, CX, CY, 8);
             set_height(CX, CY - 1, 30);
         },
         [&] { return s.find_tile_at_unit_height(9, CX, CY, 0); },
         result_c,
         {CX + 1, CY}},
        {"unit height: need free skips a person",
         [] {
             put_chimp(9, 1, CX, CY, 8);
             // The northern tile has the right height here; it is the last argument, 1, that rules
             // it out because person 4 stands there.
             put_chimp(4, 1, CX, CY - 1, 8);
         },
         [&] { return s.find_tile_at_unit_height(9, CX, CY, 1); },
         result_c,
         {CX + 1, CY}},

        // The nearest tile of a region.
        {"region: from water to land",
         [] {
             // The single water tile becomes a region apart from the land around it, so the start
             // does not match the wanted region and the search must step out to the north.
             flag(CX, CY, TILE_WATER);
             relabel();
         },
         [&] {
             // The search's outcome is judged by the coordinates alone. The fixed 1 only satisfies
             // the found check in the shared loop.
             s.find_tile_of_region_near(m.region_id[tile(CX + 3, CY)], CX, CY);
             return 1;
         },
         result_xy,
         {CX, CY - 1}},
        {"region: none near gives the start",
         [] {},
         [&] {
             // No region near the start has id 998. The search then hands back the start
             // coordinates instead of 0, 0, so a caller cannot tell a miss from the position
             // alone.
             s.find_tile_of_region_near(998, CX, CY);
             return 1;
         },
         result_xy,
         {CX, CY}},

        // The first hostile structure.
        {"hostile: an enemy wall",
         [] { put_wall(CX + 5, CY, 2); },
         [&] { return s.first_hostile_structure_near(1, 10, CX, CY); },
         result_a,
         {CX + 5, CY}},
        {"hostile: out of reach",
         [] { put_wall(CX + 5, CY, 2); },
         [&] { return s.first_hostile_structure_near(1, 3, CX, CY); },
         result_a,
         {NONE, NONE}},
        {"hostile: an allied wall is no target",
         [] { put_wall(CX + 2, CY, 1); },
         [&] { return s.first_hostile_structure_near(1, 10, CX, CY); },
         result_a,
         {NONE, NONE}},
        {"hostile: an enemy house is not entered",
         [] {
             // Tile, owner and limit are the same as in the tower row that follows. Only the
             // structure type decides: 20 is passed over, 75 is a target.
             put_building(3, 20, 2, {{CX + 2, CY}});
         },
         [&] { return s.first_hostile_structure_near(1, 10, CX, CY); },
         result_a,
         {NONE, NONE}},
        {"hostile: an enemy tower is",
         [] {
             put_building(3, 75, 2, {{CX + 2, CY}});
         },
         [&] { return s.first_hostile_structure_near(1, 10, CX, CY); },
         result_a,
         {CX + 2, CY}},

        // The engine's wall target: a wall 15 steps away beats one 5 away.
        {"engine: the farther wall",
         [&] {
             for (int32_t x : {CX + 4, CX + 14}) {
                 put_wall(x, CY, 2);
                 // A wall counts as a target only with a castle distance set. The next row leaves
                 // it out for the same near wall and expects a miss.
                 m.castle_distance[tile(x, CY)] = 1;
             }
         },
         [&] { return s.find_engine_wall_target(20, CX, CY, 2, 10, 0); },
         result_a,
         {CX + 14, CY}},
        {"engine: no castle distance, no target",
         [] { put_wall(CX + 4, CY, 2); },
         [&] { return s.find_engine_wall_target(20, CX, CY, 2, 10, 0); },
         result_a,
         {NONE, NONE}},
        {"engine: behind the cone",
         [&] {
             // The wall is as near as the one at CX + 4 and has its castle distance, so only its
             // lying to the west of the start can rule it out.
             put_wall(CX - 4, CY, 2);
             m.castle_distance[tile(CX - 4, CY)] = 1;
         },
         [&] { return s.find_engine_wall_target(20, CX, CY, 2, 10, 0); },
         result_a,
         {NONE, NONE}},

        // Water at a distance along a river.
        {"water: the fourth tile",
         [] {
             // The start tile counts as distance 0. Distance 3 along the river from x 200 is
             // therefore x 203, the fourth water tile.
             for (int32_t x = CX; x <= CX + 10; ++x) flag(x, CY, TILE_WATER);
         },
         [&] { return s.find_water_tile_at_distance(3, CX, CY); },
         result_c,
         {CX + 3, CY}},
        {"water: runs out, the last tile taken",
         [] {
             // The river has 11 tiles, so its far end is 10 steps away. Asking for 100 still
             // counts as found and gives the last tile reached, x 210.
             for (int32_t x = CX; x <= CX + 10; ++x) flag(x, CY, TILE_WATER);
         },
         [&] { return s.find_water_tile_at_distance(100, CX, CY); },
         result_c,
         {CX + 10, CY}},

        // Land beyond a moat, joined to the region.
        {"beyond moat: the far bank",
         [] {
             for (int32_t y = CY - 10; y <= CY + 10; ++y) flag(CX + 1, y, TILE_MOAT);
             relabel();
         },
         [&] {
             // The start is a moat tile and the wanted region is sampled on the land east of it.
             // The return value is folded to 0 or 1 because the shared loop compares with exactly
             // 1.
             const int32_t r = s.find_land_beyond_moat(1, g_world_map.region_id[tile(CX + 5, CY)], CX + 1, CY);
             return r != 0 ? 1 : 0;
         },
         result_xy,
         {CX + 2, CY - 1}},
    };
}

TEST(TileSearches, EveryNearestTileSearchFindsTheExpectedTileOrNone) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        flat_world();
        g_chimp_manager.clear_all_chimps();
        // put_chimp chains onto whatever head it finds. A head left over from an earlier row would
        // link the new person to a cleared slot, so the lists are emptied along with the people.
        std::fill(std::begin(g_world_map.unit_list_head), std::end(g_world_map.unit_list_head), int16_t{0});
        c.setup();
        const int32_t found = c.search();
        const Expect got = c.result();
        // A miss must also reset the result to 0, 0 and not leave the tile of an earlier search
        // behind. That pair lies outside the map, so it cannot be mistaken for a find.
        if (c.expected.x == NONE) {
            EXPECT_EQ(found, 0);
            EXPECT_EQ(got.x, 0);
            EXPECT_EQ(got.y, 0);
        } else {
            EXPECT_EQ(found, 1);
            EXPECT_EQ(got.x, c.expected.x);
            EXPECT_EQ(got.y, c.expected.y);
        }
        // The checks above are of the kind that lets the test go on after a failure, so this
        // clean-up is reached and a failed row does not leave its buildings to the next.
        clear_structure_slots();
    }
}

// Gives each test a flat map without plants and removes its buildings afterwards. People are not
// cleared here: tests that place persons call clear_all_chimps first.
class AreaTests : public ::testing::Test {
protected:
    void SetUp() override {
        flat_world();
        g_vegetation.vegetation_clear();
    }
    void TearDown() override { clear_structure_slots(); }
    TileSearcher& s = g_tile_searcher;
    WorldMap& m = g_world_map;
};

TEST_F(AreaTests, TreeTestsStopAtTreesAndCountRocksAsNone) {
    EXPECT_EQ(s.no_tree_near_seed_tile(5, CX, CY), 1);  // open land: the limit is reached
    // The id alone marks a rock; no plant record is filled in for it. Id 7 below is an index into
    // the plant table, where status and type decide whether it is a tree.
    m.plant_id[tile(CX + 2, CY)] = 2001;                // a rock
    EXPECT_EQ(s.no_tree_near_seed_tile(5, CX, CY), 1);
    EXPECT_EQ(s.no_tree_within(5, CX, CY), 1);
    m.plant_id[tile(CX + 3, CY)] = 7;
    g_vegetation.plants[7].status = 2;
    g_vegetation.plants[7].type = 2;  // a tree
    EXPECT_EQ(s.no_tree_near_seed_tile(5, CX, CY), 0);
    EXPECT_EQ(s.no_tree_within(5, CX, CY), 0);
    // The tree stands 3 steps east, so a limit of 5 reaches it and a limit of 2 does not.
    EXPECT_EQ(s.no_tree_within(2, CX, CY), 1);  // out of the limit
    g_vegetation.plants[7].type = 5;            // a shrub is no tree
    EXPECT_EQ(s.no_tree_near_seed_tile(5, CX, CY), 1);
}

TEST_F(AreaTests, SeedTestReturnsZeroInAnEnclosedAreaWithoutTrees) {
    // Closes a ring of 16 water tiles around a 3 by 3 patch of land. The seed test cannot leave
    // the patch and runs out before its limit, which it answers with 0, the same as for a tree.
    for (int32_t d = -2; d <= 2; ++d) {
        flag(CX + d, CY - 2, TILE_WATER), flag(CX + d, CY + 2, TILE_WATER);
        flag(CX - 2, CY + d, TILE_WATER), flag(CX + 2, CY + d, TILE_WATER);
    }
    EXPECT_EQ(s.no_tree_near_seed_tile(10, CX, CY), 0);
    EXPECT_EQ(s.no_tree_within(10, CX, CY), 1);  // water does not stop the plain test
}

TEST_F(AreaTests, StructureTestsTellTeamsAndTypes) {
    // Both pits lie 3 steps away, well within either limit. The first test passes over both types,
    // while the second passes over type 67 only and so reports the ditch.
    put_building(3, 67, 2, {{CX + 3, CY}});  // an enemy killing pit
    put_building(4, 68, 2, {{CX, CY + 3}});  // an enemy pitch ditch
    EXPECT_EQ(s.enemy_structure_within_12(1, CX, CY), 0);
    EXPECT_EQ(s.enemy_structure_within(1, CX, CY, 10), 1);  // only killing pits are excepted there
    // An ordinary enemy building 11 steps away is still within the fixed limit of 12. Asked for
    // lord 2 the same map gives 0, since all three structures are its own.
    put_building(5, 20, 2, {{CX + 11, CY}});
    EXPECT_EQ(s.enemy_structure_within_12(1, CX, CY), 1);
    EXPECT_EQ(s.enemy_structure_within_12(2, CX, CY), 0);  // its own
    EXPECT_EQ(s.signpost_within(CX, CY, 10), 0);
    put_building(6, 52, 1, {{CX - 4, CY - 4}});
    EXPECT_EQ(s.signpost_within(CX, CY, 6), 1);  // diagonal steps: 4 away
    EXPECT_EQ(s.signpost_within(CX, CY, 4), 0);  // a limit of r reaches r - 1 steps
}

TEST_F(AreaTests, CastleDistanceRules) {
    g_world_map.placement_reason = 0;
    EXPECT_EQ(s.no_own_castle_within(1, CX, CY, 10), 1);
    EXPECT_EQ(g_world_map.placement_reason, PLACEMENT_TOO_FAR_FROM_CASTLE);
    // A wall is a castle part but no keep. It satisfies the castle test at 5 steps while the keep
    // test goes on refusing until the type 40 building is placed.
    put_wall(CX + 5, CY, 1);
    EXPECT_EQ(s.no_own_castle_within(1, CX, CY, 10), 0);
    EXPECT_EQ(s.no_own_keep_within(1, CX, CY, 10), 1);
    put_building(3, 40, 1, {{CX - 5, CY}});
    EXPECT_EQ(s.no_own_keep_within(1, CX, CY, 10), 0);
    // Enemy castle parts only, with radius2 = -1.
    EXPECT_EQ(s.breaks_castle_distance_rule(1, CX, CY, 10, -1, -1), 0);
    // The enemy wall is 6 steps south, inside a radius of 10 and outside one of 3. The two -1
    // values leave out the tests for the lord's own castle parts and keep.
    put_wall(CX, CY + 6, 2);
    EXPECT_EQ(s.breaks_castle_distance_rule(1, CX, CY, 10, -1, -1), 1);
    EXPECT_EQ(s.breaks_castle_distance_rule(1, CX, CY, 3, -1, -1), 0);
    // Far from an own castle part, near the own keep: allowed.
    EXPECT_EQ(s.breaks_castle_distance_rule(1, CX + 30, CY, 3, 5, 40), 0);
    // From x 230 the own wall at 205 is 25 steps away and the keep at 195 is 35. Castle radius 5
    // misses the wall in both calls, so the keep radius decides: 40 reaches it, 10 does not.
    EXPECT_EQ(s.breaks_castle_distance_rule(1, CX + 30, CY, 3, 5, 10), 1);
}

// The rule answers as its three floods told one after the other would: the
// enemy test over four directions, then own castle parts, then own keeps.
TEST_F(AreaTests, CastleDistanceRuleAgreesWithItsThreeTests) {
    // The fixed seed makes every run build the same layouts, so a round number in a failure
    // message is enough to reproduce it. Adding or moving a draw changes all layouts after it.
    uint32_t seed = 12345;
    auto next = [&](int32_t n) {
        // Unsigned arithmetic wraps without undefined behaviour. The upper 16 bits are used,
        // giving a value from 0 to n - 1, so n must be positive.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(n));
    };
    // Each row holds the enemy radius, the own castle radius and the own keep radius, in that
    // order.
    const int32_t radii[][3] = {{10, 10, 10}, {7, 2, 30}, {12, 4, 9}, {5, 20, 3}, {30, 30, 30}, {0, 6, 6}};
    int32_t refusals = 0, enemy_refusals = 0;
    for (int32_t round = 0; round < 24; ++round) {
        flat_world();
        clear_structure_slots();
        // A few castle parts of lords 1 and 2, a keep, walls, a moat and a
        // line of water near a start that sometimes lies beside the border.
        const int32_t cx = round % 3 == 0 ? 8 + next(6) : CX, cy = CY;
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t bx = cx + next(41) - 20, by = cy + next(41) - 20;
            if (tile_at(bx, by) < 0 || !tile_exists(bx, by)) continue;
            const int32_t owner = 1 + next(2);
            const int32_t type = next(2) == 0 ? 41 : 76;
            // Rounds 1, 5, 9 and so on drop the buildings of lord 2, so that the enemy test does
            // not settle every layout and the own castle and keep tests get their turn.
            if (round % 4 != 1 || owner == 1) put_building(3 + k, type, owner, {{bx, by}});
        }
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t wx = cx + next(31) - 15, wy = cy + next(31) - 15;
            if (tile_at(wx, wy) >= 0 && tile_exists(wx, wy) && next(3) == 0) put_wall(wx, wy, 1 + next(2));
        }
        for (int32_t d = -6; d <= 6; ++d)
            if (tile_exists(cx + 3, cy + d)) flag(cx + 3, cy + d, TILE_WATER);
        for (const auto& r : radii) {
            SCOPED_TRACE(testing::Message() << "round " << round << " radii " << r[0] << "," << r[1] << "," << r[2]);
            m.placement_reason = 0;
            // spreads is a running count, so only differences mean anything. Take the starting
            // value before the first of the separate calls.
            const int32_t spreads = s.spreads;
            int32_t expected = s.breaks_castle_distance_rule(1, cx, cy, r[0], -1, -1);
            enemy_refusals += expected;
            // Own parts are asked about only when no enemy part refused, and the keep only when no
            // own castle part is in reach. Refusal thus means an enemy part near, or neither an
            // own part nor an own keep near.
            if (expected == 0) {
                expected = s.no_own_castle_within(1, cx, cy, r[1]);
                if (expected == 1) expected = s.no_own_keep_within(1, cx, cy, r[2]);
            }
            const int32_t expected_reason = m.placement_reason;
            const int32_t expected_spreads = s.spreads - spreads;
            m.placement_reason = 0;
            const int32_t before = s.spreads;
            EXPECT_EQ(s.breaks_castle_distance_rule(1, cx, cy, r[0], r[1], r[2]), expected);
            EXPECT_EQ(m.placement_reason, expected_reason);
            // Equal differences show that the combined call floods as often as the separate ones,
            // so it stops at the same point and does not merely reach the same answer.
            EXPECT_EQ(s.spreads - before, expected_spreads);
            refusals += expected;
        }
    }
    // The fixtures reach both answers and both kinds of refusal.
    EXPECT_GT(refusals, 0);
    EXPECT_GT(enemy_refusals, 0);
    // There are 24 rounds with 6 radius rows, 144 answers of 0 or 1. Fewer refusals than that
    // means at least one place was allowed.
    EXPECT_LT(refusals, 24 * 6);
}

TEST_F(AreaTests, EdgePointsAreTilesBesideTheBorder) {
    const int32_t n = s.collect_edge_points(2, 100, 5, 200);
    EXPECT_GT(n, 0);
    EXPECT_LE(n, EDGE_POINTS_PER_ENTRY);
    EXPECT_EQ(g_spaced_points.edge_point_count, n);
    for (int32_t i = 0; i < n; ++i) {
        const EdgePoint p = edge_point(2, i);
        ASSERT_EQ(p.tile, tile(p.x, p.y));
        bool beside = false;
        for (int32_t d : {0, 2, 4, 6}) {
            // tile_at gives a negative value off the map, so the index is tested before tile_flags
            // is read. Only the four straight neighbours count as beside the border.
            const int32_t nb = tile_at(p.x + DIRECTION_STEPS[d].dx, p.y + DIRECTION_STEPS[d].dy);
            beside = beside || (nb >= 0 && (m.tile_flags[nb] & TILE_BORDER_MASK) != 0);
        }
        EXPECT_TRUE(beside) << p.x << "," << p.y;
    }
    // result_b is indexed by entry slot and keeps the tile of the last point collected for it.
    EXPECT_EQ(s.result_b[2], edge_point(2, n - 1).tile);
    // Far from the border, a small radius finds nothing.
    EXPECT_EQ(s.collect_edge_points(2, 5, CX, CY), 0);
    EXPECT_EQ(s.collect_edge_points(9, 100, 5, 200), 0);  // no such entry slot
}

TEST_F(AreaTests, EnemyUnitsAndThreat) {
    g_chimp_manager.clear_all_chimps();
    put_chimp(10, 2, CX + 3, CY);
    put_chimp(11, 1, CX - 2, CY);
    EXPECT_EQ(s.enemy_unit_within(1, CX, CY, 5), 1);
    // The enemy is exactly 3 steps away and a limit of 3 does not reach it. For lord 2 below, the
    // enemy is person 11 at 2 steps.
    EXPECT_EQ(s.enemy_unit_within(1, CX, CY, 3), 0);
    EXPECT_EQ(s.enemy_unit_within(2, CX, CY, 4), 1);
    s.sum_unit_threat_in_reach(1, 0, 0, tile(CX, CY), 5);
    // The threat table is indexed by lord, and one call fills the entries of the asking lord and
    // of its enemy.
    EXPECT_EQ(s.threat[1], 1);
    EXPECT_EQ(s.threat[2], 10);
    s.sum_unit_threat_in_reach(1, 2, 0, tile(CX, CY), 5);
    EXPECT_EQ(s.threat[1], 2);
    EXPECT_EQ(s.threat[2], 11);  // nearer
}

TEST_F(AreaTests, PersonsOnBuildingsAndWallTops) {
    g_chimp_manager.clear_all_chimps();
    put_building(3, 20, 1, {{CX, CY}, {CX + 1, CY}, {CX + 2, CY}, {CX, CY + 1}, {CX + 1, CY + 1}, {CX + 2, CY + 1}});
    put_chimp(9, 1, CX, CY);
    put_chimp(8, 1, CX + 2, CY);  // a taken cell
    int32_t x = 0, y = 0;
    // The cells span x 200 to 202 and y 200 to 201. Toward x 240 the best cell, (202, 200), is
    // taken by person 8, so the one below it wins. Person 9's own cell does not count as taken,
    // which the westward call shows.
    EXPECT_EQ(s.nearest_spot_on_building_toward(3, 9, CX + 40, CY, x, y), 1);
    EXPECT_EQ(x, CX + 2);
    EXPECT_EQ(y, CY + 1);  // the free cell nearest the target
    EXPECT_EQ(s.nearest_spot_on_building_toward(3, 9, CX - 40, CY, x, y), 1);
    EXPECT_EQ(x, CX);
    EXPECT_EQ(y, CY);  // the person's own tile

    // A raised wall block: its top is a region of its own.
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            flag(CX + 20 + dx, CY + dy, TILE_WALL);
            m.height[tile(CX + 20 + dx, CY + dy)] = 40;
        }
    // Must follow the flags and heights of the whole block, because the top test depends on the
    // raised tiles having become a separate region.
    relabel();
    // Stands at z 40, the height of the block. Person 9 is on a building too, but at ground level,
    // and is therefore not on a top.
    put_chimp(10, 1, CX + 20, CY, 40);
    EXPECT_EQ(s.unit_is_on_structure_top(10), 1);
    EXPECT_EQ(s.unit_is_on_structure_top(9), 0);
    EXPECT_EQ(s.unit_is_on_structure_top(77), 0);  // no such person
}

TEST_F(AreaTests, SpacedPointsKeepTheirDistance) {
    // The picker works on what the latest flood left in the searcher, so the flood has to come
    // first. Its start tile becomes point 0.
    s.flood_avoiding_units(CX, CY, -1, -1, 3000, FLOOD_FRESH);
    s.pick_spaced_points_60();
    const SpacedPointTables& p = g_spaced_points;
    // Stops the test here if there is only the start point, as the loop below would then check
    // nothing.
    ASSERT_GT(p.point_count, 1);
    EXPECT_EQ(p.points[0].x, CX);
    EXPECT_EQ(p.points[0].y, CY);
    for (int32_t i = 1; i < p.point_count; ++i)
        EXPECT_GT(std::max(std::abs(p.points[i].x - CX), std::abs(p.points[i].y - CY)), 2);
    s.flood_avoiding_units(CX, CY, -1, -1, 100000, FLOOD_FRESH);
    s.pick_spaced_lord_points(3);
    EXPECT_EQ(p.lord_point_count[3], SPACED_LORD_POINTS);
}

// Every entry slot gets its own list, slot 0 (where invasions enter) as
// well as the last; a slot outside the table writes nothing.
TEST_F(AreaTests, SpacedLordPointsFillEveryEntrySlot) {
    SpacedPointTables& p = g_spaced_points;
    for (const int32_t entry : {0, 1, 8}) {
        SCOPED_TRACE(entry);
        // Empties all lists so that the counts checked below come from this one call, including
        // the zeros of the other slots.
        p = SpacedPointTables{};
        s.flood_avoiding_units(CX, CY, -1, -1, 100000, FLOOD_FRESH);
        s.pick_spaced_lord_points(entry);
        EXPECT_EQ(p.lord_point_count[entry], 40);
        EXPECT_EQ(p.lord_points[entry][0].x, CX);  // the flood's start comes first
        EXPECT_EQ(p.lord_points[entry][0].y, CY);
        for (int32_t other = 0; other < 9; ++other)
            if (other != entry) {
                EXPECT_EQ(p.lord_point_count[other], 0);
            }
    }
    // The table has slots 0 to 8, so these are the nearest values outside it on either side.
    for (const int32_t entry : {-1, 9}) {
        p = SpacedPointTables{};
        s.flood_avoiding_units(CX, CY, -1, -1, 100000, FLOOD_FRESH);
        s.pick_spaced_lord_points(entry);
        for (int32_t other = 0; other < 9; ++other) EXPECT_EQ(p.lord_point_count[other], 0);
    }
}

// A map object or missile of a lord on a tile, first in the tile's list; the
// tile shows map objects (appearance bit 0x1000).
void put_missile(int32_t slot, int32_t owner, int32_t kind, int32_t x, int32_t y, int32_t state = 2) {
    Missile& mi = g_missile_table.slots[slot];
    mi = Missile{};
    mi.state = static_cast<int16_t>(state);
    mi.kind = static_cast<int16_t>(kind);
    mi.owner = static_cast<int16_t>(owner);
    mi.tile_index = tile(x, y);
    // As with persons, the old head is saved before the new one is written, so the missile placed
    // last is met first when the list is walked.
    mi.next_on_tile = g_world_map.missile_list_head[mi.tile_index];
    g_world_map.missile_list_head[mi.tile_index] = static_cast<int16_t>(slot);
    g_world_map.appearance_bits[mi.tile_index] |= 0x1000;
}

// Adds an empty missile table to the area fixture and restores the game mode, a global that the
// clearing test changes. The base class is set up first and torn down last.
class LodgedMissiles : public AreaTests {
protected:
    void SetUp() override {
        AreaTests::SetUp();
        missile_table_reset();
        mode_before = g_game_facts.game_mode;
    }
    void TearDown() override {
        missile_table_reset();
        // The tile heads are emptied together with the table; otherwise they would go on naming
        // slots that no longer hold a missile.
        std::fill(std::begin(m.missile_list_head), std::end(m.missile_list_head), int16_t{0});
        g_game_facts.game_mode = mode_before;
        AreaTests::TearDown();
    }
    int32_t mode_before = 0;
};

TEST_F(LodgedMissiles, FindsThePlayersObjectsWithinTheRadius) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        int32_t radius;
        int32_t found;
    };
    const Case cases[] = {
        {"an arrow 3 steps east", [] { put_missile(4, 1, 12, CX + 3, CY); }, 4, 1},
        {"4 steps is beyond radius 4", [] { put_missile(4, 1, 12, CX + 4, CY); }, 4, 0},
        {"the same arrow with radius 5", [] { put_missile(4, 1, 12, CX + 4, CY); }, 5, 1},
        {"straight steps only: 2 by 2 is 4 away", [] { put_missile(4, 1, 10, CX + 2, CY + 2); }, 4, 0},
        {"on the start tile", [] { put_missile(4, 1, 15, CX, CY); }, 1, 1},
        {"another lord's", [] { put_missile(4, 2, 12, CX + 1, CY); }, 4, 0},
        {"a fire is no lodged object", [] { put_missile(4, 1, MISSILE_KIND_FIRE, CX + 1, CY); }, 4, 0},
        {"a flying kind is none", [] { put_missile(4, 1, 16, CX + 1, CY); }, 4, 0},
        {"second in the tile's list",
         [] {
             // Placing 4 and then 5 gives the list 5, 4, 0. The search has to walk past lord 2's
             // missile to find that of lord 1.
             put_missile(4, 1, 13, CX, CY + 2);
             put_missile(5, 2, 13, CX, CY + 2);
         },
         4, 1},
        {"a free slot ends the list",
         [] {
             put_missile(4, 1, 13, CX, CY + 2);
             // State 0 marks slot 5 as free. It is first in the list, so the walk ends there and
             // never reaches slot 4, although that one would match.
             put_missile(5, 2, 13, CX, CY + 2, 0);
         },
         4, 0},
        {"a chain that loops ends",
         [] {
             put_missile(4, 2, 13, CX, CY + 2);
             put_missile(5, 2, 13, CX, CY + 2);
             // Makes the list run 5, 4, 5 without an end. Neither missile belongs to lord 1, so
             // the search can finish only by bounding its walk.
             g_missile_table.slots[4].next_on_tile = 5;
         },
         4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        missile_table_reset();
        std::fill(std::begin(m.missile_list_head), std::end(m.missile_list_head), int16_t{0});
        c.setup();
        const int32_t spreads = s.spreads;
        EXPECT_EQ(s.find_or_clear_lodged_missiles(1, CX, CY, c.radius, LODGED_FIND), c.found);
        // A single call costs exactly one spread, whether or not it finds something.
        EXPECT_EQ(s.spreads, spreads + 1);
        // Finding removes nothing.
        for (int32_t i = 1; i < 8; ++i) EXPECT_NE(g_missile_table.slots[i].state, 3);
    }
    EXPECT_EQ(s.find_or_clear_lodged_missiles(1, 0, 0, 4, LODGED_FIND), 0);  // no tile
}

TEST_F(LodgedMissiles, ClearingDropsEachTileAndRefundsPlacedObjectsInTheScenarioEditor) {
    g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
    LordRecord* local = g_lords_state.lord(g_net_session.local_slot);
    ASSERT_NE(local, nullptr);
    // The lord's record outlives the test, so its gold is kept here and put back at the end.
    const int32_t gold_before = local->start_goods[GOOD_GOLD];
    local->start_goods[GOOD_GOLD] = 100;
    int32_t stone = 0, gold = 0;
    // The cost comes back through the two reference arguments. Only the gold matters here: it is
    // the refund expected for one placed object of kind 14.
    g_structure_table.build_code_cost(148, stone, gold);

    put_missile(4, 1, 14, CX + 1, CY);     // refunded
    put_missile(5, 1, 14, CX - 2, CY, 3);  // already falling: no refund
    put_missile(6, 2, 14, CX - 2, CY);     // another lord's: falls with the tile, no refund
    put_missile(7, 1, 12, CX, CY + 3);
    put_missile(8, 2, 12, CX, CY - 3);  // a tile holding only another lord's: stays
    put_missile(9, 1, 14, CX + 6, CY);  // out of reach
    // Radius 4 reaches 3 steps. The tile at CX - 2 falls as a whole because it holds an object of
    // lord 1, yet of all the fallen objects only slot 4 pays back, giving 100 plus one cost.
    EXPECT_EQ(s.find_or_clear_lodged_missiles(1, CX, CY, 4, LODGED_CLEAR), 1);
    EXPECT_EQ(local->start_goods[GOOD_GOLD], 100 + gold);
    for (int32_t i : {4, 5, 6, 7}) EXPECT_EQ(g_missile_table.slots[i].state, 3) << i;
    EXPECT_EQ(g_missile_table.slots[8].state, 2);
    EXPECT_EQ(g_missile_table.slots[9].state, 2);
    // A cleared tile must lose its appearance bit too, while the tile of lord 2's untouched object
    // keeps it.
    EXPECT_EQ(m.appearance_bits[tile(CX + 1, CY)] & 0x1000, 0);
    EXPECT_NE(m.appearance_bits[tile(CX, CY - 3)] & 0x1000, 0);

    // Outside the scenario editor nothing is refunded.
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    // Same kind and owner as the refunded object, 2 straight steps away, so only the game mode can
    // explain the unchanged gold.
    put_missile(10, 1, 14, CX + 1, CY + 1);
    EXPECT_EQ(s.find_or_clear_lodged_missiles(1, CX, CY, 4, LODGED_CLEAR), 1);
    EXPECT_EQ(local->start_goods[GOOD_GOLD], 100 + gold);
    EXPECT_EQ(g_missile_table.slots[10].state, 3);
    // Lord 2's remaining object is 3 steps north, and a radius of 2 reaches just 1 step.
    EXPECT_EQ(s.find_or_clear_lodged_missiles(2, CX, CY, 2, LODGED_CLEAR), 0);  // nothing of lord 2 that near
    local->start_goods[GOOD_GOLD] = gold_before;
}

}  // namespace
}  // namespace vk
