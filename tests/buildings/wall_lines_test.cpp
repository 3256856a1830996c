// Wall lines: the walk, the tests that refuse a line, lines cut short by
// the lord's goods and charged for what stands, stairs, rebuilt
// crenellations, the wall tile tests, handing over and removing a lord's
// walls, and the build undo of walls, ditches and buildings.
#include "buildings/build_undo.h"
#include "buildings/placement_fixture.h"
#include "buildings/wall_lines.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "world/pitch_ditches.h"

namespace vk {
namespace {

class WallLineTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        g_wall_line = WallLineState{};
        NetSession& s = g_net_session;
        s.reset_chore_ring();
        s.handlers = chore_handler_table;
        s.chore_latency = 0;
        s.packet_sink = nullptr;
        g_game_facts.game_in_progress = 1;
        tick_counter = 0;
    }
    void TearDown() override {
        g_net_session.reset_chore_ring();
        g_wall_line = WallLineState{};
        tick_counter = 0;
        PlacementTest::TearDown();
    }

    // Goods yards of lord 1 away from the lines, holding the stone and wood.
    void stores(int32_t stone, int32_t wood = 0, int32_t yards = 1) {
        for (int32_t k = 0; k < yards; ++k) {
            const int32_t yard = table.create_structure(1, 120 + 4 * k, 150, 8, BUILDING_GOODS_YARD, 3, 0, 0);
            ASSERT_GT(yard, 0);
            live(yard);
        }
        if (stone > 0) table.store_goods(1, GOOD_STONE, stone);
        if (wood > 0) table.store_goods(1, GOOD_WOOD, wood);
    }
    uint32_t flags(int32_t x, int32_t y) const { return m.tile_flags[test::tile(x, y)]; }
    bool walled(int32_t x, int32_t y) const { return (flags(x, y) & TILE_WALL) != 0; }
    int32_t height(int32_t x, int32_t y) const { return m.height[test::tile(x, y)]; }
    // Runs the commands due at the next tick.
    void run_tick() {
        ++tick_counter;
        g_net_session.run_due_chores();
    }
};

// The walk visits the end tile once more after it reached it: a line from
// (0, 0) to (5, 2) visits (0,0), (1,1), (2,2), (3,2), (4,2), (5,2) and
// (5,2) again; a line of one tile visits it twice.
TEST_F(WallLineTest, TheWalkGoesDiagonallyThenStraightAndStairsOneAxisAtATime) {
    int32_t xs[16], ys[16];
    ASSERT_EQ(wall_line_tiles(100, 100, 105, 102, BUILD_CODE_WALL_STONE, xs, ys, 16), 7);
    const int32_t want[7][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 2}};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(xs[i] - 100, want[i][0]) << i;
        EXPECT_EQ(ys[i] - 100, want[i][1]) << i;
    }
    ASSERT_EQ(wall_line_tiles(100, 100, 102, 101, BUILD_CODE_STAIRS, xs, ys, 16), 5);
    const int32_t stairs[5][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 1}};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(xs[i] - 100, stairs[i][0]) << i;
        EXPECT_EQ(ys[i] - 100, stairs[i][1]) << i;
    }
    ASSERT_EQ(wall_line_tiles(100, 100, 100, 100, BUILD_CODE_WALL_STONE, xs, ys, 16), 2);
    EXPECT_EQ(xs[1], 100);
    EXPECT_EQ(ys[1], 100);
}

