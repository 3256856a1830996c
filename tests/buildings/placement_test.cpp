// The placement rules: results and reasons of `check_placement`, its
// enemy tests against the rules' cell-by-cell reading, and the refusals of
// `place_building` that must leave the world as it was.
#include "buildings/entrances.h"
#include "buildings/footprints.h"
#include "buildings/placement_fixture.h"
#include "world/terrain_textures.h"
#include "buildings/stamps.h"
#include "world/moat_tiles.h"
#include "world/pitch_ditches.h"
#include "world/map_passes.h"
#include "world/tile_searcher.h"
#include "world/tile_searches.h"

#include "support/printed_lists.h"

#include <algorithm>
#include <set>
#include <vector>

#include <utility>

namespace vk {
namespace {

using Answer = std::pair<int32_t, int32_t>;  // result, reason

class CheckPlacementTest : public test::PlacementTest {};

TEST_F(CheckPlacementTest, OpenGroundIsAcceptedAndTheVariantIsReset) {
    m.placement_variant = 6;
    EXPECT_EQ(check(51, 150, 150), (Answer{PLACEMENT_OK, 0}));
    EXPECT_EQ(m.placement_variant, PLACEMENT_NO_VARIANT);
    // The siege platform's code answers at once.
    test::flag(150, 150, TILE_WATER);
    m.placement_result = 1;
    check_placement(1, 150, 150, BUILD_CODE_SIEGE_PLATFORM, 4);
    EXPECT_EQ(m.placement_result, PLACEMENT_OK);
}

TEST_F(CheckPlacementTest, BorderAnswersOutsideEvenAfterARefusedCell) {
    // The easternmost 3x3 at row 199 that stays inside the rings.
    auto inside = [&](int32_t x, int32_t y) {
        for (int32_t i = 0; i < 9; ++i) {
            const int32_t t = tile_at(x + i % 3, y + i / 3);
            if (t < 0 || (m.tile_flags[t] & TILE_BORDER_MASK) != 0) return false;
        }
        return true;
    };
    int32_t x = 200;
    while (inside(x + 1, 199)) ++x;
    ASSERT_GT(x, 300);
    test::flag(x + 1, 199, TILE_WATER);  // cell 0 of the next footprint, refused first
    EXPECT_EQ(check(51, x + 1, 199).first, PLACEMENT_OUTSIDE);
    EXPECT_EQ(check(51, x - 1, 199).first, PLACEMENT_BLOCKED);  // inside the rings: only the water
}

TEST_F(CheckPlacementTest, QuarryIronMineAndPitchDiggerNeedTheirLand) {
    // Quarry (6x6): 23 stone cells are refused without a reason, 24 pass.
    for (int32_t i = 0; i < 23; ++i) test::flag(150 + i % 6, 150 + i / 6, TILE_STONE);
    EXPECT_EQ(check(BUILD_CODE_QUARRY, 150, 150), (Answer{PLACEMENT_BLOCKED, 0}));
    test::flag(155, 153, TILE_STONE);
    EXPECT_EQ(check(BUILD_CODE_QUARRY, 150, 150), (Answer{PLACEMENT_OK, 0}));
    // Stone land refuses other buildings.
    EXPECT_EQ(check(51, 150, 150).first, PLACEMENT_BLOCKED);

    // Iron mine (4x4): 11 iron cells refused with reason 5, 12 pass.
    for (int32_t i = 0; i < 11; ++i) test::flag(170 + i % 4, 150 + i / 4, TILE_IRON);
    EXPECT_EQ(check(BUILD_CODE_IRON_MINE, 170, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_IRON}));
    test::flag(173, 152, TILE_IRON);
    EXPECT_EQ(check(BUILD_CODE_IRON_MINE, 170, 150), (Answer{PLACEMENT_OK, 0}));

    // Pitch digger (4x4): wholly on pitch sites, with one pitch-ground cell.
    for (int32_t i = 0; i < 16; ++i) test::flag(190 + i % 4, 150 + i / 4, TILE_MARSH);
    EXPECT_EQ(check(BUILD_CODE_PITCH_DIGGER, 190, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_PITCH}));
    test::flag(191, 151, TILE_PITCH_GROUND);
    EXPECT_EQ(check(BUILD_CODE_PITCH_DIGGER, 190, 150), (Answer{PLACEMENT_OK, 0}));
    m.tile_flags[test::tile(193, 153)] &= ~TILE_MARSH;
    EXPECT_EQ(check(BUILD_CODE_PITCH_DIGGER, 190, 150), (Answer{PLACEMENT_BLOCKED, 0}));
}

TEST_F(CheckPlacementTest, LaterStoresMustAdjoinOneOfTheirKind) {
    debug_free_build = 1;
    // The first granary stands anywhere.
    EXPECT_EQ(check(BUILD_CODE_GRANARY, 150, 150), (Answer{PLACEMENT_OK, 0}));
    const int32_t first = place(BUILD_CODE_GRANARY, 150, 150);
    ASSERT_GT(first, 0);
    live(first);
    EXPECT_EQ(check(BUILD_CODE_GRANARY, 170, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_GRANARY}));
    EXPECT_EQ(check(BUILD_CODE_GRANARY, 154, 150), (Answer{PLACEMENT_OK, 0}));  // touching its east side
    // An armoury is not limited by granaries.
    EXPECT_EQ(check(BUILD_CODE_ARMOURY, 170, 150), (Answer{PLACEMENT_OK, 0}));
    // With eight empty granaries the next is refused without a reason.
    for (int32_t k = 0; k < 7; ++k) live(building(BUILDING_GRANARY, 1, 100 + 5 * k, 120, 4));
    EXPECT_EQ(check(BUILD_CODE_GRANARY, 154, 150), (Answer{PLACEMENT_BLOCKED, 0}));
    // A second goods yard: reason 3 unless it adjoins a pile.
    const int32_t yard = place(BUILD_CODE_GOODS_YARD, 150, 170);
    ASSERT_GT(yard, 0);
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (table.slots[i].type == BUILDING_GOODS_YARD) live(i);
    EXPECT_EQ(check(BUILD_CODE_GOODS_YARD, 170, 170), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_GOODS_YARD}));
    EXPECT_EQ(check(BUILD_CODE_GOODS_YARD, 155, 170), (Answer{PLACEMENT_OK, 0}));
}

// 32 empty goods-yard piles are as many as a lord may have: the next yard is
// refused without a reason; once one pile holds a good, 31 are empty and the
// yard beside the first may stand.
TEST_F(CheckPlacementTest, ThirtyTwoEmptyGoodsYardPilesRefuseTheNextYard) {
    debug_free_build = 1;
    const int32_t first = place(BUILD_CODE_GOODS_YARD, 150, 150);
    ASSERT_GT(first, 0);
    int32_t piles = 0;
    for (int32_t i = 1; i < STRUCTURE_SLOTS; ++i)
        if (table.slots[i].type == BUILDING_GOODS_YARD) {
            live(i);
            ++piles;
        }
    ASSERT_GT(piles, 0);
    EXPECT_EQ(check(BUILD_CODE_GOODS_YARD, 155, 150), (Answer{PLACEMENT_OK, 0}));
    for (int32_t k = piles; k < 31; ++k)
        live(building(BUILDING_GOODS_YARD, 1, 100 + 3 * (k % 10), 110 + 3 * (k / 10), 1));
    EXPECT_EQ(table.count_empty_structures(1, BUILDING_GOODS_YARD), 31);
    EXPECT_EQ(check(BUILD_CODE_GOODS_YARD, 155, 150), (Answer{PLACEMENT_OK, 0})) << "31 empty piles";
    live(building(BUILDING_GOODS_YARD, 1, 130, 140, 1));
    EXPECT_EQ(check(BUILD_CODE_GOODS_YARD, 155, 150), (Answer{PLACEMENT_BLOCKED, 0})) << "32 empty piles";
    table.slots[first].stock[GOOD_WOOD] = 1;
    table.recount_structure_load(first);
    EXPECT_EQ(check(BUILD_CODE_GOODS_YARD, 155, 150), (Answer{PLACEMENT_OK, 0}));
    debug_free_build = 0;
}

// The farms' ground: the wheat, hops and apple farms stand on ground up to
// 32 high, on a slope of more than the 12 other buildings take (their
// tolerance is 80, more than that height allows); the cattle farm stands up
// to 132 high, on a slope of 12 at most.
TEST_F(CheckPlacementTest, FarmsStandByTheirHeightLimitsAndSlopes) {
    auto ground = [](int32_t code, int32_t x, int32_t y, int32_t h, int32_t top) {
        const int32_t n = footprint_side_of_code(code);
        for (int32_t i = 0; i < n * n; ++i) test::set_height(x + i % n, y + i / n, h);
        test::set_height(x + n - 1, y + n - 1, top);
    };
    struct Case {
        int32_t code, ground, top, result, height_reason;
    };
    const Case cases[] = {
        {BUILD_CODE_WHEAT_FARM, 8, 32, PLACEMENT_OK, 0},
        {BUILD_CODE_WHEAT_FARM, 8, 33, PLACEMENT_BLOCKED, HEIGHT_REASON_WHEAT},
        {BUILD_CODE_HOPS_FARM, 8, 32, PLACEMENT_OK, 0},
        {BUILD_CODE_APPLE_FARM, 8, 32, PLACEMENT_OK, 0},
        {BUILD_CODE_APPLE_FARM, 8, 33, PLACEMENT_BLOCKED, HEIGHT_REASON_APPLES},
        {BUILD_CODE_CATTLE_FARM, 132, 132, PLACEMENT_OK, 0},
        {BUILD_CODE_CATTLE_FARM, 132, 133, PLACEMENT_BLOCKED, HEIGHT_REASON_CATTLE},
        {BUILD_CODE_CATTLE_FARM, 100, 112, PLACEMENT_OK, 0},
        {BUILD_CODE_CATTLE_FARM, 100, 113, PLACEMENT_BLOCKED, 0},
        {51, 8, 20, PLACEMENT_OK, 0},  // a woodcutter's hut: a slope of 12
        {51, 8, 21, PLACEMENT_BLOCKED, 0},
    };
    for (const Case& c : cases) {
        ground(c.code, 150, 150, c.ground, c.top);
        const Answer a = check(c.code, 150, 150);
        EXPECT_EQ(a.first, c.result) << c.code << " on " << c.ground << " up to " << c.top;
        EXPECT_EQ(m.height_reason, c.height_reason) << c.code << " on " << c.ground << " up to " << c.top;
    }
}

TEST_F(CheckPlacementTest, EnemiesWithinTheRadiusAndTheSignpostOverridingThem) {
    // A 3x3 at (150, 150); the flood counts its start as 1, so an enemy 29
    // steps from the nearest cell lies within radius 30, one 30 steps not.
    person(10, PERSON_ARCHER, 2, 182, 151);
    EXPECT_EQ(check(51, 150, 150), (Answer{PLACEMENT_OK, 0}));
    person(11, PERSON_ARCHER, 2, 181, 151);
    EXPECT_EQ(check(51, 150, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR}));
    // A networked game looks only 15 steps out; an own person never counts.
    g_net_session.networked = 1;
    EXPECT_EQ(check(51, 150, 150), (Answer{PLACEMENT_OK, 0}));
    g_net_session.networked = 0;
    EXPECT_EQ(check(51, 150, 150, 2), (Answer{PLACEMENT_OK, 0}));
    // The editors run no unit test.
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    EXPECT_EQ(check(51, 150, 150), (Answer{PLACEMENT_OK, 0}));
    g_game_facts.game_mode = GAME_MODE_MILITARY;

    // A signpost within the exclusion radius + 5 of the corner: reason 21,
    // also with the enemy near.
    live(building(BUILDING_SIGNPOST, 3, 150, 145, 1));  // five steps from the corner
    EXPECT_EQ(check(51, 150, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR}));
    lords.game.exclusion_radius = 1;
    EXPECT_EQ(check(51, 150, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_EXCLUSION}));
    // An enemy building two steps away refuses with 17.
    lords.game.exclusion_radius = 0;
    g_world_map.unit_list_head[test::tile(181, 151)] = 0;
    live(building(1, 2, 153, 151, 1));  // one step east of the footprint
    EXPECT_EQ(check(51, 150, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR}));
}

// A networked game refuses for an enemy unit within 15 steps instead of 30.
TEST_F(CheckPlacementTest, ANetworkedGameRefusesForAnEnemyUnitWithinFifteenSteps) {
    g_net_session.networked = 1;
    // steps east of the nearest cell (152, 151) of the 3x3 at (150, 150),
    // refused; the farther person comes first, as both stay.
    const struct {
        int32_t steps;
        bool refused;
    } cases[] = {{15, false}, {14, true}};
    int32_t id = 10;
    for (const auto& c : cases) {
        person(id++, PERSON_ARCHER, 2, 152 + c.steps, 151);
        const Answer expected =
            c.refused ? Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR} : Answer{PLACEMENT_OK, 0};
        EXPECT_EQ(check(51, 150, 150), expected) << c.steps;
    }
    g_net_session.networked = 0;
}