// The preview counts every tile the walk visits, the end tile twice, so a
// line of four new tiles shows five pieces; the line built charges only
// the four that stand.
TEST_F(WallLineTest, ThePreviewCountsTheEndTileTwiceAndTheLineChargesWhatStands) {
    stores(10);
    g_wall_line.limit = 250;
    check_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE);
    ASSERT_EQ(g_wall_line.blocked, 0);
    preview_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE);
    EXPECT_EQ(g_wall_line.count, 5);
    // One tile: two pieces, one unit shown.
    check_wall_line(1, 160, 150, 160, 150, BUILD_CODE_WALL_STONE);
    preview_wall_line(1, 160, 150, 160, 150, BUILD_CODE_WALL_STONE);
    EXPECT_EQ(g_wall_line.count, 2);
    // A limit of three pieces stops the count at three.
    g_wall_line.limit = 3;
    check_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE);
    preview_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE);
    EXPECT_EQ(g_wall_line.count, 3);
    build_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE, 250);
    for (int32_t x = 150; x <= 153; ++x) EXPECT_TRUE(walled(x, 150)) << x;
    EXPECT_EQ(lord1.goods[GOOD_STONE], 8) << "four pieces, two units";
    // The command's count includes the second visit of the end tile.
    build_wall_line(1, 150, 152, 153, 152, BUILD_CODE_WALL_STONE, 4);
    EXPECT_TRUE(walled(153, 152));

    // Stairs of two tiles down from a wall 40 high over ground of height 0:
    // the first shows step (40 - 0) / 8 - 1 = 4, the second (24 - 0) / 8 - 1
    // = 2, twice, since the preview's budget is not lowered past the end.
    for (int32_t x = 169; x <= 171; ++x) test::set_height(x, 160, 0);
    wall(169, 160, 1);
    m.height[test::tile(169, 160)] = 40;
    g_wall_line.limit = 250;
    check_wall_line(1, 170, 160, 171, 160, BUILD_CODE_STAIRS);
    ASSERT_EQ(g_wall_line.blocked, 0);
    preview_wall_line(1, 170, 160, 171, 160, BUILD_CODE_STAIRS);
    EXPECT_EQ(g_wall_line.count, 3);
    EXPECT_EQ(m.preview_marker[test::tile(170, 160)], 8 + 4);
    EXPECT_EQ(m.preview_marker[test::tile(171, 160)], 8 + 2);
}

TEST_F(WallLineTest, ALineStopsWhereTheLordsStoneRunsOutAndIsChargedForWhatStands) {
    stores(3);
    build_wall_line(1, 150, 150, 159, 150, BUILD_CODE_WALL_STONE, 250);
    for (int32_t x = 150; x <= 159; ++x) EXPECT_EQ(walled(x, 150), x <= 155) << x;
    EXPECT_EQ(height(150, 150), 8 + 90);
    EXPECT_EQ(m.owner[test::tile(150, 150)] & 7, 0);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 0);
    // The undo remembers the six tiles and the three units.
    EXPECT_EQ(g_build_undo.kind, UNDO_KIND_WALLS);
    EXPECT_EQ(g_build_undo.count, 6);
    EXPECT_EQ(g_build_undo.refund_amount, 3);
    EXPECT_EQ(g_build_undo.refund_is_wood, 0);
    // Nothing left to pay with: the next line builds nothing.
    build_wall_line(1, 150, 152, 159, 152, BUILD_CODE_WALL_STONE, 250);
    EXPECT_FALSE(walled(150, 152));
}

TEST_F(WallLineTest, SevenPiecesCostThreeOrFourUnitsAlternatelyAndOldWallsNothing) {
    stores(20);
    build_wall_line(1, 150, 150, 156, 150, BUILD_CODE_WALL_STONE, 250);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 17);
    build_wall_line(1, 150, 152, 156, 152, BUILD_CODE_WALL_STONE, 250);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 13);
    // Dragged again over the standing walls: nothing to build, nothing to pay.
    build_wall_line(1, 150, 150, 156, 150, BUILD_CODE_WALL_STONE, 250);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 13);
    // The command's count caps the tiles visited.
    build_wall_line(1, 150, 154, 156, 154, BUILD_CODE_WALL_STONE, 2);
    EXPECT_TRUE(walled(151, 154));
    EXPECT_FALSE(walled(152, 154));
}

TEST_F(WallLineTest, AWoodenWallIsPaidInWood) {
    stores(0, 2);
    build_wall_line(1, 150, 150, 155, 150, BUILD_CODE_WALL_WOOD, 250);
    for (int32_t x = 150; x <= 155; ++x) EXPECT_EQ(walled(x, 150), x <= 153) << x;
    EXPECT_NE(flags(150, 150) & TILE_WALL_LIGHT, 0u);
    EXPECT_EQ(height(150, 150), 8 + 80);
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 0);
    EXPECT_EQ(g_build_undo.refund_is_wood, 1);
}