// Only the tunnel entrance (57) and the tunnel construction (66) skip the
// enemy tests; the ruins of fallen towers (115-119, by their towers' sides)
// are of the default group: enemy units within 30 tiles refuse them with
// 17, a signpost within the exclusion radius + 5 with 21, an enemy
// building within 2 with 17.
TEST_F(CheckPlacementTest, OnlyTheTunnelCodesSkipTheEnemyTests) {
    struct Case {
        int32_t code, side;
        bool tested;
    };
    const Case cases[] = {{115, 2, true}, {116, 4, true}, {117, 5, true}, {118, 6, true},
                          {119, 6, true}, {57, 4, false}, {66, 4, false}};
    auto answer = [&](const Case& c) {
        m.placement_reason = 0;
        check_placement(1, 150, 150, c.code, c.side);
        return Answer{m.placement_result, m.placement_reason};
    };
    const Answer near{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR};
    const Answer excluded{PLACEMENT_BLOCKED, PLACEMENT_REASON_EXCLUSION};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        fresh_world();
        table.clear_structure_slots();
        // A tunnel construction needs a building of another team near: lord
        // 2's tower, 20 tiles west.
        live(building(BUILDING_TOWER_2, 2, 130, 150, 1));
        const Answer open = answer(c);
        ASSERT_EQ(open, (Answer{PLACEMENT_OK, 0}));
        // An enemy archer 20 tiles east.
        person(10, PERSON_ARCHER, 2, 175, 151);
        EXPECT_EQ(answer(c), c.tested ? near : open);
        g_world_map.unit_list_head[test::tile(175, 151)] = 0;
        // A signpost five steps north of the corner, within the exclusion
        // radius 1 + 5 (the flood counts its start as 1).
        const int32_t post = building(BUILDING_SIGNPOST, 3, 150, 145, 1);
        live(post);
        lords.game.exclusion_radius = 1;
        EXPECT_EQ(answer(c), c.tested ? excluded : open);
        lords.game.exclusion_radius = 0;
        table.slots[post] = Structure{};
        // An enemy house just west of the footprint.
        live(building(1, 2, 149, 150, 1));
        EXPECT_EQ(answer(c), c.tested ? near : open);
    }
}

// The enemy-test groups of the build codes, each bound of each run asked: in a
// networked-style game (multiplayer mode) with no castle of one's own, only
// the castle group's codes are refused for want of the own castle (reason
// 18); with an own wall 20 tiles off, the killing pit and the pitch ditch
// (radius 25) pass where the others of the group (radius 10) do not; and a
// signpost near refuses every code that tests for it (reason 21) but the
// siege-engine sites, which test only for enemy units.
TEST_F(CheckPlacementTest, EachCodesEnemyTestGroupByItsBounds) {
    const std::set<int32_t> castle_far = {98, 99};
    const std::set<int32_t> castle_near = test::listed_set("100-107, 110-114, 140-147, 312");
    const std::set<int32_t> siege = test::listed_set("190-194");
    const std::vector<int32_t> codes = test::listed(
        "97, 98, 99, 100, 107, 108, 109, 110, 114, 115, 139, 140, 147, 148, 189, 190, 194, 195, 311, 312, 313");
    auto reason = [&](int32_t code) {
        const int32_t side = std::max(1, footprint_side_of_code(code));
        m.placement_reason = 0;
        check_placement(1, 150, 150, code, side);
        return m.placement_reason;
    };
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    for (const int32_t code : codes) {
        const bool castle = castle_far.count(code) != 0 || castle_near.count(code) != 0;
        EXPECT_EQ(reason(code) == PLACEMENT_REASON_CASTLE_RULE, castle) << "code " << code;
    }
    wall(150, 130, 1);  // 20 steps north of the footprint's corner
    for (const int32_t code : codes) {
        const bool refused = castle_near.count(code) != 0;
        EXPECT_EQ(reason(code) == PLACEMENT_REASON_CASTLE_RULE, refused) << "code " << code << " with a wall 20 off";
    }
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    fresh_world();
    table.clear_structure_slots();
    const int32_t post = building(BUILDING_SIGNPOST, 3, 150, 146, 1);
    live(post);
    lords.game.exclusion_radius = 1;
    for (const int32_t code : codes)
        EXPECT_EQ(reason(code) == PLACEMENT_REASON_EXCLUSION, siege.count(code) == 0) << "code " << code;
    lords.game.exclusion_radius = 0;
}