// Each kind of wall stands its own height above the ground: a stone wall 90,
// a crenellated wall (built beside a solid one) 98, a wooden wall 80; the
// crenellated tiles carry the crenellation, the wooden ones the wooden flag.
TEST_F(WallLineTest, EachKindOfWallStandsItsHeightAboveTheGround) {
    stores(20, 10, 2);
    build_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE, 250);
    build_wall_line(1, 150, 151, 153, 151, BUILD_CODE_WALL_CRENELLATED, 250);
    build_wall_line(1, 150, 160, 153, 160, BUILD_CODE_WALL_WOOD, 250);
    for (int32_t x = 150; x <= 153; ++x) {
        EXPECT_EQ(height(x, 150), 8 + 90) << x;
        EXPECT_EQ(height(x, 151), 8 + 98) << x;
        EXPECT_NE(flags(x, 151) & TILE_WALL_PIECE, 0u) << x;
        EXPECT_EQ(height(x, 160), 8 + 80) << x;
        EXPECT_NE(flags(x, 160) & TILE_WALL_LIGHT, 0u) << x;
    }
}

TEST_F(WallLineTest, StairsClimbDownFromTheWallTheyStartBeside) {
    stores(10);
    // A wall 40 high over flat ground of height 0.
    for (int32_t x = 149; x <= 156; ++x) test::set_height(x, 150, 0);
    wall(149, 150, 1);
    m.height[test::tile(149, 150)] = 40;
    build_wall_line(1, 150, 150, 156, 150, BUILD_CODE_STAIRS, 250);
    EXPECT_EQ(height(150, 150), 24);
    EXPECT_EQ(height(151, 150), 8);
    EXPECT_NE(flags(151, 150) & TILE_STAIRS, 0u);
    EXPECT_EQ(height(152, 150), 0) << "the budget (8) is below 24";
    EXPECT_FALSE(walled(152, 150));
    EXPECT_EQ(lord1.goods[GOOD_STONE], 9);
    // Stairs away from any wall are refused without a reason.
    check_wall_line(1, 160, 160, 163, 160, BUILD_CODE_STAIRS);
    EXPECT_EQ(g_wall_line.blocked, 1);
    EXPECT_EQ(g_wall_line.started, 0);
}

TEST_F(WallLineTest, AStoneWallOverACrenellatedOneRebuildsItWithoutCharge) {
    stores(10);
    wall(150, 150, 1, TILE_WALL_PIECE);
    wall(151, 150, 1, TILE_WALL_PIECE);
    g_wall_line.limit = 250;
    check_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE);
    preview_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE);
    EXPECT_EQ(g_wall_line.count, 3) << "only the two new tiles count, the end tile twice";
    build_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE, 250);
    EXPECT_EQ(flags(150, 150) & (TILE_WALL | TILE_WALL_PIECE), TILE_WALL);
    EXPECT_EQ(height(150, 150), 8 + 90);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 9);
    // A crenellated wall needs a wall beside its start.
    check_wall_line(1, 160, 160, 163, 160, BUILD_CODE_WALL_CRENELLATED);
    EXPECT_EQ(g_wall_line.blocked, 1);
    EXPECT_EQ(g_wall_line.placement_reason, WALL_REFUSED_CASTLE_RULE);
}

TEST_F(WallLineTest, ARefusedLineChangesNothing) {
    stores(10);
    person(40, PERSON_ARCHER, 2, 158, 150).military = 1;
    const auto before = world_bytes();
    build_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE, 250);
    EXPECT_EQ(g_wall_line.placement_reason, WALL_REFUSED_ENEMY_NEAR);
    EXPECT_EQ(world_bytes(), before);
    // A building on the line refuses it too.
    m.unit_list_head[test::tile(158, 150)] = 0;
    g_chimp_manager.slots[40].status = CHIMP_FREE;
    building(BUILDING_WOODCUTTERS_HUT, 1, 152, 149, 3);
    build_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE, 250);
    EXPECT_FALSE(walled(150, 150));
}

TEST_F(WallLineTest, WallTileTests) {
    wall(150, 150, 1);
    wall(152, 150, 1);
    const int32_t t = test::tile(151, 150);
    EXPECT_EQ(first_wall_direction(m, 151, 150), 2);
    EXPECT_EQ(first_wall_direction(m, 151, 160), 15);
    EXPECT_EQ(adjacent_stone_wall(m, t, 150), 1);
    EXPECT_EQ(count_flagged_neighbours(m, t, 150, TILE_WALL), 2);
    EXPECT_EQ(highest_adjacent_wall(m, t, 150), 48);
    m.tile_flags[test::tile(150, 150)] |= TILE_WALL_PIECE;
    m.tile_flags[test::tile(152, 150)] |= TILE_WALL_PIECE;
    EXPECT_EQ(adjacent_stone_wall(m, t, 150), 0);
    EXPECT_EQ(adjacent_solid_wall(m, t, 150), 1);
    EXPECT_EQ(highest_adjacent_wall(m, t, 150), 0);
}

TEST_F(WallLineTest, ALordsWallsAreHandedOverOrRemoved) {
    wall(150, 150, 1);
    wall(151, 150, 2);
    recolour_player_walls(1, 3);
    EXPECT_EQ(m.owner[test::tile(150, 150)] & 7, 2);
    EXPECT_EQ(m.owner[test::tile(151, 150)] & 7, 1);
    remove_player_walls(3);
    EXPECT_FALSE(walled(150, 150));
    EXPECT_EQ(height(150, 150), 8);
    EXPECT_TRUE(walled(151, 150));
}

TEST_F(WallLineTest, TheUndoOfAWallLineExpiresAfter400TicksOrRefundsAndRestores) {
    stores(10);
    build_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE, 250);
    EXPECT_EQ(lord1.goods[GOOD_STONE], 8);
    for (int32_t i = 0; i < 399; ++i) undo_tick();
    EXPECT_EQ(g_build_undo.ticks_left, 1);
    const BuildUndo armed = g_build_undo;
    undo_tick();
    EXPECT_EQ(g_build_undo.ticks_left, 0);
    // Too late: the button does nothing.
    perform_undo();
    EXPECT_EQ(g_net_session.count_pending_chores(), 0);
    // In time: every machine takes the walls down and the two units come back.
    g_build_undo = armed;
    perform_undo();
    EXPECT_EQ(g_build_undo.ticks_left, 0);
    run_tick();
    EXPECT_EQ(lord1.goods[GOOD_STONE], 10);
    for (int32_t x = 150; x <= 153; ++x) {
        EXPECT_FALSE(walled(x, 150)) << x;
        EXPECT_EQ(height(x, 150), 8) << x;
    }
}

TEST_F(WallLineTest, AWallLineWithADamagedTileCannotBeUndone) {
    stores(10);
    build_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE, 250);
    m.wall_damage[test::tile(152, 150)] = 1;
    undo_tick();
    EXPECT_EQ(g_build_undo.ticks_left, 0);
}

TEST_F(WallLineTest, ALongerLineThanTheUndoKeepsCannotBeUndone) {
    stores(48, 0, 3);
    table.store_goods(1, GOOD_STONE, 48);
    ASSERT_EQ(lord1.goods[GOOD_STONE], 96);
    build_wall_line(1, 125, 170, 235, 170, BUILD_CODE_WALL_STONE, 250);
    EXPECT_TRUE(walled(230, 170));
    EXPECT_EQ(g_build_undo.ticks_left, 0) << "a refund of the whole line for 100 of its tiles";
}