// The demolish pointer's tests, in the order the rules give them: enemies
// near first, then a pitch ditch under the pointer (before any building
// there), then the building, then the wall tile, then the moat tile.
TEST_F(CheckPlacementTest, TheDemolishPointerTestsADitchBeforeABuilding) {
    struct Answer3 {
        int32_t result, target;
    };
    auto demolish = [&](int32_t x, int32_t y) {
        m.placement_reason = 0;
        check_demolish_target(1, x, y);
        return std::pair<int32_t, int32_t>{m.placement_result, m.demolish_target};
    };
    // An own ditch under another lord's building: the ditch is the target.
    const int32_t own_ditch = add_pitch_ditch(1, 150, 150);
    ASSERT_GT(own_ditch, 0);
    const int32_t theirs = building(BUILDING_HOUSE, 2, 150, 150, 1);
    test::flag(150, 150, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(demolish(150, 150), (std::pair<int32_t, int32_t>{PLACEMENT_OK, -own_ditch}));
    // Another lord's ditch under an own building: refused.
    const int32_t their_ditch = add_pitch_ditch(2, 160, 150);
    ASSERT_GT(their_ditch, 0);
    building(BUILDING_HOUSE, 1, 160, 150, 1);
    test::flag(160, 150, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(demolish(160, 150).first, PLACEMENT_BLOCKED);
    // Without a ditch: another lord's building is refused, an own one taken.
    EXPECT_EQ(demolish(150, 151).first, PLACEMENT_BLOCKED) << "nothing there";
    const int32_t own = building(BUILDING_HOUSE, 1, 170, 150, 1);
    test::flag(170, 150, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(demolish(170, 150), (std::pair<int32_t, int32_t>{PLACEMENT_OK, own}));
    building(BUILDING_HOUSE, 2, 180, 150, 1);
    test::flag(180, 150, TILE_FOOTPRINT_OPEN);
    EXPECT_EQ(demolish(180, 150).first, PLACEMENT_BLOCKED);
    // Enemies near go before everything: reason 20 for the lord's own thing.
    person(10, PERSON_ARCHER, 2, 160, 158);
    EXPECT_EQ(demolish(170, 150).first, PLACEMENT_BLOCKED);
    EXPECT_EQ(m.placement_reason, PLACEMENT_REASON_DEMOLISH_ENEMIES);
    EXPECT_EQ(demolish(150, 150).first, PLACEMENT_BLOCKED);
    EXPECT_EQ(m.placement_reason, 0) << "another lord's building under the ditch is not the lord's own";
    (void)theirs;
}

// The lookout tower's staircase: the side of the 2x2 with two (else one)
// wooden wall tiles beside it, then the first of its two 3x3 squares that
// passes gives the orientation: side 0: (x-1, y) 0, (x, y) 1; side 2:
// (x-1, y) 2, (x-1, y-1) 3; side 4: (x, y-1) 4, (x-1, y-1) 5; side 6:
// (x, y) 6, (x, y-1) 7. No wooden wall: refused, -1.
TEST_F(CheckPlacementTest, TheLookoutTowersStaircaseFollowsItsWoodenWall) {
    struct Case {
        int32_t side;
        int32_t walls[2][2];  // the two wooden wall tiles beside the 2x2
        int32_t first, second;
        int32_t block[2];  // a cell only the first square covers
    };
    const Case cases[] = {
        {0, {{0, -1}, {1, -1}}, 0, 1, {-1, 2}},
        {2, {{2, 0}, {2, 1}}, 2, 3, {-1, 2}},
        {4, {{0, 2}, {1, 2}}, 4, 5, {2, 0}},
        {6, {{-1, 0}, {-1, 1}}, 6, 7, {2, 2}},
    };
    const int32_t x = 150, y = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        fresh_world();
        for (const auto& w : c.walls) wall(x + w[0], y + w[1], 1, TILE_WALL_LIGHT);
        EXPECT_EQ(wooden_wall_side(x, y), c.side);
        EXPECT_EQ(choose_stair_orientation(1, BUILD_CODE_TOWER_1, x, y), c.first);
        test::flag(x + c.block[0], y + c.block[1], TILE_WATER);
        EXPECT_EQ(choose_stair_orientation(1, BUILD_CODE_TOWER_1, x, y), c.second);
    }
    // One wooden wall tile is enough when no side has two; two win over one.
    fresh_world();
    wall(x - 1, y + 1, 1, TILE_WALL_LIGHT);
    EXPECT_EQ(wooden_wall_side(x, y), 6);
    wall(x + 2, y, 1, TILE_WALL_LIGHT);
    EXPECT_EQ(wooden_wall_side(x, y), 2) << "side 2 before side 6 with one each";
    wall(x, y + 2, 1, TILE_WALL_LIGHT);
    wall(x + 1, y + 2, 1, TILE_WALL_LIGHT);
    EXPECT_EQ(wooden_wall_side(x, y), 4) << "two tiles on side 4";
    // No wooden wall: refused.
    fresh_world();
    EXPECT_EQ(choose_stair_orientation(1, BUILD_CODE_TOWER_1, x, y), -1);
    EXPECT_EQ(m.placement_result, PLACEMENT_BLOCKED);
}

// A 4x4 workshop against walls: full sides 0 and 3 give 7, 0 and 1 give 1,
// 2 and 3 give 5, 2 and 1 give 3; one full side 0, 1, 2 or 3 gives 0, 2, 4
// or 6; none 8. Stairs and the walls of no lord do not count.
TEST_F(CheckPlacementTest, AWorkshopTakesTheWallSidesItStandsAgainst) {
    const int32_t x = 150, y = 150;
    auto side_wall = [&](int32_t side, uint32_t extra = 0) {
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t cells[4][2] = {{x + k, y - 1}, {x + 4, y + k}, {x + k, y + 4}, {x - 1, y + k}};
            wall(cells[side][0], cells[side][1], 1, extra);
        }
    };
    struct Case {
        std::vector<int32_t> sides;
        int32_t variant;
    };
    const Case cases[] = {{{0, 3}, 7}, {{0, 1}, 1}, {{2, 3}, 5}, {{2, 1}, 3}, {{0}, 0},
                          {{1}, 2},    {{2}, 4},    {{3}, 6},    {{}, 8},     {{0, 1, 2, 3}, 7}};
    for (const Case& c : cases) {
        fresh_world();
        for (const int32_t side : c.sides) side_wall(side);
        m.placement_result = PLACEMENT_OK;
        EXPECT_EQ(workshop_wall_side(x, y), c.variant) << c.sides.size();
        EXPECT_EQ(m.placement_variant, c.variant);
    }
    fresh_world();
    side_wall(0, TILE_STAIRS);
    side_wall(1, TILE_WALL_FIXED);
    m.placement_result = PLACEMENT_OK;
    EXPECT_EQ(workshop_wall_side(x, y), 8);
}

TEST_F(CheckPlacementTest, FarmsOnGroundTooHighAndPersonsOnTheFootprint) {
    for (int32_t i = 0; i < 100; ++i) test::set_height(150 + i % 10, 150 + i / 10, 33);
    EXPECT_EQ(check(BUILD_CODE_WHEAT_FARM, 150, 150).first, PLACEMENT_BLOCKED);
    EXPECT_EQ(m.height_reason, HEIGHT_REASON_WHEAT);
    EXPECT_EQ(check(BUILD_CODE_HOPS_FARM, 150, 150).first, PLACEMENT_BLOCKED);
    EXPECT_EQ(m.height_reason, HEIGHT_REASON_HOPS);
    // The cattle farm may stand up to 132.
    EXPECT_EQ(check(BUILD_CODE_CATTLE_FARM, 150, 150).first, PLACEMENT_OK);
    EXPECT_EQ(m.height_reason, 0);
    for (int32_t i = 0; i < 81; ++i) test::set_height(150 + i % 9, 150 + i / 9, 32);
    EXPECT_EQ(check(BUILD_CODE_WHEAT_FARM, 150, 150).first, PLACEMENT_OK);

    // A chicken does not block a tile; any other person first on it does.
    person(20, PERSON_CHICKEN, 1, 171, 151);
    EXPECT_EQ(check(51, 170, 150), (Answer{PLACEMENT_OK, 0}));
    person(21, PERSON_PEASANT, 1, 172, 152);
    EXPECT_EQ(check(51, 170, 150), (Answer{PLACEMENT_BLOCKED, 0}));
}

TEST_F(CheckPlacementTest, SlopeWaterWallsAndPlants) {
    test::set_height(152, 152, 21);  // 13 above the lowest cell
    EXPECT_EQ(check(51, 150, 150).first, PLACEMENT_BLOCKED);
    test::set_height(152, 152, 20);
    EXPECT_EQ(check(51, 150, 150).first, PLACEMENT_OK);
    // Own walls take gatehouses and towers, at the wall's base height.
    for (int32_t i = 0; i < 16; ++i) wall(170 + i % 4, 150 + i / 4, 1);
    EXPECT_EQ(check(111, 170, 150).first, PLACEMENT_OK);
    EXPECT_EQ(check(75, 170, 150).first, PLACEMENT_BLOCKED);      // a workshop does not
    EXPECT_EQ(check(111, 170, 150, 2).first, PLACEMENT_BLOCKED);  // nor another lord's tower
    // The drawbridge refuses ground above 12.
    EXPECT_EQ(check(BUILD_CODE_DRAWBRIDGE, 190, 150).first, PLACEMENT_OK);
    test::set_height(190, 150, 13);
    EXPECT_EQ(check(BUILD_CODE_DRAWBRIDGE, 190, 150).first, PLACEMENT_BLOCKED);
}

TEST_F(CheckPlacementTest, CastleBuildingsInMultiplayerStayNearTheOwnCastle) {
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    EXPECT_EQ(check(111, 150, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_CASTLE_RULE}));
    wall(150, 160, 1);  // seven steps from the cell (150, 153)
    // Accepted; the cells too far from it (those of column 153) still wrote
    // reason 18, which means nothing without a refusal.
    EXPECT_EQ(check(111, 150, 150), (Answer{PLACEMENT_OK, PLACEMENT_REASON_CASTLE_RULE}));
    EXPECT_EQ(check(111, 150, 154), (Answer{PLACEMENT_OK, 0}));  // every cell near it
    // Outside multiplayer every cell counts as near.
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    EXPECT_EQ(check(111, 190, 190), (Answer{PLACEMENT_OK, 0}));
    // An enemy castle part 29 steps away ends the multiplayer loop with 17.
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    wall(153, 182, 2);
    EXPECT_EQ(check(111, 150, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR}));
    // The map editor tests only enemy castle parts within 7.
    g_game_facts.game_mode = GAME_MODE_MAP_EDITOR;
    EXPECT_EQ(check(111, 150, 150), (Answer{PLACEMENT_OK, 0}));
    wall(153, 160, 2);  // seven steps from the cell (153, 153): not within 7
    EXPECT_EQ(check(111, 150, 150), (Answer{PLACEMENT_OK, 0}));
    wall(150, 159, 2);  // six steps from the cell (150, 153)
    EXPECT_EQ(check(111, 150, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR}));
    // The scenario editor tests none; enemy buildings and walls right beside
    // the footprint still refuse.
    g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
    EXPECT_EQ(check(111, 150, 150), (Answer{PLACEMENT_OK, 0}));
    wall(149, 150, 2);
    EXPECT_EQ(check(111, 150, 150), (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR}));
}

// In multiplayer an enemy castle part refuses a castle building within 30
// steps, within 7 in a networked game. The flood counts its start as 1, so a
// part r - 1 steps from the nearest cell is within radius r, one r steps not.
TEST_F(CheckPlacementTest, AnEnemyCastlePartInMultiplayerRefusesWithinItsRadius) {
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    wall(150, 160, 1);  // the own castle, near every cell of (150, 150)
    // networked, steps from the cell (153, 153) down column 153, refused;
    // the farther part of each pair comes first, as the walls stay.
    const struct {
        int32_t networked, steps;
        bool refused;
    } cases[] = {{0, 30, false}, {0, 29, true}, {1, 7, false}, {1, 6, true}};
    for (const auto& c : cases) {
        g_net_session.networked = c.networked;
        wall(153, 153 + c.steps, 2);
        const Answer a = check(111, 150, 150);
        if (c.refused)
            EXPECT_EQ(a, (Answer{PLACEMENT_BLOCKED, PLACEMENT_REASON_ENEMIES_NEAR})) << c.networked << " " << c.steps;
        else
            EXPECT_EQ(a.first, PLACEMENT_OK) << c.networked << " " << c.steps;
    }
    g_net_session.networked = 0;
}

// ---------------------------------------------------------------------------
// The enemy tests read cell by cell as the rules state them, one flood per
// test and cell: the check answers the same on random worlds.