TEST_F(WallLineTest, TheUndoOfABuildingChecksItIsUntouched) {
    debug_free_build = 1;
    const int32_t hut = place(51, 150, 150);
    ASSERT_GT(hut, 0);
    EXPECT_EQ(g_build_undo.kind, UNDO_KIND_BUILDING);
    EXPECT_EQ(g_build_undo.ticks_left, UNDO_TICKS);
    undo_tick();
    EXPECT_EQ(g_build_undo.ticks_left, UNDO_TICKS - 1);
    // One unit of goods in it and the undo is gone.
    table.slots[hut].stock[GOOD_WOOD] = 1;
    undo_tick();
    EXPECT_EQ(g_build_undo.ticks_left, 0);
    table.slots[hut].stock[GOOD_WOOD] = 0;
    // Carried out: a demolition with the whole cost back, at the next tick.
    arm_undo_building(hut);
    perform_undo();
    EXPECT_EQ(table.slots[hut].state, STRUCTURE_CREATED);
    run_tick();
    EXPECT_EQ(table.slots[hut].state, STRUCTURE_REMOVING);
    debug_free_build = 0;
}

TEST_F(WallLineTest, AKeepDisarmsTheUndoAndANetworkedGameNeverArmsIt) {
    stores(10);
    build_wall_line(1, 150, 150, 153, 150, BUILD_CODE_WALL_STONE, 250);
    ASSERT_GT(g_build_undo.ticks_left, 0);
    const int32_t keep = building(BUILDING_KEEP_1, 1, 170, 170, 9);
    arm_undo_building(keep);
    EXPECT_EQ(g_build_undo.ticks_left, 0);
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    build_wall_line(1, 150, 152, 153, 152, BUILD_CODE_WALL_STONE, 250);
    EXPECT_TRUE(walled(150, 152));
    EXPECT_EQ(g_build_undo.ticks_left, 0);
    g_game_facts.game_mode = GAME_MODE_MILITARY;
}

TEST_F(WallLineTest, TheUndoOfDitchesRefundsThePitchTheyCost) {
    stores(0);
    table.store_goods(1, GOOD_PITCH, 10);
    arm_undo_pitch();
    for (int32_t i = 0; i < 7; ++i)
        ASSERT_EQ(place_building(1, 150 + i, 150, BUILD_CODE_PITCH_DITCH, 1, PLACEMENT_NO_VARIANT), 0) << i;
    // Tiles 1 and 5 took a unit each.
    EXPECT_EQ(lord1.goods[GOOD_PITCH], 8);
    EXPECT_EQ(g_build_undo.count, 7);
    EXPECT_EQ(g_build_undo.refund_amount, 2);
    perform_undo();
    run_tick();
    EXPECT_EQ(lord1.goods[GOOD_PITCH], 10);
    EXPECT_EQ(flags(150, 150) & TILE_PITCH_DITCH, 0u);
}

// A ditch line longer than the undo's record: 104 tiles cost a unit of pitch
// for every fourth tile from the first, 26 in all; the undo removes the 100
// tiles it recorded and gives back the 25 units they cost, while the last
// four ditches stay, paid by the 26th unit.
TEST_F(WallLineTest, TheUndoOfALongDitchLineRefundsOnlyTheDitchesItRemoves) {
    stores(0, 0, 3);
    ASSERT_EQ(table.store_goods(1, GOOD_PITCH, 40), 1);
    arm_undo_pitch();
    for (int32_t i = 0; i < 104; ++i) {
        const int32_t x = 125 + i % 52, y = 150 + 2 * (i / 52);
        ASSERT_EQ(place_building(1, x, y, BUILD_CODE_PITCH_DITCH, 1, PLACEMENT_NO_VARIANT), 0) << i;
    }
    EXPECT_EQ(lord1.goods[GOOD_PITCH], 40 - 26);
    EXPECT_EQ(g_build_undo.count, 100);
    EXPECT_EQ(g_build_undo.refund_amount, 25);
    perform_undo();
    run_tick();
    EXPECT_EQ(lord1.goods[GOOD_PITCH], 40 - 1);
    for (int32_t i = 0; i < 104; ++i) {
        const int32_t x = 125 + i % 52, y = 150 + 2 * (i / 52);
        EXPECT_EQ((flags(x, y) & TILE_PITCH_DITCH) != 0, i >= 100) << i;
    }
}

}  // namespace
}  // namespace vk