Answer literal_enemy_tests(int32_t lord, int32_t x, int32_t y, int32_t code, int32_t n) {
    WorldMap& m = g_world_map;
    TileSearcher& s = g_tile_searcher;
    m.placement_result = 0;
    m.placement_reason = 0;
    const int32_t mode = g_game_facts.game_mode;
    const bool editor = mode == GAME_MODE_MAP_EDITOR || mode == GAME_MODE_SCENARIO_EDITOR;
    const bool networked = g_net_session.networked != 0;
    const int32_t r1 = networked ? 15 : 30, r2 = networked ? 7 : 30;
    const int32_t exclusion = g_lords_state.game.exclusion_radius + 5;
    auto cell = [&](int32_t i) { return std::pair<int32_t, int32_t>{x + i % n, y + i / n}; };
    const bool no_test = code == 57 || code == 66;
    const bool castle_far = code == 98 || code == 99;
    const bool castle = castle_far || (code >= 100 && code <= 107) || (code >= 110 && code <= 114) ||
                        (code >= 140 && code <= 147) || code == 312;
    const bool siege = code >= 190 && code <= 194;
    auto refuse = [&](int32_t reason) {
        m.placement_result = 1;
        m.placement_reason = reason;
    };
    if (castle) {
        if (mode == GAME_MODE_MAP_EDITOR) {
            for (int32_t i = 0; i < n * n; ++i)
                if (s.breaks_castle_distance_rule(lord, cell(i).first, cell(i).second, 7, -1, -1) != 0) {
                    refuse(17);
                    break;
                }
        } else if (mode != GAME_MODE_SCENARIO_EDITOR) {
            bool ended = false, near = false;
            for (int32_t i = 0; i < n * n; ++i) {
                const auto [cx, cy] = cell(i);
                if (s.enemy_unit_within(lord, cx, cy, r1) != 0) {
                    m.placement_reason = 17, ended = true;
                    break;
                }
                if (mode == GAME_MODE_MULTIPLAYER && s.breaks_castle_distance_rule(lord, cx, cy, r2, -1, -1) != 0) {
                    m.placement_reason = 17, ended = true;
                    break;
                }
                const bool here = mode != GAME_MODE_MULTIPLAYER ||
                                  s.no_own_castle_within(lord, cx, cy, castle_far ? 25 : 10) == 0 ||
                                  s.no_own_keep_within(lord, cx, cy, 30) == 0;
                near = near || here;
            }
            if (s.signpost_within(x, y, exclusion) != 0) {
                refuse(21);
            } else if (ended || !near) {
                m.placement_result = 1;
                if (m.placement_reason == 0) m.placement_reason = 18;
            }
        }
    } else if (siege) {
        if (!editor)
            for (int32_t i = 0; i < n * n; ++i)
                if (s.enemy_unit_within(lord, cell(i).first, cell(i).second, r1) != 0) {
                    refuse(17);
                    break;
                }
    } else if (!no_test) {
        if (!editor)
            for (int32_t i = 0; i < n * n; ++i)
                if (s.enemy_unit_within(lord, cell(i).first, cell(i).second, r1) != 0) {
                    refuse(17);
                    break;
                }
        if (s.signpost_within(x, y, exclusion) != 0) refuse(21);
    }
    if (!no_test && m.placement_result == 0)
        for (int32_t i = 0; i < n * n; ++i)
            if (s.enemy_structure_within(lord, cell(i).first, cell(i).second, 2) != 0) {
                refuse(17);
                break;
            }
    return {m.placement_result, m.placement_reason};
}

TEST_F(CheckPlacementTest, EnemyTestsAnswerAsTheCellByCellRules) {
    uint32_t seed = 2024;
    auto next = [&](int32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(n));
    };
    const int32_t codes[] = {97, 75, 111, 98, 146, 190, 57, 60};
    const int32_t modes[] = {GAME_MODE_MILITARY, GAME_MODE_MULTIPLAYER, GAME_MODE_MAP_EDITOR,
                             GAME_MODE_SCENARIO_EDITOR};
    int32_t refused = 0, accepted = 0;
    for (int32_t round = 0; round < 40; ++round) {
        fresh_world();
        table.clear_structure_slots();
        const int32_t code = codes[round % 8];
        const int32_t n = footprint_side_of_code(code);
        const int32_t x = 190, y = 190;
        // Things around the footprint, never on it (nor on a keep's extra areas).
        auto outside = [&](int32_t& px, int32_t& py, int32_t spread) {
            do {
                px = x + next(2 * spread + n) - spread;
                py = y + next(2 * spread + n) - spread;
            } while (px >= x - 1 && px <= x + 15 && py >= y - 1 && py <= y + 15);
        };
        int32_t px = 0, py = 0;
        for (int32_t k = next(4); k > 0; --k) {
            outside(px, py, 40);
            person(100 + k, PERSON_ARCHER, 1 + next(3), px, py);
        }
        for (int32_t k = next(3); k > 0; --k) {
            outside(px, py, 30);
            wall(px, py, 1 + next(2));
        }
        // Own castle parts about as far as the own-castle radii reach.
        for (int32_t k = next(3); k > 0; --k) {
            outside(px, py, 12 + 13 * next(2));
            wall(px, py, 1);
        }
        if (next(2) == 0) {
            outside(px, py, 12);
            live(building(1 + next(2) * 40, 1 + next(2), px, py, 1));
        }
        if (next(3) == 0) {
            outside(px, py, 8);
            live(building(BUILDING_SIGNPOST, 3, px, py, 1));
        }
        for (int32_t k = next(3); k > 0; --k) {
            outside(px, py, 14);
            test::flag(px, py, TILE_MOAT);
            add_moat_tile(m, 1 + next(2), px, py, 1);
        }
        lords.game.exclusion_radius = next(2) * 4;
        for (const int32_t mode : modes) {
            for (int32_t networked = 0; networked < 2; ++networked) {
                g_game_facts.game_mode = mode;
                g_net_session.networked = networked;
                SCOPED_TRACE(testing::Message() << "round " << round << " code " << code << " mode " << mode
                                                << " networked " << networked);
                const Answer expect = literal_enemy_tests(1, x, y, code, n);
                EXPECT_EQ(check(code, x, y), expect);
                (expect.first == 0 ? accepted : refused) += 1;
            }
        }
    }
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    g_net_session.networked = 0;
    // The worlds gave both answers often.
    EXPECT_GT(refused, 40);
    EXPECT_GT(accepted, 40);
}

// Own castle parts at every distance around the radii of the own-castle
// tests (10 and 25 for castle parts, 30 for keeps), in every direction.
TEST_F(CheckPlacementTest, OwnCastleRadiiAnswerAsTheCellByCellRules) {
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    const int32_t x = 190, y = 190;
    int32_t refused = 0, accepted = 0;
    auto compare = [&](int32_t code) {
        const int32_t n = footprint_side_of_code(code);
        const Answer expect = literal_enemy_tests(1, x, y, code, n);
        EXPECT_EQ(check(code, x, y), expect) << code;
        (expect.first == 0 ? accepted : refused) += 1;
    };
    for (int32_t d = 6; d <= 33; ++d) {
        for (const DirectionStep& dir : DIRECTION_STEPS) {
            const int32_t px = x + 1 + dir.dx * d, py = y + 1 + dir.dy * d;
            SCOPED_TRACE(testing::Message() << "distance " << d << " at " << px << "," << py);
            const int32_t t = test::tile(px, py);
            if (d <= 13) {
                wall(px, py, 1);
                compare(111);  // radius 10
                m.tile_flags[t] &= ~TILE_WALL;
            } else if (d >= 22 && d <= 28) {
                wall(px, py, 1);
                compare(98);  // radius 25
                m.tile_flags[t] &= ~TILE_WALL;
            }
            if (d >= 28) {
                const int32_t keep = building(41, 1, px, py, 1);
                compare(111);  // only the keep test can reach it
                table.delete_structure(keep);
            }
        }
    }
    g_game_facts.game_mode = GAME_MODE_MILITARY;
    EXPECT_GT(refused, 30);
    EXPECT_GT(accepted, 30);
}

// ---------------------------------------------------------------------------
// Placing: a refusal leaves the world as it was.

class PlaceBuildingTest : public test::PlacementTest {};

TEST_F(PlaceBuildingTest, RefusalsChangeNothing) {
    lords.lords[1].goods[GOOD_WOOD] = 0;
    const std::vector<uint8_t> before = world_bytes();
    // A refused position (water under the footprint), checked again here
    // whatever the pointer showed.
    test::flag(151, 151, TILE_WATER);
    const std::vector<uint8_t> with_water = world_bytes();
    EXPECT_EQ(place_building(1, 150, 150, 51, 3, PLACEMENT_NO_VARIANT), PLACEMENT_BLOCKED);
    EXPECT_TRUE(world_bytes() == with_water);
    m.tile_flags[test::tile(151, 151)] &= ~TILE_WATER;
    // A bakery (10 wood) the lord cannot pay for.
    EXPECT_EQ(place_building(1, 150, 150, 75, 4, PLACEMENT_NO_VARIANT), PLACE_REFUSED);
    // Payloads the code does not take: another size, an unknown variant, a
    // corner off the map, a code without a building, a lord outside 1..8.
    EXPECT_EQ(place_building(1, 150, 150, 51, 4, PLACEMENT_NO_VARIANT), PLACE_REFUSED);
    EXPECT_EQ(place_building(1, 150, 150, 51, 3, 200), PLACE_REFUSED);
    EXPECT_EQ(place_building(1, 5000, 150, 51, 3, PLACEMENT_NO_VARIANT), PLACE_REFUSED);
    EXPECT_EQ(place_building(1, 150, 150, 120, 0, PLACEMENT_NO_VARIANT), PLACE_REFUSED);
    EXPECT_EQ(place_building(9, 150, 150, 51, 3, PLACEMENT_NO_VARIANT), PLACE_REFUSED);
    // A lookout tower without a wooden wall beside it.
    debug_free_build = 1;
    EXPECT_EQ(place_building(1, 150, 150, BUILD_CODE_TOWER_1, 2, PLACEMENT_NO_VARIANT), PLACE_REFUSED);
    EXPECT_TRUE(world_bytes() == before);
    EXPECT_EQ(g_build_undo.ticks_left, 0);
}

TEST_F(PlaceBuildingTest, AFullTableMakesNoHalfKeep) {
    debug_free_build = 1;
    // Five free slots: too few for a keep's nine records.
    for (int32_t i = 1; i <= STRUCTURE_LAST_CREATABLE - 5; ++i) {
        table.slots[i].state = STRUCTURE_LIVE;
        table.slots[i].type = 3;
        table.slots[i].owner = 8;
    }
    const std::vector<uint8_t> before = world_bytes();
    EXPECT_EQ(place_building(1, 150, 150, 60, 7, PLACEMENT_NO_VARIANT), PLACE_REFUSED);
    EXPECT_TRUE(world_bytes() == before);
    // A building of one record still fits.
    EXPECT_EQ(place_building(1, 150, 150, 51, 3, PLACEMENT_NO_VARIANT), 0);
    EXPECT_EQ(m.last_placed, STRUCTURE_LAST_CREATABLE - 4);
}

TEST_F(PlaceBuildingTest, SkippedCheckStandsWhereTheRulesRefuse) {
    debug_free_build = 1;
    person(10, PERSON_ARCHER, 2, 160, 151);
    EXPECT_EQ(place_building(1, 150, 150, 51, 3, PLACEMENT_NO_VARIANT), PLACEMENT_BLOCKED);
    m.skip_next_check = 1;
    EXPECT_EQ(place_building(1, 150, 150, 51, 3, PLACEMENT_NO_VARIANT), 0);
    EXPECT_EQ(m.skip_next_check, 0);
    EXPECT_GT(m.last_placed, 0);
}

TEST_F(PlaceBuildingTest, ChargesTheCostAndArmsTheUndo) {
    lords.lords[1].goods[GOOD_GOLD] = 100;
    lords.lords[1].goods[GOOD_WOOD] = 0;
    // A well costs 30 gold.
    const int32_t well = place(330, 150, 150);
    ASSERT_GT(well, 0);
    EXPECT_EQ(lords.lords[1].goods[GOOD_GOLD], 70);
    EXPECT_EQ(g_build_undo.kind, UNDO_KIND_BUILDING);
    EXPECT_EQ(g_build_undo.index, well);
    EXPECT_EQ(g_build_undo.serial, table.slots[well].serial);
    EXPECT_EQ(g_build_undo.ticks_left, UNDO_TICKS);
    // Another lord's placement leaves the local undo alone.
    lords.lords[2].goods[GOOD_GOLD] = 100;
    ASSERT_GT(place(330, 170, 150, 2), 0);
    EXPECT_EQ(g_build_undo.index, well);
    // A pitch ditch arms the undo with its pitch entry, not with a building.
    debug_free_build = 1;
    EXPECT_EQ(place_building(1, 160, 160, BUILD_CODE_PITCH_DITCH, 1, PLACEMENT_NO_VARIANT), 0);
    EXPECT_EQ(g_build_undo.count, 1);
    EXPECT_EQ(g_build_undo.tiles[0].tile, find_pitch_ditch(test::tile(160, 160)));
    EXPECT_NE(m.tile_flags[test::tile(160, 160)] & TILE_PITCH_DITCH, 0u);
}

// The terrain blends after a placement in single player are redone by the
// next map upkeep: the worn ground the stamp paints is blended while the
// upkeep's changed-row window still holds its rows. (The upkeep empties the
// window, and the passes wear the tiles' dirty marks down in the same tick,
// so a recompute put off to a later upkeep would find nothing of the
// placement to blend.) The codes then equal a recompute of the whole map.
TEST_F(PlaceBuildingTest, TheNextUpkeepBlendsThePlacementsGroundAsAWholeMapRecomputeWould) {
    auto upkeep = [&] {
        run_map_passes(m);
        g_tile_searcher.set_changed_rows(CHANGED_ROWS_NONE);
    };
    // A settled map first: its blends done and no window open.
    m.mark_all_tiles_dirty();
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_ALL);
    m.blend_request = 1;
    upkeep();
    upkeep();
    const std::vector<int16_t> settled(m.blend_code, m.blend_code + MAP_TILES);

    debug_free_build = 1;
    g_net_session.networked = 0;
    ASSERT_GT(place(BUILD_CODE_WOODCUTTERS_HUT, 150, 150), 0);
    EXPECT_EQ(m.blend_request, 1);
    upkeep();
    EXPECT_EQ(m.blend_request, 0) << "acted on at the next upkeep";
    const std::vector<int16_t> after(m.blend_code, m.blend_code + MAP_TILES);
    int32_t changed = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) changed += after[t] != settled[t] ? 1 : 0;
    EXPECT_GT(changed, 0) << "the worn ground around the hut has codes of its own";

    // Later upkeeps change nothing more, and a recompute of the whole map
    // gives the same codes.
    for (int32_t k = 0; k < 200; ++k) upkeep();
    EXPECT_TRUE(std::equal(after.begin(), after.end(), m.blend_code));
    m.mark_all_tiles_dirty();
    g_tile_searcher.set_changed_rows(CHANGED_ROWS_ALL);
    m.blend_request = 1;
    upkeep();
    int32_t differ = 0;
    for (int32_t t = 0; t < MAP_TILES; ++t) differ += after[t] != m.blend_code[t] ? 1 : 0;
    EXPECT_EQ(differ, 0);
}

// The lord's first woodcutter's hut, placed while his wood is short of its
// cost, carries the wood-shortage mark; with the wood, or with a hut
// already standing, it carries none.
TEST_F(PlaceBuildingTest, AFirstWoodcuttersHutPlacedShortOfWoodIsMarked) {
    const int32_t wood_cost = table.costs[BUILDING_WOODCUTTERS_HUT].amount[COST_WOOD];
    ASSERT_GT(wood_cost, 0);
    struct Case {
        int32_t wood;
        bool hut_standing;
        int16_t mark;
    };
    const Case cases[] = {
        {0, false, 1},
        {wood_cost - 1, false, 1},
        {wood_cost, false, 0},
        {wood_cost + 5, true, 0},
    };
    int32_t x = 120;
    for (const Case& k : cases) {
        for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s)
            if (table.slots[s].state != STRUCTURE_FREE && table.slots[s].type == BUILDING_WOODCUTTERS_HUT)
                table.slots[s].state = STRUCTURE_FREE;
        if (k.hut_standing) {
            const int32_t first = table.create_structure(1, 100, 120, 8, BUILDING_WOODCUTTERS_HUT, 3, 0, 0);
            ASSERT_GT(first, 0);
            table.slots[first].state = STRUCTURE_LIVE;
        }
        lords.lords[1].goods[GOOD_WOOD] = k.wood;
        x += 6;
        const int32_t hut = place(BUILD_CODE_WOODCUTTERS_HUT, x, 150);
        ASSERT_GT(hut, 0) << k.wood;
        EXPECT_EQ(table.slots[hut].wood_shortage, k.mark) << "wood " << k.wood << " hut standing " << k.hut_standing;
    }
}

TEST_F(PlaceBuildingTest, ScenarioEditorRefundsStoneForOwnWallsCovered) {
    g_game_facts.game_mode = GAME_MODE_SCENARIO_EDITOR;
    debug_free_build = 1;
    wall(150, 150, 1);
    wall(151, 150, 1);
    lords.lords[1].start_goods[GOOD_STONE] = 10;  // the tower's stone
    ASSERT_GT(place(111, 150, 150), 0);           // a tower over two own wall tiles
    EXPECT_EQ(lords.lords[1].start_goods[GOOD_STONE], 12);
    EXPECT_EQ(m.tile_flags[test::tile(150, 150)] & TILE_WALL, 0u);
}

TEST_F(PlaceBuildingTest, NobodyPlacesOnlyTheFreeSignpost) {
    // The mission start's entry signposts belong to nobody (lord 0): placed
    // without cost or undo, and no lord's record changes.
    const std::vector<uint8_t> lords_before(reinterpret_cast<const uint8_t*>(&lords.lords[0]),
                                            reinterpret_cast<const uint8_t*>(&lords.lords[0]) + sizeof lords.lords);
    g_net_session.local_slot = 0;
    const int32_t post = place(BUILD_CODE_SIGNPOST, 150, 150, 0, PLACEMENT_NO_VARIANT);
    g_net_session.local_slot = 1;
    ASSERT_GT(post, 0);
    EXPECT_EQ(table.slots[post].type, BUILDING_SIGNPOST);
    EXPECT_EQ(table.slots[post].owner, 0);
    EXPECT_EQ(g_build_undo.ticks_left, 0);
    const std::vector<uint8_t> lords_after(reinterpret_cast<const uint8_t*>(&lords.lords[0]),
                                           reinterpret_cast<const uint8_t*>(&lords.lords[0]) + sizeof lords.lords);
    EXPECT_TRUE(lords_after == lords_before);
    // Every other code is refused for nobody, even a free one with the check skipped.
    debug_free_build = 1;
    const std::vector<uint8_t> before = world_bytes();
    for (const int32_t code : {51, 330, int32_t{BUILD_CODE_PITCH_DITCH}}) {
        m.skip_next_check = 1;
        EXPECT_EQ(place_building(0, 170, 170, code, footprint_side_of_code(code), PLACEMENT_NO_VARIANT), PLACE_REFUSED)
            << code;
    }
    EXPECT_TRUE(world_bytes() == before);
}

TEST_F(PlaceBuildingTest, PayloadsTheHandlerMayPass) {
    EXPECT_EQ(placement_payload_valid(51, 3, PLACEMENT_NO_VARIANT, 150, 150), 1);
    EXPECT_EQ(placement_payload_valid(BUILD_CODE_DRAWBRIDGE, 5, 4, 150, 150), 1);
    EXPECT_EQ(placement_payload_valid(146, 7, GATE_AXIS_81, 150, 150), 1);
    EXPECT_EQ(placement_payload_valid(116, 4, PLACEMENT_NO_VARIANT, 150, 150), 1);  // a ruin of its caller's size
    EXPECT_EQ(placement_payload_valid(116, 14, PLACEMENT_NO_VARIANT, 150, 150), 0);
    EXPECT_EQ(placement_payload_valid(51, 13, PLACEMENT_NO_VARIANT, 150, 150), 0);
    EXPECT_EQ(placement_payload_valid(51, 3, 9, 150, 150), 0);
    EXPECT_EQ(placement_payload_valid(51, 3, PLACEMENT_NO_VARIANT, -1, 150), 0);
    EXPECT_EQ(placement_payload_valid(121, 0, PLACEMENT_NO_VARIANT, 150, 150), 0);
}

}  // namespace
}  // namespace vk
